// Device scan, board identification, chip detection and device opening (PCI mode).
#include "Keltra.h"

#include <cstring>

#include "ConnectionDisplay.h"

namespace {

// The main window, when it shows the connection.
CConnectionDisplay* Frame() {
    return dynamic_cast<CConnectionDisplay*>(theApp.m_pMainWnd);
}

// Board settings by device ID (vendor 1E6Bh).
struct BoardRow {
    uint32_t deviceId;
    ChipType chip;
    EepromType eeprom;
    FlashDevice flash;
    uint32_t flashBase;
    FlashAccess flashAccess;
    BOOL cpu;
    BOOL bigEndian;
    ImageFormat ramFormat;
    ImageFormat romFormat;
    BoardType board;
};

const BoardRow kBoards[] = {
    {0x0B05, CHIP_7460, Eeprom93CS56, FLASH_NONE, 0xFFFFFFFF, FLASH_ACCESS_NONE, 0, 1, IMAGE_NONE,
     IMAGE_NONE, BOARD_7460_TVB},
    {0x0B06, CHIP_7460, Eeprom93CS56, FLASH_NONE, 0xFFFFFFFF, FLASH_ACCESS_NONE, 0, 1, IMAGE_NONE,
     IMAGE_NONE, BOARD_CPCI_7460_TVB},
    {0x0730, CHIP_IOP730, Eeprom93CS66, FLASH_AT49LV040, 0xFFF80000, FLASH_ACCESS_HOST, 1, 1,
     IMAGE_COFF, IMAGE_BINARY, BOARD_IOP730_TVB},
    {0x0B04, CHIP_7440, Eeprom93CS56, FLASH_AT49LV040, 0xFFF00000, FLASH_ACCESS_HOST, 1, 1,
     IMAGE_COFF, IMAGE_BINARY, BOARD_7440_TVB_860},
    {0x0B09, CHIP_7440, Eeprom93CS56, FLASH_AT49LV040, 0xFFF00000, FLASH_ACCESS_HOST, 1, 1,
     IMAGE_COFF, IMAGE_BINARY, BOARD_CPCI_7440_TVB_860},
    {0x0B07, CHIP_7440, Eeprom93CS56, FLASH_UNSUPPORTED, 0xFFFFFFFF, FLASH_ACCESS_NONE, 0, 1,
     IMAGE_NONE, IMAGE_NONE, BOARD_7440_TVB_LITE},
    {0x0B02, CHIP_7420, Eeprom93CS46, FLASH_AM29F040, 0xFFF80000, FLASH_ACCESS_HOST, 1, 1,
     IMAGE_ELF, IMAGE_BINARY, BOARD_7420_TVB_401B},
    {0x0B03, CHIP_7420, Eeprom93CS46, FLASH_AM29F040, 0xFFF00000, FLASH_ACCESS_IOP, 1, 1,
     IMAGE_COFF, IMAGE_BINARY, BOARD_7420_TVB_860},
    {0x0B08, CHIP_7420, Eeprom93CS46, FLASH_MBM29LV160, 0x00000000, FLASH_ACCESS_IOP, 1, 1,
     IMAGE_SRECORD, IMAGE_BINARY, BOARD_7420_TVB_SH3},
    {0x0B01, CHIP_7420, Eeprom93CS56, FLASH_UNSUPPORTED, 0x00000000, FLASH_ACCESS_NONE, 1, 1,
     IMAGE_SRECORD, IMAGE_NONE, BOARD_7420_TVB_RC32364},
};

DEVICE_LOCATOR* Locator(CDeviceProperties& d) {
    static_assert(sizeof(DEVICE_LOCATOR) == 32, "the location is the record's first 32 bytes");
    return static_cast<DEVICE_LOCATOR*>(d.Location());
}

} // namespace

BOOL CKeltraApp::ScanForDevices() {
    CDeviceProperties record;
    U32 count = VEK_FIND_COUNT_REQUEST;
    if (VekPciDeviceFind(Locator(record), &count) == ApiSuccess && count > 0 &&
        count < VEK_FIND_COUNT_REQUEST) {
        m_bNoPciDevice = FALSE;
        m_pDeviceAccess = &m_PciAccess;
        m_nConnectionMode = MODE_PCI;
        m_FoundDevices.RemoveAll();
        for (U32 i = 0; i < count; ++i) {
            record.SetDefaults();
            // The library may write into the request word: ask with a copy of the index.
            U32 request = i;
            if (VekPciDeviceFind(Locator(record), &request) != ApiSuccess) {
                // A device list that stops half way is no basis for PCI mode: run without a
                // device, as when none was found.
                m_FoundDevices.RemoveAll();
                if (m_hDevice != 0) VekPciDeviceClose(m_hDevice);
                m_hDevice = 0;
                m_nConnectionMode = MODE_NONE;
                m_pDeviceAccess = nullptr;
                m_bNoPciDevice = TRUE;
                m_nStartupStatus = STARTUP_NO_DEVICE;
                return FALSE;
            }
            record.SerialNumber(); // the text is terminated whatever the library wrote
            IdentifyBoard(record);
            DetectChipType(record);
            record.MakeDescription();
            m_FoundDevices.AddTail(record);
        }
        return OpenDevice(0);
    }
    m_nConnectionMode = MODE_NONE;
    m_bNoPciDevice = TRUE;
    m_nStartupStatus = STARTUP_NO_DEVICE;
    m_pDeviceAccess = nullptr;
    if (CConnectionDisplay* f = Frame()) f->SetConnectionMode(MODE_NONE);
    return FALSE;
}

void CKeltraApp::IdentifyBoard(CDeviceProperties& d) {
    d.m_dwFlags = 0;
    if (d.m_dwVendorId == VEK_VENDOR_ID) {
        for (const BoardRow& row : kBoards) {
            if (row.deviceId != d.m_dwDeviceId) continue;
            d.m_nChipType = row.chip;
            d.m_nEepromType = row.eeprom;
            d.m_nFlashDevice = row.flash;
            d.m_dwFlashBase = row.flashBase;
            d.m_nFlashAccess = row.flashAccess;
            d.m_bIopHasCpu = row.cpu;
            d.m_bBigEndian = row.bigEndian;
            d.m_wRamImageFormat = row.ramFormat;
            d.m_wRomImageFormat = row.romFormat;
            d.m_nBoardType = row.board;
            return;
        }
    }
    d.m_dwFlags = DPF_UNKNOWN_BOARD;
    m_nStartupStatus = STARTUP_MISSING_ENTRIES;
}

BOOL CKeltraApp::DetectChipType(CDeviceProperties& d) {
    if (m_hDevice != 0) {
        if (VekPciDeviceClose(m_hDevice) != ApiSuccess) return FALSE;
        m_hDevice = 0;
    }
    VEK_HANDLE handle = 0;
    if (VekPciDeviceOpen(Locator(d), &handle) != ApiSuccess) return FALSE;
    m_hDevice = handle;
    U32 status = 0;
    const U32 id = VekRegisterRead(m_hDevice, 0x70, &status) >> 16;
    if (id == 0x7420) {
        d.m_nChipType = CHIP_7420;
        return TRUE;
    }
    if (id == 0x7440) {
        d.m_nChipType = CHIP_7440;
        return TRUE;
    }
    if ((VekRegisterRead(m_hDevice, 0xE8, &status) >> 16) == 0x0730) {
        d.m_nChipType = CHIP_IOP730;
        return TRUE;
    }
    if (CString(d.SerialNumber()).Left(7).CompareNoCase("Pci7460") == 0) {
        d.m_nChipType = CHIP_7460;
        return TRUE;
    }
    d.m_nChipType = CHIP_UNKNOWN;
    return FALSE;
}

BOOL CKeltraApp::OpenDevice(int index) {
    if (m_hDevice != 0) {
        if (VekPciDeviceClose(m_hDevice) != ApiSuccess)
            AfxMessageBox("ERROR: Failed to release old device handle.", MB_OK);
        m_hDevice = 0;
    }
    CDevicePropertiesList::POSITION pos = m_FoundDevices.FindIndex(index);
    if (!pos) {
        // No such device (an empty list after a failed scan): nothing to open.
        if (CConnectionDisplay* f = Frame()) f->DisableAllCommands();
        return FALSE;
    }
    CDeviceProperties copy = m_FoundDevices.GetAt(pos);
    VEK_HANDLE handle = 0;
    if (VekPciDeviceOpen(Locator(copy), &handle) == ApiSuccess) {
        m_hDevice = handle;
        m_CurrentDevice = copy;
        if (CConnectionDisplay* f = Frame()) f->SetConnectionMode(m_nConnectionMode);
        return TRUE;
    }
    CString msg;
    msg.Format("ERROR: Unable to open device: %s", copy.m_strDescription.GetString());
    AfxMessageBox(msg, MB_OK);
    if (CConnectionDisplay* f = Frame()) f->DisableAllCommands();
    return FALSE;
}

void CKeltraApp::ApplyDeviceProperties() {
    CConnectionDisplay* frame = Frame();
    if (m_DeviceProperties.IsEmpty()) {
        if (m_bNoPciDevice) {
            m_nStartupStatus = STARTUP_NO_DEVICE;
        } else {
            m_nStartupStatus = STARTUP_NO_PROPERTIES;
            if (frame) frame->SetDocumentModified();
        }
        return;
    }
    for (auto pos = m_FoundDevices.GetHeadPosition(); pos;) {
        auto here = pos;
        CDeviceProperties d = m_FoundDevices.GetNext(pos);
        d.m_dwFlags &= ~DPF_HAS_ENTRY;
        m_FoundDevices.SetAt(here, d);
    }
    if (frame) frame->ShowPropertiesFile(m_strPropertiesFile);
    int matched = 0;
    for (auto pos = m_FoundDevices.GetHeadPosition(); pos;) {
        auto here = pos;
        CDeviceProperties d = m_FoundDevices.GetNext(pos);
        for (auto e = m_DeviceProperties.GetHeadPosition(); e;) {
            const CDeviceProperties& entry = m_DeviceProperties.GetNext(e);
            if (entry.m_dwDeviceId != d.m_dwDeviceId || entry.m_dwVendorId != d.m_dwVendorId)
                continue;
            d.m_dwFlags |= DPF_HAS_ENTRY;
            d.CopyProperties(entry);
            m_FoundDevices.SetAt(here, d);
            ++matched;
            break;
        }
    }
    if (matched == m_FoundDevices.GetCount()) {
        m_nStartupStatus = m_bNoPciDevice ? STARTUP_NO_DEVICE : STARTUP_NONE;
    } else {
        m_nPropertiesLoadResult = PROPS_MISSING_ENTRIES;
        m_nStartupStatus = m_bNoPciDevice ? STARTUP_NO_DEVICE : STARTUP_MISSING_ENTRIES;
    }
}

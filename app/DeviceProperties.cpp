#include "DeviceProperties.h"

#include <cstring>
#include <new>

void CDeviceProperties::SetDefaults() {
    m_dwDeviceId = 0xFFFFFFFF;
    m_dwVendorId = 0xFFFFFFFF;
    m_dwBusNumber = 0xFFFFFFFF;
    m_dwSlotNumber = 0xFFFFFFFF;
    std::memset(m_szSerialNumber, 0, sizeof m_szSerialNumber);
    m_nChipType = CHIP_UNKNOWN;
    m_nEepromType = EepromUnsupported;
    m_nFlashDevice = FLASH_UNSUPPORTED;
    m_dwFlashBase = 0xFFFFFFFF;
    m_nFlashAccess = FLASH_ACCESS_NONE;
    m_dwFlashSize = 0x80000;
    m_bIopHasCpu = 0;
    m_bBigEndian = 1;
    m_wRamImageFormat = IMAGE_NONE;
    m_wRomImageFormat = IMAGE_NONE;
    m_nBoardType = BOARD_CUSTOM;
}

void CDeviceProperties::CopyProperties(const CDeviceProperties& s) {
    m_dwDeviceId = s.m_dwDeviceId;
    m_dwVendorId = s.m_dwVendorId;
    m_nEepromType = s.m_nEepromType;
    m_nFlashDevice = s.m_nFlashDevice;
    m_dwFlashBase = s.m_dwFlashBase;
    m_nFlashAccess = s.m_nFlashAccess;
    m_dwFlashSize = s.m_dwFlashSize;
    m_bIopHasCpu = s.m_bIopHasCpu;
    m_bBigEndian = s.m_bBigEndian;
    m_wRamImageFormat = s.m_wRamImageFormat;
    m_wRomImageFormat = s.m_wRomImageFormat;
    m_nBoardType = s.m_nBoardType;
}

void CDeviceProperties::MakeDescription() {
    m_strDescription.Format("Bus %02X, Slot %02X, Device ID %04X, Vendor ID %04X",
                            unsigned(m_dwBusNumber), unsigned(m_dwSlotNumber),
                            unsigned(m_dwDeviceId), unsigned(m_dwVendorId));
}

const char* CDeviceProperties::SerialNumber() {
    m_szSerialNumber[sizeof m_szSerialNumber - 1] = '\0';
    return m_szSerialNumber;
}

void CDeviceProperties::SetSerialNumber(const char* text) {
    std::memset(m_szSerialNumber, 0, sizeof m_szSerialNumber);
    if (text) std::strncpy(m_szSerialNumber, text, sizeof m_szSerialNumber - 1);
}

void CDeviceProperties::StoreTo(unsigned char* out) const {
    StoreLE32(out + 0, m_dwDeviceId);
    StoreLE32(out + 4, m_dwVendorId);
    StoreLE32(out + 8, m_dwBusNumber);
    StoreLE32(out + 12, m_dwSlotNumber);
    std::memcpy(out + 16, m_szSerialNumber, 16);
    out[31] = '\0';
    StoreLE32(out + 32, m_nChipType);
    StoreLE32(out + 36, m_nEepromType);
    StoreLE32(out + 40, m_nFlashDevice);
    StoreLE32(out + 44, m_dwFlashBase);
    StoreLE32(out + 48, m_nFlashAccess);
    StoreLE32(out + 52, m_dwFlashSize);
    StoreLE32(out + 56, m_bIopHasCpu);
    StoreLE32(out + 60, m_bBigEndian);
    StoreLE16(out + 64, m_wRamImageFormat);
    StoreLE16(out + 66, m_wRomImageFormat);
    StoreLE32(out + 68, m_nBoardType);
}

void CDeviceProperties::LoadFrom(const unsigned char* in) {
    CDeviceProperties defaults;
    m_dwDeviceId = LoadLE32(in + 0);
    m_dwVendorId = LoadLE32(in + 4);
    m_dwBusNumber = LoadLE32(in + 8);
    m_dwSlotNumber = LoadLE32(in + 12);
    std::memcpy(m_szSerialNumber, in + 16, 16);
    m_szSerialNumber[15] = '\0';
    m_nChipType = LoadLE32(in + 32);
    m_nEepromType = LoadLE32(in + 36);
    m_nFlashDevice = LoadLE32(in + 40);
    m_dwFlashBase = LoadLE32(in + 44);
    m_nFlashAccess = LoadLE32(in + 48);
    m_dwFlashSize = LoadLE32(in + 52);
    m_bIopHasCpu = LoadLE32(in + 56) ? 1 : 0;
    m_bBigEndian = LoadLE32(in + 60) ? 1 : 0;
    m_wRamImageFormat = LoadLE16(in + 64);
    m_wRomImageFormat = LoadLE16(in + 66);
    m_nBoardType = LoadLE32(in + 68);
    // A value no list or table knows would index past them: back to the default.
    if (m_nChipType > CHIP_7460) m_nChipType = defaults.m_nChipType;
    if (m_nEepromType > EepromUnsupported) m_nEepromType = defaults.m_nEepromType;
    if (m_nFlashDevice > FLASH_MBM29LV160) m_nFlashDevice = defaults.m_nFlashDevice;
    if (m_nFlashAccess > FLASH_ACCESS_HOST) m_nFlashAccess = defaults.m_nFlashAccess;
    if (m_wRamImageFormat > IMAGE_SRECORD) m_wRamImageFormat = defaults.m_wRamImageFormat;
    if (m_wRomImageFormat > IMAGE_SRECORD) m_wRomImageFormat = defaults.m_wRomImageFormat;
    if (m_nBoardType >= uint32_t(BOARD_TYPE_COUNT)) m_nBoardType = defaults.m_nBoardType;
    m_strDescription.Empty();
    m_dwFlags = 0;
}

// ------------------------------------------------------------------------------------ list

struct CDevicePropertiesList::Block {
    Block* next;
    alignas(Node) unsigned char storage[10 * sizeof(Node)];
};

CDevicePropertiesList::~CDevicePropertiesList() {
    RemoveAll();
    FreeBlocks();
}

CDevicePropertiesList::Node* CDevicePropertiesList::NewNode() {
    if (!m_free) {
        Block* b = new Block;
        b->next = m_blocks;
        m_blocks = b;
        // Chain the block's ten slots into the free list (unconstructed storage).
        Node* slots = reinterpret_cast<Node*>(b->storage);
        for (int i = 9; i >= 0; --i) {
            slots[i].next = m_free;
            m_free = &slots[i];
        }
    }
    Node* slot = m_free;
    m_free = slot->next;
    return slot;
}

CDevicePropertiesList::POSITION CDevicePropertiesList::AddTail(const CDeviceProperties& value) {
    Node* slot = NewNode();
    Node* n = new (slot) Node{nullptr, m_tail, value};
    if (m_tail)
        m_tail->next = n;
    else
        m_head = n;
    m_tail = n;
    ++m_count;
    return n;
}

CDeviceProperties& CDevicePropertiesList::GetNext(POSITION& pos) {
    Node* n = static_cast<Node*>(pos);
    pos = n->next;
    return n->data;
}

const CDeviceProperties& CDevicePropertiesList::GetNext(POSITION& pos) const {
    const Node* n = static_cast<const Node*>(pos);
    pos = n->next;
    return n->data;
}

CDeviceProperties& CDevicePropertiesList::GetAt(POSITION pos) {
    return static_cast<Node*>(pos)->data;
}

const CDeviceProperties& CDevicePropertiesList::GetAt(POSITION pos) const {
    return static_cast<const Node*>(pos)->data;
}

void CDevicePropertiesList::SetAt(POSITION pos, const CDeviceProperties& value) {
    static_cast<Node*>(pos)->data = value;
}

CDevicePropertiesList::POSITION CDevicePropertiesList::FindIndex(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    Node* n = m_head;
    while (index-- > 0)
        n = n->next;
    return n;
}

void CDevicePropertiesList::RemoveAll() {
    for (Node* n = m_head; n;) {
        Node* next = n->next;
        n->~Node();
        n->next = m_free;
        m_free = n;
        n = next;
    }
    m_head = m_tail = nullptr;
    m_count = 0;
}

void CDevicePropertiesList::RemoveAt(POSITION pos) {
    Node* n = static_cast<Node*>(pos);
    (n->prev ? n->prev->next : m_head) = n->next;
    (n->next ? n->next->prev : m_tail) = n->prev;
    n->~Node();
    n->next = m_free;
    m_free = n;
    --m_count;
}

void CDevicePropertiesList::FreeBlocks() {
    while (m_blocks) {
        Block* b = m_blocks;
        m_blocks = b->next;
        delete b;
    }
    m_free = nullptr;
}

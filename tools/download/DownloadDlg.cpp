#include "DownloadDlg.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "ConsoleVariables.h"
#include "FileHelpers.h"
#include "ConsoleVariables.h"
#include "HostFlashVek.h"
#include "IopVekLink.h"
#include "Keltra.h"
#include "MainFrm.h"
#include "RegWinSupport.h"

using namespace iopproto;

BEGIN_MESSAGE_MAP(CDownloadDlg, CDialog)
ON_BN_CLICKED(IDC_DL_RAM, &CDownloadDlg::OnRam)
ON_BN_CLICKED(IDC_DL_FLASH, &CDownloadDlg::OnFlash)
ON_BN_CLICKED(IDC_DL_COFF, &CDownloadDlg::OnImageType)
ON_BN_CLICKED(IDC_DL_BINARY, &CDownloadDlg::OnImageType)
ON_BN_CLICKED(IDC_DL_ELF, &CDownloadDlg::OnImageType)
ON_BN_CLICKED(IDC_DL_SRECORD, &CDownloadDlg::OnImageType)
ON_CBN_SELCHANGE(IDC_DL_FILE, &CDownloadDlg::OnFileSelected)
ON_BN_CLICKED(IDC_DL_BROWSE, &CDownloadDlg::OnBrowse)
ON_BN_CLICKED(IDC_DL_DOWNLOAD, &CDownloadDlg::OnDownload)
ON_BN_CLICKED(IDC_DL_READ_BINARY, &CDownloadDlg::OnReadBinary)
ON_BN_CLICKED(IDC_DL_CLOSE, &CDownloadDlg::OnClose)
// The close box acts at once: the dialog manager would post its Cancel behind the transfer.
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr char kReady[] = "Ready to download...";

// The image-type radios in the order of their ImageFormat values 1-4.
const UINT kTypeIds[] = {IDC_DL_COFF, IDC_DL_ELF, IDC_DL_BINARY, IDC_DL_SRECORD};

// The registry profile of the program.
class CAppProfile : public CProfileStore {
public:
    std::string GetString(const char* section, const char* key) override {
        return theApp.GetProfileString(section, key).str();
    }
    void WriteString(const char* section, const char* key, const std::string& value) override {
        theApp.WriteProfileString(section, key, value.c_str());
    }
};

void PlainSleep(DWORD ms) {
    ::Sleep(ms);
}

} // namespace

// The monitor session of the serial connection, or null.
serialproto::CMonitorSession* SerialSession() {
    if (theApp.m_nConnectionMode.load() != MODE_SERIAL) return nullptr;
    return dynamic_cast<serialproto::CMonitorSession*>(
        static_cast<CDeviceAccess*>(theApp.m_pDeviceAccess));
}

// The board links of one transfer, over the connection of the moment.
class CDownloadLinks {
public:
    CDownloadLinks()
        : m_pci(theApp.m_hDevice, int(theApp.m_CurrentDevice.m_nChipType), PciAccess(),
                &PlainSleep),
          m_flash(theApp.m_hDevice, PciAccess(), &PlainSleep, &keltra::console::SetWindowBusy) {
        if (serialproto::CMonitorSession* session = SerialSession())
            m_serial.emplace(*session, &PlainSleep);
    }
    static CDeviceAccess& PciAccess() {
        CDeviceAccess* access = theApp.m_pDeviceAccess;
        return access ? *access : theApp.m_PciAccess;
    }
    // The current device as FLASH programming and reading see it.
    FlashTarget Target(BOOL resetIop) {
        const CDeviceProperties& dev = theApp.m_CurrentDevice;
        FlashTarget t;
        t.chipType = int(dev.m_nChipType);
        t.boardType = int(dev.m_nBoardType);
        t.flashDevice = dev.m_nFlashDevice;
        t.flashBase = dev.m_dwFlashBase;
        t.flashAccess = int(dev.m_nFlashAccess);
        t.resetIop = resetIop;
        t.iop = &m_pci;
        return t;
    }
    CVekIopLink m_pci;
    CVekFlashLink m_flash;
    std::optional<CSessionIopLink> m_serial;
};

CDownloadDlg::CDownloadDlg(CMainFrame* pFrame) : CDialog(IDD, nullptr), m_pFrame(pFrame) {}

BOOL CDownloadDlg::Create() {
    if (CDialog::Create(IDD, m_pFrame)) return TRUE;
    regwin::NotifyWindowClosed(m_pFrame, WT_DOWNLOAD, 2);
    delete this;
    return FALSE;
}

BOOL CDownloadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_cbFile.SubclassDlgItem(IDC_DL_FILE, this);
    m_cbAddress.SubclassDlgItem(IDC_DL_ADDRESS, this);
    m_cbEntry.SubclassDlgItem(IDC_DL_ENTRY, this);
    m_lbMessages.SubclassDlgItem(IDC_DL_MESSAGES, this);
    CenterWindow();
    RECT r;
    m_lbMessages.GetClientRect(&r);
    const int item = m_lbMessages.GetItemHeight(0);
    m_nVisibleLines = item > 0 ? int(r.bottom - r.top) / item : 0;

    const CDeviceProperties& dev = theApp.m_CurrentDevice;
    AddMessage(kReady);
    switch (dev.m_wRamImageFormat) {
    case IMAGE_ELF: AddMessage("Default RAM Image Type:     IBM ELF"); break;
    case IMAGE_BINARY: AddMessage("Default RAM Image Type:     Binary"); break;
    case IMAGE_SRECORD: AddMessage("Default RAM Image Type:     S-Record"); break;
    default: AddMessage("Default RAM Image Type:     COFF"); break;
    }
    switch (dev.m_wRomImageFormat) {
    case IMAGE_COFF: AddMessage("Default FLASH Image Type:  COFF"); break;
    case IMAGE_ELF: AddMessage("Default FLASH Image Type:  IBM ELF"); break;
    case IMAGE_SRECORD: AddMessage("Default FLASH Image Type:  S-Record"); break;
    default: AddMessage("Default FLASH Image Type:  Binary"); break;
    }
    const int mode = theApp.m_nConnectionMode.load();
    if ((mode == MODE_PCI || mode == MODE_NONE) && theApp.m_bNoPciDevice) {
        AfxMessageBox("ERROR: No PCI devices have been located\nCannot use download functions\n");
        AddMessage("ERROR: No PCI devices found in system");
    }
    CheckDlgButton(IDC_DL_RESET_IOP, m_bResetIop ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DL_RAM, BST_CHECKED);
    OnRam();

    CAppProfile profile;
    m_files.Load(profile);
    for (const std::string& f : m_files.Entries())
        m_cbFile.AddString(f.c_str());
    m_cbFile.SetWindowText(m_files.Current().c_str());
    return TRUE;
}

// ----------------------------------------------------------------------- messages and status

void CDownloadDlg::AddMessage(const char* text) {
    m_lbMessages.AddString(text ? text : "");
    const int count = m_lbMessages.GetCount();
    if (m_nVisibleLines > 0 && count >= m_nVisibleLines)
        m_lbMessages.SetTopIndex(count - m_nVisibleLines + 1);
    m_lbMessages.UpdateWindow();
}

void CDownloadDlg::SetStatus(const char* text, BOOL log) {
    SetDlgItemText(IDC_DL_STATUS, text ? text : "");
    if (HWND status = ::GetDlgItem(m_hWnd, IDC_DL_STATUS)) ::UpdateWindow(status);
    if (log) AddMessage(text);
}

void CDownloadDlg::PumpMessages() {
    MSG msg;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (msg.message == WM_QUIT) {
        // The program is ending: the transfer stops and the main loop sees the quit.
        m_bCancel = TRUE;
        ::PostQuitMessage(int(msg.wParam));
        return;
    }
    if (!AfxGetApp() || !AfxGetApp()->PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

BOOL CDownloadDlg::ResolvePendingEdits() {
    if (!m_bBusy) return TRUE;
    m_bCancel = TRUE;
    m_bCloseFrameAfter = true;
    return FALSE;
}

// ----------------------------------------------------------------------------- the fields

UINT CDownloadDlg::CheckedTypeId() const {
    for (UINT id : kTypeIds)
        if (IsDlgButtonChecked(int(id)) == BST_CHECKED) return id;
    return 0;
}

int CDownloadDlg::ImageType() const {
    const UINT id = CheckedTypeId();
    for (int i = 0; i < 4; ++i)
        if (kTypeIds[i] == id) return i + 1;
    return IMAGE_NONE;
}

void CDownloadDlg::CheckType(UINT id) {
    for (UINT t : kTypeIds)
        CheckDlgButton(int(t), t == id ? BST_CHECKED : BST_UNCHECKED);
    OnImageType();
}

void CDownloadDlg::OnRam() {
    if (m_nTarget == DOWNLOAD_FLASH) m_nFlashTypeId = CheckedTypeId();
    m_nTarget = DOWNLOAD_RAM;
    Enable(IDC_DL_READ_BINARY, FALSE);
    SetDlgItemText(IDC_DL_ADDRESS_LABEL, "Download address (Hex):");
    CheckType(m_nRamTypeId);
    m_cbAddress.SetWindowText("");
    Enable(IDC_DL_ADDRESS, FALSE);
    Enable(IDC_DL_ENTRY, FALSE);
    Enable(IDC_DL_RESET_IOP, FALSE);
    if (m_nRamTypeId == IDC_DL_BINARY) {
        // The restored Binary choice takes its fields again.
        Enable(IDC_DL_ADDRESS, TRUE);
        Enable(IDC_DL_ENTRY, TRUE);
    }
}

void CDownloadDlg::OnFlash() {
    if (m_nTarget == DOWNLOAD_RAM) m_nRamTypeId = CheckedTypeId();
    m_nTarget = DOWNLOAD_FLASH;
    SetDlgItemText(IDC_DL_ADDRESS_LABEL, "Flash Offset (Hex):");
    CheckType(m_nFlashTypeId);
    m_cbEntry.SetWindowText("");
    Enable(IDC_DL_ENTRY, FALSE);
    Enable(IDC_DL_ADDRESS, TRUE);
    Enable(IDC_DL_READ_BINARY, TRUE);
    Enable(IDC_DL_RESET_IOP, theApp.m_nConnectionMode.load() == MODE_PCI);
}

void CDownloadDlg::OnImageType() {
    const UINT id = CheckedTypeId();
    if (id == 0) return;
    if (m_nTarget == DOWNLOAD_RAM) {
        const BOOL binary = id == IDC_DL_BINARY;
        if (!binary) {
            m_cbAddress.SetWindowText("");
            m_cbEntry.SetWindowText("");
        }
        Enable(IDC_DL_ADDRESS, binary);
        Enable(IDC_DL_ENTRY, binary);
    } else if (m_nTarget == DOWNLOAD_FLASH) {
        Enable(IDC_DL_ADDRESS, TRUE);
        if (id != IDC_DL_BINARY) m_cbEntry.SetWindowText("");
        Enable(IDC_DL_ENTRY, FALSE);
    }
}

void CDownloadDlg::AddRecentString(CComboBox& combo, CRecentFiles& entries, const char* text) {
    entries.Add(text);
    combo.ResetContent();
    for (const std::string& e : entries.Entries())
        combo.AddString(e.c_str());
    combo.SetCurSel(0);
}

void CDownloadDlg::OnFileSelected() {
    const int sel = m_cbFile.GetCurSel();
    if (sel < 0) return;
    m_files.Select(size_t(sel));
    m_cbFile.ResetContent();
    for (const std::string& e : m_files.Entries())
        m_cbFile.AddString(e.c_str());
    m_cbFile.SetCurSel(0);
}

void CDownloadDlg::OnBrowse() {
    static const char kFilter[] = "Binary Files (*.bin)\0*.bin\0"
                                  "COFF Files (*.cof)\0*.cof\0"
                                  "IBM ELF Files (*.img)\0*img\0"
                                  "Motorola S-Record Files (*.mot)\0*.mot\0"
                                  "All Files (*.*)\0*.*\0";
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
    switch (CheckedTypeId()) {
    case IDC_DL_BINARY: dlg.m_nFilterIndex = 1; break;
    case IDC_DL_COFF: dlg.m_nFilterIndex = 2; break;
    case IDC_DL_ELF: dlg.m_nFilterIndex = 3; break;
    case IDC_DL_SRECORD: dlg.m_nFilterIndex = 4; break;
    default: dlg.m_nFilterIndex = 5; break;
    }
    const std::string current = m_cbFile.GetWindowText().str();
    const size_t slash = current.rfind('\\');
    if (slash != std::string::npos) dlg.m_strInitialDir = current.substr(0, slash + 1).c_str();
    if (dlg.DoModal() != IDOK) return;
    AddRecentString(m_cbFile, m_files, dlg.GetPathName());
}

// ------------------------------------------------------------------------------ transfers

void CDownloadDlg::SetBusy(bool busy) {
    m_bBusy = busy;
    SetDlgItemText(IDC_DL_CLOSE, busy ? "&Cancel" : "&Close");
    Enable(IDC_DL_BROWSE, !busy);
    Enable(IDC_DL_DOWNLOAD, !busy);
    Enable(IDC_DL_READ_BINARY, !busy && m_nTarget == DOWNLOAD_FLASH);
}

void CDownloadDlg::EndOfTransfer() {
    SetDlgItemText(IDC_DL_CLOSE, "&Close");
    m_bCancel = FALSE;
    SetStatus("", FALSE);
    SetBusy(false);
    if (m_bDestroyAfter) {
        m_bCloseFrameAfter = m_bCloseFrameAfter && m_pFrame;
        CMainFrame* frame = m_bCloseFrameAfter ? m_pFrame : nullptr;
        DestroyWindow();
        if (frame) ::PostMessageA(frame->m_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    if (m_bCloseFrameAfter && m_pFrame) ::PostMessageA(m_pFrame->m_hWnd, WM_CLOSE, 0, 0);
    m_bCloseFrameAfter = false;
}

DownloadContext CDownloadDlg::MakeContext(CDownloadLinks& links) {
    const CDeviceProperties& dev = theApp.m_CurrentDevice;
    DownloadContext ctx;
    const int mode = theApp.m_nConnectionMode.load();
    ctx.mode = mode == MODE_SERIAL ? LinkMode::Serial
                                   : (mode == MODE_PCI ? LinkMode::Pci : LinkMode::None);
    ctx.chipType = int(dev.m_nChipType);
    ctx.boardType = int(dev.m_nBoardType);
    ctx.flashAccess = int(dev.m_nFlashAccess);
    ctx.flashDevice = dev.m_nFlashDevice;
    ctx.pci = &links.m_pci;
    ctx.serial = links.m_serial ? &*links.m_serial : nullptr;
    ctx.window = this;
    const BOOL reset = IsDlgButtonChecked(IDC_DL_RESET_IOP) == BST_CHECKED;
    ctx.programFlashHost = [this, &links, reset](const BYTE* data, DWORD size,
                                                 DWORD offset) -> BOOL {
        return ProgramFlashPci(links.m_flash, links.Target(reset), *this, data, size, offset);
    };
    ctx.warningBox = [](const char* text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); };
    return ctx;
}

void CDownloadDlg::OnDownload() {
    if (m_bBusy) return;
    CString file = m_cbFile.GetWindowText();
    m_bCancel = FALSE;
    m_lbMessages.ResetContent();
    AddMessage("Starting download...");
    m_dwStartTick = ::GetTickCount();
    RunDownload(file);
    if (m_bDeleteAfter) {
        delete this;
        return;
    }
    EndOfTransfer();
}

BOOL CDownloadDlg::RunDownload(CString& file) {
    const CDeviceProperties& dev = theApp.m_CurrentDevice;
    const int mode = theApp.m_nConnectionMode.load();
    const bool serial = mode == MODE_SERIAL;
    if (file.IsEmpty()) {
        AddMessage("ERROR: Please select a file to download.");
        return FALSE;
    }
    if (m_nTarget != DOWNLOAD_RAM && m_nTarget != DOWNLOAD_FLASH) {
        AddMessage("ERROR: Invalid Device Type");
        return FALSE;
    }
    serialproto::CMonitorSession* session = SerialSession();
    if (m_nTarget == DOWNLOAD_FLASH && serial &&
        !(session && (session->m_wCapabilities & CAP_SERIAL_FLASH))) {
        AddMessage("ERROR: IOP does not support serial FLASH programming");
        return FALSE;
    }
    const int type = ImageType();
    if (type == IMAGE_NONE) {
        AddMessage("ERROR: Please select image type");
        return FALSE;
    }
    AddRecentString(m_cbFile, m_files, file);

    PrepareRequest req;
    req.serial = serial;
    req.imageType = type;
    req.target = m_nTarget;
    req.flashBase = dev.m_dwFlashBase;
    req.flashSize = FlashSizeOf(int(dev.m_nBoardType));
    req.bigEndian = dev.m_bBigEndian != 0;
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_DL_ADDRESS))) {
        const CString text = m_cbAddress.GetWindowText();
        if (text.IsEmpty()) {
            AddMessage("ERROR: Please enter an address(RAM) or offset(FLASH)");
            return FALSE;
        }
        AddRecentString(m_cbAddress, m_addresses, text);
        DWORD value = 0;
        if (!ParseHexField(text.str(), value)) {
            AddMessage("ERROR: Please enter a valid address(RAM) or offset(FLASH)");
            return FALSE;
        }
        (m_nTarget == DOWNLOAD_RAM ? req.address : req.flashOffset) = value;
    }
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_DL_ENTRY))) {
        const CString text = m_cbEntry.GetWindowText();
        if (text.IsEmpty()) {
            AddMessage("ERROR: Please Enter the RAM Entry Point address for this code");
            return FALSE;
        }
        if (!ParseHexField(text.str(), req.entryPoint)) {
            AddMessage("ERROR: Unable to read RAM Entry Point");
            return FALSE;
        }
    }
    if (m_nTarget == DOWNLOAD_FLASH && theApp.m_bFlashWarning &&
        AfxMessageBox("Warning:  Reprogramming the FLASH may render the board in an unusable "
                      "state.\nAn invalid FLASH may require manual reprogramming with an I/O "
                      "programmer.\n\nAre you sure you want to continue?",
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        m_lbMessages.ResetContent();
        AddMessage(kReady);
        return FALSE;
    }

    SetBusy(true);
    SetStatus("Loading file, please wait....", TRUE);
    const uint32_t length = GetFileLength(file);
    if (length == 0 || length == 0xFFFFFFFFu) {
        AddMessage("ERROR: Unable to open file.");
        return FALSE;
    }
    std::vector<BYTE> bytes;
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        CString line;
        line.Format("ERROR: Unable to allocate memory for File buffer (%dkb)", int(length / 1024));
        AddMessage(line);
        return FALSE;
    }
    if (ReadFileBytes(file, bytes.data(), length) != length) {
        AddMessage("ERROR: Unable to read file.");
        return FALSE;
    }
    SetStatus("Preparing image for download....", TRUE);
    PreparedImage image;
    std::vector<std::string> problems;
    const BOOL prepared = PrepareImage(req, bytes.data(), bytes.size(), image, problems);
    for (const std::string& p : problems)
        AddMessage(p.c_str());
    if (!prepared) return FALSE;
    bytes.clear();
    bytes.shrink_to_fit();

    CDownloadLinks links;
    DownloadContext ctx = MakeContext(links);
    ctx.imageBigEndian = image.bigEndian; // a record image's headers are read in its own order
    if (DownloadImage(ctx, image.bytes.data(), DWORD(image.bytes.size()), req.flashOffset,
                      image.address, image.entryPoint, m_nTarget)) {
        AddMessage("Download Completed Successfully");
        return TRUE;
    }
    if (m_bCancel) {
        AddMessage("");
        AddMessage(kReady);
    } else {
        AddMessage("ERROR: Unable to download file to the IOP");
    }
    return FALSE;
}

// ---------------------------------------------------------------------------- Read Binary

BOOL CDownloadDlg::ReadFlashTo(BYTE* buffer, DWORD offset) {
    CDownloadLinks links;
    return ReadFlash(links.m_flash, links.Target(FALSE), *this, offset, buffer);
}

void CDownloadDlg::OnReadBinary() {
    if (m_bBusy || m_nTarget != DOWNLOAD_FLASH) return;
    if (theApp.m_nConnectionMode.load() == MODE_SERIAL) {
        AfxMessageBox("Note: Reading of the FLASH in Serial mode has not yet been implemented.\n");
        return;
    }
    const CString text = m_cbAddress.GetWindowText();
    if (text.IsEmpty()) {
        AddMessage("ERROR: Enter the Flash offset to start reading from");
        return;
    }
    DWORD offset = 0;
    if (!ParseHexField(text.str(), offset)) {
        AddMessage("ERROR: Error read base address");
        return;
    }
    const DWORD size = FlashSizeOf(int(theApp.m_CurrentDevice.m_nBoardType));
    if (offset >= size) {
        AddMessage("ERROR: Image exceeds FLASH limit - Offset is too large");
        return;
    }
    CFileDialog dlg(FALSE, "bin", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Binary Files (*.bin)\0*.bin\0All Files (*.*)\0*.*\0", this);
    if (dlg.DoModal() != IDOK) return;
    const CString path = dlg.GetPathName();
    if (path.IsEmpty()) {
        AddMessage("ERROR: Invalid File name");
        return;
    }
    CString line;
    line.Format("Flash image will be saved as: %s", path.GetString());
    AddMessage(line);
    std::vector<BYTE> buffer;
    try {
        buffer.resize(size - offset);
    } catch (const std::bad_alloc&) {
        AddMessage("ERROR: Unable to allocate memory for FLASH read.");
        return;
    }
    SetBusy(true);
    m_bCancel = FALSE;
    if (!ReadFlashTo(buffer.data(), offset)) {
        AddMessage("ERROR: Unable to read from FLASH.");
    } else {
        SetStatus("Writing FLASH to file....", TRUE);
        AddMessage(WriteFileBytes(path, buffer.data(), uint32_t(buffer.size()))
                       ? "Succeeded in writing FLASH to file"
                       : "ERROR: Unable to write FLASH to file.");
    }
    if (m_bDeleteAfter) {
        delete this;
        return;
    }
    EndOfTransfer();
}

// -------------------------------------------------------------------------------- closing

void CDownloadDlg::OnClose() {
    if (m_bBusy) {
        m_bCancel = TRUE;
        return;
    }
    DestroyWindow();
}

void CDownloadDlg::OnCancel() {
    OnClose();
}

void CDownloadDlg::OnDestroy() {
    CAppProfile profile;
    m_files.Save(profile);
    m_cbFile.ResetContent();
    m_cbAddress.ResetContent();
    m_cbEntry.ResetContent();
    m_lbMessages.ResetContent();
    regwin::NotifyWindowClosed(m_pFrame, WT_DOWNLOAD, 2);
}

BOOL CDownloadDlg::DestroyWindow() {
    if (m_bBusy) {
        m_bCancel = TRUE;
        m_bDestroyAfter = true;
        return FALSE;
    }
    return CDialog::DestroyWindow();
}

void CDownloadDlg::PostNcDestroy() {
    // A transfer on the stack still uses the object: it frees it when it returns.
    if (m_bBusy)
        m_bDeleteAfter = true;
    else
        delete this;
}

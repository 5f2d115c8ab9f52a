#include "CMemoryDisplayDlg.h"

#include <chrono>
#include <cstdio>

#include "CMemoryFillDlg.h"
#include "ConsoleAccess.h"
#include "HexText.h"
#include "Keltra.h"
#include "KeltraView.h"
#include "MainFrm.h"
#include "MessageBox.h"

namespace {

const char kNonHex[] = "You entered a non-hex value, please enter a hex number again!";
const char kNoSpaces[] = "No memory spaces are enabled";

const int kSpaceRadios[memblock::kSpaceCount] = {IDC_MD_S0, IDC_MD_S1, IDC_MD_S2, IDC_MD_S3,
                                                 IDC_MD_DMA_BUF};
const char* const kSpaceLabels[memblock::kSpaceCount] = {"Offset from S0", "Offset from S1",
                                                         "Offset from S2", "Offset from S3",
                                                         "Offset from DMA Buffer"};

ConnectionMode Mode() {
    return theApp.m_nConnectionMode.load();
}

class CWaitCursorScope {
public:
    CWaitCursorScope() : m_old(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    ~CWaitCursorScope() { ::SetCursor(m_old); }

private:
    HCURSOR m_old;
};

} // namespace

BEGIN_MESSAGE_MAP(CMemoryDumpEdit, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMemoryDumpEdit::~CMemoryDumpEdit() {
    if (m_hFont) ::DeleteObject(m_hFont);
}

HFONT CMemoryDumpEdit::Font() {
    if (!m_hFont)
        m_hFont =
            ::CreateFontA(14, 0, 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0x20, "Courier");
    return m_hFont;
}

void CMemoryDumpEdit::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = ::SelectObject(dc, Font());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    for (size_t i = 0; i < m_lines.size(); ++i)
        ::TextOutA(dc, 0, int(14 * i), m_lines[i].c_str(), int(m_lines[i].size()));
    ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
}

BEGIN_MESSAGE_MAP(CMemoryDisplayDlg, CDialog)
ON_BN_CLICKED(IDC_MD_S0, &CMemoryDisplayDlg::OnSpace)
ON_BN_CLICKED(IDC_MD_S1, &CMemoryDisplayDlg::OnSpace)
ON_BN_CLICKED(IDC_MD_S2, &CMemoryDisplayDlg::OnSpace)
ON_BN_CLICKED(IDC_MD_S3, &CMemoryDisplayDlg::OnSpace)
ON_BN_CLICKED(IDC_MD_DMA_BUF, &CMemoryDisplayDlg::OnSpace)
ON_BN_CLICKED(IDC_MD_READ_BLOCK, &CMemoryDisplayDlg::OnReadBlock)
ON_BN_CLICKED(IDC_MD_NEXT_BLOCK, &CMemoryDisplayDlg::OnNextBlock)
ON_BN_CLICKED(IDC_MD_WRITE_BLOCK, &CMemoryDisplayDlg::OnWriteBlock)
ON_BN_CLICKED(IDC_MD_FILL, &CMemoryDisplayDlg::OnFill)
END_MESSAGE_MAP()

CMemoryDisplayDlg::CMemoryDisplayDlg(CMainFrame* frame) : CDialog(IDD), m_pFrame(frame) {
    CKeltraView* view = frame && frame->m_pConsoleView ? frame->m_pConsoleView : g_pConsoleView;
    if (view) m_pVariables = &view->Variables();
}

BOOL CMemoryDisplayDlg::Create() {
    if (CDialog::Create(IDD, m_pFrame)) return TRUE;
    if (m_pFrame) m_pFrame->WindowClosed(WT_MEMORY, 2);
    delete this;
    return FALSE;
}

BOOL CMemoryDisplayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dumpEdit.SubclassDlgItem(IDC_MD_DUMP, this);
    ::SendDlgItemMessageA(m_hWnd, IDC_MD_OFFSET, EM_LIMITTEXT, 8, 0);
    CenterWindow();
    SetUpSpaces();
    SetDlgItemText(IDC_MD_OFFSET, "0");
    GetDlgItem(IDC_MD_WRITE_BLOCK)->EnableWindow(FALSE);
    return TRUE;
}

void CMemoryDisplayDlg::SetUpSpaces() {
    for (auto& s : m_spaces)
        s = {"", keltra::console::kNotMapped, 0};
    const bool serial = Mode() == MODE_SERIAL;
    if (Mode() == MODE_PCI && m_pVariables) {
        m_pVariables->Refresh();
        memblock::MemorySpaces(*m_pVariables, m_spaces);
    }
    int first = -1;
    for (int i = 0; i < memblock::kSpaceCount; ++i) {
        const bool on = !serial && m_spaces[i].base != keltra::console::kNotMapped;
        GetDlgItem(kSpaceRadios[i])->EnableWindow(on);
        CheckDlgButton(kSpaceRadios[i], BST_UNCHECKED);
        if (on && first < 0) first = i;
    }
    GetDlgItem(IDC_MD_SPACES_GROUP)->EnableWindow(!serial);
    if (serial) {
        SetDlgItemText(IDC_MD_OFFSET_LABEL, "Local Address");
    } else if (first >= 0) {
        CheckDlgButton(kSpaceRadios[first], BST_CHECKED);
        SetDlgItemText(IDC_MD_OFFSET_LABEL,
                       first == 4 ? "Offset from DmaBuf" : kSpaceLabels[first]);
    } else {
        SetDlgItemText(IDC_MD_OFFSET_LABEL, "");
    }
    CheckRadioButton(IDC_MD_32BIT, IDC_MD_16BIT, IDC_MD_32BIT);
    m_block = memblock::DumpResult();
}

int CMemoryDisplayDlg::CheckedSpace() const {
    for (int i = 0; i < memblock::kSpaceCount; ++i)
        if (IsDlgButtonChecked(kSpaceRadios[i]) == BST_CHECKED) return i;
    return -1;
}

int CMemoryDisplayDlg::Width() const {
    if (IsDlgButtonChecked(IDC_MD_8BIT) == BST_CHECKED) return 8;
    if (IsDlgButtonChecked(IDC_MD_16BIT) == BST_CHECKED) return 16;
    return 32;
}

void CMemoryDisplayDlg::OnSpace() {
    const int i = CheckedSpace();
    if (i >= 0) SetDlgItemText(IDC_MD_OFFSET_LABEL, kSpaceLabels[i]);
}

uint32_t CMemoryDisplayDlg::SerialLimit() const {
    return memblock::SerialLimit(theApp.m_CurrentDevice.m_dwDeviceId);
}

bool CMemoryDisplayDlg::TakeOffset(uint32_t& offset) {
    uint64_t v = 0;
    if (!keltra::ParseHexDigits(std::string(GetDlgItemText(IDC_MD_OFFSET)), 8, v)) {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_MD_OFFSET));
        AfxMessageBox(kNonHex);
        return false;
    }
    offset = static_cast<uint32_t>(v);
    return true;
}

void CMemoryDisplayDlg::OnReadBlock() {
    if (Mode() == MODE_NONE || !m_pVariables) return;
    uint32_t offset = 0;
    if (!TakeOffset(offset)) return;
    const int width = Width();
    uint32_t address = offset;
    if (Mode() == MODE_PCI) {
        const int space = CheckedSpace();
        if (space < 0) {
            AfxMessageBox(kNoSpaces);
            return;
        }
        address = m_spaces[space].base + offset;
        memblock::CConsoleItemAccess access(*m_pVariables, keltra::console::ProgramConsoleDevice());
        uint32_t v = 0;
        if (!access.Read(address, width, v)) {
            AfxMessageBox("Invalid address!");
            return;
        }
    }
    m_bBlockRead = TRUE;
    m_dwOffset = offset;
    m_dwBlockAddress = address;
    Display(address, width);
}

void CMemoryDisplayDlg::OnNextBlock() {
    if (Mode() == MODE_NONE || !m_pVariables) return;
    if (!m_bBlockRead) {
        OnReadBlock();
        return;
    }
    m_dwBlockAddress += memblock::kBlockBytes;
    m_dwOffset += memblock::kBlockBytes;
    char text[16];
    std::snprintf(text, sizeof text, "%08X", unsigned(m_dwOffset));
    SetDlgItemText(IDC_MD_OFFSET, text);
    Display(m_dwBlockAddress, Width());
}

void CMemoryDisplayDlg::Display(uint32_t address, int width) {
    CWaitCursorScope wait;
    memblock::CConsoleItemAccess access(*m_pVariables, keltra::console::ProgramConsoleDevice());
    const bool serial = Mode() == MODE_SERIAL;
    auto show = [this](const std::vector<std::string>& lines) {
        m_dump = lines;
        m_dumpEdit.Invalidate();
        m_dumpEdit.UpdateWindow();
    };
    show({});
    m_block = memblock::DisplayBlock(access, address, width, serial,
                                     serial ? SerialLimit() : 0xFFFFFFFFu, show);
    show(m_block.lines);
    // Only a block read whole can be written back.
    GetDlgItem(IDC_MD_WRITE_BLOCK)->EnableWindow(m_block.blockValid);
    if (m_block.failed) AfxMessageBox(m_block.message.c_str());
}

bool CMemoryDisplayDlg::SpanAddress(uint64_t length, uint32_t& address) {
    uint32_t offset = 0;
    if (!TakeOffset(offset)) return false;
    std::string message;
    if (Mode() == MODE_SERIAL) {
        if (!memblock::CheckSpan(0, offset, length, 0, SerialLimit(), message)) {
            AfxMessageBox(message.c_str());
            return false;
        }
        address = offset;
        return true;
    }
    const int space = CheckedSpace();
    if (space < 0) {
        AfxMessageBox(kNoSpaces);
        return false;
    }
    const memblock::MemorySpace& s = m_spaces[space];
    if (s.size == 0) {
        AfxMessageBox("Invalid address!");
        return false;
    }
    if (!memblock::CheckSpan(s.base, offset, length, s.size, 0xFFFFFFFFu, message)) {
        AfxMessageBox(message.c_str());
        return false;
    }
    address = s.base + offset;
    return true;
}

void CMemoryDisplayDlg::OnWriteBlock() {
    if (Mode() == MODE_NONE || !m_pVariables || !m_block.blockValid) return;
    const int width = Width();
    uint32_t address = 0;
    if (!SpanAddress(memblock::kBlockBytes, address)) return;
    memblock::DumpResult block = m_block;
    block.address = address;
    memblock::CConsoleItemAccess access(*m_pVariables, keltra::console::ProgramConsoleDevice());
    bool ok;
    {
        CWaitCursorScope wait;
        ok = memblock::WriteBlock(access, block, width);
    }
    if (!ok && Mode() == MODE_SERIAL) AfxMessageBox("Block memory write failed");
    Display(address, width);
}

void CMemoryDisplayDlg::OnFill() {
    if (Mode() == MODE_NONE || !m_pVariables) return;
    CMemoryFillDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    const int width = Width();
    const uint32_t itemBytes = uint32_t(width / 8);
    const memblock::FillRequest& request = dlg.m_request;
    uint32_t address = 0;
    if (!SpanAddress(uint64_t(request.size / itemBytes) * itemBytes, address)) return;
    memblock::CConsoleItemAccess access(*m_pVariables, keltra::console::ProgramConsoleDevice());
    {
        CWaitCursorScope wait;
        const auto seed = std::chrono::steady_clock::now().time_since_epoch().count();
        memblock::Fill(access, address, width, request, static_cast<uint32_t>(seed));
    }
    Display(address, width);
}

void CMemoryDisplayDlg::OnCancel() {
    if (m_pFrame) m_pFrame->WindowClosed(WT_MEMORY, 2);
    DestroyWindow();
}

#include "MainFrm.h"

#include <algorithm>

#include "AfxRes.h"
#include "ConnectionModeText.h"
#include "Keltra.h"
#include "KeltraDoc.h"
#include "KeltraView.h"
#include "PendingEdits.h"
#include "SplashWnd.h"
#include "StartupText.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CMainFrame, CDocFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_APP_EXIT, &CMainFrame::OnAppExit)
ON_COMMAND(ID_CONNECT, &CMainFrame::OnConnectSerial)
ON_COMMAND(ID_SERIAL_EEPROM, &CMainFrame::OnSerialEeprom)
ON_COMMAND(ID_RESET_IOP, &CMainFrame::OnResetIop)
ON_COMMAND(ID_PROPERTIES, &CMainFrame::OnProperties)
// Every other command: the tool-window table and the command flags answer for those they know.
ON_COMMAND_EX_RANGE(0, 0xFFFF, &CMainFrame::OnToolWindowCommand)
ON_UPDATE_COMMAND_UI_EX_RANGE(0, 0xFFFF, &CMainFrame::OnUpdateFlaggedCommand)
ON_MESSAGE(WM_STARTUP_STATUS, &CMainFrame::OnStartupStatus)
ON_MESSAGE(WM_PROPERTIES_APPLIED, &CMainFrame::OnPropertiesApplied)
ON_MESSAGE(WM_PANE_ACTIVATED, &CMainFrame::OnActivePane)
ON_MESSAGE(WM_EDIT_EEPROM_OFFLINE, &CMainFrame::OnEditEepromOffline)
END_MESSAGE_MAP()

namespace {

constexpr int kStatusBaseCharWidth = 5;

const UINT kChipBars[] = {IDR_7420BAR, IDR_7420BAR, IDR_7440BAR, IDR_IOP730BAR, IDR_7460BAR};

UINT ChipBarFor(int chipType) {
    return (chipType >= CHIP_7420 && chipType <= CHIP_7460) ? kChipBars[chipType] : IDR_7420BAR;
}

} // namespace

CMainFrame::CMainFrame() {
#define KELTRA_BIND_SLOT(type, cls, member) m_Registry.Bind(type, &member);
    KELTRA_TOOL_WINDOWS(KELTRA_BIND_SLOT)
#undef KELTRA_BIND_SLOT
}

CMainFrame::~CMainFrame() {
    if (theApp.m_pMainWnd == this) theApp.m_pMainWnd = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    cs.lpszClass =
        RegisterFrameworkClass(CS_DBLCLKS, icon, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // Large enough for the widest register window, within the screen's work area.
    const SIZE extent = ToolWindowExtent();
    RECT need = {0, 0, extent.cx, extent.cy};
    ::AdjustWindowRectEx(&need, cs.style, TRUE, cs.dwExStyle);
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    cs.cx = std::min(std::max(cs.cx, int(need.right - need.left)), int(work.right - work.left));
    cs.cy = std::min(std::max(cs.cy, int(need.bottom - need.top)), int(work.bottom - work.top));
    return CDocFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CDocFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_wndCommandBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS) ||
        !m_wndCommandBar.LoadToolBar(IDR_COMMANDBAR))
        return -1;
    if (!m_wndStatusBar.Create(this)) return -1;
    m_wndStatusBar.SetIndicators(nullptr, 4);
    // The widths suit a font averaging 5 pixels a character: scaled to the bar's own font,
    // the longest texts fit ("Communicating through Serial Mode", "Communication Mode: Serial").
    const int ave = std::max(kStatusBaseCharWidth, m_wndStatusBar.GetAverageCharWidth());
    auto scaled = [ave](int width) { return ::MulDiv(width, ave, kStatusBaseCharWidth); };
    m_wndStatusBar.SetPaneInfo(0, 0, SBPS_NOBORDERS, scaled(250));
    m_wndStatusBar.SetPaneInfo(1, 0, SBPS_NORMAL, scaled(120));
    m_wndStatusBar.SetPaneInfo(2, 0, SBPS_NORMAL, scaled(160));
    m_wndStatusBar.SetPaneInfo(3, 0, SBPS_STRETCH, 50);
    RECT button = {0, 0, 150, 23};
    m_pConnectButton =
        m_wndCommandBar.InsertControl(ToolBarControlClass::Button, "", button, ID_CONNECT, 0);

    const int chip = int(theApp.m_CurrentDevice.m_nChipType);
    if (!m_wndChipBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY |
                                       CBRS_SIZE_DYNAMIC) ||
        !m_wndChipBar.LoadToolBar(ChipBarFor(chip)))
        return -1;
    AddTopBar(&m_wndCommandBar);
    AddTopBar(&m_wndChipBar);
    SetBottomBar(&m_wndStatusBar);
    InsertChipMenu(chip);
    CSplashWnd::ShowSplashScreen(this);
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) {
    if (!m_wndSplitter.CreateStatic(this, 2, 1)) return FALSE;
    SIZE half = {cs->cx / 2, cs->cy / 2};
    auto* terminal = new CHyperTerminalView;
    if (!m_wndSplitter.CreateView(0, 0, terminal, half, context ? context->m_pCurrentDoc : nullptr))
        return FALSE;
    auto* console = new CKeltraView;
    if (!m_wndSplitter.CreateView(1, 0, console, half, context ? context->m_pCurrentDoc : nullptr))
        return FALSE;
    m_pTerminalView = terminal;
    m_pConsoleView = console;
    g_pConsoleView = console;
    terminal->ApplyFont();
    console->ApplyFont();
    SetClientPane(&m_wndSplitter);
    SetActiveView(console, FALSE);
    PostMessage(WM_PANE_ACTIVATED, 1);
    return TRUE;
}

BOOL CMainFrame::DestroyWindow() {
    if (static_cast<CDeviceAccess*>(theApp.m_pDeviceAccess) == &theApp.m_SerialAccess)
        theApp.m_SerialAccess.ClosePort();
    return CDocFrameWnd::DestroyWindow();
}

BOOL CMainFrame::CanCloseFrame() {
    for (int type = WT_FIRST; type <= WT_LAST; ++type) {
        ToolWindowSlot* slot = m_Registry.Slot(type);
        auto* window = slot ? static_cast<CWnd*>(slot->m_pWindow) : nullptr;
        auto* edits = dynamic_cast<CPendingEdits*>(window);
        if (!edits) continue;
        ActivateToolWindow(window); // the question is about this window
        if (!edits->ResolvePendingEdits()) return FALSE;
    }
    return TRUE;
}

void CMainFrame::OnAppExit() {
    SendMessage(WM_CLOSE);
}

// ------------------------------------------------------------------------- window registry

void CMainFrame::ActivateToolWindow(CWnd* window) {
    if (!window || !window->IsWindow()) return;
    ::SetActiveWindow(window->m_hWnd);
    window->ShowWindow(SW_RESTORE);
}

BOOL CMainFrame::OpenToolWindow(int type, OpenKind kind) {
    ToolWindowOpener open = GetToolWindowOpener(type);
    if (!open) return FALSE;
    BOOL ok = open(this, type) && m_Registry.IsOpen(type);
    m_Registry.AfterOpen(type, kind, ok);
    UpdateControlBars();
    return ok;
}

void CMainFrame::WindowClosed(int type, int) {
    if (type == WT_SELECT_DEVICE && m_pConsoleView) m_pConsoleView->RefreshVariables();
    m_Registry.Closed(type, theApp.m_nConnectionMode);
    if (type == WT_DOWNLOAD && m_pConsoleView && m_pConsoleView->m_hWnd)
        m_pConsoleView->SendMessage(WM_CONSOLE_VARSSTALE);
    UpdateControlBars();
}

void CMainFrame::DisableCommandItems() {
    m_Commands.DisableCommandItems();
    UpdateControlBars();
}

void CMainFrame::DisableRegisterItems() {
    m_Commands.DisableRegisterItems();
    UpdateControlBars();
}

void CMainFrame::DisableAllCommands() {
    m_Commands.DisableAllCommands();
    UpdateControlBars();
}

BOOL CMainFrame::OnUpdateFlaggedCommand(CCmdUI* pCmdUI) {
    BOOL enabled = TRUE;
    if (!m_Commands.Lookup(pCmdUI->m_nID, int(theApp.m_CurrentDevice.m_nChipType), &enabled))
        return FALSE;
    pCmdUI->Enable(enabled);
    return TRUE;
}

BOOL CMainFrame::OnSerialEeprom() {
    const int mode = theApp.m_nConnectionMode;
    if (mode == MODE_PCI) {
        U32 status = 0;
        if (!VekSerialEepromPresent(theApp.m_hDevice, &status) &&
            AfxMessageBox("WARNING: The VEK Chip reports no EEPROM present or a blank one.\n"
                          "Attempts to read EEPROM when none is present may result in\n"
                          "a system crash.\n\nAre you sure you want to continue?",
                          MB_YESNO | MB_ICONSTOP) != IDYES)
            return FALSE;
    } else if (mode == MODE_SERIAL && !SerialLinkHasLocalEeprom()) {
        AfxMessageBox("ERROR: Connected IOP does not support local EEPROM access\n"
                      "through a Serial connection.");
        return FALSE;
    }
    static const int kEditors[] = {0, WT_7420_EEPROM, WT_7440_EEPROM, WT_IOP730_EEPROM,
                                   WT_7460_EEPROM};
    const int chip = int(theApp.m_CurrentDevice.m_nChipType);
    if (chip < CHIP_7420 || chip > CHIP_7460) return FALSE;
    return OpenToolWindow(kEditors[chip], OpenKind::Register);
}

LRESULT CMainFrame::OnEditEepromOffline(WPARAM wParam, LPARAM) {
    if (wParam >= WPARAM(CHIP_7420) && wParam <= WPARAM(CHIP_7460)) {
        theApp.m_CurrentDevice.m_nChipType = uint32_t(wParam);
        OnSerialEeprom();
    }
    return 1;
}

// ------------------------------------------------------------------------- connection mode

void CMainFrame::InsertChipMenu(int chipType) {
    HMENU main = ::GetMenu(m_hWnd);
    if (!main) return;
    if (::GetMenuItemCount(main) == 5) {
        HMENU old = ::GetSubMenu(main, 2);
        ::RemoveMenu(main, 2, MF_BYPOSITION);
        if (old) ::DestroyMenu(old);
    }
    if (chipType < CHIP_7420 || chipType > CHIP_7460) {
        ::DrawMenuBar(m_hWnd);
        return;
    }
    HMENU chips = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_CHIPMENUS));
    if (!chips) return;
    const int index = chipType - 1;
    char caption[64] = "";
    ::GetMenuStringA(chips, UINT(index), caption, sizeof caption, MF_BYPOSITION);
    HMENU popup = ::GetSubMenu(chips, index);
    if (popup) {
        ::RemoveMenu(chips, UINT(index), MF_BYPOSITION); // detached: it outlives the loaded menu
        ::InsertMenuA(main, 2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                      caption);
    }
    ::DestroyMenu(chips);
    ::DrawMenuBar(m_hWnd);
}

BOOL CMainFrame::ShowChipToolBar(int chipType) {
    if (chipType >= CHIP_7420 && chipType <= CHIP_7460) {
        if (m_wndChipBar.GetResourceId() != kChipBars[chipType] &&
            !m_wndChipBar.LoadToolBar(kChipBars[chipType]))
            return FALSE;
    } else if (m_wndChipBar.GetResourceId() != IDR_7420BAR) {
        // An unrecognised chip: the 7420 bar, as at creation.
        if (!m_wndChipBar.LoadToolBar(IDR_7420BAR)) return FALSE;
    }
    // The chip menu follows the chip; an unrecognised chip has none.
    InsertChipMenu(chipType);
    RecalcLayout();
    return TRUE;
}

void CMainFrame::SetConnectionMode(int mode) {
    ConnectionModeText t;
    if (!GetConnectionModeText(mode, theApp.m_CurrentDevice, &t)) return;
    m_Commands.SetCommandItems(mode);
    m_Commands.SetRegisterItems(mode);
    if (mode != MODE_NONE) ShowChipToolBar(int(theApp.m_CurrentDevice.m_nChipType));
    SetWindowText(t.title);
    if (m_pConnectButton) m_pConnectButton->SetWindowText(t.button);
    SetStatusText(t.statusText);
    m_wndStatusBar.SetPaneText(2, t.modeText);
    if (m_pTerminalView && m_pTerminalView->m_hWnd)
        m_pTerminalView->SendMessage(t.terminalEnabled ? WM_TERMINAL_ENABLE : WM_TERMINAL_DISABLE);
    if (mode == MODE_SERIAL && m_pConsoleView && m_pConsoleView->m_hWnd)
        m_pConsoleView->SendMessage(WM_CONSOLE_REFRESHVARS, 2);
    UpdateControlBars();
}

void CMainFrame::OnResetIop() {
    CDeviceAccess* access = theApp.m_pDeviceAccess;
    if (!access || !access->ResetIop(theApp.m_hDevice, FALSE))
        AfxMessageBox("ERROR: Unknown VEK Chip type - unable to reset IOP.");
}

// -------------------------------------------------------------------- document and panes

CKeltraDoc* CMainFrame::GetKeltraDocument() const {
    if (m_pConsoleView) return m_pConsoleView->GetDocument();
    return static_cast<CKeltraDoc*>(GetActiveDocument());
}

LOGFONTA* CMainFrame::GetActivePaneFont() const {
    CView* active = GetActiveView();
    if (m_pTerminalView && active == m_pTerminalView) return m_pTerminalView->GetScreenFont();
    return m_pConsoleView ? m_pConsoleView->GetScreenFont() : nullptr;
}

void CMainFrame::ShowPropertiesFile(const CString& path) {
    m_wndStatusBar.SetPaneText(3, path);
}

void CMainFrame::SetDocumentModified() {
    if (CKeltraDoc* doc = GetKeltraDocument()) doc->SetModifiedFlag(TRUE);
}

void CMainFrame::RebuildHotLinksMenu() {
    CKeltraDoc* doc = GetKeltraDocument();
    HMENU main = ::GetMenu(m_hWnd);
    if (!doc || !main) return;
    HMENU links = nullptr;
    for (int i = ::GetMenuItemCount(main) - 1; i >= 0 && !links; --i) {
        HMENU sub = ::GetSubMenu(main, i);
        if (sub && ::GetMenuItemID(sub, 0) == ID_HOTLINKS) links = sub;
    }
    if (!links) return;
    while (::GetMenuItemCount(links) > 1)
        ::DeleteMenu(links, 1, MF_BYPOSITION);
    bool separator = false;
    for (const CHotLink& link : doc->m_HotLinks) {
        if (link.m_bInMenu != 1) continue;
        if (!separator) ::AppendMenuA(links, MF_SEPARATOR, 0, nullptr);
        separator = true;
        ::AppendMenuA(links, MF_STRING, link.m_nCommandId, link.m_strName);
    }
    ::DrawMenuBar(m_hWnd);
}

void CMainFrame::OnProperties() {
    if (theApp.m_strPropertiesFile.IsEmpty())
        m_strPropertiesCaption = "Default Properties";
    else
        m_strPropertiesCaption.Format(
            "Properties from File: %s",
            GetPropertiesFileName(theApp.m_strPropertiesFile).GetString());
    ShowPropertiesSheet(m_strPropertiesCaption, GetActivePaneFont());
}

LRESULT CMainFrame::OnPropertiesApplied(WPARAM, LPARAM) {
    // The sheet's pages give their state only while they are open.
    m_Properties.m_CfgFont.GetLogFont(GetActivePaneFont());
    m_Properties.m_SerialConfig.SaveSettings();
    if (theApp.m_bPropertiesChanged)
        if (CDocument* doc = GetKeltraDocument()) doc->SetModifiedFlag(TRUE);
    CView* active = GetActiveView();
    if (m_pTerminalView && active == m_pTerminalView)
        m_pTerminalView->ApplyFont();
    else if (m_pConsoleView)
        m_pConsoleView->ApplyFont();
    return 1;
}

LRESULT CMainFrame::OnActivePane(WPARAM wParam, LPARAM) {
    m_wndStatusBar.SetPaneText(1, wParam == 1 ? "Active Pane: Lower" : "Active Pane: Upper");
    return 1;
}

LRESULT CMainFrame::OnStartupStatus(WPARAM, LPARAM lParam) {
    const int load = theApp.m_nPropertiesLoadResult;
    if (!theApp.m_bNoPciDevice && load >= PROPS_NO_MEMORY && load <= PROPS_CORRUPT)
        AfxMessageBox(PropertiesLoadNote(load, m_strStartupFile));
    if (lParam == STARTUP_NO_DEVICE) {
        if (ShowSelectOptionDialog() != IDOK) {
            if (m_pConsoleView) m_pConsoleView->m_bCommandRunning = TRUE;
            PostMessage(WM_CLOSE);
        }
    } else if (lParam == STARTUP_MISSING_ENTRIES) {
        AfxMessageBox(MissingEntriesMessage(theApp.m_FoundDevices));
        m_strPropertiesCaption = "Default Properties";
        ShowPropertiesSheet(m_strPropertiesCaption, GetActivePaneFont());
    }
    return 1;
}

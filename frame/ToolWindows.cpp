// The tool windows: the command that opens each type, how opening it changes the commands, and
// the class it opens. A window class that exists adds its header and fills its row's opener,
// e.g.
//   {WT_7420_PCI_CONFIG, ID_7420_PCI_CONFIG, OpenKind::Register,
//    [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7420PciConfigDlg); }},
// A row without an opener has no window yet: its command does nothing. Types opened by other
// means (the EEPROM editors) need no command (0).
#include "ToolWindowOpen.h"

#include "C7420DmaDlg.h"
#include "C7420LocalConfigDlg.h"
#include "C7420MsgQueueDlg.h"
#include "C7420PciConfigDlg.h"
#include "C7420RunTimeDlg.h"
#include "C7440DmaDlg.h"
#include "C7440PciConfigDlg.h"
#include "C7440LocalConfigDlg.h"
#include "C7440RunTimeDlg.h"
#include "C7460EepromDlg.h"
#include "CIop730EepromDlg.h"
#include "C7420EepromDlg.h"
#include "C7440EepromDlg.h"
#include "CIop730MsgQueueDlg.h"
#include "resource.h"

#include "CIop730CpuDlg.h"
#include "CIop730DmaDlg.h"
#include "CIop730LocalConfigDlg.h"

#include "CIop730MemCtrlDlg.h"
#include "CIop730RunTimeDlg.h"

#include "C7460ChipSelectDlg.h"
#include "C7460LocalConfigDlg.h"
#include "C7460PciConfigDlg.h"
#include "C7460RuntimeDlg.h"
#include "SelectPciDeviceDlg.h"
#include "CMemoryDisplayDlg.h"
#include "DownloadDlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct ToolWindowRow {
    int type;
    UINT command;
    OpenKind kind;
    ToolWindowOpener open;
    UINT dialog = 0; // its dialog template: the frame opens large enough to hold it
};

BOOL Open7420MsgQueue(CMainFrame* f, int) {
    return OpenToolWindow(f, f->m_p7420MsgQueueDlg);
}

const ToolWindowRow kToolWindows[] = {
    {WT_SELECT_DEVICE, ID_SELECT_DEVICE, OpenKind::Exclusive,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pSelectPciDeviceDlg); }},
    {WT_DOWNLOAD, ID_DOWNLOAD, OpenKind::Exclusive,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pDownloadDlg); }},
    {WT_MEMORY, ID_MEMORY, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pMemoryDisplayDlg); },
     CMemoryDisplayDlg::IDD},
    {WT_7420_PCI_CONFIG, ID_7420_PCI_CONFIG, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7420PciConfigDlg); },
     C7420PciConfigDlg::IDD},
    {WT_7420_LOCAL_CONFIG, ID_7420_LOCAL_CONFIG, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7420LocalConfigDlg); }},
    {WT_7420_RUN_TIME, ID_7420_RUN_TIME, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7420RunTimeDlg); },
     C7420RunTimeDlg::IDD},
    {WT_7420_DMA, ID_7420_DMA, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7420DmaDlg); }, C7420DmaDlg::IDD},
    {WT_7420_MSG_QUEUE, ID_7420_MSG_QUEUE, OpenKind::Register, &Open7420MsgQueue,
     C7420MsgQueueDlg::IDD},
    {WT_7440_PCI_CONFIG, ID_7440_PCI_CONFIG, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7440PciConfigDlg); },
     C7440PciConfigDlg::IDD},
    {WT_7440_LOCAL_CONFIG, ID_7440_LOCAL_CONFIG, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7440LocalConfigDlg); }},
    {WT_7440_RUN_TIME, ID_7440_RUN_TIME, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7440RunTimeDlg); },
     C7440RunTimeDlg::IDD},
    {WT_7440_DMA, ID_7440_DMA, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7440DmaDlg); }, C7440DmaDlg::IDD},
    // The 7440's messaging queue is the 7420's window.
    {WT_7420_MSG_QUEUE, ID_7440_MSG_QUEUE, OpenKind::Register, &Open7420MsgQueue},
    {WT_IOP730_LOCAL_CONFIG, ID_IOP730_LOCAL_CONFIG, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730LocalConfigDlg); },
     CIop730LocalConfigDlg::IDD},
    {WT_IOP730_PCI_CONFIG, ID_IOP730_PCI_CONFIG, OpenKind::Register, nullptr},
    {WT_IOP730_DMA, ID_IOP730_DMA, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730DmaDlg); }, CIop730DmaDlg::IDD},
    {WT_IOP730_MSG_QUEUE, ID_IOP730_MSG_QUEUE, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730MsgQueueDlg); },
     CIop730MsgQueueDlg::IDD},
    {WT_IOP730_MEM_CTRL, ID_IOP730_MEM_CTRL, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730MemCtrlDlg); },
     CIop730MemCtrlDlg::IDD},
    {WT_IOP730_RUN_TIME, ID_IOP730_RUN_TIME, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730RunTimeDlg); },
     CIop730RunTimeDlg::IDD},
    {WT_IOP730_CPU, ID_IOP730_CPU, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730CpuDlg); }, CIop730CpuDlg::IDD},
    {WT_7460_LOCAL_CONFIG, ID_7460_LOCAL_CONFIG, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7460LocalConfigDlg); },
     C7460LocalConfigDlg::IDD},
    {WT_7460_PCI_CONFIG, ID_7460_PCI_CONFIG, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7460PciConfigDlg); },
     C7460PciConfigDlg::IDD},
    {WT_7460_CHIP_SELECT, ID_7460_CHIP_SELECT, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7460ChipSelectDlg); },
     C7460ChipSelectDlg::IDD},
    {WT_7460_RUN_TIME, ID_7460_RUN_TIME, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7460RuntimeDlg); },
     C7460RuntimeDlg::IDD},
    // The serial EEPROM editors, opened by "Serial Eeprom" and Edit Values.
    {WT_7460_EEPROM, 0, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7460EepromDlg); }},
    {WT_IOP730_EEPROM, 0, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730EepromDlg); }},
    {WT_7420_EEPROM, 0, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7420EepromDlg); }},
    {WT_7440_EEPROM, 0, OpenKind::Register,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7440EepromDlg); }},
};

ToolWindowOpener g_overrides[WT_LAST + 1] = {};
bool g_overridden[WT_LAST + 1] = {};

} // namespace

ToolWindowOpener CMainFrame::SetToolWindowOpener(int type, ToolWindowOpener opener) {
    if (!IsWindowType(type)) return nullptr;
    ToolWindowOpener old = GetToolWindowOpener(type);
    g_overrides[type] = opener;
    g_overridden[type] = true;
    return old;
}

ToolWindowOpener CMainFrame::GetToolWindowOpener(int type) {
    if (!IsWindowType(type)) return nullptr;
    if (g_overridden[type]) return g_overrides[type];
    for (const ToolWindowRow& row : kToolWindows)
        if (row.type == type && row.open) return row.open;
    return nullptr;
}

namespace {

INT_PTR CALLBACK MeasureProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Where the dialog lies, in its owner's client coordinates: made hidden from its template.
RECT DialogExtent(UINT id) {
    RECT r = {0, 0, 0, 0};
    HINSTANCE inst = AfxGetResourceHandle();
    HRSRC res = ::FindResourceA(inst, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5)); // RT_DIALOG
    HGLOBAL g = res ? ::LoadResource(inst, res) : nullptr;
    const void* data = g ? ::LockResource(g) : nullptr;
    const DWORD size = res ? ::SizeofResource(inst, res) : 0;
    if (!data || size < 16) return r;
    std::vector<BYTE> copy(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    const bool extended = copy[2] == 0xFF && copy[3] == 0xFF;
    DWORD style;
    std::memcpy(&style, &copy[extended ? 12 : 0], sizeof style);
    style &= ~DWORD(WS_VISIBLE);
    std::memcpy(&copy[extended ? 12 : 0], &style, sizeof style);
    HWND dlg = ::CreateDialogIndirectParamA(inst, reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()),
                                            nullptr, &MeasureProc, 0);
    if (!dlg) return r;
    ::GetWindowRect(dlg, &r);
    ::DestroyWindow(dlg);
    return r;
}

} // namespace

SIZE CMainFrame::ToolWindowExtent() {
    SIZE s = {0, 0};
    for (const ToolWindowRow& row : kToolWindows) {
        if (!row.dialog) continue;
        RECT r = DialogExtent(row.dialog);
        s.cx = std::max(s.cx, r.right);
        s.cy = std::max(s.cy, r.bottom);
    }
    return s;
}

BOOL CMainFrame::OnToolWindowCommand(UINT id) {
    for (const ToolWindowRow& row : kToolWindows) {
        if (row.command != id) continue;
        OpenToolWindow(row.type, row.kind);
        return TRUE;
    }
    return FALSE;
}

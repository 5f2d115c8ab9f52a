// Which class each tool window type opens. A window class that exists adds its header and
// its row, e.g.
//   {WT_7420_PCI_CONFIG, [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7420PciConfigDlg);
//   }},
// A type without a row has no window yet: its command does nothing.
#include "ToolWindowOpen.h"

#include "C7420MsgQueueDlg.h"
#include "CIop730MsgQueueDlg.h"
#include "CIop730CpuDlg.h"
#include "CIop730DmaDlg.h"
#include "CIop730LocalConfigDlg.h"

namespace {

struct OpenerRow {
    int type;
    ToolWindowOpener open;
};

const OpenerRow kOpeners[] = {
    {WT_7420_MSG_QUEUE,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_p7420MsgQueueDlg); }},
    {WT_IOP730_MSG_QUEUE,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730MsgQueueDlg); }},
    {WT_IOP730_DMA, [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730DmaDlg); }},
    {WT_IOP730_LOCAL_CONFIG,
     [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730LocalConfigDlg); }},
    {WT_IOP730_CPU, [](CMainFrame* f, int) { return OpenToolWindow(f, f->m_pIop730CpuDlg); }},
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
    for (const OpenerRow& row : kOpeners)
        if (row.type == type) return row.open;
    return nullptr;
}

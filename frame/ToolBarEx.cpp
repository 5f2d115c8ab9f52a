#include "ToolBarEx.h"

CToolBarEx::~CToolBarEx() {
    delete m_pControl;
}

BOOL CToolBarEx::LoadToolBar(UINT id, BOOL) {
    return CToolBar::LoadToolBar(id);
}

CWnd* CToolBarEx::InsertControl(ToolBarControlClass cls, const char* caption, const RECT& rect,
                                UINT id, DWORD style) {
    int index = CommandToIndex(id);
    if (index < 0) return nullptr;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    SetButtonInfo(index, id, TBBS_SEPARATOR, width);
    if (cls != ToolBarControlClass::Button) return nullptr;
    auto* control = new CWnd;
    RECT item;
    GetItemRect(index, &item);
    int y = item.top + ((item.bottom - item.top) - height) / 2;
    if (y < 0) y = 0;
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (!control->CreateEx(0, "BUTTON", caption, style | WS_CHILD | WS_VISIBLE, item.left, y, width,
                           height, m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(id)))) {
        delete control;
        return nullptr;
    }
    control->SendMessage(WM_SETFONT, WPARAM(font), TRUE);
    delete m_pControl;
    m_pControl = control;
    return control;
}

void CToolBarEx::UpdateCmdUI(CCmdTarget* target) {
    CToolBar::UpdateCmdUI(target);
    if (!m_pControl || !m_pControl->IsWindow()) return;
    CCmdUI ui;
    ui.m_nID = UINT(m_pControl->GetDlgCtrlID());
    if (target->OnCmdMsg(ui.m_nID, 0, &ui) && ui.m_bHandled) {
        if (bool(m_pControl->IsWindowEnabled()) != bool(ui.m_bEnabled))
            m_pControl->EnableWindow(ui.m_bEnabled);
    }
}

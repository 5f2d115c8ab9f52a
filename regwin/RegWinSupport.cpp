#include "RegWinSupport.h"

#include "Keltra.h"
#include "MainFrm.h"

namespace regwin {

CString CDialogPort::GetText(UINT id) const {
    return m_pDlg->GetDlgItemText(int(id));
}

void CDialogPort::SetText(UINT id, const char* text) {
    m_pDlg->SetDlgItemText(int(id), text);
}

BOOL CDialogPort::GetCheck(UINT id) const {
    return m_pDlg->IsDlgButtonChecked(int(id)) == BST_CHECKED;
}

void CDialogPort::SetCheck(UINT id, BOOL checked) {
    m_pDlg->CheckDlgButton(int(id), checked ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogPort::LimitText(UINT id, int chars) {
    ::SendDlgItemMessageA(m_pDlg->m_hWnd, int(id), EM_LIMITTEXT, WPARAM(chars), 0);
}

bool CDialogPort::HasFocus() const {
    return ::GetFocus() != nullptr;
}

void CDialogPort::Focus(UINT id, bool selectAll) {
    HWND item = ::GetDlgItem(m_pDlg->m_hWnd, int(id));
    if (!item) return;
    ::SetFocus(item);
    if (selectAll) ::SendMessageA(item, EM_SETSEL, 0, -1);
}

int CDialogPort::Message(const char* text, UINT type, const char* caption) {
    return m_pDlg->MessageBox(text, caption, type);
}

void CDialogPort::SetFlat(UINT id) {
    HWND item = ::GetDlgItem(m_pDlg->m_hWnd, int(id));
    if (!item) return;
    ::SetWindowLongA(item, GWL_STYLE, ::GetWindowLongA(item, GWL_STYLE) | BS_FLAT);
    ::InvalidateRect(item, nullptr, TRUE);
}

CDeviceAccess* CAppDeviceLink::Access() const {
    return theApp.m_pDeviceAccess;
}

VEK_HANDLE CAppDeviceLink::Handle() const {
    return theApp.m_hDevice;
}

int CAppDeviceLink::Mode() const {
    return theApp.m_nConnectionMode.load();
}

bool CAppDeviceLink::IsPciAccess() const {
    return static_cast<CDeviceAccess*>(theApp.m_pDeviceAccess) == &theApp.m_PciAccess;
}

DWORD CAppDeviceLink::Bus() const {
    return theApp.m_CurrentDevice.m_dwBusNumber;
}

DWORD CAppDeviceLink::Slot() const {
    return theApp.m_CurrentDevice.m_dwSlotNumber;
}

UINT FocusedChildId(HWND dlg) {
    HWND f = ::GetFocus();
    if (!f || !::IsChild(dlg, f)) return 0;
    // A combo box's edit reports for its combo.
    while (f && ::GetParent(f) != dlg)
        f = ::GetParent(f);
    return f ? UINT(::GetDlgCtrlID(f)) : 0;
}

void CenterOnScreen(HWND wnd) {
    RECT r, work;
    ::GetWindowRect(wnd, &r);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int x = work.left + (work.right - work.left - (r.right - r.left)) / 2;
    int y = work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2;
    ::SetWindowPos(wnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
WindowClosedHook& Hook() {
    static WindowClosedHook hook;
    return hook;
}
} // namespace

WindowClosedHook SetWindowClosedHook(WindowClosedHook hook) {
    WindowClosedHook old = Hook();
    Hook() = std::move(hook);
    return old;
}

void NotifyWindowClosed(CMainFrame* frame, int type, int reason) {
    if (Hook()) {
        Hook()(type, reason);
        return;
    }
    if (frame) frame->WindowClosed(type, reason);
}

} // namespace regwin

namespace regwin {
BOOL HandleImmediateEnter(HWND dlg, ImmediateWindow& regs, const MSG* msg,
                          const EnterActions& actions) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || !::GetFocus()) return FALSE;
    UINT id = FocusedChildId(dlg);
    switch (regs.ClassifyEnter(id)) {
    case ImmediateWindow::EnterTarget::OkButton: actions.ok(); break;
    case ImmediateWindow::EnterTarget::RegisterEdit:
        if (regs.EnterOnEdit(id)) {
            actions.killFocus(id);
            actions.refresh();
        }
        break;
    case ImmediateWindow::EnterTarget::Other: actions.refresh(); break;
    }
    return TRUE;
}

void SetFlatLook(HWND dlg, int id) {
    HWND item = ::GetDlgItem(dlg, id);
    if (!item) return;
    ::SetWindowLongA(item, GWL_STYLE, ::GetWindowLongA(item, GWL_STYLE) | BS_FLAT);
    ::InvalidateRect(item, nullptr, TRUE);
}
} // namespace regwin

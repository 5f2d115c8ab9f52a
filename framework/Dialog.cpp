#include "Dialog.h"

#include <cstdlib>

#include "MessageBox.h"
#include "WinApp.h"

// ----------------------------------------------------------------------------- data exchange

HWND CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    return h;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl) {
        HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
        if (h) ::SetFocus(h);
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    HWND h = pDX->PrepareEditCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        value = CWnd::TextOf(h);
    } else {
        ::SetWindowTextA(h, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    CString s;
    if (!pDX->m_bSaveAndValidate) s.Format("%d", value);
    DDX_Text(pDX, id, s);
    if (pDX->m_bSaveAndValidate) {
        char* end = nullptr;
        long v = std::strtol(s, &end, 10);
        if (s.IsEmpty() || (end && *end)) {
            AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = int(v);
    }
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    CString s;
    if (!pDX->m_bSaveAndValidate) s.Format("%u", value);
    DDX_Text(pDX, id, s);
    if (pDX->m_bSaveAndValidate) {
        char* end = nullptr;
        unsigned long v = std::strtoul(s, &end, 10);
        if (s.IsEmpty() || (end && *end) || s.Find('-') >= 0) {
            AfxMessageBox("Please enter a positive integer.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = UINT(v);
    }
}

namespace {

// A value the control keeps behind one message that reads it and one that sets it.
void ExchangeByMessages(CDataExchange* pDX, int id, int& value, UINT get, UINT set) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate)
        value = int(::SendMessageA(h, get, 0, 0));
    else
        ::SendMessageA(h, set, WPARAM(value), 0);
}

} // namespace

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    ExchangeByMessages(pDX, id, value, BM_GETCHECK, BM_SETCHECK);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND c = h; c; c = ::GetWindow(c, GW_HWNDNEXT), ++index) {
        if (c != h && (::GetWindowLongA(c, GWL_STYLE) & WS_GROUP)) break;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    ExchangeByMessages(pDX, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    HWND h = pDX->PrepareCtrl(id);
    if (!h) return;
    if (pDX->m_bSaveAndValidate) {
        value = CWnd::TextOf(h);
    } else {
        LRESULT i = ::SendMessageA(h, CB_SELECTSTRING, WPARAM(-1), LPARAM(value.GetString()));
        if (i == CB_ERR) ::SetWindowTextA(h, value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    ExchangeByMessages(pDX, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(id);
    if (h) control.SubclassWindow(h);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    HWND h = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
    if (!pDX->m_bSaveAndValidate) {
        if (h) ::SendMessageA(h, EM_LIMITTEXT, WPARAM(nChars), 0);
        return;
    }
    if (value.GetLength() > nChars) {
        CString msg;
        msg.Format("Enter no more than %d characters.", nChars);
        AfxMessageBox(msg, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

// ----------------------------------------------------------------------------------- CDialog

CDialog::CDialog(UINT idTemplate, CWnd* pParent)
    : m_nIDTemplate(idTemplate), m_pParentWnd(pParent) {}

INT_PTR CALLBACK CDialog::DialogProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dlg = nullptr;
    if (message == WM_INITDIALOG) {
        dlg = reinterpret_cast<CDialog*>(lParam);
        dlg->Attach(h);
        BOOL focus = dlg->OnInitDialog();
        return focus;
    }
    dlg = static_cast<CDialog*>(FromHandlePermanent(h));
    if (!dlg) return FALSE;
    LRESULT r = dlg->WindowProc(message, wParam, lParam);
    // A handler that destroyed the window may have freed the object with it: touch it no more.
    if (message != WM_NCDESTROY && FromHandlePermanent(h) != dlg) return TRUE;
    BOOL handled = !dlg->m_bDefaulted;
    if (message == WM_NCDESTROY) {
        dlg->OnNcDestroyed();
        return FALSE;
    }
    if (!handled) return FALSE;
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return INT_PTR(r);
    default: ::SetWindowLongPtrA(h, DWLP_MSGRESULT, LONG_PTR(r)); return TRUE;
    }
}

LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    // The dialog manager does the default handling once DialogProc answers FALSE.
    m_bDefaulted = TRUE;
    return 0;
}

INT_PTR CDialog::DoModal() {
    m_bModal = TRUE;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->m_hWnd;
    INT_PTR r = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), parent,
                                  &CDialog::DialogProc, LPARAM(this));
    m_bModal = FALSE;
    return r;
}

BOOL CDialog::Create(UINT idTemplate, CWnd* pParent) {
    m_nIDTemplate = idTemplate;
    if (pParent) m_pParentWnd = pParent;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->m_hWnd;
    HWND h = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(idTemplate), parent,
                                  &CDialog::DialogProc, LPARAM(this));
    return h != nullptr;
}

void CDialog::EndDialog(int result) {
    if (m_bModal)
        ::EndDialog(m_hWnd, result);
    else
        DestroyWindow();
}

BOOL CDialog::DestroyWindow() {
    return CWnd::DestroyWindow();
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED || code == 1) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (!m_bModal && m_hWnd && ::IsDialogMessageA(m_hWnd, pMsg)) return TRUE;
    return FALSE;
}

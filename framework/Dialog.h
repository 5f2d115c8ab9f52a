// Dialogs, modal and modeless, with data exchange between controls and members.
#pragma once

#include <stdexcept>

#include "Wnd.h"

// Dialog data exchange between controls and members.
class CDataExchange {
public:
    CDataExchange(CWnd* dlg, BOOL save) : m_pDlgWnd(dlg), m_bSaveAndValidate(save) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    int m_idLastControl = 0;
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    [[noreturn]] void Fail();
};

struct CUserException : std::runtime_error {
    CUserException() : std::runtime_error("dialog data exchange failed") {}
};

void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
// value = index of the checked button of the group that starts at id, or -1.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// Limits the edit control's text length (when loading) and checks it (when saving).
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT idTemplate = 0, CWnd* pParent = nullptr);

    virtual INT_PTR DoModal();
    // Modeless: creates the dialog window from its template.
    virtual BOOL Create(UINT idTemplate, CWnd* pParent = nullptr);
    void EndDialog(int result);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void NextDlgCtrl() const { ::PostMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void GotoDlgCtrl(CWnd* ctrl) { ::PostMessageA(m_hWnd, WM_NEXTDLGCTL, WPARAM(ctrl->m_hWnd), 1); }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;

    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CWnd* m_pParentWnd;
    BOOL m_bModal = FALSE;
};

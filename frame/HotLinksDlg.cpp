/*
 * Edits a copy of the document's hot links. OnInitDialog fills the arrays before the base class
 * moves them to the controls, and OnOK writes them back only after the data exchange succeeds. The
 * focus and click handlers mark the document modified as soon as a field is touched, before OK is
 * pressed. Browse puts its result into the executable edit that last had the focus.
 */
#include "HotLinksDlg.h"

#include "FileDialog.h"
#include "HotLinkRows.h"
#include "KeltraDoc.h"

// Each kind of control needs kHotLinkCount consecutive ids, because a link's control is addressed
// as the first id plus its index.
BEGIN_MESSAGE_MAP(CHotLinksDlg, CDialog)
ON_BN_CLICKED(IDC_HOTLINK_BROWSE, &CHotLinksDlg::OnBrowse)
ON_CONTROL_RANGE(EN_SETFOCUS, IDC_HOTLINK_NAME, IDC_HOTLINK_NAME + kHotLinkCount - 1,
                 &CHotLinksDlg::OnSetFocusName)
ON_CONTROL_RANGE(EN_SETFOCUS, IDC_HOTLINK_EXE, IDC_HOTLINK_EXE + kHotLinkCount - 1,
                 &CHotLinksDlg::OnSetFocusExe)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_HOTLINK_EXE, IDC_HOTLINK_EXE, &CHotLinksDlg::OnKillFocusExe)
ON_CONTROL_RANGE(BN_CLICKED, IDC_HOTLINK_CHECK, IDC_HOTLINK_CHECK + kHotLinkCount - 1,
                 &CHotLinksDlg::OnCheck)
END_MESSAGE_MAP()

CHotLinksDlg::CHotLinksDlg(CKeltraDoc* doc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(doc) {}

void CHotLinksDlg::DoDataExchange(CDataExchange* pDX) {
    for (int i = 0; i < kHotLinkCount; ++i) {
        DDX_Check(pDX, IDC_HOTLINK_CHECK + i, m_bInMenu[i]);
        DDX_Text(pDX, IDC_HOTLINK_NAME + i, m_strName[i]);
        // The length check directly follows the exchange of the same edit, so a failure refers to
        // that edit.
        DDV_MaxChars(pDX, m_strName[i], kHotLinkTextLimit);
        DDX_Text(pDX, IDC_HOTLINK_EXE + i, m_strCommandLine[i]);
        DDV_MaxChars(pDX, m_strCommandLine[i], kHotLinkTextLimit);
    }
}

BOOL CHotLinksDlg::OnInitDialog() {
    for (int i = 0; i < kHotLinkCount && m_pDoc; ++i) {
        const CHotLink& link = m_pDoc->m_HotLinks[i];
        m_bInMenu[i] = link.m_bInMenu == 1; // the menu shows exactly 1
        m_strName[i] = link.m_strName;
        m_strCommandLine[i] = link.m_strCommandLine;
    }
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CHotLinksDlg::MarkModified() {
    if (m_pDoc) m_pDoc->SetModifiedFlag(TRUE);
}

void CHotLinksDlg::OnSetFocusName(UINT) {
    MarkModified();
}

void CHotLinksDlg::OnSetFocusExe(UINT id) {
    m_nLastExeId = int(id);
    // Only the first executable edit has its text selected on entry.
    if (id == IDC_HOTLINK_EXE) ::SendDlgItemMessageA(m_hWnd, int(id), EM_SETSEL, 0, -1);
    MarkModified();
}

// A start of -1 removes the selection.
void CHotLinksDlg::OnKillFocusExe(UINT id) {
    ::SendDlgItemMessageA(m_hWnd, int(id), EM_SETSEL, WPARAM(-1), 0);
}

void CHotLinksDlg::OnCheck(UINT) {
    MarkModified();
}

void CHotLinksDlg::OnBrowse() {
    // Still -1 if no executable edit has had the focus, so there is no target for the path.
    if (m_nLastExeId < 0) {
        AfxMessageBox("Position the cursor at the box where\n you want to enter the file name");
        return;
    }
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Executable Files (*.exe)\0*.exe\0All Files (*.*)\0*.*\0", this);
    dlg.m_strInitialDir = BrowseFolderOf(GetDlgItemText(m_nLastExeId));
    if (dlg.DoModal() == IDOK) SetDlgItemText(m_nLastExeId, dlg.GetPathName());
}

void CHotLinksDlg::OnOK() {
    // A text that fails the check keeps the dialog open and the document's links unchanged.
    if (!UpdateData(TRUE)) return;
    for (int i = 0; i < kHotLinkCount && m_pDoc; ++i) {
        CHotLink& link = m_pDoc->m_HotLinks[i];
        link.m_strName = m_strName[i];
        link.m_strCommandLine = m_strCommandLine[i];
        link.m_bInMenu = m_bInMenu[i] ? TRUE : FALSE;
    }
    EndDialog(IDOK);
}

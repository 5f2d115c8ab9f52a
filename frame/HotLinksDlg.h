// Application Hot Links: edits the ten entries of the Hot Links menu.
#pragma once

#include "Framework.h"
#include "PropertiesFile.h"
#include "resource.h"

class CKeltraDoc;

class CHotLinksDlg : public CDialog {
public:
    enum { IDD = IDD_HOT_LINKS };
    explicit CHotLinksDlg(CKeltraDoc* doc, CWnd* pParent = nullptr);

    CKeltraDoc* m_pDoc;
    int m_nLastExeId = -1; // the executable edit that last had the focus
    int m_bInMenu[kHotLinkCount] = {};
    CString m_strName[kHotLinkCount];
    CString m_strCommandLine[kHotLinkCount];

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnSetFocusName(UINT id);
    void OnSetFocusExe(UINT id);
    void OnKillFocusExe(UINT id);
    void OnCheck(UINT id);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void MarkModified();

    DECLARE_MESSAGE_MAP()
};

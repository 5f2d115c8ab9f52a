#include "C7420RunTimeDlg.h"

#include "C7420EepromPciUserIoDlg.h"
#include "C7420IntCtrlStatusDlg.h"
#include "MainFrm.h"
#include "RunTimeTables.h"

BEGIN_MESSAGE_MAP(C7420RunTimeDlg, CDialog)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_RT_R7C, IDC_RT_R60, &C7420RunTimeDlg::OnKillFocusRegister)
ON_BN_CLICKED(IDC_RT_7420_DETAILS68, &C7420RunTimeDlg::OnDetailsIntCtrlStatus)
ON_BN_CLICKED(IDC_RT_7420_DETAILS6C, &C7420RunTimeDlg::OnDetailsEepromPciUserIo)
ON_BN_CLICKED(IDC_RT_REFRESH, &C7420RunTimeDlg::OnRefresh)
END_MESSAGE_MAP()

C7420RunTimeDlg::C7420RunTimeDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::k7420RunTime, m_link, m_port) {}

BOOL C7420RunTimeDlg::Create() {
    if (ReadRegisters()) {
        m_bFirstShow = TRUE;
        if (CDialog::Create(m_nIDD, m_pFrame)) return TRUE;
    }
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, 2);
    if (m_hWnd)
        DestroyWindow();
    else
        delete this;
    return FALSE;
}

BOOL C7420RunTimeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    if (m_bFirstShow) {
        CenterWindow();
        m_bFirstShow = FALSE;
    }
    ShowOffsetLabels();
    ShowRegisters();
    return TRUE;
}

void C7420RunTimeDlg::OnKillFocusRegister(UINT id) {
    if (m_bClosing) return;
    m_regs.OnKillFocus(id);
}

void C7420RunTimeDlg::OnDetailsIntCtrlStatus() {
    C7420IntCtrlStatusDlg dlg(GetDlgItem(IDC_RT_7420_DETAILS68));
    dlg.EditValue(m_regs.Value(0x68));
    OnRefresh();
}

void C7420RunTimeDlg::OnDetailsEepromPciUserIo() {
    C7420EepromPciUserIoDlg dlg(GetDlgItem(IDC_RT_7420_DETAILS6C));
    dlg.EditValue(m_regs.Value(0x6C));
    OnRefresh();
}

void C7420RunTimeDlg::OnRefresh() {
    if (!ValidateHexFields()) return;
    if (!ReadRegisters()) return;
    OnInitDialog();
}

BOOL C7420RunTimeDlg::PreTranslateMessage(MSG* pMsg) {
    regwin::EnterActions enter{[this] { OnOK(); }, [this](UINT id) { OnKillFocusRegister(id); },
                               [this] { OnRefresh(); }};
    if (regwin::HandleImmediateEnter(m_hWnd, m_regs, pMsg, enter)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void C7420RunTimeDlg::OnOK() {
    if (!m_regs.Ok()) return;
    Close(2);
}

void C7420RunTimeDlg::OnCancel() {
    Close(2);
}

void C7420RunTimeDlg::Close(int reason) {
    m_bClosing = TRUE;
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}

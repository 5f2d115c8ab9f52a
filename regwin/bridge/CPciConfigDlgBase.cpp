#include "CPciConfigDlgBase.h"

#include "MainFrm.h"

BEGIN_MESSAGE_MAP(CPciConfigDlgBase, CDialog)
ON_BN_CLICKED(IDC_PCI_BIST, &CPciConfigDlgBase::OnBist)
ON_BN_CLICKED(IDC_PCI_ADDR_DECODE, &CPciConfigDlgBase::OnAddressDecode)
ON_BN_CLICKED(IDC_PCI_REFRESH, &CPciConfigDlgBase::OnRefresh)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PCI_BAR0_IO, IDC_PCI_BAR5_PF, &CPciConfigDlgBase::OnClickMark)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_PCI_CACHE_LINE, IDC_PCI_MAX_LATENCY,
                 &CPciConfigDlgBase::OnKillFocusField)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_PCI_PM_CAP_ID, IDC_PCI_CAP_PTR,
                 &CPciConfigDlgBase::OnKillFocusField)
END_MESSAGE_MAP()

CPciConfigDlgBase::CPciConfigDlgBase(UINT idd, const regwin::PciConfigDesc& desc,
                                     CMainFrame* pFrame)
    : CDialog(idd), m_nIDD(idd), m_pFrame(pFrame), m_win(desc, m_link, m_port) {}

BOOL CPciConfigDlgBase::Create() {
    if (ReadRegisters()) {
        m_bFirstShow = TRUE;
        if (CDialog::Create(m_nIDD, m_pFrame)) return TRUE;
    }
    regwin::NotifyWindowClosed(m_pFrame, m_win.Desc().regs.type, 2);
    if (m_hWnd)
        DestroyWindow();
    else
        delete this;
    return FALSE;
}

BOOL CPciConfigDlgBase::OnInitDialog() {
    DecodeBars();
    CDialog::OnInitDialog();
    if (m_bFirstShow) {
        CenterWindow();
        m_bFirstShow = FALSE;
    }
    m_win.Show();
    return TRUE;
}

void CPciConfigDlgBase::OnKillFocusField(UINT id) {
    if (m_bClosing) return;
    m_win.Regs().OnKillFocus(id);
}

void CPciConfigDlgBase::OnClickMark(UINT id) {
    m_win.ClickMark(id);
}

void CPciConfigDlgBase::OnBist() {
    if (m_win.ClickBist()) OnRefresh();
}

void CPciConfigDlgBase::OnAddressDecode() {
    if (m_win.ClickAddressDecode()) OnRefresh();
}

void CPciConfigDlgBase::OnRefresh() {
    if (!ValidateHexFields()) return;
    if (!ReadRegisters()) return;
    OnInitDialog();
}

BOOL CPciConfigDlgBase::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::GetFocus()) {
        UINT id = regwin::FocusedChildId(m_hWnd);
        switch (m_win.Regs().ClassifyEnter(id)) {
        case regwin::ImmediateWindow::EnterTarget::OkButton: OnOK(); break;
        case regwin::ImmediateWindow::EnterTarget::RegisterEdit:
            if (m_win.Regs().EnterOnEdit(id)) {
                OnKillFocusField(id);
                OnRefresh();
            }
            break;
        case regwin::ImmediateWindow::EnterTarget::Other: OnRefresh(); break;
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CPciConfigDlgBase::OnOK() {
    if (!m_win.Regs().Ok()) return;
    Close(m_win.Desc().closeReason);
}

void CPciConfigDlgBase::OnCancel() {
    Close(m_win.Desc().closeReason);
}

void CPciConfigDlgBase::Close(int reason) {
    m_bClosing = TRUE;
    regwin::NotifyWindowClosed(m_pFrame, m_win.Desc().regs.type, reason);
    DestroyWindow();
}

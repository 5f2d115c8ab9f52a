#include "CIop730MsgQueueDlg.h"

#include "QueueStatusDlg.h"
#include "MainFrm.h"
#include "MsgQueueTables.h"

BEGIN_MESSAGE_MAP(CIop730MsgQueueDlg, CDialog)
ON_BN_CLICKED(IDC_IMQ_QUEUE_ENABLE, &CIop730MsgQueueDlg::OnQueueEnable)
ON_BN_CLICKED(IDC_IMQ_MASK_INT, &CIop730MsgQueueDlg::OnMaskQueueInterrupt)
ON_EN_KILLFOCUS(IDC_IMQ_R00, &CIop730MsgQueueDlg::OnKillFocusConfig)
ON_EN_KILLFOCUS(IDC_IMQ_R34, &CIop730MsgQueueDlg::OnKillFocusMask)
ON_BN_CLICKED(IDC_IMQ_DETAILS, &CIop730MsgQueueDlg::OnDetailsQueueStatus)
ON_BN_CLICKED(IDC_IMQ_APPLY, &CIop730MsgQueueDlg::OnApply)
ON_BN_CLICKED(IDC_IMQ_REFRESH, &CIop730MsgQueueDlg::OnRefresh)
END_MESSAGE_MAP()

CIop730MsgQueueDlg::CIop730MsgQueueDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::kIop730MsgQueue, m_link, m_port) {
}

BOOL CIop730MsgQueueDlg::Create() {
    if (ReadRegisters() && CDialog::Create(m_nIDD, m_pFrame)) return TRUE;
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, 2);
    if (m_hWnd)
        DestroyWindow();
    else
        delete this;
    return FALSE;
}

BOOL CIop730MsgQueueDlg::ReadRegisters() {
    if (!m_regs.ReadRegisters()) return FALSE;
    DeriveChecks();
    return TRUE;
}

void CIop730MsgQueueDlg::DeriveChecks() {
    m_bQueueEnable = m_regs.Value(0x00) & 1;
    m_bQueueIntActive = (m_regs.Value(0x30) >> 3) & 1;
    m_bMaskQueueInt = (m_regs.Value(0x34) >> 3) & 1;
}

void CIop730MsgQueueDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_IMQ_QUEUE_ENABLE, m_bQueueEnable);
}

BOOL CIop730MsgQueueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

void CIop730MsgQueueDlg::ShowRegisters() {
    m_regs.ShowRegisters();
    SetDlgItemText(IDC_IMQ_QUEUE_SIZE, regwin::Iop730QueueSizeText(m_regs.Value(0x00)));
    CheckDlgButton(IDC_IMQ_INT_ACTIVE, m_bQueueIntActive ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_IMQ_MASK_INT, m_bMaskQueueInt ? BST_CHECKED : BST_UNCHECKED);
}

void CIop730MsgQueueDlg::OnQueueEnable() {
    m_bQueueEnable = IsDlgButtonChecked(IDC_IMQ_QUEUE_ENABLE) == BST_CHECKED;
    m_regs.OnPairCheckClicked(IDC_IMQ_QUEUE_ENABLE);
}

void CIop730MsgQueueDlg::OnMaskQueueInterrupt() {
    m_bMaskQueueInt = IsDlgButtonChecked(IDC_IMQ_MASK_INT) == BST_CHECKED;
    m_regs.OnPairCheckClicked(IDC_IMQ_MASK_INT);
}

void CIop730MsgQueueDlg::OnKillFocusConfig() {
    m_regs.OnPairEditKillFocus(IDC_IMQ_R00);
    m_bQueueEnable = IsDlgButtonChecked(IDC_IMQ_QUEUE_ENABLE) == BST_CHECKED;
}

void CIop730MsgQueueDlg::OnKillFocusMask() {
    m_regs.OnPairEditKillFocus(IDC_IMQ_R34);
    m_bMaskQueueInt = IsDlgButtonChecked(IDC_IMQ_MASK_INT) == BST_CHECKED;
}

void CIop730MsgQueueDlg::OnDetailsQueueStatus() {
    CQueueStatusDlg dlg(kIop730QueueStatusDlg, this);
    if (dlg.EditValue(GetHexValue(IDC_IMQ_R28)) == IDOK)
        m_regs.SetEditValue(IDC_IMQ_R28, dlg.m_dwValue);
}

void CIop730MsgQueueDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters();
}

void CIop730MsgQueueDlg::OnRefresh() {
    if (!m_regs.Refresh()) return;
    DeriveChecks();
    OnInitDialog();
}

void CIop730MsgQueueDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void CIop730MsgQueueDlg::OnCancel() {
    ResolvePendingEdits();
}

BOOL CIop730MsgQueueDlg::ResolvePendingEdits() {
    if (!m_regs.Cancel()) return FALSE;
    Close(2);
    return TRUE;
}

void CIop730MsgQueueDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}

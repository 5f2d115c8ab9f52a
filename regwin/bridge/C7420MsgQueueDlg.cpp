#include "C7420MsgQueueDlg.h"

#include "QueueStatusDlg.h"
#include "MainFrm.h"
#include "MsgQueueTables.h"

BEGIN_MESSAGE_MAP(C7420MsgQueueDlg, CImmediateRegDlg)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_MQ_R34, IDC_MQ_RD0, &C7420MsgQueueDlg::OnKillFocusRegister)
ON_BN_CLICKED(IDC_MQ_FIFO_INT_ACTIVE, &C7420MsgQueueDlg::OnFifoIntActive)
ON_BN_CLICKED(IDC_MQ_MASK_FIFO_INT, &C7420MsgQueueDlg::OnMaskFifoInterrupt)
ON_BN_CLICKED(IDC_MQ_DETAILS, &C7420MsgQueueDlg::OnDetailsQueueStatus)
ON_BN_CLICKED(IDC_MQ_REFRESH, &C7420MsgQueueDlg::OnRefresh)
END_MESSAGE_MAP()

C7420MsgQueueDlg::C7420MsgQueueDlg(CMainFrame* pFrame)
    : CImmediateRegDlg(IDD, pFrame, regwin::k7420MsgQueue) {}

BOOL C7420MsgQueueDlg::ReadRegisters() {
    if (!m_regs.ReadRegisters()) return FALSE;
    m_bFifoIntActive = (m_regs.Value(0x30) >> 3) & 1;
    m_bMaskFifoInt = (m_regs.Value(0x34) >> 3) & 1;
    return TRUE;
}

void C7420MsgQueueDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_MQ_FIFO_INT_ACTIVE, m_bFifoIntActive);
    DDX_Check(pDX, IDC_MQ_MASK_FIFO_INT, m_bMaskFifoInt);
}

void C7420MsgQueueDlg::ShowExtras() {
    SetDlgItemText(IDC_MQ_QUEUE_SIZE, regwin::MsgQueue7420SizeText(m_regs.Value(0xC0)));
}

void C7420MsgQueueDlg::OnFifoIntActive() {
    CheckDlgButton(IDC_MQ_FIFO_INT_ACTIVE, m_bFifoIntActive ? BST_CHECKED : BST_UNCHECKED);
}

void C7420MsgQueueDlg::OnMaskFifoInterrupt() {
    BOOL mask = !m_bMaskFifoInt;
    DWORD value = (m_regs.Value(0x34) & ~8u) | (mask ? 8u : 0u);
    if (m_regs.WriteValue(0x34, value)) {
        m_bMaskFifoInt = mask;
        *m_regs.Word(0x34) = value;
    }
    OnRefresh();
}

void C7420MsgQueueDlg::OnDetailsQueueStatus() {
    CQueueStatusDlg dlg(k7420QueueStatusDlg, GetDlgItem(IDC_MQ_DETAILS));
    dlg.EditValue(m_regs.Value(0xE8));
    OnRefresh();
}

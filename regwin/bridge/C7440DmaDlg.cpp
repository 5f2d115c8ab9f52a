#include "C7440DmaDlg.h"

#include "C7440ChannelModeDlg.h"
#include "DmaTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(C7440DmaDlg, CBridgeDmaDlg)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_DMA_R80, IDC_DMA_RB8, &C7440DmaDlg::OnKillFocusRegister)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMA_ADDR32_0, IDC_DMA_ADDR32_1, &C7440DmaDlg::OnAddress32)
END_MESSAGE_MAP()

C7440DmaDlg::C7440DmaDlg(CMainFrame* pFrame) : CBridgeDmaDlg(IDD, pFrame, regwin::k7440Dma) {}

void C7440DmaDlg::ShowExtras() {
    CBridgeDmaDlg::ShowExtras();
    ShowAddress32();
}

// Indicators: a channel uses 32-bit PCI addresses while its upper address word is 0.
void C7440DmaDlg::ShowAddress32() {
    CheckDlgButton(IDC_DMA_ADDR32_0, m_regs.Value(0xB4) == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DMA_ADDR32_1, m_regs.Value(0xB8) == 0 ? BST_CHECKED : BST_UNCHECKED);
}

void C7440DmaDlg::OnAddress32(UINT) {
    ShowAddress32();
}

void C7440DmaDlg::EditChannelMode(CWnd* button, DWORD offset) {
    C7440ChannelModeDlg(button).EditValue(m_regs.Value(offset), offset);
}

#include "C7420DmaDlg.h"

#include "CChannelModeDlg.h"
#include "DmaTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(C7420DmaDlg, CBridgeDmaDlg)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_DMA_R80, IDC_DMA_RB0, &C7420DmaDlg::OnKillFocusRegister)
END_MESSAGE_MAP()

C7420DmaDlg::C7420DmaDlg(CMainFrame* pFrame) : CBridgeDmaDlg(IDD, pFrame, regwin::k7420Dma) {}

void C7420DmaDlg::EditChannelMode(CWnd* button, DWORD offset) {
    CChannelModeDlg(button).EditValue(m_regs.Value(offset), offset);
}

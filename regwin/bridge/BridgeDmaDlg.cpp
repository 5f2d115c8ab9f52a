#include "BridgeDmaDlg.h"

#include "CDescPtrDlg.h"
#include "CDmaThresholdDlg.h"
#include "DmaTables.h"
#include "MainFrm.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CBridgeDmaDlg, CImmediateRegDlg)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMA_ENABLE0, IDC_DMA_CLEAR1, &CBridgeDmaDlg::OnChannelCommand)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMA_DETAILS_80, IDC_DMA_DETAILS_B0, &CBridgeDmaDlg::OnDetails)
ON_BN_CLICKED(IDC_DMA_REFRESH, &CBridgeDmaDlg::OnRefresh)
END_MESSAGE_MAP()

BOOL CBridgeDmaDlg::ReadRegisters() {
    if (!m_regs.ReadRegisters()) return FALSE;
    DWORD a8 = m_regs.Value(0xA8);
    for (int ch = 0; ch < 2; ++ch) {
        m_byCommand[ch] = BYTE(a8 >> (8 * ch));
        m_bEnable[ch] = m_byCommand[ch] & 1;
    }
    return TRUE;
}

void CBridgeDmaDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_DMA_ENABLE0, m_bEnable[0]);
    DDX_Check(pDX, IDC_DMA_ENABLE1, m_bEnable[1]);
}

void CBridgeDmaDlg::ShowExtras() {
    SetDlgItemText(IDC_DMA_STATUS0, regwin::DmaStatusText(0, m_byCommand[0]));
    SetDlgItemText(IDC_DMA_STATUS1, regwin::DmaStatusText(1, m_byCommand[1]));
}

void CBridgeDmaDlg::OnChannelCommand(UINT id) {
    int index = int(id - IDC_DMA_ENABLE0);
    m_regs.WriteValue(0xA8, regwin::DmaCommandValue(m_regs.Value(0xA8), index % 2,
                                                    regwin::DmaCommand(index / 2)));
    OnRefresh();
}

void CBridgeDmaDlg::OnDetails(UINT id) {
    CWnd* button = GetDlgItem(int(id));
    switch (id) {
    case IDC_DMA_DETAILS_80: EditChannelMode(button, 0x80); break;
    case IDC_DMA_DETAILS_94: EditChannelMode(button, 0x94); break;
    case IDC_DMA_DETAILS_90:
    case IDC_DMA_DETAILS_A4: {
        DWORD offset = id == IDC_DMA_DETAILS_90 ? 0x90 : 0xA4;
        CDescPtrDlg(button).EditValue(m_regs.Value(offset), offset);
        break;
    }
    case IDC_DMA_DETAILS_B0: CDmaThresholdDlg(button).EditValue(m_regs.Value(0xB0)); break;
    }
    OnRefresh();
}

#include "C7440DmaDlg.h"

#include "C7440ChannelModeDlg.h"
#include "CDescPtrDlg.h"
#include "CDmaThresholdDlg.h"
#include "DmaTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(C7440DmaDlg, CDialog)
ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_DMA_R80, IDC_DMA_RB8, &C7440DmaDlg::OnKillFocusRegister)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMA_ENABLE0, IDC_DMA_CLEAR1, &C7440DmaDlg::OnCommand)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMA_DETAILS_80, IDC_DMA_DETAILS_B0, &C7440DmaDlg::OnDetails)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMA_ADDR32_0, IDC_DMA_ADDR32_1, &C7440DmaDlg::OnAddress32)
ON_BN_CLICKED(IDC_DMA_REFRESH, &C7440DmaDlg::OnRefresh)
END_MESSAGE_MAP()

C7440DmaDlg::C7440DmaDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::k7440Dma, m_link, m_port) {}

BOOL C7440DmaDlg::Create() {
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

BOOL C7440DmaDlg::ReadRegisters() {
    if (!m_regs.ReadRegisters()) return FALSE;
    DWORD a8 = m_regs.Value(0xA8);
    for (int ch = 0; ch < 2; ++ch) {
        m_byCommand[ch] = BYTE(a8 >> (8 * ch));
        m_bEnable[ch] = m_byCommand[ch] & 1;
    }
    return TRUE;
}

void C7440DmaDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_DMA_ENABLE0, m_bEnable[0]);
    DDX_Check(pDX, IDC_DMA_ENABLE1, m_bEnable[1]);
}

BOOL C7440DmaDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowOffsetLabels();
    if (m_bFirstShow) {
        CenterWindow();
        m_bFirstShow = FALSE;
    }
    m_regs.ShowRegisters();
    SetDlgItemText(IDC_DMA_STATUS0, regwin::DmaStatusText(0, m_byCommand[0]));
    SetDlgItemText(IDC_DMA_STATUS1, regwin::DmaStatusText(1, m_byCommand[1]));
    ShowAddress32();
    return TRUE;
}

// Indicators: a channel uses 32-bit PCI addresses while its upper address word is 0.
void C7440DmaDlg::ShowAddress32() {
    CheckDlgButton(IDC_DMA_ADDR32_0, m_regs.Value(0xB4) == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DMA_ADDR32_1, m_regs.Value(0xB8) == 0 ? BST_CHECKED : BST_UNCHECKED);
}

void C7440DmaDlg::OnAddress32(UINT) {
    ShowAddress32();
}

void C7440DmaDlg::OnKillFocusRegister(UINT id) {
    if (m_bClosing) return;
    m_regs.OnKillFocus(id);
}

void C7440DmaDlg::OnCommand(UINT id) {
    int index = int(id - IDC_DMA_ENABLE0);
    m_regs.WriteValue(0xA8, regwin::DmaCommandValue(m_regs.Value(0xA8), index % 2,
                                                    regwin::DmaCommand(index / 2)));
    OnRefresh();
}

void C7440DmaDlg::OnDetails(UINT id) {
    CWnd* button = GetDlgItem(int(id));
    switch (id) {
    case IDC_DMA_DETAILS_80:
    case IDC_DMA_DETAILS_94: {
        DWORD offset = id == IDC_DMA_DETAILS_80 ? 0x80 : 0x94;
        C7440ChannelModeDlg(button).EditValue(m_regs.Value(offset), offset);
        break;
    }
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

void C7440DmaDlg::OnRefresh() {
    if (!ValidateHexFields()) return;
    if (!ReadRegisters()) return;
    OnInitDialog();
}

BOOL C7440DmaDlg::PreTranslateMessage(MSG* pMsg) {
    regwin::EnterActions enter{[this] { OnOK(); }, [this](UINT id) { OnKillFocusRegister(id); },
                               [this] { OnRefresh(); }};
    if (regwin::HandleImmediateEnter(m_hWnd, m_regs, pMsg, enter)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void C7440DmaDlg::OnOK() {
    if (!m_regs.Ok()) return;
    Close(2);
}

void C7440DmaDlg::OnCancel() {
    Close(2);
}

void C7440DmaDlg::Close(int reason) {
    m_bClosing = TRUE;
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}

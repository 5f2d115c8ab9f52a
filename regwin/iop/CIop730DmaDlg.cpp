#include "CIop730DmaDlg.h"

#include "CDescPtrDlg.h"
#include "Iop730DmaEditors.h"
#include "Iop730DmaTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(CIop730DmaDlg, CDialog)
ON_BN_CLICKED(IDC_IDMA_MODE0_DETAILS, &CIop730DmaDlg::OnMode0)
ON_BN_CLICKED(IDC_IDMA_MODE1_DETAILS, &CIop730DmaDlg::OnMode1)
ON_BN_CLICKED(IDC_IDMA_MODE2_DETAILS, &CIop730DmaDlg::OnMode2)
ON_BN_CLICKED(IDC_IDMA_DESC0_DETAILS, &CIop730DmaDlg::OnDescriptor0)
ON_BN_CLICKED(IDC_IDMA_DESC1_DETAILS, &CIop730DmaDlg::OnDescriptor1)
ON_BN_CLICKED(IDC_IDMA_THR0_DETAILS, &CIop730DmaDlg::OnThreshold0)
ON_BN_CLICKED(IDC_IDMA_THR1_DETAILS, &CIop730DmaDlg::OnThreshold1)
ON_BN_CLICKED(IDC_IDMA_APPLY, &CIop730DmaDlg::OnApply)
ON_BN_CLICKED(IDC_IDMA_REFRESH, &CIop730DmaDlg::OnRefresh)
ON_BN_CLICKED(IDC_IDMA_CANCEL, &CIop730DmaDlg::OnCancel)
END_MESSAGE_MAP()

namespace {
enum class Command { Start, Abort, ClearInterrupt };
struct CommandButton {
    UINT id;
    int channel;
    Command command;
};
const CommandButton kCommandButtons[] = {
    {IDC_IDMA_CH0_START, 0, Command::Start},
    {IDC_IDMA_CH1_START, 1, Command::Start},
    {IDC_IDMA_CH2_START, 2, Command::Start},
    {IDC_IDMA_CH0_ABORT, 0, Command::Abort},
    {IDC_IDMA_CH1_ABORT, 1, Command::Abort},
    {IDC_IDMA_CH2_ABORT, 2, Command::Abort},
    {IDC_IDMA_CH0_CLEAR, 0, Command::ClearInterrupt},
    {IDC_IDMA_CH1_CLEAR, 1, Command::ClearInterrupt},
    {IDC_IDMA_CH2_CLEAR, 2, Command::ClearInterrupt},
};
} // namespace

CIop730DmaDlg::CIop730DmaDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::kIop730Dma, m_link, m_port),
      m_channels(regwin::kIop730DmaChannels, 3, m_regs, m_link, m_port) {}

BOOL CIop730DmaDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL CIop730DmaDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_channels.Save();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

BOOL CIop730DmaDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (m_channels.OnCheckClicked(id)) return TRUE;
        for (const CommandButton& b : kCommandButtons) {
            if (b.id != id) continue;
            BOOL sent = b.command == Command::Start   ? m_channels.Start(b.channel)
                        : b.command == Command::Abort ? m_channels.Abort(b.channel)
                                                      : m_channels.ClearInterrupt(b.channel);
            if (sent) OnRefresh();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The mode editors belong to the window: it stays disabled while one is open.
template <class Editor> void CIop730DmaDlg::EditMode(UINT edit) {
    Editor dlg(this);
    if (dlg.EditValue(GetHexValue(edit)) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

void CIop730DmaDlg::OnMode0() {
    EditMode<CIop730DmaModeDlg>(IDC_IDMA_R200);
}

void CIop730DmaDlg::OnMode1() {
    EditMode<CIop730DmaModeDlg>(IDC_IDMA_R220);
}

void CIop730DmaDlg::OnMode2() {
    EditMode<CIop730DmaCh2ModeDlg>(IDC_IDMA_R240);
}

void CIop730DmaDlg::EditThreshold(UINT button, UINT edit, UINT offset) {
    CIop730DmaThresholdDlg dlg(GetDlgItem(int(button)));
    if (dlg.EditValue(GetHexValue(edit), offset) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

void CIop730DmaDlg::OnThreshold0() {
    EditThreshold(IDC_IDMA_THR0_DETAILS, IDC_IDMA_R21C, 0x21C);
}

void CIop730DmaDlg::OnThreshold1() {
    EditThreshold(IDC_IDMA_THR1_DETAILS, IDC_IDMA_R23C, 0x23C);
}

// Live: its OK writes the register itself; the cache keeps the word read, so the next OK or
// Apply writes the same value again and reads it back.
void CIop730DmaDlg::EditDescriptor(UINT button, UINT edit, UINT offset) {
    CDescPtrDlg dlg(GetDlgItem(int(button)));
    if (dlg.EditValue(GetHexValue(edit), offset) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

void CIop730DmaDlg::OnDescriptor0() {
    EditDescriptor(IDC_IDMA_DESC0_DETAILS, IDC_IDMA_R214, 0x214);
}

void CIop730DmaDlg::OnDescriptor1() {
    EditDescriptor(IDC_IDMA_DESC1_DETAILS, IDC_IDMA_R234, 0x234);
}

void CIop730DmaDlg::OnApply() {
    if (m_regs.Apply()) OnInitDialog();
}

void CIop730DmaDlg::OnRefresh() {
    if (m_regs.Refresh()) OnInitDialog();
}

void CIop730DmaDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void CIop730DmaDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void CIop730DmaDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}

#include "CIop730MemCtrlDlg.h"

#include "Iop730MemCtrlEditors.h"
#include "Iop730MemCtrlTables.h"
#include "MainFrm.h"

namespace {
enum class McEditor { BusRegion, WriteTiming, ReadTiming, DramCtrl, DramInit, DramTiming };

// The Details buttons: the editor, its kind and the edit it starts from and returns into.
struct McDetails {
    UINT button;
    McEditor editor;
    int kind;
    UINT edit;
};
const McDetails kMcDetails[] = {
    {IDC_IMC_D100, McEditor::BusRegion, 0, IDC_IMC_R100},
    {IDC_IMC_D104, McEditor::WriteTiming, 0, IDC_IMC_R104},
    {IDC_IMC_D108, McEditor::ReadTiming, 0, IDC_IMC_R108},
    {IDC_IMC_D114, McEditor::BusRegion, 1, IDC_IMC_R114},
    {IDC_IMC_D118, McEditor::WriteTiming, 1, IDC_IMC_R118},
    {IDC_IMC_D11C, McEditor::ReadTiming, 1, IDC_IMC_R11C},
    {IDC_IMC_D128, McEditor::BusRegion, 2, IDC_IMC_R128},
    {IDC_IMC_D12C, McEditor::WriteTiming, 2, IDC_IMC_R12C},
    {IDC_IMC_D130, McEditor::ReadTiming, 2, IDC_IMC_R130},
    {IDC_IMC_D13C, McEditor::BusRegion, 3, IDC_IMC_R13C},
    {IDC_IMC_D140, McEditor::WriteTiming, 3, IDC_IMC_R140},
    {IDC_IMC_D144, McEditor::ReadTiming, 3, IDC_IMC_R144},
    {IDC_IMC_D150, McEditor::BusRegion, 4, IDC_IMC_R150},
    {IDC_IMC_D154, McEditor::DramCtrl, 0, IDC_IMC_R154},
    {IDC_IMC_D158, McEditor::DramInit, 0, IDC_IMC_R158},
    {IDC_IMC_D15C, McEditor::DramTiming, 0, IDC_IMC_R15C},
    {IDC_IMC_D168, McEditor::BusRegion, 5, IDC_IMC_R168},
};

const UINT kEnableChecks[] = {IDC_IMC_LCS0_ENABLE, IDC_IMC_LCS1_ENABLE, IDC_IMC_LCS2_ENABLE,
                              IDC_IMC_LCS3_ENABLE, IDC_IMC_DRAM_ENABLE};
const DWORD kEnableWords[] = {0x10C, 0x120, 0x134, 0x148, 0x160};
} // namespace

BEGIN_MESSAGE_MAP(CIop730MemCtrlDlg, CDialog)
ON_BN_CLICKED(IDC_IMC_APPLY, &CIop730MemCtrlDlg::OnApply)
ON_BN_CLICKED(IDC_IMC_REFRESH, &CIop730MemCtrlDlg::OnRefresh)
END_MESSAGE_MAP()

CIop730MemCtrlDlg::CIop730MemCtrlDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame), m_regs(regwin::kIop730MemCtrl, m_link, m_port) {}

BOOL CIop730MemCtrlDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL CIop730MemCtrlDlg::ReadRegisters() {
    if (!m_regs.ReadRegisters()) return FALSE;
    DeriveChecks();
    return TRUE;
}

void CIop730MemCtrlDlg::DeriveChecks() {
    for (int i = 0; i < 5; ++i)
        m_bEnable[i] = m_regs.Value(kEnableWords[i]) & 1;
}

void CIop730MemCtrlDlg::DoDataExchange(CDataExchange* pDX) {
    for (int i = 0; i < 5; ++i)
        DDX_Check(pDX, kEnableChecks[i], m_bEnable[i]);
}

BOOL CIop730MemCtrlDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

// The enable checks and their base-address edits: a click rewrites bit 0, leaving the edit
// sets the check.
BOOL CIop730MemCtrlDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((code == BN_CLICKED && m_regs.OnPairCheckClicked(id)) ||
        (code == EN_KILLFOCUS && m_regs.OnPairEditKillFocus(id))) {
        UpdateData(TRUE);
        return TRUE;
    }
    if (code == BN_CLICKED && OnDetails(id)) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// The editors belong to the window: it stays disabled while one is open.
template <class Editor> void CIop730MemCtrlDlg::Edit(UINT edit) {
    Editor dlg(this);
    if (dlg.EditValue(GetHexValue(edit)) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

template <class Editor> void CIop730MemCtrlDlg::EditKind(int kind, UINT edit) {
    Editor dlg(this);
    if (dlg.EditValue(kind, GetHexValue(edit)) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

BOOL CIop730MemCtrlDlg::OnDetails(UINT id) {
    for (const McDetails& d : kMcDetails) {
        if (d.button != id) continue;
        switch (d.editor) {
        case McEditor::BusRegion: EditKind<CIop730BusRegionDlg>(d.kind, d.edit); break;
        case McEditor::WriteTiming: EditKind<CIop730WriteTimingDlg>(d.kind, d.edit); break;
        case McEditor::ReadTiming: EditKind<CIop730ReadTimingDlg>(d.kind, d.edit); break;
        case McEditor::DramCtrl: Edit<CIop730DramCtrlDlg>(d.edit); break;
        case McEditor::DramInit: Edit<CIop730DramInitDlg>(d.edit); break;
        case McEditor::DramTiming: Edit<CIop730DramTimingDlg>(d.edit); break;
        }
        return TRUE;
    }
    return FALSE;
}

void CIop730MemCtrlDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters(); // the checks keep the state the user left them in
}

void CIop730MemCtrlDlg::OnRefresh() {
    if (!m_regs.Refresh()) return;
    DeriveChecks();
    OnInitDialog();
}

void CIop730MemCtrlDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void CIop730MemCtrlDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void CIop730MemCtrlDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}

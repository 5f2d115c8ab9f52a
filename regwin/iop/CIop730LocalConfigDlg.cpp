#include "CIop730LocalConfigDlg.h"

#include "C7420DmConfigDlg.h"
#include "CAddrSpaceDlg.h"
#include "Iop730LocalConfigEditors.h"
#include "Iop730LocalConfigTables.h"
#include "MainFrm.h"

BEGIN_MESSAGE_MAP(CIop730LocalConfigDlg, CDialog)
ON_BN_CLICKED(IDC_ILC_DEV_INIT, &CIop730LocalConfigDlg::OnDevInit)
ON_BN_CLICKED(IDC_ILC_LBUS_CTRL, &CIop730LocalConfigDlg::OnLocalBusCtrl)
ON_BN_CLICKED(IDC_ILC_LBUS_TIMERS, &CIop730LocalConfigDlg::OnLocalBusTimers)
ON_BN_CLICKED(IDC_ILC_ARBITRATION, &CIop730LocalConfigDlg::OnArbitration)
ON_BN_CLICKED(IDC_ILC_ENDIAN, &CIop730LocalConfigDlg::OnEndian)
ON_BN_CLICKED(IDC_ILC_PCI_BUS_CTRL, &CIop730LocalConfigDlg::OnPciBusCtrl)
ON_BN_CLICKED(IDC_ILC_PCI_REMAP, &CIop730LocalConfigDlg::OnPciRemap)
ON_BN_CLICKED(IDC_ILC_DM_CONFIG, &CIop730LocalConfigDlg::OnDmConfig)
ON_BN_CLICKED(IDC_ILC_SPACE1_DETAILS, &CIop730LocalConfigDlg::OnSpace1Details)
ON_BN_CLICKED(IDC_ILC_SPACE2_DETAILS, &CIop730LocalConfigDlg::OnSpace2Details)
ON_BN_CLICKED(IDC_ILC_APPLY, &CIop730LocalConfigDlg::OnApply)
ON_BN_CLICKED(IDC_ILC_REFRESH, &CIop730LocalConfigDlg::OnRefresh)
END_MESSAGE_MAP()

CIop730LocalConfigDlg::CIop730LocalConfigDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame),
      m_regs(regwin::kIop730LocalConfig, m_link, m_port) {}

BOOL CIop730LocalConfigDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL CIop730LocalConfigDlg::ReadRegisters() {
    if (!m_regs.ReadRegisters()) return FALSE;
    DeriveChecks();
    return TRUE;
}

void CIop730LocalConfigDlg::DeriveChecks() {
    m_bTimeoutEnable = (m_regs.Value(0x88) >> 15) & 1;
    m_bSpace1Enable = m_regs.Value(0xAC) & 1;
    m_bSpace2Enable = m_regs.Value(0xB4) & 1;
}

void CIop730LocalConfigDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_ILC_TIMEOUT_ENABLE, m_bTimeoutEnable);
    DDX_Check(pDX, IDC_ILC_SPACE1_ENABLE, m_bSpace1Enable);
    DDX_Check(pDX, IDC_ILC_SPACE2_ENABLE, m_bSpace2Enable);
}

BOOL CIop730LocalConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowRegisters();
    return TRUE;
}

// The paired checks and their edits: a click rewrites the bit, leaving the edit sets the check.
BOOL CIop730LocalConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((code == BN_CLICKED && m_regs.OnPairCheckClicked(id)) ||
        (code == EN_KILLFOCUS && m_regs.OnPairEditKillFocus(id))) {
        UpdateData(TRUE);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The editors belong to the window: it stays disabled while one is open.
template <class Editor> void CIop730LocalConfigDlg::Edit(UINT edit) {
    Editor dlg(this);
    if (dlg.EditValue(GetHexValue(edit)) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

void CIop730LocalConfigDlg::EditAddrSpace(int kind, UINT edit) {
    CAddrSpaceDlg dlg(this);
    if (dlg.EditValue(kind, GetHexValue(edit)) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
}

void CIop730LocalConfigDlg::OnDevInit() {
    Edit<CIop730DevInitDlg>(IDC_ILC_R80);
}

void CIop730LocalConfigDlg::OnLocalBusCtrl() {
    Edit<CIop730LocalBusCtrlDlg>(IDC_ILC_R84);
}

void CIop730LocalConfigDlg::OnLocalBusTimers() {
    Edit<CIop730LocalBusTimersDlg>(IDC_ILC_R8C);
}

void CIop730LocalConfigDlg::OnArbitration() {
    Edit<CIop730ArbitrationDlg>(IDC_ILC_R90);
}

void CIop730LocalConfigDlg::OnEndian() {
    Edit<CIop730EndianDlg>(IDC_ILC_R94);
}

void CIop730LocalConfigDlg::OnPciBusCtrl() {
    Edit<CIop730PciBusCtrlDlg>(IDC_ILC_R98);
}

void CIop730LocalConfigDlg::OnPciRemap() {
    Edit<CIop730PciRemapDlg>(IDC_ILC_RD0);
}

// The bridges' direct-master configuration editor, value-only, with its Details button as parent.
void CIop730LocalConfigDlg::OnDmConfig() {
    C7420DmConfigDlg dlg(CWnd::FromHandle(::GetDlgItem(m_hWnd, IDC_ILC_DM_CONFIG)), TRUE);
    if (dlg.EditValue(GetHexValue(IDC_ILC_RDC)) == IDOK)
        m_regs.SetEditValue(IDC_ILC_RDC, dlg.m_dwValue);
}

void CIop730LocalConfigDlg::OnSpace1Details() {
    EditAddrSpace(1, IDC_ILC_RA8);
}

void CIop730LocalConfigDlg::OnSpace2Details() {
    EditAddrSpace(2, IDC_ILC_RB0);
}

void CIop730LocalConfigDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters(); // the checks keep the state the user left them in
}

void CIop730LocalConfigDlg::OnRefresh() {
    if (!m_regs.Refresh()) return;
    DeriveChecks();
    OnInitDialog();
}

void CIop730LocalConfigDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void CIop730LocalConfigDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void CIop730LocalConfigDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}

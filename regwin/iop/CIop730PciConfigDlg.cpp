#include "CIop730PciConfigDlg.h"

#include "AppTypes.h"
#include "CAddrSpaceDlg.h"
#include "CHotSwapDlg.h"
#include "CPmCapabilitiesDlg.h"
#include "CPmCtrlStatusDlg.h"
#include "Iop730PciConfigEditors.h"
#include "Iop730PciConfigTables.h"
#include "MainFrm.h"

namespace {
enum class PciEditor {
    AddrSpace,
    PmCapabilities,
    PmCtrlStatus,
    PmDataScale,
    PowerConsumed,
    PowerDissipated,
    HotSwap
};

// The Details buttons: the editor, its kind, the field it starts from and returns into, and
// the bits of the result the field takes.
struct PciDetails {
    UINT button;
    PciEditor editor;
    int kind;
    UINT edit;
    DWORD resultMask;
};
const PciDetails kPciDetails[] = {
    {IDC_IPC_D14, PciEditor::AddrSpace, 11, IDC_IPC_E14, 0xFFFFFFFF},
    {IDC_IPC_D18, PciEditor::AddrSpace, 12, IDC_IPC_E18, 0xFFFFFFFF},
    {IDC_IPC_D42, PciEditor::PmCapabilities, 0, IDC_IPC_E42, 0x0000FFFF},
    {IDC_IPC_D44, PciEditor::PmCtrlStatus, 0, IDC_IPC_E44, 0xFFFFFFFF},
    {IDC_IPC_D48, PciEditor::PmDataScale, 0, IDC_IPC_E48, 0xFFFFFFFF},
    {IDC_IPC_D4C, PciEditor::PowerConsumed, 0, IDC_IPC_E4C, 0xFFFFFFFF},
    {IDC_IPC_D50, PciEditor::PowerDissipated, 0, IDC_IPC_E50, 0xFFFFFFFF},
    {IDC_IPC_D56, PciEditor::HotSwap, 0, IDC_IPC_E56, 0x0000FFFF},
};

// Runs a value-only editor on the value: TRUE with the result after OK.
template <class Editor> BOOL RunEditor(CWnd* parent, DWORD value, DWORD* result) {
    Editor dlg(parent);
    if (dlg.EditValue(value) != IDOK) return FALSE;
    *result = dlg.m_dwValue;
    return TRUE;
}
} // namespace

BEGIN_MESSAGE_MAP(CIop730PciConfigDlg, CDialog)
ON_BN_CLICKED(IDC_IPC_APPLY, &CIop730PciConfigDlg::OnApply)
ON_BN_CLICKED(IDC_IPC_REFRESH, &CIop730PciConfigDlg::OnRefresh)
END_MESSAGE_MAP()

CIop730PciConfigDlg::CIop730PciConfigDlg(CMainFrame* pFrame)
    : CDialog(IDD), m_nIDD(IDD), m_pFrame(pFrame),
      m_regs(regwin::kIop730PciConfig, m_link, m_port) {}

BOOL CIop730PciConfigDlg::Create() {
    return regwin::CreateOrFree(this, ReadRegisters(), m_nIDD, m_pFrame, m_regs.Desc().type);
}

BOOL CIop730PciConfigDlg::ReadRegisters() {
    if (!m_regs.ReadRegisters()) return FALSE;
    m_bAddressDecode = m_regs.Value(0x30) & 1;
    return TRUE;
}

void CIop730PciConfigDlg::ShowRegisters() {
    m_regs.ShowRegisters();
}

// Over PCI the statics keep the offsets of their template.
void CIop730PciConfigDlg::ShowOffsetLabels() {
    if (m_link.Mode() == MODE_SERIAL) regwin::ShowIop730PciOffsets(m_port, true);
}

BOOL CIop730PciConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_regs.LimitEdits();
    ShowOffsetLabels();
    ShowRegisters();
    m_port.SetCheck(IDC_IPC_ADDR_DECODE, m_bAddressDecode);
    return TRUE;
}

// "Address Decode Enable" and the "Expansion ROM" edit: a click rewrites bit 0, leaving the
// edit sets the check.
BOOL CIop730PciConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if ((code == BN_CLICKED && m_regs.OnPairCheckClicked(id)) ||
        (code == EN_KILLFOCUS && m_regs.OnPairEditKillFocus(id))) {
        m_bAddressDecode = m_port.GetCheck(IDC_IPC_ADDR_DECODE);
        return TRUE;
    }
    if (code == BN_CLICKED && OnDetails(id)) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

// The address-space and power-data editors belong to the window, the capability editors to
// their buttons (so to the window as well): it stays disabled while one is open. Nothing is
// written before OK or Apply.
BOOL CIop730PciConfigDlg::OnDetails(UINT id) {
    for (const PciDetails& d : kPciDetails) {
        if (d.button != id) continue;
        const DWORD value = GetHexValue(d.edit);
        CWnd* button = GetDlgItem(int(d.button));
        DWORD result = 0;
        BOOL ok = FALSE;
        switch (d.editor) {
        case PciEditor::AddrSpace: {
            CAddrSpaceDlg dlg(this);
            ok = dlg.EditValue(d.kind, value) == IDOK;
            result = dlg.m_dwValue;
            break;
        }
        case PciEditor::PmCapabilities:
            ok = RunEditor<CPmCapabilitiesDlg>(button, value, &result);
            break;
        case PciEditor::PmCtrlStatus:
            ok = RunEditor<CPmCtrlStatusDlg>(button, value, &result);
            break;
        case PciEditor::PmDataScale:
            ok = RunEditor<CIop730PmDataScaleDlg>(this, value, &result);
            break;
        case PciEditor::PowerConsumed:
            ok = RunEditor<CIop730PowerConsumedDlg>(this, value, &result);
            break;
        case PciEditor::PowerDissipated:
            ok = RunEditor<CIop730PowerDissipatedDlg>(this, value, &result);
            break;
        case PciEditor::HotSwap: ok = RunEditor<CHotSwapDlg>(button, value, &result); break;
        }
        if (ok) m_regs.SetEditValue(d.edit, result & d.resultMask);
        return TRUE;
    }
    return FALSE;
}

void CIop730PciConfigDlg::OnApply() {
    if (m_regs.Apply()) ShowRegisters(); // the check keeps the state the user left it in
}

void CIop730PciConfigDlg::OnRefresh() {
    if (!m_regs.Refresh()) return;
    m_bAddressDecode = m_regs.Value(0x30) & 1;
    OnInitDialog();
}

void CIop730PciConfigDlg::OnOK() {
    if (m_regs.Ok()) Close(1);
}

void CIop730PciConfigDlg::OnCancel() {
    if (m_regs.Cancel()) Close(2);
}

void CIop730PciConfigDlg::Close(int reason) {
    regwin::NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    DestroyWindow();
}

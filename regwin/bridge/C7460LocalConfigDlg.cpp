#include "C7460LocalConfigDlg.h"

#include "C7460BusRegionDlg.h"
#include "C7460LocalTables.h"
#include "CAddrSpaceDlg.h"

namespace {
// The Details buttons: the editor, its kind and the edit it starts from and returns into.
struct LcDetails {
    UINT button;
    bool busRegion; // else the address-space editor
    int kind;
    UINT edit;
};
const LcDetails kLcDetails[] = {
    {IDC_L6_D00, false, 0, IDC_L6_R00}, {IDC_L6_D04, false, 1, IDC_L6_R04},
    {IDC_L6_D08, false, 2, IDC_L6_R08}, {IDC_L6_D0C, false, 3, IDC_L6_R0C},
    {IDC_L6_D28, true, 0, IDC_L6_R28},  {IDC_L6_D2C, true, 1, IDC_L6_R2C},
    {IDC_L6_D30, true, 2, IDC_L6_R30},  {IDC_L6_D34, true, 3, IDC_L6_R34},
    {IDC_L6_D38, true, 4, IDC_L6_R38},
};

// The editor belongs to the window: it stays disabled while the editor is open.
template <class Editor> bool EditKind(CWnd* owner, int kind, DWORD value, DWORD* out) {
    Editor dlg(owner);
    if (dlg.EditValue(kind, value) != IDOK) return false;
    *out = dlg.m_dwValue;
    return true;
}
} // namespace

C7460LocalConfigDlg::C7460LocalConfigDlg(CMainFrame* pFrame)
    : C7460ApplyDlg(IDD, regwin::k7460LocalConfig, IDC_L6_APPLY, IDC_L6_REFRESH, pFrame) {}

BOOL C7460LocalConfigDlg::OnDetails(UINT id) {
    for (const LcDetails& d : kLcDetails) {
        if (d.button != id) continue;
        DWORD v = 0;
        DWORD start = GetHexValue(d.edit);
        bool ok = d.busRegion ? EditKind<C7460BusRegionDlg>(this, d.kind, start, &v)
                              : EditKind<CAddrSpaceDlg>(this, d.kind, start, &v);
        if (ok) SetEditValue(d.edit, v);
        return TRUE;
    }
    return FALSE;
}

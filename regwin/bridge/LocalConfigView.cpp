#include "LocalConfigView.h"

#include "C7420DmConfigDlg.h"
#include "C7420DmRemapDlg.h"
#include "C7420Region0DescDlg.h"
#include "C7420Region1DescDlg.h"

#include "LocalConfigTables.h"
#include "MainFrm.h"
#include "regwin_localcfg_ids.h"

namespace regwin {

namespace {
struct CheckRow {
    UINT id;
    UINT offset;
    DWORD mask;
};
const CheckRow kChecks[] = {
    {IDC_LC_PREFETCH0, 0x00, 1u << 3}, {IDC_LC_DSLAVE0, 0x04, 1u << 0},
    {IDC_LC_BREQ_EN, 0x14, 1u << 4},   {IDC_LC_BREQ_TIMER, 0x14, 1u << 5},
    {IDC_LC_PREFETCH1, 0xF0, 1u << 3}, {IDC_LC_DSLAVE1, 0xF4, 1u << 0},
};
const CheckRow* FindCheck(UINT id) {
    for (const CheckRow& c : kChecks)
        if (c.id == id) return &c;
    return nullptr;
}

struct SpaceRow {
    UINT map, encode, prefetch;
    UINT offset;
};
const SpaceRow kSpaces[] = {
    {IDC_LC_MAP0, IDC_LC_ENCODE0, IDC_LC_PREFETCH0, 0x00},
    {IDC_LC_MAP1, IDC_LC_ENCODE1, IDC_LC_PREFETCH1, 0xF0},
};
const SpaceRow* FindSpace(UINT combo) {
    for (const SpaceRow& s : kSpaces)
        if (s.map == combo || s.encode == combo) return &s;
    return nullptr;
}

LRESULT Send(CDialog* dlg, UINT id, UINT msg, WPARAM w = 0, LPARAM l = 0) {
    return ::SendDlgItemMessageA(dlg->m_hWnd, int(id), msg, w, l);
}
} // namespace

BOOL LocalConfigView::Create(UINT idd, BOOL* firstShow) {
    if (m_regs.ReadRegisters()) {
        *firstShow = TRUE;
        if (m_pDlg->CDialog::Create(idd, m_pFrame)) return TRUE;
    }
    NotifyWindowClosed(m_pFrame, m_regs.Desc().type, 2);
    if (m_pDlg->m_hWnd)
        m_pDlg->DestroyWindow();
    else
        delete m_pDlg;
    return FALSE;
}

void LocalConfigView::Show(BOOL* firstShow) {
    m_regs.LimitEdits();
    m_regs.ShowOffsetLabels();
    if (*firstShow) {
        m_pDlg->CenterWindow();
        *firstShow = FALSE;
    }
    m_regs.ShowRegisters();
    m_pDlg->SetDlgItemText(IDC_LC_SIZE0, SizeText(RangeToSize(m_regs.Value(0x00))));
    m_pDlg->SetDlgItemText(IDC_LC_SIZE1, SizeText(RangeToSize(m_regs.Value(0xF0))));
    m_pDlg->SetDlgItemText(IDC_LC_ROM_SIZE, SizeText(RangeToSize(m_regs.Value(0x10) & ~0x3FFu)));
    m_pDlg->SetDlgItemText(IDC_LC_DM_SIZE, SizeText(RangeToSize(m_regs.Value(0x1C) & ~0xFFFFu)));
    m_pDlg->SetDlgItemText(IDC_LC_DELAY, FormatHex(m_regs.Value(0x14) & 0xF, 1));
    for (const CheckRow& c : kChecks)
        m_pDlg->CheckDlgButton(int(c.id),
                               (m_regs.Value(c.offset) & c.mask) ? BST_CHECKED : BST_UNCHECKED);
    ShowCombos();
}

// The item lists are loaded here, after a successful read, so a failed refresh keeps them.
void LocalConfigView::ShowCombos() {
    for (const SpaceRow& s : kSpaces) {
        DWORD range = m_regs.Value(s.offset);
        Send(m_pDlg, s.map, CB_RESETCONTENT);
        for (const char* item : kMapIntoItems)
            Send(m_pDlg, s.map, CB_ADDSTRING, 0, LPARAM(item));
        Send(m_pDlg, s.encode, CB_RESETCONTENT);
        for (const char* item : kEncodeItems)
            Send(m_pDlg, s.encode, CB_ADDSTRING, 0, LPARAM(item));
        Send(m_pDlg, s.map, CB_SETCURSEL, WPARAM(MapIntoIndex(range)));
        Send(m_pDlg, s.encode, CB_SETCURSEL, WPARAM(EncodeIndex(range)));
        BOOL memory = MapIntoIndex(range) == 0;
        ::EnableWindow(::GetDlgItem(m_pDlg->m_hWnd, int(s.encode)), memory);
        ::EnableWindow(::GetDlgItem(m_pDlg->m_hWnd, int(s.prefetch)), memory);
    }
}

BOOL LocalConfigView::WriteBit(BOOL oldState, DWORD value, DWORD mask, UINT offset) {
    DWORD v = oldState ? (value & ~mask) : (value | mask);
    return m_regs.WriteValue(offset, v);
}

BOOL LocalConfigView::WriteCheck(UINT id) {
    const CheckRow* c = FindCheck(id);
    if (!c) return FALSE;
    DWORD value = m_regs.Value(c->offset);
    return WriteBit((value & c->mask) != 0, value, c->mask, c->offset);
}

bool LocalConfigView::IsCombo(UINT id) {
    return FindSpace(id) != nullptr;
}

bool LocalConfigView::IsSpace1(UINT comboId) {
    return comboId == IDC_LC_MAP1 || comboId == IDC_LC_ENCODE1;
}

bool LocalConfigView::IsMapInto(UINT comboId) {
    return comboId == IDC_LC_MAP0 || comboId == IDC_LC_MAP1;
}

BOOL LocalConfigView::WriteCombo(UINT id) {
    const SpaceRow* s = FindSpace(id);
    if (!s) return FALSE;
    int index = int(Send(m_pDlg, id, CB_GETCURSEL));
    DWORD range = m_regs.Value(s->offset);
    if (index >= 0) {
        DWORD v = IsMapInto(id) ? WithMapInto(range, index) : WithEncode(range, index);
        if (m_regs.WriteValue(s->offset, v)) return TRUE;
    }
    int cached = IsMapInto(id) ? MapIntoIndex(range) : EncodeIndex(range);
    Send(m_pDlg, id, CB_SETCURSEL, WPARAM(cached));
    return FALSE;
}

BOOL LocalConfigView::OnEnter(const MSG* pMsg, const Actions& act) {
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_RETURN || !::GetFocus()) return FALSE;
    UINT id = FocusedChildId(m_pDlg->m_hWnd);
    switch (m_regs.ClassifyEnter(id)) {
    case ImmediateWindow::EnterTarget::OkButton: act.ok(); break;
    case ImmediateWindow::EnterTarget::RegisterEdit:
        if (!m_regs.EnterOnEdit(id)) break;
        act.killFocus(id);
        act.refresh();
        break;
    case ImmediateWindow::EnterTarget::Other: act.refresh(); break;
    }
    return TRUE;
}

bool LocalConfigView::IsComboChange(WPARAM wParam, LPARAM lParam) {
    return lParam && HIWORD(wParam) == CBN_SELCHANGE && IsCombo(LOWORD(wParam));
}

bool LocalConfigView::RunSharedEditor(UINT buttonId) {
    CWnd* button = m_pDlg->GetDlgItem(int(buttonId));
    switch (buttonId) {
    case IDC_LC_ED18: C7420Region0DescDlg(button).EditValue(m_regs.Value(0x18)); return true;
    case IDC_LC_ED28: C7420DmRemapDlg(button, 0).EditValue(m_regs.Value(0x28)); return true;
    case IDC_LC_ED2C: C7420DmConfigDlg(button, FALSE).EditValue(m_regs.Value(0x2C)); return true;
    case IDC_LC_EDF8: C7420Region1DescDlg(button).EditValue(m_regs.Value(0xF8)); return true;
    default: return false;
    }
}

void LocalConfigView::Close(int reason) {
    m_bClosing = true;
    NotifyWindowClosed(m_pFrame, m_regs.Desc().type, reason);
    m_pDlg->DestroyWindow();
}

} // namespace regwin

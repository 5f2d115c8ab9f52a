// The modeless shell of an apply-style register window: it reads before it shows, keeps
// every edit pending until OK, Apply or the Yes answer on Cancel, refreshes, and tells the
// frame when it closes. A window gives its template, table and Apply and Refresh buttons, and
// adds its editor buttons (Edit: a value editor owned by the window, returning into the edit).
#pragma once

#include "ApplyWindow.h"
#include "RegWinSupport.h"

class CApplyRegDlg : public CDialog {
public:
    CApplyRegDlg(UINT nIDD, CMainFrame* pFrame, const regwin::ApplyDesc& desc, UINT applyId,
                 UINT refreshId);

    BOOL Create();
    BOOL ReadRegisters() { return m_regs.ReadRegisters(); }
    // Every edit from the cache, and the paired checks from their bits.
    void ShowRegisters();
    DWORD GetHexValue(UINT id) const { return m_regs.GetHexValue(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL WriteRegisters() { return m_regs.WriteRegisters(); }
    BOOL IsModified() const { return m_regs.IsModified(); }
    DWORD CachedValue(DWORD offset) const { return m_regs.Value(offset); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Apply, Refresh, and the paired checks and their edits.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }
    void Close(int reason);

    // The editor starts from the edit's text; its IDOK value goes into the edit only. The
    // window owns it and stays disabled while it is open.
    template <class Editor> void Edit(UINT edit) {
        Editor dlg(this);
        if (dlg.EditValue(GetHexValue(edit)) == IDOK) m_regs.SetEditValue(edit, dlg.m_dwValue);
    }

    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;

private:
    UINT m_applyId, m_refreshId;
};

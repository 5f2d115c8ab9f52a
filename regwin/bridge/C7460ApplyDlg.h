// What the 7460 Local Configuration and Chip Select windows share: an apply-style window
// (nothing reaches the chip before OK, Apply or Yes on Cancel) whose enable checks mirror bit
// 0 of their registers. Enter is Cancel (the template's default button).
#pragma once

#include "ApplyWindow.h"
#include "RegWinSupport.h"

class C7460ApplyDlg : public CDialog {
public:
    C7460ApplyDlg(UINT idd, const regwin::ApplyDesc& desc, UINT applyId, UINT refreshId,
                  CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters();
    void ShowRegisters() { m_regs.ShowRegisters(); }
    DWORD GetHexValue(UINT id) const { return m_regs.GetHexValue(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL WriteRegisters() { return m_regs.WriteRegisters(); }
    BOOL IsModified() const { return m_regs.IsModified(); }
    DWORD CachedValue(DWORD offset) const { return m_regs.Value(offset); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bEnable[4] = {}; // bit 0 of the paired registers, in the table's order

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    // A Details button of the window; TRUE when the id is one.
    virtual BOOL OnDetails(UINT id) {
        (void)id;
        return FALSE;
    }
    // An editor's value into the register's edit ("%08lX"); the chip sees it at OK or Apply.
    void SetEditValue(UINT edit, DWORD value) { m_regs.SetEditValue(edit, value); }

    void OnApply();
    void OnRefresh();
    void Close(int reason);
    void DeriveChecks();

private:
    UINT m_applyId, m_refreshId;
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;
};

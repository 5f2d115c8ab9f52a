// Memory Controller Registers of the IOP730: 100h-168h, the four local chip selects, the DRAM
// group and the default bus region descriptor, with an editor for each descriptor, timing and
// DRAM register.
#pragma once

#include "ApplyWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class CIop730MemCtrlDlg : public CDialog {
public:
    enum { IDD = IDD_IOP730_MEM_CTRL };
    explicit CIop730MemCtrlDlg(CMainFrame* pFrame);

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
    BOOL m_bEnable[5] = {}; // bit 0 of 10Ch, 120h, 134h, 148h, 160h

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    void OnApply();
    void OnRefresh();
    void Close(int reason);
    void DeriveChecks();
    // A Details button: its editor started from the row's text; TRUE when the id is one.
    BOOL OnDetails(UINT id);
    template <class Editor> void Edit(UINT edit);
    template <class Editor> void EditKind(int kind, UINT edit);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;
};

// Run Time Registers of the IOP730: mailboxes, doorbells, the interrupt status and enable
// registers and the PCI abort address, with an editor for each interrupt register.
#pragma once

#include "ApplyWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class CIop730RunTimeDlg : public CDialog {
public:
    enum { IDD = IDD_IOP730_RUN_TIME };
    explicit CIop730RunTimeDlg(CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters() { return m_regs.ReadRegisters(); }
    void ShowRegisters() { m_regs.ShowRegisters(); }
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
    void PostNcDestroy() override { delete this; }

    void OnPciIntStatus();
    void OnPciIntEnable();
    void OnLocalIntStatus();
    void OnLocalIntEnable();
    void OnApply();
    void OnRefresh();
    void Close(int reason);
    template <class Editor> void Edit(UINT edit);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;
};

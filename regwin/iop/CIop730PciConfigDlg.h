// PCI Configuration Registers of the IOP730: configuration space 00h-5Ch split into its
// fields, with the address-space, capability and power-data editors. Over the serial link the
// offset statics show where the registers sit in local space (300h-35Ch).
#pragma once

#include "ApplyWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class CIop730PciConfigDlg : public CDialog {
public:
    enum { IDD = IDD_IOP730_PCI_CONFIG };
    explicit CIop730PciConfigDlg(CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters();
    void ShowRegisters();
    void ShowOffsetLabels();
    DWORD GetHexValue(UINT id) const { return m_regs.GetHexValue(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL WriteRegisters() { return m_regs.WriteRegisters(); }
    BOOL IsModified() const { return m_regs.IsModified(); }
    DWORD CachedValue(DWORD offset) const { return m_regs.Value(offset); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bAddressDecode = FALSE; // bit 0 of 30h

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    void OnApply();
    void OnRefresh();
    void Close(int reason);
    // A Details button: its editor started from its field's text; TRUE when the id is one.
    BOOL OnDetails(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;
};

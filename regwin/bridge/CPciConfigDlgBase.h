// What the 7420 and 7440 PCI configuration windows share: an immediate-write window over the
// configuration header of the current device (bus and slot), its base address marks, "BIST",
// "Address Decode Enable", Refresh, OK and Cancel. The window classes add their own parts.
#pragma once

#include "PciConfigWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class CPciConfigDlgBase : public CDialog {
public:
    BOOL Create();
    BOOL ReadRegisters() { return m_win.ReadRegisters(); }
    void DecodeBars() { m_win.DecodeBars(); }
    BOOL GetHexValue(UINT id, DWORD* value) const { return m_win.Regs().GetHexValue(id, value); }
    BOOL IsHexValid(UINT id) { return m_win.Regs().IsHexValid(id); }
    BOOL ValidateHexFields() { return m_win.Regs().ValidateHexFields(); }
    BOOL IsFocusOutside() const { return m_win.Regs().IsFocusOutside(); }
    DWORD CachedValue(DWORD offset) const { return m_win.Regs().Value(offset); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bFirstShow = FALSE;

protected:
    CPciConfigDlgBase(UINT idd, const regwin::PciConfigDesc& desc, CMainFrame* pFrame);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override { delete this; }

    // The field writers, one forward per edit through the table.
    void OnKillFocusField(UINT id);
    void OnClickMark(UINT id);
    void OnBist();
    void OnAddressDecode();
    void OnRefresh();
    void Close(int reason);
    DECLARE_MESSAGE_MAP()

    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::PciConfigWindow m_win;
    BOOL m_bClosing = FALSE;
};

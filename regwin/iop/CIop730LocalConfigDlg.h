// Local Configuration Registers of the IOP730: 80h-98h, A0h-B4h and C0h-ECh, three bit
// checks, and an editor for each register whose bits have names.
#pragma once

#include "ApplyWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class CIop730LocalConfigDlg : public CDialog {
public:
    enum { IDD = IDD_IOP730_LOCAL_CONFIG };
    explicit CIop730LocalConfigDlg(CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters();
    void ShowRegisters() { m_regs.ShowRegisters(); }
    DWORD GetHexValue(UINT id) const { return m_regs.GetHexValue(id); }
    BOOL IsHexValid(UINT id) { return m_regs.IsHexValid(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL WriteRegisters() { return m_regs.WriteRegisters(); }
    BOOL IsModified() const { return m_regs.IsModified(); }
    DWORD CachedValue(DWORD offset) const { return m_regs.Value(offset); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bTimeoutEnable = FALSE; // bit 15 of 88h
    BOOL m_bSpace1Enable = FALSE;  // bit 0 of ACh
    BOOL m_bSpace2Enable = FALSE;  // bit 0 of B4h

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    void OnDevInit();
    void OnLocalBusCtrl();
    void OnLocalBusTimers();
    void OnArbitration();
    void OnEndian();
    void OnPciBusCtrl();
    void OnPciRemap();
    void OnSpace1Details();
    void OnSpace2Details();
    void OnDmConfig();
    void OnApply();
    void OnRefresh();
    void Close(int reason);
    void DeriveChecks();
    template <class Editor> void Edit(UINT edit);
    void EditAddrSpace(int kind, UINT edit);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;
};

// IOP730 CPU Registers: the 70 core registers of the embedded CPU, read and written by index
// over the serial link; every write pass that finds a change asks first.
#pragma once

#include "ApplyWindow.h"
#include "RegWinSupport.h"
#include "resource.h"

class CIop730CpuDlg : public CDialog {
public:
    enum { IDD = IDD_IOP730_CPU };
    explicit CIop730CpuDlg(CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters() { return m_regs.ReadRegisters(); }
    void ShowRegisters() { m_regs.ShowRegisters(); }
    BOOL IsHexValid(UINT id) { return m_regs.IsHexValid(id); }
    BOOL ValidateHexFields() { return m_regs.ValidateHexFields(); }
    BOOL WriteRegisters() { return m_regs.WriteRegisters(); }
    DWORD CachedValue(UINT index) const { return m_regs.Value(index); }

    UINT m_nIDD;
    CMainFrame* m_pFrame;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override; // never asks
    void PostNcDestroy() override { delete this; }
    void OnApply();
    void Close(int reason);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;
};

// DMA Registers of the IOP730: the three channels' registers 200h-250h, each channel's
// command/status word as checks, and Start, Abort and Clear Interrupt acting at once.
#pragma once

#include "ApplyWindow.h"
#include "ChannelCommands.h"
#include "RegWinSupport.h"
#include "resource.h"

class CIop730DmaDlg : public CDialog {
public:
    enum { IDD = IDD_IOP730_DMA };
    explicit CIop730DmaDlg(CMainFrame* pFrame);

    BOOL Create();
    BOOL ReadRegisters() { return m_regs.ReadRegisters(); }
    void ShowRegisters() { m_regs.ShowRegisters(); }
    DWORD GetHexValue(UINT id) const { return m_regs.GetHexValue(id); }
    BOOL IsHexValid(UINT id) { return m_regs.IsHexValid(id); }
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
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

    void OnMode0();
    void OnMode1();
    void OnMode2();
    void OnDescriptor0();
    void OnDescriptor1();
    void OnThreshold0();
    void OnThreshold1();
    void OnApply();
    void OnRefresh();
    void Close(int reason);
    template <class Editor> void EditMode(UINT edit);
    void EditThreshold(UINT button, UINT edit, UINT offset);
    void EditDescriptor(UINT button, UINT edit, UINT offset);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::ApplyWindow m_regs;
    regwin::ChannelCommands m_channels;
};

// What the value-only PCI capability editors (CHotSwapDlg, CPmCapabilitiesDlg,
// CPmCtrlStatusDlg) share. Use from a PCI configuration window:
//
//   CPmCtrlStatusDlg dlg(GetDlgItem(IDC_DETAILS_BUTTON)); // the editor button is the parent
//   if (dlg.EditValue(value) == IDOK) use(dlg.m_dwValue);  // nothing was written
//
// The editor centres itself on the screen, touches no device and changes only the bits of its
// own controls; the caller decides how the value reaches the chip.
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

class CPciCapabilityEditor : public CDialog {
public:
    // Stores and decodes the value, runs the dialog: IDOK or IDCANCEL.
    virtual INT_PTR EditValue(DWORD value);
    DWORD& m_dwValue; // the value given; after IDOK the composed one

protected:
    CPciCapabilityEditor(UINT idd, const regwin::EditorDesc& desc, CWnd* pParent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClickField(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::BitFieldEditor m_editor;
};

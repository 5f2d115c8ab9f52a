// The editors of the 7460 Runtime window: value-only editors of 4Ch, 50h and 54h, and two
// display-only dialogs of the hidden power-management values. Each is centred over the window
// that opens it; EditValue(value) runs it, and after IDOK the register editors hold the
// composed value in m_dwValue.
#pragma once

#include "BitFieldDlg.h"
#include "resource.h"

// Interrupt control/status (4Ch).
class C7460IntCtrlStatusDlg : public CCentredEditorDlg {
public:
    enum { IDD = IDD_7460_INT_CTRL_STATUS };
    explicit C7460IntCtrlStatusDlg(CWnd* pParent);
};

// PCI target response, serial EEPROM and initialization control (50h).
class C7460TargetResponseDlg : public CCentredEditorDlg {
public:
    enum { IDD = IDD_7460_TARGET_RESPONSE };
    explicit C7460TargetResponseDlg(CWnd* pParent);
};

// General purpose I/O control (54h).
class C7460GpioCtrlDlg : public CCentredEditorDlg {
public:
    enum { IDD = IDD_7460_GPIO_CTRL };
    explicit C7460GpioCtrlDlg(CWnd* pParent);
};

// Hidden value 1: D0/D3 power consumed and dissipated, one byte each. "Close" ends it; the
// value stays as given.
class C7460HiddenReg1Dlg : public CCentredEditorDlg {
public:
    enum { IDD = IDD_7460_HIDDEN_REG1 };
    explicit C7460HiddenReg1Dlg(CWnd* pParent);
};

// Hidden value 2: the data scales of D0, D3, D4 and D7, two bits each.
class C7460HiddenReg2Dlg : public CCentredEditorDlg {
public:
    enum { IDD = IDD_7460_HIDDEN_REG2 };
    explicit C7460HiddenReg2Dlg(CWnd* pParent);
};

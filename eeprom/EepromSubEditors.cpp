#include "EepromSubEditors.h"

#include "C7420DmConfigDlg.h"
#include "C7420DmRemapDlg.h"
#include "C7420ModeArbDlg.h"
#include "C7420Region0DescDlg.h"
#include "C7420Region1DescDlg.h"
#include "C7440EndianMiscDlg.h"
#include "C7440ModeArbDlg.h"
#include "CEndianDescDlg.h"

namespace {
template <class Dlg> INT_PTR Run(Dlg&& dlg, DWORD value, DWORD* result) {
    const INT_PTR r = dlg.EditValue(value);
    if (r == IDOK) *result = dlg.m_dwValue;
    return r;
}
} // namespace

INT_PTR RunEepromSubEditor(eeprom::SubEditor editor, CWnd* parent, DWORD value, DWORD* result) {
    using S = eeprom::SubEditor;
    switch (editor) {
    case S::ModeArb7420: return Run(C7420ModeArbDlg(parent, 0), value, result);
    case S::ModeArb7440: return Run(C7440ModeArbDlg(parent, 0), value, result);
    case S::EndianDesc: return Run(CEndianDescDlg(parent, 0), value, result);
    case S::EndianMisc7440: return Run(C7440EndianMiscDlg(parent, 0), value, result);
    case S::Region0Desc: return Run(C7420Region0DescDlg(parent, 0), value, result);
    case S::Region1Desc: return Run(C7420Region1DescDlg(parent, 0), value, result);
    case S::DmRemap: return Run(C7420DmRemapDlg(parent, 1), value, result);
    case S::DmConfig: return Run(C7420DmConfigDlg(parent, TRUE), value, result);
    }
    return IDCANCEL;
}

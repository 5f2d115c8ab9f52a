// What the four serial EEPROM editor windows share: opening, the file utility without a device,
// the radio pair, Write, OK, Close, Load File and Save As, all over the editor's table.
#pragma once

#include "EepromEditor.h"
#include "Framework.h"
#include "RegWinSupport.h"

class CMainFrame;

namespace eeprom {
// The application object's current device and its EEPROM type.
class CAppEepromLink : public EepromLink {
public:
    CDeviceAccess* Access() const override { return m_link.Access(); }
    VEK_HANDLE Handle() const override { return m_link.Handle(); }
    int Mode() const override { return m_link.Mode(); }
    bool IsPciAccess() const override { return m_link.IsPciAccess(); }
    int EepromType() const override;
    bool RevisionId(uint8_t* revision) const override;

private:
    regwin::CAppDeviceLink m_link;
};
} // namespace eeprom

class CEepromEditorDlg : public CDialog {
public:
    // readInCreate: the EEPROM is read before the window exists (7460, IOP730).
    CEepromEditorDlg(UINT idd, const eeprom::EepromEditorDesc& desc, CMainFrame* pFrame,
                     bool readInCreate);

    BOOL Create();
    BOOL WriteEeprom() { return m_editor.WriteEeprom(); }
    void ShowValues() { m_editor.ShowValues(); }
    void CollectValues() { m_editor.CollectValues(); }
    BOOL IsHexValid(UINT id) { return m_editor.IsHexValid(id); }
    BOOL ValidateHexFields() { return m_editor.ValidateHexFields(); }
    void ShowOffsetLabels() { m_editor.ShowOffsetLabels(m_bShowEepromOffsets); }
    void OnShowEepromOffsets();
    void OnShowRegisterMapping();
    void OnLoadFile();
    void OnSaveAs();
    const eeprom::EepromEditor& Editor() const { return m_editor; }

    UINT m_nIDD;
    CMainFrame* m_pFrame;
    BOOL m_bShowEepromOffsets = FALSE;
    BOOL m_bShowRegisterMapping = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }
    // The values shown at opening: the device buffer read by Create (or zeroed), or, for the
    // editors that read in the window, the read itself.
    virtual void ShowStartValues();
    // A "->" button: its field's value through the bit-field editor and back into the field.
    void OnSubEditor(const eeprom::EepromSubEditorRow& row);
    BOOL Fail();

    regwin::CDialogPort m_port{this};
    eeprom::CAppEepromLink m_link;
    eeprom::EepromEditor m_editor;
    bool m_bReadInCreate;
};

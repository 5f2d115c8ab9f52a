#include "CEepromEditorDlg.h"

#include "EepromSubEditors.h"
#include "Keltra.h"
#include "MainFrm.h"
#include "resource.h"

int eeprom::CAppEepromLink::EepromType() const {
    return int(theApp.m_CurrentDevice.m_nEepromType);
}

bool eeprom::CAppEepromLink::RevisionId(uint8_t* revision) const {
    if (Mode() != MODE_PCI) return false;
    U32 status = 0;
    const U32 value = VekPciConfigRegisterRead(
        theApp.m_CurrentDevice.m_dwBusNumber, theApp.m_CurrentDevice.m_dwSlotNumber, 0x08, &status);
    if (status != ApiSuccess) return false;
    *revision = uint8_t(value);
    return true;
}

CEepromEditorDlg::CEepromEditorDlg(UINT idd, const eeprom::EepromEditorDesc& desc,
                                   CMainFrame* pFrame, bool readInCreate)
    : CDialog(idd), m_nIDD(idd), m_pFrame(pFrame), m_editor(desc, m_link, m_port),
      m_bReadInCreate(readInCreate) {}

BOOL CEepromEditorDlg::Fail() {
    regwin::NotifyWindowClosed(m_pFrame, m_editor.Desc().windowType, 2);
    if (m_hWnd)
        DestroyWindow();
    else
        delete this;
    return FALSE;
}

BOOL CEepromEditorDlg::Create() {
    if (m_link.Mode() != MODE_NONE) {
        if (m_link.EepromType() == eeprom::kEepromTypeUnsupported &&
            AfxMessageBox(eeprom::kUnsupportedTypePrompt, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return Fail();
        if (m_bReadInCreate && !m_editor.ReadDevice()) return Fail();
    }
    if (CDialog::Create(m_nIDD, static_cast<CWnd*>(m_pFrame))) return TRUE;
    return Fail();
}

BOOL CEepromEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    const eeprom::EepromEditorDesc& d = m_editor.Desc();
    m_editor.LimitEdits();
    m_bShowEepromOffsets = !d.startOnMapping;
    m_bShowRegisterMapping = d.startOnMapping;
    CheckRadioButton(d.radioEeprom, d.radioMapping,
                     d.startOnMapping ? d.radioMapping : d.radioEeprom);
    ShowOffsetLabels();
    if (m_link.Mode() != MODE_NONE) {
        if (d.typeStatic)
            SetDlgItemText(d.typeStatic, eeprom::EepromTypeText(d.chip, m_link.EepromType()));
    } else {
        SetWindowText(d.fileTitle);
        m_editor.ZeroImage();
        for (UINT id : d.disabledOffline)
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
        SetDlgItemText(d.cancelButton, "&Close");
        if (d.typeStatic) SetDlgItemText(d.typeStatic, "<Unknown>");
        if (d.offlineNote) AfxMessageBox(eeprom::kOfflineNote);
    }
    ShowStartValues();
    return TRUE;
}

BOOL CEepromEditorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const eeprom::EepromEditorDesc& d = m_editor.Desc();
    if (lParam && HIWORD(wParam) == BN_CLICKED) {
        if (id == d.radioEeprom) return OnShowEepromOffsets(), TRUE;
        if (id == d.radioMapping) return OnShowRegisterMapping(), TRUE;
        if (id == d.loadButton) return OnLoadFile(), TRUE;
        if (id == d.saveButton) return OnSaveAs(), TRUE;
        if (id == d.writeButton) return WriteEeprom(), TRUE;
        if (id == d.moreButton && d.moreButton) return m_editor.ShowClockNote(), TRUE;
        if (id == d.refreshButton && d.refreshButton) return m_editor.ReadEeprom(), TRUE;
        if (const eeprom::EepromSubEditorRow* row = m_editor.SubEditorRow(id))
            return OnSubEditor(*row), TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        if (id == d.okButton && d.okButton) return OnOK(), TRUE;
        if (id == d.cancelButton) return OnCancel(), TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CEepromEditorDlg::ShowStartValues() {
    if (m_bReadInCreate)
        ShowValues();
    else
        m_editor.ReadEeprom();
}

void CEepromEditorDlg::OnSubEditor(const eeprom::EepromSubEditorRow& row) {
    DWORD value = 0;
    if (!m_editor.SubEditorValue(row, &value)) return;
    DWORD result = value;
    if (RunEepromSubEditor(row.editor, GetDlgItem(int(row.button)), value, &result) == IDOK)
        m_editor.PutSubEditorValue(row, result);
}

void CEepromEditorDlg::OnShowEepromOffsets() {
    m_bShowEepromOffsets = TRUE;
    m_bShowRegisterMapping = FALSE;
    ShowOffsetLabels();
}

void CEepromEditorDlg::OnShowRegisterMapping() {
    m_bShowEepromOffsets = FALSE;
    m_bShowRegisterMapping = TRUE;
    ShowOffsetLabels();
}

void CEepromEditorDlg::OnLoadFile() {
    CFileDialog dlg(TRUE, nullptr, nullptr, kEepromFileDialogFlags, kEepromFileFilter, this);
    if (dlg.DoModal() != IDOK) return;
    m_editor.LoadFile(dlg.GetPathName().GetString());
}

void CEepromEditorDlg::OnSaveAs() {
    CFileDialog dlg(FALSE, nullptr, nullptr, kEepromFileDialogFlags, kEepromFileFilter, this);
    if (dlg.DoModal() != IDOK) return;
    m_editor.SaveAs(dlg.GetPathName().GetString(), dlg.m_nFilterIndex);
}

void CEepromEditorDlg::OnOK() {
    if (!WriteEeprom()) return;
    regwin::NotifyWindowClosed(m_pFrame, m_editor.Desc().windowType, 1);
    DestroyWindow();
}

void CEepromEditorDlg::OnCancel() {
    regwin::NotifyWindowClosed(m_pFrame, m_editor.Desc().windowType, 2);
    if (m_link.Mode() == MODE_NONE && m_pFrame)
        static_cast<CWnd*>(m_pFrame)->PostMessage(WM_STARTUP_STATUS, WPARAM(theApp.m_bNoPciDevice),
                                                  1);
    DestroyWindow();
}

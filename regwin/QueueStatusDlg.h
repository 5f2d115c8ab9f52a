// The bit-field editor of a messaging queue's status/control register: the 7420's Unit
// Status/Control (E8h, written live) and the IOP730's Queue Status/Control (28h, value only).
#pragma once

#include "BitFieldEditor.h"
#include "RegWinSupport.h"
#include "resource.h"

struct QueueStatusDlgDesc {
    UINT idd;
    const regwin::EditorDesc& editor;
    bool valueOnly;
    const char* serialTitle; // the caption in serial mode; null = the template's
    bool centreOnScreen;     // false: centred over the window that opened it
};

extern const QueueStatusDlgDesc k7420QueueStatusDlg;
extern const QueueStatusDlgDesc kIop730QueueStatusDlg;

class CQueueStatusDlg : public CDialog {
public:
    CQueueStatusDlg(const QueueStatusDlgDesc& desc, CWnd* pParent);

    virtual INT_PTR EditValue(DWORD value);
    DWORD& m_dwValue; // the value given; after IDOK the composed one

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // A click on one of the editor's bits; FALSE for the other buttons.
    BOOL OnClickBit(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    const QueueStatusDlgDesc& m_desc;
    regwin::CDialogPort m_port{this};
    regwin::CAppDeviceLink m_link;
    regwin::BitFieldEditor m_editor;
};

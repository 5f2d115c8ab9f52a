// The Properties sheet and its pages: Device Configuration (with Add PCI Device), Serial
// Communications Setup and Font.
#pragma once

#include "DeviceProperties.h"
#include "Framework.h"
#include "PropertySheet.h"

// Add PCI Device (dialog 244): the vendor and device ID texts of a device to add.
class CAddPciDeviceDlg : public CDialog {
public:
    explicit CAddPciDeviceDlg(CWnd* pParent = nullptr);
    CString m_strVendorId;
    CString m_strDeviceId;

    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Device Configuration (dialog 165): edits the device-properties list.
class CDevConfig : public CPropertyPage {
public:
    CDevConfig();

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnSelchangeDevice();
    void RecordToPage(const CDeviceProperties& record);
    BOOL PageToRecord(CDeviceProperties& record);
    BOOL SaveDevice();
    void OnAdd();
    void AddDevice(const CString& vendor, const CString& device);
    void OnRemove();
    void OnChanged();
    void OnCpuCheck();

    int m_nShown = -1;       // index of the entry shown
    BOOL m_bHasData = FALSE; // the page had entries to show

    DECLARE_MESSAGE_MAP()

private:
    void MarkChanged();
    void EnableEndian();
};

// Serial Communications Setup (dialog 162).
class CSerialConfig : public CPropertyPage {
public:
    CSerialConfig();
    BOOL OnInitDialog() override;
    // Takes the controls into the serial settings and the two options; nothing without a page.
    void SaveSettings();
    void OnChanged();
    void OnChangedId(UINT id);

    DECLARE_MESSAGE_MAP()
};

// Font (dialog 1543): chooses the console font.
class CCfgFont : public CPropertyPage {
public:
    CCfgFont();
    ~CCfgFont() override;

    BOOL OnInitDialog() override;
    void OnFontChange();
    void OnFontChangeId(UINT id);
    // Copies the page font's LOGFONT while the page exists; otherwise leaves it unchanged.
    void GetLogFont(LOGFONTA* out) const;
    // Puts every font face of the system once into the combo box.
    static void FillFaces(HWND combo);

    const LOGFONTA* m_pLogFont = nullptr; // the starting font, given by the sheet
    int m_nLogPixelsY = 96;
    HFONT m_hFont = nullptr; // the sample's font

    DECLARE_MESSAGE_MAP()

private:
    void SetPageFont(const LOGFONTA& lf);
};

class CProperty : public CPropertySheet {
public:
    CProperty(const char* caption, CWnd* pParent = nullptr, UINT selectPage = 0);

    CSerialConfig m_SerialConfig;
    CDevConfig m_DevConfig;
    CCfgFont m_CfgFont;
    LOGFONTA* m_pLogFont = nullptr;

    BOOL OnInitDialog() override;
};

// The application object: the connection state that every part of the program reads.
#pragma once

#include <atomic>

#include "AppTypes.h"
#include "DeviceProperties.h"
#include "DocView.h"
#include "Framework.h"
#include "PciDeviceAccess.h"
#include "SerialDeviceAccess.h"
#include "VekApi.h"

// A pointer that the UI thread swaps while command threads read it.
template <class T> class AtomicPointer {
public:
    AtomicPointer(T* p = nullptr) : m_p(p) {}
    AtomicPointer& operator=(T* p) {
        m_p.store(p);
        return *this;
    }
    operator T*() const { return m_p.load(); }
    T* operator->() const { return m_p.load(); }

private:
    std::atomic<T*> m_p;
};

class CKeltraApp : public CDocWinApp {
public:
    CKeltraApp();

    VEK_HANDLE m_hDevice = 0;
    CDeviceProperties m_CurrentDevice;
    BYTE m_nCurrentDevice = 0;
    // Mode and device-access pointer change together, on the UI thread only.
    std::atomic<ConnectionMode> m_nConnectionMode{MODE_NONE};
    CString m_strPropertiesFile;
    int m_nStartupStatus = STARTUP_NONE;
    BOOL m_bFlashWarning = TRUE;
    std::atomic<BOOL> m_bShowMonitorMessages{FALSE}; // read by the serial reader thread
    BOOL m_bPropertiesChanged = FALSE;
    BOOL m_bNoPciDevice = TRUE;
    SerialSettings m_SerialSettings;
    AtomicPointer<CDeviceAccess> m_pDeviceAccess;
    CSerialDeviceAccess m_SerialAccess;
    CPciDeviceAccess m_PciAccess;
    int m_nPropertiesLoadResult = PROPS_OK;
    CDevicePropertiesList m_FoundDevices;
    CDevicePropertiesList m_DeviceProperties;

    static BOOL IsHexString(const CString& text) { return IsHexText(text); }
    static BOOL HexToValue(const CString& text, int radix, DWORD* result) {
        return HexTextToValue(text, radix, result);
    }

    // Device scan and selection (DeviceScan.cpp).
    BOOL ScanForDevices();
    void IdentifyBoard(CDeviceProperties& device);
    BOOL DetectChipType(CDeviceProperties& device);
    BOOL OpenDevice(int index);
    void ApplyDeviceProperties();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

extern CKeltraApp theApp;

// The application object in a fresh state and its About box, driven as a user would.
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "Keltra.h"
#include "resource.h"

namespace {

// Reads the global theApp as it stands, without resetting it first, so these values hold only
// while no earlier test in the same process has scanned, opened a device or changed a setting.
TEST(KeltraApp, FreshState) {
    EXPECT_EQ(theApp.m_nConnectionMode, MODE_NONE);
    EXPECT_EQ(static_cast<CDeviceAccess*>(theApp.m_pDeviceAccess), nullptr);
    EXPECT_TRUE(theApp.m_bNoPciDevice);
    EXPECT_EQ(theApp.m_nStartupStatus, -1);
    EXPECT_EQ(theApp.m_hDevice, 0u);
    EXPECT_TRUE(theApp.m_bFlashWarning);
    EXPECT_FALSE(theApp.m_bShowMonitorMessages);
    EXPECT_FALSE(theApp.m_bPropertiesChanged);
    EXPECT_EQ(theApp.m_nPropertiesLoadResult, PROPS_OK);
    EXPECT_TRUE(theApp.m_strPropertiesFile.IsEmpty());
    EXPECT_EQ(theApp.m_SerialSettings.nComPort, 1);
    EXPECT_EQ(theApp.m_SerialSettings.nBaudRate, 38400);
    EXPECT_EQ(theApp.m_SerialSettings.nDataBits, 8);
    EXPECT_EQ(theApp.m_SerialSettings.nParity, 2);
    EXPECT_EQ(theApp.m_SerialSettings.fStopBits, 1.0f);
    EXPECT_EQ(theApp.m_SerialSettings.nFlowControl, 2);
    EXPECT_TRUE(theApp.m_FoundDevices.IsEmpty());
    EXPECT_TRUE(theApp.m_DeviceProperties.IsEmpty());
    EXPECT_EQ(theApp.m_CurrentDevice.m_nEepromType, uint32_t(EepromUnsupported));
    EXPECT_TRUE(theApp.IsHexString("00ff"));
}

TEST(AboutBox, ShowsVersionsAndClosesWithOk) {
    U8 major = 0, minor = 0, revision = 0;
    VekSdkVersion(&major, &minor, &revision);
    CString sdk;
    // All three numbers print as hex digits, and minor and revision follow each other with no
    // separator: 3, 2 and 10 would give "3.2a".
    sdk.Format("Using VEK SDK Version %x.%x%x", major, minor, revision);

    std::string version, date, sdkText, shot;
    bool found = false;
    // Started before the command is sent, so the wait for the window is already set up when the
    // box opens. The lambda writes the locals above by reference.
    guitest::Companion user([&] {
        HWND dlg = guitest::WaitForWindowFromThread("About Keltra");
        // If no window turns up, found stays false, and the test reports a missing box instead of
        // comparing empty strings.
        if (!dlg) return;
        found = true;
        ::Sleep(200); // let it paint
        version = guitest::ItemText(dlg, IDC_ABOUT_VERSION);
        date = guitest::ItemText(dlg, IDC_ABOUT_DATE);
        sdkText = guitest::ItemText(dlg, IDC_ABOUT_SDK);
        shot = guitest::Screenshot(dlg, "about_box");
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // The Help menu's command reaches the application object through its message map.
    ASSERT_TRUE(theApp.OnCmdMsg(ID_APP_ABOUT, 0, nullptr));
    // The texts and the flag belong to the companion until it has finished, so nothing reads them
    // before this point.
    user.Join();
    ASSERT_TRUE(found) << "the About box did not appear";
    EXPECT_EQ(version, "Keltra Version 3.10");
    EXPECT_EQ(date, "April 2000");
    EXPECT_EQ(sdkText, std::string(sdk));
    EXPECT_FALSE(shot.empty());
}

} // namespace

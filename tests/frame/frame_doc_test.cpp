// The document: properties files on disk, the file commands and their prompts, hot links.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "FrameFixture.h"
#include "SimLog.h"

namespace {

using frametest::Board;
using frametest::FrameTest;

// Reads in binary so that sizes and bytes compare exactly. A path that cannot be opened gives an
// empty vector, not an error, so an absent file and an empty one look the same to the caller.
std::vector<uint8_t> ReadAll(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Truncates first: a shorter file written to the same path must not keep the tail of the longer
// one before it. An empty vector leaves a file of length zero.
void WriteAll(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

CString g_dialogPath;
BOOL g_dialogAnswer = TRUE;
int g_dialogCalls = 0;
// Answers Open and Save As alike, since the BOOL is ignored. The path is written only on TRUE, so
// a cancelled dialog leaves the caller's string as it was.
BOOL FakeDialog(BOOL, CString* path) {
    ++g_dialogCalls;
    if (g_dialogAnswer) *path = g_dialogPath;
    return g_dialogAnswer;
}

std::string g_app, g_line;
BOOL g_launchResult = TRUE;
// Starts nothing; it copies both strings, so a test can look at them after the caller's buffers
// are gone.
BOOL FakeLauncher(const char* app, const char* line) {
    g_app = app;
    g_line = line;
    return g_launchResult;
}

class Document : public FrameTest {
protected:
    // The two hooks are static in CKeltraDoc and outlive the test, so the former ones are kept for
    // TearDown. The g_ values outlive it too and are reset here, except g_app and g_line. The
    // files are removed in case an earlier run stopped half way.
    void SetUp() override {
        FrameTest::SetUp();
        oldDialog = CKeltraDoc::SetFileDialog(&FakeDialog);
        oldLauncher = CKeltraDoc::SetProcessLauncher(&FakeLauncher);
        g_dialogAnswer = TRUE;
        g_dialogCalls = 0;
        g_launchResult = TRUE;
        std::remove("doc_a.vek");
        std::remove("doc_b.vek");
    }
    void TearDown() override {
        CKeltraDoc::SetFileDialog(oldDialog);
        CKeltraDoc::SetProcessLauncher(oldLauncher);
        std::remove("doc_a.vek");
        std::remove("doc_b.vek");
        FrameTest::TearDown();
    }
    CKeltraDoc::FileDialog oldDialog;
    CKeltraDoc::ProcessLauncher oldLauncher;
};

TEST_F(Document, SaveAndLoadKeepEveryField) {
    UsePci({Board(0x0B04, CHIP_7440, 1, 4), Board(0x0730, CHIP_IOP730, 2, 9)});
    theApp.m_bFlashWarning = FALSE;
    theApp.m_bShowMonitorMessages = TRUE;
    theApp.m_SerialSettings.nComPort = 4;
    theApp.m_SerialSettings.fStopBits = 2.0f;
    doc->m_HotLinks[8].m_strName = "Scope";
    doc->m_HotLinks[8].m_strCommandLine = "scope.exe -x";
    doc->m_HotLinks[8].m_bInMenu = 1;
    lstrcpyA(g_pConsoleView->GetScreenFont()->lfFaceName, "Lucida Console");
    g_pConsoleView->GetScreenFont()->lfHeight = -17;
    // The list is empty: saving stores the found devices and keeps them in the list.
    ASSERT_TRUE(doc->SaveProperties("doc_a.vek"));
    EXPECT_EQ(theApp.m_DeviceProperties.GetCount(), 2);
    const std::vector<uint8_t> saved = ReadAll("doc_a.vek");
    // 221 + 15 + 24 + 60 + 144 = 464 bytes, where the last term is 72 for each of the two devices.
    // A change to the stored layout shows up here first.
    ASSERT_EQ(saved.size(), size_t(221 + 15 + 24 + 60 + 2 * 72));

    // Moves the settings away from what was saved, so that the checks of the flash warning, port,
    // stop bits, hot link name, font height and device count can pass only if the load puts the
    // values back.
    theApp.m_bFlashWarning = TRUE;
    theApp.m_SerialSettings = SerialSettings();
    doc->m_HotLinks[8].m_strName = " ";
    g_pConsoleView->GetScreenFont()->lfHeight = -13;
    theApp.m_DeviceProperties.RemoveAll();
    // Raised on purpose: the load has to clear it, because the settings then match the file.
    doc->SetModifiedFlag(TRUE);
    ASSERT_EQ(doc->LoadProperties("doc_a.vek"), PROPS_OK);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(theApp.m_bFlashWarning);
    EXPECT_TRUE(theApp.m_bShowMonitorMessages);
    EXPECT_EQ(theApp.m_SerialSettings.nComPort, 4);
    EXPECT_EQ(theApp.m_SerialSettings.fStopBits, 2.0f);
    EXPECT_EQ(doc->m_HotLinks[8].m_strName, "Scope");
    EXPECT_EQ(g_pConsoleView->GetScreenFont()->lfHeight, -17);
    EXPECT_STREQ(g_pConsoleView->GetScreenFont()->lfFaceName, "Lucida Console");
    EXPECT_EQ(theApp.m_DeviceProperties.GetCount(), 2);
    // A second save of the loaded state must give the same bytes, which also covers the fields
    // that are not compared one by one above.
    ASSERT_TRUE(doc->SaveProperties("doc_b.vek"));
    EXPECT_EQ(ReadAll("doc_b.vek"), saved);
    theApp.m_bShowMonitorMessages = FALSE;
}

// The font face the view paints with.
std::string FaceOf(CKeltraView* view) {
    LOGFONTA f = {};
    // GetObjectA returns 0 on failure. The empty result then fails the comparison in the test
    // instead of reporting a face that was not read.
    if (!view->GetFontHandle() || !::GetObjectA(view->GetFontHandle(), sizeof f, &f)) return "";
    return f.lfFaceName;
}

TEST_F(Document, LoadedFontReachesTheConsoleWhileTheTerminalIsActive) {
    lstrcpyA(g_pConsoleView->GetScreenFont()->lfFaceName, "Lucida Console");
    ASSERT_TRUE(doc->SaveProperties("doc_a.vek"));
    // The console now paints with another face than the saved one. The load must therefore build a
    // new font handle as well as fill the LOGFONT, and FaceOf looks at the handle.
    lstrcpyA(g_pConsoleView->GetScreenFont()->lfFaceName, "Courier New");
    g_pConsoleView->ApplyFont();
    frame->SetActiveView(frame->m_pTerminalView);
    ASSERT_EQ(doc->LoadProperties("doc_a.vek"), PROPS_OK);
    EXPECT_EQ(FaceOf(frame->m_pConsoleView), "Lucida Console");
    EXPECT_EQ(FaceOf(frame->m_pTerminalView), "Courier"); // its own font, the default
    frame->SetActiveView(frame->m_pConsoleView);
}

TEST_F(Document, BrokenFilesAreReportedAndChangeNothing) {
    ASSERT_TRUE(doc->SaveProperties("doc_a.vek"));
    const std::vector<uint8_t> good = ReadAll("doc_a.vek");
    // Set after the good copy was saved, so a load that applied part of a broken file before
    // finding the damage would replace this name.
    doc->m_HotLinks[0].m_strName = "Mine";
    theApp.m_SerialSettings.nBaudRate = 9600;
    // Here result is what LoadProperties returns and why is the reason shown in the box. The third
    // case loses the last 10 bytes of a valid file, so the fault appears late, after earlier
    // fields have been read.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PropertiesLoadResult result;
        const char* why;
    } cases[] = {
        {"empty", {}, PROPS_UNREADABLE, "The current settings are kept."},
        {"signature", {'Y', 3, 1, 0, 0, 0}, PROPS_BAD_VERSION, "File version is incorrect."},
        {"cut in the font", std::vector<uint8_t>(good.begin(), good.end() - 10), PROPS_CORRUPT,
         "File is invalid or corrupt."},
    };
    for (const Case& c : cases) {
        WriteAll("doc_b.vek", c.bytes);
        guitest::MessageBoxRecorder boxes;
        g_dialogPath = "doc_b.vek";
        // Each file is tried twice: through the command, which must show exactly one box, and then
        // by a direct call, which gives the result code.
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        ASSERT_EQ(boxes.calls.size(), 1u) << c.what;
        EXPECT_NE(boxes.calls[0].text.Find("ERROR: Unable to open the properties file"), -1);
        EXPECT_NE(boxes.calls[0].text.Find(c.why), -1) << c.what;
        EXPECT_EQ(doc->LoadProperties("doc_b.vek"), c.result) << c.what;
        EXPECT_EQ(doc->m_HotLinks[0].m_strName, "Mine") << c.what;
        EXPECT_EQ(theApp.m_SerialSettings.nBaudRate, 9600) << c.what;
        // A file that failed to open must not become the current one, or the next Save would write
        // over it.
        EXPECT_TRUE(theApp.m_strPropertiesFile.IsEmpty()) << c.what;
    }
    EXPECT_EQ(doc->LoadProperties("no_such_file.vek"), PROPS_UNREADABLE);
}

TEST_F(Document, OpenAdoptsTheFileAndRebuildsTheHotLinksMenu) {
    doc->m_HotLinks[7].m_strName = "Logic Analyser";
    doc->m_HotLinks[7].m_bInMenu = 1;
    doc->m_HotLinks[0].m_bInMenu = 0;
    ASSERT_TRUE(doc->SaveProperties("doc_a.vek"));
    // Puts the defaults back after saving, so the menu checked below can get its changes only from
    // the file.
    SetDefaultHotLinks(doc->m_HotLinks);
    g_dialogPath = "doc_a.vek";
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    // The full path is kept, so a later Save goes back to the same file.
    EXPECT_EQ(theApp.m_strPropertiesFile.Right(10), "\\doc_a.vek");
    // A colon at index 1 means a drive letter, as in "C:\...". The dialog gave the bare name
    // doc_a.vek, so the path was completed on the way.
    EXPECT_EQ(theApp.m_strPropertiesFile.Find(':'), 1);
    EXPECT_EQ(Pane(3), std::string(theApp.m_strPropertiesFile));
    // Counted from the end because the chip menu, when present, sits before Hot Links and shifts
    // it: index 3 of 5 with it, 2 of 4 without.
    HMENU links = ::GetSubMenu(::GetMenu(frame->m_hWnd), MenuCount() - 2);
    ASSERT_EQ(::GetMenuItemID(links, 0), UINT(ID_HOTLINKS));
    std::vector<std::string> items;
    for (int i = 1; i < ::GetMenuItemCount(links); ++i) {
        char text[64] = "";
        ::GetMenuStringA(links, UINT(i), text, sizeof text, MF_BYPOSITION);
        // A separator has command id 0 and is listed as "-". The fixed first item was checked
        // above, so the loop starts at 1.
        items.push_back(::GetMenuItemID(links, i) == 0 ? "-" : text);
    }
    const std::vector<std::string> expected = {"-",
                                               "Target Access Demo",
                                               "Block Transfer Demo",
                                               "Chained Transfer Demo",
                                               "Ring Transfer Demo",
                                               "TVB Production Test",
                                               "Logic Analyser"};
    EXPECT_EQ(items, expected);
    // The id follows the link's index in m_HotLinks, not its place in the menu. After the fixed
    // item and the separator, links 1 to 5 take positions 2 to 6; links 0 and 6 are not shown, so
    // link 7 lands at position 7.
    EXPECT_EQ(::GetMenuItemID(links, 7), UINT(ID_HOTLINK_FIRST + 7));
}

TEST_F(Document, SaveFailureKeepsTheChangesAndSaysSo) {
    theApp.m_strPropertiesFile = "Z:\\no\\such\\folder\\x.vek";
    doc->SetModifiedFlag(TRUE);
    guitest::MessageBoxRecorder boxes;
    EXPECT_FALSE(doc->OnFileSave());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text.Find("ERROR: Unable to save the properties file"), 0);
    // The flag has to survive a failed save, otherwise the exit prompt would not offer the changes
    // again.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Document, ExitPromptsAndTheirAnswers) {
    struct Case {
        const char* file;
        int answer;
        BOOL dialog; // the Save As dialog's answer
        BOOL closes;
        const char* text;
    } cases[] = {
        {"", IDNO, TRUE, TRUE,
         "Keltra settings have been modified.\n\nDo you want to save them before quitting?"},
        {"", IDCANCEL, TRUE, FALSE, nullptr},
        {"", IDYES, FALSE, FALSE, nullptr}, // Save As cancelled: the program stays
        {"", IDYES, TRUE, TRUE, nullptr},
        {"doc_b.vek", IDYES, TRUE, TRUE,
         "Keltra settings have been modified.\n\nDo you want to save them to doc_b.vek?"},
    };
    for (const Case& c : cases) {
        theApp.m_strPropertiesFile = c.file;
        doc->SetModifiedFlag(TRUE);
        guitest::MessageBoxRecorder boxes;
        boxes.Answer(c.answer);
        g_dialogAnswer = c.dialog;
        g_dialogPath = "doc_a.vek";
        EXPECT_EQ(doc->SaveModified(), c.closes) << c.answer << c.file;
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].type, UINT(MB_YESNOCANCEL));
        if (c.text) {
            EXPECT_EQ(boxes.calls[0].text, c.text);
        }
        // The flag is cleared only by a save that worked. IDNO closes with the flag still set;
        // IDCANCEL and a cancelled Save As do not close and keep it too.
        EXPECT_EQ(doc->IsModified(), !c.closes || c.answer == IDNO);
    }
    // doc_a.vek comes from the untitled case whose Save As was accepted, doc_b.vek from the case
    // that already had a name and went straight to it.
    EXPECT_FALSE(ReadAll("doc_a.vek").empty());
    EXPECT_FALSE(ReadAll("doc_b.vek").empty());
    doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(doc->SaveModified());
}

TEST_F(Document, HotLinksRunTheirProgramQuotedWithArgumentsAsTyped) {
    char exe[MAX_PATH];
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    // The test's own program is used because it surely exists, so the search for it succeeds. The
    // two spaces and the percent sign must reach the launcher unchanged, which rules out splitting
    // and joining the arguments or using the line as a format.
    doc->m_HotLinks[3].m_strCommandLine = CString("\"") + exe + "\" --gtest_list_tests  a%b";
    frame->SendMessage(WM_COMMAND, ID_HOTLINK_FIRST + 3);
    // The program is passed without its quotes, while the command line keeps them.
    EXPECT_EQ(g_app, std::string(exe));
    EXPECT_EQ(g_line, std::string("\"") + exe + "\" --gtest_list_tests  a%b");
    EXPECT_EQ(doc->m_nLastHotLink, 3);

    // A program that is nowhere (not looked for in the current directory) cannot run.
    guitest::MessageBoxRecorder boxes;
    // Still holds the path of the first launch. Once cleared, it shows that the launcher was not
    // called for a program that cannot be found.
    g_app.clear();
    doc->m_HotLinks[1].m_strCommandLine = "NoSuchDemo.exe -v";
    frame->SendMessage(WM_COMMAND, ID_HOTLINK_FIRST + 1);
    EXPECT_TRUE(g_app.empty());
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Can't run Target Access Demo (NoSuchDemo.exe -v)");
    // The launcher failing gives the same box.
    g_launchResult = FALSE;
    frame->SendMessage(WM_COMMAND, ID_HOTLINK_FIRST + 3);
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[1].text.Find("Can't run Chained Transfer Demo ("), 0);
    // Their menu items are enabled.
    EXPECT_TRUE(Enabled(ID_HOTLINK_FIRST + 9));
    // A real start: a program from PATH.
    CKeltraDoc::SetProcessLauncher(nullptr);
    // With no replacement launcher set, the program is really started. Success shows as no third
    // box; TearDown puts the former launcher back.
    doc->m_HotLinks[2].m_strCommandLine = "cmd.exe /c exit";
    frame->SendMessage(WM_COMMAND, ID_HOTLINK_FIRST + 2);
    EXPECT_EQ(boxes.calls.size(), 2u);
}

} // namespace

// The Download to IOP window as a user drives it, on the simulated bus: what reached the
// board is read back from its RAM and from its monitor program's report.
#include "RegWindowFixture.h"

#include <cstdio>
#include <fstream>

#include "DownloadDlg.h"
#include "DownloadWindowSupport.h"
#include "FileHelpers.h"
#include "ImageFixtures.h"
#include "WindowTypes.h"

namespace {

using namespace regtest;

using dltest::TempPath;

// A failed write is reported with the file's name and the path is returned all the same, so the
// caller goes on to its own checks.
std::string WriteTemp(const char* name, const Bytes& data) {
    const std::string path = dltest::WriteTemp(name, data);
    EXPECT_FALSE(path.empty()) << name;
    return path;
}

// Drives the real dialog through its controls and checks the result by other routes: the board's
// RAM, the simulated monitor's report and the message list. A test that looks at the board calls
// Use first, then Open, because BoardRam and Report work on the device that theApp holds at that
// moment.
class DownloadWindow : public RegWindow {
protected:
    // Empties the eight remembered-file slots, which live in the program's profile and outlast a
    // test. Left-over names would appear in the file combo and upset the checks on its count and
    // text.
    void SetUp() override {
        RegWindow::SetUp();
        for (int i = 0; i < 8; ++i)
            theApp.WriteProfileString(iopproto::CRecentFiles::kSection, Key(i).c_str(), "");
    }
    // Gives the slot names File00 to File07. The number is written as two hex digits, and the six
    // characters and their end mark fit in the buffer.
    static std::string Key(int i) {
        char k[8];
        std::snprintf(k, sizeof k, "File%02X", i);
        return k;
    }
    // Stores the handle that the control helpers work on. hwnd keeps its value after the window
    // has gone, which lets the tests ask IsWindow about it.
    void Open() {
        dlg = new CDownloadDlg(nullptr);
        ASSERT_TRUE(dlg->Create());
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
    }
    std::vector<std::string> Messages() const { return dltest::MessageLines(hwnd); }
    bool HasMessage(const std::string& m) const { return dltest::HasLine(hwnd, m); }
    bool Checked(int id) const { return ::IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    void SetCombo(int id, const std::string& text) { ::SetWindowTextA(Item(id), text.c_str()); }
    // With type 0 only the target changes, so the test sees which image type the window itself
    // brings back for that target.
    void Choose(int target, int type) {
        Click(target);
        if (type) {
            ::CheckDlgButton(hwnd, type, BST_CHECKED);
            Click(type);
        }
    }
    // Reads over the bus in single bytes, without the window's help, so any length works, such as
    // the 1001 bytes of the odd-sized binary.
    Bytes BoardRam(DWORD address, size_t n) {
        Bytes b(n);
        EXPECT_EQ(VekBusIopRead(theApp.m_hDevice, 0, address, 1, b.data(), U32(n), VekAccess8Bit),
                  U32(ApiSuccess));
        return b;
    }
    // Takes the report of the device selected now. The tests use its started count and entry
    // point, and for FLASH through the IOP its job fields.
    VEK_SIM_IOP_REPORT Report() {
        VEK_SIM_IOP_REPORT r{};
        VekSimIopGetReport(theApp.m_CurrentDevice.m_dwBusNumber,
                           theApp.m_CurrentDevice.m_dwSlotNumber, &r);
        return r;
    }
    // Needed before a check on the started count, which would otherwise include earlier downloads
    // on the same board.
    void ClearReport() {
        VekSimIopSet(theApp.m_CurrentDevice.m_dwBusNumber, theApp.m_CurrentDevice.m_dwSlotNumber,
                     "clearReports", 1);
    }
    // Runs the action from the transfer's own message pump (a message posted to a helper
    // window of this thread).
    void DuringTransfer(std::function<void()> action) {
        // The window procedure is a plain function pointer, so its lambda can capture nothing and
        // finds the action through this static. There is one slot: a second call before the first
        // action has run replaces it.
        static std::function<void()> s_action;
        static HWND s_helper = nullptr;
        // The class and the window are made on the first call and kept for later ones, so the
        // class is registered once.
        if (!s_helper) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                if (m == WM_APP && s_action) {
                    // Moved out and cleared before it runs, so an action runs once and may itself
                    // set up another. A moved-from std::function has no promised state, hence the
                    // explicit null.
                    auto a = std::move(s_action);
                    s_action = nullptr;
                    a();
                    return 0;
                }
                return ::DefWindowProcA(h, m, w, l);
            };
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "DownloadTestHelper";
            ::RegisterClassA(&wc);
            // A message-only window is never shown. It belongs to this thread, so the thread's own
            // message loop delivers what is posted to it.
            s_helper = ::CreateWindowA("DownloadTestHelper", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, wc.hInstance, nullptr);
        }
        // Stored before the message is posted. The action then waits until a loop runs, which
        // happens inside the download that the test starts next; whatever it captures by reference
        // must live until then.
        s_action = std::move(action);
        ::PostMessageA(s_helper, WM_APP, 0, 0);
    }
    CDownloadDlg* dlg = nullptr;
};

// Follows one window from its opening state through changes of target and type to its closing. The
// steps build on each other: the types chosen early are the ones expected back later.
TEST_F(DownloadWindow, OpensWithItsStartMessagesRamCheckedAndNoImageType) {
    Use("board iop730\n");
    Open();
    const auto m = Messages();
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[0], "Ready to download...");
    // rfind with position 0 tests for a prefix. The type named after it is left open.
    EXPECT_EQ(m[1].rfind("Default RAM Image Type:     ", 0), 0u) << m[1];
    EXPECT_EQ(m[2].rfind("Default FLASH Image Type:  ", 0), 0u) << m[2];
    EXPECT_TRUE(Checked(IDC_DL_RAM));
    for (int id : {IDC_DL_COFF, IDC_DL_BINARY, IDC_DL_ELF, IDC_DL_SRECORD})
        EXPECT_FALSE(Checked(id)) << id;
    EXPECT_FALSE(Enabled(IDC_DL_READ_BINARY));
    EXPECT_FALSE(Enabled(IDC_DL_ADDRESS));
    EXPECT_FALSE(Enabled(IDC_DL_ENTRY));
    EXPECT_FALSE(Enabled(IDC_DL_RESET_IOP));
    // For RAM the reset box is greyed but keeps its check mark. It becomes available once FLASH is
    // chosen.
    EXPECT_TRUE(Checked(IDC_DL_RESET_IOP));
    EXPECT_EQ(Text(IDC_DL_ADDRESS_LABEL), "Download address (Hex):");
    EXPECT_TRUE(ClippedControls(hwnd).empty());
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    guitest::Pump(200);
    guitest::Screenshot(hwnd, "download_window");

    // Each target keeps its own image type.
    Choose(IDC_DL_RAM, IDC_DL_BINARY);
    EXPECT_TRUE(Enabled(IDC_DL_ADDRESS));
    EXPECT_TRUE(Enabled(IDC_DL_ENTRY));
    Choose(IDC_DL_FLASH, 0);
    EXPECT_FALSE(Checked(IDC_DL_BINARY)); // the FLASH side had none
    EXPECT_EQ(Text(IDC_DL_ADDRESS_LABEL), "Flash Offset (Hex):");
    EXPECT_TRUE(Enabled(IDC_DL_READ_BINARY));
    EXPECT_TRUE(Enabled(IDC_DL_RESET_IOP));
    // The entry point belongs to RAM downloads only.
    EXPECT_FALSE(Enabled(IDC_DL_ENTRY));
    // From here RAM remembers Binary and FLASH remembers S-record. Going back and forth with type
    // 0 must bring back each one and clear the other's button.
    Choose(IDC_DL_FLASH, IDC_DL_SRECORD);
    Choose(IDC_DL_RAM, 0);
    EXPECT_TRUE(Checked(IDC_DL_BINARY));
    EXPECT_FALSE(Checked(IDC_DL_SRECORD));
    EXPECT_TRUE(Enabled(IDC_DL_ENTRY));
    Choose(IDC_DL_FLASH, 0);
    EXPECT_TRUE(Checked(IDC_DL_SRECORD));
    EXPECT_FALSE(Checked(IDC_DL_BINARY));
    // RAM with an image that carries its addresses: both fields off and empty.
    Choose(IDC_DL_RAM, IDC_DL_ELF);
    EXPECT_FALSE(Enabled(IDC_DL_ADDRESS));
    EXPECT_FALSE(Enabled(IDC_DL_ENTRY));

    // Close, Esc and the close box: the window goes and the frame hears of it.
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    guitest::Pump(20);
    EXPECT_FALSE(::IsWindow(hwnd));
    // Compares the whole list, so a second closing notice would fail as well as a missing one.
    EXPECT_EQ(closed, (std::vector<Closed>{{WT_DOWNLOAD, 2}}));
}

// No board is loaded. The two fields below put the program in the state of having found no device,
// and the window still opens after its message box.
TEST_F(DownloadWindow, WithoutAPciDeviceItSaysSoAndAFlashDownloadFails) {
    theApp.m_bNoPciDevice = TRUE;
    theApp.m_nConnectionMode = MODE_NONE;
    Open();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(std::string(boxes.calls[0].text),
              "ERROR: No PCI devices have been located\nCannot use download functions\n");
    EXPECT_TRUE(HasMessage("ERROR: No PCI devices found in system"));
    // Switched off so that the download gets as far as its own failure without stopping at the
    // question.
    theApp.m_bFlashWarning = FALSE;
    const std::string path = WriteTemp("dl_none.bin", Pattern(64, 1));
    Choose(IDC_DL_FLASH, IDC_DL_BINARY);
    EXPECT_FALSE(Enabled(IDC_DL_RESET_IOP)); // PCI mode only
    SetCombo(IDC_DL_FILE, path);
    SetCombo(IDC_DL_ADDRESS, "0");
    Click(IDC_DL_DOWNLOAD);
    // Restored before the check, as the flag is global and other tests rely on it.
    theApp.m_bFlashWarning = TRUE;
    EXPECT_EQ(Messages().back(), "ERROR: Unable to download file to the IOP");
}

// Each image has its own address range, so data left by one case cannot pass for that of the next.
// The entry points differ from the load addresses, except for the S-record, whose end record names
// 0x40000 too.
TEST_F(DownloadWindow, TheFourImageTypesIntoIop730RamOverPci) {
    Use("board iop730\n");
    Open();
    // 1001 is 250 words and one byte, so a transfer that handled whole words only would lose the
    // last byte.
    const Bytes bin = Pattern(1001, 7); // not a multiple of 4
    const Bytes coffA = Pattern(64, 2), coffB = Pattern(32, 3);
    // The case checks the second section at 0x21100, which is right only if the gap after the
    // first one, which ends at 0x2103F, was kept.
    const Bytes coff =
        MakeCoff(false, {{0x21000, 64, 0x20, coffA}, {0x21100, 32, 0x20, coffB}}, 0x21004);
    const Bytes elfData = Pattern(200, 4);
    const Bytes elf = MakeElf(false, 0x30000, 0x30010, elfData);
    const Bytes sData = Pattern(16, 5);
    const std::string srec = SRecordLine(2, 0x40000, sData) + "\r\n" + SRecordLine(8, 0x40000, {});
    // A null address or entry means that the field is left alone, because the image brings its
    // own.
    struct Case {
        const char* name;
        Bytes file;
        int type;
        const char* address; // RAM binary only
        const char* entry;
        DWORD at, expectEntry;
        Bytes expect;
    } cases[] = {
        {"dl.bin", bin, IDC_DL_BINARY, "00010000", "00010020", 0x10000, 0x10020, bin},
        {"dl.cof", coff, IDC_DL_COFF, nullptr, nullptr, 0x21100, 0x21004, coffB},
        {"dl.img", elf, IDC_DL_ELF, nullptr, nullptr, 0x30000, 0x30010, elfData},
        {"dl.mot", Bytes(srec.begin(), srec.end()), IDC_DL_SRECORD, nullptr, nullptr, 0x40000,
         0x40000, sData},
    };
    for (const Case& c : cases) {
        const std::string path = WriteTemp(c.name, c.file);
        // Makes the started count start from zero for each case, so exactly 1 is expected every
        // time.
        ClearReport();
        Choose(IDC_DL_RAM, c.type);
        SetCombo(IDC_DL_FILE, path);
        if (c.address) SetCombo(IDC_DL_ADDRESS, c.address);
        if (c.entry) SetCombo(IDC_DL_ENTRY, c.entry);
        Click(IDC_DL_DOWNLOAD);
        EXPECT_TRUE(HasMessage("Download Completed Successfully")) << c.name;
        EXPECT_EQ(BoardRam(c.at, c.expect.size()), c.expect) << c.name;
        const VEK_SIM_IOP_REPORT r = Report();
        EXPECT_EQ(r.started, 1u) << c.name;
        EXPECT_EQ(r.entry, c.expectEntry) << c.name;
        // After the transfer the window must be ready for the next one: the button says Close
        // again, the status is empty and Download is enabled.
        EXPECT_EQ(Text(IDC_DL_CLOSE), "&Close");
        EXPECT_EQ(Text(IDC_DL_STATUS), "");
        EXPECT_TRUE(Enabled(IDC_DL_DOWNLOAD));
    }
    // A RAM S-record loads only its own bytes: the low RAM stays as it was.
    EXPECT_EQ(BoardRam(0x10000, bin.size()), bin);
    // The latest file is first in the combo.
    EXPECT_EQ(::SendMessageA(Item(IDC_DL_FILE), CB_GETCOUNT, 0, 0), 4);
}

// Each failing row is valid up to the item it tests, so the message shows which check stopped the
// download. The bad address, for instance, comes with a file that exists and a chosen type.
TEST_F(DownloadWindow, ChecksEndTheDownloadWithTheirMessages) {
    Use("board iop730\n");
    Open();
    const std::string path = WriteTemp("dl_check.bin", Pattern(64, 9));
    const std::string missing = TempPath("dl_missing.bin");
    ::DeleteFileA(missing.c_str());
    struct Case {
        const char* file;
        int type;
        const char* address;
        const char* entry;
        const char* message;
    } cases[] = {
        {"", IDC_DL_BINARY, "0", "0", "ERROR: Please select a file to download."},
        {path.c_str(), 0, "0", "0", "ERROR: Please select image type"},
        {path.c_str(), IDC_DL_BINARY, "", "0",
         "ERROR: Please enter an address(RAM) or offset(FLASH)"},
        {path.c_str(), IDC_DL_BINARY, "12G", "0",
         "ERROR: Please enter a valid address(RAM) or offset(FLASH)"},
        {path.c_str(), IDC_DL_BINARY, "000", "",
         "ERROR: Please Enter the RAM Entry Point address for this code"},
        {path.c_str(), IDC_DL_BINARY, "000", "xyz", "ERROR: Unable to read RAM Entry Point"},
        {missing.c_str(), IDC_DL_BINARY, "0", "0", "ERROR: Unable to open file."},
        // Any hex text is valid, all zeros included.
        {path.c_str(), IDC_DL_BINARY, "00000000", "00000000", "Download Completed Successfully"},
    };
    for (const Case& c : cases) {
        // Choose leaves the buttons alone for type 0, so Binary from the row before would still be
        // checked in the row that tests for a missing type.
        for (int id : {IDC_DL_COFF, IDC_DL_BINARY, IDC_DL_ELF, IDC_DL_SRECORD})
            ::CheckDlgButton(hwnd, id, BST_UNCHECKED);
        Choose(IDC_DL_RAM, c.type);
        SetCombo(IDC_DL_FILE, c.file);
        SetCombo(IDC_DL_ADDRESS, c.address);
        SetCombo(IDC_DL_ENTRY, c.entry);
        Click(IDC_DL_DOWNLOAD);
        const auto m = Messages();
        ASSERT_FALSE(m.empty());
        // The list starts afresh with each download, so HasMessage cannot be satisfied by a line
        // from an earlier row.
        EXPECT_EQ(m[0], "Starting download...") << c.message;
        EXPECT_TRUE(HasMessage(c.message)) << c.message << " / last: " << m.back();
    }
    // No target.
    ::CheckDlgButton(hwnd, IDC_DL_RAM, BST_UNCHECKED);
    // The window keeps its target in this member as well. Unchecking the button from outside sends
    // no command, so the member has to be set by hand.
    dlg->m_nTarget = iopproto::DOWNLOAD_NONE;
    SetCombo(IDC_DL_FILE, path);
    Click(IDC_DL_DOWNLOAD);
    EXPECT_TRUE(HasMessage("ERROR: Invalid Device Type"));
}

TEST_F(DownloadWindow, FlashWarningNoLeavesTheListReady) {
    Use("board iop730\n");
    Open();
    theApp.m_bFlashWarning = TRUE;
    const std::string path = WriteTemp("dl_flash.bin", Pattern(64, 9));
    Choose(IDC_DL_FLASH, IDC_DL_BINARY);
    SetCombo(IDC_DL_FILE, path);
    SetCombo(IDC_DL_ADDRESS, "0");
    // The answer is given in advance because the question comes up inside the click, which does
    // not return before it is answered.
    boxes.Answer(IDNO);
    Click(IDC_DL_DOWNLOAD);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_NE(std::string(boxes.calls[0].text).find("Reprogramming the FLASH"), std::string::npos);
    // The whole list is compared: after a No neither the start line nor an error remains.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Ready to download..."}));
}

// Four interruptions in a row on one window: the close box, the program's quit, the frame's
// closing and the destruction of the window. The fields set here serve all four downloads, and the
// destruction has to come last.
TEST_F(DownloadWindow, CloseAndQuitDuringATransferOnlyCancelIt) {
    Use("board iop730\n");
    Open();
    const std::string path = WriteTemp("dl_cancel.bin", Pattern(4096, 3));
    Choose(IDC_DL_RAM, IDC_DL_BINARY);
    SetCombo(IDC_DL_FILE, path);
    SetCombo(IDC_DL_ADDRESS, "10000");
    SetCombo(IDC_DL_ENTRY, "10000");
    ClearReport();
    // The close box's message waits in the queue: the transfer's pump meets it.
    ::PostMessageA(hwnd, WM_CLOSE, 0, 0);
    Click(IDC_DL_DOWNLOAD);
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_TRUE(HasMessage("*** User Cancelled ***"));
    const auto m = Messages();
    ASSERT_GE(m.size(), 2u);
    // A blank line and the ready line follow the cancel message, so the cancel is searched for and
    // not expected at the end.
    EXPECT_EQ(m[m.size() - 2], "");
    EXPECT_EQ(m.back(), "Ready to download...");
    EXPECT_EQ(Report().started, 0u);
    EXPECT_EQ(Text(IDC_DL_CLOSE), "&Close");
    // The flag is down again after the transfer, so this cancel does not carry over to the next
    // download.
    EXPECT_FALSE(dlg->m_bCancel);

    // The program's quit: the transfer stops and the quit is still there afterwards.
    ::PostQuitMessage(7);
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_DL_DOWNLOAD, BN_CLICKED),
                   LPARAM(Item(IDC_DL_DOWNLOAD)));
    EXPECT_TRUE(HasMessage("*** User Cancelled ***"));
    MSG msg;
    // Checks that the quit was put back with its exit code, and takes it out of the queue so that
    // it cannot cancel the next transfers too.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);

    // The frame closing meanwhile: the transfer is cancelled and the frame told to wait.
    EXPECT_TRUE(dlg->ResolvePendingEdits()); // idle: nothing holds the frame
    // Starts as TRUE, so the FALSE expected below also proves that the action ran during the
    // transfer.
    BOOL answer = TRUE;
    DuringTransfer([&] { answer = dlg->ResolvePendingEdits(); });
    Click(IDC_DL_DOWNLOAD);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(HasMessage("*** User Cancelled ***"));
    ASSERT_TRUE(::IsWindow(hwnd));

    // The window destroyed meanwhile: it goes once the transfer has ended.
    BOOL destroyed = TRUE;
    DuringTransfer([&] { destroyed = dlg->DestroyWindow(); });
    Click(IDC_DL_DOWNLOAD);
    // The call made during the transfer is refused, yet the window is gone when the click returns:
    // the request was kept and carried out at the end.
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, (std::vector<Closed>{{WT_DOWNLOAD, 2}}));
    // The report was cleared only once, before the first download, so this covers all four: none
    // of them started code on the board.
    EXPECT_EQ(Report().started, 0u);
}

// The slots are filled before Open because the window reads them as it is created. They hold the
// oldest file first, so the last one used, old2, is shown.
TEST_F(DownloadWindow, RememberedFilesLoadSelectAndAllEightWrittenBack) {
    Use("board iop730\n");
    const char* section = iopproto::CRecentFiles::kSection;
    theApp.WriteProfileString(section, "File00", "c:\\old0.bin");
    theApp.WriteProfileString(section, "File01", "c:\\old1.bin");
    theApp.WriteProfileString(section, "File02", "c:\\old2.bin");
    Open();
    EXPECT_EQ(Text(IDC_DL_FILE), "c:\\old2.bin");
    HWND combo = Item(IDC_DL_FILE);
    ASSERT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    // The third moves to the top, the first takes its place.
    ::SendMessageA(combo, CB_SETCURSEL, 2, 0);
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_DL_FILE, CBN_SELCHANGE), LPARAM(combo));
    char first[MAX_PATH] = "", third[MAX_PATH] = "";
    ::SendMessageA(combo, CB_GETLBTEXT, 0, LPARAM(first));
    ::SendMessageA(combo, CB_GETLBTEXT, 2, LPARAM(third));
    // The combo began as old2, old1, old0. Choosing index 2 swaps the ends and leaves old1 in the
    // middle.
    EXPECT_STREQ(first, "c:\\old0.bin");
    EXPECT_STREQ(third, "c:\\old2.bin");
    // Browse: the chosen path goes first; the dialog opens in the current file's folder.
    std::string initialDir;
    int filterIndex = 0;
    // Stands in for the file dialog: it records what the window asked for and returns a path as if
    // the user had picked it. It captures locals by reference, so the former hook is put back
    // straight after the click.
    auto old = kfw::SetFileDialogHook([&](kfw::FileDialogCall& call) -> INT_PTR {
        initialDir = call.initialDir;
        filterIndex = call.filterIndex;
        call.path = "d:\\new\\img.mot";
        return IDOK;
    });
    Choose(IDC_DL_RAM, IDC_DL_SRECORD);
    Click(IDC_DL_BROWSE);
    kfw::SetFileDialogHook(old);
    EXPECT_EQ(initialDir, "c:\\");
    EXPECT_EQ(filterIndex, 4);
    EXPECT_EQ(Text(IDC_DL_FILE), "d:\\new\\img.mot");
    // A slot past the entries is emptied.
    theApp.WriteProfileString(section, "File07", "c:\\stale.bin");
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDC_DL_CLOSE, BN_CLICKED),
                   LPARAM(Item(IDC_DL_CLOSE)));
    guitest::Pump(20);
    ASSERT_FALSE(::IsWindow(hwnd));
    // The list ended as img.mot, old0, old1, old2 and is written back oldest first, so old2 lands
    // in File00 and the browsed file in File03.
    EXPECT_EQ(theApp.GetProfileString(section, "File00").str(), "c:\\old2.bin");
    EXPECT_EQ(theApp.GetProfileString(section, "File03").str(), "d:\\new\\img.mot");
    EXPECT_EQ(theApp.GetProfileString(section, "File04").str(), "");
    EXPECT_EQ(theApp.GetProfileString(section, "File07").str(), ""); // no stale file returns
}

} // namespace

namespace {

using namespace regtest;

// Programs FLASH by way of the board's own processor, with the warning on and answered Yes, then
// reads it back to a file through the same window.
TEST_F(DownloadWindow, FlashThroughTheIopOnA0B03BoardAndReadBinary) {
    Use("board 7420 device=0B03\n");
    // Makes sure that this board takes the IOP route. Without it the job fields checked below
    // would have no meaning.
    ASSERT_EQ(theApp.m_CurrentDevice.m_nFlashAccess, uint32_t(FLASH_ACCESS_IOP));
    Open();
    theApp.m_bFlashWarning = TRUE;
    const Bytes image = Pattern(4096, 21);
    const std::string path = WriteTemp("dl_iopflash.bin", image);
    Choose(IDC_DL_FLASH, IDC_DL_BINARY);
    SetCombo(IDC_DL_FILE, path);
    SetCombo(IDC_DL_ADDRESS, "10000");
    boxes.Answer(IDYES);
    Click(IDC_DL_DOWNLOAD);
    ASSERT_TRUE(HasMessage("Download Completed Successfully"))
        << ::testing::PrintToString(Messages());
    EXPECT_TRUE(HasMessage("IOP should now be resetting...\n"));
    const VEK_SIM_IOP_REPORT r = Report();
    EXPECT_EQ(r.jobCode, 0x32466C53u);
    // The job carries the offset as typed, without a base address, and the image's full length.
    EXPECT_EQ(r.jobOffset, 0x10000u);
    EXPECT_EQ(r.jobSize, 4096u);

    // Read Binary from the same offset to the end of the 512 KB part.
    const std::string out = TempPath("dl_readback.bin");
    ::DeleteFileA(out.c_str());
    auto old = kfw::SetFileDialogHook([&](kfw::FileDialogCall& call) -> INT_PTR {
        // Reading to a file must ask for a name to save under, not for a file to open.
        EXPECT_FALSE(call.open);
        call.path = out;
        return IDOK;
    });
    Click(IDC_DL_READ_BINARY);
    kfw::SetFileDialogHook(old);
    EXPECT_TRUE(HasMessage("Flash image will be saved as: " + out));
    ASSERT_TRUE(HasMessage("Succeeded in writing FLASH to file")) << Messages().back();
    // The part holds 0x80000 bytes and the read starts at 0x10000, which leaves 0x70000.
    ASSERT_EQ(GetFileLength(out.c_str()), 0x70000u);
    Bytes back(0x70000);
    ReadFileBytes(out.c_str(), back.data(), uint32_t(back.size()));
    // The image fills only the first 4096 bytes of the file; what follows is whatever the FLASH
    // held there.
    EXPECT_EQ(Bytes(back.begin(), back.begin() + 4096), image);
    EXPECT_EQ(Text(IDC_DL_STATUS), "");

    // Offsets past the part and non-hex text.
    for (const char* bad : {"80000", "zz", ""}) {
        // 80000 is the size of the part and so the first offset outside it. The other two are not
        // hex and empty.
        SetCombo(IDC_DL_ADDRESS, bad);
        Click(IDC_DL_READ_BINARY);
        const std::string last = Messages().back();
        EXPECT_TRUE(last == "ERROR: Image exceeds FLASH limit - Offset is too large" ||
                    last == "ERROR: Error read base address" ||
                    last == "ERROR: Enter the Flash offset to start reading from")
            << bad << ": " << last;
    }
}

// Here the host programs the FLASH itself. The chip's content is fetched straight from the
// simulation, so neither the download nor the read back is judged by the window's own word.
TEST_F(DownloadWindow, HostFlashOnThe7420Tvb401bAndReadBinaryEqualToTheChip) {
    Use("board 7420\n");
    ASSERT_EQ(theApp.m_CurrentDevice.m_nFlashAccess, uint32_t(FLASH_ACCESS_HOST));
    const DWORD bus = theApp.m_CurrentDevice.m_dwBusNumber;
    const DWORD slot = theApp.m_CurrentDevice.m_dwSlotNumber;
    Open();
    theApp.m_bFlashWarning = FALSE;
    const Bytes image = Pattern(256, 22);
    const std::string path = WriteTemp("dl_hostflash.bin", image);
    Choose(IDC_DL_FLASH, IDC_DL_BINARY);
    SetCombo(IDC_DL_FILE, path);
    SetCombo(IDC_DL_ADDRESS, "10000");
    Click(IDC_DL_DOWNLOAD);
    // Set back before the first ASSERT that follows, which could leave the test early.
    theApp.m_bFlashWarning = TRUE;
    // A copy, taken before any later action of the window can change the list.
    const auto programmed = Messages();
    const std::string trace = ::testing::PrintToString(programmed);
    EXPECT_TRUE(HasMessage("Initializing VEK chip for FLASH access...")) << trace;
    EXPECT_TRUE(HasMessage("Restoring VEK chip settings...")) << trace;
    Bytes at(image.size());
    ASSERT_EQ(VekSimFlashArray(bus, slot, 0, 0x10000, at.data(), U32(at.size())), U32(ApiSuccess));
    // Either result is accepted, but the chip has to agree with it: success means that it holds
    // the image, failure that it does not.
    if (HasMessage("Download Completed Successfully")) {
        EXPECT_EQ(at, image);
    } else {
        // The window's bytes are the board's RAM until the library traps them onto the chip:
        // the ID is refused and nothing is programmed.
        EXPECT_EQ(programmed.back(), "ERROR: Unable to download file to the IOP") << trace;
        EXPECT_NE(at, image);
    }

    // Read Binary through the host: what the chip holds from the offset on.
    Bytes chip(0x70000);
    // Fetched before the window reads, over the same range: offset 0x10000 up to the end at
    // 0x80000.
    ASSERT_EQ(VekSimFlashArray(bus, slot, 0, 0x10000, chip.data(), U32(chip.size())),
              U32(ApiSuccess));
    const std::string out = TempPath("dl_host_readback.bin");
    ::DeleteFileA(out.c_str());
    auto old = kfw::SetFileDialogHook([&](kfw::FileDialogCall& call) -> INT_PTR {
        call.path = out;
        return IDOK;
    });
    Click(IDC_DL_READ_BINARY);
    kfw::SetFileDialogHook(old);
    ASSERT_TRUE(HasMessage("Succeeded in writing FLASH to file"))
        << ::testing::PrintToString(Messages());
    EXPECT_TRUE(HasMessage("Reading FLASH through PCI...."));
    Bytes back(0x70000);
    ASSERT_EQ(ReadFileBytes(out.c_str(), back.data(), uint32_t(back.size())), 0x70000u);
    // Compared with the chip and not with the image, so this holds whichever way the download
    // above ended.
    EXPECT_EQ(back, chip);
}

} // namespace

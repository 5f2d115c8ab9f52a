// The IOP730 DMA, Local Configuration and CPU windows and their editors as a user drives
// them, on the simulated IOP730: what reaches the chip is read from the simulator's log.
#include "RegWindowFixture.h"

#include "CIop730CpuDlg.h"
#include "CIop730DmaDlg.h"
#include "CIop730LocalConfigDlg.h"
#include "CIop730MemCtrlDlg.h"
#include "CIop730RunTimeDlg.h"

namespace {

using namespace regtest;

// The tests set up a simulated board with Use and Poke, open one register window on it, and drive
// its controls with window messages. Values follow one path: the opening block reads fill the
// edits, an editor dialog or typing changes an edit's text, and Apply, OK or a Yes to the question
// sends the changed registers to the chip. RegisterCalls gives the log that proves what was sent,
// so a test clears the log after opening when it wants to see later calls alone. The closed list
// records a number for the window and its result, where 1 is IDOK and 2 is IDCANCEL. Pokes and
// injected failures have to come before Open or Create, because that is when the registers are
// read.
template <class Dlg> using IopWindow = OpenedWindow<Dlg>;

// ------------------------------------------------------------------- Local Configuration

using LocalConfig = IopWindow<CIop730LocalConfigDlg>;

TEST_F(LocalConfig, OpensWithItsThreeReadsAndNothingClipped) {
    Use("board iop730\n");
    // These three values are chosen so that each check has one bit to show: 88 holds bit 15 alone,
    // AC has address bits but bit 0 clear, and B4 has just bit 0 set.
    Poke(0x88, 0x8000);
    Poke(0xAC, 0xFFF80000);
    Poke(0xB4, 0x1);
    Open();
    // Offsets and lengths are hexadecimal byte counts, so the blocks cover 80-9B, A0-B7 and C0-EF.
    // The gaps at 9C-9F and B8-BF are not read.
    EXPECT_EQ(RegisterCalls(),
              (Lines{"RegisterReadAll 80 1C", "RegisterReadAll A0 18", "RegisterReadAll C0 30"}));
    EXPECT_EQ(WindowTitle(hwnd), "Local Configuration Registers");
    EXPECT_EQ(Text(IDC_ILC_R88), "00008000");
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_ILC_TIMEOUT_ENABLE), UINT(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_ILC_SPACE1_ENABLE), UINT(BST_UNCHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_ILC_SPACE2_ENABLE), UINT(BST_CHECKED));
    // Eight characters are the hex digits of one 32-bit register.
    EXPECT_EQ(::SendMessageA(Item(IDC_ILC_REC), EM_GETLIMITTEXT, 0, 0), 8);
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Shot("regwin_iop730_local_config");

    ExpectEditorsLook(
        {
            {IDC_ILC_DEV_INIT, "Device Initialization", "regwin_iop730_dev_init"},
            {IDC_ILC_LBUS_CTRL, "Local Bus Control", "regwin_iop730_local_bus_ctrl"},
            {IDC_ILC_LBUS_TIMERS, "Local Bus Timers", "regwin_iop730_local_bus_timers"},
            {IDC_ILC_ARBITRATION, "Local/DMA Arbitration", "regwin_iop730_arbitration"},
            {IDC_ILC_ENDIAN, "Big / Little Endian", "regwin_iop730_endian"},
            {IDC_ILC_PCI_BUS_CTRL, "PCI Bus Control", "regwin_iop730_pci_bus_ctrl"},
            {IDC_ILC_PCI_REMAP, "PCI Remap Register for DM to PCI", "regwin_iop730_pci_remap"},
            {IDC_ILC_SPACE1_DETAILS, "Local Space 1 Range Register", "regwin_addr_space_kind1"},
            {IDC_ILC_SPACE2_DETAILS, "Local Space 2 Range Register", "regwin_addr_space_kind2"},
        },
        true);
    // The log has not been cleared since Open, so a count of three means the opening reads are
    // still its whole content.
    EXPECT_EQ(RegisterCalls().size(), 3u); // editors read and write nothing
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{21, 2}}));
}

// Follows a value through its stages: the editor's OK changes the edit's text and leaves the chip
// alone, and Apply then writes the registers whose text differs from what was read.
TEST_F(LocalConfig, AnEditorsValueGoesIntoItsEditAndIsWrittenAtApply) {
    Use("board iop730\n");
    Poke(0x98, 0x000F0000);
    Open();
    // Drops the opening reads, so the empty-log checks below speak for the editors alone.
    simlog::Clear();
    // Starting from 000F0000, clearing bit 16 gives 000E0000, and the retry delay A fills bits
    // 31-28, which makes A00E0000.
    bool disabled = EditWith(IDC_ILC_PCI_BUS_CTRL, "PCI Bus Control", [&](HWND ed) {
        ::SendMessageA(::GetDlgItem(ed, IDC_IPB_BIT16), BM_CLICK, 0, 0); // clear bit 16
        ::SetDlgItemTextA(ed, IDC_IPB_RETRY_DELAY, "A");
        PressOk(ed);
    });
    EXPECT_TRUE(disabled);
    EXPECT_EQ(Text(IDC_ILC_R98), "A00E0000");
    EXPECT_TRUE(RegisterCalls().empty());

    // The address-space editor, centred over the window, keeps the type bits 11.
    Type(IDC_ILC_RA8, "FFF00006");
    RECT win{}, ed{};
    ::GetWindowRect(hwnd, &win);
    std::string caption;
    // The low digit 6 is 0110: type bits 2-1 are set and bit 0 is clear. The click turns on bit 0
    // and must leave the type alone, so the digit becomes 7.
    EditWith(IDC_ILC_SPACE1_DETAILS, "Local Space 1 Range Register", [&](HWND h) {
        ::GetWindowRect(h, &ed);
        caption = guitest::ItemText(h, IDC_ASP_CAPTION);
        ::SendMessageA(::GetDlgItem(h, IDC_ASP_MEMORY_SPACE), BM_CLICK, 0, 0);
        PressOk(h);
    });
    EXPECT_EQ(caption, "Local Space 1 Range");
    // left + right is twice the horizontal centre, so a difference of 2 allows the centres to be
    // one pixel apart, which covers rounding.
    EXPECT_LE(std::abs((ed.left + ed.right) - (win.left + win.right)), 2);
    EXPECT_EQ(Text(IDC_ILC_RA8), "FFF00007");

    // The direct-master configuration editor changes only the DCh field, value-only.
    const std::string dc = Text(IDC_ILC_RDC);
    // From zero, the result shows just what the editor puts in: type 1 sets bit 0 and function 5
    // lands in bits 10-8 as 500h, together 501h.
    Type(IDC_ILC_RDC, "00000000");
    EditWith(IDC_ILC_DM_CONFIG, "DM Config/IO", [&](HWND h) {
        ::SendMessageA(::GetDlgItem(h, IDC_DMC_TYPE1), BM_CLICK, 0, 0);
        ::SetDlgItemTextA(h, IDC_DMC_FUNCTION, "5");
        PressOk(h);
    });
    EXPECT_EQ(Text(IDC_ILC_RDC), "00000501");
    EXPECT_TRUE(RegisterCalls().empty());
    // Putting back the text that was there after opening makes DC count as unchanged. Without this
    // line Apply would have a third register to write.
    Type(IDC_ILC_RDC, dc.c_str());

    simlog::Clear();
    Click(IDC_ILC_APPLY);
    // Each changed register is written and then read back, and the unchanged ones are left out.
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterWrite 98 A00E0000", "RegisterRead 98 = A00E0000",
                                      "RegisterWrite A8 FFF00007", "RegisterRead A8 = FFF00007"}));
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{21, 2}}));
}

// Enter in an edit behaves as Cancel, which asks when an edit is pending. The same key is pressed
// twice with different answers: Cancel keeps the window open, and Yes writes the value and closes
// it.
TEST_F(LocalConfig, EnterIsCancelAndAsksWithAPendingEdit) {
    Use("board iop730\n");
    Poke(0xB4, 0x0);
    Open();
    ::SendMessageA(Item(IDC_ILC_SPACE2_ENABLE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_EQ(Text(IDC_ILC_RB4), "00000001");
    // The answer has to be queued before the key press, since the question comes up while the key
    // is being handled.
    boxes.Answer(IDCANCEL);
    PressEnter(IDC_ILC_RC4);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(Boxes(), Lines{regwin::kModifiedQuestion});
    boxes.Answer(IDYES);
    PressEnter(IDC_ILC_RC4); // clears the log first
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterWrite B4 00000001", "RegisterRead B4 = 00000001"}));
    // The result is still 2, although Yes wrote the register: it tells which way the window was
    // closed, not whether anything was written.
    EXPECT_EQ(closed, (std::vector<Closed>{{21, 2}}));
}

TEST_F(LocalConfig, AFailingThirdBlockMeansNoWindow) {
    Use("board iop730\n");
    // Lets two block reads through and fails the next one, so the window has already read part of
    // its registers when it has to give up.
    VekSimInjectStatusAfter("RegisterReadAll", 2, ApiFailed, 1);
    simlog::Clear();
    auto* d = new CIop730LocalConfigDlg(nullptr);
    EXPECT_FALSE(d->Create());
    // The failing read is logged as well, which is why three calls are expected and not two.
    EXPECT_EQ(RegisterCalls().size(), 3u);
    // A window that could not be created still reports its closing, with the Cancel result, so
    // whoever keeps track of open windows hears of it.
    EXPECT_EQ(closed, (std::vector<Closed>{{21, 2}}));
    EXPECT_EQ(guitest::WaitForWindow("Local Configuration Registers", 50), nullptr);
}

// ------------------------------------------------------------------------------------ DMA

using Dma = IopWindow<CIop730DmaDlg>;

TEST_F(Dma, OpensWithOneReadAndNothingClipped) {
    Use("board iop730\n");
    // Bit 0 of 224 is what the channel 1 check shows; channel 0 is left as the board has it, to
    // prove the two are told apart.
    Poke(0x224, 0x1);
    Open();
    // One block of 54h bytes covers 200 to 253, which ends with the register at 250.
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterReadAll 200 54"});
    EXPECT_EQ(WindowTitle(hwnd), "DMA Registers");
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IDMA_CH1_ENABLE), UINT(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IDMA_CH0_ENABLE), UINT(BST_UNCHECKED));
    EXPECT_EQ(::SendMessageA(Item(IDC_IDMA_R20C), EM_GETLIMITTEXT, 0, 0), 8);
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Shot("regwin_iop730_dma");

    ExpectEditorsLook(
        {
            {IDC_IDMA_MODE0_DETAILS, "DMA Mode Register", "regwin_iop730_dma_mode"},
            {IDC_IDMA_MODE2_DETAILS, "DMA Channel 2 Mode", "regwin_iop730_dma_ch2_mode"},
            {IDC_IDMA_THR1_DETAILS, "CH1 Threshold", "regwin_iop730_dma_threshold"},
        },
        false);
    // The same single line as after opening: the three editors were opened and closed without
    // adding a call.
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterReadAll 200 54"});
    Click(IDC_IDMA_CANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{20, 2}}));
}

// Both keys lead to the same question. Cancel as the answer keeps the window and its pending edit,
// so Escape has to ask again, and No then closes without a write.
TEST_F(Dma, EnterAndEscapeAreCancel) {
    Use("board iop730\n");
    Open();
    Type(IDC_IDMA_R210, "1000");
    boxes.Answer(IDCANCEL);
    PressEnter(IDC_IDMA_R210);
    EXPECT_TRUE(::IsWindow(hwnd));
    boxes.Answer(IDNO);
    ::PostMessageA(Item(IDC_IDMA_R210), WM_KEYDOWN, VK_ESCAPE, 0);
    // PostMessage returns before the key is handled, so messages must be pumped before the window
    // can be expected to be gone.
    guitest::Pump(60);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(Boxes(), (Lines{regwin::kModifiedQuestion, regwin::kModifiedQuestion}));
    EXPECT_TRUE(RegisterCalls().empty());
}

// Changes a threshold through its editor and an enable through its check, then looks at the order
// in which Apply sends them.
TEST_F(Dma, ThresholdEditorKeepsTheUpperHalfAndEnableWritesItsWord) {
    Use("board iop730\n");
    Poke(0x204, 0x1); // read back with Done (bit 4) set: an idle channel
    Open();
    Type(IDC_IDMA_R21C, "ABCD1234");
    std::string title;
    // The nibble F replaces the lowest digit, so 1234 becomes 123F, while the upper half ABCD
    // comes through untouched.
    EditWith(IDC_IDMA_THR0_DETAILS, "CH0 Threshold", [&](HWND ed) {
        char t[64] = "";
        ::GetWindowTextA(ed, t, sizeof t);
        title = t;
        ::SetDlgItemTextA(ed, IDC_DTH_NIB0, "F");
        PressOk(ed);
    });
    EXPECT_EQ(title, "CH0 Threshold");
    EXPECT_EQ(Text(IDC_IDMA_R21C), "ABCD123F");

    ::SendMessageA(Item(IDC_IDMA_CH0_ENABLE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    simlog::Clear();
    Click(IDC_IDMA_APPLY);
    Lines calls = RegisterCalls();
    // Stops the test when calls are missing, because indexing past the end of the vector below
    // would be undefined.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "RegisterWrite 21C ABCD123F");
    // The poked 1 reads back as 11h with Done set. The click clears the enable in bit 0, which
    // leaves 10h. The write comes after the threshold's.
    EXPECT_EQ(calls[2], "RegisterWrite 204 00000010");
    // A total of three means that nothing follows the write of 204: unlike the ordinary registers,
    // it is not read back.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IDMA_CH0_ENABLE), UINT(BST_UNCHECKED));
    Click(IDOK);
    EXPECT_EQ(closed, (std::vector<Closed>{{20, 1}}));
}

// This editor differs from the others: its OK writes to the chip at once, even with an unchanged
// value, and the window's edit and cached value must agree with it without an Apply.
TEST_F(Dma, DescriptorPointerEditorWritesItsRegisterItself) {
    Use("board iop730\n");
    Poke(0x234, 0x00001000);
    Open();
    simlog::Clear();
    bool disabled = EditWith(IDC_IDMA_DESC1_DETAILS, "Descriptor Pointer", [&](HWND ed) {
        guitest::Screenshot(ed, "regwin_iop730_desc_ptr");
        PressOk(ed);
    });
    EXPECT_TRUE(disabled);
    // One write and no read-back. The window's own Apply would have added a RegisterRead line.
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite 234 00001000"});
    EXPECT_EQ(Text(IDC_IDMA_R234), "00001000");
    EXPECT_EQ(dlg->CachedValue(0x234), 0x00001000u);
    Click(IDC_IDMA_CANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{20, 2}}));
}

// Runs a real copy in the simulator: 16 bytes at 1000h go to 3000h, the done status comes up, and
// the clear button takes it down again.
TEST_F(Dma, ChannelTwoStartCopiesMemoryAndClearInterruptClearsItsStatus) {
    Use("board iop730\n");
    const char src[] = "channel two copy";
    ASSERT_EQ(VekBusIopWrite(theApp.m_hDevice, 0, 0x1000, 1, src, 16, VekAccess8Bit),
              U32(ApiSuccess));
    Open();
    Type(IDC_IDMA_R240, "00002000"); // done interrupt enable
    // The count is hexadecimal: 10h is 16, the length of the source text without its terminator.
    Type(IDC_IDMA_R248, "10");
    Type(IDC_IDMA_R24C, "1000");
    Type(IDC_IDMA_R250, "3000");
    ::SendMessageA(Item(IDC_IDMA_CH2_ENABLE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    simlog::Clear();
    Click(IDC_IDMA_CH2_START);
    Lines calls = RegisterCalls();
    // Registers 240, 248, 24C and 250 take a write and a read-back each, which fills calls 0 to 7
    // and puts the start at index 8. They have to come first, or the channel would start with its
    // old addresses and count.
    ASSERT_GE(calls.size(), 10u);
    EXPECT_EQ(calls[8], "RegisterWrite 244 00000013"); // the four registers, then the start
    EXPECT_EQ(calls.back(), "RegisterReadAll 200 54"); // then the refresh
    // One byte more than is copied, all zero, so the text is terminated for the string comparison.
    char copied[17] = "";
    ASSERT_EQ(VekBusIopRead(theApp.m_hDevice, 0, 0x3000, 1, copied, 16, VekAccess8Bit),
              U32(ApiSuccess));
    EXPECT_STREQ(copied, src);
    U32 status = 0;
    // The mask keeps bits 10-8 of the interrupt status. Expecting exactly 400h means that bit 10
    // is set and its two neighbours are clear.
    EXPECT_EQ(VekRegisterRead(theApp.m_hDevice, 0x1B0, &status) & 0x700u, 0x400u);
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IDMA_CH2_DONE), UINT(BST_CHECKED));
    // The typed "10" now has eight digits because the refresh after the start filled the edit anew
    // from the register.
    EXPECT_EQ(Text(IDC_IDMA_R248), "00000010");

    Click(IDC_IDMA_CH2_CLEAR);
    EXPECT_EQ(VekRegisterRead(theApp.m_hDevice, 0x1B0, &status) & 0x700u, 0u);
    EXPECT_TRUE(boxes.calls.empty());
    simlog::Clear();
    Click(IDOK); // nothing changed since the refresh: nothing written
    EXPECT_TRUE(RegisterCalls().empty());
}

// ------------------------------------------------------------------------------------ CPU

TEST_F(RegWindow, CpuWindowDoesNotOpenInPciMode) {
    Use("board iop730\n");
    simlog::Clear();
    auto* d = new CIop730CpuDlg(nullptr);
    EXPECT_FALSE(d->Create());
    // A refused Create is reported like a cancelled window, here under number 23.
    EXPECT_EQ(closed, (std::vector<Closed>{{23, 2}}));
    EXPECT_EQ(guitest::WaitForWindow("IOP730 CPU Registers", 50), nullptr);
}

// ---------------------------------------------------------------------- Memory Controller

using MemCtrl = IopWindow<CIop730MemCtrlDlg>;

TEST_F(MemCtrl, OpensWithOneReadAndEveryEditorFromItsButton) {
    Use("board iop730\n");
    Open();
    // The block of 6Ch bytes runs from 100 to 16B, so the last register in it is 168.
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterReadAll 100 6C"});
    EXPECT_EQ(WindowTitle(hwnd), "Memory Controller Registers");
    EXPECT_EQ(Text(IDC_IMC_R10C), "FFF80001"); // the board's LCS0# FLASH
    EXPECT_EQ(Text(IDC_IMC_R164), "FFF00000");
    for (UINT id : {IDC_IMC_LCS0_ENABLE, IDC_IMC_LCS1_ENABLE, IDC_IMC_DRAM_ENABLE})
        EXPECT_EQ(::IsDlgButtonChecked(hwnd, id), UINT(BST_CHECKED)) << id;
    for (UINT id : {IDC_IMC_LCS2_ENABLE, IDC_IMC_LCS3_ENABLE})
        EXPECT_EQ(::IsDlgButtonChecked(hwnd, id), UINT(BST_UNCHECKED)) << id;
    EXPECT_EQ(::SendMessageA(Item(IDC_IMC_R168), EM_GETLIMITTEXT, 0, 0), 8);
    EXPECT_NE(::GetWindowLongA(Item(IDC_IMC_R100), GWL_STYLE) & ES_UPPERCASE, 0);
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Shot("regwin_iop730_mem_ctrl");

    struct Editor {
        int button;
        const char* title;
        // Editors that share a layout with an earlier one carry null, so each layout is captured
        // once.
        const char* shot; // null: no screenshot
    } editors[] = {
        {IDC_IMC_D100, "LCS0# Bus Region Descriptor", "regwin_iop730_bus_region"},
        {IDC_IMC_D104, "LCS0# Write Timing", "regwin_iop730_write_timing"},
        {IDC_IMC_D108, "LCS0# Read Timing", "regwin_iop730_read_timing"},
        {IDC_IMC_D114, "LCS1# Bus Region Descriptor", nullptr},
        {IDC_IMC_D118, "LCS1# Write Timing", nullptr},
        {IDC_IMC_D11C, "LCS1# Read Timing", nullptr},
        {IDC_IMC_D128, "LCS2# Bus Region Descriptor", nullptr},
        {IDC_IMC_D12C, "LCS2# Write Timing", nullptr},
        {IDC_IMC_D130, "LCS2# Read Timing", nullptr},
        {IDC_IMC_D13C, "LCS3# Bus Region Descriptor", nullptr},
        {IDC_IMC_D140, "LCS3# Write Timing", nullptr},
        {IDC_IMC_D144, "LCS3# Read Timing", nullptr},
        {IDC_IMC_D150, "DRAM Bus Region Descriptor", "regwin_iop730_dram_bus_region"},
        {IDC_IMC_D154, "DRAM Control", "regwin_iop730_dram_ctrl"},
        {IDC_IMC_D158, "DRAM Initialization", "regwin_iop730_dram_init"},
        {IDC_IMC_D15C, "DRAM Timing", "regwin_iop730_dram_timing"},
        {IDC_IMC_D168, "Default Bus Region Descriptor", nullptr},
    };
    RECT win{};
    ::GetWindowRect(hwnd, &win);
    for (const Editor& e : editors) {
        // A placeholder that cannot equal the empty list: if the editor does not appear and the
        // callback does not run, the check below fails instead of passing on an untouched
        // variable.
        Lines clipped = {"not shown"};
        HWND owner = nullptr;
        RECT ed{};
        // Both start as true because many of these editors have neither control. GetDlgItem then
        // gives null, the flag stays true, and the check below holds for them.
        bool readyEnabled = true, timeoutEnabled = true;
        bool disabled = EditWith(e.button, e.title, [&](HWND h) {
            clipped = ClippedControls(h);
            owner = ::GetWindow(h, GW_OWNER);
            ::GetWindowRect(h, &ed);
            if (HWND c = ::GetDlgItem(h, IDC_IBR_READY_INPUT)) readyEnabled = ::IsWindowEnabled(c);
            if (HWND c = ::GetDlgItem(h, IDC_IBR_TIMEOUT)) timeoutEnabled = ::IsWindowEnabled(c);
            if (e.shot) guitest::Screenshot(h, e.shot);
            // Cancel leaves the edits as they were, so the window can be closed at the end without
            // a pending change.
            PressCancel(h);
        });
        EXPECT_EQ(clipped, Lines{}) << e.title;
        EXPECT_TRUE(disabled) << e.title;
        EXPECT_EQ(owner, hwnd) << e.title;
        EXPECT_LE(std::abs((ed.left + ed.right) - (win.left + win.right)), 2) << e.title;
        EXPECT_LE(std::abs((ed.top + ed.bottom) - (win.top + win.bottom)), 2) << e.title;
        // The bus region editor is used for the chip selects and for DRAM alike. For DRAM alone
        // its ready input and timeout controls must be disabled.
        bool dram = e.button == IDC_IMC_D150;
        EXPECT_EQ(readyEnabled, !dram) << e.title;
        EXPECT_EQ(timeoutEnabled, !dram) << e.title;
    }
    EXPECT_EQ(RegisterCalls().size(), 1u); // editors read and write nothing
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{19, 2}}));
}

TEST_F(MemCtrl, DramEnableChangesBitZeroOnlyAndNothingIsWrittenBeforeApply) {
    Use("board iop730\n");
    // The other digits are all non-zero, so a click that disturbed more than bit 0 would show in
    // the text.
    Poke(0x160, 0x12345670);
    Open();
    simlog::Clear();
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IMC_DRAM_ENABLE), UINT(BST_UNCHECKED));
    ::SendMessageA(Item(IDC_IMC_DRAM_ENABLE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_EQ(Text(IDC_IMC_R160), "12345671");
    EXPECT_TRUE(RegisterCalls().empty());
    Click(IDC_IMC_APPLY);
    EXPECT_EQ(RegisterCalls(),
              (Lines{"RegisterWrite 160 12345671", "RegisterRead 160 = 12345671"}));

    // Leaving a base-address edit sets its check.
    Type(IDC_IMC_R134, "00000001");
    ::SetFocus(Item(IDC_IMC_R138));
    // The check follows when the edit loses the focus, not while typing, so the focus change has
    // to be processed first. Bit 0 of the typed 00000001 is the enable.
    guitest::Pump(20);
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_IMC_LCS2_ENABLE), UINT(BST_CHECKED));
    boxes.Answer(IDNO);
    PressEnter(IDC_IMC_R138); // Enter is Cancel: it asks, No closes unwritten
    EXPECT_EQ(Boxes(), Lines{regwin::kModifiedQuestion});
    EXPECT_FALSE(::IsWindow(hwnd));
    // PressEnter cleared the log, so this covers the closing itself: the typed 134 was dropped.
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_EQ(closed, (std::vector<Closed>{{19, 2}}));
}

TEST_F(MemCtrl, AnEditorsValueGoesIntoItsEditAndOnlyThatRegisterIsWritten) {
    Use("board iop730\n");
    // A zero start makes the composed value readable: A2C lands in the upper half as 00020000 and
    // R2R in the lowest digit as 3.
    Poke(0x15C, 0x00000000);
    Open();
    simlog::Clear();
    EditWith(IDC_IMC_D15C, "DRAM Timing", [&](HWND ed) {
        ::SetDlgItemTextA(ed, IDC_IDT_A2C, "2");
        ::SetDlgItemTextA(ed, IDC_IDT_R2R, "3");
        PressOk(ed);
    });
    EXPECT_EQ(Text(IDC_IMC_R15C), "00020003");
    // Cancel in an editor leaves the edit as it was.
    EditWith(IDC_IMC_D100, "LCS0# Bus Region Descriptor", [&](HWND ed) {
        ::SendMessageA(::GetDlgItem(ed, IDC_IBR_WIDTH32), BM_CLICK, 0, 0);
        PressCancel(ed);
    });
    EXPECT_EQ(Text(IDC_IMC_R100), "00000000");
    EXPECT_TRUE(RegisterCalls().empty());
    // OK writes what is pending without a question, and the cancelled editor adds no second
    // register to the list.
    Click(IDOK);
    EXPECT_EQ(RegisterCalls(),
              (Lines{"RegisterWrite 15C 00020003", "RegisterRead 15C = 00020003"}));
    EXPECT_EQ(closed, (std::vector<Closed>{{19, 1}}));
}

// ----------------------------------------------------------------------------- Run Time

using RunTime = IopWindow<CIop730RunTimeDlg>;

TEST_F(RunTime, OpensWithTwoReadsAndEveryEditorFromItsButton) {
    Use("board iop730\n");
    Poke(0x184, 0x11223344);
    Open();
    // The blocks cover 180-1A7 and 1B0-1C3; 1A8-1AF lies between them and is not read.
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterReadAll 180 28", "RegisterReadAll 1B0 14"}));
    EXPECT_EQ(WindowTitle(hwnd), "Run Time Registers");
    EXPECT_EQ(Text(IDC_IRT2_R184), "11223344");
    EXPECT_EQ(::SendMessageA(Item(IDC_IRT2_R1C0), EM_GETLIMITTEXT, 0, 0), 8);
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Shot("regwin_iop730_run_time");

    struct Editor {
        int button;
        const char* title;
        const char* shot;
    } editors[] = {
        {IDC_IRT2_D1B0, "PCI Interrupt Status", "regwin_iop730_pci_int_status"},
        {IDC_IRT2_D1B4, "PCI Interrupt Enable", "regwin_iop730_pci_int_enable"},
        {IDC_IRT2_D1B8, "Local Interrupt Status", "regwin_iop730_local_int_status"},
        {IDC_IRT2_D1BC, "Local Interrupt Enable", "regwin_iop730_local_int_enable"},
    };
    RECT win{};
    ::GetWindowRect(hwnd, &win);
    for (const Editor& e : editors) {
        Lines clipped = {"not shown"};
        HWND owner = nullptr;
        RECT ed{};
        bool disabled = EditWith(e.button, e.title, [&](HWND h) {
            clipped = ClippedControls(h);
            owner = ::GetWindow(h, GW_OWNER);
            ::GetWindowRect(h, &ed);
            guitest::Screenshot(h, e.shot);
            PressCancel(h);
        });
        EXPECT_EQ(clipped, Lines{}) << e.title;
        EXPECT_TRUE(disabled) << e.title;
        EXPECT_EQ(owner, hwnd) << e.title;
        EXPECT_LE(std::abs((ed.left + ed.right) - (win.left + win.right)), 2) << e.title;
    }
    EXPECT_EQ(RegisterCalls().size(), 2u);
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{17, 2}}));
}

// An editor must decode the text now in the edit, typed or not, rather than the value last read
// from the chip.
TEST_F(RunTime, EditorsStartFromTheTypedTextAndCancelAsksAboutTheirChanges) {
    Use("board iop730\n");
    Open();
    simlog::Clear();
    Type(IDC_IRT2_R1BC, "01000000"); // mailbox 0 enable, typed
    bool mailbox0 = false;
    EditWith(IDC_IRT2_D1BC, "Local Interrupt Enable", [&](HWND ed) {
        // Bit 24 is set in the typed 01000000 alone, since nothing has been written yet. The click
        // adds bit 0, which gives 01000001.
        mailbox0 = ::IsDlgButtonChecked(ed, IDC_ILE_BIT24) == BST_CHECKED;
        ::SendMessageA(::GetDlgItem(ed, IDC_ILE_BIT0), BM_CLICK, 0, 0);
        PressOk(ed);
    });
    EXPECT_TRUE(mailbox0);
    EXPECT_EQ(Text(IDC_IRT2_R1BC), "01000001");
    // The status editor's shown-only checks snap back; SERR# is composed.
    EditWith(IDC_IRT2_D1B0, "PCI Interrupt Status", [&](HWND ed) {
        ::SendMessageA(::GetDlgItem(ed, IDC_IPS_BIT8), BM_CLICK, 0, 0);
        ::SendMessageA(::GetDlgItem(ed, IDC_IPS_BIT0), BM_CLICK, 0, 0);
        PressOk(ed);
    });
    // Both checks were clicked, but bit 8 went back to its old state, so just bit 0 reaches the
    // value.
    EXPECT_EQ(Text(IDC_IRT2_R1B0), "00000001");
    EXPECT_TRUE(RegisterCalls().empty());
    boxes.Answer(IDYES);
    PressEnter(IDC_IRT2_R180); // Enter is Cancel: it asks, Yes writes
    EXPECT_EQ(Boxes(), Lines{regwin::kModifiedQuestion});
    EXPECT_FALSE(::IsWindow(hwnd));
    Lines calls = RegisterCalls();
    // Two registers with a write and a read-back each. 1B0 comes first although 1BC was edited
    // first, so the order does not follow the editing.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "RegisterWrite 1B0 00000001");
    EXPECT_EQ(calls[2], "RegisterWrite 1BC 01000001");
    EXPECT_EQ(closed, (std::vector<Closed>{{17, 2}}));
}

TEST_F(RunTime, DoorbellsAndChipEventsShowInTheStatusRegistersAndEditors) {
    Use("board iop730\n");
    const CDeviceProperties& d = theApp.m_CurrentDevice;
    // Both events are raised before Open, so the opening reads find them: ringing 4 shows in 1A4
    // and also sets bit 11, 800h, in 1B0.
    ASSERT_EQ(VekSimLocalDoorbellRing(d.m_dwBusNumber, d.m_dwSlotNumber, 0x4), U32(ApiSuccess));
    ASSERT_EQ(VekSimInterruptStatus(d.m_dwBusNumber, d.m_dwSlotNumber, 0x1B8, 0x01000000, 1),
              U32(ApiSuccess));
    Open();
    EXPECT_EQ(Text(IDC_IRT2_R1A4), "00000004");
    EXPECT_EQ(Text(IDC_IRT2_R1B0), "00000800");
    EXPECT_EQ(Text(IDC_IRT2_R1B8), "01000000");
    bool doorbell = false, mailbox0 = false;
    EditWith(IDC_IRT2_D1B0, "PCI Interrupt Status", [&](HWND ed) {
        doorbell = ::IsDlgButtonChecked(ed, IDC_IPS_BIT11) == BST_CHECKED;
        PressCancel(ed);
    });
    EditWith(IDC_IRT2_D1B8, "Local Interrupt Status", [&](HWND ed) {
        mailbox0 = ::IsDlgButtonChecked(ed, IDC_ILS_BIT24) == BST_CHECKED;
        PressCancel(ed);
    });
    EXPECT_TRUE(doorbell);
    EXPECT_TRUE(mailbox0);

    // Clearing the doorbell from the window (a changed value, its 1s clear) clears its status
    // bit; the event's bit stays.
    Type(IDC_IRT2_R1A4, "00000006");
    // The doorbell reads 4, and typing 4 again would count as unchanged and not be written. The 6
    // differs from it, and its bit 2 still clears the pending doorbell.
    Click(IDC_IRT2_APPLY);
    EXPECT_EQ(Text(IDC_IRT2_R1A4), "00000000");
    EXPECT_EQ(Text(IDC_IRT2_R1B0), "00000800"); // Apply shows the cache, not a new read
    Click(IDC_IRT2_REFRESH);
    // The fresh read shows that bit 11 went away with the doorbell, while the chip event in 1B8
    // has its own source and stays.
    EXPECT_EQ(Text(IDC_IRT2_R1B0), "00000000");
    EXPECT_EQ(Text(IDC_IRT2_R1B8), "01000000");
    Click(IDCANCEL);
}

TEST_F(RunTime, AFailingSecondReadMeansNoWindow) {
    Use("board iop730\n");
    // One block read passes and the second fails, so a window with half of its registers must not
    // appear.
    VekSimInjectStatusAfter("RegisterReadAll", 1, ApiFailed, 1);
    simlog::Clear();
    auto* d = new CIop730RunTimeDlg(nullptr);
    EXPECT_FALSE(d->Create());
    EXPECT_EQ(RegisterCalls().size(), 2u);
    EXPECT_EQ(closed, (std::vector<Closed>{{17, 2}}));
    EXPECT_EQ(guitest::WaitForWindow("Run Time Registers", 50), nullptr);
}

} // namespace

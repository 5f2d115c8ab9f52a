// The Memory Display window and its Fill dialog opened from the running frame: on the
// simulated 7440 over PCI (the console's mapped windows) and over the serial link against the
// simulated monitor.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CMemoryDisplayDlg.h"
#include "FrameFixture.h"
#include "SerialTestSupport.h"
#include "SimLog.h"

namespace {

using Lines = std::vector<std::string>;

std::string Hex8(uint32_t v) {
    char t[16];
    std::snprintf(t, sizeof t, "%08X", unsigned(v));
    return t;
}

class MemoryWindow : public frametest::FrameTest {
protected:
    void TearDown() override {
        if (HWND w = frame ? Window(WT_MEMORY) : nullptr) ::DestroyWindow(w);
        guitest::Pump(20);
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        FrameTest::TearDown();
    }
    void UseBoard(const char* bus) {
        simlog::LoadBus(bus);
        ASSERT_TRUE(theApp.ScanForDevices());
        frame->SetConnectionMode(MODE_PCI);
        guitest::Pump(50);
    }
    CMemoryDisplayDlg* Open() {
        PickMenu(ID_MEMORY);
        hwnd = Window(WT_MEMORY);
        return frame->m_pMemoryDisplayDlg.get();
    }
    void Press(int id) {
        ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       LPARAM(::GetDlgItem(hwnd, id)));
        guitest::Pump(30);
    }
    void Check(int id) { ::CheckRadioButton(hwnd, IDC_MD_32BIT, IDC_MD_16BIT, id); }
    void SetOffset(const char* text) { ::SetDlgItemTextA(hwnd, IDC_MD_OFFSET, text); }
    std::string Text(int id) const { return guitest::ItemText(hwnd, id); }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(hwnd, id)) != FALSE; }
    Lines Boxes() {
        Lines out;
        for (const auto& c : boxes.calls)
            out.push_back(std::string(c.text));
        boxes.calls.clear();
        return out;
    }

    // Memory Fill: the user fills the fields, picks the kind and presses the button (IDOK or
    // IDCANCEL); after a refused OK the dialog is cancelled.
    struct FillInput {
        const char *size, *increment, *start, *pattern;
        int kind;
    };
    void Fill(const FillInput& in, int button = IDOK) {
        bool shown = false;
        guitest::Companion user([&] {
            HWND d = guitest::WaitForWindowFromThread("Memory Fill Options");
            if (!d) return;
            shown = true;
            ::SetDlgItemTextA(d, IDC_MF_SIZE, in.size);
            ::SetDlgItemTextA(d, IDC_MF_INCREMENT, in.increment);
            ::SetDlgItemTextA(d, IDC_MF_START, in.start);
            ::SetDlgItemTextA(d, IDC_MF_WORDS, in.pattern);
            ::CheckRadioButton(d, IDC_MF_RANDOM, IDC_MF_SEQUENTIAL, in.kind);
            ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(in.kind, BN_CLICKED),
                           LPARAM(::GetDlgItem(d, in.kind)));
            if (fillShot) {
                guitest::Screenshot(d, "memory_fill");
                fillShot = false;
            }
            ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            for (int i = 0; i < 25 && ::IsWindow(d); ++i)
                ::Sleep(20);
            if (::IsWindow(d)) {
                fillStayedOpen = true;
                ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
        });
        Press(IDC_MD_FILL);
        user.Join();
        EXPECT_TRUE(shown);
    }

    HWND hwnd = nullptr;
    bool fillShot = false, fillStayedOpen = false;
    guitest::MessageBoxRecorder boxes;
};

keltra::console::ConsoleVariables& Vars() {
    return g_pConsoleView->Variables();
}
uint32_t Peek(uint32_t a, int bytes) {
    uint32_t v = 0xBAD0BAD0;
    EXPECT_EQ(Vars().ReadMemory(a, &v, bytes), keltra::console::MemoryResult::Ok) << Hex8(a);
    return v;
}
void Poke(uint32_t a, uint32_t v, int bytes) {
    ASSERT_EQ(Vars().WriteMemory(a, v, bytes), keltra::console::MemoryResult::Ok) << Hex8(a);
}

TEST_F(MemoryWindow, ShowsWritesAndFillsTheSpacesOfThe7440) {
    UseBoard("board 7440\n");
    CMemoryDisplayDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(guitest::ClippedControls(hwnd), Lines{});
    // Spaces S0 and S1 and the DMA buffer are mapped on this board.
    const auto values = Vars().Values();
    EXPECT_EQ(Text(IDC_MD_OFFSET_LABEL), "Offset from S0");
    EXPECT_EQ(Text(IDC_MD_OFFSET), "0");
    EXPECT_TRUE(Enabled(IDC_MD_S0));
    EXPECT_TRUE(Enabled(IDC_MD_S1));
    EXPECT_FALSE(Enabled(IDC_MD_S2));
    EXPECT_FALSE(Enabled(IDC_MD_S3));
    EXPECT_TRUE(Enabled(IDC_MD_DMA_BUF));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_MD_S0), UINT(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_MD_32BIT), UINT(BST_CHECKED));
    EXPECT_FALSE(Enabled(IDC_MD_WRITE_BLOCK));
    const uint32_t s0 = values.s[0];
    // While a window is open the frame's commands are off, Memory among them.
    EXPECT_FALSE(::SendMessageA(frame->m_wndCommandBar.m_hWnd, TB_ISBUTTONENABLED, ID_MEMORY, 0));

    // Next Block before any Read Block reads the block; 17 upper-case rows.
    for (uint32_t i = 0; i < 0x120; ++i)
        Poke(s0 + 0x100 + i, (i * 7 + 0xA1) & 0xFF, 1);
    SetOffset("100");
    Check(IDC_MD_8BIT);
    Press(IDC_MD_NEXT_BLOCK);
    Lines lines = dlg->DumpLines();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], Hex8(s0 + 0x100) + ":  A1 A8 AF B6 BD C4 CB D2 D9 E0 E7 EE F5 FC 03 0A ");
    EXPECT_EQ(lines[16].substr(0, 8), Hex8(s0 + 0x200));
    EXPECT_TRUE(Enabled(IDC_MD_WRITE_BLOCK));
    Press(IDC_MD_NEXT_BLOCK);
    EXPECT_EQ(Text(IDC_MD_OFFSET), "00000200");
    EXPECT_EQ(dlg->DumpLines()[0].substr(0, 8), Hex8(s0 + 0x200));
    guitest::Screenshot(hwnd, "memory_display_7440");

    // Read at 8 bits, change memory, write back at 32 bits: the bytes read return.
    SetOffset("100");
    Press(IDC_MD_READ_BLOCK);
    for (uint32_t i = 0; i < 0x100; i += 4)
        Poke(s0 + 0x100 + i, 0, 4);
    Check(IDC_MD_32BIT);
    Press(IDC_MD_WRITE_BLOCK);
    for (uint32_t i = 0; i < 0x100; ++i)
        ASSERT_EQ(Peek(s0 + 0x100 + i, 1), (i * 7 + 0xA1) & 0xFF) << i;
    EXPECT_EQ(dlg->DumpLines()[0], Hex8(s0 + 0x100) + ":  B6AFA8A1 D2CBC4BD EEE7E0D9 0A03FCF5 ");
    EXPECT_EQ(Boxes(), Lines{});

    // Sequential fill from 0 by 1 at 16 bits: 1, 2, 3; the display shows the fill.
    Check(IDC_MD_16BIT);
    Fill({"10", "1", "0", "0", IDC_MF_SEQUENTIAL});
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Peek(s0 + 0x100 + 2 * i, 2), i + 1) << i;
    EXPECT_EQ(Peek(s0 + 0x110, 2), 0x1811u); // past the size: kept
    EXPECT_EQ(dlg->DumpLines()[0],
              Hex8(s0 + 0x100) + ":  0001 0002 0003 0004 0005 0006 0007 0008 ");
    EXPECT_EQ(dlg->DumpLines()[1].substr(0, 15), Hex8(s0 + 0x110) + ":  1811");

    // A pattern at 32 bits, then random values reaching bits 15 and 31.
    Check(IDC_MD_32BIT);
    fillShot = true;
    Fill({"C", "0", "0", "11223344  aa  5", IDC_MF_PATTERN});
    EXPECT_EQ(Peek(s0 + 0x100, 4), 0x11223344u);
    EXPECT_EQ(Peek(s0 + 0x104, 4), 0xAAu);
    EXPECT_EQ(Peek(s0 + 0x108, 4), 0x5u);
    Fill({"400", "0", "0", "0", IDC_MF_RANDOM});
    uint32_t ored = 0;
    for (uint32_t i = 0; i < 0x400; i += 4)
        ored |= Peek(s0 + 0x100 + i, 4);
    EXPECT_EQ(ored, 0xFFFFFFFFu);
    EXPECT_EQ(Boxes(), Lines{});
    EXPECT_FALSE(fillStayedOpen);
}

TEST_F(MemoryWindow, RefusesBadTextAndSpansPastTheWindow) {
    UseBoard("board 7440\n");
    CMemoryDisplayDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    const uint32_t s1 = Vars().Values().s[1];
    uint32_t size1 = 0;
    for (const auto& w : Vars().Windows())
        if (std::string(w.name) == "s1") size1 = w.size;
    ASSERT_EQ(size1, 0x10000u);
    ::CheckRadioButton(hwnd, IDC_MD_S0, IDC_MD_DMA_BUF, IDC_MD_S1);
    Press(IDC_MD_S1);
    EXPECT_EQ(Text(IDC_MD_OFFSET_LABEL), "Offset from S1");
    ::CheckRadioButton(hwnd, IDC_MD_S0, IDC_MD_DMA_BUF, IDC_MD_DMA_BUF);
    Press(IDC_MD_DMA_BUF);
    EXPECT_EQ(Text(IDC_MD_OFFSET_LABEL), "Offset from DMA Buffer");
    ::CheckRadioButton(hwnd, IDC_MD_S0, IDC_MD_DMA_BUF, IDC_MD_S1);

    const char kNonHex[] = "You entered a non-hex value, please enter a hex number again!";
    SetOffset("12g");
    Press(IDC_MD_READ_BLOCK);
    EXPECT_EQ(Boxes(), Lines{kNonHex});
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(hwnd, IDC_MD_OFFSET));

    // The last block of S1: its preview row lies past the window and is no error.
    SetOffset("FF00");
    Press(IDC_MD_READ_BLOCK);
    EXPECT_EQ(Boxes(), Lines{});
    EXPECT_EQ(dlg->DumpLines().size(), 16u);
    EXPECT_TRUE(dlg->Block().blockValid);
    // Past the window: the first item faults.
    SetOffset("10000");
    Press(IDC_MD_READ_BLOCK);
    EXPECT_EQ(Boxes(), Lines{"Invalid address!"});

    // A block written at FF80h would pass the end: refused, nothing written.
    SetOffset("FF00");
    Press(IDC_MD_READ_BLOCK);
    Poke(s1 + 0xFF80, 0x5A5A5A5A, 4);
    SetOffset("FF80");
    Press(IDC_MD_WRITE_BLOCK);
    EXPECT_EQ(Boxes(), Lines{"The range passes the end of the memory window"});
    EXPECT_EQ(Peek(s1 + 0xFF80, 4), 0x5A5A5A5Au);
    SetOffset("x");
    Press(IDC_MD_WRITE_BLOCK);
    EXPECT_EQ(Boxes(), Lines{kNonHex});

    // Fill: every number checked in the order start, increment, size, whatever the kind; a
    // pattern word that is not hex; a size past the window.
    struct Case {
        FillInput in;
        Lines boxes;
    } cases[] = {
        {{"10", "", "0", "0", IDC_MF_RANDOM}, {kNonHex}},
        {{"zz", "0", "q", "0", IDC_MF_SEQUENTIAL}, {kNonHex}},
        {{"10", "0", "0", "12 zz 34", IDC_MF_PATTERN}, {kNonHex}},
        {{"FFFFFFFF", "0", "0", "0", IDC_MF_RANDOM},
         {"The range passes the end of the memory window"}},
    };
    SetOffset("0");
    Poke(s1, 0x77777777, 4);
    for (const Case& c : cases) {
        fillStayedOpen = false;
        Fill(c.in);
        EXPECT_EQ(Boxes(), c.boxes) << c.in.size << " " << c.in.pattern;
        EXPECT_EQ(fillStayedOpen, c.boxes.size() == 1 && c.boxes[0] == kNonHex) << c.in.pattern;
        EXPECT_EQ(Peek(s1, 4), 0x77777777u);
    }

    // A fault inside the window (a page of S1 made inaccessible): a message, no crash, and the
    // half-read block cannot be written back.
    ASSERT_EQ(s1 % 0x1000, 0u);
    DWORD was = 0;
    ASSERT_TRUE(::VirtualProtect(reinterpret_cast<void*>(uintptr_t(s1 + 0x8000)), 0x1000,
                                 PAGE_NOACCESS, &was));
    SetOffset("7F80");
    Press(IDC_MD_READ_BLOCK);
    EXPECT_EQ(Boxes(), Lines{"Invalid address: 0x" + Hex8(s1 + 0x8000)});
    EXPECT_EQ(dlg->DumpLines().size(), 9u);
    EXPECT_FALSE(Enabled(IDC_MD_WRITE_BLOCK));
    SetOffset("8010");
    Press(IDC_MD_READ_BLOCK);
    EXPECT_EQ(Boxes(), Lines{"Invalid address!"});
    // A fill into it stops there quietly; the display that follows shows the block before.
    Poke(s1 + 0x7F00, 0x77777777, 4);
    SetOffset("7F00");
    Fill({"200", "0", "0", "0", IDC_MF_RANDOM});
    EXPECT_EQ(Boxes(), Lines{});
    EXPECT_NE(Peek(s1 + 0x7F00, 4), 0x77777777u);
    EXPECT_EQ(dlg->DumpLines().size(), 16u);
    ::VirtualProtect(reinterpret_cast<void*>(uintptr_t(s1 + 0x8000)), 0x1000, was, &was);

    // Cancel tells the frame and the window goes.
    Press(IDCANCEL);
    EXPECT_EQ(Window(WT_MEMORY), nullptr);
    EXPECT_FALSE(::IsWindow(hwnd));
    // The toolbar's Memory button opens it again.
    ClickToolbarOf(frame->m_wndCommandBar.m_hWnd, ID_MEMORY);
    EXPECT_NE(Window(WT_MEMORY), nullptr);
}

// Space 0 moved onto the local bus at FFF00000h: the FLASH chip in its first half, read
// through the window's traps (8-bit bus, the board's byte lane), nothing in its second (the
// fault passes on to the guard).
TEST_F(MemoryWindow, ShowsAWindowThatFollowsTheChip) {
    UseBoard("board 7440 bus=1 slot=11\n");
    const VEK_HANDLE h = theApp.m_hDevice;
    U32 st = 0;
    const U32 r04 = VekRegisterRead(h, 0x04, &st), r0c = VekRegisterRead(h, 0x0C, &st),
              r18 = VekRegisterRead(h, 0x18, &st);
    std::vector<uint8_t> chip(0x100);
    for (uint32_t i = 0; i < chip.size(); ++i)
        chip[i] = uint8_t(i * 5 + 1);
    ASSERT_EQ(VekSimFlashArray(1, 11, 1, 0x7FF00, chip.data(), U32(chip.size())), U32(ApiSuccess));
    ASSERT_EQ(VekRegisterWrite(h, 0x04, 0xFFF00001), U32(ApiSuccess));
    ASSERT_EQ(VekRegisterWrite(h, 0x0C, r0c | 0x10), U32(ApiSuccess));
    ASSERT_EQ(VekRegisterWrite(h, 0x18, r18 & ~3u), U32(ApiSuccess));
    CMemoryDisplayDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    const uint32_t s0 = Vars().Values().s[0];
    Check(IDC_MD_8BIT);
    SetOffset("7FF00");
    Press(IDC_MD_READ_BLOCK);
    EXPECT_EQ(Boxes(), Lines{});
    EXPECT_EQ(dlg->DumpLines().size(), 16u); // the preview lies in the hole
    ASSERT_FALSE(dlg->DumpLines().empty());
    EXPECT_EQ(dlg->DumpLines()[0],
              Hex8(s0 + 0x7FF00) + ":  01 06 0B 10 15 1A 1F 24 29 2E 33 38 3D 42 47 4C ");
    EXPECT_TRUE(dlg->Block().blockValid);
    guitest::Screenshot(hwnd, "memory_display_flash_window");
    // Where the bus holds nothing: a message, no crash.
    Press(IDC_MD_NEXT_BLOCK);
    EXPECT_EQ(Boxes(), Lines{"Invalid address: 0x" + Hex8(s0 + 0x80000)});
    EXPECT_FALSE(Enabled(IDC_MD_WRITE_BLOCK));
    SetOffset("80010");
    Press(IDC_MD_READ_BLOCK);
    EXPECT_EQ(Boxes(), Lines{"Invalid address!"});
    VekRegisterWrite(h, 0x04, r04);
    VekRegisterWrite(h, 0x0C, r0c);
    VekRegisterWrite(h, 0x18, r18);
}

TEST_F(MemoryWindow, DoesNothingInModeNone) {
    theApp.m_nConnectionMode = MODE_NONE;
    auto* dlg = new CMemoryDisplayDlg(frame);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    for (int id : {IDC_MD_S0, IDC_MD_S1, IDC_MD_S2, IDC_MD_S3, IDC_MD_DMA_BUF})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {IDC_MD_READ_BLOCK, IDC_MD_NEXT_BLOCK, IDC_MD_WRITE_BLOCK})
        Press(id);
    EXPECT_EQ(Boxes(), Lines{});
    EXPECT_TRUE(dlg->DumpLines().empty());
}

// Over the serial link: local addresses, lower-case items, the board's limit.
constexpr int kCom = 4;

class MemoryWindowSerial : public MemoryWindow {
protected:
    void SetUp() override {
        MemoryWindow::SetUp();
        theApp.m_SerialSettings = SerialSettings();
        theApp.m_SerialSettings.nComPort = kCom;
        theApp.m_SerialSettings.nBaudRate = 115200;
        ASSERT_TRUE(monitor.Start(MonitorCommand(kCom, "--board iop730")));
        ASSERT_TRUE(theApp.m_SerialAccess.Connect()) << ::testing::PrintToString(Boxes());
        theApp.m_pDeviceAccess = &theApp.m_SerialAccess;
        theApp.m_nConnectionMode = MODE_SERIAL;
        frame->SetConnectionMode(MODE_SERIAL);
        guitest::Pump(100);
    }
    void TearDown() override {
        theApp.m_SerialAccess.SetOutputView(nullptr);
        MemoryWindow::TearDown();
        theApp.m_SerialAccess.ClosePort();
        monitor.Stop();
    }
    uint32_t Board(uint32_t a, int bytes) {
        DWORD v = 0xBAD0BAD0;
        EXPECT_TRUE(theApp.m_SerialAccess.MemoryRead(0, a, &v, bytes)) << Hex8(a);
        return v;
    }
    ptyrig::NativePeer monitor;
};

TEST_F(MemoryWindowSerial, LocalAddressesThroughTheMonitor) {
    CMemoryDisplayDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(IDC_MD_OFFSET_LABEL), "Local Address");
    for (int id : {IDC_MD_S0, IDC_MD_S1, IDC_MD_S2, IDC_MD_S3, IDC_MD_DMA_BUF, IDC_MD_SPACES_GROUP})
        EXPECT_FALSE(Enabled(id)) << id;
    ASSERT_TRUE(theApp.m_SerialAccess.MemoryWrite(0, 0x2000, 0xDEADBEEF, 4));
    ASSERT_TRUE(theApp.m_SerialAccess.MemoryWrite(0, 0x2100, 0xCAFE, 2));
    SetOffset("2000");
    Press(IDC_MD_READ_BLOCK);
    Lines lines = dlg->DumpLines();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "00002000:  deadbeef 00000000 00000000 00000000 ");
    EXPECT_EQ(lines[16], "00002100:  0000cafe 00000000 00000000 00000000 ");
    guitest::Screenshot(hwnd, "memory_display_serial");

    // Write back at 8 bits after the board changed; then a pattern fill.
    ASSERT_TRUE(theApp.m_SerialAccess.MemoryWrite(0, 0x2000, 0, 4));
    Check(IDC_MD_8BIT);
    Press(IDC_MD_WRITE_BLOCK);
    EXPECT_EQ(Board(0x2000, 4), 0xDEADBEEFu);
    EXPECT_EQ(dlg->DumpLines()[0], "00002000:  ef be ad de 00 00 00 00 00 00 00 00 00 00 00 00 ");
    Fill({"3", "0", "0", "1 2 3", IDC_MF_PATTERN});
    EXPECT_EQ(Board(0x2000, 4), 0xDE030201u);
    EXPECT_EQ(Boxes(), Lines{});

    // The IOP730's limit 1FFFEFFh: the last block's preview is left out without an error,
    // the display stops at the limit, a write or fill may not pass it.
    theApp.m_CurrentDevice.m_dwDeviceId = 0x0730;
    Check(IDC_MD_32BIT);
    SetOffset("1FFFE00");
    Press(IDC_MD_READ_BLOCK);
    EXPECT_EQ(dlg->DumpLines().size(), 16u);
    EXPECT_EQ(Boxes(), Lines{});
    Press(IDC_MD_NEXT_BLOCK);
    EXPECT_EQ(Boxes(), Lines{"Invalid address"});
    EXPECT_EQ(dlg->DumpLines().size(), 0u);
    EXPECT_FALSE(Enabled(IDC_MD_WRITE_BLOCK));
    SetOffset("1FFFE80");
    Fill({"100", "0", "0", "0", IDC_MF_RANDOM});
    EXPECT_EQ(Boxes(), Lines{"Invalid address"});
    EXPECT_EQ(Board(0x1FFFF00, 4), 0u);
}

} // namespace

// The 7420 and 7440 Local Configuration windows and their editors as a user drives them, on
// the simulated boards: what reaches the chip is read from the simulator's access log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C7420LocalConfigDlg.h"
#include "C7440LocalConfigDlg.h"
#include "LocalConfigTables.h"
#include "RegWindowFixture.h"
#include "SerialWindowFixture.h"

namespace {

using namespace regtest;

// Offset and byte count, both in hex: 30h bytes from 0 cover 00h to 2Ch, and Ch bytes from F0h
// cover F0h, F4h and F8h. The 7440 list asks for 10h bytes there, which adds FCh.
const Lines kRead7420 = {"RegisterReadAll 0 30", "RegisterReadAll F0 C"};
const Lines kRead7440 = {"RegisterReadAll 0 30", "RegisterReadAll F0 10"};

// Eight digits with leading zeros, the form in which both the access log and the 32-bit edits show
// a value, so one string serves for comparing either.
std::string Hex8(DWORD v) {
    return regwin::FormatHex(v, 8).GetString();
}

// A test calls UseChip, pokes the chip, then calls Open; the order matters because the window
// takes its values from the chip while it is being created. Item, Text, Checked and the other
// helpers work on the window Open left in hwnd, and Reads() follows the chip that Open was told.
class LocalConfig : public RegWindow {
protected:
    // Opens the chip's window on its simulated board.
    void Open(bool is7440) {
        m_b7440 = is7440;
        // From here on the log holds what the window itself does, so a test can compare its
        // opening reads with an exact list.
        simlog::Clear();
        CDialog* dlg = nullptr;
        BOOL created = FALSE;
        if (is7440) {
            auto* d = new C7440LocalConfigDlg(nullptr);
            dlg = d;
            created = d->Create();
        } else {
            auto* d = new C7420LocalConfigDlg(nullptr);
            dlg = d;
            created = d->Create();
        }
        // ASSERT_TRUE needs a function returning void, so Open hands its result over through hwnd
        // instead of returning it.
        ASSERT_TRUE(created);
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
    }
    void UseChip(bool is7440) { Use(is7440 ? "board 7440\n" : "board 7420\n"); }
    const Lines& Reads() const { return m_b7440 ? kRead7440 : kRead7420; }
    // Takes the first list by value, so that a braced list can be passed and extended in place:
    // {"RegisterWrite 0 FFF00009"} followed by Reads() gives the write and then the two block
    // reads of a refresh.
    Lines Then(Lines first, const Lines& more) const {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    }
    // Reads the chip through the API, past the window and its cached values. The tests that
    // compare the log afterwards clear it between this call and the action they check, so this
    // read is not taken for one of the window's.
    DWORD Chip(DWORD offset) {
        U32 status = 0;
        DWORD v = VekRegisterRead(theApp.m_hDevice, offset, &status);
        EXPECT_EQ(status, U32(ApiSuccess));
        return v;
    }
    // CB_GETCURSEL gives -1 (CB_ERR) when no item is selected, which the tests use for a field
    // value that has no item.
    int ComboSel(int id) { return int(::SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
    int ComboCount(int id) { return int(::SendMessageA(Item(id), CB_GETCOUNT, 0, 0)); }
    // CB_SETCURSEL changes the selection without notifying the parent, so CBN_SELCHANGE is sent by
    // hand; without it the window's handler would not run and nothing would be written.
    void Select(int id, int index) {
        ::SendMessageA(Item(id), CB_SETCURSEL, WPARAM(index), 0);
        ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(Item(id)));
        guitest::Pump(20);
    }
    bool Enabled(int id) { return ::IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) { return ::IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
    // Set by Open and read by Reads(); before Open it still says 7420, whatever UseChip was given.
    bool m_b7440 = false;
};

// ------------------------------------------------------------------------------ opening

TEST_F(LocalConfig, OpensWithOneReadPerBlockAndShowsEveryDisplay) {
    for (bool is7440 : {false, true}) {
        SCOPED_TRACE(is7440 ? "7440" : "7420");
        UseChip(is7440);
        // The size shown is the lowest address bit that is set: FFF00000 gives 100000h =
        // 1,048,576, and 80000000 at F0h gives 2,147,483,648.
        Poke(0x00, 0xFFF00000);
        Poke(0xF0, 0x80000000);
        // With the low ten bits dropped this is FFFF8000, whose lowest set bit is 8000h = 32,768.
        Poke(0x10, 0xFFFF83FF); // ROM: bits 9-0 do not count
        // With the low half dropped this is FFFF0000, so the size is 10000h = 65,536.
        Poke(0x1C, 0xFFFFFFFF); // DM: bits 15-0 do not count
        // 2Bh is 0010 1011: the low nibble is the delay B, bit 4 (enable) is clear and bit 5
        // (timer) is set, so the two BREQ checks must come out different.
        Poke(0x14, 0x0000002B); // delay B, BREQ timer resolution
        // The 7420 shows 0Ch as one value, 000000A5; the 7440 splits it into the bytes A5 and 00
        // and the upper word 0000.
        Poke(0x0C, 0x000000A5);
        Open(is7440);
        EXPECT_EQ(RegisterCalls(), Reads());
        EXPECT_EQ(Text(IDC_LC_R00), "FFF00000");
        EXPECT_EQ(Text(IDC_LC_SIZE0), "1,048,576");
        EXPECT_EQ(Text(IDC_LC_SIZE1), "2,147,483,648");
        EXPECT_EQ(Text(IDC_LC_ROM_SIZE), "32,768");
        EXPECT_EQ(Text(IDC_LC_DM_SIZE), "65,536");
        EXPECT_EQ(Text(IDC_LC_DELAY), "B");
        EXPECT_TRUE(Checked(IDC_LC_BREQ_TIMER));
        EXPECT_FALSE(Checked(IDC_LC_BREQ_EN));
        EXPECT_TRUE(Checked(IDC_LC_DSLAVE0)); // 04h resets to 1
        EXPECT_EQ(Text(IDC_LC_O00), "(00h)");
        EXPECT_EQ(Text(IDC_LC_OF8), "(F8h)");
        EXPECT_EQ(ComboCount(IDC_LC_MAP0), 2);
        EXPECT_EQ(ComboCount(IDC_LC_ENCODE1), 3);
        EXPECT_EQ(ComboSel(IDC_LC_MAP0), 0);
        // The limit is the number of hex digits the field can hold: 8 for a register, and below
        // for the 7440 2 for a byte and 4 for a word.
        EXPECT_EQ(::SendMessageA(Item(IDC_LC_R24), EM_GETLIMITTEXT, 0, 0), 8);
        if (is7440) {
            EXPECT_EQ(Text(IDC_LC_R0C), "A5");
            EXPECT_EQ(Text(IDC_LC_R0D), "00");
            EXPECT_EQ(Text(IDC_LC_R0E), "0000");
            EXPECT_EQ(Text(IDC_LC_O0D), "(0Dh)");
            EXPECT_EQ(Text(IDC_LC_OFC), "(FCh)");
            EXPECT_EQ(::SendMessageA(Item(IDC_LC_R0D), EM_GETLIMITTEXT, 0, 0), 2);
            EXPECT_EQ(::SendMessageA(Item(IDC_LC_R0E), EM_GETLIMITTEXT, 0, 0), 4);
        } else {
            EXPECT_EQ(Text(IDC_LC_R0C), "000000A5");
            // The 7420 has no control for FCh, in line with its second read, which ends after F8h.
            EXPECT_EQ(Item(IDC_LC_RFC), nullptr);
        }
        char title[64];
        ::GetWindowTextA(hwnd, title, sizeof title);
        EXPECT_STREQ(title, "Local Configuration Registers");
        EXPECT_EQ(ClippedControls(hwnd), Lines{});
        guitest::Screenshot(hwnd, is7440 ? "regwin_7440_local_config" : "regwin_7420_local_config");

        // Centred once: a refresh leaves a moved window where it is, and reads the two blocks.
        ::SetWindowPos(hwnd, nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        simlog::Clear();
        Click(IDC_LC_REFRESH);
        EXPECT_EQ(RegisterCalls(), Reads());
        RECT r;
        ::GetWindowRect(hwnd, &r);
        EXPECT_EQ(r.left, 3);
        Click(IDCANCEL);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(closed.back(), (Closed{is7440 ? 9 : 3, 2}));
        // Both chips run in one test, so the fixture is taken down and set up by hand to give the
        // next pass a fresh board, log and box list. After the last pass the SetUp here is paired
        // with the TearDown that gtest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(LocalConfig, AFailedReadOpensNoWindow) {
    UseChip(false);
    // The first block still reads well, so Create has to fail even when part of the values has
    // arrived.
    VekSimInjectStatusAfter("RegisterReadAll", 1, ApiFailed, 1); // the second block
    auto* d = new C7420LocalConfigDlg(nullptr);
    EXPECT_FALSE(d->Create());
    // The close is reported although no window came up, with the same pair that a Cancel of the
    // open 7420 window gives.
    EXPECT_EQ(closed, (std::vector<Closed>{{3, 2}}));
}

// ------------------------------------------------------------------ edits, checks, combos

TEST_F(LocalConfig, RangesWithBit0AreWrittenWithBit1Clear) {
    // Bit 1 is dropped when bit 0 is set: FFFFFFF3 ends in 0011 and is written as ...1, FFFFFF07
    // ends in 0111 and is written as ...5. FFF00006 ends in 0110, has bit 0 clear and goes out as
    // typed.
    UseChip(false);
    Open(false);
    struct Case {
        int id;
        DWORD offset;
        const char* text;
        DWORD written;
    } cases[] = {{IDC_LC_R00, 0x00, "FFFFFFF3", 0xFFFFFFF1},
                 {IDC_LC_RF0, 0xF0, "FFFFFF07", 0xFFFFFF05},
                 {IDC_LC_R00, 0x00, "FFF00006", 0xFFF00006}};
    for (const Case& c : cases) {
        simlog::Clear();
        Type(c.id, c.text);
        Leave(IDC_LC_R04);
        // The list is exact, so this also shows that a plain edit writes once and is not followed
        // by a refresh. The two offset texts are enough because the table holds just 0 and F0h.
        EXPECT_EQ(RegisterCalls(),
                  Lines{"RegisterWrite " + std::string(c.offset ? "F0 " : "0 ") + Hex8(c.written)})
            << c.text;
        // The edit must show the value as written, not as typed.
        EXPECT_EQ(Text(c.id), Hex8(c.written));
    }
    // Unchanged: nothing; a failed write: no box of the window, the edit as cached.
    simlog::Clear();
    ::SetFocus(Item(IDC_LC_R20));
    Leave(IDC_LC_R24);
    EXPECT_TRUE(RegisterCalls().empty());
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    // The number of boxes so far; the loop below looks at those the failed write adds. Others may
    // appear, but not the window's own text.
    size_t before = boxes.calls.size();
    Type(IDC_LC_R20, "1234");
    Leave(IDC_LC_R24);
    EXPECT_EQ(Text(IDC_LC_R20), "00000000");
    for (size_t i = before; i < boxes.calls.size(); ++i)
        EXPECT_STRNE(boxes.calls[i].text, "Register write failed");
    Click(IDCANCEL);
}

TEST_F(LocalConfig, MapIntoAndEncodeCombos) {
    for (bool is7440 : {false, true}) {
        SCOPED_TRACE(is7440 ? "7440" : "7420");
        UseChip(is7440);
        // The low nibble A is 1010: bit 0 clear is memory, bits 2-1 are 01 for encode 1, bit 3 is
        // prefetchable.
        Poke(0x00, 0xFFF0000A); // memory, encode 1, prefetchable
        // Bits 2-1 of 6 are 11, which is 3, while the combo has items 0 to 2; the window must
        // leave it without a selection rather than pick a wrong one.
        Poke(0xF0, 0xFFFF0006); // encode 3: no selection
        Open(is7440);
        EXPECT_EQ(ComboSel(IDC_LC_ENCODE0), 1);
        EXPECT_EQ(ComboSel(IDC_LC_ENCODE1), -1);
        EXPECT_TRUE(Enabled(IDC_LC_ENCODE0) && Enabled(IDC_LC_PREFETCH0));

        simlog::Clear();
        // 1010 becomes 1001, so A turns into 9. Encode and prefetch have no use in I/O space and
        // are greyed.
        Select(IDC_LC_MAP0, 1); // "PCI/IO Space": bit 0 set, bit 1 cleared
        EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite 0 FFF00009"}, Reads()));
        EXPECT_FALSE(Enabled(IDC_LC_ENCODE0));
        EXPECT_FALSE(Enabled(IDC_LC_PREFETCH0));
        Select(IDC_LC_MAP0, 0);
        EXPECT_TRUE(Enabled(IDC_LC_ENCODE0) && Enabled(IDC_LC_PREFETCH0));
        // Going back to memory clears bit 0 but does not bring back the old encode: bit 1 was lost
        // on the way to I/O, so the nibble is 8 and not A.
        EXPECT_EQ(Chip(0x00), 0xFFF00008u);

        simlog::Clear();
        // Encode 2 puts 10 into bits 2-1, so the nibble goes from 6 to 4.
        Select(IDC_LC_ENCODE1, 2);
        EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite F0 FFFF0004"}, Reads()));
        EXPECT_EQ(ComboSel(IDC_LC_ENCODE1), 2);

        // A failed write: the 7420 does not refresh (the combo back at the cached item); the
        // 7440 refreshes after space 1's "Encode" and "Map into", not after space 0's "Encode".
        struct Fail {
            int combo, index;
            bool refresh7440;
        } fails[] = {{IDC_LC_ENCODE1, 0, true}, {IDC_LC_ENCODE0, 2, false}, {IDC_LC_MAP1, 1, true}};
        for (const Fail& f : fails) {
            // Each entry picks an item other than the cached one, since the write must be
            // attempted for its failure to show.
            int cached = ComboSel(f.combo);
            VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
            simlog::Clear();
            Select(f.combo, f.index);
            // The failed write is logged too and comes first; what follows it is the refresh, if
            // there is one. The assert below keeps begin() + 1 within the list.
            Lines calls = RegisterCalls();
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(Lines(calls.begin() + 1, calls.end()),
                      is7440 && f.refresh7440 ? Reads() : Lines{})
                << f.combo;
            EXPECT_EQ(ComboSel(f.combo), cached) << f.combo;
        }
        Click(IDCANCEL);
        TearDown();
        SetUp();
    }
}

TEST_F(LocalConfig, AFailedRefreshKeepsTheCombosFilled) {
    UseChip(true);
    Open(true);
    // One failure is enough: the first block read fails, and the combos must keep both their items
    // and their selection.
    VekSimInjectStatus("RegisterReadAll", ApiFailed, 1);
    Click(IDC_LC_REFRESH);
    EXPECT_EQ(ComboCount(IDC_LC_MAP0), 2);
    EXPECT_EQ(ComboCount(IDC_LC_ENCODE1), 3);
    EXPECT_EQ(ComboSel(IDC_LC_MAP0), 0);
    Click(IDCANCEL);
}

TEST_F(LocalConfig, ChecksWriteTheirBitAndRefreshEvenWhenTheWriteFails) {
    UseChip(false);
    // Starts with the BREQ enable bit set, so that the cases cover clearing a bit as well as
    // setting one.
    Poke(0x14, 0x00000010);
    Open(false);
    struct Case {
        int id;
        DWORD offset;
        DWORD mask;
    } cases[] = {{IDC_LC_PREFETCH0, 0x00, 8},  {IDC_LC_DSLAVE0, 0x04, 1},
                 {IDC_LC_BREQ_EN, 0x14, 0x10}, {IDC_LC_BREQ_TIMER, 0x14, 0x20},
                 {IDC_LC_PREFETCH1, 0xF0, 8},  {IDC_LC_DSLAVE1, 0xF4, 1}};
    for (const Case& c : cases) {
        // Read anew for each case because two of them share 14h: the first takes it from 10h to 0,
        // the second from 0 to 20h. The expected value is this one with the case's bit flipped.
        DWORD before = Chip(c.offset);
        simlog::Clear();
        ::SendMessageA(Item(c.id), BM_CLICK, 0, 0);
        guitest::Pump(20);
        // The log writes offsets without leading zeros, so 4 is "4" and 14h is "14".
        std::string off = regwin::FormatHex(c.offset, 1).GetString();
        if (c.offset > 0xF) off = regwin::FormatHex(c.offset, 2).GetString();
        EXPECT_EQ(RegisterCalls(),
                  Then({"RegisterWrite " + off + " " + Hex8(before ^ c.mask)}, Reads()))
            << c.id;
        EXPECT_EQ(Checked(c.id), ((before ^ c.mask) & c.mask) != 0) << c.id;
    }
    // A failing write: the refresh puts the check back at the chip's state.
    bool was = Checked(IDC_LC_BREQ_EN);
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    simlog::Clear();
    ::SendMessageA(Item(IDC_LC_BREQ_EN), BM_CLICK, 0, 0);
    guitest::Pump(20);
    Lines calls = RegisterCalls();
    // The failed write and the two block reads; the assert also guards the begin() + 1 below.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(Lines(calls.begin() + 1, calls.end()), Reads());
    EXPECT_EQ(Checked(IDC_LC_BREQ_EN), was);
    Click(IDCANCEL);
}

TEST_F(LocalConfig, ABadTextInAnyEditBlocksRefreshAndOk) {
    for (bool is7440 : {false, true}) {
        SCOPED_TRACE(is7440 ? "7440" : "7420");
        UseChip(is7440);
        Open(is7440);
        const regwin::ImmediateDesc& desc =
            is7440 ? regwin::k7440LocalConfig : regwin::k7420LocalConfig;
        // One edit per register gives 12 for 00h to 2Ch and 3 for F0h to F8h, 15 in all. The 7440
        // adds FCh and shows 0Ch in three edits instead of one, which makes 18.
        EXPECT_EQ(desc.validateCount, is7440 ? 18 : 15);
        for (int i = 0; i < desc.validateCount; ++i) {
            int id = int(desc.validateOrder[i]);
            // Put back at the end of the pass, so that one edit at a time is bad and each is shown
            // to block the buttons by itself.
            std::string old = Text(id);
            ::SetWindowTextA(Item(id), "x");
            simlog::Clear();
            boxes.calls.clear();
            Click(IDC_LC_REFRESH);
            Click(IDOK);
            EXPECT_TRUE(RegisterCalls().empty()) << id;
            // One box for Refresh and one for OK: the check stops before any register is touched,
            // and the window stays open.
            EXPECT_EQ(Boxes(), (Lines{regwin::kNonHexMessage, regwin::kNonHexMessage})) << id;
            EXPECT_TRUE(::IsWindow(hwnd));
            ::SetWindowTextA(Item(id), old.c_str());
        }
        Click(IDCANCEL);
        TearDown();
        SetUp();
    }
}

TEST_F(LocalConfig, OkReadFailureTexts) {
    for (bool is7440 : {false, true}) {
        UseChip(is7440);
        Open(is7440);
        boxes.calls.clear();
        // OK reads the registers before it closes. The failure applies to one call, so the first
        // OK leaves the window open and the second one, further down, closes it.
        VekSimInjectStatus("RegisterReadAll", ApiFailed, 1);
        Click(IDOK);
        EXPECT_TRUE(::IsWindow(hwnd));
        // Searched for among all the boxes, since the failed read may bring up others; the 7420
        // adds this text and the 7440 does not.
        bool shown = false;
        for (const auto& c : boxes.calls)
            shown |= std::string(c.text) == "Register Read Error!";
        EXPECT_EQ(shown, !is7440);
        Click(IDOK);
        EXPECT_FALSE(::IsWindow(hwnd));
        TearDown();
        SetUp();
    }
}

// ------------------------------------------------------------------------------ 0Ch of the 7440

TEST_F(LocalConfig, The7440FieldsOf0C) {
    UseChip(true);
    Poke(0x0C, 0x12340078);
    Open(true);
    // Each write replaces its own field and keeps the other two as the previous case left them:
    // 12340078 with 9A is 1234009A, with BEEF in the upper word BEEF009A, with 31 in the second
    // byte BEEF319A. The order of the cases is therefore part of the expected values.
    struct Case {
        int id;
        const char* text;
        DWORD written;
    } cases[] = {{IDC_LC_R0C, "9A", 0x1234009A},
                 {IDC_LC_R0E, "BEEF", 0xBEEF009A},
                 {IDC_LC_R0D, "31", 0xBEEF319A}};
    for (const Case& c : cases) {
        simlog::Clear();
        Type(c.id, c.text);
        Leave(IDC_LC_R10);
        EXPECT_EQ(RegisterCalls(), Lines{"RegisterWrite C " + Hex8(c.written)}) << c.text;
    }
    EXPECT_EQ(Chip(0x0C), 0xBEEF319Au);

    // Misc bit 2 in PCI mode: nothing written, the edit back at the cached byte.
    simlog::Clear();
    // 35h differs from the cached 31h in bit 2 alone, which is bit 10 of the whole register.
    Type(IDC_LC_R0D, "35");
    Leave(IDC_LC_R10);
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_EQ(Text(IDC_LC_R0D), "31");

    // A failure: "Register write failed", the field back as cached.
    VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
    boxes.calls.clear();
    Type(IDC_LC_R0E, "0001");
    Leave(IDC_LC_R10);
    ASSERT_FALSE(boxes.calls.empty());
    // The last box is the one to compare, as the access object may show its own first.
    EXPECT_EQ(Boxes().back(), "Register write failed");
    EXPECT_EQ(Text(IDC_LC_R0E), "BEEF");
    simlog::Clear();
    ::SetFocus(Item(IDC_LC_R0E));
    Leave(IDC_LC_R10); // the cache kept BEEF: nothing to write
    EXPECT_TRUE(RegisterCalls().empty());
    Click(IDCANCEL);
}

// The editors are modal: Click does not return until the dialog has ended, so the hook that
// answers it has to be registered first. The hooks post their OK or Cancel rather than send it,
// which lets them return before the dialog closes.
TEST_F(LocalConfig, The7440ArrowEditorsWriteTheirByteOnlyOnAChangedOk) {
    UseChip(true);
    Poke(0x0C, 0x12340078);
    Open(true);
    // Cancel: nothing written, a refresh.
    OnModal("Big/Little Endian Descriptor Register", [](HWND dlg) {
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_EN_BIT0, BN_CLICKED),
                       LPARAM(::GetDlgItem(dlg, IDC_EN_BIT0)));
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_LC_ED0C);
    EXPECT_EQ(RegisterCalls(), Reads());
    // OK unchanged: only the refresh; OK changed: 0Ch with the byte replaced, then a refresh.
    OnModal("Local Miscellaneous Control Register",
            [](HWND dlg) { ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
    simlog::Clear();
    Click(IDC_LC_ED0D);
    EXPECT_EQ(RegisterCalls(), Reads());
    // CheckDlgButton sends no notification, so BN_CLICKED is sent by hand for the editor to take
    // the new state over.
    OnModal("Big/Little Endian Descriptor Register", [](HWND dlg) {
        ::CheckDlgButton(dlg, IDC_EN_BIT0, BST_CHECKED);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_EN_BIT0, BN_CLICKED),
                       LPARAM(::GetDlgItem(dlg, IDC_EN_BIT0)));
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_LC_ED0C);
    // Bit 0 turns 78h into 79h; the upper three bytes of 12340078 must come through unchanged.
    EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite C 12340079"}, Reads()));
    EXPECT_EQ(Text(IDC_LC_R0C), "79");
    // In PCI mode the misc editor's Local Init check snaps back: its OK writes nothing.
    OnModal("Local Miscellaneous Control Register", [](HWND dlg) {
        ::CheckDlgButton(dlg, IDC_LM_BIT2, BST_CHECKED);
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_LM_BIT2, BN_CLICKED),
                       LPARAM(::GetDlgItem(dlg, IDC_LM_BIT2)));
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_LC_ED0D);
    EXPECT_EQ(RegisterCalls(), Reads());
    Click(IDCANCEL);
}

// ------------------------------------------------------------------------------ live editors

struct EditorButton {
    int button;
    // Handed to OnModal to find the dialog, so it has to match the caption, including the trailing
    // space in the 7440's first entry.
    const char* title;
    DWORD offset;
    // Compared as a whole with the last box; the texts differ between editors in the space before
    // the parentheses.
    const char* failure;
    // Whether the editor is still open after its write has failed; false for the 7420's endian
    // editor alone.
    bool stays;
    // Name of the screenshot without its prefix; null takes none.
    const char* shot;
};
const EditorButton k7420Editors[] = {
    {IDC_LC_ED08, "Mode / Arbitration", 0x08, "VekRegisterWrite() FAILED", true, "mode_arb_7420"},
    {IDC_LC_ED0C, "Big/Little Endian Descriptor Register", 0x0C, "VekRegisterWrite () FAILED",
     false, "endian_desc"},
    {IDC_LC_ED18, "Region 0 Descriptor", 0x18, "VekRegisterWrite () FAILED", true, "region0_desc"},
    {IDC_LC_ED28, "DM PCI Remap Register", 0x28, "VekRegisterWrite () FAILED", true, "dm_remap"},
    {IDC_LC_ED2C, "DM Config/IO", 0x2C, "VekRegisterWrite() FAILED", true, "dm_config"},
    {IDC_LC_EDF8, "Region 1 Descriptor", 0xF8, "VekRegisterWrite () FAILED", true, "region1_desc"},
};
// The 0Ch and 0Dh editors are not listed, because on this chip an OK without a change writes
// nothing, while the test below expects a write.
const EditorButton k7440Editors[] = {
    {IDC_LC_ED08, "Mode / Arbitration Registers ", 0x08, "VekRegisterWrite() FAILED", true,
     "mode_arb_7440"},
    {IDC_LC_ED18, "Region 0 Descriptor", 0x18, "VekRegisterWrite () FAILED", true, nullptr},
    {IDC_LC_ED28, "DM PCI Remap Register", 0x28, "VekRegisterWrite () FAILED", true,
     "dm_remap_7440"},
    {IDC_LC_ED2C, "DM Config/IO", 0x2C, "VekRegisterWrite() FAILED", true, nullptr},
    {IDC_LC_EDF8, "Region 1 Descriptor", 0xF8, "VekRegisterWrite () FAILED", true, nullptr},
};

// Same digits as in the access log: 8 gives "8", F8h gives "F8".
std::string OffsetText(DWORD offset) {
    return regwin::FormatHex(offset, offset > 0xF ? 2 : 1).GetString();
}

TEST_F(LocalConfig, EveryEditorWritesItsRegisterOnceOnOkAndNothingOnCancel) {
    for (bool is7440 : {false, true}) {
        SCOPED_TRACE(is7440 ? "7440" : "7420");
        UseChip(is7440);
        Poke(0x18, 0x00000003);
        Open(is7440);
        const EditorButton* first = is7440 ? k7440Editors : k7420Editors;
        size_t count = is7440 ? std::size(k7440Editors) : std::size(k7420Editors);
        for (const EditorButton* e = first; e != first + count; ++e) {
            SCOPED_TRACE(e->title);
            // The editors write on an OK even when nothing was changed. The value must then come
            // back bit for bit, which shows that an editor loses nothing between loading its
            // controls and composing the register.
            DWORD value = Chip(e->offset);
            // Cancel: only the refresh.
            OnModal(e->title, [](HWND dlg) {
                ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
            simlog::Clear();
            Click(e->button);
            EXPECT_EQ(RegisterCalls(), Reads());
            // OK: the register once (as composed from the value), then the refresh.
            bool seen = false;
            // Captures by reference, which works because the hook runs inside the Click below,
            // while these locals are still alive.
            OnModal(e->title, [&](HWND dlg) {
                seen = true;
                EXPECT_EQ(ClippedControls(dlg), Lines{});
                if (e->shot) guitest::Screenshot(dlg, (std::string("regwin_") + e->shot).c_str());
                ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            });
            simlog::Clear();
            Click(e->button);
            EXPECT_TRUE(seen);
            EXPECT_EQ(
                RegisterCalls(),
                Then({"RegisterWrite " + OffsetText(e->offset) + " " + Hex8(value)}, Reads()));

            // A failure: the access object's box, then the editor's text; stays or closes.
            bool stillOpen = false;
            boxes.calls.clear();
            OnModal(e->title, [&](HWND dlg) {
                // Injected once the dialog is up, so that the failure meets the write made by its
                // OK. That OK is sent, not posted, because the next line needs its outcome.
                VekSimInjectStatus("RegisterWrite", ApiFailed, 1);
                ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                // An editor that has ended may still own a window while this hook runs, so being
                // visible is asked for as well.
                stillOpen = ::IsWindow(dlg) && ::IsWindowVisible(dlg);
                // An editor that stays needs a Cancel, or its modal loop would go on and Click
                // would not return.
                if (stillOpen) ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
            Click(e->button);
            EXPECT_EQ(stillOpen, e->stays);
            ASSERT_GE(boxes.calls.size(), 2u);
            EXPECT_EQ(Boxes().back(), e->failure);
        }
        Click(IDCANCEL);
        TearDown();
        SetUp();
    }
}

TEST_F(LocalConfig, Region0StatusBitCannotChangeLive) {
    UseChip(false);
    Poke(0x18, 0x00000003);
    Open(false);
    bool flat = false;
    // Starts at the opposite of the expected state, as flat does, so the test fails if the hook
    // never runs.
    UINT after = BST_CHECKED;
    OnModal("Region 0 Descriptor", [&](HWND dlg) {
        HWND check = ::GetDlgItem(dlg, IDC_R0_EXTRA_LONG);
        flat = (::GetWindowLongA(check, GWL_STYLE) & BS_FLAT) != 0;
        ::SendMessageA(check, BM_CLICK, 0, 0);
        after = ::IsDlgButtonChecked(dlg, IDC_R0_EXTRA_LONG);
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_LC_ED18);
    EXPECT_TRUE(flat);
    EXPECT_EQ(after, UINT(BST_UNCHECKED));
    // The click left no trace: OK writes back the 3 that was poked.
    EXPECT_EQ(RegisterCalls(), Then({"RegisterWrite 18 00000003"}, Reads()));
    Click(IDCANCEL);
}

// Centred over the button that opened it, except the 7440's mode/arbitration editor.
TEST_F(LocalConfig, EditorsAreCentredOverTheirButtonExceptThe7440ModeArbitration) {
    for (bool is7440 : {false, true}) {
        UseChip(is7440);
        Open(is7440);
        RECT button, editor{};
        ::GetWindowRect(Item(IDC_LC_ED08), &button);
        OnModal(is7440 ? "Mode / Arbitration Registers " : "Mode / Arbitration", [&](HWND dlg) {
            ::GetWindowRect(dlg, &editor);
            ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        Click(IDC_LC_ED08);
        int dx = (editor.left + editor.right) / 2 - (button.left + button.right) / 2;
        int dy = (editor.top + editor.bottom) / 2 - (button.top + button.bottom) / 2;
        // Halving an odd sum drops half a pixel, for the button as for the editor, so a small
        // difference still counts as centred.
        bool centred = std::abs(dx) <= 2 && std::abs(dy) <= 2;
        EXPECT_EQ(centred, !is7440) << dx << "," << dy;
        Click(IDCANCEL);
        TearDown();
        SetUp();
    }
}

// ------------------------------------------------------------------------- over the serial link

class LocalConfigSerial : public regtest::SerialRegWindow {
protected:
    // Connect and SetBoard come before this, as the window reads its values while it is created.
    // These tests look at the board's own registers through Board() instead of the access log.
    template <class Dlg> void Open() {
        auto* dlg = new Dlg(nullptr);
        ASSERT_TRUE(dlg->Create());
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
    }
};

// Over the serial link every offset checked here is 80h higher: 00h is shown as 80h, F0h as 170h,
// and a value typed for 24h arrives at A4h.
TEST_F(LocalConfigSerial, The7420ShowsLocalOffsetsAndWritesThere) {
    Connect("7420");
    SetBoard(0x98, 0x00000043); // 18h
    Open<C7420LocalConfigDlg>();
    EXPECT_EQ(Text(IDC_LC_O00), "(80h)");
    EXPECT_EQ(Text(IDC_LC_O2C), "(ACh)");
    EXPECT_EQ(Text(IDC_LC_OF0), "(170h)");
    EXPECT_EQ(Text(IDC_LC_OF8), "(178h)");
    EXPECT_EQ(Text(IDC_LC_R18), "00000043");
    guitest::Screenshot(hwnd, "regwin_7420_local_config_serial");
    Type(IDC_LC_R24, "12345678");
    Leave(IDC_LC_R28);
    EXPECT_EQ(Board(0xA4), 0x12345678u);
    Type(IDC_LC_RF4, "00000101");
    Leave(IDC_LC_RF8);
    EXPECT_EQ(Board(0x174), 0x00000101u);
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
}

// The same bit that is refused in PCI mode is accepted here. 04 in the second byte of 0Ch is
// 00000400 in the register at 8Ch.
TEST_F(LocalConfigSerial, The7440WritesMiscBit2OverTheSerialLink) {
    Connect("7440");
    SetBoard(0x8C, 0x00000000);
    Open<C7440LocalConfigDlg>();
    EXPECT_EQ(Text(IDC_LC_O0D), "(8Dh)");
    EXPECT_EQ(Text(IDC_LC_O0E), "(8Eh)");
    EXPECT_EQ(Text(IDC_LC_OFC), "(17Ch)");
    guitest::Screenshot(hwnd, "regwin_7440_local_config_serial");
    Type(IDC_LC_R0D, "04"); // Local Init done: written only from the board's side
    Leave(IDC_LC_R10);
    EXPECT_EQ(Board(0x8C), 0x00000400u);
    // Reads the board again, so the 04 below comes from the register and not from the text just
    // typed.
    Click(IDC_LC_REFRESH);
    EXPECT_EQ(Text(IDC_LC_R0D), "04");
    Type(IDC_LC_RFC, "0000ABCD");
    Leave(IDC_LC_R10);
    EXPECT_EQ(Board(0x17C), 0x0000ABCDu);
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDCANCEL);
}

} // namespace

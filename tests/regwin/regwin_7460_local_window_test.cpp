// The 7460 Local Configuration and Chip Select windows as a user drives them on the simulated
// 7460 (what reaches the chip is read from the simulator's log), opened from the frame's menu
// and toolbar; and the 7460 bus region and run-time editors: their layout, what they show and
// what OK, Close and Cancel hand back.
#include "FrameFixture.h"
#include "RegWindowFixture.h"

#include "C7460BusRegionDlg.h"
#include "C7460ChipSelectDlg.h"
#include "C7460LocalConfigDlg.h"
#include "C7460RuntimeEditors.h"

#include <type_traits>

namespace {

using namespace regtest;

std::string ItemOf(HWND dlg, int id) {
    return guitest::ItemText(dlg, id);
}
// Only BST_CHECKED counts, so an unchecked or indeterminate button reads as false.
bool Checked(HWND dlg, int id) {
    return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED;
}

// Runs the editor on the value (the bus region editor as kind 2): the modal result, and the
// value it holds afterwards.
template <class Dlg> INT_PTR RunEditor(DWORD value, DWORD* out) {
    Dlg dlg(nullptr);
    INT_PTR r;
    // The bus region editor's EditValue takes a kind before the value and the others take the
    // value alone. With a plain if, both calls would have to compile for every Dlg; if constexpr
    // drops the one that does not fit.
    if constexpr (std::is_same_v<Dlg, C7460BusRegionDlg>)
        r = dlg.EditValue(2, value);
    else
        r = dlg.EditValue(value);
    *out = dlg.m_dwValue;
    // The value was copied out above because dlg, and m_dwValue with it, ends at this return.
    return r;
}

using Editors = RegWindow;

// Runs each editor twice through RunEditor: once with all bits set and OK, once with a click and
// Cancel. Each handler is registered with OnModal before the run, because EditValue does not
// return until the dialog has closed.
TEST_F(Editors, EachShowsItsValueUnclippedAndHandsBackOnlyOnOk) {
    struct Case {
        const char* title;
        const char* shot;
        std::function<INT_PTR(DWORD, DWORD*)> run; // the modal result; the value after it
    } cases[] = {
        {"Local Space 2 Bus Region Descriptor", "regwin_7460_bus_region",
         RunEditor<C7460BusRegionDlg>},
        {"Interrupt Control/Status", "regwin_7460_int_ctrl_status",
         RunEditor<C7460IntCtrlStatusDlg>},
        {"PCI Target Response, Serial EEPROM, and Initialization Control",
         "regwin_7460_target_response", RunEditor<C7460TargetResponseDlg>},
        {"General Purpose I/O Control", "regwin_7460_gpio_ctrl", RunEditor<C7460GpioCtrlDlg>},
    };
    for (const Case& c : cases) {
        // OK with nothing changed hands back the value whole.
        Lines clipped = {"not shown"};
        // The handler works through references to locals of the loop body, which is sound because
        // the dialog opens and closes inside c.run below. PressOk comes last, since the controls
        // cannot be measured or captured once the dialog is gone.
        OnModal(c.title, [&](HWND h) {
            clipped = ClippedControls(h);
            guitest::Screenshot(h, c.shot);
            PressOk(h);
        });
        DWORD out = 0;
        // All bits set means that a bit the editor has no control for, or drops while putting the
        // value together, would come back as 0 in out.
        EXPECT_EQ(c.run(0xFFFFFFFF, &out), IDOK) << c.title;
        EXPECT_EQ(out, 0xFFFFFFFFu) << c.title;
        // The list starts out as "not shown", so this also fails if the handler never ran.
        EXPECT_EQ(clipped, Lines{}) << c.title;
        // Cancel after a click hands back nothing.
        OnModal(c.title, [&](HWND h) {
            // With no starting control, this finds the first control that has a tab stop,
            // whichever editor is open.
            HWND first = ::GetNextDlgTabItem(h, nullptr, FALSE);
            ::SendMessageA(first, BM_CLICK, 0, 0);
            PressCancel(h);
        });
        // The click before Cancel makes sure there is something to discard. Only the modal result
        // is compared here; out is not looked at.
        EXPECT_EQ(c.run(0x12345678, &out), IDCANCEL) << c.title;
    }
    EXPECT_TRUE(Boxes().empty());
}

// The value 00C007C0h has 11 in bits 23:22, a width that none of the three radios stands for, and
// 11111 in bits 10:6, which is NRAD 1Fh. The first half checks that both survive an unrelated
// click; the second half checks how a bad and an empty entry are refused.
TEST_F(Editors, BusRegionShowsLowerCaseAndKeepsWidthThree) {
    std::string nrad;
    // Starts as true so that the EXPECT_FALSE below fails if the handler never runs.
    bool anyWidth = true;
    LONG style = 0;
    int limit = 0;
    // Kind 0 gives the title "Local Space 0 ...". Everything is read inside the handler and
    // compared after EditValue returns, as the controls no longer exist by then.
    OnModal("Local Space 0 Bus Region Descriptor", [&](HWND h) {
        nrad = ItemOf(h, IDC_BR6_NRAD);
        anyWidth = Checked(h, IDC_BR6_WIDTH8) || Checked(h, IDC_BR6_WIDTH16) ||
                   Checked(h, IDC_BR6_WIDTH32);
        style = ::GetWindowLongA(::GetDlgItem(h, IDC_BR6_NRAD), GWL_STYLE);
        limit = int(::SendDlgItemMessageA(h, IDC_BR6_NRAD, EM_GETLIMITTEXT, 0, 0));
        ::SendDlgItemMessageA(h, IDC_BR6_BURST, BM_CLICK, 0, 0);
        PressOk(h);
    });
    C7460BusRegionDlg dlg(nullptr);
    ASSERT_EQ(dlg.EditValue(0, 0x00C007C0), IDOK);
    EXPECT_EQ(nrad, "1f");
    // Width 3 is shown as no radio checked, not as the nearest valid width.
    EXPECT_FALSE(anyWidth);
    EXPECT_EQ(style & ES_UPPERCASE, 0);
    EXPECT_EQ(limit, 2);
    // The burst click sets bit 0 alone: 7C0h becomes 7C1h, and C00000h, the width nobody clicked,
    // is kept.
    EXPECT_EQ(dlg.m_dwValue, 0x00C007C1u);

    // A bad entry: the message, the focus in the field with its text selected, still open.
    HWND focus = nullptr;
    DWORD sel = 0;
    bool open = false;
    // Kind 4 selects the Expansion ROM title. OK is sent twice as WM_COMMAND, first with "g" and
    // then with an empty field. Neither may close the dialog, so PressCancel is what ends the
    // modal run.
    OnModal("Expansion ROM Bus Region Descriptor", [&](HWND h) {
        ::SetDlgItemTextA(h, IDC_BR6_NWAD, "g");
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Lets messages that the refused OK may have posted be handled before focus and selection
        // are read.
        guitest::Pump(50);
        focus = ::GetFocus();
        // EM_GETSEL returns the start of the selection in the low word and its end in the high
        // word.
        sel = DWORD(::SendDlgItemMessageA(h, IDC_BR6_NWAD, EM_GETSEL, 0, 0));
        open = ::IsWindowVisible(h) != FALSE;
        ::SetDlgItemTextA(h, IDC_BR6_NWAD, "");
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); // empty: silent
        guitest::Pump(50);
        PressCancel(h);
    });
    C7460BusRegionDlg bad(nullptr);
    // IDCANCEL also shows that the OK on the empty field did not close the dialog: had it done so,
    // the result would be IDOK.
    EXPECT_EQ(bad.EditValue(4, 0), IDCANCEL);
    // Exactly one message for two refused OKs: "g" brings it up, the empty field does not.
    EXPECT_EQ(Boxes(), Lines{regwin::kNonHexMessage});
    EXPECT_TRUE(open);
    // Start 0 and end 1 cover the one character "g".
    EXPECT_EQ(sel, MAKELONG(0, 1));
    EXPECT_NE(focus, nullptr);
}

// The value 3000h has both bits 13:12 set. The editor shows that 3 on the "both" radio, keeps it
// while other fields change, and replaces it only when a radio of that group is clicked.
TEST_F(Editors, TargetResponseBarEnableThreeStaysUntilClicked) {
    bool both = false;
    OnModal("PCI Target Response, Serial EEPROM, and Initialization Control", [&](HWND h) {
        both = Checked(h, IDC_TR6_BAR_BOTH);
        ::SendDlgItemMessageA(h, IDC_TR6_DELAY16, BM_CLICK, 0, 0);
        PressOk(h);
    });
    C7460TargetResponseDlg dlg(nullptr);
    ASSERT_EQ(dlg.EditValue(0x00003000), IDOK);
    EXPECT_TRUE(both);
    // The DELAY16 click sets bits 11:10 (C00h), and the untouched 3000h stays: 3000h + C00h =
    // 3C00h.
    EXPECT_EQ(dlg.m_dwValue, 0x00003C00u);

    // The IO radio is clicked first so that the selection moves away and the click on "both" is a
    // real change.
    OnModal("PCI Target Response, Serial EEPROM, and Initialization Control", [&](HWND h) {
        ::SendDlgItemMessageA(h, IDC_TR6_BAR_IO, BM_CLICK, 0, 0);
        ::SendDlgItemMessageA(h, IDC_TR6_BAR_BOTH, BM_CLICK, 0, 0);
        PressOk(h);
    });
    C7460TargetResponseDlg clicked(nullptr);
    ASSERT_EQ(clicked.EditValue(0x00003000), IDOK);
    // Once clicked, "both" is stored as 0 and not as 3, so the same radio stands for two field
    // values and only the untouched one is kept as it was.
    EXPECT_EQ(clicked.m_dwValue, 0x00000000u);
}

// The two hidden register editors only display. Their OK button reads "Close", and although it
// ends the dialog with IDOK, m_dwValue must still be the value passed in.
TEST_F(Editors, HiddenRegistersShowTheirFieldsAndCloseReturnsNothing) {
    std::vector<std::string> shown;
    // Shared by both dialogs and only ever turned false, so the single check at the end covers
    // every field of both.
    bool readOnly = true;
    std::string close;
    auto look = [&](const char* shot, std::vector<int> fields) {
        // shot and fields are captured by value because they are parameters of look, which has
        // returned by the time the dialog calls the handler. The results are captured by reference
        // and outlive both dialogs.
        return [&, shot, fields](HWND h) {
            EXPECT_EQ(ClippedControls(h), Lines{}) << shot;
            guitest::Screenshot(h, shot);
            // The same vector serves both dialogs, so the fields of the first must be dropped
            // before the second fills it.
            shown.clear();
            for (int id : fields) {
                shown.push_back(ItemOf(h, id));
                readOnly =
                    readOnly && (::GetWindowLongA(::GetDlgItem(h, id), GWL_STYLE) & ES_READONLY);
            }
            close = ItemOf(h, IDOK);
            ::SetDlgItemTextA(h, fields[0], "zz");
            // The first field now holds "zz", which is not hex. The dialog must still close with
            // IDOK and without a message, so its text is not taken as input.
            PressOk(h);
        };
    };
    OnModal("Hidden Register 1",
            look("regwin_7460_hidden_reg1", {IDC_HR6_D0_CONSUMED, IDC_HR6_D3_CONSUMED,
                                             IDC_HR6_D0_DISSIPATED, IDC_HR6_D3_DISSIPATED}));
    C7460HiddenReg1Dlg one(nullptr);
    EXPECT_EQ(one.EditValue(0xAB0C00F1), IDOK);
    // AB0C00F1h is shown byte by byte from the lowest: F1h, 00h, 0Ch, ABh. The texts are in lower
    // case without leading zeros, hence "0" and "c".
    EXPECT_EQ(shown, (Lines{"f1", "0", "c", "ab"}));
    EXPECT_EQ(one.m_dwValue, 0xAB0C00F1u);
    EXPECT_EQ(close, "Close");

    OnModal("Hidden Register 2", look("regwin_7460_hidden_reg2", {IDC_HR6_SCALE0, IDC_HR6_SCALE3,
                                                                  IDC_HR6_SCALE4, IDC_HR6_SCALE7}));
    C7460HiddenReg2Dlg two(nullptr);
    EXPECT_EQ(two.EditValue(0x000000E4), IDOK);
    // E4h is 11 10 01 00 in binary, so the two-bit fields from the lowest up are 0, 1, 2 and 3.
    // Four different values reveal any swapped pair.
    EXPECT_EQ(shown, (Lines{"0", "1", "2", "3"}));
    EXPECT_EQ(two.m_dwValue, 0x000000E4u);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(Boxes().empty());
}

// ---------------------------------------------------------------------------- Chip Select

constexpr const char* kBus7460 = "board 7460\n";

using ChipSelect = OpenedWindow<C7460ChipSelectDlg>;

// The registers are poked before Open, so the one block read has to deliver both the texts and the
// checks. The two poked values differ in bit 0, and each check must follow that bit alone.
TEST_F(ChipSelect, OpensWithOneReadTheChecksFromBitZeroAndNothingClipped) {
    Use(kBus7460);
    Poke(0x40, 0x00012001);
    // Every bit except bit 0 is set, so a check that tested the whole value for non-zero would
    // wrongly be on.
    Poke(0x48, 0xFFFFFFFE);
    Open();
    // The block starts at 3Ch and is 10h bytes long: the four dwords 3Ch, 40h, 44h and 48h.
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterReadAll 3C 10"});
    EXPECT_EQ(WindowTitle(hwnd), "Chip Select Registers");
    EXPECT_EQ(Text(IDC_CS6_R3C), "00000000");
    EXPECT_EQ(Text(IDC_CS6_R40), "00012001");
    EXPECT_EQ(Text(IDC_CS6_R48), "FFFFFFFE");
    EXPECT_FALSE(Checked(hwnd, IDC_CS6_CS0_ENABLE));
    EXPECT_TRUE(Checked(hwnd, IDC_CS6_CS1_ENABLE));
    EXPECT_FALSE(Checked(hwnd, IDC_CS6_CS3_ENABLE));
    for (int id : {IDC_CS6_R3C, IDC_CS6_R40, IDC_CS6_R44, IDC_CS6_R48})
        EXPECT_EQ(::SendMessageA(Item(id), EM_GETLIMITTEXT, 0, 0), 8) << id;
    EXPECT_EQ(ItemOf(hwnd, IDC_CS6_APPLY), "&Apply");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Shot("regwin_7460_chip_select");
    Click(IDOK); // nothing changed: nothing written
    // The one call is still the block read from opening.
    EXPECT_TRUE(RegisterCalls().size() == 1);
    // The window reports its type, 29, and the reason it closed: 1 after OK, while the Cancel
    // paths in the tests below report 2.
    EXPECT_EQ(closed, (std::vector<Closed>{{29, 1}}));
}

// Follows edits from the controls to the chip: a check writes bit 0 into its edit, an edit that is
// left updates its check, and only Apply writes. Whether a register changed is decided by its
// value, not by whether it was touched.
TEST_F(ChipSelect, ChecksAndEditsWriteNothingUntilApplyThenOnlyTheChangedInOrder) {
    Use(kBus7460);
    Poke(0x44, 0x12345670);
    Open();
    // Drops the block read from opening, so that what is logged from here on comes from the edits
    // and Apply.
    simlog::Clear();
    ::SendMessageA(Item(IDC_CS6_CS2_ENABLE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    // The click changes bit 0 of the text only: 12345670 becomes 12345671.
    EXPECT_EQ(Text(IDC_CS6_R44), "12345671");
    Type(IDC_CS6_R3C, "a0000001"); // lower case typed
    Leave(IDC_CS6_R40);
    EXPECT_TRUE(Checked(hwnd, IDC_CS6_CS0_ENABLE));
    Type(IDC_CS6_R44, "12345670"); // back to the chip's value: bit 0 clear again
    Leave(IDC_CS6_R48);
    EXPECT_FALSE(Checked(hwnd, IDC_CS6_CS2_ENABLE));
    EXPECT_TRUE(RegisterCalls().empty());
    Type(IDC_CS6_R48, "00000100");
    Click(IDC_CS6_APPLY);
    // 44h is absent because its text went back to the chip's value. The others go in offset order,
    // and each write is followed by a read of the same register before the next write.
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterWrite 3C A0000001", "RegisterRead 3C = A0000001",
                                      "RegisterWrite 48 00000100", "RegisterRead 48 = 00000100"}));
    EXPECT_EQ(Text(IDC_CS6_R3C), "A0000001"); // shown again from the cache
    EXPECT_TRUE(::IsWindow(hwnd));

    // Enter is Cancel: with an edit pending it asks; Cancel keeps the window, No closes it.
    simlog::Clear();
    Type(IDC_CS6_R40, "1");
    // The answer has to be set before Enter is pressed, because the question is asked while
    // PressEnter is running.
    boxes.Answer(IDCANCEL);
    PressEnter(IDC_CS6_R40);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(Text(IDC_CS6_R40), "1");
    boxes.Answer(IDNO);
    PressEnter(IDC_CS6_R40);
    EXPECT_EQ(Boxes(), (Lines{regwin::kModifiedQuestion, regwin::kModifiedQuestion}));
    EXPECT_FALSE(::IsWindow(hwnd));
    // Neither answer may write: Cancel returns to the edit and No discards it.
    EXPECT_TRUE(RegisterCalls().empty());
    EXPECT_EQ(closed, (std::vector<Closed>{{29, 2}}));
}

// ------------------------------------------------------------------- Local Configuration

using LocalConfig = OpenedWindow<C7460LocalConfigDlg>;

// Opens every editor from its button and cancels it. Each must take its value from the edit beside
// it, be owned by and centred on the window, and leave the window enabled afterwards with no
// further register access.
TEST_F(LocalConfig, OpensWithOneReadAndEveryEditorFromItsButtonOwnedByTheWindow) {
    Use(kBus7460);
    Poke(0x08, 0xFFFF0007); // a reserved type: no radio in the address-space editor
    Poke(0x30, 0x00C007C0); // width 3, NRAD 1Fh
    Open();
    // 3Ch bytes from offset 0 are the fifteen dwords 00h to 38h. The chip select registers begin
    // right after them and are not read here.
    EXPECT_EQ(RegisterCalls(), Lines{"RegisterReadAll 0 3C"});
    EXPECT_EQ(WindowTitle(hwnd), "Local Configuration Registers");
    EXPECT_EQ(Text(IDC_L6_R00), "FFFF0000");
    EXPECT_EQ(Text(IDC_L6_R18), "01000001");
    EXPECT_EQ(Text(IDC_L6_R30), "00C007C0");
    for (int id : {IDC_L6_S0_ENABLE, IDC_L6_S1_ENABLE, IDC_L6_S2_ENABLE, IDC_L6_S3_ENABLE})
        EXPECT_TRUE(Checked(hwnd, id)) << id; // the board's remaps have bit 0 set
    EXPECT_EQ(::SendMessageA(Item(IDC_L6_R38), EM_GETLIMITTEXT, 0, 0), 8);
    EXPECT_NE(::GetWindowLongA(Item(IDC_L6_R00), GWL_STYLE) & ES_UPPERCASE, 0);
    EXPECT_EQ(ItemOf(hwnd, IDC_L6_APPLY), "A&pply");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    Shot("regwin_7460_local_config");

    // The address editors show bits 31:4 of the edit in IDC_ASP_ADDRESS, so FFFF0000h appears as
    // the seven digits FFFF000.
    struct Editor {
        int button;
        const char* title;
        int field; // a field of the editor and what it shows of the edit's value
        const char* shown;
        const char* shot;
    } editors[] = {
        {IDC_L6_D00, "Local Space 0 Range Register", IDC_ASP_ADDRESS, "FFFF000", nullptr},
        {IDC_L6_D04, "Local Space 1 Range Register", IDC_ASP_ADDRESS, "FFFF000", nullptr},
        {IDC_L6_D08, "Local Space 2 Range Register", IDC_ASP_CAPTION, "Local Space 2 Range",
         "regwin_7460_addr_space"},
        {IDC_L6_D0C, "Local Space 3 Range Register", IDC_ASP_CAPTION, "Local Space 3 Range",
         nullptr},
        {IDC_L6_D28, "Local Space 0 Bus Region Descriptor", IDC_BR6_NRAD, "0", nullptr},
        {IDC_L6_D2C, "Local Space 1 Bus Region Descriptor", IDC_BR6_NRAD, "0", nullptr},
        {IDC_L6_D30, "Local Space 2 Bus Region Descriptor", IDC_BR6_NRAD, "1f",
         "regwin_7460_bus_region_in_window"},
        {IDC_L6_D34, "Local Space 3 Bus Region Descriptor", IDC_BR6_NRAD, "0", nullptr},
        {IDC_L6_D38, "Expansion ROM Bus Region Descriptor", IDC_BR6_NRAD, "0", nullptr},
    };
    // Taken once before the loop, since the window does not move while the editors open and close
    // over it.
    RECT win{};
    ::GetWindowRect(hwnd, &win);
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.title);
        std::string shown;
        HWND owner = nullptr;
        RECT ed{};
        bool anyRadio = true;
        // EditWith clicks the button, runs the handler on the dialog with that title, and returns
        // whether the window was disabled meanwhile.
        bool disabled = EditWith(e.button, e.title, [&](HWND h) {
            EXPECT_EQ(ClippedControls(h), Lines{});
            shown = ItemOf(h, e.field);
            owner = ::GetWindow(h, GW_OWNER);
            ::GetWindowRect(h, &ed);
            // Computed for each editor but checked only for the Local Space 2 Range, since these
            // radios belong to the address-space editor.
            anyRadio = Checked(h, IDC_ASP_PCI32) || Checked(h, IDC_ASP_BELOW_1MB) ||
                       Checked(h, IDC_ASP_PCI64);
            if (e.shot) guitest::Screenshot(h, e.shot);
            PressCancel(h);
        });
        EXPECT_TRUE(disabled); // the window's Cancel cannot be clicked meanwhile
        EXPECT_EQ(owner, hwnd);
        EXPECT_EQ(shown, e.shown);
        // The edit holds FFFF0007h, whose low bits 0111 put 11 in bits 2:1, a type without a
        // radio.
        if (e.button == IDC_L6_D08) {
            EXPECT_FALSE(anyRadio); // bits 2:1 = 11
        }
        // left + right is twice the horizontal centre, so a difference of 2 allows the centres to
        // be one pixel apart without any rounding from a division. The next line does the same
        // vertically.
        EXPECT_LE(std::abs((ed.left + ed.right) - (win.left + win.right)), 2);
        EXPECT_LE(std::abs((ed.top + ed.bottom) - (win.top + win.bottom)), 2);
        EXPECT_TRUE(::IsWindowEnabled(hwnd));
    }
    EXPECT_EQ(Text(IDC_L6_R08), "FFFF0007"); // Cancel changed nothing
    EXPECT_EQ(RegisterCalls().size(), 1u);   // editors read and write nothing
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{28, 2}}));
}

// Takes values from two editors and one check into the edits, then applies them together. The log
// must stay empty until Apply, because an editor's OK only changes the text in the window.
TEST_F(LocalConfig, EditorsValuesGoIntoTheirEditsAndReachTheChipAtApply) {
    Use(kBus7460);
    Open();
    simlog::Clear();
    EditWith(IDC_L6_D08, "Local Space 2 Range Register", [&](HWND ed) {
        ::SendDlgItemMessageA(ed, IDC_ASP_MEMORY_SPACE, BM_CLICK, 0, 0);
        ::SetDlgItemTextA(ed, IDC_ASP_ADDRESS, "FFF8000");
        PressOk(ed);
    });
    // The seven address digits fill bits 31:4, so FFF8000 becomes FFF80000h; the low digit is 1
    // after the click on the memory space control.
    EXPECT_EQ(Text(IDC_L6_R08), "FFF80001");
    EditWith(IDC_L6_D38, "Expansion ROM Bus Region Descriptor", [&](HWND ed) {
        ::SendDlgItemMessageA(ed, IDC_BR6_WIDTH32, BM_CLICK, 0, 0);
        ::SetDlgItemTextA(ed, IDC_BR6_NRAD, "1f");
        PressOk(ed);
    });
    // The 32-bit width puts 10 in bits 23:22 (800000h) and NRAD 1Fh shifted left by 6 is 7C0h;
    // together they make 008007C0h.
    EXPECT_EQ(Text(IDC_L6_R38), "008007C0");
    // Ticking "S3 Enable" off changes bit 0 of 20h only.
    ::SendMessageA(Item(IDC_L6_S3_ENABLE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_EQ(Text(IDC_L6_R20), "03000000");
    EXPECT_TRUE(RegisterCalls().empty());
    Click(IDC_L6_APPLY);
    // The edits were made in the order 08h, 38h, 20h, but the writes go by offset.
    EXPECT_EQ(RegisterCalls(), (Lines{"RegisterWrite 8 FFF80001", "RegisterRead 8 = FFF80001",
                                      "RegisterWrite 20 03000000", "RegisterRead 20 = 03000000",
                                      "RegisterWrite 38 008007C0", "RegisterRead 38 = 008007C0"}));
    // Refresh after an edit discards it; Enter with nothing pending closes without asking.
    Type(IDC_L6_R24, "5");
    Click(IDC_L6_REFRESH);
    EXPECT_EQ(Text(IDC_L6_R24), "00000000");
    // Refresh reads the chip again, and the applied 20h is 03000000h there. Bit 0 is clear, so the
    // check stays off while the unapplied edit of 24h is lost.
    EXPECT_FALSE(Checked(hwnd, IDC_L6_S3_ENABLE));
    PressEnter(IDC_L6_R24);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(closed, (std::vector<Closed>{{28, 2}}));
}

// ------------------------------------------------------------------------ both windows

TEST_F(RegWindow, FailuresShowEachWindowsTexts) {
    // One row per window: how to make it, an edit to change, its buttons, its type for the frame,
    // and the three texts that differ between the windows. The question and the message for a
    // failed write on Cancel are shared.
    struct Case {
        const char* name;
        // The test never deletes what make returns, and it does not use the pointer again after
        // the window has closed or Create has failed.
        std::function<C7460ApplyDlg*()> make;
        int edit, apply, refresh, type;
        const char* ok;
        const char* applied;
        const char* refreshed;
    } cases[] = {
        {"chip select", [] { return new C7460ChipSelectDlg(nullptr); }, IDC_CS6_R44, IDC_CS6_APPLY,
         IDC_CS6_REFRESH, 29, "CSR Register Write Error!", "Vek Registers Write Error!",
         "ERROR: Vek CSR Read Error!"},
        {"local configuration", [] { return new C7460LocalConfigDlg(nullptr); }, IDC_L6_R2C,
         IDC_L6_APPLY, IDC_L6_REFRESH, 28, "LCR Register Write Error!",
         "Vek Local Configuration Registers Write Error!", "ERROR: Vek LCR Read Error!"},
    };
    Use(kBus7460);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closed.clear();
        C7460ApplyDlg* d = c.make();
        ASSERT_TRUE(d->Create());
        // The fixture's Type, Click and Text act on hwnd, so it has to point at the window made
        // here.
        hwnd = d->m_hWnd;
        Type(c.edit, "00000010");
        // Three failures for three attempts: OK, Apply, and the Yes to the question on Cancel. One
        // register is changed, so each attempt uses up one of them.
        VekSimInjectStatus("RegisterWrite", ApiFailed, 3);
        boxes.calls.clear();
        Click(IDOK);
        Click(c.apply);
        boxes.Answer(IDYES); // to the question; the messages after it take OK
        Click(IDCANCEL);
        Lines shown = Boxes();
        // The device layer's own message comes first each time.
        Lines mine;
        // Keeps this window's own texts in the order they appeared and leaves out the messages of
        // the device layer, whose wording is not tested here.
        for (const auto& t : shown)
            if (t == c.ok || t == c.applied || t == regwin::kModifiedQuestion ||
                t == regwin::kCancelWriteFailMessage)
                mine.push_back(t);
        EXPECT_EQ(mine, (Lines{c.ok, c.applied, regwin::kModifiedQuestion,
                               regwin::kCancelWriteFailMessage}));
        // After a failed write even Cancel answered with Yes leaves the window open, so the edit
        // is not lost.
        EXPECT_TRUE(::IsWindow(hwnd));
        VekSimInjectStatus("RegisterReadAll", ApiFailed, 1);
        boxes.calls.clear();
        Click(c.refresh);
        // An assertion and not an expectation, because back() on an empty list is undefined.
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back(), c.refreshed);
        EXPECT_EQ(Text(c.edit), "00000010"); // the old display stays
        // The edit was never written and the failed refresh kept it, so Cancel asks again. No lets
        // the window close.
        boxes.Answer(IDNO);
        Click(IDCANCEL);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(closed, (std::vector<Closed>{{c.type, 2}}));

        // A failed read at open: no window, the frame told with reason 2.
        closed.clear();
        VekSimInjectStatus("RegisterReadAll", ApiFailed, 1);
        simlog::Clear();
        EXPECT_FALSE(c.make()->Create());
        // The failed block read is the only call: it is not tried again and nothing else is read.
        EXPECT_EQ(RegisterCalls().size(), 1u);
        EXPECT_EQ(closed, (std::vector<Closed>{{c.type, 2}}));
        // hwnd still held the handle of the window closed above, so it is cleared before anything
        // else can use it.
        hwnd = nullptr;
    }
}

// -------------------------------------------------------------------- menu and toolbar

class FrameOpens7460Window : public frametest::FrameTest {
protected:
    // Destroys windows that a failed assertion may have left open while the device is still there,
    // then closes the device, and leaves the frame to the base class at the end.
    void TearDown() override {
        for (int t : {int(WT_7460_LOCAL_CONFIG), int(WT_7460_CHIP_SELECT)})
            if (HWND w = frame ? Window(t) : nullptr) ::DestroyWindow(w);
        guitest::Pump(20);
        // Comes before the close so that no injected failure is still active when the device is
        // closed.
        VekSimClearInjections();
        if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
        FrameTest::TearDown();
    }
};

// For each window: the menu opens it with one block read, the toolbar brings the same window
// forward without reading, and after OK or Cancel the frame no longer has it, so that the toolbar
// can open a new one.
TEST_F(FrameOpens7460Window, FromTheMenuAndTheToolbarOnceEach) {
    simlog::LoadBus(kBus7460);
    // The bus has to be loaded before the scan, which looks for devices on it, and the chip's menu
    // and toolbar are used only after the connection mode is set.
    ASSERT_TRUE(theApp.ScanForDevices());
    frame->SetConnectionMode(MODE_PCI);
    guitest::Pump(50);
    struct Case {
        const char* item;
        UINT command;
        int type;
        const char* title;
        Lines reads;
    } cases[] = {
        {"&Local Configuration",
         ID_7460_LOCAL_CONFIG,
         WT_7460_LOCAL_CONFIG,
         "Local Configuration Registers",
         {"RegisterReadAll 0 3C"}},
        {"&Chip Select",
         ID_7460_CHIP_SELECT,
         WT_7460_CHIP_SELECT,
         "Chip Select Registers",
         {"RegisterReadAll 3C 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Ties the menu text to its command, since PickMenu below goes by the command alone.
        ASSERT_EQ(ChipMenuCommand(c.item), c.command);
        simlog::Clear();
        PickMenu(c.command);
        HWND w = Window(c.type);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(::IsWindowVisible(w));
        char t[128] = "";
        ::GetWindowTextA(w, t, sizeof t);
        EXPECT_STREQ(t, c.title);
        EXPECT_EQ(RegisterCalls(), c.reads);
        simlog::Clear();
        ClickToolbarOf(frame->m_wndChipBar.m_hWnd, c.command); // the open one comes forward
        // The same handle as before: a second window of this type would have another one and would
        // log another read.
        EXPECT_EQ(Window(c.type), w);
        EXPECT_TRUE(RegisterCalls().empty());
        ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        guitest::Pump(50);
        EXPECT_EQ(Window(c.type), nullptr);
        ClickToolbarOf(frame->m_wndChipBar.m_hWnd, c.command);
        // It was closed with OK before and is closed with Cancel below, so both ways of closing
        // must make the frame forget the window.
        ASSERT_NE(Window(c.type), nullptr);
        ::SendMessageA(Window(c.type), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        guitest::Pump(50);
        EXPECT_EQ(Window(c.type), nullptr);
    }
}

} // namespace

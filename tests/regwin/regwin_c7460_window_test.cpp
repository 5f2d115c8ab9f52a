// The 7460 PCI Configuration and Runtime windows as a user drives them, on a simulated bus
// whose first board is a 7460: what reaches the chip is read from the simulator's log.
#include "RegWindowFixture.h"

#include "C7460PciConfigDlg.h"
#include "C7460RuntimeDlg.h"

namespace {

using namespace regtest;

// The configuration and register calls of the log, reads without the value read.
Lines ChipCalls() {
    Lines out;
    // Lines that start otherwise are dropped. A read is cut at " = ", so its value does not
    // matter; where that part is absent, find gives npos and the whole line stays, as for a write
    // with its value.
    for (const auto& l : simlog::Lines())
        if (l.rfind("Config", 0) == 0 || l.rfind("Register", 0) == 0)
            out.push_back(l.substr(0, l.find(" = ")));
    return out;
}

// A click of the mouse, as the user makes it, on the middle of the control.
void RealClick(HWND w) {
    // The click goes through the system's mouse input, which Windows withholds from a disabled
    // window. A message sent straight to the control would arrive there all the same, and EditWith
    // could not show that the window is blocked.
    RECT r{};
    ::GetWindowRect(w, &r);
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
    guitest::Pump(80);
}

// Posted rather than sent, so the call returns at once and the editor's own message loop handles
// the button after the user's function has ended.
void PressOk(HWND ed) {
    ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}
void PressCancel(HWND ed) {
    ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Both 7460 windows share these helpers. They open a dialog, build the log lines expected for the
// current device and reach the simulated chip around the dialog. Chip, SetChip and Local call the
// API themselves, so tests that compare the log later clear it first.
template <class Dlg> class C7460Window : public RegWindow {
protected:
    void Open() {
        // Cleared before Create, so the log of a fresh window holds just its opening reads.
        simlog::Clear();
        auto* dlg = new Dlg(nullptr);
        ASSERT_TRUE(dlg->Create());
        // Tests keep the handle, not the dialog pointer: after closing, IsWindow can still be
        // asked about the handle.
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
    }
    void Shot(const char* name) {
        ::RedrawWindow(hwnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        guitest::Pump(200);
        guitest::Screenshot(hwnd, name);
    }
    std::string At() const {
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        return std::to_string(d.m_dwBusNumber) + "/" + std::to_string(d.m_dwSlotNumber);
    }
    // Configuration calls are logged with bus and slot. On bus 1, slot 4, Cfg("ConfigWrite", "4
    // FB900006") gives "ConfigWrite 1/4 4 FB900006"; without rest the line ends after the slot.
    std::string Cfg(const char* op, const char* rest = nullptr) const {
        std::string s = std::string(op) + " " + At();
        return rest ? s + " " + rest : s;
    }
    DWORD Chip(DWORD offset) const {
        U32 status = 0;
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        DWORD v = VekPciConfigRegisterRead(d.m_dwBusNumber, d.m_dwSlotNumber, offset, &status);
        EXPECT_EQ(status, U32(ApiSuccess));
        return v;
    }
    void SetChip(DWORD offset, DWORD value) {
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        U32 v = value;
        ASSERT_EQ(VekPciConfigRegisterWrite(d.m_dwBusNumber, d.m_dwSlotNumber, offset, &v),
                  U32(ApiSuccess));
    }
    DWORD Local(DWORD offset) const {
        U32 status = 0;
        DWORD v = VekRegisterRead(theApp.m_hDevice, offset, &status);
        EXPECT_EQ(status, U32(ApiSuccess));
        return v;
    }
    // Status bits of this kind cannot be set by a configuration write, as a 1 clears them; the
    // simulator sets them the way an event in the chip would.
    void Latch(DWORD offset, DWORD bits) {
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        ASSERT_EQ(VekSimLatchConfigStatus(d.m_dwBusNumber, d.m_dwSlotNumber, offset, bits),
                  U32(ApiSuccess));
    }
    std::string Title(HWND w) const {
        char t[128] = "";
        ::GetWindowTextA(w, t, sizeof t);
        return t;
    }
    // Opens the editor of the button and hands it to the user; TRUE when the window was
    // disabled meanwhile and a click on its Cancel did nothing.
    bool EditWith(int button, const char* title, std::function<void(HWND)> user) {
        // The handler must be registered before the click, because the modal editor opens, runs
        // and closes within Click. If no editor with this title appears, the handler never runs
        // and the result stays false.
        bool owned = false;
        OnModal(title, [&](HWND ed) {
            owned = !::IsWindowEnabled(hwnd);
            RealClick(Item(IDCANCEL));
            // The click on the disabled window's Cancel must leave both windows alive; had it gone
            // through, the main window could close under its editor.
            owned = owned && ::IsWindow(hwnd) && ::IsWindow(ed);
            user(ed);
        });
        Click(button);
        return owned;
    }
};

// ------------------------------------------------------------------ PCI Configuration

using PciConfig = C7460Window<C7460PciConfigDlg>;

TEST_F(PciConfig, OpensWithOneReadShowsTheSplitFieldsAndNothingClipped) {
    Use("board 7460\n");
    Open();
    EXPECT_EQ(ChipCalls(), Lines{Cfg("ConfigReadAll")});
    EXPECT_EQ(Title(hwnd), "PCI Configuration Registers");
    struct Case {
        int edit;
        const char* text;
        int limit;
    } cases[] = {
        {IDC_P60_VENDOR_ID, "1E6B", 4},   {IDC_P60_DEVICE_ID, "0B05", 4},
        {IDC_P60_COMMAND, "0007", 4},     {IDC_P60_STATUS, "0290", 4},
        {IDC_P60_REVISION, "01", 2},      {IDC_P60_CLASS_CODE, "068000", 6},
        {IDC_P60_LATENCY, "20", 2},       {IDC_P60_BAR1, "0000E201", 8},
        {IDC_P60_CAP_PTR, "40", 2},       {IDC_P60_PM_CAPS, "0002", 4},
        {IDC_P60_HS_CSR, "00", 2},        {IDC_P60_HS_NEXT, "4C", 2},
        {IDC_P60_VPD_ADDRESS, "0000", 4}, {IDC_P60_VPD_DATA, "00000000", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.edit), c.text) << c.edit;
        EXPECT_EQ(::SendMessageA(Item(c.edit), EM_GETLIMITTEXT, 0, 0), c.limit) << c.edit;
    }
    for (int ro : {IDC_P60_LATENCY, IDC_P60_HEADER_TYPE, IDC_P60_BIST, IDC_P60_CIS})
        EXPECT_TRUE(::GetWindowLongA(Item(ro), GWL_STYLE) & ES_READONLY) << ro;
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_P60_IO), UINT(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_P60_ADDR_DECODE), UINT(BST_UNCHECKED));
    Shot("regwin_7460_pci_config");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    // Enter acts as Cancel: nothing changed, so it closes without asking.
    PressEnter(IDC_P60_VENDOR_ID);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(boxes.calls.empty());
    // The second number is the dialog result: 2 is IDCANCEL, while closing through OK records 1,
    // IDOK.
    EXPECT_EQ(closed, (std::vector<Closed>{{25, 2}}));
    EXPECT_TRUE(ChipCalls().empty());
}

TEST_F(PciConfig, EditsWriteNothingUntilApplyWhichWritesTheChangedRegistersInOrder) {
    Use("board 7460\n");
    Open();
    simlog::Clear();
    // The chip ignores this field, yet the window sends it: 3Ch goes out as 0300010A and comes
    // back as 0000010A. That is how the test sees that the edits are refreshed from the read-back.
    Type(IDC_P60_MAX_LATENCY, "3");
    Type(IDC_P60_COMMAND, "0006");
    Leave(IDC_P60_EXP_ROM);
    Type(IDC_P60_EXP_ROM, "00000001");
    Leave(IDC_P60_VENDOR_ID); // Address Decode Enable follows the edit
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_P60_ADDR_DECODE), UINT(BST_CHECKED));
    ::SendMessageA(Item(IDC_P60_IO), BM_CLICK, 0, 0); // only into its edit
    guitest::Pump(20);
    EXPECT_EQ(Text(IDC_P60_BAR1), "0000E200");
    // Typing the old value back makes 14h equal to the cache again, so Apply leaves it out.
    Type(IDC_P60_BAR1, "0000E201");
    EXPECT_TRUE(ChipCalls().empty());
    Click(IDC_P60_APPLY);
    // The order is that of the offsets, not of the typing. The Status 0290 shows no error bit set,
    // so each of them goes out as 1: 02900006 with the bits of F9000000 inverted is FB900006.
    EXPECT_EQ(ChipCalls(), (Lines{Cfg("ConfigWrite", "4 FB900006"), Cfg("ConfigRead", "4"),
                                  Cfg("ConfigWrite", "30 00000001"), Cfg("ConfigRead", "30"),
                                  Cfg("ConfigWrite", "3C 0300010A"), Cfg("ConfigRead", "3C")}));
    EXPECT_EQ(Chip(0x3C), 0x0000010Au);
    // Max Latency is read-only in the chip: the read-back shows it.
    EXPECT_EQ(Text(IDC_P60_MAX_LATENCY), "00");
    EXPECT_EQ(Text(IDC_P60_COMMAND), "0006");
    // Unchanged Apply and OK write nothing.
    simlog::Clear();
    Click(IDC_P60_APPLY);
    Click(IDOK);
    EXPECT_TRUE(ChipCalls().empty());
    EXPECT_EQ(closed, (std::vector<Closed>{{25, 1}}));
}

TEST_F(PciConfig, CancelAsksAndItsAnswersDoWhatTheySay) {
    Use("board 7460\n");
    Open();
    Type(IDC_P60_INT_LINE, "0B");
    // Answers are used in the order given: the first question gets Cancel and the window stays
    // with its text, the second gets No and the window closes without writing.
    boxes.Answer(IDCANCEL);
    boxes.Answer(IDNO);
    PressEnter(IDC_P60_INT_LINE); // Cancel is the default button
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(Text(IDC_P60_INT_LINE), "0B");
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(Boxes(), (Lines{regwin::kModifiedQuestion, regwin::kModifiedQuestion}));
    EXPECT_TRUE(ChipCalls().empty());

    boxes.calls.clear();
    Open();
    Type(IDC_P60_INT_LINE, "0B");
    boxes.Answer(IDYES);
    simlog::Clear();
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(ChipCalls(), (Lines{Cfg("ConfigWrite", "3C 0000010B"), Cfg("ConfigRead", "3C")}));
    // Closing by Cancel with Yes still reports 2, although the register was written.
    EXPECT_EQ(closed, (std::vector<Closed>{{25, 2}, {25, 2}}));
}

TEST_F(PciConfig, PmeStatusLatchedIsKeptUntilTurnedOffThenCleared) {
    Use("board 7460\n");
    // Latched before opening, so that the window reads the bit as set and shows 00008000.
    Latch(0x44, 0x8000);
    Open();
    EXPECT_EQ(Text(IDC_P60_PM_CSR), "00008000");
    Type(IDC_P60_INT_LINE, "0C"); // another register: 44h untouched
    simlog::Clear();
    Click(IDC_P60_APPLY);
    EXPECT_EQ(ChipCalls(), (Lines{Cfg("ConfigWrite", "3C 0000010C"), Cfg("ConfigRead", "3C")}));
    EXPECT_EQ(Chip(0x44) & 0x8000, 0x8000u);
    Shot("regwin_7460_pci_config_pme_before");
    Type(IDC_P60_PM_CSR, "00000000");
    simlog::Clear();
    Click(IDC_P60_APPLY);
    // The edit now shows the bit as 0, so it goes out inverted as 00008000, and the chip clears it
    // on that 1.
    EXPECT_EQ(ChipCalls(), (Lines{Cfg("ConfigWrite", "44 00008000"), Cfg("ConfigRead", "44")}));
    EXPECT_EQ(Chip(0x44) & 0x8000, 0u);
    EXPECT_EQ(Text(IDC_P60_PM_CSR), "00000000");
    Shot("regwin_7460_pci_config_pme_after");
    Click(IDCANCEL);
}

TEST_F(PciConfig, VpdDataAndAWriteRequestInOneApplyLandInTheEeprom) {
    Use("board 7460\n");
    Open();
    Type(IDC_P60_VPD_DATA, "DDCCBBAA");
    Type(IDC_P60_VPD_ADDRESS, "8010");
    simlog::Clear();
    Click(IDC_P60_APPLY);
    // The data has to be in 50h before bit 31 of 4Ch starts the store to address 10h, so the
    // higher offset goes first here.
    EXPECT_EQ(ChipCalls(), (Lines{Cfg("ConfigWrite", "50 DDCCBBAA"), Cfg("ConfigRead", "50"),
                                  Cfg("ConfigWrite", "4C 80100003"), Cfg("ConfigRead", "4C")}));
    BYTE image[256] = {};
    ASSERT_EQ(VekSerialEepromRead(theApp.m_hDevice, 1, image, 256), U32(ApiSuccess));
    // The low byte of the data register goes to the lowest address: AA of DDCCBBAA lands at 10h
    // and DD at 13h.
    EXPECT_EQ(image[0x10], 0xAA);
    EXPECT_EQ(image[0x11], 0xBB);
    EXPECT_EQ(image[0x12], 0xCC);
    EXPECT_EQ(image[0x13], 0xDD);
    Click(IDCANCEL);
}

TEST_F(PciConfig, FailuresShowTheWindowsMessagesAndAFailedReadOpensNothing) {
    Use("board 7460\n");
    Open();
    Type(IDC_P60_INT_LINE, "0B");
    // Two failures, one for Apply and one for OK. Neither write succeeds, so the window stays and
    // the typed 0B remains pending.
    VekSimInjectStatus("PciConfigRegisterWrite", ApiFailed, 2);
    Click(IDC_P60_APPLY);
    Click(IDOK);
    EXPECT_TRUE(::IsWindow(hwnd));
    VekSimInjectStatus("PciConfigRegisterReadAll", ApiFailed, 1);
    Click(IDC_P60_REFRESH);
    // A failed refresh must not overwrite what the user has typed.
    EXPECT_EQ(Text(IDC_P60_INT_LINE), "0B");
    Lines shown = Boxes();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Vek Register Write Error!"), 2);
    EXPECT_EQ(shown.back(), "ERROR: Vek PCR Read Error!");
    Type(IDC_P60_BAR4, "12G");
    boxes.calls.clear();
    Click(IDOK);
    EXPECT_EQ(Boxes(), Lines{regwin::kNonHexMessage});
    EXPECT_EQ(::GetFocus(), Item(IDC_P60_BAR4));
    boxes.Answer(IDNO);
    Click(IDCANCEL);
    ASSERT_FALSE(::IsWindow(hwnd));

    closed.clear();
    VekSimInjectStatus("PciConfigRegisterReadAll", ApiFailed, 1);
    auto* dlg = new C7460PciConfigDlg(nullptr);
    EXPECT_FALSE(dlg->Create());
    // Even a window that never opened reports its closing, with the cancel result.
    EXPECT_EQ(closed, (std::vector<Closed>{{25, 2}}));
}

TEST_F(PciConfig, DetailsButtonsOpenTheirEditorsOwnedByTheWindowAndReturnIntoTheField) {
    Use("board 7460\n");
    Open();
    struct Case {
        int button;
        const char* title;
        int edit;
        int control; // clicked in the editor before its OK
        // An editor click changes a single bit of the field. Prefetchable sets bit 3, so the base
        // address gains 8; Memory Space in the editor of address 3 leaves bit 0 set, which means
        // I/O; D1 is bit 9 of the capabilities, 0002 to 0202.
        const char* after;
    } cases[] = {
        {IDC_P60_BAR0_DETAILS, "PCI Base Address 0", IDC_P60_BAR0, IDC_ASP_PREFETCHABLE,
         "FEBF2008"},
        {IDC_P60_BAR2_DETAILS, "PCI Base Address 2", IDC_P60_BAR2, IDC_ASP_PREFETCHABLE,
         "FE400008"},
        {IDC_P60_BAR3_DETAILS, "PCI Base Address 3", IDC_P60_BAR3, IDC_ASP_MEMORY_SPACE,
         "FE410001"},
        {IDC_P60_BAR4_DETAILS, "PCI Base Address 4", IDC_P60_BAR4, IDC_ASP_PREFETCHABLE,
         "FE420008"},
        {IDC_P60_BAR5_DETAILS, "PCI Base Address 5", IDC_P60_BAR5, IDC_ASP_PREFETCHABLE,
         "FE430008"},
        {IDC_P60_PM_CAPS_DETAILS, "Power Management Capabilities", IDC_P60_PM_CAPS, IDC_PMC_D1,
         "0202"},
        {IDC_P60_PM_CSR_DETAILS, "Power Management Control/Status Register", IDC_P60_PM_CSR,
         IDC_PMCS_PME_ENABLE, "00000100"},
        {IDC_P60_HS_DETAILS, "HS_CSR Hot Swap Register Description", IDC_P60_HS_CSR, IDC_HS_LED_ON,
         "08"},
    };
    simlog::Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::string before = Text(c.edit);
        // Cancel changes nothing.
        EXPECT_TRUE(EditWith(c.button, c.title, [&](HWND ed) {
            ::SendMessageA(::GetDlgItem(ed, c.control), BM_CLICK, 0, 0);
            PressCancel(ed);
        }));
        EXPECT_EQ(Text(c.edit), before);
        // Tells an editor that never opened from one that opened but returned the wrong text.
        bool shown = false;
        EditWith(c.button, c.title, [&](HWND ed) {
            shown = true;
            if (c.button == IDC_P60_BAR0_DETAILS)
                guitest::Screenshot(ed, "regwin_7460_addr_space_editor");
            ::SendMessageA(::GetDlgItem(ed, c.control), BM_CLICK, 0, 0);
            PressOk(ed);
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(Text(c.edit), c.after);
    }
    // The chip sees nothing before OK or Apply.
    EXPECT_TRUE(ChipCalls().empty());
    // Until here the editors changed text only; now the PME enable bit set in one of them, bit 8
    // of 44h, reaches the chip.
    Click(IDC_P60_APPLY);
    EXPECT_EQ(Chip(0x44) & 0x100, 0x100u);
    boxes.Answer(IDNO);
    Click(IDCANCEL);
}

// ------------------------------------------------------------------------------ Runtime

using Runtime = C7460Window<C7460RuntimeDlg>;

// Data select 4: the third byte of the hidden data register and bit pair of the scale one.
const char kHiddenBus[] = "board 7460\neeprom32 80 00120000 00000020\n";

TEST_F(Runtime, OpensWithItsTwoReadsAndShowsTheHiddenValuesOfTheDataSelect) {
    Use(kHiddenBus);
    // Select 4 goes into bits 12 to 9. The chip then offers the byte 12h and scale 2, the third
    // bit pair of 20h, and the window puts them back into place as 00120000 and 00000020.
    SetChip(0x44, 4u << 9);
    Open();
    // C is the length in hex, 12 bytes for 4Ch, 50h and 54h. 44h lies in configuration space and
    // needs a read of its own.
    EXPECT_EQ(ChipCalls(), (Lines{"RegisterReadAll 4C C", Cfg("ConfigRead", "44")}));
    EXPECT_EQ(Title(hwnd), "Runtime Registers");
    EXPECT_EQ(Text(IDC_R60_R50), regwin::FormatHex(Local(0x50), 8).GetString());
    EXPECT_EQ(Text(IDC_R60_HIDDEN1), "00120000");
    EXPECT_EQ(Text(IDC_R60_HIDDEN2), "00000020");
    for (int e : {IDC_R60_R4C, IDC_R60_R50, IDC_R60_R54, IDC_R60_HIDDEN1, IDC_R60_HIDDEN2})
        EXPECT_EQ(::SendMessageA(Item(e), EM_GETLIMITTEXT, 0, 0), 8) << e;
    for (int ro : {IDC_R60_HIDDEN1, IDC_R60_HIDDEN2})
        EXPECT_TRUE(::GetWindowLongA(Item(ro), GWL_STYLE) & ES_READONLY) << ro;
    Shot("regwin_7460_runtime");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});

    // Apply writes the changed registers in order, never the hidden values; the hidden
    // values come again from the word read at opening.
    Type(IDC_R60_R54, "00000249");
    Type(IDC_R60_R4C, "00000100");
    // Changed behind the window's back. If Apply read 44h again, the hidden values would fall to 0
    // below.
    SetChip(0x44, 0);
    simlog::Clear();
    Click(IDC_R60_APPLY);
    EXPECT_EQ(ChipCalls(), (Lines{"RegisterWrite 4C 00000100", "RegisterRead 4C",
                                  "RegisterWrite 54 00000249", "RegisterRead 54"}));
    EXPECT_EQ(Text(IDC_R60_HIDDEN1), "00120000");
    EXPECT_EQ(Local(0x54), 0x249u);
    // Refresh reads both again: data select 0 picks the low byte, which is 0.
    simlog::Clear();
    Click(IDC_R60_REFRESH);
    EXPECT_EQ(ChipCalls(), (Lines{"RegisterReadAll 4C C", Cfg("ConfigRead", "44")}));
    EXPECT_EQ(Text(IDC_R60_HIDDEN1), "00000000");
    simlog::Clear();
    Click(IDOK);
    EXPECT_TRUE(ChipCalls().empty());
    EXPECT_EQ(closed, (std::vector<Closed>{{30, 1}}));
}

TEST_F(Runtime, AFailedReadOfEitherBlockOpensNoWindowAndFailuresShowTheWindowsTexts) {
    Use("board 7460\n");
    // The window needs both reads, so each is made to fail once by itself, and either way Create
    // must return FALSE.
    for (const char* call : {"PciConfigRegisterRead", "RegisterReadAll"}) {
        SCOPED_TRACE(call);
        closed.clear();
        VekSimInjectStatus(call, ApiFailed, 1);
        auto* dlg = new C7460RuntimeDlg(nullptr);
        EXPECT_FALSE(dlg->Create());
        EXPECT_EQ(closed, (std::vector<Closed>{{30, 2}}));
    }
    // Removes failures not used up, so that the window can open now.
    VekSimClearInjections();
    Open();
    boxes.calls.clear();
    Type(IDC_R60_R4C, "1");
    VekSimInjectStatus("RegisterWrite", ApiFailed, 2);
    Click(IDOK);
    Click(IDC_R60_APPLY);
    VekSimInjectStatus("RegisterReadAll", ApiFailed, 1);
    Click(IDC_R60_REFRESH);
    Lines shown = Boxes();
    ASSERT_GE(shown.size(), 3u);
    // OK and Apply report a failed write with different texts, the first from OK and the second
    // from Apply.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "RTR Register Write Error!"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Vek Registers Write Error!"), shown.end());
    EXPECT_EQ(shown.back(), "ERROR: Vek RTR Read Error!");
    EXPECT_EQ(Text(IDC_R60_R4C), "1");
    boxes.Answer(IDNO);
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
}

} // namespace

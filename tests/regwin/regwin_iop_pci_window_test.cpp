// The IOP730 PCI Configuration window and its editors as a user drives them, on the simulated
// IOP730: what reaches configuration space is read from the simulator's log.
#include "RegWindowFixture.h"

#include "CIop730PciConfigDlg.h"

namespace {

using namespace regtest;

// A search that may only match at position 0 is a test for the start of the line. Lines starting
// with "Register" are kept too, so a stray access to the local registers would break the
// comparisons.
Lines ConfigCalls() {
    Lines out;
    for (const auto& l : simlog::Lines())
        if (l.rfind("Config", 0) == 0 || l.rfind("Register", 0) == 0) out.push_back(l);
    return out;
}

class PciWindow : public OpenedWindow<CIop730PciConfigDlg> {
protected:
    // "1/0": the current device's bus and slot as the log writes them.
    std::string At() const {
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        return std::to_string(d.m_dwBusNumber) + "/" + std::to_string(d.m_dwSlotNumber);
    }
    std::string Write(const char* offsetAndValue) const {
        return "ConfigWrite " + At() + " " + offsetAndValue;
    }
    // The log writes a read with an equals sign and a write without one. With the device at 1/0,
    // "48 = 00004003" becomes "ConfigRead 1/0 48 = 00004003".
    std::string ReadBack(const char* offsetAndValue) const {
        return "ConfigRead " + At() + " " + offsetAndValue;
    }
    // This asks the API directly and goes past the window, so it shows what the chip holds and not
    // what the window believes. Tests that compare the log after it call simlog::Clear() first.
    DWORD Chip(DWORD offset) const {
        U32 status = 0;
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        return VekPciConfigRegisterRead(d.m_dwBusNumber, d.m_dwSlotNumber, offset, &status);
    }
    // An ASSERT in a helper leaves only the helper. The test that called it goes on, though it is
    // marked as failed.
    void Latch(DWORD offset, DWORD bits) {
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        ASSERT_EQ(VekSimLatchConfigStatus(d.m_dwBusNumber, d.m_dwSlotNumber, offset, bits),
                  U32(ApiSuccess));
    }
    bool Checked(int id) const { return ::IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
};

TEST_F(PciWindow, OpensWithOneReadAndEveryEditorFromItsButton) {
    Use("board iop730\n");
    Open();
    EXPECT_EQ(ConfigCalls(), Lines{"ConfigReadAll " + At()});
    EXPECT_EQ(WindowTitle(hwnd), "PCI Configuration Registers");
    EXPECT_EQ(Text(IDC_IPC_E00), "1E6B");
    EXPECT_EQ(Text(IDC_IPC_E02), "0730");
    EXPECT_EQ(Text(IDC_IPC_E34), "00000040");
    EXPECT_EQ(Text(IDC_IPC_E42), "0002");
    EXPECT_EQ(Text(IDC_IPC_E55), "58");
    EXPECT_EQ(Text(IDC_IPC_E56), "00");
    EXPECT_EQ(Text(IDC_IPC_L00), "(00h)");
    EXPECT_EQ(Text(IDC_IPC_L5C), "(5Ch)");
    EXPECT_FALSE(Checked(IDC_IPC_ADDR_DECODE));
    // The edit at offset 09h takes six digits, three bytes, while the one at 56h takes a single
    // byte. The limits follow the width of the field and not the 32-bit register around it.
    EXPECT_EQ(::SendMessageA(Item(IDC_IPC_E09), EM_GETLIMITTEXT, 0, 0), 6);
    EXPECT_EQ(::SendMessageA(Item(IDC_IPC_E56), EM_GETLIMITTEXT, 0, 0), 2);
    for (int id : {IDC_IPC_E0F, IDC_IPC_E1C, IDC_IPC_E20, IDC_IPC_E24, IDC_IPC_E28})
        EXPECT_TRUE(::GetWindowLongA(Item(id), GWL_STYLE) & ES_READONLY) << id;
    EXPECT_FALSE(::GetWindowLongA(Item(IDC_IPC_E10), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    ::RedrawWindow(hwnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    guitest::Pump(100);
    guitest::Screenshot(hwnd, "regwin_iop730_pci_config");

    struct Editor {
        int button;
        const char* title;
        const char* shot; // null: none
        bool centred;     // over the window (the capability editors centre on the screen)
    } editors[] = {
        {IDC_IPC_D14, "PCI Base Address 1", nullptr, true},
        {IDC_IPC_D18, "PCI Base Address 2", nullptr, true},
        {IDC_IPC_D42, "Power Management Capabilities", nullptr, false},
        {IDC_IPC_D44, "Power Management Control/Status Register", nullptr, false},
        {IDC_IPC_D48, "Power Management Data_Scale Value", "regwin_iop730_pm_data_scale", true},
        {IDC_IPC_D4C, "Power Consumed Values", "regwin_iop730_power_consumed", true},
        {IDC_IPC_D50, "Power Dissipated Values", "regwin_iop730_power_dissipated", true},
        {IDC_IPC_D56, "HS_CSR Hot Swap Register Description", nullptr, false},
    };
    RECT win{};
    ::GetWindowRect(hwnd, &win);
    for (const Editor& e : editors) {
        // The list starts with a text that can never match, so an editor that does not open fails
        // the check instead of passing with an empty list.
        Lines clipped = {"not shown"};
        HWND owner = nullptr;
        RECT ed{};
        // The callback runs while the editor is open. It only collects values and presses Cancel,
        // and the checks follow once the editor has closed.
        bool disabled = EditWith(e.button, e.title, [&](HWND h) {
            clipped = ClippedControls(h);
            owner = ::GetWindow(h, GW_OWNER);
            ::GetWindowRect(h, &ed);
            if (e.shot) guitest::Screenshot(h, e.shot);
            PressCancel(h);
        });
        EXPECT_EQ(clipped, Lines{}) << e.title;
        EXPECT_TRUE(disabled) << e.title;
        EXPECT_EQ(owner, hwnd) << e.title;
        // The owner was disabled while the editor was open and must take input again afterwards,
        // or the window would stay dead.
        EXPECT_TRUE(::IsWindowEnabled(hwnd)) << e.title;
        if (e.centred) {
            // Left plus right is twice the centre, so a difference of 2 allows one pixel for
            // rounding.
            EXPECT_LE(std::abs((ed.left + ed.right) - (win.left + win.right)), 2) << e.title;
            EXPECT_LE(std::abs((ed.top + ed.bottom) - (win.top + win.bottom)), 2) << e.title;
        }
    }
    // The log has not been cleared since the window opened, so the one entry is still the opening
    // read.
    EXPECT_EQ(ConfigCalls().size(), 1u); // editors read and write nothing
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
    // The second number is the way the window was closed: 2 is IDCANCEL and 1 is IDOK.
    EXPECT_EQ(closed, (std::vector<Closed>{{22, 2}}));
}

TEST_F(PciWindow, EditorValuesGoIntoTheirFieldsAndAreWrittenAtApplyOnly) {
    Use("board iop730\n");
    Open();
    simlog::Clear();
    EditWith(IDC_IPC_D48, "Power Management Data_Scale Value", [&](HWND ed) {
        ::SetDlgItemTextA(ed, IDC_IDS_SCALE0, "3");
        ::SetDlgItemTextA(ed, IDC_IDS_SCALE7, "1");
        PressOk(ed);
    });
    // Scale 7 lies in bits 15:14, so 1 there is 0x4000, and scale 0 adds 3. The other scales stay
    // 0.
    EXPECT_EQ(Text(IDC_IPC_E48), "00004003");
    EditWith(IDC_IPC_D4C, "Power Consumed Values", [&](HWND ed) {
        ::SetDlgItemTextA(ed, IDC_IPW_CONSUMED1, "a5");
        PressOk(ed);
    });
    EXPECT_EQ(Text(IDC_IPC_E4C), "0000A500");
    // Cancel in an editor leaves the field as it was.
    EditWith(IDC_IPC_D50, "Power Dissipated Values", [&](HWND ed) {
        ::SetDlgItemTextA(ed, IDC_IPW_DISSIPATED0, "77");
        PressCancel(ed);
    });
    EXPECT_EQ(Text(IDC_IPC_E50), "00000000");
    // The base address editor: kind 12 shows the BAR's type; OK puts its value back.
    EditWith(IDC_IPC_D18, "PCI Base Address 2", [&](HWND ed) { PressOk(ed); });
    EXPECT_EQ(Text(IDC_IPC_E18), "FE680000");
    EXPECT_TRUE(ConfigCalls().empty());
    Click(IDC_IPC_APPLY);
    // Only the two registers whose text differs are written, each followed by its read. The base
    // address that came back unchanged from its editor is not among them.
    EXPECT_EQ(ConfigCalls(), (Lines{Write("48 00004003"), ReadBack("48 = 00004003"),
                                    Write("4C 0000A500"), ReadBack("4C = 0000A500")}));
    EXPECT_EQ(Chip(0x48), 0x00004003u);
    EXPECT_TRUE(::IsWindow(hwnd)); // Apply keeps the window
    simlog::Clear();
    Click(IDOK);
    // Apply has made the written values the new reference, so OK finds no difference and closes
    // without any traffic.
    EXPECT_TRUE(ConfigCalls().empty());
    EXPECT_EQ(closed, (std::vector<Closed>{{22, 1}}));
}

TEST_F(PciWindow, LatchedStatusStaysUnlessTurnedOffInTheWindowOrItsEditors) {
    Use("board iop730\n");
    Latch(0x44, 0x8000);     // PME status
    Latch(0x54, 0x00C00000); // both ENUM# bits
    Latch(0x04, 0x80000000); // a Status error bit
    Open();
    EXPECT_EQ(Text(IDC_IPC_E44), "00008000");
    // This edit shows bits 23:16 of register 54h, so bits 23 and 22 appear as C0. In the same way
    // the edit at 06h shows the upper half of register 04h, where bit 31 becomes the leading 8.
    EXPECT_EQ(Text(IDC_IPC_E56), "C0");
    EXPECT_EQ(Text(IDC_IPC_E06), "8290");
    simlog::Clear();

    // "Command" 6 and a power state: the latched bits shown set are written 0 and stay.
    Type(IDC_IPC_E04, "6");
    EditWith(IDC_IPC_D44, "Power Management Control/Status Register", [&](HWND ed) {
        ::SendMessageA(::GetDlgItem(ed, IDC_PMCS_D3HOT), BM_CLICK, 0, 0);
        PressOk(ed);
    });
    EXPECT_EQ(Text(IDC_IPC_E44), "00008003");
    Click(IDC_IPC_APPLY);
    // Status bits are cleared by writing 1, so they go out inverted. The shown 8290 becomes 7B90:
    // bit 15 is written 0 and stays set, while the status bits shown clear are written 1. In
    // register 44h, 8003 goes out as 0003 for the same reason.
    EXPECT_EQ(ConfigCalls(), (Lines{Write("4 7B900006"), ReadBack("4 = 82900006"),
                                    Write("44 00000003"), ReadBack("44 = 00008003")}));
    // The hot swap byte was not edited, so its register was left out of the Apply and both bits
    // are still latched.
    EXPECT_EQ(Chip(0x54) & 0x00C00000, 0x00C00000u);

    // Turned off: PME status in its editor, bit 23 in the hot swap editor; each is cleared.
    EditWith(IDC_IPC_D44, "Power Management Control/Status Register", [&](HWND ed) {
        ::SendMessageA(::GetDlgItem(ed, IDC_PMCS_PME_STATUS), BM_CLICK, 0, 0);
        PressOk(ed);
    });
    EditWith(IDC_IPC_D56, "HS_CSR Hot Swap Register Description", [&](HWND ed) {
        ::SendMessageA(::GetDlgItem(ed, IDC_HS_INSERTION), BM_CLICK, 0, 0);
        PressOk(ed);
    });
    EXPECT_EQ(Text(IDC_IPC_E44), "00000003");
    simlog::Clear();
    Click(IDOK);
    // PME status now shows clear and is written 1, which clears it. The hot swap byte shows 40 and
    // goes out as 80: bit 23 is cleared, and bit 22 is written 0 and stays. Register 04h is absent
    // because nothing changed there since Apply.
    EXPECT_EQ(ConfigCalls(), (Lines{Write("44 00008003"), ReadBack("44 = 00000003"),
                                    Write("54 00805806"), ReadBack("54 = 00405806")}));
    EXPECT_EQ(Chip(0x04) & 0x80000000, 0x80000000u);
    EXPECT_EQ(closed, (std::vector<Closed>{{22, 1}}));
}

TEST_F(PciWindow, AddressDecodeEnableRefreshAndFailures) {
    Use("board iop730\n");
    const CDeviceProperties& d = theApp.m_CurrentDevice;
    // Bit 0 of the expansion ROM address is the decode enable that the check box mirrors. It is
    // set before the window opens, so the check must start on.
    U32 rom = 0x00010001;
    ASSERT_EQ(VekPciConfigRegisterWrite(d.m_dwBusNumber, d.m_dwSlotNumber, 0x30, &rom),
              U32(ApiSuccess));
    Open();
    EXPECT_TRUE(Checked(IDC_IPC_ADDR_DECODE));
    ::SendMessageA(Item(IDC_IPC_ADDR_DECODE), BM_CLICK, 0, 0);
    guitest::Pump(10);
    EXPECT_EQ(Text(IDC_IPC_E30), "00010000");
    Type(IDC_IPC_E30, "FFFF0001");
    // The check follows a typed value only when the focus leaves the edit. The 1 at the end of
    // FFFF0001 turns it on again.
    Leave(IDC_IPC_E34);
    EXPECT_TRUE(Checked(IDC_IPC_ADDR_DECODE));
    ::SendMessageA(Item(IDC_IPC_BIST), BM_CLICK, 0, 0); // connected to nothing
    guitest::Pump(10);
    EXPECT_EQ(Text(IDC_IPC_E0F), "00");

    // A bad field stops OK before any write.
    Type(IDC_IPC_E3C, "Q");
    simlog::Clear();
    Click(IDOK);
    EXPECT_EQ(Boxes(), Lines{"You entered a non-hex value, please enter a hex number again!"});
    EXPECT_EQ(::GetFocus(), Item(IDC_IPC_E3C));
    // The ROM address is changed and valid at this point, but one bad edit holds back the whole
    // list.
    EXPECT_TRUE(ConfigCalls().empty());
    Type(IDC_IPC_E3C, "0B");

    // Refresh: the chip's values again; a failing read keeps the display and says so.
    Click(IDC_IPC_REFRESH);
    // The unsaved FFFF0001 is dropped without a question, and the check is set again from the
    // value that was read.
    EXPECT_EQ(Text(IDC_IPC_E30), "00010001");
    EXPECT_TRUE(Checked(IDC_IPC_ADDR_DECODE));
    VekSimInjectStatusAfter("PciConfigRegisterReadAll", 0, ApiFailed, 1);
    Type(IDC_IPC_E3C, "0C");
    Click(IDC_IPC_REFRESH);
    EXPECT_EQ(Boxes().back(), "ERROR: Vek PCR Read Error!");
    // The typed 0C survives, since the edits are filled only after a read that succeeded.
    EXPECT_EQ(Text(IDC_IPC_E3C), "0C");

    // A failing write: the window stays open with its message.
    VekSimInjectStatusAfter("PciConfigRegisterWrite", 0, ApiFailed, 1);
    Click(IDOK);
    EXPECT_EQ(Boxes().back(), "Vek Register Write Error!");
    EXPECT_TRUE(::IsWindow(hwnd));
    // The injected failure is used up by the first OK, so the second one writes 0C and closes the
    // window. The typed text had to survive the failure for this to work.
    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(Chip(0x3C) & 0xFF, 0x0Cu);
}

TEST_F(PciWindow, AFailedReadMeansNoWindow) {
    Use("board iop730\n");
    VekSimInjectStatusAfter("PciConfigRegisterReadAll", 0, ApiFailed, 1);
    auto* d = new CIop730PciConfigDlg(nullptr);
    EXPECT_FALSE(d->Create());
    // A window that could not open still reports its closing, with the same pair as Cancel, so
    // whoever keeps track of open windows is told in both cases.
    EXPECT_EQ(closed, (std::vector<Closed>{{22, 2}}));
    EXPECT_EQ(guitest::WaitForWindow("PCI Configuration Registers", 50), nullptr);
}

} // namespace

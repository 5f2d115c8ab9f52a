// The 7420 and 7440 PCI configuration windows and the capability editors as a user drives
// them, on the simulated boards (the access log shows what reached configuration space) and
// over the serial link against the simulated monitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C7420PciConfigDlg.h"
#include "C7440PciConfigDlg.h"
#include "PciCapabilityTables.h"
#include "PciConfigTables.h"
#include "RegWindowFixture.h"
#include "SerialTestSupport.h"

namespace {

using namespace regtest;

// Pairs of controls of a dialog that cover each other (group boxes left out).
inline Lines OverlappingControls(HWND dlg) {
    // Holds one control's screen rectangle and the name under which a failing test reports it.
    struct Item {
        RECT r;
        std::string text;
    };
    std::vector<Item> items;
    for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // The low style bits belong to each window class: a static control with SS_BLACKFRAME has
        // the same value 7 as BS_GROUPBOX. The style alone would therefore drop other controls
        // too, so the class name below decides.
        if ((::GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) {
            char cls[32] = "";
            ::GetClassNameA(c, cls, sizeof cls);
            if (_stricmp(cls, "Button") == 0) continue;
        }
        Item it;
        ::GetWindowRect(c, &it.r);
        char text[256] = "";
        ::GetWindowTextA(c, text, sizeof text);
        // A control without text, such as an empty edit, is named by its id, for example "#1005",
        // so that a reported pair can still be found in the dialog.
        it.text = text[0] ? text : "#" + std::to_string(::GetDlgCtrlID(c));
        items.push_back(it);
    }
    Lines out;
    // The second index starts after the first, so a pair is reported once and no control is
    // compared with itself.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) {
            RECT x;
            // IntersectRect returns zero for an empty intersection, so controls that merely share
            // an edge do not count as overlapping.
            if (::IntersectRect(&x, &items[i].r, &items[j].r))
                out.push_back(items[i].text + " / " + items[j].text);
        }
    return out;
}

// Picks the log lines that begin with "Config", in the order they were logged; rfind with position
// 0 is a prefix test. Nothing is removed from the log, so a test clears it just before the action
// it wants to check.
Lines ConfigCalls() {
    Lines out;
    for (const auto& l : simlog::Lines())
        if (l.rfind("Config", 0) == 0) out.push_back(l);
    return out;
}

// Fixture for the windows on a simulated board. The helpers build expected log lines from the
// current device, so the tests hold no fixed bus or slot numbers, and they look at the chip itself
// beside what the window shows.
class PciConfig : public RegWindow {
protected:
    // Creates the window, shows it and leaves it idle with an empty log. A test that wants to see
    // the opening read has to create the dialog itself.
    template <class T> void Open() {
        simlog::Clear();
        auto* dlg = new T(nullptr);
        ASSERT_TRUE(dlg->Create());
        hwnd = dlg->m_hWnd;
        ::ShowWindow(hwnd, SW_SHOW);
        guitest::Pump(50);
        // The focus starts in the first field, and leaving it writes: start on Refresh.
        ::SetFocus(Item(IDC_PCI_REFRESH));
        guitest::Pump(20);
        // Drops the opening read and anything the focus change wrote, so the log holds only what
        // the test does next.
        simlog::Clear();
    }
    // "1/11": the current device's bus and slot as the log writes them.
    std::string At() const {
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        return std::to_string(d.m_dwBusNumber) + "/" + std::to_string(d.m_dwSlotNumber);
    }
    std::string ReadAll() const { return "ConfigReadAll " + At(); }
    // The argument is the rest of the line as the log prints it: the offset in hex without leading
    // zeros, then eight digits, as in "C 00002008".
    std::string Write(const char* offsetAndValue) const {
        return "ConfigWrite " + At() + " " + offsetAndValue;
    }
    // Reads the register through the library instead of the window. The window's edits and cached
    // dwords can differ from the chip, above all for status bits that a write of 1 clears.
    DWORD Chip(DWORD offset) const {
        U32 status = 0;
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        DWORD v = VekPciConfigRegisterRead(d.m_dwBusNumber, d.m_dwSlotNumber, offset, &status);
        EXPECT_EQ(status, U32(ApiSuccess));
        return v;
    }
    // Sets status bits on the simulated chip as if the hardware had raised them. The window sees
    // them only at its next read, so the tests latch before they open it.
    void Latch(DWORD offset, DWORD bits) {
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        ASSERT_EQ(VekSimLatchConfigStatus(d.m_dwBusNumber, d.m_dwSlotNumber, offset, bits),
                  U32(ApiSuccess));
    }
    bool Checked(int id) const { return ::IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
    // Focus on the first edit, then on each following one: every edit is left once.
    void TabThrough(const regwin::PciConfigDesc& desc) {
        ::SetFocus(Item(int(desc.regs.regs[0].edit)));
        // Leave takes the control the focus moves to, and the field that had the focus is the one
        // written. The loop starts at 1 because field 0 already has the focus; the move to Refresh
        // after the loop leaves the last field.
        for (int i = 1; i < desc.regs.regCount; ++i)
            Leave(int(desc.regs.regs[i].edit));
        Leave(IDC_PCI_REFRESH);
    }
};

TEST_F(PciConfig, OpensWithOneReadAndShowsTheHeader7440) {
    Use("board 7440\n");
    Open<C7440PciConfigDlg>();
    EXPECT_EQ(Text(IDC_PCI_VENDOR_ID), "1E6B");
    EXPECT_EQ(Text(IDC_PCI_DEVICE_ID), "0B04");
    EXPECT_EQ(Text(IDC_PCI_REVISION), "0B");
    EXPECT_EQ(Text(IDC_PCI_BAR1), "0000E101");
    EXPECT_EQ(Text(IDC_PCI_CAP_PTR), "00000040");
    EXPECT_EQ(Text(IDC_PCI_HS_CSR), "00");
    EXPECT_EQ(Text(IDC_PCI_O40), "(40h)");
    EXPECT_TRUE(Checked(IDC_PCI_BAR1_IO));
    // 0000E101h has bit 0 set, which marks I/O, and 0 in bits 2:1, which marks 32-bit. The type is
    // decoded for an I/O address as well, so both marks are on.
    EXPECT_TRUE(Checked(IDC_PCI_BAR1_32));
    EXPECT_FALSE(Checked(IDC_PCI_BAR0_IO));
    EXPECT_TRUE(Checked(IDC_PCI_BAR0_32));
    // This field shows all of 44h and needs eight digits, although only its low 16 bits are
    // written from it. The VPD address is a 16-bit field and takes four.
    EXPECT_EQ(::SendMessageA(Item(IDC_PCI_PM_CSR), EM_GETLIMITTEXT, 0, 0), 8);
    EXPECT_EQ(::SendMessageA(Item(IDC_PCI_VPD_ADDRESS), EM_GETLIMITTEXT, 0, 0), 4);
    EXPECT_TRUE(::GetWindowLongA(Item(IDC_PCI_BIST_BYTE), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongA(Item(IDC_PCI_CIS), GWL_STYLE) & ES_READONLY);
    char title[64];
    ::GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "PCI Registers");
    guitest::Screenshot(hwnd, "regwin_7440_pci_config");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    EXPECT_EQ(OverlappingControls(hwnd), Lines{});
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
    // The frame is told the window's type and a reason. The 7440 window is type 10 and gives 1
    // when it closes, by Cancel here and by OK in the serial test; the 7420 window is type 5 and
    // gives 2.
    EXPECT_EQ(closed, (std::vector<Closed>{{10, 1}}));
}

TEST_F(PciConfig, OpensWithOneReadAndShowsTheHeader7420) {
    Use("board 7420\n");
    simlog::Clear();
    // Created here and not through Open, which would clear the opening read from the log before it
    // could be checked.
    auto* dlg = new C7420PciConfigDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    guitest::Pump(50);
    EXPECT_EQ(ConfigCalls(), Lines{ReadAll()});
    EXPECT_EQ(Text(IDC_PCI_DEVICE_ID), "0B02");
    EXPECT_EQ(Text(IDC_PCI_INT_LINE), "0B");
    EXPECT_EQ(Text(IDC_PCI_BAR2), "FE000000");
    guitest::Screenshot(hwnd, "regwin_7420_pci_config");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    EXPECT_EQ(OverlappingControls(hwnd), Lines{});
    simlog::Clear();
    Click(IDOK);
    // OK reads the whole block once more before it closes, and this read decides whether it may
    // close: when it fails, the window stays open.
    EXPECT_EQ(ConfigCalls(), Lines{ReadAll()});
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, (std::vector<Closed>{{5, 2}}));
}

TEST_F(PciConfig, LeavingWritesOnceEnterWritesAndReadsFocusElsewhereWritesNothing) {
    Use("board 7440\n");
    Open<C7440PciConfigDlg>();
    ::SetFocus(Item(IDC_PCI_LATENCY));
    Leave(IDC_PCI_HEADER_TYPE); // unchanged: written all the same
    EXPECT_EQ(ConfigCalls(), Lines{Write("C 00002008")});

    simlog::Clear();
    Type(IDC_PCI_INT_LINE, "05");
    PressEnter(IDC_PCI_INT_LINE);
    // The field replaces only the low byte of the cached dword, so 0000010Bh becomes 00000105h.
    // Enter writes first and reads afterwards, so the text checked next is what the chip returned.
    EXPECT_EQ(ConfigCalls(), (Lines{Write("3C 00000105"), ReadAll()}));
    EXPECT_EQ(Text(IDC_PCI_INT_LINE), "05");

    Type(IDC_PCI_MAX_LATENCY, "12G"); // not a whole hex text: nothing
    simlog::Clear();
    Type(IDC_PCI_CACHE_LINE, "10");
    ::SetFocus(nullptr); // the user went to another program
    guitest::Pump(20);
    // Neither entry gets through: "12G" is not hex as a whole, and the 10 is not written because
    // the focus went to no window of this program.
    EXPECT_EQ(ConfigCalls(), Lines{});
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDCANCEL);
}

TEST_F(PciConfig, TabbingThroughClearsNoLatchedStatusEditorsClearOnlyTheirBit) {
    Use("board 7440\n");
    // The bits are latched before the window opens, so its opening read brings them into the
    // cached dwords that every later field write is merged into.
    Latch(0x44, 0x8000);     // PME status
    Latch(0x48, 0x00C00000); // both ENUM# bits
    Latch(0x04, 0x80000000); // a Status error bit
    Open<C7440PciConfigDlg>();
    EXPECT_EQ(Text(IDC_PCI_HS_CSR), "C0");
    guitest::Screenshot(hwnd, "regwin_7440_pci_config_status_before");

    TabThrough(regwin::k7440PciConfig);
    Type(IDC_PCI_COMMAND, "0146");
    Leave(IDC_PCI_STATUS);
    Leave(IDC_PCI_REFRESH);
    // Leaving the 33 editable fields writes 33 times, unchanged ones included. Leaving Command and
    // then Status adds two more.
    EXPECT_EQ(ConfigCalls().size(), 35u);
    // The error bits of Status go out inverted: 82900146h is sent as 7B900146h. Bit 31 is
    // therefore written as 0, which leaves it latched, while the new Command value arrives
    // unchanged.
    EXPECT_EQ(Chip(0x04), 0x82900146u);
    EXPECT_EQ(Chip(0x44) & 0x8000, 0x8000u);
    EXPECT_EQ(Chip(0x48) & 0x00C00000, 0x00C00000u);
    // The refresh replaces the typed texts with the chip's values, so the two checks below show
    // what was really stored.
    Click(IDC_PCI_REFRESH);
    EXPECT_EQ(Text(IDC_PCI_STATUS), "8290");
    EXPECT_EQ(Text(IDC_PCI_COMMAND), "0146");
    guitest::Screenshot(hwnd, "regwin_7440_pci_config_status_after");

    // The hot-swap editor: unticking the insertion bit clears only that bit on the chip.
    bool removal = false, insertion = false;
    // The handler has to be in place before the click that opens the editor. It notes both checks
    // before changing one, and the test checks them after the editor has closed.
    OnModal("HS_CSR Hot Swap Register Description", [&](HWND ed) {
        removal = ::IsDlgButtonChecked(ed, IDC_HS_REMOVAL) == BST_CHECKED;
        insertion = ::IsDlgButtonChecked(ed, IDC_HS_INSERTION) == BST_CHECKED;
        guitest::Screenshot(ed, "regwin_hot_swap_editor");
        ::SendMessageA(::GetDlgItem(ed, IDC_HS_INSERTION), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_PCI_HS_DETAILS);
    EXPECT_TRUE(removal);
    EXPECT_TRUE(insertion);
    // The editor turns C0h into 40h, so the merged dword is 00404C06h. Inverting bits 23:22 sends
    // 00804C06h: the 1 in bit 23 clears the insertion bit and the 0 in bit 22 keeps the removal
    // bit.
    EXPECT_EQ(ConfigCalls(), Lines{Write("48 00804C06")}); // no refresh
    EXPECT_EQ(Chip(0x48) & 0x00C00000, 0x00400000u);
    EXPECT_EQ(Text(IDC_PCI_HS_CSR), "40");

    // The control/status editor: unticking "PME# Status" clears it.
    OnModal("Power Management Control/Status Register", [&](HWND ed) {
        guitest::Screenshot(ed, "regwin_pm_ctrl_status_editor");
        ::SendMessageA(::GetDlgItem(ed, IDC_PMCS_PME_STATUS), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_PCI_PM_CSR_DETAILS);
    // The shown value is now 0, and inverting bit 15 sends 8000h, the write of 1 that clears PME
    // status. Sending the shown value as it is would leave the bit latched.
    EXPECT_EQ(ConfigCalls(), Lines{Write("44 00008000")});
    EXPECT_EQ(Chip(0x44) & 0x8000, 0u);
    EXPECT_EQ(Text(IDC_PCI_PM_CSR), "00000000");
    // The editors wrote only 48h and 44h, so the error bit latched in 04h must still be there.
    EXPECT_EQ(Chip(0x04) & 0x80000000, 0x80000000u);
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDCANCEL);
}

TEST_F(PciConfig, VpdAddressReadsTheEepromAndTabbingStoresNothing) {
    Use("board 7440\neeprom 8 1122 3344\n");
    Open<C7440PciConfigDlg>();
    BYTE before[256] = {}, after[256] = {};
    // Keeps the whole EEPROM content for the comparison at the end, so a store at any of these
    // addresses would show up.
    ASSERT_EQ(VekSerialEepromRead(theApp.m_hDevice, 1, before, 256), U32(ApiSuccess));
    Type(IDC_PCI_VPD_ADDRESS, "0008");
    PressEnter(IDC_PCI_VPD_ADDRESS);
    // Bit 31 of 4Ch is sent as 0, which asks the chip to read the EEPROM at address 8. The
    // read-all that Enter starts then fetches the data register along with the rest.
    EXPECT_EQ(ConfigCalls(), (Lines{Write("4C 00080003"), ReadAll()}));
    // The word at address 8 (1122h) is in the low half of the data dword and the next word (3344h)
    // in the high half.
    EXPECT_EQ(Text(IDC_PCI_VPD_DATA), "33441122");
    EXPECT_EQ(Text(IDC_PCI_VPD_ADDRESS), "0008");

    // Tab through the VPD fields (the data register holds what was read) and change the data.
    ::SetFocus(Item(IDC_PCI_VPD_ID));
    Leave(IDC_PCI_VPD_NEXT);
    Leave(IDC_PCI_VPD_ADDRESS);
    Type(IDC_PCI_VPD_DATA, "DEADBEEF");
    Leave(IDC_PCI_VPD_ID);
    // This leaves the VPD ID field and so writes 4Ch after the data register has taken DEADBEEFh.
    // With bit 31 set, this order would store the data; bit 31 is always sent as 0, so it starts a
    // read.
    Leave(IDC_PCI_REFRESH);
    ASSERT_EQ(VekSerialEepromRead(theApp.m_hDevice, 1, after, 256), U32(ApiSuccess));
    // The length is passed explicitly because a string built from the pointer alone would end at
    // the first zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(before), 256),
              std::string(reinterpret_cast<char*>(after), 256));
    Click(IDCANCEL);
}

TEST_F(PciConfig, MarksBistAndAddressDecodeEnable) {
    Use("board 7440\n");
    Open<C7440PciConfigDlg>();
    // BM_CLICK makes each control change its own state before the window hears of it, so the marks
    // stay right only because the window sets them again from the cached addresses.
    for (int id : {IDC_PCI_BAR0_IO, IDC_PCI_BAR1_64, IDC_PCI_BAR2_PF, IDC_PCI_BAR5_1MB}) {
        ::SendMessageA(Item(id), BM_CLICK, 0, 0);
        guitest::Pump(20);
    }
    EXPECT_FALSE(Checked(IDC_PCI_BAR0_IO));
    EXPECT_TRUE(Checked(IDC_PCI_BAR1_32));
    EXPECT_FALSE(Checked(IDC_PCI_BAR1_64));
    EXPECT_FALSE(Checked(IDC_PCI_BAR2_PF));
    EXPECT_TRUE(Checked(IDC_PCI_BAR5_32));
    EXPECT_FALSE(Checked(IDC_PCI_BAR5_1MB));
    EXPECT_EQ(ConfigCalls(), Lines{});

    // BIST: toggles bit 6 of the byte, writes 0Ch and refreshes (the chip keeps it read-only).
    simlog::Clear();
    ::SendMessageA(Item(IDC_PCI_BIST), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_EQ(ConfigCalls(), (Lines{Write("C 40002008"), ReadAll()}));
    EXPECT_FALSE(Checked(IDC_PCI_BIST));

    // Address Decode Enable: 30h with bit 0 set, then the refresh shows it.
    simlog::Clear();
    ::SendMessageA(Item(IDC_PCI_ADDR_DECODE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_EQ(ConfigCalls(), (Lines{Write("30 00000001"), ReadAll()}));
    EXPECT_TRUE(Checked(IDC_PCI_ADDR_DECODE));
    EXPECT_EQ(Text(IDC_PCI_EXP_ROM), "00000001");
    // A non-hex Expansion ROM text: the message, nothing written.
    simlog::Clear();
    ::SetWindowTextA(Item(IDC_PCI_EXP_ROM), "X1");
    ::SendMessageA(Item(IDC_PCI_ADDR_DECODE), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_EQ(ConfigCalls(), Lines{});
    EXPECT_EQ(Boxes(), Lines{regwin::kNonHexMessage});
    Click(IDCANCEL);

    // The 7420's BIST is an indicator.
    Use("board 7420\n");
    Open<C7420PciConfigDlg>();
    ::SendMessageA(Item(IDC_PCI_BIST), BM_CLICK, 0, 0);
    guitest::Pump(20);
    EXPECT_FALSE(Checked(IDC_PCI_BIST));
    EXPECT_EQ(ConfigCalls(), Lines{});
    Click(IDCANCEL);
}

TEST_F(PciConfig, Failures) {
    struct Case {
        const char* bus;
        bool is7440;
        const char* writeText;
        const char* readText;
        int type;
    } cases[] = {
        {"board 7420\n", false, "ERROR: Unable to write to PCI register", "Register Read Error!",
         5},
        {"board 7440\n", true, "ERROR: Unable to write to register.", "Register Read Error", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        Use(c.bus);
        // Both lists grow with every window, so they are emptied for each board; otherwise the
        // exact comparisons below would also see the first board's entries.
        closed.clear();
        boxes.calls.clear();
        if (c.is7440)
            Open<C7440PciConfigDlg>();
        else
            Open<C7420PciConfigDlg>();
        // Armed after the window is open and for one call only, so the failure hits the write of
        // the field being left.
        VekSimInjectStatus("PciConfigRegisterWrite", ApiFailed, 1);
        Type(IDC_PCI_SUB_VENDOR, "4321");
        Leave(IDC_PCI_SUBSYSTEM);
        EXPECT_EQ(Boxes(), Lines{c.writeText});
        EXPECT_EQ(Text(IDC_PCI_SUB_VENDOR), "4321"); // nothing restored

        // The device vanishes: OK says so and the window stays.
        const CDeviceProperties& d = theApp.m_CurrentDevice;
        VekSimRemoveDevice(d.m_dwBusNumber, d.m_dwSlotNumber);
        Click(IDOK);
        EXPECT_TRUE(::IsWindow(hwnd));
        // Only the last message is compared, because the list still holds the write error from
        // above.
        EXPECT_EQ(Boxes().back(), c.readText);
        // Cancel needs no register read, so the window can be closed although its device is gone.
        Click(IDCANCEL);
        EXPECT_EQ(closed, (std::vector<Closed>{{c.type, c.is7440 ? 1 : 2}}));

        // A failed read at open: no window, the frame told with reason 2.
        Use(c.bus);
        closed.clear();
        VekSimInjectStatus("PciConfigRegisterReadAll", ApiFailed, 1);
        BOOL created = c.is7440 ? (new C7440PciConfigDlg(nullptr))->Create()
                                : (new C7420PciConfigDlg(nullptr))->Create();
        EXPECT_FALSE(created);
        // The reason is 2 for both chips here, unlike the 1 the 7440 window gives when an open
        // window is closed.
        EXPECT_EQ(closed, (std::vector<Closed>{{c.type, 2}}));
        EXPECT_EQ(Boxes().back(), "ERROR: Unable to read PCI Registers.");
        EXPECT_EQ(guitest::WaitForWindow("PCI Registers", 100), nullptr);
    }
}

TEST_F(PciConfig, EditorsFromThe7440Window) {
    Use("board 7440\n");
    Open<C7440PciConfigDlg>();

    // Capabilities: the version digit refused, then the field's own write of 40h.
    Lines capMessages;
    // SendMessage returns only after the editor has handled OK, so 8 has been refused and its
    // message shown before 3 is entered. The last OK is posted, so the handler returns before the
    // editor closes.
    OnModal("Power Management Capabilities", [&](HWND ed) {
        guitest::Screenshot(ed, "regwin_pm_capabilities_editor");
        capMessages = ClippedControls(ed);
        Lines overlaps = OverlappingControls(ed);
        capMessages.insert(capMessages.end(), overlaps.begin(), overlaps.end());
        ::SetDlgItemTextA(ed, IDC_PMC_VERSION, "8");
        ::SendMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ::SetDlgItemTextA(ed, IDC_PMC_VERSION, "3");
        ::SendMessageA(::GetDlgItem(ed, IDC_PMC_AUX_POWER), BM_CLICK, 0, 0); // snaps back
        ::SendMessageA(::GetDlgItem(ed, IDC_PMC_PME_D3), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_PCI_PM_CAPS_DETAILS);
    EXPECT_EQ(capMessages, Lines{});
    EXPECT_EQ(Boxes(), Lines{regwin::kIncorrectValueMessage});
    // The version digit gives 3 and PME from D3 adds bit 14 (4000h), which makes 4003h. The
    // auxiliary power click adds nothing, or bit 4 would show here as 4013h.
    EXPECT_EQ(Text(IDC_PCI_PM_CAPS), "4003");
    EXPECT_EQ(ConfigCalls(), Lines{Write("40 40034801")});

    // Cancel in an editor changes nothing.
    Lines clipped = {"not shown"};
    OnModal("HS_CSR Hot Swap Register Description", [&](HWND ed) {
        clipped = ClippedControls(ed);
        Lines overlaps = OverlappingControls(ed);
        clipped.insert(clipped.end(), overlaps.begin(), overlaps.end());
        ::SendMessageA(::GetDlgItem(ed, IDC_HS_LED_ON), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    simlog::Clear();
    Click(IDC_PCI_HS_DETAILS);
    EXPECT_EQ(clipped, Lines{});
    EXPECT_EQ(ConfigCalls(), Lines{});
    EXPECT_EQ(Text(IDC_PCI_HS_CSR), "00");

    // Data scale snaps back in PCI mode; a failed 44h write restores the field.
    bool scaleKept = false;
    // The placeholder makes the check for an empty list fail if the editor never opens and the
    // handler does not run.
    clipped = {"not shown"};
    OnModal("Power Management Control/Status Register", [&](HWND ed) {
        clipped = ClippedControls(ed);
        Lines overlaps = OverlappingControls(ed);
        clipped.insert(clipped.end(), overlaps.begin(), overlaps.end());
        ::SendMessageA(::GetDlgItem(ed, IDC_PMCS_SCALE2), BM_CLICK, 0, 0);
        // The scale is compared inside the handler because its controls are gone once the editor
        // closes. Scale 0 must be checked again and scale 2 clear, as only serial mode may change
        // this row.
        scaleKept = ::IsDlgButtonChecked(ed, IDC_PMCS_SCALE0) == BST_CHECKED &&
                    ::IsDlgButtonChecked(ed, IDC_PMCS_SCALE2) == BST_UNCHECKED;
        ::SendMessageA(::GetDlgItem(ed, IDC_PMCS_D3HOT), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    boxes.calls.clear();
    // The D3hot click makes the editor's value 3, so this failing write has something to undo: the
    // field must return to 00000000 and not keep 00000003.
    VekSimInjectStatus("PciConfigRegisterWrite", ApiFailed, 1);
    Click(IDC_PCI_PM_CSR_DETAILS);
    EXPECT_EQ(clipped, Lines{});
    EXPECT_TRUE(scaleKept);
    EXPECT_EQ(Boxes(), Lines{regwin::kEditorWriteFailMessage});
    EXPECT_EQ(Text(IDC_PCI_PM_CSR), "00000000");
    Click(IDCANCEL);
}

// -------------------------------------------------------------------------- serial link

class PciConfigSerial : public PciConfig {
protected:
    // The monitor and the serial link are both given this port number; they have to match for the
    // two to meet.
    static constexpr int kCom = 7;
    void SetUp() override {
        PciConfig::SetUp();
        // Start from default settings and an empty current device, so nothing an earlier test left
        // in the global application object carries over.
        theApp.m_SerialSettings = SerialSettings();
        theApp.m_SerialSettings.nBaudRate = 115200;
        theApp.m_CurrentDevice = CDeviceProperties();
    }
    void TearDown() override {
        PciConfig::TearDown();
        Disconnect();
    }
    void Connect(const char* board) {
        // The monitor has to be running before the link connects, since it is the peer that
        // answers. Only then is the application pointed at the link and switched to serial mode.
        ASSERT_TRUE(monitor.Start(MonitorCommand(kCom, std::string("--board ") + board)));
        ASSERT_TRUE(serial.Connect());
        theApp.m_pDeviceAccess = &serial;
        theApp.m_nConnectionMode = MODE_SERIAL;
    }
    void Disconnect() {
        // The application object outlives this fixture, so its pointer to the fixture's link is
        // cleared before the port is closed.
        theApp.m_pDeviceAccess = nullptr;
        theApp.m_nConnectionMode = MODE_NONE;
        serial.ClosePort();
        monitor.Stop();
    }
    // A configuration register as the board's processor sees it.
    DWORD Board(DWORD at) {
        // A failed EXPECT does not stop the test, so this start value makes a read that delivered
        // nothing easy to recognise in the comparison that follows.
        DWORD v = 0xBAD0BAD0;
        // The offset counts from the register base as the board's processor sees it. Capability
        // registers therefore need 140h added by the caller: the VPD data at 50h is read at 190h.
        EXPECT_TRUE(serial.MemoryRead(0, serial.m_dwRegisterBase + at, &v, 4)) << at;
        return v;
    }
    TestSerial serial{kCom};
    ptyrig::NativePeer monitor;
};

TEST_F(PciConfigSerial, BothWindowsOverTheMonitor) {
    Connect("7440");
    auto* dlg = new C7440PciConfigDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_PCI_DEVICE_ID), "0B04");
    EXPECT_EQ(Text(IDC_PCI_CAP_PTR), "00000040");
    EXPECT_EQ(Text(IDC_PCI_PM_CAPS), "0002");
    EXPECT_EQ(Text(IDC_PCI_O40), "(180h)");
    EXPECT_EQ(Text(IDC_PCI_O4E), "(18Eh)");
    EXPECT_EQ(Text(IDC_PCI_O50), "(190h)");
    guitest::Screenshot(hwnd, "regwin_7440_pci_config_serial");
    EXPECT_EQ(ClippedControls(hwnd), Lines{});
    // Header fields at their offsets, capability fields at offset + 140h.
    Type(IDC_PCI_INT_LINE, "05");
    Leave(IDC_PCI_INT_PIN);
    EXPECT_EQ(Board(0x3C) & 0xFF, 0x05u);
    Type(IDC_PCI_VPD_DATA, "CAFEF00D");
    Leave(IDC_PCI_VPD_ID);
    EXPECT_EQ(Board(0x190), 0xCAFEF00Du);
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    // Ends the first monitor and closes the port, because the second board is connected through
    // the same port number.
    Disconnect();

    Connect("7420");
    auto* d20 = new C7420PciConfigDlg(nullptr);
    ASSERT_TRUE(d20->Create());
    hwnd = d20->m_hWnd;
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_PCI_DEVICE_ID), "0B02");
    Type(IDC_PCI_LATENCY, "40");
    Leave(IDC_PCI_HEADER_TYPE);
    // Latency is the second byte of 0Ch, hence the shift by 8 before the comparison.
    EXPECT_EQ((Board(0x0C) >> 8) & 0xFF, 0x40u);
    Click(IDCANCEL);
    EXPECT_EQ(closed, (std::vector<Closed>{{10, 1}, {5, 2}}));
}

} // namespace

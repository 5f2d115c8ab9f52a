// The 7420 and 7440 PCI configuration windows without their dialogs: the configuration block,
// the field merges and what each write puts on the wire, the base address marks, BIST, Address
// Decode Enable, the capability editors' writes and the failure paths.
#include <gtest/gtest.h>

#include "AppTypes.h"
#include "ConfigSpaceTables.h"
#include "FakeBoard.h"
#include "PciConfigTables.h"
#include "regwin_pciconfig_ids.h"

using namespace regwin;
using regtest::Call;
using Calls = std::vector<Call>;

namespace {

// The 7440's header after reset, with PME status, both ENUM# bits and a VPD read latched.
const std::map<DWORD, DWORD> k7440Header = {
    {0x00, 0x0B041E6B}, {0x04, 0x02900007}, {0x08, 0x0680000B}, {0x0C, 0x00002008},
    {0x10, 0xFEBF1000}, {0x14, 0x0000E101}, {0x18, 0xFE200000}, {0x1C, 0xFE300000},
    {0x2C, 0x0B041E6B}, {0x30, 0xFFFF0000}, {0x34, 0x00000040}, {0x3C, 0x0000010B},
    {0x40, 0x00024801}, {0x44, 0x00008003}, {0x48, 0x00C04C06}, {0x4C, 0x80080003},
    {0x50, 0x11223344},
};

struct Window {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    PciConfigWindow win;

    explicit Window(const PciConfigDesc& desc, std::map<DWORD, DWORD> cfg = k7440Header)
        : win(desc, link, port) {
        link.access = &board;
        board.cfg = std::move(cfg);
        board.cfgDwords = &desc == &k7420PciConfig ? 16 : 21;
        EXPECT_TRUE(win.ReadRegisters());
        win.DecodeBars();
        win.Show();
        board.log.clear();
    }
    // The user types into the field and leaves it with Tab.
    void Leave(UINT id, const char* text) {
        port.texts[id] = text;
        win.Regs().OnKillFocus(id);
    }
    DWORD Cached(DWORD offset) const { return win.Regs().Value(offset); }
};

TEST(PciConfigRead, OneReadAllAtTheDeviceIntoAZeroFilledBlock) {
    for (const PciConfigDesc* desc : {&k7420PciConfig, &k7440PciConfig}) {
        std::map<DWORD, DWORD> cfg = k7440Header;
        cfg[0xFC] = 0xDEAD; // beyond what any read-all fills
        Window w(*desc, cfg);
        w.link.bus = 3, w.link.slot = 9;
        ASSERT_TRUE(w.win.ReadRegisters());
        EXPECT_EQ(w.board.log, (Calls{{"CfgReadAll", 0, 0x0309}}));
        EXPECT_EQ(w.Cached(0x3C), 0x0000010Bu);
        EXPECT_EQ(w.Cached(0xFC), 0u);
        // The 7420's read-all fills 00h-3Ch: the rest of the block stays 0.
        EXPECT_EQ(w.Cached(0x44), desc == &k7420PciConfig ? 0u : 0x00008003u);

        // A failed read keeps the block as it was.
        w.board.cfg[0x3C] = 0x12;
        w.board.Fail("CfgReadAll");
        EXPECT_FALSE(w.win.ReadRegisters());
        EXPECT_EQ(w.Cached(0x3C), 0x0000010Bu);
        w.link.access = nullptr;
        EXPECT_FALSE(w.win.ReadRegisters());
    }
}

TEST(PciConfigRead, FieldsFormatsLimitsAndLabels) {
    Window w(k7440PciConfig);
    struct Case {
        UINT id;
        const char* text;
        int limit; // 0 = none set
    } cases[] = {
        {IDC_PCI_VENDOR_ID, "1E6B", 4},    {IDC_PCI_DEVICE_ID, "0B04", 4},
        {IDC_PCI_STATUS, "0290", 4},       {IDC_PCI_REVISION, "0B", 2},
        {IDC_PCI_CLASS_CODE, "068000", 6}, {IDC_PCI_LATENCY, "20", 2},
        {IDC_PCI_BIST_BYTE, "00", 2},      {IDC_PCI_BAR1, "0000E101", 8},
        {IDC_PCI_BAR4, "00000000", 0},     {IDC_PCI_CIS, "00000000", 0},
        {IDC_PCI_CAP_PTR, "00000040", 8},  {IDC_PCI_PM_CAPS, "0002", 4},
        {IDC_PCI_PM_CSR, "8003", 8},       {IDC_PCI_HS_CSR, "C0", 2},
        {IDC_PCI_VPD_ADDRESS, "0008", 4},  {IDC_PCI_VPD_DATA, "11223344", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.port.texts[c.id], c.text) << c.id;
        EXPECT_EQ(w.port.limits.count(c.id) ? w.port.limits[c.id] : 0, c.limit) << c.id;
    }
    // 44h shows the whole dword in at least four digits.
    Window big(k7440PciConfig, {{0x44, 0x12008003}});
    EXPECT_EQ(big.port.texts[IDC_PCI_PM_CSR], "12008003");

    EXPECT_EQ(w.port.texts[IDC_PCI_O40], "(40h)");
    EXPECT_EQ(w.port.texts[IDC_PCI_O50], "(50h)");
    w.link.mode = MODE_SERIAL;
    w.win.Show();
    const std::pair<UINT, const char*> serial[] = {
        {IDC_PCI_O40, "(180h)"}, {IDC_PCI_O41, "(181h)"}, {IDC_PCI_O42, "(182h)"},
        {IDC_PCI_O44, "(184h)"}, {IDC_PCI_O48, "(188h)"}, {IDC_PCI_O49, "(189h)"},
        {IDC_PCI_O4A, "(18Ah)"}, {IDC_PCI_O4C, "(18Ch)"}, {IDC_PCI_O4D, "(18Dh)"},
        {IDC_PCI_O4E, "(18Eh)"}, {IDC_PCI_O50, "(190h)"}};
    for (const auto& l : serial)
        EXPECT_EQ(w.port.texts[l.first], l.second);
    // The 7420 has no labels that change.
    Window w20(k7420PciConfig);
    w20.link.mode = MODE_SERIAL;
    w20.port.texts.clear();
    w20.win.Show();
    for (const auto& t : w20.port.texts)
        EXPECT_NE(t.second.front(), '(') << t.first;
}

// Leaving a field writes its dword once: the field merged into the cached dword, W1C bits
// inverted on the wire; the cache takes the merged (shown) value.
TEST(PciConfigWrite, MergeTable) {
    struct Case {
        const PciConfigDesc* desc;
        UINT id;
        const char* text;
        DWORD offset;
        DWORD before;
        DWORD written;
        DWORD cached;
    } cases[] = {
        {&k7440PciConfig, IDC_PCI_VENDOR_ID, "1234", 0x00, 0x0B041E6B, 0x0B041234, 0x0B041234},
        {&k7440PciConfig, IDC_PCI_DEVICE_ID, "abcd", 0x00, 0x0B041E6B, 0xABCD1E6B, 0xABCD1E6B},
        // 04h: the Status error bits are inverted on every write of the dword.
        {&k7440PciConfig, IDC_PCI_COMMAND, "0147", 0x04, 0x02900007, 0xFB900147, 0x02900147},
        {&k7420PciConfig, IDC_PCI_COMMAND, "0147", 0x04, 0x82800007, 0x7B800147, 0x82800147},
        {&k7440PciConfig, IDC_PCI_STATUS, "8290", 0x04, 0x82900007, 0x7B900007, 0x82900007},
        {&k7440PciConfig, IDC_PCI_STATUS, "0290", 0x04, 0x82900007, 0xFB900007, 0x02900007},
        {&k7440PciConfig, IDC_PCI_REVISION, "21", 0x08, 0x0680000B, 0x06800021, 0x06800021},
        {&k7440PciConfig, IDC_PCI_CLASS_CODE, "123456", 0x08, 0x0680000B, 0x1234560B, 0x1234560B},
        {&k7440PciConfig, IDC_PCI_CACHE_LINE, "10", 0x0C, 0x00002008, 0x00002010, 0x00002010},
        {&k7440PciConfig, IDC_PCI_LATENCY, "40", 0x0C, 0x00002008, 0x00004008, 0x00004008},
        {&k7440PciConfig, IDC_PCI_HEADER_TYPE, "80", 0x0C, 0x00002008, 0x00802008, 0x00802008},
        {&k7420PciConfig, IDC_PCI_BIST_BYTE, "C0", 0x0C, 0x00002008, 0xC0002008, 0xC0002008},
        {&k7440PciConfig, IDC_PCI_BAR2, "FE400008", 0x18, 0xFE200000, 0xFE400008, 0xFE400008},
        {&k7420PciConfig, IDC_PCI_SUB_VENDOR, "1234", 0x2C, 0x0B041E6B, 0x0B041234, 0x0B041234},
        {&k7420PciConfig, IDC_PCI_SUBSYSTEM, "1234", 0x2C, 0x0B041E6B, 0x12341E6B, 0x12341E6B},
        {&k7420PciConfig, IDC_PCI_EXP_ROM, "FFFF0001", 0x30, 0xFFFF0000, 0xFFFF0001, 0xFFFF0001},
        {&k7420PciConfig, IDC_PCI_INT_LINE, "0A", 0x3C, 0x0000010B, 0x0000010A, 0x0000010A},
        {&k7440PciConfig, IDC_PCI_INT_PIN, "02", 0x3C, 0x0000010B, 0x0000020B, 0x0000020B},
        {&k7440PciConfig, IDC_PCI_MIN_GRANT, "10", 0x3C, 0x0000010B, 0x0010010B, 0x0010010B},
        {&k7440PciConfig, IDC_PCI_MAX_LATENCY, "20", 0x3C, 0x0000010B, 0x2000010B, 0x2000010B},
        // 34h and 44h show the whole dword and write only their own bits.
        {&k7440PciConfig, IDC_PCI_CAP_PTR, "ABCDEF48", 0x34, 0x00000040, 0x00000048, 0x00000048},
        {&k7440PciConfig, IDC_PCI_PM_CAP_ID, "05", 0x40, 0x00024801, 0x00024805, 0x00024805},
        {&k7440PciConfig, IDC_PCI_PM_NEXT, "50", 0x40, 0x00024801, 0x00025001, 0x00025001},
        {&k7440PciConfig, IDC_PCI_PM_CAPS, "0003", 0x40, 0x00024801, 0x00034801, 0x00034801},
        // PME status (44h bit 15): left set it is kept (0 written); turned off it is cleared.
        {&k7440PciConfig, IDC_PCI_PM_CSR, "8003", 0x44, 0x00008003, 0x00000003, 0x00008003},
        {&k7440PciConfig, IDC_PCI_PM_CSR, "12008000", 0x44, 0x12008003, 0x12000000, 0x12008000},
        {&k7440PciConfig, IDC_PCI_PM_CSR, "0003", 0x44, 0x00008003, 0x00008003, 0x00000003},
        // Hot swap: the ENUM# bits 23:22 inverted whichever field writes 48h.
        {&k7440PciConfig, IDC_PCI_HS_ID, "07", 0x48, 0x00C04C06, 0x00004C07, 0x00C04C07},
        {&k7440PciConfig, IDC_PCI_HS_NEXT, "4D", 0x48, 0x00C04C06, 0x00004D06, 0x00C04D06},
        {&k7440PciConfig, IDC_PCI_HS_CSR, "C0", 0x48, 0x00C04C06, 0x00004C06, 0x00C04C06},
        {&k7440PciConfig, IDC_PCI_HS_CSR, "40", 0x48, 0x00C04C06, 0x00804C06, 0x00404C06},
        // VPD: all 15 address bits written; bit 31 always written 0 (a read, never a store).
        {&k7440PciConfig, IDC_PCI_VPD_ID, "03", 0x4C, 0x80080003, 0x00080003, 0x80080003},
        {&k7440PciConfig, IDC_PCI_VPD_NEXT, "00", 0x4C, 0x80080003, 0x00080003, 0x80080003},
        {&k7440PciConfig, IDC_PCI_VPD_ADDRESS, "7FFC", 0x4C, 0x80080003, 0x7FFC0003, 0xFFFC0003},
        {&k7440PciConfig, IDC_PCI_VPD_ADDRESS, "1234", 0x4C, 0x00080003, 0x12340003, 0x12340003},
        {&k7440PciConfig, IDC_PCI_VPD_DATA, "DEADBEEF", 0x50, 0x11223344, 0xDEADBEEF, 0xDEADBEEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.text);
        std::map<DWORD, DWORD> cfg = k7440Header;
        cfg[c.offset] = c.before;
        Window w(*c.desc, cfg);
        w.Leave(c.id, c.text);
        EXPECT_EQ(w.board.log, (Calls{{"CfgWrite", c.offset, c.written}}));
        EXPECT_EQ(w.board.bus, 2u);
        EXPECT_EQ(w.board.slot, 4u);
        EXPECT_EQ(w.Cached(c.offset), c.cached);
        EXPECT_TRUE(w.port.messages.empty());
    }
}

TEST(PciConfigWrite, UnchangedFieldsWriteAgainAndClearNoStatus) {
    Window w(k7440PciConfig, [] {
        auto cfg = k7440Header;
        cfg[0x04] = 0x82900007;
        return cfg;
    }());
    // Tab through every editable field without changing any.
    for (int i = 0; i < k7440PciConfig.regs.regCount; ++i)
        w.win.Regs().OnKillFocus(k7440PciConfig.regs.regs[i].edit);
    int writes = 0;
    for (const Call& c : w.board.log) {
        ASSERT_EQ(c.op, "CfgWrite");
        ++writes;
        const DWORD wire = c.value;
        if (c.offset == 0x04) {
            EXPECT_EQ(wire & 0xF9000000, 0x79000000u); // bit 31 kept
        }
        if (c.offset == 0x44) {
            EXPECT_EQ(wire & 0x8000, 0u);
        }
        if (c.offset == 0x48) {
            EXPECT_EQ(wire & 0x00C00000, 0u);
        }
        if (c.offset == 0x4C) {
            EXPECT_EQ(wire & 0x80000000, 0u);
        }
    }
    EXPECT_EQ(writes, 33); // every edit but base addresses 4, 5 and the CIS pointer
    EXPECT_TRUE(w.port.messages.empty());
}

TEST(PciConfigWrite, CommandThenStatusWithTabKeepsBoth) {
    for (const PciConfigDesc* desc : {&k7420PciConfig, &k7440PciConfig}) {
        Window w(*desc);
        w.Leave(IDC_PCI_COMMAND, "0146");
        w.Leave(IDC_PCI_STATUS, "0290");
        EXPECT_EQ(w.board.log,
                  (Calls{{"CfgWrite", 0x04, 0xFB900146}, {"CfgWrite", 0x04, 0xFB900146}}));
        EXPECT_EQ(w.Cached(0x04), 0x02900146u);
    }
}

TEST(PciConfigWrite, FailuresShowTheWindowsTextAndKeepCacheAndEdit) {
    struct Case {
        const PciConfigDesc* desc;
        const char* message;
    } cases[] = {{&k7420PciConfig, "ERROR: Unable to write to PCI register"},
                 {&k7440PciConfig, "ERROR: Unable to write to register."}};
    for (const Case& c : cases) {
        Window w(*c.desc);
        w.board.Fail("CfgWrite", 0x2C, 1);
        w.Leave(IDC_PCI_SUBSYSTEM, "1234");
        EXPECT_EQ(w.port.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(w.port.texts[IDC_PCI_SUBSYSTEM], "1234"); // nothing restored
        EXPECT_EQ(w.Cached(0x2C), 0x0B041E6Bu);
        // The next field of the dword merges with the cache, which kept the old value.
        w.Leave(IDC_PCI_SUB_VENDOR, "1E6B");
        EXPECT_EQ(w.board.Count("CfgWrite"), 2);
        EXPECT_EQ(w.board.log.back(), (Call{"CfgWrite", 0x2C, 0x0B041E6B}));
    }
}

TEST(PciConfigWrite, OnlyWholeHexTextIsWrittenAndFocusRules) {
    for (const PciConfigDesc* desc : {&k7420PciConfig, &k7440PciConfig}) {
        Window w(*desc);
        for (const char* text : {"12G", "", "G1", " 1"})
            w.Leave(IDC_PCI_REVISION, text);
        w.Leave(IDC_PCI_BAR4, "12345678"); // shown only, never written
        w.Leave(IDC_PCI_CIS, "1");
        EXPECT_TRUE(w.board.log.empty());
        EXPECT_TRUE(w.port.messages.empty());

        // The focus went to another program: nothing, except the 7420's "Interrupt Line".
        w.port.hasFocus = false;
        w.Leave(IDC_PCI_INT_PIN, "02");
        w.Leave(IDC_PCI_INT_LINE, "0A");
        const Calls expected =
            desc == &k7420PciConfig ? Calls{{"CfgWrite", 0x3C, 0x0000010A}} : Calls{};
        EXPECT_EQ(w.board.log, expected);
    }
}

TEST(PciConfigWrite, ValidationOkAndRefresh) {
    Window w(k7440PciConfig);
    EXPECT_EQ(k7420PciConfig.regs.validateCount, 24);
    EXPECT_EQ(k7440PciConfig.regs.validateCount, 36);
    w.port.texts[IDC_PCI_VPD_DATA] = "";
    EXPECT_FALSE(w.win.Regs().Ok());
    EXPECT_FALSE(w.win.Regs().Refresh());
    EXPECT_EQ(w.port.messages, (std::vector<std::string>{kNonHexMessage, kNonHexMessage}));
    EXPECT_EQ(w.port.focus, UINT(IDC_PCI_VPD_DATA));
    EXPECT_TRUE(w.board.log.empty());

    w.port.texts[IDC_PCI_VPD_DATA] = "0";
    w.port.messages.clear();
    EXPECT_TRUE(w.win.Regs().Ok());
    EXPECT_EQ(w.board.log, (Calls{{"CfgReadAll", 0, 0x0204}}));
    w.board.Fail("CfgReadAll");
    EXPECT_FALSE(w.win.Regs().Ok());
    EXPECT_EQ(w.port.messages, std::vector<std::string>{"Register Read Error"});
    Window w20(k7420PciConfig);
    w20.board.Fail("CfgReadAll");
    EXPECT_FALSE(w20.win.Regs().Ok());
    EXPECT_EQ(w20.port.messages, std::vector<std::string>{"Register Read Error!"});
}

TEST(PciConfigMarks, DecodeBar) {
    struct Case {
        DWORD bar;
        BarMarks expected;
    } cases[] = {
        {0x00000000, {FALSE, TRUE, FALSE, FALSE, FALSE}},
        {0x00000002, {FALSE, FALSE, TRUE, FALSE, FALSE}},
        {0xFFFFFFF7, {TRUE, FALSE, TRUE, FALSE, FALSE}}, // type 3 after 1 MB: kept
        {0x0000000C, {FALSE, FALSE, FALSE, TRUE, TRUE}},
        {0x0000E101, {TRUE, TRUE, FALSE, FALSE, FALSE}},
        {0x0000000D, {TRUE, FALSE, FALSE, TRUE, TRUE}}, // I/O still decodes type and bit 3
    };
    BarMarks m;
    for (const Case& c : cases) {
        DecodeBar(c.bar, &m);
        EXPECT_EQ(m.io, c.expected.io) << std::hex << c.bar;
        EXPECT_EQ(m.bits32, c.expected.bits32) << std::hex << c.bar;
        EXPECT_EQ(m.mb1, c.expected.mb1) << std::hex << c.bar;
        EXPECT_EQ(m.bits64, c.expected.bits64) << std::hex << c.bar;
        EXPECT_EQ(m.prefetch, c.expected.prefetch) << std::hex << c.bar;
    }
    BarMarks fresh; // type 3 on the first show: all three radios clear
    DecodeBar(0x6, &fresh);
    EXPECT_FALSE(fresh.bits32 || fresh.mb1 || fresh.bits64);
}

TEST(PciConfigMarks, WindowShowsThemAndClicksPutThemBack) {
    Window w(k7440PciConfig);
    EXPECT_FALSE(w.port.checks[IDC_PCI_BAR0_IO]);
    EXPECT_TRUE(w.port.checks[IDC_PCI_BAR0_32]);
    EXPECT_TRUE(w.port.checks[IDC_PCI_BAR1_IO]);
    EXPECT_TRUE(w.port.checks[IDC_PCI_BAR5_32]);
    for (UINT id : {UINT(IDC_PCI_BAR0_IO), UINT(IDC_PCI_BAR1_64), UINT(IDC_PCI_BAR3_PF),
                    UINT(IDC_PCI_BAR5_1MB)}) {
        // An auto radio checks itself (and clears its group); a check toggles.
        auto before = w.port.checks;
        w.port.checks[id] = !w.port.checks[id];
        w.port.checks[IDC_PCI_BAR1_32] = FALSE;
        w.port.checks[IDC_PCI_BAR5_32] = FALSE;
        if (id == UINT(IDC_PCI_BAR1_64)) w.port.checks[IDC_PCI_BAR1_32] = FALSE;
        EXPECT_TRUE(w.win.ClickMark(id));
        w.win.ClickMark(IDC_PCI_BAR1_IO);
        w.win.ClickMark(IDC_PCI_BAR5_IO);
        EXPECT_EQ(w.port.checks, before) << id;
    }
    EXPECT_FALSE(w.win.ClickMark(IDC_PCI_BIST));
    EXPECT_TRUE(w.board.log.empty());
}

TEST(PciConfigChecks, BistAndAddressDecodeEnable) {
    // 7420: BIST is an indicator.
    Window w20(k7420PciConfig, {{0x0C, 0x40002008}});
    EXPECT_TRUE(w20.port.checks[IDC_PCI_BIST]);
    w20.port.checks[IDC_PCI_BIST] = FALSE;
    EXPECT_FALSE(w20.win.ClickBist());
    EXPECT_TRUE(w20.port.checks[IDC_PCI_BIST]);
    EXPECT_TRUE(w20.board.log.empty());

    // 7440: toggles and writes 0Ch from the edit's byte, then the window refreshes.
    Window w(k7440PciConfig);
    w.port.texts[IDC_PCI_BIST_BYTE] = "8F";
    EXPECT_TRUE(w.win.ClickBist());
    EXPECT_EQ(w.board.log, (Calls{{"CfgWrite", 0x0C, 0xCF002008}}));
    w.board.log.clear();
    w.port.texts[IDC_PCI_BIST_BYTE] = "4G";
    EXPECT_FALSE(w.win.ClickBist()); // not hex: silently nothing
    EXPECT_TRUE(w.board.log.empty());
    EXPECT_TRUE(w.port.messages.empty());

    // Address Decode Enable: 30h from the cached expansion ROM value and the new state.
    for (const PciConfigDesc* desc : {&k7420PciConfig, &k7440PciConfig}) {
        Window a(*desc);
        EXPECT_TRUE(a.win.ClickAddressDecode());
        EXPECT_EQ(a.board.log, (Calls{{"CfgWrite", 0x30, 0xFFFF0001}}));
        EXPECT_TRUE(a.win.ClickAddressDecode());
        EXPECT_EQ(a.board.log.back(), (Call{"CfgWrite", 0x30, 0xFFFF0000}));
        a.board.log.clear();
        a.port.texts[IDC_PCI_EXP_ROM] = "X";
        EXPECT_FALSE(a.win.ClickAddressDecode());
        EXPECT_TRUE(a.board.log.empty());
        EXPECT_EQ(a.port.messages, std::vector<std::string>{kNonHexMessage});
    }
}

TEST(PciConfigEditors, EditorValuesReachTheChipThroughTheWireRules) {
    // Control/status: shown whole, bits 15:0 merged into 44h; PME status turned off clears it.
    Window w(k7440PciConfig, {{0x44, 0x12008003}});
    EXPECT_TRUE(w.win.WriteEditorValue(IDC_PCI_PM_CSR, 0x12000001, 8, 0x44, 0xFFFF, 0, true));
    EXPECT_EQ(w.board.log, (Calls{{"CfgWrite", 0x44, 0x12008001}}));
    EXPECT_EQ(w.port.texts[IDC_PCI_PM_CSR], "12000001");
    EXPECT_EQ(w.Cached(0x44), 0x12000001u);

    // A failure: the editor-path message, the field back at its old value, the cache kept.
    w.board.Fail("CfgWrite", 0x44, 1);
    EXPECT_FALSE(w.win.WriteEditorValue(IDC_PCI_PM_CSR, 0x00000003, 8, 0x44, 0xFFFF, 0, true));
    EXPECT_EQ(w.port.messages, std::vector<std::string>{kEditorWriteFailMessage});
    EXPECT_EQ(w.port.texts[IDC_PCI_PM_CSR], "12000001");
    EXPECT_EQ(w.Cached(0x44), 0x12000001u);

    // Hot swap: only the insertion bit turned off is cleared.
    Window hs(k7440PciConfig);
    EXPECT_TRUE(hs.win.WriteEditorValue(IDC_PCI_HS_CSR, 0x40, 2, 0x48, 0xFF0000, 16, false));
    EXPECT_EQ(hs.board.log, (Calls{{"CfgWrite", 0x48, 0x00804C06}}));
    EXPECT_EQ(hs.port.texts[IDC_PCI_HS_CSR], "40");

    // Capabilities go through the field's own writer.
    Window pm(k7440PciConfig);
    pm.win.WriteThroughField(IDC_PCI_PM_CAPS, 0x7E03);
    EXPECT_EQ(pm.port.texts[IDC_PCI_PM_CAPS], "7E03");
    EXPECT_EQ(pm.board.log, (Calls{{"CfgWrite", 0x40, 0x7E034801}}));
}

TEST(ConfigWire, TablesOfEveryChip) {
    struct Case {
        const WireRules* rules;
        DWORD offset;
        DWORD shown;
        DWORD wire;
    } cases[] = {
        {&k7420ConfigWire, 0x04, 0x82800007, 0x7B800007},
        {&k7420ConfigWire, 0x44, 0x00008000, 0x00008000}, // no capabilities on the 7420
        {&k7440ConfigWire, 0x4C, 0x80080000, 0x00080000},
        {&k7460ConfigWire, 0x48, 0x00804C06, 0x00404C06},
        {&k7460ConfigWire, 0x4C, 0x80080003, 0x80080003}, // a VPD write as requested
        {&kIop730ConfigWire, 0x54, 0x00C05806, 0x00005806},
        {&kIop730ConfigWire, 0x48, 0x00C00000, 0x00C00000}, // power data, no status bits
        {&kIop730ConfigWire, 0x58, 0xFFFF0003, 0x7FFF0003},
        {&kIop730ConfigWire, 0x44, 0x00000000, 0x00008000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rules->Wire(c.offset, c.shown), c.wire) << std::hex << c.offset;
}

} // namespace

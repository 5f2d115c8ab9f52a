// The IOP730 PCI Configuration window and its power-management data editors without their
// windows: the engines on their tables against a fake board and a fake dialog.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "FakeBoard.h"
#include "Iop730PciConfigTables.h"
#include "PciCapabilityTables.h"
#include "regwin_iop_pci_ids.h"
#include "regwin_pciconfig_ids.h"

using namespace regwin;
using regtest::Call;
using Calls = std::vector<Call>;
using Texts = std::vector<std::string>;

namespace {

using regtest::Editing;

struct PowerEditor {
    const char* name;
    const EditorDesc* desc;
    DWORD covered; // the bits of its fields
};
const PowerEditor kPowerEditors[] = {
    {"data scale", &kIop730PmDataScale, 0x0000FFFF},
    {"power consumed", &kIop730PowerConsumed, 0xFFFFFFFF},
    {"power dissipated", &kIop730PowerDissipated, 0xFFFFFFFF},
};

// The texts of an editor's fields in table order, and their character limits.
Texts FieldTexts(Editing& ing, const EditorDesc& d) {
    Texts t;
    for (int i = 0; i < d.fieldCount; ++i)
        t.push_back(ing.port.texts[d.fields[i].id]);
    return t;
}
std::vector<int> Limits(Editing& ing, const EditorDesc& d) {
    std::vector<int> n;
    for (int i = 0; i < d.fieldCount; ++i)
        n.push_back(ing.port.limits[d.fields[i].id]);
    return n;
}

TEST(Iop730PowerEditors, UnchangedOkReturnsTheValueAndEachFieldChangesOnlyItsBits) {
    for (const PowerEditor& e : kPowerEditors) {
        SCOPED_TRACE(e.name);
        DWORD all = 0;
        for (DWORD v : {0x00000000u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu}) {
            Editing ing(*e.desc, v);
            EXPECT_EQ(ing.Ok(), v) << std::hex << v;
        }
        for (int i = 0; i < e.desc->fieldCount; ++i) {
            const BitField& f = e.desc->fields[i];
            Editing clear(*e.desc, 0xFFFFFFFF);
            clear.port.texts[f.id] = "0";
            EXPECT_EQ(clear.Ok(), ~f.Mask()) << f.id;
            Editing set(*e.desc, 0);
            set.port.texts[f.id] = std::string(size_t(f.Limit()), 'F');
            EXPECT_EQ(set.Ok(), f.Mask()) << f.id;
            EXPECT_EQ(all & f.Mask(), 0u) << f.id; // no two fields share a bit
            all |= f.Mask();
        }
        EXPECT_EQ(all, e.covered);
    }
}

TEST(Iop730PowerEditors, DataScalesShowBitsOneZeroUpwardsInOneDigit) {
    // Scales 0-7 = 0, 1, 2, 3, 3, 2, 1, 0; the upper half passes through.
    Editing ing(kIop730PmDataScale, 0xABCD1BE4);
    EXPECT_EQ(FieldTexts(ing, kIop730PmDataScale), (Texts{"0", "1", "2", "3", "3", "2", "1", "0"}));
    EXPECT_EQ(Limits(ing, kIop730PmDataScale), std::vector<int>(8, 1));
    EXPECT_EQ(ing.Ok(), 0xABCD1BE4u);
    ing.port.texts[IDC_IDS_SCALE0] = "3";
    ing.port.texts[IDC_IDS_SCALE7] = "2";
    EXPECT_EQ(ing.Ok(), 0xABCD9BE7u);

    // A digit above 3 keeps to its two bits: scale 7 does not reach bits 17:16, scale 0 not
    // scale 1.
    Editing high(kIop730PmDataScale, 0);
    high.port.texts[IDC_IDS_SCALE7] = "F";
    high.port.texts[IDC_IDS_SCALE0] = "6";
    EXPECT_EQ(high.Ok(), 0x0000C002u);
}

TEST(Iop730PowerEditors, PowerBytesLowestFirst) {
    for (const EditorDesc* d : {&kIop730PowerConsumed, &kIop730PowerDissipated}) {
        Editing ing(*d, 0x44332211);
        EXPECT_EQ(FieldTexts(ing, *d), (Texts{"11", "22", "33", "44"}));
        EXPECT_EQ(Limits(ing, *d), std::vector<int>(4, 2));
        ing.port.texts[d->fields[3].id] = "a0"; // either case
        EXPECT_EQ(ing.Ok(), 0xA0332211u);
        Editing small(*d, 0x0000000F);
        EXPECT_EQ(small.port.texts[d->fields[0].id], "0F");
    }
}

TEST(Iop730PowerEditors, FirstBadOrEmptyFieldInTableOrderKeepsTheEditorOpen) {
    Editing ing(kIop730PowerDissipated, 0x01020304);
    ing.port.texts[IDC_IPW_DISSIPATED3] = "";
    ing.port.texts[IDC_IPW_DISSIPATED1] = "G1";
    EXPECT_EQ(ing.Ok(), ~0u);
    EXPECT_EQ(ing.port.focus, UINT(IDC_IPW_DISSIPATED1));
    EXPECT_TRUE(ing.port.selected);
    EXPECT_EQ(ing.port.messages, Texts{kNonHexMessage});
    ing.port.texts[IDC_IPW_DISSIPATED1] = "10";
    EXPECT_EQ(ing.Ok(), ~0u);
    EXPECT_EQ(ing.port.focus, UINT(IDC_IPW_DISSIPATED3));
    EXPECT_EQ(ing.port.messages.size(), 2u);
    ing.port.texts[IDC_IPW_DISSIPATED3] = "7";
    EXPECT_EQ(ing.Ok(), 0x07021004u);

    Editing scale(kIop730PmDataScale, 0);
    scale.port.texts[IDC_IDS_SCALE5] = "x";
    EXPECT_EQ(scale.Ok(), ~0u);
    EXPECT_EQ(scale.port.focus, UINT(IDC_IDS_SCALE5));
}
// -------------------------------------------------------------------------------- window

struct PciWindow : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    ApplyWindow win{kIop730PciConfig, link, port};

    void SetUp() override {
        link.access = &board;
        board.cfgDwords = 64; // a read-all may fill the whole space: only 00h-5Ch are kept
        board.cfg.clear();
        for (DWORD off = 0x60; off < 0x100; off += 4)
            board.cfg[off] = 0xDEAD0000 + off;
        board.cfg.insert({
            {0x00, 0x07301E6B}, {0x04, 0x82900007}, {0x08, 0x0E000025}, {0x0C, 0x00002008},
            {0x10, 0xFE500000}, {0x14, 0xFE600000}, {0x18, 0xFE680000}, {0x28, 0x00000000},
            {0x2C, 0x12341E6B}, {0x30, 0xFFF00001}, {0x34, 0x00000040}, {0x38, 0x0000BEEF},
            {0x3C, 0x0000010B}, {0x40, 0x00025401}, {0x44, 0x00008103}, {0x48, 0x0000E4E4},
            {0x4C, 0x44332211}, {0x50, 0x00000000}, {0x54, 0x00C05806}, {0x58, 0x80000003},
            {0x5C, 0xCAFEF00D},
        });
        board.cfgW1c = {{0x04, 0xF9000000}, {0x44, 0x00008000}, {0x54, 0x00C00000}};
        board.cfgReadOnly = {{0x00, ~0u}, {0x08, ~0u}, {0x40, ~0u}};
        Reopen();
    }
    void Reopen() {
        ASSERT_TRUE(win.ReadRegisters());
        win.LimitEdits();
        win.ShowRegisters();
        win.ShowChecks();
        board.log.clear();
        port.messages.clear();
    }
    std::vector<DWORD> Written() const {
        std::vector<DWORD> w;
        for (const Call& c : board.Writes("CfgWrite"))
            w.push_back(c.offset);
        return w;
    }
};

TEST_F(PciWindow, OneReadAllAtTheDeviceAndEveryFieldInItsFormat) {
    ASSERT_TRUE(win.ReadRegisters());
    EXPECT_EQ(board.log, (Calls{{"CfgReadAll", 0, (2u << 8) | 4}}));
    struct Case {
        UINT edit;
        const char* text;
        int limit;
    } cases[] = {
        {IDC_IPC_E00, "1E6B", 4},     {IDC_IPC_E02, "0730", 4},     {IDC_IPC_E06, "8290", 4},
        {IDC_IPC_E08, "25", 2},       {IDC_IPC_E09, "0E0000", 6},   {IDC_IPC_E0D, "20", 2},
        {IDC_IPC_E0F, "00", 2},       {IDC_IPC_E14, "FE600000", 8}, {IDC_IPC_E2E, "1234", 4},
        {IDC_IPC_E30, "FFF00001", 8}, {IDC_IPC_E34, "00000040", 8}, {IDC_IPC_E3D, "01", 2},
        {IDC_IPC_E42, "0002", 4},     {IDC_IPC_E44, "00008103", 8}, {IDC_IPC_E4C, "44332211", 8},
        {IDC_IPC_E54, "06", 2},       {IDC_IPC_E55, "58", 2},       {IDC_IPC_E56, "C0", 2},
        {IDC_IPC_E5A, "8000", 4},     {IDC_IPC_E5C, "CAFEF00D", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port.texts[c.edit], c.text) << c.edit;
        EXPECT_EQ(port.limits[c.edit], c.limit) << c.edit;
    }
    EXPECT_EQ(win.Desc().regCount, 39);
    EXPECT_TRUE(port.checks[IDC_IPC_ADDR_DECODE]);
    // 38h reads non-zero: no field shows it, it is no change and it is never written.
    EXPECT_FALSE(win.IsModified());
    board.log.clear();
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
    EXPECT_TRUE(win.Apply());
    EXPECT_TRUE(board.log.empty());
}

TEST_F(PciWindow, CompositionWritesTheShownValueWithItsStatusBitsInvertedOnTheWire) {
    struct Case {
        UINT edit;
        const char* text;
        DWORD offset;
        DWORD wire;  // written
        DWORD after; // read back into the cache
    } cases[] = {
        // "Command" 6: Status as shown, its latched error kept (written 0), the others 1.
        {IDC_IPC_E04, "6", 0x04, 0x7B900006, 0x82900006},
        // The error bit turned off is written 1: cleared.
        {IDC_IPC_E06, "0290", 0x04, 0xFB900007, 0x02900007},
        // PME status shown set, turned off: written 1, cleared; the read-back shows it.
        {IDC_IPC_E44, "00000103", 0x44, 0x00008103, 0x00000103},
        // Another bit changed with bit 15 left at 1: written 0, the status stays.
        {IDC_IPC_E44, "00008003", 0x44, 0x00000003, 0x00008003},
        // Hot swap: bit 23 turned off clears it, bit 22 shown set stays.
        {IDC_IPC_E56, "40", 0x54, 0x00805806, 0x00405806},
        {IDC_IPC_E54, "07", 0x54, 0x00005807, 0x00C05807},
        {IDC_IPC_E3C, "05", 0x3C, 0x00000105, 0x00000105},
        {IDC_IPC_E3F, "FF", 0x3C, 0xFF00010B, 0xFF00010B},
        {IDC_IPC_E48, "0000ABCD", 0x48, 0x0000ABCD, 0x0000ABCD},
        {IDC_IPC_E09, "FF0000", 0x08, 0xFF000025, 0x0E000025}, // read-only on the chip
        {IDC_IPC_E5A, "0010", 0x58, 0x00100003, 0x00100003},   // a VPD read, flag written 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        port.texts[c.edit] = c.text;
        EXPECT_TRUE(win.IsModified());
        EXPECT_TRUE(win.Apply());
        EXPECT_EQ(board.log, (Calls{{"CfgWrite", c.offset, c.wire}, {"CfgRead", c.offset, 0}}));
        EXPECT_EQ(win.Value(c.offset), c.after);
        EXPECT_EQ(board.bus, 2u);
        EXPECT_EQ(board.slot, 4u);
    }
}

TEST_F(PciWindow, ReadOnlyFieldsAreShownOnlyAndFieldsAreMaskedToTheirWidth) {
    port.texts[IDC_IPC_E0F] = "FF"; // read-only: not composed
    port.texts[IDC_IPC_E1C] = "zz"; // nor tested
    port.texts[IDC_IPC_E28] = "-";
    EXPECT_FALSE(win.IsModified());
    EXPECT_TRUE(win.Ok());
    EXPECT_TRUE(board.log.empty());
    // Interrupt Pin typed wider than its byte keeps to its bits.
    port.texts[IDC_IPC_E3D] = "1FF";
    EXPECT_TRUE(win.Apply());
    EXPECT_EQ(board.Writes("CfgWrite"), (Calls{{"CfgWrite", 0x3C, 0x0000FF0B}}));
}

TEST_F(PciWindow, FirstInvalidFieldInOrderGetsTheFocusBeforeAnyWrite) {
    port.texts[IDC_IPC_E5C] = "x";
    port.texts[IDC_IPC_E44] = "";
    port.texts[IDC_IPC_E00] = "G";
    port.texts[IDC_IPC_E3C] = "1"; // valid and changed: not written while another is bad
    for (UINT expect : {IDC_IPC_E00, IDC_IPC_E44, IDC_IPC_E5C}) {
        EXPECT_FALSE(win.Ok());
        EXPECT_EQ(port.focus, expect);
        port.texts[expect] = port.texts[expect] == "" ? "00008103" : "0";
    }
    EXPECT_EQ(port.messages, Texts(3, kNonHexMessage));
    EXPECT_TRUE(board.log.empty());
}

TEST_F(PciWindow, AFailedWriteOrReadBackStopsThePassEarlierRegistersWritten) {
    port.texts[IDC_IPC_E04] = "0006";
    port.texts[IDC_IPC_E3C] = "05";
    port.texts[IDC_IPC_E5C] = "00000000";
    board.Fail("CfgWrite", 0x3C, 1);
    EXPECT_FALSE(win.Ok());
    EXPECT_EQ(Written(), (std::vector<DWORD>{0x04, 0x3C}));
    EXPECT_EQ(port.messages, Texts{"Vek Register Write Error!"});
    board.log.clear();
    board.Fail("CfgRead", 0x3C, 1); // the write goes out, its read-back fails
    EXPECT_FALSE(win.Apply());
    EXPECT_EQ(Written(), (std::vector<DWORD>{0x3C}));
    EXPECT_EQ(port.messages.back(), "Vek Register Write Error!");
    board.log.clear();
    EXPECT_TRUE(win.Apply()); // 3Ch again (its cache kept the old word), then 5Ch
    EXPECT_EQ(Written(), (std::vector<DWORD>{0x3C, 0x5C}));
}

TEST_F(PciWindow, CancelAsksAboutChangesAndRefreshFailureKeepsTheDisplay) {
    EXPECT_TRUE(win.Cancel());
    EXPECT_TRUE(port.messages.empty());
    port.texts[IDC_IPC_E0C] = "10";
    port.answers = {kIdNo};
    EXPECT_TRUE(win.Cancel());
    EXPECT_EQ(port.messages, Texts{kModifiedQuestion});
    EXPECT_TRUE(board.log.empty());

    board.Fail("CfgReadAll");
    EXPECT_FALSE(win.Refresh());
    EXPECT_EQ(port.messages.back(), "ERROR: Vek PCR Read Error!");
    EXPECT_EQ(win.Value(0x0C), 0x00002008u);
}

TEST_F(PciWindow, AddressDecodeEnableFollowsBitZeroOfTheExpansionRom) {
    port.checks[IDC_IPC_ADDR_DECODE] = FALSE;
    EXPECT_TRUE(win.OnPairCheckClicked(IDC_IPC_ADDR_DECODE));
    EXPECT_EQ(port.texts[IDC_IPC_E30], "FFF00000");
    EXPECT_TRUE(board.log.empty());
    port.texts[IDC_IPC_E30] = "00010001";
    EXPECT_TRUE(win.OnPairEditKillFocus(IDC_IPC_E30));
    EXPECT_TRUE(port.checks[IDC_IPC_ADDR_DECODE]);
    EXPECT_FALSE(win.OnPairCheckClicked(IDC_IPC_BIST)); // connected to nothing
}

TEST(Iop730PciOffsets, LabelsByConnection) {
    regtest::FakePort port;
    ShowIop730PciOffsets(port, true);
    const UINT ids[] = {IDC_IPC_L00, IDC_IPC_L09, IDC_IPC_L0F,
                        IDC_IPC_L42, IDC_IPC_L56, IDC_IPC_L5C};
    Texts serial, pci;
    for (UINT id : ids)
        serial.push_back(port.texts[id]);
    EXPECT_EQ(serial, (Texts{"(300h)", "(309h)", "(30Fh)", "(342h)", "(356h)", "(35Ch)"}));
    EXPECT_EQ(port.texts.size(), 39u);
    ShowIop730PciOffsets(port, false);
    for (UINT id : ids)
        pci.push_back(port.texts[id]);
    EXPECT_EQ(pci, (Texts{"(00h)", "(09h)", "(0Fh)", "(42h)", "(56h)", "(5Ch)"}));
}

// A data-scale radio of the control/status editor (serial link only) changes bits 13-14:
// the PME status it leaves shown set is written 0 by the window and stays set.
TEST_F(PciWindow, DataScaleChangeKeepsPmeStatus) {
    Editing ing(kPmCtrlStatusEditor, win.GetHexValue(IDC_IPC_E44));
    ing.port.checks[IDC_PMCS_SCALE2] = TRUE;
    ing.ed.Click(ing.port, IDC_PMCS_SCALE2, 2);
    const DWORD v = ing.Ok();
    EXPECT_EQ(v, 0x0000C103u);
    win.SetEditValue(IDC_IPC_E44, v);
    EXPECT_TRUE(win.Apply());
    EXPECT_EQ(board.log, (Calls{{"CfgWrite", 0x44, 0x00004103}, {"CfgRead", 0x44, 0}}));
    EXPECT_EQ(win.Value(0x44), 0x0000C103u);
}
} // namespace

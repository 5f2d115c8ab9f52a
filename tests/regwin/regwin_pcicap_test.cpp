// The three PCI capability editors (hot swap, power management capabilities and control/status)
// on their tables, without their dialogs: decode, clicks, OK's tests and the composed value.
#include <gtest/gtest.h>

#include "FakeBoard.h"
#include "PciCapabilityTables.h"
#include "regwin_pciconfig_ids.h"

using namespace regwin;

namespace {

const DWORD kPatterns[] = {0x00000000, 0xFFFFFFFF, 0x55555555, 0xAAAAAAAA};

struct Editor {
    regtest::FakePort port;
    regtest::FakeLink link; // no device at all: value-only editors never need one
    BitFieldEditor ed;
    int mode = 1;

    Editor(const EditorDesc& desc, DWORD value, int m = 1) : ed(desc, true), mode(m) {
        link.mode = m;
        ed.Decode(value);
        ed.Show(port);
    }
    // A click as the control does it: a check toggles, an auto radio checks itself.
    void Click(UINT id, bool radio = false) {
        port.checks[id] = radio ? TRUE : !port.checks[id];
        ed.Click(port, id, mode);
    }
    bool Ok(DWORD* value) {
        if (!ed.Confirm(port, link)) return false;
        *value = ed.m_dwValue;
        return true;
    }
};

// Decode, then OK without touching anything: the value comes back as given.
void ExpectUnchangedOk(const EditorDesc& desc) {
    for (DWORD p : kPatterns) {
        for (int mode : {1, 2}) {
            Editor e(desc, p, mode);
            DWORD out = 0;
            ASSERT_TRUE(e.Ok(&out)) << std::hex << p;
            EXPECT_EQ(out, p) << std::hex << p << " mode " << mode;
            EXPECT_TRUE(e.port.messages.empty());
        }
    }
}

struct Toggle {
    UINT id;
    DWORD bits; // what one click changes
};

// Each check changes only its own bit; two clicks leave the value as it was.
void ExpectChecksToggleOnlyTheirBits(const EditorDesc& desc, const std::vector<Toggle>& toggles) {
    for (DWORD p : kPatterns) {
        for (const Toggle& t : toggles) {
            Editor e(desc, p);
            e.Click(t.id);
            DWORD out = 0;
            ASSERT_TRUE(e.Ok(&out));
            EXPECT_EQ(out ^ p, t.bits) << t.id << " from " << std::hex << p;
            Editor twice(desc, p);
            twice.Click(t.id);
            twice.Click(t.id);
            ASSERT_TRUE(twice.Ok(&out));
            EXPECT_EQ(out, p) << t.id;
        }
    }
}

TEST(HotSwapEditor, ChecksForBits1367AndEverythingElsePasses) {
    ExpectUnchangedOk(kHotSwapEditor);
    ExpectChecksToggleOnlyTheirBits(kHotSwapEditor, {{IDC_HS_ENUM_MASK, 0x02},
                                                     {IDC_HS_LED_ON, 0x08},
                                                     {IDC_HS_REMOVAL, 0x40},
                                                     {IDC_HS_INSERTION, 0x80}});
    Editor e(kHotSwapEditor, 0xC2);
    EXPECT_TRUE(e.port.checks[IDC_HS_ENUM_MASK]);
    EXPECT_FALSE(e.port.checks[IDC_HS_LED_ON]);
    EXPECT_TRUE(e.port.checks[IDC_HS_REMOVAL]);
    EXPECT_TRUE(e.port.checks[IDC_HS_INSERTION]);
}

TEST(PmCapabilitiesEditor, ChecksVersionAndTheShownOnlyAuxiliaryPower) {
    ExpectUnchangedOk(kPmCapabilitiesEditor);
    ExpectChecksToggleOnlyTheirBits(kPmCapabilitiesEditor, {{IDC_PMC_PCI_CLOCK, 1u << 3},
                                                            {IDC_PMC_SPECIAL_INIT, 1u << 5},
                                                            {IDC_PMC_D1, 1u << 9},
                                                            {IDC_PMC_D2, 1u << 10},
                                                            {IDC_PMC_PME_D0, 1u << 11},
                                                            {IDC_PMC_PME_D1, 1u << 12},
                                                            {IDC_PMC_PME_D2, 1u << 13},
                                                            {IDC_PMC_PME_D3, 1u << 14}});

    // "Auxiliary Power Source" snaps back and never changes bit 4.
    for (DWORD p : {0x0000u, 0x0010u}) {
        Editor e(kPmCapabilitiesEditor, p);
        e.Click(IDC_PMC_AUX_POWER);
        EXPECT_EQ(e.port.checks[IDC_PMC_AUX_POWER], BOOL(p != 0));
        DWORD out = 0;
        ASSERT_TRUE(e.Ok(&out));
        EXPECT_EQ(out, p);
    }

    Editor shown(kPmCapabilitiesEditor, 0xFFFA);
    EXPECT_EQ(shown.port.texts[IDC_PMC_VERSION], "2");
    EXPECT_EQ(shown.port.limits[IDC_PMC_VERSION], 1);

    // The version: one digit 0-7; anything else keeps the editor open with the message.
    struct Case {
        const char* text;
        bool accepted;
        DWORD bits;
    } cases[] = {{"7", true, 7},  {"0", true, 0}, {"8", false, 0},
                 {"G", false, 0}, {"", false, 0}, {"a", false, 0}};
    for (const Case& c : cases) {
        Editor e(kPmCapabilitiesEditor, 0xFFF8 | 3);
        e.port.texts[IDC_PMC_VERSION] = c.text;
        DWORD out = 0;
        EXPECT_EQ(e.Ok(&out), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(out, 0xFFF8u | c.bits) << c.text;
            EXPECT_TRUE(e.port.messages.empty());
        } else {
            EXPECT_EQ(e.port.messages, std::vector<std::string>{kIncorrectValueMessage});
            EXPECT_EQ(e.port.focus, UINT(IDC_PMC_VERSION));
            EXPECT_TRUE(e.port.selected);
        }
    }
}

TEST(PmCtrlStatusEditor, RadioRowsChecksAndTheTwoHexFields) {
    ExpectUnchangedOk(kPmCtrlStatusEditor);
    ExpectChecksToggleOnlyTheirBits(
        kPmCtrlStatusEditor, {{IDC_PMCS_PME_ENABLE, 1u << 8}, {IDC_PMCS_PME_STATUS, 1u << 15}});

    Editor shown(kPmCtrlStatusEditor, 0x0A00D602); // data 0Ah, scale 2, select Bh, state 2
    EXPECT_EQ(shown.port.texts[IDC_PMCS_DATA], "A");
    EXPECT_EQ(shown.port.texts[IDC_PMCS_DATA_SELECT], "B");
    EXPECT_EQ(shown.port.limits[IDC_PMCS_DATA], 2);
    EXPECT_EQ(shown.port.limits[IDC_PMCS_DATA_SELECT], 1);
    EXPECT_TRUE(shown.port.checks[IDC_PMCS_D2]);
    EXPECT_TRUE(shown.port.checks[IDC_PMCS_SCALE2]);
    EXPECT_TRUE(shown.port.checks[IDC_PMCS_PME_STATUS]);

    // Each radio is its own group: the handler sets its row of four. D3hot then D1 gives 01.
    Editor e(kPmCtrlStatusEditor, 0xFFFF0000);
    e.Click(IDC_PMCS_D3HOT, true);
    e.Click(IDC_PMCS_D1, true);
    EXPECT_FALSE(e.port.checks[IDC_PMCS_D0]);
    EXPECT_TRUE(e.port.checks[IDC_PMCS_D1]);
    EXPECT_FALSE(e.port.checks[IDC_PMCS_D3HOT]);
    DWORD out = 0;
    ASSERT_TRUE(e.Ok(&out));
    EXPECT_EQ(out, 0xFFFF0001u);

    // A two-digit data byte is accepted; an entry wider than a field changes no neighbour.
    Editor data(kPmCtrlStatusEditor, 0x00FF0000);
    data.port.texts[IDC_PMCS_DATA] = "1F";
    data.port.texts[IDC_PMCS_DATA_SELECT] = "1F";
    ASSERT_TRUE(data.Ok(&out));
    EXPECT_EQ(out, 0x1FFF1E00u); // select takes Fh, bits 16-23 pass through

    // Either field non-hex: the message, the focus on it, the editor stays open.
    for (UINT id : {UINT(IDC_PMCS_DATA_SELECT), UINT(IDC_PMCS_DATA)}) {
        for (const char* bad : {"", "G"}) {
            Editor b(kPmCtrlStatusEditor, 0);
            b.port.texts[id] = bad;
            EXPECT_FALSE(b.Ok(&out)) << id << bad;
            EXPECT_EQ(b.port.messages, std::vector<std::string>{kNonHexMessage});
            EXPECT_EQ(b.port.focus, id);
        }
    }
}

TEST(PmCtrlStatusEditor, DataScaleChangesOnlyOverTheSerialLink) {
    for (int mode : {0, 1, 2}) {
        Editor e(kPmCtrlStatusEditor, 0xA5FFA000 | (1u << 13), mode); // scale 1, PME status set
        e.Click(IDC_PMCS_SCALE3, true);
        bool serial = mode == 2;
        EXPECT_EQ(e.port.checks[IDC_PMCS_SCALE3], BOOL(serial)) << mode;
        EXPECT_EQ(e.port.checks[IDC_PMCS_SCALE1], BOOL(!serial)) << mode;
        DWORD out = 0;
        ASSERT_TRUE(e.Ok(&out));
        // Only bits 14:13 change; PME status and bits 16-23 stay as given.
        EXPECT_EQ(out, serial ? 0xA5FFE000u : 0xA5FFA000u | (1u << 13)) << mode;
    }
}

} // namespace

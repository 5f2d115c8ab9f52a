// The bit-field editors of the IOP730 DMA and Local Configuration windows and the
// address-space editor, on their tables: every control changes its own bits only.
#include <gtest/gtest.h>

#include <string>

#include "AddrSpaceTables.h"
#include "EditorFixture.h"
#include "FakeBoard.h"
#include "Iop730DmaTables.h"
#include "Iop730LocalConfigTables.h"
#include "Iop730MemCtrlTables.h"
#include "Iop730RunTimeTables.h"
#include "regwin_iop_dma_ids.h"
#include "regwin_iop_lc_ids.h"
#include "regwin_iop_mc_ids.h"
#include "regwin_iop_rt_ids.h"

using namespace regwin;
using Texts = std::vector<std::string>;

namespace {

// One row of the sweeps below: name goes into the failure messages, and desc points to a table
// this struct does not own.
struct NamedEditor {
    const char* name;
    const EditorDesc* desc;
};
// The first three tests run over this list, so they cover an editor only if its table stands here.
const NamedEditor kEditors[] = {
    {"device initialization", &kIop730DevInit},
    {"local bus control", &kIop730LocalBusCtrl},
    {"local bus timers", &kIop730LocalBusTimers},
    {"arbitration", &kIop730Arbitration},
    {"endian", &kIop730Endian},
    {"PCI bus control", &kIop730PciBusCtrl},
    {"PCI remap", &kIop730PciRemap},
    {"address space", &kAddrSpace},
    {"DMA mode", &kIop730DmaMode},
    {"DMA channel 2 mode", &kIop730DmaCh2Mode},
    {"DMA threshold", &kIop730DmaThreshold},
    {"bus region", &kIop730BusRegion},
    {"write timing", &kIop730WriteTiming},
    {"read timing", &kIop730ReadTiming},
    {"DRAM control", &kIop730DramCtrl},
    {"DRAM initialization", &kIop730DramInit},
    {"DRAM timing", &kIop730DramTiming},
    {"PCI interrupt status", &kIop730PciIntStatus},
    {"PCI interrupt enable", &kIop730PciIntEnable},
    {"local interrupt status", &kIop730LocalIntStatus},
    {"local interrupt enable", &kIop730LocalIntEnable},
};

using regtest::Editing;

TEST(Iop730Editors, UnchangedOkReturnsTheValue) {
    // Zero, all ones and the two alternating patterns put every bit in both states, so a bit that
    // OK drops or sets shows up even if no control displays it.
    for (const NamedEditor& e : kEditors)
        regtest::ExpectUnchangedOk(e.name, *e.desc, {0x0u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu});
}

TEST(Iop730Editors, EachControlChangesItsOwnBitsOnly) {
    // A zero base reveals bits wrongly set, all ones reveals bits wrongly cleared, and 0x5A5A5A5A
    // mixes both.
    for (const NamedEditor& e : kEditors)
        for (DWORD base : {0x0u, 0xFFFFFFFFu, 0x5A5A5A5Au})
            for (int i = 0; i < e.desc->fieldCount; ++i)
                regtest::ExpectOwnBitsOnly(e.name, *e.desc, i, base);
}

TEST(Iop730Editors, NumericFieldsAreMaskedToTheirWidth) {
    for (const NamedEditor& e : kEditors) {
        for (int i = 0; i < e.desc->fieldCount; ++i) {
            const BitField& f = e.desc->fields[i];
            if (f.kind != FieldKind::Hex) continue;
            Editing ing(*e.desc, 0);
            // The field gets as many F digits as its character limit allows, which can be more
            // than its bits hold: FF in a 7-bit field keeps 7F. Starting from 0, the result must
            // equal the field's mask in place.
            ing.port.texts[f.id] = std::string(size_t(f.Limit()), 'F');
            EXPECT_EQ(ing.Ok(), f.Mask()) << e.name << " " << f.id;
        }
    }
    // The last column is the whole register after the entry. For MASK_REV, F is cut to two bits,
    // 3, and shifted to bit 1, giving 0x6. For ALMOST_FULL, 3F is cut to 1F and shifted to bit 8,
    // giving 0x1F00.
    regtest::ExpectEntries({
        {&kIop730DevInit, IDC_IDI_EE_PROTECTED, "80", 0x0}, // bit 15 stays clear
        {&kIop730DevInit, IDC_IDI_EE_PROTECTED, "FF", 0x7F00},
        {&kIop730DevInit, IDC_IDI_MASK_REV, "F", 0x6},
        {&kIop730Arbitration, IDC_IAR_LOCAL_PRIORITY, "8", 0x0}, // bit 4 stays clear
        {&kIop730PciRemap, IDC_IPR_ALMOST_FULL, "3F", 0x1F00},
        {&kIop730PciRemap, IDC_IPR_REMAP, "FFFF", 0xFFFF0000},
        {&kIop730PciBusCtrl, IDC_IPB_RETRY_DELAY, "A", 0xA0000000},
        {&kIop730PciBusCtrl, IDC_IPB_DM_WRITE, "3", 0x3000},
        {&kAddrSpace, IDC_ASP_ADDRESS, "FFFFFFF", 0xFFFFFFF0},
    });
}

TEST(Iop730Editors, DigitsShownAndCharacterLimits) {
    // Padding and character limit are separate matters. Almost Full shows a bare 3 although two
    // characters fit, while EE_PROTECTED shows 03. The address leaves out the low four bits, so
    // 0x00012340 shows as 0001234.
    struct Case {
        const EditorDesc* desc;
        DWORD value;
        UINT id;
        const char* shown;
        int limit;
    } cases[] = {
        {&kIop730PciRemap, 0x00030300, IDC_IPR_ALMOST_FULL, "3", 2},
        {&kIop730PciRemap, 0x00030300, IDC_IPR_REMAP, "3", 4},
        {&kIop730DevInit, 0x00000302, IDC_IDI_EE_PROTECTED, "03", 2},
        {&kIop730DevInit, 0x00000302, IDC_IDI_MASK_REV, "1", 1},
        {&kIop730LocalBusTimers, 0x00AB00CD, IDC_ILT_PAUSE, "AB", 2},
        {&kIop730LocalBusCtrl, 0x00C00000, IDC_ILB_WRITE_DELAY, "3", 1},
        {&kIop730Arbitration, 0x001E000E, IDC_IAR_BOFF_DELAY, "F", 1},
        {&kIop730PciBusCtrl, 0x50000000, IDC_IPB_RETRY_DELAY, "5", 1},
        {&kAddrSpace, 0x00012340, IDC_ASP_ADDRESS, "0001234", 7},
        {&kIop730DmaThreshold, 0xFFFF4321, IDC_DTH_NIB3, "4", 1},
    };
    for (const Case& c : cases) {
        Editing ing(*c.desc, c.value);
        EXPECT_EQ(ing.port.texts[c.id], c.shown) << c.id;
        EXPECT_EQ(ing.port.limits[c.id], c.limit) << c.id;
    }
}

TEST(Iop730Editors, EmptyAndBadFields) {
    // The window editors: an empty field keeps the editor open silently, a bad character
    // says so; both put the focus on the field and select it.
    for (const EditorDesc* desc : {&kIop730DevInit, &kIop730PciRemap, &kAddrSpace}) {
        for (const char* text : {"", "1G"}) {
            Editing ing(*desc, 0x12345678);
            UINT id = 0;
            // Finds the first Hex field of the table. The test on id ends the loop, which relies
            // on control ids not being 0.
            for (int i = 0; i < desc->fieldCount && !id; ++i)
                if (desc->fields[i].kind == FieldKind::Hex) id = desc->fields[i].id;
            ing.port.texts[id] = text;
            EXPECT_EQ(ing.Ok(), ~0u) << id << " '" << text << "'";
            EXPECT_EQ(ing.port.messages, *text ? Texts{kNonHexMessage} : Texts{}) << id;
            EXPECT_EQ(ing.port.focus, id);
            EXPECT_TRUE(ing.port.selected);
            // A refused OK must leave the stored value as it was, with no field partly taken over.
            EXPECT_EQ(ing.ed.m_dwValue, 0x12345678u);
        }
    }
    // The threshold editor refuses an empty field with the message too; fields in order.
    Editing thr(kIop730DmaThreshold, 0);
    // Both fields are bad at once, but each OK reports one: the first stops at NIB1, and NIB3 gets
    // its turn once NIB1 holds a digit.
    thr.port.texts[IDC_DTH_NIB3] = "";
    thr.port.texts[IDC_DTH_NIB1] = "G";
    EXPECT_EQ(thr.Ok(), ~0u);
    EXPECT_EQ(thr.port.focus, UINT(IDC_DTH_NIB1));
    thr.port.texts[IDC_DTH_NIB1] = "1";
    EXPECT_EQ(thr.Ok(), ~0u);
    EXPECT_EQ(thr.port.focus, UINT(IDC_DTH_NIB3));
    EXPECT_EQ(thr.port.messages, (Texts{kNonHexMessage, kNonHexMessage}));

    // The PCI remap editor tests "PCI Remap" before "Almost Full".
    Editing remap(kIop730PciRemap, 0);
    // With both fields bad, the focus reveals the order. Almost Full has the lower bits, yet Remap
    // is reported, so the order of tests is not the bit order.
    remap.port.texts[IDC_IPR_ALMOST_FULL] = "x";
    remap.port.texts[IDC_IPR_REMAP] = "y";
    EXPECT_EQ(remap.Ok(), ~0u);
    EXPECT_EQ(remap.port.focus, UINT(IDC_IPR_REMAP));
}

TEST(Iop730Editors, RadioGroupsOfThePciRemapEditor) {
    Editing ing(kIop730PciRemap, 0x00004018); // prefetch 3, write delay 2
    EXPECT_TRUE(ing.port.checks[IDC_IPR_PREFETCH_16]);
    EXPECT_TRUE(ing.port.checks[IDC_IPR_DELAY_8]);
    EXPECT_FALSE(ing.port.checks[IDC_IPR_PREFETCH_CONT]);
    // The check is set before Click is told, as with a real radio button. The test does not
    // uncheck the old button itself, and OK must still give the value of the one clicked.
    ing.port.checks[IDC_IPR_PREFETCH_4] = TRUE;
    ing.ed.Click(ing.port, IDC_IPR_PREFETCH_4, 1);
    ing.port.checks[IDC_IPR_DELAY_0] = TRUE;
    ing.ed.Click(ing.port, IDC_IPR_DELAY_0, 1);
    // Prefetch is now 1 at bit 3, which is 0x8, and delay 0 clears the former 0x4000.
    EXPECT_EQ(ing.Ok(), 0x00000008u);
}

TEST(Iop730Editors, ShownOnlyChecksOfTheLocalBusControlEditorSnapBack) {
    for (UINT id : {IDC_ILB_BIT16, IDC_ILB_BIT17, IDC_ILB_BIT21}) {
        // Bits 16, 17 and 21 are set in 0x00230000, so each check starts on, and with 0 it starts
        // off. Both are tried because a handler that merely forced the check on would pass the
        // first half.
        Editing ing(kIop730LocalBusCtrl, 0x00230000);
        EXPECT_TRUE(ing.port.checks[id]) << id;
        ing.Toggle(id);
        EXPECT_TRUE(ing.port.checks[id]) << id;
        Editing clear(kIop730LocalBusCtrl, 0);
        clear.Toggle(id);
        EXPECT_FALSE(clear.port.checks[id]) << id;
        EXPECT_EQ(clear.Ok(), 0u);
    }
}

TEST(AddrSpaceEditor, KindsTypeRadiosAndTheAddress) {
    // The kinds are no plain run: 5 to 9 skip PCI Base Address 1, while 11 and 12 name base
    // addresses 1 and 2. The cast turns -1 into 0xFFFFFFFF, which must give empty texts like the
    // gaps 4, 10 and 13.
    struct Case {
        int kind;
        const char* title;
        const char* caption;
    } cases[] = {
        {0, "Local Space 0 Range Register", "Local Space 0 Range"},
        {1, "Local Space 1 Range Register", "Local Space 1 Range"},
        {2, "Local Space 2 Range Register", "Local Space 2 Range"},
        {3, "Local Space 3 Range Register", "Local Space 3 Range"},
        {4, "", ""},
        {5, "PCI Base Address 0", "Memory Accesses to Local Registers"},
        {6, "PCI Base Address 2", "Local Address Space 0"},
        {7, "PCI Base Address 3", "Local Address Space 1"},
        {8, "PCI Base Address 4", "Local Address Space 2"},
        {9, "PCI Base Address 5", "Local Address Space 3"},
        {10, "", ""},
        {11, "PCI Base Address 1", "Local Space 1"},
        {12, "PCI Base Address 2", "Local Space 2"},
        {13, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        Editing ing(kAddrSpace, 0);
        // The old caption shows whether a kind without a text really clears it or just leaves it
        // standing.
        ing.port.texts[IDC_ASP_CAPTION] = "old";
        EXPECT_STREQ(ing.ed.ShowTitle(ing.port, DWORD(c.kind)), c.title) << c.kind;
        EXPECT_EQ(ing.port.texts[IDC_ASP_CAPTION], c.caption) << c.kind;
    }

    // Bits 2:1 = 11: no type radio; OK keeps 11 until one is chosen.
    Editing ing(kAddrSpace, 0xFFF00007);
    for (UINT id : {IDC_ASP_PCI32, IDC_ASP_BELOW_1MB, IDC_ASP_PCI64})
        EXPECT_FALSE(ing.port.checks[id]) << id;
    EXPECT_TRUE(ing.port.checks[IDC_ASP_MEMORY_SPACE]);
    EXPECT_EQ(ing.port.texts[IDC_ASP_ADDRESS], "FFF0000");
    EXPECT_EQ(ing.Ok(), 0xFFF00007u);
    ing.port.checks[IDC_ASP_BELOW_1MB] = TRUE;
    ing.ed.Click(ing.port, IDC_ASP_BELOW_1MB, 1);
    ing.port.texts[IDC_ASP_ADDRESS] = "1";
    ing.Toggle(IDC_ASP_PREFETCHABLE);
    // Address 1 lands at bit 4 as 0x10, prefetchable adds 0x8, the type 01 at bit 1 adds 0x2, and
    // bit 0 is kept from the old value: together 0x1B.
    EXPECT_EQ(ing.Ok(), 0x0000001Bu);
}

TEST(ThresholdEditor, TitledByItsRegisterAndKeepsTheUpperHalf) {
    Editing ing(kIop730DmaThreshold, 0xABCD1234);
    EXPECT_STREQ(ing.ed.ShowTitle(ing.port, 0x21C), "CH0 Threshold");
    EXPECT_STREQ(ing.ed.ShowTitle(ing.port, 0x23C), "CH1 Threshold");
    // The title is chosen by register offset, and an offset that is neither threshold register
    // gets an empty one.
    EXPECT_STREQ(ing.ed.ShowTitle(ing.port, 0x214), "");
    ing.port.texts[IDC_DTH_NIB0] = "F";
    // NIB0 is the lowest digit, so 4 becomes F. ABCD has no control and has to come through from
    // the opening value.
    EXPECT_EQ(ing.Ok(), 0xABCD123Fu);
}

} // namespace

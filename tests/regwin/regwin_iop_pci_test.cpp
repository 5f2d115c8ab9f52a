// The IOP730 PCI Configuration window's power-management data editors without their windows:
// the engine on their tables against a fake dialog.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Iop730PciConfigTables.h"
#include "regwin_iop_pci_ids.h"

using namespace regwin;
using Texts = std::vector<std::string>;

namespace {

using regtest::Editing;

struct PowerEditor {
    const char* name;
    const EditorDesc* desc;
    DWORD covered; // the bits of its fields
};
// The data scales fill only the lower half of their register, while the two power editors use all
// 32 bits. The upper half of the first must therefore come through untouched.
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
// The lists come in table order, so a comparison with a literal list also checks the order of the
// fields, not only their contents.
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
        // The alternating patterns hold different values in neighbouring bits, so a field that is
        // shifted or one bit too wide changes the result, which all zeros or all ones could hide.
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
            // The text is as long as the edit accepts. For a two-bit field that is a single F,
            // more than the field holds, so the mask has to cut it to 3.
            set.port.texts[f.id] = std::string(size_t(f.Limit()), 'F');
            EXPECT_EQ(set.Ok(), f.Mask()) << f.id;
            EXPECT_EQ(all & f.Mask(), 0u) << f.id; // no two fields share a bit
            all |= f.Mask();
        }
        // With no shared bits and this union, the fields cover exactly the expected bits with no
        // gap.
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
    // Scale 0 changes the last digit from 4 to 7. Scale 7 sits in bits 15:14, where 2 turns the
    // digit 1 into 9.
    EXPECT_EQ(ing.Ok(), 0xABCD9BE7u);

    // A digit above 3 keeps to its two bits: scale 7 does not reach bits 17:16, scale 0 not
    // scale 1.
    Editing high(kIop730PmDataScale, 0);
    high.port.texts[IDC_IDS_SCALE7] = "F";
    high.port.texts[IDC_IDS_SCALE0] = "6";
    // F is cut to 3 and gives 0xC000, and 6 (binary 110) is cut to 2.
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
        // Bytes are padded to two digits, so 0x0F shows as 0F and not F.
        EXPECT_EQ(small.port.texts[d->fields[0].id], "0F");
    }
}

TEST(Iop730PowerEditors, FirstBadOrEmptyFieldInTableOrderKeepsTheEditorOpen) {
    Editing ing(kIop730PowerDissipated, 0x01020304);
    // The later field is spoiled first on purpose: the report has to follow the table and not the
    // order of typing.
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
    // Lowest byte first: 04 and 02 are untouched, byte 1 is now 10, and the single digit 7 is
    // taken as 07 in byte 3.
    EXPECT_EQ(ing.Ok(), 0x07021004u);

    Editing scale(kIop730PmDataScale, 0);
    scale.port.texts[IDC_IDS_SCALE5] = "x";
    EXPECT_EQ(scale.Ok(), ~0u);
    EXPECT_EQ(scale.port.focus, UINT(IDC_IDS_SCALE5));
}
} // namespace

// The DMA and run-time tables and the engine rules they use, against a fake board and dialog.
#include <gtest/gtest.h>

#include "DmaTables.h"
#include "FakeBoard.h"
#include "regwin_dma_runtime_ids.h"

using namespace regwin;
using regtest::Call;

namespace {

struct EditorFixture : ::testing::Test {
    regtest::FakeBoard board;
    regtest::FakeLink link;
    regtest::FakePort port;
    void SetUp() override { link.access = &board; }
    // Click a check or radio as the control does: its new state, then the handler.
    void Click(BitFieldEditor& ed, UINT id, BOOL checked) {
        port.checks[id] = checked;
        ed.Click(port, id, link.mode);
    }
};

// ------------------------------------------------------------------- descriptor pointer

TEST_F(EditorFixture, DescriptorPointerDecodesAndWritesTheOffsetGiven) {
    BitFieldEditor ed(kDescPtr, false);
    ed.SetLiveOffset(0xA4);
    ed.Decode(0x12345679); // bits 3-0 = 1001b
    ed.Show(port);
    EXPECT_TRUE(port.checks[IDC_DP_PCI_SPACE]);
    EXPECT_FALSE(port.checks[IDC_DP_LOCAL_SPACE]);
    EXPECT_FALSE(port.checks[IDC_DP_END_OF_CHAIN]);
    EXPECT_FALSE(port.checks[IDC_DP_INT_TC]);
    EXPECT_TRUE(port.checks[IDC_DP_LOCAL_TO_PCI]);
    EXPECT_FALSE(port.checks[IDC_DP_PCI_TO_LOCAL]);
    EXPECT_EQ(port.texts[IDC_DP_ADDRESS], "12345670");
    ASSERT_TRUE(ed.Confirm(port, link));
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0xA4, 0x12345679}}));

    // Bits 3-0 come from the controls, never from the address entry.
    board.log.clear();
    port.texts[IDC_DP_ADDRESS] = "ABCDEF0F";
    Click(ed, IDC_DP_LOCAL_SPACE, TRUE);
    Click(ed, IDC_DP_INT_TC, TRUE);
    Click(ed, IDC_DP_PCI_TO_LOCAL, TRUE);
    ASSERT_TRUE(ed.Confirm(port, link));
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0xA4, 0xABCDEF04}}));
}

TEST_F(EditorFixture, DescriptorPointerTitlesAndFailures) {
    EXPECT_STREQ(DescPtrTitle(0x90), "CH0 Descriptor Pointer");
    EXPECT_STREQ(DescPtrTitle(0xA4), "CH1 Descriptor Pointer");
    EXPECT_EQ(DescPtrTitle(0x214), nullptr);
    EXPECT_EQ(DescPtrTitle(0x234), nullptr);

    BitFieldEditor ed(kDescPtr, false);
    ed.SetLiveOffset(0x214);
    ed.Decode(0);
    ed.Show(port);
    EXPECT_EQ(port.limits[IDC_DP_ADDRESS], 8);
    // A non-hex address: silent, focused and selected, nothing written.
    port.texts[IDC_DP_ADDRESS] = "12G";
    EXPECT_FALSE(ed.Confirm(port, link));
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(port.focus, UINT(IDC_DP_ADDRESS));
    EXPECT_TRUE(port.selected);
    EXPECT_TRUE(board.log.empty());
    // A failed write: the message with its caption, and the editor closes.
    port.texts[IDC_DP_ADDRESS] = "100";
    board.Fail("Write");
    EXPECT_TRUE(ed.Confirm(port, link));
    EXPECT_EQ(board.log, (std::vector<Call>{{"Write", 0x214, 0x100}}));
    EXPECT_EQ(port.messages, std::vector<std::string>{"Writing Register FAILED"});
}

// Decode then an unchanged OK gives the value back, for every editor of these windows.
TEST_F(EditorFixture, UnchangedOkReturnsTheValueGiven) {
    for (const EditorDesc* desc : {&kDescPtr}) {
        for (DWORD v : {0x0u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu}) {
            BitFieldEditor ed(*desc, false);
            ed.Decode(v);
            ed.Show(port);
            DWORD out = 0;
            ASSERT_TRUE(ed.Compose(port, &out));
            EXPECT_EQ(out, v) << std::hex << v;
        }
    }
}

} // namespace

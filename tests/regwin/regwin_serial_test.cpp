// The messaging queue windows over the serial link: the simulated monitor on COM7, the window
// on the serial access object; what reached the board is read back through the monitor's own
// addresses for the registers.
#include <gtest/gtest.h>

#include <string>

#include "C7420MsgQueueDlg.h"
#include "CIop730MsgQueueDlg.h"
#include "DialogDriver.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "SerialTestSupport.h"
#include "SerialWindowFixture.h"

namespace {

using MsgQueueSerial = regtest::SerialRegWindow;

TEST_F(MsgQueueSerial, BridgeWindowReadsAndWritesThroughTheMonitorMap) {
    Connect("7420");
    // The messaging registers sit at their PCI offset + 80h in the monitor's map.
    SetBoard(0x140, 0x00000008); // C0h: 16K entries
    SetBoard(0x168, 0xABCDEF00); // E8h
    SetBoard(0xB4, 0x00000008);  // 34h: mask set
    auto* dlg = new C7420MsgQueueDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);

    EXPECT_EQ(Text(IDC_MQ_RC0), "00000008");
    EXPECT_EQ(Text(IDC_MQ_RE8), "ABCDEF00");
    EXPECT_EQ(Text(IDC_MQ_QUEUE_SIZE), "16K Max Entries, 64 KB FIFO SIZE, 256 KB FIFO MEM");
    EXPECT_EQ(Text(IDC_MQ_O30), "(B0h)");
    EXPECT_EQ(Text(IDC_MQ_OC0), "(140h)");
    EXPECT_EQ(Text(IDC_MQ_OE8), "(168h)");
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, IDC_MQ_MASK_FIFO_INT), UINT(BST_CHECKED));
    guitest::Screenshot(hwnd, "regwin_7420_msg_queue_serial");

    // A changed field reaches its register; an unchanged one is not sent.
    Type(IDC_MQ_RC4, "12345678");
    Leave(IDC_MQ_RC8);
    Leave(IDC_MQ_RCC);
    EXPECT_EQ(Board(0x144), 0x12345678u);
    // The mask check writes 34h and the refresh shows the board's value.
    Click(IDC_MQ_MASK_FIFO_INT);
    EXPECT_EQ(Board(0xB4), 0u);
    EXPECT_EQ(Text(IDC_MQ_R34), "00000000");

    // The live editor, titled by its serial offset, writes E8h itself.
    std::string title;
    guitest::Companion user([&] {
        HWND ed = guitest::WaitForWindowFromThread("Unit Status / Control Register (168h)", 10000);
        if (!ed) return;
        title = "found";
        ::SendMessageA(::GetDlgItem(ed, IDC_QS_BIT0), BM_CLICK, 0, 0);
        ::SendMessageA(::GetDlgItem(ed, IDC_QS_BIT7), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Click(IDC_MQ_DETAILS);
    user.Join();
    EXPECT_EQ(title, "found");
    EXPECT_EQ(Board(0x168), 0xABCDEF81u);
    EXPECT_EQ(Text(IDC_MQ_RE8), "ABCDEF81");
    EXPECT_TRUE(boxes.calls.empty());

    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, std::vector<int>{82});
}

TEST_F(MsgQueueSerial, IopWindowAppliesThroughTheMonitor) {
    Connect("iop730");
    SetBoard(0x04, 0x00100000);
    auto* dlg = new CIop730MsgQueueDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_IMQ_R04), "00100000");

    Type(IDC_IMQ_R04, "00200000");
    Type(IDC_IMQ_R54, "00000040");
    Leave(IDC_IMQ_R08);
    EXPECT_EQ(Board(0x04), 0x00100000u); // nothing before Apply
    Click(IDC_IMQ_APPLY);
    EXPECT_EQ(Board(0x04), 0x00200000u);
    EXPECT_EQ(Board(0x54), 0x00000040u);
    EXPECT_EQ(Text(IDC_IMQ_R04), "00200000");
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDCANCEL); // nothing pending: no question
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, std::vector<int>{182});
}

} // namespace

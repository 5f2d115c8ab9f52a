// The messaging queue windows over the serial link: the simulated monitor on COM7, the window
// on the serial access object; what reached the board is read back through the monitor's own
// addresses for the registers.
#include <gtest/gtest.h>

#include <string>

#include "C7420MsgQueueDlg.h"
#include "C7420RunTimeDlg.h"
#include "C7440DmaDlg.h"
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

// The DMA window over the serial link: the local processor's offsets beside the registers,
// and its channel mode editor titled by them.
TEST_F(MsgQueueSerial, DmaWindowShowsTheLocalOffsetsAndWritesThroughTheMonitor) {
    Connect("7440");
    SetBoard(0x104, 0x00ABC000); // 84h
    SetBoard(0x100, 0x00000041); // 80h: 16 bits, ready input
    auto* dlg = new C7440DmaDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_DMA_R84), "00ABC000");
    const struct {
        int id;
        const char* text;
    } labels[] = {{IDC_DMA_O80, "(100h)"},
                  {IDC_DMA_OA4, "(124h)"},
                  {IDC_DMA_OB0, "(130h)"},
                  {IDC_DMA_OB8, "(138h)"},
                  {IDC_DMA_GROUP_CS0, "Command/Status (128h)"},
                  {IDC_DMA_GROUP_CS1, "Command/Status (129h)"}};
    for (const auto& l : labels)
        EXPECT_EQ(Text(l.id), l.text) << l.id;
    guitest::Screenshot(hwnd, "regwin_7440_dma_serial");

    std::string title;
    guitest::Companion user([&] {
        HWND ed = guitest::WaitForWindowFromThread("DMA Channel 0 (100h)", 10000);
        if (!ed) return;
        title = "found";
        ::SendMessageA(::GetDlgItem(ed, IDC_CM_WIDTH32), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Click(IDC_DMA_DETAILS_80);
    user.Join();
    EXPECT_EQ(title, "found");
    EXPECT_EQ(Board(0x100), 0x00000043u);
    EXPECT_EQ(Text(IDC_DMA_R80), "00000043");
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDCANCEL);
    EXPECT_EQ(closed, std::vector<int>{122});
}

// The run-time window over the serial link: mailboxes 0 and 1 where the link reads them, and
// the board's software reset out of reach.
TEST_F(MsgQueueSerial, RunTimeWindowReadsTheMailboxesAtTheirLocalOffsets) {
    Connect("7420");
    SetBoard(0xC0, 0x11110000); // mailbox 0
    SetBoard(0xC4, 0x22220000); // mailbox 1
    SetBoard(0xC8, 0x33330000); // mailbox 2 (48h)
    auto* dlg = new C7420RunTimeDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_RT_R78), "11110000");
    EXPECT_EQ(Text(IDC_RT_R7C), "22220000");
    EXPECT_EQ(Text(IDC_RT_R48), "33330000");
    EXPECT_EQ(Text(IDC_RT_7420_O78), "(C0h)");
    EXPECT_EQ(Text(IDC_RT_7420_O78 + 11), "(ECh)");
    Type(IDC_RT_R7C, "2222ABCD");
    Leave(IDC_RT_REFRESH);
    EXPECT_EQ(Board(0xC4), 0x2222ABCDu);

    DWORD before = Board(0xEC);
    bool unchanged = false;
    guitest::Companion user([&] {
        HWND ed = guitest::WaitForWindowFromThread("EEPROM, PCI, User IO", 10000);
        if (!ed) return;
        HWND reset = ::GetDlgItem(ed, IDC_EU_SOFTWARE_RESET);
        LRESULT was = ::SendMessageA(reset, BM_GETCHECK, 0, 0);
        ::SendMessageA(reset, BM_CLICK, 0, 0);
        unchanged = ::SendMessageA(reset, BM_GETCHECK, 0, 0) == was;
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Click(IDC_RT_7420_DETAILS6C);
    user.Join();
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(Board(0xEC) & 0x40000000u, before & 0x40000000u);
    EXPECT_EQ(Board(0xC4), 0x2222ABCDu); // no reset happened
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDCANCEL);
}

} // namespace

// The IOP730 CPU and Local Configuration windows over the serial link, against the simulated
// monitor: the CPU registers by index, the local registers at the board's register base.
#include "CIop730CpuDlg.h"
#include "CIop730LocalConfigDlg.h"
#include "Iop730CpuTables.h"
#include "SerialWindowFixture.h"

namespace {

// Counts the CPU register exchanges the window makes and passes them on to the link.
class CountingCpuAccess : public CDeviceAccess {
public:
    explicit CountingCpuAccess(CDeviceAccess& link) : m_link(link) {}
    BOOL CpuRegisterRead(BYTE index, DWORD* value) override {
        ++reads;
        return m_link.CpuRegisterRead(index, value);
    }
    BOOL CpuRegisterWrite(BYTE index, DWORD value) override {
        writes.push_back(index);
        return m_link.CpuRegisterWrite(index, value);
    }
    int reads = 0;
    std::vector<int> writes;

private:
    CDeviceAccess& m_link;
};

using IopSerial = regtest::SerialRegWindow;

TEST_F(IopSerial, CpuWindowEditsTheMonitorsRegisters) {
    Connect("iop730");
    ASSERT_TRUE(serial.CpuRegisterWrite(69, 0x12345678)); // ZPR
    CountingCpuAccess counting(serial);
    theApp.m_pDeviceAccess = &counting;
    auto* dlg = new CIop730CpuDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    EXPECT_EQ(counting.reads, 70);
    EXPECT_EQ(Text(IDC_CPU_ZPR), "12345678");
    guitest::Screenshot(hwnd, "regwin_iop730_cpu_serial");

    Type(IDC_CPU_R5, "0000ABCD");
    Type(IDC_CPU_MSR, "00021000");
    boxes.Answer(IDYES);
    Click(IDC_CPU_APPLY);
    EXPECT_EQ(boxes.calls.size(), 1u);
    if (!boxes.calls.empty()) {
        EXPECT_EQ(std::string(boxes.calls[0].text), regwin::kIop730CpuConfirm);
        EXPECT_EQ(boxes.calls[0].type, UINT(MB_YESNO | MB_ICONSTOP));
    }
    EXPECT_EQ(counting.writes, (std::vector<int>{5, 32}));
    DWORD r5 = 0, msr = 0;
    ASSERT_TRUE(serial.CpuRegisterRead(5, &r5));
    ASSERT_TRUE(serial.CpuRegisterRead(32, &msr));
    EXPECT_EQ(r5, 0x0000ABCDu);
    EXPECT_EQ(msr, 0x00021000u);

    // Cancel closes without asking, whatever was typed.
    Type(IDC_CPU_R6, "1");
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(counting.writes.size(), 2u);
    EXPECT_EQ(closed, std::vector<int>{232});
}

TEST_F(IopSerial, LocalConfigurationWorksAtTheRegisterBase) {
    Connect("iop730");
    SetBoard(0x8C, 0x01230045);
    auto* dlg = new CIop730LocalConfigDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_ILC_R8C), "01230045");
    Type(IDC_ILC_RC8, "FFF00000");
    Leave(IDC_ILC_RCC);
    Click(IDC_ILC_APPLY);
    EXPECT_EQ(Board(0xC8), 0xFFF00000u);
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, std::vector<int>{211});
}

} // namespace

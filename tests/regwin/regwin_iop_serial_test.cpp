// The IOP730 CPU and Local Configuration windows over the serial link, against the simulated
// monitor: the CPU registers by index, the local registers at the board's register base.
#include "CIop730CpuDlg.h"
#include "CIop730LocalConfigDlg.h"
#include "CIop730MemCtrlDlg.h"
#include "CIop730PciConfigDlg.h"
#include "CIop730RunTimeDlg.h"
#include "Iop730CpuTables.h"
#include "RegWindowFixture.h"
#include "SerialWindowFixture.h"

namespace {

// Counts the CPU register exchanges the window makes and passes them on to the link.
class CountingCpuAccess : public CDeviceAccess {
public:
    explicit CountingCpuAccess(CDeviceAccess& link) : m_link(link) {}
    BOOL CpuRegisterRead(BYTE index, DWORD* value) override {
        // The count goes up before the call is passed on, so an exchange that fails on the link is
        // counted as well.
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
    // Only a reference is kept: the link belongs to the fixture and must outlive this object.
    CDeviceAccess& m_link;
};

using IopSerial = regtest::SerialRegWindow;

TEST_F(IopSerial, CpuWindowEditsTheMonitorsRegisters) {
    Connect("iop730");
    // This goes straight to the link before the counter is put in place, so it does not show in
    // the window's own counts.
    ASSERT_TRUE(serial.CpuRegisterWrite(69, 0x12345678)); // ZPR
    CountingCpuAccess counting(serial);
    // The replacement must be in place before the window is created, since the registers are read
    // during the opening.
    theApp.m_pDeviceAccess = &counting;
    auto* dlg = new CIop730CpuDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    // The indexes run from 0 to 69, one exchange each, with ZPR as the last.
    EXPECT_EQ(counting.reads, 70);
    EXPECT_EQ(Text(IDC_CPU_ZPR), "12345678");
    guitest::Screenshot(hwnd, "regwin_iop730_cpu_serial");

    Type(IDC_CPU_R5, "0000ABCD");
    Type(IDC_CPU_MSR, "00021000");
    // The answer is queued before the click, because the question comes up while the click is
    // still being handled.
    boxes.Answer(IDYES);
    Click(IDC_CPU_APPLY);
    EXPECT_EQ(boxes.calls.size(), 1u);
    // EXPECT does not stop the test, so without this guard a missing box would lead to reading the
    // first element of an empty list.
    if (!boxes.calls.empty()) {
        EXPECT_EQ(std::string(boxes.calls[0].text), regwin::kIop730CpuConfirm);
        EXPECT_EQ(boxes.calls[0].type, UINT(MB_YESNO | MB_ICONSTOP));
    }
    // One question covers both changes, and only the two edited registers are written, in index
    // order: 5 for R5 and 32 for MSR.
    EXPECT_EQ(counting.writes, (std::vector<int>{5, 32}));
    DWORD r5 = 0, msr = 0;
    // Reading through the link itself bypasses the counter and shows what the monitor really
    // holds.
    ASSERT_TRUE(serial.CpuRegisterRead(5, &r5));
    ASSERT_TRUE(serial.CpuRegisterRead(32, &msr));
    EXPECT_EQ(r5, 0x0000ABCDu);
    EXPECT_EQ(msr, 0x00021000u);

    // Cancel closes without asking, whatever was typed.
    Type(IDC_CPU_R6, "1");
    Click(IDCANCEL);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(boxes.calls.size(), 1u);
    // The count is still 2, so the value typed into R6 was dropped and not written on the way out.
    EXPECT_EQ(counting.writes.size(), 2u);
    EXPECT_EQ(closed, std::vector<int>{232});
}

TEST_F(IopSerial, LocalConfigurationWorksAtTheRegisterBase) {
    Connect("iop730");
    // The fixture takes offsets from the board's register base, so the same 8Ch names the register
    // here and in the window.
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
    // The value is on the board straight after Apply, before the window closes. OK then has
    // nothing left to write and asks nothing.
    EXPECT_EQ(Board(0xC8), 0xFFF00000u);
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, std::vector<int>{211});
}

TEST_F(IopSerial, MemoryControllerAndRunTimeWorkAtTheRegisterBase) {
    Connect("iop730");
    SetBoard(0x15C, 0x00012345);
    SetBoard(0x1B4, 0x00000100);
    auto* mc = new CIop730MemCtrlDlg(nullptr);
    ASSERT_TRUE(mc->Create());
    hwnd = mc->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_IMC_R15C), "00012345");
    Type(IDC_IMC_R164, "FFFE0000");
    Click(IDC_IMC_APPLY);
    EXPECT_EQ(Board(0x164), 0xFFFE0000u);
    // The first window is closed before the second opens, so the two entries in the closing list
    // at the end also show their order.
    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));

    auto* rt = new CIop730RunTimeDlg(nullptr);
    ASSERT_TRUE(rt->Create());
    hwnd = rt->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_IRT2_R1B4), "00000100");
    Type(IDC_IRT2_R19C, "CAFE0001");
    // No Apply this time: OK alone has to write the changed mailbox before the window goes away.
    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(Board(0x19C), 0xCAFE0001u);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(closed, (std::vector<int>{191, 171}));
}

// The user inside a modal editor, as the PCI-mode window tests act.
struct ModalUser : regtest::RegWindow {
    using RegWindow::OnModal;
};

TEST_F(IopSerial, PciConfigurationAtTheRegisterBasePlus300h) {
    Connect("iop730 --latch-config 44:8000"); // PME status raised on the board
    // Over the serial link the configuration registers start 300h above the register base, so 348h
    // is the data scale register at 48h.
    SetBoard(0x348, 0x0000E4E4);
    auto* dlg = new CIop730PciConfigDlg(nullptr);
    ASSERT_TRUE(dlg->Create());
    hwnd = dlg->m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    guitest::Pump(50);
    EXPECT_EQ(Text(IDC_IPC_E02), "0730");
    EXPECT_EQ(Text(IDC_IPC_E48), "0000E4E4");
    EXPECT_EQ(Text(IDC_IPC_E44), "00008000");
    const int labels[] = {IDC_IPC_L00, IDC_IPC_L09, IDC_IPC_L3F, IDC_IPC_L56, IDC_IPC_L5C};
    // The labels show the offset with 300h added, so 09h becomes 309h. In PCI mode the same labels
    // show the plain offset.
    const char* const texts[] = {"(300h)", "(309h)", "(33Fh)", "(356h)", "(35Ch)"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Text(labels[i]), texts[i]) << labels[i];
    EXPECT_EQ(guitest::ClippedControls(hwnd), regtest::Lines{});
    guitest::Screenshot(hwnd, "regwin_iop730_pci_config_serial");

    // A data-scale click and a power state change bits 13-14 and 1-0 only: PME status stays.
    ModalUser::OnModal("Power Management Control/Status Register", [&](HWND ed) {
        ::SendMessageA(::GetDlgItem(ed, IDC_PMCS_SCALE2), BM_CLICK, 0, 0);
        ::SendMessageA(::GetDlgItem(ed, IDC_PMCS_D2), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // The handler is registered before this click because the click returns only once the editor
    // has closed. The handler posts its OK instead of sending it, so it can finish before the
    // editor ends.
    Click(IDC_IPC_D44);
    // Scale 2 puts binary 10 into bits 14:13, which is 4000, D2 adds 2, and the latched PME status
    // keeps 8000: together C002.
    EXPECT_EQ(Text(IDC_IPC_E44), "0000C002");
    Type(IDC_IPC_E3C, "05");
    Click(IDC_IPC_APPLY);
    EXPECT_EQ(Board(0x33C) & 0xFF, 0x05u);
    // PME status is still set after the write, so a bit shown as set was not cleared by accident.
    EXPECT_EQ(Board(0x344) & 0x0000FFFF, 0x0000C002u);
    // "PME# Status" turned off clears it.
    ModalUser::OnModal("Power Management Control/Status Register", [&](HWND ed) {
        ::SendMessageA(::GetDlgItem(ed, IDC_PMCS_PME_STATUS), BM_CLICK, 0, 0);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Click(IDC_IPC_D44);
    Click(IDC_IPC_APPLY);
    EXPECT_EQ(Board(0x344) & 0x0000FFFF, 0x00004002u);
    Click(IDC_IPC_REFRESH);
    // Refresh fills the edits again but must leave the labels in their 300h form.
    EXPECT_EQ(Text(IDC_IPC_L00), "(300h)");
    EXPECT_EQ(Text(IDC_IPC_L5C), "(35Ch)");
    EXPECT_EQ(Text(IDC_IPC_E3C), "05");
    EXPECT_EQ(Text(IDC_IPC_E44), "00004002");
    EXPECT_TRUE(boxes.calls.empty());
    Click(IDOK);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(closed, std::vector<int>{221});
}

} // namespace

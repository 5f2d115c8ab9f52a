// Prints, per EEPROM editor on the simulated bus: the device calls at open and per Write (PCI)
// and at open without a device, and the open-to-painted time per control beside the IOP730
// Messaging Queue window's. Run it under Wine:
//   tests/wine/winerun.sh --plain eeprom_bench.exe [7420|7440|7460|iop730]
#include <cstdio>
#include <string>

#include "C7420EepromDlg.h"
#include "C7440EepromDlg.h"
#include "C7460EepromDlg.h"
#include "CIop730EepromDlg.h"
#include "CIop730MsgQueueDlg.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "SimLog.h"

namespace {

constexpr int kRuns = 20;

// The counter divided by its frequency, scaled to milliseconds: 25,000 counts at 10,000,000 counts
// per second give 2.5. Only the difference of two calls means anything.
double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

int EepromCalls() {
    // Counts the log lines since the last simlog::Clear(). The rfind with position 0 matches at
    // the start of a line alone, so a line that names the call further on adds nothing.
    int n = 0;
    for (const auto& l : simlog::Lines())
        n += l.rfind("EepromRead", 0) == 0 || l.rfind("EepromWrite", 0) == 0;
    return n;
}

int Controls(HWND w) {
    // Direct children are counted; windows nested inside a child are not.
    int n = 0;
    for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        ++n;
    return n;
}

// RDW_UPDATENOW paints before RedrawWindow returns, and GdiFlush pushes out batched drawing, so a
// time taken around this call includes the painting. Returns null when the window can't be
// created.
template <class Dlg> HWND OpenPainted() {
    auto* dlg = new Dlg(nullptr);
    if (!dlg->Create()) return nullptr;
    ::RedrawWindow(dlg->m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
    return dlg->m_hWnd;
}

// Mean open-to-painted milliseconds per control.
template <class Dlg> double PerControl(int* controls) {
    double total = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Only creating and painting lie between the two Now() calls; counting, destroying and
        // pumping stay outside the measured time.
        const double t0 = Now();
        HWND w = OpenPainted<Dlg>();
        total += Now() - t0;
        if (!w) return -1;
        *controls = Controls(w);
        ::DestroyWindow(w);
        guitest::Pump(5);
    }
    // 400 ms over 20 runs of a window with 50 controls gives 0.4 ms per control. The result is -1
    // instead when a window failed to open.
    return total / kRuns / *controls;
}

void Use(const char* bus, int eepromType) {
    simlog::LoadBus(bus);
    theApp.ScanForDevices();
    theApp.m_CurrentDevice.m_nEepromType = uint32_t(eepromType);
}

// The log is cleared before each action, so each count belongs to that action alone. A window that
// failed to open gives 0 calls for all of them.
template <class Dlg> void Row(const char* name, UINT writeButton, UINT refreshButton = 0) {
    simlog::Clear();
    HWND w = OpenPainted<Dlg>();
    const int atOpen = EepromCalls();
    simlog::Clear();
    if (w) ::SendMessageA(::GetDlgItem(w, writeButton), BM_CLICK, 0, 0);
    const int atWrite = EepromCalls();
    simlog::Clear();
    if (w && refreshButton) ::SendMessageA(::GetDlgItem(w, refreshButton), BM_CLICK, 0, 0);
    const int atRefresh = EepromCalls();
    if (w) ::DestroyWindow(w);
    guitest::Pump(5);
    // The mode is put back after the offline open, so the timings below run in the mode the row
    // started with.
    const int mode = theApp.m_nConnectionMode;
    theApp.m_nConnectionMode = MODE_NONE;
    simlog::Clear();
    HWND off = OpenPainted<Dlg>();
    const int offline = EepromCalls();
    if (off) ::DestroyWindow(off);
    theApp.m_nConnectionMode = ConnectionMode(mode);
    int controls = 0, queueControls = 0;
    const double per = PerControl<Dlg>(&controls);
    const double queue = PerControl<CIop730MsgQueueDlg>(&queueControls);
    std::printf("%-8s calls: open %d (goal 1), Write %d (goal 1), offline open %d (goal 0)", name,
                atOpen, atWrite, offline);
    if (refreshButton) std::printf(", Refresh %d (goal 1)", atRefresh);
    std::printf("\n");
    // The ratio prints as 0.00 when the queue window gave no positive time, which covers the -1 of
    // a failed open.
    std::printf("%-8s open-to-painted %.3f ms/control (%d controls); Messaging Queue %.3f "
                "ms/control (%d controls); ratio %.2f (goal <= 1.5)\n",
                name, per, controls, queue, queueControls, queue > 0 ? per / queue : 0.0);
}

} // namespace

// One chip per run (a second scan in one process is not what the program does):
// eeprom_bench.exe [7420|7440|7460|iop730]
int main(int argc, char** argv) {
    // Answers message boxes at once, so that none waits for a user during the run.
    kfw::SetMessageBoxHook([](const kfw::MessageBoxCall&) { return IDOK; });
    const std::string chip = argc > 1 ? argv[1] : "";
    if (chip == "7420") {
        Use("board 7420 device=0B02 bus=2 slot=4 location=Pci7420-0 eeprom=93CS46\n", 0);
        Row<C7420EepromDlg>("7420", IDC_EBR_WRITE, IDC_EBR_REFRESH);
        return 0;
    }
    if (chip == "7440") {
        Use("board 7440 device=0B04 bus=1 slot=11 location=Pci7440-0 eeprom=93CS56\n", 1);
        Row<C7440EepromDlg>("7440", IDC_EBR_WRITE, IDC_EBR_REFRESH);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "7460") {
        Use("board 7460 device=0B05 bus=3 slot=5 location=Pci7460-0 eeprom=93CS56\n", 1);
        Row<C7460EepromDlg>("7460", IDC_E7460_WRITE);
        return 0;
    }
    // Reached with no argument and also with one that matches no chip above.
    Use("board iop730 device=0730 bus=1 slot=10 location=Iop730-0 eeprom=93CS66\n"
        "eeprom32 B4 00411000\neeprom32 100 00066666\n",
        2);
    Row<CIop730EepromDlg>("IOP730", IDC_EIOP_APPLY);
    return 0;
}

// Prints, per messaging queue, Local Configuration, DMA and run-time window: device calls per
// open and per refresh against one read-all per block, and open-to-painted time on the simulated
// bus; then, for the messaging queue windows over the serial link to the monitor paced at 115200
// baud, the open time against the line time of the bytes its exchanges put on the wire. For the
// 7420 and 7440 PCI configuration windows: calls per open, field leave, Enter and editor, open time
// per control against the Messaging Queue window, serial open time over PCI against the read-all
// exchanges. For the four 7460 windows: calls per open, per Apply with
// nothing and with n registers changed, per editor, and open time per control against the
// IOP730 Messaging Queue window. For the IOP730 Memory Controller, PCI Configuration and Run
// Time windows: calls per open, Refresh, OK and Apply, open time against the Messaging Queue
// window, and the serial reads against their line time. Run it under Wine (it takes several
// minutes; "7460" or "iop730" as its argument runs those rows only):
//   KELTRA_TEST_TIMEOUT=900 tests/wine/winerun.sh --plain build/win/bin/regwin_bench.exe
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "C7420DmaDlg.h"
#include "C7420MsgQueueDlg.h"
#include "C7420LocalConfigDlg.h"
#include "C7420PciConfigDlg.h"
#include "C7420RunTimeDlg.h"
#include "C7440DmaDlg.h"
#include "C7440PciConfigDlg.h"
#include "C7440RunTimeDlg.h"
#include "C7440LocalConfigDlg.h"
#include "C7460ChipSelectDlg.h"
#include "C7460LocalConfigDlg.h"
#include "C7460PciConfigDlg.h"
#include "C7460RuntimeDlg.h"
#include "CIop730MemCtrlDlg.h"
#include "CIop730MsgQueueDlg.h"
#include "CIop730PciConfigDlg.h"
#include "CIop730RunTimeDlg.h"
#include "DmaTables.h"
#include "RunTimeTables.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "LocalConfigTables.h"
#include "MsgQueueTables.h"
#include "PciConfigTables.h"
#include "SerialTestSupport.h"
#include "SimLog.h"

namespace {

// Both ends use this port: CountingSerial opens it and the monitor command line names it, so the
// two have to change together.
constexpr int kCom = 7;
// Runs per PCI timing. The serial benches take three instead, since each open there waits for the
// paced line.
constexpr int kRuns = 20;
// Used three times over: the monitor is started with it, main puts it in the app's serial
// settings, and the line time formulas divide by it. If one of them differed, the printed ratios
// would mean nothing.
constexpr DWORD kBaud = 115200;

// Milliseconds from the performance counter. The starting point is arbitrary, so only differences
// between two calls carry meaning.
double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

// A read-all counts in both fields: one RegisterReadAll and one single read give calls 2, readAlls
// 1.
struct Counts {
    int calls = 0, readAlls = 0;
};

// Tallies the simulator's log since the last simlog::Clear(), so a caller clears the log just
// before the action it wants to count.
Counts RegisterCalls() {
    Counts c;
    for (const auto& l : simlog::Lines()) {
        // rfind with position 0 is a starts-with test; configuration calls and other log lines
        // drop out here.
        if (l.rfind("Register", 0) != 0) continue;
        ++c.calls;
        if (l.rfind("RegisterReadAll", 0) == 0) ++c.readAlls;
    }
    return c;
}

// Creates the window as the frame does and paints it with its controls; the window handle.
double g_createdAt = 0; // when the last OpenPainted had its window, before painting

template <class Dlg> HWND OpenPainted() {
    // The object is not deleted here and callers receive the window handle alone. They end the
    // window through Close or DestroyWindow.
    auto* dlg = new Dlg(nullptr);
    if (!dlg->Create()) return nullptr;
    // Taken between creation and painting, so that PciBench can split the open time. The
    // RedrawWindow below paints frame and children before it returns (RDW_UPDATENOW), and GdiFlush
    // pushes out batched drawing, which puts the painting inside the caller's interval.
    g_createdAt = Now();
    ::RedrawWindow(dlg->m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
    // The handle comes back after painting, so a caller that reads Now() next has the
    // open-to-painted time.
    return dlg->m_hWnd;
}

// Ends the window the way its Cancel button would. The pump afterwards lets messages still queued
// from the closing run before the next measurement starts.
void Close(HWND w) {
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    guitest::Pump(5);
}

// Presses any button of the window, not just Refresh: the apply benches pass their Apply and
// editor ids too. The message is sent, not posted, so the handler has finished on return and the
// log or the clock can be read at once.
void Refresh(HWND w, int id) {
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(w, id)));
}

// Takes a copy, so sorting leaves the caller's samples in order. With an even count it picks the
// upper of the two middle values: 20 samples give index 10, 3 samples give index 1. No samples
// give 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The window's block reads alone, on the current device: median ms.
double ReadsOnly(const regwin::ReadBlock* blocks, int count, int runs) {
    std::vector<double> times;
    // Holds 64 registers, so a block in the table may span at most 256 bytes. Every block is read
    // into the same place because the data itself is not used.
    DWORD buffer[64];
    for (int i = 0; i < runs; ++i) {
        double t0 = Now();
        // Goes through theApp's current device access, so the same function times the simulated
        // bus in PciBench and the serial link in SerialBench. It has to run while that device or
        // link is still open.
        for (int b = 0; b < count; ++b)
            theApp.m_pDeviceAccess->RegisterReadAll(theApp.m_hDevice, blocks[b].start,
                                                    blocks[b].bytes, buffer);
        times.push_back(Now() - t0);
    }
    return Median(times);
}

// Overwritten by every PciBench that gets through its runs; a caller that needs the value later
// has to copy it first, as main does for the Messaging Queue.
double g_lastOpenMedian = 0; // of the last PciBench

template <class Dlg>
bool PciBench(const char* name, const char* bus, const regwin::ReadBlock* table, int blocks,
              int refreshId) {
    // The bus text describes the simulated board and must be loaded before the scan that looks for
    // it.
    simlog::LoadBus(bus);
    if (!theApp.ScanForDevices()) {
        std::printf("%s: no simulated device\n", name);
        return false;
    }
    std::vector<double> times, creates;
    // Both are replaced in every run, so the printed call counts are those of the last run, while
    // the times are medians over all of them.
    Counts open, refresh;
    for (int i = 0; i < kRuns; ++i) {
        // Cleared before the clock starts, so the clearing is not timed and the closing of the
        // previous window is not counted.
        simlog::Clear();
        double t0 = Now();
        HWND w = OpenPainted<Dlg>();
        double t1 = Now();
        if (!w) return false;
        times.push_back(t1 - t0);
        creates.push_back(g_createdAt - t0);
        open = RegisterCalls();
        // Separates the open's calls from the refresh's; without it the second count would include
        // the first.
        simlog::Clear();
        Refresh(w, refreshId);
        refresh = RegisterCalls();
        Close(w);
    }
    // Measured after the windows are done, as a floor for the open time: what remains above it is
    // creation, formatting and painting.
    double reads = ReadsOnly(table, blocks, kRuns);
    // The verdict needs exactly as many calls as the table has blocks, at open and again at
    // refresh. With 3 blocks, 3 and 3 pass, while one additional single read makes 4 and prints
    // EXTRA CALLS.
    std::printf("%-22s PCI  calls/open %d (read-all %d, blocks %d)  calls/refresh %d (read-all "
                "%d)  %s  open-to-painted median %.2f ms over %d (reads alone %.3f ms, to the "
                "created window %.2f ms)\n",
                name, open.calls, open.readAlls, blocks, refresh.calls, refresh.readAlls,
                open.calls == blocks && refresh.calls == blocks ? "= one read-all per block"
                                                                : "EXTRA CALLS",
                Median(times), kRuns, reads, Median(creates));
    g_lastOpenMedian = Median(times);
    // Handle and device list are reset together, so the next row's LoadBus and ScanForDevices
    // start from an empty state.
    VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    theApp.m_FoundDevices.RemoveAll();
    return true;
}

// The serial object with a count of the bytes on the line and of the exchanges.
class CountingSerial : public TestSerial {
public:
    CountingSerial() : TestSerial(kCom) {}
    long bytesOut = 0, bytesIn = 0, frames = 0;
    // Called right before an action, so the counters cover that action alone and leave out the
    // traffic of connecting.
    void Reset() { bytesOut = bytesIn = frames = 0; }

protected:
    BOOL LinkWrite(const void* data, DWORD count) override {
        // Counted ahead of the base call, and each write is taken as one exchange. The benches
        // that allow 5 ms per exchange depend on that.
        bytesOut += long(count);
        ++frames;
        return TestSerial::LinkWrite(data, count);
    }
    CString TakeReply() override {
        CString r = TestSerial::TakeReply();
        // The two framing characters are not in the returned string but did take line time: a
        // reply of 10 characters counts as 12 bytes.
        bytesIn += long(r.GetLength()) + 2; // SOH and CR
        return r;
    }
};

// The monitor of the board paced at kBaud on COM7 and the serial mode on it.
bool StartSerial(const char* name, const char* board, CountingSerial& serial,
                 ptyrig::NativePeer& monitor) {
    std::string cmd =
        MonitorCommand(kCom, std::string("--board ") + board + " --baud " + std::to_string(kBaud));
    // The monitor has to be running before Connect is tried; the || skips Connect when the start
    // failed. On failure theApp is left untouched, so callers can just return without StopSerial.
    if (!monitor.Start(cmd) || !serial.Connect()) {
        std::printf("%s: no monitor on COM%d\n", name, kCom);
        return false;
    }
    // theApp now points at an object on the caller's stack. Every path that follows a successful
    // start has to reach StopSerial before that object goes out of scope.
    theApp.m_pDeviceAccess = &serial;
    theApp.m_nConnectionMode = MODE_SERIAL;
    return true;
}

void StopSerial(CountingSerial& serial, ptyrig::NativePeer& monitor) {
    // The app lets go of the serial object before the port closes and the monitor stops, so
    // nothing can reach a closed link through theApp.
    theApp.m_pDeviceAccess = nullptr;
    theApp.m_nConnectionMode = MODE_NONE;
    serial.ClosePort();
    monitor.Stop();
}

template <class Dlg>
void SerialBench(const char* name, const char* board, const regwin::ReadBlock* table, int blocks,
                 int refreshId) {
    CountingSerial serial;
    ptyrig::NativePeer monitor;
    if (!StartSerial(name, board, serial, monitor)) return;
    // Three runs give a true middle value, index 1 in Median, and keep the paced row short.
    const int runs = 3;
    std::vector<double> opens, refreshes;
    long out = 0, in = 0, frames = 0;
    for (int i = 0; i < runs; ++i) {
        serial.Reset();
        double t0 = Now();
        HWND w = OpenPainted<Dlg>();
        double t1 = Now();
        // A window that cannot be created ends the runs but not the function: the row is still
        // printed and the link is still shut down below.
        if (!w) break;
        opens.push_back(t1 - t0);
        // Saved before Refresh adds its own traffic, so the bytes and exchanges printed belong to
        // the open. As in PciBench they are those of the last run.
        out = serial.bytesOut, in = serial.bytesIn, frames = serial.frames;
        double t2 = Now();
        Refresh(w, refreshId);
        refreshes.push_back(Now() - t2);
        Close(w);
    }
    // Ten bit times per byte, in milliseconds: 1152 bytes in both directions together are 11520
    // bits, which take 100 ms at 115200 baud. No allowance per exchange is added here, unlike in
    // the configuration window benches.
    double line = double(out + in) * 10.0 * 1000.0 / double(kBaud);
    double open = Median(opens);
    // Has to come before StopSerial, because it reads through theApp.m_pDeviceAccess.
    double reads = ReadsOnly(table, blocks, runs);
    std::printf("%-22s %lu baud  exchanges/open %ld  bytes %ld out + %ld in  line time %.1f ms  "
                "open %.1f ms (%.2f x line; reads alone %.1f ms = %.2f x line)  refresh %.1f ms\n",
                name, (unsigned long)kBaud, frames, out, in, line, open,
                line > 0 ? open / line : 0.0, reads, line > 0 ? reads / line : 0.0,
                Median(refreshes));
    StopSerial(serial, monitor);
}

// ------------------------------------------------------------ PCI configuration windows

struct ConfigCounts {
    int calls = 0, readAlls = 0, writes = 0;
};

ConfigCounts ConfigCalls() {
    ConfigCounts c;
    for (const auto& l : simlog::Lines()) {
        // Both kinds count toward calls, since a configuration window may also touch registers and
        // such an access must show up. readAlls and writes below cover the configuration kind
        // only.
        if (l.rfind("Config", 0) != 0 && l.rfind("Register", 0) != 0) continue;
        ++c.calls;
        if (l.rfind("ConfigReadAll", 0) == 0) ++c.readAlls;
        if (l.rfind("ConfigWrite", 0) == 0) ++c.writes;
    }
    return c;
}

int Controls(HWND w) {
    // Counts direct children; a control nested inside another control is not included. The benches
    // divide by this number to compare windows of different size.
    int n = 0;
    for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        ++n;
    return n;
}

// Median open-to-painted ms of the window on the current device.
template <class Dlg> double OpenTime(int runs, int refreshId, int* controls) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double t0 = Now();
        HWND w = OpenPainted<Dlg>();
        // Sampled before the handle is tested, so the test and the counting of controls stay out
        // of the time. A failed window makes the whole result 0 and leaves *controls as it was.
        times.push_back(Now() - t0);
        if (!w) return 0;
        *controls = Controls(w);
        // Runs after the sample is taken, so it exercises the window without entering the median.
        Refresh(w, refreshId);
        ::DestroyWindow(w);
        // Drains what the destroyed window left in the queue, which would otherwise be handled
        // inside the next run's timed part.
        guitest::Pump(5);
    }
    return Median(times);
}

// Cancels the editor (the hot-swap one unless told) from inside its modal loop.
const char* g_editorTitle = "HS_CSR Hot Swap Register Description";
void CALLBACK CancelModal(HWND, UINT, UINT_PTR id, DWORD) {
    // The benches start this timer before pressing the editor button, because that press does not
    // return until the editor closes; the editor's own message loop then delivers the ticks. A
    // tick that finds no visible window with the title does nothing and the next one tries again.
    // Once found, the timer is stopped first, so one Cancel is posted and no later tick hits
    // another window.
    HWND ed = ::FindWindowA(nullptr, g_editorTitle);
    if (ed && ::IsWindowVisible(ed)) {
        ::KillTimer(nullptr, id);
        ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

// Leaves in the log just what moving from one control to the other causes: the log is cleared
// after the focus has reached the first control. The caller reads the counts straight afterwards.
void Leave(HWND w, int from, int to) {
    ::SetFocus(::GetDlgItem(w, from));
    // Lets anything triggered by arriving in the first control finish before the log is cleared.
    guitest::Pump(2);
    simlog::Clear();
    ::SetFocus(::GetDlgItem(w, to));
    guitest::Pump(2);
}

// Returns the median open-to-painted ms (0 when there is no device).
template <class Dlg> double PciConfigBench(const char* name, const char* bus, int editorButton) {
    // The Messaging Queue window used as yardstick is opened on this same bus, so the 7440 row
    // compares against the 7420 window class running on the simulated 7440.
    simlog::LoadBus(bus);
    if (!theApp.ScanForDevices()) {
        std::printf("%s: no simulated device\n", name);
        return 0;
    }
    int controls = 0, mqControls = 0;
    double mq =
        OpenTime<C7420MsgQueueDlg>(kRuns, IDC_MQ_REFRESH, &mqControls); // the peer, same run
    simlog::Clear();
    double open = OpenTime<Dlg>(kRuns, IDC_PCI_REFRESH, &controls);
    simlog::Clear();
    // A separate open just for counting. The timed opens above also ran Refresh, so their log
    // could not give the calls of one open.
    HWND w = OpenPainted<Dlg>();
    ConfigCounts atOpen = ConfigCalls();
    ::SetForegroundWindow(w);
    // Nothing is typed into the field, so this shows what merely passing through it costs.
    Leave(w, IDC_PCI_LATENCY, IDC_PCI_HEADER_TYPE);
    ConfigCounts leave = ConfigCalls();
    simlog::Clear();
    ::SetFocus(::GetDlgItem(w, IDC_PCI_INT_PIN));
    // Discards what the focus change above logged. The key is then posted rather than sent, so it
    // passes through the message loop like a typed Enter.
    simlog::Clear();
    ::PostMessageA(::GetDlgItem(w, IDC_PCI_INT_PIN), WM_KEYDOWN, VK_RETURN, 0);
    guitest::Pump(20);
    ConfigCounts enter = ConfigCalls();
    ConfigCounts editor;
    // An editorButton of 0 marks a window without an editor to test, and the printed row then
    // leaves out that column.
    if (editorButton) {
        ::SetFocus(::GetDlgItem(w, IDC_PCI_REFRESH));
        guitest::Pump(2);
        // Focus was moved to the Refresh button first and is cleared from the log here, so a field
        // being left is not charged to the editor.
        simlog::Clear();
        ::SetTimer(nullptr, 0, 20, &CancelModal);
        ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(editorButton, BN_CLICKED),
                       LPARAM(::GetDlgItem(w, editorButton)));
        editor = ConfigCalls();
    }
    ::DestroyWindow(w);
    guitest::Pump(5);
    // Dividing by the number of controls makes a large window comparable with a small one. For
    // instance 12 ms for 60 controls is 0.2 ms each; against 8 ms for 50, or 0.16, the ratio is
    // 1.25 and meets the goal of 1.5.
    const double perControl = open / controls, mqPerControl = mq / mqControls;
    std::printf("%-22s PCI  calls: open %d (read-all %d), field leave %d (write %d), Enter %d "
                "(write %d, read-all %d)%s%s  open-to-painted %.2f ms for %d controls = %.3f "
                "ms/control; Messaging Queue %.3f ms/control; ratio %.2f (goal <= 1.5)\n",
                name, atOpen.calls, atOpen.readAlls, leave.calls, leave.writes, enter.calls,
                enter.writes, enter.readAlls, editorButton ? ", editor " : "",
                editorButton ? std::to_string(editor.calls).c_str() : "", open, controls,
                perControl, mqPerControl, mqPerControl > 0 ? perControl / mqPerControl : 0.0);
    VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    theApp.m_FoundDevices.RemoveAll();
    // main hands this to PciConfigSerialBench, which subtracts it from the serial open time.
    return open;
}

// The pci argument is the open time of the same window on the simulated bus, in ms. With 0, as
// PciConfigBench returns when there is no device, the whole serial open counts as exchange time.
template <class Dlg> void PciConfigSerialBench(const char* name, const char* board, double pci) {
    CountingSerial serial;
    ptyrig::NativePeer monitor;
    if (!StartSerial(name, board, serial, monitor)) return;
    std::vector<double> opens;
    long out = 0, in = 0, frames = 0;
    for (int i = 0; i < 3; ++i) {
        serial.Reset();
        double t0 = Now();
        HWND w = OpenPainted<Dlg>();
        opens.push_back(Now() - t0);
        if (!w) break;
        out = serial.bytesOut, in = serial.bytesIn, frames = serial.frames;
        ::DestroyWindow(w);
        guitest::Pump(5);
    }
    // A fresh window for the field leave, outside the three timed opens.
    HWND w = OpenPainted<Dlg>();
    double leaveMs = 0;
    long leaveBytes = 0;
    if (w) {
        ::SetForegroundWindow(w);
        ::SetFocus(::GetDlgItem(w, IDC_PCI_LATENCY));
        guitest::Pump(2);
        // The counters start again after the focus has reached the first field, so leaveBytes
        // holds the traffic of leaving it.
        serial.Reset();
        double t0 = Now();
        ::SetFocus(::GetDlgItem(w, IDC_PCI_HEADER_TYPE));
        // SetFocus delivers the kill focus before it returns, so the time is taken without pumping
        // and holds no idle wait.
        leaveMs = Now() - t0;
        leaveBytes = serial.bytesOut + serial.bytesIn;
        ::DestroyWindow(w);
        guitest::Pump(5);
    }
    // Line time of the bytes plus 5 ms per exchange: 1152 bytes in 2 exchanges give 100 + 10 = 110
    // ms.
    const double line = double(out + in) * 10.0 * 1000.0 / double(kBaud) + 5.0 * double(frames);
    // Window creation and painting cost about the same on either connection, so the difference is
    // what the link added. With an open of 130 ms, 10 ms on PCI and a line time of 110 ms, that is
    // 120 / 110 = 1.09, within the goal of 1.2.
    const double extra = Median(opens) - pci;
    const double leaveLine = double(leaveBytes) * 10.0 * 1000.0 / double(kBaud);
    std::printf("%-22s %lu baud  read-all exchanges %ld, %ld bytes out + %ld in: line time + 5 "
                "ms each %.1f ms; open %.1f ms - PCI %.1f ms = %.1f ms, ratio %.2f (goal <= 1.2); "
                "field leave %.1f ms for %ld bytes (line time %.1f ms)\n",
                name, (unsigned long)kBaud, frames, out, in, line, Median(opens), pci, extra,
                line > 0 ? extra / line : 0.0, leaveMs, leaveBytes, leaveLine);
    StopSerial(serial, monitor);
}

// Calls of one check click (a write plus the refresh's read-alls) and of one kill focus.
template <class Dlg> void ActionCalls(const char* name, const char* bus, int check, int edit) {
    simlog::LoadBus(bus);
    if (!theApp.ScanForDevices()) return;
    HWND w = OpenPainted<Dlg>();
    if (!w) return;
    // The open's reads are dropped here, and the click's below, so the two printed figures stand
    // for one action each.
    simlog::Clear();
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(check, BN_CLICKED), LPARAM(::GetDlgItem(w, check)));
    Counts click = RegisterCalls();
    simlog::Clear();
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(edit, EN_KILLFOCUS), LPARAM(::GetDlgItem(w, edit)));
    Counts kill = RegisterCalls();
    std::printf("%-22s PCI  calls/click %d (read-all %d)  calls/kill focus %d\n", name, click.calls,
                click.readAlls, kill.calls);
    Close(w);
    VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    theApp.m_FoundDevices.RemoveAll();
}

// An apply-style 7460 window: device calls per open, per Apply with nothing changed and with
// the first n edits of `changes` changed (2n: write and read-back each), per editor (0); the
// open-to-painted time per control against the IOP730 Messaging Queue window of the same run.
struct Change {
    // Control id of the edit field that ApplyBench fills.
    int edit;
    const char* text[2]; // the chip keeps what was applied: alternate between two new texts
};

template <class Dlg>
void ApplyBench(const char* name, const char* bus, int refreshId, int applyId,
                const std::vector<Change>& changes, int editorButton, const char* editorTitle) {
    // The yardstick window belongs to the IOP730, so that board is loaded and timed first and its
    // device closed before the bus of the window under test replaces it.
    simlog::LoadBus("board iop730\n");
    if (!theApp.ScanForDevices()) return;
    int mqControls = 0, controls = 0;
    const double mq = OpenTime<CIop730MsgQueueDlg>(kRuns, IDC_IMQ_REFRESH, &mqControls);
    VekPciDeviceClose(theApp.m_hDevice);
    simlog::LoadBus(bus);
    if (!theApp.ScanForDevices()) {
        std::printf("%s: no simulated device\n", name);
        return;
    }
    simlog::Clear();
    const double open = OpenTime<Dlg>(kRuns, refreshId, &controls);
    simlog::Clear();
    // The counting window stays open for all the steps below, so each Apply works on what the
    // previous one left on the chip.
    HWND w = OpenPainted<Dlg>();
    if (!w) return;
    const int atOpen = ConfigCalls().calls;
    simlog::Clear();
    // Apply on an untouched window; its count becomes the first figure in the Apply column.
    Refresh(w, applyId);
    std::string applies = std::to_string(ConfigCalls().calls);
    // Each pass changes the first n entries of the list, so their order decides which fields share
    // a pass. The first entry gets text[1], text[0], text[1] for n = 1, 2, 3 and so differs from
    // what was applied before. Two calls per register make the column read "0, 1 changed 2, 2
    // changed 4".
    for (size_t n = 1; n <= changes.size(); ++n) {
        // Reloads the fields from the device so that only the n edits set next differ from it; its
        // reads are cleared before Apply is counted.
        Refresh(w, refreshId);
        for (size_t i = 0; i < n; ++i)
            ::SetDlgItemTextA(w, changes[i].edit, changes[i].text[n % 2]);
        simlog::Clear();
        Refresh(w, applyId);
        applies += ", " + std::to_string(n) + " changed " + std::to_string(ConfigCalls().calls);
    }
    int editor = 0;
    if (editorButton) {
        // CancelModal looks for this exact caption, so it has to be set before the timer starts.
        // It stays set for later rows.
        g_editorTitle = editorTitle;
        simlog::Clear();
        ::SetTimer(nullptr, 0, 20, &CancelModal);
        // Blocks until the timer has cancelled the editor.
        Refresh(w, editorButton);
        editor = ConfigCalls().calls;
    }
    ::DestroyWindow(w);
    guitest::Pump(5);
    const double perControl = open / controls, mqPerControl = mq / mqControls;
    std::printf("%-22s PCI  calls: open %d, Apply %s, editor %d  open-to-painted %.2f ms for %d "
                "controls = %.3f ms/control; IOP730 Messaging Queue %.3f ms/control; ratio %.2f "
                "(goal <= 1.5)\n",
                name, atOpen, applies.c_str(), editor, open, controls, perControl, mqPerControl,
                mqPerControl > 0 ? perControl / mqPerControl : 0.0);
    VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    theApp.m_FoundDevices.RemoveAll();
}

void Bench7460() {
    // The third entry takes part in the n = 3 pass alone, so it is applied once and needs no
    // second text to alternate with.
    ApplyBench<C7460PciConfigDlg>("7460 PCI Configuration", "board 7460\n", IDC_P60_REFRESH,
                                  IDC_P60_APPLY,
                                  {{IDC_P60_INT_LINE, {"0B", "0C"}},
                                   {IDC_P60_CACHE_LINE, {"10", "20"}},
                                   {IDC_P60_PM_CSR, {"00000100", "00000100"}}},
                                  IDC_P60_HS_DETAILS, "HS_CSR Hot Swap Register Description");
    // The 0 and the empty title skip the editor step; its figure is printed as 0.
    ApplyBench<C7460RuntimeDlg>(
        "7460 Runtime", "board 7460\n", IDC_R60_REFRESH, IDC_R60_APPLY,
        {{IDC_R60_R4C, {"00000100", "00000200"}}, {IDC_R60_R54, {"00000001", "00000002"}}}, 0, "");
    ApplyBench<C7460ChipSelectDlg>("7460 Chip Select", "board 7460\n", IDC_CS6_REFRESH,
                                   IDC_CS6_APPLY,
                                   {{IDC_CS6_R3C, {"00001001", "00002001"}},
                                    {IDC_CS6_R40, {"00003000", "00004000"}},
                                    {IDC_CS6_R44, {"00005001", "00006001"}},
                                    {IDC_CS6_R48, {"00007000", "00008000"}}},
                                   0, "");
    // The last argument must match the caption of the editor that IDC_L6_D30 opens, or the timer
    // never finds it and the modal loop does not end.
    ApplyBench<C7460LocalConfigDlg>("7460 Local Config", "board 7460\n", IDC_L6_REFRESH,
                                    IDC_L6_APPLY,
                                    {{IDC_L6_R08, {"FFFE0000", "FFFC0000"}},
                                     {IDC_L6_R1C, {"02100001", "02200001"}},
                                     {IDC_L6_R30, {"00000043", "00000083"}}},
                                    IDC_L6_D30, "Local Space 2 Bus Region Descriptor");
}

// ------------------------------------------------------- IOP730 apply-style windows

// Device calls (register and configuration) in the log.
int DeviceCalls() {
    // ConfigCalls already counts both prefixes in calls, so its total serves as the sum.
    return ConfigCalls().calls;
}

// Calls per open, Refresh, OK without a change and Apply with n changed registers; the median
// open-to-painted time beside the IOP730 Messaging Queue window's of the same run.
template <class Dlg>
void IopApplyBench(const char* name, int refreshId, int applyId, const std::vector<int>& edits) {
    simlog::LoadBus("board iop730\n");
    if (!theApp.ScanForDevices()) {
        std::printf("%s: no simulated device\n", name);
        return;
    }
    int controls = 0;
    // The control count is overwritten by the next call and not used: this row compares whole
    // windows, with a goal of 2 instead of a ratio per control.
    const double mq = OpenTime<CIop730MsgQueueDlg>(kRuns, IDC_IMQ_REFRESH, &controls);
    const double open = OpenTime<Dlg>(kRuns, refreshId, &controls);
    simlog::Clear();
    HWND w = OpenPainted<Dlg>();
    if (!w) return;
    const int atOpen = DeviceCalls();
    simlog::Clear();
    Refresh(w, refreshId);
    const int atRefresh = DeviceCalls();
    simlog::Clear();
    Refresh(w, applyId); // Apply without a change
    const int unchanged = DeviceCalls();
    for (int id : edits) {
        // Zero-filled, so an empty field still ends up as a valid string: the first character
        // becomes '1' and the terminator follows it.
        char text[16] = "";
        ::GetDlgItemTextA(w, id, text, sizeof text);
        // Guarantees a text different from the current one: 00001234 becomes 10001234, and
        // 10001234 becomes 20001234. Without a real difference Apply would have nothing to write.
        text[0] = text[0] == '1' ? '2' : '1';
        ::SetDlgItemTextA(w, id, text);
    }
    // Reading and setting the fields is done; from here the log holds Apply alone. The verdict
    // expects two calls per edited register, so 4 for two edits, and none for the unchanged Apply
    // above.
    simlog::Clear();
    Refresh(w, applyId);
    const int changed = DeviceCalls();
    Close(w);
    std::printf("%-22s PCI  calls: open %d, refresh %d, OK/Apply unchanged %d, Apply with %d "
                "changed %d (%s)  open-to-painted median %.2f ms, Messaging Queue %.2f ms, "
                "ratio %.2f (goal <= 2)\n",
                name, atOpen, atRefresh, unchanged, int(edits.size()), changed,
                unchanged == 0 && changed == 2 * int(edits.size()) ? "= 2 per register"
                                                                   : "EXTRA CALLS",
                open, mq, mq > 0 ? open / mq : 0.0);
    VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    theApp.m_FoundDevices.RemoveAll();
}

// The window's reads over the serial link paced at kBaud (Refresh: the reads and the display)
// against the line time of their bytes plus the reader's 5 ms wait per exchange.
template <class Dlg> void IopApplySerialBench(const char* name, int refreshId) {
    // Declared here so that it outlives the window, which reads through theApp's pointer to it
    // until Close.
    CountingSerial serial;
    ptyrig::NativePeer monitor;
    if (!StartSerial(name, "iop730", serial, monitor)) return;
    HWND w = OpenPainted<Dlg>();
    if (!w) {
        // The link is already up at this point, so leaving early still has to detach it from
        // theApp.
        StopSerial(serial, monitor);
        return;
    }
    std::vector<double> refreshes;
    long out = 0, in = 0, frames = 0;
    for (int i = 0; i < 3; ++i) {
        // One window serves all three refreshes, so creating it is in neither the bytes nor the
        // time and no PCI figure has to be subtracted.
        serial.Reset();
        double t0 = Now();
        Refresh(w, refreshId);
        refreshes.push_back(Now() - t0);
        out = serial.bytesOut, in = serial.bytesIn, frames = serial.frames;
    }
    Close(w);
    const double line = double(out + in) * 10.0 * 1000.0 / double(kBaud) + 5.0 * double(frames);
    const double refresh = Median(refreshes);
    std::printf("%-22s %lu baud  exchanges/refresh %ld, %ld bytes out + %ld in: line time + 5 ms "
                "each %.1f ms; refresh %.1f ms, ratio %.2f (goal <= 1.2)\n",
                name, (unsigned long)kBaud, frames, out, in, line, refresh,
                line > 0 ? refresh / line : 0.0);
    StopSerial(serial, monitor);
}

// Each serial row repeats a window of the PCI rows above it, so a slow refresh can be traced
// either to the window or to the link.
void IopApplyBenches() {
    IopApplyBench<CIop730MemCtrlDlg>("IOP730 Memory Ctrl", IDC_IMC_REFRESH, IDC_IMC_APPLY,
                                     {IDC_IMC_R104, IDC_IMC_R15C});
    IopApplyBench<CIop730PciConfigDlg>("IOP730 PCI Config", IDC_IPC_REFRESH, IDC_IPC_APPLY,
                                       {IDC_IPC_E3C, IDC_IPC_E48});
    IopApplyBench<CIop730RunTimeDlg>("IOP730 Run Time", IDC_IRT2_REFRESH, IDC_IRT2_APPLY,
                                     {IDC_IRT2_R180, IDC_IRT2_R1BC});
    IopApplySerialBench<CIop730MemCtrlDlg>("IOP730 Memory Ctrl", IDC_IMC_REFRESH);
    IopApplySerialBench<CIop730PciConfigDlg>("IOP730 PCI Config", IDC_IPC_REFRESH);
    IopApplySerialBench<CIop730RunTimeDlg>("IOP730 Run Time", IDC_IRT2_REFRESH);
}

} // namespace

// "7460": the 7460 rows only; "iop730": the IOP730 apply-style windows only.
int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0); // each line as it is measured
    // Created before any window opens and read at the end of the full run, so message boxes raised
    // along the way are reported there.
    guitest::MessageBoxRecorder boxes;
    // Taken before the serial settings are made, since these rows use the simulated bus alone.
    if (argc > 1 && std::string(argv[1]) == "7460") {
        Bench7460();
        return 0;
    }
    theApp.m_SerialSettings = SerialSettings();
    // Must equal the rate the monitor is started with in StartSerial.
    theApp.m_SerialSettings.nBaudRate = kBaud;
    if (argc > 1 && std::string(argv[1]) == "iop730") {
        IopApplyBenches();
        return 0;
    }
    const regwin::ImmediateDesc& mq = regwin::k7420MsgQueue;
    const regwin::ApplyDesc& iop = regwin::kIop730MsgQueue;
    PciBench<C7420MsgQueueDlg>("7420 Messaging Queue", "board 7420\n", mq.blocks, mq.blockCount,
                               IDC_MQ_REFRESH);
    // Copied now because the next PciBench replaces the global. If that first row failed, this is
    // 0 and the ratios below print 0.0 instead of dividing by it.
    double mqOpen = g_lastOpenMedian;
    PciBench<CIop730MsgQueueDlg>("IOP730 Messaging Queue", "board iop730\n", iop.blocks,
                                 iop.blockCount, IDC_IMQ_REFRESH);
    const double pci7420 =
        PciConfigBench<C7420PciConfigDlg>("7420 PCI Configuration", "board 7420\n", 0);
    // The 7440 window has the hot-swap editor, so its button is passed; CancelModal still has the
    // default title at this point.
    const double pci7440 = PciConfigBench<C7440PciConfigDlg>("7440 PCI Configuration",
                                                             "board 7440\n", IDC_PCI_HS_DETAILS);
    // The Local Configuration windows beside the messaging queue window of the same run.
    const regwin::ImmediateDesc& lc20 = regwin::k7420LocalConfig;
    // The ratio lines after these two rows are printed only if the row itself succeeded, because
    // otherwise g_lastOpenMedian would still hold an earlier window's time.
    const regwin::ImmediateDesc& lc40 = regwin::k7440LocalConfig;
    if (PciBench<C7420LocalConfigDlg>("7420 Local Config", "board 7420\n", lc20.blocks,
                                      lc20.blockCount, IDC_LC_REFRESH))
        std::printf("%-22s open-to-painted %.2f x the 7420 Messaging Queue's\n", "",
                    mqOpen > 0 ? g_lastOpenMedian / mqOpen : 0.0);
    if (PciBench<C7440LocalConfigDlg>("7440 Local Config", "board 7440\n", lc40.blocks,
                                      lc40.blockCount, IDC_LC_REFRESH))
        std::printf("%-22s open-to-painted %.2f x the 7420 Messaging Queue's\n", "",
                    mqOpen > 0 ? g_lastOpenMedian / mqOpen : 0.0);
    const regwin::ImmediateDesc &d20 = regwin::k7420Dma, &d40 = regwin::k7440Dma;
    const regwin::ImmediateDesc &r20 = regwin::k7420RunTime, &r40 = regwin::k7440RunTime;
    PciBench<C7420DmaDlg>("7420 DMA", "board 7420\n", d20.blocks, d20.blockCount, IDC_DMA_REFRESH);
    PciBench<C7440DmaDlg>("7440 DMA", "board 7440\n", d40.blocks, d40.blockCount, IDC_DMA_REFRESH);
    PciBench<C7420RunTimeDlg>("7420 Run Time", "board 7420\n", r20.blocks, r20.blockCount,
                              IDC_RT_REFRESH);
    PciBench<C7440RunTimeDlg>("7440 Run Time", "board 7440\n", r40.blocks, r40.blockCount,
                              IDC_RT_REFRESH);
    ActionCalls<C7420DmaDlg>("7420 DMA", "board 7420\n", IDC_DMA_ENABLE1, IDC_DMA_R98);
    // The button here is Refresh itself, so the click figure is that of a plain refresh.
    ActionCalls<C7440RunTimeDlg>("7440 Run Time", "board 7440\n", IDC_RT_REFRESH, IDC_RT_R60);
    SerialBench<C7420MsgQueueDlg>("7420 Messaging Queue", "7420", mq.blocks, mq.blockCount,
                                  IDC_MQ_REFRESH);
    SerialBench<C7420DmaDlg>("7420 DMA", "7420", d20.blocks, d20.blockCount, IDC_DMA_REFRESH);
    SerialBench<C7440DmaDlg>("7440 DMA", "7440", d40.blocks, d40.blockCount, IDC_DMA_REFRESH);
    SerialBench<C7420RunTimeDlg>("7420 Run Time", "7420", r20.blocks, r20.blockCount,
                                 IDC_RT_REFRESH);
    SerialBench<C7440RunTimeDlg>("7440 Run Time", "7440", r40.blocks, r40.blockCount,
                                 IDC_RT_REFRESH);
    SerialBench<CIop730MsgQueueDlg>("IOP730 Messaging Queue", "iop730", iop.blocks, iop.blockCount,
                                    IDC_IMQ_REFRESH);
    // These come after the PCI rows because they need the open times measured there.
    PciConfigSerialBench<C7420PciConfigDlg>("7420 PCI Configuration", "7420", pci7420);
    PciConfigSerialBench<C7440PciConfigDlg>("7440 PCI Configuration", "7440", pci7440);
    Bench7460();
    // The IOP730 apply-style windows beside the IOP730 Messaging Queue window of the same run.
    IopApplyBenches();
    // Boxes are reported but do not change the exit code, which is 0 on every path: the figures
    // are for reading, not a pass or fail.
    if (!boxes.calls.empty())
        std::printf("message boxes: %d (first: %s)\n", int(boxes.calls.size()),
                    static_cast<const char*>(boxes.calls[0].text));
    return 0;
}

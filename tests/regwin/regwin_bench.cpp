// Prints, per messaging queue and Local Configuration window: device calls per open and per
// refresh against one read-all per block, and open-to-painted time on the simulated bus; then,
// for the messaging queue windows over the serial link to the monitor paced at 115200 baud, the
// open time against the line time of the bytes its exchanges put on the wire. Run it under Wine (it
// takes a few minutes):
//   KELTRA_TEST_TIMEOUT=600 tests/wine/winerun.sh --plain build/win/bin/regwin_bench.exe
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "C7420LocalConfigDlg.h"
#include "C7420MsgQueueDlg.h"
#include "C7440LocalConfigDlg.h"
#include "CIop730MsgQueueDlg.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "LocalConfigTables.h"
#include "MsgQueueTables.h"
#include "SerialTestSupport.h"
#include "SimLog.h"

namespace {

constexpr int kCom = 7;
constexpr int kRuns = 20;
constexpr DWORD kBaud = 115200;

double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

struct Counts {
    int calls = 0, readAlls = 0;
};

Counts RegisterCalls() {
    Counts c;
    for (const auto& l : simlog::Lines()) {
        if (l.rfind("Register", 0) != 0) continue;
        ++c.calls;
        if (l.rfind("RegisterReadAll", 0) == 0) ++c.readAlls;
    }
    return c;
}

// Creates the window as the frame does and paints it with its controls; the window handle.
double g_createdAt = 0; // when the last OpenPainted had its window, before painting

template <class Dlg> HWND OpenPainted() {
    auto* dlg = new Dlg(nullptr);
    if (!dlg->Create()) return nullptr;
    g_createdAt = Now();
    ::RedrawWindow(dlg->m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::GdiFlush();
    return dlg->m_hWnd;
}

void Close(HWND w) {
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    guitest::Pump(5);
}

void Refresh(HWND w, int id) {
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(w, id)));
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The window's block reads alone, on the current device: median ms.
double ReadsOnly(const regwin::ReadBlock* blocks, int count, int runs) {
    std::vector<double> times;
    DWORD buffer[64];
    for (int i = 0; i < runs; ++i) {
        double t0 = Now();
        for (int b = 0; b < count; ++b)
            theApp.m_pDeviceAccess->RegisterReadAll(theApp.m_hDevice, blocks[b].start,
                                                    blocks[b].bytes, buffer);
        times.push_back(Now() - t0);
    }
    return Median(times);
}

double g_lastOpenMedian = 0; // of the last PciBench

template <class Dlg>
bool PciBench(const char* name, const char* bus, const regwin::ReadBlock* table, int blocks,
              int refreshId) {
    simlog::LoadBus(bus);
    if (!theApp.ScanForDevices()) {
        std::printf("%s: no simulated device\n", name);
        return false;
    }
    std::vector<double> times, creates;
    Counts open, refresh;
    for (int i = 0; i < kRuns; ++i) {
        simlog::Clear();
        double t0 = Now();
        HWND w = OpenPainted<Dlg>();
        double t1 = Now();
        if (!w) return false;
        times.push_back(t1 - t0);
        creates.push_back(g_createdAt - t0);
        open = RegisterCalls();
        simlog::Clear();
        Refresh(w, refreshId);
        refresh = RegisterCalls();
        Close(w);
    }
    double reads = ReadsOnly(table, blocks, kRuns);
    std::printf("%-22s PCI  calls/open %d (read-all %d, blocks %d)  calls/refresh %d (read-all "
                "%d)  %s  open-to-painted median %.2f ms over %d (reads alone %.3f ms, to the "
                "created window %.2f ms)\n",
                name, open.calls, open.readAlls, blocks, refresh.calls, refresh.readAlls,
                open.calls == blocks && refresh.calls == blocks ? "= one read-all per block"
                                                                : "EXTRA CALLS",
                Median(times), kRuns, reads, Median(creates));
    g_lastOpenMedian = Median(times);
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
    void Reset() { bytesOut = bytesIn = frames = 0; }

protected:
    BOOL LinkWrite(const void* data, DWORD count) override {
        bytesOut += long(count);
        ++frames;
        return TestSerial::LinkWrite(data, count);
    }
    CString TakeReply() override {
        CString r = TestSerial::TakeReply();
        bytesIn += long(r.GetLength()) + 2; // SOH and CR
        return r;
    }
};

template <class Dlg>
void SerialBench(const char* name, const char* board, const regwin::ReadBlock* table, int blocks,
                 int refreshId) {
    CountingSerial serial;
    ptyrig::NativePeer monitor;
    std::string cmd =
        MonitorCommand(kCom, std::string("--board ") + board + " --baud " + std::to_string(kBaud));
    if (!monitor.Start(cmd) || !serial.Connect()) {
        std::printf("%s: no monitor on COM%d\n", name, kCom);
        return;
    }
    theApp.m_pDeviceAccess = &serial;
    theApp.m_nConnectionMode = MODE_SERIAL;
    const int runs = 3;
    std::vector<double> opens, refreshes;
    long out = 0, in = 0, frames = 0;
    for (int i = 0; i < runs; ++i) {
        serial.Reset();
        double t0 = Now();
        HWND w = OpenPainted<Dlg>();
        double t1 = Now();
        if (!w) break;
        opens.push_back(t1 - t0);
        out = serial.bytesOut, in = serial.bytesIn, frames = serial.frames;
        double t2 = Now();
        Refresh(w, refreshId);
        refreshes.push_back(Now() - t2);
        Close(w);
    }
    double line = double(out + in) * 10.0 * 1000.0 / double(kBaud);
    double open = Median(opens);
    double reads = ReadsOnly(table, blocks, runs);
    std::printf("%-22s %lu baud  exchanges/open %ld  bytes %ld out + %ld in  line time %.1f ms  "
                "open %.1f ms (%.2f x line; reads alone %.1f ms = %.2f x line)  refresh %.1f ms\n",
                name, (unsigned long)kBaud, frames, out, in, line, open,
                line > 0 ? open / line : 0.0, reads, line > 0 ? reads / line : 0.0,
                Median(refreshes));
    theApp.m_pDeviceAccess = nullptr;
    theApp.m_nConnectionMode = MODE_NONE;
    serial.ClosePort();
    monitor.Stop();
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0); // each line as it is measured
    guitest::MessageBoxRecorder boxes;
    theApp.m_SerialSettings = SerialSettings();
    theApp.m_SerialSettings.nBaudRate = kBaud;
    const regwin::ImmediateDesc& mq = regwin::k7420MsgQueue;
    const regwin::ApplyDesc& iop = regwin::kIop730MsgQueue;
    PciBench<C7420MsgQueueDlg>("7420 Messaging Queue", "board 7420\n", mq.blocks, mq.blockCount,
                               IDC_MQ_REFRESH);
    double mqOpen = g_lastOpenMedian;
    PciBench<CIop730MsgQueueDlg>("IOP730 Messaging Queue", "board iop730\n", iop.blocks,
                                 iop.blockCount, IDC_IMQ_REFRESH);
    // The Local Configuration windows beside the messaging queue window of the same run.
    const regwin::ImmediateDesc& lc20 = regwin::k7420LocalConfig;
    const regwin::ImmediateDesc& lc40 = regwin::k7440LocalConfig;
    if (PciBench<C7420LocalConfigDlg>("7420 Local Config", "board 7420\n", lc20.blocks,
                                      lc20.blockCount, IDC_LC_REFRESH))
        std::printf("%-22s open-to-painted %.2f x the 7420 Messaging Queue's\n", "",
                    mqOpen > 0 ? g_lastOpenMedian / mqOpen : 0.0);
    if (PciBench<C7440LocalConfigDlg>("7440 Local Config", "board 7440\n", lc40.blocks,
                                      lc40.blockCount, IDC_LC_REFRESH))
        std::printf("%-22s open-to-painted %.2f x the 7420 Messaging Queue's\n", "",
                    mqOpen > 0 ? g_lastOpenMedian / mqOpen : 0.0);
    SerialBench<C7420MsgQueueDlg>("7420 Messaging Queue", "7420", mq.blocks, mq.blockCount,
                                  IDC_MQ_REFRESH);
    SerialBench<CIop730MsgQueueDlg>("IOP730 Messaging Queue", "iop730", iop.blocks, iop.blockCount,
                                    IDC_IMQ_REFRESH);
    if (!boxes.calls.empty())
        std::printf("message boxes: %d (first: %s)\n", int(boxes.calls.size()),
                    static_cast<const char*>(boxes.calls[0].text));
    return 0;
}

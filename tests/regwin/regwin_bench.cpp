// Prints, per register window (the messaging queue windows, the IOP730 DMA and Local
// Configuration windows): device calls per open, per refresh and per Apply of one change, and
// open-to-painted time on the simulated bus; then, over the serial link to the monitor paced
// at 115200 baud, the open time against the line time of the bytes its exchanges put on the
// wire (the IOP730 CPU window: plus the reader's 5 ms wait per exchange). Run it under Wine:
// tests/wine/winerun.sh --plain regwin_bench.exe
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "C7420MsgQueueDlg.h"
#include "CIop730CpuDlg.h"
#include "CIop730DmaDlg.h"
#include "CIop730LocalConfigDlg.h"
#include "CIop730MsgQueueDlg.h"
#include "Iop730CpuTables.h"
#include "Iop730DmaTables.h"
#include "Iop730LocalConfigTables.h"
#include "GuiTest.h"
#include "Keltra.h"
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
        if (!w) {
            std::printf("%s: the window did not open (mode %d, device %s, error %lu)\n", name,
                        theApp.m_nConnectionMode.load(), theApp.m_pDeviceAccess ? "set" : "none",
                        (unsigned long)::GetLastError());
            return false;
        }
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

// Device calls of an Apply with one changed edit (one write, one read-back, nothing else).
template <class Dlg> void ApplyBench(const char* name, const char* bus, int edit, int applyId) {
    simlog::LoadBus(bus);
    if (!theApp.ScanForDevices()) return;
    HWND w = OpenPainted<Dlg>();
    if (!w) return;
    ::SetDlgItemTextA(w, edit, "00000ABC");
    simlog::Clear();
    Refresh(w, applyId);
    Counts apply = RegisterCalls();
    std::printf("%-22s PCI  calls/apply of one change %d  %s\n", name, apply.calls,
                apply.calls == 2 ? "= one write, one read-back" : "EXTRA CALLS");
    Close(w);
    VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    theApp.m_FoundDevices.RemoveAll();
}

// The CPU window over the paced link: its 70 reads against the line time of their bytes plus
// the reader's 5 ms wait per exchange; then one Apply of one change.
void CpuSerialBench(guitest::MessageBoxRecorder& boxes) {
    CountingSerial serial;
    ptyrig::NativePeer monitor;
    std::string cmd = MonitorCommand(kCom, "--board iop730 --baud " + std::to_string(kBaud));
    if (!monitor.Start(cmd) || !serial.Connect()) {
        std::printf("IOP730 CPU: no monitor on COM%d\n", kCom);
        return;
    }
    theApp.m_pDeviceAccess = &serial;
    theApp.m_nConnectionMode = MODE_SERIAL;
    std::vector<double> opens, creates;
    long out = 0, in = 0, frames = 0;
    HWND w = nullptr;
    for (int i = 0; i < 3; ++i) {
        serial.Reset();
        double t0 = Now();
        w = OpenPainted<CIop730CpuDlg>();
        double t1 = Now();
        if (!w) break;
        opens.push_back(t1 - t0);
        creates.push_back(g_createdAt - t0);
        out = serial.bytesOut, in = serial.bytesIn, frames = serial.frames;
        if (i < 2) Close(w);
    }
    if (w) {
        double line = double(out + in) * 10.0 * 1000.0 / double(kBaud);
        double limit = line + 5.0 * double(frames);
        double reads = Median(creates);
        std::printf("%-22s %lu baud  exchanges/open %ld  bytes %ld out + %ld in  line time %.1f ms "
                    "+ 5 ms x %ld = %.1f ms  reads %.1f ms (%.2f x)  open-to-painted %.1f ms\n",
                    "IOP730 CPU", (unsigned long)kBaud, frames, out, in, line, frames, limit, reads,
                    limit > 0 ? reads / limit : 0.0, Median(opens));
        ::SetDlgItemTextA(w, IDC_CPU_R5, "00000ABC");
        serial.Reset();
        boxes.Answer(IDYES);
        Refresh(w, IDC_CPU_APPLY);
        std::printf("%-22s %lu baud  exchanges/apply of one change %ld  %s\n", "IOP730 CPU",
                    (unsigned long)kBaud, serial.frames,
                    serial.frames == 1 ? "= one write" : "EXTRA EXCHANGES");
        Close(w);
    }
    theApp.m_pDeviceAccess = nullptr;
    theApp.m_nConnectionMode = MODE_NONE;
    serial.ClosePort();
    monitor.Stop();
}

} // namespace

int main() {
    guitest::MessageBoxRecorder boxes;
    theApp.m_SerialSettings = SerialSettings();
    theApp.m_SerialSettings.nBaudRate = kBaud;
    const regwin::ImmediateDesc& mq = regwin::k7420MsgQueue;
    const regwin::ApplyDesc& iop = regwin::kIop730MsgQueue;
    PciBench<C7420MsgQueueDlg>("7420 Messaging Queue", "board 7420\n", mq.blocks, mq.blockCount,
                               IDC_MQ_REFRESH);
    PciBench<CIop730MsgQueueDlg>("IOP730 Messaging Queue", "board iop730\n", iop.blocks,
                                 iop.blockCount, IDC_IMQ_REFRESH);
    const regwin::ApplyDesc& dma = regwin::kIop730Dma;
    const regwin::ApplyDesc& lc = regwin::kIop730LocalConfig;
    PciBench<CIop730DmaDlg>("IOP730 DMA", "board iop730\n", dma.blocks, dma.blockCount,
                            IDC_IDMA_REFRESH);
    PciBench<CIop730LocalConfigDlg>("IOP730 Local Config", "board iop730\n", lc.blocks,
                                    lc.blockCount, IDC_ILC_REFRESH);
    ApplyBench<CIop730DmaDlg>("IOP730 DMA", "board iop730\n", IDC_IDMA_R210, IDC_IDMA_APPLY);
    ApplyBench<CIop730LocalConfigDlg>("IOP730 Local Config", "board iop730\n", IDC_ILC_RC8,
                                      IDC_ILC_APPLY);
    CpuSerialBench(boxes);
    SerialBench<C7420MsgQueueDlg>("7420 Messaging Queue", "7420", mq.blocks, mq.blockCount,
                                  IDC_MQ_REFRESH);
    SerialBench<CIop730MsgQueueDlg>("IOP730 Messaging Queue", "iop730", iop.blocks, iop.blockCount,
                                    IDC_IMQ_REFRESH);
    if (!boxes.calls.empty())
        std::printf("message boxes: %d (first: %s)\n", int(boxes.calls.size()),
                    static_cast<const char*>(boxes.calls[0].text));
    return 0;
}

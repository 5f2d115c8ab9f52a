// Prints the Download to IOP window's speed against its limits:
// - PCI: 1 MB into IOP730 RAM, click to "Download Completed Successfully", against the waits
//   the protocol mandates (its ready polls of 200 ms) plus VekBusIopWrite of the same bytes;
// - serial at 115200 baud against keltra-monitor: the bytes a 4 KB RAM S-record puts on the
//   line, and 512 KB by XModem against the line time of its blocks plus 10 ms a block.
// Run it under Wine (about two minutes):
//   KELTRA_TEST_TIMEOUT=600 tests/wine/winerun.sh --plain build/win/bin/download_bench.exe
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DownloadDlg.h"
#include "DownloadWindowSupport.h"
#include "FileHelpers.h"
#include "GuiTest.h"
#include "ImageFixtures.h"
#include "Keltra.h"
#include "RegWinSupport.h"
#include "SerialTestSupport.h"
#include "SimLog.h"

namespace {

constexpr int kCom = 7;
constexpr DWORD kBaud = 115200;

double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

std::string TempFile(const char* name, const Bytes& data) {
    return dltest::WriteTemp(name, data);
}

std::string LastMessage(HWND dlg) {
    return dltest::LastLine(dlg);
}

HWND OpenWindow() {
    auto* dlg = new CDownloadDlg(nullptr);
    if (!dlg->Create()) return nullptr;
    ::ShowWindow(dlg->m_hWnd, SW_SHOW);
    guitest::Pump(50);
    return dlg->m_hWnd;
}

void Press(HWND dlg, int id) {
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, id)));
}

// A RAM download of the file: the time from the click to its return.
double Download(HWND dlg, int type, const std::string& path, const char* address) {
    Press(dlg, IDC_DL_RAM);
    for (int id : {IDC_DL_COFF, IDC_DL_BINARY, IDC_DL_ELF, IDC_DL_SRECORD})
        ::CheckDlgButton(dlg, id, id == type ? BST_CHECKED : BST_UNCHECKED);
    Press(dlg, type);
    ::SetDlgItemTextA(dlg, IDC_DL_FILE, path.c_str());
    if (address) {
        ::SetDlgItemTextA(dlg, IDC_DL_ADDRESS, address);
        ::SetDlgItemTextA(dlg, IDC_DL_ENTRY, address);
    }
    guitest::Pump(20);
    const double t0 = Now();
    Press(dlg, IDC_DL_DOWNLOAD);
    return Now() - t0;
}

// The pauses the reset asks for, counted as they are slept.
double g_resetWaits = 0;
void CountingSleep(DWORD ms) {
    g_resetWaits += ms;
    ::Sleep(ms);
}

void PciBench() {
    simlog::LoadBus("board iop730\n");
    if (!theApp.ScanForDevices()) {
        std::printf("PCI: no simulated device\n");
        return;
    }
    const DWORD bus = theApp.m_CurrentDevice.m_dwBusNumber;
    const DWORD slot = theApp.m_CurrentDevice.m_dwSlotNumber;
    const U32 polls = 2;
    VekSimIopSet(bus, slot, "readyPolls", polls);
    VekSimSetLogging(0);
    const Bytes data = Pattern(1 << 20, 3);
    const std::string path = TempFile("dl_bench_1mb.bin", data);
    // The bus write alone, best of three.
    double write = 1e9;
    U32 status = ApiSuccess;
    for (int i = 0; i < 3; ++i) {
        const double t0 = Now();
        status = VekBusIopWrite(theApp.m_hDevice, 0, 0, 1, const_cast<BYTE*>(data.data()),
                                U32(data.size()), VekAccess32Bit);
        write = std::min(write, Now() - t0);
    }
    if (status != ApiSuccess) std::printf("PCI: VekBusIopWrite failed (%u)\n", unsigned(status));
    CPciDeviceAccess::SetSleepFunction(&CountingSleep);
    HWND dlg = OpenWindow();
    if (!dlg) return;
    double best = 1e9;
    std::string last;
    double resetWaits = 0;
    for (int i = 0; i < 3; ++i) {
        g_resetWaits = 0;
        const double t = Download(dlg, IDC_DL_BINARY, path, "0");
        if (t < best) {
            best = t;
            resetWaits = g_resetWaits;
        }
        last = LastMessage(dlg);
    }
    CPciDeviceAccess::SetSleepFunction(nullptr);
    ::DestroyWindow(dlg);
    guitest::Pump(20);
    const double mandated = polls * double(iopproto::kReadyPollMs) + resetWaits;
    std::printf("PCI RAM 1 MB: click to \"%s\" %.1f ms; mandated waits %.0f ms (IOP reset %.0f, "
                "ready polls %.0f) + VekBusIopWrite %.2f ms = %.1f ms: %.3f x (target <= 1.1)\n",
                last.c_str(), best, mandated, resetWaits, mandated - resetWaits, write,
                mandated + write, best / (mandated + write));
    VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    theApp.m_FoundDevices.RemoveAll();
    theApp.m_nConnectionMode = MODE_NONE;
    theApp.m_pDeviceAccess = nullptr;
}

// The serial object with a count of the bytes written and the time of the first XModem block.
class CountingSerial : public TestSerial {
public:
    CountingSerial() : TestSerial(kCom) {}
    long bytesOut = 0, blocks = 0;
    double firstBlock = 0;
    void Reset() {
        bytesOut = blocks = 0;
        firstBlock = 0;
    }

protected:
    BOOL LinkWrite(const void* data, DWORD count) override {
        bytesOut += long(count);
        if (count == 132) {
            if (blocks++ == 0) firstBlock = Now();
        }
        return TestSerial::LinkWrite(data, count);
    }
};

void SerialBench() {
    CountingSerial serial;
    ptyrig::NativePeer monitor;
    theApp.m_SerialSettings = SerialSettings();
    theApp.m_SerialSettings.nBaudRate = kBaud;
    if (!monitor.Start(MonitorCommand(kCom, "--board iop730 --lifetime 600 --baud " +
                                                std::to_string(kBaud))) ||
        !serial.Connect()) {
        std::printf("serial: no monitor on COM%d\n", kCom);
        return;
    }
    theApp.m_pDeviceAccess = &serial;
    theApp.m_nConnectionMode = MODE_SERIAL;
    theApp.m_bNoPciDevice = FALSE;
    theApp.m_CurrentDevice.m_nChipType = CHIP_IOP730;
    HWND dlg = OpenWindow();
    if (dlg) {
        // A 4 KB S-record image for RAM: sent as one record of its own bytes.
        Bytes srec;
        const Bytes payload = Pattern(4096, 9);
        for (size_t at = 0; at < payload.size(); at += 32) {
            const std::string line =
                SRecordLine(3, uint32_t(0x40000 + at),
                            Bytes(payload.begin() + long(at), payload.begin() + long(at) + 32));
            srec.insert(srec.end(), line.begin(), line.end());
            srec.push_back('\r');
            srec.push_back('\n');
        }
        const std::string end = SRecordLine(7, 0x40000, {});
        srec.insert(srec.end(), end.begin(), end.end());
        serial.Reset();
        Download(dlg, IDC_DL_SRECORD, TempFile("dl_bench_4k.mot", srec), nullptr);
        std::printf("serial RAM S-record of 4096 data bytes (%zu file bytes): %ld XModem blocks, "
                    "%ld bytes on the line (\"%s\")\n",
                    srec.size(), serial.blocks, serial.bytesOut, LastMessage(dlg).c_str());

        // 512 KB by XModem (the record image of a binary file).
        const std::string big = TempFile("dl_bench_512k.bin", Pattern(512 * 1024 - 16, 4));
        serial.Reset();
        const double total = Download(dlg, IDC_DL_BINARY, big, "20000");
        const double xmodem = Now() - serial.firstBlock;
        (void)total;
        const double line = double(serial.blocks) * 132.0 * 10.0 * 1000.0 / double(kBaud);
        const double allowance = double(serial.blocks) * 10.0;
        std::printf("serial XModem 512 KB: %ld blocks in %.0f ms (\"%s\"); line time %.0f ms + "
                    "10 ms a block %.0f ms = %.0f ms: %.3f of that limit (target >= 0.9); "
                    "%.3f of the bare line rate\n",
                    serial.blocks, xmodem, LastMessage(dlg).c_str(), line, allowance,
                    line + allowance, (line + allowance) / xmodem, line / xmodem);
        ::DestroyWindow(dlg);
        guitest::Pump(20);
    }
    theApp.m_pDeviceAccess = nullptr;
    theApp.m_nConnectionMode = MODE_NONE;
    serial.ClosePort();
    monitor.Stop();
}

} // namespace

// "pci" or "serial" runs that part alone.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    regwin::SetWindowClosedHook([](int, int) {});
    guitest::MessageBoxRecorder boxes;
    if (only != "serial") PciBench();
    if (only != "pci") SerialBench();
    if (!boxes.calls.empty())
        std::printf("message boxes: %d (first: %s)\n", int(boxes.calls.size()),
                    boxes.calls[0].text.GetString());
    return 0;
}

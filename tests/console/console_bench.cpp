// Prints the time of "db s0 l 100000" (65,536 rows) typed into the running program's console
// pane against the same command run into a screen without a window, rows per second, and how
// long a message posted to the UI thread every 100 ms waited while the pane was filling.
// Then over the serial link to the monitor paced at 115200 baud: "db 1000 l 100" against the
// serial layer's own 256 reads and against the line time of its exchanges; and 64 KB of
// monitor text shown by the terminal pane against the line rate.
// Run it under Wine: tests/wine/winerun.sh --plain console_bench.exe
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "ConsoleAccess.h"
#include "SerialTestSupport.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "KeltraDoc.h"
#include "KeltraView.h"
#include "MainFrm.h"
#include "SimLog.h"
#include "SplashWnd.h"
#include "resource.h"

namespace {

// Carries in its wParam the index of the g_sent slot that holds the time of posting.
constexpr UINT kProbe = WM_APP + 0x321;
const char* const kLine = "db s0 l 100000";
// The length in kLine is hexadecimal: 0x100000 bytes at 16 to a row make 65,536 rows.
constexpr int kRows = 0x100000 / 16;

double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

// g_sent has its full size from the start, so the posting thread fills slots without moving the
// storage that ProbeProc reads. g_waits grows on the UI thread alone.
std::vector<double> g_sent(1000), g_waits;

// Runs when the UI thread gets round to the message, so the difference is the time the message
// spent waiting in the queue, in milliseconds.
LRESULT CALLBACK ProbeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kProbe && w < g_sent.size()) {
        g_waits.push_back(Now() - g_sent[w]);
        return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
}

// A message-only window is never shown, yet its posted messages go through the queue of the thread
// that creates it. It must therefore be made on the UI thread, whose delays are being measured.
HWND MakeProbe() {
    WNDCLASSA c{};
    c.lpfnWndProc = ProbeProc;
    c.hInstance = ::GetModuleHandleA(nullptr);
    c.lpszClassName = "KeltraConsoleBenchProbe";
    ::RegisterClassA(&c);
    return ::CreateWindowA(c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

constexpr int kCom = 6;
constexpr DWORD kBaud = 115200;

// Compares a console dump over the serial link with plain reads of the same bytes. theApp points
// at the local serial object meanwhile, so that pointer must be reset before the function returns.
void SerialDump() {
    LineCountingSerial serial(kCom);
    ptyrig::NativePeer monitor;
    if (!monitor.Start(MonitorCommand(kCom, "--board iop730 --baud " + std::to_string(kBaud))) ||
        !serial.Connect()) {
        std::printf("serial: no monitor on COM%d\n", kCom);
        return;
    }
    theApp.m_pDeviceAccess = &serial;
    theApp.m_nConnectionMode = MODE_SERIAL;
    auto session = std::make_shared<keltra::console::ConsoleSession>(
        keltra::console::ProgramConsoleDevice(), keltra::console::GuardedMemory(),
        keltra::console::ScreenVariant::Console);
    session->SetPause([](int) {});
    session->Screen().SetMetrics(8, 16);
    session->Screen().Resize(800, 300);
    double t0 = Now();
    session->RunLine("db 1000 l 100");
    const double console = Now() - t0;
    // A byte takes ten bit times on the line: a start bit, eight data bits and a stop bit. At
    // 115200 baud 1,000 bytes need about 87 ms.
    const double line = double(serial.bytes) * 10.0 * 1000.0 / double(kBaud);
    t0 = Now();
    DWORD v = 0;
    // The same 0x100 bytes the dump covered, read one at a time, as the yardstick for the
    // console's own cost.
    for (DWORD a = 0x1000; a < 0x1100; ++a)
        serial.MemoryRead(0, a, &v, 1);
    const double layer = Now() - t0;
    std::printf("db 1000 l 100 at %lu baud: %.0f ms, the serial layer's 256 reads %.0f ms, "
                "ratio %.2f (at most 1.1); line time of its %ld bytes %.0f ms (%.2f x)\n",
                (unsigned long)kBaud, console, layer, console / layer, serial.bytes, line,
                console / line);
    theApp.m_pDeviceAccess = nullptr;
    theApp.m_nConnectionMode = MODE_NONE;
    serial.ClosePort();
    monitor.Stop();
}

void TerminalText(CMainFrame* frame) {
    // 64 KB of lines, the last one a marker.
    std::string text;
    for (int i = 0; text.size() < 65536 - 64; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%05d monitor text for the terminal pane ........\r\n", i);
        text += line;
    }
    // Each line is 51 bytes, so the loop ends with between 65,472 and 65,522 bytes. The resize to
    // 65,528 thus pads and never cuts, and the eight bytes of the marker bring the total to
    // exactly 65,536.
    text.resize(65536 - 8, '.');
    text += "\r\nEND!\r\n";
    const char* path = "console_bench_text.txt";
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    char full[MAX_PATH];
    ::GetFullPathNameA(path, MAX_PATH, full, nullptr);
    char* unix = nullptr;
    // The monitor is a native program: it needs the file's Unix path.
    using ToUnix = char*(CDECL*)(LPCWSTR);
    // The export exists under Wine only. Elsewhere the lookup gives null, unix stays null and the
    // measurement ends with the message below.
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    ::MultiByteToWideChar(CP_ACP, 0, full, -1, wide, MAX_PATH);
    if (toUnix) unix = toUnix(wide);
    ptyrig::NativePeer monitor;
    theApp.m_SerialSettings.nComPort = 3;
    theApp.m_SerialSettings.nBaudRate = kBaud;
    // The order matters: the path is tested before it is added to the command, and the monitor is
    // started before the port is opened.
    if (!unix ||
        !monitor.Start(MonitorCommand(3, "--board iop730 --baud " + std::to_string(kBaud) +
                                             " --send-text " + unix)) ||
        !theApp.m_SerialAccess.Connect()) {
        std::printf("terminal: no monitor on COM3\n");
        return;
    }
    theApp.m_pDeviceAccess = &theApp.m_SerialAccess;
    theApp.m_nConnectionMode = MODE_SERIAL;
    frame->SetConnectionMode(MODE_SERIAL);
    CHyperTerminalView* terminal = frame->m_pTerminalView;
    frame->SetActiveView(terminal);
    guitest::Pump(300);
    terminal->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_CLEAR, 0), 0);
    const double t0 = Now();
    terminal->PostMessage(WM_CHAR, 'k', 1);
    // Looks at the cursor line and the three above it, because the line break after the marker
    // moves the cursor below it.
    auto shown = [&] {
        for (int i = terminal->Screen().CursorLine();
             i >= 0 && i + 4 > terminal->Screen().CursorLine(); --i)
            if (terminal->Screen().LineText(i) == "END!") return true;
        return false;
    };
    // Pumping lets the pane handle its messages while this thread waits. The line time is about
    // 5.7 seconds, so the limit of 60 seconds matters only when text is lost or stuck.
    while (!shown() && Now() - t0 < 60000)
        guitest::Pump(5);
    const double took = Now() - t0;
    // The added 1 is the typed key, which crosses the line as well.
    const double lineMs = double(text.size() + 1) * 10.0 * 1000.0 / double(kBaud);
    std::printf("terminal: %zu bytes of monitor text %s in %.0f ms, line time %.0f ms: %.2f of "
                "the line rate (at least 0.95)\n",
                text.size(), shown() ? "all shown" : "NOT all shown", took, lineMs, lineMs / took);
    theApp.m_SerialAccess.SetOutputView(nullptr);
    theApp.m_SerialAccess.ClosePort();
    theApp.m_pDeviceAccess = nullptr;
    theApp.m_nConnectionMode = MODE_NONE;
    monitor.Stop();
    std::remove(path);
}

// Only a bare prompt counts, so a dump row or a prompt followed by typed text does not end the
// wait.
bool Done(CKeltraView* v) {
    return v->Screen().LineText(v->Screen().CursorLine()) == "&"; // the prompt, before the pause
}

} // namespace

// Measures the session without a window first, as the baseline of the ratio, then the pane of the
// running program. The serial parts come last, after the PCI device is closed, because theApp
// holds one current device access and one mode. The exit code tells only whether the setup worked;
// the limits are printed, not enforced.
int main() {
    simlog::LoadBus("board 7440 bus=1 slot=11\n");
    if (!theApp.ScanForDevices()) {
        std::printf("no simulated board\n");
        return 1;
    }
    theApp.m_nConnectionMode = MODE_PCI;
    theApp.m_pDeviceAccess = &theApp.m_PciAccess;

    // Without a window: the session alone, its pause skipped.
    auto alone = std::make_shared<keltra::console::ConsoleSession>(
        keltra::console::ProgramConsoleDevice(), keltra::console::GuardedMemory(),
        keltra::console::ScreenVariant::Console);
    alone->SetPause([](int) {});
    // The command names s0, whose address comes from this refresh, so it has to run before the
    // line does.
    alone->Variables().Refresh();
    // With no window to supply them, the cell size and the client area are given by hand.
    alone->Screen().SetMetrics(8, 16);
    alone->Screen().Resize(800, 300);
    double t0 = Now();
    alone->RunLine(kLine);
    const double windowless = Now() - t0;

    // The running program: frame, panes, typed keys.
    CSplashWnd::EnableSplashScreen(FALSE);
    theApp.AddDocTemplate(
        CSingleDocTemplate::Make<CKeltraDoc, CMainFrame, CKeltraView>(IDR_MAINFRAME));
    CCommandLineInfo info;
    // This creates the document, frame and views from the template, so the template has to be
    // added before it, and the frame can be fetched only after it.
    if (!theApp.ProcessShellCommand(info)) return 1;
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    frame->SetConnectionMode(MODE_PCI);
    CKeltraView* console = frame->m_pConsoleView;
    console->RefreshVariables();
    guitest::Pump(200);
    HWND probe = MakeProbe();

    for (const char* p = kLine; *p; ++p)
        console->PostMessage(WM_CHAR, WPARAM(*p), 1);
    guitest::Pump(50);
    std::atomic<bool> running{true};
    // The command text has already been typed and pumped, so the clock covers the run from the
    // Enter key on and not the typing.
    t0 = Now();
    console->PostMessage(WM_CHAR, '\r', 1);
    std::thread poster([&] {
        // At one message per 100 ms the 1,000 slots last for about 100 seconds; a longer run goes
        // on without further probes.
        for (size_t i = 0; running && i < g_sent.size(); ++i) {
            g_sent[i] = Now();
            ::PostMessageA(probe, kProbe, i, 0);
            ::Sleep(100);
        }
    });
    while (!Done(console) && Now() - t0 < 600000)
        guitest::Pump(5);
    const double pane = Now() - t0;
    // The poster is stopped and joined first, then the pump delivers what it left in the queue, so
    // g_waits is complete before it is sorted.
    running = false;
    poster.join();
    guitest::Pump(50);

    // Once sorted, the last entry is the worst wait and the one at size / 2 the median; for 10
    // waits that is the sixth smallest.
    std::sort(g_waits.begin(), g_waits.end());
    const double worst = g_waits.empty() ? 0 : g_waits.back();
    std::printf("db s0 l 100000 (%d rows)\n", kRows);
    std::printf("  without a window: %8.0f ms  (%.0f rows/s)\n", windowless,
                kRows * 1000.0 / windowless);
    std::printf("  running program:  %8.0f ms  (%.0f rows/s)\n", pane, kRows * 1000.0 / pane);
    std::printf("  ratio: %.2f (at most 1.5)\n", pane / windowless);
    std::printf("  UI thread: %zu messages posted every 100 ms, worst wait %.1f ms, median "
                "%.1f ms (at most 50)\n",
                g_waits.size(), worst, g_waits.empty() ? 0 : g_waits[g_waits.size() / 2]);
    VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    theApp.m_nConnectionMode = MODE_NONE;
    theApp.m_pDeviceAccess = nullptr;
    SerialDump();
    TerminalText(frame);
    frame->GetKeltraDocument()->SetModifiedFlag(FALSE);
    frame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    return 0;
}

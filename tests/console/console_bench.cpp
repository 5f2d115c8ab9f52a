// Prints the time of "db s0 l 100000" (65,536 rows) typed into the running program's console
// pane against the same command run into a screen without a window, rows per second, and how
// long a message posted to the UI thread every 100 ms waited while the pane was filling.
// Run it under Wine: tests/wine/winerun.sh --plain console_bench.exe
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "ConsoleAccess.h"
#include "GuiTest.h"
#include "Keltra.h"
#include "KeltraDoc.h"
#include "KeltraView.h"
#include "MainFrm.h"
#include "SimLog.h"
#include "SplashWnd.h"
#include "resource.h"

namespace {

constexpr UINT kProbe = WM_APP + 0x321;
const char* const kLine = "db s0 l 100000";
constexpr int kRows = 0x100000 / 16;

double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

std::vector<double> g_sent(1000), g_waits;

LRESULT CALLBACK ProbeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kProbe && w < g_sent.size()) {
        g_waits.push_back(Now() - g_sent[w]);
        return 0;
    }
    return ::DefWindowProcA(h, m, w, l);
}

HWND MakeProbe() {
    WNDCLASSA c{};
    c.lpfnWndProc = ProbeProc;
    c.hInstance = ::GetModuleHandleA(nullptr);
    c.lpszClassName = "KeltraConsoleBenchProbe";
    ::RegisterClassA(&c);
    return ::CreateWindowA(c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

bool Done(CKeltraView* v) {
    return v->Screen().LineText(v->Screen().CursorLine()) == "&"; // the prompt, before the pause
}

} // namespace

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
    alone->Variables().Refresh();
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
    t0 = Now();
    console->PostMessage(WM_CHAR, '\r', 1);
    std::thread poster([&] {
        for (size_t i = 0; running && i < g_sent.size(); ++i) {
            g_sent[i] = Now();
            ::PostMessageA(probe, kProbe, i, 0);
            ::Sleep(100);
        }
    });
    while (!Done(console) && Now() - t0 < 600000)
        guitest::Pump(5);
    const double pane = Now() - t0;
    running = false;
    poster.join();
    guitest::Pump(50);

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
    frame->GetKeltraDocument()->SetModifiedFlag(FALSE);
    frame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    return 0;
}

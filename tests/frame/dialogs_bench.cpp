// Prints how fast the device dialogs open and what they ask of VekApi: Select a PCI Device's
// open-to-painted time on a bus of 4 and of 32 boards, its VekApi calls at open and at Select;
// the Properties sheet's open-to-painted time, the Font page's face fill against a bare font
// enumeration with one plain add per face, and the VekApi calls of each Apply.
// Run it under Wine: tests/wine/winerun.sh --plain dialogs_bench.exe
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "Keltra.h"
#include "KeltraDoc.h"
#include "KeltraView.h"
#include "MainFrm.h"
#include "Property.h"
#include "SimLog.h"
#include "SplashWnd.h"
#include "resource.h"

namespace {

constexpr int kRuns = 7; // each close of a window costs Wine about 2 s on the bare display

double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

size_t Calls(const char* call) {
    return simlog::Matching(call).size();
}

size_t VekCalls() {
    size_t n = 0;
    for (const std::string& line : simlog::Lines())
        if (line.rfind("Note ", 0) != 0) ++n;
    return n;
}

std::string Bus(int boards) {
    static const char* const kinds[] = {"7440", "7420", "iop730", "7460"};
    std::string text;
    for (int i = 0; i < boards; ++i)
        text += std::string("board ") + kinds[i % 4] + " bus=" + std::to_string(1 + i / 16) +
                " slot=" + std::to_string(i % 16) + "\n";
    return text;
}

bool UseBus(CMainFrame* frame, int boards) {
    const std::string text = Bus(boards);
    if (theApp.m_hDevice) VekPciDeviceClose(theApp.m_hDevice);
    theApp.m_hDevice = 0;
    simlog::LoadBus(text.c_str());
    if (!theApp.ScanForDevices()) return false;
    theApp.m_nCurrentDevice = 0;
    theApp.m_pDeviceAccess = &theApp.m_PciAccess;
    theApp.m_nConnectionMode = MODE_PCI;
    frame->SetConnectionMode(MODE_PCI);
    return theApp.m_FoundDevices.GetCount() == boards;
}

HWND SelectWindow(CMainFrame* frame) {
    ToolWindowSlot* s = frame->GetToolWindowSlot(WT_SELECT_DEVICE);
    CWnd* w = s ? static_cast<CWnd*>(s->m_pWindow) : nullptr;
    return w ? w->m_hWnd : nullptr;
}

// Select a PCI Device from the command to its first full paint, median of the runs.
double SelectOpenMs(CMainFrame* frame, size_t* callsAtOpen) {
    std::vector<double> times;
    *callsAtOpen = 0;
    for (int i = 0; i < kRuns; ++i) {
        simlog::Clear();
        const double t0 = Now();
        frame->OpenToolWindow(WT_SELECT_DEVICE, OpenKind::Exclusive);
        HWND dlg = SelectWindow(frame);
        if (!dlg) return -1;
        ::RedrawWindow(dlg, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        times.push_back(Now() - t0);

        *callsAtOpen = std::max(*callsAtOpen, VekCalls());
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        guitest::Pump(5);
    }
    return Median(times);
}

// The faces as the Font page finds them, without the page: one enumeration pass, then one
// plain add per distinct face into a combo box of the page's kind.
int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM param) {
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(lf->lfFaceName);
    return 1;
}

// A fill of a combo box of the Font page's kind, timed over the runs; *faces = its count.
double FaceFillMs(HWND parent, void (*fill)(HWND combo), size_t* faces) {
    HWND combo = ::CreateWindowA("COMBOBOX", "", CBS_SIMPLE | CBS_SORT | WS_CHILD, 0, 0, 200, 200,
                                 parent, nullptr, nullptr, nullptr);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        const double t0 = Now();
        fill(combo);
        times.push_back(Now() - t0);
        *faces = size_t(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    }
    ::DestroyWindow(combo);
    return Median(times);
}

void BareFaceFill(HWND combo) {
    HDC dc = ::GetDC(nullptr);
    LOGFONTA all{};
    all.lfCharSet = DEFAULT_CHARSET;
    std::vector<std::string> names;
    ::EnumFontFamiliesExA(dc, &all, &CollectFace, LPARAM(&names), 0);
    ::ReleaseDC(nullptr, dc);
    for (const std::string& n : std::set<std::string>(names.begin(), names.end()))
        ::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(n.c_str()));
}

struct SheetFigures {
    double openMs = 0, fontPageMs = 0;
    size_t fontFaces = 0;
    size_t callsCurrentApply = 0, callsOtherApply = 0;
};

HWND Page(HWND sheet) {
    return HWND(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

void Press(HWND w, int id) {
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(w, id)));
}

// One showing of the sheet: open-to-painted, the Font page's first showing, and with apply set
// the calls of an Apply on the current device's entry and on another entry.
void ShowSheet(CMainFrame* frame, bool apply, SheetFigures* out) {
    std::atomic<double> t0{0};
    guitest::Companion user([&] {
        HWND sheet = nullptr;
        for (int i = 0; i < 20000 && !sheet; ++i) {
            sheet = ::FindWindowA(nullptr, "Default Properties");
            if (!sheet) ::Sleep(0);
        }
        if (!sheet) return;
        while (!::IsWindowVisible(sheet) || ::GetUpdateRect(sheet, nullptr, FALSE) ||
               ::GetUpdateRect(Page(sheet), nullptr, FALSE))
            ::Sleep(0);
        out->openMs = Now() - t0;
        double f0 = Now();
        ::SendMessageA(sheet, PSM_SETCURSEL, 2, 0);
        out->fontPageMs = Now() - f0;
        out->fontFaces =
            size_t(::SendDlgItemMessageA(Page(sheet), IDC_FONT_FACE, CB_GETCOUNT, 0, 0));
        if (apply) {
            ::SendMessageA(sheet, PSM_SETCURSEL, 0, 0);
            HWND page = Page(sheet);
            simlog::Clear();
            ::SetDlgItemTextA(page, IDC_FLASH_BASE, "FFF00000");
            Press(sheet, 0x3021); // Apply
            out->callsCurrentApply = VekCalls();
            ::SendDlgItemMessageA(page, IDC_PCI_DEVICE, CB_SETCURSEL, 1, 0);
            ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_PCI_DEVICE, CBN_SELCHANGE),
                           LPARAM(::GetDlgItem(page, IDC_PCI_DEVICE)));
            simlog::Clear();
            ::SetDlgItemTextA(page, IDC_FLASH_BASE, "FFE00000");
            Press(sheet, 0x3021);
            out->callsOtherApply = VekCalls();
        }
        Press(sheet, IDCANCEL);
    });
    t0 = Now();
    frame->OnProperties();
    user.Join();
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    guitest::MessageBoxRecorder boxes; // none expected; a box would stop the run
    CSplashWnd::EnableSplashScreen(FALSE);
    theApp.AddDocTemplate(
        CSingleDocTemplate::Make<CKeltraDoc, CMainFrame, CKeltraView>(IDR_MAINFRAME));
    simlog::LoadBus("board 7440 bus=1 slot=1\n");
    CCommandLineInfo info;
    if (!theApp.ProcessShellCommand(info)) return 1;
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (!frame) return 1;
    guitest::Pump(300);

    if (!UseBus(frame, 4)) return std::printf("no bus of 4 boards\n"), 1;
    size_t open4 = 0, open32 = 0;
    frame->OpenToolWindow(WT_SELECT_DEVICE, OpenKind::Exclusive); // warm-up
    if (HWND dlg = SelectWindow(frame))
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    const double ms4 = SelectOpenMs(frame, &open4);

    // Select on the second board: its close and open.
    frame->OpenToolWindow(WT_SELECT_DEVICE, OpenKind::Exclusive);
    HWND dlg = SelectWindow(frame);
    HWND list = dlg ? ::GetDlgItem(dlg, IDC_DEVICE_LIST) : nullptr;
    if (!list) return std::printf("no list\n"), 1;
    ::SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    simlog::Clear();
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    const size_t atSelect = VekCalls();
    const std::vector<std::string> selectLines = simlog::Lines();
    const size_t openClose = Calls("PciDeviceOpen") + Calls("PciDeviceClose");
    guitest::Pump(20);

    if (!UseBus(frame, 32)) return std::printf("no bus of 32 boards\n"), 1;
    const double ms32 = SelectOpenMs(frame, &open32);
    std::printf("Select a PCI Device, open to painted: 4 boards %.2f ms, 32 boards %.2f ms, "
                "ratio %.2f (goal <= 1.5)\n",
                ms4, ms32, ms4 > 0 ? ms32 / ms4 : 0.0);
    std::printf("VekApi calls at open: %zu and %zu (goal 0); at Select: %zu, of them %zu device "
                "close and open (goal 2)\n",
                open4, open32, atSelect, openClose);
    for (const std::string& line : selectLines)
        std::printf("  %s\n", line.c_str());

    if (!UseBus(frame, 4)) return 1;
    SheetFigures warm, sheet;
    ShowSheet(frame, false, &warm);
    std::vector<double> opens, fonts;
    for (int i = 0; i < 5; ++i) {
        ShowSheet(frame, i == 4, &sheet);
        opens.push_back(sheet.openMs);
        fonts.push_back(sheet.fontPageMs);
    }
    size_t faces = 0, pageFaces = 0;
    const double bare = FaceFillMs(frame->m_hWnd, &BareFaceFill, &faces);
    const double fill = FaceFillMs(frame->m_hWnd, &CCfgFont::FillFaces, &pageFaces);
    std::printf("Properties sheet, open to painted: %.2f ms\n", Median(opens));
    std::printf("Font page first showing: %.2f ms (%zu faces listed)\n", Median(fonts),
                sheet.fontFaces);
    std::printf("Font page face fill: %.3f ms for %zu faces; bare enumeration and one add per "
                "face: %.3f ms for %zu faces; ratio %.2f (goal <= 2)\n",
                fill, pageFaces, bare, faces, bare > 0 ? fill / bare : 0.0);
    std::printf("VekApi calls per Apply: current device's entry %zu (goal 2), another entry %zu "
                "(goal 0)\n",
                sheet.callsCurrentApply, sheet.callsOtherApply);

    for (const kfw::MessageBoxCall& box : boxes.calls)
        std::printf("unexpected message: %s\n", box.text.GetString());
    if (CKeltraDoc* doc = frame->GetKeltraDocument()) doc->SetModifiedFlag(FALSE);
    frame->DestroyWindow();
    guitest::Pump(20);
    return 0;
}

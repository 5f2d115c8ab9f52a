#include "GuiTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace guitest {

namespace {
struct FindData {
    const char* title;
    HWND found;
};

BOOL CALLBACK FindProc(HWND h, LPARAM lp) {
    auto* d = reinterpret_cast<FindData*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(h)) return TRUE;
    char text[256];
    ::GetWindowTextA(h, text, sizeof text);
    if (std::string(text) == d->title) {
        d->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND FindNow(const char* title) {
    FindData d{title, nullptr};
    ::EnumWindows(FindProc, reinterpret_cast<LPARAM>(&d));
    return d.found;
}
} // namespace

void Pump(DWORD ms) {
    DWORD end = ::GetTickCount() + ms;
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxGetApp() || !AfxGetApp()->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        ::Sleep(5);
    } while (int(end - ::GetTickCount()) > 0);
}

HWND WaitForWindow(const char* title, DWORD timeoutMs) {
    DWORD end = ::GetTickCount() + timeoutMs;
    for (;;) {
        if (HWND h = FindNow(title)) return h;
        if (int(end - ::GetTickCount()) <= 0) return nullptr;
        Pump(20);
    }
}

HWND WaitForWindowFromThread(const char* title, DWORD timeoutMs) {
    DWORD end = ::GetTickCount() + timeoutMs;
    for (;;) {
        if (HWND h = FindNow(title)) return h;
        if (int(end - ::GetTickCount()) <= 0) return nullptr;
        ::Sleep(20);
    }
}

std::string ItemText(HWND dlg, int id) {
    char buf[1024] = "";
    ::GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

std::string Screenshot(HWND hwnd, const char* name) {
    const char* dir = std::getenv("KELTRA_ARTIFACTS");
    std::string path = std::string(dir && *dir ? dir : ".") + "/" + name + ".bmp";
    // Unix paths from the test command reach us through drive Z:.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    RECT r;
    ::GetWindowRect(hwnd, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return "";
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ::SelectObject(mem, old);
    int stride = ((w * 3) + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + DWORD(stride) * DWORD(h);
    bi.bmiHeader.biSizeImage = DWORD(stride) * DWORD(h);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
        std::fwrite(bits, 1, size_t(stride) * size_t(h), f);
        std::fclose(f);
    }
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return f ? path : "";
}

Companion::Companion(std::function<void()> body) : m_body(std::move(body)) {
    m_thread = ::CreateThread(nullptr, 0, &Companion::Run, this, 0, nullptr);
}

Companion::~Companion() {
    Join();
}

void Companion::Join() {
    if (!m_thread) return;
    ::WaitForSingleObject(m_thread, INFINITE);
    ::CloseHandle(m_thread);
    m_thread = nullptr;
}

DWORD WINAPI Companion::Run(void* self) {
    static_cast<Companion*>(self)->m_body();
    return 0;
}

MessageBoxRecorder::MessageBoxRecorder() {
    m_previous = kfw::SetMessageBoxHook([this](const kfw::MessageBoxCall& call) {
        calls.push_back(call);
        if (m_answers.empty()) return IDOK;
        int a = m_answers.front();
        m_answers.erase(m_answers.begin());
        return a;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    kfw::SetMessageBoxHook(m_previous);
}

// Controls of a dialog whose text does not fit them, or that reach outside the client area.
std::vector<std::string> ClippedControls(HWND dlg) {
    std::vector<std::string> out;
    RECT client;
    ::GetClientRect(dlg, &client);
    HDC dc = ::GetDC(dlg);
    HGDIOBJ oldFont = ::SelectObject(dc, HGDIOBJ(::SendMessageA(dlg, WM_GETFONT, 0, 0)));
    for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(c, &r);
        ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        char cls[32] = "", text[256] = "";
        ::GetClassNameA(c, cls, sizeof cls);
        ::GetWindowTextA(c, text, sizeof text);
        if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
            out.push_back(std::string("outside: ") + text);
        if (_stricmp(cls, "Edit") == 0) continue; // edits scroll their text
        std::string shown;
        for (const char* p = text; *p; ++p)
            if (*p != '&') shown += *p;
        int room = r.right - r.left;
        const LONG staticType = ::GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK;
        if (_stricmp(cls, "Static") == 0 &&
            (staticType == SS_LEFT || staticType == SS_CENTER || staticType == SS_RIGHT)) {
            // A label wraps at word breaks: its lines must fit its height and width.
            RECT calc = {0, 0, room, 0};
            ::DrawTextA(dc, shown.c_str(), int(shown.size()), &calc,
                        DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            if (calc.right > room || calc.bottom > r.bottom - r.top)
                out.push_back(shown + " needs " + std::to_string(calc.right) + "x" +
                              std::to_string(calc.bottom) + " has " + std::to_string(room) + "x" +
                              std::to_string(r.bottom - r.top));
            continue;
        }
        SIZE need{};
        for (size_t at = 0; at <= shown.size();) { // a text of several lines: its longest
            size_t end = shown.find('\n', at);
            if (end == std::string::npos) end = shown.size();
            SIZE line{};
            ::GetTextExtentPoint32A(dc, shown.c_str() + at, int(end - at), &line);
            need.cx = std::max(need.cx, line.cx);
            at = end + 1;
        }
        LONG type = ::GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK;
        if (_stricmp(cls, "Button") == 0)
            room -= (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) ? 6 : 18; // box or frame
        if (need.cx > room)
            out.push_back(shown + " needs " + std::to_string(need.cx) + " has " +
                          std::to_string(room));
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(dlg, dc);
    return out;
}

} // namespace guitest

// A modeless dialog that destroys and frees itself inside a message handler: the dialog
// procedure must not touch the object once its handler has returned.
#include <gtest/gtest.h>
#include <windows.h>

#include "GuiTest.h"
#include "Keltra.h"
#include "resource.h"

namespace {

// Lives in pages of its own that are released on delete, so a later read of its members
// faults instead of reading stale memory.
class SelfFreeingDlg : public CDialog {
public:
    SelfFreeingDlg() : CDialog(IDD_ABOUTBOX) {}
    static void* operator new(size_t size) {
        void* p = ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) { ::VirtualFree(p, 0, MEM_RELEASE); }
    static int s_freed;

protected:
    void OnOK() override { DestroyWindow(); }
    void PostNcDestroy() override {
        ++s_freed;
        delete this;
    }
};
int SelfFreeingDlg::s_freed = 0;

TEST(DialogLifetime, AHandlerThatDestroysAndFreesItsDialogIsSafe) {
    auto* dlg = new SelfFreeingDlg;
    ASSERT_TRUE(dlg->Create(IDD_ABOUTBOX, nullptr));
    HWND h = dlg->m_hWnd;
    // Synchronously, as a click would arrive: the handler frees the object before the dialog
    // procedure returns.
    ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(SelfFreeingDlg::s_freed, 1);
}

} // namespace

// The 7460 bus region and run-time editors as a user sees them: their layout, what they show
// and what OK, Close and Cancel hand back.
#include "RegWindowFixture.h"

#include "C7460BusRegionDlg.h"
#include "C7460RuntimeEditors.h"

namespace {

using namespace regtest;

void PressOk(HWND ed) {
    ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}
void PressCancel(HWND ed) {
    ::PostMessageA(ed, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
std::string ItemOf(HWND dlg, int id) {
    return guitest::ItemText(dlg, id);
}
bool Checked(HWND dlg, int id) {
    return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED;
}

using Editors = RegWindow;

TEST_F(Editors, EachShowsItsValueUnclippedAndHandsBackOnlyOnOk) {
    struct Case {
        const char* title;
        const char* shot;
        std::function<INT_PTR(DWORD, DWORD*)> run; // the modal result; the value after it
    } cases[] = {
        {"Local Space 2 Bus Region Descriptor", "regwin_7460_bus_region",
         [](DWORD v, DWORD* out) {
             C7460BusRegionDlg dlg(nullptr);
             INT_PTR r = dlg.EditValue(2, v);
             *out = dlg.m_dwValue;
             return r;
         }},
        {"Interrupt Control/Status", "regwin_7460_int_ctrl_status",
         [](DWORD v, DWORD* out) {
             C7460IntCtrlStatusDlg dlg(nullptr);
             INT_PTR r = dlg.EditValue(v);
             *out = dlg.m_dwValue;
             return r;
         }},
        {"PCI Target Response, Serial EEPROM, and Initialization Control",
         "regwin_7460_target_response",
         [](DWORD v, DWORD* out) {
             C7460TargetResponseDlg dlg(nullptr);
             INT_PTR r = dlg.EditValue(v);
             *out = dlg.m_dwValue;
             return r;
         }},
        {"General Purpose I/O Control", "regwin_7460_gpio_ctrl",
         [](DWORD v, DWORD* out) {
             C7460GpioCtrlDlg dlg(nullptr);
             INT_PTR r = dlg.EditValue(v);
             *out = dlg.m_dwValue;
             return r;
         }},
    };
    for (const Case& c : cases) {
        // OK with nothing changed hands back the value whole.
        Lines clipped = {"not shown"};
        OnModal(c.title, [&](HWND h) {
            clipped = ClippedControls(h);
            guitest::Screenshot(h, c.shot);
            PressOk(h);
        });
        DWORD out = 0;
        EXPECT_EQ(c.run(0xFFFFFFFF, &out), IDOK) << c.title;
        EXPECT_EQ(out, 0xFFFFFFFFu) << c.title;
        EXPECT_EQ(clipped, Lines{}) << c.title;
        // Cancel after a click hands back nothing.
        OnModal(c.title, [&](HWND h) {
            HWND first = ::GetNextDlgTabItem(h, nullptr, FALSE);
            ::SendMessageA(first, BM_CLICK, 0, 0);
            PressCancel(h);
        });
        EXPECT_EQ(c.run(0x12345678, &out), IDCANCEL) << c.title;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Editors, BusRegionShowsLowerCaseAndKeepsWidthThree) {
    std::string nrad;
    bool anyWidth = true;
    LONG style = 0;
    int limit = 0;
    OnModal("Local Space 0 Bus Region Descriptor", [&](HWND h) {
        nrad = ItemOf(h, IDC_BR6_NRAD);
        anyWidth = Checked(h, IDC_BR6_WIDTH8) || Checked(h, IDC_BR6_WIDTH16) ||
                   Checked(h, IDC_BR6_WIDTH32);
        style = ::GetWindowLongA(::GetDlgItem(h, IDC_BR6_NRAD), GWL_STYLE);
        limit = int(::SendDlgItemMessageA(h, IDC_BR6_NRAD, EM_GETLIMITTEXT, 0, 0));
        ::SendDlgItemMessageA(h, IDC_BR6_BURST, BM_CLICK, 0, 0);
        PressOk(h);
    });
    C7460BusRegionDlg dlg(nullptr);
    ASSERT_EQ(dlg.EditValue(0, 0x00C007C0), IDOK);
    EXPECT_EQ(nrad, "1f");
    EXPECT_FALSE(anyWidth);
    EXPECT_EQ(style & ES_UPPERCASE, 0);
    EXPECT_EQ(limit, 2);
    EXPECT_EQ(dlg.m_dwValue, 0x00C007C1u);

    // A bad entry: the message, the focus in the field with its text selected, still open.
    HWND focus = nullptr;
    DWORD sel = 0;
    bool open = false;
    OnModal("Expansion ROM Bus Region Descriptor", [&](HWND h) {
        ::SetDlgItemTextA(h, IDC_BR6_NWAD, "g");
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        guitest::Pump(50);
        focus = ::GetFocus();
        sel = DWORD(::SendDlgItemMessageA(h, IDC_BR6_NWAD, EM_GETSEL, 0, 0));
        open = ::IsWindowVisible(h) != FALSE;
        ::SetDlgItemTextA(h, IDC_BR6_NWAD, "");
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); // empty: silent
        guitest::Pump(50);
        PressCancel(h);
    });
    C7460BusRegionDlg bad(nullptr);
    EXPECT_EQ(bad.EditValue(4, 0), IDCANCEL);
    EXPECT_EQ(Boxes(), Lines{regwin::kNonHexMessage});
    EXPECT_TRUE(open);
    EXPECT_EQ(sel, MAKELONG(0, 1));
    EXPECT_NE(focus, nullptr);
}

TEST_F(Editors, TargetResponseBarEnableThreeStaysUntilClicked) {
    bool both = false;
    OnModal("PCI Target Response, Serial EEPROM, and Initialization Control", [&](HWND h) {
        both = Checked(h, IDC_TR6_BAR_BOTH);
        ::SendDlgItemMessageA(h, IDC_TR6_DELAY16, BM_CLICK, 0, 0);
        PressOk(h);
    });
    C7460TargetResponseDlg dlg(nullptr);
    ASSERT_EQ(dlg.EditValue(0x00003000), IDOK);
    EXPECT_TRUE(both);
    EXPECT_EQ(dlg.m_dwValue, 0x00003C00u);

    OnModal("PCI Target Response, Serial EEPROM, and Initialization Control", [&](HWND h) {
        ::SendDlgItemMessageA(h, IDC_TR6_BAR_IO, BM_CLICK, 0, 0);
        ::SendDlgItemMessageA(h, IDC_TR6_BAR_BOTH, BM_CLICK, 0, 0);
        PressOk(h);
    });
    C7460TargetResponseDlg clicked(nullptr);
    ASSERT_EQ(clicked.EditValue(0x00003000), IDOK);
    EXPECT_EQ(clicked.m_dwValue, 0x00000000u);
}

TEST_F(Editors, HiddenRegistersShowTheirFieldsAndCloseReturnsNothing) {
    std::vector<std::string> shown;
    bool readOnly = true;
    std::string close;
    auto look = [&](const char* shot, std::vector<int> fields) {
        return [&, shot, fields](HWND h) {
            EXPECT_EQ(ClippedControls(h), Lines{}) << shot;
            guitest::Screenshot(h, shot);
            shown.clear();
            for (int id : fields) {
                shown.push_back(ItemOf(h, id));
                readOnly =
                    readOnly && (::GetWindowLongA(::GetDlgItem(h, id), GWL_STYLE) & ES_READONLY);
            }
            close = ItemOf(h, IDOK);
            ::SetDlgItemTextA(h, fields[0], "zz");
            PressOk(h);
        };
    };
    OnModal("Hidden Register 1",
            look("regwin_7460_hidden_reg1", {IDC_HR6_D0_CONSUMED, IDC_HR6_D3_CONSUMED,
                                             IDC_HR6_D0_DISSIPATED, IDC_HR6_D3_DISSIPATED}));
    C7460HiddenReg1Dlg one(nullptr);
    EXPECT_EQ(one.EditValue(0xAB0C00F1), IDOK);
    EXPECT_EQ(shown, (Lines{"f1", "0", "c", "ab"}));
    EXPECT_EQ(one.m_dwValue, 0xAB0C00F1u);
    EXPECT_EQ(close, "Close");

    OnModal("Hidden Register 2", look("regwin_7460_hidden_reg2", {IDC_HR6_SCALE0, IDC_HR6_SCALE3,
                                                                  IDC_HR6_SCALE4, IDC_HR6_SCALE7}));
    C7460HiddenReg2Dlg two(nullptr);
    EXPECT_EQ(two.EditValue(0x000000E4), IDOK);
    EXPECT_EQ(shown, (Lines{"0", "1", "2", "3"}));
    EXPECT_EQ(two.m_dwValue, 0x000000E4u);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(Boxes().empty());
}

} // namespace

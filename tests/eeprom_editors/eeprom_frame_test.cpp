// The serial EEPROM editors opened as the user opens them, from the running frame's "Serial
// Eeprom" command and toolbar button and from Select an Option's Edit Values, on the simulated
// boards; what reaches the EEPROM is read from the simulator's access log.
#include "EepromFrameFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "C7460EepromDlg.h"
#include "CIop730EepromDlg.h"
#include "SimLog.h"

namespace {

using namespace eepromtest;

// The eeprom32 line gives 32-bit values from offset 00h on: 78563412h supplies device ID 7856 and
// vendor ID 3412, 02900000h the status 0290 at 04h, and 0680000Ah the class at 08h.
const char kBus7460[] = "board 7460 device=0B05 bus=3 slot=5 location=Pci7460-0 eeprom=93CS56\n"
                        "eeprom32 00 78563412 02900000 0680000A\n";

class EepromEditorFrame : public EepromFrame {
protected:
    // Clicks a button on the frame's own command bar, the second route to the command that
    // PickMenu sends.
    void ClickToolbar(UINT id) { ClickToolbarOf(frame->m_wndCommandBar.m_hWnd, id); }
};

TEST_F(EepromEditorFrame, CommandAndToolbarOpenThe7460EditorWithOneRead) {
    UseBoard(kBus7460);
    PickMenu(ID_SERIAL_EEPROM);
    HWND dlg = Window(WT_7460_EEPROM);
    ASSERT_NE(dlg, nullptr);
    // The log shows the EEPROM type and then the length in hexadecimal: 88h bytes reach to the end
    // of the last value, at 84h.
    EXPECT_EQ(EepromCalls(), Lines({"EepromRead 1 88"}));
    EXPECT_EQ(Text(dlg, IDC_E7460_DEVICE_ID), "7856");
    EXPECT_EQ(Text(dlg, IDC_E7460_VENDOR_ID), "3412");
    EXPECT_EQ(Text(dlg, IDC_E7460_STATUS), "0290");
    EXPECT_EQ(Text(dlg, IDC_E7460_CLASS), "0680000A");
    EXPECT_EQ(Text(dlg, IDC_E7460_TYPE), "NS93CS56");
    EXPECT_EQ(Text(dlg, IDC_E7460_DEVICE_ID_AT), "(00h)");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_E7460_SHOW_EEPROM), UINT(BST_CHECKED));
    // A second command (the toolbar this time) brings the same window forward, reading nothing.
    simlog::Clear();
    // The log was cleared just before, so an empty log afterwards means this click caused no
    // access.
    ClickToolbar(ID_SERIAL_EEPROM);
    EXPECT_EQ(Window(WT_7460_EEPROM), dlg);
    EXPECT_TRUE(EepromCalls().empty());
    // The radio pair changes only the offset statics.
    Click(dlg, IDC_E7460_SHOW_MAPPING);
    // Same register, other numbering: the device ID is at 00h in the EEPROM and at 02h in the
    // mapping, while its value stays 7856.
    EXPECT_EQ(Text(dlg, IDC_E7460_DEVICE_ID_AT), "(02h)");
    EXPECT_EQ(Text(dlg, IDC_E7460_HIDDEN1_AT), "(70h)");
    EXPECT_EQ(Text(dlg, IDC_E7460_DEVICE_ID), "7856");
    // Escape closes without writing.
    simlog::Clear();
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    // Lets pending window messages run, so that the closed editor is gone before the lookup.
    guitest::Pump(50);
    EXPECT_EQ(Window(WT_7460_EEPROM), nullptr);
    EXPECT_TRUE(EepromCalls().empty());
}

TEST_F(EepromEditorFrame, TheIop730EditorOpensWithOneReadAndAppliesOneWrite) {
    // The last argument is the EEPROM type, 2 here, which returns as the first number in the log
    // lines. The clock at 100h is valid BCD for 66.666 MHz; Apply would be blocked by a clock out
    // of range.
    UseBoard("board iop730 device=0730 bus=1 slot=10 location=Iop730-0 eeprom=93CS66\n"
             "eeprom32 0C 11223344\n"
             "eeprom32 100 00066666\n",
             2);
    ClickToolbar(ID_SERIAL_EEPROM);
    HWND dlg = Window(WT_IOP730_EEPROM);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(EepromCalls(), Lines({"EepromRead 2 104"}));
    EXPECT_EQ(Text(dlg, IDC_EIOP_V03), "11223344");
    // The log is deliberately not cleared before this second command: finding the same single line
    // again proves that the open window was reused without another read.
    PickMenu(ID_SERIAL_EEPROM);
    EXPECT_EQ(EepromCalls(), Lines({"EepromRead 2 104"}));
    // Apply writes once and keeps the window; the bytes at 0Ch come back in word order.
    ::SetDlgItemTextA(dlg, IDC_EIOP_V04, "A1B2C3D4");
    // Clears the read from the log, leaving Apply's own access as the one line expected.
    simlog::Clear();
    Click(dlg, IDC_EIOP_APPLY);
    EXPECT_EQ(EepromCalls(), Lines({"EepromWrite 2 104"}));
    EXPECT_EQ(Window(WT_IOP730_EEPROM), dlg);
    std::vector<uint8_t> chip = Chip(kEepromSizeIop730);
    // 11223344h at 0Ch was not edited and must survive as 22 11 44 33; the new A1B2C3D4h at 10h
    // follows as B2 A1 D4 C3.
    EXPECT_EQ(std::vector<uint8_t>(chip.begin() + 0x0C, chip.begin() + 0x14),
              (std::vector<uint8_t>{0x22, 0x11, 0x44, 0x33, 0xB2, 0xA1, 0xD4, 0xC3}));
    // The clock goes through text and back, from 00066666h to "66.666" and again to BCD, and must
    // end as the same four bytes.
    EXPECT_EQ(std::vector<uint8_t>(chip.begin() + 0x100, chip.begin() + 0x104),
              (std::vector<uint8_t>{0x06, 0x00, 0x66, 0x66}));
    // A failed read opens nothing.
    ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    guitest::Pump(50);
    ASSERT_EQ(Window(WT_IOP730_EEPROM), nullptr);
    // Captures message boxes from here on, so that an error box from the failed read does not wait
    // for a user.
    guitest::MessageBoxRecorder boxes;
    VekSimInjectStatus("SerialEepromRead", ApiFailed, 1);
    PickMenu(ID_SERIAL_EEPROM);
    EXPECT_EQ(Window(WT_IOP730_EEPROM), nullptr);
}

TEST_F(EepromEditorFrame, WriteSendsTheImageInWordOrderAndOkCloses) {
    UseBoard(kBus7460);
    PickMenu(ID_SERIAL_EEPROM);
    HWND dlg = Window(WT_7460_EEPROM);
    ASSERT_NE(dlg, nullptr);
    ::SetDlgItemTextA(dlg, IDC_E7460_CLASS, "0B400001");
    ::SetDlgItemTextA(dlg, IDC_E7460_VENDOR_ID, "5");
    simlog::Clear();
    Click(dlg, IDC_E7460_WRITE);
    EXPECT_EQ(EepromCalls(), Lines({"EepromWrite 1 88"}));
    std::vector<uint8_t> chip = Chip(kEepromSize7460);
    // Word order, low byte first in each word: device ID 7856 is 56 78, vendor ID "5" is padded to
    // 0005h and stored as 05 00, status 0290 is 90 02 with a zero word after it, and class
    // 0B400001h is 40 0B 01 00.
    EXPECT_EQ(std::vector<uint8_t>(chip.begin(), chip.begin() + 12),
              (std::vector<uint8_t>{0x56, 0x78, 0x05, 0x00, 0x90, 0x02, 0x00, 0x00, 0x40, 0x0B,
                                    0x01, 0x00}));
    ASSERT_EQ(Window(WT_7460_EEPROM), dlg); // Write keeps the window

    // A non-hex edit: the message, the focus, nothing written.
    guitest::MessageBoxRecorder boxes;
    ::SetDlgItemTextA(dlg, IDC_E7460_PM_CS, "12G4");
    // Cleared after the edit and before OK, so that the empty log below speaks for the rejected OK
    // alone.
    simlog::Clear();
    Click(dlg, IDC_E7460_OK);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_STREQ(boxes.calls[0].text, regwin::kNonHexMessage);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, IDC_E7460_PM_CS));
    EXPECT_TRUE(EepromCalls().empty());
    ASSERT_EQ(Window(WT_7460_EEPROM), dlg);

    // A failing write keeps the window; a good one closes it.
    ::SetDlgItemTextA(dlg, IDC_E7460_PM_CS, "12345678");
    // The 1 makes a single write fail. The first OK meets the failure and keeps the window with
    // its edits; the second OK finds the simulator working again.
    VekSimInjectStatus("SerialEepromWrite", ApiFailed, 1);
    Click(dlg, IDC_E7460_OK);
    EXPECT_EQ(Window(WT_7460_EEPROM), dlg);
    // Removes the failed attempt from the log, leaving the one good write to be matched.
    simlog::Clear();
    Click(dlg, IDC_E7460_OK);
    EXPECT_EQ(EepromCalls(), Lines({"EepromWrite 1 88"}));
    EXPECT_EQ(Window(WT_7460_EEPROM), nullptr);
    chip = Chip(kEepromSize7460);
    // PM_CS sits at 1Ch, and 12345678h is stored there as 34 12 78 56. The rejected "12G4" must
    // have left no trace.
    EXPECT_EQ(std::vector<uint8_t>(chip.begin() + 0x1C, chip.begin() + 0x20),
              (std::vector<uint8_t>{0x34, 0x12, 0x78, 0x56}));
}

TEST_F(EepromEditorFrame, ReadFailureAndUnsupportedTypeOpenNothing) {
    // Type 7 is not one the editor supports, so the command has to ask before it reads.
    UseBoard(kBus7460, 7);
    {
        // Each answer gets its own scope and recorder, so the box counts start from zero both
        // times. After No, neither a window nor an access may follow.
        guitest::MessageBoxRecorder boxes;
        boxes.Answer(IDNO);
        PickMenu(ID_SERIAL_EEPROM);
        EXPECT_EQ(Window(WT_7460_EEPROM), nullptr);
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_STREQ(boxes.calls[0].text, eeprom::kUnsupportedTypePrompt);
        EXPECT_TRUE(EepromCalls().empty());
    }
    {
        guitest::MessageBoxRecorder boxes;
        boxes.Answer(IDYES);
        VekSimInjectStatus("SerialEepromRead", ApiFailed, 1);
        PickMenu(ID_SERIAL_EEPROM);
        // The prompt comes back; then the access object reports the failed read.
        ASSERT_EQ(boxes.calls.size(), 2u);
        EXPECT_STREQ(boxes.calls[0].text, eeprom::kUnsupportedTypePrompt);
        EXPECT_STREQ(boxes.calls[1].text, "ERROR: Unable to read from Serial EEPROM.");
        EXPECT_EQ(Window(WT_7460_EEPROM), nullptr);
        // Yes goes on to the read.
        EXPECT_EQ(EepromCalls(), Lines({"EepromRead 7 88 !513 injected"}));
    }
}

TEST_F(EepromEditorFrame, LoadAndSaveGoThroughTheFileDialogs) {
    UseBoard(kBus7460);
    PickMenu(ID_SERIAL_EEPROM);
    HWND dlg = Window(WT_7460_EEPROM);
    ASSERT_NE(dlg, nullptr);
    const std::string dir = ::testing::TempDir();
    std::vector<uint8_t> image(kEepromSize7460, 0);
    // Low byte first, these bytes show as device ID 3412 and vendor ID 7856, both different from
    // the board's values, so the edits prove that the file was loaded.
    image[0] = 0x12, image[1] = 0x34, image[2] = 0x56, image[3] = 0x78;
    {
        std::ofstream f(dir + "in7460.eep", std::ios::binary);
        f.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    std::vector<kfw::FileDialogCall> calls;
    std::string answer = dir + "in7460.eep";
    int filter = 1;
    // Takes the place of the system file dialog. The lambda captures by reference, so changing
    // answer and filter later steers the next call. Each call is recorded before the path is
    // filled in, which keeps what the editor itself passed.
    kfw::SetFileDialogHook([&](kfw::FileDialogCall& c) {
        calls.push_back(c);
        c.path = answer;
        c.filterIndex = filter;
        return INT_PTR(IDOK);
    });
    simlog::Clear();
    Click(dlg, IDC_E7460_LOAD);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].open);
    EXPECT_EQ(calls[0].flags, DWORD(6));
    // A Windows dialog filter holds strings separated by null characters, so a plain C-string
    // comparison would stop after the first one. Building both strings with an explicit length
    // compares the whole list.
    EXPECT_EQ(std::string(calls[0].filter, sizeof kEepromFileFilter),
              std::string(kEepromFileFilter, sizeof kEepromFileFilter));
    EXPECT_EQ(Text(dlg, IDC_E7460_DEVICE_ID), "3412");
    EXPECT_EQ(Text(dlg, IDC_E7460_VENDOR_ID), "7856");
    EXPECT_EQ(Text(dlg, IDC_E7460_CLASS), "00000000");
    EXPECT_TRUE(EepromCalls().empty()); // loading never touches the device

    // Given without an extension: the chosen binary filter has to add ".bin", and the file is
    // looked for under that name.
    answer = dir + "out7460";
    filter = kEepromFilterBin;
    // Removes a leftover from an earlier run, which could otherwise pass for the saved file.
    std::remove((answer + ".bin").c_str());
    Click(dlg, IDC_E7460_SAVE);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].open);
    std::ifstream f(answer + ".bin", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {}), image);
}

TEST_F(EepromEditorFrame, EditValuesOpensTheFileUtilityAndCloseBringsSelectAnOptionBack) {
    // Select an Option, then Edit Values with the 7460 (row 4).
    auto pick = [] {
        // Runs on the helper thread, which waits for the dialog while the main thread is busy
        // showing it. The button click is posted and not sent, so the helper does not wait for its
        // handling.
        HWND sel = guitest::WaitForWindowFromThread("Select an Option");
        if (!sel) return false;
        ::SendDlgItemMessageA(sel, IDC_SELECT_CHIP, CB_SETCURSEL, 3, 0);
        ::PostMessageA(sel, WM_COMMAND, MAKEWPARAM(IDC_EDIT_VALUES, BN_CLICKED), 0);
        return true;
    };
    bool shown = false;
    {
        // The helper has to start first: SendMessage returns only once the frame has handled the
        // message, and the dialog must be answered in the meantime. Join comes before shown is
        // read.
        guitest::Companion user([&] { shown = pick(); });
        frame->SendMessage(WM_STARTUP_STATUS, TRUE, STARTUP_NO_DEVICE);
        user.Join();
    }
    ASSERT_TRUE(shown);
    simlog::Clear();
    // Lets the editor window come up after the dialog has closed.
    guitest::Pump(200);
    HWND dlg = Window(WT_7460_EEPROM);
    ASSERT_NE(dlg, nullptr);
    // No device is present, so the editor opens on zeros without trying a read.
    EXPECT_TRUE(EepromCalls().empty());
    char title[64] = "";
    ::GetWindowTextA(dlg, title, sizeof title);
    EXPECT_STREQ(title, "EEPROM File Utility - 7460");
    // OK and Write need a device and are disabled; Save works on the image alone and stays
    // enabled.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, IDC_E7460_OK)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, IDC_E7460_WRITE)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, IDC_E7460_SAVE)));
    EXPECT_EQ(Text(dlg, IDC_E7460_CANCEL), "&Close");
    EXPECT_EQ(Text(dlg, IDC_E7460_TYPE), "<Unknown>");
    EXPECT_EQ(Text(dlg, IDC_E7460_DEVICE_ID), "0000");
    EXPECT_EQ(Text(dlg, IDC_E7460_HIDDEN2), "00000000");
    // Enter (Cancel is the default button) closes; Select an Option comes back.
    shown = false;
    // Started before Enter is posted, so that the helper is already waiting when Select an Option
    // returns. The key is posted because the dialog's default button is handled in the message
    // loop, which a directly sent key would bypass.
    guitest::Companion user([&] { shown = pick(); });
    ::SetFocus(::GetDlgItem(dlg, IDC_E7460_CLASS));
    ::PostMessageA(::GetDlgItem(dlg, IDC_E7460_CLASS), WM_KEYDOWN, VK_RETURN, 0);
    // The main thread has to keep pumping for the editor to close and the dialog to open. The
    // limit of 100 rounds ends the wait if the dialog never appears.
    for (int i = 0; i < 100 && !shown; ++i)
        guitest::Pump(50);
    user.Join();
    EXPECT_TRUE(shown);
    guitest::Pump(200);
    // The whole visit to the file utility, from opening to closing, must leave the log empty.
    EXPECT_TRUE(EepromCalls().empty());
}

} // namespace

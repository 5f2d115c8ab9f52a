// The 7420 and 7440 EEPROM editors opened from the running frame on the simulated boards: the
// read at opening, Write, Refresh and its failure texts, the "->" editors and the files.
#include "EepromFrameFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "C7420EepromDlg.h"
#include "C7440EepromDlg.h"
#include "EndianMisc.h"
#include "LocalConfigTables.h"
#include "SimLog.h"

namespace {

using namespace eepromtest;

// Words from offset 00 on, then two 32-bit values. Word 3 (000C) is shared: its high byte ends the
// class code 068000 and its low byte is the revision 0C. The value at 20h is what the endian field
// shows.
const char kBus7440[] = "board 7440 device=0B04 bus=1 slot=11 location=Pci7440-0 eeprom=93CS56\n"
                        "eeprom 00 0B04 1E6B 0680 000C 1234 5678\n"
                        "eeprom32 0C A1B2C3D4\n"
                        "eeprom32 20 FF12F8FF\n";
const char kBus7420[] = "board 7420 device=0B02 bus=2 slot=4 location=Pci7420-0 eeprom=93CS46\n"
                        "eeprom 00 0B02 1E6B 0680 0001 1234 5678\n";

// Drives modal windows from the test's own thread. A click that opens one doesn't return until it
// closes, so a timer is armed first and its callback, run by the modal loop, finds the window and
// answers it.
class BridgeEepromFrame : public EepromFrame {
protected:
    // Clicks a "->" button; the editor that opens (by its title) gets OK or Cancel from inside
    // its own loop (a thread timer). The text of probe in that editor is kept in probeText.
    bool SubEditor(HWND dlg, int button, const char* title, int answer, int probe = 0) {
        // A timer callback gets no user pointer, so the request travels in statics. They are set
        // before the timer starts, and s_seen is reset so that an earlier success can't count for
        // this call.
        s_title = title;
        s_answer = answer;
        s_probe = probe;
        s_seen = false;
        s_ticks = 0;
        ::SetTimer(nullptr, 0, 30, &ModalTimer);
        // Blocks while the editor is open. If no editor opens, the click returns at once and
        // s_seen is still false.
        Click(dlg, button);
        return s_seen;
    }
    static void CALLBACK ModalTimer(HWND, UINT, UINT_PTR id, DWORD) {
        HWND found = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND h, LPARAM lp) -> BOOL {
                // The 7440 endian editor's title has more than 100 characters; a buffer that cut
                // it short would never match the exact comparison below.
                char t[256];
                ::GetWindowTextA(h, t, sizeof t);
                // TRUE goes on to the next window; the first visible one with the exact title ends
                // the search.
                if (!::IsWindowVisible(h) || s_title != t) return TRUE;
                *reinterpret_cast<HWND*>(lp) = h;
                return FALSE;
            },
            LPARAM(&found));
        // Tries again at the next tick. After 150 ticks of 30 ms, about 4.5 seconds, the timer is
        // removed and the window counts as not seen.
        if (!found && ++s_ticks < 150) return;
        ::KillTimer(nullptr, id);
        if (!found) return;
        s_seen = true;
        // The probe is read before the answer goes out, because the answer closes the editor. The
        // answer is posted, not sent, so this callback has returned before the editor handles it.
        // Without a probe s_probeText keeps its previous text.
        if (s_probe) s_probeText = guitest::ItemText(found, s_probe);
        ::PostMessageA(found, WM_COMMAND, MAKEWPARAM(s_answer, BN_CLICKED), 0);
    }
    // The system's save dialog: the name typed into its file name box, the filter picked, OK.
    static void CALLBACK SaveDialogTimer(HWND, UINT, UINT_PTR id, DWORD) {
        // Same search as in ModalTimer, but with other meanings for the shared statics: s_title
        // holds the file name to type and s_answer the filter's number, counted from 1.
        HWND found = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND h, LPARAM lp) -> BOOL {
                char t[64];
                ::GetWindowTextA(h, t, sizeof t);
                if (!::IsWindowVisible(h) || std::string(t) != "Save As") return TRUE;
                *reinterpret_cast<HWND*>(lp) = h;
                return FALSE;
            },
            LPARAM(&found));
        // Allows 300 ticks; at the 50 ms the caller sets, that is about 15 seconds.
        if (!found && ++s_ticks < 300) return;
        ::KillTimer(nullptr, id);
        if (!found) return;
        s_seen = true;
        // Whichever of the two controls the dialog has gets the name; an absent one is skipped.
        for (int box : {0x47C, 0x480}) // the file name box (combo or edit)
            if (HWND w = ::GetDlgItem(found, box)) ::SetWindowTextA(w, s_title.c_str());
        // The list counts from 0 while the filter number counts from 1, so filter 2 is entry 1.
        HWND types = ::GetDlgItem(found, 0x470);
        ::SendMessageA(types, CB_SETCURSEL, WPARAM(s_answer - 1), 0);
        // CB_SETCURSEL sends the parent no notification. Without these two messages the dialog
        // would not learn that the filter changed.
        for (WORD note : {WORD(CBN_SELCHANGE), WORD(CBN_SELENDOK)})
            ::SendMessageA(found, WM_COMMAND, MAKEWPARAM(0x470, note), LPARAM(types));
        ::PostMessageA(found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       LPARAM(::GetDlgItem(found, IDOK)));
    }
    // Shared by the test body and both callbacks, which run on the same thread, so no locking is
    // needed.
    static inline std::string s_title, s_probeText;
    static inline int s_answer = 0, s_probe = 0, s_ticks = 0;
    static inline bool s_seen = false;
};

// Follows one window through opening, a second command, the offset switch, Write with its two
// failures, and Refresh. The log is cleared before the steps whose device calls are compared.
TEST_F(BridgeEepromFrame, The7440OpensWithOneReadWritesOnceAndRefreshes) {
    UseBoard(kBus7440, 1);
    ClickToolbarOf(frame->m_wndCommandBar.m_hWnd, ID_SERIAL_EEPROM);
    HWND dlg = Window(WT_7440_EEPROM);
    ASSERT_NE(dlg, nullptr);
    // One read of the whole image: 58h is 88 bytes, the words 00h to 2Bh.
    EXPECT_EQ(EepromCalls(), Lines({"EepromRead 1 58"}));
    EXPECT_EQ(Text(dlg, IDC_EBR_DEVICE_ID), "0B04");
    EXPECT_EQ(Text(dlg, IDC_EBR_CLASS), "068000");
    EXPECT_EQ(Text(dlg, IDC_EBR_REVISION), "0C");
    // Word 4 is 1234h, split into its high byte 12 and low byte 34. Word 5, 5678h, goes the other
    // way round on the screen: the line is the low byte 78, the pin the high byte 56.
    EXPECT_EQ(Text(dlg, IDC_EBR_WORD4_HI), "12"); // "Max Latency"
    EXPECT_EQ(Text(dlg, IDC_EBR_WORD4_LO), "34");
    EXPECT_EQ(Text(dlg, IDC_EBR_INT_LINE), "78");
    EXPECT_EQ(Text(dlg, IDC_EBR_INT_PIN), "56");
    EXPECT_EQ(Text(dlg, IDC_EBR_MAILBOX0), "A1B2C3D4");
    EXPECT_EQ(Text(dlg, IDC_EBR_TYPE), "NS93CS56");
    // The window starts with the mapping offsets, where the hot swap field is at 48h; the EEPROM
    // offsets picked further down place the same field at 54h.
    EXPECT_EQ(::IsDlgButtonChecked(dlg, IDC_EBR_SHOW_MAPPING), UINT(BST_CHECKED));
    EXPECT_EQ(Text(dlg, IDC_E7440_HOT_SWAP_AT), "(48h)");
    // A second command brings the same window forward, reading nothing.
    simlog::Clear();
    PickMenu(ID_SERIAL_EEPROM);
    // The same handle shows that no second window was made, and the empty log that the chip was
    // left alone.
    EXPECT_EQ(Window(WT_7440_EEPROM), dlg);
    EXPECT_TRUE(EepromCalls().empty());
    // The radio pair changes only the offset statics.
    Click(dlg, IDC_EBR_SHOW_EEPROM);
    EXPECT_EQ(Text(dlg, IDC_EBR_WORD4_HI_AT), "(08h)");
    EXPECT_EQ(Text(dlg, IDC_E7440_HOT_SWAP_AT), "(54h)");
    EXPECT_EQ(Text(dlg, IDC_EBR_MAILBOX0), "A1B2C3D4");

    // Write: one write of the image in word order; the window stays.
    ::SetDlgItemTextA(dlg, IDC_EBR_MAILBOX1, "0BADF00D");
    simlog::Clear();
    Click(dlg, IDC_EBR_WRITE);
    EXPECT_EQ(EepromCalls(), Lines({"EepromWrite 1 58"}));
    EXPECT_EQ(Window(WT_7440_EEPROM), dlg);
    std::vector<uint8_t> chip = Chip(kEepromSize7420);
    // A 32-bit value is stored high half first, and each half low byte first: A1B2C3D4 becomes B2
    // A1 D4 C3, and the new 0BADF00D becomes AD 0B 0D F0.
    EXPECT_EQ(std::vector<uint8_t>(chip.begin() + 0x0C, chip.begin() + 0x14),
              (std::vector<uint8_t>{0xB2, 0xA1, 0xD4, 0xC3, 0xAD, 0x0B, 0x0D, 0xF0}));

    // An empty Revision writes nothing; a failing write keeps the window.
    guitest::MessageBoxRecorder boxes;
    ::SetDlgItemTextA(dlg, IDC_EBR_REVISION, "");
    simlog::Clear();
    Click(dlg, IDC_EBR_WRITE);
    // Asserted before the index below, which would read past the end if no box had been shown.
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_STREQ(boxes.calls[0].text, regwin::kNonHexMessage);
    EXPECT_TRUE(EepromCalls().empty());
    ::SetDlgItemTextA(dlg, IDC_EBR_REVISION, "0C");
    // The count of 1 makes just the next write fail. The recorder above is still in scope and
    // catches boxes this click raises.
    VekSimInjectStatus("SerialEepromWrite", ApiFailed, 1);
    Click(dlg, IDC_EBR_WRITE);
    EXPECT_EQ(Window(WT_7440_EEPROM), dlg);

    // Refresh reads again and shows what the chip holds.
    ::SetDlgItemTextA(dlg, IDC_EBR_MAILBOX1, "12345678");
    simlog::Clear();
    Click(dlg, IDC_EBR_REFRESH);
    EXPECT_EQ(EepromCalls(), Lines({"EepromRead 1 58"}));
    // The typed 12345678 was never written, so Refresh must replace it with the value of the
    // earlier Write.
    EXPECT_EQ(Text(dlg, IDC_EBR_MAILBOX1), "0BADF00D");
}

// The 7420 reports the general text. On the 7440 the text follows the revision in the last word of
// the bus line: 000A and 000C have their own, 000B gets the general one.
TEST_F(BridgeEepromFrame, FailedReadsReportByChipAndRevision) {
    struct Case {
        const char* bus;
        int type, window;
        std::string text;
    } cases[] = {
        {kBus7420, 0, WT_7420_EEPROM, eeprom::kReadEepromError},
        {"board 7440 bus=1 slot=11 eeprom=93CS56\neeprom 04 0680 000A\n", 1, WT_7440_EEPROM,
         eeprom::kReadEepromRevAaError},
        {"board 7440 bus=1 slot=11 eeprom=93CS56\neeprom 04 0680 000B\n", 1, WT_7440_EEPROM,
         eeprom::kReadEepromError},
        {"board 7440 bus=1 slot=11 eeprom=93CS56\neeprom 04 0680 000C\n", 1, WT_7440_EEPROM,
         eeprom::ReadEepromRevisionText(0x0C)},
    };
    for (const Case& c : cases) {
        UseBoard(c.bus, c.type);
        guitest::MessageBoxRecorder boxes;
        // Injected after UseBoard, so that the one failure is kept for the read at opening and not
        // spent on the scan.
        VekSimInjectStatus("SerialEepromRead", ApiFailed, 1);
        PickMenu(ID_SERIAL_EEPROM);
        // The window opens with empty edits after the access object's and the editor's boxes.
        HWND dlg = Window(c.window);
        ASSERT_NE(dlg, nullptr);
        // Two boxes in a fixed order: the access object reports first, then the editor with the
        // text chosen by chip and revision.
        ASSERT_EQ(boxes.calls.size(), 2u);
        EXPECT_STREQ(boxes.calls[0].text, "ERROR: Unable to read from Serial EEPROM.");
        EXPECT_EQ(boxes.calls[1].text, c.text);
        EXPECT_EQ(Text(dlg, IDC_EBR_DEVICE_ID), "");
        // Refresh stays usable after a failed opening, so that the read can be tried again without
        // reopening the window.
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, IDC_EBR_REFRESH)));
        ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        guitest::Pump(50);
        EXPECT_EQ(Window(c.window), nullptr);
        // The next case loads another bus, so the injection and the open device must not carry
        // over. The handle is zeroed because TearDown closes any handle that is not 0, and would
        // otherwise close the last one twice.
        VekSimClearInjections();
        VekPciDeviceClose(theApp.m_hDevice);
        theApp.m_hDevice = 0;
    }
}

// One "->" button, the edit it takes its value from and returns it to, and the exact title of the
// editor it opens.
struct Arrow {
    int button, edit;
    const char* title;
};

const Arrow k7420Arrows[] = {
    {IDC_E7420_TO_ARB, IDC_EBR_ARB, "Mode / Arbitration"},
    {IDC_E7420_TO_ENDIAN, IDC_EBR_ENDIAN, "Big/Little Endian Descriptor Register"},
    {IDC_E7420_TO_DESC_S0, IDC_EBR_DESC_S0, "Region 0 Descriptor"},
    {IDC_E7420_TO_DM_REMAP, IDC_EBR_DM_REMAP, "DM PCI Remap Register"},
    {IDC_E7420_TO_DM_CONFIG, IDC_EBR_DM_CONFIG, "DM Config/IO"},
    {IDC_E7420_TO_DESC_S1, IDC_EBR_DESC_S1, "Region 1 Descriptor"},
};

// Titles are compared character by character, so the trailing space of the first one has to stay.
const Arrow k7440Arrows[] = {
    {IDC_E7440_TO_ARB, IDC_EBR_ARB, "Mode / Arbitration Registers "},
    {IDC_E7440_TO_ENDIAN, IDC_EBR_ENDIAN,
     "Big/Little Endian - Local Miscellaneous Control - Serial EEPROM Write Protected Address "
     "Boundary Registers"},
    {IDC_E7440_TO_DESC_S0, IDC_EBR_DESC_S0, "Region 0 Descriptor"},
    {IDC_E7440_TO_DM_REMAP, IDC_EBR_DM_REMAP, "DM PCI Remap Register"},
    {IDC_E7440_TO_DM_CONFIG, IDC_EBR_DM_CONFIG, "DM Config/IO"},
    {IDC_E7440_TO_DESC_S1, IDC_EBR_DESC_S1, "Region 1 Descriptor"},
};

// Each "->" opens its editor value-only: Cancel leaves the field, OK puts the composed value
// back as eight digits, nothing reaches the device, and a non-hex field opens nothing.
class BridgeEepromArrows : public BridgeEepromFrame {
protected:
    // N is deduced from the table, so a row added there is run without changing a count here.
    template <int N> void Run(const char* bus, int type, int window, const Arrow (&arrows)[N]) {
        UseBoard(bus, type);
        PickMenu(ID_SERIAL_EEPROM);
        HWND dlg = Window(window);
        ASSERT_NE(dlg, nullptr);
        for (const Arrow& a : arrows) {
            simlog::Clear();
            ::SetDlgItemTextA(dlg, a.edit, "0000ABCD");
            ASSERT_TRUE(SubEditor(dlg, a.button, a.title, IDCANCEL)) << a.title;
            EXPECT_EQ(Text(dlg, a.edit), "0000ABCD") << a.title;
            ::SetDlgItemTextA(dlg, a.edit, "0");
            // Zero has no bits that an editor could drop when composing its value, so one expected
            // text fits all rows. It also shows the padding: "0" comes back as eight digits.
            ASSERT_TRUE(SubEditor(dlg, a.button, a.title, IDOK)) << a.title;
            EXPECT_EQ(Text(dlg, a.edit), "00000000") << a.title;
            for (const auto& l : simlog::Lines())
                EXPECT_EQ(l.find("Write"), std::string::npos) << a.title << ": " << l;
            // A new recorder for each row, created after the two editor runs, so the count of 1
            // covers the refused click alone.
            guitest::MessageBoxRecorder boxes;
            ::SetDlgItemTextA(dlg, a.edit, "12G");
            // A plain Click is enough here: the bad digit G stops the command before an editor
            // opens, so there is no modal loop to answer.
            Click(dlg, a.button);
            ASSERT_EQ(boxes.calls.size(), 1u) << a.title;
            EXPECT_STREQ(boxes.calls[0].text, regwin::kNonHexMessage);
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, a.edit));
        }
    }
};

TEST_F(BridgeEepromArrows, The7420Editors) {
    Run(kBus7420, 0, WT_7420_EEPROM, k7420Arrows);
}

TEST_F(BridgeEepromArrows, The7440Editors) {
    Run(kBus7440, 1, WT_7440_EEPROM, k7440Arrows);
}

TEST_F(BridgeEepromFrame, The7440EndianEditorAndTheRemapCacheText) {
    UseBoard(kBus7440, 1);
    PickMenu(ID_SERIAL_EEPROM);
    HWND dlg = Window(WT_7440_EEPROM);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(dlg, IDC_EBR_ENDIAN), "FF12F8FF");
    const char* title = "Big/Little Endian - Local Miscellaneous Control - Serial EEPROM Write "
                        "Protected Address Boundary Registers";
    // The boundary is bits 16-23 of the field, so FF12F8FF shows 12. OK then composes FF12F8FF and
    // 00FFF7FF, which is 0012F0FF.
    ASSERT_TRUE(SubEditor(dlg, IDC_E7440_TO_ENDIAN, title, IDOK, IDC_EEM_BOUNDARY));
    EXPECT_EQ(s_probeText, "12");
    // Bits 11 and 24-31 are composed as 0, the rest comes back.
    EXPECT_EQ(Text(dlg, IDC_EBR_ENDIAN), "0012F0FF");
    ASSERT_TRUE(
        SubEditor(dlg, IDC_E7440_TO_DM_REMAP, "DM PCI Remap Register", IDCANCEL, IDC_DMR_LLOCK));
    EXPECT_EQ(s_probeText, regwin::kDmCacheEnableText);
}

TEST_F(BridgeEepromFrame, LoadAndSaveThroughTheFileDialogs) {
    UseBoard(kBus7420, 0);
    PickMenu(ID_SERIAL_EEPROM);
    HWND dlg = Window(WT_7420_EEPROM);
    ASSERT_NE(dlg, nullptr);
    const std::string dir = ::testing::TempDir();
    auto write = [&](const std::string& name, std::vector<uint8_t> bytes) {
        std::ofstream f(dir + name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    // Byte i is i * 7 + 1, cut to 8 bits. As 7 is odd, no value repeats within 256 bytes, so a
    // shifted or swapped byte in the saved 88 is noticed.
    std::vector<uint8_t> image(300);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7 + 1);
    write("e7420_long.eep", image);
    // One byte less than the 88 of an image, the largest file that must still be refused.
    write("e7420_short.eep", std::vector<uint8_t>(image.begin(), image.begin() + 87));
    std::string answer;
    int filter = 1;
    // The hook holds answer and filter by reference, so assigning them before a click decides what
    // the next dialog returns. It is removed further down, while both still exist.
    kfw::SetFileDialogHook([&](kfw::FileDialogCall& c) {
        c.path = answer;
        c.filterIndex = filter;
        return INT_PTR(IDOK);
    });
    guitest::MessageBoxRecorder boxes;
    const std::string shown = Text(dlg, IDC_EBR_MAILBOX0);
    answer = dir + "e7420_short.eep";
    Click(dlg, IDC_E7420_LOAD);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, EepromReadError(answer));
    // A refused file must leave the edits as they were.
    EXPECT_EQ(Text(dlg, IDC_EBR_MAILBOX0), shown);
    simlog::Clear();
    answer = dir + "e7420_long.eep";
    Click(dlg, IDC_E7420_LOAD);
    EXPECT_EQ(Text(dlg, IDC_EBR_DEVICE_ID), "0801"); // bytes 01 08: word 0 = 0801h
    EXPECT_TRUE(EepromCalls().empty());
    answer = dir + "e7420_out";
    filter = kEepromFilterBin;
    // Removes a file left by an earlier run, which could otherwise satisfy the comparison without
    // a save.
    std::remove((answer + ".bin").c_str());
    Click(dlg, IDC_E7420_SAVE);
    std::ifstream f(answer + ".bin", std::ios::binary);
    // The loaded file had 300 bytes, but only the image of 88 is kept and saved. The name was
    // given without an extension; the filter supplied ".bin".
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {}),
              std::vector<uint8_t>(image.begin(), image.begin() + kEepromSize7420));
    EXPECT_TRUE(EepromCalls().empty());

    // Once through the system's own save dialog: the name "image" with the .bin filter.
    kfw::SetFileDialogHook(nullptr);
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    const std::string target = std::string(temp) + "image";
    // The expected file name depends on the dialog appending ".bin", so the test stops if the path
    // already has a dot in it.
    ASSERT_EQ(target.find('.'), std::string::npos) << target;
    ::DeleteFileA((target + ".bin").c_str());
    // For SaveDialogTimer these carry the file name and the filter number, not a window title and
    // an answer.
    s_title = target;
    s_answer = kEepromFilterBin;
    s_seen = false;
    s_ticks = 0;
    ::SetTimer(nullptr, 0, 50, &SaveDialogTimer);
    Click(dlg, IDC_E7420_SAVE);
    EXPECT_TRUE(s_seen);
    {
        // The inner block closes the stream before the file is deleted; Windows would refuse to
        // delete it while it is open.
        std::ifstream g(target + ".bin", std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(g), {}),
                  std::vector<uint8_t>(image.begin(), image.begin() + kEepromSize7420));
    }
    ::DeleteFileA((target + ".bin").c_str());
}

} // namespace

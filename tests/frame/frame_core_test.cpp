// The frame's logic without windows: properties file layout, command flags, window registry,
// connection-mode texts, start-up texts and hot-link command lines.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "CommandState.h"
#include "ConnectionModeText.h"
#include "HotLinkCommand.h"
#include "PropertiesFile.h"
#include "SplashGate.h"
#include "StartupText.h"
#include "WindowRegistry.h"
#include "frame_ids.h"

namespace {

// ------------------------------------------------------------------------- properties file

PropertiesContent DefaultContent() {
    // The links pass through CHotLink because SetDefaultHotLinks fills that type, while the file
    // content keeps its own records with the menu flag as a single byte. The serial, font and
    // option members stay as PropertiesContent constructs them.
    PropertiesContent c;
    CHotLink links[kHotLinkCount];
    SetDefaultHotLinks(links);
    for (int i = 0; i < kHotLinkCount; ++i) {
        c.hotLinks[i].name = links[i].m_strName;
        c.hotLinks[i].commandLine = links[i].m_strCommandLine;
        c.hotLinks[i].inMenu = BYTE(links[i].m_bInMenu);
    }
    return c;
}

// The ID, bus and slot come from the caller; everything else describes a 7440 board. The entry
// made with ID 0x0730 therefore still carries CHIP_7440, so a test must not expect the chip type
// to follow the ID.
CDeviceProperties Device(uint32_t id, uint32_t bus, uint32_t slot) {
    CDeviceProperties d;
    d.m_dwDeviceId = id;
    d.m_dwVendorId = VEK_VENDOR_ID;
    d.m_dwBusNumber = bus;
    d.m_dwSlotNumber = slot;
    d.SetSerialNumber("Pci7440-0");
    d.m_nChipType = CHIP_7440;
    d.m_nEepromType = Eeprom93CS56;
    d.m_nFlashDevice = FLASH_AT49LV040;
    d.m_dwFlashBase = 0xFFF00000;
    d.m_nFlashAccess = FLASH_ACCESS_HOST;
    d.m_dwFlashSize = 0x80000;
    d.m_bIopHasCpu = 1;
    d.m_bBigEndian = 1;
    d.m_wRamImageFormat = IMAGE_COFF;
    d.m_wRomImageFormat = IMAGE_BINARY;
    d.m_nBoardType = BOARD_7440_TVB_860;
    return d;
}

// Every field set to a value of its own.
PropertiesContent FullContent() {
    PropertiesContent c;
    // Both options are the opposite of their defaults, 1 and 0, so a reader that skips them is
    // noticed.
    c.flashWarning = 0;
    c.showMonitorMessages = 1;
    for (int i = 0; i < kHotLinkCount; ++i) {
        c.hotLinks[i].name.Format("Link %d", i);
        // Each link gets its own number and argument, so a mixed-up order shows. Link 7 becomes
        // "C:\Tools\prog7.exe -n 49", the text the round-trip test looks for.
        c.hotLinks[i].commandLine.Format("C:\\Tools\\prog%d.exe -n %d", i, i * 7);
        // Yields 0, 1 and 2 in turn. The 2, as in link 5, proves that the byte is stored as it is
        // and not reduced to a yes or no.
        c.hotLinks[i].inMenu = BYTE(i % 3);
    }
    c.serial.nComPort = 3;
    c.serial.nBaudRate = 115200;
    c.serial.nDataBits = 7;
    c.serial.nParity = 1;
    // 1.5 has an exact binary form, so the round trip can compare it with plain equality.
    c.serial.fStopBits = 1.5f;
    c.serial.nFlowControl = 0;
    for (int i = 0; i < kStoredFontSize; ++i)
        c.font[i] = uint8_t(0x40 + i);
    // Fourteen characters and the terminator make 15 bytes. The rest of the face is zeroed because
    // a face comes back from the file with its last byte 0; leaving the 0x40 pattern there would
    // spoil the byte-exact comparison.
    std::memcpy(c.font + kFontFaceOffset, "Lucida Console\0", 15);
    std::memset(c.font + kFontFaceOffset + 15, 0, kFontFaceSize - 15);
    c.devices = {Device(0x0B04, 1, 4), Device(0x0730, 2, 9)};
    return c;
}

// An empty vector may hand over a null pointer along with size 0, which the parser has to accept
// and answer with PROPS_UNREADABLE.
PropertiesLoadResult Parse(const std::vector<uint8_t>& bytes, PropertiesContent* out) {
    return ParsePropertiesFile(bytes.data(), bytes.size(), out);
}

// Pins the file format to absolute offsets, so that a change made alike in reader and writer,
// which a round trip cannot see, fails here. The order is signature, three version bytes, two
// options, hot links, 24 serial bytes, 60 font bytes, then 72 bytes for each device.
TEST(PropertiesFile, DefaultLayoutOffsets) {
    PropertiesContent c = DefaultContent();
    c.devices = {Device(0x0B04, 1, 4)};
    std::vector<uint8_t> f = BuildPropertiesFile(c);
    const size_t h = 221; // header and the six demo links plus four blank ones
    // 221 + 24 + 60 + 72 = 377 bytes. This must be an assertion that stops the test, since the
    // indexes below would run past a shorter buffer.
    ASSERT_EQ(f.size(), h + 24 + 60 + 72);
    EXPECT_EQ(f[0], 'Z');
    EXPECT_EQ(f[1], 3);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 0);
    EXPECT_EQ(f[4], 1); // flash warning on by default
    EXPECT_EQ(f[5], 0);
    // First hot link: 14 "WinNT Probegen" 12 "Probegen.exe" 1
    EXPECT_EQ(f[6], 14);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&f[7]), 14), "WinNT Probegen");
    EXPECT_EQ(f[21], 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&f[22]), 12), "Probegen.exe");
    // A link takes a length byte and text for the name, the same for the command line, and the
    // menu byte: 1 + 14 + 1 + 12 + 1 = 29 bytes, from offset 6 to 34. The texts have no
    // terminator.
    EXPECT_EQ(f[34], 1);
    // Serial block at H: COM1, 38400.
    EXPECT_EQ(LoadLE32(&f[h]), 1u);
    EXPECT_EQ(LoadLE32(&f[h + 4]), 38400u);
    // The record at H + 84: device ID, vendor ID, bus, slot.
    EXPECT_EQ(LoadLE32(&f[305]), 0x0B04u);
    EXPECT_EQ(LoadLE32(&f[309]), VEK_VENDOR_ID);
    EXPECT_EQ(LoadLE32(&f[313]), 1u);
    EXPECT_EQ(LoadLE32(&f[317]), 4u);
    // The board type is the last 4 bytes of the 72-byte record, at 68 to 71, so this also checks
    // that no field before it changed size.
    EXPECT_EQ(LoadLE32(&f[305 + 68]), uint32_t(BOARD_7440_TVB_860));

    PropertiesContent empty;
    for (auto& l : empty.hotLinks)
        l.name = l.commandLine = "";
    // 6 header bytes, 10 links of 3 bytes each (two zero lengths and the menu byte), 24 serial and
    // 60 font bytes: 6 + 30 + 84 = 120.
    EXPECT_EQ(BuildPropertiesFile(empty).size(), 120u); // the smallest file
}

// Builds, parses and builds again. The field checks are needed beside the byte comparison: a field
// that the writer drops would give two equal files and still be lost.
TEST(PropertiesFile, RoundTripIsByteExact) {
    const std::vector<uint8_t> first = BuildPropertiesFile(FullContent());
    PropertiesContent back;
    ASSERT_EQ(Parse(first, &back), PROPS_OK);
    EXPECT_EQ(back.flashWarning, 0);
    EXPECT_EQ(back.showMonitorMessages, 1);
    EXPECT_EQ(back.hotLinks[7].commandLine, "C:\\Tools\\prog7.exe -n 49");
    EXPECT_EQ(back.hotLinks[5].inMenu, 2);
    EXPECT_EQ(back.serial.nBaudRate, 115200);
    EXPECT_EQ(back.serial.fStopBits, 1.5f);
    ASSERT_EQ(back.devices.size(), 2u);
    EXPECT_EQ(back.devices[1].m_dwDeviceId, 0x0730u);
    EXPECT_EQ(back.devices[1].m_dwSlotNumber, 9u);
    EXPECT_STREQ(back.devices[0].SerialNumber(), "Pci7440-0");
    EXPECT_EQ(BuildPropertiesFile(back), first);
}

TEST(PropertiesFile, RecordsAndTheShortRest) {
    PropertiesContent c = DefaultContent();
    std::vector<uint8_t> f = BuildPropertiesFile(c); // ends right after the font block
    PropertiesContent out;
    ASSERT_EQ(Parse(f, &out), PROPS_OK);
    EXPECT_TRUE(out.devices.empty());
    // The device count is not stored; it follows from the bytes left after the font block. Here
    // 100 / 72 gives one record, and the 28 bytes over are ignored instead of making the file
    // corrupt. A record of zeros counts as a device entry like any other.
    f.insert(f.end(), 100, 0); // one record of zeros and a 28-byte rest
    ASSERT_EQ(Parse(f, &out), PROPS_OK);
    ASSERT_EQ(out.devices.size(), 1u);
    EXPECT_EQ(out.devices[0].m_dwDeviceId, 0u);
    EXPECT_EQ(out.devices[0].m_dwFlags, 0u);
    EXPECT_TRUE(out.devices[0].m_strDescription.IsEmpty());
}

TEST(PropertiesFile, BrokenFilesAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> good = BuildPropertiesFile(FullContent());
    // Offset of the serial block, counted back from the end past two device records and the 84
    // bytes of serial and font data, because the length of the hot links depends on their texts.
    const size_t h = good.size() - 2 * 72 - 84;
    // Keeps the first n bytes. Cutting at h + 24 + 59, for example, leaves the font block one byte
    // short, the nearest miss there is.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    // Changes one byte of a good file, so the result can be put down to that byte alone. A wrong
    // signature is expected as PROPS_BAD_VERSION, not as PROPS_CORRUPT.
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> f = good;
        f[at] = v;
        return f;
    };
    // A valid file up to the end of the font block, followed by one zeroed record more than the
    // limit. Zeroed records are accepted in themselves, so the refusal can come from their number
    // alone.
    std::vector<uint8_t> tooMany = cut(h + 84);
    tooMany.resize(tooMany.size() + (kMaxDeviceRecords + 1) * 72);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PropertiesLoadResult result;
    } cases[] = {
        {"empty", {}, PROPS_UNREADABLE},
        {"signature only", cut(1), PROPS_CORRUPT},
        {"inside the version", cut(3), PROPS_CORRUPT},
        {"inside the options", cut(5), PROPS_CORRUPT},
        {"no hot links", cut(6), PROPS_CORRUPT},
        {"inside a hot-link name", cut(10), PROPS_CORRUPT},
        {"inside the serial block", cut(h + 23), PROPS_CORRUPT},
        {"inside the font block", cut(h + 24 + 59), PROPS_CORRUPT},
        {"wrong signature", with(0, 'Y'), PROPS_BAD_VERSION},
        {"version 2.0.1",
         [&] {
             // Turns the good file's version 3.1.0 into 2.0.1, byte by byte.
             std::vector<uint8_t> f = with(1, 2);
             f[2] = 0;
             f[3] = 1;
             return f;
         }(),
         PROPS_BAD_VERSION},
        {"version 3.0.0 reads in this layout", with(2, 0), PROPS_OK},
        {"version 9.1.7 reads in this layout",
         [&] {
             std::vector<uint8_t> f = with(1, 9);
             f[3] = 7;
             return f;
         }(),
         PROPS_OK},
        {"hot-link length past the end", with(6, 255), PROPS_CORRUPT},
        {"more records than a PCI system holds", tooMany, PROPS_CORRUPT},
    };
    for (const Case& k : cases) {
        // The target starts with values that differ from those in the file: the file has
        // flashWarning 0 and "Link 0", the target 1 and "untouched". A parser that writes into the
        // target as it reads would be caught, for instance, by the cut in the font block, which
        // comes after options and links have been read.
        PropertiesContent out = DefaultContent();
        out.hotLinks[0].name = "untouched";
        PropertiesLoadResult r = Parse(k.bytes, &out);
        EXPECT_EQ(r, k.result) << k.what;
        if (r != PROPS_OK) {
            EXPECT_EQ(out.hotLinks[0].name, "untouched") << k.what;
            EXPECT_EQ(out.flashWarning, 1) << k.what;
        }
    }
}

TEST(PropertiesFile, LongTextsAreCutConsistentlyAndFontFaceIsTerminated) {
    PropertiesContent c = DefaultContent();
    // A text length is one byte, so 255 characters is the most an entry can hold. The length and
    // the text must be cut alike: if the length said 255 but 300 characters followed, link 3 would
    // be read from the middle of the x's.
    c.hotLinks[2].commandLine = CString('x', 300);
    // Fills the whole face and leaves no room for a terminator. After the round trip the last byte
    // must be 0 and the one before it still 'A', so exactly one character is given up.
    for (int i = 0; i < kFontFaceSize; ++i)
        c.font[kFontFaceOffset + i] = 'A';
    std::vector<uint8_t> f = BuildPropertiesFile(c);
    PropertiesContent back;
    ASSERT_EQ(Parse(f, &back), PROPS_OK);
    EXPECT_EQ(back.hotLinks[2].commandLine, CString('x', 255));
    EXPECT_EQ(back.hotLinks[3].name, "Chained Transfer Demo"); // the next entry is intact
    EXPECT_EQ(back.font[kFontFaceOffset + kFontFaceSize - 1], 0);
    EXPECT_EQ(back.font[kFontFaceOffset + kFontFaceSize - 2], 'A');
}

// ---------------------------------------------------------------------------- command flags

struct FlagRow {
    // One row per connection mode: the state expected for each command, with regs standing for all
    // the register commands except the CPU one, which is on in serial mode alone.
    int mode;
    BOOL connect, select, download, reset, memory, properties, eeprom, regs, cpu;
};

TEST(CommandState, ModesSetTheFlagsOfTheTable) {
    const FlagRow rows[] = {
        {MODE_NONE, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        {MODE_PCI, 1, 1, 1, 1, 1, 1, 1, 1, 0},
        {MODE_SERIAL, 1, 0, 1, 1, 1, 0, 1, 1, 1},
    };
    for (const FlagRow& r : rows) {
        CCommandState s;
        s.SetCommandItems(r.mode);
        s.SetRegisterItems(r.mode);
        // Starting from 2, a Lookup that returns true without writing a state is noticed, as 2
        // matches neither 0 nor 1. EXPECT is used because ASSERT cannot return from a lambda that
        // yields a value.
        auto on = [&](UINT id) {
            BOOL e = 2;
            EXPECT_TRUE(s.Lookup(id, CHIP_7440, &e)) << id;
            return e;
        };
        EXPECT_EQ(on(ID_CONNECT), r.connect) << r.mode;
        EXPECT_EQ(on(ID_SELECT_DEVICE), r.select) << r.mode;
        EXPECT_EQ(on(ID_DOWNLOAD), r.download) << r.mode;
        EXPECT_EQ(on(ID_RESET_IOP), r.reset) << r.mode;
        EXPECT_EQ(on(ID_MEMORY), r.memory) << r.mode;
        EXPECT_EQ(on(ID_PROPERTIES), r.properties) << r.mode;
        EXPECT_EQ(on(ID_SERIAL_EEPROM), r.eeprom) << r.mode;
        // The chip looked up is a 7440, yet the 7420 and IOP 730 commands are expected on too: the
        // chip must be recognised but need not match the command.
        for (UINT id : {ID_7420_PCI_CONFIG, ID_7420_MSG_QUEUE, ID_7440_RUN_TIME, ID_7440_DMA,
                        ID_IOP730_LOCAL_CONFIG, ID_IOP730_RUN_TIME, ID_IOP730_MEM_CTRL})
            EXPECT_EQ(on(id), r.regs) << r.mode << " " << id;
        EXPECT_EQ(on(ID_IOP730_CPU), r.cpu) << r.mode;
    }
}

TEST(CommandState, ChipRulesAndCommandsWithoutAFlag) {
    CCommandState s;
    s.SetCommandItems(MODE_PCI);
    BOOL e = TRUE;
    // The mode is the same for both lookups, so the chip alone switches Download off for the 7460.
    ASSERT_TRUE(s.Lookup(ID_DOWNLOAD, CHIP_7460, &e));
    EXPECT_FALSE(e);
    ASSERT_TRUE(s.Lookup(ID_DOWNLOAD, CHIP_IOP730, &e));
    EXPECT_TRUE(e);
    // False means that the command has no flag here, not that it is disabled, and the caller has
    // to decide its state elsewhere. The casts give the list a single element type, which the loop
    // needs since 0xE101u is unsigned.
    for (UINT id : {UINT(ID_7460_PCI_CONFIG), UINT(ID_7460_RUN_TIME), UINT(ID_HOTLINKS), 0xE101u})
        EXPECT_FALSE(s.Lookup(id, CHIP_7460, &e)) << id;
    // Register commands wait for a recognised chip; the others do not.
    s.SetRegisterItems(MODE_SERIAL);
    // Serial mode is used because the CPU command is off in PCI mode and would fail the second
    // half, where a recognised chip must turn each of these on.
    for (UINT id : {ID_7420_PCI_CONFIG, ID_7440_DMA, ID_IOP730_MEM_CTRL, ID_IOP730_CPU}) {
        ASSERT_TRUE(s.Lookup(id, CHIP_UNKNOWN, &e));
        EXPECT_FALSE(e) << id;
        ASSERT_TRUE(s.Lookup(id, CHIP_7420, &e));
        EXPECT_TRUE(e) << id;
    }
    ASSERT_TRUE(s.Lookup(ID_RESET_IOP, CHIP_UNKNOWN, &e));
    EXPECT_TRUE(e);
    s.DisableAllCommands();
    // Looked up with a recognised chip, so the off state must come from the cleared flags and not
    // from the chip rule. Properties is cleared too, though it stays on even with no connection.
    for (UINT id : {ID_CONNECT, ID_PROPERTIES, ID_SERIAL_EEPROM, ID_7420_DMA}) {
        ASSERT_TRUE(s.Lookup(id, CHIP_7420, &e));
        EXPECT_FALSE(e) << id;
    }
}

// --------------------------------------------------------------------------- window registry

struct Registry {
    // A registry set up for PCI mode without a frame or windows. The commands member must be
    // declared before reg, which is constructed from it and changes its flags.
    CCommandState commands;
    CWindowRegistry reg{commands};
    ToolWindowSlot slots[WT_LAST + 1];
    int dummy[WT_LAST + 1];
    Registry() {
        // Binds the whole range, including numbers that no window uses. Slots are indexed directly
        // by type, which is why the arrays have WT_LAST + 1 elements.
        for (int t = WT_FIRST; t <= WT_LAST; ++t)
            reg.Bind(t, &slots[t]);
        commands.SetCommandItems(MODE_PCI);
        commands.SetRegisterItems(MODE_PCI);
    }
    // Follows the order of a real opening: a window is created if the slot is empty, then
    // AfterOpen adjusts the flags, also when the window was already there. The address of a dummy
    // int merely makes the slot non-null; it must not be used as a window.
    void Open(int type, OpenKind kind) {
        if (!reg.IsOpen(type)) reg.Slot(type)->m_pWindow = &dummy[type];
        reg.AfterOpen(type, kind, true);
    }
};

TEST(WindowRegistry, UnusedTypesHaveNoSlot) {
    Registry r;
    for (int t : {0, 4, 13, 31, -1})
        EXPECT_EQ(r.reg.Slot(t), nullptr) << t;
    int count = 0;
// Expands to one increment for each entry in the window list, so adding or removing a tool window
// means changing the expected 28.
#define COUNT_TYPE(type, cls, member) ++count;
    KELTRA_TOOL_WINDOWS(COUNT_TYPE)
#undef COUNT_TYPE
    EXPECT_EQ(count, 28);
    EXPECT_FALSE(r.reg.Closed(4, MODE_PCI));
    EXPECT_FALSE(r.reg.Closed(99, MODE_PCI));
}

TEST(WindowRegistry, SelectWindowLeavesOnlyItsOwnCommand) {
    Registry r;
    r.Open(WT_SELECT_DEVICE, OpenKind::Exclusive);
    const CCommandState& c = r.commands;
    EXPECT_TRUE(c.m_bSelectDevice);
    EXPECT_FALSE(c.m_bConnect || c.m_bDownload || c.m_bResetIop || c.m_bMemory || c.m_bProperties ||
                 c.m_bSerialEeprom || c.m_b7420Registers || c.m_b7440Registers ||
                 c.m_bIop730Registers || c.m_bIop730Cpu);
    // Closed is given the connection mode because the flags are worked out afresh from it when no
    // window remains open.
    EXPECT_TRUE(r.reg.Closed(WT_SELECT_DEVICE, MODE_PCI));
    EXPECT_TRUE(c.m_bConnect && c.m_bProperties && c.m_b7440Registers && c.m_bDownload);
}

TEST(WindowRegistry, CommandsComeBackWhenTheLastWindowCloses) {
    Registry r;
    r.commands.SetCommandItems(MODE_SERIAL);
    r.commands.SetRegisterItems(MODE_SERIAL);
    r.Open(WT_7440_PCI_CONFIG, OpenKind::Register);
    r.Open(WT_IOP730_CPU, OpenKind::Register);
    EXPECT_FALSE(r.commands.m_bConnect);
    EXPECT_TRUE(r.commands.m_b7440Registers); // register commands stay usable
    // Returns true although another window is still open: the result says that the type was
    // handled, not that the commands came back.
    EXPECT_TRUE(r.reg.Closed(WT_7440_PCI_CONFIG, MODE_SERIAL));
    EXPECT_FALSE(r.commands.m_bConnect); // the CPU window is still open
    EXPECT_TRUE(r.reg.Closed(WT_IOP730_CPU, MODE_SERIAL));
    EXPECT_TRUE(r.commands.m_bConnect);
    EXPECT_TRUE(r.commands.m_bIop730Cpu);
    // Select is off in serial mode. The fixture had begun in PCI mode, so this shows that the
    // flags follow the mode passed to Closed.
    EXPECT_FALSE(r.commands.m_bSelectDevice);
}

TEST(WindowRegistry, FailedCreationLeavesTheFlags) {
    Registry r;
    for (OpenKind kind : {OpenKind::Register, OpenKind::Exclusive}) {
        // The false says that no window was created. Disabling commands here would leave them off
        // for good, since there is no window whose closing could bring them back.
        r.reg.AfterOpen(WT_DOWNLOAD, kind, false);
        EXPECT_TRUE(r.commands.m_bConnect);
        EXPECT_TRUE(r.commands.m_b7420Registers);
    }
    // A second open of an open window brings it forward: same flags as the first time.
    r.Open(WT_DOWNLOAD, OpenKind::Exclusive);
    r.Open(WT_DOWNLOAD, OpenKind::Exclusive);
    EXPECT_TRUE(r.commands.m_bDownload);
    EXPECT_FALSE(r.commands.m_bSelectDevice);
    // One close is enough after two openings: openings are not counted, the slot is simply filled
    // or empty.
    EXPECT_TRUE(r.reg.Closed(WT_DOWNLOAD, MODE_PCI));
    EXPECT_FALSE(r.reg.AnyOpen());
}

// ----------------------------------------------------------------------------- mode texts

TEST(ConnectionModeText, TitlesButtonsAndPanes) {
    CDeviceProperties d = Device(0x0B04, 1, 4);
    d.MakeDescription();
    ConnectionModeText t;
    ASSERT_TRUE(GetConnectionModeText(MODE_NONE, d, &t));
    EXPECT_EQ(t.title, "Keltra - No device connected");
    EXPECT_STREQ(t.button, "Connect to IOP");
    EXPECT_STREQ(t.statusText, "Select an option");
    EXPECT_STREQ(t.modeText, "Communication Mode: None");
    EXPECT_FALSE(t.terminalEnabled);
    ASSERT_TRUE(GetConnectionModeText(MODE_PCI, d, &t));
    EXPECT_EQ(t.title,
              "PCI Mode - Device Selected: Bus 01, Slot 04, Device ID 0B04, Vendor ID 1E6B");
    EXPECT_STREQ(t.statusText, "Communicating through PCI Mode");
    EXPECT_STREQ(t.modeText, "Communication Mode: PCI");
    ASSERT_TRUE(GetConnectionModeText(MODE_SERIAL, d, &t));
    EXPECT_EQ(t.title, "Serial Mode - Connected to: Device ID: 0B04,  Vendor ID: 1E6B");
    EXPECT_STREQ(t.button, "Disconnect from IOP");
    EXPECT_STREQ(t.statusText, "Communicating through Serial Mode");
    EXPECT_STREQ(t.modeText, "Communication Mode: Serial");
    EXPECT_TRUE(t.terminalEnabled);
    // An unknown mode is refused through the return value.
    EXPECT_FALSE(GetConnectionModeText(3, d, &t));
}

TEST(ConnectionModeText, PropertiesFileName) {
    EXPECT_EQ(GetPropertiesFileName("C:\\Boards\\lab\\Keltra.vek"), "Keltra.vek");
    // A drive letter without a backslash also ends the path part, so the name starts after the
    // colon.
    EXPECT_EQ(GetPropertiesFileName("D:board.vek"), "board.vek");
    EXPECT_EQ(GetPropertiesFileName("Keltra.vek"), "Keltra.vek");
}

// ----------------------------------------------------------------------------- splash gate

TEST(SplashGate, ReportsOnceAfterBothTheSplashAndTheResults) {
    // Both strings have one character per event. In "srhh" the results arrive while the splash is
    // still up (0), the first hide posts the report (1), and the second must not post it again
    // (0).
    struct Step {
        const char* events; // s = shown, h = hidden (timer/key), r = results
        const char* posts;  // which event posts the report ('1') or not ('0')
    } cases[] = {
        {"shr", "001"},   // the timer fires early (a modal box during the scan)
        {"srh", "001"},   // the usual order
        {"srhh", "0010"}, // a key after the timer
        {"r", "1"},       // no splash window (no bitmap): at once
        {"srrh", "0001"},
    };
    for (const Step& c : cases) {
        CSplashGate g;
        std::string got;
        for (const char* e = c.events; *e; ++e) {
            bool post = false;
            if (*e == 's') g.Shown();
            if (*e == 'h') post = g.Hidden();
            if (*e == 'r') post = g.ResultsSet();
            got += post ? '1' : '0';
        }
        EXPECT_EQ(got, c.posts) << c.events;
    }
}

// --------------------------------------------------------------------------- start-up text

TEST(StartupText, NotesAndMissingEntries) {
    EXPECT_EQ(PropertiesLoadNote(PROPS_UNREADABLE, "Keltra.vek"),
              "Note: Unable to open the properties file \"Keltra.vek\".\n\nDefault configuration "
              "information will be used.\n");
    // Running out of memory is reported to the user in the same words as an unreadable file.
    EXPECT_EQ(PropertiesLoadNote(PROPS_NO_MEMORY, "Keltra.vek"),
              PropertiesLoadNote(PROPS_UNREADABLE, "Keltra.vek"));
    EXPECT_NE(PropertiesLoadNote(PROPS_BAD_VERSION, "K").Find("File version is incorrect."), -1);
    EXPECT_NE(PropertiesLoadNote(PROPS_CORRUPT, "K").Find("File is invalid or corrupt."), -1);
    EXPECT_TRUE(PropertiesLoadNote(PROPS_OK, "K").IsEmpty());
    // Missing entries are not a load failure; they get a message of their own, checked below.
    EXPECT_TRUE(PropertiesLoadNote(PROPS_MISSING_ENTRIES, "K").IsEmpty());

    CDevicePropertiesList found;
    CDeviceProperties a = Device(0x0B04, 1, 0x0A), b = Device(0x0730, 2, 3);
    // The flag marks b as already having an entry, so the message lists a alone. Slot 0x0A appears
    // as "0A" in capitals, while the IDs are in lower case.
    b.m_dwFlags = DPF_HAS_ENTRY;
    found.AddTail(a);
    found.AddTail(b);
    EXPECT_EQ(MissingEntriesMessage(found),
              "Note: The following PCI device(s) do not have entries in the\ndevice properties "
              "list.  Please add their configuration in the\nProperties Window.\n\n"
              "  - Device ID:  0b04 1e6b    [Bus: 01  Slot: 0A]\n\n");
    // The argument is true when no device was found, which selects the serial texts.
    const char *first, *second;
    SplashStartupLines(true, &first, &second);
    EXPECT_STREQ(first, "No VEK Devices Found...");
    EXPECT_STREQ(second, "Defaulting to Serial Mode");
    SplashStartupLines(false, &first, &second);
    EXPECT_STREQ(first, "PCI Driver Detected...");
    EXPECT_STREQ(second, "Defaulting to PCI Mode");
}

// ------------------------------------------------------------------------ hot-link commands

TEST(HotLinkCommand, ProgramIsFoundAndQuotedArgumentsStayAsTyped) {
    const std::set<std::string> files = {
        "C:\\Keltra\\Probegen.exe", "C:\\Program Files\\VEK\\tool.exe", "C:\\Windows\\notepad.exe",
        "C:\\Work\\Probegen.exe", "C:\\Keltra\\run"};
    // Looks in the set instead of on the disk, so the result does not depend on the machine. The
    // match is by exact case, unlike Windows file names.
    FileExists exists = [&](const CString& p) { return files.count(p.str()) > 0; };
    // One folder has a trailing backslash and one does not; both must join to a proper path.
    // C:\Work is absent, so its Probegen.exe must not be picked.
    const std::vector<CString> search = {"C:\\Keltra", "C:\\Windows\\"};
    // The cases cover adding .exe ("notepad"), a file without extension ("run"), and an unquoted
    // path with spaces, where the program name must reach past "C:\Program" to tool.exe. The
    // program comes back in quotes, while double spaces, quotes and %PATH% in the arguments stay
    // untouched.
    struct Case {
        const char* line;
        const char* app; // null: refused
        const char* commandLine;
    } cases[] = {
        {"Probegen.exe", "C:\\Keltra\\Probegen.exe", "\"C:\\Keltra\\Probegen.exe\""},
        {"notepad a.txt  b", "C:\\Windows\\notepad.exe", "\"C:\\Windows\\notepad.exe\" a.txt  b"},
        {"C:\\Program Files\\VEK\\tool.exe -x \"y z\"", "C:\\Program Files\\VEK\\tool.exe",
         "\"C:\\Program Files\\VEK\\tool.exe\" -x \"y z\""},
        {"\"C:\\Program Files\\VEK\\tool.exe\" %PATH%", "C:\\Program Files\\VEK\\tool.exe",
         "\"C:\\Program Files\\VEK\\tool.exe\" %PATH%"},
        {"run", "C:\\Keltra\\run", "\"C:\\Keltra\\run\""},
        {"Missing.exe", nullptr, nullptr},
        {"C:\\Program Files\\VEK\\other.exe", nullptr, nullptr},
        {"\"C:\\unterminated", nullptr, nullptr},
        {" ", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        HotLinkLaunch out;
        bool ok = ResolveHotLink(c.line, search, exists, &out);
        EXPECT_EQ(ok, c.app != nullptr) << c.line;
        // Tests c.app as well, so that a line wrongly accepted is reported above without comparing
        // against a null string.
        if (ok && c.app) {
            EXPECT_EQ(out.application, c.app) << c.line;
            EXPECT_EQ(out.commandLine, c.commandLine) << c.line;
        }
    }
}

} // namespace

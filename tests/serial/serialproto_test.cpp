// The monitor protocol without a port: frames, hex text, identification, offsets, line
// settings, the reader's sorting, the command exchanges and the operations over a scripted
// monitor with a virtual clock.
#include <gtest/gtest.h>

#include "FakeMonitorLink.h"
#include "SettingsRows.h"

using namespace serialproto;
using fakelink::FakeMonitorLink;
using fakelink::MonitorModel;

// A frame is "~p", the command letter, its arguments and a CR, with no length or checksum. An
// empty argument text adds nothing, so '@' gives just "~p@" and the CR.
TEST(MonitorFrames, FramesAddressesAndHexReplies) {
    EXPECT_EQ(BuildFrame('@', ""), "~p@\r");
    EXPECT_EQ(BuildFrame('I', "a00000d8 aaaabcde"), "~pIa00000d8 aaaabcde\r");
    // With a high half of 0 the address is printed without leading zeros, so 0x300 becomes "300".
    // Once the high half is not 0, the low half is padded to eight digits: 1 and 0x300 give
    // "100000300". Unpadded it would read "1300", a different address.
    EXPECT_EQ(FormatAddress(0xa0000300u, 0), "a0000300");
    EXPECT_EQ(FormatAddress(0x300u, 0), "300");
    EXPECT_EQ(FormatAddress(0x00000300u, 1), "100000300");
    // The one-argument form takes the whole 64-bit address. The shift binds tighter than the OR,
    // so 0xab lands above bit 31 and comes out as the leading "ab".
    EXPECT_EQ(FormatAddress(0x12345678ull | 0xabull << 32), "ab12345678");

    // Leading blanks are skipped and parsing stops at the first character that is no hex digit, so
    // "7fX9" gives 0x7f. Text without any digit gives 0. Too large a value is held at 0xffffffff,
    // and the limit is on the value, not on the digit count: fourteen characters with leading
    // zeros still give 0x12.
    struct Case {
        const char* text;
        DWORD value;
    } cases[] = {{"1a2B", 0x1a2b},
                 {"  ff", 0xff},
                 {"zz", 0},
                 {"", 0},
                 {"7fX9", 0x7f},
                 {"ffffffff", 0xffffffffu},
                 {"123456789", 0xffffffffu},
                 {"00000000000012", 0x12}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexValue(c.text), c.value) << c.text;
}

TEST(MonitorIdentification, FieldsKeywordsAndMissingFields) {
    // Fifteen fields separated by blanks, taken strictly by position; the members named dwIdValue9
    // to dwIdValue15 carry the field's position counted from 1. Numbers are read as hex without a
    // prefix, so the chip field "7440" is 0x7440.
    MonitorIdentity id = ParseIdentification(
        "03000000 a0000000 0 7440 480 Eeprom93CS56 AM29F40 fff00000 9 a0100000 2 c a0200000 e f");
    EXPECT_EQ(id.dwProtocolVersion, 0x03000000u);
    EXPECT_EQ(id.dwRegisterBase, 0xa0000000u);
    EXPECT_EQ(id.dwRegisterBaseHigh, 0u);
    EXPECT_EQ(id.wChipId, 0x7440);
    // The fifth field, 0x480, is a bit mask, here with two capabilities set. The EEPROM operations
    // further down test such a bit before they send anything.
    EXPECT_EQ(id.wCapabilities, CAP_LOCAL_EEPROM | CAP_SERIAL_FLASH);
    EXPECT_EQ(id.byEepromType, Eeprom93CS56);
    // The monitor's word is "AM29F40", without the second 0 of the enumerator's name. The keyword
    // table below checks that "AM29F040" is not accepted in its place.
    EXPECT_EQ(id.byFlashDevice, FLASH_AM29F040);
    EXPECT_EQ(id.dwMonitorFlashBase, 0xfff00000u);
    EXPECT_EQ(id.dwIdValue9, 9u);
    EXPECT_EQ(id.dwEepromBuffer, 0xa0100000u);
    EXPECT_EQ(id.dwEepromBufferHigh, 2u);
    EXPECT_EQ(id.dwIdValue12, 0xcu);
    EXPECT_EQ(id.dwFlashBuffer, 0xa0200000u);
    EXPECT_EQ(id.dwIdValue14, 0xeu);
    EXPECT_EQ(id.dwIdValue15, 0xfu);

    // Five fields: every later field reads the fifth field's text again.
    id = ParseIdentification("02050000 b0000000 0 730 80");
    EXPECT_EQ(id.wChipId, 0x730);
    // The repeated text "80" is no EEPROM keyword, so the type ends as unsupported, while the
    // numeric fields after it take the same text as 0x80.
    EXPECT_EQ(id.byEepromType, EepromUnsupported);
    EXPECT_EQ(id.dwMonitorFlashBase, 0x80u);
    EXPECT_EQ(id.dwIdValue15, 0x80u);

    // Keywords match exactly, letter case included. Each word goes through both lookups, so a row
    // also checks that an EEPROM word is not taken for a flash device and the other way round.
    struct Kw {
        const char* word;
        BYTE eeprom;
        BYTE flash;
    } kws[] = {{"Eeprom93CS46", Eeprom93CS46, FLASH_UNSUPPORTED},
               {"Eeprom93CS66", Eeprom93CS66, FLASH_UNSUPPORTED},
               {"EepromX24012", EepromX24012, FLASH_UNSUPPORTED},
               {"EepromX24022", EepromX24022, FLASH_UNSUPPORTED},
               {"EepromX24042", EepromX24042, FLASH_UNSUPPORTED},
               {"EepromX24162", EepromX24162, FLASH_UNSUPPORTED},
               {"eeprom93CS46", EepromUnsupported, FLASH_UNSUPPORTED},
               {"EEPROMX24162", EepromUnsupported, FLASH_UNSUPPORTED},
               {"AM29LV040B", EepromUnsupported, FLASH_AM29LV040B},
               {"AT49LV040", EepromUnsupported, FLASH_AT49LV040},
               {"MBM29LV160", EepromUnsupported, FLASH_MBM29LV160},
               {"AM29F040", EepromUnsupported, FLASH_UNSUPPORTED},
               {"am29f40", EepromUnsupported, FLASH_UNSUPPORTED}};
    for (const auto& k : kws) {
        EXPECT_EQ(EepromTypeFromKeyword(k.word), k.eeprom) << k.word;
        EXPECT_EQ(FlashDeviceFromKeyword(k.word), k.flash) << k.word;
    }
}

TEST(MonitorIdentification, VersionQuestions) {
    // The question starts between 0x030000FF and 0x03000100: a difference in the lowest byte alone
    // does not raise it.
    EXPECT_FALSE(VersionNeedsQuestion(0x02050000));
    EXPECT_FALSE(VersionNeedsQuestion(0x030000FF));
    EXPECT_TRUE(VersionNeedsQuestion(0x03000100));
    // The version is shown as the top byte, a point and the byte worth 0x100 as two digits, so
    // 0x03000100 reads "3.01". The line break is part of the text searched for.
    EXPECT_NE(VersionQuestionText(0x03000100).str().find("is is reporting\nversion 3.01 and"),
              std::string::npos);
    // The 64-bit flags sit in the lowest byte, which is why they can be set without raising the
    // version question.
    EXPECT_FALSE(VersionHas64BitFlags(0x03000000));
    EXPECT_TRUE(VersionHas64BitFlags(0x03000040));
    // Bit 0x40 stands for 64-bit addressing and bit 0x80 for 64-bit data. The text names both
    // widths, so with 0x40 alone the data line still appears, as 32-bit.
    EXPECT_EQ(Capability64QuestionText(0x03000040),
              "WARNING:  This version of Keltra has not been tested with\n"
              "64-bit capable devices and may not work correctly. The connected\n"
              "IOP is is reporting the following:\n\n"
              "\t- 64-bit addressing capability\n\t- 32-bit data capability\n"
              "\nAre you sure you want to continue?");
    EXPECT_NE(Capability64QuestionText(0x80).str().find("32-bit addressing capability\n\t- 64-bit "
                                                        "data"),
              std::string::npos);
}

// The same offset leads to different addresses for registers and configuration space, and the rule
// depends on the chip. On the 7420 registers start at base + 0x80, but 0x78 and 0x7c go to 0xc0
// and 0xc4 instead of 0xf8 and 0xfc, while configuration offsets are used as they are.
TEST(MonitorOffsets, RegisterAndConfigurationAddresses) {
    const uint64_t b = 0xa0000000;
    struct Case {
        WORD chip;
        DWORD offset;
        uint64_t reg, cfg;
    } cases[] = {
        {kChipId7420, 0x48, b + 0xc8, b + 0x48},      {kChipId7420, 0x78, b + 0xc0, b + 0x78},
        {kChipId7420, 0x7c, b + 0xc4, b + 0x7c},      {kChipId7420, 0x00, b + 0x80, b + 0x00},
        {kChipId7420, 0x40, b + 0xc0, b + 0x40},      {kChipId7440, 0x40, b + 0xc0, b + 0x180},
        {kChipId7440, 0x50, b + 0xd0, b + 0x190},     {kChipId7440, 0x54, b + 0xd4, b + 0x54},
        {kChipId7440, 0x3c, b + 0xbc, b + 0x3c},      {kChipIdIop730, 0x04, b + 0x04, b + 0x304},
        {kChipIdIop730, 0x304, b + 0x304, b + 0x304}, {kChipIdIop730, 0x78, b + 0x78, b + 0x378},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegisterAddress(c.chip, b, c.offset), c.reg)
            << std::hex << c.chip << " " << c.offset;
        EXPECT_EQ(PciConfigAddress(c.chip, b, c.offset), c.cfg)
            << std::hex << c.chip << " " << c.offset;
    }
    // The sum is made in 64 bits, so a base above 4 GB keeps its high half: 0x10 + 0x80 gives 0x90
    // on top of it.
    EXPECT_EQ(RegisterAddress(kChipId7420, 1ull << 32, 0x10), (1ull << 32) + 0x90);
}

// Values that cannot be used are replaced, not refused: ports 7 and 0 become 1, 4800 baud becomes
// 38400, an unknown parity becomes none and an odd stop-bit count such as 1.2 becomes one. Data
// bits come out as 8 whatever was asked.
TEST(PortSettings, Mapping) {
    struct Case {
        int port;
        DWORD baud;
        int dataBits, parity;
        float stop;
        int nPort;
        DWORD baudOut;
        BYTE parityOut, stopOut;
        DWORD multiplier;
    } cases[] = {
        {7, 4800, 7, 2, 1.0f, 1, 38400, kNoParity, kOneStopBit, 0},
        {0, 9600, 8, 0, 1.5f, 1, 9600, kEvenParity, kOne5StopBits, 2},
        {4, 19200, 8, 1, 2.0f, 4, 19200, kOddParity, kTwoStopBits, 1},
        {3, 57600, 5, 5, 3.0f, 3, 57600, kNoParity, kOneStopBit, 0},
        {2, 115200, 8, -1, 1.2f, 2, 115200, kNoParity, kOneStopBit, 0},
    };
    for (const auto& c : cases) {
        // The last argument is 2 in each row. With it the write multiplier is 2 at 9600 baud, 1 at
        // 19200 and 0 at the faster rates; the 4800 row gives 0 because it runs at 38400.
        PortConfig p = MapPortSettings(c.port, c.baud, c.dataBits, c.parity, c.stop, 2);
        EXPECT_EQ(p.nPort, c.nPort);
        EXPECT_EQ(p.dwBaudRate, c.baudOut);
        EXPECT_EQ(p.byDataBits, 8);
        EXPECT_EQ(p.byParity, c.parityOut);
        EXPECT_EQ(p.byStopBits, c.stopOut);
        EXPECT_EQ(p.dwWriteMultiplier, c.multiplier);
    }
}

TEST(ReaderSorting, RepliesTerminalTextAndControls) {
    // One sorter is used through the whole test because it carries an unfinished reply from one
    // Feed to the next. The outputs are separate, so each check sees what a single chunk produced.
    ReaderSorter s;
    ReaderOutput o1, o2;
    // Text before the SOH goes to the terminal; the CR comes in the next read.
    s.Feed("ab\x01"
           "12",
           5, READER_REPLY, false, o1);
    EXPECT_EQ(o1.terminal, "ab");
    // An unfinished reply is not handed out in parts: "12" is held back until the CR arrives.
    EXPECT_TRUE(o1.reply.empty());
    s.Feed("34\rcd", 5, READER_REPLY, false, o2);
    // The reply keeps its SOH and CR. The literal is split because a \x escape takes in all hex
    // digits that follow it, so "\x011234" would not be SOH and four digits.
    EXPECT_EQ(o2.reply, "\x01"
                        "1234\r");
    EXPECT_EQ(o2.terminal, "cd");

    // With the protocol-message option the reply is shown too.
    ReaderOutput o3;
    s.Feed("x\x01"
           "5\ry",
           5, READER_REPLY, true, o3);
    EXPECT_EQ(o3.reply, "\x01"
                        "5\r");
    EXPECT_EQ(o3.terminal, "x\x01"
                           "5\ry");

    // Terminal mode keeps everything as text; XModem mode shows nothing.
    ReaderOutput o4;
    s.Feed("\x01hi\r", 4, READER_TERMINAL, false, o4);
    // In terminal mode an SOH opens no reply, so the framing bytes reach the terminal unchanged.
    EXPECT_EQ(o4.terminal, "\x01hi\r");
    EXPECT_TRUE(o4.reply.empty());

    // A chunk yields one control byte at most, chosen by rank and not by position: NAK beats ACK
    // in either order, and ACK beats CAN. Other bytes give 0. The last row passes a length of 1,
    // since the constructor without it would stop at the NUL and make an empty chunk.
    struct X {
        std::string chunk;
        char control;
    } xs[] = {{"\x06\x15", kNak}, {"\x15\x06", kNak}, {"a\x06\x18", kAck},
              {"\x18", kCan},     {"abc", 0},         {std::string("\0", 1), 0}};
    for (const auto& x : xs) {
        ReaderOutput o;
        s.Feed(x.chunk.data(), x.chunk.size(), READER_XMODEM, false, o);
        EXPECT_EQ(o.control, x.control);
        EXPECT_TRUE(o.terminal.empty());
    }
}

TEST(ReaderSorting, OverlongReplyIsDroppedAndResetForgetsAPartialOne) {
    ReaderSorter s;
    ReaderOutput o;
    // An SOH followed by more than kMaxReply characters and no CR. Without a limit the sorter
    // would stay inside this reply and swallow whatever came after it.
    std::string junk = "\x01" + std::string(ReaderSorter::kMaxReply + 10, 'z');
    s.Feed(junk.data(), junk.size(), READER_REPLY, false, o);
    EXPECT_FALSE(s.InReply());
    ReaderOutput o2;
    // Dropping the long reply leaves the sorter ready for the next SOH; none of the z characters
    // show up in the new reply.
    s.Feed("\x01ok\r", 4, READER_REPLY, false, o2);
    EXPECT_EQ(o2.reply, "\x01ok\r");

    ReaderOutput o3, o4;
    s.Feed("\x01stale", 6, READER_REPLY, false, o3);
    // ResetReply forgets the bytes held since the SOH. The next reply must then be "fresh" alone,
    // with nothing of "stale" in front.
    s.ResetReply();
    s.Feed("\x01"
           "fresh\r",
           7, READER_REPLY, false, o4);
    EXPECT_EQ(o4.reply, "\x01"
                        "fresh\r");
}

// Runs the session's real command code against a model that answers its frames. The identity is
// set directly from the model's text, so no identification command is sent and each test begins
// with an empty command list.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.Attach(link);
        link.SetIdentity(ParseIdentification(model.identification.c_str()));
    }
    // Changes both sides together: the session picks addresses by the identity it holds, while
    // IdentifyMonitor gets the model's text. It sends nothing and leaves earlier entries in the
    // command list.
    void Use(const char* ident) {
        model.identification = ident;
        link.SetIdentity(ParseIdentification(ident));
    }
    // Returns a copy. Two iterators for one range must therefore come from one stored copy, not
    // from two calls.
    std::vector<std::string> Commands() const { return model.commands; }
    FakeMonitorLink link;
    MonitorModel model;
};

TEST_F(SessionTest, TransactRetriesAndGivesUp) {
    CString reply;
    // dropReplies is used up by one for each command the model leaves unanswered. With 1, the
    // first "i100" is lost and the second is answered; 3 is enough to use up the three tries of
    // one command.
    model.dropReplies = 1;
    model.memory[0x100] = 0xabc;
    DWORD v = 0;
    ASSERT_TRUE(link.MemoryRead(0, 0x100, &v, 4));
    EXPECT_EQ(v, 0xabcu);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"i100", "i100"}));
    // The input is purged once for the whole command, not again before the retry.
    EXPECT_EQ(link.purges, 1);
    EXPECT_EQ(link.Mode(), READER_TERMINAL);

    // Three lost replies: about 1.9 s, FALSE, the caller's value kept.
    model.commands.clear();
    model.dropReplies = 3;
    const uint64_t t0 = link.now;
    v = 0x55;
    EXPECT_FALSE(link.MemoryRead(0, 0x100, &v, 4));
    // The output is written on success only, so a caller can still see its own value after a
    // failure.
    EXPECT_EQ(v, 0x55u);
    EXPECT_EQ(link.now - t0, 1900u);
    EXPECT_EQ(Commands().size(), 3u);
    EXPECT_TRUE(link.boxes.empty());
    EXPECT_EQ(link.Mode(), READER_TERMINAL);

    // The EEPROM read's 500 ms delay comes before each wait.
    model.dropReplies = 3;
    const uint64_t t1 = link.now;
    EXPECT_FALSE(link.Transact('k', "58", reply, 500));
    // The delay counts once per try: 1900 ms as above plus 3 times 500 ms is 3400 ms.
    EXPECT_EQ(link.now - t1, 3400u);
}

TEST_F(SessionTest, ReplyWithoutSohFailsAndALateReplyIsNotTheNextAnswer) {
    // Setting link.peer replaces the model as the far end, so the command list stands still until
    // the model is attached again.
    CString reply;
    // The monitor answers, but without SOH: its text goes to the terminal, the command fails.
    link.peer = [&](const std::string& bytes) {
        if (bytes == "~pi4\r") link.Send("x12\r", 2);
    };
    EXPECT_FALSE(link.Transact('i', "4", reply, 0));
    // The text shows up three times because the command was sent three times and each try got the
    // same answer.
    EXPECT_EQ(link.terminal, "x12\rx12\rx12\r");

    // A reply completed as the failed command ends belongs to no one.
    model.Attach(link);
    model.memory[0xc] = 0x2222;
    model.dropReplies = 3;
    // The stale reply carries 1111 and the memory holds 2222, so the value read afterwards tells
    // which reply was taken.
    link.raceBeforeTerminal = "\x01"
                              "1111\r";
    EXPECT_FALSE(link.Transact('i', "8", reply, 0));
    DWORD v = 0;
    ASSERT_TRUE(link.MemoryRead(0, 0xc, &v, 4));
    EXPECT_EQ(v, 0x2222u);

    // A partial reply (SOH without CR) left by a failed command is not glued to the next one.
    link.peer = [&](const std::string& bytes) {
        // Each try leaves an SOH and "99" without a CR. If they were kept, the digits of the next
        // answer would be joined to them and the value would no longer be 0x2222.
        if (bytes == "~pi10\r")
            link.Send("\x01"
                      "99",
                      2);
    };
    EXPECT_FALSE(link.Transact('i', "10", reply, 0));
    model.Attach(link);
    v = 0;
    ASSERT_TRUE(link.MemoryRead(0, 0xc, &v, 4));
    EXPECT_EQ(v, 0x2222u);

    // A reply that comes late, during the pause before the retry, still answers the command.
    model.commands.clear();
    model.replyDelay = 600;
    ASSERT_TRUE(link.MemoryRead(0, 0xc, &v, 4));
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(SessionTest, ReadAndWriteFramesByWidth) {
    model.memory[0xa0000010] = 0x12;
    model.memory[0xa0000011] = 0x34;
    BYTE bytes[2] = {0, 0};
    ASSERT_TRUE(link.ReadData(0xa0000010, 0, 2, bytes, 1));
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    WORD words[1];
    model.memory[0x300000020ull] = 0xbeef;
    // ReadData and WriteData take the low address first and the high half second, so 0x20 and 3
    // mean 300000020. MemoryRead and MemoryWrite have the low address as their second argument;
    // mixing them up still compiles.
    ASSERT_TRUE(link.ReadData(0x20, 3, 1, words, 2));
    EXPECT_EQ(words[0], 0xbeef);
    // Starts with all bits set: reading one byte must store the full DWORD, 0x7f, and not leave
    // 0xffffff7f.
    DWORD v = 0xffffffff;
    model.memory[0x40] = 0x7f;
    ASSERT_TRUE(link.MemoryRead(0, 0x40, &v, 1));
    EXPECT_EQ(v, 0x7fu);

    ASSERT_TRUE(link.MemoryWrite(0, 0x50, 0xab, 1));
    ASSERT_TRUE(link.MemoryWrite(0, 0x52, 0x1234, 2));
    ASSERT_TRUE(link.MemoryWrite(0, 0x54, 0xdeadbeef, 4));
    DWORD pair[2] = {1, 0x20};
    ASSERT_TRUE(link.WriteData(0x10, 1, 2, pair, 4));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"ga0000010", "ga0000011", "h300000020", "g40",
                                                    "G50 ab", "H52 1234", "I54 deadbeef",
                                                    "I100000010 1", "I100000014 20"}));

    // A read fails at its first unanswered item; earlier items stay stored.
    model.commands.clear();
    DWORD two[2] = {0, 0};
    model.memory[0x60] = 6;
    // The hook sees each command before the model answers. An empty string means the normal
    // answer, so here it serves only to lose the replies to "i64", on each of its tries.
    model.custom = [&](const std::string& c) {
        if (c == "i64") model.dropReplies = 3;
        return std::string();
    };
    EXPECT_FALSE(link.MemoryReadBlock(0, 0x60, 2, two, 4));
    EXPECT_EQ(two[0], 6u);
    EXPECT_EQ(two[1], 0u);

    // The monitor's "@" (and any reply without a hex digit) is no value: the read fails and
    // leaves the caller's value.
    const char* const noValues[] = {"@", "zz", " "};
    for (const char* text : noValues) {
        model.custom = [&](const std::string& c) { return c == "i70" ? std::string(text) : ""; };
        v = 0x77;
        EXPECT_FALSE(link.MemoryRead(0, 0x70, &v, 4)) << text;
        EXPECT_EQ(v, 0x77u) << text;
        DWORD reg = 0x77;
        EXPECT_FALSE(link.ReadData(0x70, 0, 1, &reg, 4)) << text;
        EXPECT_EQ(reg, 0x77u) << text;
    }
    // Here a digit follows the blank, so this is a value: parsing skips the blank and stops at the
    // x, which gives 5.
    model.custom = [](const std::string& c) { return c == "i74" ? std::string(" 5x") : ""; };
    ASSERT_TRUE(link.MemoryRead(0, 0x74, &v, 4));
    EXPECT_EQ(v, 5u);
    model.custom = nullptr;

    // Writes on a closed link fail.
    link.open = false;
    EXPECT_FALSE(link.RegisterWrite(0, 0x10, 1));
    EXPECT_FALSE(link.ResetIop(0, FALSE));
}

TEST_F(SessionTest, OperationsMapOffsetsPerChip) {
    Use("03000000 a0000000 0 7420 80 Eeprom93CS46 AM29F40 0 0 0 0 0 0 0 0");
    DWORD v;
    link.RegisterRead(0, 0x48, &v);
    link.RegisterRead(0, 0x7c, &v);
    link.RegisterWrite(0, 0x78, 5);
    link.PciConfigRead(0, 0, 0x04, &v);
    DWORD w = 9;
    link.PciConfigWrite(0, 0, 0x44, &w);
    // The 7420 rules in use: register 0x48 goes to c8, and 0x7c and 0x78 go to c4 and c0, while
    // configuration offsets 0x04 and 0x44 are added to the base unchanged. Written values follow
    // in hex.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"ia00000c8", "ia00000c4", "Ia00000c0 5",
                                                    "ia0000004", "Ia0000044 9"}));

    // A read-all over 70h..83h maps 78h and 7Ch like single reads.
    model.commands.clear();
    DWORD regs[5];
    // The length is in bytes: 20 bytes are five registers, 70h to 80h. Each offset is mapped by
    // itself, so the addresses do not rise steadily; f4 is followed by c0.
    ASSERT_TRUE(link.RegisterReadAll(0, 0x70, 20, regs));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"ia00000f0", "ia00000f4", "ia00000c0",
                                                    "ia00000c4", "ia0000100"}));

    model.commands.clear();
    Use("03000000 a0000000 0 7440 80 Eeprom93CS46 AM29F40 0 0 0 0 0 0 0 0");
    // The 7440 has 21 configuration registers here: sixteen from 0x00 to 0x3c, then five from 0x40
    // to 0x50. The buffer must have room for all of them, as the call takes no size.
    DWORD cfg[21];
    ASSERT_TRUE(link.PciConfigReadAll(0, 0, cfg));
    ASSERT_EQ(Commands().size(), 21u);
    EXPECT_EQ(Commands()[15], "ia000003c");
    // Entry 16 is offset 0x40, the first that moves up: 0x40 + 0x140 = 0x180. The last, 0x50,
    // becomes 0x190.
    EXPECT_EQ(Commands()[16], "ia0000180");
    EXPECT_EQ(Commands()[20], "ia0000190");
    model.commands.clear();
    link.PciConfigRead(0, 0, 0x4c, &v);
    EXPECT_EQ(Commands(), std::vector<std::string>{"ia000018c"});
    // CPU registers only on the IOP 730: nothing is sent.
    model.commands.clear();
    EXPECT_FALSE(link.CpuRegisterRead(3, &v));
    EXPECT_FALSE(link.CpuRegisterWrite(3, 1));
    EXPECT_TRUE(Commands().empty());

    Use("03000000 b0000000 1 730 80 Eeprom93CS46 AM29F40 0 0 0 0 0 0 0 0");
    // The model keeps CPU registers in the same map as memory, from 0x1000000000 on, so that
    // register 7 cannot clash with an address a test uses.
    model.memory[0x1000000000ull + 7] = 0x1234;
    ASSERT_TRUE(link.CpuRegisterRead(7, &v));
    EXPECT_EQ(v, 0x1234u);
    ASSERT_TRUE(link.CpuRegisterWrite(0x1f, 0xabc));
    link.PciConfigRead(0, 0, 0x04, &v);
    link.PciConfigRead(0, 0, 0x304, &v);
    link.RegisterRead(0, 0x78, &v);
    // The IOP 730 reads 24 configuration registers, more than the 7440, from 0x300 to 0x300 + 23 *
    // 4 = 0x35c.
    DWORD iopCfg[24];
    ASSERT_TRUE(link.PciConfigReadAll(0, 0, iopCfg));
    auto c = Commands();
    // Five single commands come first, then the 24 of the read-all. The base's high half is 1,
    // hence the 1 in front of b0000000 in the addresses.
    ASSERT_EQ(c.size(), 5u + 24u);
    EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 6),
              (std::vector<std::string>{"z7", "Z1f abc", "i1b0000304", "i1b0000304", "i1b0000078",
                                        "i1b0000300"}));
    EXPECT_EQ(c.back(), "i1b000035c");
    // An index the monitor refuses ("@"): the failure message, the value kept.
    model.custom = [](const std::string& cmd) { return cmd == "z50" ? std::string("@") : ""; };
    v = 0x1234;
    EXPECT_FALSE(link.CpuRegisterRead(0x50, &v));
    EXPECT_EQ(v, 0x1234u);
    ASSERT_EQ(link.boxes.size(), 1u);
    EXPECT_EQ(link.boxes[0].text, "Error: Unable to Read IOP730 CPU Registers");
    link.boxes.clear();
    model.custom = nullptr;

    Use("03000000 b0000000 0 7460 80 Eeprom93CS46 AM29F40 0 0 0 0 0 0 0 0");
    // 7460 is no known chip, so there is no offset rule to apply and both block reads return
    // FALSE.
    EXPECT_FALSE(link.RegisterReadAll(0, 0, 8, regs));
    EXPECT_FALSE(link.PciConfigReadAll(0, 0, cfg));

    // A silent monitor: the reads report the failure.
    Use("03000000 a0000000 0 7420 80 Eeprom93CS46 AM29F40 0 0 0 0 0 0 0 0");
    // Large enough to outlast the retries of both reads, so neither gets an answer.
    model.dropReplies = 1000;
    EXPECT_FALSE(link.RegisterRead(0, 0, &v));
    EXPECT_FALSE(link.PciConfigRead(0, 0, 0, &v));
}

TEST_F(SessionTest, EepromThroughTheMonitorBuffer) {
    Use("03000000 a0000000 0 7420 0 Eeprom93CS46 AM29F40 0 0 a0100000 0 0 0 0 0");
    DWORD image[4] = {1, 2, 3, 4};
    // Without the capability bit both operations stop before sending anything. Their messages
    // differ, so the checks below also tell the read's box from the write's.
    EXPECT_FALSE(link.SerialEepromRead(0, 0, image, 16));
    EXPECT_FALSE(link.SerialEepromWrite(0, 0, image, 16));
    ASSERT_EQ(link.boxes.size(), 2u);
    EXPECT_EQ(link.boxes[0].text, "ERROR: IOP does not support local EEPROM access.");
    EXPECT_EQ(link.boxes[1].text, "ERROR: Board does not support local EEPROM access.");
    EXPECT_TRUE(Commands().empty());

    link.boxes.clear();
    Use("03000000 a0000000 0 7420 80 Eeprom93CS46 AM29F40 0 0 a0100000 0 0 0 0 0");
    // A write first fills the monitor's buffer, whose address comes from the identification, then
    // sends K with the byte count in hex (16 is "10"). K has to come last, because it stores what
    // the buffer holds at that moment.
    ASSERT_TRUE(link.SerialEepromWrite(0, 0, image, 16));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"Ia0100000 1", "Ia0100004 2", "Ia0100008 3",
                                                    "Ia010000c 4", "K10"}));
    EXPECT_EQ(link.pauses, std::vector<uint64_t>{1000});
    model.commands.clear();
    DWORD back[4] = {};
    ASSERT_TRUE(link.SerialEepromRead(0, 0, back, 16));
    EXPECT_EQ(back[3], 4u);
    // The read goes the other way round: k must fill the buffer before the words are fetched from
    // it.
    EXPECT_EQ(Commands()[0], "k10");

    model.eepromStatus = "@";
    EXPECT_FALSE(link.SerialEepromRead(0, 0, back, 16));
    // A refused read just returns FALSE, while a refused write shows a box. A caller that wants to
    // report a failed read has to do so itself in this case.
    EXPECT_TRUE(link.boxes.empty());
    EXPECT_FALSE(link.SerialEepromWrite(0, 0, image, 16));
    ASSERT_EQ(link.boxes.size(), 1u);
    EXPECT_EQ(link.boxes[0].text, "ERROR:  IOP reports error writing to EEPROM.");

    link.boxes.clear();
    model.dropReplies = 3;
    // Silence is told apart from a refusal: when k gets no answer after its three tries, the read
    // shows a box too.
    EXPECT_FALSE(link.SerialEepromRead(0, 0, back, 16));
    model.dropReplies = 3;
    EXPECT_FALSE(link.SerialEepromWrite(0, 0, image, 16));
    ASSERT_EQ(link.boxes.size(), 2u);
    EXPECT_EQ(link.boxes[0].text, "Error:  IOP reports unable to read from EEPROM.");
    EXPECT_EQ(link.boxes[1].text, "ERROR:  IOP reports unable to write to EEPROM.");

    link.boxes.clear();
    // The status must be good again here, or the read would end at k and never reach the buffer.
    // The hook then loses the third word, at buffer + 8, which has a message of its own.
    model.eepromStatus = "0";
    model.custom = [&](const std::string& c) {
        if (c == "ia0100008") model.dropReplies = 3;
        return std::string();
    };
    EXPECT_FALSE(link.SerialEepromRead(0, 0, back, 16));
    ASSERT_EQ(link.boxes.size(), 1u);
    EXPECT_EQ(link.boxes[0].text, "Error:  Unable to transfer EEPROM values from IOP buffer.");
}

TEST_F(SessionTest, IdentificationAndDeviceRecordPerChip) {
    struct Case {
        const char* ident;
        uint64_t wordAddress;
        ChipType chip;
    } cases[] = {
        {"03000000 a0000000 0 7440 480 Eeprom93CS56 AM29F40 fff00000 0 0 0 0 0 0 0", 0xa0000000,
         CHIP_7440},
        {"02050000 a0000000 0 7420 80 EepromX24012 MBM29LV160 fff80000 0 0 0 0 0 0 0", 0xa0000000,
         CHIP_7420},
        {"03000000 b0000000 0 730 480 Eeprom93CS66 AT49LV040 ff000000 0 0 0 0 0 0 0", 0xb0000300,
         CHIP_IOP730},
    };
    for (const auto& c : cases) {
        model.identification = c.ident;
        // As in PCI configuration space, the upper half is the device id and the lower half the
        // vendor id: 0x0b04 and 0x1e6b.
        model.memory[c.wordAddress] = 0x0b041e6b;
        model.commands.clear();
        ASSERT_TRUE(link.IdentifyMonitor()) << c.ident;
        EXPECT_TRUE(link.boxes.empty());
        CDeviceProperties dev;
        // A value set beforehand must not survive: the record is brought back to its defaults
        // before the new fields are filled in, as the comparison with a fresh record shows.
        dev.m_dwBusNumber = 3;
        ASSERT_TRUE(link.BuildDeviceRecord(dev));
        EXPECT_EQ(dev.m_nChipType, uint32_t(c.chip));
        EXPECT_EQ(dev.m_dwDeviceId, 0x0b04u);
        EXPECT_EQ(dev.m_dwVendorId, 0x1e6bu);
        EXPECT_EQ(dev.m_nEepromType, link.m_byEepromType);
        EXPECT_EQ(dev.m_nFlashDevice, link.m_byFlashDevice);
        EXPECT_EQ(dev.m_dwFlashBase, link.m_dwMonitorFlashBase);
        EXPECT_EQ(dev.m_bIopHasCpu, 1u);
        EXPECT_EQ(dev.m_wRamImageFormat, IMAGE_NONE);
        EXPECT_EQ(dev.m_wRomImageFormat, IMAGE_BINARY);
        CDeviceProperties defaults;
        EXPECT_EQ(dev.m_dwBusNumber, defaults.m_dwBusNumber);
        EXPECT_EQ(Commands().back(), "i" + std::string(FormatAddress(c.wordAddress)));
    }

    // Unknown chip, or no answer to the word read: message, the record untouched.
    for (const char* ident : {"03000000 a0000000 0 7460 0 x y 0 0 0 0 0 0 0 0",
                              "03000000 c0000000 0 7420 0 x y 0 0 0 0 0 0 0 0"}) {
        model.identification = ident;
        ASSERT_TRUE(link.IdentifyMonitor());
        // Set after IdentifyMonitor, whose own command still needs its answer. Only the second
        // identity loses the word read; the first fails by its chip number.
        if (link.m_dwRegisterBase == 0xc0000000) model.dropReplies = 3;
        CDeviceProperties dev;
        dev.m_dwDeviceId = 0x1234;
        link.boxes.clear();
        EXPECT_FALSE(link.BuildDeviceRecord(dev));
        EXPECT_EQ(dev.m_dwDeviceId, 0x1234u);
        ASSERT_EQ(link.boxes.size(), 1u);
        EXPECT_EQ(link.boxes[0].text, "ERROR: Unable to determine VEK Chip type.");
    }
}

TEST_F(SessionTest, IdentificationQuestionsAndSilence) {
    link.boxes.clear();
    model.identification = "03000100 a0000000 0 7440 0 x y 0 0 0 0 0 0 0 0";
    // The answers are used in order, one per box. A No to the version question ends the
    // identification, so no second box follows.
    link.answers = {7}; // No
    EXPECT_FALSE(link.IdentifyMonitor());
    ASSERT_EQ(link.boxes.size(), 1u);
    EXPECT_EQ(link.boxes[0].type, kBoxYesNo | kBoxIconStop);

    link.boxes.clear();
    // This version raises both questions: the 01 byte makes it newer than 3.00, and c0 sets both
    // 64-bit flags. The 64-bit question is reached only after a Yes to the first.
    model.identification = "030001c0 a0000000 0 7440 0 x y 0 0 0 0 0 0 0 0";
    link.answers = {kAnswerYes, 7};
    EXPECT_FALSE(link.IdentifyMonitor());
    ASSERT_EQ(link.boxes.size(), 2u);
    EXPECT_EQ(link.boxes[1].type, kBoxYesNo);
    EXPECT_NE(link.boxes[1].text.find("64-bit addressing capability\n\t- 64-bit data"),
              std::string::npos);

    link.boxes.clear();
    link.answers = {kAnswerYes, kAnswerYes};
    EXPECT_TRUE(link.IdentifyMonitor());

    link.boxes.clear();
    model.dropReplies = 3;
    EXPECT_FALSE(link.IdentifyMonitor());
    ASSERT_EQ(link.boxes.size(), 1u);
    // Searching backwards from position 0 can match at the start only, so this checks how the text
    // begins.
    EXPECT_EQ(link.boxes[0].text.rfind("ERROR: Unable to establish connection - IOP is not "
                                       "responding.\n\nPlease verify",
                                       0),
              0u);
    EXPECT_NE(link.boxes[0].text.find("(IOP730 only)\n"), std::string::npos);
}

TEST(SettingsRowsMapping, ShownAndStored) {
    SerialSettings s;
    // The result holds row indexes, not values; the label tables turn them into text for the
    // checks. Default settings must land on real rows, since these indexes select entries in the
    // lists.
    SettingsRows r = RowsFromSettings(s);
    EXPECT_EQ(kPortRows[r.port], std::string("COM 1"));
    EXPECT_EQ(kBaudRows[r.baud], std::string("38400"));
    EXPECT_EQ(kDataBitsRows[r.dataBits], std::string("8"));
    EXPECT_EQ(kParityRows[r.parity], std::string("None"));
    EXPECT_EQ(kStopBitsRows[r.stopBits], std::string("1"));
    EXPECT_EQ(kFlowRows[r.flow], std::string("None"));
    EXPECT_EQ(kFlowRows[0], std::string("Xon /  Xoff"));

    s.nComPort = 3;
    s.nBaudRate = 57600;
    s.nDataBits = 7;
    // Parity 0 means even, as in the port mapping above, so a zeroed setting is not "None".
    s.nParity = 0;
    s.fStopBits = 1.5f;
    s.nFlowControl = 1;
    r = RowsFromSettings(s);
    EXPECT_EQ(kPortRows[r.port], std::string("COM 3"));
    EXPECT_EQ(kBaudRows[r.baud], std::string("57600"));
    EXPECT_EQ(kDataBitsRows[r.dataBits], std::string("7"));
    EXPECT_EQ(kParityRows[r.parity], std::string("Even"));
    EXPECT_EQ(kStopBitsRows[r.stopBits], std::string("1.5"));
    EXPECT_EQ(kFlowRows[r.flow], std::string("Hardware"));
    // Storing the rows must give back each value that was shown, or opening and accepting the
    // settings would change them.
    SerialSettings back;
    SettingsFromRows(r, back);
    EXPECT_EQ(back.nComPort, 3);
    EXPECT_EQ(back.nBaudRate, 57600);
    EXPECT_EQ(back.nDataBits, 7);
    EXPECT_EQ(back.nParity, 0);
    EXPECT_EQ(back.fStopBits, 1.5f);
    EXPECT_EQ(back.nFlowControl, 1);

    // Out-of-range values show the fallback rows: port 2 for an unknown port, 38400, 8, None.
    s.nComPort = 9;
    // The fallback port differs from the port mapping's: an unknown port shows as COM 2 here,
    // while MapPortSettings turns it into port 1.
    s.nBaudRate = 4800;
    s.nDataBits = 9;
    s.nParity = 5;
    s.fStopBits = 3.0f;
    s.nFlowControl = 7;
    r = RowsFromSettings(s);
    EXPECT_EQ(kPortRows[r.port], std::string("COM 2"));
    EXPECT_EQ(kBaudRows[r.baud], std::string("38400"));
    EXPECT_EQ(kDataBitsRows[r.dataBits], std::string("8"));
    EXPECT_EQ(r.parity, 2);
    EXPECT_EQ(r.stopBits, 0);
    EXPECT_EQ(r.flow, 2);
    r.stopBits = 2;
    r.baud = 0;
    // The fallback rows are stored like chosen ones: port 9 was shown as COM 2 and comes back as
    // 2. Stop-bit row 2 gives 2.0 and baud row 0 gives 9600.
    SettingsFromRows(r, back);
    EXPECT_EQ(back.nComPort, 2);
    EXPECT_EQ(back.nBaudRate, 9600);
    EXPECT_EQ(back.fStopBits, 2.0f);
}

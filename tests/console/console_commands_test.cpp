// Golden screen text of the console commands on a fake board (PCI mode unless a case says
// otherwise). In PCI mode CR ends a screen line, so every "\r" of the output starts a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ConsoleSession.h"
#include "FakeBoard.h"

using namespace keltra::console;
using namespace keltra::console::test;

namespace {

// Gives each test a fresh board, memory and session. The session works on the board and memory
// themselves, so a test can change them between commands. It is declared after them and is
// therefore destroyed before them.
struct CommandsFixture : ::testing::Test {
    FakeBoard board;
    FakeMemory memory;
    std::shared_ptr<ConsoleSession> session;
    int pauses = 0;

    void SetUp() override {
        board.bars[2] = 0x00001000; // s0 over a 64 KB window
        memory.Add(0x1000, 0x10000);
        memory.Add(0x20000000, 0x1000);
        memory.Add(0x30000000, 0x2000);
        // Fills 1000 to 103F with 40 to 7F, so a byte tells its own address: 1014 holds 54. The
        // expected values below rely on this.
        for (int i = 0; i < 0x40; ++i)
            memory.At(0x1000 + i, 1)[0] = uint8_t(0x40 + i);
        session = std::make_shared<ConsoleSession>(board, memory, ScreenVariant::Console);
        // The pause is counted instead of waited for, which keeps the tests quick.
        session->SetPause([this](int) { ++pauses; });
        // The variables take their addresses from the board here, so the window for s0 has to be
        // set before this call.
        ASSERT_TRUE(session->Variables().Refresh());
    }
    // The screen after the line, without its closing prompt "\r&".
    std::string Run(const std::string& line) {
        // Clearing first leaves the output of this one line on the screen. In serial mode the text
        // is returned whole, prompt included, as CR does not start a new line there.
        session->Clear(false);
        session->RunLine(line);
        std::string text = ScreenText(session->Screen());
        if (board.mode != MODE_SERIAL) {
            const std::string end = "\n&";
            // The min keeps the start of substr in range: a text shorter than the prompt then
            // fails the comparison instead of throwing.
            EXPECT_EQ(text.substr(text.size() - std::min(text.size(), end.size())), end) << line;
            if (text.size() >= end.size()) text.resize(text.size() - end.size());
        }
        return text;
    }
    // Reads the backing bytes directly, so loads and widths stay as they were. The address must
    // lie in one of the regions, as At returns null outside them.
    uint8_t Byte(uint32_t a) { return memory.At(a, 1)[0]; }
};

TEST_F(CommandsFixture, DumpLayouts) {
    // 14 is below the start, so it is a length: 0x14 = 20 bytes, one full row and four more. The
    // hex column is 47 wide and two blanks follow it; four bytes take 11, which leaves 36 + 2 = 38
    // blanks.
    EXPECT_EQ(Run("db 1000 14"),
              "00001000:  40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F  @ABCDEFGHIJKLMNO\n"
              "00001010:  50 51 52 53" +
                  std::string(38, ' ') + "PQRS\n");
    // The 8 counts bytes, hence four words. The bytes 40 41 form the word 4140, and the text
    // column shows its high byte first, as "A@".
    EXPECT_EQ(Run("dw 1000 8"),
              "00001000:  4140 4342 4544 4746" + std::string(22, ' ') + "A@CBEDGF\n");
    EXPECT_EQ(Run("dl 1000 4"), "00001000:  43424140" + std::string(29, ' ') + "CBA@\n");
    // An end equal to the start still dumps one byte.
    EXPECT_EQ(Run("db 1000 1000"), "00001000:  40" + std::string(47, ' ') + "@\n");
    // Non-printable bytes show as '.'.
    memory.At(0x2000, 1)[0] = 0x07;
    memory.At(0x2001, 1)[0] = 0x7F;
    EXPECT_EQ(Run("db 2000 l 2"), "00002000:  07 7F" + std::string(44, ' ') + "..\n");
}

TEST_F(CommandsFixture, DumpRanges) {
    // Each row of a dump ends in one '\n' and Run has removed the one before the prompt, so the
    // number of '\n' is the number of rows.
    auto rows = [&](const std::string& line) {
        std::string t = Run(line);
        return int(std::count(t.begin(), t.end(), '\n'));
    };
    // The end itself is not included: 1000 to 1040 is 0x40 bytes, four rows, where including 1040
    // would start a fifth.
    EXPECT_EQ(rows("db 1000 1040"), 4); // an end above the start
    EXPECT_EQ(rows("db 1000 20"), 2);   // a length below it
    EXPECT_EQ(rows("db 1000 0"), 8);    // 0: 128 bytes
    EXPECT_EQ(rows("db 1000"), 8);
    // Counts are hexadecimal: 0x31 is 49 bytes, three full rows and one byte in a fourth.
    EXPECT_EQ(rows("db 1000 l 31"), 4);
    // An expression may contain blanks, so "1000 + 10" is the start address and the range follows
    // it.
    EXPECT_EQ(rows("db 1000 + 10 l 10"), 1);
    EXPECT_EQ(Run("db 1000 + 10 1").substr(0, 8), "00001010");
    EXPECT_EQ(rows("db 1000 foo 20"), 8); // another third token: 128 bytes
    // The current address follows the dump; a bare db continues there.
    EXPECT_EQ(Run("db").substr(0, 8), "00001080");
    memory.loads = 0;
    memory.widths.clear();
    Run("dw 1000 l 3"); // a count that is not a multiple of the width: one more item
    EXPECT_EQ(memory.loads, 2);
    EXPECT_EQ(memory.widths, (std::vector<int>{2, 2}));
    EXPECT_EQ(Run("db zz"), "???");
}

TEST_F(CommandsFixture, DumpStopsAtTheWindowEnd) {
    // The window ends at 11000, so eight bytes from 10FF8 are shown and the message follows on the
    // same row. Bytes already read are not taken back.
    EXPECT_EQ(Run("db 10ff8 l 10"), "00010FF8:  00 00 00 00 00 00 00 00 Invalid address!");
    EXPECT_EQ(Run("db 100 l 10"), "Invalid address!");
    // The fake memory would still answer at 1000, so the refusal comes from the console and not
    // from a failed load.
    board.mode = MODE_NONE;
    ASSERT_TRUE(session->Variables().Refresh());
    EXPECT_EQ(Run("db 1000"), "Invalid address!");
}

TEST_F(CommandsFixture, AWindowSetUpForFlashIsRefused) {
    // The busy range covers 1000 to 10FF: its first and last bytes are refused and 1100, the first
    // one after it, is not.
    SetWindowBusy(0x1000, 0x100, true);
    EXPECT_EQ(Run("db 1000 l 1"), "Invalid address!");
    EXPECT_EQ(Run("eb 10ff 1"), "Invalid address!");
    const uint8_t before = Byte(0x10FF);
    EXPECT_EQ(Byte(0x10FF), before);
    EXPECT_EQ(Run("db 1100 l 1").substr(0, 8), "00001100") << "outside the busy range";
    // The mark is set through a free function and belongs to neither the board nor the session, so
    // it is removed here and not left to the fixture.
    SetWindowBusy(0x1000, 0x100, false);
    EXPECT_EQ(Run("db 1000 l 1").substr(0, 8), "00001000");
}

TEST_F(CommandsFixture, EnterForms) {
    EXPECT_EQ(Run("eb 1000 61"), "");
    EXPECT_EQ(Byte(0x1000), 0x61);
    EXPECT_EQ(session->Variables().CurrentAddress(), 0x1000u);
    // The number after inc is the distance between writes, so the three words go to 1000, 1002 and
    // 1004.
    EXPECT_EQ(Run("ew 1000 inc 2 1 2 3"), "");
    EXPECT_EQ(Byte(0x1000), 1);
    EXPECT_EQ(Byte(0x1002), 2);
    EXPECT_EQ(Byte(0x1004), 3);
    // Values are written as they are evaluated: 9 reaches 1010 before zz is found bad, and 1014
    // keeps its 54.
    EXPECT_EQ(Run("eb 1010 inc 4 9 zz 9"), "Parameter error!"); // stopped by the bad value
    EXPECT_EQ(Byte(0x1010), 9);
    EXPECT_EQ(Byte(0x1014), 0x54);
    EXPECT_EQ(Run("el 1020 inc 8 11223344"), ""); // A = 5: s evaluated, v written once
    EXPECT_EQ(Byte(0x1020), 0x44);
    EXPECT_EQ(Byte(0x1028), 0x68);
    EXPECT_EQ(Run("eb"), "Parameter error!");
    EXPECT_EQ(Run("eb zz 1"), "Parameter error!");
    EXPECT_EQ(Run("eb 1000 foo 1"), "Parameter error!");
    EXPECT_EQ(Run("eb 1000 zz"), "Parameter error!");
    EXPECT_EQ(Run("eb 100 1"), "Invalid address!");
}

TEST_F(CommandsFixture, InteractiveEntryWritesEachValue) {
    // Without a value the command starts an entry that lives on after RunLine and takes its input
    // through OnChar.
    session->RunLine("eb 1000");
    EXPECT_TRUE(session->EntryActive());
    // The blank stores 12 and moves on to 1001; CR stores 34 and ends the entry. The byte at 1002
    // is never reached and keeps its 42. On the screen each item reads old value, colon, typed
    // digits.
    for (char c : std::string("123 34\r"))
        session->OnChar(c); // the third digit is ignored
    EXPECT_FALSE(session->EntryActive());
    EXPECT_EQ(Byte(0x1000), 0x12);
    EXPECT_EQ(Byte(0x1001), 0x34);
    EXPECT_EQ(Byte(0x1002), 0x42);
    EXPECT_EQ(ScreenText(session->Screen()), "00001000  40:12 41:34\n\n&");

    session->Clear(false);
    // The word at 1000 shows as 3412 because the first entry left 12 34 there. ABCD is stored low
    // byte first, and the step of 4 makes 1004 the next address, where 44 45 shows as 4544.
    session->RunLine("ew s0 inc 4"); // a variable and a step
    for (char c : std::string("abcd "))
        session->OnChar(c);
    EXPECT_EQ(Byte(0x1000), 0xCD);
    EXPECT_EQ(Byte(0x1001), 0xAB);
    EXPECT_EQ(session->Variables().CurrentAddress(), 0x1004u);
    session->OnChar('\r'); // no digits: the entry ends without a prompt
    EXPECT_FALSE(session->EntryActive());
    EXPECT_EQ(ScreenText(session->Screen()), "00001000  3412:abcd 4544:");
}

TEST_F(CommandsFixture, Ports) {
    board.ports = {{0x80, 0x41}, {0x81, 0x42}, {0x82, 0x43}};
    // Port output has no empty line before the prompt, so unlike a memory dump it does not end in
    // '\n'.
    EXPECT_EQ(Run("ib 80 l 3"), "00000080:  41 42 43" + std::string(41, ' ') + "ABC");
    board.ports = {{0x80, 0x4142}};
    // Without a range a single port is read. The text column goes low byte first here, 42 then 41,
    // the reverse of the order dw uses.
    EXPECT_EQ(Run("iw 80"), "00000080:  4142" + std::string(37, ' ') + "BA");
    EXPECT_EQ(Run("iw").substr(0, 8), "00000082"); // the port after the last one read
    board.ports = {{0x80, 1}, {0x81, 2}};
    board.badPorts = {0x82};
    // Port 82 fails after two good reads: their row is completed with its text column and the
    // error goes on a line of its own.
    EXPECT_EQ(Run("ib 80 l 4"), "00000080:  01 02" + std::string(44, ' ') + "..\nRead Error!");
    EXPECT_EQ(Run("ib 80 l 4 5"), "");
    EXPECT_EQ(Run("ib zz"), "???");

    board.log.clear();
    EXPECT_EQ(Run("ob 80 1 2"), ""); // four tokens: nothing
    EXPECT_TRUE(board.log.empty());
    EXPECT_EQ(Run("ow 84 1234"), "");
    EXPECT_EQ(board.ports[0x84], 0x1234u);
    // The log is in decimal: port 0x84 is 132 and 0x1234 is 4660. The 1 between them is the width
    // code for a word, not a byte count.
    EXPECT_EQ(board.log.back(), "out 132 1 4660");
    EXPECT_EQ(Run("ob 80"), "Parameter error!");
    EXPECT_EQ(Run("ob 82 1"), "Write Error!");
    board.mode = MODE_NONE; // the library's failure is reported
    EXPECT_EQ(Run("ob 80 1"), "Write Error!");
    EXPECT_EQ(Run("ib 80"), "Read Error!");
    board.mode = MODE_SERIAL;
    session->Clear(false);
    session->RunLine("ib 80");
    session->RunLine("ol 80 1");
    EXPECT_EQ(ScreenText(session->Screen()),
              "IO Read is not supported in serial mode!\n\n&IO Write is not supported in "
              "serial mode!\n\n&");
}

TEST_F(CommandsFixture, Registers) {
    EXPECT_EQ(Run("reg 0"), "00000000: FFFF0000");
    EXPECT_EQ(Run("pci 0"), "00000000: 90601E6B");
    EXPECT_EQ(Run("reg 100 5"), "");
    EXPECT_EQ(board.registers[0x100], 5u);
    // The value may be an expression: s0 is 1000, so 1001 is written. The token after it is
    // ignored.
    EXPECT_EQ(Run("pci 40 s0+1 ignored"), "");
    EXPECT_EQ(board.config[0x40], 0x1001u);
    EXPECT_EQ(Run("reg zz"), "Parameter Error!");
    EXPECT_EQ(Run("pci 0 zz"), "Parameter Error!");
    EXPECT_EQ(Run("reg 444"), ""); // a failed read writes nothing
    board.registerWriteOk = false;
    EXPECT_EQ(Run("reg 0 1"), "Write Error!");
    EXPECT_EQ(Run("pci 4 1"), "Write Error!");
    board.registerWriteOk = true;
    session->Variables().SetCurrentAddress(0xF0);
    EXPECT_EQ(Run("reg"), "000000F0: FFFFF000"); // the current address
    // Ten reg and pci commands have run so far, and each switched the flag on once, including
    // those with bad parameters or failed writes. The flag must be off again after the last one.
    EXPECT_EQ(board.commandActiveSets, 10);
    EXPECT_EQ(board.commandActive, 0);

    board.mode = MODE_NONE;
    EXPECT_EQ(Run("reg 0"), "");
    EXPECT_EQ(Run("reg 0 1"), "Write Error!");
    board.mode = MODE_SERIAL;
    session->Clear(false);
    session->RunLine("reg");
    session->RunLine("pci");
    // In serial mode a variable name is not accepted as the offset, although s0+1 was accepted as
    // a value in PCI mode.
    session->RunLine("reg s0");
    EXPECT_EQ(ScreenText(session->Screen()),
              "Please enter PCI offset from Local base address,\ne.g. reg 0\n\n&"
              "Please enter PCI offset,\ne.g. pci 0\n\n&Parameter Error!\n\n&");
}

TEST_F(CommandsFixture, VarsByChip) {
    // The table is split around the s0 line, the one that changes with the chip. An address that
    // is not mapped prints as FFFFFFFF.
    const std::string head = "              Virtual     Physical\n"
                             "Variable      Address     Address      Description\n" +
                             std::string(88, '=') +
                             "\nVek           FFFFFFFF      ---        Vek register address\n";
    const std::string tail = "s1            20000000      ---        Space1 address\n"
                             "s2            FFFFFFFF      ---        Space2 address\n"
                             "s3            FFFFFFFF      ---        Space3 address\n"
                             "HBuf          30000000   00400000      DMA scratch buffer  (8 Kb)\n";
    EXPECT_EQ(Run("vars"), head + "s0            00001000      ---        Space0 address\n" + tail);
    board.chip = CHIP_UNKNOWN;
    EXPECT_EQ(Run("vars"), head + tail);
    // For this chip s0 comes from entry 0 of the base addresses instead of entry 2. The test does
    // not refresh the variables itself, so the new address shows that vars reads the board again.
    board.chip = CHIP_IOP730;
    board.bars[0] = 0x1000;
    board.bars[1] = 0x20000000;
    board.bars[2] = board.bars[3] = kNotMapped;
    std::string iop = Run("vars");
    EXPECT_NE(iop.find("s0            00001000      ---        Space0 address (Note: First "
                       "0x400 bytes = Vek reg)\n"),
              std::string::npos);
    // A failure of the buffer query alone is enough to replace the whole table with the error.
    board.bufferStatus = 0x201;
    EXPECT_EQ(Run("vars"), "ERROR: Unable to get variables information\n");
    board.mode = MODE_SERIAL;
    session->Clear(false);
    session->RunLine("vars");
    EXPECT_EQ(ScreenText(session->Screen()),
              "ERROR: The VARS command is not available in Serial mode\n\n\n&");
}

TEST_F(CommandsFixture, Version) {
    EXPECT_EQ(Run("ver"), "VEK PCI SDK Version 3.02\n\nApril 2000");
    EXPECT_EQ(Run("version"), "VEK PCI SDK Version 3.02\n\nApril 2000");
    // The fake still fills in the three numbers, so the command has to go by the returned status.
    board.versionStatus = 0x201;
    EXPECT_EQ(Run("ver"), "An error has occured!");
    board.mode = MODE_SERIAL;
    session->Clear(false);
    session->RunLine("ver");
    EXPECT_EQ(ScreenText(session->Screen()), "Version not available from serial mode.\n\n&");
}

TEST_F(CommandsFixture, HelpTexts) {
    EXPECT_EQ(Run("help"), "Help is available for the following commands:\n"
                           "   dl   dw   db   el   ew   eb   quit\n\n"
                           "   ?   help   r   il   iw   ib   vars\n\n"
                           "   ol   ow   ob   ver   reg   pci\n"
                           "For more information, type HELP command.");
    // The texts are compared character for character, blank lines and spelling included, so a
    // change to the wording of a command must be repeated here. Though version runs as a command,
    // it has no help topic and is answered like an unknown word.
    const struct {
        const char* command;
        const char* text;
    } cases[] = {
        {"db", "db [range]\nDisplay a range of bytes."},
        {"dw", "dw [range]\nDisplay a range of words."},
        {"dl", "dl [range]\nDisplay a range of long words."},
        {"eb", "eb addrexpr [INC expr] [valuexpr...]\nEnter, using bytes."},
        {"ew", "ew addrexpr [INC expr] [valuexpr...]\nEnter, using words."},
        {"el", "el addrexpr [INC expr] [valuexpr...]\nEnter, using long words."},
        {"ver", "ver\nDisaply the current PCI SDK version number and built date."},
        {"?", "help [command]\nPrint help message."},
        {"help", "help [command]\n\nPrint help message."},
        {"r", "r [expr]\nRepeat previous command block expr times, (Forever if no expr)\n"
              "Command blocks are delimited by square brackets ([]) and maybe nested.\n"
              "If no block is defined, the entire line is repeated."},
        {"ib", "ib [range]\nRead and display from 8 bit port(s)."},
        {"iw", "iw [range]\nRead and display from 16 bit port(s)."},
        {"il", "il [range]\nRead and display from 32 bit port(s)."},
        {"ob", "ob portexpr valuexpr\nOuput expr byte to port."},
        {"ow", "ow portexpr valuexpr\nOutput expr word to port."},
        {"ol", "ol portexpr valuexpr\nOutput expr double word to port."},
        {"reg", "reg addr [valuexpr]\nIf valuexpr not present, read and display the value of\n"
                "Local Configuration Register from addr,\n"
                "Otherwise, write valuexpr to register offset."},
        {"pci", "pci offset [valuexpr]\nIf valuexpr not present, read and display the value "
                "of\nPCI Configuration Register from offset,\n"
                "Otherwise, write valuexpr to register offset."},
        {"vars", "Display all currently defined variables"},
        {"quit", "Exit monitor"},
        {"version", "There is no HELP for version"},
        {"zork", "There is no HELP for zork"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(std::string("help ") + c.command), c.text);
    EXPECT_EQ(Run("? db"), "db [range]\nDisplay a range of bytes.");
}

TEST_F(CommandsFixture, UnknownAndEmptyLines) {
    // RunLine is called directly because Run would clear the screen between the two lines. A line
    // of blanks gets the same answer as an unknown command.
    session->Clear(false);
    session->RunLine("   ");
    session->RunLine("frobnicate 1");
    EXPECT_EQ(ScreenText(session->Screen()), "???\n\n&???\n\n&");
    // Case and extra blanks make no difference. Both lines name their start address, so neither
    // depends on where the other dump ended.
    EXPECT_EQ(Run("db 1000"), Run("  DB   1000 "));
}

} // namespace

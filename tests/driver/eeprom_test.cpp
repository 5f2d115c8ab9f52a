// The serial EEPROM through the control register: frames, the byte-count rules, the write
// cycle waited for by time, and the clock phases held long enough.
#include "eeprom_port.h"
#include "fixture.h"

using namespace board;

namespace {

// Every test works on the bits the simulated port saw, so it compares both the driver's answer and
// the frames that reached the EEPROM. The port belongs to this class, while the board and its chip
// belong to the base.
class EepromTest : public BoardTest {
protected:
    // Can be called again within a test: the old port is destroyed by the assignment, so the chip
    // must be given the new one before the next register access. The frame list starts empty each
    // time.
    void Attach(uint32_t type, uint64_t cycle = 0) {
        port = std::make_unique<EepromPort>(type, kl::Now, cycle);
        // Word i holds 0xA500 + i, so a wrong address shows in the low byte: word 5 is 0xA505.
        for (uint32_t i = 0; i < port->eeprom.SizeBytes() / 2; i++)
            port->eeprom.SetWord(i, (uint16_t)(0xA500 + i));
        b.chip.AttachEeprom(port.get());
        b.chip.SetEepromPresent(true);
    }
    // The device is removed while the port is still attached. The chip is detached afterwards
    // because port is destroyed before the base class's board, which would otherwise keep a
    // pointer to it.
    void TearDown() override {
        DriverTest::TearDown();
        b.chip.AttachEeprom(nullptr);
    }
    // Status word, information, data.
    struct Result {
        uint32_t status;
        ULONG information;
        std::vector<uint8_t> data;
    };
    // The data vector has room bytes whatever count was asked. Call copies back only the returned
    // bytes, so the ones beyond information are what the block held before the request.
    Result Read(uint32_t count, uint32_t type, size_t room = 512) {
        Params p(room);
        p.Set(8, count).Set(24, type);
        Result r;
        EXPECT_EQ(Call(f, IOCTL_EEPROM_READ, p, &r.information), STATUS_SUCCESS);
        r.status = p.Get(36);
        r.data.assign(p.b.begin() + IOCTL_PARAM_SIZE, p.b.end());
        return r;
    }
    // A count of 0 stands for the size of data, so this helper cannot send a count of zero.
    // Another value may differ from the bytes really supplied.
    uint32_t Write(uint32_t type, const std::vector<uint8_t>& data, uint32_t count = 0) {
        Params p(data.size());
        p.Set(8, count ? count : (uint32_t)data.size()).Set(24, type);
        std::copy(data.begin(), data.end(), p.Data());
        EXPECT_EQ(Call(f, IOCTL_EEPROM_WRITE, p), STATUS_SUCCESS);
        return p.Get(36);
    }

    std::unique_ptr<EepromPort> port;
};

TEST_F(EepromTest, ReadFramesCarryTheOpcodeAndAddressOfEachPart) {
    struct Case {
        uint32_t type;
        // The address width moves the opcode: 0x180 | 5 is 0x185 on part 0, and two more address
        // bits make it 0x600 | 5 = 0x605.
        uint32_t frame5; // the read frame of word 5
    } cases[] = {{0, 0x185}, {1, 0x605}, {2, 0x605}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Attach(c.type);
        Result r = Read(12, c.type);
        EXPECT_EQ(r.status, (uint32_t)StatusSuccess);
        EXPECT_EQ(r.information, IOCTL_PARAM_SIZE + 12);
        ASSERT_EQ(port->frames.size(), 6u);
        EXPECT_EQ(port->frames[5].first, c.frame5);
        EXPECT_EQ(r.data[10], 0x05); // word 5, low byte first
        EXPECT_EQ(r.data[11], 0xA5);
        EXPECT_EQ(port->shortPhases, 0u);
    }
}

TEST_F(EepromTest, WritesAreEnabledWrittenAndDisabledAndRoundTripOnEveryPart) {
    for (uint32_t type : {0u, 1u, 2u}) {
        SCOPED_TRACE(type);
        Attach(type, 50000); // a 5 ms write cycle
        uint32_t size = port->eeprom.SizeBytes();
        std::vector<uint8_t> data(size);
        // Seven is odd, so the pattern repeats only after 256 bytes, and adding type gives each
        // part other contents.
        for (uint32_t i = 0; i < size; i++)
            data[i] = (uint8_t)(i * 7 + type);
        EXPECT_EQ(Write(type, data), (uint32_t)StatusSuccess);
        // Two more address bits shift the whole command: 0x130 becomes 0x4C0 on parts 1 and 2.
        uint32_t s = type == 0 ? 0 : 2;
        ASSERT_GE(port->frames.size(), 3u);
        EXPECT_EQ(port->frames[0].first, 0x130u << s);       // write enable
        EXPECT_EQ(port->frames[1].first, (0x140u << s) | 0); // write of word 0
        EXPECT_EQ(port->frames[1].bits, (type == 0 ? 9u : 11u) + 16u);
        EXPECT_EQ(port->frames.back().first, 0x100u << s); // write disable
        Result r = Read(size, type, size);
        EXPECT_EQ(r.data, data);
        EXPECT_EQ(port->shortPhases, 0u);
    }
}

TEST_F(EepromTest, CountsAreLimitedPerPartAndUnknownPartsAnswerOnes) {
    Attach(1);
    // An odd count is rounded down to whole words, so 7 returns 92 + 6 bytes.
    struct Case {
        uint32_t count, type;
        uint32_t status;
        ULONG information;
    } cases[] = {
        {0, 1, StatusInvalidSize, 92},     {257, 1, StatusInvalidSize, 92},
        {129, 0, StatusInvalidSize, 92},   {7, 1, StatusSuccess, 92 + 6},
        {256, 1, StatusSuccess, 92 + 256}, {300, 7, StatusSuccess, 92 + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " type " + std::to_string(c.type));
        size_t frames = port->frames.size();
        Result r = Read(c.count, c.type);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.information, c.information);
        if (c.type == 7) {
            EXPECT_EQ(port->frames.size(), frames); // the chip is not asked
            EXPECT_EQ(r.data[99], 0xFF);
        }
        if (c.status == StatusInvalidSize) {
            EXPECT_EQ(port->frames.size(), frames);
        }
    }
    // The byte of an odd count is not produced and reads as zero.
    EXPECT_EQ(Read(7, 1).data[6], 0);
    // A write to an unknown part changes nothing and answers success.
    std::vector<uint8_t> data(8, 0x11);
    size_t frames = port->frames.size();
    EXPECT_EQ(Write(7, data), (uint32_t)StatusSuccess);
    EXPECT_EQ(port->frames.size(), frames);
    // The count of 258 is refused for its size, although only 8 data bytes follow.
    EXPECT_EQ(Write(1, data, 258), (uint32_t)StatusInvalidSize);
    EXPECT_EQ(port->eeprom.Word(0), 0xA500);
}

TEST_F(EepromTest, AWriteCycleBeyondTwentyMillisecondsAnswers550AndTheNextWriteLands) {
    Attach(2, 250000); // 25 ms
    EXPECT_EQ(Write(2, {0x34, 0x12}), (uint32_t)StatusConfigAccessFailed);
    // Words go low byte first, so 0x78, 0x56 must land as 0x5678.
    port->cycleTime = 50000;
    b.chip.events.clear();
    EXPECT_EQ(Write(2, {0x78, 0x56}), (uint32_t)StatusSuccess);
    EXPECT_EQ(port->eeprom.Word(0), 0x5678);
}

TEST_F(EepromTest, PresenceAndRefusals) {
    Attach(2);
    Params p;
    EXPECT_EQ(Call(f, IOCTL_EEPROM_PRESENT, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(8), 1u);
    EXPECT_EQ(p.Get(36), (uint32_t)StatusSuccess);
    // The same block is sent again, so the 1 left in word 8 has to be overwritten with 0.
    b.chip.SetEepromPresent(false);
    EXPECT_EQ(Call(f, IOCTL_EEPROM_PRESENT, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(8), 0u);
    Ext(fdo)->PowerState = PowerDeviceD3;
    Result r = Read(2, 2);
    EXPECT_EQ(r.status, (uint32_t)StatusPowerDown);
    EXPECT_EQ(r.information, IOCTL_PARAM_SIZE);
    Ext(fdo)->PowerState = PowerDeviceD0;
    // Neither the presence requests nor the refused read clocked a frame.
    EXPECT_EQ(port->frames.size(), 0u);
}

} // namespace

// Serial downloads: the mailbox words as local registers, the reset, the pause and the XModem
// image, in that order, on a recording link.
#include "IopDownload.h"
#include "IopSerialDownload.h"

#include "AppTypes.h"
#include "RecordingWindow.h"
#include "ImageRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace iopproto;

namespace {

using Window = RecordingWindow;

// Writes each call down as text in a single list, so one vector comparison checks the calls, their
// values and their order. The fail switches make a chosen step return FALSE.
class Link : public CSerialIopLink {
public:
    std::vector<std::string> steps;
    std::vector<BYTE> sent;
    // Counted from 0, so -1 never matches and no write fails.
    int failWrite = -1; // index of the register write that fails
    bool failReset = false, failSend = false;
    // Address that the FLASH download is expected to put into the first word of the image it
    // sends.
    DWORD flashBuffer = 0x00A00000;
    BOOL RegisterWrite(DWORD offset, DWORD value) override {
        char t[40];
        std::snprintf(t, sizeof t, "w %X %08X", unsigned(offset), unsigned(value));
        steps.push_back(t);
        // The step is recorded before the result is decided, so a failing write still appears in
        // steps.
        return writes++ == failWrite ? FALSE : TRUE;
    }
    BOOL ResetIop() override {
        steps.push_back("reset");
        return failReset ? FALSE : TRUE;
    }
    BOOL XModemSend(const BYTE* image, DWORD length, CDownloadWindow&) override {
        steps.push_back("xmodem " + std::to_string(length));
        // Keeps a copy of the bytes as sent, because the FLASH path sends a patched image that
        // differs from the caller's.
        sent.assign(image, image + length);
        return failSend ? FALSE : TRUE;
    }
    void Sleep(DWORD ms) override { steps.push_back("sleep " + std::to_string(ms)); }
    DWORD FlashBuffer() override { return flashBuffer; }

private:
    int writes = 0;
};

// Builds an image of one data record and an end record. The record opens with its address and
// length words in the chosen byte order. With the framing the image is 16 bytes longer than its
// data, so 0x20 data bytes give 0x30.
std::vector<BYTE> OneRecord(uint32_t address, uint32_t length, bool bigEndian) {
    CompressedBinaryImage image(bigEndian);
    std::vector<BYTE> data(length);
    for (uint32_t i = 0; i < length; ++i)
        data[i] = BYTE(i + 1);
    image.AddRecord(address, data.data(), length);
    image.AddEndRecord();
    return image.Bytes();
}

// Mailbox 6 gets the download word and mailbox 7 the address argument, both before the reset,
// since the monitor looks at them only after it. The 3000 ms pause lies between the reset and the
// transfer.
TEST(SerialDownload, RamWordsThenResetPauseAndImage) {
    struct Case {
        int chip;
        const char* mb6;
        const char* mb7;
    } cases[] = {
        {CHIP_7420, "w 58 AAAABCDE", "w 5C 00001000"},
        {CHIP_7440, "w 58 AAAABCDE", "w 5C 00001000"},
        {CHIP_IOP730, "w 198 AAAABCDE", "w 19C 00001000"},
    };
    std::vector<BYTE> image = OneRecord(0x1000, 40, false);
    for (const Case& c : cases) {
        Link link;
        Window w;
        ASSERT_TRUE(DownloadRamSerial(link, w, c.chip, image.data(), DWORD(image.size()), 0x1000));
        EXPECT_EQ((std::vector<std::string>{c.mb6, c.mb7, "reset", "sleep 3000",
                                            "xmodem " + std::to_string(image.size())}),
                  link.steps);
        EXPECT_EQ(image, link.sent);
        EXPECT_TRUE(w.Has("Initiating Serial download to IOP RAM...."));
        EXPECT_TRUE(w.Has("Resetting the IOP...."));
    }
}

// SerialMailboxOffset gives 0 for these chips, so both downloads must stop before the first
// register write, and the link records no step at all.
TEST(SerialDownload, ChipsWithoutMailboxesAreRefused) {
    std::vector<BYTE> image = OneRecord(0x1000, 8, false);
    for (int chip : {CHIP_7460, CHIP_UNKNOWN}) {
        Link link;
        Window w;
        EXPECT_FALSE(DownloadRamSerial(link, w, chip, image.data(), DWORD(image.size()), 0));
        EXPECT_FALSE(
            DownloadFlashSerial(link, w, chip, image.data(), DWORD(image.size()), 0, false));
        EXPECT_TRUE(link.steps.empty());
        EXPECT_TRUE(w.Has("ERROR: Unable to execute Serial download protocol."));
    }
}

// FLASH uses three mailboxes: 7 for the offset, 6 for the command and 5 for the data length, here
// 0x30. The pause is 2000 ms rather than the 3000 ms of a RAM download.
TEST(SerialDownload, FlashPatchesTheBufferInTheImagesOrder) {
    for (bool big : {false, true}) {
        std::vector<BYTE> image = OneRecord(0x00020000, 0x30, big);
        // Kept for two checks: that only the first word of the sent image differs, and that the
        // caller's buffer does not.
        const std::vector<BYTE> original = image;
        Link link;
        Window w;
        ASSERT_TRUE(DownloadFlashSerial(link, w, CHIP_7440, image.data(), DWORD(image.size()),
                                        0x10000, big));
        EXPECT_EQ(
            (std::vector<std::string>{"w 5C 00010000", "w 58 AAAAFAFA", "w 54 00000030", "reset",
                                      "sleep 2000", "xmodem " + std::to_string(image.size())}),
            link.steps);
        // The record's address 0x00020000 is replaced by the link's buffer address, written in the
        // image's byte order. The length word after it stays as it was.
        EXPECT_EQ(0x00A00000u, ReadImageWord(link.sent.data(), big));
        EXPECT_EQ(0x30u, ReadImageWord(link.sent.data() + 4, big));
        EXPECT_TRUE(std::equal(original.begin() + 4, original.end(), link.sent.begin() + 4));
        EXPECT_EQ(original, image); // the caller's image is untouched
    }
}

// The FLASH path patches one address and announces one length, so an image with a second data
// record is refused before the first step.
TEST(SerialDownload, FlashRefusesImagesOfSeveralRecords) {
    CompressedBinaryImage image(false);
    const BYTE data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    image.AddRecord(0x0, data, 8);
    image.AddRecord(0x100, data, 8);
    image.AddEndRecord();
    Link link;
    Window w;
    EXPECT_FALSE(
        DownloadFlashSerial(link, w, CHIP_7420, image.Data(), DWORD(image.Size()), 0, false));
    EXPECT_TRUE(link.steps.empty());
}

TEST(SerialDownload, FailuresStopWhereTheyHappen) {
    std::vector<BYTE> image = OneRecord(0x1000, 16, false);
    {
        Link link;
        // The second of the three mailbox writes fails. The list holds two steps, the good write
        // and the failed one, so neither the third write nor the reset took place.
        link.failWrite = 1;
        Window w;
        EXPECT_FALSE(
            DownloadFlashSerial(link, w, CHIP_7420, image.data(), DWORD(image.size()), 0, false));
        EXPECT_TRUE(w.Has("ERROR: Unable to execute Serial download protocol"));
        EXPECT_EQ(2u, link.steps.size());
    }
    {
        Link link;
        link.failReset = true;
        Window w;
        EXPECT_FALSE(DownloadRamSerial(link, w, CHIP_7420, image.data(), DWORD(image.size()), 0));
        EXPECT_TRUE(w.Has("ERROR: Unable to reset the IOP"));
        // With the reset as the last step, neither the pause nor the transfer followed the
        // failure.
        EXPECT_EQ("reset", link.steps.back());
    }
    {
        Link link;
        link.failSend = true;
        Window w;
        EXPECT_FALSE(DownloadRamSerial(link, w, CHIP_7420, image.data(), DWORD(image.size()), 0));
        EXPECT_TRUE(w.Has("ERROR: Serial download failed"));
        // A cancel fails silently.
        Window cancelled;
        // The link still fails its transfer, so the call returns FALSE as before; only the cancel
        // flag keeps the error message away.
        cancelled.m_bCancel = TRUE;
        EXPECT_FALSE(DownloadFlashSerial(link, cancelled, CHIP_7420, image.data(),
                                         DWORD(image.size()), 0, false));
        EXPECT_FALSE(cancelled.Has("ERROR: Serial FLASH download failed"));
    }
}

TEST(SerialDownload, DownloadImageShowsTheFirstRecordsAddressAndChecksTheFlash) {
    for (bool big : {false, true}) {
        std::vector<BYTE> image = OneRecord(0x00012340, 0x20, big);
        Link link;
        Window w;
        DownloadContext ctx;
        ctx.mode = LinkMode::Serial;
        ctx.chipType = CHIP_7440;
        ctx.boardType = BOARD_7440_TVB_860;
        ctx.serial = &link;
        ctx.window = &w;
        ctx.imageBigEndian = big;
        // The address argument is 0, so the 00012340h shown in the window can only come from the
        // image's first record.
        ASSERT_TRUE(DownloadImage(ctx, image.data(), DWORD(image.size()), 0, 0, 0x12340, 1));
        EXPECT_TRUE(w.Has("   Download Address: 00012340h"));
        EXPECT_EQ("w 58 AAAABCDE", link.steps.front());
        // Data size = image size - 16: 20h bytes at 7FFF0h pass the 512 KB FLASH.
        link.steps.clear();
        // 0x7FFF0 + 0x20 is 0x80010, past the end at 0x80000.
        EXPECT_FALSE(DownloadImage(ctx, image.data(), DWORD(image.size()), 0x7FFF0, 0, 0, 2));
        EXPECT_TRUE(w.Has("ERROR: Image exceeds FLASH limit - Offset is too large"));
        EXPECT_TRUE(link.steps.empty());
        // 0x7FFE0 + 0x20 is exactly 0x80000 and fits. Counting the 16 framing bytes as data would
        // give 0x80010 and refuse it.
        EXPECT_TRUE(DownloadImage(ctx, image.data(), DWORD(image.size()), 0x7FFE0, 0, 0, 2));
    }
}

} // namespace

// EEPROM image files and the two byte orders an EEPROM image travels in.
//
// The file, and the buffer of PCI-mode EEPROM reads and writes, are in EEPROM word order:
// 16-bit words, each little-endian, a 32-bit value at offset 4k holding its high half first
// (the value b3 b2 b1 b0 is stored b2 b3 b0 b1). The buffer of serial-mode reads and writes is
// in serial EEPROM order: every 32-bit value little-endian (b0 b1 b2 b3). Going from one to the
// other exchanges the two 16-bit words of every 4-byte group, which is its own inverse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Chip numbers and connection modes as the application keeps them.
constexpr int kEepromChip7420 = 1;
constexpr int kEepromChip7440 = 2;
constexpr int kEepromChipIop730 = 3;
constexpr int kEepromChip7460 = 4;
constexpr int kEepromModeNone = 0;
constexpr int kEepromModePci = 1;
constexpr int kEepromModeSerial = 2;

constexpr uint32_t kEepromSize7420 = 88; // also the 7440
constexpr uint32_t kEepromSize7460 = 136;
constexpr uint32_t kEepromSizeIop730 = 260;
constexpr uint32_t kEepromSizeIop730NoClock = 256; // an IOP730 file without the clock value
constexpr uint32_t kEepromMaxSize = kEepromSizeIop730;

// The open and save dialogs: flags (hide read-only, overwrite prompt) and the NUL-separated
// filter pairs ended by an empty string; the first pair is the initial filter.
constexpr unsigned kEepromFileDialogFlags = 6;
inline constexpr char kEepromFileFilter[] = "Binary EEPROM Files (*.eep)\0*.eep\0"
                                            "Binary Files (*.bin)\0*.bin\0"
                                            "All Files (*.*)\0*.*\0";
constexpr int kEepromFilterBin = 2; // filter index of "Binary Files (*.bin)"

inline constexpr char kEepromSaveError[] = "ERROR: Unable to save EEPROM values.";
inline constexpr char kIop730NoClockMessage[] =
    "ERROR: The EEPROM file does not contain a valid\nvalue for the IOP730 Clock Frequency.  The "
    "default\nof 66.666 MHz will be used.  Please verify if this\nvalue is correct.";
// The clock value an IOP730 file of 256 bytes gets: 00066666h in file order.
constexpr uint32_t kIop730DefaultClock = 0x00066666;

// "ERROR: Unable to read file <path>.\n       The file does not contain all the EEPROM values"
std::string EepromReadError(const std::string& path);

// Size of the chip's image (88, 136 or 260 bytes); 0 for any other chip.
uint32_t EepromImageSize(int chipType);

// Exchanges the two 16-bit words of every 4-byte group (a tail of fewer than 4 bytes stays).
// On a little-endian host this is also the rotation by 16 bits of every 32-bit value of an
// array of values, and the exchange of every pair of an array of 16-bit words.
void ExchangeEepromWords(void* image, size_t size);
constexpr uint32_t RotateEepromValue(uint32_t v) {
    return v << 16 | v >> 16;
}

// The 32-bit values of an image in serial EEPROM order (little-endian) and back.
void EepromBytesToValues(const uint8_t* bytes, uint32_t* values, size_t count);
void EepromValuesToBytes(const uint32_t* values, uint8_t* bytes, size_t count);

// The places where an editor converts its image between the two orders.
//  7420, 7440 (working image: 16-bit words in word order):
//    AfterDeviceRead (device buffer to working image) and BeforeDeviceWrite: in serial mode;
//    Collect, LoadFile (file to working image and device buffer), SaveAs: never.
//  7460, IOP730 (working image: 32-bit values in serial order):
//    AfterDeviceRead: in PCI mode; Collect (the edits into the image written next): in PCI
//    mode, which leaves it in the device order of the mode, so BeforeDeviceWrite: never;
//    LoadFile (file to device buffer) and SaveAs (collected image to file): in any mode but PCI.
// In every mode the file holds the image in word order, so equal contents give equal files.
enum class EepromStep { AfterDeviceRead, Collect, BeforeDeviceWrite, LoadFile, SaveAs };
bool EepromStepExchanges(int chipType, int connectionMode, EepromStep step);
// Exchanges the words of the image in place when EepromStepExchanges says so.
void ApplyEepromStep(int chipType, int connectionMode, EepromStep step, void* image, size_t size);

// After a successful Load File: the device buffer and the working image the editor then shows,
// both of EepromImageSize bytes, from the file bytes (word order). The 7420 and 7440 take the
// file as their working image; the 7460 and IOP730 convert it into the device buffer of the
// mode and show that as after a device read.
void EepromFileToBuffers(int chipType, int connectionMode, const uint8_t* file,
                         uint8_t* deviceBuffer, uint8_t* working);

// Load File. Ok: image holds the first EepromImageSize bytes of the file (a longer file is
// accepted). OkWithoutClock: an IOP730 file of 256 bytes; image bytes 256-259 then hold
// kIop730DefaultClock in file order, and the editor shows kIop730NoClockMessage. Failed: the
// file cannot be opened or is shorter (show EepromReadError); image is unchanged.
enum class EepromLoadResult { Ok, OkWithoutClock, Failed };
EepromLoadResult AcceptEepromFile(int chipType, const uint8_t* bytes, size_t bytesRead,
                                  uint8_t* image);
EepromLoadResult LoadEepromFile(const char* path, int chipType, uint8_t* image);

// Save As: the chosen path, with ".bin" (filter index kEepromFilterBin) or ".eep" (any other)
// appended when it contains no "." at all.
std::string EepromSavePath(const std::string& chosenPath, int filterIndex);
// Writes the whole image; false means show kEepromSaveError. The old file survives a failure.
bool SaveEepromFile(const char* path, const uint8_t* image, uint32_t size);

// The serial EEPROM editors without their windows: each editor is a table of fields over its
// image, and one engine shows, collects, checks, reads, writes, loads and saves it through the
// dialog's controls and the current device.
#pragma once

#include <cstdint>
#include <string>

#include "EepromImage.h"
#include "RegCore.h"

namespace eeprom {

// Which bits of the image an edit shows.
enum class FieldPart : uint8_t {
    Value,  // the 32-bit value at the offset
    HiHalf, // bits 31-16 of the value at the offset
    LoHalf, // bits 15-0 of the value at the offset
    // The 7420 and 7440 (working image in EEPROM word order):
    Word,      // the 16-bit word at the offset
    WordHi,    // the high byte of the word at the offset
    WordLo,    // the low byte of the word at the offset
    ClassCode, // the word at the offset shifted left 8, or the high byte of the next word
};

// The value-only bit-field editors the "->" buttons open.
enum class SubEditor : uint8_t {
    ModeArb7420,
    ModeArb7440,
    EndianDesc,
    EndianMisc7440,
    Region0Desc,
    Region1Desc,
    DmRemap,
    DmConfig,
};

struct EepromSubEditorRow {
    UINT button;
    UINT edit; // the field the editor takes its value from and puts it back into
    SubEditor editor;
};

// What a failed device read reports (the 7420 and 7440; the others open nothing).
enum class ReadFailure : uint8_t {
    Plain,         // "ERROR: Unable to read EEPROM."
    ByRevision7440 // by the PCI Revision ID, when the bus answers
};

struct EepromField {
    UINT edit;
    UINT offsetStatic; // 0: the edit has no offset static
    uint16_t offset;   // EEPROM byte offset of the value
    FieldPart part;
    uint8_t width;           // digits shown and characters accepted
    const char* eepromText;  // offset static with "Serial EEPROM Offset"
    const char* mappingText; // offset static with the register mapping
};

struct EepromEditorDesc {
    int chip; // kEepromChip...
    int windowType;
    const char* fileTitle; // title without a device
    const EepromField* fields;
    int fieldCount;
    const UINT* order; // validation order of the edits
    int orderCount;
    UINT radioEeprom, radioMapping;
    bool startOnMapping;
    UINT typeStatic;         // 0: none
    UINT disabledOffline[2]; // the buttons that write to a device
    UINT okButton;           // 0: none
    UINT cancelButton;
    UINT writeButton, loadButton, saveButton;
    bool offlineNote;
    // The IOP730's clock frequency at offset 100h (0: none) and its "&More >>" button.
    UINT clockEdit, clockStatic, moreButton;
    // The 7420 and 7440: "&Refresh", the "->" buttons and what a failed read reports.
    UINT refreshButton = 0;
    const EepromSubEditorRow* subEditors = nullptr;
    int subEditorCount = 0;
    ReadFailure readFailure = ReadFailure::Plain;
};

// The IOP730's clock frequency: kilohertz as eight BCD digits.
constexpr int kIop730ClockOffset = 0x100;
constexpr int kIop730RefreshOffset = 0xB4;
uint32_t BcdToDecimal(uint32_t bcd); // 0 when a nibble is above 9
uint32_t DecimalToBcd(uint32_t number);
// A clock text in megahertz, parsed exactly: the integer part times 1000 plus up to three
// fraction digits (more are dropped). Invalid: empty, or any character but digits and one ".".
enum class ClockText { Ok, Invalid, OutOfRange };
ClockText ParseClockText(const char* text, uint32_t* kHz);
// "%2.3f" of kilohertz / 1000, without floating point.
std::string ClockTextOf(uint32_t kHz);
// The refresh note for the clock and the value at B4h; empty when none is due.
std::string RefreshNote(uint32_t kHz, uint32_t refreshValue);

inline constexpr char kClockInvalidText[] =
    "ERROR: You entered an invalid value for IOP730 Clock Frequency, please check your value!\n";
inline constexpr char kClockRangeText[] =
    "ERROR: The IOP730 Clock Frequency is invalid. The value\nmust be between 0 and 100 MHz "
    "(0.001 to 99.999).";
inline constexpr char kClockMoreNote[] =
    "NOTE:\n      This value must be the exact frequency of the external system clock of the "
    "IOP730.\n      It is used by the local code to calculate the serial port baud rate.\n      "
    "The number should be in the range between 0 and 100 MHz (0.001 to 99.999).\n\n      For "
    "example:\n          60        =  60.000 MHz\n          40.03   =  40.030 MHz\n          "
    "66.666 =  66.666 MHz\n";
std::string ClockReadInvalidText(uint32_t value);

inline constexpr char kOfflineNote[] = "NOTE: To display default values, load file 'default.eep'.";
inline constexpr char kUnsupportedTypePrompt[] =
    "WARNING: The EEPROM type selected is unsupported.\n\nPlease select the correct type in the "
    "Properties sheet.\n\nDo you want to continue ?";
constexpr int kEepromTypeUnsupported = 7;

// The text of the type static beside "EEPROM Type:".
const char* EepromTypeText(int chip, int eepromType);

// The connection state and the current device's EEPROM type.
class EepromLink : public regwin::DeviceLink {
public:
    virtual int EepromType() const = 0;
    // The current device's PCI Revision ID (configuration offset 08h) in PCI mode; false when
    // the bus does not answer or there is no PCI device.
    virtual bool RevisionId(uint8_t* revision) const {
        (void)revision;
        return false;
    }
};

inline constexpr char kReadEepromError[] = "ERROR: Unable to read EEPROM.";
inline constexpr char kReadEepromRevAaError[] =
    "ERROR: Unable to read EEPROM - possibly due to unreliable VPD access in 7440 Rev AA.";
// The failed 7440 read for a Revision ID other than 0Ah and 0Bh.
std::string ReadEepromRevisionText(uint8_t revision);

class EepromEditor {
public:
    EepromEditor(const EepromEditorDesc& desc, const EepromLink& link, regwin::DialogPort& port);

    const EepromEditorDesc& Desc() const { return m_desc; }
    uint32_t Size() const { return EepromImageSize(m_desc.chip); }
    int Mode() const { return m_link.Mode(); }

    void LimitEdits();
    // Zeroes the device buffer (the file utility).
    void ZeroImage();
    // SerialEepromRead of the whole image into the device buffer; the buffer keeps what it held
    // when the read fails or there is no device.
    bool ReadDevice();
    // The 7420 and 7440 (also "&Refresh"): connected, the device read (a failure reports and
    // keeps the edits); then the values. False when the read failed.
    bool ReadEeprom();
    // The message of a failed read.
    std::string ReadFailureText() const;
    // The device buffer converted into the working image, then the edits.
    void ShowValues();
    // The working image into the edits.
    void ShowWorking();
    // The edits into the working image, in the device order of the mode.
    void CollectValues();
    bool IsHexValid(UINT edit);
    bool ValidateHexFields();
    // The clock edit: a number within range (write) or just a number (save).
    bool ValidateClock(bool rangeToo = true);
    // Check, collect, convert and write; on success the device buffer holds what was written.
    bool WriteEeprom();
    void ShowOffsetLabels(bool eepromOffsets);
    void ShowClockNote() { m_port.Message(kClockMoreNote, regwin::kMbOk); }

    // The row of a "->" button, or null.
    const EepromSubEditorRow* SubEditorRow(UINT button) const;
    // The value a sub-editor starts from: false (with the non-hex message and the focus on
    // the field) when the field is not hex.
    bool SubEditorValue(const EepromSubEditorRow& row, DWORD* value);
    // The composed value back into the field as "%08X".
    void PutSubEditorValue(const EepromSubEditorRow& row, DWORD value);

    // Load File and Save As on a path the user chose; the messages go through the port.
    bool LoadFile(const std::string& path);
    bool SaveAs(const std::string& chosenPath, int filterIndex);

    uint32_t Value(int offset) const; // of the working image, serial order
    const uint8_t* DeviceBuffer() const { return m_device; }
    const uint8_t* Working() const { return m_working; }

private:
    const EepromField* Field(UINT edit) const;
    bool HexEditsValid();
    void SetValue(int offset, uint32_t v);
    bool WordOrder() const;
    uint16_t Word(int offset) const;
    void SetWord(int offset, uint16_t w);
    uint32_t FieldValue(const EepromField& f) const;
    void ClearField(const EepromField& f);
    void AddField(const EepromField& f, uint32_t v);

    const EepromEditorDesc& m_desc;
    const EepromLink& m_link;
    regwin::DialogPort& m_port;
    uint8_t m_device[kEepromMaxSize] = {};
    uint8_t m_working[kEepromMaxSize] = {};
};

} // namespace eeprom

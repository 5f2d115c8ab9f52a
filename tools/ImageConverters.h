// Converters from program image files, read whole into memory, to a CompressedBinaryImage:
// flat binary, Motorola S-record text, COFF and the IOP's "IBM ELF" image. Every converter
// bounds each read by the input size and fails (false, image left empty) on malformed input,
// on a record that would wrap past 4 GB, or when the image would pass kImageAllocationLimit. They
// show no messages; the texts below are the ones the Download window shows for each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ImageRecords.h"

// Image types as the Download window's radios number them.
constexpr int kImageTypeCoff = 1;
constexpr int kImageTypeElf = 2;
constexpr int kImageTypeBinary = 3;
constexpr int kImageTypeSRecord = 4;

inline constexpr char kMsgInputBufferEmpty[] = "ERROR: Input buffer is empty";
inline constexpr char kMsgCoffConversionFailed[] =
    "ERROR: COFF to Binary conversion failed  File is probably not a supported COFF format.";
inline constexpr char kMsgElfConversionFailed[] =
    "ERROR: ELF to Binary conversion failed.  File may not be a supported ELF format.";
inline constexpr char kMsgBinaryConversionFailed[] =
    "ERROR: Binary to Compressed Binary conversion failed";
inline constexpr char kMsgSRecordConversionFailed[] = "ERROR: S-Record to Binary conversion failed";
inline constexpr char kMsgPrepareSRecordFailed[] =
    "ERROR: Unable to prepare SRecord File for FLASH download.";
inline constexpr char kMsgUnableToConvert[] =
    "ERROR: Unable to convert input file to necessary format.";

// Results of ParseSRecordLine.
constexpr int kSRecordWritten = 0;   // a data record was appended, or an entry point was read
constexpr int kSRecordSkipped = 99;  // a line of another type (S0, S4, S5, S6, ...)
constexpr int kSRecordBadS1 = 10;    // 10 to 15: an unreadable S1, S2, S3, S7, S8 or S9 line
constexpr int kSRecordChecksum = 16; // the checksum does not match
constexpr int kSRecordTooLarge = 17; // the image would pass kImageAllocationLimit

// One record at loadAddress holding the whole file; header words in the given order.
bool BinaryToCompressedBinary(const uint8_t* file, size_t size, CompressedBinaryImage& image,
                              uint32_t loadAddress, bool bigEndian);

// S1/S2/S3 data lines become records, S7/S8/S9 set entryPoint (else it keeps the caller's
// value); lines are split at runs of CR and LF, and a text that starts with one fails. Any
// unreadable line or checksum error fails the whole text, as does a text without S1-S9 lines.
bool SRecordToBinary(const char* text, size_t size, CompressedBinaryImage& image,
                     uint32_t& entryPoint, bool bigEndian);

// Parses one line of length characters (no line end) and appends its record to image in the
// image's header order. bytesUsed is what the image grew by. A line must hold the characters
// its byte count declares, all hex; characters after its checksum are ignored. Data lines with
// no data bytes append nothing (a record at address 0 would read as the end record); a data
// line whose bytes would run past 4 GB is unreadable.
int ParseSRecordLine(const char* line, size_t length, CompressedBinaryImage& image,
                     uint32_t& entryPoint, size_t& bytesUsed);

// COFF with magic 0170h, or 7001h for a big-endian file, whose order the record headers then
// take. Sections with flags & E8h of 08h or 80h give records of zeros, 20h or 40h records of
// their file bytes; others are skipped. The entry point comes from the optional header; a file
// without one (size below 20) leaves entryPoint as the caller gave it.
bool CoffToBinary(const uint8_t* file, size_t size, CompressedBinaryImage& image,
                  uint32_t& entryPoint);

// "IBM ELF": a 32-byte header, magic 4Fh 50h 52h 00h (a big-endian header) or 00h 52h 50h 4Fh
// (little-endian), load address at offset 4 and entry point at offset 16, both read in the
// header's order; the data from offset 32 become one record with little-endian header words
// (a file of just the header gives only the end record).
bool ElfToBinary(const uint8_t* file, size_t size, CompressedBinaryImage& image,
                 uint32_t& entryPoint);

void ReverseBytes(uint8_t* bytes, size_t count);

// Runs the converter of imageType. On failure returns false and points *message (when given)
// at the text to show: kMsgInputBufferEmpty for a missing or empty input, else the converter's.
bool ConvertProgramImage(int imageType, const uint8_t* file, size_t size,
                         CompressedBinaryImage& image, uint32_t& entryPoint, uint32_t loadAddress,
                         bool bigEndian, const char** message);

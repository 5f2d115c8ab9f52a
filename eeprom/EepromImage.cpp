#include "EepromImage.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FileHelpers.h"

std::string EepromReadError(const std::string& path) {
    static const char format[] =
        "ERROR: Unable to read file %s.\n       The file does not contain all the EEPROM values";
    std::vector<char> text(sizeof format + path.size());
    std::snprintf(text.data(), text.size(), format, path.c_str());
    return text.data();
}

uint32_t EepromImageSize(int chipType) {
    switch (chipType) {
    case kEepromChip7420:
    case kEepromChip7440: return kEepromSize7420;
    case kEepromChip7460: return kEepromSize7460;
    case kEepromChipIop730: return kEepromSizeIop730;
    default: return 0;
    }
}

void ExchangeEepromWords(void* image, size_t size) {
    uint8_t* p = static_cast<uint8_t*>(image);
    for (size_t i = 0; i + 4 <= size; i += 4) {
        uint8_t b0 = p[i], b1 = p[i + 1];
        p[i] = p[i + 2];
        p[i + 1] = p[i + 3];
        p[i + 2] = b0;
        p[i + 3] = b1;
    }
}

void EepromBytesToValues(const uint8_t* bytes, uint32_t* values, size_t count) {
    for (size_t i = 0; i < count; ++i, bytes += 4)
        values[i] = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24;
}

void EepromValuesToBytes(const uint32_t* values, uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i, bytes += 4)
        for (int b = 0; b < 4; ++b)
            bytes[b] = uint8_t(values[i] >> (8 * b));
}

bool EepromStepExchanges(int chipType, int connectionMode, EepromStep step) {
    switch (chipType) {
    case kEepromChip7420:
    case kEepromChip7440:
        return (step == EepromStep::AfterDeviceRead || step == EepromStep::BeforeDeviceWrite) &&
               connectionMode == kEepromModeSerial;
    case kEepromChip7460:
    case kEepromChipIop730:
        switch (step) {
        case EepromStep::AfterDeviceRead:
        case EepromStep::Collect: return connectionMode == kEepromModePci;
        case EepromStep::BeforeDeviceWrite: return false;
        case EepromStep::LoadFile:
        case EepromStep::SaveAs: return connectionMode != kEepromModePci;
        }
        return false;
    default: return false;
    }
}

void ApplyEepromStep(int chipType, int connectionMode, EepromStep step, void* image, size_t size) {
    if (image && EepromStepExchanges(chipType, connectionMode, step))
        ExchangeEepromWords(image, size);
}

void EepromFileToBuffers(int chipType, int connectionMode, const uint8_t* file,
                         uint8_t* deviceBuffer, uint8_t* working) {
    const uint32_t size = EepromImageSize(chipType);
    if (size == 0 || !file || !deviceBuffer || !working) return;
    std::memmove(deviceBuffer, file, size);
    ApplyEepromStep(chipType, connectionMode, EepromStep::LoadFile, deviceBuffer, size);
    std::memmove(working, deviceBuffer, size);
    if (chipType == kEepromChip7460 || chipType == kEepromChipIop730)
        ApplyEepromStep(chipType, connectionMode, EepromStep::AfterDeviceRead, working, size);
}

EepromLoadResult AcceptEepromFile(int chipType, const uint8_t* bytes, size_t bytesRead,
                                  uint8_t* image) {
    const uint32_t size = EepromImageSize(chipType);
    if (size == 0 || !bytes || !image) return EepromLoadResult::Failed;
    if (bytesRead >= size) {
        std::memcpy(image, bytes, size);
        return EepromLoadResult::Ok;
    }
    if (chipType == kEepromChipIop730 && bytesRead == kEepromSizeIop730NoClock) {
        std::memcpy(image, bytes, kEepromSizeIop730NoClock);
        uint8_t* clock = image + kEepromSizeIop730NoClock;
        const uint16_t high = kIop730DefaultClock >> 16, low = kIop730DefaultClock & 0xFFFF;
        clock[0] = uint8_t(high), clock[1] = uint8_t(high >> 8);
        clock[2] = uint8_t(low), clock[3] = uint8_t(low >> 8);
        return EepromLoadResult::OkWithoutClock;
    }
    return EepromLoadResult::Failed;
}

EepromLoadResult LoadEepromFile(const char* path, int chipType, uint8_t* image) {
    const uint32_t size = EepromImageSize(chipType);
    if (size == 0 || !path || !image) return EepromLoadResult::Failed;
    uint8_t bytes[kEepromMaxSize];
    uint32_t got = ReadFileBytes(path, bytes, size);
    return AcceptEepromFile(chipType, bytes, got, image);
}

std::string EepromSavePath(const std::string& chosenPath, int filterIndex) {
    if (chosenPath.find('.') != std::string::npos) return chosenPath;
    return chosenPath + (filterIndex == kEepromFilterBin ? ".bin" : ".eep");
}

bool SaveEepromFile(const char* path, const uint8_t* image, uint32_t size) {
    return path && image && size && WriteFileBytes(path, image, size);
}

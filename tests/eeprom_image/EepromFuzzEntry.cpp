#include "EepromFuzzEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "EepromImage.h"

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

int FuzzEepromImage(const uint8_t* data, size_t size) {
    static const int chips[] = {
        0, kEepromChip7420, kEepromChip7440, kEepromChip7460, kEepromChipIop730, 9};
    for (int chip : chips) {
        const uint32_t imageSize = EepromImageSize(chip);
        uint8_t image[kEepromMaxSize + 8];
        std::memset(image, 0xA5, sizeof image);
        EepromLoadResult r = AcceptEepromFile(chip, data, size, image);
        for (size_t i = imageSize; i < sizeof image; ++i)
            FUZZ_CHECK(image[i] == 0xA5); // nothing written past the chip's image
        if (r == EepromLoadResult::Failed) continue;
        FUZZ_CHECK(imageSize != 0);
        FUZZ_CHECK(r == EepromLoadResult::Ok ? size >= imageSize
                                             : chip == kEepromChipIop730 && size == 256);
        for (int mode = 0; mode <= 2; ++mode) {
            uint8_t device[kEepromMaxSize], working[kEepromMaxSize], file[kEepromMaxSize];
            EepromFileToBuffers(chip, mode, image, device, working);
            std::memcpy(file, working, imageSize);
            ApplyEepromStep(chip, mode, EepromStep::Collect, file, imageSize);
            ApplyEepromStep(chip, mode, EepromStep::SaveAs, file, imageSize);
            FUZZ_CHECK(std::memcmp(file, image, imageSize) == 0); // load then save: same file
        }
    }
    std::string path(reinterpret_cast<const char*>(data), size);
    std::string saved = EepromSavePath(path, int(size % 4));
    FUZZ_CHECK(saved.compare(0, path.size(), path) == 0);
    const std::string name = path.c_str(); // paths end at a NUL
    FUZZ_CHECK(EepromReadError(name).size() > name.size());
    return 0;
}

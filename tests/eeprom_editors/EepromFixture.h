// An editor engine on its table over a fake EEPROM in one connection mode, and file helpers.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeBoard.h"
#include "FakeEeprom.h"

namespace eepromtest {

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Editor {
    explicit Editor(const eeprom::EepromEditorDesc& desc, int mode)
        : eeprom(EepromImageSize(desc.chip)), editor(desc, link, port) {
        eeprom.mode = mode;
        link.mode = mode;
        link.access = mode == kEepromModeNone ? nullptr : &eeprom;
    }
    // What the editor shows after opening.
    void Open() {
        if (link.mode == kEepromModeNone)
            editor.ZeroImage();
        else
            ASSERT_TRUE(editor.ReadDevice());
        editor.ShowValues();
    }
    // The image read from the device, or loaded from a file without a device.
    void Show(const std::vector<uint8_t>& image, const std::string& file) {
        if (link.mode != kEepromModeNone) {
            eeprom.chip = image;
            Open();
            return;
        }
        Open();
        WriteAll(file, image);
        ASSERT_TRUE(editor.LoadFile(file));
    }
    FakeEeprom eeprom;
    FakeEepromLink link;
    regtest::FakePort port;
    eeprom::EepromEditor editor;
};

} // namespace eepromtest

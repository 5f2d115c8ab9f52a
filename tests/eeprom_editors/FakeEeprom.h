// A board's serial EEPROM behind a device-access object, as each connection mode carries it:
// PCI-mode buffers in EEPROM word order, serial-mode buffers in serial EEPROM order.
#pragma once

#include <cstring>
#include <vector>

#include "DeviceAccess.h"
#include "EepromEditor.h"
#include "EepromImage.h"

namespace eepromtest {

class FakeEeprom : public CDeviceAccess {
public:
    std::vector<uint8_t> chip; // the part's contents, EEPROM word order
    int mode = kEepromModePci;
    int reads = 0, writes = 0;
    bool failRead = false, failWrite = false;
    std::vector<uint8_t> lastWrite; // the buffer as the editor sent it

    explicit FakeEeprom(uint32_t size) : chip(size, 0) {}

    BOOL SerialEepromRead(VEK_HANDLE, int, void* buffer, DWORD count) override {
        ++reads;
        if (failRead || count > chip.size()) return FALSE;
        std::memcpy(buffer, chip.data(), count);
        if (mode == kEepromModeSerial) ExchangeEepromWords(buffer, count);
        return TRUE;
    }
    BOOL SerialEepromWrite(VEK_HANDLE, int, void* buffer, DWORD count) override {
        ++writes;
        const uint8_t* p = static_cast<const uint8_t*>(buffer);
        lastWrite.assign(p, p + count);
        if (failWrite || count > chip.size()) return FALSE;
        std::memcpy(chip.data(), buffer, count);
        if (mode == kEepromModeSerial) ExchangeEepromWords(chip.data(), count);
        return TRUE;
    }
};

class FakeEepromLink : public eeprom::EepromLink {
public:
    CDeviceAccess* access = nullptr;
    int mode = kEepromModePci;
    int eepromType = 1;
    int revision = -1; // the PCI Revision ID the bus answers, -1: no answer
    CDeviceAccess* Access() const override { return access; }
    VEK_HANDLE Handle() const override { return 1; }
    int Mode() const override { return mode; }
    bool IsPciAccess() const override { return mode == kEepromModePci; }
    int EepromType() const override { return eepromType; }
    bool RevisionId(uint8_t* r) const override {
        if (revision < 0) return false;
        *r = uint8_t(revision);
        return true;
    }
};

} // namespace eepromtest

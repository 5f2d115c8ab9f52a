// Test fixture: the driver loaded on a fresh kernel layer; every test ends with its devices
// removed, the driver unloaded and nothing leaked.
#pragma once

#include "board.h"

#include <gtest/gtest.h>

namespace board {

// Driver loaded, fresh layer; every test ends with the devices removed and nothing leaked.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds (and optionally starts) the board's device; returns its device object.
    PDEVICE_OBJECT AddBoard(Board& b, bool start = true);
    PDEVICE_EXTENSION Ext(PDEVICE_OBJECT fdo) { return (PDEVICE_EXTENSION)fdo->DeviceExtension; }
    void Remove(PDEVICE_OBJECT pdo);
    kl::File* OpenDevice(const std::wstring& name = L"\\DosDevices\\Pci7470-0");
    // Sends the block as input and output; returns the request status.
    NTSTATUS Call(kl::File* f, ULONG code, Params& p, ULONG* returned = nullptr);

    PDRIVER_OBJECT driver = nullptr;
    std::vector<PDEVICE_OBJECT> pdos;
    std::vector<kl::File*> files;
};

// One board added and started, and a handle of it open.
class BoardTest : public DriverTest {
protected:
    void SetUp() override;

    Board b;
    PDEVICE_OBJECT fdo = nullptr;
    kl::File* f = nullptr;
};

} // namespace board

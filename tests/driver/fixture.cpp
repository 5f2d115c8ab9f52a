/*
 * Loads the driver on a reset kernel layer, adds boards to it, sends requests and checks after
 * each test that nothing remains. AddBoard and OpenDevice note what they create in pdos and files,
 * and TearDown works through those lists. The order there matters: handles close first, then
 * devices are removed, and only then is the driver unloaded.
 */
#include "fixture.h"

namespace board {

void DriverTest::SetUp() {
    kl::Reset();
    NTSTATUS st;
    driver = kl::LoadDriver(DriverEntry, &st);
    ASSERT_EQ(st, STATUS_SUCCESS);
}

void DriverTest::TearDown() {
    for (kl::File* f : files)
        kl::Close(f);
    files.clear();
    // A fault still armed by the test must not hit the removals below.
    kl::ClearFaults();
    for (PDEVICE_OBJECT pdo : pdos) {
        // Devices the test has already removed are skipped.
        if (pdo->AttachedDevice) {
            EXPECT_EQ(kl::PnpRequest(pdo, IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
        }
    }
    if (!HasFatalFailure()) {
        EXPECT_EQ(driver->DeviceObject, nullptr);
        EXPECT_EQ(kl::LeakReport(), "");
        kl::UnloadDriver(driver);
    }
    kl::Reset();
}

PDEVICE_OBJECT DriverTest::AddBoard(Board& b, bool start) {
    b.Install();
    pdos.push_back(b.pdo);
    EXPECT_EQ(kl::AddDevice(driver, b.pdo), STATUS_SUCCESS);
    PDEVICE_OBJECT fdo = b.pdo->AttachedDevice;
    if (fdo && start) {
        EXPECT_EQ(kl::StartDevice(b.pdo, b.Resources(), b.Resources()), STATUS_SUCCESS);
    }
    return fdo;
}

void DriverTest::Remove(PDEVICE_OBJECT pdo) {
    EXPECT_EQ(kl::PnpRequest(pdo, IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
}

kl::File* DriverTest::OpenDevice(const std::wstring& name) {
    kl::File* f = nullptr;
    EXPECT_EQ(kl::Open(name, &f), STATUS_SUCCESS);
    if (f) files.push_back(f);
    return f;
}

NTSTATUS DriverTest::Call(kl::File* f, ULONG code, Params& p, ULONG* returned) {
    std::vector<uint8_t> out(p.b.size());
    ULONG n = 0;
    NTSTATUS st = kl::Ioctl(f, code, p.b.data(), p.Size(), out.data(), p.Size(), &n);
    // Only the returned bytes are copied, so the rest of the block keeps its input.
    std::memcpy(p.b.data(), out.data(), n);
    if (returned) *returned = n;
    return st;
}

void BoardTest::SetUp() {
    DriverTest::SetUp();
    fdo = AddBoard(b);
    ASSERT_NE(fdo, nullptr);
    f = OpenDevice();
    ASSERT_NE(f, nullptr);
}

} // namespace board

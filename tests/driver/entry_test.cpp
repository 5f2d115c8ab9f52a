// Driver entry, device objects and names, create/close/cleanup, the outstanding-request count.
#include "fixture.h"

using namespace board;

namespace {

// Based on DriverTest, not BoardTest: the driver is loaded but no board exists, so each test can
// arm faults before it adds a device.
class EntryTest : public DriverTest {};

TEST_F(EntryTest, DriverEntryLogsStartAgainstTheDriverObjectAndFillsTheTable) {
    // SetUp has already loaded the driver, so the log must hold exactly the start message, written
    // against the driver object because no device exists yet.
    ASSERT_EQ(kl::EventLog().size(), 1u);
    const kl::LogEntry& e = kl::EventLog()[0];
    EXPECT_EQ(e.id, (ULONG)MSG_DRIVER_STARTED);
    EXPECT_EQ(e.object, (PVOID)driver);
    EXPECT_EQ(e.packet.MajorFunctionCode, 0);
    EXPECT_EQ(e.packet.RetryCount, 0);
    EXPECT_EQ(e.packet.DumpDataSize, 0);
    EXPECT_EQ(e.packet.NumberOfStrings, 0);
    EXPECT_EQ(e.packet.FinalStatus, 0);
    EXPECT_EQ(e.packet.SequenceNumber, 0u);
    EXPECT_EQ(e.packet.IoControlCode, 0u);
    EXPECT_EQ(driver->MajorFunction[IRP_MJ_DEVICE_CONTROL], DispatchIoControl);
    EXPECT_EQ(driver->MajorFunction[IRP_MJ_SYSTEM_CONTROL], PassIrpDown);
    EXPECT_EQ(driver->DriverExtension->AddDevice, AddDevice);
    // Until a buffer is allocated the record holds all ones as its address and a size of zero.
    EXPECT_EQ(CommonBuffer.PhysAddr, 0xFFFFFFFFu);
    EXPECT_EQ(CommonBuffer.PhysAddrHigh, 0xFFFFFFFFu);
    EXPECT_EQ(CommonBuffer.Size, 0u);
}

TEST_F(EntryTest, WdmVersionsDecideRunningOnNt) {
    // The flag is true with WDM 1.10, false when only 1.00 is available, and true again when
    // neither is reported.
    struct {
        bool has110, has100, nt;
    } cases[] = {{true, true, true}, {false, true, false}, {false, false, true}};
    for (auto& c : cases) {
        kl::SetWdmVersions(c.has110, c.has100);
        NTSTATUS st;
        PDRIVER_OBJECT d = kl::LoadDriver(DriverEntry, &st);
        EXPECT_EQ(st, STATUS_SUCCESS);
        EXPECT_EQ(RunningOnNt, c.nt) << c.has110 << c.has100;
        kl::UnloadDriver(d);
    }
    // The loop left the global flag as its last load set it. The fixture's driver is loaded anew
    // under the usual versions, and driver must point to the new object because TearDown unloads
    // it.
    kl::SetWdmVersions(true, true);
    NTSTATUS st;
    kl::UnloadDriver(driver);
    driver = kl::LoadDriver(DriverEntry, &st);
}

TEST_F(EntryTest, StartMessageDroppedWhenNoLogEntry) {
    kl::UnloadDriver(driver);
    // Armed after the unload and before the load, so the fault meets the log entry of DriverEntry.
    // The load must still succeed.
    kl::FailNext(kl::Fault::ErrorLogEntry);
    size_t before = kl::EventLog().size();
    NTSTATUS st;
    driver = kl::LoadDriver(DriverEntry, &st);
    EXPECT_EQ(st, STATUS_SUCCESS);
    EXPECT_EQ(kl::EventLog().size(), before);
}

TEST_F(EntryTest, NewDeviceHasItsNamesAndANeutralRecord) {
    Board b;
    PDEVICE_OBJECT fdo = AddBoard(b, false);
    ASSERT_NE(fdo, nullptr);
    EXPECT_EQ(kl::FindDevice(L"\\Device\\Pci7470-0"), fdo);
    EXPECT_EQ(kl::FindDevice(L"\\DosDevices\\Pci7470-0"), fdo);
    EXPECT_TRUE(fdo->Flags & DO_BUFFERED_IO);
    // AddDevice has to clear this flag itself, since the I/O manager refuses opens of a device
    // that is still initializing.
    EXPECT_FALSE(fdo->Flags & DO_DEVICE_INITIALIZING);
    EXPECT_EQ(fdo->DeviceType, (ULONG)FILE_DEVICE_UNKNOWN);
    EXPECT_TRUE(fdo->Characteristics & FILE_DEVICE_SECURE_OPEN);
    PDEVICE_EXTENSION x = Ext(fdo);
    EXPECT_EQ(x->DeviceObject, fdo);
    EXPECT_EQ(x->PhysicalDeviceObject, b.pdo);
    // No filter sits between the two, so the device below is the physical one.
    EXPECT_EQ(x->LowerDeviceObject, b.pdo);
    // The count rests at one, not zero: each request adds to it, and removal gives up the last
    // reference.
    EXPECT_EQ(x->OutstandingIo, 1);
    EXPECT_EQ(x->PowerState, 1u);
    EXPECT_STREQ(x->Locator.Name, "Pci7470-0");
    EXPECT_EQ(x->Locator.BusNumber, 0u);
    EXPECT_EQ(x->Locator.DeviceId, 0u);
    EXPECT_EQ(std::wstring(x->SymbolicLinkName), L"\\DosDevices\\Pci7470-0");
    for (auto& bar : x->Bar) {
        EXPECT_EQ(bar.KernelVa, BAR_VA_NONE);
        EXPECT_EQ(bar.PhysLow, 0xFFFFFFFFu);
        EXPECT_EQ(bar.PhysHigh, 0xFFFFFFFFu);
        EXPECT_EQ(bar.Size, 0u);
        EXPECT_EQ(bar.IsMapped, 0);
    }
    // Adding a device logs nothing; the single entry is the driver's start message.
    EXPECT_EQ(kl::EventLog().size(), 1u);
}

TEST_F(EntryTest, NumbersZeroToNineThenRefusedAndFreedNumbersReused) {
    std::vector<std::unique_ptr<Board>> boards;
    for (int n = 0; n < 10; n++) {
        boards.push_back(std::make_unique<Board>((unsigned)n));
        PDEVICE_OBJECT fdo = AddBoard(*boards.back(), false);
        ASSERT_NE(fdo, nullptr);
        EXPECT_EQ(Ext(fdo)->Locator.Name, "Pci7470-" + std::to_string(n));
        EXPECT_EQ(kl::FindDevice(L"\\DosDevices\\Pci7470-" + std::to_wstring(n)), fdo);
    }
    Board eleventh(10);
    // Installed by hand because AddBoard expects success. The device object is therefore not in
    // pdos and has to be deleted here too.
    eleventh.Install();
    // All ten names are taken, so the status of the last attempt is what comes back.
    EXPECT_EQ(kl::AddDevice(driver, eleventh.pdo), STATUS_OBJECT_NAME_COLLISION);
    EXPECT_EQ(eleventh.pdo->AttachedDevice, nullptr);
    kl::DeletePdo(eleventh.pdo);
    // The ten keep working.
    kl::File* f = OpenDevice(L"\\DosDevices\\Pci7470-9");
    ASSERT_NE(f, nullptr);
    Params p;
    EXPECT_EQ(Call(f, IOCTL_DRIVER_VERSION_GET, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(8), 2u);
    kl::Close(f);
    // The handle was closed above; left in the list, it would be closed a second time by TearDown.
    files.clear();
    // Removing number 0 frees it for the next device.
    Remove(boards[0]->pdo);
    EXPECT_EQ(kl::FindDevice(L"\\Device\\Pci7470-0"), nullptr);
    EXPECT_EQ(kl::FindDevice(L"\\DosDevices\\Pci7470-0"), nullptr);
    // The board's own index is 10, yet its device becomes number 0: the name follows the first
    // free number, not the board.
    Board again(10);
    PDEVICE_OBJECT fdo = AddBoard(again, false);
    ASSERT_NE(fdo, nullptr);
    EXPECT_STREQ(Ext(fdo)->Locator.Name, "Pci7470-0");
}

TEST_F(EntryTest, CreationFailuresMoveToTheNextNumberOrFailWithTheLastStatus) {
    Board b1(0), b2(1);
    // A failure other than a name collision also moves on to the next number, so the first board
    // becomes Pci7470-1 although no device holds number 0.
    kl::FailCreateDevice(L"\\Device\\Pci7470-0", STATUS_INSUFFICIENT_RESOURCES);
    PDEVICE_OBJECT fdo = AddBoard(b1, false);
    ASSERT_NE(fdo, nullptr);
    EXPECT_STREQ(Ext(fdo)->Locator.Name, "Pci7470-1");
    EXPECT_EQ(kl::FindDevice(L"\\DosDevices\\Pci7470-1"), fdo);
    // Every creation fails (out of pool): the last status comes back, nothing is left.
    kl::FailNext(kl::Fault::CreateDevice, 0, -1);
    b2.Install();
    EXPECT_EQ(kl::AddDevice(driver, b2.pdo), STATUS_INSUFFICIENT_RESOURCES);
    EXPECT_EQ(b2.pdo->AttachedDevice, nullptr);
    kl::DeletePdo(b2.pdo);
}

TEST_F(EntryTest, DeviceWithoutLinkWorksByItsDeviceNameAndRemovesNoLink) {
    Board b;
    kl::FailNext(kl::Fault::SymbolicLink);
    PDEVICE_OBJECT fdo = AddBoard(b, true);
    ASSERT_NE(fdo, nullptr);
    // The empty name records that there is no link. TearDown later removes this device, which must
    // work without one.
    EXPECT_EQ(Ext(fdo)->SymbolicLinkName[0], 0);
    EXPECT_TRUE(kl::Links().empty());
    kl::File* f = nullptr;
    EXPECT_EQ(kl::Open(L"\\DosDevices\\Pci7470-0", &f), STATUS_OBJECT_NAME_NOT_FOUND);
    f = OpenDevice(L"\\Device\\Pci7470-0");
    ASSERT_NE(f, nullptr);
    Params p;
    // Register reads take the offset in word 4 and answer their status in word 0, unlike the
    // EEPROM requests, which use word 36.
    p.Set(4, 0x50);
    EXPECT_EQ(Call(f, IOCTL_REGISTER_READ, p), STATUS_SUCCESS);
    EXPECT_EQ(p.Get(0), (uint32_t)StatusSuccess);
}

TEST_F(EntryTest, FailedAttachLeavesNoDeviceOrName) {
    Board b;
    b.Install();
    kl::FailNext(kl::Fault::AttachDevice);
    // The device and its link already exist when the attach fails, so AddDevice has to take both
    // back.
    EXPECT_EQ(kl::AddDevice(driver, b.pdo), STATUS_NO_SUCH_DEVICE);
    // The driver object heads the list of its devices; null means that none is left.
    EXPECT_EQ(driver->DeviceObject, nullptr);
    EXPECT_EQ(kl::FindDevice(L"\\Device\\Pci7470-0"), nullptr);
    EXPECT_TRUE(kl::Links().empty());
    kl::DeletePdo(b.pdo);
}

TEST_F(EntryTest, CreateCloseCleanupReadWrite) {
    Board b;
    ASSERT_NE(AddBoard(b, false), nullptr);
    kl::File* f1 = OpenDevice();
    kl::File* f2 = OpenDevice(L"\\Device\\Pci7470-0");
    ASSERT_TRUE(f1 && f2);
    char buf[8] = {};
    // The 99 shows that the refused request really sets the returned length to zero.
    ULONG n = 99;
    EXPECT_EQ(kl::Read(f1, buf, sizeof buf, &n), STATUS_NOT_IMPLEMENTED);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(kl::Write(f2, buf, sizeof buf, &n), STATUS_NOT_IMPLEMENTED);
    EXPECT_EQ(kl::Close(f1), STATUS_SUCCESS);
    EXPECT_EQ(kl::Close(f2), STATUS_SUCCESS);
    files.clear();
    // The driver passes this request down unhandled, so the status is the one from the device
    // below.
    EXPECT_EQ(kl::SendIrp(b.pdo, IRP_MJ_SYSTEM_CONTROL, 0), STATUS_NOT_SUPPORTED);
}

TEST_F(EntryTest, OpenOfANameBelowTheDeviceIsRefused) {
    Board b;
    ASSERT_NE(AddBoard(b, false), nullptr);
    // Both the device name and its link are tried, with one and with two further name parts. A
    // refused open must leave f null.
    for (const wchar_t* name : {L"\\Device\\Pci7470-0\\x", L"\\DosDevices\\Pci7470-0\\a\\b"}) {
        kl::File* f = nullptr;
        EXPECT_EQ(kl::Open(name, &f), STATUS_ACCESS_DENIED) << name;
        EXPECT_EQ(f, nullptr);
    }
}

// Every code is FILE_ANY_ACCESS, so the open decides: only a read/write open gets a handle.
TEST_F(EntryTest, OpenWithoutReadAndWriteRightsIsRefused) {
    Board b;
    ASSERT_NE(AddBoard(b, false), nullptr);
    const struct {
        ACCESS_MASK access;
        NTSTATUS want;
    } cases[] = {
        {0, STATUS_ACCESS_DENIED},
        {FILE_READ_ATTRIBUTES, STATUS_ACCESS_DENIED},
        {FILE_READ_DATA, STATUS_ACCESS_DENIED},
        {FILE_WRITE_DATA, STATUS_ACCESS_DENIED},
        {FILE_READ_DATA | FILE_WRITE_DATA, STATUS_SUCCESS},
        {GENERIC_READ | GENERIC_WRITE, STATUS_SUCCESS},
        {GENERIC_ALL, STATUS_SUCCESS},
    };
    // Read or write access alone is refused; both together pass, given as specific or as generic
    // rights. Handles that open are closed here because they are not in files.
    for (const auto& c : cases) {
        kl::File* f = nullptr;
        EXPECT_EQ(kl::Open(L"\\DosDevices\\Pci7470-0", &f, c.access), c.want)
            << std::hex << c.access;
        if (f) {
            EXPECT_EQ(kl::Close(f), STATUS_SUCCESS);
        }
    }
}

TEST_F(EntryTest, CountRefusesOnceRemovalBegan) {
    Board b;
    PDEVICE_OBJECT fdo = AddBoard(b, true);
    PDEVICE_EXTENSION x = Ext(fdo);
    EXPECT_TRUE(IoCountAcquire(x));
    EXPECT_EQ(x->OutstandingIo, 2);
    IoCountRelease(x);
    kl::File* f = OpenDevice();
    // Set by hand to stand for a removal under way. The handle is opened first, so it is the
    // request that gets refused, not the open.
    x->Removing = 1;
    EXPECT_FALSE(IoCountAcquire(x));
    // A refused acquire must leave the count as it was; a reference left behind would keep a later
    // removal waiting.
    EXPECT_EQ(x->OutstandingIo, 1);
    Params p;
    ULONG n = 7;
    EXPECT_EQ(Call(f, IOCTL_REGISTER_READ, p, &n), STATUS_DELETE_PENDING);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_QUERY_STOP_DEVICE), STATUS_DELETE_PENDING);
    // Cleared again so that TearDown can remove the device in the ordinary way.
    x->Removing = 0;
}

TEST_F(EntryTest, RemoveWaitsForTheCountAndUndoesTheMappings) {
    Board b;
    PDEVICE_OBJECT fdo = AddBoard(b, true);
    ASSERT_NE(fdo, nullptr);
    EXPECT_EQ(kl::Mappings(), 4u); // BAR0, two local spaces, the ROM
    kl::File* f = OpenDevice();
    // The removal runs with the handle still open: it waits for outstanding requests, not for
    // handles.
    Remove(b.pdo);
    EXPECT_EQ(kl::Mappings(), 0u);
    EXPECT_EQ(kl::FindDevice(L"\\Device\\Pci7470-0"), nullptr);
    // An open handle keeps the deleted device object until it is closed.
    EXPECT_EQ(kl::Close(f), STATUS_SUCCESS);
    files.clear();
}

} // namespace

namespace {

TEST(Interface, CodesAreTheWireValues) {
    // The numbers are written out because callers pass them as they are: a changed macro or
    // function number would break the interface without a compile error. Each is 0x83000000 plus
    // the function number times four; function 0x821 gives 0x83002084.
    const std::pair<ULONG, ULONG> codes[] = {
        {IOCTL_PCI_CONFIG_READ, 0x83002000},     {IOCTL_PCI_CONFIG_WRITE, 0x83002004},
        {IOCTL_PCI_CONFIG_READ_ALL, 0x83002008}, {IOCTL_DEVICE_FIND, 0x8300200C},
        {IOCTL_DEVICE_FIND_FIRST, 0x83002010},   {IOCTL_BAR_MAP_USER, 0x83002014},
        {IOCTL_BAR_UNMAP_USER, 0x83002018},      {IOCTL_BAR_SIZE_GET, 0x8300201C},
        {IOCTL_DEVICE_LOCATOR_GET, 0x83002020},  {IOCTL_COMMON_BUFFER_MAP, 0x83002024},
        {IOCTL_COMMON_BUFFER_UNMAP, 0x83002028}, {IOCTL_REGISTER_READ, 0x83002080},
        {IOCTL_REGISTER_WRITE, 0x83002084},      {IOCTL_REGISTER_READ_BLOCK, 0x83002088},
        {IOCTL_INTERRUPT_WAIT, 0x830020C0},      {IOCTL_INTERRUPT_ENABLE, 0x830020C8},
        {IOCTL_INTERRUPT_DISABLE, 0x830020CC},   {IOCTL_INTERRUPT_STATUS_GET, 0x830020D0},
        {IOCTL_LOCAL_SPACE_READ, 0x83002100},    {IOCTL_LOCAL_SPACE_WRITE, 0x83002104},
        {IOCTL_IO_PORT_READ, 0x83002108},        {IOCTL_IO_PORT_WRITE, 0x8300210C},
        {IOCTL_POWER_LEVEL_SET, 0x83002200},     {IOCTL_POWER_LEVEL_GET, 0x83002204},
        {IOCTL_EEPROM_READ, 0x83002208},         {IOCTL_EEPROM_WRITE, 0x8300220C},
        {IOCTL_EEPROM_PRESENT, 0x83002330},      {IOCTL_DRIVER_VERSION_GET, 0x83002340},
        {IOCTL_CHIP_TYPE_GET, 0x83002344},       {IOCTL_BOARD_RESET, 0x83002348},
    };
    for (auto& [code, wire] : codes)
        EXPECT_EQ(code, wire) << std::hex << wire;
    // The structure crosses the same interface, so the offset of its name is fixed as well.
    EXPECT_EQ(offsetof(DEVICE_LOCATOR, Name), 16u);
}

} // namespace

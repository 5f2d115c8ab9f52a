// Fuzz entry point of the I/O-control dispatch: a started (or idle, or powered-down) board
// gets a short run of requests with codes, buffer lengths and parameter blocks from the input.
// Any rule the layer catches, any access outside the device, and any leak aborts.
//
// Real libFuzzer: tests/driver/fuzz_ioctl.sh builds it with clang and runs it.
#include "board.h"

#include <cstdio>
#include <cstdlib>

namespace {

const ULONG kCodes[] = {
    IOCTL_PCI_CONFIG_READ,    IOCTL_PCI_CONFIG_WRITE,    IOCTL_PCI_CONFIG_READ_ALL,
    IOCTL_DEVICE_FIND,        IOCTL_DEVICE_FIND_FIRST,   IOCTL_BAR_MAP_USER,
    IOCTL_BAR_UNMAP_USER,     IOCTL_BAR_SIZE_GET,        IOCTL_DEVICE_LOCATOR_GET,
    IOCTL_COMMON_BUFFER_MAP,  IOCTL_COMMON_BUFFER_UNMAP, IOCTL_REGISTER_READ,
    IOCTL_REGISTER_WRITE,     IOCTL_REGISTER_READ_BLOCK, IOCTL_INTERRUPT_WAIT,
    IOCTL_INTERRUPT_ENABLE,   IOCTL_INTERRUPT_DISABLE,   IOCTL_INTERRUPT_STATUS_GET,
    IOCTL_LOCAL_SPACE_READ,   IOCTL_LOCAL_SPACE_WRITE,   IOCTL_IO_PORT_READ,
    IOCTL_IO_PORT_WRITE,      IOCTL_POWER_LEVEL_SET,     IOCTL_POWER_LEVEL_GET,
    IOCTL_EEPROM_READ,        IOCTL_EEPROM_WRITE,        IOCTL_EEPROM_PRESENT,
    IOCTL_DRIVER_VERSION_GET, IOCTL_CHIP_TYPE_GET,       IOCTL_BOARD_RESET,
};
const size_t kCodeCount = sizeof(kCodes) / sizeof(kCodes[0]);

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t U8() { return n ? (n--, *p++) : 0; }
    uint16_t U16() { return (uint16_t)(U8() | U8() << 8); }
    uint32_t U32() { return (uint32_t)U16() | (uint32_t)U16() << 16; }
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_ioctl: %s\n", what);
    std::abort();
}

void Run(Reader& r) {
    kl::Reset();
    NTSTATUS st;
    PDRIVER_OBJECT driver = kl::LoadDriver(DriverEntry, &st);
    board::Board b;
    b.Install();
    if (kl::AddDevice(driver, b.pdo) != STATUS_SUCCESS) Fail("device not added");
    uint8_t mode = r.U8();
    if (!(mode & 1) && kl::StartDevice(b.pdo, b.Resources(), b.Resources()) != STATUS_SUCCESS)
        Fail("device not started");
    auto* ext = (PDEVICE_EXTENSION)b.pdo->AttachedDevice->DeviceExtension;
    if (mode & 2) ext->PowerState = PowerDeviceD3;
    kl::File* f = nullptr;
    if (kl::Open(L"\\DosDevices\\Pci7470-0", &f) != STATUS_SUCCESS) Fail("open failed");

    for (int i = 0; i < 8 && r.n; i++) {
        uint8_t sel = r.U8();
        ULONG code = sel < 4 * kCodeCount ? kCodes[sel % kCodeCount]
                                          : PCI7470_CODE(0x800u + r.U8()) | (sel & 3);
        ULONG inLength = r.U16() % 700, outLength = r.U16() % 700;
        std::vector<uint8_t> in(inLength + 1), out(outLength + 1, 0xEE);
        for (ULONG k = 0; k < inLength && r.n; k++)
            in[k] = r.U8();
        ULONG returned = 0;
        st = kl::Ioctl(f, code, in.data(), inLength, out.data(), outLength, &returned);
        if (st == STATUS_PENDING) Fail("request left pending");
        if (returned > outLength) Fail("more returned than the output holds");
        if (!kl::StrayPorts().empty()) Fail("port access outside the device");
    }
    kl::Close(f);
    if (kl::PnpRequest(b.pdo, IRP_MN_REMOVE_DEVICE) != STATUS_SUCCESS) Fail("remove failed");
    kl::DeletePdo(b.pdo);
    kl::UnloadDriver(driver);
    if (!kl::LeakReport().empty()) Fail(kl::LeakReport().c_str());
    kl::Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader r{data, size};
    try {
        Run(r);
    } catch (const kl::BugCheck& e) {
        std::fprintf(stderr, "fuzz_ioctl: %s\n", e.what());
        std::abort();
    }
    return 0;
}

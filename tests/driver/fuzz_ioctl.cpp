// Fuzz entry point of the I/O-control dispatch: a started (or idle, or powered-down) board
// gets a short run of requests with codes, buffer lengths and parameter blocks from the input,
// mixed with changes of its interrupt inputs, interrupt delivery and cancels of the requests
// left pending (optionally with interrupts at every register access).
// Any rule the layer catches, any access outside the device, and any leak aborts.
//
// Real libFuzzer: tests/driver/fuzz_ioctl.sh builds it with clang and runs it.
#include "board.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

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

    if (mode & 8) kl::SetPreemption(-1);
    std::vector<kl::Request*> pending;
    std::deque<std::vector<uint8_t>> outs;
    bool line[2] = {false, false};
    for (int i = 0; i < 12 && r.n; i++) {
        uint8_t sel = r.U8();
        if (sel >= 240) {
            // The board's inputs, the interrupt pump and cancellation.
            switch (sel % 4) {
            case 0:
            case 1:
                line[sel % 2] = !line[sel % 2];
                b.chip.SetLocalInterrupt(sel % 2 + 1, line[sel % 2]);
                break;
            case 2: kl::Pump(); break;
            case 3:
                for (kl::Request* q : pending)
                    if (!kl::Done(q)) {
                        kl::Cancel(q);
                        break;
                    }
                break;
            }
            continue;
        }
        ULONG code = sel < 4 * kCodeCount ? kCodes[sel % kCodeCount]
                                          : PCI7470_CODE(0x800u + r.U8()) | (sel & 3);
        ULONG inLength = r.U16() % 700, outLength = r.U16() % 700;
        std::vector<uint8_t> in(inLength + 1);
        outs.emplace_back(outLength + 1, 0xEE); // a pending request writes it at the end
        for (ULONG k = 0; k < inLength && r.n; k++)
            in[k] = r.U8();
        ULONG returned = 0;
        kl::Request* q = nullptr;
        st = kl::IoctlAsync(f, code, in.data(), inLength, outs.back().data(), outLength, &returned,
                            &q);
        if (q) {
            pending.push_back(q);
        } else if (returned > outLength) {
            Fail("more returned than the output holds");
        }
        if (!kl::StrayPorts().empty()) Fail("port access outside the device");
    }
    kl::SetPreemption(0);
    kl::Pump();
    kl::CancelIo(f);
    for (kl::Request* q : pending) {
        if (!kl::Done(q)) Fail("wait not ended by its cancel");
        ULONG n = 0;
        NTSTATUS end = kl::Collect(q, &n);
        if (end != STATUS_SUCCESS && end != STATUS_CANCELLED)
            Fail("wait ended with another status");
        if (n != 0) Fail("a wait returned data");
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

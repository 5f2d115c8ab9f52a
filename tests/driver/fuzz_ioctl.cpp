// Fuzz entry point of the I/O-control dispatch: a started (or idle, or powered-down) board
// gets a short run of requests with codes, buffer lengths and parameter blocks from the input,
// mixed with changes of its interrupt inputs, interrupt delivery and cancels of the requests
// left pending (optionally with interrupts at every register access).
// Any rule the layer catches, any access outside the device, and any leak aborts.
//
// Real libFuzzer: tests/driver/fuzz_ioctl.sh builds it with clang and runs it.
#include "board.h"
#include "eeprom_port.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Mode byte: bit 0 idle (not started), bit 1 in D3, bit 3 interrupts at every register
// access, bit 4 a second board, bits 5-6 the EEPROM part (3: none).
void Run(Reader& r) {
    kl::Reset();
    NTSTATUS st;
    PDRIVER_OBJECT driver = kl::LoadDriver(DriverEntry, &st);
    uint8_t mode = r.U8();
    board::Board b, second(1);
    uint32_t part = (mode >> 5) & 3;
    board::EepromPort eeprom(part < 3 ? part : keltra::sim::kEepromNone, kl::Now, 20000);
    b.chip.AttachEeprom(&eeprom);
    b.chip.SetEepromPresent(part < 3);
    std::vector<board::Board*> boards = {&b};
    if (mode & 16) boards.push_back(&second);
    for (board::Board* x : boards) {
        x->Install();
        if (kl::AddDevice(driver, x->pdo) != STATUS_SUCCESS) Fail("device not added");
        if (!(mode & 1) &&
            kl::StartDevice(x->pdo, x->Resources(), x->Resources()) != STATUS_SUCCESS)
            Fail("device not started");
    }
    auto* ext = (PDEVICE_EXTENSION)b.pdo->AttachedDevice->DeviceExtension;
    if (mode & 2) ext->PowerState = PowerDeviceD3;
    // Two handles of device 0, the second opened in another process.
    PEPROCESS processes[2] = {kl::CurrentProcess(), kl::NewProcess()};
    kl::File* files[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; k++) {
        kl::SetCurrentProcess(processes[k]);
        if (kl::Open(L"\\DosDevices\\Pci7470-0", &files[k]) != STATUS_SUCCESS) Fail("open failed");
    }
    kl::SetCurrentProcess(processes[0]);
    int handle = 0;
    std::vector<uint32_t> mapped(7, 0xFFFFFFFF); // the last map answer

    if (mode & 8) kl::SetPreemption(-1);
    std::vector<kl::Request*> pending;
    std::deque<std::vector<uint8_t>> outs;
    bool line[2] = {false, false};
    for (int i = 0; i < 12 && r.n; i++) {
        uint8_t sel = r.U8();
        if (sel >= 240) {
            // The board's inputs, the interrupt pump, cancels, handles, processes, and unmap
            // with the addresses of the last map.
            switch (sel % 8) {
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
            case 4: handle ^= 1; break;
            case 5: kl::SetCurrentProcess(processes[r.U8() & 1]); break;
            case 6:
            case 7: {
                board::Params p;
                for (unsigned k = 0; k < 7; k++)
                    p.Set(44 + 4 * k, mapped[k]);
                std::vector<uint8_t> out(p.Size());
                ULONG n = 0;
                ULONG code = sel % 8 == 6 ? IOCTL_BAR_MAP_USER : IOCTL_BAR_UNMAP_USER;
                kl::Ioctl(files[handle], code, p.b.data(), p.Size(), out.data(), p.Size(), &n);
                if (code == IOCTL_BAR_MAP_USER && n == p.Size())
                    for (unsigned k = 0; k < 7; k++)
                        std::memcpy(&mapped[k], &out[44 + 4 * k], 4);
                for (uint32_t va : mapped)
                    if (va != 0xFFFFFFFF && (uint64_t)va + 0x1000 > 0x100000000ULL)
                        Fail("a view reaches above 4 GB");
                break;
            }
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
        st = kl::IoctlAsync(files[handle], code, in.data(), inLength, outs.back().data(), outLength,
                            &returned, &q);
        if (q) {
            pending.push_back(q);
        } else if (returned > outLength) {
            Fail("more returned than the output holds");
        }
        if (!kl::StrayPorts().empty()) Fail("port access outside the device");
    }
    kl::SetPreemption(0);
    kl::SetCurrentProcess(processes[0]);
    kl::Pump();
    for (kl::File* f : files)
        kl::CancelIo(f);
    for (kl::Request* q : pending) {
        if (!kl::Done(q)) Fail("wait not ended by its cancel");
        ULONG n = 0;
        NTSTATUS end = kl::Collect(q, &n);
        if (end != STATUS_SUCCESS && end != STATUS_CANCELLED)
            Fail("wait ended with another status");
        if (n != 0) Fail("a wait returned data");
    }
    for (kl::File* f : files)
        kl::Close(f);
    for (PEPROCESS p : processes)
        if (!kl::Views(p).empty()) Fail("a view outlived its handle");
    for (board::Board* x : boards) {
        if (kl::PnpRequest(x->pdo, IRP_MN_REMOVE_DEVICE) != STATUS_SUCCESS) Fail("remove failed");
        kl::DeletePdo(x->pdo);
    }
    b.chip.AttachEeprom(nullptr);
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

// Plug and Play and power on the simulated board: stop and its cancellation, restart,
// surprise removal of a board that is gone, removal with waits pending, and the device power
// state through system and device power requests.
#include "fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace board;
using sim7470::Chip;
using sim7470::Event;

namespace {

constexpr uint32_t kPci = Chip::kIcPciEnable, kEn1 = Chip::kIcEnable1;
constexpr uint32_t kDescLocal1 = 1u << 25;

// Register requests succeed as I/O even when the driver refuses them. The refusal is in the status
// word at offset 0 of the answer, which is why RegRead checks the one and hands back the other.
class PnpTest : public BoardTest {
protected:
    // Register read: the status word and the value.
    std::pair<uint32_t, uint32_t> RegRead(uint32_t offset, kl::File* file = nullptr) {
        Params p;
        p.Set(4, offset);
        EXPECT_EQ(Call(file ? file : f, IOCTL_REGISTER_READ, p), STATUS_SUCCESS);
        return {p.Get(0), p.Get(12)};
    }
    // Starts a wait that nothing has satisfied yet, so it has to stay pending. The caller tests it
    // with kl::Done and fetches its final status with kl::Collect.
    kl::Request* StartWait(ULONG* returned) {
        Params p;
        p.Set(0, kDescLocal1);
        kl::Request* r = nullptr;
        EXPECT_EQ(kl::IoctlAsync(f, IOCTL_INTERRUPT_WAIT, p.b.data(), p.Size(), p.b.data(),
                                 p.Size(), returned, &r),
                  STATUS_PENDING);
        return r;
    }
    // Counts only live connections. The list also keeps those already disconnected, so its size
    // alone says nothing about what is connected now.
    size_t Connected() {
        size_t n = 0;
        for (auto& c : kl::Connections())
            n += c.connected;
        return n;
    }
};

using Answer = std::pair<uint32_t, uint32_t>;

TEST_F(PnpTest, AStopPendingAnswersNotStartedUntilCancelledAndAStopReleasesEverything) {
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_QUERY_STOP_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(Ext(fdo)->State, DeviceStopPending);
    // Every access leaves an event, so an equal count afterwards proves that the refused read and
    // write never reached the chip.
    size_t events = b.chip.events.size();
    EXPECT_EQ(RegRead(0x50), Answer(StatusInvalidAddress, 0xFFFFFFFF));
    Params w;
    w.Set(4, 0x50).Set(12, 1);
    EXPECT_EQ(Call(f, IOCTL_REGISTER_WRITE, w), STATUS_SUCCESS);
    EXPECT_EQ(w.Get(0), (uint32_t)StatusInvalidAddress);
    EXPECT_EQ(b.chip.events.size(), events); // the chip untouched
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_CANCEL_STOP_DEVICE), STATUS_SUCCESS);
    // Cancelling the stop brings the device back without a new start: the same read now succeeds.
    EXPECT_EQ(RegRead(0x50).first, (uint32_t)StatusSuccess);

    // An interrupt claimed whose DPC has not run yet when the stop comes.
    b.chip.SetRegister(Chip::kIntCsr, kPci | kEn1);
    b.chip.SetLocalInterrupt(1, true);
    // The answer is the index of the connection that claimed the interrupt; 0 is this board's.
    ASSERT_EQ(kl::Interrupt(kVector), 0);
    ASSERT_EQ(kl::QueuedDpcs(), 1u);
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_QUERY_STOP_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(Ext(fdo)->State, DeviceStopped);
    // The DPC queued above must be gone by the time the stop completes, since it would otherwise
    // run after the registers are unmapped.
    EXPECT_EQ(kl::QueuedDpcs(), 0u);
    EXPECT_EQ(kl::Mappings(), 0u);
    EXPECT_EQ(Connected(), 0u);
    // Local input 1 is still active, so the line is released only because the stop turned off the
    // PCI interrupt enable in the chip.
    EXPECT_EQ(b.chip.Register(Chip::kIntCsr) & kPci, 0u);
    EXPECT_FALSE(b.chip.InterruptAsserted()); // INTA# released, and no routine left to claim
    EXPECT_EQ(RegRead(0x50), Answer(StatusInvalidAddress, 0xFFFFFFFF));

    EXPECT_EQ(kl::StartDevice(b.pdo, b.Resources(), b.Resources()), STATUS_SUCCESS);
    EXPECT_EQ(Ext(fdo)->State, DeviceStarted);
    EXPECT_EQ(Connected(), 1u);
    // The restart made a second connection; the first stays in the list as disconnected, hence two
    // entries and one connected.
    EXPECT_EQ(kl::Connections().size(), 2u);
    EXPECT_TRUE(b.chip.Register(Chip::kIntCsr) & kPci);
    EXPECT_EQ(RegRead(0x50).first, (uint32_t)StatusSuccess);
}

// A request in progress on another thread finishes on the mapped chip before the stop goes on:
// a board reset whose register writes each take a while.
TEST_F(PnpTest, AStopWaitsForTheRequestInProgress) {
    b.chip.SetEepromPresent(true);
    std::atomic<bool> inside{false};
    std::thread::id worker;
    // The hook runs for accesses from every thread, the stopping one included. Only the worker's
    // are slowed, and its first one tells the main thread that the request is under way.
    kl::BeforeRegisterAccess([&] {
        if (std::this_thread::get_id() != worker) return;
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    Params p;
    NTSTATUS st = 0;
    std::string rule;
    std::thread t([&] {
        // Set before the request, so that the hook knows this thread from its first register
        // access on. Until then the id matches no running thread.
        worker = std::this_thread::get_id();
        // An exception that leaves a thread function ends the whole program, so a broken kernel
        // rule is carried out as text and checked after the join.
        try {
            st = Call(f, IOCTL_BOARD_RESET, p);
        } catch (const kl::BugCheck& e) {
            rule = e.rule;
        }
    });
    // Without this wait the stop could come before the request had begun, and the test would pass
    // without any overlap.
    while (!inside)
        std::this_thread::yield();
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_STOP_DEVICE), STATUS_SUCCESS);
    t.join();
    // The hook refers to locals of this test and must be gone before they are; the join above
    // makes sure that no worker access is still using it.
    kl::BeforeRegisterAccess(nullptr);
    EXPECT_EQ(rule, "");
    EXPECT_EQ(st, STATUS_SUCCESS);
    size_t resets = 0;
    for (auto& e : b.chip.events)
        resets += e.kind == Event::Reset;
    // The request did its work once and to the end: the stop neither cut it off nor made it answer
    // without a reset.
    EXPECT_EQ(resets, 1u);
}

TEST_F(PnpTest, ABoardPulledOutEndsItsWaitsLeavesTheLineAndIsRemovedAfterTheLastClose) {
    // The second board shares the interrupt vector and connects after the first, so it is
    // connection 1 in the checks below.
    Board other(1);
    PDEVICE_OBJECT otherFdo = AddBoard(other);
    ASSERT_NE(otherFdo, nullptr);
    ULONG n1 = 0, n2 = 0;
    kl::Request* w1 = StartWait(&n1);
    kl::Request* w2 = StartWait(&n2);
    b.chip.SetUnplugged(true);
    // The other board interrupts on the shared line: the one gone reads all ones, not claimed.
    other.chip.SetRegister(Chip::kIntCsr, kPci | kEn1);
    other.chip.SetLocalInterrupt(1, true);
    // Had the missing board taken its all-ones status for an active interrupt, it would have
    // claimed this one, and the answer would be 0.
    EXPECT_EQ(kl::Interrupt(kVector), 1);
    kl::RunDpcs();
    EXPECT_EQ(kl::Connections()[0].claims, 0u);

    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_SURPRISE_REMOVAL), STATUS_SUCCESS);
    EXPECT_EQ(Ext(fdo)->State, DeviceSurpriseRemoved);
    ASSERT_TRUE(kl::Done(w1) && kl::Done(w2));
    // Both waits end by the surprise removal alone: no interrupt of this board was delivered and
    // no handle was closed.
    EXPECT_EQ(kl::Collect(w1, &n1), STATUS_DELETE_PENDING);
    EXPECT_EQ(kl::Collect(w2, &n2), STATUS_DELETE_PENDING);
    EXPECT_EQ(kl::Mappings(), 4u); // only the other board's
    EXPECT_FALSE(kl::Connections()[0].connected);

    Params p;
    // Starts at a value other than 0 so that the check below proves the refused request wrote a
    // count of 0.
    ULONG returned = 7;
    std::vector<uint8_t> out(p.Size());
    EXPECT_EQ(kl::Ioctl(f, IOCTL_DRIVER_VERSION_GET, p.b.data(), p.Size(), out.data(), p.Size(),
                        &returned),
              STATUS_DELETE_PENDING);
    EXPECT_EQ(returned, 0u);
    kl::File* late = nullptr;
    EXPECT_EQ(kl::Open(L"\\DosDevices\\Pci7470-0", &late), STATUS_DELETE_PENDING);

    // The handle stays valid through the surprise removal and still closes with success; the
    // remove request is sent only after that.
    EXPECT_EQ(kl::Close(f), STATUS_SUCCESS);
    files.clear();
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(b.pdo->AttachedDevice, nullptr);
    // Number 0 is free again.
    Board third(2);
    // The other board is still there and keeps its own number, so only the one given up by the
    // removed device can be handed out again.
    PDEVICE_OBJECT thirdFdo = AddBoard(third, false);
    ASSERT_NE(thirdFdo, nullptr);
    EXPECT_EQ(Ext(thirdFdo)->DeviceNumber, 0u);
}

TEST_F(PnpTest, RemoveEndsTheWaitsAndLeavesNoDpcQueued) {
    ULONG n = 0;
    kl::Request* w = StartWait(&n);
    // The wait names local 1 while input 2 fires, and the queued DPC is never run, so nothing but
    // the removal can end the wait.
    b.chip.SetRegister(Chip::kIntCsr, kPci | kEn1 | Chip::kIcEnable2);
    b.chip.SetLocalInterrupt(2, true);
    ASSERT_EQ(kl::Interrupt(kVector), 0);
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_QUERY_REMOVE_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(kl::PnpRequest(b.pdo, IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(kl::QueuedDpcs(), 0u);
    ASSERT_TRUE(kl::Done(w));
    EXPECT_EQ(kl::Collect(w, &n), STATUS_DELETE_PENDING);
    EXPECT_EQ(kl::LeakReport(), "");
}

TEST_F(PnpTest, SleepAndWakeFollowTheSystemThroughOneDeviceRequestEach) {
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_QUERY_POWER, SystemPowerState, PowerSystemSleeping3),
              STATUS_NOT_IMPLEMENTED);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_QUERY_POWER, DevicePowerState, PowerDeviceD2),
              STATUS_NOT_IMPLEMENTED);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_QUERY_POWER, DevicePowerState, PowerDeviceD0),
              STATUS_SUCCESS);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_QUERY_POWER, SystemPowerState, PowerSystemWorking),
              STATUS_SUCCESS);
    // None of the four queries, refused or granted, led to a device power request; only setting a
    // system state does.
    EXPECT_EQ(kl::PowerIrpsRequested(), 0u);

    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, SystemPowerState, PowerSystemSleeping3),
              STATUS_SUCCESS);
    // The system request made the driver ask for one device request of its own, and that one took
    // the device to D3.
    EXPECT_EQ(kl::PowerIrpsRequested(), 1u);
    EXPECT_EQ(Ext(fdo)->PowerState, (ULONG)PowerDeviceD3);
    EXPECT_EQ(kl::BusPowerState(b.pdo), PowerDeviceD3);
    EXPECT_EQ(RegRead(0x50), Answer(StatusPowerDown, 0xFFFFFFFF));
    // A second sleep state asks for nothing more.
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, SystemPowerState, PowerSystemHibernate),
              STATUS_SUCCESS);
    // The device is already in D3, so going from sleep to hibernation needs no device request and
    // the count stays at 1.
    EXPECT_EQ(kl::PowerIrpsRequested(), 1u);

    // The bus driver completes at dispatch level: nothing may wait in a completion routine.
    kl::BusPowerCompletesAtDispatch(true);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, SystemPowerState, PowerSystemWorking),
              STATUS_SUCCESS);
    kl::BusPowerCompletesAtDispatch(false);
    // The wake adds exactly one request to the earlier one. The device is back in D0 by then,
    // although the bus driver completed at dispatch level.
    EXPECT_EQ(kl::PowerIrpsRequested(), 2u);
    EXPECT_EQ(Ext(fdo)->PowerState, (ULONG)PowerDeviceD0);
    EXPECT_EQ(kl::BusPowerState(b.pdo), PowerDeviceD0);
    EXPECT_EQ(RegRead(0x50).first, (uint32_t)StatusSuccess);
}

TEST_F(PnpTest, D3IsRecordedBeforeTheBusDriverAndD0OnlyAfterItSucceeded) {
    // Going down, D3 is recorded first, so the state says D3 even though the bus driver failed. A
    // board that may have lost power is thus never taken for a running one.
    kl::FailNext(kl::Fault::BusPower);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, DevicePowerState, PowerDeviceD3),
              STATUS_UNSUCCESSFUL);
    EXPECT_EQ(Ext(fdo)->PowerState, (ULONG)PowerDeviceD3);
    kl::FailNext(kl::Fault::BusPower);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, DevicePowerState, PowerDeviceD0),
              STATUS_UNSUCCESSFUL);
    // Going up, the record waits for the bus driver. It failed, so the state stays D3 until the
    // request that follows succeeds.
    EXPECT_EQ(Ext(fdo)->PowerState, (ULONG)PowerDeviceD3);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, DevicePowerState, PowerDeviceD0), STATUS_SUCCESS);
    EXPECT_EQ(Ext(fdo)->PowerState, (ULONG)PowerDeviceD0);

    // A system request whose device request cannot be made fails with it.
    kl::FailNext(kl::Fault::PowerIrp);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, SystemPowerState, PowerSystemSleeping1),
              STATUS_INSUFFICIENT_RESOURCES);
    // No device request was ever made, so the recorded state has not moved from D0.
    EXPECT_EQ(Ext(fdo)->PowerState, (ULONG)PowerDeviceD0);
    // A failed device request fails the system request.
    kl::FailNext(kl::Fault::BusPower);
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, SystemPowerState, PowerSystemSleeping1),
              STATUS_UNSUCCESSFUL);
}

TEST_F(PnpTest, PowerRequestsDuringRemovalAreRefused) {
    // The flag is set by hand to hold the device in the middle of a removal, and put back below so
    // that the fixture can go on with a normal device.
    Ext(fdo)->Removing = 1;
    EXPECT_EQ(kl::Power(b.pdo, IRP_MN_SET_POWER, DevicePowerState, PowerDeviceD3),
              STATUS_DELETE_PENDING);
    Ext(fdo)->Removing = 0;
}

} // namespace

// Native kernel layer: the bus driver under the driver's stack, and the power manager.
#include "klayer_state.h"

#include <algorithm>

namespace kl {

namespace {

// Bus driver: completes what reaches a bus driver's device object.
NTSTATUS NTAPI BusPnp(PDEVICE_OBJECT pdo, PIRP irp) {
    PIO_STACK_LOCATION st = IoGetCurrentIrpStackLocation(irp);
    ConfigTarget* cfg = S().devices[pdo].config;
    // Starts from the status already in the request, so a minor function not handled below
    // completes with what was left there.
    NTSTATUS status = irp->IoStatus.Status;
    switch (st->MinorFunction) {
    case IRP_MN_READ_CONFIG:
    case IRP_MN_WRITE_CONFIG: {
        auto& p = st->Parameters.ReadWriteConfig;
        bool read = st->MinorFunction == IRP_MN_READ_CONFIG;
        // A null buffer is accepted when the length is 0.
        if (!p.Buffer && p.Length) Violation("BAD_CONFIG_REQUEST", "null configuration buffer");
        // Another configuration space is refused before Inject is asked, so such requests do not
        // count as configuration reads or writes.
        if (p.WhichSpace != PCI_WHICHSPACE_CONFIG) {
            status = STATUS_NOT_SUPPORTED;
            irp->IoStatus.Information = 0;
        } else if (Inject(read ? Fault::ConfigRead : Fault::ConfigWrite)) {
            status = S().configFailure;
            irp->IoStatus.Information = 0;
        } else if (!cfg) {
            status = STATUS_UNSUCCESSFUL;
            irp->IoStatus.Information = 0;
        } else {
            // The status is success whatever count the target returns, so a short transfer shows
            // in Information alone.
            ULONG done = read ? cfg->ReadConfig(p.Offset, p.Buffer, p.Length)
                              : cfg->WriteConfig(p.Offset, p.Buffer, p.Length);
            irp->IoStatus.Information = done;
            status = STATUS_SUCCESS;
        }
        break;
    }
    case IRP_MN_START_DEVICE:
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_STOP_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_QUERY_REMOVE_DEVICE:
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_SURPRISE_REMOVAL:
    // The bus driver agrees to all of these and keeps no state about them.
    case IRP_MN_REMOVE_DEVICE: status = STATUS_SUCCESS; break;
    default: break;
    }
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    // Returns the local copy, because the request may already be freed once IoCompleteRequest
    // returns.
    return status;
}

// Records the device state of a set-power request; may fail it, or complete at dispatch level.
NTSTATUS NTAPI BusPower(PDEVICE_OBJECT pdo, PIRP irp) {
    // Has to come before the completion: it needs the current stack location, and
    // PowerRequestCompleted reports a driver that has not made this call.
    PoStartNextPowerIrp(irp);
    PIO_STACK_LOCATION st = IoGetCurrentIrpStackLocation(irp);
    NTSTATUS status = STATUS_SUCCESS;
    if (st->MinorFunction == IRP_MN_SET_POWER) {
        // Faults apply to set-power alone; a failed one leaves the recorded powerState unchanged.
        // Other minor functions simply succeed.
        if (Inject(Fault::BusPower)) {
            status = STATUS_UNSUCCESSFUL;
        } else if (st->Parameters.Power.Type == DevicePowerState) {
            std::lock_guard<std::recursive_mutex> g(S().mu);
            S().devices[pdo].powerState = st->Parameters.Power.State.DeviceState;
        }
    }
    irp->IoStatus.Status = status;
    KIRQL before = t_irql;
    // With the option on, completion routines of the drivers above run at DISPATCH_LEVEL. The
    // earlier level comes back afterwards, so the dispatch itself leaves the level as it found it.
    if (S().busPowerAtDispatch && t_irql < DISPATCH_LEVEL) t_irql = DISPATCH_LEVEL;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    t_irql = before;
    return status;
}

// Completes the request with the status it arrived with.
NTSTATUS NTAPI BusPassThrough(PDEVICE_OBJECT, PIRP irp) {
    NTSTATUS status = irp->IoStatus.Status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

} // namespace

// Creates the bus driver object at the first call and returns the same one while S().bus stays
// set.
PDRIVER_OBJECT Bus() {
    if (!S().bus) {
        S().bus = NewDriverObject(L"\\Driver\\PCI");
        S().bus->MajorFunction[IRP_MJ_PNP] = BusPnp;
        S().bus->MajorFunction[IRP_MJ_POWER] = BusPower;
        S().bus->MajorFunction[IRP_MJ_SYSTEM_CONTROL] = BusPassThrough;
    }
    return S().bus;
}

namespace {
// Set by PoCallDriver and consumed by PowerCallChecked, to tell its calls from a plain
// IoCallDriver.
thread_local bool t_poCall = false;

// Sends a power request to the top of a stack as the power manager does.
NTSTATUS PowerSend(PDEVICE_OBJECT top, PIRP irp) {
    KIRQL before = t_irql;
    // A stack whose top device lacks DO_POWER_PAGABLE gets its power requests at DISPATCH_LEVEL,
    // so code there that needs a lower level is caught.
    if (!(top->Flags & DO_POWER_PAGABLE) && t_irql < DISPATCH_LEVEL) t_irql = DISPATCH_LEVEL;
    NTSTATUS r;
    try {
        r = PoCallDriver(top, irp);
    } catch (...) {
        // Without this an exception would leave the thread at the raised level for whatever runs
        // next.
        t_irql = before;
        throw;
    }
    // The dispatch must return at the level it was entered at: before for a pagable device,
    // otherwise the higher of before and 2 (DISPATCH_LEVEL). From level 0 without the flag, 2 is
    // expected.
    if (t_irql != (top->Flags & DO_POWER_PAGABLE ? before : std::max<KIRQL>(before, 2))) {
        t_irql = before;
        // The level is put back before the report, so the error does not carry over.
        Violation("IRQL_NOT_RESTORED", "power dispatch changed the IRQL");
    }
    t_irql = before;
    return r;
}

// Builds a power request but does not send it. The parameters go into the next stack location, the
// one the top driver will see as its current one.
PIRP NewPowerIrp(PDEVICE_OBJECT top, bool fromHarness, UCHAR minor, POWER_STATE_TYPE type,
                 POWER_STATE state) {
    PIRP irp = NewIrp(top->StackSize, fromHarness);
    // This is the status the sender sees if no driver sets another.
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->MajorFunction = IRP_MJ_POWER;
    st->MinorFunction = minor;
    st->Parameters.Power.Type = type;
    st->Parameters.Power.State = state;
    return irp;
}

} // namespace

void PowerCallChecked(PIRP irp, PDEVICE_OBJECT device) {
    if (!t_poCall)
        Violation("POWER_IRP_NOT_BY_PO_CALL_DRIVER", "power request sent by IoCallDriver");
    // Clearing the flag makes each step down the stack need its own PoCallDriver; a driver cannot
    // pass the request on under the call that reached it.
    t_poCall = false;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // Notes each driver that received the request, for the check in PowerRequestCompleted.
    InfoOf(irp).powerDrivers.insert(device->DriverObject);
}

// Returns true when a completion function was called and the request freed; the caller must not
// touch irp or info after that. On false the request still exists, as Power needs for reading its
// status.
bool PowerRequestCompleted(PIRP irp, IrpInfo& info) {
    // Both sides are sets of drivers, so a driver with two devices in the stack is checked once.
    for (PDRIVER_OBJECT d : info.powerDrivers)
        if (!info.startedNext.count(d))
            Violation("PO_START_NEXT_POWER_IRP_MISSING",
                      "a driver ended its handling of a power request without starting the next");
    if (!info.powerDone) return false;
    // All that the callback needs is copied first, since the request is freed before the call. The
    // callback gets the address of the local status block, valid just during the call.
    PREQUEST_POWER_COMPLETE done = info.powerDone;
    PVOID context = info.powerContext;
    PDEVICE_OBJECT target = info.powerTarget;
    UCHAR minor = info.powerMinor;
    POWER_STATE state = info.powerState;
    IO_STATUS_BLOCK status = irp->IoStatus;
    FreeIrpMemory(irp);
    done(target, minor, state, context, &status);
    return true;
}

// Sends a power request from the harness and returns its final status. It has to be complete on
// return: pending work is reported, not waited for.
NTSTATUS Power(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE_TYPE type, ULONG state) {
    if (t_irql != PASSIVE_LEVEL) Violation("HARNESS", "request sent above passive level");
    PDEVICE_OBJECT top = TopOfStack(pdo);
    // The union member to fill follows from type; state is the plain number of the system or
    // device state.
    POWER_STATE s;
    if (type == SystemPowerState)
        s.SystemState = (SYSTEM_POWER_STATE)state;
    else
        s.DeviceState = (DEVICE_POWER_STATE)state;
    PIRP irp = NewPowerIrp(top, true, minor, type, s);
    NTSTATUS r = PowerSend(top, irp);
    CheckPassiveAfter("power request");
    // The request is still readable here because it has no completion function, so
    // PowerRequestCompleted did not free it.
    IrpInfo& info = InfoOf(irp);
    if (!info.completed) {
        if (r != STATUS_PENDING)
            Violation("IRP_NOT_COMPLETED", "dispatch returned without completing the request");
        Violation("HARNESS", "power request still pending");
    }
    NTSTATUS st = irp->IoStatus.Status;
    // STATUS_PENDING may differ from the final status, as the request can complete after the
    // dispatch chose to return pending. Any other value must match it.
    if (r != STATUS_PENDING && r != st)
        Violation("STATUS_MISMATCH", "dispatch returned a status other than the request's");
    FreeIrpMemory(irp);
    return st;
}

DEVICE_POWER_STATE BusPowerState(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    return S().devices[pdo].powerState;
}

size_t PowerIrpsRequested() {
    return S().powerRequests;
}

void BusPowerCompletesAtDispatch(bool on) {
    S().busPowerAtDispatch = on;
}

void SetLocation(PDEVICE_OBJECT pdo, ULONG bus, ULONG device, ULONG function) {
    std::lock_guard<std::recursive_mutex> g(S().mu);
    DeviceInfo& d = S().devices[pdo];
    d.busNumber = bus;
    // The device number is in the high half and the function in the low half: device 3, function 1
    // gives 0x00030001.
    d.address = device << 16 | function;
    d.location = L"PCI bus " + std::to_wstring(bus) + L", device " + std::to_wstring(device) +
                 L", function " + std::to_wstring(function);
}

} // namespace kl

using namespace kl;

POWER_STATE PoSetPowerState(PDEVICE_OBJECT, POWER_STATE_TYPE, POWER_STATE State) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "PoSetPowerState");
    return State;
}

VOID PoStartNextPowerIrp(PIRP Irp) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "PoStartNextPowerIrp");
    // In a request that no driver has received yet, CurrentLocation is StackCount + 1, so there is
    // no device object to read below.
    if (Irp->CurrentLocation > Irp->StackCount)
        Violation("BAD_POWER_IRP", "PoStartNextPowerIrp with no current stack location");
    PDRIVER_OBJECT d = IoGetCurrentIrpStackLocation(Irp)->DeviceObject->DriverObject;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    // Drivers are kept in a set: insert reports false when this driver is already there, which
    // means a second call for the same request.
    if (!InfoOf(Irp).startedNext.insert(d).second)
        Violation("PO_START_NEXT_POWER_IRP_TWICE", "PoStartNextPowerIrp twice for one request");
}

NTSTATUS PoCallDriver(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    // Must be set right before the call, on the same thread.
    t_poCall = true;
    return IofCallDriver(DeviceObject, Irp);
}

// Creates a device power request, sends it down the whole stack and reports the result through
// CompletionFunction, which may run before this returns. Apart from a failed allocation, the
// return value is STATUS_PENDING.
NTSTATUS PoRequestPowerIrp(PDEVICE_OBJECT DeviceObject, UCHAR MinorFunction, POWER_STATE PowerState,
                           PREQUEST_POWER_COMPLETE CompletionFunction, PVOID Context, PIRP* Irp) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "PoRequestPowerIrp");
    if (Irp) *Irp = nullptr;
    if (MinorFunction != IRP_MN_SET_POWER && MinorFunction != IRP_MN_QUERY_POWER &&
        MinorFunction != IRP_MN_WAIT_WAKE)
        Violation("BAD_POWER_REQUEST", "PoRequestPowerIrp for another minor function");
    if (Inject(Fault::PowerIrp)) return STATUS_INSUFFICIENT_RESOURCES;
    PDEVICE_OBJECT top = TopOfStack(DeviceObject);
    PIRP irp = NewPowerIrp(top, false, MinorFunction, DevicePowerState, PowerState);
    {
        // The callback data must be in place before the request is sent, since it can complete
        // inside PowerSend.
        std::lock_guard<std::recursive_mutex> g(S().mu);
        S().powerRequests++;
        IrpInfo& info = InfoOf(irp);
        info.powerDone = CompletionFunction;
        info.powerContext = Context;
        info.powerTarget = DeviceObject;
        info.powerMinor = MinorFunction;
        info.powerState = PowerState;
    }
    // Stored before sending, because the request may already be completed and freed when PowerSend
    // returns.
    if (Irp) *Irp = irp;
    PowerSend(top, irp);
    // The status from PowerSend is dropped; the caller learns the outcome from the callback.
    return STATUS_PENDING;
}

// Collects the property in value first, so that all properties share one size check and copy.
NTSTATUS IoGetDeviceProperty(PDEVICE_OBJECT DeviceObject, DEVICE_REGISTRY_PROPERTY DeviceProperty,
                             ULONG BufferLength, PVOID PropertyBuffer, PULONG ResultLength) {
    CheckIrqlAtMost(PASSIVE_LEVEL, "IoGetDeviceProperty");
    std::lock_guard<std::recursive_mutex> g(S().mu);
    auto it = S().devices.find(DeviceObject);
    if (it == S().devices.end() || !it->second.isPdo)
        Violation("INVALID_DEVICE_OBJECT", "IoGetDeviceProperty of a device that is not a PDO");
    DeviceInfo& d = it->second;
    std::vector<UCHAR> value;
    auto put = [&](const void* p, size_t n) { value.assign((const UCHAR*)p, (const UCHAR*)p + n); };
    switch (DeviceProperty) {
    case DevicePropertyBusNumber:
        if (Inject(Fault::BusNumber)) return STATUS_UNSUCCESSFUL;
        put(&d.busNumber, 4);
        break;
    case DevicePropertyAddress:
        if (Inject(Fault::Address)) return STATUS_UNSUCCESSFUL;
        put(&d.address, 4);
        break;
    case DevicePropertyLocationInformation:
        // The size includes the terminator and is in bytes: "PCI bus 0, device 3, function 0" has
        // 31 characters, so 32 * sizeof(WCHAR).
        put(d.location.c_str(), (d.location.size() + 1) * sizeof(WCHAR));
        break;
    default: return STATUS_INVALID_PARAMETER;
    }
    *ResultLength = (ULONG)value.size();
    // ResultLength is already set, so a caller can ask with length 0, allocate that much and call
    // again.
    if (BufferLength < value.size()) return STATUS_BUFFER_TOO_SMALL;
    memcpy(PropertyBuffer, value.data(), value.size());
    return STATUS_SUCCESS;
}

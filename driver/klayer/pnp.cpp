// Native kernel layer: the bus driver under the driver's stack, and the power manager.
#include "klayer_state.h"

namespace kl {

namespace {

// Bus driver: completes what reaches a bus driver's device object.
NTSTATUS NTAPI BusPnp(PDEVICE_OBJECT pdo, PIRP irp) {
    PIO_STACK_LOCATION st = IoGetCurrentIrpStackLocation(irp);
    ConfigTarget* cfg = S().devices[pdo].config;
    NTSTATUS status = irp->IoStatus.Status;
    switch (st->MinorFunction) {
    case IRP_MN_READ_CONFIG:
    case IRP_MN_WRITE_CONFIG: {
        auto& p = st->Parameters.ReadWriteConfig;
        bool read = st->MinorFunction == IRP_MN_READ_CONFIG;
        if (!p.Buffer && p.Length) Violation("BAD_CONFIG_REQUEST", "null configuration buffer");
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
    case IRP_MN_REMOVE_DEVICE: status = STATUS_SUCCESS; break;
    default: break;
    }
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

NTSTATUS NTAPI BusPower(PDEVICE_OBJECT, PIRP irp) {
    PoStartNextPowerIrp(irp);
    irp->IoStatus.Status = STATUS_SUCCESS;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_SUCCESS;
}

NTSTATUS NTAPI BusPassThrough(PDEVICE_OBJECT, PIRP irp) {
    NTSTATUS status = irp->IoStatus.Status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

} // namespace

PDRIVER_OBJECT Bus() {
    if (!S().bus) {
        S().bus = NewDriverObject(L"\\Driver\\PCI");
        S().bus->MajorFunction[IRP_MJ_PNP] = BusPnp;
        S().bus->MajorFunction[IRP_MJ_POWER] = BusPower;
        S().bus->MajorFunction[IRP_MJ_SYSTEM_CONTROL] = BusPassThrough;
    }
    return S().bus;
}

} // namespace kl

using namespace kl;

POWER_STATE PoSetPowerState(PDEVICE_OBJECT, POWER_STATE_TYPE, POWER_STATE State) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "PoSetPowerState");
    return State;
}

VOID PoStartNextPowerIrp(PIRP) {
    CheckIrqlAtMost(DISPATCH_LEVEL, "PoStartNextPowerIrp");
}

NTSTATUS PoCallDriver(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    return IofCallDriver(DeviceObject, Irp);
}

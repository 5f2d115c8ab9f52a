// Power: the device state follows system and device power requests. A system request gets
// its device request from the power manager, and nothing waits in a completion routine: on
// the way up the device request is asked for from the completion routine and its callback
// completes the system request; on the way down its callback passes the system request on.
#include "pci7470.h"

static DEVICE_POWER_STATE RequestDeviceState(PIO_STACK_LOCATION Stack) {
    if (Stack->Parameters.Power.Type == DevicePowerState)
        return Stack->Parameters.Power.State.DeviceState;
    SYSTEM_POWER_STATE s = Stack->Parameters.Power.State.SystemState;
    return s == PowerSystemWorking || s == PowerSystemUnspecified ? PowerDeviceD0 : PowerDeviceD3;
}

static NTSTATUS PassPowerDown(PDEVICE_EXTENSION Ext, PIRP Irp) {
    PoStartNextPowerIrp(Irp);
    IoSkipCurrentIrpStackLocation(Irp);
    return PoCallDriver(Ext->LowerDeviceObject, Irp);
}

static NTSTATUS PowerFail(PIRP Irp, NTSTATUS Status) {
    PoStartNextPowerIrp(Irp);
    return CompleteIrpInfo(Irp, Status, 0);
}

static VOID SetDevicePowerState(PDEVICE_EXTENSION Ext, DEVICE_POWER_STATE State) {
    if ((ULONG)State == Ext->PowerState) return;
    Ext->PowerState = State;
    POWER_STATE s;
    s.DeviceState = State;
    PoSetPowerState(Ext->DeviceObject, DevicePowerState, s);
}

// Device request done on the way up: the system request ends with its status.
static VOID NTAPI OnDevicePowerUp(PDEVICE_OBJECT DeviceObject, UCHAR MinorFunction,
                                  POWER_STATE PowerState, PVOID Context,
                                  PIO_STATUS_BLOCK IoStatus) {
    UNREFERENCED_PARAMETER(DeviceObject);
    UNREFERENCED_PARAMETER(MinorFunction);
    UNREFERENCED_PARAMETER(PowerState);
    PIRP systemIrp = (PIRP)Context;
    systemIrp->IoStatus.Status = IoStatus->Status;
    PoStartNextPowerIrp(systemIrp);
    IoCompleteRequest(systemIrp, IO_NO_INCREMENT);
}

// Device request done on the way down: the system request goes on to the bus driver.
static VOID NTAPI OnDevicePowerDown(PDEVICE_OBJECT DeviceObject, UCHAR MinorFunction,
                                    POWER_STATE PowerState, PVOID Context,
                                    PIO_STATUS_BLOCK IoStatus) {
    UNREFERENCED_PARAMETER(DeviceObject);
    UNREFERENCED_PARAMETER(MinorFunction);
    UNREFERENCED_PARAMETER(PowerState);
    PIRP systemIrp = (PIRP)Context;
    PDEVICE_EXTENSION ext =
        (PDEVICE_EXTENSION)IoGetCurrentIrpStackLocation(systemIrp)->DeviceObject->DeviceExtension;
    if (!NT_SUCCESS(IoStatus->Status)) {
        PowerFail(systemIrp, IoStatus->Status);
        return;
    }
    PassPowerDown(ext, systemIrp);
}

static NTSTATUS RequestDevicePower(PDEVICE_EXTENSION Ext, DEVICE_POWER_STATE State, PIRP SystemIrp,
                                   PREQUEST_POWER_COMPLETE Done) {
    POWER_STATE s;
    s.DeviceState = State;
    return PoRequestPowerIrp(Ext->PhysicalDeviceObject, IRP_MN_SET_POWER, s, Done, SystemIrp, NULL);
}

static NTSTATUS NTAPI OnPowerUpComplete(PDEVICE_OBJECT DeviceObject, PIRP Irp, PVOID Context) {
    UNREFERENCED_PARAMETER(Context);
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    NTSTATUS status = Irp->IoStatus.Status;
    if (!NT_SUCCESS(status)) {
        PoStartNextPowerIrp(Irp);
        return STATUS_CONTINUE_COMPLETION;
    }
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
    DEVICE_POWER_STATE state = RequestDeviceState(stack);
    if (stack->Parameters.Power.Type == SystemPowerState) {
        if ((ULONG)state != ext->PowerState) {
            status = RequestDevicePower(ext, state, Irp, OnDevicePowerUp);
            if (NT_SUCCESS(status)) return STATUS_MORE_PROCESSING_REQUIRED;
            Irp->IoStatus.Status = status;
        }
    } else {
        SetDevicePowerState(ext, state);
    }
    PoStartNextPowerIrp(Irp);
    return STATUS_CONTINUE_COMPLETION;
}

static NTSTATUS PowerSetPower(PDEVICE_EXTENSION Ext, PIRP Irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
    DEVICE_POWER_STATE state = RequestDeviceState(stack);
    if ((ULONG)state < Ext->PowerState) {
        // D0 is recorded once the drivers below have completed the request; a system request
        // ends only after its device request.
        IoMarkIrpPending(Irp);
        IoCopyCurrentIrpStackLocationToNext(Irp);
        IoSetCompletionRoutine(Irp, OnPowerUpComplete, Ext, TRUE, TRUE, TRUE);
        PoCallDriver(Ext->LowerDeviceObject, Irp);
        return STATUS_PENDING;
    }
    if ((ULONG)state > Ext->PowerState) {
        if (stack->Parameters.Power.Type == SystemPowerState) {
            // Marked first: the callback may pass the request on before this returns.
            IoMarkIrpPending(Irp);
            NTSTATUS status = RequestDevicePower(Ext, state, Irp, OnDevicePowerDown);
            if (!NT_SUCCESS(status)) PowerFail(Irp, status);
            return STATUS_PENDING;
        }
        // D3 is recorded before the request goes down.
        SetDevicePowerState(Ext, state);
    }
    return PassPowerDown(Ext, Irp);
}

// Only D0 is a supported state: any other query is refused, which vetoes system sleep.
static NTSTATUS PowerQueryPower(PDEVICE_EXTENSION Ext, PIRP Irp) {
    if (RequestDeviceState(IoGetCurrentIrpStackLocation(Irp)) == PowerDeviceD0)
        return PassPowerDown(Ext, Irp);
    return PowerFail(Irp, STATUS_NOT_IMPLEMENTED);
}

NTSTATUS NTAPI DispatchPower(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    if (!IoCountAcquire(ext)) return PowerFail(Irp, STATUS_DELETE_PENDING);
    NTSTATUS status;
    switch (IoGetCurrentIrpStackLocation(Irp)->MinorFunction) {
    case IRP_MN_SET_POWER: status = PowerSetPower(ext, Irp); break;
    case IRP_MN_QUERY_POWER: status = PowerQueryPower(ext, Irp); break;
    default: status = PassPowerDown(ext, Irp); break;
    }
    IoCountRelease(ext);
    return status;
}

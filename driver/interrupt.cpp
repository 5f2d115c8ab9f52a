// Interrupts: the ISR, the DPC, the interrupt-wait queue with its cancellation, and the
// enable, disable and status requests. Every change to the interrupt control/status register
// runs synchronised with the ISR (without an interrupt object, under RegisterLock), so that
// no read-modify-write of it is lost.
#include "pci7470.h"

static ULONG IntCsrRead(PDEVICE_EXTENSION Ext) {
    return READ_REGISTER_ULONG((volatile ULONG*)((PUCHAR)Ext->Bar[0].KernelVa + REG_INTCSR));
}

static VOID IntCsrWrite(PDEVICE_EXTENSION Ext, ULONG Value) {
    WRITE_REGISTER_ULONG((volatile ULONG*)((PUCHAR)Ext->Bar[0].KernelVa + REG_INTCSR), Value);
}

BOOLEAN RegisterSynchronize(PDEVICE_EXTENSION Ext, PKSYNCHRONIZE_ROUTINE Routine, PVOID Context) {
    if (Ext->InterruptObject) return KeSynchronizeExecution(Ext->InterruptObject, Routine, Context);
    KIRQL irql;
    KeAcquireSpinLock(&Ext->RegisterLock, &irql);
    BOOLEAN r = Routine(Context);
    KeReleaseSpinLock(&Ext->RegisterLock, irql);
    return r;
}

typedef struct _REGISTER_MODIFY {
    PDEVICE_EXTENSION Ext;
    ULONG Offset;
    ULONG Set;
    ULONG Clear;
    BOOLEAN Replace; // write Set as it stands
} REGISTER_MODIFY;

static BOOLEAN NTAPI RegisterModifySync(PVOID Context) {
    REGISTER_MODIFY* m = (REGISTER_MODIFY*)Context;
    volatile ULONG* r = (volatile ULONG*)((PUCHAR)m->Ext->Bar[0].KernelVa + m->Offset);
    WRITE_REGISTER_ULONG(r, m->Replace ? m->Set : (READ_REGISTER_ULONG(r) | m->Set) & ~m->Clear);
    return TRUE;
}

VOID RegisterModify(PDEVICE_EXTENSION Ext, ULONG Offset, ULONG Set, ULONG Clear) {
    REGISTER_MODIFY m = {Ext, Offset, Set, Clear, FALSE};
    RegisterSynchronize(Ext, RegisterModifySync, &m);
}

VOID RegisterWriteSynchronized(PDEVICE_EXTENSION Ext, ULONG Offset, ULONG Value) {
    REGISTER_MODIFY m = {Ext, Offset, Value, 0, TRUE};
    RegisterSynchronize(Ext, RegisterModifySync, &m);
}

// Sets bit 6 and lets the ISR and the DPC serve the chip.
static BOOLEAN NTAPI PciInterruptEnable(PVOID Context) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)Context;
    ext->InterruptActive = TRUE;
    IntCsrWrite(ext, IntCsrRead(ext) | INTCSR_PCI_ENABLE);
    return TRUE;
}

// Clears bit 6; afterwards neither the ISR nor a DPC still queued touches the chip.
static BOOLEAN NTAPI PciInterruptDisable(PVOID Context) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)Context;
    ext->InterruptActive = FALSE;
    IntCsrWrite(ext, IntCsrRead(ext) & ~INTCSR_PCI_ENABLE);
    return TRUE;
}

NTSTATUS InterruptConnect(PDEVICE_EXTENSION Ext, ULONG Vector, KIRQL Irql, KINTERRUPT_MODE Mode,
                          KAFFINITY Affinity) {
    RegisterModify(Ext, REG_INTCSR, 0, INTCSR_PCI_ENABLE);
    NTSTATUS status = IoConnectInterrupt(&Ext->InterruptObject, OnInterrupt, Ext, NULL, Vector,
                                         Irql, Irql, Mode, TRUE, Affinity, FALSE);
    if (!NT_SUCCESS(status)) {
        Ext->InterruptObject = NULL;
        return status;
    }
    KeSynchronizeExecution(Ext->InterruptObject, PciInterruptEnable, Ext);
    return STATUS_SUCCESS;
}

VOID InterruptDisconnect(PDEVICE_EXTENSION Ext) {
    if (!Ext->InterruptObject) return;
    KeSynchronizeExecution(Ext->InterruptObject, PciInterruptDisable, Ext);
    // A DPC still queued would reach the chip through a mapping about to go: it is taken
    // off the queue, and one already running is waited for, while the ISR still exists.
    KeRemoveQueueDpc(&Ext->Dpc);
    KeFlushQueuedDpcs();
    IoDisconnectInterrupt(Ext->InterruptObject);
    Ext->InterruptObject = NULL;
}

// Claims the interrupt only for an enabled local source that is active; a board that is gone
// reads all ones and is never claimed, so other devices on the line keep theirs.
BOOLEAN NTAPI OnInterrupt(PKINTERRUPT Interrupt, PVOID Context) {
    UNREFERENCED_PARAMETER(Interrupt);
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)Context;
    if (!ext->InterruptActive) return FALSE;
    ULONG v = IntCsrRead(ext);
    if (v == 0xFFFFFFFF || !(v & INTCSR_PCI_ENABLE)) return FALSE;
    BOOLEAN one = (v & INTCSR_LOCAL1_STATUS) && (v & INTCSR_LOCAL1_ENABLE);
    BOOLEAN two = (v & INTCSR_LOCAL2_STATUS) && (v & INTCSR_LOCAL2_ENABLE);
    if (!one && !two) return FALSE;
    IntCsrWrite(ext, v & ~INTCSR_PCI_ENABLE);
    KeInsertQueueDpc(&ext->Dpc, NULL, NULL);
    return TRUE;
}

typedef struct _DPC_ACK {
    PDEVICE_EXTENSION Ext;
    ULONG Mask;
} DPC_ACK;

// Acknowledges the enabled active sources: an edge-mode source through its clear bit (it stays
// enabled), any other by disabling it. One read and at most one write.
static BOOLEAN NTAPI DpcAcknowledge(PVOID Context) {
    DPC_ACK* a = (DPC_ACK*)Context;
    a->Mask = 0;
    if (!a->Ext->InterruptActive) return FALSE;
    ULONG v = IntCsrRead(a->Ext);
    if (v == 0xFFFFFFFF) return FALSE;
    ULONG w = v;
    if ((v & INTCSR_LOCAL1_STATUS) && (v & INTCSR_LOCAL1_ENABLE)) {
        a->Mask |= WAIT_LOCAL1;
        if ((v & INTCSR_LOCAL1_POLARITY) && (v & INTCSR_LOCAL1_SELECT))
            w |= INTCSR_LOCAL1_CLEAR;
        else
            w &= ~INTCSR_LOCAL1_ENABLE;
    }
    if ((v & INTCSR_LOCAL2_STATUS) && (v & INTCSR_LOCAL2_ENABLE)) {
        a->Mask |= WAIT_LOCAL2;
        if ((v & INTCSR_LOCAL2_POLARITY) && (v & INTCSR_LOCAL2_SELECT))
            w |= INTCSR_LOCAL2_CLEAR;
        else
            w &= ~INTCSR_LOCAL2_ENABLE;
    }
    if (a->Mask) IntCsrWrite(a->Ext, w);
    a->Ext->LastInterrupts = a->Mask;
    return TRUE;
}

static BOOLEAN NTAPI DpcReenable(PVOID Context) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)Context;
    if (ext->InterruptActive) IntCsrWrite(ext, IntCsrRead(ext) | INTCSR_PCI_ENABLE);
    return TRUE;
}

#define WAIT_ANY 0xFFFFFFFFu

// Moves onto Out the queued waits that match and whose cancel routine could be taken back; a
// wait whose cancel routine is already running stays queued for that routine to complete.
// Called under InterruptWaitLock.
static VOID WaitsTake(PDEVICE_EXTENSION Ext, PFILE_OBJECT FileObject, ULONG Mask, PLIST_ENTRY Out) {
    PLIST_ENTRY e = Ext->InterruptWaitList.Flink;
    while (e != &Ext->InterruptWaitList) {
        PLIST_ENTRY next = e->Flink;
        PINTERRUPT_WAIT_ENTRY w = CONTAINING_RECORD(e, INTERRUPT_WAIT_ENTRY, ListEntry);
        BOOLEAN match = (!FileObject || w->FileObject == FileObject) &&
                        (Mask == WAIT_ANY || (w->WaitMask & Mask));
        if (match && IoSetCancelRoutine(w->Irp, NULL)) {
            RemoveEntryList(e);
            InsertTailList(Out, e);
        }
        e = next;
    }
}

static VOID WaitsComplete(PLIST_ENTRY Taken, NTSTATUS Status) {
    while (!IsListEmpty(Taken)) {
        PINTERRUPT_WAIT_ENTRY w =
            CONTAINING_RECORD(RemoveHeadList(Taken), INTERRUPT_WAIT_ENTRY, ListEntry);
        PIRP irp = w->Irp;
        ExFreePoolWithTag(w, PCI7470_POOL_TAG);
        CompleteIrpInfo(irp, Status, 0);
    }
}

VOID InterruptWaitsEnd(PDEVICE_EXTENSION Ext, PFILE_OBJECT FileObject, NTSTATUS Status,
                       BOOLEAN Close) {
    LIST_ENTRY taken;
    InitializeListHead(&taken);
    KIRQL irql;
    KeAcquireSpinLock(&Ext->InterruptWaitLock, &irql);
    if (Close) Ext->WaitsClosed = TRUE;
    WaitsTake(Ext, FileObject, WAIT_ANY, &taken);
    KeReleaseSpinLock(&Ext->InterruptWaitLock, irql);
    WaitsComplete(&taken, Status);
}

VOID NTAPI DpcForIsr(PKDPC Dpc, PVOID Context, PVOID Argument1, PVOID Argument2) {
    UNREFERENCED_PARAMETER(Dpc);
    UNREFERENCED_PARAMETER(Argument1);
    UNREFERENCED_PARAMETER(Argument2);
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)Context;
    DPC_ACK ack = {ext, 0};
    if (!RegisterSynchronize(ext, DpcAcknowledge, &ack)) return;

    LIST_ENTRY taken;
    InitializeListHead(&taken);
    if (ack.Mask) {
        KeAcquireSpinLockAtDpcLevel(&ext->InterruptWaitLock);
        WaitsTake(ext, NULL, ack.Mask, &taken);
        KeReleaseSpinLockFromDpcLevel(&ext->InterruptWaitLock);
    }
    WaitsComplete(&taken, STATUS_SUCCESS);
    RegisterSynchronize(ext, DpcReenable, ext);
}

static VOID NTAPI OnCancelInterruptWait(PDEVICE_OBJECT DeviceObject, PIRP Irp) {
    PDEVICE_EXTENSION ext = (PDEVICE_EXTENSION)DeviceObject->DeviceExtension;
    IoReleaseCancelSpinLock(Irp->CancelIrql);
    PINTERRUPT_WAIT_ENTRY found = NULL;
    KIRQL irql;
    KeAcquireSpinLock(&ext->InterruptWaitLock, &irql);
    for (PLIST_ENTRY e = ext->InterruptWaitList.Flink; e != &ext->InterruptWaitList; e = e->Flink) {
        PINTERRUPT_WAIT_ENTRY w = CONTAINING_RECORD(e, INTERRUPT_WAIT_ENTRY, ListEntry);
        if (w->Irp == Irp) {
            RemoveEntryList(e);
            found = w;
            break;
        }
    }
    KeReleaseSpinLock(&ext->InterruptWaitLock, irql);
    if (!found) return; // taken by whoever took the cancel routine back, which completes it
    ExFreePoolWithTag(found, PCI7470_POOL_TAG);
    CompleteIrpInfo(Irp, STATUS_CANCELLED, 0);
}

NTSTATUS InterruptWaitAttach(PDEVICE_EXTENSION Ext, PUCHAR Buffer, PIRP Irp,
                             PFILE_OBJECT FileObject) {
    ULONG word0, word1;
    RtlCopyMemory(&word0, Buffer, 4);
    RtlCopyMemory(&word1, Buffer + 4, 4);
    PINTERRUPT_WAIT_ENTRY w = (PINTERRUPT_WAIT_ENTRY)ExAllocatePoolWithTag(
        NonPagedPool, sizeof(INTERRUPT_WAIT_ENTRY), PCI7470_POOL_TAG);
    ULONG answer = w ? StatusSuccess : StatusNoResources;
    // The status word is written before the wait is visible: once queued, the request may
    // complete at any moment.
    RtlCopyMemory(Buffer, &answer, 4);
    if (!w) return STATUS_SUCCESS;
    w->FileObject = FileObject;
    w->Irp = Irp;
    w->WaitMask =
        ((word0 & DESC_LOCAL1) ? WAIT_LOCAL1 : 0) | ((word1 & DESC_LOCAL2) ? WAIT_LOCAL2 : 0);

    KIRQL irql;
    KeAcquireSpinLock(&Ext->InterruptWaitLock, &irql);
    if (Ext->WaitsClosed) {
        KeReleaseSpinLock(&Ext->InterruptWaitLock, irql);
        ExFreePoolWithTag(w, PCI7470_POOL_TAG);
        return STATUS_DELETE_PENDING;
    }
    IoMarkIrpPending(Irp);
    InsertTailList(&Ext->InterruptWaitList, &w->ListEntry);
    (VOID) IoSetCancelRoutine(Irp, OnCancelInterruptWait);
    // Cancelled before the routine was set: unless the cancel routine already runs (and will
    // find the entry), the wait ends here.
    if (Irp->Cancel && IoSetCancelRoutine(Irp, NULL)) {
        RemoveEntryList(&w->ListEntry);
        KeReleaseSpinLock(&Ext->InterruptWaitLock, irql);
        ExFreePoolWithTag(w, PCI7470_POOL_TAG);
        CompleteIrpInfo(Irp, STATUS_CANCELLED, 0);
        return STATUS_PENDING;
    }
    KeReleaseSpinLock(&Ext->InterruptWaitLock, irql);
    return STATUS_PENDING;
}

static ULONG DescriptorToRegister(const UCHAR* Buffer) {
    ULONG word0, word1;
    RtlCopyMemory(&word0, Buffer, 4);
    RtlCopyMemory(&word1, Buffer + 4, 4);
    ULONG m = 0;
    if (word0 & DESC_PCI_INTERRUPT) m |= INTCSR_PCI_ENABLE;
    if (word0 & DESC_LOCAL1) m |= INTCSR_LOCAL1_ENABLE;
    if (word1 & DESC_LOCAL2) m |= INTCSR_LOCAL2_ENABLE;
    return m;
}

ULONG ChipInterruptEnable(PDEVICE_EXTENSION Ext, const UCHAR* Buffer) {
    ULONG m = DescriptorToRegister(Buffer);
    if (m) RegisterModify(Ext, REG_INTCSR, m, 0);
    return StatusSuccess;
}

ULONG ChipInterruptDisable(PDEVICE_EXTENSION Ext, const UCHAR* Buffer) {
    ULONG m = DescriptorToRegister(Buffer);
    if (m) RegisterModify(Ext, REG_INTCSR, 0, m);
    return StatusSuccess;
}

ULONG ChipInterruptStatusGet(PDEVICE_EXTENSION Ext, PUCHAR Buffer) {
    ULONG last = Ext->LastInterrupts;
    ULONG word0 = (last & WAIT_LOCAL1) ? DESC_LOCAL1 : 0;
    ULONG word1 = (last & WAIT_LOCAL2) ? DESC_LOCAL2 : 0;
    RtlCopyMemory(Buffer, &word0, 4);
    RtlCopyMemory(Buffer + 4, &word1, 4);
    return StatusSuccess;
}

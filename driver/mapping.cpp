// User views of the device's memory BARs, through the physical memory section. A view covers
// exactly one BAR (which must start on the section's 64 KB granularity and be whole pages),
// lies below 4 GB, and is recorded per file object and process before the request returns, so
// that unmap, cleanup and revocation at stop or removal undo precisely what was mapped.
#include "ioctl_request.h"

#define USER_VA_AT       44
#define VIEW_GRANULARITY 0x10000u
#define VIEW_PAGE        0x1000u
#define VIEW_BELOW_4GB   ((ULONG_PTR)0xFFFFFFFFu) // zero bits as a mask: 32-bit addresses
static const WCHAR PhysicalMemoryName[] = L"\\Device\\PhysicalMemory";

static VOID UnmapView(ULONG UserVa) {
    ZwUnmapViewOfSection(NtCurrentProcess(), (PVOID)(ULONG_PTR)UserVa);
}

// The user address of a view of [Physical, Physical + Size) in the current process, or
// BAR_ADDRESS_NONE.
static ULONG PhysicalMemoryMapToUser(ULONG PhysLow, ULONG PhysHigh, ULONG Size) {
    if (PhysHigh != 0 || Size == 0 || (PhysLow & (VIEW_GRANULARITY - 1)) ||
        (Size & (VIEW_PAGE - 1)))
        return BAR_ADDRESS_NONE; // a view would reach beyond the BAR
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, PhysicalMemoryName);
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL,
                               NULL);
    HANDLE section;
    if (!NT_SUCCESS(ZwOpenSection(&section, SECTION_ALL_ACCESS, &attributes)))
        return BAR_ADDRESS_NONE;
    PVOID object;
    NTSTATUS status =
        ObReferenceObjectByHandle(section, SECTION_ALL_ACCESS, NULL, KernelMode, &object, NULL);
    if (!NT_SUCCESS(status)) {
        ZwClose(section);
        return BAR_ADDRESS_NONE;
    }
    PVOID base = NULL;
    LARGE_INTEGER offset;
    offset.QuadPart = PhysLow;
    SIZE_T viewSize = Size;
    // Not inherited by child processes: every view stays recorded.
    status = ZwMapViewOfSection(section, NtCurrentProcess(), &base, VIEW_BELOW_4GB, Size, &offset,
                                &viewSize, ViewUnmap, 0, PAGE_READWRITE | PAGE_NOCACHE);
    ZwClose(section);
    ObDereferenceObject(object);
    if (!NT_SUCCESS(status)) return BAR_ADDRESS_NONE;
    ULONGLONG end = (ULONGLONG)(ULONG_PTR)base + viewSize;
    if (end > 0x100000000ULL || (ULONGLONG)offset.QuadPart != PhysLow) {
        ZwUnmapViewOfSection(NtCurrentProcess(), base);
        return BAR_ADDRESS_NONE; // the 32-bit answer cannot hold it
    }
    return (ULONG)(ULONG_PTR)base;
}

static BOOLEAN RequestorIsCurrent(PIRP Irp) {
    return IoGetRequestorProcess(Irp) == PsGetCurrentProcess();
}

static VOID PutUserVa(PUCHAR Buffer, const ULONG* Va) {
    for (ULONG k = 0; k < BAR_COUNT; k++)
        PutU32(Buffer, USER_VA_AT + 4 * k, Va[k]);
}

NTSTATUS OnBarMapUser(IOCTL_REQUEST* R) {
    ULONG va[BAR_COUNT];
    for (ULONG k = 0; k < BAR_COUNT; k++)
        va[k] = BAR_ADDRESS_NONE;
    PFILE_OBJECT file = IoGetCurrentIrpStackLocation(R->Irp)->FileObject;
    // The record comes first: a view without one would outlive the handle.
    PBAR_MAPPING_ENTRY record = R->Mappable && RequestorIsCurrent(R->Irp)
                                    ? (PBAR_MAPPING_ENTRY)ExAllocatePoolWithTag(
                                          NonPagedPool, sizeof(BAR_MAPPING_ENTRY), PCI7470_POOL_TAG)
                                    : NULL;
    if (record) {
        BOOLEAN any = FALSE;
        for (ULONG k = 0; k < BAR_COUNT; k++) {
            const BAR_INFO* b = &R->Bars[k];
            if (!BarMapped(b) || b->IsIoSpace) continue;
            va[k] = PhysicalMemoryMapToUser(b->PhysLow, b->PhysHigh, b->Size);
            any = any || va[k] != BAR_ADDRESS_NONE;
        }
        if (any) {
            record->FileObject = file;
            record->Process = PsGetCurrentProcess();
            ObReferenceObject(record->Process);
            RtlCopyMemory(record->UserVa, va, sizeof(va));
            KIRQL irql;
            KeAcquireSpinLock(&R->Ext->BarMappingLock, &irql);
            InsertTailList(&R->Ext->BarMappingList, &record->ListEntry);
            KeReleaseSpinLock(&R->Ext->BarMappingLock, irql);
        } else {
            ExFreePoolWithTag(record, PCI7470_POOL_TAG);
        }
    }
    PutUserVa(R->Buffer, va);
    return STATUS_SUCCESS;
}

static VOID RecordFree(PBAR_MAPPING_ENTRY Record) {
    ObDereferenceObject(Record->Process);
    ExFreePoolWithTag(Record, PCI7470_POOL_TAG);
}

static BOOLEAN RecordEmpty(const BAR_MAPPING_ENTRY* Record) {
    for (ULONG k = 0; k < BAR_COUNT; k++)
        if (Record->UserVa[k] != BAR_ADDRESS_NONE) return FALSE;
    return TRUE;
}

// Only addresses recorded for this file object in this process are undone; the rest of the
// request's array is ignored, and a record keeps what is not undone yet.
NTSTATUS OnBarUnmapUser(IOCTL_REQUEST* R) {
    R->Information = 0;
    if (!RequestorIsCurrent(R->Irp)) return STATUS_SUCCESS;
    PFILE_OBJECT file = IoGetCurrentIrpStackLocation(R->Irp)->FileObject;
    PEPROCESS process = PsGetCurrentProcess();
    ULONG want[BAR_COUNT];
    for (ULONG k = 0; k < BAR_COUNT; k++)
        want[k] = GetU32(R->Buffer, USER_VA_AT + 4 * k);
    for (;;) {
        ULONG undo[BAR_COUNT];
        ULONG n = 0;
        PBAR_MAPPING_ENTRY emptied = NULL;
        KIRQL irql;
        KeAcquireSpinLock(&R->Ext->BarMappingLock, &irql);
        for (PLIST_ENTRY e = R->Ext->BarMappingList.Flink; e != &R->Ext->BarMappingList && n == 0;
             e = e->Flink) {
            PBAR_MAPPING_ENTRY rec = CONTAINING_RECORD(e, BAR_MAPPING_ENTRY, ListEntry);
            if (rec->FileObject != file || rec->Process != process) continue;
            for (ULONG k = 0; k < BAR_COUNT; k++) {
                if (want[k] == BAR_ADDRESS_NONE || rec->UserVa[k] != want[k]) continue;
                undo[n++] = want[k];
                rec->UserVa[k] = want[k] = BAR_ADDRESS_NONE;
            }
            if (n && RecordEmpty(rec)) {
                RemoveEntryList(&rec->ListEntry);
                emptied = rec;
            }
        }
        KeReleaseSpinLock(&R->Ext->BarMappingLock, irql);
        if (n == 0) break;
        for (ULONG i = 0; i < n; i++)
            UnmapView(undo[i]);
        if (emptied) RecordFree(emptied);
    }
    return STATUS_SUCCESS;
}

VOID BarsUndoUserRecords(PDEVICE_EXTENSION Ext, PFILE_OBJECT FileObject) {
    for (;;) {
        PBAR_MAPPING_ENTRY rec = NULL;
        KIRQL irql;
        KeAcquireSpinLock(&Ext->BarMappingLock, &irql);
        for (PLIST_ENTRY e = Ext->BarMappingList.Flink; e != &Ext->BarMappingList; e = e->Flink) {
            PBAR_MAPPING_ENTRY r = CONTAINING_RECORD(e, BAR_MAPPING_ENTRY, ListEntry);
            if (FileObject && r->FileObject != FileObject) continue;
            RemoveEntryList(e);
            rec = r;
            break;
        }
        KeReleaseSpinLock(&Ext->BarMappingLock, irql);
        if (!rec) return;
        // The views live in the process that made them, which need not be this one.
        KAPC_STATE apc;
        BOOLEAN attach = rec->Process != PsGetCurrentProcess();
        if (attach) KeStackAttachProcess((PKPROCESS)rec->Process, &apc);
        for (ULONG k = 0; k < BAR_COUNT; k++)
            if (rec->UserVa[k] != BAR_ADDRESS_NONE) UnmapView(rec->UserVa[k]);
        if (attach) KeUnstackDetachProcess(&apc);
        RecordFree(rec);
    }
}

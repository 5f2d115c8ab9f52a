// Native kernel layer: processes, object handles and references, and views of the physical
// memory section in a process.
#pragma once

#include "klayer_types.h"

// Declares what a driver needs to show physical memory to a process. It fills an
// OBJECT_ATTRIBUTES, opens the section by name, maps a view into the process and later unmaps it.
// Handles are given back with ZwClose and object pointers with ObDereferenceObject, each reference
// needing its own release. To work in another process's address space, the driver attaches and
// detaches with one KAPC_STATE.
#define OBJ_CASE_INSENSITIVE 0x00000040L
#define OBJ_KERNEL_HANDLE    0x00000200L

#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
#define SECTION_QUERY            0x0001
#define SECTION_MAP_WRITE        0x0002
#define SECTION_MAP_READ         0x0004
#define SECTION_MAP_EXECUTE      0x0008
#define SECTION_EXTEND_SIZE      0x0010
// Comes to 0xF001F: the standard rights plus all five section bits.
#define SECTION_ALL_ACCESS                                                                         \
    (STANDARD_RIGHTS_REQUIRED | SECTION_QUERY | SECTION_MAP_WRITE | SECTION_MAP_READ |             \
     SECTION_MAP_EXECUTE | SECTION_EXTEND_SIZE)

#define PAGE_READWRITE 0x04
#define PAGE_NOCACHE   0x200

#define STATUS_NOT_MAPPED_VIEW ((NTSTATUS)0xC0000019L)

// ViewShare lets child processes inherit the view; ViewUnmap keeps it out of them.
typedef enum _SECTION_INHERIT { ViewShare = 1, ViewUnmap = 2 } SECTION_INHERIT;

typedef struct _OBJECT_ATTRIBUTES {
    ULONG Length;
    HANDLE RootDirectory;
    PUNICODE_STRING ObjectName;
    ULONG Attributes;
    PVOID SecurityDescriptor;
    PVOID SecurityQualityOfService;
} OBJECT_ATTRIBUTES, *POBJECT_ATTRIBUTES;

// Evaluates p six times, so pass an expression without side effects. The attributes come before
// the root directory in the arguments, the reverse of the field order.
#define InitializeObjectAttributes(p, n, a, r, s)                                                  \
    do {                                                                                           \
        (p)->Length = sizeof(OBJECT_ATTRIBUTES);                                                   \
        (p)->RootDirectory = (r);                                                                  \
        (p)->Attributes = (a);                                                                     \
        (p)->ObjectName = (n);                                                                     \
        (p)->SecurityDescriptor = (s);                                                             \
        (p)->SecurityQualityOfService = NULL;                                                      \
    } while (0)

typedef struct _KAPC_STATE {
    PEPROCESS Process; // the one attached from
    UCHAR Spare[40];
} KAPC_STATE, *PKAPC_STATE, *PRKAPC_STATE;

typedef struct _OBJECT_TYPE* POBJECT_TYPE;
typedef struct _OBJECT_HANDLE_INFORMATION* POBJECT_HANDLE_INFORMATION;

// A pseudo handle for whichever process is current, so its meaning changes while attached to
// another one. It needs no ZwClose.
#define NtCurrentProcess() ((HANDLE)(LONG_PTR)-1)

typedef PEPROCESS PKPROCESS; // the kernel part of a process object, the same object here

struct _IRP;
PEPROCESS PsGetCurrentProcess(void);
PEPROCESS IoGetRequestorProcess(struct _IRP* Irp);
// Fills ApcState, which must stay intact until it is passed to KeUnstackDetachProcess.
VOID KeStackAttachProcess(PKPROCESS Process, PRKAPC_STATE ApcState);
VOID KeUnstackDetachProcess(PRKAPC_STATE ApcState);
VOID ObReferenceObject(PVOID Object);
VOID ObDereferenceObject(PVOID Object);
// On success the object holds an extra reference that the caller must drop with
// ObDereferenceObject.
NTSTATUS ObReferenceObjectByHandle(HANDLE Handle, ACCESS_MASK DesiredAccess,
                                   POBJECT_TYPE ObjectType, KPROCESSOR_MODE AccessMode,
                                   PVOID* Object, POBJECT_HANDLE_INFORMATION HandleInformation);
NTSTATUS ZwOpenSection(HANDLE* SectionHandle, ACCESS_MASK DesiredAccess,
                       POBJECT_ATTRIBUTES ObjectAttributes);
NTSTATUS ZwClose(HANDLE Handle);
// BaseAddress, SectionOffset and ViewSize are read and written back. The offset is rounded down to
// the 64 KB allocation granularity: 0x12345 becomes 0x10000, and the caller adds the remaining
// 0x2345 to the returned base.
NTSTATUS ZwMapViewOfSection(HANDLE SectionHandle, HANDLE ProcessHandle, PVOID* BaseAddress,
                            ULONG_PTR ZeroBits, SIZE_T CommitSize, PLARGE_INTEGER SectionOffset,
                            SIZE_T* ViewSize, SECTION_INHERIT InheritDisposition,
                            ULONG AllocationType, ULONG Win32Protect);
NTSTATUS ZwUnmapViewOfSection(HANDLE ProcessHandle, PVOID BaseAddress);

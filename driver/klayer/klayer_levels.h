// Native kernel layer: interrupt levels, spin locks, fast mutexes, events, waits, DPCs.
#pragma once

#include "klayer_types.h"

// IRQL levels.
#define PASSIVE_LEVEL  0
// Levels compare as numbers: code at a higher level holds off work at lower ones, and blocking
// waits are not allowed at DISPATCH_LEVEL or above.
#define APC_LEVEL      1
#define DISPATCH_LEVEL 2
#define HIGH_LEVEL     15

#define KernelMode 0
#define UserMode   1

// A notification event stays signalled until cleared and releases all waiters; a synchronization
// event releases one and resets itself.
typedef enum _EVENT_TYPE { NotificationEvent = 0, SynchronizationEvent = 1 } EVENT_TYPE;
typedef enum _KWAIT_REASON { Executive = 0 } KWAIT_REASON;

typedef struct _KEVENT {
    volatile LONG SignalState;
    EVENT_TYPE Type;
} KEVENT, *PKEVENT;

typedef struct _FAST_MUTEX {
    volatile LONG Count;
    volatile ULONG_PTR Owner;
    LONG Contention;
    // The level to return to is kept in the mutex itself, which is why acquire and release take no
    // level argument.
    KIRQL OldIrql;
} FAST_MUTEX, *PFAST_MUTEX;

struct _KDPC;
typedef VOID NTAPI KDEFERRED_ROUTINE(struct _KDPC* Dpc, PVOID DeferredContext,
                                     PVOID SystemArgument1, PVOID SystemArgument2);
typedef KDEFERRED_ROUTINE* PKDEFERRED_ROUTINE;
// The context is fixed at initialisation, while the two system arguments come with each successful
// KeInsertQueueDpc. The object must stay allocated while it is queued.
typedef struct _KDPC {
    PKDEFERRED_ROUTINE DeferredRoutine;
    PVOID DeferredContext;
    PVOID SystemArgument1;
    PVOID SystemArgument2;
    volatile LONG Inserted;
} KDPC, *PKDPC;

KIRQL KeGetCurrentIrql(void);
VOID KeRaiseIrql(KIRQL NewIrql, PKIRQL OldIrql);
VOID KeLowerIrql(KIRQL NewIrql);
VOID KeInitializeSpinLock(PKSPIN_LOCK SpinLock);
// Hand the level stored in OldIrql to the matching KeReleaseSpinLock.
VOID KeAcquireSpinLock(PKSPIN_LOCK SpinLock, PKIRQL OldIrql);
VOID KeReleaseSpinLock(PKSPIN_LOCK SpinLock, KIRQL NewIrql);
VOID ExInitializeFastMutex(PFAST_MUTEX FastMutex);
VOID ExAcquireFastMutex(PFAST_MUTEX FastMutex);
VOID ExReleaseFastMutex(PFAST_MUTEX FastMutex);
VOID KeInitializeEvent(PKEVENT Event, EVENT_TYPE Type, BOOLEAN State);
LONG KeSetEvent(PKEVENT Event, LONG Increment, BOOLEAN Wait);
VOID KeClearEvent(PKEVENT Event);
// A NULL Timeout waits without limit and zero only polls. Negative values are relative, in 100 ns
// units: -10,000,000 waits one second.
NTSTATUS KeWaitForSingleObject(PVOID Object, KWAIT_REASON WaitReason, KPROCESSOR_MODE WaitMode,
                               BOOLEAN Alertable, PLARGE_INTEGER Timeout);
NTSTATUS KeDelayExecutionThread(KPROCESSOR_MODE WaitMode, BOOLEAN Alertable,
                                PLARGE_INTEGER Interval);
// For callers already at DISPATCH_LEVEL, as it does not raise the level.
VOID KeAcquireSpinLockAtDpcLevel(PKSPIN_LOCK SpinLock);
VOID KeReleaseSpinLockFromDpcLevel(PKSPIN_LOCK SpinLock);
// Busy waits and the interrupt time run on the layer's virtual clock (100 ns units).
VOID KeStallExecutionProcessor(ULONG MicroSeconds);
ULONGLONG KeQueryInterruptTime(void);
VOID KeInitializeDpc(PKDPC Dpc, PKDEFERRED_ROUTINE DeferredRoutine, PVOID DeferredContext);
// Returns FALSE if the DPC is already queued; the new arguments are then dropped.
BOOLEAN KeInsertQueueDpc(PKDPC Dpc, PVOID SystemArgument1, PVOID SystemArgument2);
BOOLEAN KeRemoveQueueDpc(PKDPC Dpc);
VOID KeFlushQueuedDpcs(void);

// The serial EEPROM behind the control register (clock bit 24, select 25, data in 26, data out
// 27, present 28): 93CS46 (type 0, 128 bytes), 93CS56 (1, 256) and 93CS66 (2, 512). Every line
// change is read back (a posted write reaches the chip) and held at least 1 us; the write
// cycle is waited for by time, up to 20 ms. Byte 2n holds word n, low byte first.
#include "ioctl_request.h"

#define EE_CLOCK  (1u << 24)
#define EE_SELECT (1u << 25)
#define EE_IN     (1u << 26)
#define EE_OUT    (1u << 27)
#define EE_LINES  (EE_CLOCK | EE_SELECT | EE_IN | EE_OUT)

#define EE_UNKNOWN_COUNT 100u
#define EE_READY_TIMEOUT (20 * 10000) // 20 ms in 100 ns units
#define EE_POLL_STALL_US 10

static const ULONG EepromBytes[3] = {128, 256, 512};

typedef struct _EEPROM_BUS {
    PDEVICE_EXTENSION Ext;
    ULONG Control; // the other bits of the control register, kept as they are
    ULONG Shift;   // frame shift: 0 for the 93CS46, 2 for the larger parts
    ULONG Bits;    // frame length
} EEPROM_BUS;

static volatile ULONG* ControlRegister(PDEVICE_EXTENSION Ext) {
    return (volatile ULONG*)((PUCHAR)Ext->Bar[0].KernelVa + REG_CONTROL);
}

static VOID BusOpen(EEPROM_BUS* B, PDEVICE_EXTENSION Ext, ULONG Type) {
    B->Ext = Ext;
    B->Control = READ_REGISTER_ULONG(ControlRegister(Ext)) &
                 ~(EE_LINES | CONTROL_RELOAD | CONTROL_SOFT_RESET);
    B->Shift = Type == 0 ? 0 : 2;
    B->Bits = Type == 0 ? 9 : 11;
}

static VOID Lines(EEPROM_BUS* B, ULONG Lines) {
    WRITE_REGISTER_ULONG(ControlRegister(B->Ext), B->Control | Lines);
    (VOID) READ_REGISTER_ULONG(ControlRegister(B->Ext));
    KeStallExecutionProcessor(1);
}

static BOOLEAN DataOut(EEPROM_BUS* B) {
    return (READ_REGISTER_ULONG(ControlRegister(B->Ext)) & EE_OUT) != 0;
}

// Bit 24 high, then low, with the chip selected and the data line as given.
static VOID EepromClock(EEPROM_BUS* B, ULONG Data) {
    Lines(B, EE_SELECT | Data | EE_CLOCK);
    Lines(B, EE_SELECT | Data);
}

static VOID ClockOut(EEPROM_BUS* B, ULONG Value, ULONG Count) {
    for (ULONG i = Count; i-- > 0;) {
        ULONG data = (Value >> i) & 1 ? EE_IN : 0;
        Lines(B, EE_SELECT | data);
        EepromClock(B, data);
    }
}

// Lines low, chip select high, then the frame, most significant bit first.
static VOID EepromSendBits(EEPROM_BUS* B, ULONG Frame) {
    Lines(B, 0);
    Lines(B, EE_SELECT);
    ClockOut(B, Frame, B->Bits);
}

static USHORT EepromReadWord(EEPROM_BUS* B, ULONG Address) {
    EepromSendBits(B, (0x180u << B->Shift) | Address);
    Lines(B, EE_SELECT | EE_IN);
    DelayMs(1);
    USHORT v = 0;
    for (ULONG i = 0; i < 16; i++) {
        Lines(B, EE_SELECT | EE_IN | EE_CLOCK);
        v = (USHORT)((v << 1) | (DataOut(B) ? 1 : 0));
        Lines(B, EE_SELECT | EE_IN);
    }
    Lines(B, 0);
    return v;
}

// Selected, data out high once a write cycle is over; polled for up to 20 ms.
static BOOLEAN WaitReady(EEPROM_BUS* B) {
    Lines(B, EE_SELECT);
    BOOLEAN ready = DataOut(B);
    ULONGLONG start = KeQueryInterruptTime();
    while (!ready && KeQueryInterruptTime() - start < EE_READY_TIMEOUT) {
        KeStallExecutionProcessor(EE_POLL_STALL_US);
        ready = DataOut(B);
    }
    return ready;
}

// FALSE when the part never became ready again. A cycle still running from an earlier write
// that timed out is waited for first: the part ignores commands meanwhile.
static BOOLEAN EepromWriteWord(EEPROM_BUS* B, ULONG Address, USHORT Value) {
    WaitReady(B);
    EepromSendBits(B, 0x130u << B->Shift); // write enable
    EepromSendBits(B, (0x140u << B->Shift) | Address);
    ClockOut(B, Value, 16);
    Lines(B, 0); // the write cycle starts
    BOOLEAN ready = WaitReady(B);
    EepromSendBits(B, 0x100u << B->Shift); // write disable
    Lines(B, 0);
    DelayMs(1);
    return ready;
}

// The bytes a request moves after the limits: 0 with 536 for none or too many.
static ULONG EepromCount(ULONG Count, ULONG Type, PULONG Status) {
    *Status = StatusSuccess;
    if (Count == 0 || (Type <= 2 && Count > EepromBytes[Type])) {
        *Status = StatusInvalidSize;
        return 0;
    }
    if (Type > 2 && Count > EE_UNKNOWN_COUNT) Count = EE_UNKNOWN_COUNT;
    return Count & ~1u;
}

static ULONG RequestCount(const UCHAR* Buffer) {
    ULONG status;
    return EepromCount(GetU32(Buffer, 8), GetU32(Buffer, 24), &status);
}

VOID NeedEepromOut(const UCHAR* Buffer, ULONGLONG* In, ULONGLONG* Out) {
    *In = 0;
    *Out = RequestCount(Buffer);
}

VOID NeedEepromIn(const UCHAR* Buffer, ULONGLONG* In, ULONGLONG* Out) {
    *In = RequestCount(Buffer);
    *Out = 0;
}

static ULONG ChipEepromRead(PDEVICE_EXTENSION Ext, ULONG Type, PUCHAR Data, ULONG Count) {
    if (Type > 2) {
        RtlFillMemory(Data, Count, 0xFF); // no part to ask
        return StatusSuccess;
    }
    EEPROM_BUS bus;
    BusOpen(&bus, Ext, Type);
    for (ULONG n = 0; n < Count / 2; n++) {
        USHORT w = EepromReadWord(&bus, n);
        Data[2 * n] = (UCHAR)w;
        Data[2 * n + 1] = (UCHAR)(w >> 8);
    }
    return StatusSuccess;
}

static ULONG ChipEepromWrite(PDEVICE_EXTENSION Ext, ULONG Type, const UCHAR* Data, ULONG Count) {
    if (Type > 2) return StatusSuccess; // nothing to write to; kept as the interface answers
    EEPROM_BUS bus;
    BusOpen(&bus, Ext, Type);
    for (ULONG n = 0; n < Count / 2; n++) {
        USHORT w = (USHORT)(Data[2 * n] | Data[2 * n + 1] << 8);
        if (!EepromWriteWord(&bus, n, w)) return StatusConfigAccessFailed;
    }
    return StatusSuccess;
}

NTSTATUS OnEepromRead(IOCTL_REQUEST* R) {
    ULONG status, type = GetU32(R->Buffer, 24);
    ULONG count = EepromCount(GetU32(R->Buffer, 8), type, &status);
    if (status == StatusSuccess) {
        status = ChipEepromRead(R->Ext, type, R->Buffer + IOCTL_PARAM_SIZE, count);
        R->Information = IOCTL_PARAM_SIZE + count;
    }
    PutU32(R->Buffer, 36, status);
    return STATUS_SUCCESS;
}

NTSTATUS OnEepromWrite(IOCTL_REQUEST* R) {
    ULONG status, type = GetU32(R->Buffer, 24);
    ULONG count = EepromCount(GetU32(R->Buffer, 8), type, &status);
    if (status == StatusSuccess)
        status = ChipEepromWrite(R->Ext, type, R->Buffer + IOCTL_PARAM_SIZE, count);
    PutU32(R->Buffer, 36, status);
    return STATUS_SUCCESS;
}

NTSTATUS OnEepromPresent(IOCTL_REQUEST* R) {
    ULONG c = READ_REGISTER_ULONG(ControlRegister(R->Ext));
    PutU32(R->Buffer, 8, (c & CONTROL_EEPROM_PRESENT) ? 1 : 0);
    PutU32(R->Buffer, 36, StatusSuccess);
    return STATUS_SUCCESS;
}

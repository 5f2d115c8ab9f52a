/* Test control interface of the simulated VekApi.dll (not one of the library's calls).
 *
 * Every function returns a VekApi status (ApiSuccess = 512). Names of calls are those of
 * VekApi.h, with or without the "Vek" prefix ("VekRegisterRead" or "RegisterRead").
 *
 * Access log: one line per VekApi call, '\n'-separated, for example
 *   PciDeviceOpen 1/11 -> h1
 *   RegisterRead 6C = 1000767E
 *   RegisterWrite 6C 40000000
 *   ConfigWrite 1/11 48 00C04C06
 *   MailboxRead 0 = 00000000
 *   EepromWrite 1 88
 *   Note Sleep 100
 * Values are 8 hex digits, offsets and addresses plain hex, bus/slot decimal. A failed call
 * ends in " !<status>" (and " injected" when the status was injected). The log keeps the
 * last 20000 lines. */
#ifndef VEKAPI_VEKSIM_H
#define VEKAPI_VEKSIM_H

#include "VekApi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VEK_SIM_FOREVER 0xFFFFFFFFu

/* Replaces the bus with one described by bus-file text. stateFolder: where EEPROM contents
 * are kept (NULL or "" = not kept). Open handles become invalid. A malformed text prints one
 * error on stderr, loads the default bus and returns ApiFailed (VekSimGetBusError says why). */
VEKAPI U32 VEKAPI_CALL VekSimLoadBus(const char* text, const char* stateFolder);
/* Reloads the bus from a bus file, as at start-up (NULL: KELTRA_SIM_BUS or the default path);
 * the state folder is the file's path + ".state". Missing file: the default bus. */
VEKAPI U32 VEKAPI_CALL VekSimLoadBusFile(const char* path);
/* Text of the last load error ("" when the last load succeeded). *needed = bytes with NUL. */
VEKAPI U32 VEKAPI_CALL VekSimGetBusError(char* buffer, U32 size, U32* needed);
/* Number of devices on the bus. */
VEKAPI U32 VEKAPI_CALL VekSimDeviceCount(U32* count);

/* The next `count` calls of `call` (after `skip` calls that run normally) answer `status`
 * without any effect. count 0 removes the injections of that call; VEK_SIM_FOREVER never ends. */
VEKAPI U32 VEKAPI_CALL VekSimInjectStatus(const char* call, U32 status, U32 count);
VEKAPI U32 VEKAPI_CALL VekSimInjectStatusAfter(const char* call, U32 skip, U32 status, U32 count);
VEKAPI U32 VEKAPI_CALL VekSimClearInjections(void);

/* With enabled set, a find by index also writes into *request the number of matches up to the
 * one found (index + 1), as the bridge driver's find request does; off after each bus load. */
VEKAPI U32 VEKAPI_CALL VekSimSetFindWritesCount(U32 enabled);

/* The device at bus/slot vanishes: finds no longer report it, its handles and configuration
 * calls fail with ApiNoDevice / ApiConfigAccessFailed. Its mappings stay readable. */
VEKAPI U32 VEKAPI_CALL VekSimRemoveDevice(U32 bus, U32 slot);

/* Access log. VekSimGetLog copies as much as fits (NUL-terminated) and sets *needed; the
 * status is ApiInvalidSize when the buffer was too small. */
VEKAPI U32 VEKAPI_CALL VekSimGetLog(char* buffer, U32 size, U32* needed);
VEKAPI U32 VEKAPI_CALL VekSimClearLog(void);
VEKAPI U32 VEKAPI_CALL VekSimSetLogging(U32 enabled);
/* Adds "Note <text>" to the log (a test's sleep hook marks its waits with it). */
VEKAPI U32 VEKAPI_CALL VekSimLogNote(const char* text);

/* The board's own side: mailboxes, doorbells and the CPU reset latch as its firmware sees
 * them. VekSimLocalDoorbellTake reads and clears the PCI-to-local doorbell. */
VEKAPI U32 VEKAPI_CALL VekSimLocalMailboxWrite(U32 bus, U32 slot, U32 mailbox, U32 value);
VEKAPI U32 VEKAPI_CALL VekSimLocalDoorbellRing(U32 bus, U32 slot, U32 bits);
VEKAPI U32 VEKAPI_CALL VekSimLocalDoorbellTake(U32 bus, U32 slot, U32* bits);
/* The chip latches status bits of a configuration dword, as on the event they report (04h
 * error bits, PME status, hot-swap ENUM# bits): only the dword's write-1-to-clear bits may be
 * given (ApiInvalidRegister otherwise, nothing set). The log gets "Note status <off> <bits>
 * latched". */
VEKAPI U32 VEKAPI_CALL VekSimLatchConfigStatus(U32 bus, U32 slot, U32 offset, U32 bits);
/* IOP730 interrupt status (1B0h, 1B8h): the chip's logic raises (set != 0) or drops status bits
 * no PCI write changes, as their events do (1B0h bits 8-10, 12, 13, 16-19; 1B8h bits 1, 2, 4,
 * 5, 8-10, 12, 24-31). Bit 11 follows the doorbells and is not given here. ApiInvalidRegister
 * for another register or bit (nothing changed), ApiUnsupported on another chip. The log gets
 * "Note interrupt status <off> <bits> raised|dropped". */
VEKAPI U32 VEKAPI_CALL VekSimInterruptStatus(U32 bus, U32 slot, U32 offset, U32 bits, U32 set);

/* 7420/7440 DMA: hold != 0 keeps the channel running after its start (else a transfer ends at
 * once); 0 lets it finish. The host memory is the PCI side the channels move data to and from
 * (sparse, unwritten bytes read 0; a new bus starts empty). */
VEKAPI U32 VEKAPI_CALL VekSimDmaHold(U32 bus, U32 slot, U32 channel, U32 hold);
VEKAPI U32 VEKAPI_CALL VekSimHostMemoryWrite(U32 address, const void* buffer, U32 count);
VEKAPI U32 VEKAPI_CALL VekSimHostMemoryRead(U32 address, void* buffer, U32 count);

/* The board's monitor program (boards with mailboxes). Knobs: "readyPolls" (polls of mailbox 6
 * before READY, default 2), "neverReady", "donePolls" (polls before DONE, default 1),
 * "doorbellNeverTaken", "errorStatus" (non-zero: every FLASH job reports it), "flashDevice"
 * (the device number it accepts), "clearReports". ApiInvalidIndex for an unknown knob. */
VEKAPI U32 VEKAPI_CALL VekSimIopSet(U32 bus, U32 slot, const char* knob, U32 value);
typedef struct {
    U32 started; /* 1 after 55555555h was written while the program waited for it */
    U32 entry;   /* mailbox 7 at that start */
    U32 jobCode; /* doorbell code of the last FLASH job, 0 when none */
    U32 jobOffset, jobSize, jobDevice, jobStatus;
} VEK_SIM_IOP_REPORT;
VEKAPI U32 VEKAPI_CALL VekSimIopGetReport(U32 bus, U32 slot, VEK_SIM_IOP_REPORT* report);

/* The board's JEDEC FLASH chip (boards with a FLASH region). Knobs: "fail" (the next
 * operation fails: busy with DQ5 until a reset command), "stuck" (non-zero: busy operations
 * never end). VekSimFlashArray reads or writes the stored bytes as they are (no commands):
 * write != 0 stores `count` bytes from buffer at offset, else copies them into buffer.
 * ApiUnsupported without a chip, ApiInvalidIndex for an unknown knob, ApiInvalidSize past the
 * chip's end. */
VEKAPI U32 VEKAPI_CALL VekSimFlashSet(U32 bus, U32 slot, const char* knob, U32 value);
VEKAPI U32 VEKAPI_CALL VekSimFlashArray(U32 bus, U32 slot, U32 write, U32 offset, void* buffer,
                                        U32 count);

#ifdef __cplusplus
}
#endif

#endif

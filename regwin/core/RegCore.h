// Shared pieces of the register windows and bit-field editors that need no window: the
// device they talk to, the dialog controls they drive, hex text and the register cache.
#pragma once

#include <cstdint>
#include <vector>

#include "CString.h"
#include "DeviceAccess.h"
#include "WinTypes.h"

namespace regwin {

// The connection state a window reads at each call (the application object on Windows).
class DeviceLink {
public:
    virtual ~DeviceLink() = default;
    virtual CDeviceAccess* Access() const = 0; // null: no device
    virtual VEK_HANDLE Handle() const = 0;
    virtual int Mode() const = 0; // ConnectionMode
    // TRUE when the current access object is the PCI-mode one.
    virtual bool IsPciAccess() const = 0;
    // PCI bus and slot of the current device (configuration-space calls).
    virtual DWORD Bus() const { return 0; }
    virtual DWORD Slot() const { return 0; }
};

// The controls of one dialog as the engines see them.
class DialogPort {
public:
    virtual ~DialogPort() = default;
    virtual CString GetText(UINT id) const = 0;
    virtual void SetText(UINT id, const char* text) = 0;
    virtual BOOL GetCheck(UINT id) const = 0;
    virtual void SetCheck(UINT id, BOOL checked) = 0;
    virtual void LimitText(UINT id, int chars) = 0;
    // FALSE when this thread has no focus window (the user switched to another program).
    virtual bool HasFocus() const = 0;
    // Moves the focus to the control; selectAll also selects the whole text of an edit.
    virtual void Focus(UINT id, bool selectAll) = 0;
    // The application message box; caption null = the program's title.
    virtual int Message(const char* text, UINT type, const char* caption = nullptr) = 0;
    // Draws a check box flat (a status the user cannot change).
    virtual void SetFlat(UINT id) { (void)id; }
};

// Message-box flags the engines pass on (the values of the system's box).
constexpr UINT kMbOk = 0x0;
constexpr UINT kMbYesNoCancel = 0x3;
constexpr UINT kMbYesNo = 0x4;
constexpr UINT kMbIconStop = 0x10;
constexpr UINT kMbIconQuestion = 0x20;
constexpr UINT kMbIconExclamation = 0x30;
constexpr int kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7;

extern const char* const kNonHexMessage;

// The kill-focus parse of the immediate-write windows: at most eight characters, up to the
// first character that is not a hex digit. FALSE when that leaves no digit.
BOOL HexPrefixValue(const char* text, DWORD* value);
// A text that is a whole hex number: not empty, only hex digits, at most eight of them.
BOOL WholeHexValue(const char* text, DWORD* value);
// "%08X" and friends.
CString FormatHex(DWORD value, int digits);

// The number of rows of a table.
template <class T, int N> constexpr int CountOf(const T (&)[N]) {
    return N;
}

enum RegEditFlags : uint8_t {
    RE_READ_ONLY = 1,      // a read-only edit: shown from the cache, never written
    RE_IO_CLEARS_BIT1 = 2, // a range register: with bit 0 set (I/O) bit 1 is written clear
    RE_NO_MESSAGE = 4,     // a failed write shows no window message
    // Doorbells: the side that clears a bit by writing 1 to it (64h from PCI, 60h from the
    // local side). From that side the write holds 1s only where the user turned a bit off.
    RE_CLEARS_FROM_PCI = 8,
    RE_CLEARS_FROM_LOCAL = 16,
    RE_WRITE_WHEN_OUTSIDE = 32, // its kill focus writes also when the focus left the program
    RE_NO_LIMIT = 64,           // the edit keeps its own text limit
};

// Dwords a configuration read-all may fill: callers pass a zero-filled buffer of this size.
constexpr int kConfigDwords = 64;

// Where a window's registers live: the chip's local register space (offsets, read-all per
// block), the embedded CPU's registers (indexes, one read per register) or the configuration
// space of the device's bus and slot.
enum class RegSpace : uint8_t { Local, Cpu, Config };

// How a block is read: as its cache's space, or from the configuration space of the device's
// bus and slot in a cache of another space.
enum class BlockSource : uint8_t {
    Space,
    ConfigAll,    // PciConfigReadAll into a zero-filled buffer of kConfigDwords
    ConfigDwords, // one PciConfigRead per dword
};

// One block of consecutive registers, read with one read-all call. In the CPU space a block
// holds bytes/4 registers whose indexes count up from start.
struct ReadBlock {
    uint16_t start;
    uint16_t bytes;
    BlockSource source = BlockSource::Space;
};

// The register cache of a window: one word per register of each block, in block order.
// A configuration-space cache is one block from 00h: PciConfigReadAll of the device's bus and
// slot into a zero-filled buffer of kConfigDwords, of which the block keeps its words.
// Blocks of a mixed cache (local registers and configuration dwords) hold distinct offsets;
// a lookup finds the first block holding the offset.
class RegisterCache {
public:
    RegisterCache(const ReadBlock* blocks, int count, RegSpace space = RegSpace::Local);
    // Reads every block in order; stops with FALSE at the first failing call (or without a
    // device). The cache keeps what it held before when any block fails: all or nothing.
    BOOL Read(const DeviceLink& link);
    // The cache word of a register offset (CPU space: index), null outside the blocks.
    DWORD* Word(DWORD offset);
    DWORD Value(DWORD offset) const;
    int Blocks() const { return m_count; }

private:
    const ReadBlock* m_blocks;
    int m_count;
    RegSpace m_space;
    std::vector<DWORD> m_words;
};

} // namespace regwin

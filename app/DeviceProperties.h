// The device record: a found device, a properties-file entry, the current device, and (its
// first 32 bytes) the device location that VekApi's find and open calls fill and take.
#pragma once

#include <cstddef>
#include <cstdint>

#include "AppTypes.h"
#include "CString.h"

// The 72 stored bytes, at fixed offsets. Plain data, so a record's address is the address of
// its location (the first 32 bytes).
struct DevicePropertiesData {
    uint32_t m_dwDeviceId;
    uint32_t m_dwVendorId;
    uint32_t m_dwBusNumber;
    uint32_t m_dwSlotNumber;
    char m_szSerialNumber[16];
    uint32_t m_nChipType;
    uint32_t m_nEepromType;
    uint32_t m_nFlashDevice;
    uint32_t m_dwFlashBase;
    uint32_t m_nFlashAccess;
    uint32_t m_dwFlashSize;
    uint32_t m_bIopHasCpu;
    uint32_t m_bBigEndian;
    uint16_t m_wRamImageFormat;
    uint16_t m_wRomImageFormat;
    uint32_t m_nBoardType;
};
static_assert(sizeof(DevicePropertiesData) == 72, "the stored record is 72 bytes");
static_assert(offsetof(DevicePropertiesData, m_dwVendorId) == 4, "layout");
static_assert(offsetof(DevicePropertiesData, m_dwBusNumber) == 8, "layout");
static_assert(offsetof(DevicePropertiesData, m_dwSlotNumber) == 12, "layout");
static_assert(offsetof(DevicePropertiesData, m_szSerialNumber) == 16, "layout");
static_assert(offsetof(DevicePropertiesData, m_nChipType) == 32, "layout");
static_assert(offsetof(DevicePropertiesData, m_nEepromType) == 36, "layout");
static_assert(offsetof(DevicePropertiesData, m_nFlashDevice) == 40, "layout");
static_assert(offsetof(DevicePropertiesData, m_dwFlashBase) == 44, "layout");
static_assert(offsetof(DevicePropertiesData, m_nFlashAccess) == 48, "layout");
static_assert(offsetof(DevicePropertiesData, m_dwFlashSize) == 52, "layout");
static_assert(offsetof(DevicePropertiesData, m_bIopHasCpu) == 56, "layout");
static_assert(offsetof(DevicePropertiesData, m_bBigEndian) == 60, "layout");
static_assert(offsetof(DevicePropertiesData, m_wRamImageFormat) == 64, "layout");
static_assert(offsetof(DevicePropertiesData, m_wRomImageFormat) == 66, "layout");
static_assert(offsetof(DevicePropertiesData, m_nBoardType) == 68, "layout");

// Flags of a found device.
constexpr DWORD DPF_HAS_ENTRY = 1;     // a properties entry was laid over it
constexpr DWORD DPF_UNKNOWN_BOARD = 2; // its device ID names no known board

class CDeviceProperties : public DevicePropertiesData {
public:
    static constexpr int kStoredSize = 72;

    CString m_strDescription;
    DWORD m_dwFlags = 0;

    CDeviceProperties() { SetDefaults(); }
    CDeviceProperties(const CDeviceProperties& o) = default;
    CDeviceProperties& operator=(const CDeviceProperties& o) = default;

    // The defaults of the 72 stored bytes; description and flags stay.
    void SetDefaults();
    // Lays a properties entry over this record: IDs and board settings from the source; bus,
    // slot, text, chip type, description and flags stay.
    void CopyProperties(const CDeviceProperties& source);
    // "Bus %02X, Slot %02X, Device ID %04X, Vendor ID %04X"
    void MakeDescription();

    // The location text as a C string (its 16th byte is forced to NUL first).
    const char* SerialNumber();
    void SetSerialNumber(const char* text);

    // The stored form, little-endian at the fixed offsets. LoadFrom gives an empty description
    // and flags 0, terminates the text and takes out-of-range enumerations back to defaults.
    void StoreTo(unsigned char* out) const;
    void LoadFrom(const unsigned char* in);

    // The location part, for VekApi's find and open calls.
    void* Location() { return static_cast<DevicePropertiesData*>(this); }
};

// By-value list of records, doubly linked, nodes allocated ten at a time. Readers copy an
// element out, change it and write it back with SetAt.
class CDevicePropertiesList {
    struct Node {
        Node* next;
        Node* prev;
        CDeviceProperties data;
    };

public:
    using POSITION = void*;

    CDevicePropertiesList() = default;
    ~CDevicePropertiesList();
    CDevicePropertiesList(const CDevicePropertiesList&) = delete;
    CDevicePropertiesList& operator=(const CDevicePropertiesList&) = delete;

    POSITION AddTail(const CDeviceProperties& value);
    POSITION GetHeadPosition() const { return m_head; }
    // The element at pos; pos moves to the next one (null after the last).
    CDeviceProperties& GetNext(POSITION& pos);
    const CDeviceProperties& GetNext(POSITION& pos) const;
    CDeviceProperties& GetAt(POSITION pos);
    const CDeviceProperties& GetAt(POSITION pos) const;
    void SetAt(POSITION pos, const CDeviceProperties& value);
    // Position of the index-th element, or null when out of range.
    POSITION FindIndex(int index) const;
    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    void RemoveAll();
    // Removes the element at pos (which must be valid).
    void RemoveAt(POSITION pos);

private:
    Node* NewNode();
    void FreeBlocks();

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;
    struct Block;
    Block* m_blocks = nullptr;
    int m_count = 0;
};

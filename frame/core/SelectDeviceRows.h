// What the Select a PCI Device list shows and how its marker moves: row texts, the chip-type
// radio of a device, the marker keys, and the columns of a list whose header can be reordered.
#pragma once

#include <vector>

#include "CString.h"
#include "DeviceProperties.h"

struct SelectDeviceRow {
    CString marker; // beside the marker image
    CString bus, slot, deviceId, vendorId, properties;
};

// One found device's row. fileName: the current properties file's name without its path
// (empty when there is none).
SelectDeviceRow MakeSelectDeviceRow(const CDeviceProperties& device, const CString& fileName);

// The radio (0-3: 7420, 7440, IOP730, 7460) of a chip type; -1 for any other type.
int ChipRadioIndex(uint32_t chipType);

enum class MarkerKey { Up, PageUp, Down, PageDown, Home, End };
// Where the marker goes from the selected row of a list of count rows; -1 when it stays.
int MoveMarker(int selected, int count, MarkerKey key);

// The text of a cell asked for a header position the header does not have.
extern const char* const kNoSuchColumnText;
// The column shown at a header position, or -1. order: column indexes in display order.
int ColumnAtPosition(const std::vector<int>& order, int position);
// The header position under x (from the row's left edge): the column widths in display order
// are taken off x one by one; -1 past the last column or left of the first.
int PositionAtOffset(const std::vector<int>& widthsInOrder, int x);

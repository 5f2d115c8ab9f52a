#include "SelectDeviceRows.h"

const char* const kNoSuchColumnText = "We better never fall through to here!";

SelectDeviceRow MakeSelectDeviceRow(const CDeviceProperties& d, const CString& fileName) {
    SelectDeviceRow row;
    row.marker = "   ";
    if (d.m_dwBusNumber == 0 && d.m_dwSlotNumber == 0) {
        row.bus = "--";
        row.slot = "--";
    } else {
        row.bus.Format("0x%02X", unsigned(d.m_dwBusNumber));
        row.slot.Format("0x%02X", unsigned(d.m_dwSlotNumber));
    }
    row.deviceId.Format("0x%04X", unsigned(d.m_dwDeviceId));
    row.vendorId.Format("0x%04X", unsigned(d.m_dwVendorId));
    if (d.m_dwFlags & DPF_HAS_ENTRY)
        row.properties = fileName.IsEmpty() ? CString("User Defined Properties") : fileName;
    else if (d.m_dwFlags & DPF_UNKNOWN_BOARD)
        row.properties = "Not Supported";
    else
        row.properties = "Default Properties";
    return row;
}

int ChipRadioIndex(uint32_t chipType) {
    return (chipType >= CHIP_7420 && chipType <= CHIP_7460) ? int(chipType) - CHIP_7420 : -1;
}

int MoveMarker(int selected, int count, MarkerKey key) {
    if (count <= 0 || selected < 0 || selected >= count) return -1;
    switch (key) {
    case MarkerKey::Up:
    case MarkerKey::PageUp: return selected > 0 ? selected - 1 : -1;
    case MarkerKey::Down:
    case MarkerKey::PageDown: return selected < count - 1 ? selected + 1 : -1;
    case MarkerKey::Home: return selected != 0 ? 0 : -1;
    case MarkerKey::End: return selected != count - 1 ? count - 1 : -1;
    }
    return -1;
}

int ColumnAtPosition(const std::vector<int>& order, int position) {
    if (position < 0 || position >= int(order.size())) return -1;
    return order[size_t(position)];
}

int PositionAtOffset(const std::vector<int>& widthsInOrder, int x) {
    if (x < 0) return -1;
    for (size_t i = 0; i < widthsInOrder.size(); ++i) {
        x -= widthsInOrder[i];
        if (x < 0) return int(i);
    }
    return -1;
}

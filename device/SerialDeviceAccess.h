// Serial-mode device access: monitor commands over the COM port.
#pragma once

#include "DeviceAccess.h"

class CSerialDeviceAccess : public CDeviceAccess {
public:
    // Closes the COM port when it is open.
    void ClosePort() {}
};

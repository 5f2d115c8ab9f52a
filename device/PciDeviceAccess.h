// PCI-mode device access: VekApi calls for the current device.
#pragma once

#include "DeviceAccess.h"

class CPciDeviceAccess : public CDeviceAccess {
public:
};

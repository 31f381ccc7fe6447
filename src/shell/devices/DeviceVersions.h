#pragma once

// What the settings window's update list needs of the device list: for each entry, in list
// order, its device's family, whether its command connection is open and through which link,
// whether the entry counts as connected, and the release number of the connection in use.

#include <vector>

#include "shell/settings/UpdateRows.h"

namespace dw {

class CDeviceList;

// UI thread.
std::vector<DeviceVersionReading> ReadDeviceVersions(const CDeviceList& list);

}  // namespace dw

/*
 * Builds one version reading per device-list entry, in list order. For each entry that has a
 * device, the reading takes the family row matched on the device's vendor id, product id, kind and
 * role, plus the command transport's open and receiver-mode flags. It also records the entry's
 * visibility and the release number of the transport's active side.
 */
#include "shell/devices/DeviceVersions.h"

#include "device/CKestovarUSBDevice.h"
#include "shell/devices/CDeviceList.h"
#include "transport/DeviceLookup.h"

namespace dw {

std::vector<DeviceVersionReading> ReadDeviceVersions(const CDeviceList& list)
{
    std::vector<DeviceVersionReading> readings;
    const std::vector<CDeviceOptionUI*> entries = list.Entries();
    for (size_t position = 0; position < entries.size(); ++position) {
        DeviceVersionReading reading;
        reading.listPosition = static_cast<int>(position);
        CKestovarUSBDevice* device = entries[position]->GetDevice();
        // An entry with no device still gets a reading with only its position set here, so the
        // result always has exactly one reading per list entry.
        if (device != nullptr) {
            const DeviceInterfaceEntry entry = device->GetInterfaceEntry();
            reading.familyRow =
                FindFamilyRow(entry.vendorId, entry.productId, entry.kind, entry.role);
            CDeviceTransport& transport = device->CommandTransport();
            reading.commandOpened = transport.IsOpened();
            reading.throughReceiver = transport.InReceiverMode();
            // An entry counts as connected while it is shown in the list.
            reading.entryConnected = entries[position]->IsVisible();
            // The version is read from the attributes of whichever side ActiveSide names, not from
            // a fixed side.
            reading.version = transport.Attributes(transport.ActiveSide()).versionNumber;
        }
        readings.push_back(reading);
    }
    return readings;
}

}  // namespace dw

#pragma once

// What the device list asks of a device about its notification interfaces (the Consumer
// Control collections a device reports events on). The device reads them itself, one reader
// per connection it has, and decodes what arrives in its own terms; the list only says which
// interfaces came and went.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace dw {

struct DeviceInterfaceEntry;

class IDeviceNotifications {
public:
    // Where a device hands the notification codes it does not handle itself; called on the
    // reader's thread, so it must only post.
    using Sink = std::function<void(uint16_t code)>;

    virtual ~IDeviceNotifications() = default;

    // Starts reading the notification interface `slot` (a reader already running on that
    // connection is reopened). False when the interface did not open.
    virtual bool OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink) = 0;
    // The notification interface `slot` went away. `other` is the device's other notification
    // interface when that one is still present (a device reached both ways may read it instead),
    // else null.
    virtual void CloseNotifications(const DeviceInterfaceEntry& slot,
                                    const DeviceInterfaceEntry* other) = 0;
    // Stops every reader of the device; safe at any time and repeatedly.
    virtual void StopNotifications() = 0;
    // Readers running now.
    virtual size_t RunningNotificationReaders() const = 0;
};

}  // namespace dw

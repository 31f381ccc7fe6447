#pragma once

// The connections of the device list's device objects, opened and closed as their interfaces
// come and go: the command connection of a slot (by cable or through the receiver), the switch
// of a device reached both ways from one connection to the other, and which notification
// interfaces a device should read (the device runs its readers itself; codes it does not handle
// are posted to the device list's mailbox).
//
// The device list decides what happens to the entries; this class only touches transports and
// readers. UI thread, except for the readers' own threads.

#include <cstddef>
#include <vector>

namespace dw {

class CDeviceListMailbox;
class CDeviceSlotList;
class CKestovarUSBDevice;
struct DeviceInterfaceEntry;

class CDeviceConnections {
public:
    // What a switch between cable and receiver did.
    enum class Switch { Failed, ToCable, ToReceiver };

    explicit CDeviceConnections(CDeviceListMailbox& mailbox);
    ~CDeviceConnections();
    CDeviceConnections(const CDeviceConnections&) = delete;
    CDeviceConnections& operator=(const CDeviceConnections&) = delete;

    // Opens the command connection of the slot's kind unless the device's transport is open
    // already; the device then answers for the slot (for a receiver, its partner's interface).
    // True when the transport is open afterwards.
    bool OpenCommand(CKestovarUSBDevice& device, const DeviceInterfaceEntry& slot,
                     const CDeviceSlotList& slots);
    // Closes both command connections of a device that is gone.
    void CloseCommand(CKestovarUSBDevice& device);
    // The device is reached both ways and one of them came or went at slotIndex: its command
    // connection moves to the cable when it was on the receiver and the other way round. A switch
    // that fails keeps the connection that still works.
    Switch SwitchLink(CKestovarUSBDevice& device, size_t slotIndex, const CDeviceSlotList& slots);

    // The device starts reading the notification interface of the slot (a running reader is
    // reopened).
    void OpenNotification(CKestovarUSBDevice& device, size_t slotIndex,
                          const DeviceInterfaceEntry& slot);
    // The notification interface of the slot went away; the device is told which of its
    // interfaces is still there.
    void CloseNotification(CKestovarUSBDevice& device, size_t slotIndex,
                           const CDeviceSlotList& slots);
    // Every device stops its readers.
    void StopAll(const std::vector<CKestovarUSBDevice*>& devices);
    // Readers running now, over all devices.
    size_t RunningReaders(const std::vector<CKestovarUSBDevice*>& devices) const;

private:
    CDeviceListMailbox& m_mailbox;
};

}  // namespace dw

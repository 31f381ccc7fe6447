/*
 * Performs the transport side of the device list's connection handling. Command connections go
 * through each device's CommandTransport. Notification readers go through the device's own open,
 * close and stop calls, and post unhandled codes into the shared mailbox tagged with the device's
 * family row. Only a reference to the mailbox is kept, and reader callbacks hold its address, so
 * it must outlive them.
 */
#include "shell/devices/CDeviceConnections.h"

#include <algorithm>
#include <optional>

#include "device/CKestovarUSBDevice.h"
#include "platform/DebugOutput.h"
#include "shell/devices/CDeviceListMailbox.h"
#include "transport/CDeviceSlotList.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceLookup.h"
#include "transport/DeviceTables.h"

namespace dw {

CDeviceConnections::CDeviceConnections(CDeviceListMailbox& mailbox)
    : m_mailbox(mailbox)
{}

CDeviceConnections::~CDeviceConnections() = default;

bool CDeviceConnections::OpenCommand(CKestovarUSBDevice& device, const DeviceInterfaceEntry& slot,
                                     const CDeviceSlotList& slots)
{
    CDeviceTransport& transport = device.CommandTransport();
    const bool receiver = IsReceiverKind(slot.kind);
    // Connect is tried only on a closed transport, and the entry is recorded only after a
    // successful connect. A receiver slot with a partner records the partner's entry.
    if (!transport.IsOpened() && transport.Connect(slot))
        device.SetInterfaceEntry(receiver && slot.hasPartner != 0 ? slots.Slot(slot.partnerIndex)
                                                                  : slot);
    // The result reflects the transport's state, so a transport that was already open gives true
    // without connecting.
    return transport.IsOpened();
}

void CDeviceConnections::CloseCommand(CKestovarUSBDevice& device)
{
    // The transport is disconnected before the device is told.
    device.CommandTransport().Disconnect();
    device.CommandConnectionClosed();
}

CDeviceConnections::Switch CDeviceConnections::SwitchLink(CKestovarUSBDevice& device,
                                                          size_t slotIndex,
                                                          const CDeviceSlotList& slots)
{
    const DeviceInterfaceEntry slot = slots.Slot(slotIndex);
    CDeviceTransport& transport = device.CommandTransport();
    // The current mode picks the direction: receiver goes to cable, cable goes to receiver.
    const bool wasReceiver = transport.InReceiverMode();
    // Moving to the cable uses this slot's path; moving to the receiver uses the partner slot's
    // path.
    const std::wstring path = wasReceiver ? slot.path : slots.Slot(slot.partnerIndex).path;

    // A switch that failed keeps the connection that still works.
    if (!transport.SwitchTo(wasReceiver ? link::kWired : link::kReceiver, path)) {
        DebugOutput(L"device list: switching the connection of slot " + std::to_wstring(slotIndex) +
                    L" failed");
        return Switch::Failed;
    }
    return wasReceiver ? Switch::ToCable : Switch::ToReceiver;
}

void CDeviceConnections::OpenNotification(CKestovarUSBDevice& device, size_t slotIndex,
                                          const DeviceInterfaceEntry& slot)
{
    // The family row and the mailbox address are captured by value, so the callback never touches
    // the device when it runs on a reader thread.
    const int familyRow = device.GetFamilyRow();
    CDeviceListMailbox* mailbox = &m_mailbox;
    const bool opened = device.OpenNotifications(slot, [mailbox, familyRow](uint16_t code) {
        // The family row goes in WPARAM and the notification code in LPARAM.
        mailbox->Post(static_cast<ui::WPARAM>(familyRow), static_cast<ui::LPARAM>(code));
    });
    if (!opened)
        DebugOutput(L"device list: the notification interface of slot " +
                    std::to_wstring(slotIndex) + L" did not open");
}

void CDeviceConnections::CloseNotification(CKestovarUSBDevice& device, size_t slotIndex,
                                           const CDeviceSlotList& slots)
{
    const DeviceInterfaceEntry slot = slots.Slot(slotIndex);
    std::optional<DeviceInterfaceEntry> other;
    if (slot.hasPartner != 0) {
        const DeviceInterfaceEntry partner = slots.Slot(slot.partnerIndex);
        // A partner counts only if it is connected and has a path; otherwise null tells the device
        // that no other interface remains.
        if (partner.connected != 0 && !partner.path.empty())
            other = partner;
    }
    device.CloseNotifications(slot, other ? &*other : nullptr);
}

void CDeviceConnections::StopAll(const std::vector<CKestovarUSBDevice*>& devices)
{
    for (CKestovarUSBDevice* device : devices)
        device->StopNotifications();
}

size_t CDeviceConnections::RunningReaders(const std::vector<CKestovarUSBDevice*>& devices) const
{
    size_t running = 0;
    for (const CKestovarUSBDevice* device : devices)
        running += device->RunningNotificationReaders();
    return running;
}

}  // namespace dw

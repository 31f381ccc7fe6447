#include "shell/devices/CDeviceConnections.h"

#include <algorithm>
#include <chrono>

#include "device/CKestovarUSBDevice.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "platform/DebugOutput.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "shell/devices/CDeviceListMailbox.h"
#include "transport/CDeviceNotificationThread.h"
#include "transport/CDeviceSlotList.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceLookup.h"
#include "transport/DeviceTables.h"

namespace dw {

namespace {

// Keyboards and mice answer quickly when their reader is stopped; the other families are given longer.
std::chrono::milliseconds ReaderStopWait(int familyRow)
{
    return familyRow == family::kKeyboard || familyRow == family::kMouse
               ? CDeviceNotificationThread::kShortStopWait
               : CDeviceNotificationThread::kLongStopWait;
}

}  // namespace

CDeviceConnections::CDeviceConnections(CDeviceListMailbox& mailbox)
    : m_mailbox(mailbox)
{}

CDeviceConnections::~CDeviceConnections() = default;

bool CDeviceConnections::OpenCommand(CKestovarUSBDevice& device, const DeviceInterfaceEntry& slot,
                                     const CDeviceSlotList& slots)
{
    CDeviceTransport& transport = device.CommandTransport();
    const bool receiver = IsReceiverKind(slot.kind);
    if (!transport.IsOpened() && transport.Connect(slot))
        device.SetInterfaceEntry(receiver && slot.hasPartner != 0 ? slots.Slot(slot.partnerIndex)
                                                                  : slot);
    return transport.IsOpened();
}

void CDeviceConnections::CloseCommand(CKestovarUSBDevice& device)
{
    device.CommandTransport().Disconnect();
    // The keyboard's lighting thread ends with its connection; the next full read starts it.
    if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(&device))
        keyboard->StopLighting();
}

CDeviceConnections::Switch CDeviceConnections::SwitchLink(CKestovarUSBDevice& device,
                                                          size_t slotIndex,
                                                          const CDeviceSlotList& slots)
{
    const DeviceInterfaceEntry slot = slots.Slot(slotIndex);
    CDeviceTransport& transport = device.CommandTransport();
    const bool wasReceiver = transport.InReceiverMode();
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
    if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(&device)) {
        // A reader already running on that connection is stopped first: a reopen.
        if (!keyboard->OpenNotificationPath(slot.path, IsReceiverKind(slot.kind)))
            DebugOutput(L"device list: the keyboard's notification interface did not open");
        return;
    }
    if (!IsBaseDeviceObject(device)) {
        // FIXME: the mouse, mousepad and headset classes open their notification interface
        // themselves; their entry points are wired here when they exist.
        DebugOutput(L"device list: no notification entry point for this device class yet");
        return;
    }
    auto& reader = m_readers[&device];
    if (!reader) {
        const int familyRow = device.GetFamilyRow();
        CDeviceListMailbox* mailbox = &m_mailbox;
        reader = std::make_unique<CDeviceNotificationThread>(
            device.NotificationTransport(), ReaderStopWait(familyRow),
            [mailbox, familyRow](uint16_t code, std::span<const uint8_t>) {
                mailbox->Post(static_cast<ui::WPARAM>(familyRow), static_cast<ui::LPARAM>(code));
            });
    }
    // Start stops a running reader first, so a second notification interface reopens it.
    const auto connection = IsReceiverKind(slot.kind)
                                ? CDeviceNotificationThread::Connection::Receiver
                                : CDeviceNotificationThread::Connection::Wired;
    if (reader->Start(connection, slot.path))
        m_readerSlots[&device] = slotIndex;
    else
        DebugOutput(L"device list: the notification interface of slot " +
                    std::to_wstring(slotIndex) + L" did not open");
}

void CDeviceConnections::CloseNotification(CKestovarUSBDevice& device, size_t slotIndex,
                                           const CDeviceSlotList& slots)
{
    if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(&device)) {
        // The keyboard closes both of its readers; the one of its other interface, if that is
        // still present, is opened again.
        keyboard->CloseNotificationPaths();
        const DeviceInterfaceEntry slot = slots.Slot(slotIndex);
        if (slot.hasPartner != 0) {
            const DeviceInterfaceEntry other = slots.Slot(slot.partnerIndex);
            if (other.connected != 0 && !other.path.empty())
                keyboard->OpenNotificationPath(other.path, IsReceiverKind(other.kind));
        }
        return;
    }
    // Only the reader of this interface: the device may be read through its other one now.
    const auto it = m_readers.find(&device);
    const auto started = m_readerSlots.find(&device);
    if (it != m_readers.end() && started != m_readerSlots.end() && started->second == slotIndex) {
        it->second->Stop();
        m_readerSlots.erase(started);
    }
}

void CDeviceConnections::StopAll(const std::vector<CKestovarUSBDevice*>& keyboards)
{
    for (auto& [device, reader] : m_readers)
        reader->Stop();
    m_readers.clear();
    m_readerSlots.clear();
    for (CKestovarUSBDevice* device : keyboards)
        if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(device))
            keyboard->CloseNotificationPaths();
}

size_t CDeviceConnections::RunningReaders(const std::vector<CKestovarUSBDevice*>& keyboards) const
{
    size_t running = static_cast<size_t>(
        std::count_if(m_readers.begin(), m_readers.end(),
                      [](const auto& reader) { return reader.second->Running(); }));
    for (CKestovarUSBDevice* device : keyboards) {
        if (const CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(device))
            running += (keyboard->NotificationReaderRunning(false) ? 1 : 0) +
                       (keyboard->NotificationReaderRunning(true) ? 1 : 0);
    }
    return running;
}

}  // namespace dw

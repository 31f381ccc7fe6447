/*
 * Wraps one DeviceState on a shared VirtualBusCore and turns actions from a test or the command
 * line into bus operations: plugging links, power, notification and keystroke reports, and faults.
 * Each method that reads or changes the state or the bus takes the core's mutex first, so
 * concurrent callers see each change whole. The firmware accessors take no lock. The core's Plug
 * and Unplug add and remove nodes, and this class only checks first whether a link is already
 * present.
 */
#include "emulator/EmulatedDevice.h"

#include "emulator/HeadsetFirmware.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/KeystrokeReports.h"
#include "emulator/MouseFirmware.h"
#include "emulator/MousepadFirmware.h"
#include "emulator/VirtualBusCore.h"

namespace dw::emu {

// Keeps a reference to `state`, so the DeviceState must outlive this object. The model is copied
// once, and the typed firmware accessors choose their cast from that copy.
EmulatedDevice::EmulatedDevice(std::shared_ptr<VirtualBusCore> core, DeviceState& state)
    : m_core(std::move(core)),
      m_state(state),
      m_model(state.model)
{}

bool EmulatedDevice::PlugCable()
{
    std::lock_guard lock(m_core->mutex);
    // A cable that is already plugged keeps its nodes. False tells the caller nothing changed.
    if (!m_state.cableNodes.empty())
        return false;
    return m_core->Plug(m_state, Link::Cable);
}

bool EmulatedDevice::UnplugCable()
{
    std::lock_guard lock(m_core->mutex);
    return m_core->Unplug(m_state, Link::Cable);
}

bool EmulatedDevice::PlugReceiver()
{
    std::lock_guard lock(m_core->mutex);
    // As with the cable, an existing receiver is left as it is and the call reports no change.
    if (!m_state.receiverNodes.empty())
        return false;
    return m_core->Plug(m_state, Link::Receiver);
}

bool EmulatedDevice::UnplugReceiver()
{
    std::lock_guard lock(m_core->mutex);
    return m_core->Unplug(m_state, Link::Receiver);
}

// For a receiver, the cable is pulled only when the core's Plug reports a change. If the receiver
// could not be plugged, the device keeps its cable connection.
void EmulatedDevice::ConnectVia(Link link)
{
    std::lock_guard lock(m_core->mutex);
    if (link == Link::Cable) {
        m_core->Plug(m_state, Link::Cable);
        return;
    }
    if (m_core->Plug(m_state, Link::Receiver))
        m_core->Unplug(m_state, Link::Cable);
}

bool EmulatedDevice::CablePlugged() const
{
    std::lock_guard lock(m_core->mutex);
    return !m_state.cableNodes.empty();
}

bool EmulatedDevice::ReceiverPlugged() const
{
    std::lock_guard lock(m_core->mutex);
    return !m_state.receiverNodes.empty();
}

void EmulatedDevice::SetPowered(bool on)
{
    std::lock_guard lock(m_core->mutex);
    m_state.powered = on;
}

bool EmulatedDevice::Powered() const
{
    std::lock_guard lock(m_core->mutex);
    return m_state.powered;
}

bool EmulatedDevice::ReceiverLinked() const
{
    std::lock_guard lock(m_core->mutex);
    // A receiver must be plugged before the core's ReceiverLinked is asked to judge the radio
    // link.
    return !m_state.receiverNodes.empty() && VirtualBusCore::ReceiverLinked(m_state);
}

bool EmulatedDevice::SendNotification(uint16_t code)
{
    std::lock_guard lock(m_core->mutex);
    BusNode* node = VirtualBusCore::NotificationNode(m_state);
    if (node == nullptr)
        return false;
    // The code follows the node's notify report id, low byte first: 0x1003 travels as {id, 0x03,
    // 0x10}.
    m_core->Deliver(*node,
                    {node->layout->notifyReportId, static_cast<uint8_t>(code & 0xFF),
                     static_cast<uint8_t>(code >> 8)},
                    0);
    return true;
}

bool EmulatedDevice::TypeKey(uint8_t slot)
{
    const KeyboardFirmware* keyboard = Keyboard();
    if (keyboard == nullptr)
        return false;
    const std::vector<uint8_t> slots = keyboard->SlotBytes();
    // A zero slot byte marks a slot with no key, and an index past the slot table is refused in
    // the same way.
    if (slot >= slots.size() || slots[slot] == 0)
        return false;
    std::vector<uint8_t> keyMap = keyboard->KeyMap(1, keyboard->ActiveProfile());
    // Falls back to profile 0's map when the active profile has none.
    if (keyMap.empty())
        keyMap = keyboard->KeyMap(1, 0);
    // Key map entries are 3 bytes each. Slot 5 reads bytes 15..17, so a map shorter than 18 bytes
    // makes the call fail.
    const size_t at = size_t{3} * slot;
    if (at + 3 > keyMap.size())
        return false;
    const std::span<const uint8_t, 3> entry(keyMap.data() + at, 3);

    // The firmware reads above run without the bus lock. The lock covers only the node lookup and
    // delivery.
    std::lock_guard lock(m_core->mutex);
    // Keystrokes travel on interface 1, with the notification codes: the node whose vendor
    // collection carries the commands.
    BusNode* node = VirtualBusCore::NotificationNode(m_state);
    if (node == nullptr)
        return false;
    // The reports are delivered in the order KeystrokeReports returns them, so a press always
    // precedes its release.
    for (InputReport& report : KeystrokeReports(slot, entry))
        m_core->Deliver(*node, std::move(report), 0);
    return true;
}

std::vector<uint8_t> EmulatedDevice::KeySlots() const
{
    std::vector<uint8_t> held;
    const KeyboardFirmware* keyboard = Keyboard();
    if (keyboard == nullptr)
        return held;
    const std::vector<uint8_t> slots = keyboard->SlotBytes();
    // The `slot <= UINT8_MAX` test keeps each index within the uint8_t results, so slots past 255
    // are never listed.
    for (size_t slot = 0; slot < slots.size() && slot <= UINT8_MAX; ++slot) {
        if (slots[slot] != 0)
            held.push_back(static_cast<uint8_t>(slot));
    }
    return held;
}

bool EmulatedDevice::SwitchProfileOnDevice(uint8_t profile)
{
    constexpr uint16_t kProfileCode = 0x1000;
    constexpr uint16_t kResyncCode = 0x0401;
    constexpr uint8_t kHighestProfile = 0x0F;
    if (m_state.firmware == nullptr || profile > kHighestProfile)
        return false;
    // The profile changes before the notification is sent, so the change stays even when there is
    // no connection and the call returns false. For example, profile 3 on a mouse sends 0x1003.
    m_state.firmware->SetActiveProfile(profile);
    // Every other model, OtherMouse included, sends the resync code instead.
    const bool reportsProfiles = m_model == DeviceModel::Keyboard || m_model == DeviceModel::Mouse;
    return SendNotification(reportsProfiles ? static_cast<uint16_t>(kProfileCode | profile)
                                            : kResyncCode);
}

bool EmulatedDevice::SendInputReport(Link link, int interfaceNumber,
                                     std::span<const uint8_t> report)
{
    std::lock_guard lock(m_core->mutex);
    BusNode* node = VirtualBusCore::FindNode(m_state, link, interfaceNumber);
    // If either check fails, nothing is delivered.
    if (node == nullptr || report.empty())
        return false;
    m_core->Deliver(*node, {report.begin(), report.end()}, 0);
    return true;
}

void EmulatedDevice::InjectFault(const FaultSpec& fault)
{
    std::lock_guard lock(m_core->mutex);
    // FaultPlan has no lock of its own, so it is armed and cleared under the bus mutex.
    m_state.faults.Arm(fault);
}

void EmulatedDevice::ClearFaults()
{
    std::lock_guard lock(m_core->mutex);
    m_state.faults.Clear();
}

DeviceFirmware* EmulatedDevice::Firmware() const
{
    return m_state.firmware.get();
}

KeyboardFirmware* EmulatedDevice::Keyboard() const
{
    // The downcast is chosen by m_model alone, with no runtime type check.
    return m_model == DeviceModel::Keyboard ? static_cast<KeyboardFirmware*>(m_state.firmware.get())
                                            : nullptr;
}

MouseFirmware* EmulatedDevice::Mouse() const
{
    return m_model == DeviceModel::Mouse ? static_cast<MouseFirmware*>(m_state.firmware.get())
                                         : nullptr;
}

MousepadFirmware* EmulatedDevice::Mousepad() const
{
    return m_model == DeviceModel::Mousepad ? static_cast<MousepadFirmware*>(m_state.firmware.get())
                                            : nullptr;
}

HeadsetFirmware* EmulatedDevice::Headset() const
{
    return m_model == DeviceModel::Headset ? static_cast<HeadsetFirmware*>(m_state.firmware.get())
                                           : nullptr;
}

std::vector<std::string> EmulatedDevice::NodeNames(Link link) const
{
    std::lock_guard lock(m_core->mutex);
    std::vector<std::string> names;
    // The names are copied out under the lock, so the result stays valid after nodes are
    // unplugged.
    for (const auto& node : link == Link::Cable ? m_state.cableNodes : m_state.receiverNodes)
        names.push_back(node->info.node);
    return names;
}

}  // namespace dw::emu

/*
 * The public face of the virtual bus. It owns the shared VirtualBusCore and one EmulatedDevice
 * wrapper per added device, lists the present nodes, and opens handles that share the core. It
 * creates each device's firmware by model and can attach that firmware's kept memory to a folder.
 * The core mutex is taken by every method except ChangeEventFd and Trace. Destruction flushes kept
 * memory, unplugs every link and closes the change eventfd.
 */
#include "emulator/VirtualHidBus.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "emulator/HeadsetFirmware.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/MouseFirmware.h"
#include "emulator/MousepadFirmware.h"
#include "emulator/VirtualBusCore.h"
#include "emulator/VirtualHidHandle.h"

namespace dw::emu {

namespace {

// OtherMouse gets no firmware. The final return covers values outside the enumeration.
std::unique_ptr<DeviceFirmware> MakeFirmware(DeviceModel model)
{
    switch (model) {
        case DeviceModel::Keyboard:
            return std::make_unique<KeyboardFirmware>();
        case DeviceModel::Mouse:
            return std::make_unique<MouseFirmware>();
        case DeviceModel::Mousepad:
            return std::make_unique<MousepadFirmware>();
        case DeviceModel::Headset:
            return std::make_unique<HeadsetFirmware>();
        case DeviceModel::OtherMouse:
            return nullptr;  // another vendor's protocol: it never answers our frames
    }
    return nullptr;
}

}  // namespace

VirtualHidBus::VirtualHidBus()
    : m_core(std::make_shared<VirtualBusCore>())
{
    // Non-blocking, so the read in ChangeCount returns at once when no change is pending. If
    // creation fails, the fd is -1 and NoteChange skips the write.
    m_core->changeEventFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

VirtualHidBus::~VirtualHidBus()
{
    // What a device was told outside a session reaches its flash before it goes.
    for (EmulatedDevice* device : Devices())
        if (DeviceFirmware* firmware = device->Firmware())
            firmware->FlushKeptMemory();
    std::lock_guard lock(m_core->mutex);
    for (const auto& device : m_core->devices) {
        // Both links are unplugged for every device. Unplug simply returns false for a link that
        // is not plugged.
        m_core->Unplug(*device, Link::Cable);
        m_core->Unplug(*device, Link::Receiver);
    }
    if (m_core->changeEventFd >= 0) {
        ::close(m_core->changeEventFd);
        m_core->changeEventFd = -1;
    }
}

std::vector<hid::HidNodeInfo> VirtualHidBus::ListNodes()
{
    std::vector<hid::HidNodeInfo> list;
    TryListNodes(list);
    return list;
}

bool VirtualHidBus::TryListNodes(std::vector<hid::HidNodeInfo>& list)
{
    list.clear();
    // When listing is set to fail, this returns false with an empty list. ListNodes ignores the
    // result and returns the empty list.
    if (m_listingFails.load())
        return false;
    std::lock_guard lock(m_core->mutex);
    list.reserve(m_core->nodes.size());
    for (const auto& node : m_core->nodes)
        list.push_back(node->info);
    return true;
}

// Returns null for a name that no present node has. The handle holds both the core and the node.
std::unique_ptr<hid::IHidNode> VirtualHidBus::Open(const std::string& name,
                                                   const hid::OpenMode& mode)
{
    std::lock_guard lock(m_core->mutex);
    for (const auto& node : m_core->nodes) {
        if (node->info.node == name)
            return std::make_unique<VirtualHidHandle>(m_core, node, mode);
    }
    return nullptr;
}

uint64_t VirtualHidBus::ChangeCount()
{
    std::lock_guard lock(m_core->mutex);
    if (m_core->changeEventFd >= 0) {
        // Draining the eventfd leaves it unreadable until the next plug or unplug.
        uint64_t pending = 0;
        [[maybe_unused]] const ssize_t got =
            ::read(m_core->changeEventFd, &pending, sizeof pending);
    }
    return m_core->changeCount;
}

void VirtualHidBus::SetReportInterval(std::chrono::microseconds cable,
                                      std::chrono::microseconds receiver)
{
    std::lock_guard lock(m_core->mutex);
    // Negative intervals are clamped to zero, which means reports leave at once.
    m_core->cableInterval = std::max(cable, std::chrono::microseconds(0));
    m_core->receiverInterval = std::max(receiver, std::chrono::microseconds(0));
}

int VirtualHidBus::ChangeEventFd()
{
    // Read without the lock; the constructor sets the fd, and only the destructor resets it.
    return m_core->changeEventFd;
}

EmulatedDevice& VirtualHidBus::AddDevice(DeviceModel model)
{
    std::lock_guard lock(m_core->mutex);
    auto state = std::make_unique<DeviceState>();
    state->model = model;
    state->firmware = MakeFirmware(model);
    // A device without firmware of ours (another maker's) keeps nothing.
    if (m_keptMemory && state->firmware)
        m_keptMemory->Attach(*state->firmware, DescribeModel(model).name);
    // DeviceState is held by unique_ptr, so the reference the EmulatedDevice keeps survives the
    // vector's growth.
    m_core->devices.push_back(std::move(state));
    m_devices.push_back(std::make_unique<EmulatedDevice>(m_core, *m_core->devices.back()));
    return *m_devices.back();
}

void VirtualHidBus::KeepMemoryIn(const std::filesystem::path& folder)
{
    std::lock_guard lock(m_core->mutex);
    // Replaces any earlier folder and attaches the devices already added. AddDevice attaches those
    // added later.
    m_keptMemory.emplace(folder);
    for (const auto& state : m_core->devices)
        if (state->firmware)
            m_keptMemory->Attach(*state->firmware, DescribeModel(state->model).name);
}

EmulatedDevice* VirtualHidBus::FindDevice(DeviceModel model)
{
    std::lock_guard lock(m_core->mutex);
    // Returns the first device of that model in the order they were added.
    for (const auto& device : m_devices) {
        if (device->Model() == model)
            return device.get();
    }
    return nullptr;
}

std::vector<EmulatedDevice*> VirtualHidBus::Devices()
{
    std::lock_guard lock(m_core->mutex);
    std::vector<EmulatedDevice*> list;
    for (const auto& device : m_devices)
        list.push_back(device.get());
    return list;
}

ReportTrace& VirtualHidBus::Trace()
{
    // No core lock here, because ReportTrace guards itself.
    return m_core->trace;
}

}  // namespace dw::emu

#pragma once

// The emulator's HID backend: a virtual bus that lists and opens the interfaces of simulated
// devices exactly as the hidraw backend lists and opens real ones (one node per USB HID
// interface with its report descriptor, vendor and product ids, version and interface number).
// Devices are added switched on and unplugged; a test or the command line plugs them in.
//
//   VirtualHidBus bus;
//   EmulatedDevice& keyboard = bus.AddDevice(DeviceModel::Keyboard);
//   keyboard.PlugCable();
//   auto node = bus.Open(keyboard.NodeNames(Link::Cable)[1], {});
//
// Thread-safe. Node names have the form "/dev/hidraw-emuN"; numbers are reused the way hidraw
// reuses minor numbers, and a handle stays bound to the interface it opened. As with hidraw,
// any number of handles may be open on one node: OpenMode::exclusive is not enforced.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/EmulatedDevice.h"
#include "emulator/EmulatedModels.h"
#include "emulator/KeptMemoryStore.h"
#include "emulator/ReportTrace.h"
#include "platform/hid/HidBackend.h"

namespace dw::emu {

class VirtualBusCore;

class VirtualHidBus final : public hid::IHidBackend {
public:
    VirtualHidBus();
    // Unplugs every device: handles still open fail their waits instead of hanging.
    ~VirtualHidBus() override;

    VirtualHidBus(const VirtualHidBus&) = delete;
    VirtualHidBus& operator=(const VirtualHidBus&) = delete;

    std::vector<hid::HidNodeInfo> ListNodes() override;
    bool TryListNodes(std::vector<hid::HidNodeInfo>& nodes) override;
    std::unique_ptr<hid::IHidNode> Open(const std::string& node,
                                        const hid::OpenMode& mode) override;
    uint64_t ChangeCount() override;
    // Readable after a plug or unplug until ChangeCount is read, as the hidraw backend's udev
    // monitor is, so the discovery worker reacts at once on either backend.
    int ChangeEventFd() override;

    // Adds a simulated device, switched on and plugged nowhere. The reference stays valid for
    // the bus's lifetime.
    EmulatedDevice& AddDevice(DeviceModel model);
    // The first device of `model`, or null.
    EmulatedDevice* FindDevice(DeviceModel model);
    std::vector<EmulatedDevice*> Devices();

    // Every report in both directions.
    ReportTrace& Trace();

    // The devices, those there and those added later, keep their flash memory in `folder`
    // between runs (KeptMemoryStore.h). Call it before the bus is used.
    void KeepMemoryIn(const std::filesystem::path& folder);

    // Fault: while set, the interfaces cannot be listed at all, as when the system's device
    // manager cannot be reached (TryListNodes says so; ListNodes lists nothing).
    void SetListingFails(bool fails) { m_listingFails.store(fails); }

    // The time a device takes per input report on each link: a full-speed USB device's interrupt
    // endpoint is polled once a millisecond, and a receiver adds its radio's round trip. Every
    // reply and notification then reaches the host one interval after it was made at the
    // earliest, and one interval after the node's previous report. Zero (the default, for unit
    // tests) delivers at once.
    void SetReportInterval(std::chrono::microseconds cable, std::chrono::microseconds receiver);

private:
    std::shared_ptr<VirtualBusCore> m_core;
    std::vector<std::unique_ptr<EmulatedDevice>> m_devices;  // guarded by the core's mutex
    std::atomic<bool> m_listingFails{false};
    std::optional<KeptMemoryStore> m_keptMemory;  // guarded by the core's mutex
};

}  // namespace dw::emu

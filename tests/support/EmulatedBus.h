#pragma once

// The emulated bus of a test and one discovery pass over it, as the device list makes it: the
// set-up most device and transport tests start from.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "emulator/EmulatorFactory.h"
#include "emulator/VirtualHidBus.h"
#include "transport/CDeviceSlotList.h"
#include "transport/CHidConnection.h"
#include "transport/DiscoveryPass.h"

namespace dw::testsupport {

// The devices of `list` (the names of --emulate) on a new bus; a bad name fails the test.
inline std::unique_ptr<emu::VirtualHidBus> MakeBus(std::string_view list)
{
    std::unique_ptr<emu::VirtualHidBus> bus;
    std::string bad;
    EXPECT_EQ(emu::BuildEmulatedBus(list, bus, bad), emu::kEmulateOk) << bad;
    return bus;
}

// One discovery pass into `slots`: the slots it claimed, by index. The probe is closed after it.
inline std::map<int, DeviceInterfaceEntry> Discover(hid::IHidBackend& backend,
                                                    CDeviceSlotList& slots)
{
    CHidConnection probe(&backend);
    std::map<int, DeviceInterfaceEntry> claimed;
    EXPECT_TRUE(RunDiscoveryPass(
        probe, slots, [&](int slot, const DeviceInterfaceEntry& e) { claimed[slot] = e; }));
    EXPECT_FALSE(probe.IsOpen());
    return claimed;
}

// The same over a slot list of its own.
inline std::map<int, DeviceInterfaceEntry> Discover(hid::IHidBackend& backend)
{
    CDeviceSlotList slots;
    return Discover(backend, slots);
}

}  // namespace dw::testsupport

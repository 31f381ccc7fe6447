// The keyboard device's lighting switch against the emulated keyboard: switching the host's
// lighting on sends the host lighting command to a keyboard on its cable only.

#include <gtest/gtest.h>

#include <map>

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/VirtualHidBus.h"
#include "protocol/CommandCodes.h"
#include "support/EmulatedBus.h"
#include "transport/CommandFrame.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using testsupport::Discover;
using testsupport::MakeBus;

// Command bytes the host wrote since the trace was cleared.
std::vector<uint8_t> CommandsSent(emu::VirtualHidBus& bus)
{
    // Gathers the command bytes of host-to-device trace entries long enough to hold one, in trace
    // order.
    std::vector<uint8_t> commands;
    for (const emu::TraceEntry& entry : bus.Trace().Entries()) {
        if (entry.direction == emu::TraceDirection::HostToDevice &&
            entry.bytes.size() > frame::kCommand)
            commands.push_back(entry.bytes[frame::kCommand]);
    }
    return commands;
}

TEST(KeyboardLightingSwitch, SwitchingOnSendsHostLightingToACableKeyboardOnly)
{
    // Each case names the bus description, the discovered slot to use, whether the command
    // transport is connected, the value passed to SetLightingEnabled, and the expected result and
    // command bytes.
    struct Case {
        const char* devices;
        int slot;
        bool connect;
        int enabled;
        int expectedResult;
        std::vector<uint8_t> expectedCommands;
    };
    // Only the connected cable keyboard that is switched on gets kHostLightingControl; every other
    // case returns kNothing and writes nothing.
    const Case cases[] = {
        {"keyboard", 0, true, 1, result::kSuccess, {cmd::kHostLightingControl}},
        {"keyboard", 0, true, 0, result::kNothing, {}},           // switching off sends nothing
        {"keyboard", 0, false, 1, result::kNothing, {}},          // not opened: no I/O at all
        {"keyboard-receiver", 2, true, 1, result::kNothing, {}},  // through the receiver
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.devices << " connect " << c.connect << " enabled " << c.enabled);
        auto bus = MakeBus(c.devices);
        const auto slots = Discover(*bus);
        ASSERT_TRUE(slots.count(c.slot));
        CKestovarKeyboardDevice device(bus.get());
        // The interface entry is set even when the transport stays unconnected, so the unconnected
        // case differs from the others only in the missing connection.
        device.SetInterfaceEntry(slots.at(c.slot));
        if (c.connect) {
            ASSERT_TRUE(device.CommandTransport().Connect(slots.at(c.slot)));
        }
        // Clearing the trace after connecting keeps the connection's own traffic out of the
        // commands compared.
        bus->Trace().Clear();

        EXPECT_EQ(device.SetLightingEnabled(c.enabled), c.expectedResult);
        // The stored value follows the request in every case, even when nothing was sent.
        EXPECT_EQ(device.GetLightingEnabled(), c.enabled);
        EXPECT_EQ(CommandsSent(*bus), c.expectedCommands);
    }
}

TEST(KeyboardLightingSwitch, TheKeyboardTakesTheHostsLighting)
{
    auto bus = MakeBus("keyboard");
    const auto slots = Discover(*bus);
    CKestovarKeyboardDevice device(bus.get());
    device.SetInterfaceEntry(slots.at(0));
    ASSERT_TRUE(device.CommandTransport().Connect(slots.at(0)));
    emu::KeyboardFirmware* firmware = bus->FindDevice(emu::DeviceModel::Keyboard)->Keyboard();
    ASSERT_NE(firmware, nullptr);
    // The firmware's host-lighting flag is off until the command arrives, so the check after the
    // switch shows the command itself set it.
    EXPECT_FALSE(firmware->HostLightingActive());
    EXPECT_EQ(device.SetLightingEnabled(1), result::kSuccess);
    EXPECT_TRUE(firmware->HostLightingActive());
}

}  // namespace
}  // namespace dw

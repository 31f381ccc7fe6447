// A full keyboard programming as the program does it after a profile switch, against the
// emulated keyboard with a report interval: the full read (info block, key maps, slot bytes,
// settings), then the settings block, the macros the keys use and the layer-1 key map. Its wall
// time is compared with the least the keyboard's link allows: every request waits one report
// interval for its reply, and every End waits the keyboard's pause before it (kEndDelay).
//
//   bench_keyboard_programming [runs] [cable interval µs] [receiver interval µs]
//
// Prints, for the cable and the receiver, the median over the runs of the wall time, the
// requests made, the limit and the ratio of wall time to limit. Checks no limits.
// DW_BENCH_COMMANDS=1 also prints the command byte of every request; DW_BENCH_IMMEDIATE_SAVES=1
// writes the profile during the programming, as the program did before its saves were coalesced.

#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/VirtualHidBus.h"
#include "keyboard/CKeyboardCommandChannel.h"
#include "platform/Utf8.h"
#include "protocol/CommandCodes.h"
#include "transport/CommandFrame.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"

namespace {

using namespace dw;
using Clock = std::chrono::steady_clock;

// Two macros of a few events, used by two keys, as a modest profile has.
class BenchMacros : public IMacroSource {
public:
    std::optional<size_t> MacroCount() const override { return 2; }
    std::optional<MacroEvents> Events(size_t index) const override
    {
        MacroEvents events;
        for (uint8_t key = 0; key < 4 + index; ++key) {
            events.push_back({20, 0x01, true, static_cast<uint8_t>(0x04 + key)});
            events.push_back({20, 0x01, false, static_cast<uint8_t>(0x04 + key)});
        }
        return events;
    }
};

// The program's keyboard page saves its profile through the page's timer, after the programming
// (CSaveCoalescer): the write is held here until the timed part is over, as the timer would.
class BenchKeyboard : public CKestovarKeyboardDevice {
public:
    using CKestovarKeyboardDevice::CKestovarKeyboardDevice;
    void HoldSaves(bool hold)
    {
        m_hold = hold;
        if (!hold && m_held) {
            m_held = false;
            CKestovarKeyboardDevice::WriteProfile();
        }
    }

protected:
    bool WriteProfile() override
    {
        if (!m_hold)
            return CKestovarKeyboardDevice::WriteProfile();
        m_held = true;
        return true;
    }

private:
    bool m_hold = false;
    bool m_held = false;
};

struct RunFigures {
    double wallMs = 0;
    size_t requests = 0;
    size_t ends = 0;
    bool ok = false;
};

bool Connect(emu::VirtualHidBus& bus, CKestovarKeyboardDevice& device, bool receiver)
{
    CDeviceSlotList slots;
    CHidConnection probe(&bus);
    DeviceInterfaceEntry command;
    RunDiscoveryPass(probe, slots, [&](int, const DeviceInterfaceEntry& entry) {
        if (entry.role == role::kCommand && IsReceiverKind(entry.kind) == receiver)
            command = entry;
    });
    if (command.path.empty())
        return false;
    // As the device list connects a device: the side and link mode follow the entry's kind.
    if (!device.CommandTransport().Connect(command))
        return false;
    device.SetInterfaceEntry(command);
    return true;
}

RunFigures OneRun(bool receiver, std::chrono::microseconds cable, std::chrono::microseconds radio,
                  const std::filesystem::path& home)
{
    RunFigures figures;
    std::unique_ptr<emu::VirtualHidBus> bus;
    std::string bad;
    if (emu::BuildEmulatedBus(receiver ? "keyboard-receiver" : "keyboard", bus, bad) !=
        emu::kEmulateOk)
        return figures;
    bus->SetReportInterval(cable, radio);

    // The real pause before End: it is part of what the keyboard needs.
    BenchKeyboard device(bus.get());
    device.SetProfileFolders(CProfileFolders(platform::Utf8ToWide(home.string()),
                                             platform::Utf8ToWide(DW_RESOURCES_DIR)));
    device.ReloadEffectList();
    device.SetCurrentProfileName(L"2025_01_07_09_05_03_042");
    device.SetMacroSource(std::make_shared<BenchMacros>());
    if (!Connect(*bus, device, receiver))
        return figures;

    // The keyboard was read when it connected (its slots are learned then); the user has since
    // given two keys the macros, so the macro image and the key map carry them.
    device.ReadEverything();
    std::vector<KeyEntry> keys = device.GetKeyList();
    if (keys.size() > 44) {
        keys[43].current = Assignment{0x70, 0x00, 0x01};
        keys[44].current = Assignment{0x70, 0x01, 0x01};
        device.SetKeyList(keys);
        device.SaveProfile();
    }
    bus->Trace().Clear();

    // DW_BENCH_IMMEDIATE_SAVES: the profile written during the programming, as before saves were
    // coalesced.
    device.HoldSaves(std::getenv("DW_BENCH_IMMEDIATE_SAVES") == nullptr);
    const Clock::time_point start = Clock::now();
    const int read = device.ReadEverything();
    const int settings = device.ApplySettings(0, 0, 1, 1920, 1080);
    const int macros = device.WriteMacros(device.CollectUsedMacros());
    const int keyMap = device.WriteAssignments(0);
    figures.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    device.HoldSaves(false);
    figures.ok = read == result::kSuccess && settings == result::kSuccess && macros == 0 &&
                 keyMap == result::kSuccess;

    for (const emu::TraceEntry& entry : bus->Trace().Entries()) {
        if (entry.direction != emu::TraceDirection::HostToDevice ||
            entry.bytes.size() != kReportSize)
            continue;
        Report frame{};
        std::copy(entry.bytes.begin(), entry.bytes.end(), frame.begin());
        ++figures.requests;
        if (FrameCommand(frame) == cmd::kEnd)
            ++figures.ends;
        if (std::getenv("DW_BENCH_COMMANDS") != nullptr)
            std::printf("%02x ", FrameCommand(frame));
    }
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // The emulator holds each reply back with a timed wait where a real node's reply wakes the
    // reader by its arrival; the kernel's default slack on timed waits (50 µs) would be counted
    // against the program 33 to 59 times per programming.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // A full-speed device's interrupt endpoint is polled once per millisecond; the receiver
    // relays each report over its radio as well, taken here as one more millisecond.
    const std::chrono::microseconds cable(argc > 2 ? std::atoi(argv[2]) : 1000);
    const std::chrono::microseconds radio(argc > 3 ? std::atoi(argv[3]) : 2000);

    std::string pattern =
        (std::filesystem::temp_directory_path() / "dw-bench-programming-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path home(pattern);

    int status = 0;
    for (const bool receiver : {false, true}) {
        const std::chrono::microseconds interval = receiver ? radio : cable;
        std::vector<double> walls;
        RunFigures last;
        for (int run = 0; run < runs; ++run) {
            last = OneRun(receiver, cable, radio, home);
            if (!last.ok) {
                std::fprintf(stderr, "%s: the programming failed\n",
                             receiver ? "receiver" : "cable");
                status = 1;
                break;
            }
            walls.push_back(last.wallMs);
        }
        if (walls.empty())
            continue;
        const double wall = Median(walls);
        const double reportsMs = static_cast<double>(last.requests) *
                                 std::chrono::duration<double, std::milli>(interval).count();
        const double endPauseMs =
            static_cast<double>(last.ends) *
            std::chrono::duration<double, std::milli>(CKeyboardCommandChannel::kEndDelay).count();
        std::printf("%-8s interval %5.2f ms: %zu requests (%zu sessions), wall median %.1f ms over "
                    "%d runs; "
                    "requests x interval %.1f ms, + End pauses %.1f ms = limit %.1f ms; "
                    "ratio %.3f to the limit, %.3f to requests x interval alone\n",
                    receiver ? "receiver" : "cable",
                    std::chrono::duration<double, std::milli>(interval).count(), last.requests,
                    last.ends, wall, runs, reportsMs, endPauseMs, reportsMs + endPauseMs,
                    wall / (reportsMs + endPauseMs), wall / reportsMs);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}

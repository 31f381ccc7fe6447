// The keyboard's lighting over wall-clock time: a keyboard device object on the emulated
// keyboard with its real lighting thread, for a given number of seconds (default 60) in two
// settings, reporting the process CPU time each used:
//   hidden-static  effect 5 (static colour), the page not shown: the thread should not wake;
//   shown-40       effect 40 (spectrum) at speed 4, the page shown, the preview read every
//                  10 ms as the device list's timer reads it.
// Usage: bench_lighting_idle [SECONDS]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "emulator/EmulatorFactory.h"
#include "emulator/VirtualHidBus.h"
#include "transport/CDeviceSlotList.h"
#include "transport/CHidConnection.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"

namespace {

using namespace dw;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Setting {
    const char* name;
    uint8_t effect;
    bool shown;
};

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    std::unique_ptr<emu::VirtualHidBus> bus;
    std::string bad;
    if (emu::BuildEmulatedBus("keyboard", bus, bad) != emu::kEmulateOk) {
        std::fprintf(stderr, "the emulated keyboard could not be built: %s\n", bad.c_str());
        return 1;
    }
    DeviceInterfaceEntry command;
    CDeviceSlotList slots;
    CHidConnection probe(bus.get());
    RunDiscoveryPass(probe, slots, [&](int, const DeviceInterfaceEntry& e) {
        if (e.role == role::kCommand && e.kind == kind::kKeyboard)
            command = e;
    });
    for (const Setting& setting :
         {Setting{"hidden-static", 5, false}, Setting{"shown-40", 40, true}}) {
        CKestovarKeyboardDevice device(bus.get(), [](std::chrono::milliseconds) {});
        if (!device.CommandTransport().Connect(command)) {
            std::fprintf(stderr, "the keyboard could not be opened\n");
            return 1;
        }
        device.SetInterfaceEntry(command);
        device.ReadEverything();
        LightingRecord record = device.GetLightingRecord();
        record.SelectItem = setting.effect;
        record.Speed = 4;
        device.SetLightingRecord(record);
        device.SetPreviewShown(setting.shown);
        const double before = CpuSeconds();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        uint64_t reads = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (setting.shown) {
                // The entry timer's tick: the per-key state read for the preview.
                device.PaintPreview();
                ++reads;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                std::this_thread::sleep_until(end);
            }
        }
        const double used = CpuSeconds() - before;
        std::printf("%-14s %3d s: cpu %.3f s (%.3f %%), passes %llu, preview reads %llu\n",
                    setting.name, seconds, used, 100.0 * used / seconds,
                    static_cast<unsigned long long>(device.Lighting().Engine().PassCount()),
                    static_cast<unsigned long long>(reads));
    }
    return 0;
}

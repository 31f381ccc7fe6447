// `lighting external` and `lighting audio-levels`: lighting that goes through the running
// program over the program message bus rather than to a device.

#include <unistd.h>

#include <chrono>
#include <optional>

#include "CtlCommands.h"
#include "keyboard/AudioPackets.h"
#include "platform/ipc/CToolMessageLoop.h"
#include "platform/ipc/IProgramMessageBus.h"

namespace dw::ctl {
namespace {

// The audio-capture request message; wParam 100 asks for the band levels (lParam: our process).
constexpr std::wstring_view kAudioRequestMessage = L"{4695579F-999A-41d4-9FAF-EFFCE93EBF18}";
constexpr platform::WParam kLevelsRequest = 100;
constexpr auto kLevelsPeriod = std::chrono::milliseconds(1000);
// A program that has not answered two requests in a row is taken as not running.
constexpr int kMaxUnanswered = 2;

void PrintLevels(const audio::Bands& levels, const audio::Bands& spread, bool json,
                 std::ostream& out)
{
    const auto list = [&out](const audio::Bands& values, const char* separator) {
        for (size_t b = 0; b < values.size(); ++b)
            out << (b == 0 ? "" : separator) << values[b];
    };
    if (json) {
        out << "{\"levels\": [";
        list(levels, ", ");
        out << "], \"spread\": [";
        list(spread, ", ");
        out << "]}\n";
    } else {
        out << "levels";
        for (int32_t level : levels)
            out << ' ' << level;
        out << '\n';
    }
    out.flush();
}

int RunExternal(const LightingArguments& lighting, std::ostream& out, std::ostream& err)
{
    platform::CToolMessageLoop loop("dunwake-ctl");
    platform::IProgramMessageBus& bus = loop.Bus();
    const uint32_t rgb = lighting.externalColour;
    const std::vector<uint8_t> block = audio::EncodeColourInput(
        static_cast<int32_t>((rgb >> 16) & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
        static_cast<int32_t>(rgb & 0xFF));
    if (!bus.IsConnected() ||
        bus.SendCopyData(std::string(platform::kMainProgramName), audio::kColourInputKind, block) !=
            platform::kIpcOk ||
        !bus.Flush(2000)) {
        err << "The colour could not be sent: there is no session bus.\n";
        return kExitDeviceError;
    }
    out << "external colour sent\n";
    return kExitSuccess;
}

int RunAudioLevels(const LightingArguments& lighting, std::ostream& out, std::ostream& err)
{
    platform::CToolMessageLoop loop("dunwake-ctl");
    platform::IProgramMessageBus& bus = loop.Bus();
    const pid_t pid = getpid();
    if (!bus.IsConnected() || !bus.ClaimProgramName(std::string(platform::kToolProgramNamePrefix) +
                                                    std::to_string(pid))) {
        err << "The band levels cannot be asked for: there is no session bus.\n";
        return kExitDeviceError;
    }
    int printed = 0;
    int unanswered = 0;
    int status = kExitSuccess;
    bus.SetCopyDataHandler([&](uintptr_t kind, std::vector<uint8_t> bytes) {
        const auto bands = audio::DecodeBandLevels(bytes);
        if (kind != audio::kBandLevelsKind || !bands)
            return;
        unanswered = 0;
        PrintLevels(bands->first, bands->second, lighting.json, out);
        if (lighting.count > 0 && ++printed >= lighting.count)
            loop.Quit();
    });
    const auto ask = [&] {
        if (++unanswered > kMaxUnanswered) {
            err << "Dunwake does not answer: is it running?\n";
            status = kExitDeviceError;
            loop.Quit();
            return;
        }
        bus.Broadcast(std::wstring(kAudioRequestMessage), kLevelsRequest, pid);
    };
    ask();
    loop.Every(kLevelsPeriod, ask);
    loop.Run();
    return status;
}

}  // namespace

int RunProgramLighting(const CtlArguments& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.lighting.action == LightingAction::External)
        return RunExternal(arguments.lighting, out, err);
    return RunAudioLevels(arguments.lighting, out, err);
}

}  // namespace dw::ctl

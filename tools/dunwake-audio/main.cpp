// dunwake-audio: the audio capture program. It records what the default output plays, turns it
// into sound packets (CSoundAnalyser) and sends them to the running Dunwake over the program
// message bus, and answers Dunwake's commands (CCaptureCommands). Dunwake starts it while a
// keyboard uses the audio-reactive effect and stops it with SIGTERM; it also ends when Dunwake
// does.

#include <sys/prctl.h>

#include <csignal>
#include <iostream>
#include <mutex>
#include <string>

#include "CCaptureCommands.h"
#include "CPulseMonitorCapture.h"
#include "CSoundAnalyser.h"
#include "keyboard/AudioPackets.h"
#include "platform/MessageNameTable.h"
#include "platform/ipc/CToolMessageLoop.h"

namespace {

// The capture program announces itself with the first name; the main program's commands come
// with the second.
constexpr std::wstring_view kAnnounceMessage = L"{4695579F-999A-41d4-9FAF-EFFCE93EBF18}";
constexpr std::wstring_view kCommandMessage = L"{4695579F-999A-41d4-9FAF-EFFCE93EBE19}";
constexpr dw::platform::WParam kAnnounceReady = 1;

}  // namespace

int main()
{
    using namespace dw;
    // The capture ends with the program that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    platform::CToolMessageLoop loop("dunwake-audio");
    platform::IProgramMessageBus& bus = loop.Bus();
    if (!bus.IsConnected()) {
        std::cerr << "dunwake-audio: no session bus\n";
        return 1;
    }
    if (!bus.ClaimProgramName(std::string(platform::kAudioCaptureProgramName))) {
        std::cerr << "dunwake-audio: another capture program runs\n";
        return 1;
    }
    const std::string mainProgram(platform::kMainProgramName);

    audio::CCaptureCommands commands;
    // The analysis runs on libpulse's thread; a restart comes from the loop's thread.
    std::mutex analysisLock;
    audio::CSoundAnalyser analyser([&](const audio::SoundValues& values) {
        if (commands.Sending())
            bus.SendCopyData(mainProgram, audio::kSoundPacketKind,
                             audio::EncodeSoundPacket(values));
    });
    const auto act = [&](audio::CCaptureCommands::Action action) {
        switch (action) {
            case audio::CCaptureCommands::Action::SendColour:
                bus.SendCopyData(mainProgram, audio::kColourInputKind, commands.ColourBlock());
                break;
            case audio::CCaptureCommands::Action::RestartAnalysis: {
                std::lock_guard lock(analysisLock);
                analyser.Restart();
                break;
            }
            case audio::CCaptureCommands::Action::None:
                break;
        }
    };
    const platform::MessageId commandId = platform::RegisterMessageName(kCommandMessage);
    bus.Listen(std::wstring(kCommandMessage));
    bus.SetMessageHandler([&](platform::MessageId id, platform::WParam w, platform::LParam l) {
        if (id == commandId)
            act(commands.OnCommand(w, l));
    });
    bus.SetCopyDataHandler([&](uintptr_t kind, std::vector<uint8_t> bytes) {
        if (kind == audio::kStyleColourKind)
            act(commands.OnStyleColour(bytes));
    });

    audio::CPulseMonitorCapture capture([&](std::span<const float> samples) {
        std::lock_guard lock(analysisLock);
        analyser.TakeSamples(samples);
    });
    std::string error;
    if (!capture.Start(error)) {
        std::cerr << "dunwake-audio: " << error << '\n';
        return 1;
    }
    bus.Broadcast(std::wstring(kAnnounceMessage), kAnnounceReady, 0);
    const int code = loop.Run();
    capture.Stop();
    return code;
}

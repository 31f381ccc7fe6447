// `lighting external` and `lighting audio-levels`: lighting that goes through the running
// program over the program message bus rather than to a device.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include <json/writer.h>

#include "CtlCommands.h"
#include "keyboard/AudioPackets.h"
#include "platform/Utf8.h"
#include "platform/ipc/CToolMessageLoop.h"
#include "platform/ipc/IProgramMessageBus.h"
#include "profiles/CAudioStyles.h"
#include "profiles/ProfileFolders.h"

namespace dw::ctl {
namespace {

// The audio-capture request message; wParam 100 asks for the band levels (lParam: our process).
constexpr std::wstring_view kAudioRequestMessage = L"{4695579F-999A-41d4-9FAF-EFFCE93EBF18}";
// The value sent as wParam with every band-levels request broadcast.
constexpr platform::WParam kLevelsRequest = 100;
// Time between level requests; together with kMaxUnanswered it also sets how long a silent program
// is waited for.
constexpr auto kLevelsPeriod = std::chrono::milliseconds(1000);
// A program that has not answered two requests in a row is taken as not running.
constexpr int kMaxUnanswered = 2;

// Writes one reading per call. With json it writes an object holding both the levels and the
// spread arrays; otherwise it writes a line "levels" followed by the levels alone, leaving the
// spread out. For levels {3, 7} and spread {1, 2} that is {"levels": [3, 7], "spread": [1, 2]} or
// "levels 3 7".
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
    // Flushed after every reading so each one appears at once when the output is a pipe.
    out.flush();
}

// Sends one colour to the main program as a copy-data block and waits for the bus to flush; no
// device is opened.
int RunExternal(const LightingArguments& lighting, std::ostream& out, std::ostream& err)
{
    platform::CToolMessageLoop loop("dunwake-ctl");
    platform::IProgramMessageBus& bus = loop.Bus();
    // externalColour is 0xRRGGBB, so 0x12AB34 splits into 0x12, 0xAB and 0x34 for the encoder.
    const uint32_t rgb = lighting.externalColour;
    const std::vector<uint8_t> block = audio::EncodeColourInput(
        static_cast<int32_t>((rgb >> 16) & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
        static_cast<int32_t>(rgb & 0xFF));
    // Evaluated left to right, so nothing is sent without a connection. A send that does not
    // return kIpcOk, or a Flush(2000) that returns false, also ends in the device-error exit with
    // the same message.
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
    // The process id both names this tool on the bus and goes out as lParam with every request.
    const pid_t pid = getpid();
    if (!bus.IsConnected() || !bus.ClaimProgramName(std::string(platform::kToolProgramNamePrefix) +
                                                    std::to_string(pid))) {
        err << "The band levels cannot be asked for: there is no session bus.\n";
        return kExitDeviceError;
    }
    int printed = 0;
    int unanswered = 0;
    int status = kExitSuccess;
    // Replies of another kind, or bytes that do not decode, are ignored and do not reset the
    // unanswered count. A good reply sets the count back to zero and is printed.
    bus.SetCopyDataHandler([&](uintptr_t kind, std::vector<uint8_t> bytes) {
        const auto bands = audio::DecodeBandLevels(bytes);
        if (kind != audio::kBandLevelsKind || !bands)
            return;
        unanswered = 0;
        PrintLevels(bands->first, bands->second, lighting.json, out);
        // A count of zero or less prints until the program stops answering; a count of 3 quits
        // after the third reading.
        if (lighting.count > 0 && ++printed >= lighting.count)
            loop.Quit();
    });
    // Each call counts one more unanswered request. The first call makes it 1, the next 2, and a
    // third with no reply in between finds 3. That call reports the program as not running and
    // quits without broadcasting.
    const auto ask = [&] {
        if (++unanswered > kMaxUnanswered) {
            err << "Dunwake does not answer: is it running?\n";
            status = kExitDeviceError;
            loop.Quit();
            return;
        }
        bus.Broadcast(std::wstring(kAudioRequestMessage), kLevelsRequest, pid);
    };
    // The first request goes out at once rather than after a full period.
    ask();
    loop.Every(kLevelsPeriod, ask);
    loop.Run();
    // Stays kExitSuccess unless ask gave up; a count-limited run that ends normally keeps it.
    return status;
}

// Six lower-case hex digits, red first: red 255, green 0 and blue 16 give "ff0010". The buffer
// holds exactly those six characters and the terminator.
std::string HexColour(const AudioStyle& style)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", style.red, style.green, style.blue);
    return text;
}

// Lists each of the kStyleCount styles. JSON output is indented and holds the selected index plus
// each style's index, UTF-8 name and hex colour. Text output gives lines such as "* 2  ff0010
// Warm", where "* " marks the selected style.
void PrintStyles(const CAudioStyles& styles, bool json, std::ostream& out)
{
    if (json) {
        Json::Value document(Json::objectValue);
        document["selected"] = static_cast<int>(styles.Selected());
        Json::Value& list = document["styles"] = Json::Value(Json::arrayValue);
        for (size_t s = 0; s < CAudioStyles::kStyleCount; ++s) {
            Json::Value entry(Json::objectValue);
            entry["index"] = static_cast<int>(s);
            entry["name"] = platform::WideToUtf8(styles.Style(s).name);
            entry["colour"] = HexColour(styles.Style(s));
            list.append(entry);
        }
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "  ";
        out << Json::writeString(writer, document) << '\n';
        return;
    }
    for (size_t s = 0; s < CAudioStyles::kStyleCount; ++s)
        out << (s == styles.Selected() ? "* " : "  ") << s << "  " << HexColour(styles.Style(s))
            << "  " << platform::WideToUtf8(styles.Style(s).name) << '\n';
}

// Loads the per-user audio style file, applies the select and style edits, saves only when one of
// them was given, and then prints the resulting list.
int RunAudioStyles(const LightingArguments& lighting, std::ostream& out, std::ostream& err)
{
    const std::wstring root = CProfileFolders::FromEnvironment({}).UserDataRoot();
    if (root.empty()) {
        err << "There is no per-user folder (neither XDG_DATA_HOME nor HOME is set).\n";
        return kExitDeviceError;
    }
    // The file name is appended to the root as it stands; no separator is added here.
    const std::wstring path = root + CAudioStyles::kFileName;
    CAudioStyles styles = CAudioStyles::Load(path);
    const bool change = lighting.select || lighting.style;
    if (lighting.select)
        styles.Select(static_cast<size_t>(*lighting.select));
    if (lighting.style) {
        AudioStyle& style = styles.Style(static_cast<size_t>(*lighting.style));
        // Colour and name are applied only together with a style index; given alone they change
        // nothing and nothing is saved.
        if (lighting.colour) {
            style.red = static_cast<uint8_t>((*lighting.colour >> 16) & 0xFF);
            style.green = static_cast<uint8_t>((*lighting.colour >> 8) & 0xFF);
            style.blue = static_cast<uint8_t>(*lighting.colour & 0xFF);
        }
        if (!lighting.name.empty())
            style.name = platform::Utf8ToWide(lighting.name);
    }
    if (change) {
        if (!styles.Save(path)) {
            err << "AudioFile.json could not be written.\n";
            return kExitDeviceError;
        }
        // As the dialog's OK does: the selected colour goes to a running capture program.
        platform::CToolMessageLoop loop("dunwake-ctl");
        platform::IProgramMessageBus& bus = loop.Bus();
        const AudioStyle& selected = styles.SelectedStyle();
        // After a successful save, the selected style's colour goes to the audio capture program
        // when a bus is connected. Whether that send or flush succeeds does not change the exit
        // code.
        if (bus.IsConnected()) {
            bus.SendCopyData(std::string(platform::kAudioCaptureProgramName),
                             audio::kStyleColourKind,
                             audio::EncodeStyleColour(selected.red, selected.green, selected.blue));
            bus.Flush(2000);
        }
    }
    PrintStyles(styles, lighting.json, out);
    return kExitSuccess;
}

}  // namespace

// External and AudioStyles have their own handlers; every other program-lighting action falls
// through to the band-level stream.
int RunProgramLighting(const CtlArguments& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.lighting.action == LightingAction::External)
        return RunExternal(arguments.lighting, out, err);
    if (arguments.lighting.action == LightingAction::AudioStyles)
        return RunAudioStyles(arguments.lighting, out, err);
    return RunAudioLevels(arguments.lighting, out, err);
}

}  // namespace dw::ctl

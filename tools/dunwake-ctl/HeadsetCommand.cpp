// `dunwake-ctl headset ...`: the headset's device object without a window, on the same audio
// layer the program uses (the emulated one with --emulate headset, else the headset's own card).
// The object is created and connected as the device list does, its audio started as its page
// starts it, and then driven through the page's own actions.

#include <json/value.h>
#include <json/writer.h>

#include <cstdio>
#include <map>

#include "CtlCommands.h"
#include "CtlKeyboardDevice.h"
#include "device/headset/CKestovarHS6533Device.h"
#include "platform/Utf8.h"
#include "platform/audio/AudioBackendSelection.h"
#include "profiles/SelectedProfile.h"
#include "transport/CDeviceSlotList.h"
#include "transport/CHidConnection.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"

namespace dw::ctl {

namespace {

// Runs one discovery pass over the backend and keeps the first interface that is both a headset
// and a command interface. Later matches are ignored by the `!found` test.
std::optional<DeviceInterfaceEntry> FindHeadset(hid::IHidBackend& backend)
{
    CHidConnection probe(&backend);
    CDeviceSlotList slots;
    std::optional<DeviceInterfaceEntry> found;
    RunDiscoveryPass(probe, slots, [&](int, const DeviceInterfaceEntry& entry) {
        if (entry.kind == kind::kHeadset && entry.role == role::kCommand && !found)
            found = entry;
    });
    return found;
}

// The emulated audio layer goes with the emulated headset.
bool EmulatesHeadset(const CtlArguments& arguments)
{
    // Without --emulate, the system audio layer is used.
    if (!arguments.emulate)
        return false;
    const std::string& list = *arguments.emulate;
    size_t start = 0;
    // Splits the list on commas and compares whole names. "mouse,headset" matches on its second
    // word, while "headsets" never matches. An empty list yields one empty name and stops.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string name =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name == "headset" || name == "all")
            return true;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return false;
}

std::string GainsText(const EqGains& gains)
{
    std::string text;
    for (size_t i = 0; i < gains.size(); ++i)
        text += (i ? " " : "") + std::to_string(gains[i]);
    return text;
}

Json::Value GainsJson(const EqGains& gains)
{
    Json::Value array(Json::arrayValue);
    // Each gain is appended as a JSON number, in band order.
    for (int32_t gain : gains)
        array.append(gain);
    return array;
}

void PrintEq(CKestovarHS6533Device& device, bool json, std::ostream& out)
{
    const HeadsetAudioView& view = device.AudioSettings().View();
    const HeadsetRecord& record = device.AudioSettings().Record();
    const std::vector<EqGains> curves = device.Profile().GetCustomEqGains();
    if (json) {
        Json::Value root(Json::objectValue);
        root["type"] = record.EqType;
        // The current slider gains go out as "gains", while each custom curve's own stored gains
        // go under "custom".
        root["gains"] = GainsJson(view.sliders);
        Json::Value custom(Json::arrayValue);
        for (size_t i = 0; i < view.curveNames.size(); ++i) {
            Json::Value curve(Json::objectValue);
            curve["name"] = platform::WideToUtf8(view.curveNames[i]);
            // A curve name that has no stored gains gets an empty array, so names and gains stay
            // paired by index.
            curve["gains"] = GainsJson(i < curves.size() ? curves[i] : EqGains{});
            custom.append(curve);
        }
        root["custom"] = custom;
        root["selected_custom"] = record.CustomEqSeletIndex;
        Json::StreamWriterBuilder writer;
        // An empty indentation makes the writer emit the whole object on one line, so one command
        // prints one JSON line.
        writer["indentation"] = "";
        out << Json::writeString(writer, root) << '\n';
        return;
    }
    out << "type=" << record.EqType << '\n' << "gains=" << GainsText(view.sliders) << '\n';
    for (size_t i = 0; i < view.curveNames.size(); ++i) {
        out << "custom " << i << ' ' << platform::WideToUtf8(view.curveNames[i])
            << " gains=" << GainsText(i < curves.size() ? curves[i] : EqGains{})
            << (view.selectedCurve == i ? " selected" : "") << '\n';
    }
}

void PrintInfo(CKestovarHS6533Device& device, std::ostream& out)
{
    const HeadsetLighting lighting = LightingOf(device.Channel().Cache());
    char colour[8];
    // The colour is printed as six uppercase hex digits in red-green-blue order, the same form
    // that --colour accepts.
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", lighting.red, lighting.green,
                  lighting.blue);
    out << "active_profile=" << int(device.Channel().ActiveProfile()) << '\n'
        << "effect=" << int(lighting.effectEntry) << " brightness=" << int(lighting.brightness)
        << " speed=" << int(lighting.speed) << " multicolour=" << int(lighting.multiColour)
        << " colour=" << colour << '\n';
    CHeadsetAudio& audio = device.Audio();
    // A playback or recording type above zero is printed as "found".
    out << "playback_device=" << (audio.Playback().type > 0 ? "found" : "none") << '\n'
        << "recording_device=" << (audio.Recording().type > 0 ? "found" : "none") << '\n';
    const HeadsetAudioView& view = device.AudioSettings().View();
    const HeadsetAudioLevels& levels = audio.Levels();
    // An empty decibel text prints as "-".
    out << "mic=" << (view.micOn ? "on" : "off") << " level=" << view.micLevel
        << " db=" << (levels.micDb.empty() ? "-" : levels.micDb) << '\n'
        << "monitor=" << (view.monitorOn ? "on" : "off") << " level=" << view.monitorLevel
        << " db=" << (levels.monitorDb.empty() ? "-" : levels.monitorDb) << '\n'
        << "eq_type=" << device.AudioSettings().Record().EqType << '\n'
        << "voice=" << (view.voiceOn ? "on" : "off") << " option=" << view.voiceOption << '\n';
}

int Lighting(CKestovarHS6533Device& device, const HeadsetArguments& args, std::ostream& out,
             std::ostream& err)
{
    // A frame gives every LED the same colour. For 0xFF8000 each LED gets red 255, green 128 and
    // blue 0. The frame is sent before any lighting record is written.
    if (args.frame) {
        const uint32_t c = *args.frame;
        for (int led = 0; led < static_cast<int>(hsdevice::kLedCount); ++led) {
            device.SetLightState(led,
                                 PackLightColour(static_cast<uint8_t>(c >> 16),
                                                 static_cast<uint8_t>(c >> 8),
                                                 static_cast<uint8_t>(c), 255),
                                 0);
        }
        device.PaintPreview();
        out << "frame sent\n";
    }
    // With no record option, nothing is written. The state is printed only when no frame was sent,
    // so a frame-only call prints just "frame sent".
    if (!args.effect && !args.brightness && !args.speed && !args.multicolour && !args.colour) {
        if (!args.frame)
            PrintInfo(device, out);
        return kExitSuccess;
    }
    const HeadsetLighting read = LightingOf(device.Channel().Cache());
    LightingRecord record = device.GetLightingRecord();
    // Options that were not given keep the values read from the channel's cache, so `--speed 2`
    // alone changes only the speed.
    record.SelectItem = static_cast<uint8_t>(args.effect.value_or(read.effectEntry));
    record.Light = static_cast<uint8_t>(args.brightness.value_or(read.brightness));
    record.Speed = static_cast<uint8_t>(args.speed.value_or(read.speed));
    record.MultiColor = static_cast<uint8_t>(args.multicolour.value_or(read.multiColour));
    // The cached colour is reassembled into the same 0xRRGGBB layout as --colour before being
    // split again into the record's three bytes.
    const uint32_t colour =
        args.colour.value_or((uint32_t{read.red} << 16) | (uint32_t{read.green} << 8) | read.blue);
    record.Red = static_cast<uint8_t>(colour >> 16);
    record.Green = static_cast<uint8_t>(colour >> 8);
    record.Blue = static_cast<uint8_t>(colour);
    device.SetLightingRecord(record);
    // Nothing reaches the headset until ApplySettings runs; SetLightingRecord only stores the
    // record on the device object.
    const int code = device.ApplySettings(0, 0, 0, 0, 0);
    if (code != result::kSuccess) {
        err << "The headset's settings could not be written: " << ResultText(code) << ".\n";
        return kExitDeviceError;
    }
    out << "written\n";
    return kExitSuccess;
}

int RunAction(CKestovarHS6533Device& device, const HeadsetArguments& args, std::ostream& out,
              std::ostream& err)
{
    CHeadsetAudioSettings& settings = device.AudioSettings();
    // `view` is a reference, so the checks after each setter see the state that setter left.
    const HeadsetAudioView& view = settings.View();
    switch (args.action) {
        case HeadsetAction::Info:
            PrintInfo(device, out);
            return kExitSuccess;
        case HeadsetAction::Eq:
            PrintEq(device, args.json, out);
            return kExitSuccess;
        case HeadsetAction::EqPreset:
            settings.ChooseEqType(args.number);
            break;
        case HeadsetAction::EqBand:
            // The 1-based band from the command line becomes a 0-based index.
            settings.ChangeBand(static_cast<size_t>(args.number - 1), args.gain);
            break;
        case HeadsetAction::EqSave:
            // Given gains are first put on the sliders, so SaveCurve stores them. With only a
            // name, the sliders stay as they were.
            for (size_t band = 0; band < args.gains.size(); ++band)
                settings.ChangeBand(band, args.gains[band]);
            if (!settings.SaveCurve(platform::Utf8ToWide(args.name))) {
                err << "The curve could not be saved: the name is taken, 20 curves exist, or no "
                       "name was given and no curve is selected.\n";
                return kExitDeviceError;
            }
            break;
        case HeadsetAction::EqSelect:
        case HeadsetAction::EqDelete:
            // The parser allows up to 19, but only curves that exist are accepted. Delete selects
            // the curve first and then deletes the selected one.
            if (static_cast<size_t>(args.number) >= view.curveNames.size()) {
                err << "There is no custom curve " << args.number << ".\n";
                return kExitDeviceError;
            }
            settings.SelectCurve(static_cast<size_t>(args.number));
            if (args.action == HeadsetAction::EqDelete)
                settings.DeleteCurve();
            break;
        case HeadsetAction::Mic:
            settings.SetMicrophoneLevel(args.number);
            if (view.micLevel != args.number) {
                err << "The microphone level could not be set.\n";
                return kExitDeviceError;
            }
            break;
        case HeadsetAction::MicMute:
            // mic-mute 1 means the microphone should end up off. A mic that is on with 1 is
            // toggled off, and one already off is left alone. The second test fails if the toggle
            // did not take.
            if (view.micOn == (args.number != 0))
                settings.ToggleMicrophone();
            if (view.micOn == (args.number != 0)) {
                err << "The microphone could not be switched.\n";
                return kExitDeviceError;
            }
            break;
        case HeadsetAction::Monitor:
            settings.SetMonitoringLevel(args.number);
            if (view.monitorLevel != args.number) {
                err << "The monitoring level could not be set.\n";
                return kExitDeviceError;
            }
            break;
        case HeadsetAction::MonitorMute:
            // Works like mic-mute: monitor-mute 1 turns monitoring off only when it is on.
            if (view.monitorOn == (args.number != 0))
                settings.ToggleMonitoring();
            if (view.monitorOn == (args.number != 0)) {
                err << "Monitoring could not be switched.\n";
                return kExitDeviceError;
            }
            break;
        case HeadsetAction::Voice:
            settings.SetVoiceChanger(args.number != 0);
            break;
        case HeadsetAction::VoiceOption:
            settings.ChooseVoice(args.number);
            break;
        case HeadsetAction::Lighting:
            return Lighting(device, args, out, err);
    }
    // Every action that changes something ends by printing the resulting state.
    PrintInfo(device, out);
    return kExitSuccess;
}

}  // namespace

int RunHeadset(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
               std::ostream& err)
{
    const std::optional<DeviceInterfaceEntry> entry = FindHeadset(backend);
    if (!entry) {
        err << "No headset found.\n";
        return kExitDeviceError;
    }
    // The layer outlives the device object, which holds only its raw pointer, because both live to
    // the end of this function.
    const std::unique_ptr<audio::CAudioConfLayer> layer = audio::CreateAudioConfLayer(
        EmulatesHeadset(arguments) ? audio::AudioBackend::Emulated : audio::AudioBackend::System);
    CKestovarHS6533Device device(&backend, layer.get());
    device.SetMessageShower(
        [&err](const std::wstring& text) { err << platform::WideToUtf8(text) << '\n'; });
    const std::wstring resources = ResourceFolderFor(arguments);
    // Profile folders and the current profile name are set before connecting, so the profile that
    // is loaded and later flushed is the selected one.
    device.SetProfileFolders(CProfileFolders::FromEnvironment(resources));
    device.SetCurrentProfileName(
        SelectedProfileId(device.GetUserFamilyFolder(), device.GetDefaultProfileFile()));
    if (!device.CommandTransport().Connect(*entry)) {
        err << "The headset's command interface could not be opened.\n";
        return kExitDeviceError;
    }
    device.SetInterfaceEntry(*entry);
    // The steps follow this order: audio is started, device state is read, and settings are
    // reloaded before the action runs on them.
    device.StartAudio();
    device.RefreshFromDevice();
    device.ReloadSettings();
    const int status = RunAction(device, arguments.headset, out, err);
    // The profile is flushed even when the action failed. A flush failure replaces the action's
    // status, and the transport is disconnected on both paths.
    if (!device.FlushProfileSave()) {
        err << "The profile could not be written.\n";
        device.CommandTransport().Disconnect();
        return kExitDeviceError;
    }
    device.CommandTransport().Disconnect();
    return status;
}

}  // namespace dw::ctl

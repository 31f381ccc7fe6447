// `dunwake-ctl lighting ...`: the keyboard's lighting without a window. `effects` and `render`
// need no device: the effect list comes from the resource folder and the lighting engine
// renders on its own. `set` and `custom` drive the keyboard's device object as the lighting
// control does.

#include <cstdio>

#include "CtlAudioLighting.h"
#include "CtlCommands.h"
#include "CtlDeviceLighting.h"
#include "CtlKeyboardDevice.h"
#include "EnglishTexts.h"
#include "keyboard/CLightingEngine.h"
#include "keyboard/EffectList.h"
#include "keyboard/LightingGeometry.h"
#include "keyboard/LightingRenderers.h"
#include "keyboard/LightingSchedule.h"
#include "platform/Utf8.h"
#include "profiles/ProfileFolders.h"
#include "profiles/SelectedProfile.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw::ctl {
namespace {

std::string JsonEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Profile folders are resolved from the environment and the resource folder. The effect file sits
// in their factory data folder, and the model whose effects are loaded is picked by --device.
EffectList LoadEffects(const CtlArguments& arguments)
{
    const CProfileFolders folders = CProfileFolders::FromEnvironment(ResourceFolderFor(arguments));
    const std::wstring file = folders.FactoryDataFolder() + platform::Utf8ToWide(effect::kFileName);
    return LoadEffectList(platform::WideToUtf8(file), EffectModelIndex(arguments.lighting.device));
}

int ListEffects(const CtlArguments& arguments, std::ostream& out, std::ostream& err)
{
    // Missing texts only earn a warning, and the listing still goes on.
    if (!LoadEnglishTexts(ResourceFolderFor(arguments)))
        err << "The English texts could not be read; names are shown as language keys.\n";
    const EffectList effects = LoadEffects(arguments);
    // An empty list ends the command as a device error, and nothing is written to `out`.
    if (effects.Empty()) {
        err << "The effect list is empty: " << effect::kFileName
            << " is missing from the resource folder or lists no keyboard.\n";
        return kExitDeviceError;
    }
    const bool json = arguments.lighting.json;
    if (json)
        out << "[\n";
    // Each entry is one line. A comma follows every entry except the last, so the JSON array stays
    // valid: with three effects, indexes 0 and 1 get commas and index 2 does not.
    for (size_t i = 0; i < effects.Size(); ++i) {
        const EffectEntry& e = effects.Entries()[i];
        if (json) {
            out << "  {\"index\": " << i << ", \"code\": ";
            // An entry without a code prints null in JSON and "-" in the text form.
            if (e.code)
                out << int{*e.code};
            else
                out << "null";
            out << ", \"name\": \"" << JsonEscaped(EnglishText(platform::Utf8ToWide(e.nameKey)))
                << "\", \"key\": \"" << JsonEscaped(e.nameKey)
                << "\", \"visible\": " << (e.visible ? "true" : "false") << "}"
                << (i + 1 < effects.Size() ? "," : "") << '\n';
        } else {
            // In the text form an empty name key prints "-" for both name and key. The JSON form
            // writes the empty strings as they are.
            out << "index=" << i << " code=" << (e.code ? std::to_string(*e.code) : "-") << " name="
                << (e.nameKey.empty() ? "-"
                                      : QuotedValue(EnglishText(platform::Utf8ToWide(e.nameKey))))
                << " key=" << (e.nameKey.empty() ? "-" : e.nameKey)
                << " visible=" << (e.visible ? 1 : 0) << '\n';
        }
    }
    if (json)
        out << "]\n";
    return kExitSuccess;
}

}  // namespace

// Works on a copy. Only the fields whose option was given are overwritten, and every other field
// keeps the value of the record passed in, so `set --speed 2` changes the speed alone. Each value
// is narrowed to one byte.
LightingRecord Changed(LightingRecord record, const LightingArguments& a)
{
    if (a.effect)
        record.SelectItem = static_cast<uint8_t>(*a.effect);
    if (a.brightness)
        record.Light = static_cast<uint8_t>(*a.brightness);
    if (a.speed)
        record.Speed = static_cast<uint8_t>(*a.speed);
    if (a.direction)
        record.Fx = static_cast<uint8_t>(*a.direction);
    if (a.multicolour)
        record.MultiColor = static_cast<uint8_t>(*a.multicolour);
    if (a.colour) {
        // The colour is split by shifts, and the byte cast keeps the low eight bits: 0x12AB34
        // gives Red 0x12, Green 0xAB and Blue 0x34.
        record.Red = static_cast<uint8_t>(*a.colour >> 16);
        record.Green = static_cast<uint8_t>(*a.colour >> 8);
        record.Blue = static_cast<uint8_t>(*a.colour);
    }
    return record;
}

void PrintRecord(const LightingRecord& record, std::ostream& out)
{
    char colour[8];
    // Six uppercase hex digits and the terminator fit in the eight bytes.
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", record.Red, record.Green, record.Blue);
    out << "effect=" << int{record.SelectItem} << '\n'
        << "brightness=" << int{record.Light} << '\n'
        << "speed=" << int{record.Speed} << '\n'
        << "direction=" << int{record.Fx} << '\n'
        << "multicolour=" << int{record.MultiColor} << '\n'
        << "colour=" << colour << '\n'
        << "custom_group=" << int{record.CustomGroup} << '\n';
}

namespace {

// Renders without a device or a clock: each frame is one frame interval of the effect later,
// so the blinking effects and the sequence move on as they would on the keyboard.
int Render(const LightingArguments& a, std::ostream& out)
{
    // The options are applied to a default record, not to any keyboard's record, so an option left
    // out takes LightingRecord's default.
    LightingRecord record = Changed(LightingRecord{}, a);
    AudioLightRecord audio;
    // --mode is written both to the record's ZZCCLedMode byte and to the audio record's packed
    // mode word, and the second packed word gets 255, 255, 255, 0.
    if (a.mode) {
        record.ZZCCLedMode = static_cast<uint8_t>(*a.mode);
        audio.modeAndBackground = AudioLightRecord::Pack(static_cast<uint8_t>(*a.mode), 0, 0, 0);
        audio.foregroundAndFlags = AudioLightRecord::Pack(255, 255, 255, 0);
    }
    // The engine's clock is this lambda, which reads `now` by reference, so the loop below decides
    // what time each frame sees.
    uint64_t now = 0;
    CLightingEngine engine([&now] { return now; });
    // With --seed, the engine's random source is seeded before any frame is rendered.
    if (a.seed)
        engine.SeedRandom(*a.seed);
    engine.SetAudioRecord(audio);
    engine.SetRecord(record, true);
    // The step is computed once from the effect and speed. With --frames 3, frames render at 0,
    // step and 2×step. With --frames 0 nothing renders, and the engine's first frame is printed.
    const uint64_t step = lighting::RenderPeriodMs(record.SelectItem, record.Speed);
    for (int frame = 0; frame < a.frames; ++frame) {
        engine.RenderOnce(now);
        now += step;
    }
    const CLightingEngine::Frame frame = engine.ReadFrame();
    // One line per grid key: the key index, then red, green, blue and brightness.
    for (size_t key = 0; key < lighting::kGridKeyCount; ++key) {
        const LightState& light = frame.keys[key];
        out << key << ' ' << int{light.red} << ' ' << int{light.green} << ' ' << int{light.blue}
            << ' ' << int{light.brightness} << '\n';
    }
    return kExitSuccess;
}

// --effect is dereferenced here without a check, so it must be present. A negative index wraps to
// a huge size_t: -1 becomes SIZE_MAX, fails the check and is reported.
int Set(CKestovarKeyboardDevice& device, const LightingArguments& a, std::ostream& out,
        std::ostream& err)
{
    if (static_cast<size_t>(*a.effect) >= device.Effects().Size()) {
        err << "There is no effect " << *a.effect << "; the effect list has "
            << device.Effects().Size() << " effects.\n";
        return kExitUsage;
    }
    // Starts from the device's current record, so only the given fields change. The result line is
    // printed before the check, so it appears even on failure.
    const LightingRecord record = Changed(device.GetLightingRecord(), a);
    const int code = device.ChangeLighting(record);
    out << "result=" << code << '\n';
    if (code != result::kSuccess) {
        err << "The settings could not be written: " << ResultText(code) << ".\n";
        return kExitDeviceError;
    }
    // The record is read back from the device object, so the printed values are those it now
    // holds.
    PrintRecord(device.GetLightingRecord(), out);
    return kExitSuccess;
}

int Custom(CKestovarKeyboardDevice& device, const LightingArguments& a, std::ostream& out,
           std::ostream& err)
{
    // The bitmap result of setting the group is what gets reported, unless --all-lit or --all-dark
    // replaces it below.
    const int bitmap = device.SetCustomGroup(static_cast<uint8_t>(a.group));
    // The group travels as settings byte 25.
    const int code = device.ApplySettings(0, 0, 0, 0, 0);
    out << "result=" << code << '\n';
    if (code != result::kSuccess) {
        err << "The settings could not be written: " << ResultText(code) << ".\n";
        return kExitDeviceError;
    }
    int keys = bitmap;
    if (a.allLit)
        keys = device.SetAllKeysLit(*a.allLit);
    out << "custom_group=" << a.group << '\n';
    // kNothing prints no bitmap line. Any other value except kSuccess is printed and then fails
    // the command.
    if (keys != result::kNothing)
        out << "bitmap=" << keys << '\n';
    if (keys != result::kNothing && keys != result::kSuccess) {
        err << "The lit keys could not be written: " << ResultText(keys) << ".\n";
        return kExitDeviceError;
    }
    size_t lit = 0;
    // Counts the keys marked lit in the engine's custom colours after the writes above.
    for (const lighting::CustomKeyLight& key : device.Lighting().Engine().CustomColours())
        lit += key.lit ? 1 : 0;
    out << "lit_keys=" << lit << '\n';
    return kExitSuccess;
}

}  // namespace

// Effects and render never open a keyboard, and any device other than the keyboard is handed to
// SetDeviceLighting before the keyboard is searched for. Of the keyboard actions, only Set and
// Audio are named; every other action ends in Custom.
int RunLighting(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
                std::ostream& err)
{
    const LightingArguments& a = arguments.lighting;
    if (a.action == LightingAction::Effects)
        return ListEffects(arguments, out, err);
    if (a.action == LightingAction::Render && a.device != LightingDevice::Keyboard)
        return RenderDevicePreview(a, out);
    if (a.action == LightingAction::Render)
        return Render(a, out);
    if (a.device != LightingDevice::Keyboard)
        return SetDeviceLighting(backend, arguments, out, err);

    const std::optional<DeviceInterfaceEntry> entry = FindKeyboard(backend);
    if (!entry) {
        err << "No keyboard found.\n";
        return kExitDeviceError;
    }
    // The profile folders and the effect list are set before Connect, and Set checks its index
    // against that list.
    CKestovarKeyboardDevice device(&backend);
    device.SetProfileFolders(CProfileFolders::FromEnvironment(ResourceFolderFor(arguments)));
    device.ReloadEffectList();
    if (!Connect(device, *entry)) {
        err << "The keyboard's command interface could not be opened.\n";
        return kExitDeviceError;
    }
    device.SetCurrentProfileName(
        SelectedProfileId(device.GetUserFamilyFolder(), device.GetDefaultProfileFile()));
    // Nothing here is shown on a screen: the lighting thread need not render for it.
    device.SetPreviewShown(false);
    int status = kExitSuccess;
    // Every action depends on this read. On failure the status is set and no action runs, but the
    // flush and disconnect below still happen.
    const int code = device.ReadEverything();
    if (code != result::kSuccess) {
        err << "The keyboard could not be read: " << ResultText(code) << ".\n";
        status = kExitDeviceError;
    } else if (a.action == LightingAction::Set) {
        status = Set(device, a, out, err);
    } else if (a.action == LightingAction::Audio) {
        status = ChangeAudioLighting(device, a, out);
    } else {
        status = Custom(device, a, out, err);
    }
    // The profile save is flushed before disconnecting, on success and on failure alike.
    device.FlushProfileSave();
    Disconnect(device);
    return status;
}

}  // namespace dw::ctl

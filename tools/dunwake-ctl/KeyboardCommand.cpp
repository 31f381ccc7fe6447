// `dunwake-ctl keyboard ...`: the keyboard's device object without a window. The object is
// created as the device list creates it (without a page layout), its command transport opened
// on the keyboard's command interface as the device list opens it, and then driven through the
// same operations the program's pages use.

#include <json/value.h>
#include <json/writer.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "CtlCommands.h"
#include "CtlKeyboardDevice.h"
#include "CtlKeyboardSystem.h"
#include "EnglishTexts.h"
#include "HexText.h"
#include "KeyAssignmentText.h"
#include "app/ResourceFolder.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "keyboard/AssignmentLabel.h"
#include "keyboard/LogicalKeys.h"
#include "platform/Utf8.h"
#include "profiles/SelectedProfile.h"
#include "transport/DeviceKinds.h"
#include "transport/DiscoveryPass.h"
#include "transport/TransportResult.h"
#include "ui/core/CResourceManager.h"

namespace dw::ctl {

namespace {

// Text for the status block's power-state byte, indexed by its value; Status prints any other
// value in hex.
constexpr const char* kPowerStates[] = {"powered", "charging", "on battery"};

// Formats the low byte as 0x and two lower-case digits, so 0x1ab gives "0xab"; the buffer holds
// those four characters and the terminator.
std::string Hex2(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value & 0xFFu);
    return text;
}

// Writes type, value1 and value2 as one 0xTTVVWW word, a form ParseKeyAssignment reads back; {2,
// 4, 0} gives "0x020400".
std::string AssignmentText(const Assignment& a)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x%02x%02x", a.type, a.value1, a.value2);
    return text;
}

// The English name of an assignment ("-" for none).
std::string PlainLabelOf(const Assignment& a, std::span<const std::wstring> macroNames = {})
{
    const std::string label =
        platform::WideToUtf8(AssignmentDisplayName(a, EnglishLookup(), macroNames));
    return label.empty() ? "-" : label;
}

// The same as one word of the output.
std::string LabelOf(const Assignment& a, std::span<const std::wstring> macroNames = {})
{
    return QuotedValue(PlainLabelOf(a, macroNames));
}

// Prints the lighting record and the system stages as key=value lines. The effect's name and code
// appear only when SelectItem is a position in the effect list. The colour is upper-case RRGGBB,
// so red 255, green 128, blue 0 prints FF8000.
void PrintSettings(CKestovarKeyboardDevice& device, std::ostream& out)
{
    const LightingRecord record = device.GetLightingRecord();
    const KeyboardSystemStages stages = device.GetSystemStages();
    const EffectEntry* effect = device.Effects().At(record.SelectItem);
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", record.Red, record.Green, record.Blue);
    out << "active_profile=" << int(device.Channel().ActiveProfile()) << '\n'
        << "effect=" << int(record.SelectItem);
    if (effect != nullptr) {
        out << " name="
            << (effect->nameKey.empty()
                    ? "-"
                    : QuotedValue(EnglishText(platform::Utf8ToWide(effect->nameKey))));
        if (effect->code)
            out << " code=" << Hex2(*effect->code);
    }
    out << '\n'
        << "brightness=" << int(record.Light) << '\n'
        << "speed=" << int(record.Speed) << '\n'
        << "direction=" << int(record.Fx) << '\n'
        << "multicolour=" << int(record.MultiColor) << '\n'
        << "colour=" << colour << '\n'
        << "custom_group=" << int(record.CustomGroup) << '\n'
        << "polling_rate=" << stages.PollingRate << '\n'
        << "six_key_rollover=" << stages.Key6Flag << '\n'
        << "w_flag=" << stages.WFlag << '\n'
        << "win_lock=" << stages.WinFlag << '\n';
}

// Everything comes from the channel's cache; the raw info block is also printed in full as hex
// next to the fields decoded from it.
void PrintInfo(CKestovarKeyboardDevice& device, bool receiver, std::ostream& out)
{
    const KeyboardDeviceCache cache = device.Channel().Cache();
    const uint8_t link = cache.info[kbinfo::kLinkState];
    out << "connection=" << (receiver ? "receiver" : "cable") << '\n'
        << "slots=" << SlotCountOf(cache.info) << '\n'
        << "macro_memory=" << MacroCapacityOf(cache.info) << " bytes\n"
        << "link_state=" << Hex2(link) << (link == kbinfo::kLinked ? " (linked)" : "") << '\n'
        << "effects=" << device.Effects().Size() << '\n'
        << "info=" << FormatHexBytes(cache.info) << '\n'
        << "profile_file=" << platform::WideToUtf8(device.GetProfileFilePath()) << '\n';
}

// Prints one line for each logical key that has a slot in the cached slot maps and skips the
// others. A key past the end of the key list shows its default as its current assignment, and a
// key without a light position shows light=-.
void PrintKeymap(CKestovarKeyboardDevice& device, std::ostream& out)
{
    const KeySlotMaps maps = device.Channel().Cache().slotMaps;
    const std::vector<KeyEntry>& keys = device.GetKeyList();
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const uint8_t slot = maps.SlotOf(key);
        if (slot == slotmap::kNone)
            continue;
        const Assignment defaults = DefaultAssignmentOf(key);
        const Assignment current = key < keys.size() ? keys[key].current : defaults;
        const uint8_t light = maps.LightPositionOf(key);
        out << "key=" << key << " name=" << LabelOf(defaults) << " slot=" << int(slot)
            << " light=" << (light == slotmap::kNone ? std::string("-") : std::to_string(light))
            << " current=" << AssignmentText(current) << " (" << LabelOf(current) << ")"
            << " default=" << AssignmentText(defaults) << '\n';
    }
}

int WriteSettings(CKestovarKeyboardDevice& device, const KeyboardSettingsChange& change,
                  std::ostream& out, std::ostream& err)
{
    // Starts from the device's current record, so settings that are not given keep their values.
    LightingRecord record = device.GetLightingRecord();
    if (change.effect) {
        // The effect is an index into the loaded effect list, so an index equal to or beyond its
        // size is a usage error and nothing is written.
        if (static_cast<size_t>(*change.effect) >= device.Effects().Size()) {
            err << "There is no effect " << *change.effect << "; the effect list has "
                << device.Effects().Size() << " effects.\n";
            return kExitUsage;
        }
        record.SelectItem = static_cast<uint8_t>(*change.effect);
    }
    if (change.brightness)
        record.Light = static_cast<uint8_t>(*change.brightness);
    if (change.speed)
        record.Speed = static_cast<uint8_t>(*change.speed);
    if (change.direction)
        record.Fx = static_cast<uint8_t>(*change.direction);
    if (change.multicolour)
        record.MultiColor = static_cast<uint8_t>(*change.multicolour);
    if (change.colour) {
        // The colour arrives as 0xRRGGBB: 0xFF8000 gives red 0xFF, green 0x80 and blue 0x00.
        record.Red = static_cast<uint8_t>(*change.colour >> 16);
        record.Green = static_cast<uint8_t>(*change.colour >> 8);
        record.Blue = static_cast<uint8_t>(*change.colour);
    }
    // Nothing given, or only what the keyboard already has: nothing is written.
    if (record == device.GetLightingRecord()) {
        out << "Nothing to change: the keyboard already has these settings; nothing was written.\n";
        return kExitSuccess;
    }
    // The record is set and the profile saved, then ApplySettings sends the record. result= is
    // printed whatever the code is, and the settings are printed again only on success.
    device.SetLightingRecord(record);
    device.SaveProfile();
    const int code = device.ApplySettings(0, 0, 0, 0, 0);
    out << "result=" << code << '\n';
    if (code != result::kSuccess) {
        err << "The settings could not be written: " << ResultText(code) << ".\n";
        return kExitDeviceError;
    }
    PrintSettings(device, out);
    return kExitSuccess;
}

int SetKey(CKestovarKeyboardDevice& device, size_t key, const KeyAssignmentChoice& choice,
           std::ostream& out, std::ostream& err)
{
    // A key with no slot in the cached slot maps is refused before the key list is changed.
    if (device.Channel().Cache().slotMaps.SlotOf(key) == slotmap::kNone) {
        err << "The keyboard has no slot for logical key " << key << ".\n";
        return kExitDeviceError;
    }
    // default resolves to this key's own default assignment, so the same word gives a different
    // code on each key.
    const Assignment assignment = choice.useDefault ? DefaultAssignmentOf(key) : choice.assignment;
    device.SetKeyAssignment(key, assignment);
    // The whole write as the key assignment page's "save to device" sends it: the macros the
    // keys use, then the layer-1 key map; the profile keeps the key only once the keyboard has it.
    const KeyWriteOutcome outcome = device.WriteKeyAssignments();
    // When the macros don't fit, the run prints the macro result, reports the excess in events
    // and, when known, the macro that no longer fits, and nothing reaches the keyboard.
    if (outcome.kind == KeyWriteOutcome::Kind::MacrosDontFit) {
        out << "macros=" << outcome.result << '\n';
        err << "The macros do not fit in the keyboard's macro memory (by " << outcome.excess
            << " events)";
        if (outcome.macroNotFitting)
            err << "; macro " << *outcome.macroNotFitting << " of the macro list no longer fits";
        err << ". Nothing was written.\n";
        return kExitDeviceError;
    }
    // A failed macro write is only a warning here; failure is decided by the outcome of the key
    // map write.
    if (outcome.macroWriteFailed)
        err << "The macros could not be written; the key map is written all the same.\n";
    out << "result=" << outcome.result << '\n';
    if (outcome.kind == KeyWriteOutcome::Kind::KeyMapFailed) {
        err << "The key map could not be written: " << ResultText(outcome.result) << ".\n";
        return kExitDeviceError;
    }
    // The confirmation labels the assignment with the device's macro names.
    out << "key=" << key << " current=" << AssignmentText(assignment) << " ("
        << LabelOf(assignment, device.MacroNames()) << ")\n";
    return kExitSuccess;
}

// Gives the assignment as the array [type, value1, value2] for the JSON listing.
Json::Value BytesOf(const Assignment& a)
{
    Json::Value bytes(Json::arrayValue);
    bytes.append(a.type);
    bytes.append(a.value1);
    bytes.append(a.value2);
    return bytes;
}

// Lists every logical key, with or without a slot, as text lines or, with json, as one JSON array
// indented by two spaces and written after the loop. Unlike PrintKeymap, the label of the current
// assignment uses the device's macro names, and the name is the label of the key's default
// assignment.
void ListKeys(CKestovarKeyboardDevice& device, bool json, std::ostream& out)
{
    const std::vector<KeyEntry>& keys = device.GetKeyList();
    const std::vector<std::wstring> macros = device.MacroNames();
    Json::Value list(Json::arrayValue);
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const Assignment defaults = DefaultAssignmentOf(key);
        const Assignment current = key < keys.size() ? keys[key].current : defaults;
        const std::string name = PlainLabelOf(defaults);
        const std::string label = PlainLabelOf(current, macros);
        if (!json) {
            out << "key=" << key << " name=" << QuotedValue(name)
                << " current=" << AssignmentText(current) << " default=" << AssignmentText(defaults)
                << " label=" << QuotedValue(label) << '\n';
            continue;
        }
        Json::Value row;
        row["key"] = static_cast<Json::UInt>(key);
        row["name"] = name;
        row["current"] = BytesOf(current);
        row["default"] = BytesOf(defaults);
        row["label"] = label;
        list.append(row);
    }
    if (json) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "  ";
        out << Json::writeString(writer, list) << '\n';
    }
}

int Status(CKestovarKeyboardDevice& device, std::ostream& out, std::ostream& err)
{
    // ReadPowerStatus comes first: LastStatus then holds the block it read, or nothing, with
    // LastStatusResult giving the reason.
    device.ReadPowerStatus();
    const std::optional<StatusBlock> block = device.LastStatus();
    if (!block) {
        err << "The status could not be read: " << ResultText(device.LastStatusResult()) << ".\n";
        return kExitDeviceError;
    }
    const uint8_t state = (*block)[kbstatus::kPowerState];
    out << "battery=" << int((*block)[kbstatus::kBattery]) << "%\n"
        << "power=" << (state < std::size(kPowerStates) ? kPowerStates[state] : Hex2(state)) << '\n'
        << "receiver=" << int((*block)[kbstatus::kThroughReceiver]) << '\n'
        << "mode=" << Hex2((*block)[kbstatus::kMode]) << '\n';
    return kExitSuccess;
}

}  // namespace

int RunKeyboard(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
                std::ostream& err)
{
    // The same resource folder serves the English texts and, below, the profile folders.
    const std::wstring resources = ResourceFolderFor(arguments);
    // Missing texts are only a warning: the run goes on, and names are shown as language keys.
    if (!LoadEnglishTexts(resources))
        err << "The English texts could not be read; names are shown as language keys.\n";
    const TextOf english = EnglishLookup();

    // set-key's words are checked before the keyboard is looked for: a wrong command line is a
    // usage error whatever is plugged in.
    std::optional<size_t> setKey;
    KeyAssignmentChoice setAssignment;
    if (arguments.keyboard.action == KeyboardAction::SetKey) {
        setKey = ParseLogicalKey(arguments.keyboard.keyText, english);
        if (!setKey) {
            err << "The logical key must be a number from 0 to 169 or a key name (CapsLock, F5, "
                   "A); "
                << arguments.keyboard.keyText << " is neither.\n";
            return kExitUsage;
        }
        std::string error;
        const std::optional<KeyAssignmentChoice> choice =
            ParseKeyAssignment(arguments.keyboard.assignmentText, english, error);
        if (!choice) {
            err << error << '\n';
            return kExitUsage;
        }
        setAssignment = *choice;
    }

    // Whether the link is a receiver or a cable is taken from the kind of the interface
    // FindKeyboard returns.
    const std::optional<DeviceInterfaceEntry> entry = FindKeyboard(backend);
    if (!entry) {
        err << "No keyboard found.\n";
        return kExitDeviceError;
    }
    const bool receiver = IsReceiverKind(entry->kind);
    // The profile folders and the effect list are set before Connect, so every action below finds
    // the effect list loaded.
    CKestovarKeyboardDevice device(&backend);
    device.SetProfileFolders(CProfileFolders::FromEnvironment(resources));
    device.ReloadEffectList();
    if (!Connect(device, *entry)) {
        err << "The keyboard's command interface could not be opened.\n";
        return kExitDeviceError;
    }

    int status = kExitSuccess;
    const KeyboardAction action = arguments.keyboard.action;
    // link and status need no full read. Every other action first sets the selected profile as the
    // current one and reads the whole keyboard, and none of them runs when that read fails.
    if (action == KeyboardAction::Link) {
        const bool linked = device.IsLinkUp();
        out << "connection=" << (receiver ? "receiver" : "cable") << '\n'
            << "linked=" << (linked ? 1 : 0) << '\n';
    } else if (action == KeyboardAction::Status) {
        status = Status(device, out, err);
    } else {
        device.SetCurrentProfileName(
            SelectedProfileId(device.GetUserFamilyFolder(), device.GetDefaultProfileFile()));
        const int code = device.ReadEverything();
        if (code != result::kSuccess) {
            err << "The keyboard could not be read: " << ResultText(code) << ".\n";
            status = kExitDeviceError;
        } else if (action == KeyboardAction::Info) {
            PrintInfo(device, receiver, out);
        } else if (action == KeyboardAction::ReadSettings) {
            PrintSettings(device, out);
        } else if (action == KeyboardAction::ReadKeymap) {
            PrintKeymap(device, out);
        } else if (action == KeyboardAction::WriteSettings) {
            status = WriteSettings(device, arguments.keyboard.settings, out, err);
        } else if (action == KeyboardAction::SetKey) {
            // setKey holds a value here, because the SetKey words were parsed and checked before
            // the keyboard was looked for.
            status = SetKey(device, *setKey, setAssignment, out, err);
        } else if (action == KeyboardAction::Keys) {
            ListKeys(device, arguments.keyboard.json, out);
        } else if (action == KeyboardAction::SystemSettings) {
            PrintSystemSettings(device, arguments.keyboard.json, out);
        } else if (action == KeyboardAction::SetSystemSetting) {
            status = SetSystemSettingFromText(device, arguments.keyboard.settingName,
                                              arguments.keyboard.settingValue, out, err);
        }
    }
    // Reached on every path after a successful Connect, so the command interface is closed
    // whatever the action returned.
    Disconnect(device);
    return status;
}

}  // namespace dw::ctl

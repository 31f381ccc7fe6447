// `dunwake-ctl mouse ...`: the mouse's device object without a window. The object is created as
// the device list creates it (without a page layout), its command transport opened on the
// mouse's command interface, the mouse and its profile read, and then driven through the same
// operations the mouse page uses.

#include <json/value.h>
#include <json/writer.h>

#include <cstdio>

#include "CtlCommands.h"
#include "CtlKeyboardDevice.h"
#include "CtlRecoil.h"
#include "EnglishTexts.h"
#include "KeyAssignmentText.h"
#include "device/mouse/CKestovarMouseDevice.h"
#include "mouse/MouseInfo.h"
#include "profiles/MouseGroups.h"
#include "profiles/SelectedProfile.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw::ctl {

namespace {

// Formats the colour as six upper-case hex digits, so (255, 128, 0) gives "FF8000". The 8-byte
// buffer holds those six digits plus the terminator.
std::string ColourText(uint8_t red, uint8_t green, uint8_t blue)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", red, green, blue);
    return text;
}

// Prints "0x" followed by the type, value1 and value2, each as two lower-case hex digits. For
// example, type 1, value1 0x20 and value2 0 give "0x012000".
std::string AssignmentWords(const Assignment& a)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x%02x%02x", a.type, a.value1, a.value2);
    return text;
}

// The same three fields as AssignmentWords, in the same order, as a JSON array of numbers.
Json::Value BytesOf(const Assignment& a)
{
    Json::Value bytes(Json::arrayValue);
    bytes.append(a.type);
    bytes.append(a.value1);
    bytes.append(a.value2);
    return bytes;
}

// Pretty-prints with two-space indentation and ends with a newline. The profile command's list
// uses compact output instead.
void PrintJson(const Json::Value& value, std::ostream& out)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    out << Json::writeString(writer, value) << '\n';
}

// Only kNotLinked gets a mouse-specific sentence; every other code uses the shared ResultText
// wording.
std::string MouseResultText(int code)
{
    return code == result::kNotLinked ? std::string("the mouse is not linked to its receiver")
                                      : ResultText(code);
}

// Writes one key=value line per fact. The connection kind comes from the caller's receiver flag,
// not from the device. highest_dpi is computed from highestIndex through DpiOfIndex rather than
// read, and the int() casts print narrow fields as numbers.
void PrintInfo(CKestovarMouseDevice& device, bool receiver, std::ostream& out)
{
    const MouseInfo info = device.Channel().Info();
    char sensor[8];
    std::snprintf(sensor, sizeof sensor, "0x%04x", info.sensorCode);
    out << "connection=" << (receiver ? "receiver" : "cable") << '\n'
        << "sensor=" << sensor << '\n'
        << "dpi_step=" << int(info.dpiStep) << '\n'
        << "highest_index=" << info.highestIndex << '\n'
        << "lowest_dpi=" << info.lowestDpi << '\n'
        << "highest_dpi=" << DpiOfIndex(info.highestIndex, info) << '\n'
        << "button_slots=" << info.buttonSlots << '\n'
        << "macro_memory=" << info.macroCapacity << '\n'
        << "active_profile=" << int(device.ActiveProfile()) << '\n'
        << "current_stage=" << device.CurrentStage() << '\n'
        << "report_rate=" << device.ReportRate() << '\n';
}

// Prints one text line per stage or builds a single JSON array. The dpi is derived from each
// stage's dpiX index through DpiOfIndex, and a stage is current when its position equals
// CurrentStage(). In JSON, "current" is a boolean while "enabled" stays 0 or 1.
void ListStages(CKestovarMouseDevice& device, bool json, std::ostream& out)
{
    const MouseInfo info = device.Channel().Info();
    const std::vector<DpiStage> stages = device.DpiStages();
    const int current = device.CurrentStage();
    Json::Value list(Json::arrayValue);
    for (size_t i = 0; i < stages.size(); ++i) {
        const DpiStage& stage = stages[i];
        const std::string colour = ColourText(stage.red, stage.green, stage.blue);
        const int dpi = DpiOfIndex(stage.dpiX, info);
        const bool isCurrent = static_cast<int>(i) == current;
        if (!json) {
            out << "stage=" << i << " enabled=" << int(stage.active != 0)
                << " current=" << (isCurrent ? 1 : 0) << " index=" << stage.dpiX << " dpi=" << dpi
                << " colour=" << colour << '\n';
            continue;
        }
        Json::Value row;
        row["stage"] = static_cast<Json::UInt>(i);
        row["enabled"] = stage.active != 0 ? 1 : 0;
        row["current"] = isCurrent;
        row["index"] = stage.dpiX;
        row["dpi"] = dpi;
        row["colour"] = colour;
        list.append(row);
    }
    // The array is written once after the loop, so a mouse with no stages prints "[]" in JSON and
    // nothing in text.
    if (json)
        PrintJson(list, out);
}

// Prints each button with the slot that the channel's slot map gives it, plus its current and
// default assignments, as text lines or one JSON array.
void ListButtons(CKestovarMouseDevice& device, bool json, std::ostream& out)
{
    const ButtonSlotMap map = device.Channel().SlotMap();
    const std::vector<KeyEntry>& buttons = device.Buttons();
    Json::Value list(Json::arrayValue);
    for (size_t b = 0; b < buttons.size(); ++b) {
        // A button past the end of the slot map is reported with kNoSlot instead of reading beyond
        // the map.
        const int slot = b < map.size() ? map[b] : mousebuttons::kNoSlot;
        if (!json) {
            out << "button=" << b << " slot=" << slot
                << " current=" << AssignmentWords(buttons[b].current)
                << " default=" << AssignmentWords(buttons[b].defaults) << '\n';
            continue;
        }
        Json::Value row;
        row["button"] = static_cast<Json::UInt>(b);
        row["slot"] = slot;
        row["current"] = BytesOf(buttons[b].current);
        row["default"] = BytesOf(buttons[b].defaults);
        list.append(row);
    }
    if (json)
        PrintJson(list, out);
}

// Both forms include the report rate, even though pointer-set cannot change it.
void PrintPointer(CKestovarMouseDevice& device, bool json, std::ostream& out)
{
    const MousePointerSettings pointer = device.PointerSettings();
    if (!json) {
        out << "speed=" << pointer.MouseSpeed << " precision=" << pointer.PointerPrecision
            << " scroll-lines=" << pointer.WheelScorlllinse << " scroll-page=" << pointer.ScorllPage
            << " double-click=" << pointer.DoubleClickTime << " rate=" << pointer.ReportRate
            << '\n';
        return;
    }
    Json::Value row;
    row["speed"] = pointer.MouseSpeed;
    row["precision"] = pointer.PointerPrecision;
    row["scroll-lines"] = pointer.WheelScorlllinse;
    row["scroll-page"] = pointer.ScorllPage;
    row["double-click"] = pointer.DoubleClickTime;
    row["rate"] = pointer.ReportRate;
    PrintJson(row, out);
}

// As the page's pointer controls change them: lines per scroll step scroll by lines again.
void SetPointer(CKestovarMouseDevice& device, PointerSetting setting, int value)
{
    // Read, modify, write: the whole settings struct is read, one field (two for scroll lines) is
    // changed, and the whole struct goes back.
    MousePointerSettings pointer = device.PointerSettings();
    // The parser has already bounded the value to 0–10, so the narrowing to uint16_t keeps it
    // exact.
    const auto v = static_cast<uint16_t>(value);
    switch (setting) {
        case PointerSetting::Speed:
            pointer.MouseSpeed = v;
            break;
        case PointerSetting::Precision:
            pointer.PointerPrecision = v;
            break;
        case PointerSetting::ScrollLines:
            pointer.WheelScorlllinse = v;
            pointer.ScorllPage = 0;
            break;
        case PointerSetting::ScrollPage:
            pointer.ScorllPage = v;
            break;
        case PointerSetting::DoubleClick:
            pointer.DoubleClickTime = v;
            break;
    }
    device.SetPointerSettings(pointer);
}

// Writes one button's assignment. The assignment is either the button's own default, when the
// choice asks for it, or the parsed assignment. The button index comes from the parser's 0–10
// range.
int SetButton(CKestovarMouseDevice& device, const MouseArguments& mouse,
              const KeyAssignmentChoice& choice, std::ostream& out, std::ostream& err)
{
    const auto button = static_cast<size_t>(mouse.button);
    const Assignment assignment =
        choice.useDefault ? device.Buttons()[button].defaults : choice.assignment;
    const CKestovarMouseDevice::ButtonWrite written = device.SetButton(button, assignment);
    // The result is checked in a fixed order. A positive macros value is the number of events that
    // overflow the macro memory, a negative one is a write failure, and only after both does the
    // table code matter.
    if (written.macros > 0) {
        err << "The macros do not fit in the mouse's macro memory (" << written.macros
            << " events too many); nothing was written.\n";
        return kExitDeviceError;
    }
    if (written.macros < 0) {
        err << "The macros could not be written; the button keeps its assignment.\n";
        return kExitDeviceError;
    }
    if (written.table != result::kSuccess) {
        err << "The button table could not be written: " << MouseResultText(written.table) << ".\n";
        return kExitDeviceError;
    }
    // On success, echoes the assignment that was written in the same "0x" form that buttons lists.
    out << "button=" << button << " current=" << AssignmentWords(assignment) << '\n';
    return kExitSuccess;
}

// Performs one of the five stage or rate writes, then checks LastApplyWritten() once for whichever
// ran. Any other action writes nothing and returns success before that check.
int Apply(CKestovarMouseDevice& device, const MouseArguments& mouse, std::ostream& out,
          std::ostream& err)
{
    switch (mouse.action) {
        case MouseAction::DpiSet:
            device.SetStageDpi(static_cast<size_t>(mouse.stage), mouse.dpi);
            break;
        case MouseAction::DpiColour:
            // The 24-bit RRGGBB value is split by shifts and uint8_t truncation. For example,
            // 0xFF8000 gives red 0xFF, green 0x80 and blue 0x00.
            device.SetStageColour(
                static_cast<size_t>(mouse.stage), static_cast<uint8_t>(mouse.colour >> 16),
                static_cast<uint8_t>(mouse.colour >> 8), static_cast<uint8_t>(mouse.colour));
            break;
        case MouseAction::DpiEnable:
            // A false result means the device refused the change, and nothing more is checked.
            if (!device.SetStageEnabled(static_cast<size_t>(mouse.stage), mouse.enable)) {
                err << "Stage " << mouse.stage
                    << " stays on: the current stage and the last stage on cannot be switched "
                       "off.\n";
                return kExitDeviceError;
            }
            break;
        case MouseAction::DpiSelect: {
            // The stages keep their DPI; only the current stage changes (and is switched on).
            std::vector<int> indices;
            // Every stage's current dpiX is collected in order, so the selection call receives the
            // indices each stage already has.
            for (const DpiStage& stage : device.DpiStages())
                indices.push_back(stage.dpiX);
            device.SelectStageWithIndices(static_cast<size_t>(mouse.stage), indices);
            break;
        }
        case MouseAction::Rate:
            device.SetReportRate(static_cast<uint16_t>(mouse.rate));
            break;
        default:
            return kExitSuccess;
    }
    // The message tells the user that the values stay in the profile even though the mouse refused
    // them.
    if (!device.LastApplyWritten()) {
        err << "The mouse did not take the settings; the profile keeps them.\n";
        return kExitDeviceError;
    }
    // Success always prints the stage table as text. None of Apply's actions accepts --json.
    ListStages(device, false, out);
    return kExitSuccess;
}

}  // namespace

// Runs one mouse subcommand. Recoil file work needs no device. For set-button, the assignment text
// is parsed before any device search. Then the command interface is found and connected, and the
// profile name is set before ReadEverything. After dispatch, the profile save is flushed and the
// transport disconnected.
int RunMouse(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
             std::ostream& err)
{
    const std::wstring resources = ResourceFolderFor(arguments);
    const MouseArguments& mouse = arguments.mouse;
    // The recoil pattern files need no mouse.
    if (mouse.action == MouseAction::Recoil)
        return RunRecoil(arguments, out, err);

    // set-button's assignment is checked before the mouse is looked for: a wrong command line is
    // a usage error whatever is plugged in.
    KeyAssignmentChoice choice;
    if (mouse.action == MouseAction::SetButton) {
        // Missing texts are not fatal; parsing goes on with whatever EnglishLookup() then
        // provides.
        if (!LoadEnglishTexts(resources))
            err << "The English texts could not be read; names are shown as language keys.\n";
        std::string error;
        const std::optional<KeyAssignmentChoice> parsed =
            ParseKeyAssignment(mouse.assignmentText, EnglishLookup(), error);
        // A text that does not parse is a usage error, returned before any device is touched.
        if (!parsed) {
            err << error << '\n';
            return kExitUsage;
        }
        choice = *parsed;
    }

    // Either a directly connected mouse or a receiver is accepted. The entry's kind then decides
    // the "connection" line in info.
    const std::optional<DeviceInterfaceEntry> entry =
        FindCommandInterface(backend, {kind::kMouse, kind::kMouseReceiver});
    if (!entry) {
        err << "No mouse found.\n";
        return kExitDeviceError;
    }
    const bool receiver = IsReceiverKind(entry->kind);
    CKestovarMouseDevice device(&backend);
    // The folders and the selected profile name are set before ReadEverything so the read can pair
    // the device with its profile.
    device.SetProfileFolders(CProfileFolders::FromEnvironment(resources));
    if (!device.CommandTransport().Connect(*entry)) {
        err << "The mouse's command interface could not be opened.\n";
        return kExitDeviceError;
    }
    device.SetInterfaceEntry(*entry);
    device.SetCurrentProfileName(
        SelectedProfileId(device.GetUserFamilyFolder(), device.GetDefaultProfileFile()));
    // Any code other than kSuccess stops the command before any action runs.
    const int code = device.ReadEverything();
    if (code != result::kSuccess) {
        err << "The mouse could not be read: " << MouseResultText(code) << ".\n";
        return kExitDeviceError;
    }

    int status = kExitSuccess;
    switch (mouse.action) {
        case MouseAction::Info:
            PrintInfo(device, receiver, out);
            break;
        case MouseAction::Dpi:
            ListStages(device, mouse.json, out);
            break;
        case MouseAction::Buttons:
            ListButtons(device, mouse.json, out);
            break;
        case MouseAction::Pointer:
            PrintPointer(device, mouse.json, out);
            break;
        case MouseAction::PointerSet:
            SetPointer(device, mouse.pointer, mouse.pointerValue);
            // After a pointer-set, the new settings are always printed as text.
            PrintPointer(device, false, out);
            break;
        case MouseAction::SetButton:
            status = SetButton(device, mouse, choice, out, err);
            break;
        case MouseAction::RecoilUpload:
            // Any nonzero result counts as failure.
            if (device.WriteRecoilPatterns() != 0) {
                err << "The recoil patterns could not be written.\n";
                status = kExitDeviceError;
            } else {
                out << "recoil=written\n";
            }
            break;
        default:
            status = Apply(device, mouse, out, err);
            break;
    }
    // Runs after every action that followed a successful read, read-only ones included. A failed
    // save turns an otherwise successful run into a device error.
    if (!device.FlushProfileSave()) {
        err << "The profile file could not be written.\n";
        status = kExitDeviceError;
    }
    device.CommandTransport().Disconnect();
    return status;
}

}  // namespace dw::ctl

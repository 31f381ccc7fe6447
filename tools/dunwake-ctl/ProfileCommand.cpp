// `dunwake-ctl profile ...`: the family's named profiles without a window. Every operation is
// the profile list's (CProfileList), on the files the program uses; `switch` then writes the
// selected profile to a connected keyboard as the program's switch does.

#include <json/value.h>
#include <json/writer.h>

#include <array>
#include <memory>
#include <string_view>

#include "CtlCommands.h"
#include "CtlKeyboardDevice.h"
#include "device/ProfileActivation.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "platform/Utf8.h"
#include "profiles/CProfileList.h"
#include "profiles/JsonDocument.h"
#include "profiles/ProfileFolders.h"
#include "transport/DeviceTables.h"
#include "transport/TransportResult.h"

namespace dw::ctl {

namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;

// --device names and their rows of the device tables (family index).
struct ProfileDevice {
    // Compared exactly with the --device word.
    std::string_view name;
    // Index into kDeviceOptions for this family.
    size_t familyRow;
};
constexpr std::array<ProfileDevice, 4> kProfileDevices = {{
    {"mouse", 0},
    {"keyboard", 1},
    {"mousepad", 2},
    {"headset", 3},
}};

// An empty or unknown --device word falls back to row 1, the keyboard's row in kProfileDevices.
// For example, "--device pad" works on the keyboard's profiles.
const DeviceOptionEntry& OptionOf(const std::string& device)
{
    for (const ProfileDevice& row : kProfileDevices)
        if (row.name == device)
            return kDeviceOptions[row.familyRow];
    return kDeviceOptions[1];
}

// "failed" is returned only for a status value outside the four named ones.
std::string StatusText(ProfileListStatus status)
{
    switch (status) {
        case ProfileListStatus::Ok:
            return "done";
        case ProfileListStatus::Refused:
            return "refused";
        case ProfileListStatus::Unreadable:
            return "a file could not be read";
        case ProfileListStatus::WriteFailed:
            return "a file could not be written";
    }
    return "failed";
}

// One line per profile. index must be within view.entries, and selected is 1 only for the view's
// selected index.
void PrintEntry(const ProfileListView& view, int index, std::ostream& out)
{
    const ProfileListEntry& entry = view.entries[static_cast<size_t>(index)];
    out << "index=" << index << " selected=" << (index == view.selected ? 1 : 0)
        << " id=" << WideToUtf8(entry.id) << " name=" << WideToUtf8(entry.name) << '\n';
}

// Text prints one PrintEntry line per profile. JSON is a compact array, and emitUTF8 writes
// non-ASCII names as UTF-8 characters rather than escapes.
void PrintList(const ProfileListView& view, bool json, std::ostream& out)
{
    if (!json) {
        for (int i = 0; i < view.Count(); ++i)
            PrintEntry(view, i, out);
        return;
    }
    Json::Value array(Json::arrayValue);
    for (int i = 0; i < view.Count(); ++i) {
        Json::Value item(Json::objectValue);
        item["index"] = i;
        item["name"] = WideToUtf8(view.entries[static_cast<size_t>(i)].name);
        item["id"] = WideToUtf8(view.entries[static_cast<size_t>(i)].id);
        item["selected"] = i == view.selected;
        array.append(item);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    out << Json::writeString(builder, array) << '\n';
}

// The refusals of a rule, said the way the window would mean them.
std::string RefusalText(ProfileAction action)
{
    // A refusal from Copy, Reset, Import or any other action gets the generic sentence.
    switch (action) {
        case ProfileAction::Add:
            return "The list already holds " + std::to_string(kMaxAddedProfiles) +
                   " profiles; no profile was added.";
        case ProfileAction::Delete:
            return "The last profile cannot be deleted.";
        case ProfileAction::Switch:
            return "There is no profile with that index.";
        default:
            return "Nothing was changed.";
    }
}

// Turns a list outcome into an exit code. A refusal gets the action's own sentence, and other
// failures name the status. On success, the entry is printed only when outcome.index lies inside
// the view, so an index of -1 prints nothing.
int Finish(ProfileAction action, const ProfileListOutcome& outcome, std::ostream& out,
           std::ostream& err)
{
    if (!outcome.Ok()) {
        err << (outcome.status == ProfileListStatus::Refused
                    ? RefusalText(action)
                    : "The profile list was not changed: " + StatusText(outcome.status) + ".")
            << '\n';
        return kExitDeviceError;
    }
    if (outcome.index >= 0 && outcome.index < outcome.view.Count())
        PrintEntry(outcome.view, outcome.index, out);
    return kExitSuccess;
}

// Writes the newly selected profile to the keyboard when one is connected. The keyboard is read
// first with the profile it had, as the program reads it when it connects; then the switch
// writes the new profile's settings, macros and key map.
int WriteToKeyboard(hid::IHidBackend& backend, const CProfileFolders& folders,
                    const std::wstring& previousId, const std::wstring& selectedId,
                    std::ostream& out, std::ostream& err)
{
    // No keyboard is not an error: the list has already been switched, and the output says the
    // device was not connected.
    const std::optional<DeviceInterfaceEntry> entry = FindKeyboard(backend);
    if (!entry) {
        out << "device=not connected\n";
        return kExitSuccess;
    }
    CKestovarKeyboardDevice device(&backend);
    device.SetProfileFolders(folders);
    device.ReloadEffectList();
    if (!Connect(device, *entry)) {
        err << "The keyboard's command interface could not be opened.\n";
        return kExitDeviceError;
    }
    // The previous id is set before ReadEverything and the selected id only after a successful
    // read.
    device.SetCurrentProfileName(previousId);
    const int read = device.ReadEverything();
    int status = kExitSuccess;
    if (read != result::kSuccess) {
        err << "The keyboard could not be read (result code " << read << ").\n";
        status = kExitDeviceError;
    } else {
        device.SetCurrentProfileName(selectedId);
        const ProfileActivation written = ActivateCurrentProfile(device, 0, 0);
        out << "device=keyboard settings=" << written.settings << " macros=" << written.macros
            << " keymap=" << (written.keyMapWritten ? std::to_string(written.keyMap) : "-") << '\n';
        // The status line has already been printed when any one of the three parts fails, so the
        // output shows which part failed.
        if (written.settings != result::kSuccess || written.macros != 0 ||
            written.keyMap != result::kSuccess) {
            err << "The keyboard did not take the whole profile.\n";
            status = kExitDeviceError;
        }
    }
    // Reached after both a failed and a successful read, so the transport is always closed once it
    // was opened.
    device.CommandTransport().Disconnect();
    return status;
}

}  // namespace

// Opens the family's profile list, creating it on first use, then carries out one action. Copy,
// delete, reset, rename and export act on the selected profile; only switch takes request.index.
// Switch on the keyboard family also writes the new profile to a connected keyboard.
int RunProfile(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
               std::ostream& err)
{
    const ProfileArguments& request = arguments.profile;
    const DeviceOptionEntry& option = OptionOf(request.device);
    const CProfileFolders folders = CProfileFolders::FromEnvironment(ResourceFolderFor(arguments));
    const std::wstring folder = folders.DeviceFolder(option.familyName);
    // An empty folder path stops the command before any list file is opened.
    if (folder.empty()) {
        err << "The profile folder could not be found.\n";
        return kExitDeviceError;
    }
    CProfileList list(folder, folders.FactoryProfilePath(option.familyName), option.kind);
    // As the program's first start does: a family without a list gets "Profile1".
    const ProfileListOutcome start = list.Init();
    if (!start.Ok()) {
        err << "The profile list " << WideToUtf8(list.ListPath())
            << " cannot be used: " << StatusText(start.status) << ".\n";
        return kExitDeviceError;
    }
    // The selection as it stood before any change; every action except switch and add uses it as
    // its target.
    const int selected = start.view.selected;

    switch (request.action) {
        case ProfileAction::List:
            PrintList(start.view, arguments.json, out);
            return kExitSuccess;
        case ProfileAction::Switch: {
            // Taken before Select changes the selection, so the keyboard can first be read with
            // the profile it had.
            const std::wstring previousId = start.view.entries[static_cast<size_t>(selected)].id;
            const ProfileListOutcome outcome = list.Select(request.index);
            if (const int status = Finish(request.action, outcome, out, err);
                status != kExitSuccess)
                return status;
            // Only the keyboard family is written to a device; the other families change only the
            // list file.
            if (request.device != "keyboard")
                return kExitSuccess;
            return WriteToKeyboard(backend, folders, previousId,
                                   outcome.view.entries[static_cast<size_t>(outcome.index)].id, out,
                                   err);
        }
        case ProfileAction::Add:
            return Finish(request.action, list.Add(), out, err);
        case ProfileAction::Copy:
            return Finish(request.action, list.Copy(selected), out, err);
        case ProfileAction::Delete:
            return Finish(request.action, list.Delete(selected), out, err);
        case ProfileAction::Reset:
            return Finish(request.action, list.Reset(selected), out, err);
        case ProfileAction::Rename: {
            ProfileListView view;
            // Rename fills view only for its own use here. A blank name is a usage error, while a
            // taken name or a failure is a device error.
            switch (list.Rename(selected, Utf8ToWide(request.name), &view)) {
                case RenameResult::Renamed:
                    PrintEntry(view, selected, out);
                    return kExitSuccess;
                case RenameResult::NameTaken:
                    err << "Another profile is named " << request.name << ".\n";
                    return kExitDeviceError;
                case RenameResult::Blank:
                    err << "A profile name cannot be blank.\n";
                    return kExitUsage;
                case RenameResult::Failed:
                    err << "The profile could not be renamed.\n";
                    return kExitDeviceError;
            }
            // Reached only for a result outside the four named ones.
            return kExitDeviceError;
        }
        case ProfileAction::Export: {
            const ProfileListStatus status = list.Export(selected, Utf8ToWide(request.file));
            if (status != ProfileListStatus::Ok) {
                err << "The profile could not be exported: " << StatusText(status) << ".\n";
                return kExitDeviceError;
            }
            // Export does not change the list, so the starting view still describes the exported
            // profile.
            PrintEntry(start.view, selected, out);
            return kExitSuccess;
        }
        case ProfileAction::Import: {
            const std::wstring file = Utf8ToWide(request.file);
            // The file is checked before Import so each problem gets its own message. The size is
            // shown as whole MiB by integer division, rounding down.
            switch (CProfileList::CheckImportFile(file)) {
                case ImportCheck::Unreadable:
                    err << "The file cannot be read, or it is larger than "
                        << kMaxDocumentBytes / (1024 * 1024) << " MiB.\n";
                    return kExitDeviceError;
                case ImportCheck::NotProfile:
                    err << "The file is not a profile (a JSON object with \"profilename\" and "
                           "\"profileUUID\").\n";
                    return kExitDeviceError;
                case ImportCheck::Ok:
                    break;
            }
            return Finish(request.action, list.Import(file), out, err);
        }
    }
    // Reached only for an action value that no case handles.
    return kExitUsage;
}

}  // namespace dw::ctl

// `dunwake-ctl macro ...`: the family's macros without a window. Every operation is the macro
// list's (CMacroList) on the files the program uses, and a delete corrects the key lists of
// every profile of the family as the macro editor's delete does.

#include <json/value.h>
#include <json/writer.h>

#include <array>
#include <string_view>

#include "CtlCommands.h"
#include "CtlKeyboardDevice.h"
#include "EnglishTexts.h"
#include "device/MacroDeletion.h"
#include "keyboard/MacroEventNames.h"
#include "macros/CMacroList.h"
#include "macros/MacroEvent.h"
#include "platform/Utf8.h"
#include "profiles/CProfileList.h"
#include "profiles/JsonDocument.h"
#include "profiles/ProfileFolders.h"
#include "transport/DeviceTables.h"

namespace dw::ctl {

namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;

// --device names, their rows of the device tables (family index) and key-list kinds.
struct MacroDevice {
    std::string_view name;
    size_t familyRow;
    MacroFamily family;
};
constexpr std::array<MacroDevice, 2> kMacroDevices = {{
    {"mouse", 0, MacroFamily::Mouse},
    {"keyboard", 1, MacroFamily::Keyboard},
}};

// An unknown name falls back to the keyboard row. ParseMacroWords lets only keyboard and mouse
// through.
const MacroDevice& DeviceOf(const std::string& name)
{
    for (const MacroDevice& row : kMacroDevices)
        if (row.name == name)
            return row;
    return kMacroDevices[1];
}

std::string CompactJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// A macro whose events cannot be read counts as zero events.
size_t EventCount(const CMacroList& list, int index)
{
    const std::optional<Json::Value> events = list.StoredEvents(index);
    return events ? events->size() : 0;
}

// `index` must be valid in `entries`. Callers pass the entries returned by the operation itself,
// so the printed line matches the list that operation left.
void PrintEntry(const CMacroList& list, const std::vector<MacroListEntry>& entries, int index,
                std::ostream& out)
{
    const MacroListEntry& entry = entries[static_cast<size_t>(index)];
    out << "index=" << index << " name=" << QuotedValue(WideToUtf8(entry.name))
        << " id=" << QuotedValue(WideToUtf8(entry.id)) << " events=" << EventCount(list, index)
        << '\n';
}

void PrintList(const CMacroList& list, bool json, std::ostream& out)
{
    const std::vector<MacroListEntry> entries = list.Read();
    if (!json) {
        for (size_t i = 0; i < entries.size(); ++i)
            PrintEntry(list, entries, static_cast<int>(i), out);
        return;
    }
    // The whole array is built first and then written as one line.
    Json::Value array(Json::arrayValue);
    for (size_t i = 0; i < entries.size(); ++i) {
        Json::Value item(Json::objectValue);
        item["index"] = static_cast<int>(i);
        item["name"] = WideToUtf8(entries[i].name);
        item["id"] = WideToUtf8(entries[i].id);
        item["events"] = static_cast<Json::UInt64>(EventCount(list, static_cast<int>(i)));
        array.append(item);
    }
    out << CompactJson(array) << '\n';
}

int Show(const CMacroList& list, int index, bool json, std::ostream& out, std::ostream& err)
{
    const std::optional<Json::Value> events = list.StoredEvents(index);
    // A missing or unreadable macro ends the command as a device error.
    if (!events) {
        err << "There is no macro with index " << index << ".\n";
        return kExitDeviceError;
    }
    if (json) {
        out << CompactJson(*events) << '\n';
        return kExitSuccess;
    }
    // An element that does not parse as an event still prints its position, so the numbering
    // matches the array positions in the --json form.
    for (Json::ArrayIndex i = 0; i < events->size(); ++i) {
        const std::optional<MacroEvent> event = MacroEventFromJson((*events)[i]);
        if (!event) {
            out << i << " (not an event)\n";
            continue;
        }
        out << i << " action=" << (event->down ? "down" : "up")
            << " button=" << static_cast<int>(event->button) << " type=" << event->type
            << " delay=" << event->delay << " name="
            << QuotedValue(EnglishText(MacroEventNameKey(event->type, event->down, event->button)))
            << '\n';
    }
    return kExitSuccess;
}

// Only Ok returns success. Refused carries no reason, so a full list (at least kMaxMacros entries)
// is taken to be the cause, and any other refusal is read as a bad index.
int ListFailure(const MacroListOutcome& outcome, const CMacroList& list, std::ostream& err)
{
    switch (outcome.status) {
        case MacroListStatus::Ok:
            return kExitSuccess;
        case MacroListStatus::Refused:
            err << (outcome.entries.size() >= kMaxMacros
                        ? "The list already holds " + std::to_string(kMaxMacros) +
                              " macros; no macro was added."
                        : std::string("There is no macro with that index."))
                << '\n';
            break;
        case MacroListStatus::Unreadable:
            err << "The macro list " << WideToUtf8(list.ListPath())
                << " cannot be read; it was left as it is.\n";
            break;
        case MacroListStatus::WriteFailed:
            err << "The macro list could not be written; nothing was changed.\n";
            break;
    }
    return kExitDeviceError;
}

std::string ImportFailureText(MacroImportResult result)
{
    switch (result) {
        case MacroImportResult::Missing:
            return "The file does not exist or is empty.";
        case MacroImportResult::Unreadable:
            return "The file cannot be read.";
        case MacroImportResult::TooLarge:
            // Integer division rounds the limit down to whole MiB.
            return "The file is larger than " + std::to_string(kMaxDocumentBytes / (1024 * 1024)) +
                   " MiB.";
        case MacroImportResult::TooManyEvents:
            return "The file holds more than " + std::to_string(kMaxMacroEvents) + " events.";
        case MacroImportResult::BadName:
            return "The file's name cannot name a macro.";
        case MacroImportResult::ListFull:
            return "The list already holds " + std::to_string(kMaxMacros) +
                   " macros; no macro was added.";
        case MacroImportResult::ListUnreadable:
            return "The macro list cannot be read; it was left as it is.";
        case MacroImportResult::WriteFailed:
            return "The macro could not be written; nothing was changed.";
        case MacroImportResult::Imported:
            // Imported has no failure text and yields the empty string.
            break;
    }
    return {};
}

int Delete(CMacroList& list, const MacroArguments& request, const CProfileFolders& folders,
           const DeviceOptionEntry& option, std::ostream& out, std::ostream& err)
{
    const MacroDevice& device = DeviceOf(request.device);
    const std::wstring folder = list.Folder();
    // The profile list of this family gives the document path of every profile, and each one has
    // its key list corrected against the deleted macro.
    const CProfileList profiles(folder, folders.FactoryProfilePath(option.familyName), option.kind);
    std::vector<std::wstring> paths;
    for (const ProfileListEntry& entry : profiles.Read().entries)
        paths.push_back(profiles.DocumentPath(entry.id));
    const MacroDeleteReport report = DeleteMacroWithReferences(
        list, request.index, device.family, paths, folders.FactoryProfilePath(option.familyName));
    // A failure of the list itself is reported alone, with no deleted line.
    if (!report.list.Ok())
        return ListFailure(report.list, list, err);
    out << "deleted=" << request.index << " profiles-corrected=" << report.profilesCorrected
        << '\n';
    // Profiles whose key list could not be saved are named one per line, and the command then
    // fails even though the macro was deleted.
    for (const std::wstring& failed : report.failedProfiles)
        err << "The key list of " << WideToUtf8(failed) << " could not be saved.\n";
    return report.failedProfiles.empty() ? kExitSuccess : kExitDeviceError;
}

}  // namespace

int RunMacro(const CtlArguments& arguments, std::ostream& out, std::ostream& err)
{
    const MacroArguments& request = arguments.macro;
    // --device picks the family's row of kDeviceOptions through familyRow, and that row names the
    // macro folder.
    const DeviceOptionEntry& option = kDeviceOptions[DeviceOf(request.device).familyRow];
    const std::wstring resources = ResourceFolderFor(arguments);
    const CProfileFolders folders = CProfileFolders::FromEnvironment(resources);
    const std::wstring folder = folders.DeviceFolder(option.familyName);
    if (folder.empty()) {
        err << "The macro folder could not be found.\n";
        return kExitDeviceError;
    }
    CMacroList list(folder);

    switch (request.action) {
        case MacroAction::List:
            PrintList(list, request.json, out);
            return kExitSuccess;
        case MacroAction::Show:
            // English texts are needed only for the event names of the text form. A failed load is
            // ignored here.
            if (!request.json)
                LoadEnglishTexts(resources);
            return Show(list, request.index, request.json, out, err);
        case MacroAction::Add: {
            const MacroListOutcome outcome = list.Add();
            if (!outcome.Ok())
                return ListFailure(outcome, list, err);
            PrintEntry(list, outcome.entries, outcome.index, out);
            return kExitSuccess;
        }
        case MacroAction::Rename:
            // Only a blank name counts as a usage error. Every other failure of rename is a device
            // error.
            switch (list.Rename(request.index, Utf8ToWide(request.name))) {
                case MacroRenameResult::Renamed:
                    PrintEntry(list, list.Read(), request.index, out);
                    return kExitSuccess;
                case MacroRenameResult::NameTaken:
                    err << "A macro is already named " << request.name
                        << " (names are compared without regard to case).\n";
                    return kExitDeviceError;
                case MacroRenameResult::Blank:
                    err << "A macro name cannot be blank.\n";
                    return kExitUsage;
                case MacroRenameResult::Failed:
                    err << "There is no macro with index " << request.index
                        << ", or the macro list could not be changed.\n";
                    return kExitDeviceError;
            }
            // Reached only if Rename returns a value outside its enumerators, as are the fallbacks
            // after the Export switch and after the outer switch.
            return kExitDeviceError;
        case MacroAction::Delete:
            return Delete(list, request, folders, option, out, err);
        case MacroAction::Import: {
            const MacroImportOutcome outcome = list.Import(Utf8ToWide(request.file));
            if (outcome.result != MacroImportResult::Imported) {
                err << "The macro was not imported: " << ImportFailureText(outcome.result) << '\n';
                return kExitDeviceError;
            }
            PrintEntry(list, outcome.list.entries, outcome.list.index, out);
            return kExitSuccess;
        }
        case MacroAction::Export:
            switch (list.Export(request.index, Utf8ToWide(request.file))) {
                case MacroExportResult::Exported:
                    PrintEntry(list, list.Read(), request.index, out);
                    return kExitSuccess;
                case MacroExportResult::NoMacro:
                    err << "There is no macro with index " << request.index << ".\n";
                    return kExitDeviceError;
                case MacroExportResult::Missing:
                    err << "The macro has never been saved, so there is no file to export.\n";
                    return kExitDeviceError;
                case MacroExportResult::WriteFailed:
                    err << "The file " << request.file << " could not be written.\n";
                    return kExitDeviceError;
            }
            return kExitDeviceError;
    }
    return kExitUsage;
}

}  // namespace dw::ctl

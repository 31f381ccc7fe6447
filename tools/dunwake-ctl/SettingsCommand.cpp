/*
 * Shows or sets the program's stored language. The language list file is read from under the
 * resource folder. The chosen entry's id is read from and written to the JSON registry store.
 * After a change, a broadcast asks a running program to switch to the entry's list position. A
 * language can be named by its position, its name or its text file.
 */
#include <charconv>
#include <optional>

#include "CtlCommands.h"
#include "app/ResourceFolder.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "platform/ipc/IProgramMessageBus.h"
#include "platform/ipc/ToolBroadcast.h"
#include "platform/store/CJsonRegistryStore.h"
#include "platform/store/RegistryKeys.h"
#include "shell/RegisteredMessages.h"
#include "shell/frame/LanguageList.h"
#include "ui/core/UIString.h"

namespace dw::ctl {

namespace {

// How long the broadcast may take to leave this process.
constexpr int kBroadcastTimeoutMs = 2000;

// Uses the resources argument when given, else the found resource folder, adding a trailing slash
// if one is missing. For example, "/opt/dw" becomes "/opt/dw/DefaultData/" plus the list file
// name; an empty folder leaves a relative path.
std::wstring LanguageListPath(const CtlArguments& arguments)
{
    std::string folder =
        arguments.resources ? *arguments.resources : app::FindResourceFolder().folder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return platform::Utf8ToWide(folder + "DefaultData/") + language::kListFileName;
}

// The position of the language named by `text`: its index, or its name or text file (case
// ignored); nothing when no entry matches.
std::optional<int> FindLanguage(const std::vector<LanguageEntry>& list, const std::string& text)
{
    int index = -1;
    // Only text that parses as a whole number is treated as an index: "2" is position 2, while
    // "2b" falls through to the name match. A number that is negative or out of range matches
    // nothing, and names are then not tried.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error == std::errc() && end == text.data() + text.size())
        return index >= 0 && static_cast<size_t>(index) < list.size() ? std::optional<int>(index)
                                                                      : std::nullopt;
    const std::wstring wanted = platform::Utf8ToWide(text);
    // The first entry whose name or file matches wins.
    for (size_t i = 0; i < list.size(); ++i)
        if (EqualsIgnoringCase(list[i].name, wanted) || EqualsIgnoringCase(list[i].file, wanted))
            return static_cast<int>(i);
    return std::nullopt;
}

void PrintList(const std::vector<LanguageEntry>& list, int current, std::ostream& out)
{
    for (size_t i = 0; i < list.size(); ++i)
        out << (static_cast<int>(i) == current ? "* " : "  ") << i << "  "
            << platform::WideToUtf8(list[i].name) << " (" << platform::WideToUtf8(list[i].file)
            << ", id " << list[i].id << ")\n";
}

}  // namespace

int RunSettingsLanguage(const CtlArguments& arguments, std::ostream& out, std::ostream& err)
{
    const std::optional<std::vector<LanguageEntry>> list =
        LoadLanguageList(LanguageListPath(arguments));
    if (!list || list->empty()) {
        err << "The language list Language.config is missing or damaged.\n";
        return kExitDeviceError;
    }
    platform::CJsonRegistryStore store = platform::CJsonRegistryStore::FromEnvironment();
    const std::optional<uint32_t> stored =
        store.GetDword(platform::kProgramSettingsKey, platform::kLanguageValueName);

    if (!arguments.language) {
        // The store holds an id, not a position; LanguageIndexForId turns it back into the list
        // index.
        const int current = LanguageIndexForId(list, stored);
        out << "language " << current << ": "
            << platform::WideToUtf8((*list)[static_cast<size_t>(current)].name)
            << (stored ? "" : " (nothing stored: the first language)") << '\n';
        PrintList(*list, current, out);
        return kExitSuccess;
    }

    const std::optional<int> index = FindLanguage(*list, *arguments.language);
    if (!index) {
        err << "No language " << *arguments.language << " in Language.config; choose one of:\n";
        // -1 matches no index, so no entry is starred in the list of choices.
        PrintList(*list, -1, err);
        return kExitUsage;
    }
    const LanguageEntry& chosen = (*list)[static_cast<size_t>(*index)];
    // The entry's id is stored, while the broadcast below sends its list position.
    if (store.SetDword(platform::kProgramSettingsKey, platform::kLanguageValueName,
                       static_cast<uint32_t>(chosen.id)) != platform::kStoreOk) {
        err << "The language could not be stored.\n";
        return kExitDeviceError;
    }
    out << "language " << *index << ": " << platform::WideToUtf8(chosen.name) << '\n';
    // A running program applies it as if chosen in its settings window.
    if (platform::BroadcastFromTool(std::wstring(msgname::kLanguageRequest),
                                    static_cast<ui::WPARAM>(*index), 0,
                                    kBroadcastTimeoutMs) != platform::kIpcOk)
        out << "No session bus: a running program shows it from its next start.\n";
    // A failed broadcast is only reported on out; the command still succeeds because the value is
    // already stored.
    return kExitSuccess;
}

}  // namespace dw::ctl

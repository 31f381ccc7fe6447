/*
 * Turns the words after "macro" into MacroArguments. The first word selects a row of
 * kMacroActions, and that row says which operands the action takes and whether it takes --json.
 * The other words are sorted into options and positional operands. The operands must match the
 * row's count exactly and are assigned in the fixed order index, name, file. `out` is the only
 * thing written, and on an error it may be left partly filled.
 */
#include "MacroArguments.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace dw::ctl {

namespace {

struct MacroActionRow {
    const char* name;
    MacroAction action;
    bool takesIndex;
    bool takesName;
    bool takesFile;
    bool takesJson;
    // The usage sentence is returned whenever the operand count is wrong.
    const char* usage;  // said when the operands are wrong
};
constexpr MacroActionRow kMacroActions[] = {
    {"list", MacroAction::List, false, false, false, true, "macro list takes no operands."},
    {"show", MacroAction::Show, true, false, false, true, "macro show needs the macro's index."},
    {"add", MacroAction::Add, false, false, false, false, "macro add takes no operands."},
    {"rename", MacroAction::Rename, true, true, false, false,
     "macro rename needs the macro's index and the new name (quote it when it has spaces)."},
    {"delete", MacroAction::Delete, true, false, false, false,
     "macro delete needs the macro's index."},
    {"import", MacroAction::Import, false, false, true, false, "macro import needs a file."},
    {"export", MacroAction::Export, true, false, true, false,
     "macro export needs the macro's index and a file."},
};
// The only values --device accepts.
constexpr const char* kMacroDevices[] = {"keyboard", "mouse"};

// The whole text must be a decimal number of zero or more. "3" passes, "3x" fails because ptr
// stops short of end, "-1" fails the sign test, and an out-of-range number fails through ec.
bool ParseIndex(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

}  // namespace

std::optional<std::string> ParseMacroWords(const std::vector<std::string>& words,
                                           MacroArguments& out)
{
    if (words.empty())
        return "macro needs a subcommand: list, show, add, rename, delete, import or export.";
    const auto found = std::find_if(std::begin(kMacroActions), std::end(kMacroActions),
                                    [&](const MacroActionRow& a) { return words[0] == a.name; });
    if (found == std::end(kMacroActions))
        return "Unknown macro subcommand " + words[0] + "; try dunwake-ctl --help.";
    out.action = found->action;
    std::vector<std::string> rest;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // --json given to an action whose row does not take it falls through to the unknown-option
        // branch.
        if (word == "--json" && found->takesJson) {
            out.json = true;
        } else if (word == "--device" || word.rfind("--device=", 0) == 0) {
            std::string device;
            if (word == "--device") {
                if (i + 1 >= words.size())
                    return std::string("--device needs keyboard or mouse.");
                device = words[++i];
            } else {
                // Nine is the length of "--device=". When --device appears twice, the last value
                // wins.
                device = word.substr(9);
            }
            if (std::find_if(std::begin(kMacroDevices), std::end(kMacroDevices),
                             [&](const char* d) { return device == d; }) == std::end(kMacroDevices))
                return "Unknown device " + device + "; macros belong to the keyboard or the mouse.";
            out.device = device;
        } else if (word.rfind("--", 0) == 0) {
            return "Unknown option " + word + " for macro " + words[0] + ".";
        } else {
            rest.push_back(word);
        }
    }
    // For example, rename and export each need two operands and list needs none.
    const size_t operands =
        (found->takesIndex ? 1u : 0u) + (found->takesName ? 1u : 0u) + (found->takesFile ? 1u : 0u);
    if (rest.size() != operands)
        return std::string(found->usage);
    size_t at = 0;
    if (found->takesIndex && !ParseIndex(rest[at++], out.index))
        return std::string("The macro index must be a number from 0 (as macro list shows it).");
    if (found->takesName)
        out.name = rest[at++];
    if (found->takesFile)
        out.file = rest[at++];
    return std::nullopt;
}

}  // namespace dw::ctl

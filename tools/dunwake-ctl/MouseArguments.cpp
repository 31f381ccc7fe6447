/*
 * Turns the words after "mouse" into a MouseArguments record and returns one error sentence, or
 * nothing when the words are right. "recoil" is handed whole to ParseRecoilWords. Every other
 * subcommand is looked up in a table that gives its action, its exact operand count and whether it
 * takes --json. Options are split from operands, the count is checked, and each operand is
 * range-checked by ParseNumber before it is stored in the field that its action reads.
 */
#include "MouseArguments.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace dw::ctl {
namespace {

// One row per subcommand: operands is the exact number of non-option words it needs, and takesJson
// says whether --json is accepted rather than rejected as an unknown option.
struct MouseActionName {
    const char* name;
    MouseAction action;
    size_t operands;
    bool takesJson;
};

// Matched by exact name. "recoil" has no row because it is handled before the lookup.
constexpr MouseActionName kMouseActions[] = {
    {"info", MouseAction::Info, 0, false},
    {"dpi", MouseAction::Dpi, 0, true},
    {"dpi-set", MouseAction::DpiSet, 2, false},
    {"dpi-colour", MouseAction::DpiColour, 2, false},
    {"dpi-enable", MouseAction::DpiEnable, 2, false},
    {"dpi-select", MouseAction::DpiSelect, 1, false},
    {"rate", MouseAction::Rate, 1, false},
    {"pointer", MouseAction::Pointer, 0, true},
    {"pointer-set", MouseAction::PointerSet, 2, false},
    {"buttons", MouseAction::Buttons, 0, true},
    {"set-button", MouseAction::SetButton, 2, false},
    {"recoil-upload", MouseAction::RecoilUpload, 0, false},
};

// A pointer-set name with its inclusive value range, which always starts at 0 and ends at highest.
struct PointerName {
    const char* name;
    PointerSetting setting;
    int highest;  // the highest value the page's control offers
};

constexpr PointerName kPointerNames[] = {
    {"speed", PointerSetting::Speed, 9},
    {"precision", PointerSetting::Precision, 1},
    {"scroll-lines", PointerSetting::ScrollLines, 9},
    {"scroll-page", PointerSetting::ScrollPage, 1},
    {"double-click", PointerSetting::DoubleClick, 10},
};

// True only when the whole text is one number in the given base within [low, high]. For example,
// "12x" fails because ptr stops at 'x', "+3" fails because from_chars takes no plus sign, and a
// hex text must carry no "0x" prefix. When false comes from the range test, value already holds
// the parsed number.
bool ParseNumber(const std::string& text, int low, int high, int& value, int base = 10)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

}  // namespace

std::optional<std::string> ParseMouseWords(const std::vector<std::string>& words,
                                           MouseArguments& mouse)
{
    // With no subcommand at all, the error lists every subcommand, including recoil, which has no
    // table row.
    if (words.empty())
        return std::string("mouse needs a subcommand: info, dpi, dpi-set, dpi-colour, dpi-enable, "
                           "dpi-select, rate, pointer, pointer-set, buttons, set-button, "
                           "recoil-upload or recoil.");
    // Every word after "recoil" is passed on unchanged, options included, so the recoil parser
    // alone decides what is valid there.
    if (words[0] == "recoil") {
        mouse.action = MouseAction::Recoil;
        return ParseRecoilWords(std::vector<std::string>(words.begin() + 1, words.end()),
                                mouse.recoil);
    }
    const auto* found = std::find_if(std::begin(kMouseActions), std::end(kMouseActions),
                                     [&](const MouseActionName& a) { return words[0] == a.name; });
    if (found == std::end(kMouseActions))
        return "Unknown mouse subcommand " + words[0] + "; try dunwake-ctl --help.";
    mouse.action = found->action;

    std::vector<std::string> rest;
    for (size_t i = 1; i < words.size(); ++i) {
        // --json is kept only for rows that take it. For other rows it falls into the "--" test
        // and is refused. Words with a single dash, such as "-1", stay operands and are later
        // refused by ParseNumber's lower bound.
        if (words[i] == "--json" && found->takesJson)
            mouse.json = true;
        else if (words[i].rfind("--", 0) == 0)
            return "Unknown option " + words[i] + " for mouse " + words[0] + ".";
        else
            rest.push_back(words[i]);
    }
    // Every action that needs operands has its own message. Only the zero-operand actions reach
    // default, so its "takes no further arguments" wording fits each case that gets there.
    if (rest.size() != found->operands) {
        switch (mouse.action) {
            case MouseAction::DpiSet:
                return std::string("mouse dpi-set needs a stage (0-4) and a DPI.");
            case MouseAction::DpiColour:
                return std::string("mouse dpi-colour needs a stage (0-4) and a colour RRGGBB.");
            case MouseAction::DpiEnable:
                return std::string("mouse dpi-enable needs a stage (0-4) and 0 or 1.");
            case MouseAction::DpiSelect:
                return std::string("mouse dpi-select needs a stage (0-4).");
            case MouseAction::Rate:
                return std::string("mouse rate needs the report-rate index (0-4).");
            case MouseAction::PointerSet:
                return std::string("mouse pointer-set needs a setting (speed, precision, "
                                   "scroll-lines, scroll-page, double-click) and a value.");
            case MouseAction::SetButton:
                return std::string("mouse set-button needs a button (0-10) and an assignment.");
            default:
                return "mouse " + words[0] + " takes no further arguments.";
        }
    }
    // All four dpi-* actions carry the stage in the first operand, so it is checked once here.
    // DpiSelect needs nothing more and passes through the switch's default.
    const bool staged =
        mouse.action == MouseAction::DpiSet || mouse.action == MouseAction::DpiColour ||
        mouse.action == MouseAction::DpiEnable || mouse.action == MouseAction::DpiSelect;
    if (staged && !ParseNumber(rest[0], 0, 4, mouse.stage))
        return std::string("The stage must be a number from 0 to 4.");
    switch (mouse.action) {
        case MouseAction::DpiSet:
            if (!ParseNumber(rest[1], 0, 100000, mouse.dpi))
                return std::string("The DPI must be a number from 0 to 100000.");
            break;
        case MouseAction::DpiColour: {
            int colour = 0;
            // The length test refuses short texts such as "FFF" that would otherwise parse. For
            // example, "00FF80" is read in base 16 as 65408.
            if (rest[1].size() != 6 || !ParseNumber(rest[1], 0, 0xFFFFFF, colour, 16))
                return std::string("The colour must be six hexadecimal digits, RRGGBB.");
            mouse.colour = static_cast<uint32_t>(colour);
            break;
        }
        case MouseAction::DpiEnable: {
            int enable = 0;
            if (!ParseNumber(rest[1], 0, 1, enable))
                return std::string("dpi-enable takes 0 (off) or 1 (on).");
            mouse.enable = enable == 1;
            break;
        }
        case MouseAction::Rate:
            if (!ParseNumber(rest[0], 0, 4, mouse.rate))
                return std::string("The report-rate index must be a number from 0 to 4.");
            break;
        case MouseAction::PointerSet: {
            // The value bound comes from the matched row. For example, "precision 2" is refused
            // because that row's highest is 1, while "double-click 10" is accepted.
            const auto* name =
                std::find_if(std::begin(kPointerNames), std::end(kPointerNames),
                             [&](const PointerName& n) { return rest[0] == n.name; });
            if (name == std::end(kPointerNames))
                return "Unknown pointer setting " + rest[0] +
                       "; one of speed, precision, scroll-lines, scroll-page, double-click.";
            mouse.pointer = name->setting;
            if (!ParseNumber(rest[1], 0, name->highest, mouse.pointerValue))
                return "The value of " + rest[0] + " must be a number from 0 to " +
                       std::to_string(name->highest) + ".";
            break;
        }
        case MouseAction::SetButton:
            if (!ParseNumber(rest[0], 0, 10, mouse.button))
                return std::string("The button must be a number from 0 to 10.");
            // Kept as typed. It is parsed against the English texts only when the command runs,
            // before any mouse is looked for.
            mouse.assignmentText = rest[1];
            break;
        default:
            break;
    }
    // Reaching here means every operand that the chosen action needs has been stored.
    return std::nullopt;
}

}  // namespace dw::ctl

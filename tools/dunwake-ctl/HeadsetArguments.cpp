/*
 * Turns the words after "headset" into a HeadsetArguments without touching any device. A table
 * gives each subcommand its action and the number of operands it takes. Actions with a fixed
 * single numeric operand are then checked against a second table of ranges, each with its own
 * error sentence. eq, eq-band, eq-save and lighting have their own parsing. The first problem
 * found is returned as one sentence; nothing is returned when the words are valid.
 */
#include "HeadsetArguments.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace dw::ctl {

namespace {

struct HeadsetActionRow {
    const char* name;
    HeadsetAction action;
    // With -1 the word count is not checked by ParseHeadsetWords; the action's own branch
    // validates it.
    int operands;  // words after the subcommand; -1: options or a list
};

// clang-format off
constexpr HeadsetActionRow kHeadsetActions[] = {
    {"info",          HeadsetAction::Info,        0},
    {"eq",            HeadsetAction::Eq,          -1},
    {"eq-preset",     HeadsetAction::EqPreset,    1},
    {"eq-band",       HeadsetAction::EqBand,      2},
    {"eq-save",       HeadsetAction::EqSave,      -1},
    {"eq-select",     HeadsetAction::EqSelect,    1},
    {"eq-delete",     HeadsetAction::EqDelete,    1},
    {"mic",           HeadsetAction::Mic,         1},
    {"mic-mute",      HeadsetAction::MicMute,     1},
    {"monitor",       HeadsetAction::Monitor,     1},
    {"monitor-mute",  HeadsetAction::MonitorMute, 1},
    {"voice",         HeadsetAction::Voice,       1},
    {"voice-option",  HeadsetAction::VoiceOption, 1},
    {"lighting",      HeadsetAction::Lighting,    -1},
};
// clang-format on

bool ParseNumber(const std::string& text, int low, int high, int& value)
{
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars accepts no leading blank or '+', and the end test rejects trailing text, so "12x"
    // and " 5" both fail. An out-of-range or overflowing number also fails, and `value` is left
    // unchanged on failure.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || parsed < low ||
        parsed > high)
        return false;
    value = parsed;
    return true;
}

bool ParseColour(const std::string& text, uint32_t& value)
{
    // Exactly six digits are required, so "FF8000" gives 0xFF8000. A value such as "0x1234" also
    // has six characters, but parsing stops at the 'x' and the end test rejects it.
    if (text.size() != 6)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc{} && end == text.data() + text.size();
}

// Numeric range of the single operand of each action.
struct OperandRange {
    HeadsetAction action;
    int low;
    int high;
    const char* what;
};

// Each listed action takes exactly one operand, which ends up in HeadsetArguments::number.
constexpr OperandRange kRanges[] = {
    {HeadsetAction::EqPreset, 1, 13,
     "The equaliser type must be 1 to 12 (presets) or 13 (custom)."},
    {HeadsetAction::EqSelect, 0, 19, "The custom curve must be a number from 0 to 19."},
    {HeadsetAction::EqDelete, 0, 19, "The custom curve must be a number from 0 to 19."},
    {HeadsetAction::Mic, 0, 100, "The microphone level must be a number from 0 to 100."},
    {HeadsetAction::MicMute, 0, 1, "mic-mute takes 0 or 1."},
    {HeadsetAction::Monitor, 0, 100, "The monitoring level must be a number from 0 to 100."},
    {HeadsetAction::MonitorMute, 0, 1, "monitor-mute takes 0 or 1."},
    {HeadsetAction::Voice, 0, 1, "voice takes 0 or 1."},
    {HeadsetAction::VoiceOption, 1, 64, "The voice option must be a number from 1."},
};

constexpr int kMinGain = -128;
constexpr int kMaxGain = 127;

std::optional<std::string> ParseLighting(const std::vector<std::string>& rest,
                                         HeadsetArguments& out)
{
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& option = rest[i];
        // Options come in name/value pairs, so a trailing name with no value is an error.
        if (i + 1 >= rest.size())
            return option + " needs a value.";
        const std::string& value = rest[++i];
        int number = 0;
        uint32_t colour = 0;
        // An unknown option and a known option with a bad value give the same message. A repeated
        // option keeps its last value.
        if (option == "--effect" && ParseNumber(value, 0, 255, number)) {
            out.effect = number;
        } else if (option == "--brightness" && ParseNumber(value, 0, 4, number)) {
            out.brightness = number;
        } else if (option == "--speed" && ParseNumber(value, 0, 4, number)) {
            out.speed = number;
        } else if (option == "--multicolour" && ParseNumber(value, 0, 1, number)) {
            out.multicolour = number;
        } else if (option == "--colour" && ParseColour(value, colour)) {
            out.colour = colour;
        } else if (option == "--frame" && ParseColour(value, colour)) {
            out.frame = colour;
        } else {
            return "headset lighting: " + option + " " + value +
                   " is not an option with a valid value.";
        }
    }
    // No options at all is valid; every field stays empty, and the headset command then only
    // prints the state.
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseHeadsetWords(const std::vector<std::string>& words,
                                             HeadsetArguments& out)
{
    if (words.empty())
        return std::string("headset needs a subcommand: info, eq, eq-preset, eq-band, eq-save, "
                           "eq-select, eq-delete, mic, mic-mute, monitor, monitor-mute, voice, "
                           "voice-option or lighting.");
    const auto found =
        std::find_if(std::begin(kHeadsetActions), std::end(kHeadsetActions),
                     [&](const HeadsetActionRow& row) { return words[0] == row.name; });
    if (found == std::end(kHeadsetActions))
        return "Unknown headset subcommand " + words[0] + "; try dunwake-ctl --help.";
    out.action = found->action;
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    // The operand count is checked before any branch reads rest[0] or rest[1], which is what makes
    // those indexes valid.
    if (found->operands >= 0 && static_cast<int>(rest.size()) != found->operands)
        return "headset " + words[0] + " takes " + std::to_string(found->operands) +
               " argument(s).";

    switch (out.action) {
        case HeadsetAction::Eq:
            // --json may be repeated, but no other word is accepted.
            for (const std::string& word : rest) {
                if (word != "--json")
                    return std::string("headset eq takes only --json.");
                out.json = true;
            }
            return std::nullopt;
        case HeadsetAction::EqBand:
            // Bands are numbered 1 to 10 here; HeadsetCommand subtracts one when it passes the
            // band on.
            if (!ParseNumber(rest[0], 1, 10, out.number))
                return std::string("The band must be a number from 1 to 10.");
            if (!ParseNumber(rest[1], kMinGain, kMaxGain, out.gain))
                return std::string("The gain must be a whole number of dB.");
            return std::nullopt;
        case HeadsetAction::EqSave:
            // The size must be one word (the name) or eleven (the name plus ten gains). For
            // example, `eq-save bass 3 3 2 0 0 0 0 0 0 0` gives the name "bass" and ten gains.
            if (rest.size() != 1 && rest.size() != 11)
                return std::string("headset eq-save needs a name (\"\" for the selected curve), "
                                   "optionally followed by ten gains.");
            // The name may be empty; the error text above gives "" as the way to name the selected
            // curve.
            out.name = rest[0];
            for (size_t i = 1; i < rest.size(); ++i) {
                int gain = 0;
                if (!ParseNumber(rest[i], kMinGain, kMaxGain, gain))
                    return std::string("The gains must be whole numbers of dB.");
                out.gains.push_back(gain);
            }
            return std::nullopt;
        case HeadsetAction::Lighting:
            return ParseLighting(rest, out);
        default:
            break;
    }
    // Info matches no row and passes unchecked. Every matching row has one operand guaranteed by
    // the count check above, so at() cannot throw.
    for (const OperandRange& range : kRanges) {
        if (range.action == out.action &&
            !ParseNumber(rest.at(0), range.low, range.high, out.number))
            return std::string(range.what);
    }
    return std::nullopt;
}

}  // namespace dw::ctl

/*
 * Turns the words after `lighting` into a LightingArguments, or into one sentence of error. The
 * first word picks the action from kActions, and external then takes its colour as the next word.
 * Each later word must be an option that Takes allows for that action; options that need a value
 * take the following word and check it against its range. Rules that involve more than one option
 * are checked once every word has been read.
 */
#include "LightingArguments.h"

#include <algorithm>
#include <charconv>

namespace dw::ctl {
namespace {

// Frames `render` runs at most: enough for any show to go round many times.
constexpr int kMaxFrames = 1000000;
// kMaxGroup bounds --group, and the next constant bounds --style for lighting audio.
constexpr int kMaxGroup = 15;
constexpr int kMaxAudioMode = 6;

// Parses the whole string as decimal within [low, high]; leading spaces, a '+' or trailing text
// fail. value can be set even when the range check fails, so callers read it only after true.
bool ParseInt(const std::string& text, long long low, long long high, long long& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// Takes exactly six hex digits after an optional '#': "#ff8000" and "FF8000" both give 0xFF8000,
// while "fff" and "0xff8000" fail.
bool ParseColour(const std::string& value, uint32_t& colour)
{
    const std::string digits = !value.empty() && value[0] == '#' ? value.substr(1) : value;
    const auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), colour, 16);
    return digits.size() == 6 && ec == std::errc() && ptr == digits.data() + digits.size();
}

struct DeviceName {
    const char* name;
    LightingDevice device;
};
constexpr DeviceName kDevices[] = {
    {"keyboard", LightingDevice::Keyboard},
    {"mouse", LightingDevice::Mouse},
    {"mousepad", LightingDevice::Mousepad},
};

struct ActionName {
    const char* name;
    LightingAction action;
};
// Subcommand names are compared whole, so "audio" never matches "audio-levels".
constexpr ActionName kActions[] = {
    {"effects", LightingAction::Effects},
    {"set", LightingAction::Set},
    {"custom", LightingAction::Custom},
    {"render", LightingAction::Render},
    {"external", LightingAction::External},
    {"audio-levels", LightingAction::AudioLevels},
    {"audio-styles", LightingAction::AudioStyles},
    {"audio", LightingAction::Audio},
};

// Which options each action takes.
bool Takes(LightingAction action, const std::string& option)
{
    // record marks the options that fill the lighting record; set and render both take them.
    const bool record = option == "--effect" || option == "--brightness" || option == "--speed" ||
                        option == "--direction" || option == "--colour" ||
                        option == "--multicolour";
    const bool device = option == "--device";
    switch (action) {
        case LightingAction::Effects:
            return option == "--json" || device;
        case LightingAction::Set:
            return record || device;
        case LightingAction::Custom:
            return option == "--group" || option == "--all-lit" || option == "--all-dark" || device;
        case LightingAction::Render:
            return record || option == "--mode" || option == "--frames" || option == "--seed" ||
                   device;
        // external takes no options; its colour is the positional word right after it.
        case LightingAction::External:
            return false;
        case LightingAction::AudioLevels:
            return option == "--json" || option == "--count";
        case LightingAction::AudioStyles:
            return option == "--json" || option == "--select" || option == "--style" ||
                   option == "--colour" || option == "--name";
        case LightingAction::Audio:
            return option == "--style" || option == "--edit" || option == "--colour" ||
                   option == "--multicolour" || option == "--background-off";
    }
    return false;
}

}  // namespace

std::optional<std::string> ParseLightingWords(const std::vector<std::string>& words,
                                              LightingArguments& out)
{
    if (words.empty())
        return "lighting needs a subcommand: effects, set, custom, render, external, "
               "audio-levels, audio-styles or audio.";
    const ActionName* found = nullptr;
    for (const ActionName& a : kActions)
        if (words[0] == a.name)
            found = &a;
    if (found == nullptr)
        return "Unknown lighting subcommand " + words[0] + "; try dunwake-ctl --help.";
    out.action = found->action;
    size_t first = 1;
    if (out.action == LightingAction::External) {
        if (words.size() < 2 || !ParseColour(words[1], out.externalColour))
            return "lighting external needs a colour of six hexadecimal digits, as RRGGBB.";
        first = 2;
    }

    // Options may come in any order, and a repeated value option overwrites the earlier value.
    for (size_t i = first; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!Takes(out.action, word))
            return "Unknown option " + word + " for lighting " + words[0] + ".";
        if (word == "--json") {
            out.json = true;
            continue;
        }
        if (word == "--background-off") {
            out.backgroundOff = true;
            continue;
        }
        if (word == "--all-lit" || word == "--all-dark") {
            if (out.allLit)
                return "Give only one of --all-lit and --all-dark.";
            out.allLit = word == "--all-lit";
            continue;
        }
        // Every option left needs a value: it is the next word, which ++i skips so that it is not
        // read as an option.
        if (i + 1 >= words.size())
            return word + " needs a value.";
        const std::string& value = words[++i];
        long long number = 0;
        if (word == "--effect") {
            if (!ParseInt(value, 0, 255, number))
                return "--effect needs the effect's position in the effect list, from 0.";
            out.effect = static_cast<int>(number);
        } else if (word == "--brightness" || word == "--speed") {
            if (!ParseInt(value, 0, 4, number))
                return word + " needs a level from 0 to 4.";
            (word == "--brightness" ? out.brightness : out.speed) = static_cast<int>(number);
        } else if (word == "--direction" || word == "--multicolour") {
            if (!ParseInt(value, 0, 1, number))
                return word + " needs 0 or 1.";
            (word == "--direction" ? out.direction : out.multicolour) = static_cast<int>(number);
        } else if (word == "--colour") {
            uint32_t colour = 0;
            if (!ParseColour(value, colour))
                return "--colour needs six hexadecimal digits, as RRGGBB.";
            out.colour = colour;
        } else if (word == "--mode") {
            if (!ParseInt(value, 0, 255, number))
                return "--mode needs a number from 0 to 255.";
            out.mode = static_cast<int>(number);
        } else if (word == "--frames") {
            if (!ParseInt(value, 0, kMaxFrames, number))
                return "--frames needs a number of frames from 0 to " + std::to_string(kMaxFrames) +
                       ".";
            out.frames = static_cast<int>(number);
        } else if (word == "--seed") {
            // The long long range lets the check cover every unsigned 32-bit seed.
            if (!ParseInt(value, 0, 0xFFFFFFFFll, number))
                return "--seed needs a number from 0 to 4294967295.";
            out.seed = static_cast<uint32_t>(number);
        } else if (word == "--count") {
            if (!ParseInt(value, 0, kMaxFrames, number))
                return "--count needs a number of lines from 0.";
            out.count = static_cast<int>(number);
        } else if (word == "--style" && out.action == LightingAction::Audio) {
            if (!ParseInt(value, 0, kMaxAudioMode, number))
                return "--style needs an audio style of the audio effect, from 0 to 6.";
            out.style = static_cast<int>(number);
        } else if (word == "--edit") {
            if (value != "background" && value != "foreground")
                return "--edit needs background or foreground.";
            out.editForeground = value == "foreground";
        } else if (word == "--select" || word == "--style") {
            if (!ParseInt(value, 0, 3, number))
                return word + " needs an audio style from 0 to 3.";
            (word == "--select" ? out.select : out.style) = static_cast<int>(number);
        } else if (word == "--name") {
            out.name = value;
        } else if (word == "--device") {
            const DeviceName* named = nullptr;
            for (const DeviceName& d : kDevices)
                if (value == d.name)
                    named = &d;
            if (named == nullptr)
                return "--device needs keyboard, mouse or mousepad.";
            out.device = named->device;
        } else if (word == "--group") {
            if (!ParseInt(value, 0, kMaxGroup, number))
                return "--group needs a custom group from 0 to " + std::to_string(kMaxGroup) + ".";
            out.group = static_cast<int>(number);
        }
    }
    // These checks need the whole line: set and render need an effect, and a colour or name change
    // in audio-styles needs the style it applies to.
    if ((out.action == LightingAction::Set || out.action == LightingAction::Render) && !out.effect)
        return "lighting " + words[0] + " needs --effect INDEX.";
    if (out.action == LightingAction::AudioStyles && (out.colour || !out.name.empty()) &&
        !out.style)
        return "lighting audio-styles needs --style N to change a colour or a name.";
    // A group below 0, which --group never gives, counts as no group having been given.
    if (out.action == LightingAction::Custom && out.group < 0)
        return "lighting custom needs --group G.";
    if (out.action == LightingAction::Custom && out.device != LightingDevice::Keyboard)
        return "Only the keyboard has custom-light groups.";
    // frames of 0 is refused only when --frames is missing from the words, so an explicit
    // "--frames 0" is kept.
    if (out.action == LightingAction::Render && out.frames == 0 &&
        std::find(words.begin(), words.end(), "--frames") == words.end())
        return "lighting render needs --frames N.";
    return std::nullopt;
}

}  // namespace dw::ctl

#pragma once

// The words of `dunwake-ctl lighting ...`, parsed without side effects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dw::ctl {

enum class LightingAction {
    Effects,
    Set,
    Custom,
    Render,
    External,
    AudioLevels,
    AudioStyles,
    Audio
};

// Whose lighting `effects`, `set` and `render` work on (--device).
enum class LightingDevice { Keyboard, Mouse, Mousepad };

struct LightingArguments {
    LightingAction action = LightingAction::Effects;
    bool json = false;               // effects --json
    std::optional<int> effect;       // set, render: --effect INDEX
    std::optional<int> brightness;   // --brightness 0-4
    std::optional<int> speed;        // --speed 0-4
    std::optional<int> direction;    // --direction 0|1
    std::optional<int> multicolour;  // --multicolour 0|1
    std::optional<uint32_t> colour;  // --colour RRGGBB
    std::optional<int> mode;         // render: --mode N (ZZCCLedMode for 45, AudioMode for 29)
    int frames = 0;                  // render: --frames N
    std::optional<uint32_t> seed;    // render: --seed X
    int group = -1;                  // custom: --group G
    std::optional<bool> allLit;      // custom: --all-lit (true) or --all-dark (false)
    LightingDevice device = LightingDevice::Keyboard;  // --device keyboard|mouse|mousepad

    // The subcommands RunProgramLighting runs (through the running programs and the per-user
    // folder; no device is opened).
    uint32_t externalColour = 0;  // external RRGGBB
    int count = 0;                // audio-levels: --count N lines (0: until interrupted)
    std::optional<int> select;    // audio-styles: --select N (0-3)
    std::optional<int> style;     // audio-styles: --style N (0-3), changed by --colour/--name
    std::string name;             // audio-styles: --name TEXT (empty: the name is kept)

    // audio: the audio lighting record as the lighting panel's audio controls edit it. --style
    // (0-6 here), --colour and --multicolour are the fields above.
    std::optional<bool> editForeground;  // --edit background|foreground
    bool backgroundOff = false;          // --background-off
};

// Whether RunProgramLighting runs the action.
constexpr bool IsProgramLightingAction(LightingAction action)
{
    return action == LightingAction::External || action == LightingAction::AudioLevels ||
           action == LightingAction::AudioStyles;
}

// `words` are the words after "lighting". An error sentence, or nothing when they are right.
std::optional<std::string> ParseLightingWords(const std::vector<std::string>& words,
                                              LightingArguments& out);

}  // namespace dw::ctl

#pragma once

// The words of `dunwake-ctl headset ...`, parsed without side effects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dw::ctl {

enum class HeadsetAction {
    Info,
    Eq,
    EqPreset,
    EqBand,
    EqSave,
    EqSelect,
    EqDelete,
    Mic,
    MicMute,
    Monitor,
    MonitorMute,
    Voice,
    VoiceOption,
    Lighting
};

struct HeadsetArguments {
    HeadsetAction action = HeadsetAction::Info;
    bool json = false;          // eq --json
    int number = 0;             // eq-preset N, eq-band N, eq-select N, mic/monitor LEVEL, ...
    int gain = 0;               // eq-band N GAIN
    std::string name;           // eq-save NAME
    std::vector<int> gains;     // eq-save NAME G1 ... G10
    std::optional<int> effect;  // lighting --effect INDEX
    std::optional<int> brightness;
    std::optional<int> speed;
    std::optional<int> multicolour;
    std::optional<uint32_t> colour;
    std::optional<uint32_t> frame;  // lighting --frame RRGGBB: one LED frame of that colour
};

// `words` are the words after "headset". An error sentence, or nothing when they are right.
std::optional<std::string> ParseHeadsetWords(const std::vector<std::string>& words,
                                             HeadsetArguments& out);

}  // namespace dw::ctl

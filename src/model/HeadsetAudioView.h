#pragma once

// What the headset page's audio controls show: the selected equaliser option, the ten band
// sliders, the custom curves' combo and its selection, the microphone and monitoring switches and
// levels, and the voice changer. The headset's audio settings keep it up to date; the page's
// controls only show it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dw {

inline constexpr size_t kHeadsetEqBandCount = 10;
// The band gains, band 1 (31 Hz) first.
using HeadsetEqGains = std::array<int32_t, kHeadsetEqBandCount>;

struct HeadsetAudioView {
    int eqOption = 0;  // the selected "6533_eq_option_" n (1..13), 0 for none
    HeadsetEqGains sliders{};
    bool customLayoutEnabled = false;
    std::vector<std::wstring> curveNames;  // "custom_eq_name_combo"
    std::optional<size_t> selectedCurve;   // its selection
    bool micOn = false;
    int micLevel = 0;
    bool monitorOn = false;
    int monitorLevel = 0;
    bool voiceOn = false;
    bool voiceLayoutEnabled = false;
    int voiceOption = 0;  // the selected "magic_option_" n, 0 for none
};

}  // namespace dw

#pragma once

// The simple-mixer elements the headset's CM6533 card presents, as the emulated headset serves
// them: the headphone output ("Speaker"), the microphone ("Mic": its capture control, and its
// playback control, which mixes the microphone into the headphones as monitoring) and the
// microphone's automatic gain switch. Monitoring starts muted, the microphone on at mid level.

#include <array>

#include "platform/audio/CDescribedMixer.h"

namespace dw::audio {

inline const std::array<DescribedElement, 3>& Cm6533MixerElements()
{
    static const std::array<DescribedElement, 3> kElements = {{
        {"Speaker", DescribedControl{true, {0, 151, -2837, 0}, 120, true, true}, std::nullopt},
        {"Mic", DescribedControl{true, {0, 31, -2300, 800}, 23, true, false},
         DescribedControl{true, {0, 16, 0, 2381}, 8, true, true}},
        {"Auto Gain Control", std::nullopt, DescribedControl{false, {}, 0, true, false}},
    }};
    return kElements;
}

}  // namespace dw::audio

#pragma once

// The words of `dunwake-ctl mouse ...`, parsed without side effects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CtlRecoil.h"

namespace dw::ctl {

enum class MouseAction {
    Info,
    Dpi,
    DpiSet,
    DpiColour,
    DpiEnable,
    DpiSelect,
    Rate,
    Pointer,
    PointerSet,
    Buttons,
    SetButton,
    RecoilUpload,
    Recoil  // recoil show|set|reset|import|export (CtlRecoil.h)
};

// The pointer settings the profile keeps (`mouse pointer-set NAME VALUE`).
enum class PointerSetting { Speed, Precision, ScrollLines, ScrollPage, DoubleClick };

struct MouseArguments {
    MouseAction action = MouseAction::Info;
    bool json = false;                               // dpi --json, buttons --json
    int stage = 0;                                   // dpi-set, dpi-colour, dpi-enable: 0-4
    int dpi = 0;                                     // dpi-set
    uint32_t colour = 0;                             // dpi-colour: RRGGBB
    bool enable = false;                             // dpi-enable
    int rate = 0;                                    // rate: report-rate index 0-4
    PointerSetting pointer = PointerSetting::Speed;  // pointer-set
    int pointerValue = 0;                            // pointer-set
    int button = 0;                                  // set-button: 0-10
    std::string assignmentText;  // set-button, as typed (KeyAssignmentText reads it)
    RecoilArguments recoil;      // recoil ...
};

// `words` are the words after "mouse". Nothing when they are right, else one sentence.
std::optional<std::string> ParseMouseWords(const std::vector<std::string>& words,
                                           MouseArguments& mouse);

}  // namespace dw::ctl

#pragma once

// What the key assignment panel shows: one field per input of the panel, as plain numbers. The
// keyboard's vocabulary turns a key entry into a form and a form back into an assignment
// (keyboard/KeySetFormCodec); the panel only moves the fields in and out of its controls.

#include <string>

namespace dw {

namespace keyset {
// Items of the category combo ("keyset_function_combo").
enum Category : int {
    kNoCategory = -1,  // the assignment is of a kind the panel does not edit
    kDefault = 0,
    kMouseButton = 1,
    kPointerMove = 2,
    kWheel = 3,
    kDpi = 4,
    kFireKey = 5,
    kKeyboardKey = 6,
    kMedia = 7,
    kSystem = 8,
    kMacro = 9,
    kGunKey = 10,
    kCombination = 11,
};
inline constexpr int kCategoryCount = 12;

// The modifier radio group ("key_ComBox_check_0".."4").
enum Modifier : int { kNoModifier = 0, kCtrl = 1, kShift = 2, kAlt = 3, kWin = 4 };
inline constexpr int kModifierCount = 5;

// Items of the end-mode combo; the last one repeats the macro a number of times.
inline constexpr int kEndModeCount = 5;
inline constexpr int kRepeatEndMode = 4;

// A combo with nothing chosen.
inline constexpr int kNoRow = -1;
}  // namespace keyset

// Pointer movement and wheel: direction (0 left / up, 1 right / down), count, delay, speed.
struct KeySetMotion {
    int direction = 0;
    int count = 0;
    int delay = 0;
    int speed = 0;
    friend bool operator==(const KeySetMotion&, const KeySetMotion&) = default;
};

struct KeySetForm {
    int category = keyset::kDefault;
    int mouseButtonRow = keyset::kNoRow;
    KeySetMotion pointerMove;
    KeySetMotion wheel;
    int dpiRow = keyset::kNoRow;
    int fireInterval = 0;
    int fireCount = 0;
    // Keyboard key: the modifier check and the captured key (its name key, shown through the
    // language texts, and its HID usage; both empty / 0 when no key is captured).
    int modifier = keyset::kNoModifier;
    std::wstring keyNameKey;
    int keyUsage = 0;
    int mediaRow = keyset::kNoRow;
    int systemRow = keyset::kNoRow;
    // Macro: its index in the macro list, the end mode and the repeat count of end mode 4.
    int macroRow = keyset::kNoRow;
    int endMode = 0;
    int repeatCount = 0;
    int gunPreset = 0;
    int combinationRow = keyset::kNoRow;

    friend bool operator==(const KeySetForm&, const KeySetForm&) = default;
};

}  // namespace dw

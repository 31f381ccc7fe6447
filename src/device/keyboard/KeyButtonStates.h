#pragma once

// What the key panel's buttons show of a key list: each key button's text is the name of its
// default key, its tool tip "Key_Set" followed by the name of its current assignment, and it is
// drawn "changed" while the two names differ. With a key selected, the selected key carries the
// set mark and every key at its default assignment the unset mark.

#include <span>
#include <string>
#include <vector>

#include "keyboard/AssignmentLabel.h"
#include "model/KeyEntry.h"

namespace dw {

class CDeviceKeyButtonUI;

inline constexpr const wchar_t* kKeySetTipKey = L"Key_Set";

struct KeyButtonState {
    std::wstring text;  // empty: the button keeps its text
    std::wstring tooltip;
    bool changed = false;
    bool setMark = false;
    bool unsetMark = false;
    friend bool operator==(const KeyButtonState&, const KeyButtonState&) = default;
};

// The state of the button of `entry`; `selectedKey` is -1 while no key is selected.
KeyButtonState KeyButtonStateOf(const KeyEntry& entry, int selectedKey,
                                const LanguageLookup& lookup,
                                std::span<const std::wstring> macroNames);

// Applies the states to the bound buttons (`buttons[i]` shows `keys[i]`; null buttons skipped).
void ShowKeyButtonStates(std::span<CDeviceKeyButtonUI* const> buttons,
                         std::span<const KeyEntry> keys, int selectedKey,
                         const LanguageLookup& lookup, std::span<const std::wstring> macroNames);

}  // namespace dw

/*
 * Turns key entries into what their buttons show, and applies those states to the buttons. The
 * text is the display name of the default assignment and the tool tip is the localised Key_Set
 * text followed by the current assignment's name. "Changed" compares the two names, not the
 * assignments themselves.
 */
#include "device/keyboard/KeyButtonStates.h"

#include <algorithm>

#include "widgets/CDeviceKeyButtonUI.h"

namespace dw {

KeyButtonState KeyButtonStateOf(const KeyEntry& entry, int selectedKey,
                                const LanguageLookup& lookup,
                                std::span<const std::wstring> macroNames)
{
    KeyButtonState state;
    state.text = AssignmentDisplayName(entry.defaults, lookup, macroNames);
    const std::wstring current = AssignmentDisplayName(entry.current, lookup, macroNames);
    state.tooltip = lookup(kKeySetTipKey) + current;
    // Because names are compared, two different assignments with the same display name count as
    // unchanged.
    state.changed = current != state.text;
    // With no key selected (a negative number), both marks stay false.
    if (selectedKey >= 0) {
        state.setMark = entry.number == selectedKey;
        state.unsetMark = entry.IsUnchanged();
    }
    return state;
}

void ShowKeyButtonStates(std::span<CDeviceKeyButtonUI* const> buttons,
                         std::span<const KeyEntry> keys, int selectedKey,
                         const LanguageLookup& lookup, std::span<const std::wstring> macroNames)
{
    // Buttons and keys are paired by index up to the shorter span; any extra buttons or keys are
    // left alone.
    const size_t count = std::min(buttons.size(), keys.size());
    for (size_t i = 0; i < count; ++i) {
        CDeviceKeyButtonUI* button = buttons[i];
        if (button == nullptr)
            continue;
        const KeyButtonState state = KeyButtonStateOf(keys[i], selectedKey, lookup, macroNames);
        // An empty text keeps the button's existing label; the tool tip, the changed flag and both
        // marks are set every time.
        if (!state.text.empty())
            button->SetText(state.text);
        button->SetToolTip(state.tooltip);
        button->SetChanged(state.changed);
        button->SetSetMark(state.setMark);
        button->SetUnsetMark(state.unsetMark);
    }
}

}  // namespace dw

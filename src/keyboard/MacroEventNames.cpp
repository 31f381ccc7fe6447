/*
 * Turns macro events into language keys for display, and recorded scan codes into macro events, by
 * searching the key table. Keys match on their usage among rows with a plain keyboard code.
 * Modifiers match on their bit among the modifier rows. Mouse buttons match on a fixed five-entry
 * table, and pointer moves get fixed names.
 */
#include "keyboard/MacroEventNames.h"

#include <array>

#include "keyboard/KeyTable.h"
#include "model/MacroEventKinds.h"

namespace dw {

namespace {

struct ButtonName {
    uint8_t bit;
    std::wstring_view nameKey;
};
constexpr std::array<ButtonName, 5> kButtonNames = {{
    {macroevent::kLeftButton, L"mouse_key_left"},
    {macroevent::kRightButton, L"mouse_key_right"},
    {macroevent::kMiddleButton, L"mouse_key_middle"},
    {macroevent::kForwardButton, L"mouse_key_forward"},
    {macroevent::kBackButton, L"mouse_key_back"},
}};

std::wstring_view KeyNameKey(uint8_t usage)
{
    // Only rows from kFirstOrdinaryRow on are searched. A row matches when value1 is 0 and value2
    // is the usage, and the first match wins.
    for (size_t row = keytable::kFirstOrdinaryRow; row < kKeyTable.size(); ++row) {
        const Assignment& code = kKeyTable[row].code;
        if (code.type == fn::kKeyboardKey && code.value1 == 0 && code.value2 == usage)
            return kKeyTable[row].nameKey;
    }
    return {};
}

std::wstring_view ModifierNameKey(uint8_t bit)
{
    for (size_t row = keytable::kFirstModifierRow; row < keytable::kModifierRowCount; ++row)
        if (kKeyTable[row].code.value1 == bit)
            return kKeyTable[row].nameKey;
    return {};
}

std::wstring_view ButtonNameKey(uint8_t bit)
{
    for (const ButtonName& row : kButtonNames)
        if (row.bit == bit)
            return row.nameKey;
    return {};
}

}  // namespace

std::optional<platform::RecordedInput> RecordedKeyInput(platform::PcScanCode key)
{
    const std::optional<size_t> row = FindKeyRowByScanCode(key.code, key.extended);
    if (!row)
        return std::nullopt;
    const Assignment& code = kKeyTable[*row].code;
    // Any row below kFirstModifierRow + kModifierRowCount becomes a modifier event carrying
    // value1. Every later row becomes a key event carrying value2.
    if (*row < keytable::kFirstModifierRow + keytable::kModifierRowCount)
        return platform::RecordedInput{macroevent::kModifier, code.value1};
    return platform::RecordedInput{macroevent::kKey, code.value2};
}

std::wstring_view MacroEventNameKey(int type, bool down, uint8_t button)
{
    switch (type) {
        case macroevent::kKey:
            return KeyNameKey(button);
        case macroevent::kModifier:
            return ModifierNameKey(button);
        case macroevent::kMouseButton:
            return ButtonNameKey(button);
        case macroevent::kMoveHorizontal:
            // For movement kinds, the down flag picks the direction instead of marking a press.
            return down ? L"mouse_move_to_left_text" : L"mouse_move_to_right_text";
        case macroevent::kMoveVertical:
            return down ? L"mouse_move_to_up_text" : L"mouse_move_to_down_text";
        default:
            return {};
    }
}

}  // namespace dw

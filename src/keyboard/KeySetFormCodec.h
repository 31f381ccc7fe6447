#pragma once

// The key assignment panel's arithmetic: which category and fields show an assignment, which
// assignment the fields describe, and what a captured key press changes. Pure functions over the
// key table and the function vocabulary.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "keyboard/VocabularyTables.h"
#include "model/KeyEntry.h"
#include "model/KeySetForm.h"

namespace dw {

// The fields that show `entry`'s current assignment. An entry at its default shows the default
// category. A right-hand modifier shows the check of its left-hand twin. An assignment of a
// kind the panel does not edit (Fn, game mode, on-board macro keys, ...) shows no category.
KeySetForm FormOfEntry(const KeyEntry& entry);

// The assignment the fields describe for `entry` (the default category gives its default).
// Nothing when the fields describe none, so the entry keeps its assignment: no category, no
// row chosen in a list, or a macro while the list has fewer than macroRow + 1 of `macroCount`
// macros. Numbers keep their low 8 bits.
std::optional<Assignment> AssignmentOfForm(const KeySetForm& form, const KeyEntry& entry,
                                           size_t macroCount);

// A key captured from the keyboard (PC scan code and extended flag): a modifier selects its
// check and keeps the key, any other key becomes the captured key. False, and the form
// unchanged, for a key the key table does not list.
bool ApplyCapturedKey(KeySetForm& form, uint8_t scanCode, bool extended);

// The name key of the ordinary key (no modifier) with HID usage `usage`; empty when none.
std::wstring_view OrdinaryKeyNameKey(uint8_t usage);

// The categories the panel hides for a keyboard (DPI, gun key).
inline constexpr std::array<int, 2> kKeyboardHiddenCategories = {keyset::kDpi, keyset::kGunKey};

// The rows each list of the panel offers, in item order.
struct KeySetChoices {
    std::span<const VocabularyRow> mouseButtons;
    std::span<const VocabularyRow> dpi;
    std::span<const VocabularyRow> media;
    std::span<const VocabularyRow> system;
    std::span<const VocabularyRow> gunPresets;
    std::span<const VocabularyRow> combinations;
};
KeySetChoices KeySetChoiceRows();

}  // namespace dw

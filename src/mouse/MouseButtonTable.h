#pragma once

// The mouse's button table (commands 0x07/0x09): one 3-byte assignment per device slot, slot k
// at 3k, 3 x slots bytes and never more than 512. The table does not say which slot is which
// button; the host finds each of its eleven buttons by the button's factory assignment.
//
// A macro assignment (types 0x70, 0x71) names in a profile the macro's position in the macro
// list, on the mouse the record's position in the macro image. The button walk below numbers
// the macros once, so the table and the image always agree.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/Assignment.h"
#include "model/KeyEntry.h"

namespace dw {

namespace mousebuttons {
inline constexpr size_t kButtonCount = 11;
// The slot-map entry of a button that has no slot on this mouse.
inline constexpr uint8_t kNoSlot = 0xAA;
inline constexpr uint8_t kMacroType = 0x70;
inline constexpr uint8_t kMacroRepeatType = 0x71;
}  // namespace mousebuttons

// Page button i's device slot, or kNoSlot.
using ButtonSlotMap = std::array<uint8_t, mousebuttons::kButtonCount>;

constexpr bool IsMacroAssignment(const Assignment& assignment)
{
    return assignment.type == mousebuttons::kMacroType ||
           assignment.type == mousebuttons::kMacroRepeatType;
}

// For each button (factory assignment i of `factory`) the first of the `slots` slots of `table`
// that holds that assignment; kNoSlot when none does. Slots past the end of `table` are not
// looked at.
ButtonSlotMap BuildButtonSlotMap(std::span<const uint8_t> table, size_t slots,
                                 std::span<const Assignment> factory);

// The macros the buttons run, in the order of first use (buttons 0..10 that have a slot; macro
// numbers at or above `macroCount` are not counted: those buttons go back to their default).
std::vector<size_t> CollectUsedMacros(std::span<const KeyEntry> buttons, const ButtonSlotMap& map,
                                      size_t macroCount);

struct MouseButtonImage {
    std::vector<uint8_t> table;  // 3 x slots bytes
    std::vector<size_t> macros;  // record k of the macro image runs macro macros[k]
};

// The table to write: `cached` (cut or zero-padded to 3 x slots bytes), then every button with
// a slot takes its current assignment, macro numbers replaced by their record number and
// macros at or above `macroCount` replaced by the button's default assignment. A button without
// a slot is never written.
MouseButtonImage BuildMouseButtonTable(std::span<const uint8_t> cached, size_t slots,
                                       std::span<const KeyEntry> buttons, const ButtonSlotMap& map,
                                       size_t macroCount);

}  // namespace dw

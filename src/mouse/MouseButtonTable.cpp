/*
 * Builds the button table bytes written to the mouse and the list of macros its macro image must
 * hold. BuildButtonSlotMap finds each button's device slot by matching its factory assignment
 * against a table read from the mouse. CollectUsedMacros and BuildMouseButtonTable then walk the
 * buttons in index order through WrittenAssignment, which grows a shared `used` list so that each
 * macro gets its record number from the order in which buttons first use it.
 */
#include "mouse/MouseButtonTable.h"

#include <algorithm>

namespace dw {
namespace {

// The assignment button `entry` goes to the mouse with, macros numbered by `used`.
Assignment WrittenAssignment(const KeyEntry& entry, size_t macroCount, std::vector<size_t>& used)
{
    // Only types 0x70 and 0x71 carry a macro number in value1; every other assignment is written
    // unchanged.
    if (!IsMacroAssignment(entry.current)) {
        return entry.current;
    }
    const size_t macro = entry.current.value1;
    // A macro number outside the profile's list falls back to the button's default and takes no
    // record: with macroCount 3, value1 5 gives entry.defaults.
    if (macro >= macroCount) {
        return entry.defaults;
    }
    // The first use of a macro appends it, and later uses reuse its position: buttons running
    // macros 7, 2, 7 get records 0, 1, 0 and `used` becomes {7, 2}.
    auto found = std::find(used.begin(), used.end(), macro);
    if (found == used.end()) {
        used.push_back(macro);
        found = used.end() - 1;
    }
    Assignment written = entry.current;
    written.value1 = static_cast<uint8_t>(found - used.begin());
    return written;
}

// The slot of button `button`, or nothing when it has none on a table of `slots` slots.
bool SlotOf(const ButtonSlotMap& map, size_t button, size_t slots, size_t& slot)
{
    // Buttons past the map, without a slot, or with a slot outside a table of `slots` slots are
    // skipped, so writes stay inside the table.
    if (button >= map.size() || map[button] == mousebuttons::kNoSlot || map[button] >= slots) {
        return false;
    }
    slot = map[button];
    return true;
}

}  // namespace

ButtonSlotMap BuildButtonSlotMap(std::span<const uint8_t> table, size_t slots,
                                 std::span<const Assignment> factory)
{
    ButtonSlotMap map;
    map.fill(mousebuttons::kNoSlot);
    // Only whole 3-byte slots present in `table` are searched: with slots 10 and a 24-byte table,
    // eight slots are searched.
    const size_t usable = std::min(slots, table.size() / assignment::kSize);
    for (size_t button = 0; button < std::min(factory.size(), map.size()); ++button) {
        for (size_t slot = 0; slot < usable; ++slot) {
            const auto bytes = table.subspan(slot * assignment::kSize, assignment::kSize);
            // The first matching slot wins; a later slot holding the same factory assignment is
            // not mapped.
            if (Assignment{bytes[0], bytes[1], bytes[2]} == factory[button]) {
                map[button] = static_cast<uint8_t>(slot);
                break;
            }
        }
    }
    return map;
}

std::vector<size_t> CollectUsedMacros(std::span<const KeyEntry> buttons, const ButtonSlotMap& map,
                                      size_t macroCount)
{
    std::vector<size_t> used;
    for (size_t button = 0; button < std::min(buttons.size(), map.size()); ++button) {
        if (map[button] != mousebuttons::kNoSlot) {
            // The returned assignment is discarded; only `used` is wanted.
            WrittenAssignment(buttons[button], macroCount, used);
        }
    }
    return used;
}

MouseButtonImage BuildMouseButtonTable(std::span<const uint8_t> cached, size_t slots,
                                       std::span<const KeyEntry> buttons, const ButtonSlotMap& map,
                                       size_t macroCount)
{
    MouseButtonImage image;
    // The table is zero-filled, then the cached bytes are laid over it, so slots owned by no
    // button keep their cached bytes and slots past a short cache stay zero.
    image.table.assign(slots * assignment::kSize, 0);
    std::copy_n(cached.begin(), std::min(cached.size(), image.table.size()), image.table.begin());
    for (size_t button = 0; button < std::min(buttons.size(), map.size()); ++button) {
        size_t slot = 0;
        if (!SlotOf(map, button, slots, slot)) {
            continue;
        }
        // image.macros serves as the `used` list, so record k of the macro image runs macros[k].
        const Assignment written = WrittenAssignment(buttons[button], macroCount, image.macros);
        const size_t at = slot * assignment::kSize;
        image.table[at] = written.type;
        image.table[at + 1] = written.value1;
        image.table[at + 2] = written.value2;
    }
    return image;
}

}  // namespace dw

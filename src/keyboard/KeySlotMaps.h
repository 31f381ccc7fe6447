#pragma once

// Where each logical key lives on the keyboard at hand. After every layer-1 key map read the
// keyboard object rebuilds two maps from logical key (0..169) to a number: the key slot that
// holds the key's default assignment, and the light position of the key. kNone marks a key
// the keyboard does not have (or, for the light map, a key without a light).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "keyboard/LogicalKeys.h"
#include "model/KeyEntry.h"

namespace dw {

namespace slotmap {
inline constexpr uint8_t kNone = 255;
// A key map image is at most 512 bytes, so a keyboard has at most 170 slots.
inline constexpr size_t kMaxKeyMapBytes = 512;
inline constexpr size_t kMaxSlots = kMaxKeyMapBytes / assignment::kSize;
}  // namespace slotmap

using LogicalKeyMap = std::array<uint8_t, logicalkey::kCount>;

// For each logical key, the first slot below `slotCount` whose three bytes in the layer-1
// image equal the key's default assignment. Slots beyond the image or beyond
// slotmap::kMaxSlots are not searched. The "no key" code finds no slot, so keys that stand for
// no key never share a blank slot.
LogicalKeyMap BuildSlotMap(std::span<const uint8_t> layer1Image, size_t slotCount);

// The slot map of a keyboard whose slots are partly known. Each key takes, in this order:
//   1. its slot in `learned` (kNone for a key never learned), when that slot lies inside the
//      image; learned slots are facts of the keyboard and win over any code the map holds now;
//   2. for a key never learned, the slot that holds `written[key]`, the code the program last
//      wrote for the key (in the keyboard's form: macros by device slot), among the slots no
//      learned key owns, when exactly as many of those slots hold that code as unlearned keys
//      expect it (paired in slot order, which follows the logical order on the keyboard: Caps
//      Lock remapped to Left Ctrl keeps both keys apart).
// Otherwise the key has no slot, and writes skip it. Keys beyond `written` and entries without a
// value expect nothing.
LogicalKeyMap BuildSlotMap(std::span<const uint8_t> layer1Image, size_t slotCount,
                           const LogicalKeyMap& learned,
                           std::span<const std::optional<Assignment>> written);

// The light position of each grid key that has a slot: the slot, less the count of slots that
// carry no light before the key's row, with the fixed positions of the keys around the
// navigation block. Keys without a slot, keys whose position would fall below 0 and keys
// 126..169 get slotmap::kNone.
LogicalKeyMap BuildLightMap(const LogicalKeyMap& slotMap);

class KeySlotMaps {
public:
    KeySlotMaps();

    // Rebuilds both maps from a layer-1 key map image.
    void Rebuild(std::span<const uint8_t> layer1Image, size_t slotCount);
    // The same from learned slots and the codes last written (BuildSlotMap with both).
    void Rebuild(std::span<const uint8_t> layer1Image, size_t slotCount,
                 const LogicalKeyMap& learned, std::span<const std::optional<Assignment>> written);

    uint8_t SlotOf(size_t logicalKey) const;           // slotmap::kNone when none
    uint8_t LightPositionOf(size_t logicalKey) const;  // slotmap::kNone when none
    // The logical key whose slot is `slot` (the keyboard reports key presses by slot).
    std::optional<size_t> LogicalKeyOfSlot(size_t slot) const;

    const LogicalKeyMap& Slots() const { return m_slots; }
    const LogicalKeyMap& LightPositions() const { return m_lights; }

private:
    LogicalKeyMap m_slots;
    LogicalKeyMap m_lights;
};

}  // namespace dw

#pragma once

// The slots of the keyboard's keys as the program has learned them. Which slot a key occupies
// is a fact of the keyboard, not of a profile: once a key has been seen in its slot the program
// keeps that knowledge (in the family folder) across remaps, restarts and profile switches,
// because a remapped key no longer carries the code that identifies it.
//
// A key is learned from a layer-1 key map read from the keyboard when its default code occurs
// in exactly one slot and no key learned before claims that slot. A learned key is never
// re-learned from a later map (that map may hold the program's own remaps); only a keyboard
// that reports another slot count starts the learning afresh.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <json/value.h>

#include "keyboard/KeySlotMaps.h"

namespace dw {

struct LearnedKeySlots {
    size_t slotCount = 0;  // the slot count of the keyboard they were learned on; 0 for none
    LogicalKeyMap byKey = EmptyKeyMap();

    static LogicalKeyMap EmptyKeyMap()
    {
        LogicalKeyMap map;
        map.fill(slotmap::kNone);
        return map;
    }
    friend bool operator==(const LearnedKeySlots&, const LearnedKeySlots&) = default;
};

// Learns the keys not learned yet from `layer1Image` (the first `slotCount` slots of it, at most
// slotmap::kMaxSlots). A `slotCount` other than the learned one discards what was learned first.
// An empty image teaches nothing. True when `learned` changed.
bool LearnKeySlots(std::span<const uint8_t> layer1Image, size_t slotCount,
                   LearnedKeySlots& learned);

// The document form: {"SlotCount": n, "Slots": [slot of logical key 0, 1, ...]} with 255 for a
// key not learned.
Json::Value LearnedKeySlotsToJson(const LearnedKeySlots& learned);
// Reads the document form back. Null, a wrong shape or a slot count outside 1..kMaxSlots gives
// nothing; entries that are not a slot below the slot count, or that name a slot another key
// already has, are left unlearned.
std::optional<LearnedKeySlots> LearnedKeySlotsFromJson(const Json::Value& document);

}  // namespace dw

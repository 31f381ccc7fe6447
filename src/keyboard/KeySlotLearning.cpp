/*
 * Learns which key-map slot each logical key occupies on the keyboard, and saves that knowledge to
 * a JSON document and reads it back. LearnKeySlots updates a LearnedKeySlots in place: it keeps
 * every key learned before and adds only keys whose default code appears once, in a slot no other
 * key owns. Reading the document back applies the same rule of one key per slot.
 */
#include "keyboard/KeySlotLearning.h"

#include <algorithm>
#include <array>

namespace dw {
namespace {

constexpr const char* kSlotCountKey = "SlotCount";
constexpr const char* kSlotsKey = "Slots";

Assignment CodeAt(std::span<const uint8_t> image, size_t slot)
{
    // The caller must keep `slot` below image.size() / assignment::kSize; LearnKeySlots ensures
    // this through `searched`.
    const uint8_t* bytes = image.data() + slot * assignment::kSize;
    return Assignment{bytes[0], bytes[1], bytes[2]};
}

}  // namespace

bool LearnKeySlots(std::span<const uint8_t> layer1Image, size_t slotCount, LearnedKeySlots& learned)
{
    // Bounding by the image size stops CodeAt from reading past the span when the reported slot
    // count exceeds what was read.
    const size_t searched =
        std::min({slotCount, layer1Image.size() / assignment::kSize, slotmap::kMaxSlots});
    if (searched == 0) {
        return false;
    }
    bool changed = false;
    // Slots learned under another slot count belong to another keyboard, so they are all
    // discarded. The reset alone makes the result true.
    if (learned.slotCount != slotCount) {
        learned = LearnedKeySlots{slotCount, LearnedKeySlots::EmptyKeyMap()};
        changed = true;
    }
    std::array<bool, slotmap::kMaxSlots> claimed{};
    // Entries at or beyond kMaxSlots, including kNone, fall outside `claimed` and are skipped.
    for (uint8_t slot : learned.byKey) {
        if (slot < claimed.size()) {
            claimed[slot] = true;
        }
    }
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const Assignment code = DefaultAssignmentOf(key);
        if (learned.byKey[key] != slotmap::kNone || code == logicalkey::kNoKey) {
            continue;
        }
        std::optional<size_t> found;
        size_t occurrences = 0;
        for (size_t slot = 0; slot < searched; ++slot) {
            if (CodeAt(layer1Image, slot) == code) {
                ++occurrences;
                found = slot;
            }
        }
        // A code held twice is the key and a key remapped to it; a slot another key owns holds a
        // remap. Neither tells where this key is.
        if (occurrences == 1 && !claimed[*found]) {
            // found is below `searched` ≤ kMaxSlots, so it fits in a byte.
            learned.byKey[key] = static_cast<uint8_t>(*found);
            claimed[*found] = true;
            changed = true;
        }
    }
    return changed;
}

Json::Value LearnedKeySlotsToJson(const LearnedKeySlots& learned)
{
    Json::Value document(Json::objectValue);
    document[kSlotCountKey] = static_cast<Json::UInt>(learned.slotCount);
    // The array holds one entry per logical key, in order, with kNone for a key not learned.
    Json::Value& slots = document[kSlotsKey] = Json::Value(Json::arrayValue);
    for (uint8_t slot : learned.byKey) {
        slots.append(static_cast<Json::UInt>(slot));
    }
    return document;
}

std::optional<LearnedKeySlots> LearnedKeySlotsFromJson(const Json::Value& document)
{
    if (!document.isObject() || !document[kSlotCountKey].isUInt() ||
        !document[kSlotsKey].isArray()) {
        return std::nullopt;
    }
    const Json::UInt slotCount = document[kSlotCountKey].asUInt();
    // 0 is the "not learned on any keyboard" marker, so a stored 0 is rejected like an oversized
    // count.
    if (slotCount == 0 || slotCount > slotmap::kMaxSlots) {
        return std::nullopt;
    }
    LearnedKeySlots learned{slotCount, LearnedKeySlots::EmptyKeyMap()};
    std::array<bool, slotmap::kMaxSlots> claimed{};
    const Json::Value& slots = document[kSlotsKey];
    // Surplus entries are ignored. Keys past a short array keep kNone.
    const Json::ArrayIndex keys = std::min<Json::ArrayIndex>(slots.size(), logicalkey::kCount);
    for (Json::ArrayIndex key = 0; key < keys; ++key) {
        // The first key naming a slot keeps it; a later key naming the same slot stays unlearned.
        if (!slots[key].isUInt() || slots[key].asUInt() >= slotCount ||
            claimed[slots[key].asUInt()]) {
            continue;
        }
        const auto slot = slots[key].asUInt();
        learned.byKey[key] = static_cast<uint8_t>(slot);
        claimed[slot] = true;
    }
    return learned;
}

}  // namespace dw

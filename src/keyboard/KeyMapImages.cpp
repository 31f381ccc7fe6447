/*
 * Builds the layer-1 and layer-2 key map images from key entries and a logical-key-to-slot map.
 * CollectMacroSlots numbers the distinct live macros. WrittenAssignments uses that numbering to
 * turn each key's macro index into a device slot. BuildLayer1KeyMap lays those assignments over a
 * copy of the cached image, while BuildLayer2KeyMap writes layer-2 assignments over zeros. Both
 * clamp the slot count to slotmap::kMaxSlots and skip keys whose slot lies outside the image.
 */
#include "keyboard/KeyMapImages.h"

#include <algorithm>

#include "keyboard/FunctionTypes.h"
#include "keyboard/LogicalKeys.h"

namespace dw {
namespace {

// Logical key 0 keeps its layer-2 slot empty while it is untouched.
constexpr size_t kLayer2ExceptionKey = 0;

// The slot of `key` when the image has room for it.
std::optional<size_t> SlotInImage(const LogicalKeyMap& slots, size_t key, size_t slotCount)
{
    // A key past the map, marked kNone, or mapped at or beyond slotCount gets no slot, so
    // PutAssignment never writes past the image's end.
    if (key >= slots.size() || slots[key] == slotmap::kNone || slots[key] >= slotCount) {
        return std::nullopt;
    }
    return slots[key];
}

void PutAssignment(std::vector<uint8_t>& image, size_t slot, const Assignment& a)
{
    // With 3-byte assignments, slot 4 fills bytes 12, 13 and 14.
    const size_t at = slot * assignment::kSize;
    image[at] = a.type;
    image[at + 1] = a.value1;
    image[at + 2] = a.value2;
}

bool IsLiveMacro(const Assignment& a, size_t macroCount)
{
    // A macro index at or beyond macroCount refers to a macro that is no longer in the list.
    return fn::IsMacro(a.type) && a.value1 < macroCount;
}

size_t GridKeysIn(std::span<const KeyEntry> keys)
{
    return std::min(keys.size(), logicalkey::kGridCount);
}

}  // namespace

std::vector<size_t> CollectMacroSlots(std::span<const KeyEntry> layer1, const LogicalKeyMap& slots,
                                      size_t macroCount)
{
    std::vector<size_t> macros;
    // Keys are visited in logical order, so the first use fixes the device slot. If keys 3 and 7
    // use macro 5 and key 5 uses macro 2, the result is [5, 2].
    for (size_t key = 0; key < GridKeysIn(layer1); ++key) {
        if (key >= slots.size() || slots[key] == slotmap::kNone) {
            continue;
        }
        const Assignment& a = layer1[key].current;
        if (IsLiveMacro(a, macroCount) &&
            std::find(macros.begin(), macros.end(), a.value1) == macros.end()) {
            macros.push_back(a.value1);
        }
    }
    return macros;
}

std::vector<std::optional<Assignment>>
WrittenAssignments(std::span<const KeyEntry> layer1, const LogicalKeyMap& slots, size_t macroCount)
{
    const std::vector<size_t> macroSlots = CollectMacroSlots(layer1, slots, macroCount);
    // Sized to all of layer1 so entry i is logical key i; keys past the grid or without a slot
    // stay empty.
    std::vector<std::optional<Assignment>> written(layer1.size());
    for (size_t key = 0; key < GridKeysIn(layer1); ++key) {
        if (key >= slots.size() || slots[key] == slotmap::kNone) {
            continue;
        }
        Assignment a = layer1[key].current;
        if (fn::IsMacro(a.type)) {
            if (IsLiveMacro(a, macroCount)) {
                const auto found = std::find(macroSlots.begin(), macroSlots.end(), a.value1);
                // The macro's position in macroSlots is its device slot: with [5, 2], macro 2 is
                // written as 1. The same live-macro filter built that list, so the value is always
                // found.
                a.value1 = static_cast<uint8_t>(found - macroSlots.begin());
            } else {
                a = layer1[key].defaults;
            }
        }
        written[key] = a;
    }
    return written;
}

Layer1KeyMap BuildLayer1KeyMap(std::span<const uint8_t> cachedImage, size_t slotCount,
                               std::span<const KeyEntry> layer1, const LogicalKeyMap& slots,
                               size_t macroCount)
{
    // Slot counts above slotmap::kMaxSlots are cut, which bounds the image size.
    slotCount = std::min(slotCount, slotmap::kMaxSlots);
    Layer1KeyMap out;
    out.image.assign(slotCount * assignment::kSize, 0);
    // A short cache is zero-padded and a long one cut; slots that no key overrides keep the cached
    // bytes.
    std::copy_n(cachedImage.begin(), std::min(cachedImage.size(), out.image.size()),
                out.image.begin());
    out.macroSlots = CollectMacroSlots(layer1, slots, macroCount);

    const std::vector<std::optional<Assignment>> written =
        WrittenAssignments(layer1, slots, macroCount);
    // Empty entries (keys past the grid) leave their slot's cached bytes untouched.
    for (size_t key = 0; key < written.size(); ++key) {
        const std::optional<size_t> slot = SlotInImage(slots, key, slotCount);
        if (slot && written[key]) {
            PutAssignment(out.image, *slot, *written[key]);
        }
    }
    return out;
}

std::vector<uint8_t> BuildLayer2KeyMap(size_t slotCount, std::span<const KeyEntry> layer2,
                                       const LogicalKeyMap& slots,
                                       std::optional<size_t> selectedKey)
{
    slotCount = std::min(slotCount, slotmap::kMaxSlots);
    // Layer 2 starts from zeros rather than a cache, so unmapped slots read as zero.
    std::vector<uint8_t> image(slotCount * assignment::kSize, 0);
    // Layer 2 covers every logical key up to logicalkey::kCount, not only the grid keys.
    const size_t keys = std::min(layer2.size(), logicalkey::kCount);
    for (size_t key = 0; key < keys; ++key) {
        const std::optional<size_t> slot = SlotInImage(slots, key, slotCount);
        if (!slot) {
            continue;
        }
        const KeyEntry& entry = layer2[key];
        // Key 0 is skipped only while all three hold; editing it or selecting it in the editor
        // writes its assignment.
        if (key == kLayer2ExceptionKey && entry.IsUnchanged() &&
            selectedKey != kLayer2ExceptionKey) {
            continue;
        }
        PutAssignment(image, *slot, entry.current);
    }
    return image;
}

}  // namespace dw

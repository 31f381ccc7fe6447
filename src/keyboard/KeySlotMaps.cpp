#include "keyboard/KeySlotMaps.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace dw {
namespace {

// Light positions are counted over the lit slots only: each row of grid keys sits one slot
// further from its light than the row before.
struct LightOffsetBand {
    size_t firstKey;
    size_t lastKey;
    uint8_t offset;
};
constexpr std::array<LightOffsetBand, 5> kLightOffsets{{
    {21, 40, 1},
    {41, 61, 2},
    {62, 82, 3},
    {83, 103, 4},
    {104, 124, 5},
}};

// Positions owned by the navigation keys and Fn; any other key that computes one gets none.
struct FixedLight {
    size_t key;
    uint8_t position;
};
constexpr std::array<FixedLight, 6> kFixedLights{{
    {36, 33},    // Home
    {37, 52},    // Page Up
    {56, 14},    // Delete
    {57, 34},    // End
    {58, 53},    // Page Down
    {110, 102},  // Fn
}};

uint8_t LightOffsetOf(size_t key)
{
    for (const LightOffsetBand& band : kLightOffsets) {
        if (key >= band.firstKey && key <= band.lastKey) {
            return band.offset;
        }
    }
    return 0;
}

bool IsFixedPosition(unsigned position)
{
    return std::any_of(kFixedLights.begin(), kFixedLights.end(),
                       [position](const FixedLight& f) { return f.position == position; });
}

}  // namespace

LogicalKeyMap BuildSlotMap(std::span<const uint8_t> layer1Image, size_t slotCount)
{
    LogicalKeyMap slots;
    slots.fill(slotmap::kNone);
    const size_t searched =
        std::min({slotCount, layer1Image.size() / assignment::kSize, slotmap::kMaxSlots});
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const Assignment wanted = DefaultAssignmentOf(key);
        if (wanted == logicalkey::kNoKey) {
            continue;
        }
        for (size_t slot = 0; slot < searched; ++slot) {
            const uint8_t* bytes = layer1Image.data() + slot * assignment::kSize;
            if (Assignment{bytes[0], bytes[1], bytes[2]} == wanted) {
                slots[key] = static_cast<uint8_t>(slot);
                break;
            }
        }
    }
    return slots;
}

LogicalKeyMap BuildSlotMap(std::span<const uint8_t> layer1Image, size_t slotCount,
                           const LogicalKeyMap& learned,
                           std::span<const std::optional<Assignment>> written)
{
    LogicalKeyMap slots;
    slots.fill(slotmap::kNone);
    const size_t searched =
        std::min({slotCount, layer1Image.size() / assignment::kSize, slotmap::kMaxSlots});
    const auto codeAt = [&](size_t slot) {
        const uint8_t* bytes = layer1Image.data() + slot * assignment::kSize;
        return Assignment{bytes[0], bytes[1], bytes[2]};
    };
    std::array<bool, slotmap::kMaxSlots> claimed{};

    // 1. What was learned of the keyboard.
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const uint8_t slot = learned[key];
        if (slot < searched && !claimed[slot]) {
            slots[key] = slot;
            claimed[slot] = true;
        }
    }

    // 2. The keys never learned, by the code last written for them. Several keys may expect one
    //    code: when exactly as many free slots hold it as keys expect it, they are paired in
    //    order, since the keyboard keeps its keys in the same row-major order as the logical
    //    numbering. Any other count leaves those keys without a slot.
    const auto expects = [&](size_t key) -> std::optional<Assignment> {
        if (slots[key] != slotmap::kNone || key >= written.size()) {
            return std::nullopt;
        }
        return written[key];
    };
    std::array<bool, logicalkey::kCount> visited{};
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const std::optional<Assignment> code = expects(key);
        if (!code || visited[key]) {
            continue;
        }
        std::vector<size_t> wanting;
        for (size_t other = key; other < logicalkey::kCount; ++other) {
            if (expects(other) == code) {
                wanting.push_back(other);
                visited[other] = true;
            }
        }
        std::vector<size_t> holding;
        for (size_t slot = 0; slot < searched; ++slot) {
            if (!claimed[slot] && codeAt(slot) == *code) {
                holding.push_back(slot);
            }
        }
        if (holding.size() == wanting.size()) {
            for (size_t i = 0; i < wanting.size(); ++i) {
                slots[wanting[i]] = static_cast<uint8_t>(holding[i]);
            }
        }
    }
    return slots;
}

LogicalKeyMap BuildLightMap(const LogicalKeyMap& slotMap)
{
    LogicalKeyMap lights;
    lights.fill(slotmap::kNone);
    for (size_t key = 0; key < logicalkey::kGridCount; ++key) {
        const uint8_t slot = slotMap[key];
        if (slot == slotmap::kNone) {
            continue;
        }
        const uint8_t offset = LightOffsetOf(key);
        if (slot < offset) {
            continue;  // before the first lit slot: the key has no light
        }
        const unsigned position = slot - offset;
        if (!IsFixedPosition(position)) {
            lights[key] = static_cast<uint8_t>(position);
        }
    }
    for (const FixedLight& fixed : kFixedLights) {
        if (slotMap[fixed.key] != slotmap::kNone) {
            lights[fixed.key] = fixed.position;
        }
    }
    return lights;
}

void KeySlotMaps::Rebuild(std::span<const uint8_t> layer1Image, size_t slotCount,
                          const LogicalKeyMap& learned,
                          std::span<const std::optional<Assignment>> written)
{
    m_slots = BuildSlotMap(layer1Image, slotCount, learned, written);
    m_lights = BuildLightMap(m_slots);
}

KeySlotMaps::KeySlotMaps()
{
    m_slots.fill(slotmap::kNone);
    m_lights.fill(slotmap::kNone);
}

void KeySlotMaps::Rebuild(std::span<const uint8_t> layer1Image, size_t slotCount)
{
    m_slots = BuildSlotMap(layer1Image, slotCount);
    m_lights = BuildLightMap(m_slots);
}

uint8_t KeySlotMaps::SlotOf(size_t logicalKey) const
{
    return logicalKey < m_slots.size() ? m_slots[logicalKey] : slotmap::kNone;
}

uint8_t KeySlotMaps::LightPositionOf(size_t logicalKey) const
{
    return logicalKey < m_lights.size() ? m_lights[logicalKey] : slotmap::kNone;
}

std::optional<size_t> KeySlotMaps::LogicalKeyOfSlot(size_t slot) const
{
    if (slot >= slotmap::kNone) {
        return std::nullopt;
    }
    for (size_t key = 0; key < m_slots.size(); ++key) {
        if (m_slots[key] == slot) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace dw

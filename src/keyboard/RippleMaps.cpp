/*
 * Works on the four ripple bitmaps in place and turns their coverage into key levels. A key is
 * marked in all maps at once, and DiamondSpread or RowSpread then moves the copies apart each
 * frame. LightCoveredKeys reads the union of the maps through the grid to light keys.
 */
#include "keyboard/RippleMaps.h"

namespace dw::lighting {

namespace {
constexpr uint8_t kFullLevel = 255;
constexpr size_t kBitsPerByte = 8;
}  // namespace

void MarkPosition(RippleMaps& maps, size_t column, size_t row)
{
    // Rows are bits of one byte, so only rows 0..7 can be stored.
    if (column >= kColumns || row >= kBitsPerByte)
        return;
    for (RippleMap& map : maps)
        map[column] |= static_cast<uint8_t>(1u << row);
}

void MarkKey(RippleMaps& maps, size_t logicalKey)
{
    if (logicalKey >= kKeyCount)
        return;
    const GridPosition position = kKeyPositions[logicalKey];
    if (position.Valid())
        MarkPosition(maps, position.column, position.row);
}

uint8_t CoveredRows(const RippleMaps& maps, size_t column)
{
    uint8_t rows = 0;
    for (const RippleMap& map : maps)
        rows |= map[column];
    return rows;
}

void DiamondSpread(RippleMaps& maps)
{
    // Works from a copy so each map takes its neighbour column's byte as it was before this step,
    // not one already shifted in this loop.
    const RippleMaps old = maps;
    for (size_t c = 0; c < kColumns; ++c) {
        const bool hasRight = c + 1 < kColumns;
        const bool hasLeft = c > 0;
        const uint8_t up0 = static_cast<uint8_t>(old[0][c] >> 1);
        const uint8_t up1 = static_cast<uint8_t>(old[1][c] >> 1);
        const uint8_t down2 = static_cast<uint8_t>(old[2][c] << 1);
        const uint8_t down3 = static_cast<uint8_t>(old[3][c] << 1);
        maps[0][c] = static_cast<uint8_t>(up0 | (hasRight ? old[0][c + 1] : 0));
        maps[1][c] = static_cast<uint8_t>(up1 | (hasLeft ? old[1][c - 1] : 0));
        maps[2][c] = static_cast<uint8_t>(down2 | (hasLeft ? old[2][c - 1] : 0));
        maps[3][c] = static_cast<uint8_t>(down3 | (hasRight ? old[3][c + 1] : 0));
    }
}

void RowSpread(RippleMaps& maps)
{
    maps[0].fill(0);
    maps[2].fill(0);
    // Walks from the right so each column copies its left neighbour before that neighbour is
    // overwritten.
    for (size_t c = kColumns - 1; c > 0; --c)
        maps[1][c] = maps[1][c - 1];
    maps[1][0] = 0;
    for (size_t c = 0; c + 1 < kColumns; ++c)
        maps[3][c] = maps[3][c + 1];
    maps[3][kColumns - 1] = 0;
}

void LightCoveredKeys(EngineState& state, bool multiColour)
{
    for (size_t c = 0; c < kColumns; ++c) {
        const uint8_t rows = CoveredRows(state.ripple, c);
        if (rows == 0)
            continue;
        // Only bits below kRows are looked at, so any higher covered bit lights nothing.
        for (size_t r = 0; r < kRows; ++r) {
            if ((rows & (1u << r)) == 0)
                continue;
            const uint8_t key = GridKeyAt(static_cast<int>(c), static_cast<int>(r));
            // Positions without a key still spread, but light nothing.
            if (key == kNoKey)
                continue;
            state.level[key] = kFullLevel;
            if (multiColour)
                state.hue[key] = static_cast<uint8_t>(state.random.Below(kHueCycle));
        }
    }
}

}  // namespace dw::lighting

#pragma once

// The four ripple maps of the lighting engine: bit r of byte c says the geometry position at
// column c, row r is covered. Marking a key sets its bit in all four maps; the diamond spread
// moves each map's front one step along its diagonal, the row spread moves two of them along
// the row. Pure functions over the maps.

#include <array>
#include <cstddef>
#include <cstdint>

#include "keyboard/LightingEngineState.h"

namespace dw::lighting {

using RippleMaps = std::array<RippleMap, kRippleMapCount>;

// Sets bit `row` of byte `column` in every map; a column outside the grid or a row past bit 7
// is ignored.
void MarkPosition(RippleMaps& maps, size_t column, size_t row);
// Marks the grid position of `logicalKey`; a key without one is ignored.
void MarkKey(RippleMaps& maps, size_t logicalKey);

// The maps OR-ed together at `column`.
uint8_t CoveredRows(const RippleMaps& maps, size_t column);

// One step of the diamond: maps 0 and 1 move their bits a row up, maps 2 and 3 a row down, and
// each takes in the old byte of its neighbour column (map 0 and 3 from the right, 1 and 2 from
// the left). Bits moved above row 0 or past bit 7 are lost.
void DiamondSpread(RippleMaps& maps);

// Maps 0 and 2 are cleared; map 1 moves a column right and map 3 a column left.
void RowSpread(RippleMaps& maps);

// Every covered position that holds a grid key gets level 255 and, with `multiColour`, a
// random hue 0..191.
void LightCoveredKeys(EngineState& state, bool multiColour);

}  // namespace dw::lighting

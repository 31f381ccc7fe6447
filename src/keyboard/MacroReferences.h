#pragma once

// Keeping layer-1 key assignments consistent with the macro list: a key that runs a macro the
// list no longer has goes back to its default assignment.

#include <cstddef>
#include <span>

#include "model/KeyEntry.h"

namespace dw {

// Resets every entry whose current assignment runs a macro (types 0x70, 0x71) numbered
// `macroCount` or above. Returns true when any entry changed, so the caller saves the key list
// and redraws the key labels only then.
bool ResetStaleMacroReferences(std::span<KeyEntry> layer1, size_t macroCount);

// Follows the deletion of macro `deleted` from the macro list: a key that ran it gets its
// default assignment back, and a key that runs a later macro gets that macro's new number (one
// lower), so it keeps running the same macro. Returns true when any entry changed.
bool CorrectMacroReferencesAfterDelete(std::span<KeyEntry> keys, size_t deleted);

}  // namespace dw

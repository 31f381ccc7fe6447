#pragma once

// What the key assignment panel needs of a device's key vocabulary: the fields that show a key
// entry, the assignment the fields describe, and what a captured key press changes. The device
// that owns the panel hands one in.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/KeyEntry.h"
#include "model/KeySetForm.h"

namespace dw {

class IKeySetCodec {
public:
    virtual ~IKeySetCodec() = default;
    virtual KeySetForm FormOf(const KeyEntry& entry) const = 0;
    // Nothing: the fields describe no assignment and the entry keeps its own.
    virtual std::optional<Assignment> AssignmentOf(const KeySetForm& form, const KeyEntry& entry,
                                                   size_t macroCount) const = 0;
    // False, and the form unchanged, for a key the vocabulary does not know.
    virtual bool Capture(KeySetForm& form, uint8_t scanCode, bool extended) const = 0;
};

}  // namespace dw

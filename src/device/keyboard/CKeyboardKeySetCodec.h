#pragma once

// The keyboard's vocabulary as the key assignment panel needs it (keyboard/KeySetFormCodec).

#include "widgets/IKeySetCodec.h"

namespace dw {

class CKeyboardKeySetCodec : public IKeySetCodec {
public:
    KeySetForm FormOf(const KeyEntry& entry) const override;
    std::optional<Assignment> AssignmentOf(const KeySetForm& form, const KeyEntry& entry,
                                           size_t macroCount) const override;
    bool Capture(KeySetForm& form, uint8_t scanCode, bool extended) const override;

    // The one instance every keyboard page shares (it holds no state).
    static const CKeyboardKeySetCodec& Instance();
};

}  // namespace dw

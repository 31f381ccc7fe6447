/*
 * Adapts the keyboard key-set helpers (the form of an entry, an assignment from a form, applying a
 * captured key) to IKeySetCodec by forwarding each call unchanged. It also hands out one shared
 * instance that holds no state.
 */
#include "device/keyboard/CKeyboardKeySetCodec.h"

#include "keyboard/KeySetFormCodec.h"

namespace dw {

KeySetForm CKeyboardKeySetCodec::FormOf(const KeyEntry& entry) const
{
    return FormOfEntry(entry);
}

std::optional<Assignment> CKeyboardKeySetCodec::AssignmentOf(const KeySetForm& form,
                                                             const KeyEntry& entry,
                                                             size_t macroCount) const
{
    return AssignmentOfForm(form, entry, macroCount);
}

bool CKeyboardKeySetCodec::Capture(KeySetForm& form, uint8_t scanCode, bool extended) const
{
    return ApplyCapturedKey(form, scanCode, extended);
}

const CKeyboardKeySetCodec& CKeyboardKeySetCodec::Instance()
{
    // The function-local static is built on the first call only, and the language makes that first
    // initialisation thread-safe.
    static const CKeyboardKeySetCodec codec;
    return codec;
}

}  // namespace dw

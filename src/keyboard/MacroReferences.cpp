/*
 * Repairs key entries whose current assignment runs a macro when the macro list shrinks, taking
 * value1 as the macro number.
 */
#include "keyboard/MacroReferences.h"

#include "keyboard/FunctionTypes.h"

namespace dw {

bool ResetStaleMacroReferences(std::span<KeyEntry> layer1, size_t macroCount)
{
    bool changed = false;
    for (KeyEntry& entry : layer1) {
        if (fn::IsMacro(entry.current.type) && entry.current.value1 >= macroCount) {
            entry.ResetToDefault();
            changed = true;
        }
    }
    return changed;
}

bool CorrectMacroReferencesAfterDelete(std::span<KeyEntry> keys, size_t deleted)
{
    bool changed = false;
    for (KeyEntry& entry : keys) {
        // Keys without a macro, or on an earlier macro, are left alone. Deleting 2 resets keys on
        // 2 and moves keys on 5 to 4.
        if (!fn::IsMacro(entry.current.type) || entry.current.value1 < deleted)
            continue;
        if (entry.current.value1 == deleted)
            entry.ResetToDefault();
        else
            --entry.current.value1;
        changed = true;
    }
    return changed;
}

}  // namespace dw

/*
 * Builds three views of the logical keys' defaults from DefaultAssignmentOf: a reverse search over
 * the grid keys, a static table of all 170 defaults built on first call, and a fresh key list.
 */
#include "keyboard/LogicalKeys.h"

namespace dw {

std::optional<size_t> LogicalKeyOfDefault(const Assignment& defaults)
{
    // Key 104 and keys 126..169 share the no-key code, so it names no single key; without this
    // check the search would return 104.
    if (defaults == logicalkey::kNoKey) {
        return std::nullopt;
    }
    for (size_t key = 0; key < logicalkey::kGridCount; ++key) {
        if (DefaultAssignmentOf(key) == defaults) {
            return key;
        }
    }
    return std::nullopt;
}

std::span<const Assignment> KeyboardDefaultAssignments()
{
    static constexpr auto kDefaults = [] {
        std::array<Assignment, logicalkey::kCount> defaults{};
        for (size_t key = 0; key < defaults.size(); ++key) {
            defaults[key] = DefaultAssignmentOf(key);
        }
        return defaults;
    }();
    return kDefaults;
}

std::vector<KeyEntry> MakeDefaultKeyList()
{
    std::vector<KeyEntry> list;
    list.reserve(logicalkey::kCount);
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const Assignment defaults = DefaultAssignmentOf(key);
        list.push_back(MakeKeyEntry(static_cast<uint16_t>(key), defaults, defaults));
    }
    return list;
}

}  // namespace dw

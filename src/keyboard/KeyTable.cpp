/*
 * Finds the index of a key table row by its assignment code, by a captured scan code, or by a name
 * a user types. Each search returns the first matching row, or nothing.
 */
#include "keyboard/KeyTable.h"

#include <cwctype>

#include "platform/TextCase.h"

namespace dw {

std::optional<size_t> FindKeyRowByCode(const Assignment& code)
{
    for (size_t i = 0; i < kKeyTable.size(); ++i) {
        if (kKeyTable[i].code == code) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<size_t> FindKeyRowByScanCode(uint8_t scanCode, bool extended)
{
    // For example, scan code 0x1D with the extended flag becomes 0x11D, which is the RCtrl row 4.
    const uint16_t wanted =
        static_cast<uint16_t>(scanCode | (extended ? keytable::kExtendedScanFlag : 0));
    // A non-extended 0 equals kNoScanCode. Rejecting it keeps a key press from matching a row that
    // has no scan code.
    if (wanted == keytable::kNoScanCode) {
        return std::nullopt;
    }
    for (size_t i = 0; i < keytable::kScanCodeRowCount; ++i) {
        if (kKeyTable[i].scanCode == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace dw

namespace dw {

namespace {

constexpr std::wstring_view kNamePrefix = L"keyboard_key_";

}  // namespace

std::optional<size_t> FindKeyRowByName(std::wstring_view name)
{
    if (name.empty())
        return std::nullopt;
    for (size_t i = 0; i < kKeyTable.size(); ++i) {
        std::wstring_view key = kKeyTable[i].nameKey;
        if (EqualsIgnoringCase(key, name))
            return i;
        // "page up" matches "keyboard_key_Page Up" once the prefix is cut. A name key without the
        // prefix, such as "wed_stop", matches only in whole.
        if (key.substr(0, kNamePrefix.size()) == kNamePrefix &&
            EqualsIgnoringCase(key.substr(kNamePrefix.size()), name))
            return i;
    }
    return std::nullopt;
}

}  // namespace dw

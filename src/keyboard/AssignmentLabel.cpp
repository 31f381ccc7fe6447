/*
 * Turns a key assignment into display text in two steps. DescribeAssignment picks, by function
 * type, a lookup in the key table or in a vocabulary table. It returns a list of language keys, a
 * macro index, fixed text or nothing. ResolveLabel then looks up each language key and joins the
 * parts, or picks the macro's name from the caller's list. AssignmentDisplayName runs both steps
 * in one call.
 */
#include "keyboard/AssignmentLabel.h"

#include <optional>

#include "keyboard/FunctionTypes.h"
#include "keyboard/KeyTable.h"
#include "keyboard/VocabularyTables.h"

namespace dw {
namespace {

// A label whose text comes from these language keys, joined in this order.
AssignmentLabel NameKeys(std::vector<std::wstring_view> keys)
{
    return AssignmentLabel{LabelKind::kNameKeys, std::move(keys), 0};
}

AssignmentLabel FromRow(const std::optional<VocabularyRow>& row)
{
    // No matching row gives the empty label, which resolves to no text.
    return row ? NameKeys({row->nameKey}) : AssignmentLabel{};
}

AssignmentLabel FromTable(std::span<const VocabularyRow> table, const Assignment& a,
                          VocabularyMatch match)
{
    return FromRow(FindVocabularyRow(table, a, match));
}

// The key-table row of a keyboard key with these two value bytes. Only keyboard-key rows take
// part: a consumer or special row with the same value bytes is a different function, and a
// bare modifier combination must not read as, say, "game mode".
std::optional<size_t> FindKeyboardRow(uint8_t value1, uint8_t value2)
{
    // This is a linear search in table order, and the first keyboard-key row with both bytes equal
    // is returned.
    for (size_t i = 0; i < kKeyTable.size(); ++i) {
        const Assignment& code = kKeyTable[i].code;
        if (fn::IsKeyboardKey(code.type) && code.value1 == value1 && code.value2 == value2) {
            return i;
        }
    }
    return std::nullopt;
}

AssignmentLabel DescribeKeyboardKey(const Assignment& a)
{
    // An exact row comes first, so a value pair the table lists as one key is named by that row
    // instead of being split into modifiers.
    if (const auto row = FindKeyboardRow(a.value1, a.value2)) {
        return NameKeys({kKeyTable[*row].nameKey});
    }
    // Both bytes zero means no key is assigned.
    if (a.value1 == 0 && a.value2 == 0) {
        return NameKeys({vocabulary::kNothingKey});
    }
    std::vector<std::wstring_view> parts;
    // value1 is read as a modifier bit mask: each modifier row whose bit is set adds its name, in
    // the table's row order.
    for (size_t i = keytable::kFirstModifierRow;
         i < keytable::kFirstModifierRow + keytable::kModifierRowCount; ++i) {
        if ((a.value1 & kKeyTable[i].code.value1) != 0) {
            parts.push_back(kKeyTable[i].nameKey);
        }
    }
    if (a.value2 != 0) {
        // The key byte is looked up with value1 zero, because the modifiers are already in the
        // part list.
        const auto key = FindKeyboardRow(0, a.value2);
        if (!key) {
            // A usage the key table does not know: better no label than a modifier list that
            // hides the key.
            return {};
        }
        parts.push_back(kKeyTable[*key].nameKey);
    }
    // The assignment is rebuilt with type fn::kKeyboardKey, so it matches shortcut rows of that
    // type whatever keyboard-key type it came with. A matching named shortcut replaces the whole
    // part list.
    const Assignment asKeyboardKey{fn::kKeyboardKey, a.value1, a.value2};
    if (const auto shortcut = FindVocabularyRow(kCombinationShortcutTable, asKeyboardKey,
                                                VocabularyMatch::kTypeValue1Value2)) {
        return NameKeys({shortcut->nameKey});
    }
    // If no modifier bit matched and value2 is zero, parts is empty and the label resolves to
    // empty text.
    return NameKeys(std::move(parts));
}

AssignmentLabel DescribeSpecial(const Assignment& a)
{
    // Special-table rows match on type and value1 only; a miss falls back to the key-table row
    // that FindKeyRowByCode finds for the code.
    if (const auto row = FindVocabularyRow(kSpecialTable, a, VocabularyMatch::kTypeValue1)) {
        return NameKeys({row->nameKey});
    }
    if (const auto row = FindKeyRowByCode(a)) {
        return NameKeys({kKeyTable[*row].nameKey});
    }
    return {};
}

}  // namespace

AssignmentLabel DescribeAssignment(const Assignment& a)
{
    if (fn::IsKeyboardKey(a.type)) {
        return DescribeKeyboardKey(a);
    }
    // Stored-only types get no label at all, unlike unknown types, which fall through to the fixed
    // text below.
    if (fn::IsStoredOnly(a.type)) {
        return {};
    }
    switch (a.type) {
        case fn::kMouseButton:
            return FromTable(kMouseButtonTable, a, VocabularyMatch::kTypeValue1);
        case fn::kPointerMove:
            // Only the direction bit decides the label; the size of the move plays no part.
            return NameKeys({(a.value2 & mouse::kMoveRightBit) != 0 ? vocabulary::kMoveRightKey
                                                                    : vocabulary::kMoveLeftKey});
        case fn::kWheel:
            return NameKeys({(a.value2 & mouse::kWheelDownBit) != 0 ? vocabulary::kWheelDownKey
                                                                    : vocabulary::kWheelUpKey});
        case fn::kDpi:
            return FromTable(kDpiTable, a, VocabularyMatch::kTypeValue1);
        case fn::kFireKey:
            return NameKeys({vocabulary::kFireKeyKey});
        case fn::kDpiShift:
        case fn::kShowWindow:
            return FromTable(kSpecialTable, a, VocabularyMatch::kType);
        case fn::kBuiltInShortcut:
            return FromTable(kBuiltInShortcutTable, a, VocabularyMatch::kTypeValue1Value2);
        case fn::kConsumer:
            return FromTable(kMediaTable, a, VocabularyMatch::kTypeValue1Value2);
        case fn::kSystem:
            return FromTable(kSystemTable, a, VocabularyMatch::kTypeValue1Value2);
        case fn::kMacro:
        case fn::kMacroRepeat:
            // Only the macro index is kept, and the name is chosen at resolve time from the list
            // the caller passes.
            return AssignmentLabel{LabelKind::kMacroName, {}, a.value1};
        case fn::kGunKey:
            // A recoil preset key is named after its preset; "off" would misstate what it does.
            if (const auto row =
                    FindVocabularyRow(kGunPresetTable, a, VocabularyMatch::kTypeValue1)) {
                return NameKeys({row->nameKey});
            }
            // A gun key with no preset row falls through to the fixed text.
            break;
        case fn::kSpecial:
        case fn::kOnboardMacro:
            return DescribeSpecial(a);
        default:
            break;
    }
    // Unknown types and gun keys with no preset row end here and resolve to kOffLabel.
    return AssignmentLabel{LabelKind::kFixedText, {}, 0};
}

std::wstring ResolveLabel(const AssignmentLabel& label, const LanguageLookup& lookup,
                          std::span<const std::wstring> macroNames)
{
    switch (label.kind) {
        case LabelKind::kNone:
            return {};
        case LabelKind::kFixedText:
            return std::wstring(kOffLabel);
        case LabelKind::kMacroName:
            // An index past the end of the macro list gives empty text.
            return label.macroIndex < macroNames.size() ? macroNames[label.macroIndex]
                                                        : std::wstring();
        case LabelKind::kNameKeys:
            break;
    }
    std::wstring text;
    for (size_t i = 0; i < label.nameKeys.size(); ++i) {
        // With no lookup function every part comes back empty, so the label resolves to nothing.
        const std::wstring part = lookup ? lookup(label.nameKeys[i]) : std::wstring();
        // One missing translation drops the whole label instead of showing a partial combination.
        if (part.empty()) {
            return {};
        }
        if (i != 0) {
            text += kLabelJoiner;
        }
        text += part;
    }
    return text;
}

std::wstring AssignmentDisplayName(const Assignment& a, const LanguageLookup& lookup,
                                   std::span<const std::wstring> macroNames)
{
    return ResolveLabel(DescribeAssignment(a), lookup, macroNames);
}

}  // namespace dw

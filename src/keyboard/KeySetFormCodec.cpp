/*
 * Converts between a key's 3-byte assignment and the fields of the key-setting form. FormOfEntry
 * chooses a category from the function type and fills the row or value fields, finding codes in
 * the vocabulary tables. AssignmentOfForm does the reverse and returns nothing when a row or macro
 * choice is out of range. ApplyCapturedKey lets a captured scan code set the form's modifier check
 * or its key. The form holds less than the bytes: a modifier byte becomes one check written back
 * as its left-hand bit, so right Shift 0x20 reads as the Shift check and writes 0x02.
 */
#include "keyboard/KeySetFormCodec.h"

#include "keyboard/FunctionTypes.h"
#include "keyboard/KeyTable.h"

namespace dw {

namespace {

// Modifier check -> the left-hand modifier bit it stands for.
constexpr std::array<uint8_t, keyset::kModifierCount> kModifierBits = {
    0, modifier::kLCtrl, modifier::kLShift, modifier::kLAlt, modifier::kLWin};

// The check a modifier byte shows: Ctrl, Shift, Alt, Win in that order, left or right hand.
int ModifierCheckOf(uint8_t bits)
{
    // Right-hand bits sit four above the left ones (left Ctrl 0x01, right Ctrl 0x10), so one test
    // covers both hands. When several are set the first check wins: Ctrl+Shift 0x03 shows Ctrl.
    for (int check = keyset::kCtrl; check <= keyset::kWin; ++check) {
        const uint8_t left = kModifierBits[static_cast<size_t>(check)];
        if ((bits & (left | left << 4)) != 0)
            return check;
    }
    return keyset::kNoModifier;
}

int RowOf(std::span<const VocabularyRow> rows, const Assignment& a)
{
    // All three bytes must match, and the first matching row wins; a code not in the table gives
    // kNoRow.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].code == a)
            return static_cast<int>(i);
    return keyset::kNoRow;
}

std::optional<Assignment> CodeOfRow(std::span<const VocabularyRow> rows, int row)
{
    // Negative rows and rows past the table give no code.
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return std::nullopt;
    return rows[static_cast<size_t>(row)].code;
}

uint8_t Low8(int value)
{
    // Keeps only the low 8 bits, so 300 becomes 44.
    return static_cast<uint8_t>(value & 0xFF);
}

KeySetMotion MotionOf(const Assignment& a, bool wheel)
{
    KeySetMotion motion;
    // Value 1 packs delay in the high nibble and speed in the low one: 0x35 gives delay 3 and
    // speed 5.
    motion.delay = a.value1 >> 4;
    motion.speed = a.value1 & 0x0F;
    motion.direction = (a.value2 & mouse::kMoveRightBit) != 0 ? 1 : 0;
    const int count = a.value2 & mouse::kMoveCountMask;
    // A wheel turning down holds its count as a negative number.
    motion.count = wheel && motion.direction == 1 ? 128 - count : count;
    return motion;
}

uint8_t DelaySpeedByte(const KeySetMotion& motion)
{
    // Speed is masked to 4 bits; a delay above 15 spills past the byte and is cut by Low8.
    return Low8(motion.delay * 16 + (motion.speed & 0x0F));
}

}  // namespace

KeySetChoices KeySetChoiceRows()
{
    return {kMouseButtonTable, kDpiTable,       kMediaTable,
            kSystemTable,      kGunPresetTable, kCombinationShortcutTable};
}

std::wstring_view OrdinaryKeyNameKey(uint8_t usage)
{
    if (usage == 0)
        return {};
    // Only the ordinary-key rows are searched, so consumer and modifier rows never name a usage.
    for (size_t row = keytable::kFirstOrdinaryRow; row < keytable::kFirstConsumerRow; ++row)
        if (kKeyTable[row].code.value2 == usage)
            return kKeyTable[row].nameKey;
    return {};
}

KeySetForm FormOfEntry(const KeyEntry& entry)
{
    KeySetForm form;
    // An entry still at its default shows the default category with no other fields set.
    if (entry.IsUnchanged())
        return form;  // the default category
    const Assignment& a = entry.current;
    switch (a.type) {
        case fn::kMouseButton:
            form.category = keyset::kMouseButton;
            form.mouseButtonRow = RowOf(kMouseButtonTable, a);
            break;
        case fn::kPointerMove:
            form.category = keyset::kPointerMove;
            form.pointerMove = MotionOf(a, false);
            break;
        case fn::kWheel:
            form.category = keyset::kWheel;
            form.wheel = MotionOf(a, true);
            break;
        case fn::kDpi:
            form.category = keyset::kDpi;
            form.dpiRow = RowOf(kDpiTable, a);
            break;
        case fn::kFireKey:
            form.category = keyset::kFireKey;
            form.fireInterval = a.value1;
            form.fireCount = a.value2;
            break;
        case fn::kKeyboardKey:
        case fn::kKeyboardKeyAlt: {
            // A Ctrl shortcut has a row of its own; right Ctrl alone, or with a key that is no
            // shortcut, is an ordinary key with the Ctrl check.
            const Assignment shortcut{fn::kKeyboardKey, a.value1, a.value2};
            // The shortcut table is compared with the type set to kKeyboardKey, so the alternate
            // type 0x00 matches too. Only value 1 exactly equal to right Ctrl qualifies.
            if (a.value1 == modifier::kRCtrl && RowOf(kCombinationShortcutTable, shortcut) >= 0) {
                form.category = keyset::kCombination;
                form.combinationRow = RowOf(kCombinationShortcutTable, shortcut);
                break;
            }
            form.category = keyset::kKeyboardKey;
            form.modifier = ModifierCheckOf(a.value1);
            // A usage with no ordinary row gets an empty name, though the usage itself is kept.
            form.keyNameKey = std::wstring(OrdinaryKeyNameKey(a.value2));
            form.keyUsage = a.value2;
            break;
        }
        case fn::kConsumer:
            form.category = keyset::kMedia;
            form.mediaRow = RowOf(kMediaTable, a);
            break;
        case fn::kSystem:
            form.category = keyset::kSystem;
            form.systemRow = RowOf(kSystemTable, a);
            break;
        case fn::kMacro:
            form.category = keyset::kMacro;
            // The macro number is taken as stored, with no translation.
            form.macroRow = a.value1;
            form.endMode = a.value2;
            break;
        case fn::kMacroRepeat:
            form.category = keyset::kMacro;
            form.macroRow = a.value1;
            form.endMode = keyset::kRepeatEndMode;
            form.repeatCount = a.value2;
            break;
        case fn::kGunKey:
            form.category = keyset::kGunKey;
            form.gunPreset = a.value1;
            break;
        default:
            form.category = keyset::kNoCategory;
            break;
    }
    return form;
}

std::optional<Assignment> AssignmentOfForm(const KeySetForm& form, const KeyEntry& entry,
                                           size_t macroCount)
{
    switch (form.category) {
        case keyset::kDefault:
            // The default category writes the entry's default assignment back.
            return entry.defaults;
        case keyset::kMouseButton:
            return CodeOfRow(kMouseButtonTable, form.mouseButtonRow);
        case keyset::kPointerMove: {
            const KeySetMotion& m = form.pointerMove;
            // The count keeps 7 bits, so 130 becomes 2; bit 7 carries the direction.
            const uint8_t count = static_cast<uint8_t>(m.count & mouse::kMoveCountMask);
            return Assignment{fn::kPointerMove, DelaySpeedByte(m),
                              static_cast<uint8_t>(count | (m.direction == 1 ? 0x80 : 0))};
        }
        case keyset::kWheel: {
            const KeySetMotion& m = form.wheel;
            // Down 3 is written as 253 (0xFD); an upward count keeps its low 7 bits.
            const uint8_t count =
                m.direction == 1 ? Low8(256 - m.count) : static_cast<uint8_t>(m.count & 0x7F);
            return Assignment{fn::kWheel, DelaySpeedByte(m), count};
        }
        case keyset::kDpi:
            return CodeOfRow(kDpiTable, form.dpiRow);
        case keyset::kFireKey:
            return Assignment{fn::kFireKey, Low8(form.fireInterval), Low8(form.fireCount)};
        case keyset::kKeyboardKey: {
            // A check outside the table falls back to index 0, so no modifier bit is written.
            const size_t check = form.modifier >= 0 && form.modifier < keyset::kModifierCount
                                     ? static_cast<size_t>(form.modifier)
                                     : 0;
            // Without a key name the usage is written as 0, so a usage FormOfEntry could not name
            // does not survive the round trip.
            const uint8_t usage = form.keyNameKey.empty() ? 0 : Low8(form.keyUsage);
            return Assignment{fn::kKeyboardKey, kModifierBits[check], usage};
        }
        case keyset::kMedia:
            return CodeOfRow(kMediaTable, form.mediaRow);
        case keyset::kSystem:
            return CodeOfRow(kSystemTable, form.systemRow);
        case keyset::kMacro:
            // The macro must still be in the list; otherwise no assignment is made.
            if (form.macroRow < 0 || static_cast<size_t>(form.macroRow) >= macroCount)
                return std::nullopt;
            // The repeat end mode uses kMacroRepeat with the repeat count in value 2; any other
            // end mode must be below kRepeatEndMode.
            if (form.endMode == keyset::kRepeatEndMode)
                return Assignment{fn::kMacroRepeat, Low8(form.macroRow), Low8(form.repeatCount)};
            if (form.endMode < 0 || form.endMode >= keyset::kRepeatEndMode)
                return std::nullopt;
            return Assignment{fn::kMacro, Low8(form.macroRow), Low8(form.endMode)};
        case keyset::kGunKey:
            // Value 2 is always zero for this type.
            return Assignment{fn::kGunKey, Low8(form.gunPreset), 0};
        case keyset::kCombination:
            return CodeOfRow(kCombinationShortcutTable, form.combinationRow);
        default:
            return std::nullopt;
    }
}

bool ApplyCapturedKey(KeySetForm& form, uint8_t scanCode, bool extended)
{
    // An unknown scan code leaves the form untouched and returns false.
    const std::optional<size_t> row = FindKeyRowByScanCode(scanCode, extended);
    if (!row)
        return false;
    const KeyTableRow& key = kKeyTable[*row];
    // A row below the end of the modifier block changes only the modifier check, taken from the
    // row's value 1; the chosen key stays.
    if (*row < keytable::kFirstModifierRow + keytable::kModifierRowCount) {
        form.modifier = ModifierCheckOf(key.code.value1);
        return true;
    }
    // Any other key replaces the name and usage but keeps the check, so capturing Shift and then A
    // gives Shift+A.
    form.keyNameKey = std::wstring(key.nameKey);
    form.keyUsage = key.code.value2;
    return true;
}

}  // namespace dw

/*
 * Parses the command-line words for a key assignment and for a logical key into the keyboard
 * model's values. ParseKeyAssignment splits off the kind before the first colon and dispatches on
 * it. Raw bytes and macros are read with Number, key: goes through KeyCombination, and media,
 * system, mouse and combo look up a row of their vocabulary table through TableRow. Every name
 * match goes through NamesRow, which compares folded text against a row's name key, that key
 * without its keyboard_key_ prefix, and the English text the english callback gives.
 */
#include "KeyAssignmentText.h"

#include <charconv>
#include <cwctype>
#include <span>
#include <vector>

#include "keyboard/FunctionTypes.h"
#include "keyboard/KeyTable.h"
#include "keyboard/LogicalKeys.h"
#include "keyboard/VocabularyTables.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"

namespace dw::ctl {

namespace {

constexpr std::wstring_view kKeyNamePrefix = L"keyboard_key_";

// Lower case without spaces: "Caps Lock", "capslock" and "CapsLock" are one name.
std::wstring Folded(std::wstring_view text)
{
    std::wstring folded;
    for (wchar_t c : text)
        if (c != L' ')
            folded.push_back(FoldAscii(c));
    return folded;
}

// True when wanted, folded, equals the name key, the name key without "keyboard_key_", or, when
// english is set, the English text of the key; an empty or all-space word matches nothing.
bool NamesRow(std::wstring_view wanted, std::wstring_view nameKey, const TextOf& english)
{
    const std::wstring folded = Folded(wanted);
    if (folded.empty())
        return false;
    if (folded == Folded(nameKey))
        return true;
    if (nameKey.substr(0, kKeyNamePrefix.size()) == kKeyNamePrefix &&
        folded == Folded(nameKey.substr(kKeyNamePrefix.size())))
        return true;
    return english && folded == Folded(english(nameKey));
}

// The first matching row wins, so the table's order decides between rows that share a name.
std::optional<size_t> KeyRowNamed(std::wstring_view name, const TextOf& english)
{
    for (size_t row = 0; row < kKeyTable.size(); ++row)
        if (NamesRow(name, kKeyTable[row].nameKey, english))
            return row;
    return std::nullopt;
}

// Reads the whole word as decimal or, with a 0x prefix and at least one digit after it, as hex;
// leftover characters, a sign or a value above max give nothing. "0x1F" with max 0xFF gives 31,
// while "0x" alone is read as decimal and fails.
std::optional<unsigned> Number(std::string_view word, unsigned max)
{
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value > max)
        return std::nullopt;
    return value;
}

// Splits at every separator and keeps empty parts: "a::b" gives "a", "", "b", and "" gives one
// empty part, so the result is never empty.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

struct Modifier {
    std::wstring_view name;
    uint8_t bit;
};
constexpr Modifier kModifiers[] = {{L"ctrl", modifier::kLCtrl},
                                   {L"shift", modifier::kLShift},
                                   {L"alt", modifier::kLAlt},
                                   {L"win", modifier::kLWin}};

std::optional<Assignment> KeyCombination(std::string_view text, const TextOf& english,
                                         std::string& error)
{
    // Every part before the last '+' must be a modifier and the last part is the key.
    // "ctrl+shift+A" ORs the Ctrl and Shift bits into value1 of A's row, and repeating a modifier
    // changes nothing.
    const std::vector<std::string_view> parts = Split(text, '+');
    uint8_t modifiers = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::wstring folded = Folded(platform::Utf8ToWide(std::string(parts[i])));
        bool known = false;
        for (const Modifier& m : kModifiers)
            if (folded == m.name) {
                modifiers |= m.bit;
                known = true;
            }
        if (!known) {
            error = "Unknown modifier " + std::string(parts[i]) + "; use Ctrl, Shift, Alt or Win.";
            return std::nullopt;
        }
    }
    const std::optional<size_t> row =
        KeyRowNamed(platform::Utf8ToWide(std::string(parts.back())), english);
    // Rows from kFirstConsumerRow on are refused here, so key: only takes the keyboard-key part of
    // the table.
    if (!row || *row >= keytable::kFirstConsumerRow) {
        error = "There is no keyboard key " + std::string(parts.back()) + " in the key table.";
        return std::nullopt;
    }
    const Assignment& code = kKeyTable[*row].code;
    return Assignment{fn::kKeyboardKey, static_cast<uint8_t>(code.value1 | modifiers), code.value2};
}

std::optional<Assignment> TableRow(std::span<const VocabularyRow> rows, std::string_view name,
                                   const TextOf& english, std::string& error)
{
    const std::wstring wanted = platform::Utf8ToWide(std::string(name));
    for (const VocabularyRow& row : rows)
        if (NamesRow(wanted, row.nameKey, english))
            return row.code;
    error = "Unknown function " + std::string(name) + "; dunwake-ctl --help lists the forms.";
    return std::nullopt;
}

}  // namespace

std::optional<KeyAssignmentChoice> ParseKeyAssignment(std::string_view text, const TextOf& english,
                                                      std::string& error)
{
    const size_t colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    std::optional<Assignment> built;
    if (text == "default")
        return KeyAssignmentChoice{true, {}};
    if (colon == std::string_view::npos) {
        // The JSON integer, decimal or 0x-hex.
        if (const std::optional<unsigned> value = Number(text, 0xFFFFFF))
            return KeyAssignmentChoice{false, *AssignmentFromJsonInt(*value)};
        error = "The assignment must be default, raw:T:V1:V2, key:NAME, media:NAME, system:NAME, "
                "mouse:NAME, combo:NAME, macro:INDEX[:END_MODE], macro-repeat:INDEX:COUNT, or "
                "its JSON integer (type x 65536 + value 1 x 256 + value 2) or 0xTTVVWW.";
        return std::nullopt;
    }
    if (kind == "raw") {
        const std::vector<std::string_view> bytes = Split(rest, ':');
        std::optional<unsigned> t, v1, v2;
        // Any count of fields other than three leaves all three empty, and the check below fails.
        if (bytes.size() == 3) {
            t = Number(bytes[0], 0xFF);
            v1 = Number(bytes[1], 0xFF);
            v2 = Number(bytes[2], 0xFF);
        }
        if (!t || !v1 || !v2) {
            error = "raw: needs three bytes T:V1:V2, each decimal or 0x-hex.";
            return std::nullopt;
        }
        built = Assignment{static_cast<uint8_t>(*t), static_cast<uint8_t>(*v1),
                           static_cast<uint8_t>(*v2)};
    } else if (kind == "key") {
        built = KeyCombination(rest, english, error);
    } else if (kind == "media") {
        built = TableRow(kMediaTable, rest, english, error);
    } else if (kind == "system") {
        built = TableRow(kSystemTable, rest, english, error);
    } else if (kind == "mouse") {
        built = TableRow(kMouseButtonTable, rest, english, error);
    } else if (kind == "combo") {
        built = TableRow(kCombinationShortcutTable, rest, english, error);
    } else if (kind == "macro" || kind == "macro-repeat") {
        const std::vector<std::string_view> fields = Split(rest, ':');
        const bool repeat = kind == "macro-repeat";
        const std::optional<unsigned> index = Number(fields[0], 0xFF);
        // With one field, macro: gets end mode 0 ("macro:4" gives {kMacro, 4, 0}), while
        // macro-repeat: must have its COUNT; a third field fails both kinds.
        const std::optional<unsigned> second =
            fields.size() == 2
                ? Number(fields[1], repeat ? 0xFF : 3)
                : (repeat || fields.size() > 2 ? std::nullopt : std::optional<unsigned>(0));
        if (!index || !second) {
            error = repeat ? "macro-repeat: needs INDEX:COUNT (COUNT 0..255)."
                           : "macro: needs INDEX and optionally :END_MODE (0..3).";
            return std::nullopt;
        }
        built = Assignment{repeat ? fn::kMacroRepeat : fn::kMacro, static_cast<uint8_t>(*index),
                           static_cast<uint8_t>(*second)};
    } else {
        error = "Unknown assignment kind " + std::string(kind) + ".";
        return std::nullopt;
    }
    // KeyCombination and TableRow have already set error when they give nothing.
    if (!built)
        return std::nullopt;
    return KeyAssignmentChoice{false, *built};
}

std::optional<size_t> ParseLogicalKey(std::string_view text, const TextOf& english)
{
    // A number is tried first, so "5" is logical key 5, never the key named 5. Names are looked up
    // in the whole key table, consumer rows included, and then mapped through the row's default
    // code.
    if (const std::optional<unsigned> number = Number(text, logicalkey::kCount - 1))
        return *number;
    const std::optional<size_t> row = KeyRowNamed(platform::Utf8ToWide(std::string(text)), english);
    if (!row)
        return std::nullopt;
    return LogicalKeyOfDefault(kKeyTable[*row].code);
}

}  // namespace dw::ctl

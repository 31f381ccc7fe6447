/*
 * Parses one automation line into an AutomationCommand and builds the single-line answer texts.
 * ParseAutomationCommand refuses control bytes, splits the line into space-separated words and
 * dispatches on the first word. Each verb checks its word count and parses numbers through
 * ParseNumber. Arguments that may hold spaces (key names, typed text, message names, files) are
 * cut from the raw line with RestAfterWords or word offsets rather than taken from the word list.
 * Emulate subcommands go to ParseEmulate. Percent encoding lets any text travel inside one line,
 * and ParseControlReference splits a trailing "[N]" off a control name.
 */
#include "app/AutomationCommand.h"

#include <charconv>
#include <limits>
#include <vector>

namespace dw::app {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Splits at runs of spaces; empty words never appear.
std::vector<std::string_view> SplitWords(std::string_view text)
{
    // Every word is a view into the caller's text, not a copy. The "message" parser relies on this
    // to turn word positions back into offsets in the line.
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        // find returns npos for the last word, and min clamps it to the end, so the final word
        // runs to the end of the text.
        const size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        pos = end;
    }
    return words;
}

// The text after the first `count` words and the single space that follows them; nullopt when
// there are fewer words.
std::optional<std::string_view> RestAfterWords(std::string_view text, size_t count)
{
    // Skips count words and then exactly one space, so extra spaces stay in the result. "type n
    // hi" with count 2 gives " hi". "type n" gives an empty view, because the last wanted word
    // ends the line. "type" gives nullopt, because the second word is missing.
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        pos = text.find_first_not_of(' ', pos);
        if (pos == std::string_view::npos)
            return std::nullopt;
        pos = text.find(' ', pos);
        if (pos == std::string_view::npos)
            return i + 1 == count ? std::optional<std::string_view>(std::string_view{})
                                  : std::nullopt;
    }
    return text.substr(pos + 1);
}

template <class T>
std::optional<T> ParseNumber(std::string_view word)
{
    // A minus sign is only taken for signed types. For an unsigned type it stays in the word, and
    // from_chars then fails on it, so "-5" is refused rather than wrapped.
    bool negative = false;
    if (!word.empty() && word.front() == '-' && std::numeric_limits<T>::is_signed) {
        negative = true;
        word.remove_prefix(1);
    }
    int base = 10;
    // The hex prefix is removed only when a digit could follow, so "0x" alone stays base 10 and
    // fails on the 'x'. Base 16 from_chars accepts both letter cases, and "-0x10" gives -16.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    if (word.empty())
        return std::nullopt;
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
    // The whole word must be digits. "12a", "+3" and a magnitude too large for uint64_t
    // (from_chars reports out of range) all give nullopt.
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    if (!negative) {
        if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(magnitude);
    }
    // A negative value may be one larger in magnitude than max. For int, "-2147483648" is accepted
    // and "-2147483649" is refused.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1;
    if (magnitude > limit)
        return std::nullopt;
    // The magnitude is reduced by one before negating and one is subtracted afterwards, so the
    // most negative value is formed without negating a number that does not fit in int64_t.
    return static_cast<T>(-static_cast<int64_t>(magnitude - 1) - 1);
}

AutomationParseResult Fail(std::string reason)
{
    return {std::nullopt, std::move(reason)};
}

AutomationParseResult Ok(AutomationCommand command)
{
    return {std::move(command), {}};
}

AutomationParseResult ParseEmulate(const std::vector<std::string_view>& words)
{
    // words[0] is "emulate", words[1] the action and words[2] the device. The device is stored
    // before the action is known, because every action shares that position.
    if (words.size() < 3)
        return Fail("usage: emulate plug|unplug|power|notify|keys|keymap|memory|count DEVICE ...");
    AutomationCommand command;
    const std::string_view action = words[1];
    command.device = std::string(words[2]);
    if (action == "plug" || action == "unplug") {
        if (words.size() != 3)
            return Fail("usage: emulate " + std::string(action) + " DEVICE");
        command.verb =
            action == "plug" ? AutomationVerb::EmulatePlug : AutomationVerb::EmulateUnplug;
        return Ok(std::move(command));
    }
    if (action == "power") {
        if (words.size() != 4 || (words[3] != "on" && words[3] != "off"))
            return Fail("usage: emulate power DEVICE on|off");
        command.verb = AutomationVerb::EmulatePower;
        command.on = words[3] == "on";
        return Ok(std::move(command));
    }
    if (action == "notify") {
        if (words.size() != 4)
            return Fail("usage: emulate notify DEVICE CODE");
        const std::optional<uint16_t> code = ParseNumber<uint16_t>(words[3]);
        if (!code)
            return Fail("bad notification code " + std::string(words[3]));
        command.verb = AutomationVerb::EmulateNotify;
        command.code = *code;
        return Ok(std::move(command));
    }
    if (action == "keys") {
        if (words.size() != 4)
            return Fail("usage: emulate keys DEVICE COUNT");
        const std::optional<uint32_t> count = ParseNumber<uint32_t>(words[3]);
        if (!count)
            return Fail("bad key count " + std::string(words[3]));
        command.verb = AutomationVerb::EmulateKeys;
        command.count = *count;
        return Ok(std::move(command));
    }
    if (action == "keymap") {
        if (words.size() != 4)
            return Fail("usage: emulate keymap DEVICE SLOT");
        // The slot is carried in the count field; AutomationCommand has no field of its own for
        // it.
        const std::optional<uint32_t> slot = ParseNumber<uint32_t>(words[3]);
        if (!slot)
            return Fail("bad slot " + std::string(words[3]));
        command.verb = AutomationVerb::EmulateKeymap;
        command.count = *slot;
        return Ok(std::move(command));
    }
    if (action == "memory") {
        if (words.size() != 4)
            return Fail("usage: emulate memory DEVICE settings|keymap|colours|macros");
        // The region word (and the audio property below) is passed on as written; its allowed
        // names are not checked in this parser.
        command.verb = AutomationVerb::EmulateMemory;
        command.region = std::string(words[3]);
        return Ok(std::move(command));
    }
    if (action == "count") {
        if (words.size() != 4)
            return Fail("usage: emulate count DEVICE COMMAND");
        // The command byte is parsed as uint8_t, so "0x1FF" is refused here even though the code
        // field it is stored in holds 16 bits.
        const std::optional<uint8_t> code = ParseNumber<uint8_t>(words[3]);
        if (!code)
            return Fail("bad command byte " + std::string(words[3]));
        command.verb = AutomationVerb::EmulateCount;
        command.code = *code;
        return Ok(std::move(command));
    }
    if (action == "audio") {
        if (words.size() != 4)
            return Fail("usage: emulate audio DEVICE PROPERTY");
        command.verb = AutomationVerb::EmulateAudio;
        command.region = std::string(words[3]);
        return Ok(std::move(command));
    }
    return Fail("unknown emulate action " + std::string(action));
}

}  // namespace

AutomationParseResult ParseAutomationCommand(std::string_view line)
{
    // The trailing '\r' is dropped before the control-byte check, so lines ending in CRLF are
    // accepted instead of being refused for byte 0x0D.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and 0x7F are refused. Bytes from 0x80 up pass, so UTF-8 names get
        // through.
        if (byte < 0x20 || byte == 0x7F)
            return Fail("control character in command (escape it as %XX in a text)");
    }
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty())
        return Fail("empty command");
    const std::string_view verb = words[0];
    AutomationCommand command;

    if (verb == "click" || verb == "get") {
        if (words.size() != 2)
            return Fail("usage: " + std::string(verb) + " NAME");
        command.verb = verb == "click" ? AutomationVerb::Click : AutomationVerb::Get;
        command.name = std::string(words[1]);
        return Ok(std::move(command));
    }
    if (verb == "select") {
        if (words.size() != 3)
            return Fail("usage: select NAME INDEX");
        const std::optional<int> index = ParseNumber<int>(words[2]);
        // Negative indexes are refused after parsing. "-0" still passes, as index 0.
        if (!index || *index < 0)
            return Fail("bad index " + std::string(words[2]));
        command.verb = AutomationVerb::Select;
        command.name = std::string(words[1]);
        command.index = *index;
        return Ok(std::move(command));
    }
    if (verb == "key") {
        // At least three words are required, so a name always exists. RestAfterWords(line, 2)
        // cannot be empty-handed here, and value_or is only a fallback.
        if (words.size() < 3 || (words[1] != "down" && words[1] != "up"))
            return Fail("usage: key down|up NAME");
        command.verb = words[1] == "down" ? AutomationVerb::KeyDown : AutomationVerb::KeyUp;
        // Key names may hold spaces ("Page Up"); the name is the rest of the line.
        std::string_view name = RestAfterWords(line, 2).value_or(std::string_view{});
        // The name is trimmed at both ends only. Spaces inside are kept as typed, so "key down
        // Page  Up" gives the name "Page  Up" with two spaces.
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        command.name = std::string(name);
        return Ok(std::move(command));
    }
    if (verb == "mouse") {
        if (words.size() != 3 || (words[1] != "down" && words[1] != "up"))
            return Fail("usage: mouse down|up left|right|middle|back|forward");
        command.verb = words[1] == "down" ? AutomationVerb::MouseDown : AutomationVerb::MouseUp;
        command.name = std::string(words[2]);
        return Ok(std::move(command));
    }
    if (verb == "dblclick") {
        if (words.size() != 2)
            return Fail("usage: dblclick NAME");
        command.verb = AutomationVerb::DoubleClick;
        command.name = std::string(words[1]);
        return Ok(std::move(command));
    }
    if (verb == "menu") {
        if (words.size() != 2)
            return Fail("usage: menu ITEM");
        command.verb = AutomationVerb::Menu;
        command.name = std::string(words[1]);
        return Ok(std::move(command));
    }
    if (verb == "set") {
        if (words.size() != 3)
            return Fail("usage: set NAME VALUE");
        const std::optional<int> value = ParseNumber<int>(words[2]);
        if (!value)
            return Fail("bad value " + std::string(words[2]));
        command.verb = AutomationVerb::Set;
        command.name = std::string(words[1]);
        command.value = *value;
        return Ok(std::move(command));
    }
    if (verb == "type") {
        if (words.size() < 2)
            return Fail("usage: type NAME TEXT");
        // With only two words the text is empty, which lets "type NAME" clear an edit. Otherwise
        // the text starts after exactly one space and keeps any further leading spaces.
        const std::optional<std::string> text =
            PercentDecode(RestAfterWords(line, 2).value_or(std::string_view{}));
        if (!text)
            return Fail("bad percent escape in text");
        command.verb = AutomationVerb::Type;
        command.name = std::string(words[1]);
        command.text = *text;
        return Ok(std::move(command));
    }
    if (verb == "message") {
        if (words.size() < 4)
            return Fail("usage: message NAME WPARAM LPARAM");
        // WPARAM is unsigned, so a negative value is refused. LPARAM is signed and may be
        // negative.
        const std::optional<uint64_t> wParam = ParseNumber<uint64_t>(words[words.size() - 2]);
        const std::optional<int64_t> lParam = ParseNumber<int64_t>(words.back());
        if (!wParam || !lParam)
            return Fail("bad message parameters");
        // The name is everything between the verb and the two numbers, spaces included.
        const size_t nameStart = static_cast<size_t>(words[1].data() - line.data());
        // The start and end positions come from the word views pointing into line. In "message A B
        // 1 2" the name runs from the start of "A" to the end of "B", giving "A B" with its inner
        // spacing kept.
        const size_t nameEnd = static_cast<size_t>(words[words.size() - 3].data() - line.data()) +
                               words[words.size() - 3].size();
        command.verb = AutomationVerb::Message;
        command.name = std::string(line.substr(nameStart, nameEnd - nameStart));
        command.wParam = *wParam;
        command.lParam = *lParam;
        return Ok(std::move(command));
    }
    if (verb == "post") {
        if (words.size() != 4)
            return Fail("usage: post NUMBER WPARAM LPARAM");
        const std::optional<uint32_t> number = ParseNumber<uint32_t>(words[1]);
        // One check covers a failed parse and both range ends. 0x03FF and 0xC000 are refused;
        // 0x0400 and 0xBFFF are accepted.
        if (!number || *number < kFirstPostableMessage || *number > kLastPostableMessage)
            return Fail("message number " + std::string(words[1]) + " is outside 0x0400..0xBFFF");
        const std::optional<uint64_t> wParam = ParseNumber<uint64_t>(words[2]);
        const std::optional<int64_t> lParam = ParseNumber<int64_t>(words[3]);
        if (!wParam || !lParam)
            return Fail("bad message parameters");
        command.verb = AutomationVerb::Post;
        command.messageNumber = *number;
        command.wParam = *wParam;
        command.lParam = *lParam;
        return Ok(std::move(command));
    }
    if (verb == "emulate")
        return ParseEmulate(words);
    if (verb == "screenshot") {
        // The file is the rest of the line after one space, taken literally: spaces are kept and
        // '%' is not decoded. A bare "screenshot" gives an empty rest and is refused.
        const std::optional<std::string_view> file = RestAfterWords(line, 1);
        if (words.size() < 2 || !file || file->empty())
            return Fail("usage: screenshot FILE");
        command.verb = AutomationVerb::Screenshot;
        command.file = std::string(*file);
        return Ok(std::move(command));
    }
    if (verb == "answer") {
        if (words.size() != 2 || (words[1] != "ok" && words[1] != "cancel"))
            return Fail("usage: answer ok|cancel");
        command.verb = AutomationVerb::Answer;
        command.on = words[1] == "ok";
        return Ok(std::move(command));
    }
    if (verb == "dialog") {
        const std::optional<std::string_view> file = RestAfterWords(line, 1);
        if (words.size() < 2 || !file || file->empty())
            return Fail("usage: dialog FILE|cancel");
        command.verb = AutomationVerb::Dialog;
        // Only the exact rest "cancel" means cancel, and then file is left empty. Any other rest
        // is a file name.
        command.on = *file != "cancel";
        command.file = command.on ? std::string(*file) : std::string();
        return Ok(std::move(command));
    }
    if (verb == "quit") {
        if (words.size() != 1)
            return Fail("usage: quit");
        command.verb = AutomationVerb::Quit;
        return Ok(std::move(command));
    }
    return Fail("unknown command " + std::string(verb));
}

std::string PercentEncode(std::string_view text)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // These are the unreserved characters of URI percent-encoding. A space becomes "%20", and
        // the two UTF-8 bytes of "é" become "%C3%A9".
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // The high nibble is written first, then the low one, each as an upper-case digit from
            // kHexDigits.
            encoded.push_back(kHexDigits[byte >> 4]);
            encoded.push_back(kHexDigits[byte & 0x0F]);
        }
    }
    return encoded;
}

std::optional<std::string> PercentDecode(std::string_view text)
{
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Two characters must follow the '%'. "%4" at the end of the text and a lone trailing '%'
        // both give nullopt, so no partial text is returned.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Lower-case escapes are accepted even though PercentEncode writes upper case. The decoded
        // byte may be anything, line ends and NUL included.
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

std::string FormatKeyButtonState(std::string_view utf8ToolTip, bool changed, bool setMark,
                                 bool unsetMark, bool picked)
{
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    return " tooltip=" + PercentEncode(utf8ToolTip) + " changed=" + flag(changed) +
           " set=" + flag(setMark) + " unset=" + flag(unsetMark) + " picked=" + flag(picked);
}

std::string FormatGetAnswer(std::string_view utf8Text, bool visible, bool enabled, bool selected)
{
    // The text is percent-encoded so that its spaces cannot be mistaken for the separators between
    // the key=value fields.
    return "ok text=" + PercentEncode(utf8Text) + " visible=" + (visible ? "1" : "0") +
           " enabled=" + (enabled ? "1" : "0") + " selected=" + (selected ? "1" : "0");
}

std::string FormatError(std::string_view reason)
{
    std::string answer = "error ";
    // Only '\n' and '\r' are replaced, each by a space, which keeps the answer on one line. Other
    // control bytes are copied through unchanged.
    for (char c : reason)
        answer.push_back(c == '\n' || c == '\r' ? ' ' : c);
    return answer;
}

ControlReference ParseControlReference(const std::string& text)
{
    ControlReference reference{text, 0};
    // "a[0]" is the shortest form that can carry an index. A text that is shorter, or that does
    // not end in ']', is a plain name with indexGiven false.
    if (text.size() < 4 || text.back() != ']')
        return reference;
    const size_t open = text.rfind('[');
    // open == 0 refuses "[3]", which has no name. open + 2 > size - 1 refuses empty brackets such
    // as "a[]". rfind takes the last '[', so "a[1][2]" gives the name "a[1]" and the index 2.
    if (open == std::string::npos || open == 0 || open + 2 > text.size() - 1)
        return reference;
    size_t index = 0;
    const char* first = text.data() + open + 1;
    const char* last = text.data() + text.size() - 1;
    // All of the bracket content must be unsigned decimal digits that fit size_t. "row[12]" gives
    // "row" and 12, while "row[-1]", "row[x]" and an overflowing number keep the whole text as the
    // name.
    const auto [end, error] = std::from_chars(first, last, index);
    if (error != std::errc() || end != last)
        return reference;
    return {text.substr(0, open), index, true};
}

}  // namespace dw::app

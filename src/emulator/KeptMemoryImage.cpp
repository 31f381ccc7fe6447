/*
 * Converts a device's kept memory between a list of named byte regions and its line-based text
 * image. FormatKeptMemory writes a header line of magic word, version and device name, then one
 * line per region: its name, a space and two lowercase hex digits per byte. ParseKeptMemory walks
 * the text line by line, requires the first line to equal that same header, and rebuilds the
 * regions in file order. HexDigit, ParseHex and IsName are the parser's checks, and any failure
 * makes the whole parse return nothing rather than a partial list.
 */
#include "emulator/KeptMemoryImage.h"

#include <algorithm>

namespace dw::emu {

namespace {

constexpr std::string_view kMagic = "dunwake-emulator-memory";
constexpr std::string_view kVersion = "1";
// Lowercase only, because the writer emits these; HexDigit also accepts uppercase on reading.
constexpr char kDigits[] = "0123456789abcdef";

std::optional<uint8_t> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ParseHex(std::string_view hex)
{
    // Two digits make one byte, so an odd length cannot be whole bytes; an empty string passes and
    // yields a region with no bytes.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const std::optional<uint8_t> high = HexDigit(hex[i]);
        const std::optional<uint8_t> low = HexDigit(hex[i + 1]);
        if (!high || !low)
            return std::nullopt;
        // Example: "3f" gives high 3 and low 15, so 3 << 4 | 15 = 0x3F.
        bytes.push_back(static_cast<uint8_t>(*high << 4 | *low));
    }
    return bytes;
}

// Names cannot contain a space, so the first space on a line always ends the name.
bool IsName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

std::string FormatKeptMemory(std::string_view device, const KeptMemory& memory)
{
    std::string text =
        std::string(kMagic) + " " + std::string(kVersion) + " " + std::string(device) + "\n";
    for (const KeptRegion& region : memory) {
        text += region.name;
        text += ' ';
        for (uint8_t byte : region.bytes) {
            // High nibble first: byte 0xA7 becomes 'a' then '7', the order ParseHex reads back.
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0x0F];
        }
        text += '\n';
    }
    return text;
}

std::optional<KeptMemory> ParseKeptMemory(std::string_view text, std::string_view device)
{
    // Built without a line end, because each line is compared after its '\n' has been cut off.
    const std::string header =
        std::string(kMagic) + " " + std::string(kVersion) + " " + std::string(device);
    KeptMemory memory;
    bool first = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Every line ends with a line end: a last line without one was cut short.
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != header)
                return std::nullopt;
            first = false;
            continue;
        }
        // A second space falls into the hex part and makes ParseHex fail.
        const size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = line.substr(0, space);
        std::optional<std::vector<uint8_t>> bytes = ParseHex(line.substr(space + 1));
        if (!IsName(name) || !bytes)
            return std::nullopt;
        if (std::any_of(memory.begin(), memory.end(),
                        [&](const KeptRegion& region) { return region.name == name; }))
            return std::nullopt;
        memory.push_back({std::string(name), std::move(*bytes)});
    }
    // Empty text never reaches the header check, so it is rejected here instead of yielding an
    // empty memory.
    if (first)
        return std::nullopt;
    return memory;
}

}  // namespace dw::emu

/*
 * Keeps the colour picker's remembered state as one JSON document under a single root object.
 * Parsing starts from the defaults and lays over them only what it can read, so a bad entry costs
 * just its own slot. The file functions wrap the pure parse and serialise pair: reading adds a
 * size limit, and writing replaces the old file by renaming a new one over it.
 */
#include "widgets/ColorOptionInfo.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace dw {

namespace {

// Member names shared by the reader and the writer.
constexpr const char* kRoot = "coloroptioninfo";
constexpr const char* kPresets = "palletDialogcoloroption";
constexpr const char* kPresetSelected = "palletDialogcoloroption_selectitem";
constexpr const char* kCollected = "palletDialogcollectcoloroption";
constexpr const char* kCollectedSelected = "palletDialogcollectcoloroption_selectitem";
constexpr const char* kColour = "color";
constexpr const char* kUserData = "UserData";
constexpr const char* kFilledMark = "1";
// The document is a few kilobytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxDocumentBytes = 256 * 1024;

constexpr std::array<uint32_t, coloroption::kSlots> kDefaultPresets{
    0xFFFF0000, 0xFFFF8000, 0xFFFFFF00, 0xFF80FF00, 0xFF00FF00, 0xFF00FF80, 0xFF00FFFF,
    0xFF0080FF, 0xFF0000FF, 0xFF8000FF, 0xFFFF00FF, 0xFFFF0080, 0xFFFFFFFF, 0xFFC0C0C0,
    0xFF808080, 0xFF000000, 0xFFFF8080, 0xFF80FF80, 0xFF8080FF, 0xFFFFD080,
};

// An index that is not integral keeps `fallback`; an integer is clamped to 0..kSlots-1, so 25
// becomes 19 and -3 becomes 0. Clamping in the 64-bit type before narrowing keeps huge values from
// wrapping.
int ClampedIndex(const Json::Value& value, int fallback)
{
    if (!value.isIntegral())
        return fallback;
    const Json::LargestInt index = value.asLargestInt();
    return static_cast<int>(std::clamp<Json::LargestInt>(index, 0, coloroption::kSlots - 1));
}

// Nothing when the entry is not an object, has no string colour, or the string is not eight hex
// digits.
std::optional<uint32_t> ColourOf(const Json::Value& entry)
{
    if (!entry.isObject() || !entry[kColour].isString())
        return std::nullopt;
    return ParseColourText(entry[kColour].asString());
}

}  // namespace

ColorOptionInfo DefaultColorOptionInfo()
{
    ColorOptionInfo info;
    info.presets = kDefaultPresets;
    return info;
}

std::optional<uint32_t> ParseColourText(std::string_view text)
{
    // Rejecting every length but eight means the eight four-bit shifts below fill exactly 32 bits,
    // so no digit is lost. A sign, a prefix or a space then fails the digit check.
    if (text.size() != 8)
        return std::nullopt;
    uint32_t colour = 0;
    for (char c : text) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else
            return std::nullopt;
        // Each digit enters at the bottom, so "FF00FF80" builds 0xF, then 0xFF, and so on up to
        // 0xFF00FF80.
        colour = (colour << 4) | digit;
    }
    return colour;
}

std::string ColourText(uint32_t colour)
{
    // Eight digits plus the terminator. %08X pads, so 0xFF is written as "000000FF".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

ColorOptionInfo ParseColorOptionInfo(std::string_view document)
{
    ColorOptionInfo info = DefaultColorOptionInfo();
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // A syntax error, a root that is not an object or a missing root member returns the untouched
    // defaults.
    if (!reader->parse(document.data(), document.data() + document.size(), &root, &errors) ||
        !root.isObject() || !root[kRoot].isObject())
        return info;
    const Json::Value& options = root[kRoot];

    const Json::Value& presets = options[kPresets];
    // Entries past slot 19 are ignored. A shorter array leaves the later presets at their
    // defaults.
    if (presets.isArray())
        for (Json::ArrayIndex i = 0; i < presets.size() && i < coloroption::kSlots; ++i)
            if (const std::optional<uint32_t> colour = ColourOf(presets[i]))
                info.presets[i] = *colour;
    info.presetSelected = ClampedIndex(options[kPresetSelected], info.presetSelected);

    const Json::Value& collected = options[kCollected];
    if (collected.isArray())
        for (Json::ArrayIndex i = 0; i < collected.size() && i < coloroption::kSlots; ++i) {
            const Json::Value& entry = collected[i];
            const std::optional<uint32_t> colour = ColourOf(entry);
            // A slot is filled when its user data says "1" and its colour can be read.
            if (!colour || !entry[kUserData].isString())
                continue;
            std::string mark = entry[kUserData].asString();
            if (mark != kFilledMark)
                continue;
            // Any other entry leaves the slot empty, dropping even a readable colour.
            info.collected[i] = {*colour, true};
        }
    info.collectedSelected = ClampedIndex(options[kCollectedSelected], info.collectedSelected);
    return info;
}

std::string SerializeColorOptionInfo(const ColorOptionInfo& info)
{
    Json::Value options(Json::objectValue);
    Json::Value presets(Json::arrayValue);
    for (uint32_t colour : info.presets) {
        Json::Value entry;
        entry[kColour] = ColourText(colour);
        presets.append(entry);
    }
    options[kPresets] = presets;
    options[kPresetSelected] = info.presetSelected;
    Json::Value collected(Json::arrayValue);
    for (const CollectedColour& slot : info.collected) {
        Json::Value entry;
        entry[kColour] = ColourText(slot.colour);
        // An unfilled slot still carries its colour but has empty user data, so it reads back as
        // empty.
        entry[kUserData] = slot.filled ? kFilledMark : "";
        collected.append(entry);
    }
    options[kCollected] = collected;
    options[kCollectedSelected] = info.collectedSelected;
    Json::Value root;
    root[kRoot] = options;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    return Json::writeString(writer, root) + "\n";
}

ColorOptionInfo ReadColorOptionFile(const std::filesystem::path& file)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A missing file sets `error` instead of throwing. Both that case and an oversized file give
    // the defaults without reading.
    if (error || size > kMaxDocumentBytes)
        return DefaultColorOptionInfo();
    // If the stream cannot open, the text stays empty, the parse fails and the defaults come back.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseColorOptionInfo(text.str());
}

bool WriteColorOptionFile(const std::filesystem::path& file, const ColorOptionInfo& info)
{
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << SerializeColorOptionInfo(info);
        if (!out.flush())
            return false;
    }
    // A failed rename is reported through the return value.
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace dw

#pragma once

// What the colour picker remembers between openings ("color_option_info.config" in the user data
// folder): the 20 preset colours, the 20 collected colours with their filled mark, and the preset
// and collected slot last chosen. Colours are 32-bit ARGB as the buttons carry them; in the file
// each is eight upper-case hexadecimal digits.
//
// Reading never fails: a missing or damaged file, a missing entry, a colour that is not exactly
// eight hexadecimal digits, all leave the default of that entry; a remembered index is kept
// within 0..19.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dw {

namespace coloroption {
inline constexpr size_t kSlots = 20;
inline constexpr const char* kFileName = "color_option_info.config";
// The colour of an empty collected slot.
inline constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;
}  // namespace coloroption

struct CollectedColour {
    uint32_t colour = coloroption::kEmptySlot;
    bool filled = false;  // the slot button's user data "1"
    friend bool operator==(const CollectedColour&, const CollectedColour&) = default;
};

struct ColorOptionInfo {
    std::array<uint32_t, coloroption::kSlots> presets{};
    int presetSelected = 0;
    std::array<CollectedColour, coloroption::kSlots> collected{};
    int collectedSelected = 0;
    friend bool operator==(const ColorOptionInfo&, const ColorOptionInfo&) = default;
};

// The first start's presets: a hue circle in twelve steps, then white, greys, black and four
// softer tones; no collected colours.
ColorOptionInfo DefaultColorOptionInfo();

// Eight hexadecimal digits (either case) as a colour; nothing for any other text. Pure.
std::optional<uint32_t> ParseColourText(std::string_view text);
// Eight upper-case hexadecimal digits. Pure.
std::string ColourText(uint32_t colour);

// The document's text read over the defaults. Pure.
ColorOptionInfo ParseColorOptionInfo(std::string_view document);
// The document: every preset and every collected slot with its colour and user data. Pure.
std::string SerializeColorOptionInfo(const ColorOptionInfo& info);

// The file read over the defaults (a missing or unreadable file gives the defaults).
ColorOptionInfo ReadColorOptionFile(const std::filesystem::path& file);
// Writes the whole document (to a temporary file that then replaces the old one); false when
// it could not be written.
bool WriteColorOptionFile(const std::filesystem::path& file, const ColorOptionInfo& info);

}  // namespace dw

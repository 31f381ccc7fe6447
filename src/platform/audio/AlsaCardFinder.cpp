/*
 * Scans the "card<N>" folders under an asound folder and reads each one's usbid and usbbus files.
 * It keeps the lowest-numbered card whose id matches, ignoring case. FindCardByUsbId reduces that
 * card to its number. A folder that cannot be opened gives nothing.
 */
#include "platform/audio/AlsaCardFinder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace dw::audio {

namespace {

// tolower is given each byte as unsigned char, so bytes above 127 never reach it as negative
// values.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The first line of `file` without white space; empty when it cannot be read.
std::string FirstLineOf(const std::filesystem::path& file)
{
    // A missing or unreadable file leaves the stream failed and the line empty. Every white space
    // character is removed, not only the line's ends.
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    line.erase(
        std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
        line.end());
    return line;
}

}  // namespace

std::optional<UsbCard> FindUsbCard(const std::string& asoundFolder, const std::string& usbId)
{
    std::error_code error;
    std::filesystem::directory_iterator it(asoundFolder, error);
    if (error)
        return std::nullopt;
    const std::string wanted = Lower(usbId);
    std::optional<UsbCard> found;
    constexpr std::string_view kPrefix = "card";
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        int number = 0;
        const char* begin = name.data() + kPrefix.size();
        const char* end = name.data() + name.size();
        const auto [at, parseError] = std::from_chars(begin, end, number);
        // Only "card" followed by digits alone passes: "card0" gives 0, while "card", "cards" and
        // "card1x" are skipped.
        if (parseError != std::errc{} || at != end || begin == end)
            continue;
        const std::string line = FirstLineOf(entry.path() / "usbid");
        // The directory order is unspecified, so the lowest number is kept by comparison, not by
        // taking the first match. An empty usbid never matches.
        if (!line.empty() && Lower(line) == wanted && (!found || number < found->number))
            found = UsbCard{number, FirstLineOf(entry.path() / "usbbus")};
    }
    return found;
}

std::optional<int> FindCardByUsbId(const std::string& asoundFolder, const std::string& usbId)
{
    const std::optional<UsbCard> card = FindUsbCard(asoundFolder, usbId);
    return card ? std::optional(card->number) : std::nullopt;
}

}  // namespace dw::audio

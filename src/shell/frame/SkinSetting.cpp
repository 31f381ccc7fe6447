/*
 * Stores and restores the background choice in the settings section of "main.ini", and checks and
 * copies pictures the user picks. Restore reads FLAGS from the ini text and rebuilds a skin change
 * only for the image flag or the colour flag. RecordImage and RecordColour write FLAGS first, then
 * the value. FormatColour and ParseColour convert between a colour and "#AARRGGBB".
 * IsReadableImage and KeepUserPicture work on the file system: the first reads and decodes a
 * candidate picture, the second copies one into the backgrounds folder and returns the copy's
 * path.
 */
#include "shell/frame/SkinSetting.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/Utf8.h"
#include "shell/frame/CSkinFrame.h"
#include "shell/frame/IniFile.h"
#include "ui/core/IUIBackend.h"

namespace dw::skinsetting {

namespace {

namespace fs = std::filesystem;

// A picture larger than this is not a background anyone chose on purpose.
constexpr std::uintmax_t kMaxPictureBytes = 64u * 1024u * 1024u;

// Only a leading '/' counts. A relative image name is never checked for existence by Restore.
bool IsAbsolute(const std::wstring& path)
{
    return !path.empty() && path.front() == L'/';
}

}  // namespace

std::optional<SkinChangedParam> Restore(const std::string& iniText,
                                        bool (*imageExists)(const std::wstring& path))
{
    const std::string flags =
        GetIniValue(iniText, skinframe::kSettingsSection, skinframe::kFlagsKey);
    SkinChangedParam param;
    // The comparison is on text, so FLAGS must be exactly the decimal number; padded forms such as
    // " 1" or "01" fall through to nothing.
    if (flags == std::to_string(skinframe::kFlagsSkinImage)) {
        param.bgImage = platform::Utf8ToWide(
            GetIniValue(iniText, skinframe::kSettingsSection, skinframe::kImageKey));
        if (param.bgImage.empty() || (IsAbsolute(param.bgImage) && !imageExists(param.bgImage)))
            return std::nullopt;
        return param;
    }
    if (flags == std::to_string(kFlagsColour)) {
        const std::optional<ui::UIColor> colour =
            ParseColour(GetIniValue(iniText, skinframe::kSettingsSection, kColourKey));
        // A colour of 0 (#00000000) counts as unusable, so the skin's own background stays.
        if (!colour || *colour == 0)
            return std::nullopt;
        param.bkColor = *colour;
        return param;
    }
    return std::nullopt;
}

bool RecordImage(const std::string& iniPath, int flags, const std::wstring& image)
{
    // IMAGE is written only after FLAGS was written. The result is false if either write fails.
    return WriteIniValue(iniPath, skinframe::kSettingsSection, skinframe::kFlagsKey,
                         std::to_string(flags)) &&
           WriteIniValue(iniPath, skinframe::kSettingsSection, skinframe::kImageKey,
                         platform::WideToUtf8(image));
}

bool RecordColour(const std::string& iniPath, ui::UIColor colour)
{
    return WriteIniValue(iniPath, skinframe::kSettingsSection, skinframe::kFlagsKey,
                         std::to_string(kFlagsColour)) &&
           WriteIniValue(iniPath, skinframe::kSettingsSection, kColourKey, FormatColour(colour));
}

std::string FormatColour(ui::UIColor colour)
{
    char text[16];
    // %08X pads to eight uppercase digits, so 0xFF336699 becomes "#FF336699", nine characters plus
    // NUL within the 16-byte buffer.
    std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(colour));
    return text;
}

std::optional<ui::UIColor> ParseColour(const std::string& text)
{
    // Exactly '#' and eight digits are accepted; "#336699" is refused.
    if (text.size() != 9 || text[0] != '#')
        return std::nullopt;
    ui::UIColor colour = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        // Each digit shifts in four bits, either case accepted: "#ff336699" gives 0xFF336699.
        colour = (colour << 4) | static_cast<ui::UIColor>(digit);
    }
    return colour;
}

bool IsReadableImage(ui::IUIBackend& backend, const std::wstring& path)
{
    std::error_code error;
    const fs::path file(platform::WideToUtf8(path));
    const std::uintmax_t size = fs::file_size(file, error);
    // Error, empty and oversized files are refused before any byte is read, which bounds the
    // buffer below.
    if (error || size == 0 || size > kMaxPictureBytes || !fs::is_regular_file(file, error))
        return false;
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The iterators read the stream buffer directly, so the state only shows whether the file
    // opened. A file that failed to open gives false without decoding.
    return in.good() || in.eof() ? backend.DecodeImage(bytes) != nullptr : false;
}

std::wstring KeepUserPicture(const std::string& userFolder, const std::wstring& source)
{
    std::error_code error;
    const fs::path folder = fs::path(userFolder) / kBackgroundsFolder;
    // An already existing folder is not an error here.
    fs::create_directories(folder, error);
    if (error)
        return {};
    const fs::path from(platform::WideToUtf8(source));
    // The millisecond stamp gives each copy a new path ("background-<ms>" plus the source's
    // extension), so a cache keyed by path never serves the previous picture.
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const fs::path to =
        folder / ("background-" + std::to_string(stamp) + from.extension().string());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
        return {};
    // Removal runs only after the copy succeeded and keeps only the new copy. Removal errors are
    // ignored.
    for (const fs::directory_entry& old : fs::directory_iterator(folder, error))
        if (old.path() != to)
            fs::remove(old.path(), error);
    return platform::Utf8ToWide(to.string());
}

}  // namespace dw::skinsetting

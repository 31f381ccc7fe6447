#include "platform/audio/AlsaCardFinder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace dw::audio {

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<int> FindCardByUsbId(const std::string& asoundFolder, const std::string& usbId)
{
    std::error_code error;
    std::filesystem::directory_iterator it(asoundFolder, error);
    if (error)
        return std::nullopt;
    const std::string wanted = Lower(usbId);
    std::optional<int> found;
    constexpr std::string_view kPrefix = "card";
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        int number = 0;
        const char* begin = name.data() + kPrefix.size();
        const char* end = name.data() + name.size();
        const auto [at, parseError] = std::from_chars(begin, end, number);
        if (parseError != std::errc{} || at != end || begin == end)
            continue;
        std::ifstream file(entry.path() / "usbid");
        std::string line;
        if (!std::getline(file, line))
            continue;
        line.erase(std::remove_if(line.begin(), line.end(),
                                  [](unsigned char c) { return std::isspace(c); }),
                   line.end());
        if (Lower(line) == wanted && (!found || number < *found))
            found = number;
    }
    return found;
}

}  // namespace dw::audio

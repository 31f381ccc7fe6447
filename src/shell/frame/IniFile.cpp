#include "shell/frame/IniFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/folders/UserFolders.h"

namespace dw {

namespace {

// An INI file of this program is a few lines; anything much larger is not read.
constexpr std::uintmax_t kMaxIniBytes = 1024 * 1024;

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// One line of the file: its text and the line end it had ("\n", "\r\n", or nothing for a last
// line without one), so that writing the file back changes no line it does not mean to.
struct IniLine {
    std::string text;
    std::string_view end;
};

constexpr std::string_view kLf = "\n";
constexpr std::string_view kCrLf = "\r\n";

std::vector<IniLine> SplitLines(std::string_view text)
{
    std::vector<IniLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.push_back({std::string(text.substr(start)), {}});
            break;
        }
        std::string_view line = text.substr(start, newline - start);
        std::string_view end = kLf;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            end = kCrLf;
        }
        lines.push_back({std::string(line), end});
        start = newline + 1;
    }
    return lines;
}

// Gives a last line without a line end one, before a line is added after it. A carriage return
// at the end of its text stays text: "\n" alone would turn it into part of the line end.
void EndLastLine(IniLine& line, std::string_view newline)
{
    if (line.end.empty())
        line.end = !line.text.empty() && line.text.back() == '\r' ? kCrLf : newline;
}

std::string JoinLines(const std::vector<IniLine>& lines)
{
    std::string out;
    for (const IniLine& line : lines)
        out.append(line.text).append(line.end);
    return out;
}

// The section name of a "[name]" line.
bool SectionOf(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return false;
    name = Trim(line.substr(1, line.size() - 2));
    return true;
}

// The key name of a "key=value" line.
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return !key.empty() && key.front() != ';' && key.front() != '#';
}

}  // namespace

bool IsWritableIniEntry(std::string_view section, std::string_view key, std::string_view value)
{
    auto hasLineBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    auto isPadded = [](std::string_view text) { return Trim(text).size() != text.size(); };
    if (section.empty() || key.empty() || isPadded(section) || isPadded(key))
        return false;
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    return key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '#' &&
           key.front() != '[';
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value)
{
    if (!IsWritableIniEntry(section, key, value))
        return std::string(text);
    std::vector<IniLine> lines = SplitLines(text);
    // New lines end as the file's first line does.
    const std::string_view newline = !lines.empty() && lines.front().end == kCrLf ? kCrLf : kLf;
    std::string entry(key);
    entry.append("=").append(value);
    // A section may appear more than once; its key is looked for in each, as GetIniValue reads
    // it, and a new key goes to the end of the first.
    bool inSection = false;
    bool inFirstSection = false;
    std::optional<size_t> insertAt;  // one past the last non-empty line of the first section
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionOf(lines[i].text, name)) {
            inSection = SameName(name, section);
            inFirstSection = inSection && !insertAt.has_value();
            if (inFirstSection)
                insertAt = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        std::string_view lineKey;
        std::string_view lineValue;
        if (KeyOf(lines[i].text, lineKey, lineValue) && SameName(lineKey, key)) {
            lines[i].text = entry;
            return JoinLines(lines);
        }
        if (inFirstSection && !Trim(lines[i].text).empty())
            insertAt = i + 1;
    }
    if (insertAt) {
        // The line before the new one may have been the last, without a line end.
        EndLastLine(lines[*insertAt - 1], newline);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertAt),
                     IniLine{entry, newline});
    } else {
        if (!lines.empty())
            EndLastLine(lines.back(), newline);
        std::string header = "[";
        header.append(section).append("]");
        lines.push_back({std::move(header), newline});
        lines.push_back({entry, newline});
    }
    return JoinLines(lines);
}

std::string GetIniValue(std::string_view text, std::string_view section, std::string_view key)
{
    bool inSection = false;
    for (const IniLine& entry : SplitLines(text)) {
        const std::string& line = entry.text;
        std::string_view name;
        if (SectionOf(line, name)) {
            inSection = SameName(name, section);
            continue;
        }
        std::string_view lineKey;
        std::string_view lineValue;
        if (inSection && KeyOf(line, lineKey, lineValue) && SameName(lineKey, key))
            return std::string(lineValue);
    }
    return {};
}

bool WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value)
{
    namespace fs = std::filesystem;
    if (!IsWritableIniEntry(section, key, value))
        return false;
    std::error_code error;
    const fs::path file(path);
    if (file.has_parent_path() && !platform::EnsureFolder(file.parent_path().string()))
        return false;

    std::string text;
    if (fs::exists(file, error)) {
        // Something that is not a settings file of ours is left alone rather than replaced.
        if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kMaxIniBytes)
            return false;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        if (!in.good() && !in.eof())
            return false;
        text = content.str();
    }
    const std::string updated = SetIniValue(text, section, key, value);

    const fs::path temporary = fs::path(path + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << updated;
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace dw

// The files a user's skin brings besides its layouts: the language list (JSON), a language file
// (XML texts) and the skin settings INI. Each is read from the same bytes.
//
// INI properties: setting a value and reading it back gives the value (blanks around it
// trimmed, as the reader trims them); every line the write did not touch is still there, in
// order; setting the same value again changes nothing. An entry that would not read back as
// written leaves the text alone.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/frame/IniFile.h"
#include "shell/frame/LanguageList.h"
#include "ui/core/CResourceManager.h"

namespace {

std::vector<std::string> Lines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        // "\r\n" ends a line as "\n" does; a carriage return elsewhere is text.
        if (end < text.size() && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// `after` is `before` with one line replaced by `entry`, or with `entry` inserted, or with the
// section and `entry` added at the end.
bool OnlyTheEntryChanged(const std::vector<std::string>& before,
                         const std::vector<std::string>& after, const std::string& section,
                         const std::string& entry)
{
    if (after.size() == before.size()) {
        size_t differing = 0;
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i])
                differing += after[i] == entry ? 1 : 2;
        return differing <= 1;
    }
    if (after.size() == before.size() + 1) {
        size_t i = 0;
        while (i < before.size() && before[i] == after[i])
            ++i;
        if (after[i] != entry)
            return false;
        return std::equal(before.begin() + static_cast<std::ptrdiff_t>(i), before.end(),
                          after.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    return after.size() == before.size() + 2 &&
           std::equal(before.begin(), before.end(), after.begin()) &&
           after[before.size()] == "[" + section + "]" && after.back() == entry;
}

void CheckIni(FuzzedDataProvider& in)
{
    const std::string section = in.ConsumeRandomLengthString(16);
    const std::string key = in.ConsumeRandomLengthString(16);
    const std::string value = in.ConsumeRandomLengthString(32);
    const std::string text = in.ConsumeRemainingBytesAsString();

    const std::string written = dw::SetIniValue(text, section, key, value);
    if (!dw::IsWritableIniEntry(section, key, value)) {
        if (written != text)
            std::abort();
        return;
    }
    if (dw::GetIniValue(written, section, key) != Trimmed(value))
        std::abort();
    if (!OnlyTheEntryChanged(Lines(text), Lines(written), section, key + "=" + value))
        std::abort();
    if (dw::SetIniValue(written, section, key, value) != written)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The language list: any entry index the stored id picks lies inside the list.
    if (const auto list = dw::ParseLanguageListText(bytes)) {
        for (const uint32_t id : {0u, 1033u, 2052u}) {
            const int index = dw::LanguageIndexForId(list, id);
            if (index != dw::language::kDefaultIndex &&
                (index < 0 || static_cast<size_t>(index) >= list->size()))
                std::abort();
        }
    }

    // A language file: its texts replace the ones in force only when it reads.
    dw::ui::CResourceManager& resources = dw::ui::CResourceManager::GetInstance();
    if (resources.LoadLanguageText(bytes))
        (void)resources.GetText(L"software_rev_text");
    resources.Release();

    FuzzedDataProvider in(data, size);
    CheckIni(in);
    return 0;
}

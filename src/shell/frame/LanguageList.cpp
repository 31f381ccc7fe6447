/*
 * Turns the language list file into entries and maps a stored language id to a position in that
 * list. LoadLanguageList checks the file, reads it whole and hands the text to
 * ParseLanguageListText. That function bounds the size and nesting, drops a byte-order mark and
 * parses with jsoncpp, then passes the document to ParseLanguageList. Every failure gives nothing
 * rather than a partial list. LanguageIndexForId takes that optional as it is, so a failed load
 * falls back to the default index.
 */
#include "shell/frame/LanguageList.h"

#include <json/reader.h>
#include <json/value.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/Utf8.h"

namespace dw {

namespace {

// The list is a few hundred bytes; a file far larger is not a language list and is not parsed.
constexpr std::uintmax_t kMaxListBytes = 256 * 1024;
// The list nests three levels; a deeper document is refused.
constexpr int kMaxListDepth = 16;

// A missing member reads as a null value, so a missing member, like one of another type, gives an
// empty string and never drops the entry.
std::wstring TextMember(const Json::Value& element, const char* member)
{
    const Json::Value& value = element[member];
    return value.isString() ? platform::Utf8ToWide(value.asString()) : std::wstring{};
}

}  // namespace

std::optional<std::vector<LanguageEntry>> ParseLanguageList(const Json::Value& document)
{
    if (!document.isObject())
        return std::nullopt;
    const Json::Value& list = document[language::kListMember];
    if (!list.isArray())
        return std::nullopt;
    std::vector<LanguageEntry> entries;
    // Non-object elements are still pushed below, so the list always has exactly one entry per
    // array element.
    entries.reserve(list.size());
    for (const Json::Value& element : list) {
        LanguageEntry entry;
        if (element.isObject()) {
            entry.name = TextMember(element, language::kNameMember);
            entry.file = TextMember(element, language::kFileMember);
            entry.textKey = TextMember(element, language::kTextMember);
            const Json::Value& id = element[language::kIdMember];
            // A string such as "1033", or a number outside the int64 range, leaves the id at 0.
            if (id.isInt64())
                entry.id = id.asInt64();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<LanguageEntry>> ParseLanguageListText(std::string_view text)
{
    // This bound is repeated here for callers that pass text directly rather than through
    // LoadLanguageList.
    if (text.size() > kMaxListBytes)
        return std::nullopt;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["stackLimit"] = kMaxListDepth;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value document;
    std::string errors;
    // A byte-order mark is allowed before the document.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    try {
        // The error text is discarded; any parse failure only yields nothing.
        if (!reader->parse(text.data(), text.data() + text.size(), &document, &errors))
            return std::nullopt;
    } catch (const std::exception&) {
        // The reader throws, rather than failing, on a document nested beyond the depth bound.
        return std::nullopt;
    }
    return ParseLanguageList(document);
}

std::optional<std::vector<LanguageEntry>> LoadLanguageList(const std::wstring& path)
{
    namespace fs = std::filesystem;
    const fs::path file(platform::WideToUtf8(path));
    std::error_code error;
    // The error_code overloads never throw. file_size runs only for a regular file, and on failure
    // it returns the largest uintmax_t, which exceeds the bound and also gives nothing.
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > kMaxListBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    // If the stream failed to open, the text is empty and ends as nothing, since empty text either
    // fails to parse or is not an object.
    content << in.rdbuf();
    return ParseLanguageListText(content.str());
}

int LanguageIndexForId(const std::optional<std::vector<LanguageEntry>>& list,
                       std::optional<uint32_t> storedId)
{
    if (!storedId || !list)
        return language::kDefaultIndex;
    int index = language::kDefaultIndex;
    // The loop does not stop at a match, so the last match wins. For ids [1033, 2052, 1033] and a
    // stored 1033, the index is 2.
    for (size_t i = 0; i < list->size(); ++i) {
        // Widening to int64 compares every uint32 exactly. A stored 0 matches entries whose id was
        // unreadable.
        if ((*list)[i].id == static_cast<int64_t>(*storedId))
            index = static_cast<int>(i);
    }
    return index;
}

}  // namespace dw

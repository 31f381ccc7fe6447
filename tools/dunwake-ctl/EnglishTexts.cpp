/*
 * Supplies the English wording that the command-line tool prints. Language keys are looked up
 * through the shared resource manager's singleton, which must first load the skin's English file
 * through LoadEnglishTexts. Kind codes and interface roles are mapped to fixed words by a small
 * table, and values are quoted so they stay one word on a line.
 */
#include "EnglishTexts.h"

#include "platform/Utf8.h"
#include "ui/core/CResourceManager.h"

namespace dw::ctl {

namespace {

constexpr const wchar_t* kEnglishFile = L"skin/lan_en.xml";

struct KindRow {
    int kind;
    std::string_view text;
};
// The device-kind codes of the supported-interface table.
constexpr KindRow kKinds[] = {
    {1, "keyboard by cable"}, {9, "keyboard through its receiver"},
    {2, "mouse by cable"},    {6, "mouse through its receiver"},
    {3, "mousepad"},          {7, "headset"},
};

}  // namespace

bool LoadEnglishTexts(const std::wstring& resourceFolder)
{
    std::wstring folder = resourceFolder;
    // Adds the separator only when missing. "res" becomes "res/skin/lan_en.xml", while an empty
    // folder leaves a path relative to the working directory.
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return ui::CResourceManager::GetInstance().LoadLanguage(folder + kEnglishFile);
}

std::string EnglishText(std::wstring_view key)
{
    return platform::WideToUtf8(ui::CResourceManager::GetInstance().GetText(std::wstring(key)));
}

LanguageLookup EnglishLookup()
{
    return [](std::wstring_view key) {
        return ui::CResourceManager::GetInstance().GetText(std::wstring(key));
    };
}

std::string QuotedValue(std::string_view value)
{
    // An empty value is never plain, so it comes out as "" and still occupies a word.
    bool plain = !value.empty();
    for (char c : value)
        if (c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '\'')
            plain = false;
    if (plain)
        return std::string(value);
    std::string quoted = "\"";
    for (char c : value) {
        // Only '"' and '\' are escaped. For example, a b"c becomes "a b\"c", while tabs and single
        // quotes only force the quotes.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string_view KindText(int kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return row.text;
    return "unknown";
}

std::string_view RoleText(int role)
{
    if (role == 0)
        return "commands";
    if (role == 255)
        return "notifications";
    return "unknown";
}

}  // namespace dw::ctl

#pragma once

// The program's one case-insensitive comparison. Names it compares (controls, attributes,
// elements, message names, profile and macro names, path markers) fold ASCII letters only, so
// the result never depends on the user's locale.

#include <cstddef>
#include <string>
#include <string_view>

namespace dw {

constexpr wchar_t FoldAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}
constexpr char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::wstring FoldCase(std::wstring_view text);
std::string FoldCase(std::string_view text);

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix);

// Where `needle` first occurs in `text` ignoring case; npos when nowhere.
size_t FindIgnoringCase(std::string_view text, std::string_view needle);

}  // namespace dw

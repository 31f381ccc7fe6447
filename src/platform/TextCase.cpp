/*
 * Folds, compares, prefix-tests and searches narrow and wide text without regard to case, all
 * through FoldAscii, so only A to Z change and every other character must match exactly.
 */
#include "platform/TextCase.h"

#include <algorithm>

namespace dw {

namespace {

template <typename Char>
std::basic_string<Char> Folded(std::basic_string_view<Char> text)
{
    std::basic_string<Char> out(text);
    for (Char& c : out)
        c = FoldAscii(c);
    return out;
}

template <typename Char>
bool Equal(std::basic_string_view<Char> a, std::basic_string_view<Char> b)
{
    // The four-iterator std::equal also compares lengths, so "ab" and "ABC" are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](Char x, Char y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace

std::wstring FoldCase(std::wstring_view text)
{
    return Folded(text);
}

std::string FoldCase(std::string_view text)
{
    return Folded(text);
}

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    return Equal(a, b);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return Equal(a, b);
}

bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix)
{
    // A text shorter than the prefix fails at once.
    return text.size() >= prefix.size() && Equal(text.substr(0, prefix.size()), prefix);
}

size_t FindIgnoringCase(std::string_view text, std::string_view needle)
{
    const auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
    // An empty needle is found at 0, even in empty text, where search returns end, which equals
    // begin.
    return it == text.end() && !needle.empty() ? std::string_view::npos
                                               : static_cast<size_t>(it - text.begin());
}

}  // namespace dw

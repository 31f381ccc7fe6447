#include "ui/core/UIString.h"

#include <algorithm>

namespace dw::ui {

// Normalises path text to '/' separators with no doubled ones, and joins a folder with a relative
// name through the same normalisation.
std::wstring NormalizePath(std::wstring_view path)
{
    std::wstring out;
    out.reserve(path.size());
    for (wchar_t c : path) {
        if (c == L'\\')
            c = L'/';
        if (c == L'/' && !out.empty() && out.back() == L'/')
            continue;
        out.push_back(c);
    }
    return out;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name)
{
    std::wstring normName = NormalizePath(name);
    if (!normName.empty() && normName.front() == L'/')
        return normName;
    if (folder.empty())
        return normName;
    std::wstring out = NormalizePath(folder);
    // folder is non-empty here, so its normalised form is non-empty too and back() has a character
    // to read.
    if (out.back() != L'/')
        out.push_back(L'/');
    return out + normName;
}

}  // namespace dw::ui

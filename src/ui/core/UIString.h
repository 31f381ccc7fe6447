#pragma once

// Text helpers of the window library: path normalisation. Names compare with
// dw::EqualsIgnoringCase (platform/TextCase.h).
// Layout and language files are UTF-8 and texts in memory are wide; the conversion between the
// two is platform::Utf8ToWide and platform::WideToUtf8 (platform/Utf8.h).

#include <string>
#include <string_view>

namespace dw::ui {

// Turns '\' into '/' and collapses doubled separators, so names written for the skin's
// original platform ("XML\\Main.xml") resolve here.
std::wstring NormalizePath(std::wstring_view path);
// Joins a folder and a relative name; an absolute name is returned unchanged.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

}  // namespace dw::ui

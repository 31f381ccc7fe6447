#pragma once

// The naming rules of the macro list. Names are unique within a list, compared without regard
// to case (ASCII letters fold); a name must not be blank.

#include <span>
#include <string>
#include <string_view>

namespace dw {

// "macro_" + the smallest n >= 1 for which that name is not yet in `names`.
std::wstring DefaultMacroName(std::span<const std::wstring> names);

// `base` when no name equals it; otherwise, while the name is taken, "_" + k is appended to it
// with k = 1, 2, ..., so the suffixes accumulate: base, base_1, base_1_2, ...
std::wstring UniqueMacroName(std::wstring_view base, std::span<const std::wstring> names);

// True for an empty name or one of white space only.
bool IsBlankMacroName(std::wstring_view name);

// Whether `name` equals one of `names`, ignoring case.
bool MacroNameTaken(std::wstring_view name, std::span<const std::wstring> names);

}  // namespace dw

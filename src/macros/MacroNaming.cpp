#include "macros/MacroNaming.h"

#include <algorithm>
#include <cwctype>

#include "platform/TextCase.h"

namespace dw {

bool MacroNameTaken(std::wstring_view name, std::span<const std::wstring> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::wstring& other) { return EqualsIgnoringCase(other, name); });
}

std::wstring DefaultMacroName(std::span<const std::wstring> names)
{
    // At most names.size() candidates can be taken, so this ends within names.size() + 1 tries.
    for (size_t n = 1;; ++n) {
        std::wstring candidate = L"macro_" + std::to_wstring(n);
        if (!MacroNameTaken(candidate, names))
            return candidate;
    }
}

std::wstring UniqueMacroName(std::wstring_view base, std::span<const std::wstring> names)
{
    std::wstring name(base);
    // Each clash appends the next suffix to the name as it stands, and the new name is checked
    // against all names again.
    for (size_t k = 1; MacroNameTaken(name, names); ++k)
        name += L"_" + std::to_wstring(k);
    return name;
}

bool IsBlankMacroName(std::wstring_view name)
{
    return std::all_of(name.begin(), name.end(),
                       [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; });
}

}  // namespace dw

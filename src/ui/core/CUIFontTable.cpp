/*
 * Holds per-window fonts and a per-window default, backed by process-wide ones in function-local
 * statics. Add, Remove, RemoveAll and SetDefault pick one store by their shared flag, while Has,
 * Get and GetDefault look in the window's store first and then the shared one.
 */
#include "ui/core/CUIFontTable.h"

#include <optional>

namespace dw::ui {

namespace {

// Process-wide fonts, as the window library makes them process-wide; touched on the UI thread only.
std::map<int, UIFontSpec>& SharedFonts()
{
    static std::map<int, UIFontSpec> fonts;
    return fonts;
}

std::optional<UIFontSpec>& SharedDefaultFont()
{
    static std::optional<UIFontSpec> font;
    return font;
}

}  // namespace

void CUIFontTable::Add(int id, const UIFontSpec& font, bool shared)
{
    if (shared)
        SharedFonts()[id] = font;
    else
        m_fonts[id] = font;
}

bool CUIFontTable::Remove(int id, bool shared)
{
    // Removing a font leaves the default font as it is.
    return shared ? SharedFonts().erase(id) > 0 : m_fonts.erase(id) > 0;
}

void CUIFontTable::RemoveAll(bool shared)
{
    if (shared) {
        SharedFonts().clear();
        SharedDefaultFont().reset();
    } else {
        m_fonts.clear();
        m_hasDefault = false;
    }
}

bool CUIFontTable::Has(int id) const
{
    return m_fonts.count(id) > 0 || SharedFonts().count(id) > 0;
}

UIFontSpec CUIFontTable::Get(int id) const
{
    // Negative ids skip both maps and get the default.
    if (id >= 0) {
        if (const auto it = m_fonts.find(id); it != m_fonts.end())
            return it->second;
        if (const auto it = SharedFonts().find(id); it != SharedFonts().end())
            return it->second;
    }
    return GetDefault();
}

void CUIFontTable::SetDefault(const UIFontSpec& font, bool shared)
{
    if (shared) {
        SharedDefaultFont() = font;
    } else {
        m_default = font;
        m_hasDefault = true;
    }
}

UIFontSpec CUIFontTable::GetDefault() const
{
    if (m_hasDefault)
        return m_default;
    if (SharedDefaultFont())
        return *SharedDefaultFont();
    // With no default set anywhere, a default-constructed spec is returned.
    return UIFontSpec{};
}

}  // namespace dw::ui

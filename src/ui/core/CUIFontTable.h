#pragma once

// The fonts of one window by id, and its default font. Shared fonts (and a shared default) are
// seen by every window of the process; a window's own font of the same id wins. Sizes are kept
// in 96-DPI pixels as the layouts write them; the paint manager scales what it hands out.
//
// Everything here runs on the UI thread.

#include <map>

#include "ui/core/IRenderContext.h"

namespace dw::ui {

class CUIFontTable {
public:
    void Add(int id, const UIFontSpec& font, bool shared);
    bool Remove(int id, bool shared);
    // Forgets every font of the window (or every shared one) and the matching default font.
    void RemoveAll(bool shared);
    bool Has(int id) const;
    // The font of the id; the default font for -1 or an unknown id.
    UIFontSpec Get(int id) const;
    void SetDefault(const UIFontSpec& font, bool shared);
    // The window's default font, else the shared one, else the library's.
    UIFontSpec GetDefault() const;

private:
    std::map<int, UIFontSpec> m_fonts;
    bool m_hasDefault = false;
    UIFontSpec m_default;
};

}  // namespace dw::ui

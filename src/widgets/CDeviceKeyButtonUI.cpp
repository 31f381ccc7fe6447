/*
 * A device key button. Its attribute table chains to the button's and adds the light, set and
 * unset images and two text colours. Painting layers the preview swatch and light image, then the
 * marks, over the normal button, and PaintText fits the legend with FitLegendFont. Each setter
 * returns early when the value is unchanged. The preview colour, preview alpha and changed-colour
 * setters repaint only while their effect is visible.
 */
#include "widgets/CDeviceKeyButtonUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIString.h"

namespace dw {

ui::UIFontSpec FitLegendFont(ui::ITextMetrics& metrics, const std::wstring& text,
                             ui::UIFontSpec font, int width)
{
    // The floor is three quarters of the size, but never below 8. Example: 16 gives 12, and 10
    // gives max(8, 7) = 8. A size of 6 is already below its floor of 8, so the loop never runs and
    // 6 is returned.
    const int smallest = std::max(8, font.size * 3 / 4);
    // Shrinks one point at a time until the single-line width fits or the floor is reached; at the
    // floor the font is returned even if still too wide, and PaintText's ellipsis cuts the rest.
    while (font.size > smallest &&
           metrics.MeasureText(text, font, ui::text::kSingleLine, 0).cx > width)
        --font.size;
    return font;
}

std::wstring CDeviceKeyButtonUI::GetClass() const
{
    return kClassName;
}

void* CDeviceKeyButtonUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::CButtonUI::GetInterface(name);
}

void CDeviceKeyButtonUI::DoEvent(ui::TEventUI& event)
{
    // A double click counts only when the key is enabled and the pointer is inside it; the base
    // button still receives the event either way.
    if (event.Type == ui::UIEventType::DblClick && IsEnabled() && m_rcItem.Contains(event.ptMouse))
        SendNotify(ui::notify::kDbClick);
    ui::CButtonUI::DoEvent(event);
}

namespace {

// The key's mark and light images are kept as written and drawn when the key paints.
template <std::wstring CDeviceKeyButtonUI::*Member>
ui::AttributeResult SetKeyImage(ui::CControlUI& control, std::wstring_view value)
{
    // One template serves all three image members; the cast assumes the table is only applied to
    // CDeviceKeyButtonUI controls.
    static_cast<CDeviceKeyButtonUI&>(control).*Member = std::wstring(value);
    control.Invalidate();
    return ui::AttributeResult::Ok;
}

}  // namespace

const ui::CAttributeTable& CDeviceKeyButtonUI::Attributes()
{
    // A single static table chained to the button's, so names not listed here fall through to the
    // button's attributes.
    static const ui::CAttributeTable table(
        &ui::CButtonUI::Attributes(),
        {
            {L"lightimage", SetKeyImage<&CDeviceKeyButtonUI::m_lightImage>},
            {L"keysetimage", SetKeyImage<&CDeviceKeyButtonUI::m_keySetImage>},
            {L"keyunsetimage", SetKeyImage<&CDeviceKeyButtonUI::m_keyUnsetImage>},
            // The text colour of the key's name; the "#" is optional, as the colour parser takes either form.
            {L"gmnametextcolor", ui::attr::Color<&ui::CControlUI::SetTextColor>},
            {L"changedtextcolor", ui::attr::Color<&CDeviceKeyButtonUI::SetChangedTextColour>},
        });
    return table;
}

const ui::CAttributeTable& CDeviceKeyButtonUI::GetAttributeTable() const
{
    return Attributes();
}

void CDeviceKeyButtonUI::PaintStatusImage(ui::IRenderContext& context)
{
    ui::CButtonUI::PaintStatusImage(context);
    if (m_preview) {
        // The render context cannot tint an image, so the colour is laid down as a swatch and
        // the light image (a mask-like overlay in the skin) is drawn over it.
        if (m_previewAlpha != 0)
            context.FillRect(m_rcItem, SwatchColour());
        if (!m_lightImage.empty())
            DrawImage(context, m_lightImage);
    }
    // The unset image is drawn before the set image, so the set mark lies on top when both are on.
    if (m_unsetMark && !m_keyUnsetImage.empty())
        DrawImage(context, m_keyUnsetImage);
    if (m_setMark && !m_keySetImage.empty())
        DrawImage(context, m_keySetImage);
}

void CDeviceKeyButtonUI::SetPreviewColour(uint8_t red, uint8_t green, uint8_t blue)
{
    // Example: 25, 195, 255 gives 0xFF19C3FF.
    const ui::UIColor colour =
        0xFF000000u | (ui::UIColor{red} << 16) | (ui::UIColor{green} << 8) | blue;
    if (colour == m_previewColour)
        return;
    m_previewColour = colour;
    if (m_preview)
        Invalidate();
}

void CDeviceKeyButtonUI::SetPreviewAlpha(uint8_t alpha)
{
    if (alpha == m_previewAlpha)
        return;
    m_previewAlpha = alpha;
    if (m_preview)
        Invalidate();
}

void CDeviceKeyButtonUI::SetPreview(bool on)
{
    if (on == m_preview)
        return;
    m_preview = on;
    Invalidate();
}

void CDeviceKeyButtonUI::SetSetMark(bool on)
{
    if (on == m_setMark)
        return;
    m_setMark = on;
    Invalidate();
}

void CDeviceKeyButtonUI::SetUnsetMark(bool on)
{
    if (on == m_unsetMark)
        return;
    m_unsetMark = on;
    Invalidate();
}

void CDeviceKeyButtonUI::PaintText(ui::IRenderContext& context)
{
    const std::wstring text = GetText();
    if (text.empty())
        return;
    ui::UIRect rc = m_rcItem;
    rc.Deflate(GetTextPadding());
    ui::UIFontSpec font = GetFontSpec();
    if (m_manager != nullptr)
        font = FitLegendFont(m_manager->GetTextMetrics(), text, font, rc.GetWidth());
    // The ellipsis flag is always added to the skin's text style, for a legend still too wide at
    // the smallest size.
    context.DrawText(text, rc, font, m_changed ? m_changedTextColour : StateTextColor(),
                     m_textStyle | ui::text::kEndEllipsis);
}

void CDeviceKeyButtonUI::SetChanged(bool changed)
{
    if (changed == m_changed)
        return;
    m_changed = changed;
    Invalidate();
}

void CDeviceKeyButtonUI::SetChangedTextColour(ui::UIColor colour)
{
    if (colour == m_changedTextColour)
        return;
    m_changedTextColour = colour;
    if (m_changed)
        Invalidate();
}

void CDeviceKeyButtonUI::SetSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    Invalidate();
}

ui::UIColor CDeviceKeyButtonUI::SwatchColour() const
{
    // The stored alpha byte is replaced by the preview alpha; for example 0xFF19C3FF with alpha
    // 128 gives 0x8019C3FF.
    return (m_previewColour & 0x00FFFFFFu) | (ui::UIColor{m_previewAlpha} << 24);
}

}  // namespace dw

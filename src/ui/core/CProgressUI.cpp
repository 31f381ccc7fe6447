/*
 * Draws a progress bar whose filled part grows with the value inside [min, max]. The min and max
 * setters keep min <= max by pushing the other bound along. The raw value is stored as given, and
 * a repaint is requested only when something visible changes. GetFilledRect turns the clamped
 * value into a part of the item rect. PaintStatusImage fills that part with the fore colour, the
 * stretched fore image, or a cropped slice of the fore image. The attribute table connects layout
 * names to these setters on top of the label's table.
 */
#include "ui/core/CProgressUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIImageAttribute.h"
#include "ui/core/UIString.h"

namespace dw::ui {

std::wstring CProgressUI::GetClass() const
{
    return L"ProgressUI";
}

void* CProgressUI::GetInterface(std::wstring_view name)
{
    if (name == L"Progress")
        return this;
    return CLabelUI::GetInterface(name);
}

void CProgressUI::SetHorizontal(bool horizontal)
{
    if (m_horizontal == horizontal)
        return;
    m_horizontal = horizontal;
    Invalidate();
}

void CProgressUI::SetMinValue(int min)
{
    if (m_min == min)
        return;
    m_min = min;
    // Raising min above max drags max along: min 150 with max 100 gives a 150..150 range. This
    // keeps the std::clamp in GetValue from ever seeing a low bound above the high one.
    m_max = std::max(m_max, m_min);
    Invalidate();
}

void CProgressUI::SetMaxValue(int max)
{
    if (m_max == max)
        return;
    m_max = max;
    // Mirror of SetMinValue: lowering max below min pulls min down to it.
    m_min = std::min(m_min, m_max);
    Invalidate();
}

// The value is kept as given and clamped when read, so a layout may name the value before
// the range that contains it.
void CProgressUI::SetValue(int value)
{
    if (m_value == value)
        return;
    // The clamped value is compared before and after the change, so a move outside the range costs
    // no repaint. For example, 120 to 130 with max 100 shows 100 both times.
    const int shownBefore = GetValue();
    m_value = value;
    if (GetValue() != shownBefore)
        Invalidate();
}

int CProgressUI::GetValue() const
{
    return std::clamp(m_value, m_min, m_max);
}

void CProgressUI::SetStretchForeImage(bool stretch)
{
    if (m_stretchFore == stretch)
        return;
    m_stretchFore = stretch;
    Invalidate();
}

void CProgressUI::SetForeColor(UIColor color)
{
    if (m_foreColor == color)
        return;
    m_foreColor = color;
    Invalidate();
}

UIRect CProgressUI::GetFilledRect() const
{
    UIRect rc = m_rcItem;
    // 64-bit arithmetic is used because a range such as -2e9..2e9 would overflow int, and so could
    // width times done.
    const long long span = static_cast<long long>(m_max) - m_min;
    const long long done = static_cast<long long>(GetValue()) - m_min;
    // An empty range (min equal to max) shows the bar as full.
    if (span <= 0)
        return rc;
    // A rect 200 wide with range 0..100 and value 25 gives right = left + 200*25/100 = left + 50.
    // A vertical bar fills from the bottom up instead.
    if (m_horizontal)
        rc.right = rc.left + static_cast<int>(rc.GetWidth() * done / span);
    else
        rc.top = rc.bottom - static_cast<int>(rc.GetHeight() * done / span);
    return rc;
}

void CProgressUI::PaintStatusImage(IRenderContext& context)
{
    const UIRect filled = GetFilledRect();
    if (filled.IsEmpty())
        return;
    // Without a fore image the colour fills the part, and a colour of 0 draws nothing.
    if (m_foreImage.empty()) {
        if (m_foreColor != 0)
            context.FillRect(filled, m_foreColor);
        return;
    }
    // Without a paint manager the image cannot be looked up for cropping, so it is drawn stretched
    // instead.
    if (m_stretchFore || m_manager == nullptr) {
        DrawImage(context, m_foreImage, &filled);
        return;
    }
    // Not stretched: the image keeps its scale and only the filled part of it shows.
    const auto attr = ParseImageAttribute(m_foreImage);
    if (!attr || attr->file.empty())
        return;
    const auto image = m_manager->GetImage(attr->file);
    if (!image)
        return;
    UIImageDrawParams params = attr->params;
    // An image spec without a source rect means the whole bitmap.
    if (params.source.IsEmpty())
        params.source = {0, 0, image->GetWidth(), image->GetHeight()};
    const int w = m_rcItem.GetWidth();
    const int h = m_rcItem.GetHeight();
    // The source is cropped in the same proportion as the fill. With a source 300 wide, an item
    // 200 wide and a fill of 50, right = 0 + 300*50/200 = 75.
    if (m_horizontal && w > 0)
        params.source.right = params.source.left + params.source.GetWidth() * filled.GetWidth() / w;
    else if (!m_horizontal && h > 0)
        params.source.top =
            params.source.bottom - params.source.GetHeight() * filled.GetHeight() / h;
    context.DrawImage(*image, filled, params);
}

const CAttributeTable& CProgressUI::Attributes()
{
    using attr::Bool;
    using attr::Int;
    // Built once on first use and chained to the label's table.
    static const CAttributeTable table(
        &CLabelUI::Attributes(), {
                                     {L"hor", Bool<&CProgressUI::SetHorizontal>},
                                     {L"isstretchfore", Bool<&CProgressUI::SetStretchForeImage>},
                                     {L"min", Int<&CProgressUI::SetMinValue>},
                                     {L"max", Int<&CProgressUI::SetMaxValue>},
                                     {L"value", Int<&CProgressUI::SetValue>},
                                     {L"forecolor", attr::Color<&CProgressUI::SetForeColor>},
                                 });
    return table;
}

const CAttributeTable& CProgressUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

/*
 * Implements a colour picker that keeps an HSV triple and the matching opaque ARGB colour in step.
 * A press decides which region is being dragged: the saturation/value square, the hue bar, or a
 * picture. PickAt then turns each pointer position into a new colour. Painting and picking both
 * work from GetSquareRect and GetBarRect, so the drawn markers line up with what a press picks.
 * The colour at the press is remembered so that "colorchanged" is sent only when a release or a
 * focus loss leaves a different colour. In image mode the gradients and the bar give way to the
 * picture's own pixels.
 */
#include "ui/core/controls/CColorPaletteUI.h"

#include <algorithm>

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIImageAttribute.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {

// The hue bar's stops: red, yellow, green, cyan, blue, magenta and red again.
constexpr UIColor kHueStops[] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF,
                                 0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};
// kHueStops holds seven entries; segment i blends stops i and i+1, so with six segments the last
// index read is 6.
constexpr int kHueSegments = 6;

// Maps a pixel offset within a span to 0..1 so that the first pixel gives 0 and the last gives 1.
// For example, offset 99 in length 100 gives 99/99 = 1.0, and offset 50 gives about 0.505. Offsets
// outside the span (a drag past the edge) are clamped, and a length of 0 or 1 returns 0 rather
// than dividing by zero.
double Fraction(int offset, int length)
{
    if (length <= 1)
        return 0.0;
    return std::clamp(static_cast<double>(offset) / (length - 1), 0.0, 1.0);
}

}  // namespace

std::wstring CColorPaletteUI::GetClass() const
{
    return L"ColorPaletteUI";
}

void* CColorPaletteUI::GetInterface(std::wstring_view name)
{
    if (name == L"ColorPalette")
        return this;
    return CControlUI::GetInterface(name);
}

void CColorPaletteUI::SetSelectColor(UIColor color)
{
    // Alpha is forced to opaque, so the comparison with m_color below and the notified colour
    // never carry transparency.
    color |= 0xFF000000;
    UIHsv hsv = ColorToHsv(color);
    // A colour with zero saturation or zero value gives ColorToHsv no usable hue, so the previous
    // hue is kept. Black also keeps the previous saturation, which leaves the square's gradient
    // and the markers where they were.
    if (hsv.saturation == 0.0 || hsv.value == 0.0)
        hsv.hue = m_hsv.hue;
    if (hsv.value == 0.0)
        hsv.saturation = m_hsv.saturation;
    // The HSV is stored before the equality check, so setting the same colour again can still move
    // the markers (for example a grey that adopts the current hue).
    m_hsv = hsv;
    if (color == m_color)
        return;
    m_color = color;
    // A colour set from code no longer matches the last picked pixel, so the image-mode ring is
    // hidden until the next pick.
    m_imagePick = {-1, -1};
    Invalidate();
}

// Writes both the HSV and the colour derived from it and repaints. It does not notify:
// "colorchanged" is sent from DoEvent on release.
void CColorPaletteUI::SetHsv(const UIHsv& hsv)
{
    m_hsv = hsv;
    const UIColor color = HsvToColor(hsv);
    m_color = color;
    Invalidate();
}

// m_barHeight is kept in 96-DPI units and scaled on every read, so it follows DPI changes.
int CColorPaletteUI::GetBarHeight() const
{
    return Scale(m_barHeight);
}

void CColorPaletteUI::SetBarHeight(int height)
{
    // Negative heights become 0, and a height of 0 hides the bar (GetBarRect returns an empty
    // rect).
    height = std::max(0, height);
    if (height == m_barHeight)
        return;
    m_barHeight = height;
    Invalidate();
}

void CColorPaletteUI::SetPaletteImage(const std::wstring& image)
{
    if (image == m_paletteImage)
        return;
    m_paletteImage = image;
    Invalidate();
}

UIRect CColorPaletteUI::GetSquareRect() const
{
    UIRect rc = GetPos();
    // The square gives up the bar height plus the gap only when the bar is shown. The max stops
    // the bottom from rising above the top in a short control. Example at 96 DPI: a control
    // spanning 0..200 with a bar of 12 and a gap of 8 gives a square spanning 0..180 and a bar
    // spanning 188..200.
    if (m_paletteImage.empty() && m_barHeight > 0)
        rc.bottom = std::max(rc.top, rc.bottom - GetBarHeight() - Scale(kGap));
    return rc;
}

UIRect CColorPaletteUI::GetBarRect() const
{
    if (!m_paletteImage.empty() || m_barHeight <= 0)
        return {};
    const UIRect& rc = GetPos();
    // The bar takes the bottom GetBarHeight() pixels, clamped so that it never starts above the
    // control's top.
    return {rc.left, std::max(rc.top, rc.bottom - GetBarHeight()), rc.right, rc.bottom};
}

// Uses the region chosen at the press, not the region under the pointer, so a drag that leaves the
// square or the bar keeps editing the same component, clamped at the edges.
void CColorPaletteUI::PickAt(UIPoint pt)
{
    switch (m_drag) {
        case Drag::Square: {
            const UIRect sq = GetSquareRect();
            UIHsv hsv = m_hsv;
            // Saturation runs left to right. Value is inverted, so the top row has value 1 and the
            // bottom row has value 0.
            hsv.saturation = Fraction(pt.x - sq.left, sq.GetWidth());
            hsv.value = 1.0 - Fraction(pt.y - sq.top, sq.GetHeight());
            SetHsv(hsv);
            return;
        }
        case Drag::Bar: {
            const UIRect bar = GetBarRect();
            UIHsv hsv = m_hsv;
            // The last pixel is red again; keep the hue below 360 so it stays at the right end.
            hsv.hue = std::min(359.999, Fraction(pt.x - bar.left, bar.GetWidth()) * 360.0);
            SetHsv(hsv);
            return;
        }
        case Drag::Image: {
            if (GetManager() == nullptr)
                return;
            // If the attribute string does not parse or the manager has no such image, the press
            // picks nothing.
            const auto attr = ParseImageAttribute(m_paletteImage);
            const auto image = attr ? GetManager()->GetImage(attr->file) : nullptr;
            const UIRect& rc = GetPos();
            if (!image || rc.IsEmpty())
                return;
            // The point is clamped into the control and then scaled proportionally to image
            // pixels. Example: a control 200 wide over an image 100 wide maps x 150 to ix 75.
            // Because x stays below the control width, ix stays below the image width.
            const int x = std::clamp(pt.x - rc.left, 0, rc.GetWidth() - 1);
            const int y = std::clamp(pt.y - rc.top, 0, rc.GetHeight() - 1);
            const int ix = x * image->GetWidth() / rc.GetWidth();
            const int iy = y * image->GetHeight() / rc.GetHeight();
            const UIColor pixel = image->GetPixel(ix, iy);
            if (pixel >> 24 == 0)
                return;  // transparent parts of the picture pick nothing
            // Stores the control-relative point for the ring drawn by PaintStatusImage. The colour
            // is set directly rather than through SetHsv, so hue, saturation and value all come
            // from the pixel.
            m_imagePick = {x, y};
            m_color = pixel | 0xFF000000;
            m_hsv = ColorToHsv(m_color);
            Invalidate();
            return;
        }
        case Drag::None:
            return;
    }
}

void CColorPaletteUI::DoEvent(TEventUI& event)
{
    switch (event.Type) {
        case UIEventType::ButtonDown:
        case UIEventType::DblClick:
            if (!IsEnabled())
                return;
            // The colour at the press is the baseline that ButtonUp and KillFocus compare against
            // before notifying.
            m_colorAtPress = m_color;
            // In image mode the whole control is the pick area. Otherwise the bar is tested before
            // the square, and a press in the gap between them starts no drag.
            if (!m_paletteImage.empty())
                m_drag = Drag::Image;
            else if (GetBarRect().Contains(event.ptMouse))
                m_drag = Drag::Bar;
            else if (GetSquareRect().Contains(event.ptMouse))
                m_drag = Drag::Square;
            else
                return;
            PickAt(event.ptMouse);
            return;
        case UIEventType::MouseMove:
            if (m_drag != Drag::None)
                PickAt(event.ptMouse);
            return;
        case UIEventType::ButtonUp:
            if (m_drag == Drag::None)
                return;
            // A final pick at the release point, so the notified colour matches where the button
            // was let go.
            PickAt(event.ptMouse);
            m_drag = Drag::None;
            if (m_color != m_colorAtPress)
                SendNotify(notify::kColorChanged, static_cast<WPARAM>(m_color));
            return;
        // Losing focus mid-drag ends the drag like a release, but without a final pick, and
        // notifies on the same condition.
        case UIEventType::KillFocus:
            if (m_drag != Drag::None) {
                m_drag = Drag::None;
                if (m_color != m_colorAtPress)
                    SendNotify(notify::kColorChanged, static_cast<WPARAM>(m_color));
            }
            CControlUI::DoEvent(event);
            return;
        default:
            CControlUI::DoEvent(event);
            return;
    }
}

const CAttributeTable& CColorPaletteUI::Attributes()
{
    using attr::Color;
    using attr::Int;
    // Built once on first use and chained to CControlUI's table. "barheight" and "palletheight"
    // both set the bar height; "selectcolor" and "color" both go through SetSelectColor, so they
    // do not notify.
    static const CAttributeTable table(
        &CControlUI::Attributes(),
        {
            {L"barheight", Int<&CColorPaletteUI::SetBarHeight>},
            {L"palletheight", Int<&CColorPaletteUI::SetBarHeight>},
            {L"paletteimage", attr::Text<&CColorPaletteUI::SetPaletteImage>},
            {L"selectcolor", Color<&CColorPaletteUI::SetSelectColor>},
            {L"color", Color<&CColorPaletteUI::SetSelectColor>},
        });
    return table;
}

const CAttributeTable& CColorPaletteUI::GetAttributeTable() const
{
    return Attributes();
}

void CColorPaletteUI::PaintStatusImage(IRenderContext& context)
{
    const UIRect& rc = GetPos();
    // The marker ring radius is at least 3 pixels whatever the DPI.
    const int ring = std::max(3, Scale(5));
    if (!m_paletteImage.empty()) {
        DrawImage(context, m_paletteImage);
        // m_imagePick.x is -1 until a pick in image mode, or after SetSelectColor, so no ring is
        // drawn then.
        if (m_imagePick.x >= 0) {
            const UIPoint c{rc.left + m_imagePick.x, rc.top + m_imagePick.y};
            context.DrawArc({c.x - ring, c.y - ring, c.x + ring, c.y + ring}, 0, 360, 2,
                            0xFFFFFFFF);
        }
        return;
    }

    // Saturation grows to the right from white to the pure hue; brightness falls to black.
    const UIRect sq = GetSquareRect();
    if (!sq.IsEmpty()) {
        // Clipping keeps the marker rings from spilling outside the square when the selection is
        // at an edge.
        context.PushClip(sq);
        context.FillGradient(sq, 0xFFFFFFFF, HsvToColor({m_hsv.hue, 1.0, 1.0}), false);
        // The second fill overlays transparent-to-opaque black on the white-to-hue layer, so
        // brightness falls off across the other axis.
        context.FillGradient(sq, 0x00000000, 0xFF000000, true);
        // The inverse of PickAt's mapping, with rounding. Example: saturation 0.5 in a square 101
        // wide gives x = left + 50.
        const int x = sq.left + static_cast<int>(m_hsv.saturation * (sq.GetWidth() - 1) + 0.5);
        const int y = sq.top + static_cast<int>((1.0 - m_hsv.value) * (sq.GetHeight() - 1) + 0.5);
        // A translucent dark ring one pixel larger sits under the white ring, so the marker shows
        // on both light and dark parts of the square.
        context.DrawArc({x - ring - 1, y - ring - 1, x + ring + 1, y + ring + 1}, 0, 360, 1,
                        0x80000000);
        context.DrawArc({x - ring, y - ring, x + ring, y + ring}, 0, 360, 2, 0xFFFFFFFF);
        context.PopClip();
    }

    const UIRect bar = GetBarRect();
    if (!bar.IsEmpty()) {
        // Integer splitting covers the bar without gaps. Example: width 100 gives boundaries at 0,
        // 16, 33, 50, 66, 83 and 100.
        for (int i = 0; i < kHueSegments; ++i) {
            const int left = bar.left + bar.GetWidth() * i / kHueSegments;
            const int right = bar.left + bar.GetWidth() * (i + 1) / kHueSegments;
            context.FillGradient({left, bar.top, right, bar.bottom}, kHueStops[i], kHueStops[i + 1],
                                 false);
        }
        // Uses the same width - 1 span as picking, so hue 359.999 lands on the last pixel and hue
        // 0 on the first.
        const int x = bar.left + static_cast<int>(m_hsv.hue / 360.0 * (bar.GetWidth() - 1) + 0.5);
        const int half = std::max(2, Scale(3));
        // The marker sticks out Scale(2) above and below the bar.
        const UIRect marker{x - half, bar.top - Scale(2), x + half, bar.bottom + Scale(2)};
        context.FillRoundRect(marker, Scale(2), Scale(2), 0xFFFFFFFF);
        context.DrawRect(marker, 1, 0x80000000, Scale(2), Scale(2));
    }
}

}  // namespace dw::ui

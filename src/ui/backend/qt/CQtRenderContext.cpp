/*
 * Carries out the IRenderContext drawing calls on a borrowed QPainter. Each call returns early on
 * empty rectangles, zero widths or colours with zero alpha, then wraps any change of pen, brush,
 * hints or opacity in save/restore so nothing leaks into the next call. Images are drawn whole,
 * tiled, or as nine patches through DrawPiece. PushClip and PopClip share the painter's save stack
 * with those calls, and m_clipDepth counts only the clip entries, so the destructor can unwind
 * them.
 */
#include "ui/backend/qt/CQtRenderContext.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPixmap>

#include <algorithm>

#include "ui/backend/qt/CQtImage.h"
#include "ui/backend/qt/QtConvert.h"

namespace dw::ui::qt {

namespace {

// The top byte of a UIColor is alpha: 0x00FFFFFF is skipped entirely, while 0x01000000 is still
// drawn.
bool IsInvisible(UIColor color)
{
    return (color >> 24) == 0;
}

// A border of the given width drawn inside rc: the pen runs half a width in from the edge.
QRectF InsideRect(const UIRect& rc, int width)
{
    // Example: width 3 on a 10x10 rectangle at 0,0 gives half 1.5 and a path from 1.5 to 8.5, so
    // the 3-pixel stroke covers exactly 0..10.
    const double half = width / 2.0;
    return QRectF(rc.left, rc.top, rc.GetWidth(), rc.GetHeight())
        .adjusted(half, half, -half, -half);
}

}  // namespace

CQtRenderContext::CQtRenderContext(QPainter& painter)
    : m_painter(painter)
{
    // Set once for the painter's whole life; the per-shape Antialiasing hint is instead switched
    // inside save/restore pairs.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

CQtRenderContext::~CQtRenderContext()
{
    // Pops any clips left pushed so the painter's save stack is balanced when the context goes
    // away.
    while (m_clipDepth > 0)
        PopClip();
}

void CQtRenderContext::FillRect(const UIRect& rc, UIColor color)
{
    if (rc.IsEmpty() || IsInvisible(color))
        return;
    m_painter.fillRect(ToQRect(rc), ToQColor(color));
}

void CQtRenderContext::FillRoundRect(const UIRect& rc, int radiusX, int radiusY, UIColor color)
{
    if (rc.IsEmpty() || IsInvisible(color))
        return;
    // Only when both radii are non-positive does the call fall back to a crisp plain fill; one
    // positive radius still takes the rounded path.
    if (radiusX <= 0 && radiusY <= 0) {
        FillRect(rc, color);
        return;
    }
    // Saving first means the antialiasing hint, empty pen and brush are undone by restore.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(color));
    m_painter.drawRoundedRect(QRectF(ToQRect(rc)), radiusX, radiusY);
    m_painter.restore();
}

void CQtRenderContext::FillGradient(const UIRect& rc, UIColor from, UIColor to, bool vertical)
{
    if (rc.IsEmpty())
        return;
    // The gradient line runs from the top-left corner to the bottom-left when vertical, or to the
    // top-right otherwise.
    QLinearGradient gradient(rc.left, rc.top, vertical ? rc.left : rc.right,
                             vertical ? rc.bottom : rc.top);
    gradient.setColorAt(0.0, ToQColor(from));
    gradient.setColorAt(1.0, ToQColor(to));
    m_painter.fillRect(ToQRect(rc), gradient);
}

void CQtRenderContext::DrawRect(const UIRect& rc, int width, UIColor color, int radiusX,
                                int radiusY)
{
    if (rc.IsEmpty() || width <= 0 || IsInvisible(color))
        return;
    m_painter.save();
    QPen pen(ToQColor(color));
    pen.setWidth(width);
    // Miter joins keep the corners of a plain rectangle square instead of bevelled.
    pen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    if (radiusX > 0 || radiusY > 0) {
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.drawRoundedRect(InsideRect(rc, width), radiusX, radiusY);
    } else {
        m_painter.drawRect(InsideRect(rc, width));
    }
    m_painter.restore();
}

void CQtRenderContext::DrawLine(UIPoint from, UIPoint to, int width, UIColor color)
{
    if (width <= 0 || IsInvisible(color))
        return;
    m_painter.save();
    // Horizontal and vertical lines stay unantialiased so they land on whole pixels; only diagonal
    // ones are smoothed.
    m_painter.setRenderHint(QPainter::Antialiasing, from.x != to.x && from.y != to.y);
    QPen pen(ToQColor(color));
    pen.setWidth(width);
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    m_painter.restore();
}

void CQtRenderContext::FillEllipse(const UIRect& rc, UIColor color)
{
    if (rc.IsEmpty() || IsInvisible(color))
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToQColor(color));
    m_painter.drawEllipse(QRectF(ToQRect(rc)));
    m_painter.restore();
}

void CQtRenderContext::DrawArc(const UIRect& rc, double startDegrees, double spanDegrees, int width,
                               UIColor color)
{
    if (rc.IsEmpty() || width <= 0 || IsInvisible(color))
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(ToQColor(color));
    pen.setWidth(width);
    // Flat caps end the stroke exactly at the start and end angles rather than extending past
    // them.
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    // QPainter counts arcs in sixteenths of a degree, with the same origin and direction.
    m_painter.drawArc(InsideRect(rc, width), static_cast<int>(startDegrees * 16),
                      static_cast<int>(spanDegrees * 16));
    m_painter.restore();
}

void CQtRenderContext::DrawPiece(const QImage& image, const QRect& dest, const QRect& source,
                                 bool xtiled, bool ytiled)
{
    // Either rectangle being empty means nothing to copy or nowhere to put it.
    if (dest.isEmpty() || source.isEmpty())
        return;
    if (!xtiled && !ytiled) {
        m_painter.drawImage(QRectF(dest), image, QRectF(source));
        return;
    }
    // A tiled piece keeps its size along the tiled axis and stretches along the other.
    const int tileWidth = xtiled ? source.width() : dest.width();
    const int tileHeight = ytiled ? source.height() : dest.height();
    // Example: a 10x20 source into a 100x50 dest with only xtiled set gives a 10x50 tile, repeated
    // ten times across.
    const QPixmap tile = QPixmap::fromImage(image.copy(source).scaled(tileWidth, tileHeight));
    m_painter.drawTiledPixmap(dest, tile);
}

void CQtRenderContext::DrawImage(const UIImage& image, const UIRect& dest,
                                 const UIImageDrawParams& params)
{
    // Images made by another backend fail the cast and are silently not drawn; a fade of 0 also
    // draws nothing.
    const auto* qtImage = dynamic_cast<const CQtImage*>(&image);
    if (qtImage == nullptr || dest.IsEmpty() || params.fade == 0)
        return;
    const QImage& img = qtImage->GetQImage();
    // An empty source means the whole image; otherwise it is cut to the image bounds, and a source
    // entirely outside the image leaves nothing to draw.
    const QRect source =
        params.source.IsEmpty() ? img.rect() : ToQRect(params.source).intersected(img.rect());
    if (source.isEmpty())
        return;
    const QRect target = ToQRect(dest);

    m_painter.save();
    // Fade scales the opacity already set, so a fade of 128 inside an opacity of 1.0 gives about
    // 0.5.
    if (params.fade != 255)
        m_painter.setOpacity(m_painter.opacity() * params.fade / 255.0);

    const UIRect& c = params.corners;
    // With no positive corner the image is one piece, stretched or tiled over the destination.
    if (c.left <= 0 && c.top <= 0 && c.right <= 0 && c.bottom <= 0) {
        DrawPiece(img, target, source, params.xtiled, params.ytiled);
        m_painter.restore();
        return;
    }
    // Nine patches: the corners keep their size, the edges stretch along one axis, the middle
    // along both. Corners larger than the image or the destination are cut down to fit.
    const int left = std::clamp(c.left, 0, std::min(source.width(), target.width()));
    // Right and bottom get what left and top leave. Example: left 10, right 10, source width 15
    // gives left 10 and right 5.
    const int right = std::clamp(c.right, 0, std::min(source.width(), target.width()) - left);
    const int top = std::clamp(c.top, 0, std::min(source.height(), target.height()));
    const int bottom = std::clamp(c.bottom, 0, std::min(source.height(), target.height()) - top);
    // Four grid lines per axis split source and destination into three bands each; the corner
    // bands have the same size in both, so corners are copied unscaled.
    const int sx[4] = {source.left(), source.left() + left, source.left() + source.width() - right,
                       source.left() + source.width()};
    const int sy[4] = {source.top(), source.top() + top, source.top() + source.height() - bottom,
                       source.top() + source.height()};
    const int dx[4] = {target.left(), target.left() + left, target.left() + target.width() - right,
                       target.left() + target.width()};
    const int dy[4] = {target.top(), target.top() + top, target.top() + target.height() - bottom,
                       target.top() + target.height()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool middle = row == 1 && col == 1;
            // A hole leaves the middle cell undrawn, for frames around other content.
            if (middle && params.hole)
                continue;
            const QRect d(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            const QRect s(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            // Tiling applies only to the middle cell; edges always stretch along their long axis.
            DrawPiece(img, d, s, middle && params.xtiled, middle && params.ytiled);
        }
    }
    m_painter.restore();
}

// Centre wins over right, and vertical centre over bottom; with none set the text sits top-left.
int CQtRenderContext::ToQtTextFlags(UINT style)
{
    int flags = 0;
    if ((style & text::kCenter) != 0)
        flags |= Qt::AlignHCenter;
    else if ((style & text::kRight) != 0)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if ((style & text::kVCenter) != 0)
        flags |= Qt::AlignVCenter;
    else if ((style & text::kBottom) != 0)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    // Single-line style overrides word break, matching how DrawText and CQtTextMetrics treat the
    // pair.
    if ((style & text::kWordBreak) != 0 && (style & text::kSingleLine) == 0)
        flags |= Qt::TextWordWrap;
    return flags;
}

void CQtRenderContext::DrawText(const std::wstring& text, const UIRect& rc, const UIFontSpec& font,
                                UIColor color, UINT style)
{
    if (text.empty() || rc.IsEmpty() || IsInvisible(color))
        return;
    const QFont qfont = ToQFont(font);
    QString qtext = ToQString(text);
    const bool singleLine = (style & text::kSingleLine) != 0;
    // Newlines become spaces so single-line text really draws on one line.
    if (singleLine)
        qtext.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Elision is done here because Qt's drawText does not elide; it is skipped when word wrap
    // applies, since wrapped text has no single line to cut.
    if ((style & text::kEndEllipsis) != 0 && (singleLine || (style & text::kWordBreak) == 0))
        qtext = QFontMetrics(qfont).elidedText(qtext, Qt::ElideRight, rc.GetWidth());
    m_painter.save();
    // Clipping to rc keeps glyphs that overflow the rectangle from spilling onto neighbours.
    m_painter.setClipRect(ToQRect(rc), Qt::IntersectClip);
    m_painter.setFont(qfont);
    m_painter.setPen(ToQColor(color));
    m_painter.drawText(ToQRect(rc), ToQtTextFlags(style), qtext);
    m_painter.restore();
}

void CQtRenderContext::PushClip(const UIRect& rc)
{
    m_painter.save();
    // Each push takes its own save so PopClip's restore removes exactly this clip, intersected
    // with the ones before.
    ++m_clipDepth;
    m_painter.setClipRect(ToQRect(rc), Qt::IntersectClip);
}

void CQtRenderContext::PopClip()
{
    // Unmatched pops are ignored rather than restoring a save that belongs to someone else.
    if (m_clipDepth == 0)
        return;
    --m_clipDepth;
    m_painter.restore();
}

}  // namespace dw::ui::qt

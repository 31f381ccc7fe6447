/*
 * Measures text with QFontMetrics, using the same single-line, word-break and font rules as
 * CQtRenderContext so the measured size matches what gets drawn. Unwrapped text is measured line
 * by line; wrapped text goes through Qt's own bounding-rectangle layout.
 */
#include "ui/backend/qt/CQtTextMetrics.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

#include "ui/backend/qt/QtConvert.h"

namespace dw::ui::qt {

UISize CQtTextMetrics::MeasureText(const std::wstring& text, const UIFontSpec& font, UINT style,
                                   int maxWidth)
{
    const QFontMetrics metrics(ToQFont(font));
    const QString qtext = ToQString(text);
    // Wrapping needs a positive maxWidth; without one the text is measured as unwrapped lines.
    const bool wrap =
        (style & text::kWordBreak) != 0 && (style & text::kSingleLine) == 0 && maxWidth > 0;
    if (!wrap) {
        QString plain = qtext;
        if ((style & text::kSingleLine) != 0)
            plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QStringList lines = plain.split(QLatin1Char('\n'));
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        // Example: three lines give one full height plus two line spacings; an empty string still
        // measures one line high.
        const int height =
            metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing();
        return {width, height};
    }
    // The 1<<20 height lets the wrapped layout grow downward without being cut off.
    const QRect bounds = metrics.boundingRect(
        QRect(0, 0, maxWidth, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, qtext);
    // At least one line high, so empty wrapped text still reserves a row.
    return {bounds.width(), std::max(bounds.height(), metrics.height())};
}

int CQtTextMetrics::LineHeight(const UIFontSpec& font)
{
    return QFontMetrics(ToQFont(font)).height();
}

}  // namespace dw::ui::qt

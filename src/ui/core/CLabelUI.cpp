/*
 * A label that can size itself to its text. Its setters and text changes call NeedParentUpdate
 * only when a value really changed and auto-sizing is on, which makes the parent lay out again and
 * call EstimateSize. EstimateSize measures the text through the paint manager's text metrics. Its
 * attribute table extends the control's table with the two auto-size flags.
 */
#include "ui/core/CLabelUI.h"

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIString.h"

namespace dw::ui {

std::wstring CLabelUI::GetClass() const
{
    return L"LabelUI";
}

void* CLabelUI::GetInterface(std::wstring_view name)
{
    if (name == L"Label")
        return this;
    return CControlUI::GetInterface(name);
}

void CLabelUI::SetAutoCalcWidth(bool autoCalc)
{
    if (m_autoCalcWidth == autoCalc)
        return;
    m_autoCalcWidth = autoCalc;
    NeedParentUpdate();
}

void CLabelUI::SetAutoCalcHeight(bool autoCalc)
{
    if (m_autoCalcHeight == autoCalc)
        return;
    m_autoCalcHeight = autoCalc;
    NeedParentUpdate();
}

void CLabelUI::SetText(const std::wstring& text)
{
    // Returning early on equal text also avoids a needless relayout.
    if (m_text == text)
        return;
    CControlUI::SetText(text);
    if (m_autoCalcWidth || m_autoCalcHeight)
        NeedParentUpdate();
}

void CLabelUI::ReloadText()
{
    CControlUI::ReloadText();
    if (m_resourceText && (m_autoCalcWidth || m_autoCalcHeight))
        NeedParentUpdate();
}

UISize CLabelUI::EstimateSize(UISize available)
{
    UISize size = CControlUI::EstimateSize(available);
    // Without a manager there are no text metrics, so the base estimate stands.
    if ((!m_autoCalcWidth && !m_autoCalcHeight) || m_manager == nullptr)
        return size;
    const UIRect pad = GetTextPadding();
    const std::wstring text = GetText();
    ITextMetrics& metrics = m_manager->GetTextMetrics();
    const UIFontSpec font = GetFontSpec();
    if (m_autoCalcWidth) {
        // Measured on a single line with no width limit (0).
        const UISize measured = metrics.MeasureText(text, font, text::kSingleLine, 0);
        size.cx = measured.cx + pad.left + pad.right;
    }
    if (m_autoCalcHeight) {
        // Wraps at the width just set, or at the available width when there is none. For example,
        // available 200 with padding 4 and 4 wraps at 192; std::max keeps the limit at least 1
        // when padding eats all the width.
        const int width = (size.cx > 0 ? size.cx : available.cx) - pad.left - pad.right;
        const UISize measured =
            metrics.MeasureText(text, font, text::kWordBreak, std::max(width, 1));
        size.cy = measured.cy + pad.top + pad.bottom;
    }
    return size;
}

const CAttributeTable& CLabelUI::Attributes()
{
    // Built once; the base table is chained by pointer, so control attributes still apply to
    // labels.
    static const CAttributeTable table(
        &CControlUI::Attributes(),
        {
            {L"autocalcwidth", attr::Bool<&CLabelUI::SetAutoCalcWidth>},
            {L"autocalcheight", attr::Bool<&CLabelUI::SetAutoCalcHeight>},
        });
    return table;
}

const CAttributeTable& CLabelUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

/*
 * A button with a hand image and a delete mark in a square at its top-right corner. DoEvent tracks
 * whether the pointer is over the mark for the hot image. It takes presses and releases that start
 * on the mark away from the base button, so they send the delete notification instead of a click.
 * PaintStatusImage draws the hand image and the mark over the normal button.
 */
#include "widgets/CHandImgButtonUI.h"

#include "ui/core/TEventUI.h"
#include "ui/core/UIMessages.h"

namespace dw {

namespace {

template <std::wstring CHandImgButtonUI::*Member>
ui::AttributeResult SetImage(ui::CControlUI& control, std::wstring_view value)
{
    static_cast<CHandImgButtonUI&>(control).*Member = std::wstring(value);
    control.Invalidate();
    return ui::AttributeResult::Ok;
}

}  // namespace

std::wstring CHandImgButtonUI::GetClass() const
{
    return kClassName;
}

void* CHandImgButtonUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::CButtonUI::GetInterface(name);
}

const ui::CAttributeTable& CHandImgButtonUI::Attributes()
{
    static const ui::CAttributeTable table(
        &ui::CButtonUI::Attributes(),
        {
            {L"handimage", SetImage<&CHandImgButtonUI::m_handImage>},
            {L"deletenormalimage", SetImage<&CHandImgButtonUI::m_deleteNormalImage>},
            {L"deletehotimage", SetImage<&CHandImgButtonUI::m_deleteHotImage>},
        });
    return table;
}

const ui::CAttributeTable& CHandImgButtonUI::GetAttributeTable() const
{
    return Attributes();
}

ui::UIRect CHandImgButtonUI::DeleteRect() const
{
    // Example: a button 60 high gives a side of 20, so the mark spans right − 20 to right and top
    // to top + 20. A height below 3 gives an empty mark.
    const int side = (m_rcItem.bottom - m_rcItem.top) / 3;
    return {m_rcItem.right - side, m_rcItem.top, m_rcItem.right, m_rcItem.top + side};
}

void CHandImgButtonUI::DoEvent(ui::TEventUI& event)
{
    switch (event.Type) {
        case ui::UIEventType::MouseMove: {
            const bool hot = DeleteRect().Contains(event.ptMouse);
            // Repaints only when the hover state flips, not on every move.
            if (hot != m_deleteHot) {
                m_deleteHot = hot;
                Invalidate();
            }
            break;
        }
        case ui::UIEventType::MouseLeave:
            if (m_deleteHot) {
                m_deleteHot = false;
                Invalidate();
            }
            break;
        case ui::UIEventType::ButtonDown:
            // A press on the mark returns before the base button sees it, so no ordinary click can
            // follow from it.
            m_pressedOnDelete = IsEnabled() && DeleteRect().Contains(event.ptMouse);
            if (m_pressedOnDelete)
                return;
            break;
        case ui::UIEventType::ButtonUp:
            // The release after such a press is always taken away from the base button; the delete
            // notification is sent only if the pointer is still inside the mark.
            if (m_pressedOnDelete) {
                m_pressedOnDelete = false;
                if (DeleteRect().Contains(event.ptMouse))
                    SendNotify(notify::kClickHandDelete);
                return;
            }
            break;
        default:
            break;
    }
    ui::CButtonUI::DoEvent(event);
}

void CHandImgButtonUI::PaintStatusImage(ui::IRenderContext& context)
{
    ui::CButtonUI::PaintStatusImage(context);
    if (!m_handImage.empty())
        DrawImage(context, m_handImage);
    // The hot image is used only while hovering and only if one was given; otherwise the normal
    // image, and no mark at all if that is empty too.
    const std::wstring& mark =
        m_deleteHot && !m_deleteHotImage.empty() ? m_deleteHotImage : m_deleteNormalImage;
    if (!mark.empty()) {
        const ui::UIRect rect = DeleteRect();
        DrawImage(context, mark, &rect);
    }
}

}  // namespace dw

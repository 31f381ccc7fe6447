/*
 * Gives the settings list elements a hover frame and a context-menu notification; the "menu"
 * attribute switches the notification on through an attribute table chained to the base element's
 * table.
 */
#include "shell/settings/CFramedListItemUI.h"

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIMessages.h"
#include "ui/core/controls/IListOwnerUI.h"
#include "ui/core/controls/TListInfoUI.h"

namespace dw {

void CFramedListItemUI::DoEvent(ui::TEventUI& event)
{
    // Only with the menu attribute on: the pointer position goes out in wParam and lParam, and the
    // base class never sees the event.
    if (event.Type == ui::UIEventType::ContextMenu && m_contextMenu) {
        SendNotify(ui::notify::kMenu, static_cast<ui::WPARAM>(event.ptMouse.x),
                   static_cast<ui::LPARAM>(event.ptMouse.y));
        return;
    }
    CListContainerElementUI::DoEvent(event);
}

void CFramedListItemUI::PaintBorder(ui::IRenderContext& context)
{
    CListContainerElementUI::PaintBorder(context);
    // The base border is painted first; the frame is added only for a hot, enabled element that
    // wants it and has an owner.
    if (!IsHot() || !IsEnabled() || !WantsHoverFrame() || GetOwner() == nullptr)
        return;
    const ui::TListInfoUI* info = GetOwner()->GetListInfo();
    // A line colour whose top eight bits are zero draws no frame.
    if (info == nullptr || info->lineColor >> 24 == 0)
        return;
    context.DrawRect(GetPos(), 1, info->lineColor);
}

const ui::CAttributeTable& CFramedListItemUI::Attributes()
{
    // Built once on first use; chaining to the base table keeps every inherited attribute settable
    // alongside "menu".
    static const ui::CAttributeTable table(
        &ui::CListContainerElementUI::Attributes(),
        {
            {L"menu", ui::attr::Bool<&CFramedListItemUI::SetContextMenuUsed>},
        });
    return table;
}

const ui::CAttributeTable& CFramedListItemUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw

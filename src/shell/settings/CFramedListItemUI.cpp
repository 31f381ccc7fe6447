#include "shell/settings/CFramedListItemUI.h"

#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIMessages.h"
#include "ui/core/controls/IListOwnerUI.h"
#include "ui/core/controls/TListInfoUI.h"

namespace dw {

void CFramedListItemUI::DoEvent(ui::TEventUI& event)
{
    if (event.Type == ui::UIEventType::ContextMenu && m_contextMenu) {
        SendNotify(ui::notify::kMenu, static_cast<ui::WPARAM>(event.ptMouse.x), static_cast<ui::LPARAM>(event.ptMouse.y));
        return;
    }
    CListContainerElementUI::DoEvent(event);
}

void CFramedListItemUI::PaintBorder(ui::IRenderContext& context)
{
    CListContainerElementUI::PaintBorder(context);
    if (!IsHot() || !IsEnabled() || !WantsHoverFrame() || GetOwner() == nullptr)
        return;
    const ui::TListInfoUI* info = GetOwner()->GetListInfo();
    if (info == nullptr || info->lineColor >> 24 == 0)
        return;
    context.DrawRect(GetPos(), 1, info->lineColor);
}

ui::AttributeResult CFramedListItemUI::SetAttribute(std::wstring_view name, std::wstring_view value)
{
    if (name == L"menu") {
        const std::optional<bool> used = ui::ParseBool(value);
        if (!used)
            return ui::AttributeResult::Malformed;
        m_contextMenu = *used;
        return ui::AttributeResult::Ok;
    }
    return CListContainerElementUI::SetAttribute(name, value);
}

}  // namespace dw

/*
 * Implements the combo edit list element. DoInit swaps its children for a built layout and caches
 * three named parts. DoEvent handles Return, Ctrl-press on a selected element and timers itself
 * and hands every other event to CFramedListItemUI. The attribute table extends the base table so
 * three image attributes are accepted and dropped.
 */
#include "shell/settings/CComboEditContainerElementUI.h"

#include "platform/DebugOutput.h"
#include "ui/core/CAttributeTable.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIMessages.h"
#include "ui/core/controls/IListOwnerUI.h"

namespace dw {

std::wstring CComboEditContainerElementUI::GetClass() const
{
    return kClassName;
}

void* CComboEditContainerElementUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return CFramedListItemUI::GetInterface(name);
}

void CComboEditContainerElementUI::DoInit()
{
    ui::CPaintManagerUI* manager = GetManager();
    // Without a paint manager no layout can be built, and the element keeps its children.
    if (manager == nullptr)
        return;
    ui::CDialogBuilder builder;
    ui::CControlUI* content = builder.Create(kLayout, {}, nullptr, manager);
    // On a build failure the old children stay and the three cached parts remain null.
    if (content == nullptr) {
        DebugOutput(std::wstring(L"combo edit element: the layout ") + kLayout +
                    L" could not be built");
        return;
    }
    // Clearing first leaves the built layout as the only child.
    RemoveAll();
    Add(content);
    // Each lookup may return null if the layout lacks that name.
    m_firstText = manager->FindSubControlByName(this, kFirstText);
    m_secondText = manager->FindSubControlByName(this, kSecondText);
    m_delayEdit = manager->FindSubControlByName(this, kDelayEdit);
}

void CComboEditContainerElementUI::DoEvent(ui::TEventUI& event)
{
    switch (event.Type) {
        case ui::UIEventType::KeyDown:
            if (event.chKey == ui::VK_RETURN && IsEnabled()) {
                Activate();
                SendNotify(ui::notify::kReturn);
                return;
            }
            break;
        case ui::UIEventType::ButtonDown:
            // Only a Ctrl-press on an enabled, selected element is handled here. Every other press
            // goes to the base class.
            if (IsEnabled() && (event.wKeyState & ui::UIKEYSTATE_CONTROL) != 0 && IsSelected()) {
                Select(false);
                Invalidate();
                return;
            }
            break;
        case ui::UIEventType::Timer:
            // Timers are raised as notifications and never reach the base class.
            SendNotify(ui::notify::kTimer, event.wParam, event.lParam);
            return;
        default:
            break;
    }
    CFramedListItemUI::DoEvent(event);
}

const ui::CAttributeTable& CComboEditContainerElementUI::Attributes()
{
    // The element draws no state images: its content is its look, so these are taken and ignored.
    const auto ignored = [](ui::CControlUI&, std::wstring_view) { return ui::AttributeResult::Ok; };
    // Built once and chained to the base table, so every other attribute still reaches
    // CFramedListItemUI.
    static const ui::CAttributeTable table(&CFramedListItemUI::Attributes(),
                                           {
                                               {L"normalimage", ignored},
                                               {L"hotimage", ignored},
                                               {L"selectedimage", ignored},
                                           });
    return table;
}

const ui::CAttributeTable& CComboEditContainerElementUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw

/*
 * Implements an option button whose membership in a named group is kept in the paint manager's
 * option groups, synced by the destructor, SetManager and SetGroup. Selected sets the state bit,
 * unselects the other members of the group, repaints and may raise "selectchanged". Painting uses
 * the selected images and colours only while the option is selected and enabled, and falls back to
 * the button's otherwise. The attribute table chains to the button's, so button attributes still
 * apply.
 */
#include "ui/core/COptionUI.h"

#include "ui/core/AttributeSetters.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/UIAttributeParse.h"
#include "ui/core/UIImageAttribute.h"
#include "ui/core/UIString.h"

namespace dw::ui {

COptionUI::~COptionUI()
{
    // Leaves the group so the manager's list keeps no pointer to a deleted control.
    if (m_manager != nullptr && !m_group.empty())
        m_manager->RemoveOptionGroup(m_group, this);
}

std::wstring COptionUI::GetClass() const
{
    return L"OptionUI";
}

void* COptionUI::GetInterface(std::wstring_view name)
{
    if (name == L"Option")
        return this;
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    // The old manager's group is left before the base call replaces m_manager; on the same manager
    // AddOptionGroup refuses the duplicate, so membership stays single.
    if (m_manager != nullptr && m_manager != manager && !m_group.empty())
        m_manager->RemoveOptionGroup(m_group, this);
    CButtonUI::SetManager(manager, parent, init);
    if (manager != nullptr && !m_group.empty()) {
        manager->AddOptionGroup(m_group, this);
        // Selected in the layout before the group was known: the group keeps one selection.
        if (m_selected) {
            if (const auto* group = manager->GetOptionGroup(m_group)) {
                for (CControlUI* other : *group) {
                    // GetInterface(L"Option") yields null for controls that are not options, so
                    // they are skipped.
                    auto* option = static_cast<COptionUI*>(other->GetInterface(L"Option"));
                    if (option != nullptr && option != this && option->IsSelected())
                        option->Selected(false, false);
                }
            }
        }
    }
}

void COptionUI::SetGroup(const std::wstring& group)
{
    if (m_group == group)
        return;
    // The option leaves its old group before joining the new one; an empty name means no group.
    if (m_manager != nullptr && !m_group.empty())
        m_manager->RemoveOptionGroup(m_group, this);
    m_group = group;
    if (m_manager != nullptr && !m_group.empty())
        m_manager->AddOptionGroup(m_group, this);
}

void COptionUI::Selected(bool selected, bool triggerEvent)
{
    // This early return ends the recursion: other members that are already unselected return here
    // at once, and unselecting one does not walk the group again.
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (selected)
        m_buttonState |= UISTATE_SELECTED;
    else
        m_buttonState &= ~UISTATE_SELECTED;
    // Unselect the rest of the group first, so that the group is consistent when this
    // option's notification arrives.
    if (selected && m_manager != nullptr && !m_group.empty()) {
        if (const auto* group = m_manager->GetOptionGroup(m_group)) {
            const std::vector<CControlUI*> members = *group;  // handlers may change the group
            for (CControlUI* other : members) {
                auto* option = static_cast<COptionUI*>(other->GetInterface(L"Option"));
                if (option != nullptr && option != this)
                    option->Selected(false, triggerEvent);
            }
        }
    }
    // Repaints before notifying, so a handler sees the new state already invalidated.
    Invalidate();
    if (triggerEvent)
        SendNotify(notify::kSelectChanged, selected ? 1 : 0);
}

bool COptionUI::Activate()
{
    // When the button refuses activation, the selection is left as it was and false is returned.
    if (!CButtonUI::Activate())
        return false;
    // In a group, clicking the selected option calls Selected(true), which returns at its first
    // check, so nothing changes and no notification is raised.
    if (!m_group.empty())
        Selected(true);
    else
        Selected(!m_selected);
    return true;
}

void COptionUI::SetEnabled(bool enabled)
{
    CButtonUI::SetEnabled(enabled);
    // Re-applies the selected bit so it survives whatever the base call does to m_buttonState.
    if (m_selected)
        m_buttonState |= UISTATE_SELECTED;
}

const std::wstring& COptionUI::StateImage() const
{
    // A disabled option shows the button's ordinary state images even when selected.
    if (m_selected && IsEnabled()) {
        // The hot selected image takes precedence, then the plain selected image, then the
        // button's choice.
        if ((m_buttonState & UISTATE_HOT) != 0 && !m_selectedHotImage.empty())
            return m_selectedHotImage;
        if (!m_selectedImage.empty())
            return m_selectedImage;
    }
    return CButtonUI::StateImage();
}

UIColor COptionUI::StateBkColor() const
{
    // A colour of 0 counts as unset and falls back to the button's colour.
    if (m_selected && IsEnabled() && m_selectedBkColor != 0)
        return m_selectedBkColor;
    return CButtonUI::StateBkColor();
}

UIColor COptionUI::StateTextColor() const
{
    if (m_selected && IsEnabled() && m_selectedTextColor != 0)
        return m_selectedTextColor;
    return CButtonUI::StateTextColor();
}

void COptionUI::PaintStatusImage(IRenderContext& context)
{
    // The fore image is drawn over the state image; without one, or when not selected, the button
    // paints as usual.
    if (!m_selected || m_selectedForeImage.empty()) {
        CButtonUI::PaintStatusImage(context);
        return;
    }
    const std::wstring& image = StateImage();
    if (!image.empty())
        DrawImage(context, image);
    DrawImage(context, m_selectedForeImage);
}

// Generated setters repaint only on a real change, so setting the same value twice costs nothing.
#define DW_OPTION_SETTER(Name, member, Type)                                                       \
    void COptionUI::Name(Type value)                                                               \
    {                                                                                              \
        if (member == value)                                                                       \
            return;                                                                                \
        member = value;                                                                            \
        Invalidate();                                                                              \
    }

DW_OPTION_SETTER(SetSelectedImage, m_selectedImage, const std::wstring&)
DW_OPTION_SETTER(SetSelectedHotImage, m_selectedHotImage, const std::wstring&)
DW_OPTION_SETTER(SetSelectedForeImage, m_selectedForeImage, const std::wstring&)
DW_OPTION_SETTER(SetSelectedTextColor, m_selectedTextColor, UIColor)
DW_OPTION_SETTER(SetSelectedBkColor, m_selectedBkColor, UIColor)

#undef DW_OPTION_SETTER

const CAttributeTable& COptionUI::Attributes()
{
    using attr::Color;
    using attr::Image;
    // Built once on first use, with the button's table as the fallback for names not listed here.
    static const CAttributeTable table(
        &CButtonUI::Attributes(),
        {
            {L"group", attr::Text<&COptionUI::SetGroup>},
            // Set from a layout without a notification: nobody listens yet.
            {L"selected",
             [](CControlUI& c, std::wstring_view v) {
                 const auto on = ParseBool(v);
                 // Text that ParseBool cannot read is reported as malformed and leaves the state
                 // unchanged.
                 if (!on)
                     return AttributeResult::Malformed;
                 static_cast<COptionUI&>(c).Selected(*on, false);
                 return AttributeResult::Ok;
             }},
            {L"selectedimage", Image<&COptionUI::SetSelectedImage>},
            {L"selectedhotimage", Image<&COptionUI::SetSelectedHotImage>},
            {L"selectedforeimage", Image<&COptionUI::SetSelectedForeImage>},
            {L"selectedtextcolor", Color<&COptionUI::SetSelectedTextColor>},
            {L"selectedbkcolor", Color<&COptionUI::SetSelectedBkColor>},
        });
    return table;
}

const CAttributeTable& COptionUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

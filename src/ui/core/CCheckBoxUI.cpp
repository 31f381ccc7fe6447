/*
 * Makes a check box an option that accepts the "group" attribute but does nothing with it, and
 * takes "checked" as another name for the option's "selected".
 */
#include "ui/core/CCheckBoxUI.h"

#include "ui/core/AttributeSetters.h"
#include "ui/core/UIString.h"

namespace dw::ui {

std::wstring CCheckBoxUI::GetClass() const
{
    return L"CheckBoxUI";
}

void* CCheckBoxUI::GetInterface(std::wstring_view name)
{
    if (name == L"CheckBox")
        return this;
    return COptionUI::GetInterface(name);
}

const CAttributeTable& CCheckBoxUI::Attributes()
{
    static const CAttributeTable table(
        &COptionUI::Attributes(),
        {
            // A check box toggles on its own; a group would make it an option.
            {L"group", [](CControlUI&, std::wstring_view) { return AttributeResult::Ok; }},
            {L"checked",
             [](CControlUI& c, std::wstring_view v) {
                 // Looks up "selected" in the option's table chain rather than in this table. If
                 // no table there knows the name, Unknown is returned.
                 return COptionUI::Attributes().Apply(c, L"selected", v);
             }},
        });
    return table;
}

const CAttributeTable& CCheckBoxUI::GetAttributeTable() const
{
    return Attributes();
}

}  // namespace dw::ui

/*
 * Names the element's class and answers the interface name "CloudShareListItem" with itself,
 * deferring every other name to CFramedListItemUI.
 */
#include "shell/settings/CCloudShareListItemUI.h"

namespace dw {

std::wstring CCloudShareListItemUI::GetClass() const
{
    return kClassName;
}

void* CCloudShareListItemUI::GetInterface(std::wstring_view name)
{
    if (name == L"CloudShareListItem")
        return this;
    return CFramedListItemUI::GetInterface(name);
}

}  // namespace dw

/*
 * Builds a CProfileList for the family and returns the id of the entry its view marks selected, or
 * empty when Init fails or the list is empty.
 */
#include "profiles/SelectedProfile.h"

#include "profiles/CProfileList.h"

namespace dw {

std::wstring SelectedProfileId(const std::wstring& familyFolder, const std::wstring& factoryProfile)
{
    CProfileList list(familyFolder, factoryProfile, 0);
    const ProfileListOutcome outcome = list.Init();
    if (!outcome.Ok() || outcome.view.Empty())
        return {};
    return outcome.view.entries[static_cast<size_t>(outcome.view.selected)].id;
}

}  // namespace dw

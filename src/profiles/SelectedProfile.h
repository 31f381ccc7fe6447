#pragma once

// The profile a device works on before a profile control has chosen one (dunwake-ctl, a device
// page as it is made): the one selected in the family's "ProfileList.ini", as the profile bar
// shows it. A family without a list gets one as the program's first start makes it
// ("Profile1" from the factory profile); see CProfileList::Init.

#include <string>

namespace dw {

// The selected profile's id in `familyFolder` (with a trailing '/'); `factoryProfile` is the
// family's factory document. Empty when no usable list exists and none could be written.
std::wstring SelectedProfileId(const std::wstring& familyFolder,
                               const std::wstring& factoryProfile);

}  // namespace dw

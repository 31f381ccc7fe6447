#pragma once

// Deleting a macro together with the key assignments that refer to it. Macros are numbered by
// their position in the family's macro list, so removing one renumbers every later one; each
// profile of the family then needs its key list corrected: a key on the deleted macro gets its
// default assignment back, a key on a later macro gets that macro's new number. The macro
// editor's delete flow and `dunwake-ctl macro delete` both run this.

#include <cstddef>
#include <string>
#include <vector>

#include "macros/CMacroList.h"

namespace dw {

// The families whose profiles hold key lists that can run macros.
enum class MacroFamily { Keyboard, Mouse };

enum class ProfileCorrection {
    Unchanged,  // no key of the profile ran the deleted macro or a later one
    Corrected,  // the corrected key list was saved
    Failed,     // the corrected key list could not be saved
};

// Corrects the key list of the profile document at `profilePath` after macro `deleted` was
// removed. `factoryProfile` supplies the device settings of a document that lacks them, as
// everywhere else a profile is loaded.
ProfileCorrection CorrectProfileAfterMacroDelete(MacroFamily family,
                                                 const std::wstring& profilePath,
                                                 const std::wstring& factoryProfile,
                                                 size_t deleted);

struct MacroDeleteReport {
    MacroListOutcome list;                     // the delete itself
    size_t profilesCorrected = 0;              // documents whose key list changed
    std::vector<std::wstring> failedProfiles;  // documents that could not be saved
};

// Removes macro `index` from `macros` and then corrects every document of `profilePaths`. When
// the macro cannot be removed no profile is touched.
MacroDeleteReport DeleteMacroWithReferences(CMacroList& macros, int index, MacroFamily family,
                                            const std::vector<std::wstring>& profilePaths,
                                            const std::wstring& factoryProfile);

}  // namespace dw

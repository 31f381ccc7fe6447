/*
 * Deletes a macro and then repairs the key lists of the family's profile documents so they match
 * the renumbered macros. DeleteMacroWithReferences removes the macro first. It then passes each
 * profile path to CorrectProfileAfterMacroDelete, which picks the keyboard or mouse profile type.
 * The shared template loads, corrects and saves each document through that profile's secondary
 * settings.
 */
#include "device/MacroDeletion.h"

#include "keyboard/LogicalKeys.h"
#include "keyboard/MacroReferences.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMouseProfiledata.h"

namespace dw {

namespace {

// Loads the profile into the secondary cache of `profile`, corrects its key list and saves it
// when anything changed.
template <typename Profiledata>
ProfileCorrection Correct(Profiledata& profile, const std::wstring& path,
                          const std::wstring& factoryProfile, size_t deleted)
{
    // Set before loading so that a document without device settings takes them from the factory
    // profile.
    profile.SetDefaultProfilePath(factoryProfile);
    profile.LoadSecondarySettings(path);
    std::vector<KeyEntry> keys = profile.GetSecondaryKeyList();
    if (!CorrectMacroReferencesAfterDelete(keys, deleted))
        return ProfileCorrection::Unchanged;
    profile.SetSecondaryKeyList(keys);
    return profile.SaveSecondarySettings(path) ? ProfileCorrection::Corrected
                                               : ProfileCorrection::Failed;
}

}  // namespace

ProfileCorrection CorrectProfileAfterMacroDelete(MacroFamily family,
                                                 const std::wstring& profilePath,
                                                 const std::wstring& factoryProfile, size_t deleted)
{
    if (family == MacroFamily::Keyboard) {
        CKeyboardProfiledata profile(KeyboardDefaultAssignments());
        return Correct(profile, profilePath, factoryProfile, deleted);
    }
    // Any family other than Keyboard is handled as a mouse profile.
    CMouseProfiledata profile;
    return Correct(profile, profilePath, factoryProfile, deleted);
}

MacroDeleteReport DeleteMacroWithReferences(CMacroList& macros, int index, MacroFamily family,
                                            const std::vector<std::wstring>& profilePaths,
                                            const std::wstring& factoryProfile)
{
    MacroDeleteReport report;
    report.list = macros.Delete(index);
    // A failed delete returns with zero corrections and without loading any profile.
    if (!report.list.Ok())
        return report;
    // A failed save is recorded and the loop goes on; the macro stays deleted whatever the
    // profiles' outcome.
    for (const std::wstring& path : profilePaths) {
        // Deleting macro 2 of five passes 2: keys on macros 3 and 4 then become 2 and 3.
        switch (CorrectProfileAfterMacroDelete(family, path, factoryProfile,
                                               static_cast<size_t>(index))) {
            case ProfileCorrection::Unchanged:
                break;
            case ProfileCorrection::Corrected:
                ++report.profilesCorrected;
                break;
            case ProfileCorrection::Failed:
                report.failedProfiles.push_back(path);
                break;
        }
    }
    return report;
}

}  // namespace dw

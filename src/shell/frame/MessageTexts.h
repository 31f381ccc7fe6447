#pragma once

// The messages the program shows in message boxes. Each is a language key "message_text_" +
// its number; the language files hold the wording. Callers pass MessageTextKey(n) to
// ShowMessageBox with the language-key flag set.

#include <array>
#include <string>

namespace dw::msgtext {

inline constexpr const wchar_t* kKeyPrefix = L"message_text_";

// Confirmation: the macro being deleted is assigned to keys of the current profile.
inline constexpr int kMacroInUse = 2;
// Confirmation: delete the selected macro.
inline constexpr int kDeleteMacro = 4;
// Information: a name is empty, already taken, or its list is full.
inline constexpr int kNameRefused = 5;
// Information: the macros could not be written to the device.
inline constexpr int kMacroWriteFailed = 7;
// Information, a format with one %d: the macros exceed the device's memory by that many events.
inline constexpr int kMacroMemoryExceeded = 16;
// Confirmation: restore the profile's factory settings.
inline constexpr int kRestoreDefaults = 22;
// Information: a profile name of white space only.
inline constexpr int kBlankProfileName = 25;
// Confirmations of the profile list: copy, add, delete.
inline constexpr int kCopyProfile = 26;
inline constexpr int kAddProfile = 27;
// Confirmation: create a macro.
inline constexpr int kAddMacro = 28;
inline constexpr int kDeleteProfile = 29;
// Information: a file chosen for import cannot be read or is larger than documents may be.
inline constexpr int kImportUnreadable = 31;
// Information: a file chosen for import is not a profile document.
inline constexpr int kImportNotProfile = 32;
// Information: the selected profile could not be written to the file chosen for export.
inline constexpr int kExportFailed = 33;
// Information: the file chosen as background is not a readable picture.
inline constexpr int kNotAPicture = 40;
// Information: no settings program of the desktop could be started.
inline constexpr int kNoDesktopSettings = 41;
// Information: the selected device's effect has no synchronised counterpart.
inline constexpr int kSyncEffectNotSynchronisable = 42;
// Information: synchronised lighting needs another connected device.
inline constexpr int kSyncNoOtherDevice = 43;
// Information: the recoil patterns could not be sent to the mouse.
inline constexpr int kRecoilUploadFailed = 60;
// Information: a file chosen for recoil import is unreadable, too large or not a pattern.
inline constexpr int kRecoilImportRefused = 61;
// Information: a recoil pattern file could not be written.
inline constexpr int kRecoilWriteFailed = 62;
// Information: a gun has no factory pattern to reset to.
inline constexpr int kRecoilNoFactoryPattern = 63;

// Every number above; each has a text in every language file.
inline constexpr std::array<int, 22> kAllMessages = {kMacroInUse,
                                                     kDeleteMacro,
                                                     kNameRefused,
                                                     kMacroWriteFailed,
                                                     kMacroMemoryExceeded,
                                                     kRestoreDefaults,
                                                     kBlankProfileName,
                                                     kCopyProfile,
                                                     kAddProfile,
                                                     kAddMacro,
                                                     kDeleteProfile,
                                                     kImportUnreadable,
                                                     kImportNotProfile,
                                                     kExportFailed,
                                                     kNotAPicture,
                                                     kNoDesktopSettings,
                                                     kSyncEffectNotSynchronisable,
                                                     kSyncNoOtherDevice,
                                                     kRecoilUploadFailed,
                                                     kRecoilImportRefused,
                                                     kRecoilWriteFailed,
                                                     kRecoilNoFactoryPattern};

inline std::wstring MessageTextKey(int number)
{
    return kKeyPrefix + std::to_wstring(number);
}

}  // namespace dw::msgtext

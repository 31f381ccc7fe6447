#pragma once

// What the main window does with the profile bar of the device page shown: the confirmations
// and the list operations of its buttons, the rename, reset, import, export and restore-defaults
// flows, the fold-out menu, the tab options, and the switch that follows a selection in the
// drop-down list (timer 1055). The list operations themselves are the profile list's
// (CProfileList, through the page's CDeviceProfileUI); the device writes are the device's
// (ProfileActivation). UI thread only.
//
//   CProfileHandlers profiles(deviceList, CProfileFolders::FromEnvironment(resources).UserDataRoot());
//   services.profiles = &profiles;
//   CMainWnd window(services);
//   profiles.Attach(window);

#include <optional>
#include <string>

#include "profiles/CProfileList.h"
#include "shell/IProfileHandlers.h"

namespace dw {

class CDeviceProfileUI;
class CKestovarUSBDevice;
class CMainWnd;
class IDeviceList;

namespace profileflow {
// The file filter of the import and export dialogs.
inline constexpr const wchar_t* kProfileFilter = L"Profile Files(*.json)|*.json;||";
// The colour picker's saved colours, in the per-user data folder; the reset flow deletes them.
inline constexpr const wchar_t* kSavedColoursFile = L"color_option_info.config";
}  // namespace profileflow

// The message a switch shows for the result of its macro download: none when the macros were
// written (or there were none), "message_text_7" when an exchange failed (the key map is written
// all the same), "message_text_16" with the excess when the macros do not fit.
std::optional<int> MacroMessageNumber(int macroResult);

class CProfileHandlers : public IProfileHandlers {
public:
    // `userDataRoot`: the per-user data folder, with its trailing '/'.
    CProfileHandlers(IDeviceList& devices, std::wstring userDataRoot);

    // The window whose boxes, dialogs and screen size the flows use; before it is created.
    void Attach(CMainWnd& window) { m_window = &window; }

    // IProfileHandlers
    void OnProfileButton(ui::TNotifyUI& msg) override;
    void RestoreDefaults() override;
    void OnProfilePanelSpread(ui::TNotifyUI& msg) override;
    void SwitchToSelectedProfile() override;
    void OnTabOption(ui::TNotifyUI& msg, int number) override;

    // The flows, by what starts them. Add, delete and copy ask `message` first and then run the
    // profile bar's operation.
    using ListOperation = ProfileListStatus (CDeviceProfileUI::*)();
    void ConfirmThenRun(int message, ListOperation operation);
    void RenameFromEdit();
    void ResetWithConfirmation();
    void ImportFromDialog();
    void ExportToDialog();

private:
    // The device shown and its profile bar; false when either is missing.
    bool Selected(CKestovarUSBDevice*& device, CDeviceProfileUI*& profiles) const;
    // A confirmation box with OK and Cancel; true when confirmed.
    bool Confirm(int messageNumber) const;
    // An information box with OK only.
    void Inform(int messageNumber) const;
    void InformText(const std::wstring& text) const;
    // Step 7 of the switch: the message the macro result asks for.
    void ReportMacroResult(int macroResult) const;
    // Loads the device's current profile and writes it to the device, with the macro messages.
    void ActivateProfile(CKestovarUSBDevice& device) const;

    IDeviceList& m_devices;
    std::wstring m_userDataRoot;
    CMainWnd* m_window = nullptr;
};

}  // namespace dw

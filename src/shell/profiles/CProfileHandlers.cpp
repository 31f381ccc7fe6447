/*
 * Carries out the profile bar's buttons, the tab options and the switch to a chosen profile for
 * the device shown. Each flow first asks Selected for the device and its profile bar, and bails
 * out without a window. Where needed it then asks for confirmation and flushes any pending profile
 * save before the list operation. Flows that change the active profile end in
 * ActivateCurrentProfile, whose macro result ReportMacroResult turns into a message through
 * MacroMessageNumber. Attach must precede any flow, since the message boxes and dialogs use the
 * window directly.
 */
#include "shell/profiles/CProfileHandlers.h"

#include <cwchar>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "device/CDeviceProfileUI.h"
#include "device/CKestovarUSBDevice.h"
#include "device/ProfileActivation.h"
#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "shell/CMainWnd.h"
#include "shell/IDeviceList.h"
#include "shell/NotifySender.h"
#include "shell/frame/CMsgWnd.h"
#include "shell/frame/MessageTexts.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/TEventUI.h"

namespace dw {

namespace {

// None stands for any sender whose name is not in the table.
enum class ProfileButton { None, Add, Delete, Copy, Reset, Rename, Import, Export };

struct ProfileButtonRow {
    std::wstring_view name;
    ProfileButton button;
};

constexpr ProfileButtonRow kProfileButtons[] = {
    {L"device_add_btn", ProfileButton::Add},
    {L"device_sub_btn", ProfileButton::Delete},
    {L"device_copy_btn", ProfileButton::Copy},
    {L"device_reset_btn", ProfileButton::Reset},
    {L"device_profile_edit_save_btn", ProfileButton::Rename},
    {L"device_import_btn", ProfileButton::Import},
    {L"device_export_btn", ProfileButton::Export},
};

// Names are matched exactly, case included, against the sender's name; a null sender gives None.
ProfileButton ButtonOf(const ui::TNotifyUI& msg)
{
    if (msg.pSender == nullptr)
        return ProfileButton::None;
    const std::wstring name = msg.pSender->GetName();
    for (const ProfileButtonRow& row : kProfileButtons)
        if (row.name == name)
            return row.button;
    return ProfileButton::None;
}

// A text of the language file used as a printf format with one number.
std::wstring FormatLanguageText(const std::wstring& key, int number)
{
    const std::wstring format = ui::CResourceManager::GetInstance().GetText(key);
    // The buffer is the format's length plus 32 characters of room for the number.
    std::wstring text(format.size() + 32, L'\0');
    // swprintf returns a negative count when the output would not fit or the format fails. The raw
    // format text is then returned instead.
    const int written = std::swprintf(text.data(), text.size(), format.c_str(), number);
    if (written < 0)
        return format;
    // Drops the unused trailing nulls so the string length is the written count.
    text.resize(static_cast<size_t>(written));
    return text;
}

}  // namespace

// Zero means no message. Any negative result maps to the write failure, for example -3 gives
// kMacroWriteFailed. Any positive result maps to the memory message, for example 5 gives
// kMacroMemoryExceeded.
std::optional<int> MacroMessageNumber(int macroResult)
{
    if (macroResult == 0)
        return std::nullopt;
    // Any failed exchange is a failed download, whatever its code.
    return macroResult < 0 ? msgtext::kMacroWriteFailed : msgtext::kMacroMemoryExceeded;
}

CProfileHandlers::CProfileHandlers(IDeviceList& devices, std::wstring userDataRoot)
    : m_devices(devices),
      m_userDataRoot(std::move(userDataRoot))
{}

// Both out parameters are always set, even on false, so a caller may hold a device while the
// result is false.
bool CProfileHandlers::Selected(CKestovarUSBDevice*& device, CDeviceProfileUI*& profiles) const
{
    device = m_devices.SelectedDevice();
    profiles = device != nullptr ? FindProfileControl(*device) : nullptr;
    return m_window != nullptr && profiles != nullptr;
}

// m_window is dereferenced unchecked; every caller has checked it first, through Selected or
// directly.
bool CProfileHandlers::Confirm(int messageNumber) const
{
    return ShowMessageBox(*m_window, {}, msgtext::MessageTextKey(messageNumber), m_window->GetDPI(),
                          true, msgbox::kButtonsConfirmCancel) == msgbox::kConfirmed;
}

void CProfileHandlers::Inform(int messageNumber) const
{
    ShowMessageBox(*m_window, {}, msgtext::MessageTextKey(messageNumber), m_window->GetDPI(), true,
                   msgbox::kButtonsConfirmOnly);
}

void CProfileHandlers::InformText(const std::wstring& text) const
{
    ShowMessageBox(*m_window, {}, text, m_window->GetDPI(), false, msgbox::kButtonsConfirmOnly);
}

// ---- buttons ------------------------------------------------------------------------------------

void CProfileHandlers::OnProfileButton(ui::TNotifyUI& msg)
{
    // Unknown senders fall to None and are ignored.
    switch (ButtonOf(msg)) {
        case ProfileButton::Add:
            ConfirmThenRun(msgtext::kAddProfile, &CDeviceProfileUI::AddProfile);
            break;
        case ProfileButton::Delete:
            ConfirmThenRun(msgtext::kDeleteProfile, &CDeviceProfileUI::DeleteProfile);
            break;
        case ProfileButton::Copy:
            ConfirmThenRun(msgtext::kCopyProfile, &CDeviceProfileUI::CopyProfile);
            break;
        case ProfileButton::Reset:
            ResetWithConfirmation();
            break;
        case ProfileButton::Rename:
            RenameFromEdit();
            break;
        case ProfileButton::Import:
            ImportFromDialog();
            break;
        case ProfileButton::Export:
            ExportToDialog();
            break;
        case ProfileButton::None:
            break;
    }
}

// `operation` is a CDeviceProfileUI member called on the current profile bar; its status is not
// examined here.
void CProfileHandlers::ConfirmThenRun(int message, ListOperation operation)
{
    CKestovarUSBDevice* device = nullptr;
    CDeviceProfileUI* profiles = nullptr;
    if (!Selected(device, profiles) || !Confirm(message))
        return;
    // A change still waiting is written first: the copy takes the working settings as they are
    // now, and no later save brings a deleted document back. After a delete the entry taking the
    // deleted one's place is selected with a notification, and the switch to it follows through
    // timer 1055. At the 50-profile limit an add does nothing and says nothing, as the add button
    // always did.
    device->FlushProfileSave();
    (profiles->*operation)();
}

void CProfileHandlers::RenameFromEdit()
{
    CKestovarUSBDevice* device = nullptr;
    CDeviceProfileUI* profiles = nullptr;
    if (!Selected(device, profiles))
        return;
    // An empty edit returns without any message.
    const std::wstring name = profiles->GetNameEditText();
    if (name.empty())
        return;
    device->FlushProfileSave();
    // RenameProfile's int result is read as a RenameResult.
    switch (static_cast<RenameResult>(profiles->RenameProfile(name))) {
        case RenameResult::NameTaken:
            Inform(msgtext::kNameRefused);
            break;
        case RenameResult::Blank:
            Inform(msgtext::kBlankProfileName);
            break;
        case RenameResult::Renamed:
            // The device's current profile name follows the rename only when a list row is
            // selected.
            if (profiles->GetCurSel() >= 0)
                device->SetCurrentProfileName(profiles->GetCurrentProfileId());
            break;
        case RenameResult::Failed:
            break;
    }
}

void CProfileHandlers::ResetWithConfirmation()
{
    CKestovarUSBDevice* device = nullptr;
    CDeviceProfileUI* profiles = nullptr;
    if (!Selected(device, profiles))
        return;
    // The colour picker's saved colours go first, whatever the answer to the question.
    if (!m_userDataRoot.empty()) {
        std::error_code ignored;
        std::filesystem::remove(
            platform::WideToUtf8(m_userDataRoot + profileflow::kSavedColoursFile), ignored);
    }
    if (!Confirm(msgtext::kRestoreDefaults))
        return;
    // A change still waiting would otherwise be written over the reset profile.
    device->FlushProfileSave();
    // Activation runs only after a successful reset.
    if (profiles->ResetProfile() != ProfileListStatus::Ok)
        return;
    // FIXME: reset the audio-reactive lighting file once audio lighting exists.
    ActivateProfile(*device);
}

void CProfileHandlers::ImportFromDialog()
{
    CKestovarUSBDevice* device = nullptr;
    CDeviceProfileUI* profiles = nullptr;
    // Import and export both need a selected profile row.
    if (!Selected(device, profiles) || profiles->GetCurSel() < 0)
        return;
    ui::IUIBackend* backend = m_window->GetBackend();
    if (backend == nullptr)
        return;
    const std::wstring path =
        ui::CFileDialog::Open(*backend, m_window->GetHWND(), profileflow::kProfileFilter);
    if (path.empty())
        return;
    // A user who picked a file learns why nothing was added.
    switch (CProfileList::CheckImportFile(path)) {
        case ImportCheck::Unreadable:
            Inform(msgtext::kImportUnreadable);
            return;
        case ImportCheck::NotProfile:
            Inform(msgtext::kImportNotProfile);
            return;
        case ImportCheck::Ok:
            break;
    }
    profiles->ImportProfile(path);
}

void CProfileHandlers::ExportToDialog()
{
    CKestovarUSBDevice* device = nullptr;
    CDeviceProfileUI* profiles = nullptr;
    if (!Selected(device, profiles) || profiles->GetCurSel() < 0)
        return;
    ui::IUIBackend* backend = m_window->GetBackend();
    if (backend == nullptr)
        return;
    // The working settings reach the profile's file before it is copied out.
    device->FlushProfileSave();
    const std::wstring path =
        ui::CFileDialog::Save(*backend, m_window->GetHWND(), profileflow::kProfileFilter);
    if (path.empty())
        return;
    // Any status other than Ok shows the export-failed box.
    if (profiles->ExportProfile(path) != ProfileListStatus::Ok)
        Inform(msgtext::kExportFailed);
}

// Unlike the bar's flows, this needs only a device and a window, not a profile bar.
void CProfileHandlers::RestoreDefaults()
{
    CKestovarUSBDevice* device = m_devices.SelectedDevice();
    if (device == nullptr || m_window == nullptr || !Confirm(msgtext::kRestoreDefaults))
        return;
    RestoreFactorySettings(*device, m_window->GetScreenWidth(), m_window->GetScreenHeight());
}

// Toggles the fold-out menu; it does nothing when no profile bar is shown.
void CProfileHandlers::OnProfilePanelSpread(ui::TNotifyUI&)
{
    CKestovarUSBDevice* device = nullptr;
    CDeviceProfileUI* profiles = nullptr;
    if (Selected(device, profiles))
        profiles->ShowProfileMenu(!profiles->IsProfileMenuVisible());
}

void CProfileHandlers::OnTabOption(ui::TNotifyUI& msg, int number)
{
    // The option that lost its selection raises the same notification; only the new one counts.
    if (!notify::IsSelected(msg))
        return;
    CKestovarUSBDevice* device = nullptr;
    CDeviceProfileUI* profiles = nullptr;
    if (!Selected(device, profiles))
        return;
    // The device's function tab is set before the profile bar's tab.
    device->SelectFunctionTab(number);
    profiles->SelectTab(number);
}

// ---- switch ---------------------------------------------------------------------------------------

void CProfileHandlers::SwitchToSelectedProfile()
{
    CKestovarUSBDevice* device = nullptr;
    CDeviceProfileUI* profiles = nullptr;
    if (!Selected(device, profiles))
        return;
    // Nothing is switched while the drop-down has no selection.
    const int selected = profiles->GetCurSel();
    if (selected < 0)
        return;
    profiles->SelectProfile(selected, false);
    // The device's current profile name is set to the profile bar's current id before activation
    // loads that profile.
    device->SetCurrentProfileName(profiles->GetCurrentProfileId());
    ActivateProfile(*device);
}

void CProfileHandlers::ActivateProfile(CKestovarUSBDevice& device) const
{
    // Activation uses the window's screen size and hands its macro result back to
    // ReportMacroResult.
    ActivateCurrentProfile(device, m_window->GetScreenWidth(), m_window->GetScreenHeight(),
                           [this](int macroResult) { ReportMacroResult(macroResult); });
}

void CProfileHandlers::ReportMacroResult(int macroResult) const
{
    const std::optional<int> number = MacroMessageNumber(macroResult);
    if (!number)
        return;
    // Only the memory message is formatted, with the number MacroExcess derives from the result.
    // The other messages use their fixed text.
    if (*number == msgtext::kMacroMemoryExceeded)
        InformText(FormatLanguageText(msgtext::MessageTextKey(*number), MacroExcess(macroResult)));
    else
        Inform(*number);
}

}  // namespace dw

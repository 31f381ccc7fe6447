/*
 * Routes the recoil editor's notifications from the main window's settings dispatch.
 * Select-changed, kill-focus and recoil-button notifications go first to Handle. Handle resolves
 * the sender's name to an action, finds the selected mouse's editor (starting it on first use) and
 * runs the matching editor call. Anything that does not resolve goes to the wrapped handler set.
 * File and upload results become message boxes through MessageOf and Tell, which need Attach to
 * have been called. Value, move-value and relabel notifications are always forwarded unchanged.
 */
#include "shell/mouse/CShootHandlers.h"

#include "device/mouse/CKestovarMouseDevice.h"
#include "shell/CMainWnd.h"
#include "shell/IDeviceList.h"
#include "shell/NotifySender.h"
#include "shell/frame/MessageTexts.h"
#include "shell/mouse/ShootRouting.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/COptionUI.h"
#include "widgets/CShootControlUI.h"

namespace dw {

namespace {

using shoot::ShootAction;

// The message that tells the user how a file operation failed; 0 for none. A source that
// cannot be read is the chosen file on import and the factory pattern on reset.
int MessageOf(RecoilFileResult result, bool importing)
{
    // Ok and NoShot show nothing. A refused file gives the import message. An unreadable source
    // depends on the flow: with `importing` false, as from ResetGun, it gives
    // kRecoilNoFactoryPattern.
    switch (result) {
        case RecoilFileResult::Ok:
        case RecoilFileResult::NoShot:
            return 0;
        case RecoilFileResult::NotAPattern:
        case RecoilFileResult::TooLarge:
            return msgtext::kRecoilImportRefused;
        case RecoilFileResult::SourceUnreadable:
            return importing ? msgtext::kRecoilImportRefused : msgtext::kRecoilNoFactoryPattern;
        case RecoilFileResult::TargetUnreadable:
        case RecoilFileResult::WriteFailed:
            return msgtext::kRecoilWriteFailed;
    }
    // Reached only for a value outside the listed enumerators.
    return 0;
}

}  // namespace

// Both references are kept, not copied, so the device list and the other handlers must outlive
// this object. The window stays null until Attach.
CShootHandlers::CShootHandlers(IDeviceList& devices, IDeviceSettingsHandlers& others)
    : m_devices(devices),
      m_others(others)
{}

CKestovarMouseDevice* CShootHandlers::Mouse() const
{
    // GetInterface returns null when the selected device has no mouse interface, and the
    // static_cast keeps that null.
    CKestovarUSBDevice* device = m_devices.SelectedDevice();
    return device != nullptr ? static_cast<CKestovarMouseDevice*>(
                                   device->GetInterface(CKestovarMouseDevice::kClassName))
                             : nullptr;
}

CShootControlUI* CShootHandlers::Editor() const
{
    CKestovarMouseDevice* mouse = Mouse();
    if (mouse == nullptr || m_window == nullptr)
        return nullptr;
    ui::CControlUI* found =
        m_window->GetPaintManager().FindSubControlByName(mouse, shootname::kControl);
    auto* editor =
        found != nullptr
            ? static_cast<CShootControlUI*>(found->GetInterface(CShootControlUI::kClassName))
            : nullptr;
    if (editor == nullptr)
        return nullptr;
    // The editor is started only once. Later calls skip this block, so a folder change after the
    // first start does not reach it.
    if (!editor->IsInitialised()) {
        // Without a data folder the files would land in the working folder.
        const std::wstring data = mouse->GetUserFamilyFolder();
        if (data.empty())
            return nullptr;
        // Given the user family folder and the default data folder, which supplies the factory
        // patterns.
        editor->Initialise(data, mouse->GetDefaultDataFolder());
    }
    return editor;
}

bool CShootHandlers::Handle(ui::TNotifyUI& msg)
{
    if (msg.pSender == nullptr)
        return false;
    // Resolution happens before any device lookup, so a control with no recoil action costs
    // nothing and returns false, letting the caller forward it.
    const shoot::ShootRoute route = shoot::ResolveShootControl(msg.pSender->GetName());
    if (route.action == ShootAction::None)
        return false;
    // Taken before the editor starts: starting chooses gun 0 and would clear the option.
    const bool selected = notify::IsSelected(msg);
    CShootControlUI* editor = Editor();
    // A recoil control is still reported as handled when no editor exists. It is swallowed rather
    // than passed to the other handlers.
    if (editor == nullptr)
        return true;
    // route.index is below the gun or shot count, so it fits in an int.
    const int index = static_cast<int>(route.index);
    switch (route.action) {
        case ShootAction::None:
            break;
        case ShootAction::SelectGun:
            // A group reports the option left as well as the one chosen; the chosen one counts.
            if (selected)
                editor->SelectGun(index);
            break;
        case ShootAction::SelectShot:
            if (selected)
                editor->SelectShot(index);
            break;
        case ShootAction::DirectionCheck:
            editor->ShowDirectionText(msg.pSender);
            break;
        case ShootAction::SaveShot:
            // Before any shot is chosen the fields belong to no shot.
            if (editor->GetCurrentShot() >= 0)
                Tell(editor->SaveShot(editor->GetCurrentGun(), editor->GetCurrentShot()));
            break;
        case ShootAction::PreviousShot:
            // No bound is applied here. From shot 0 the editor is asked for -1, and the range is
            // SelectShot's to keep.
            editor->SelectShot(editor->GetCurrentShot() - 1);
            break;
        case ShootAction::NextShot:
            editor->SelectShot(editor->GetCurrentShot() + 1);
            break;
        case ShootAction::ResetGun:
            // Told with `importing` false, so an unreadable factory pattern reads as "no factory
            // pattern".
            Tell(editor->ResetGun(editor->GetCurrentGun()));
            break;
        case ShootAction::ImportGun:
            Import(*editor);
            break;
        case ShootAction::ExportGun:
            Export(*editor);
            break;
        case ShootAction::Upload:
            // Editor() returned non-null only after Mouse() did, and nothing in between changes
            // the selection.
            Upload(*Mouse());
            break;
    }
    return true;
}

void CShootHandlers::Import(CShootControlUI& editor)
{
    // Without a window or a backend the button does nothing and shows no message.
    ui::IUIBackend* backend = m_window != nullptr ? m_window->GetBackend() : nullptr;
    if (backend == nullptr)
        return;
    const std::wstring path = ui::CFileDialog::Open(*backend, m_window->GetHWND(), kShootFilter);
    // An empty path means the dialog was cancelled. Only a chosen file is imported, with
    // `importing` true so an unreadable file reads as a refused import.
    if (!path.empty())
        Tell(editor.ImportGun(path), true);
}

void CShootHandlers::Export(CShootControlUI& editor)
{
    ui::IUIBackend* backend = m_window != nullptr ? m_window->GetBackend() : nullptr;
    if (backend == nullptr)
        return;
    const std::wstring path = ui::CFileDialog::Save(*backend, m_window->GetHWND(), kShootFilter);
    // Every non-Ok export result becomes WriteFailed, so the write-failure message is the only one
    // export can show.
    if (!path.empty())
        // The gun's own file is missing only when it has no factory pattern either.
        Tell(editor.ExportGun(path) == RecoilFileResult::Ok ? RecoilFileResult::Ok
                                                            : RecoilFileResult::WriteFailed);
}

// Success is silent; only a closed transport or a non-zero result from WriteRecoilPatterns shows
// the upload-failed box.
void CShootHandlers::Upload(CKestovarMouseDevice& mouse)
{
    // A closed transport sends nothing, which must not pass for a successful upload.
    if (!mouse.CommandTransport().IsOpened() || mouse.WriteRecoilPatterns() != 0) {
        if (m_window != nullptr)
            m_window->TellUser(msgtext::kRecoilUploadFailed);
    }
}

void CShootHandlers::Tell(RecoilFileResult result, bool importing)
{
    // MessageOf returns 0 for results that need no box, and no box is shown without a window.
    const int message = MessageOf(result, importing);
    if (message != 0 && m_window != nullptr)
        m_window->TellUser(message);
}

// The recoil editor gets first refusal; the other handlers see the notification only when it is
// not a recoil control.
void CShootHandlers::OnSelectChanged(ui::TNotifyUI& msg)
{
    if (!Handle(msg))
        m_others.OnSelectChanged(msg);
}

void CShootHandlers::OnValueChanged(ui::TNotifyUI& msg)
{
    // Value changes never reach the recoil editor, whose fields save on kill-focus instead.
    m_others.OnValueChanged(msg);
}

void CShootHandlers::OnMoveValueChanged(ui::TNotifyUI& msg)
{
    m_others.OnMoveValueChanged(msg);
}

void CShootHandlers::OnKillFocus(ui::TNotifyUI& msg)
{
    if (!Handle(msg))
        m_others.OnKillFocus(msg);
}

void CShootHandlers::OnRecoilButton(ui::TNotifyUI& msg)
{
    if (!Handle(msg))
        m_others.OnRecoilButton(msg);
}

// Key labels belong to the other handlers only.
void CShootHandlers::RelabelKeys()
{
    m_others.RelabelKeys();
}

}  // namespace dw

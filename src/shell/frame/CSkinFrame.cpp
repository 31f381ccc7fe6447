/*
 * Runs the skin pop-up. Open builds a heap object that then owns itself, InitWindow places it
 * under the anchor, and OnClick dispatches each click by the sender's name. Image, colour and
 * reset choices are broadcast through the CSkinObserver instance and then recorded in the settings
 * file. A custom picture first goes through a file dialog, a readability check and a copy into the
 * settings file's folder. m_dialogOpen is set around the dialog and keeps OnKillFocus from closing
 * the window while the dialog or a message box has the focus.
 */
#include "shell/frame/CSkinFrame.h"

#include <filesystem>

#include "platform/DebugOutput.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "platform/folders/UserFolders.h"
#include "shell/CSkinObserver.h"
#include "shell/frame/CMsgWnd.h"
#include "shell/frame/MessageTexts.h"
#include "shell/frame/SkinSetting.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/UIString.h"
#include "ui/core/UIWindowStyles.h"

namespace dw {

namespace {

bool NameIs(const ui::CControlUI* control, const wchar_t* name)
{
    // Names compare without regard to case, and a null sender never matches.
    return control != nullptr && EqualsIgnoringCase(control->GetName(), name);
}

void BroadcastImage(const std::wstring& image)
{
    SkinChangedParam param;
    param.bgImage = image;
    CSkinObserver::GetInstance().Broadcast(param);
}

}  // namespace

CSkinFrame::CSkinFrame(ui::UIRect anchor, std::string settingsFile)
    : m_anchor(anchor),
      m_settingsFile(std::move(settingsFile))
{}

CSkinFrame* CSkinFrame::Open(ui::CMessageLoop& loop, ui::HWND owner, ui::UIRect anchor,
                             std::string settingsFile)
{
    auto* frame = new CSkinFrame(anchor, std::move(settingsFile));
    // Shown with the focus (unlike a tool tip), so that a click elsewhere closes it.
    if (!frame->Create(loop, owner, skinframe::kCaption,
                       ui::WS_POPUP | ui::WS_CLIPSIBLINGS | ui::WS_CLIPCHILDREN,
                       ui::WS_EX_TOOLWINDOW | ui::WS_EX_TOPMOST)) {
        // The self-deleting flag is not yet set, so the failed object is freed here.
        delete frame;
        DebugOutput(L"skin window: the window could not be created");
        return nullptr;
    }
    // Set only after the window exists, so OnFinalMessage deletes the object from then on.
    frame->m_deleteOnFinalMessage = true;
    frame->ShowWindow(true, true);
    return frame;
}

void CSkinFrame::InitWindow()
{
    if (m_pm.FindControl(skinframe::kTab) == nullptr)
        DebugOutput(std::wstring(L"skin window: the layout has no control named ") +
                    skinframe::kTab);
    // The layout gives the size; the window hangs below the anchor, right edges aligned.
    const ui::UIRect rc = GetWindowRect();
    const int width = rc.GetWidth();
    const int height = rc.GetHeight();
    // For example an anchor with right 500 and bottom 40 and a 200 by 150 layout give the
    // rectangle 300, 40, 500, 190.
    MoveWindow({m_anchor.right - width, m_anchor.bottom, m_anchor.right, m_anchor.bottom + height});
}

void CSkinFrame::OnClick(ui::TNotifyUI& msg)
{
    ui::CControlUI* sender = msg.pSender;
    if (NameIs(sender, skinframe::kImageButton)) {
        const std::wstring image = sender->GetUserData();
        BroadcastImage(image);
        // The choice is broadcast before it is recorded, so a failed write does not stop the
        // broadcast.
        RecordSetting(skinframe::kFlagsSkinImage, image);
    } else if (NameIs(sender, skinframe::kColourButton)) {
        SkinChangedParam param;
        param.bkColor = sender->GetBkColor();
        CSkinObserver::GetInstance().Broadcast(param);
        RecordColour(param.bkColor);
    } else if (NameIs(sender, skinframe::kColourPage)) {
        ShowPage(skinframe::kColourTabPage);
    } else if (NameIs(sender, skinframe::kImagePage)) {
        ShowPage(skinframe::kImageTabPage);
    } else if (NameIs(sender, skinframe::kResetButton)) {
        BroadcastImage(skinframe::kDefaultBackground);
        // Reset records the default flags together with the skin's own background path.
        RecordSetting(skinframe::kFlagsDefault, skinframe::kDefaultBackground);
    } else if (NameIs(sender, skinframe::kCustomButton)) {
        ChooseCustomImage();
    } else {
        WindowImplBase::OnClick(msg);
    }
}

void CSkinFrame::ShowPage(int page)
{
    // A control of that name that is not a tab layout is ignored.
    if (auto* tab = dynamic_cast<ui::CTabLayoutUI*>(m_pm.FindControl(skinframe::kTab)))
        tab->SelectItem(page);
}

void CSkinFrame::ChooseCustomImage()
{
    ui::IUIBackend* backend = GetBackend();
    if (backend == nullptr)
        return;
    const ui::CResourceManager& texts = ui::CResourceManager::GetInstance();
    // The filter is pairs of display name and pattern, each part ended by '|': the pictures name
    // with the listed patterns, then the all-files name with '*'.
    const std::wstring filter = texts.GetText(skinframe::kPicturesFilterKey) + L"|" +
                                skinframe::kPicturePatterns + L"|" +
                                texts.GetText(skinframe::kAllFilesFilterKey) + L"|*|";
    // Centred on the main window (the skin window is only a strip below its button).
    ui::HWND owner = GetMessageLoop() != nullptr ? GetMessageLoop()->GetOwner(GetHWND()) : nullptr;
    // Set before the dialog takes the focus and cleared only after UseCustomImage, whose message
    // box also takes it.
    m_dialogOpen = true;
    const std::wstring path =
        ui::CFileDialog::Open(*backend, owner != nullptr ? owner : GetHWND(), filter,
                              texts.GetText(skinframe::kCustomDialogTitleKey),
                              platform::Utf8ToWide(platform::UserPicturesFolder()));
    // A cancelled dialog changes nothing.
    if (!path.empty())
        UseCustomImage(*backend, path);
    m_dialogOpen = false;
}

void CSkinFrame::UseCustomImage(ui::IUIBackend& backend, const std::wstring& path)
{
    if (!skinsetting::IsReadableImage(backend, path)) {
        // The background stays as it is; the user is told why nothing changed.
        DebugOutput(L"skin window: not a readable picture: " + path);
        if (ui::CMessageLoop* loop = GetMessageLoop())
            ShowMessageBox(*loop, GetHWND(), {}, msgtext::MessageTextKey(msgtext::kNotAPicture),
                           m_pm.GetDPI(), true, msgbox::kButtonsConfirmOnly);
        return;
    }
    // A copy in the per-user folder, so that the background stays when the original goes.
    std::wstring kept;
    // The copy goes to the folder holding the settings file; without a settings path no copy is
    // made.
    if (!m_settingsFile.empty())
        kept = skinsetting::KeepUserPicture(
            std::filesystem::path(m_settingsFile).parent_path().string(), path);
    // Without a copy the original path is shown for now but is not recorded.
    BroadcastImage(kept.empty() ? path : kept);
    if (!kept.empty())
        RecordSetting(skinframe::kFlagsSkinImage, kept);
}

void CSkinFrame::RecordSetting(int flags, const std::wstring& image)
{
    if (m_settingsFile.empty())
        return;
    // A failed write changes nothing the user sees now; the choice is then not kept.
    if (!skinsetting::RecordImage(m_settingsFile, flags, image))
        DebugOutput(L"skin window: main.ini could not be written");
}

void CSkinFrame::RecordColour(ui::UIColor colour)
{
    if (!m_settingsFile.empty() && !skinsetting::RecordColour(m_settingsFile, colour))
        DebugOutput(L"skin window: main.ini could not be written");
}

ui::LRESULT CSkinFrame::OnKillFocus(ui::UINT, ui::WPARAM, ui::LPARAM, bool& handled)
{
    // Left unhandled so that the base handling of the focus loss still runs.
    handled = false;
    if (!m_dialogOpen)
        Close();
    return 0;
}

void CSkinFrame::OnFinalMessage(ui::HWND hwnd)
{
    WindowImplBase::OnFinalMessage(hwnd);
    // Deletion comes last, after the base class has finished with the window, since nothing of the
    // object may be touched afterwards.
    if (m_deleteOnFinalMessage)
        delete this;
}

}  // namespace dw

/*
 * Carries out the main window's requests for its companion windows through the attached CMainWnd.
 * It toggles the skin pop-up, opens the about box and tray menu, hands language choices to the
 * CLanguageSwitcher and paints skin changes onto the root control. Attach must come first; most
 * methods do nothing while no main window is attached. The skin pop-up is tracked only by its
 * handle, because it deletes itself, while the tray menu object is owned here until the next one
 * replaces it. RestoreSkin sends the recorded setting through the same ApplySkin path that live
 * changes take.
 */
#include "shell/frame/CShellWindows.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "platform/folders/UserFolders.h"
#include "shell/CMainWnd.h"
#include "shell/frame/CAboutWnd.h"
#include "shell/frame/CMsgWnd.h"
#include "shell/frame/CSkinFrame.h"
#include "shell/frame/MessageTexts.h"
#include "shell/frame/SkinSetting.h"
#include "shell/frame/TrayMenuPlacement.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CPaintManagerUI.h"

namespace dw {

namespace {

constexpr const wchar_t* kDefaultDataFolder = L"DefaultData/";
constexpr const wchar_t* kSkinButton = L"skinbtn";
constexpr const wchar_t* kRootControl = L"root";

// An empty folder stays empty, so the joined list path then starts at the default-data folder
// itself.
std::wstring WithTrailingSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

// The image attribute that names exactly `path`. A plain path is its own attribute; one holding
// '=' would be read as "key='value'" pairs, so it is quoted as the file of such a pair. Empty
// when the path holds both kinds of quote and cannot be named.
std::wstring ImageAttributeFor(const std::wstring& path)
{
    // For example "bg.png" is returned unchanged, and "a=b.png" becomes file='a=b.png'.
    if (path.find(L'=') == std::wstring::npos)
        return path;
    if (path.find(L'\'') == std::wstring::npos)
        return L"file='" + path + L"'";
    if (path.find(L'"') == std::wstring::npos)
        return L"file=\"" + path + L"\"";
    return {};
}

}  // namespace

ShellWindowsPaths ShellWindowsPaths::ForProgram()
{
    ShellWindowsPaths paths;
    paths.languageList = WithTrailingSlash(ui::CPaintManagerUI::GetInstancePath()) +
                         kDefaultDataFolder + language::kListFileName;
    paths.skinSettings =
        platform::JoinPath(platform::ProductDataFolder(), skinframe::kSettingsFileName);
    return paths;
}

// m_language is built from m_paths.languageList, which works only because m_paths is declared
// before m_language and so is initialised first.
CShellWindows::CShellWindows(platform::IRegistryStore& store, ShellWindowsPaths paths)
    : m_paths(std::move(paths)),
      m_language(store, m_paths.languageList)
{}

CShellWindows::~CShellWindows() = default;

void CShellWindows::OpenSkinWindow()
{
    if (m_main == nullptr || m_main->GetMessageLoop() == nullptr)
        return;
    ui::CMessageLoop& loop = *m_main->GetMessageLoop();
    // A second click on the skin button closes the open skin window.
    if (m_skinFrame != nullptr && loop.IsWindow(m_skinFrame)) {
        loop.PostMessage(m_skinFrame, ui::WM_CLOSE, 0, 0);
        // Forgetting the handle at once makes the next click open a fresh window instead of
        // closing this one again.
        m_skinFrame = nullptr;
        return;
    }
    ui::CPaintManagerUI& pm = m_main->GetPaintManager();
    ui::UIRect anchor;
    // The button's position is relative to the main window and is shifted by the window's corner
    // into screen coordinates; without the button the anchor keeps its default value.
    if (ui::CControlUI* button = pm.FindControl(kSkinButton))
        anchor = button->GetPos();
    const ui::UIRect window = m_main->GetWindowRect();
    anchor.Offset(window.left, window.top);
    CSkinFrame* frame = CSkinFrame::Open(loop, m_main->GetHWND(), anchor, m_paths.skinSettings);
    // Only the handle is kept: the frame deletes itself when its window goes, and IsWindow on the
    // handle stays a valid test afterwards.
    m_skinFrame = frame != nullptr ? frame->GetHWND() : nullptr;
}

void CShellWindows::OpenSettingsWindow(std::optional<ui::UIPoint> topRight)
{
    if (m_openSettings)
        m_openSettings(topRight);
    else
        DebugOutput(L"the settings window is not part of this build");
}

void CShellWindows::OpenAboutBox()
{
    if (m_main == nullptr)
        return;
    CMainWnd* main = m_main;
    // One about box at a time: the tray menu can ask again while it runs.
    const ui::HWND open = main->GetPopupWindow(CMainWnd::Popup::About);
    if (open != nullptr && main->GetMessageLoop() != nullptr &&
        main->GetMessageLoop()->IsWindow(open))
        return;
    // The callback stores the new box's handle in the main window's About slot, which the check
    // above reads on the next request.
    ShowAboutBox(*main,
                 [main](ui::HWND hwnd) { main->SetPopupWindow(CMainWnd::Popup::About, hwnd); });
}

std::optional<ui::UIRect> CShellWindows::FindPanel(ui::UIPoint point) const
{
    ui::IUIBackend& backend = m_main->GetMessageLoop()->GetBackend();
    const ui::UIRect screen = backend.GetScreenRect(point);
    // A panel found from the work area wins; the tray icon's rectangle is asked for only when none
    // is found, and nullopt results when neither gives one.
    if (std::optional<ui::UIRect> panel =
            PanelFromWorkArea(screen, backend.GetScreenWorkArea(point)))
        return panel;
    if (m_trayGeometry) {
        if (std::optional<ui::UIRect> icon = m_trayGeometry())
            return PanelFromTrayIcon(screen, *icon);
    }
    return std::nullopt;
}

void CShellWindows::OpenTrayMenu(ui::UIPoint screenPoint)
{
    if (m_main == nullptr || m_main->GetMessageLoop() == nullptr)
        return;
    // The earlier menu is destroyed before the new one is built, so only one menu object exists at
    // a time.
    m_trayMenu.reset();
    m_trayMenu = std::make_unique<ui::CMenuWnd>();
    const ui::UIRect screen = m_main->GetMessageLoop()->GetBackend().GetScreenRect(screenPoint);
    const TrayMenuPlacement placement =
        PlaceTrayMenu(screenPoint, FindPanel(screenPoint), {screen.left, screen.top});
    if (!m_trayMenu->Init(*m_main, traymenu::kLayout, placement.point, placement.alignment)) {
        DebugOutput(L"tray menu: the layout menu.xml could not be built");
        m_trayMenu.reset();
    }
}

void CShellWindows::ApplyLanguageSetting()
{
    ApplyLanguage(m_language.ReadLanguageIndex());
}

void CShellWindows::ApplyLanguage(int index)
{
    if (m_main == nullptr)
        return;
    LanguageTargets targets;
    targets.mainPaintManager = &m_main->GetPaintManager();
    targets.loop = m_main->GetMessageLoop();
    for (CMainWnd::Popup popup :
         {CMainWnd::Popup::Settings, CMainWnd::Popup::About, CMainWnd::Popup::AudioStyle})
        targets.popups.push_back(m_main->GetPopupWindow(popup));
    m_language.Apply(index, targets);
}

void CShellWindows::ApplySkin(const SkinChangedParam& param)
{
    if (m_main == nullptr)
        return;
    ui::CControlUI* root = m_main->GetPaintManager().FindControl(kRootControl);
    if (root == nullptr)
        return;
    // Taken on the first change only, so it holds the colour the skin itself gave the root, not
    // one set here later.
    if (!m_skinRootColour)
        m_skinRootColour = root->GetBkColor();

    // A colour clears the image. An image is drawn over the skin's own colour: the root always
    // paints its whole area, so nothing of an earlier page can show through.
    root->SetBkColor(param.bkColor != 0 ? param.bkColor : *m_skinRootColour);
    root->SetBkImage(ImageAttributeFor(param.bgImage));
}

void CShellWindows::TellUser(int messageNumber)
{
    if (m_main == nullptr || m_main->GetHWND() == nullptr)
        return;
    ShowMessageBox(*m_main, {}, msgtext::MessageTextKey(messageNumber), m_main->GetDPI(), true,
                   msgbox::kButtonsConfirmOnly);
}

void CShellWindows::RestoreSkin()
{
    if (m_paths.skinSettings.empty())
        return;
    // A missing or unreadable file leaves the current skin untouched.
    std::ifstream in(m_paths.skinSettings, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<SkinChangedParam> saved =
        skinsetting::Restore(text.str(), [](const std::wstring& path) {
            std::error_code error;
            return std::filesystem::is_regular_file(platform::WideToUtf8(path), error);
        });
    if (saved)
        ApplySkin(*saved);
}

}  // namespace dw

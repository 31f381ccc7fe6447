// The companions wired into a real main window on the program's skin: the stored language is
// applied at "windowinit" and again by message 3089, the skin observer reaches the window's
// root, the skin button opens the skin window under it, and the tray menu opens by the panel
// rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <chrono>
#include <thread>

#include "FrameTestSupport.h"
#include "platform/screen/CFixedScreenInfo.h"
#include "platform/store/CMemoryRegistryStore.h"
#include "platform/store/RegistryKeys.h"
#include "shell/CMainWnd.h"
#include "shell/CSkinObserver.h"
#include "shell/frame/CShellWindows.h"
#include "shell/frame/CSkinFrame.h"
#include "shell/frame/TrayMenuPlacement.h"
#include "ui/core/CTrayIcon.h"
#include "ui/core/UIImageAttribute.h"
#include "ui/core/UIWindowStyles.h"

namespace dw::test {
namespace {

class ShellWindowsTest : public ::testing::Test {
protected:
    // Each test starts from the program's skin, so the main window, the skin window and the tray
    // menu are all built from its layouts.
    void SetUp() override { UseProgramSkin(); }
    // The order matters: the window is destroyed while the loop still exists, the loop runs the
    // messages that destruction queues, and only then is the object released. The language and DPI
    // are process-wide, so they are put back to English at 96 for the next test, and the
    // per-process settings folder is removed.
    void TearDown() override
    {
        // A failed Create leaves no handle, so DestroyWindow is only called for a window that was
        // actually made.
        if (window && window->GetHWND() != nullptr)
            window->DestroyWindow();
        loop.RunUntilIdle();
        window.reset();
        // A test that switched to Chinese would otherwise leave every later test reading Chinese
        // texts.
        ui::CResourceManager::GetInstance().LoadLanguage(L"lan_en.xml");
        ui::CPaintManagerUI::SetAllDPI(96);
        // This removes the whole "dw-shell-windows-<pid>" folder, not only main.ini; a folder that
        // was never created is simply not there to remove.
        std::filesystem::remove_all(settings.parent_path());
    }

    // The shell is attached before Create, so it is already in place when the window's own
    // initialisation runs and applies the stored language and skin. The window is 1000 by 640 at
    // the screen's origin, so its client positions equal its screen positions.
    void CreateWindow()
    {
        MainWndServices services;
        services.windows = &shell;
        services.screens = &screens;
        window = std::make_unique<CMainWnd>(services);
        shell.Attach(*window);
        ASSERT_TRUE(window->Create(loop, nullptr, L"VEXLO Dunwake 75 tri-mode",
                                   ui::WS_POPUP | ui::WS_VISIBLE, 0, {0, 0, 1000, 640}));
        // This runs the messages posted during creation, such as "windowinit", so the window is
        // fully set up when the helper returns.
        loop.RunUntilIdle();
    }
    // The stand-in device discovery reports its first (empty) scan from its own thread, and the
    // window then shows and raises itself. Waits for that, so that it cannot take the focus
    // from a pop-up a test opens afterwards.
    void WaitUntilShown()
    {
        // This polls at most 500 times with 10 ms between tries, which is about five seconds,
        // before the assertion below gives up.
        for (int i = 0; i < 500 && !window->IsWindowVisible(); ++i) {
            loop.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(window->IsWindowVisible());
        // Twice kDisplayCheckDelayMs is moved onto the headless clock, and the loop then handles
        // whatever fell due by then. After that, nothing pending can run later in the middle of a
        // test.
        backend.AdvanceClock(mainwnd::kDisplayCheckDelayMs * 2);
        loop.RunUntilIdle();
    }
    // This returns the text the named control shows in the language that is current at the moment
    // of the call.
    std::wstring Shown(const wchar_t* control)
    {
        return window->GetPaintManager().FindControl(control)->GetText();
    }

    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    platform::CMemoryRegistryStore store;
    platform::CFixedScreenInfo screens{platform::ScreenMetrics{1920, 1080, 530, 300}};
    // The process id in the folder name keeps parallel runs of the suite from sharing one
    // main.ini.
    const std::filesystem::path settings = std::filesystem::temp_directory_path() /
                                           ("dw-shell-windows-" + std::to_string(::getpid())) /
                                           "main.ini";
    // The shell is declared after store and settings, so both are already initialised when it is
    // constructed. It reads the language list from the program folder and the skin choice from the
    // temporary main.ini.
    CShellWindows shell{store, ShellWindowsPaths{ProgramFolder() + L"DefaultData/Language.config",
                                                 settings.string()}};
    // The window is reset explicitly in TearDown, after its handle is gone and the loop has run.
    std::unique_ptr<CMainWnd> window;
};

TEST_F(ShellWindowsTest, TheStoredLanguageIsAppliedAtStartAndMessage3089SwitchesIt)
{
    // The value is stored before the window exists, so it can only take effect through the
    // start-up path. The test then expects index 1 and the Chinese title.
    store.SetDword(platform::kProgramSettingsKey, platform::kLanguageValueName, 2052);
    CreateWindow();
    EXPECT_EQ(shell.GetLanguageSwitcher().GetCurrentIndex(), 1);
    EXPECT_EQ(Shown(L"device_list_title"), L"我的设备");

    // The message is sent with zero parameters. The expectations below show that it selects index
    // 0 (English), updates the texts that are already shown, and writes 1033 back to the store.
    window->SendMessage(mainwnd::kMsgLanguageChosen, 0, 0);
    EXPECT_EQ(shell.GetLanguageSwitcher().GetCurrentIndex(), 0);
    EXPECT_EQ(Shown(L"device_list_title"), L"MY DEVICES");
    EXPECT_EQ(store.GetDword(platform::kProgramSettingsKey, platform::kLanguageValueName), 1033u);
}

TEST_F(ShellWindowsTest, SkinChangesReachTheRootOfTheMainWindow)
{
    CreateWindow();
    ui::CControlUI* root = window->GetPaintManager().FindControl(L"root");
    ASSERT_NE(root, nullptr);
    // A colour-only change sets the root's colour and clears any picture.
    SkinChangedParam colour;
    colour.bkColor = 0xFF3A1512;
    CSkinObserver::GetInstance().Broadcast(colour);
    EXPECT_EQ(root->GetBkColor(), 0xFF3A1512u);
    EXPECT_TRUE(root->GetBkImage().empty());

    SkinChangedParam image;
    image.bgImage = L"skin/bg_forest.png";
    CSkinObserver::GetInstance().Broadcast(image);
    // Once a picture arrives, the earlier broadcast colour 0xFF3A1512 is replaced by the skin's
    // 0xFF15171C rather than kept.
    EXPECT_EQ(root->GetBkColor(), 0xFF15171Cu)
        << "the skin's own colour under the picture: the root always paints";
    EXPECT_EQ(root->GetBkImage(), L"skin/bg_forest.png");

    // A picture of the user's whose name holds '=' is still named as one file.
    image.bgImage = L"/home/user/Pictures/a=b.png";
    CSkinObserver::GetInstance().Broadcast(image);
    // The stored attribute is parsed back, to check that the '=' in the path does not split the
    // file name.
    const auto parsed = ui::ParseImageAttribute(root->GetBkImage());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->file, L"/home/user/Pictures/a=b.png");
}

// Each case holds a test-name suffix, the exact text written to main.ini, and the colour and image
// the root must then have.
struct RestoreCase {
    const char* name;
    std::string ini;
    ui::UIColor colour;
    std::wstring image;
};

class SkinRestoreTest : public ShellWindowsTest,
                        public ::testing::WithParamInterface<RestoreCase> {};

// What "main.ini" holds when the program starts again, and the background the window then has.
TEST_P(SkinRestoreTest, TheChosenSkinIsBroughtBackWhenTheProgramStartsAgain)
{
    const RestoreCase& c = GetParam();
    std::filesystem::create_directories(settings.parent_path());
    // The file is written before CreateWindow, because the window only reads it during start-up.
    std::ofstream(settings) << c.ini;
    CreateWindow();
    ui::CControlUI* root = window->GetPaintManager().FindControl(L"root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetBkColor(), c.colour);
    EXPECT_EQ(root->GetBkImage(), c.image);
}

// The cases cover four behaviours. FLAGS=1 shows the picture over the skin's colour. FLAGS=2 uses
// COLOR and ignores IMAGE. FLAGS=0 keeps the skin's own picture. A missing picture or a colour
// that does not parse falls back to common/background.png with the skin's colour. The lambda turns
// each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Settings, SkinRestoreTest,
    ::testing::Values(RestoreCase{"SkinPicture", "[SKINIMAGE]\nFLAGS=1\nIMAGE=skin/bg_forest.png\n",
                                  0xFF15171C, L"skin/bg_forest.png"},
                      RestoreCase{"Colour", "[SKINIMAGE]\nFLAGS=2\nIMAGE=x.png\nCOLOR=#FF0F2540\n",
                                  0xFF0F2540, L""},
                      RestoreCase{"SkinsOwn", "[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n",
                                  0xFF15171C, L"common/background.png"},
                      RestoreCase{"CopiedPictureGone",
                                  "[SKINIMAGE]\nFLAGS=1\nIMAGE=/nonexistent/backgrounds/gone.png\n",
                                  0xFF15171C, L"common/background.png"},
                      RestoreCase{"ColourThatDoesNotParse", "[SKINIMAGE]\nFLAGS=2\nCOLOR=blue\n",
                                  0xFF15171C, L"common/background.png"}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return info.param.name; });

TEST_F(ShellWindowsTest, TheSkinButtonOpensTheSkinWindowUnderItAndASecondClickClosesIt)
{
    CreateWindow();
    WaitUntilShown();
    ui::CControlUI* button = window->GetPaintManager().FindControl(L"skinbtn");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ClickControl(backend, window->GetHWND(), button));
    // The skin window takes activation when it opens, so the active window is that frame and not
    // the main window.
    const ui::HWND frame = backend.GetActiveWindow();
    ASSERT_NE(frame, window->GetHWND());
    ASSERT_NE(FindIn(frame, skinframe::kTab), nullptr) << "the skin window is open";
    const ui::UIRect anchor = button->GetPos();
    const ui::UIRect main = window->GetWindowRect();
    const ui::UIRect rc = loop.FromHandle(frame)->GetWindowRect();
    // The button's position is relative to the main window, so it is shifted by the main window's
    // origin. With the main window at 0, the frame's right edge equals the button's right edge and
    // its top equals the button's bottom.
    EXPECT_EQ(rc.right, main.left + anchor.right);
    EXPECT_EQ(rc.top, main.top + anchor.bottom);

    // A second open request while the frame exists closes it instead, just as a second click on
    // the button would.
    shell.OpenSkinWindow();
    loop.RunUntilIdle();
    EXPECT_FALSE(loop.IsWindow(frame));
}

TEST_F(ShellWindowsTest, TrayMenuOpensAboveTheBottomPanel)
{
    CreateWindow();
    WaitUntilShown();
    // The headless screen is 1920 x 1080 with a 40-pixel panel at the bottom (work area top
    // 1040): the menu's bottom-right corner goes to (x, 1020).
    ASSERT_EQ(backend.GetScreenWorkArea({0, 0}).bottom, 1040);
    // The click lands in the bottom panel's area, at x 1800.
    ASSERT_TRUE(backend.ClickTray(ui::TrayEvent::RightClick, {1800, 1060}));
    // The menu opens only after kTrayMenuDelayMs, so the clock is moved by exactly that much
    // before the loop runs.
    backend.AdvanceClock(mainwnd::kTrayMenuDelayMs);
    loop.RunUntilIdle();
    ui::CMenuWnd* menu = shell.GetTrayMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetHWND(), nullptr);
    const ui::UIRect rc = menu->GetWindowRect();
    // With the panel's top at 1040, the rule gives right = cursor x = 1800 and bottom = 1040 - 20
    // = 1020.
    EXPECT_EQ(rc.right, 1800);
    EXPECT_EQ(rc.bottom, 1020);
    for (const wchar_t* item : {L"about_menu", L"setwnd_menu", L"exit"})
        EXPECT_NE(FindIn(menu->GetHWND(), item), nullptr) << Narrow(item);
    // No language was stored in this test, so the menu is in English.
    EXPECT_EQ(FindIn(menu->GetHWND(), L"exit")->GetText(), L"Exit");
}

}  // namespace
}  // namespace dw::test

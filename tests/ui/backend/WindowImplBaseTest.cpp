// Skinned windows, menus, the tray icon and file dialog filters on the headless backend.

#include <gtest/gtest.h>

#include <filesystem>

#include <QColor>
#include <QImage>

#include "platform/store/CMemoryRegistryStore.h"
#include "platform/store/RegistryKeys.h"
#include "support/TempFolder.h"
#include "ui/backend/headless/CHeadlessBackend.h"
#include "ui/backend/headless/CHeadlessWindowHost.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/CMenuWnd.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CTrayIcon.h"
#include "ui/core/WindowImplBase.h"

namespace dw::ui {
namespace {

using headless::CHeadlessBackend;

// 300 x 200; a 30-pixel caption row with a title label and a close button at its right end,
// then a green button, then the dark background.
constexpr const wchar_t* kSkin = LR"(<Window size="300,200" caption="0,0,0,30">
  <VerticalLayout name="root" bkcolor="#FF202020">
    <HorizontalLayout name="caption" height="30" bkcolor="#FF303030">
      <Label name="title" text="Title" />
      <Button name="minbtn" width="30" text="_" />
      <Button name="closebtn" width="30" text="X" />
    </HorizontalLayout>
    <Button name="okbtn" height="40" bkcolor="#FF00C000" />
  </VerticalLayout>
</Window>)";

// In the caption row at y 15, x 100 is on the title label, x 255 in minbtn (240 to 270) and x 285
// in closebtn (270 to 300); y 50 is inside the OK button's band from 30 to 70; (150, 150) is bare
// root background.
constexpr UIPoint kTitlePoint{100, 15};
constexpr UIPoint kMinPoint{255, 15};
constexpr UIPoint kClosePoint{285, 15};
constexpr UIPoint kOkPoint{150, 50};
constexpr UIPoint kBackgroundPoint{150, 150};

// Counts window-init and click notifications, records each menu command name it is sent, and notes
// its final message, so tests can observe the base class's default work.
class SkinnedWindow : public WindowImplBase {
public:
    int windowInits = 0;
    int clicks = 0;
    std::vector<std::wstring> menuCommands;
    bool finalMessage = false;

    void Notify(TNotifyUI& msg) override
    {
        if (msg.sType == notify::kWindowInit)
            ++windowInits;
        if (msg.sType == notify::kClick)
            ++clicks;
        WindowImplBase::Notify(msg);
    }

    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        if (msg == WM_MENUCLICK) {
            // WM_MENUCLICK carries a pointer to the item's name in wParam; it is dereferenced only
            // here, and the name is copied into the vector at once.
            menuCommands.push_back(*reinterpret_cast<const std::wstring*>(wParam));
            handled = true;
            return 0;
        }
        return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
    }

protected:
    std::wstring GetWindowClassName() const override { return L"TestWnd"; }
    std::wstring GetSkinFile() override { return kSkin; }
    // Sets a flag the close test reads, then keeps the base class's own handling.
    void OnFinalMessage(HWND hwnd) override
    {
        finalMessage = true;
        WindowImplBase::OnFinalMessage(hwnd);
    }
};

class WindowImplBaseTest : public ::testing::Test {
protected:
    // Destroyed in reverse order, so the window goes first while its loop and backend still exist.
    CHeadlessBackend backend;
    CMessageLoop loop{backend};
    SkinnedWindow window;

    void SetUp() override
    {
        // No rectangle is passed; the first test checks that the size comes from the skin's 300 by
        // 200.
        ASSERT_TRUE(window.Create(loop, nullptr, L"test", WS_POPUP | WS_VISIBLE, 0));
        loop.RunUntilIdle();
    }
    HWND Hwnd() const { return window.GetHWND(); }
    headless::CHeadlessWindowHost& Host() { return *backend.GetHost(Hwnd()); }
};

TEST_F(WindowImplBaseTest, BuildsTheSkinAndSendsWindowInitOnce)
{
    EXPECT_EQ(window.GetWindowRect().GetWidth(), 300) << "the layout's size";
    EXPECT_EQ(window.GetWindowRect().GetHeight(), 200);
    EXPECT_NE(window.GetPaintManager().FindControl(L"okbtn"), nullptr);
    EXPECT_EQ(window.windowInits, 1);
    // The click and a second of simulated clock show that later messages and timers never raise
    // window-init again, while the click counts once.
    backend.Click(Hwnd(), kOkPoint);
    backend.AdvanceClock(1000);
    EXPECT_EQ(window.windowInits, 1);
    EXPECT_EQ(window.clicks, 1);
}

TEST_F(WindowImplBaseTest, CaptionButtonsDoTheirDefaultWork)
{
    // minbtn minimises by default; SC_RESTORE puts the window back to normal before the close
    // button is clicked.
    backend.Click(Hwnd(), kMinPoint);
    EXPECT_TRUE(window.IsIconic());
    window.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    backend.Click(Hwnd(), kClosePoint);
    EXPECT_EQ(window.GetHWND(), nullptr) << "closebtn closes the window";
    EXPECT_TRUE(window.finalMessage);
}

TEST_F(WindowImplBaseTest, DraggingTheCaptionMovesTheWindowButNotFromAButton)
{
    struct Case {
        const char* name;
        UIPoint at;
        int moves;
    };
    const Case cases[] = {
        {"caption label", kTitlePoint, 1},
        {"button in the caption", kClosePoint, 0},
        {"below the caption", kBackgroundPoint, 0},
    };
    // Only the bare caption area, here over the label, starts a system move; a button in the
    // caption or a point below the 30-pixel row does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host's count accumulates across cases, so each case compares against its own
        // starting value.
        const int before = Host().GetSystemMoveCount();
        backend.MouseMove(Hwnd(), c.at);
        backend.MouseDown(Hwnd(), c.at);
        EXPECT_EQ(Host().GetSystemMoveCount() - before, c.moves);
        // Release outside every button so nothing is clicked.
        backend.MouseUp(Hwnd(), kBackgroundPoint);
    }
    EXPECT_NE(window.GetHWND(), nullptr);
    EXPECT_EQ(window.clicks, 0);
}

TEST_F(WindowImplBaseTest, RendersTheSkinIntoAnImage)
{
    // The headless backend renders to an image without a screen; (160, 5) is in the caption row,
    // left of its buttons, so it shows #303030.
    const QImage image = backend.RenderToImage(Hwnd());
    ASSERT_EQ(image.size(), QSize(300, 200));
    EXPECT_EQ(image.pixelColor(kOkPoint.x, kOkPoint.y), QColor(0x00, 0xC0, 0x00));
    EXPECT_EQ(image.pixelColor(kBackgroundPoint.x, kBackgroundPoint.y), QColor(0x20, 0x20, 0x20));
    EXPECT_EQ(image.pixelColor(kTitlePoint.x + 60, 5), QColor(0x30, 0x30, 0x30));

    // At ratio 2.0 the image doubles to 600 by 400, and a logical point (x, y) is found at (2x,
    // 2y).
    Host().SetDevicePixelRatio(2.0);
    const QImage sharp = backend.RenderToImage(Hwnd());
    EXPECT_EQ(sharp.size(), QSize(600, 400)) << "drawn at the device pixel ratio";
    EXPECT_EQ(sharp.pixelColor(kOkPoint.x * 2, kOkPoint.y * 2), QColor(0x00, 0xC0, 0x00));
}

TEST_F(WindowImplBaseTest, AnIdleWindowAsksForNoRepaint)
{
    backend.RenderToImage(Hwnd());
    // Advancing the clock runs whatever timers fall due; an invalidate count of zero means none of
    // them asked the host for a repaint.
    backend.AdvanceClock(5000);
    EXPECT_EQ(Host().GetInvalidateCount(), 0) << "nothing changes, so nothing is repainted";
}

// A 120-pixel-wide menu of two 24-pixel items, 48 pixels tall in all, giving the expected
// rectangle from (500, 400) to (620, 448).
constexpr const wchar_t* kMenu = LR"(<Menu width="120">
  <MenuElement name="about_menu" text="About" height="24" />
  <MenuElement name="exit" text="Exit" height="24" />
</Menu>)";

TEST_F(WindowImplBaseTest, ChoosingAMenuItemSendsItsNameToTheOwner)
{
    CMenuWnd menu;
    // Left and top alignment put the menu's top-left corner at the given point.
    ASSERT_TRUE(menu.Init(window, kMenu, {500, 400}, CMenuWnd::kAlignLeft | CMenuWnd::kAlignTop));
    loop.RunUntilIdle();
    EXPECT_EQ(menu.GetWindowRect(), (UIRect{500, 400, 620, 448}));
    EXPECT_TRUE(menu.IsWindowVisible());
    // y 36 falls in the second item, which spans 24 to 48.
    backend.Click(menu.GetHWND(), {60, 36});  // the second item
    EXPECT_EQ(window.menuCommands, (std::vector<std::wstring>{L"exit"}));
    EXPECT_EQ(menu.GetHWND(), nullptr) << "the menu closes after a choice";
}

TEST_F(WindowImplBaseTest, MenuClosesWithoutChoiceOnEscapeOrWhenItLosesActivation)
{
    CMenuWnd menu;
    ASSERT_TRUE(menu.Init(window, kMenu, {500, 400}));
    // Escape closes the menu, and Init is then expected to succeed again on the same object.
    backend.KeyPress(menu.GetHWND(), VK_ESCAPE);
    EXPECT_EQ(menu.GetHWND(), nullptr);

    ASSERT_TRUE(menu.Init(window, kMenu, {500, 400}));
    // Pressing in the owner activates it; the menu closes on losing activation and sends no
    // command.
    backend.MouseDown(Hwnd(), kBackgroundPoint);  // the owner becomes active
    backend.MouseUp(Hwnd(), kBackgroundPoint);
    EXPECT_EQ(menu.GetHWND(), nullptr);
    EXPECT_TRUE(window.menuCommands.empty());
}

TEST(CMenuWndPlacement, AlignmentChoosesTheCornerAtThePoint)
{
    // Alignment says which corner of a 100 by 50 menu sits at (500, 500): right alignment ends the
    // menu at x 500, bottom alignment ends it at y 500.
    const UIRect work{0, 0, 1920, 1040};
    const UISize size{100, 50};
    struct Case {
        UINT alignment;
        UIRect expected;
    };
    const Case cases[] = {
        {CMenuWnd::kAlignLeft | CMenuWnd::kAlignTop, {500, 500, 600, 550}},      // 6
        {CMenuWnd::kAlignTop | CMenuWnd::kAlignRight, {400, 500, 500, 550}},     // 12
        {CMenuWnd::kAlignLeft | CMenuWnd::kAlignBottom, {500, 450, 600, 500}},   // 18
        {CMenuWnd::kAlignRight | CMenuWnd::kAlignBottom, {400, 450, 500, 500}},  // 24
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        EXPECT_EQ(CMenuWnd::PlaceMenu({500, 500}, c.alignment, size, work), c.expected);
    }
    // With alignment 6, left and top per the table, the menu would reach (2000, 1080), past the
    // work area, so it is moved back to end at its edges: 1920 - 100 = 1820 and 1040 - 50 = 990.
    EXPECT_EQ(CMenuWnd::PlaceMenu({1900, 1030}, 6, size, work), (UIRect{1820, 990, 1920, 1040}))
        << "kept on the work area";
}

TEST_F(WindowImplBaseTest, TrayClicksArriveAsTheCallbackMessage)
{
    // Records each tray callback's lParam, which names the mouse message the tray click stands
    // for.
    struct TrayWindow : SkinnedWindow {
        std::vector<LPARAM> events;
        LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override
        {
            if (msg == CTrayIcon::kDefaultCallbackMessage) {
                events.push_back(lParam);
                handled = true;
                return 0;
            }
            return SkinnedWindow::HandleCustomMessage(msg, wParam, lParam, handled);
        }
    } owner;
    // The owner is created without WS_VISIBLE; the tray only needs its HWND.
    ASSERT_TRUE(owner.Create(loop, nullptr, L"tray owner", WS_POPUP, 0));
    CTrayIcon tray;
    ASSERT_TRUE(tray.CreateTrayIcon(loop, owner.GetHWND(), L"icon.png", L"tool tip"));
    backend.ClickTray(TrayEvent::LeftClick, {10, 1070});
    backend.ClickTray(TrayEvent::RightClick, {12, 1071});
    // Clicks arrive in order as button-up messages, and the click point kept is the latest one.
    EXPECT_EQ(owner.events, (std::vector<LPARAM>{WM_LBUTTONUP, WM_RBUTTONUP}));
    EXPECT_EQ(tray.GetLastClickPoint(), (UIPoint{12, 1071}));
    tray.DeleteTrayIcon();
    // Once the icon is deleted, a tray click finds no icon and ClickTray returns false.
    EXPECT_FALSE(backend.ClickTray(TrayEvent::LeftClick));
}

TEST(CFileDialogFilter, ParsesTheProgramsFilterStrings)
{
    struct Case {
        const wchar_t* filter;
        std::vector<FileDialogFilter> expected;
    };
    // Each description|patterns pair becomes one filter: patterns split at semicolons with spaces
    // trimmed and empty pieces dropped, a description that is only "(patterns)" becomes empty, a
    // lone description gets "*", and empty input gives no filters, while "Notes (draft)" keeps its
    // parentheses.
    const Case cases[] = {
        // A description does not repeat its patterns (the dialog shows them once), and "*.*"
        // lists names without a dot too.
        {L"Profile Files(*.json)|*.json;|", {{L"Profile Files", {L"*.json"}}}},
        {L"(*.png) | *.png |(*.*)|*.*||", {{L"", {L"*.png"}}, {L"", {L"*"}}}},
        {L"Pictures (*.png *.jpg)|*.png;*.jpg|All files|*|",
         {{L"Pictures", {L"*.png", L"*.jpg"}}, {L"All files", {L"*"}}}},
        {L"Notes (draft)|*.txt", {{L"Notes (draft)", {L"*.txt"}}}},
        {L"Images|*.png; *.jpg", {{L"Images", {L"*.png", L"*.jpg"}}}},
        {L"Everything", {{L"Everything", {L"*"}}}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.filter)));
        const auto parsed = CFileDialog::ParseFilter(c.filter);
        // ASSERT_EQ ends the test on a count mismatch, so the index loop never reads past either
        // vector.
        ASSERT_EQ(parsed.size(), c.expected.size());
        for (size_t i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed[i].description, c.expected[i].description);
            EXPECT_EQ(parsed[i].patterns, c.expected[i].patterns);
        }
    }
}

TEST(CFileDialogFilter, DialogsGoThroughTheBackend)
{
    CHeadlessBackend backend;
    // The preset answers one dialog only: Save then gets an empty result, which reads as a cancel.
    backend.SetNextFileDialogResult(L"/tmp/profile.json");
    EXPECT_EQ(CFileDialog::Open(backend, nullptr, L"Profile Files(*.json)|*.json;|"),
              L"/tmp/profile.json");
    // One filter, parsed from the single description and pattern pair.
    ASSERT_EQ(backend.GetLastFileDialogFilters().size(), 1u);
    EXPECT_EQ(CFileDialog::Save(backend, nullptr, L"Macro Files(*.mac)|*.mac;|"), L"")
        << "cancelled";
}

TEST(CFileDialogFilter, EachDialogHasATitleAndStartsInTheFolderLastUsedWithItsFilter)
{
    const test::TempFolder exports("dialog-exports");
    CHeadlessBackend backend;
    const std::wstring profiles = L"Profile Files(*.json)|*.json;|";
    const std::wstring macros = L"Macro Files(*.mac)|*.mac;|";
    // The chosen file's folder is kept per filter string: the later profiles dialog starts there,
    // the macros dialog does not, and a start folder passed by the caller overrides it.
    backend.SetNextFileDialogResult(exports.File("mine.json"));
    CFileDialog::Open(backend, nullptr, profiles);
    EXPECT_FALSE(backend.GetLastFileDialogTitle().empty()) << "a title from the language file";
    EXPECT_NE(backend.GetLastFileDialogStartFolder(), L"") << "never the working folder";

    CFileDialog::Save(backend, nullptr, profiles);
    EXPECT_EQ(backend.GetLastFileDialogStartFolder(), exports.Path().wstring());
    CFileDialog::Open(backend, nullptr, macros);
    EXPECT_NE(backend.GetLastFileDialogStartFolder(), exports.Path().wstring()) << "another filter";
    CFileDialog::Open(backend, nullptr, profiles, L"Import", L"/chosen");
    EXPECT_EQ(backend.GetLastFileDialogTitle(), L"Import");
    EXPECT_EQ(backend.GetLastFileDialogStartFolder(), L"/chosen") << "the caller's folder wins";
}

// The folders last used are kept in the settings store, so the next run starts where this one
// left off; a kept folder that has gone since is not offered.
TEST(CFileDialogFilter, TheFolderLastUsedIsKeptForTheNextRun)
{
    // A real temporary folder, since a kept folder is only offered while it exists.
    const test::TempFolder pictures("dialog-pictures");
    const std::wstring skins = L"(*.png)|*.png|(*.*)|*.*||";
    const std::wstring shoots = L"Shoot Files(*.shoot)|*.shoot;|";
    // Values sit under the program settings key's FileDialogFolders subkey, each named by its
    // filter string.
    const std::wstring key = std::wstring(platform::kProgramSettingsKey) + L"\\FileDialogFolders";
    platform::CMemoryRegistryStore store;
    // What an earlier run kept: a folder that still exists, and one that has gone.
    store.SetString(key, skins, pictures.Path().wstring());
    store.SetString(key, shoots, pictures.Path().wstring() + L"/gone");
    // KeepFoldersIn sets static state that every later CFileDialog call uses, so the test sets it
    // back to nullptr at its end.
    CFileDialog::KeepFoldersIn(&store);

    EXPECT_EQ(CFileDialog::StartFolderFor(skins), pictures.Path().wstring());
    // The shoots folder no longer exists and is not offered; which folder replaces it is left
    // open.
    EXPECT_NE(CFileDialog::StartFolderFor(shoots), pictures.Path().wstring() + L"/gone");

    CHeadlessBackend backend;
    // The subfolder must exist; saving a file inside it keeps that folder, ending in /recoil, not
    // the file's path.
    std::filesystem::create_directory(pictures.Path() / "recoil");
    backend.SetNextFileDialogResult(pictures.File("recoil/ak.shoot"));
    CFileDialog::Save(backend, nullptr, shoots);
    EXPECT_EQ(store.GetString(key, shoots), pictures.Path().wstring() + L"/recoil");
    // An empty result is a cancel, so the skins value stays as it was set above.
    backend.SetNextFileDialogResult(L"");
    CFileDialog::Open(backend, nullptr, skins);
    EXPECT_EQ(store.GetString(key, skins), pictures.Path().wstring()) << "a cancel keeps nothing";

    CFileDialog::KeepFoldersIn(nullptr);
}

}  // namespace
}  // namespace dw::ui

// The message box and the about box on the program's skin, driven through the headless backend
// while they run modally.

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "shell/frame/CAboutWnd.h"
#include "shell/frame/CMsgWnd.h"
#include "shell/frame/MessageTexts.h"
#include "shell/frame/ShellFrameMessages.h"
#include "transport/DeviceTables.h"
#include "ui/core/UIWindowStyles.h"

namespace dw::test {
namespace {

// The boxes run their own modal loops inside ShowMessageBox and ShowAboutBox, so each check is
// scheduled with owner.ActLater and runs while the box is open.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseProgramSkin();
        ASSERT_TRUE(owner.Create(loop, nullptr, L"owner", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                 {100, 100, 700, 500}));
        loop.RunUntilIdle();
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        loop.RunUntilIdle();
        // SetAllDPI is static, so 96 is restored for later tests after a test changes the DPI.
        ui::CPaintManagerUI::SetAllDPI(96);
    }

    // The pop-up the modal loop runs: the active window.
    ui::HWND Popup() const { return backend.GetActiveWindow(); }

    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    OwnerWindow owner;
};

// A single message-box scenario: the button layout, the control clicked, the expected result, and
// whether cancel should be visible.
struct BoxCase {
    const char* name;
    int buttons;
    const wchar_t* click;  // the control the user clicks
    int result;
    bool cancelVisible;
};

TEST_F(PopupTest, MessageBoxButtonsAndResults)
{
    const BoxCase cases[] = {
        {"information box confirmed", msgbox::kButtonsConfirmOnly, msgbox::kConfirmButton,
         msgbox::kConfirmed, false},
        {"information box closed", msgbox::kButtonsConfirmOnly, L"closebtn", msgbox::kCancelled,
         false},
        {"confirmation confirmed", msgbox::kButtonsConfirmCancel, msgbox::kConfirmButton,
         msgbox::kConfirmed, true},
        {"confirmation cancelled", msgbox::kButtonsConfirmCancel, msgbox::kCancelButton,
         msgbox::kCancelled, true},
        {"confirmation closed", msgbox::kButtonsConfirmCancel, L"closebtn", msgbox::kCancelled,
         true},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts opposite to the expected value, so the check fails if the scheduled body never
        // runs.
        bool cancelVisible = !c.cancelVisible;
        bool clicked = false;
        owner.ActLater([&] {
            ui::CControlUI* cancel = FindIn(Popup(), msgbox::kCancelButton);
            cancelVisible = cancel != nullptr && cancel->IsVisible();
            clicked = ClickControl(backend, Popup(), c.click);
        });
        // Blocks until the click scheduled above ends the box, then returns the result of that
        // click.
        EXPECT_EQ(ShowMessageBox(owner, {}, msgtext::MessageTextKey(msgtext::kRestoreDefaults), 96,
                                 true, c.buttons),
                  c.result);
        EXPECT_TRUE(clicked);
        EXPECT_EQ(cancelVisible, c.cancelVisible);
    }
}

TEST_F(PopupTest, MessageTextIsALanguageKeyOnlyWhenFlagged)
{
    const std::wstring key = msgtext::MessageTextKey(msgtext::kDeleteProfile);
    // When flagged, the key is looked up in the loaded texts; when not flagged, the string itself
    // is shown.
    for (bool flagged : {true, false}) {
        std::wstring shown;
        std::wstring title;
        owner.ActLater([&] {
            shown = FindIn(Popup(), msgbox::kTextControl)->GetText();
            title = FindIn(Popup(), msgbox::kTitleControl)->GetText();
            ClickControl(backend, Popup(), msgbox::kConfirmButton);
        });
        ShowMessageBox(owner, {}, key, 96, flagged, msgbox::kButtonsConfirmOnly);
        EXPECT_EQ(shown, flagged ? ui::CResourceManager::GetInstance().GetText(key) : key)
            << flagged;
        EXPECT_EQ(title, ui::CResourceManager::GetInstance().GetText(L"message_title_text"))
            << "the skin's own title stays";
    }
    // If the key had no text, both branches would show the same string and the loop would prove
    // nothing.
    EXPECT_NE(ui::CResourceManager::GetInstance().GetText(key), key)
        << "the English file has the message";
}

TEST_F(PopupTest, MessageBoxDpiOutsideTheStepsBecomes96AndTheOwnerKeepsItsOwn)
{
    // Of the given values, 144, 192 and 90 are kept; 100, 0, -96, 193 and 42 become 96, with 42
    // being a multiple of 6 yet still replaced.
    struct Case {
        int given;
        int applied;
    };
    // Densities go in steps of 6 DPI: 90 is the step a 1024 x 600 screen gets.
    for (const Case c : {Case{100, 96}, Case{144, 144}, Case{0, 96}, Case{-96, 96}, Case{192, 192},
                         Case{193, 96}, Case{90, 90}, Case{42, 96}}) {
        // The owner is set to 120 on each round, so the check at the end shows that the box's DPI
        // was set on the box alone.
        owner.GetPaintManager().SetDPI(120);
        int boxDpi = 0;
        owner.ActLater([&] {
            boxDpi = PaintManagerOf(Popup())->GetDPI();
            ClickControl(backend, Popup(), msgbox::kConfirmButton);
        });
        EXPECT_EQ(ShowMessageBox(owner, {}, L"x", c.given, false, msgbox::kButtonsConfirmOnly),
                  msgbox::kConfirmed)
            << c.given;
        EXPECT_EQ(boxDpi, c.applied) << c.given;
        EXPECT_EQ(owner.GetPaintManager().GetDPI(), 120)
            << "the owner's skin stays at the size of its window";
    }
}

TEST_F(PopupTest, AMessageBoxThatGoesWithoutAnswerIsNotAConfirmation)
{
    // The owner is destroyed while the box is open: the box goes with it, and nothing was
    // confirmed.
    owner.ActLater([&] { owner.DestroyWindow(); });
    // The modal loop ends without any button being pressed, and that outcome counts as cancelled.
    EXPECT_EQ(ShowMessageBox(owner, {}, L"x", 96, false, msgbox::kButtonsConfirmCancel),
              msgbox::kCancelled);
}

TEST_F(PopupTest, AboutBoxShowsTheVersionTextAndFollowsLanguageChanges)
{
    const std::wstring tag(kModelNames.back().versionTag);
    // The version label uses the last model's tag, and this pins it so the expected texts below
    // hold.
    ASSERT_EQ(tag, L"W2200");
    std::wstring english;
    std::wstring chinese;
    ui::HWND openHandle = nullptr;
    // Starts true, so the check fails if the scheduled body never runs.
    bool stillOpenAfterSysClose = true;
    owner.ActLater([&] {
        ui::HWND about = Popup();
        english = FindIn(about, aboutbox::kVersionLabel)->GetText();
        ASSERT_TRUE(ui::CResourceManager::GetInstance().LoadLanguage(L"lan_cn.xml"));
        // The box re-reads its version label from the Chinese texts just loaded.
        loop.SendMessage(about, shellframe::kMsgLanguageChanged, 0, 0);
        chinese = FindIn(about, aboutbox::kVersionLabel)->GetText();
        // The desktop's close closes the about box only.
        loop.SendMessage(about, ui::WM_SYSCOMMAND, ui::SC_CLOSE, 0);
        loop.RunUntilIdle();
        stillOpenAfterSysClose = loop.IsWindow(about);
    });
    // The callback gets the box's handle while it is open and null when it has gone; null is
    // turned into -1 so the final check can tell "told it has gone" apart from "only told it
    // opened" and "never called".
    ShowAboutBox(owner, [&](ui::HWND hwnd) {
        if (hwnd != nullptr)
            openHandle = hwnd;
        else
            openHandle = reinterpret_cast<ui::HWND>(-1);
    });
    // Restores the English texts for later tests before any check can fail.
    ui::CResourceManager::GetInstance().LoadLanguage(L"lan_en.xml");
    EXPECT_EQ(english, L"Version W2200");
    EXPECT_EQ(chinese, L"版本 W2200");
    EXPECT_FALSE(stillOpenAfterSysClose);
    EXPECT_FALSE(loop.IsQuitRequested()) << "closing the about box does not end the program";
    EXPECT_EQ(openHandle, reinterpret_cast<ui::HWND>(-1))
        << "the owner is told when the box has gone";
}

TEST_F(PopupTest, AboutBoxCloseButton)
{
    bool clicked = false;
    owner.ActLater([&] { clicked = ClickControl(backend, Popup(), L"closebtn"); });
    ShowAboutBox(owner, {});
    // ShowAboutBox returned: the box is gone.
    EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace dw::test

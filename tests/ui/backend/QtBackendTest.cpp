// The Qt backend with real windows under Qt's offscreen platform: a skinned window is shown,
// painted, clicked with Qt mouse events and grabbed; the message loop waits inside Qt's event
// dispatcher and is woken by workers and timers.

#include <gtest/gtest.h>

#include <QColor>
#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

#include "ui/backend/qt/CQtBackend.h"
#include "ui/backend/qt/CQtFileDialogRunner.h"
#include "ui/backend/qt/CQtRenderContext.h"
#include "ui/backend/qt/QtKeyMap.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/WindowImplBase.h"

namespace dw::ui {
namespace {

// Pixel samples and click points in the tests assume this layout: a 30-pixel caption row with a
// 30-pixel close button at its right end (x 270 to 300), then a 40-pixel green OK button from y 30
// to 70, then the dark root background.
constexpr const wchar_t* kSkin = LR"(<Window size="300,200" caption="0,0,0,30">
  <VerticalLayout name="root" bkcolor="#FF202020">
    <HorizontalLayout height="30" bkcolor="#FF303030">
      <Label name="title" text="Dunwake" textcolor="#FFFFFFFF" />
      <Button name="closebtn" width="30" text="X" textcolor="#FFFFFFFF" />
    </HorizontalLayout>
    <Button name="okbtn" height="40" bkcolor="#FF00C000" text="OK" />
  </VerticalLayout>
</Window>)";

// Counts click notifications and ticks of timer 5, and answers WM_USER + 1 with twice its wParam,
// also stored in doubled so the loop can wait for a message sent from a worker thread.
class QtSkinnedWindow : public WindowImplBase {
public:
    int clicks = 0;
    int timers = 0;
    // Atomic because it is written in answer to a message sent from a worker while the test thread
    // polls it.
    std::atomic<int> doubled{0};
    // Timer 6 runs this once (the test's hand while a modal dialog runs).
    std::function<void()> onTimer;

    void Notify(TNotifyUI& msg) override
    {
        if (msg.sType == notify::kClick)
            ++clicks;
        // Forwarding after counting keeps the base class's default handling, which closes the
        // window for closebtn in the click test.
        WindowImplBase::Notify(msg);
    }
    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        if (msg == WM_USER + 1) {
            handled = true;
            doubled = static_cast<int>(wParam * 2);
            return static_cast<LRESULT>(wParam * 2);
        }
        // Killing timer 6 first, and clearing onTimer with std::exchange, means a later tick
        // cannot repeat the action.
        if (msg == WM_TIMER && wParam == 6) {
            KillTimer(6);
            if (auto action = std::exchange(onTimer, nullptr))
                action();
            handled = true;
            return 0;
        }
        // Timer 5 kills itself after one tick, so the wait for timers == 1 ends after exactly one
        // firing.
        if (msg == WM_TIMER && wParam == 5) {
            ++timers;
            KillTimer(5);
            handled = true;
            return 0;
        }
        return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
    }

protected:
    std::wstring GetWindowClassName() const override { return L"QtTestWnd"; }
    std::wstring GetSkinFile() override { return kSkin; }
};

class QtBackendTest : public ::testing::Test {
protected:
    // Runs before any test constructs the backend, so Qt starts on the offscreen platform and
    // needs no display; the overwrite flag 1 replaces any value already set.
    static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

    // Members are built in this order and destroyed in reverse, so the backend outlives the loop
    // that holds it and the window created on that loop.
    qt::CQtBackend backend;
    CMessageLoop loop{backend};
    QtSkinnedWindow window;

    void SetUp() override
    {
        ASSERT_TRUE(window.Create(loop, nullptr, L"Dunwake test", WS_POPUP | WS_VISIBLE, 0,
                                  {10, 10, 310, 210}));
        // Lets creation and the first layout be handled before a test looks at the widget.
        loop.RunUntilIdle();
    }
    QWidget* Widget() const { return backend.GetNativeWidget(window.GetHWND()); }
};

TEST_F(QtBackendTest, OpensARealWindowThatPaintsItsSkin)
{
    QWidget* widget = Widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(300, 200));
    // On a high-density screen the grabbed image is larger than the logical 300 by 200, so sample
    // points are scaled by devicePixelRatio.
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const qreal ratio = image.devicePixelRatio();
    // Sampled left of the button's centred caption, so glyph edges never touch the point.
    EXPECT_EQ(image.pixelColor(static_cast<int>(20 * ratio), static_cast<int>(50 * ratio)),
              QColor(0x00, 0xC0, 0x00));
    // (150, 150) is below the button band ending at y 70, so it shows the root's #202020.
    EXPECT_EQ(image.pixelColor(static_cast<int>(150 * ratio), static_cast<int>(150 * ratio)),
              QColor(0x20, 0x20, 0x20));
}

TEST_F(QtBackendTest, QtMouseEventsBecomeClicks)
{
    Widget()->grab();  // paint once, so the tree is laid out as on screen
    // (150, 50) is inside the OK button; (285, 15) below it is inside the close button.
    QTest::mouseClick(Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
    loop.RunUntilIdle();
    EXPECT_EQ(window.clicks, 1);
    QTest::mouseClick(Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(285, 15));
    loop.RunUntilIdle();
    EXPECT_EQ(window.GetHWND(), nullptr) << "closebtn closed the window";
}

TEST_F(QtBackendTest, LoopIsWokenByWorkersAndTimers)
{
    window.SetTimer(5, 20);
    // The predicate can only become true after timer 5 fires at 20 ms, so the loop must wake for
    // the timer while no other event arrives.
    loop.RunUntil([&] { return window.timers == 1; });
    EXPECT_EQ(window.timers, 1);

    std::atomic<LRESULT> answer{-1};
    // The worker's result is the handler's return value, 21 * 2 = 42; the loop waits for doubled,
    // and join makes sure the worker has stored the reply before it is read.
    std::thread worker([&] { answer = loop.SendMessage(window.GetHWND(), WM_USER + 1, 21); });
    loop.RunUntil([&] { return window.doubled.load() != 0; });
    worker.join();
    EXPECT_EQ(answer.load(), 42);

    // A quit posted from another thread must end Run with its exit code, 9 here; the thread is
    // joined only after Run returns.
    std::thread quitter([&] { loop.PostQuitMessage(9); });
    EXPECT_EQ(loop.Run(), 9);
    quitter.join();
}

TEST_F(QtBackendTest, AFileDialogHasItsTitleAndFiltersIsCentredAndLetsTheProgramRun)
{
    // Settles the owner's position before the dialog is centred on it.
    window.CenterWindow();
    loop.RunUntilIdle();
    QString title;
    QStringList filters;
    QString folder;
    QPoint centre;
    // The program's own timer fires while the dialog is open: its messages keep flowing.
    window.onTimer = [&] {
        // The dialog's properties are captured while it is open and checked after Open returns;
        // reject makes Open return an empty string.
        QFileDialog* dialog = qt::CQtFileDialogRunner::Current();
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        centre = dialog->geometry().center();
        dialog->reject();
    };
    // Armed before Open, which does not return until the dialog closes, so this timer's callback
    // is what closes it.
    window.SetTimer(6, 50);
    const std::wstring chosen =
        CFileDialog::Open(backend, window.GetHWND(), L"Pictures|*.png;*.jpg|(*.*)|*.*||",
                          L"Choose a background picture", L"/tmp");
    EXPECT_EQ(chosen, L"") << "cancelled";
    EXPECT_EQ(title, QStringLiteral("Choose a background picture"));
    EXPECT_EQ(filters,
              (QStringList{QStringLiteral("Pictures (*.png *.jpg)"), QStringLiteral("*")}));
    EXPECT_EQ(folder, QStringLiteral("/tmp"));
    const QPoint ownerCentre = Widget()->frameGeometry().center();
    // A Manhattan distance of two pixels allows for rounding between the dialog's geometry centre
    // and the owner's frame centre.
    EXPECT_LE((centre - ownerCentre).manhattanLength(), 2) << "centred on its owner";
}

TEST(QtKeyMap, QtKeysMapToVirtualKeyCodes)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        UINT vk;
    };
    // Letters and digits map to their uppercase character codes, 0x41 for A; the keypad modifier
    // picks the numeric-pad code instead (5 gives 0x35, keypad 5 gives 0x65), Backtab maps to Tab,
    // and an unknown key gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41},           {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_5, Qt::NoModifier, 0x35},           {Qt::Key_5, Qt::KeypadModifier, 0x65},
        {Qt::Key_F1, Qt::NoModifier, 0x70},          {Qt::Key_F12, Qt::NoModifier, 0x7B},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN}, {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE}, {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_Tab, Qt::NoModifier, VK_TAB},       {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {Qt::Key_Minus, Qt::NoModifier, 0xBD},       {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {Qt::Key_Apostrophe, Qt::NoModifier, 0xDE},  {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        // Labels a failure with the Qt key value, since all cases share one expectation.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(qt::QtKeyToVirtualKey(c.key, c.modifiers), c.vk);
    }
}

}  // namespace
}  // namespace dw::ui

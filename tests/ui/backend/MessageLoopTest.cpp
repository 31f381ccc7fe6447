// The message loop and plain windows on the headless backend: timers on the virtual clock,
// posting and sending across threads, registered messages, byte blocks, modal loops and the
// window lifetime.

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "ui/backend/headless/CHeadlessBackend.h"
#include "ui/backend/headless/CHeadlessWindowHost.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CWindowWnd.h"
#include "ui/core/UIMessages.h"

namespace dw::ui {
namespace {

using headless::CHeadlessBackend;

// Private message ids for RecordingWindow, set at +10 and +11 so they stay clear of the WM_USER +
// 1, + 2 and + 3 that the tests post as plain traffic.
constexpr UINT kMsgDouble = WM_USER + 10;
constexpr UINT kMsgClose = WM_USER + 11;

// One entry per message RecordingWindow receives, stamped with the loop's virtual tick, so timer
// tests can check the exact time a message came, such as 36.
struct Received {
    UINT msg;
    WPARAM wParam;
    uint64_t tick;
};

// A window that records what it gets. kMsgDouble answers wParam * 2; kMsgClose closes with
// wParam; a timer whose id is in oneShot kills itself.
class RecordingWindow : public CWindowWnd {
public:
    explicit RecordingWindow(std::vector<std::wstring>* journal = nullptr, std::wstring name = L"")
        : m_journal(journal),
          m_name(std::move(name))
    {}

    // Every message is recorded before the switch, including those passed on to the base class;
    // the journal only gets the create and destroy entries.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The tick comes from the virtual clock, which moves only through backend.AdvanceClock, so
        // recorded times are exact values like 10, 20 and 25.
        const uint64_t tick = GetMessageLoop()->GetTickCount();
        received.push_back({msg, wParam, tick});
        if (m_journal != nullptr && (msg == WM_DESTROY || msg == WM_CREATE))
            m_journal->push_back(m_name + (msg == WM_DESTROY ? L":destroy" : L":create"));
        switch (msg) {
            case kMsgDouble:
                handlerThread = std::this_thread::get_id();
                return static_cast<LRESULT>(wParam * 2);
            case kMsgClose:
                Close(static_cast<UINT>(wParam));
                return 0;
            case WM_TIMER:
                // Killing the timer inside its own handler makes a one-shot timer: in
                // KillTimerAndRearmingChangeWhatFires, timer 7 fires at 5 and never again.
                if (oneShot.count(wParam) != 0)
                    KillTimer(static_cast<UINT>(wParam));
                if (onTimer)
                    onTimer(wParam);
                return 0;
            // lParam points to the loop's UICopyData. It is copied into copyData so the test can
            // inspect it after the handler returns. The answer is the byte count, which reaches a
            // SendCopyData caller (156 in the test).
            case WM_COPYDATA: {
                const auto* data = reinterpret_cast<const UICopyData*>(lParam);
                copyData = *data;
                copyFrom = reinterpret_cast<HWND>(wParam);
                return static_cast<LRESULT>(data->bytes.size());
            }
            default:
                // WM_SYSCOMMAND is not handled here, so the minimise and restore in
                // WindowStateFollowsShowCommandsAndCentring depend on this default handling.
                return CWindowWnd::HandleMessage(msg, wParam, lParam);
        }
    }

    // Returns the wParam of each recorded message with id `only`, in arrival order and narrowed to
    // UINT; for WM_TIMER that is the timer id.
    std::vector<UINT> Messages(UINT only) const
    {
        std::vector<UINT> result;
        for (const Received& r : received)
            if (r.msg == only)
                result.push_back(static_cast<UINT>(r.wParam));
        return result;
    }

    std::vector<Received> received;
    std::set<WPARAM> oneShot;
    std::function<void(WPARAM)> onTimer;
    // Set only by kMsgDouble. SendFromAWorkerWaitsForTheUiThreadsAnswer compares it with the test
    // thread to show that the handler ran on the UI thread, not the worker.
    std::thread::id handlerThread;
    UICopyData copyData;
    HWND copyFrom = nullptr;

private:
    std::vector<std::wstring>* m_journal;
    std::wstring m_name;
};

// Deletes itself when its window is gone, as pop-up windows of the program do.
class SelfDeletingWindow : public RecordingWindow {
public:
    explicit SelfDeletingWindow(bool* deleted)
        : m_deleted(deleted)
    {}
    // Reports through the caller's flag that the object was deleted; the flag must outlive the
    // window, because the test reads it after ShowModal returns.
    ~SelfDeletingWindow() override { *m_deleted = true; }

protected:
    // Runs after the window is gone, so the object can delete itself without any member being used
    // afterwards.
    void OnFinalMessage(HWND) override { delete this; }

private:
    bool* m_deleted;
};

// Each test gets its own backend and loop. The loop is declared after the backend, so it is built
// after it and destroyed before it.
class MessageLoopTest : public ::testing::Test {
protected:
    CHeadlessBackend backend;
    CMessageLoop loop{backend};

    void Create(CWindowWnd& window, HWND owner = nullptr)
    {
        // The 200 by 100 rectangle is the size that the centring arithmetic in
        // WindowStateFollowsShowCommandsAndCentring subtracts from the screen.
        ASSERT_TRUE(window.Create(loop, owner, L"test", WS_POPUP, 0, {0, 0, 200, 100}));
    }
};

// Timer 1 fires every 10 ms and timer 2 every 25 ms; b's callback adds 100 to its id, so it shows
// up as 102.
TEST_F(MessageLoopTest, TimersFireInDueOrderOnTheVirtualClock)
{
    RecordingWindow a;
    RecordingWindow b;
    Create(a);
    Create(b);
    std::vector<std::pair<uint64_t, int>> fired;
    a.onTimer = [&](WPARAM id) { fired.emplace_back(loop.GetTickCount(), static_cast<int>(id)); };
    b.onTimer = [&](WPARAM id) {
        fired.emplace_back(loop.GetTickCount(), 100 + static_cast<int>(id));
    };
    ASSERT_TRUE(a.SetTimer(1, 10));
    ASSERT_TRUE(b.SetTimer(2, 25));

    backend.AdvanceClock(9);
    EXPECT_TRUE(fired.empty()) << "nothing is due before 10 ms";

    // The clock goes from 9 to 50, and each due timer runs at its own tick. At 50 both timers are
    // due, and timer 1's entry comes before 102's.
    backend.AdvanceClock(41);
    const std::vector<std::pair<uint64_t, int>> expected{{10, 1}, {20, 1}, {25, 102}, {30, 1},
                                                         {40, 1}, {50, 1}, {50, 102}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(loop.GetTickCount(), 50u);
}

TEST_F(MessageLoopTest, KillTimerAndRearmingChangeWhatFires)
{
    RecordingWindow window;
    Create(window);
    window.oneShot = {7};
    ASSERT_TRUE(window.SetTimer(7, 5));  // kills itself in its handler: fires once
    ASSERT_TRUE(window.SetTimer(8, 10));
    ASSERT_TRUE(window.SetTimer(9, 10));
    window.KillTimer(9);  // never fires
    backend.AdvanceClock(6);
    ASSERT_TRUE(window.SetTimer(8, 30));  // re-armed at 6: next at 36
    // The clock runs to 46. Timer 7 already fired at 5. Timer 8, re-armed at 6, fires at 36 and is
    // not due again until 66, so the last message is at tick 36.
    backend.AdvanceClock(40);
    EXPECT_EQ(window.Messages(WM_TIMER), (std::vector<UINT>{7, 8}));
    EXPECT_EQ(window.received.back().tick, 36u);
}

TEST_F(MessageLoopTest, GoneWindowsTakeTheirTimersAndMessagesWithThem)
{
    RecordingWindow window;
    Create(window);
    const HWND hwnd = window.GetHWND();
    ASSERT_TRUE(window.SetTimer(1, 10));
    ASSERT_TRUE(loop.PostMessage(hwnd, WM_USER + 1));
    window.DestroyWindow();
    // Counted after the destroy, so the destroy messages are included; the queued WM_USER + 1 and
    // timer 1 must add nothing.
    const size_t seen = window.received.size();

    EXPECT_FALSE(loop.IsWindow(hwnd));
    EXPECT_FALSE(loop.PostMessage(hwnd, WM_USER + 2));
    EXPECT_FALSE(loop.SetTimer(hwnd, 3, 10));
    // A send to a gone handle calls nothing and answers 0, not 8.
    EXPECT_EQ(loop.SendMessage(hwnd, kMsgDouble, 4), 0);
    backend.AdvanceClock(100);
    EXPECT_EQ(window.received.size(), seen) << "nothing reaches a destroyed window";
    // No deadline left means the window's timer was removed along with it.
    EXPECT_FALSE(loop.NextTimerDeadline().has_value());
}

TEST_F(MessageLoopTest, PostedMessagesArriveInOrderAfterTheCurrentOne)
{
    RecordingWindow window;
    Create(window);
    // Drops the messages that Create delivered, so only the posted ones are counted.
    window.received.clear();
    for (WPARAM i = 1; i <= 3; ++i)
        ASSERT_TRUE(loop.PostMessage(window.GetHWND(), WM_USER + 1, i));
    // Posted messages wait in the queue until the loop runs; RunUntilIdle delivers all three in
    // posting order.
    EXPECT_TRUE(window.received.empty()) << "posting does not call the window";
    loop.RunUntilIdle();
    EXPECT_EQ(window.Messages(WM_USER + 1), (std::vector<UINT>{1, 2, 3}));
}

TEST_F(MessageLoopTest, SendFromAWorkerWaitsForTheUiThreadsAnswer)
{
    RecordingWindow window;
    Create(window);
    std::atomic<LRESULT> answer{-1};
    // The worker blocks until the UI thread pumps. RunUntil handles the send on this thread,
    // giving 21 * 2 = 42.
    std::thread worker([&] { answer = loop.SendMessage(window.GetHWND(), kMsgDouble, 21); });
    loop.RunUntil([&] { return !window.Messages(kMsgDouble).empty(); });
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(window.handlerThread, std::this_thread::get_id());
}

TEST_F(MessageLoopTest, PostFromAWorkerWakesAWaitingLoop)
{
    RecordingWindow window;
    Create(window);
    // The post comes from another thread while RunUntil waits; it must wake the loop for the
    // predicate to become true.
    std::thread worker([&] { loop.PostMessage(window.GetHWND(), WM_USER + 3, 5); });
    loop.RunUntil([&] { return !window.Messages(WM_USER + 3).empty(); });
    worker.join();
    EXPECT_EQ(window.Messages(WM_USER + 3), (std::vector<UINT>{5}));
}

// A worker blocked in SendMessage is let go with 0 when its target goes away or the loop is asked
// to quit, so the UI thread can wait for the worker without a deadlock.
TEST_F(MessageLoopTest, WaitingSendIsReleasedWithZero)
{
    struct Case {
        const char* name;
        bool quit;  // else: destroy the window
    };
    // Each case creates a new window on the same loop, so a quit left over from one case stays
    // with that loop.
    for (const Case& c : {Case{"destroy", false}, Case{"quit", true}}) {
        SCOPED_TRACE(c.name);
        RecordingWindow window;
        Create(window);
        std::atomic<LRESULT> answer{-1};
        std::thread worker([&] { answer = loop.SendMessage(window.GetHWND(), kMsgDouble, 21); });
        // Spinning until the send is queued makes sure that the quit or the destroy releases a
        // waiting sender, rather than catching a send that has not started.
        while (!loop.HasPendingSends())
            std::this_thread::yield();
        if (c.quit)
            loop.PostQuitMessage(3);
        else
            window.DestroyWindow();
        worker.join();
        EXPECT_EQ(answer.load(), 0);
        EXPECT_TRUE(window.Messages(kMsgDouble).empty());
        // A worker that sends after the quit does not wait either.
        if (c.quit) {
            // The UI thread itself still gets an answer after the quit: 1 * 2 = 2. A worker's send
            // returns 0 without waiting.
            EXPECT_EQ(loop.SendMessage(window.GetHWND(), kMsgDouble, 1), 2)
                << "the UI thread still calls directly";
            std::thread late([&] { answer = loop.SendMessage(window.GetHWND(), kMsgDouble, 1); });
            late.join();
            EXPECT_EQ(answer.load(), 0);
            // The quit posted in this case is still pending, so Run returns its code 3 at once.
            EXPECT_EQ(loop.Run(), 3);
        }
    }
}

TEST_F(MessageLoopTest, RunReturnsTheQuitCodePostedByAWorker)
{
    RecordingWindow window;
    Create(window);
    // On the virtual clock this timer never comes due, so Run can return only because of the quit.
    window.SetTimer(1, 1000);  // a pending timer must not keep Run busy
    std::thread worker([&] { loop.PostQuitMessage(17); });
    EXPECT_EQ(loop.Run(), 17);
    worker.join();
    // Run clears the quit it returned, so a later loop would not end at once.
    EXPECT_FALSE(loop.IsQuitRequested()) << "the outer loop consumes the quit";
}

TEST_F(MessageLoopTest, RegisteredMessagesShareOneIdPerName)
{
    // Registered ids fall in 0xC000 to 0xFFFF. The same name, in any letter case, gives the same
    // id, and an empty name gives 0.
    const UINT first = CMessageLoop::RegisterWindowMessage(L"{4695579F-TEST-0001}");
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_EQ(CMessageLoop::RegisterWindowMessage(L"{4695579F-TEST-0001}"), first);
    EXPECT_EQ(CMessageLoop::RegisterWindowMessage(L"{4695579f-test-0001}"), first)
        << "names ignore case";
    EXPECT_NE(CMessageLoop::RegisterWindowMessage(L"{4695579F-TEST-0002}"), first);
    EXPECT_EQ(CMessageLoop::RegisterWindowMessage(L""), 0u);

    // Four threads register the same name at once, and all must receive one shared id.
    std::vector<UINT> fromThreads(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < fromThreads.size(); ++i)
        threads.emplace_back(
            [&, i] { fromThreads[i] = CMessageLoop::RegisterWindowMessage(L"Game_Start-test"); });
    for (std::thread& t : threads)
        t.join();
    for (UINT id : fromThreads)
        EXPECT_EQ(id, fromThreads[0]);
}

TEST_F(MessageLoopTest, CopyDataHandsTheWindowACopyOfTheBytes)
{
    RecordingWindow sender;
    RecordingWindow target;
    Create(sender);
    Create(target);

    std::vector<uint8_t> buffer{1, 2, 3, 4};
    ASSERT_TRUE(loop.PostCopyData(target.GetHWND(), sender.GetHWND(), 2, buffer));
    // The loop copied the bytes when the message was posted, so overwriting them with 0xEE before
    // RunUntilIdle leaves the target with 1, 2, 3, 4.
    buffer.assign(4, 0xEE);  // the sender's buffer may change or go at once
    loop.RunUntilIdle();
    EXPECT_EQ(target.copyData.dwData, 2u);
    EXPECT_EQ(target.copyData.bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(target.copyFrom, sender.GetHWND());

    std::atomic<LRESULT> answer{-1};
    std::thread worker([&] {
        const std::vector<uint8_t> block(156, 0x5A);
        // No sender handle this time. The answer is the handler's return value, the block size of
        // 156.
        answer = loop.SendCopyData(target.GetHWND(), nullptr, 1, block);
    });
    // Pumps until dwData changes from the 2 of the posted block to the 1 of the sent one.
    loop.RunUntil([&] { return target.copyData.dwData == 1; });
    worker.join();
    EXPECT_EQ(answer.load(), 156);
    EXPECT_EQ(target.copyData.dwData, 1u);
    EXPECT_EQ(target.copyData.bytes, std::vector<uint8_t>(156, 0x5A));
}

TEST_F(MessageLoopTest, ShowModalReturnsTheValueGivenToClose)
{
    RecordingWindow owner;
    Create(owner);
    RecordingWindow dialog;
    Create(dialog, owner.GetHWND());
    bool ownerEnabledWhileModal = true;
    // The timer fires inside the modal loop. It records that the owner is disabled there, then
    // Close(42) ends ShowModal with 42; afterwards the owner is enabled again and the handle is
    // null.
    dialog.onTimer = [&](WPARAM) {
        ownerEnabledWhileModal = owner.IsWindowEnabled();
        dialog.Close(42);
    };
    dialog.SetTimer(1, 100);
    EXPECT_EQ(dialog.ShowModal(), 42u);
    EXPECT_FALSE(ownerEnabledWhileModal);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dialog.GetHWND(), nullptr);
}

TEST_F(MessageLoopTest, ShowModalOfASelfDeletingWindow)
{
    RecordingWindow owner;
    Create(owner);
    bool deleted = false;
    // Created with new and never deleted by the test; OnFinalMessage deletes it once the posted
    // kMsgClose ends ShowModal with 7.
    auto* dialog = new SelfDeletingWindow(&deleted);
    Create(*dialog, owner.GetHWND());
    loop.PostMessage(dialog->GetHWND(), kMsgClose, 7);
    EXPECT_EQ(dialog->ShowModal(), 7u);
    EXPECT_TRUE(deleted);
}

TEST_F(MessageLoopTest, ModalLoopEndsOnQuitAndLeavesItForTheOuterLoop)
{
    RecordingWindow dialog;
    Create(dialog);
    // The quit is posted before the modal loop starts. ShowModal returns IDCANCEL and leaves the
    // quit for Run, which returns 5.
    loop.PostQuitMessage(5);
    EXPECT_EQ(dialog.ShowModal(), IDCANCEL);
    EXPECT_TRUE(loop.IsQuitRequested());
    EXPECT_EQ(loop.Run(), 5);
}

TEST_F(MessageLoopTest, DestroyingAnOwnerDestroysItsOwnedWindowsFirst)
{
    std::vector<std::wstring> journal;
    RecordingWindow owner(&journal, L"owner");
    RecordingWindow child(&journal, L"child");
    Create(owner);
    Create(child, owner.GetHWND());
    // The journal order shows the owned window destroyed before its owner, and its handle is
    // cleared.
    owner.DestroyWindow();
    EXPECT_EQ(journal, (std::vector<std::wstring>{L"owner:create", L"child:create",
                                                  L"child:destroy", L"owner:destroy"}));
    EXPECT_EQ(child.GetHWND(), nullptr);
}

TEST_F(MessageLoopTest, InputToADisabledWindowIsDropped)
{
    RecordingWindow window;
    Create(window);
    window.ShowWindow();
    window.EnableWindow(false);
    window.received.clear();
    // A disabled window receives nothing at all from the click or the key; once it is enabled
    // again, the same click gives exactly one WM_LBUTTONUP.
    backend.Click(window.GetHWND(), {10, 10});
    backend.KeyPress(window.GetHWND(), VK_RETURN, L'\r');
    EXPECT_TRUE(window.received.empty());
    window.EnableWindow(true);
    backend.Click(window.GetHWND(), {10, 10});
    EXPECT_EQ(window.Messages(WM_LBUTTONUP).size(), 1u);
}

TEST_F(MessageLoopTest, WindowStateFollowsShowCommandsAndCentring)
{
    RecordingWindow window;
    Create(window);
    EXPECT_FALSE(window.IsWindowVisible());
    window.ShowWindow();
    EXPECT_TRUE(window.IsWindowVisible());
    window.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(window.IsIconic());
    window.ShowWindow(false);
    window.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(window.IsWindowVisible()) << "restoring shows a hidden window too";
    EXPECT_FALSE(window.IsIconic());
    window.CenterWindow();
    const UIRect rc = window.GetWindowRect();
    // Centring uses the window's 200 by 100 size. The top is computed over the screen height minus
    // the taskbar, so the window is centred in the work area.
    EXPECT_EQ(rc.left, (CHeadlessBackend::kScreenWidth - 200) / 2);
    EXPECT_EQ(rc.top,
              (CHeadlessBackend::kScreenHeight - CHeadlessBackend::kTaskbarHeight - 100) / 2);
    window.SetTopMost(true);
    EXPECT_TRUE(backend.GetHost(window.GetHWND())->IsTopMost());
}

}  // namespace
}  // namespace dw::ui

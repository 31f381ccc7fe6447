/*
 * Wires a fake backend, a fake host and a real paint manager and builder into one test window that
 * the tests drive only through its methods. The host reads the backend's clock through a pointer,
 * so timers the manager sets are scheduled in virtual time, and only Advance moves that time.
 * Posted messages wait in the host's queue until Pump delivers them in order; Load, Click, Key and
 * Advance all pump, while Send, Press, Release and MoveTo do not. Every notification the manager
 * raises reaches Notify and is kept in order for Types and Count to query.
 */
#pragma once

// A paint manager on a fake window: deterministic text metrics, a virtual clock, window timers
// fired by advancing it, posted messages pumped on demand, and helpers that drive controls by
// name as a user would (move, press, release, keys). Every notification is recorded.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ui/core/CControlUI.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/CNotifyPump.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/IPaintHost.h"
#include "ui/core/IUIBackend.h"
#include "ui/core/UIMessages.h"

namespace dw::ui {
// Readable rectangles in failure messages.
inline void PrintTo(const UIRect& rc, std::ostream* os)
{
    *os << "{" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
}
}  // namespace dw::ui

namespace dw::ui::test {

// Every character is 7 pixels wide; a line is as high as the font size.
class FakeTextMetrics : public ITextMetrics {
public:
    static constexpr int kCharWidth = 7;
    UISize MeasureText(const std::wstring& text, const UIFontSpec& font, UINT style,
                       int maxWidth) override
    {
        const int width = static_cast<int>(text.size()) * kCharWidth;
        // Without the word-break flag, or with no positive width limit, the text stays on one line
        // however wide it is.
        if ((style & text::kWordBreak) != 0 && maxWidth > 0 && width > maxWidth) {
            // Ceiling division: 11 characters are 77 px, and with maxWidth 30 that gives (77 + 29)
            // / 30 = 3 lines, so the result is {30, 3 * font size}.
            const int lines = (width + maxWidth - 1) / maxWidth;
            return {maxWidth, lines * font.size};
        }
        return {width, font.size};
    }
    int LineHeight(const UIFontSpec& font) override { return font.size; }
};

class FakeImage : public UIImage {
public:
    FakeImage(int w, int h)
        : m_w(w),
          m_h(h)
    {}
    int GetWidth() const override { return m_w; }
    int GetHeight() const override { return m_h; }
    // Coordinates are ignored; every pixel reads as opaque white.
    UIColor GetPixel(int, int) const override { return 0xFFFFFFFF; }

private:
    int m_w;
    int m_h;
};

// Images are files whose bytes are "IMG <w> <h>".
class FakeBackend : public IUIBackend {
public:
    std::unique_ptr<IWindowHost> CreateWindowHost(CWindowWnd&, const WindowCreateParams&,
                                                  PaintCallback) override
    {
        // No native window is made; the manager in these tests talks only to FakeHost.
        return nullptr;
    }
    std::shared_ptr<UIImage> DecodeImage(const std::vector<uint8_t>& bytes) override
    {
        const std::string text(bytes.begin(), bytes.end());
        int w = 0;
        int h = 0;
        // Any bytes that do not begin with "IMG " followed by two integers fail to decode and
        // return null. Those failures are not counted.
        if (std::sscanf(text.c_str(), "IMG %d %d", &w, &h) != 2)
            return nullptr;
        ++decodeCount;
        return std::make_shared<FakeImage>(w, h);
    }
    ITextMetrics& GetTextMetrics() override { return metrics; }
    bool AddFontFile(const std::wstring&) override { return false; }
    std::vector<std::wstring> GetFontFamilies() override { return {}; }
    // The clock is the now field below, which starts at 1000 and changes only when
    // UITestWindow::Advance moves it.
    uint64_t GetTickCount() override { return now; }
    void WaitForEvents(int) override {}
    void Wake() override {}
    std::wstring GetClipboardText() override { return clipboard; }
    void SetClipboardText(const std::wstring& text) override { clipboard = text; }
    // Fixed 1920 by 1080 screen whose work area leaves off the bottom 40 pixels, whatever the
    // point.
    UIRect GetScreenWorkArea(UIPoint) override { return {0, 0, 1920, 1040}; }
    UIRect GetScreenRect(UIPoint) override { return {0, 0, 1920, 1080}; }
    UISize GetScreenSizeMillimetres(UIPoint) override { return {}; }
    std::wstring OpenFileDialog(HWND, const std::wstring&, const std::vector<FileDialogFilter>&,
                                const std::wstring&) override
    {
        return {};
    }
    std::wstring SaveFileDialog(HWND, const std::wstring&, const std::vector<FileDialogFilter>&,
                                const std::wstring&, const std::wstring&) override
    {
        return {};
    }
    std::unique_ptr<ITrayIcon> CreateTrayIcon(std::function<void(TrayEvent, UIPoint)>) override
    {
        return nullptr;
    }

    FakeTextMetrics metrics;
    uint64_t now = 1000;
    int decodeCount = 0;
    std::wstring clipboard;
};

class FakeHost : public IPaintHost {
public:
    UIRect GetClientRect() const override { return client; }
    void Invalidate(const UIRect& rc) override
    {
        // The dirty area only grows to the bounding box of every request; nothing here clears it.
        invalid = invalid.Union(rc);
        ++invalidateCount;
    }
    void SetCapture(bool capture) override { captured = capture; }
    void SetCursor(CursorShape shape) override { cursor = shape; }
    bool SetTimer(UINT id, UINT elapseMs) override
    {
        // Due time is counted from the virtual clock, so now must already point at it. Setting an
        // id that exists replaces its period and restarts it.
        timers[id] = {elapseMs, *now + elapseMs};
        return true;
    }
    void KillTimer(UINT id) override { timers.erase(id); }
    void PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Queued rather than handled at once; UITestWindow::Pump delivers these.
        posted.push_back({msg, wParam, lParam});
    }
    void SetImeCursorRect(const UIRect&) override {}

    struct Timer {
        UINT period;
        uint64_t due;
    };
    struct Posted {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Points at FakeBackend::now once UITestWindow's constructor has run.
    const uint64_t* now = nullptr;
    UIRect client{0, 0, 400, 300};
    UIRect invalid;
    int invalidateCount = 0;
    bool captured = false;
    CursorShape cursor = CursorShape::Arrow;
    std::map<UINT, Timer> timers;
    std::vector<Posted> posted;
};

struct RecordedNotify {
    std::wstring type;
    std::wstring sender;
    WPARAM wParam = 0;
};

class UITestWindow : public INotifyUI {
public:
    explicit UITestWindow(int width = 400, int height = 300)
    {
        // Set before Init so that any timer set from here on is scheduled on the virtual clock.
        host.now = &backend.now;
        host.client = {0, 0, width, height};
        // A made-up non-null handle value; no real window stands behind it.
        manager.Init(reinterpret_cast<HWND>(static_cast<uintptr_t>(1)), backend, host, L"test");
        manager.AddNotifier(this);
    }
    ~UITestWindow() override { manager.RemoveNotifier(this); }

    void Notify(TNotifyUI& msg) override
    {
        // The sender's name is empty when the notification has no sender.
        notifications.push_back(
            {msg.sType, msg.pSender != nullptr ? msg.pSender->GetName() : L"", msg.wParam});
    }

    // Builds the layout, attaches it, delivers "windowinit" and lays it out.
    CControlUI* Load(const std::wstring& xml, IDialogBuilderCallback* callback = nullptr)
    {
        // On failure the builder returns null; nothing is attached then, but the queue is still
        // pumped and the layout updated.
        CControlUI* root = builder.Create(xml, {}, callback, &manager);
        if (root != nullptr)
            manager.AttachDialog(root);
        // Attaching posts "windowinit" rather than sending it, so the pump must run before the
        // layout is of use.
        Pump();
        manager.UpdateLayout();
        return root;
    }

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT result = 0;
        // The result stays 0 when the handler leaves it unset.
        manager.MessageHandler(msg, wParam, lParam, result);
        return result;
    }

    void Pump()
    {
        // Messages posted while one is handled join the back of the queue and are delivered in the
        // same loop, so the queue is empty on return.
        while (!host.posted.empty()) {
            const auto msg = host.posted.front();
            host.posted.erase(host.posted.begin());
            Send(msg.msg, msg.wParam, msg.lParam);
        }
    }

    // Moves the virtual clock, firing every window timer that comes due, in order.
    void Advance(uint64_t ms)
    {
        // Worked example: a 100 ms timer set at 1000 is due at 1100; Advance(99) fires nothing,
        // Advance(1) fires at 1100, and Advance(250) fires at 1200 and 1300.
        const uint64_t end = backend.now + ms;
        while (true) {
            auto next = std::min_element(
                host.timers.begin(), host.timers.end(),
                [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
            // On equal due times min_element keeps the first, which is the lowest id because the
            // map is sorted by id.
            if (next == host.timers.end() || next->second.due > end)
                break;
            backend.now = next->second.due;
            // The next due time is fixed before the message goes out, since the handler may kill
            // or reset this timer. A period of zero still moves forward by 1 ms, so the loop
            // cannot spin on one instant.
            next->second.due += std::max<UINT>(next->second.period, 1);
            Send(WM_TIMER, next->first);
            Pump();
        }
        // The clock lands on the requested time even when no timer fired.
        backend.now = end;
    }

    CControlUI* Find(const std::wstring& name) const { return manager.FindControl(name); }

    static UIPoint Center(const CControlUI* control)
    {
        const UIRect& rc = control->GetPos();
        // Integer midpoint of the control's current position.
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void MoveTo(UIPoint pt) { Send(WM_MOUSEMOVE, 0, MakeLParam(pt.x, pt.y)); }
    void Press(UIPoint pt)
    {
        // The pointer moves first so hover is up to date before the button goes down.
        MoveTo(pt);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(pt.x, pt.y));
    }
    void Release(UIPoint pt)
    {
        MoveTo(pt);
        Send(WM_LBUTTONUP, 0, MakeLParam(pt.x, pt.y));
    }
    void Click(const std::wstring& name)
    {
        // The name must exist; a null from Find is not checked.
        const UIPoint pt = Center(Find(name));
        Press(pt);
        Release(pt);
        Pump();
    }
    void Key(UINT vk)
    {
        // Only key-down and key-up are sent; no character message is generated.
        Send(WM_KEYDOWN, vk);
        Send(WM_KEYUP, vk);
        Pump();
    }

    std::vector<std::wstring> Types() const
    {
        std::vector<std::wstring> out;
        for (const auto& n : notifications)
            out.push_back(n.type);
        return out;
    }
    int Count(const std::wstring& type, const std::wstring& sender = {}) const
    {
        return static_cast<int>(
            std::count_if(notifications.begin(), notifications.end(), [&](const RecordedNotify& n) {
                // An empty sender matches every sender, so notifications without a sender cannot
                // be counted apart.
                return n.type == type && (sender.empty() || n.sender == sender);
            }));
    }

    FakeBackend backend;
    FakeHost host;
    CPaintManagerUI manager;
    CDialogBuilder builder;
    std::vector<RecordedNotify> notifications;
};

// Short builder for expected rectangles in assertions.
inline UIRect Rect(int l, int t, int r, int b)
{
    return UIRect{l, t, r, b};
}

}  // namespace dw::ui::test

#pragma once

// The input side of one window's paint manager: which control the pointer is over (hover),
// which one got the press and so gets every move until the release (pushed, with the pointer
// captured), which one has the keyboard focus, and the modifier keys held. It turns the window's
// mouse and key messages into control events and moves the focus, with "setfocus" and
// "killfocus" notifications, in tab order too.
//
// Handlers run while the router dispatches may change the tree: after each event the router
// checks again that the control it talks to is still where it was.
//
// Everything here runs on the UI thread.

#include <cstdint>

#include "ui/core/TEventUI.h"
#include "ui/core/UIDefs.h"
#include "ui/core/UIMessages.h"

namespace dw::ui {

class CControlUI;
class CPaintManagerUI;

class CUIInputRouter {
public:
    explicit CUIInputRouter(CPaintManagerUI& manager)
        : m_manager(manager)
    {}
    CUIInputRouter(const CUIInputRouter&) = delete;
    CUIInputRouter& operator=(const CUIInputRouter&) = delete;

    // WM_MOUSEMOVE, the button messages, WM_MOUSEWHEEL, WM_MOUSELEAVE and WM_SETCURSOR; true
    // when handled.
    bool HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    // WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP, WM_CHAR and WM_IME_COMPOSITION; true when handled.
    bool HandleKey(UINT msg, WPARAM wParam, LPARAM lParam);
    // The window lost the keyboard (and so the pointer grab): a press in progress ends without
    // a click, and modifier keys count as released.
    void OnWindowKillFocus();

    CControlUI* GetFocus() const { return m_focus; }
    void SetFocus(CControlUI* control);
    bool SetNextTabControl(bool forward);
    CControlUI* GetHover() const { return m_hover; }
    CControlUI* GetPushed() const { return m_pushed; }
    void SetCapture();
    void ReleaseCapture();
    bool IsCaptured() const { return m_captured; }
    UIPoint GetMousePos() const { return m_mousePos; }

    // Forgets every control of the subtree (it leaves the tree).
    void Reap(const CControlUI* subtree);
    // Forgets every control (a new root).
    void Reset();

    // An event at the point, stamped with the modifier keys and the manager's clock.
    TEventUI MakeEvent(UIEventType type, UIPoint pt, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Delivers an event to a control (nothing for null).
    static void Dispatch(CControlUI* control, TEventUI& event);
    // The control and all its parents are enabled.
    static bool IsEffectivelyEnabled(const CControlUI* control);
    // True when control is subtree or inside it.
    static bool IsWithin(const CControlUI* control, const CControlUI* subtree);

private:
    void SetHover(CControlUI* control, UIPoint pt);
    uint16_t KeyState() const;

    CPaintManagerUI& m_manager;
    CControlUI* m_focus = nullptr;
    CControlUI* m_hover = nullptr;
    CControlUI* m_pushed = nullptr;       // got the left press; gets the release
    CControlUI* m_rightPushed = nullptr;  // got the right press
    bool m_captured = false;
    bool m_shiftDown = false;
    bool m_controlDown = false;
    bool m_altDown = false;
    UIPoint m_mousePos;
};

}  // namespace dw::ui

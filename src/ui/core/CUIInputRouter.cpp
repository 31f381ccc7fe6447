/*
 * Turns window mouse and keyboard messages into control events. It tracks the hovered, focused,
 * left-pressed and right-pressed controls and the modifier keys, and builds every event with the
 * current key state and tick count. The left-pressed control holds window capture and gets every
 * move until its release. Any handler can change the tree, so the code re-finds the control or
 * checks the tree before going on, and Reap drops pointers into a subtree that is leaving.
 */
#include "ui/core/CUIInputRouter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "ui/core/CControlUI.h"
#include "ui/core/CPaintManagerUI.h"

namespace dw::ui {

namespace {

constexpr int kWheelDelta = 120;
constexpr int kMaxWheelSteps = 10;
// Where a release lands when the window loses the pointer: outside every control.
constexpr UIPoint kNowhere{INT_MIN / 2, INT_MIN / 2};

struct TabQuery {
    std::vector<CControlUI*>* stops;
};
// Collects keyboard-enabled tab stops and returns null for every control.
CControlUI* CollectTabStops(CControlUI* control, void* data)
{
    if ((control->GetControlFlags() & UIFLAG_TABSTOP) != 0 && control->IsKeyboardEnabled())
        static_cast<TabQuery*>(data)->stops->push_back(control);
    return nullptr;
}

}  // namespace

bool CUIInputRouter::IsWithin(const CControlUI* control, const CControlUI* subtree)
{
    // Walks the parent chain; a null control is never within anything.
    for (const CControlUI* c = control; c != nullptr; c = c->GetParent()) {
        if (c == subtree)
            return true;
    }
    return false;
}

void CUIInputRouter::OnWindowKillFocus()
{
    // Modifiers are cleared so keys held when focus left are not reported as held later.
    m_shiftDown = m_controlDown = m_altDown = false;
    if (m_pushed != nullptr) {
        CControlUI* pushed = m_pushed;
        // The press is cleared before the ButtonUp goes out, so its key state lacks the left
        // button and a handler sees no press in progress.
        m_pushed = nullptr;
        ReleaseCapture();
        TEventUI event = MakeEvent(UIEventType::ButtonUp, kNowhere);
        Dispatch(pushed, event);
    }
}

void CUIInputRouter::Reap(const CControlUI* subtree)
{
    if (IsWithin(m_focus, subtree))
        m_focus = nullptr;
    if (IsWithin(m_hover, subtree))
        m_hover = nullptr;
    // Dropping the pressed control also ends the capture it held.
    if (IsWithin(m_pushed, subtree)) {
        m_pushed = nullptr;
        ReleaseCapture();
    }
    if (IsWithin(m_rightPushed, subtree))
        m_rightPushed = nullptr;
}

void CUIInputRouter::Reset()
{
    // Only the pointers are cleared; no events go out and capture is left as it is.
    m_focus = m_hover = m_pushed = m_rightPushed = nullptr;
}

uint16_t CUIInputRouter::KeyState() const
{
    uint16_t state = 0;
    if (m_shiftDown)
        state |= UIKEYSTATE_SHIFT;
    if (m_controlDown)
        state |= UIKEYSTATE_CONTROL;
    if (m_altDown)
        state |= UIKEYSTATE_ALT;
    // The left button flag follows m_pushed, not the message's own flags.
    if (m_pushed != nullptr)
        state |= UIKEYSTATE_LBUTTON;
    return state;
}

TEventUI CUIInputRouter::MakeEvent(UIEventType type, UIPoint pt, WPARAM wParam, LPARAM lParam) const
{
    TEventUI event;
    event.Type = type;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.lParam = lParam;
    event.wKeyState = KeyState();
    event.dwTimestamp = m_manager.GetTickCount();
    return event;
}

bool CUIInputRouter::IsEffectivelyEnabled(const CControlUI* control)
{
    for (const CControlUI* c = control; c != nullptr; c = c->GetParent()) {
        if (!c->IsEnabled())
            return false;
    }
    // Every ancestor must be enabled; a null control counts as disabled.
    return control != nullptr;
}

void CUIInputRouter::Dispatch(CControlUI* control, TEventUI& event)
{
    if (control == nullptr)
        return;
    event.pSender = control;
    control->Event(event);
}

void CUIInputRouter::SetHover(CControlUI* control, UIPoint pt)
{
    if (control == m_hover)
        return;
    CControlUI* old = m_hover;
    // m_hover is set before MouseLeave goes out, so a leave handler already sees the new hover.
    m_hover = control;
    // The old control gets MouseLeave even when disabled; only enabled controls get MouseEnter.
    if (old != nullptr) {
        TEventUI leave = MakeEvent(UIEventType::MouseLeave, pt);
        Dispatch(old, leave);
    }
    // The handlers above may have removed the new hover control from the tree.
    if (m_hover == control && control != nullptr && IsEffectivelyEnabled(control)) {
        TEventUI enter = MakeEvent(UIEventType::MouseEnter, pt);
        Dispatch(control, enter);
    }
}

bool CUIInputRouter::HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without a root every message is left unhandled.
    if (m_manager.GetRoot() == nullptr)
        return false;
    const UIPoint pt{GetXLParam(lParam), GetYLParam(lParam)};
    switch (msg) {
        case WM_MOUSEMOVE: {
            m_mousePos = pt;
            // Hover does not change while the button is down.
            if (m_pushed != nullptr) {
                // The control that got the press gets every move until the release.
                TEventUI event = MakeEvent(UIEventType::MouseMove, pt, wParam);
                Dispatch(m_pushed, event);
                return true;
            }
            SetHover(m_manager.FindControl(pt), pt);
            if (m_hover != nullptr && IsEffectivelyEnabled(m_hover)) {
                TEventUI event = MakeEvent(UIEventType::MouseMove, pt, wParam);
                Dispatch(m_hover, event);
            }
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            m_mousePos = pt;
            CControlUI* control = m_manager.FindControl(pt);
            SetHover(control, pt);
            // A press on nothing or on a disabled control still counts as handled, with no press
            // recorded.
            if (control == nullptr || !IsEffectivelyEnabled(control))
                return true;
            SetFocus(control);
            // Focus handlers may have removed the control.
            if (m_manager.FindControl(pt) != control)
                return true;
            // A double click takes the same path as a press, so it too needs a later WM_LBUTTONUP
            // to end.
            m_pushed = control;
            SetCapture();
            TEventUI event =
                MakeEvent(msg == WM_LBUTTONDOWN ? UIEventType::ButtonDown : UIEventType::DblClick,
                          pt, wParam);
            Dispatch(control, event);
            return true;
        }
        case WM_LBUTTONUP: {
            m_mousePos = pt;
            // A release with no press started here is left unhandled.
            if (m_pushed == nullptr)
                return false;
            CControlUI* control = m_pushed;
            m_pushed = nullptr;
            ReleaseCapture();
            TEventUI event = MakeEvent(UIEventType::ButtonUp, pt, wParam);
            Dispatch(control, event);
            // Hover was frozen while the button was down, so it is recomputed at the release
            // point.
            SetHover(m_manager.FindControl(pt), pt);
            return true;
        }
        case WM_RBUTTONDOWN: {
            m_mousePos = pt;
            CControlUI* control = m_manager.FindControl(pt);
            if (control == nullptr || !IsEffectivelyEnabled(control))
                return true;
            SetFocus(control);
            if (m_manager.FindControl(pt) != control)
                return true;
            // Unlike the left button, a right press takes no capture and leaves hover alone.
            m_rightPushed = control;
            TEventUI event = MakeEvent(UIEventType::RButtonDown, pt, wParam);
            Dispatch(control, event);
            return true;
        }
        case WM_RBUTTONUP: {
            m_mousePos = pt;
            CControlUI* control = m_rightPushed;
            m_rightPushed = nullptr;
            if (control == nullptr)
                return false;
            TEventUI up = MakeEvent(UIEventType::RButtonUp, pt, wParam);
            Dispatch(control, up);
            // ContextMenu follows only when the release is over the pressed control and it is
            // still enabled: press on A and release on B, and A gets only RButtonUp.
            if (m_manager.GetRoot() != nullptr && m_manager.FindControl(pt) == control &&
                IsEffectivelyEnabled(control)) {
                TEventUI menu = MakeEvent(UIEventType::ContextMenu, pt, wParam);
                Dispatch(control, menu);
            }
            return true;
        }
        case WM_MOUSEWHEEL: {
            m_mousePos = pt;
            CControlUI* control = m_manager.FindControl(pt);
            if (control == nullptr || !IsEffectivelyEnabled(control))
                return true;
            const int delta = static_cast<int16_t>(HiWord(wParam));
            if (delta == 0)
                return true;
            // Each 120 units is one step, between 1 and 10: a delta of 360 gives 3 steps, 60 gives
            // 1, 2400 gives 10.
            const int steps = std::clamp(std::abs(delta) / kWheelDelta, 1, kMaxWheelSteps);
            for (int i = 0; i < steps; ++i) {
                // wParam gives the direction as a line step and lParam keeps the raw delta.
                TEventUI event = MakeEvent(UIEventType::ScrollWheel, pt,
                                           delta > 0 ? SB_LINEUP : SB_LINEDOWN, delta);
                Dispatch(control, event);
                // A handler may have removed the control.
                if (m_manager.GetRoot() == nullptr || m_manager.FindControl(pt) != control)
                    break;
            }
            return true;
        }
        case WM_MOUSELEAVE:
            // While the button is down, hover stays as it is; the message is still reported
            // unhandled.
            if (m_pushed == nullptr)
                SetHover(nullptr, m_mousePos);
            return false;
        case WM_SETCURSOR: {
            // The pressed control picks the cursor over the hovered one; with neither usable the
            // host shows an arrow.
            CControlUI* control = m_pushed != nullptr ? m_pushed : m_hover;
            if (control != nullptr && IsEffectivelyEnabled(control)) {
                TEventUI event = MakeEvent(UIEventType::SetCursor, m_mousePos);
                Dispatch(control, event);
            } else if (m_manager.GetHost() != nullptr) {
                m_manager.GetHost()->SetCursor(CursorShape::Arrow);
            }
            return true;
        }
        default:
            return false;
    }
}

bool CUIInputRouter::HandleKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    // For WM_CHAR and WM_IME_COMPOSITION wParam is not a key code, so modifiers are read only from
    // key messages; system key messages count too.
    if (msg != WM_CHAR && msg != WM_IME_COMPOSITION) {
        if (wParam == VK_SHIFT)
            m_shiftDown = down;
        else if (wParam == VK_CONTROL)
            m_controlDown = down;
        else if (wParam == VK_MENU)
            m_altDown = down;
    }
    if (msg == WM_KEYDOWN && wParam == VK_TAB) {
        SetNextTabControl(!m_shiftDown);
        return true;
    }
    // The tab character is swallowed as well, so the focused control never sees it.
    if (msg == WM_CHAR && wParam == VK_TAB)
        return true;
    CControlUI* focus = m_focus;
    // Without a visible, enabled, keyboard-enabled focus, keys are left unhandled.
    if (focus == nullptr || !focus->IsVisible() || !IsEffectivelyEnabled(focus) ||
        !focus->IsKeyboardEnabled())
        return false;
    UIEventType type = UIEventType::KeyDown;
    if (msg == WM_KEYUP || msg == WM_SYSKEYUP)
        type = UIEventType::KeyUp;
    else if (msg == WM_CHAR)
        type = UIEventType::Char;
    else if (msg == WM_IME_COMPOSITION)
        type = UIEventType::ImeComposition;
    TEventUI event = MakeEvent(type, m_mousePos, wParam, lParam);
    // chKey is wParam cut to a wchar_t for every key message.
    event.chKey = static_cast<wchar_t>(wParam);
    Dispatch(focus, event);
    return true;
}

void CUIInputRouter::SetFocus(CControlUI* control)
{
    if (control == m_focus)
        return;
    // Hidden or disabled targets are refused; null clears the focus.
    if (control != nullptr && (!control->IsVisible() || !IsEffectivelyEnabled(control)))
        return;
    CControlUI* old = m_focus;
    // m_focus is null while KillFocus runs, which is how a handler that sets focus elsewhere is
    // noticed below.
    m_focus = nullptr;
    if (old != nullptr) {
        TEventUI kill = MakeEvent(UIEventType::KillFocus, m_mousePos);
        // KillFocus carries the new control in wParam; SetFocus below carries the old one.
        kill.wParam = reinterpret_cast<WPARAM>(control);
        Dispatch(old, kill);
        m_manager.SendNotify(old, notify::kKillFocus);
    }
    // A killfocus handler may have moved the focus itself, or removed the new control.
    if (m_focus != nullptr || control == nullptr ||
        (m_manager.GetRoot() != nullptr && !IsWithin(control, m_manager.GetRoot())))
        return;
    m_focus = control;
    TEventUI set = MakeEvent(UIEventType::SetFocus, m_mousePos);
    set.wParam = reinterpret_cast<WPARAM>(old);
    Dispatch(control, set);
    // The setfocus notification goes out only if the SetFocus handler left the focus in place.
    if (m_focus == control)
        m_manager.SendNotify(control, notify::kSetFocus);
}

bool CUIInputRouter::SetNextTabControl(bool forward)
{
    CControlUI* root = m_manager.GetRoot();
    if (root == nullptr)
        return false;
    std::vector<CControlUI*> stops;
    TabQuery query{&stops};
    root->FindControl(CollectTabStops, &query, UIFIND_VISIBLE | UIFIND_ENABLED | UIFIND_ME_FIRST);
    if (stops.empty())
        return false;
    const auto it = std::find(stops.begin(), stops.end(), m_focus);
    // Focus outside the stops starts at the first or last; otherwise the step wraps: with 3 stops,
    // forward from 2 gives 0 and backward from 0 gives 2.
    size_t next = 0;
    if (it == stops.end()) {
        next = forward ? 0 : stops.size() - 1;
    } else {
        const size_t at = static_cast<size_t>(it - stops.begin());
        next = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
    }
    SetFocus(stops[next]);
    // False when SetFocus refused the stop or a handler moved focus elsewhere.
    return m_focus == stops[next];
}

void CUIInputRouter::SetCapture()
{
    // m_captured keeps host calls paired; it is set even when there is no host.
    if (m_captured)
        return;
    m_captured = true;
    if (m_manager.GetHost() != nullptr)
        m_manager.GetHost()->SetCapture(true);
}

void CUIInputRouter::ReleaseCapture()
{
    if (!m_captured)
        return;
    m_captured = false;
    if (m_manager.GetHost() != nullptr)
        m_manager.GetHost()->SetCapture(false);
}

}  // namespace dw::ui

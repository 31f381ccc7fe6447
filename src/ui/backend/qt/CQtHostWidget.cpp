/*
 * A top-level QWidget that turns Qt input, focus, geometry and window-state events into window
 * messages for a CWindowWnd. It paints through the paint callback with a QPainter-backed render
 * context. Every event passes through event(), which raises the depth counter given to the
 * constructor, so the counter is above zero while any handler runs. Detach cuts the widget from
 * its window: later events deliver nothing and paints fill with transparency. A positive corner
 * radius masks the widget to a rounded rectangle, rebuilt on each resize.
 */
#include "ui/backend/qt/CQtHostWidget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWheelEvent>

#include "ui/backend/qt/CQtRenderContext.h"
#include "ui/backend/qt/QtConvert.h"
#include "ui/backend/qt/QtKeyMap.h"
#include "ui/core/CWindowWnd.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIWindowStyles.h"

namespace dw::ui::qt {

namespace {

constexpr LPARAM kKeyRepeatCount = 1;

// The physical key's Linux input code: X11 and Wayland number keys as the kernel does plus 8
// (xkb key codes). Other platforms (offscreen, ...) do not say, and 0 stands for "unknown".
uint16_t NativeKeyCode(const QKeyEvent& event)
{
    constexpr quint32 kXkbOffset = 8;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return 0;
    // For example, xkb code 9 becomes 1; codes of 8 or less give 0.
    const quint32 code = event.nativeScanCode();
    return code > kXkbOffset ? static_cast<uint16_t>(code - kXkbOffset) : 0;
}

WPARAM KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // Alt has no MK_ flag and is left out.
    WPARAM state = 0;
    if (buttons.testFlag(Qt::LeftButton))
        state |= MK_LBUTTON;
    if (buttons.testFlag(Qt::RightButton))
        state |= MK_RBUTTON;
    if (buttons.testFlag(Qt::MiddleButton))
        state |= MK_MBUTTON;
    if (modifiers.testFlag(Qt::ShiftModifier))
        state |= MK_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        state |= MK_CONTROL;
    return state;
}

LPARAM Position(const QPointF& pos)
{
    // Fractional positions are rounded to whole pixels.
    const QPoint p = pos.toPoint();
    return MakeLParam(p.x(), p.y());
}

// The message for a press (0), release (1) or double click (2) of a button; WM_NULL for others.
UINT ButtonMessage(Qt::MouseButton button, int kind)
{
    // kind indexes these tables, so it must be 0, 1 or 2. A middle double click is sent as another
    // press, and other buttons yield WM_NULL and are dropped.
    static constexpr UINT kLeft[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    static constexpr UINT kRight[] = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
    static constexpr UINT kMiddle[] = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDOWN};
    switch (button) {
        case Qt::LeftButton:
            return kLeft[kind];
        case Qt::RightButton:
            return kRight[kind];
        case Qt::MiddleButton:
            return kMiddle[kind];
        default:
            return WM_NULL;
    }
}

struct DepthGuard {
    // Raises the counter for one scope and lowers it on every way out.
    explicit DepthGuard(int& depth)
        : value(depth)
    {
        ++value;
    }
    ~DepthGuard() { --value; }
    int& value;
};

}  // namespace

CQtHostWidget::CQtHostWidget(CWindowWnd& window, PaintCallback paint, int& depth,
                             Qt::WindowFlags flags)
    : QWidget(nullptr, flags),
      m_window(&window),
      m_paint(std::move(paint)),
      m_depth(depth)
{
    // Mouse tracking sends moves without a pressed button, and StrongFocus lets the widget take
    // keyboard focus by click and by Tab.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // The window paints every pixel itself; Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
}

void CQtHostWidget::Detach()
{
    // After this, Deliver returns 0 and paintEvent fills with transparency.
    m_window = nullptr;
    m_paint = nullptr;
}

void CQtHostWidget::SetRoundCorner(int radius)
{
    if (radius == m_roundCorner)
        return;
    m_roundCorner = radius;
    UpdateMask();
}

void CQtHostWidget::UpdateMask()
{
    if (m_roundCorner <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_roundCorner, m_roundCorner);
    // The rounded path becomes a polygon and then a pixel region, so the mask's edge is stepped,
    // not anti-aliased.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

LRESULT CQtHostWidget::Deliver(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_window == nullptr)
        return 0;
    // The window may destroy itself (and detach this widget) while it handles the message.
    return m_window->DeliverHostMessage(msg, wParam, lParam);
}

void CQtHostWidget::DeliverText(const QString& text)
{
    // Each QChar is one UTF-16 unit, so a character outside the basic plane goes out as two
    // WM_CHARs. The window is checked per unit, since a WM_CHAR may destroy it.
    for (const QChar c : text) {
        if (m_window == nullptr)
            return;
        Deliver(WM_CHAR, c.unicode(), kKeyRepeatCount);
    }
}

bool CQtHostWidget::event(QEvent* event)
{
    // Every event is counted, so the backend does not delete retired widgets while this one is
    // inside a handler.
    DepthGuard guard(m_depth);
    return QWidget::event(event);
}

void CQtHostWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_paint) {
        painter.fillRect(event->rect(), Qt::transparent);
        return;
    }
    CQtRenderContext context(painter);
    // Only the area Qt asks to repaint is passed, in widget coordinates.
    m_paint(context, ToUIRect(event->rect()));
}

void CQtHostWidget::mousePressEvent(QMouseEvent* event)
{
    const UINT msg = ButtonMessage(event->button(), 0);
    if (msg != WM_NULL)
        Deliver(msg, KeyState(event->buttons(), event->modifiers()), Position(event->position()));
}

void CQtHostWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const UINT msg = ButtonMessage(event->button(), 1);
    if (msg != WM_NULL)
        Deliver(msg, KeyState(event->buttons(), event->modifiers()), Position(event->position()));
}

void CQtHostWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const UINT msg = ButtonMessage(event->button(), 2);
    if (msg != WM_NULL)
        Deliver(msg, KeyState(event->buttons(), event->modifiers()), Position(event->position()));
}

void CQtHostWidget::mouseMoveEvent(QMouseEvent* event)
{
    Deliver(WM_MOUSEMOVE, KeyState(event->buttons(), event->modifiers()),
            Position(event->position()));
}

void CQtHostWidget::wheelEvent(QWheelEvent* event)
{
    // Qt counts in eighths of a degree, 120 per notch: the same unit as the message.
    const int delta = event->angleDelta().y();
    // Horizontal-only scrolling has no y delta and sends nothing.
    if (delta == 0)
        return;
    // The signed delta fills the high word and the key state the low word: -120 becomes 0xFF88
    // above the flags.
    const WPARAM wParam =
        (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16) |
        KeyState(event->buttons(), event->modifiers());
    Deliver(WM_MOUSEWHEEL, wParam, Position(event->position()));
}

void CQtHostWidget::keyPressEvent(QKeyEvent* event)
{
    const UINT vk = QtKeyToVirtualKey(event->key(), event->modifiers());
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const uint16_t native = NativeKeyCode(*event);
    // A key without a virtual key code still goes out when the physical key is known: the
    // input hook listens for physical keys.
    if (vk != 0 || native != 0)
        Deliver(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, MakeKeyLParam(native, event->isAutoRepeat()));
    // With Alt held no text is sent, so Alt combinations arrive only as system key messages.
    if (!alt)
        DeliverText(event->text());
}

void CQtHostWidget::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases are dropped, so a held key sends repeated key-downs and a single
    // key-up.
    if (event->isAutoRepeat())
        return;
    const UINT vk = QtKeyToVirtualKey(event->key(), event->modifiers());
    const uint16_t native = NativeKeyCode(*event);
    if (vk != 0 || native != 0)
        Deliver(event->modifiers().testFlag(Qt::AltModifier) ? WM_SYSKEYUP : WM_KEYUP, vk,
                MakeKeyLParam(native, false));
}

void CQtHostWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // FIXME: the composition (pre-edit) text is not shown inline; only committed text arrives.
    DeliverText(event->commitString());
    event->accept();
}

QVariant CQtHostWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            // Returns the rectangle last stored in m_imeRect, where the input method places its
            // candidate window.
            return ToQRect(m_imeRect);
        default:
            return QWidget::inputMethodQuery(query);
    }
}

void CQtHostWidget::focusInEvent(QFocusEvent* /*event*/)
{
    Deliver(WM_SETFOCUS, 0, 0);
}

void CQtHostWidget::focusOutEvent(QFocusEvent* /*event*/)
{
    Deliver(WM_KILLFOCUS, 0, 0);
}

void CQtHostWidget::enterEvent(QEnterEvent* event)
{
    // Entry into the widget is reported as a hover at the entry point.
    Deliver(WM_MOUSEHOVER, 0, Position(event->position()));
}

void CQtHostWidget::leaveEvent(QEvent* /*event*/)
{
    Deliver(WM_MOUSELEAVE, 0, 0);
}

void CQtHostWidget::resizeEvent(QResizeEvent* /*event*/)
{
    // The mask depends on the new size, so it is rebuilt here.
    UpdateMask();
    const WPARAM kind =
        isMaximized() ? SIZE_MAXIMIZED : (isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED);
    Deliver(WM_SIZE, kind, MakeLParam(width(), height()));
}

void CQtHostWidget::moveEvent(QMoveEvent* /*event*/)
{
    Deliver(WM_MOVE, 0, MakeLParam(x(), y()));
}

void CQtHostWidget::closeEvent(QCloseEvent* event)
{
    // The window decides: WM_CLOSE's default handling destroys it, which hides this widget.
    event->ignore();
    Deliver(WM_CLOSE, 0, 0);
}

void CQtHostWidget::changeEvent(QEvent* event)
{
    // Activation reports active or inactive. A state change reports a minimize as WM_SIZE, or else
    // a visible restore as WM_SHOWWINDOW. The base handler runs in every case.
    if (event->type() == QEvent::ActivationChange)
        Deliver(WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
    else if (event->type() == QEvent::WindowStateChange && isMinimized())
        Deliver(WM_SIZE, SIZE_MINIMIZED, MakeLParam(width(), height()));
    else if (event->type() == QEvent::WindowStateChange && isVisible())
        Deliver(WM_SHOWWINDOW, 1, 0);  // restored by the desktop, not through ShowWindow
    QWidget::changeEvent(event);
}

bool CQtHostWidget::focusNextPrevChild(bool /*next*/)
{
    // Returning false keeps Tab and Backtab out of Qt's focus chain, so they reach keyPressEvent
    // as keys.
    return false;
}

}  // namespace dw::ui::qt

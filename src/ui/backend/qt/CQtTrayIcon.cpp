/*
 * Shows a system tray icon and turns its activations into TrayEvent calls on the callback supplied
 * at construction. The icon is owned by this object, and the setters pass their values straight to
 * it.
 */
#include "ui/backend/qt/CQtTrayIcon.h"

#include <QCursor>
#include <QIcon>

#include "ui/backend/qt/QtConvert.h"

namespace dw::ui::qt {

CQtTrayIcon::CQtTrayIcon(std::function<void(TrayEvent, UIPoint)> onEvent)
    : m_icon(std::make_unique<QSystemTrayIcon>())
{
    // The callback is moved into the lambda, which lives as long as the connection to the owned
    // icon.
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated,
                     [onEvent = std::move(onEvent)](QSystemTrayIcon::ActivationReason reason) {
                         // The cursor position is read when the signal arrives and passed in
                         // screen coordinates with every event.
                         const QPoint pos = QCursor::pos();
                         const UIPoint point{pos.x(), pos.y()};
                         switch (reason) {
                             case QSystemTrayIcon::Trigger:
                                 onEvent(TrayEvent::LeftClick, point);
                                 break;
                             case QSystemTrayIcon::Context:
                                 onEvent(TrayEvent::RightClick, point);
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 onEvent(TrayEvent::DoubleClick, point);
                                 break;
                             // Other activation reasons, such as a middle click or an unknown one,
                             // produce no event.
                             default:
                                 break;
                         }
                     });
}

CQtTrayIcon::~CQtTrayIcon()
{
    // Hidden before the unique_ptr deletes it.
    m_icon->hide();
}

void CQtTrayIcon::SetIcon(const std::wstring& imagePath)
{
    m_icon->setIcon(QIcon(ToQString(imagePath)));
}

void CQtTrayIcon::SetToolTip(const std::wstring& text)
{
    m_icon->setToolTip(ToQString(text));
}

void CQtTrayIcon::SetVisible(bool visible)
{
    m_icon->setVisible(visible);
}

std::optional<UIRect> CQtTrayIcon::GetGeometry() const
{
    const QRect rc = m_icon->geometry();
    // An empty geometry becomes nullopt instead of a zero rectangle, so callers can tell that no
    // position is known.
    if (rc.isEmpty())
        return std::nullopt;
    return ToUIRect(rc);
}

bool CQtTrayIcon::IsSystemTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace dw::ui::qt

/*
 * Reports logind's PrepareForSleep signal from the system bus as power broadcasts. A factory opens
 * a uniquely named bus connection, and Subscribe connects the signal to a CLogindPowerReceiver.
 * The receiver's callback passes the flag through OnPrepareForSleep to the handler given by
 * SetHandler. Both factories return an object even when no connection could be made; it then holds
 * neither receiver nor connection and reports nothing. The destructor undoes the subscription and
 * closes the named connection.
 */
#include "platform/power/CLogindPowerEvents.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <atomic>

#include "platform/DebugOutput.h"
#include "platform/MessageWords.h"
#include "platform/power/CLogindPowerReceiver.h"

namespace dw::platform {

namespace {

constexpr char kLogindService[] = "org.freedesktop.login1";
constexpr char kLogindPath[] = "/org/freedesktop/login1";
constexpr char kLogindManagerInterface[] = "org.freedesktop.login1.Manager";
constexpr char kPrepareForSleepSignal[] = "PrepareForSleep";
constexpr std::wstring_view kMissingLine =
    L"power events: no D-Bus system bus; suspend and resume are not reported";

// Qt shares connections that have the same name, so each object gets its own name from the
// counter, and closing one by name leaves the others open. Example: the first call gives
// "dunwake-power-events-0" and the second "dunwake-power-events-1".
std::string NextConnectionName()
{
    static std::atomic<unsigned> counter{0};
    return "dunwake-power-events-" + std::to_string(counter.fetch_add(1));
}

}  // namespace

std::unique_ptr<CLogindPowerEvents> CLogindPowerEvents::ConnectToSystemBus()
{
    std::unique_ptr<CLogindPowerEvents> events(new CLogindPowerEvents());
    // QDBusConnection needs a Qt application object, so without one the object is returned
    // unsubscribed.
    if (QCoreApplication::instance() == nullptr) {
        DebugOutput(std::wstring(kMissingLine) + L" (no Qt application)");
        return events;
    }
    const std::string name = NextConnectionName();
    events->Subscribe(
        QDBusConnection::connectToBus(QDBusConnection::SystemBus, QString::fromStdString(name)),
        name);
    return events;
}

std::unique_ptr<CLogindPowerEvents> CLogindPowerEvents::ConnectToAddress(const std::string& address)
{
    std::unique_ptr<CLogindPowerEvents> events(new CLogindPowerEvents());
    // An empty address is treated like a missing bus.
    if (QCoreApplication::instance() == nullptr || address.empty()) {
        DebugOutput(kMissingLine);
        return events;
    }
    const std::string name = NextConnectionName();
    events->Subscribe(QDBusConnection::connectToBus(QString::fromStdString(address),
                                                    QString::fromStdString(name)),
                      name);
    return events;
}

void CLogindPowerEvents::Subscribe(QDBusConnection connection, const std::string& connectionName)
{
    const QString qName = QString::fromStdString(connectionName);
    // Qt keeps even a failed connection under its name, so disconnectFromBus removes it and frees
    // the name.
    if (!connection.isConnected()) {
        DebugOutput(std::wstring(kMissingLine) + L" (" +
                    connection.lastError().message().toStdWString() + L")");
        QDBusConnection::disconnectFromBus(qName);
        return;
    }
    // The receiver is owned by this object, so the captured this outlives every call the receiver
    // makes.
    m_receiver = std::make_unique<CLogindPowerReceiver>(
        [this](bool starting) { OnPrepareForSleep(starting); });
    // Only the signal of logind itself counts: the service name ties it to the bus name's
    // owner, so another program cannot fake a suspend.
    if (!connection.connect(QString::fromLatin1(kLogindService), QString::fromLatin1(kLogindPath),
                            QString::fromLatin1(kLogindManagerInterface),
                            QString::fromLatin1(kPrepareForSleepSignal), m_receiver.get(),
                            SLOT(PrepareForSleep(bool)))) {
        DebugOutput(kMissingLine);
        // After a failed connect the receiver is dropped and the connection closed, which leaves
        // the object as unsubscribed as the factories' early returns do.
        m_receiver.reset();
        QDBusConnection::disconnectFromBus(qName);
        return;
    }
    // FIXME: no delay inhibitor is taken, so the system may sleep before the lighting-off
    // commands of the suspend handling have reached the devices.
    m_connectionName = connectionName;
    // m_connection is set only after a successful subscription; the destructor checks it to decide
    // whether there is anything to undo.
    m_connection = std::make_unique<QDBusConnection>(connection);
}

CLogindPowerEvents::~CLogindPowerEvents()
{
    if (m_connection == nullptr)
        return;
    // The signal is disconnected before the receiver is destroyed, so no delivery reaches a
    // deleted object; the named connection is closed last.
    m_connection->disconnect(QString::fromLatin1(kLogindService), QString::fromLatin1(kLogindPath),
                             QString::fromLatin1(kLogindManagerInterface),
                             QString::fromLatin1(kPrepareForSleepSignal), m_receiver.get(),
                             SLOT(PrepareForSleep(bool)));
    m_receiver.reset();
    m_connection.reset();
    QDBusConnection::disconnectFromBus(QString::fromStdString(m_connectionName));
}

void CLogindPowerEvents::SetHandler(PowerBroadcastHandler handler)
{
    m_handler = std::move(handler);
}

void CLogindPowerEvents::OnPrepareForSleep(bool starting)
{
    // With no handler set, a sleep announcement is dropped.
    if (m_handler)
        m_handler(kPowerBroadcastMessage, PowerBroadcastForSleep(starting));
}

}  // namespace dw::platform

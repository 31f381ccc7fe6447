/*
 * Connects a program to a D-Bus bus and carries broadcasts and byte blocks over it. A factory
 * builds the object, and Connect opens a privately named connection, exports a
 * CDBusProgramEndpoint at the shared object path and subscribes it to RegisteredMessage signals
 * from every sender. On any failure Connect undoes those steps and leaves m_connection null, which
 * each sending method reports as kIpcNotSent. Outgoing broadcasts are signals and blocks are
 * method calls to a well-known name. Incoming ones come back through the endpoint's callbacks into
 * OnSignal and the copy-data lambda, which hand them on through the base class.
 */
#include "platform/ipc/CDBusProgramMessageBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <atomic>

#include "platform/DebugOutput.h"
#include "platform/ipc/CDBusProgramEndpoint.h"
#include "platform/ipc/DBusAddress.h"
#include "platform/ipc/DBusNames.h"
#include "platform/ipc/RegisteredMessageSignal.h"

namespace dw::platform {

namespace {

// Bound on the whole name; a longer name is refused before any element is scanned.
constexpr size_t kMaxBusNameLength = 255;
// Bound of the one round trip made while connecting; the bus is local and answers at once.
constexpr int kSetUpRoundTripMs = 2000;
constexpr std::wstring_view kMissingMessagesLine =
    L"program messages: no D-Bus session bus; messages between programs are missing";

// A well-known bus name: two or more '.'-separated elements of [A-Za-z0-9_-], none empty or
// starting with a digit.
bool IsWellKnownBusName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxBusNameLength)
        return false;
    size_t elements = 0;
    size_t start = 0;
    // The loop runs once more when the name ends in '.': start reaches name.size(), the element is
    // empty and the name is refused; a leading '.' or ".." also yields an empty element. Example:
    // "org.example" gives the elements "org" and "example" and passes, while "org" alone ends with
    // elements 1 and fails.
    while (start <= name.size()) {
        // For the last element find returns npos, which min clamps to the size so substr takes the
        // rest.
        const size_t end = std::min(name.find('.', start), name.size());
        const std::string_view element = name.substr(start, end - start);
        if (element.empty() || (element[0] >= '0' && element[0] <= '9'))
            return false;
        for (char c : element) {
            const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                 (c >= 'a' && c <= 'z') || c == '_' || c == '-';
            if (!allowed)
                return false;
        }
        ++elements;
        // After the last element end equals name.size(), so start passes the size and the loop
        // ends.
        start = end + 1;
    }
    return elements >= 2;
}

std::string NextConnectionName()
{
    // Each call yields a fresh name because connectToBus hands back the existing connection when a
    // name is already in use, which would merge two buses of one process into one program; the
    // atomic keeps concurrent callers from drawing the same number.
    static std::atomic<unsigned> counter{0};
    return "dunwake-program-messages-" + std::to_string(counter.fetch_add(1));
}

}  // namespace

std::unique_ptr<CDBusProgramMessageBus> CDBusProgramMessageBus::ConnectToSessionBus()
{
    // The constructor is private, so make_unique cannot reach it. Without an address the object is
    // still returned, unconnected, and callers see that through IsConnected.
    std::unique_ptr<CDBusProgramMessageBus> bus(new CDBusProgramMessageBus());
    const std::string address = SessionBusAddress();
    if (address.empty())
        DebugOutput(kMissingMessagesLine);
    else
        bus->Connect(address);
    return bus;
}

std::unique_ptr<CDBusProgramMessageBus>
CDBusProgramMessageBus::ConnectToAddress(const std::string& address)
{
    std::unique_ptr<CDBusProgramMessageBus> bus(new CDBusProgramMessageBus());
    if (address.empty())
        DebugOutput(kMissingMessagesLine);
    else
        bus->Connect(address);
    return bus;
}

void CDBusProgramMessageBus::Connect(const std::string& address)
{
    // QtDBus delivers incoming messages through the Qt event loop of the receiving object's
    // thread; without an application object there is none.
    if (QCoreApplication::instance() == nullptr) {
        DebugOutput(std::wstring(kMissingMessagesLine) + L" (no Qt application)");
        return;
    }
    const std::string name = NextConnectionName();
    const QString qName = QString::fromStdString(name);
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(address), qName);
    // The name is released even on failure so no dead connection stays registered under it.
    if (!connection.isConnected()) {
        DebugOutput(std::wstring(kMissingMessagesLine) + L" (" +
                    connection.lastError().message().toStdWString() + L")");
        QDBusConnection::disconnectFromBus(qName);
        return;
    }

    // Both callbacks capture this; the endpoint is owned by m_endpoint and reset in the destructor
    // before the bus goes, so they never outlive the object. The size check comes first, so an
    // oversized block is answered TooLarge even when no handler is set.
    m_endpoint = std::make_unique<CDBusProgramEndpoint>(
        [this](const QDBusMessage& message) { OnSignal(message); },
        [this](qulonglong dwData, const QByteArray& bytes) {
            if (static_cast<size_t>(bytes.size()) > kMaxCopyDataBytes)
                return CDBusProgramEndpoint::CopyDataResult::TooLarge;
            if (!HasCopyDataHandler())
                return CDBusProgramEndpoint::CopyDataResult::NotHandled;
            // The bytes are copied into a vector so the handler owns them after the D-Bus message
            // is gone.
            DeliverCopyData(static_cast<uintptr_t>(dwData),
                            std::vector<uint8_t>(bytes.begin(), bytes.end()));
            return CDBusProgramEndpoint::CopyDataResult::Delivered;
        });
    const QString path = QString::fromLatin1(kDBusObjectPath);
    const QString interface = QString::fromLatin1(kDBusInterface);
    // Only slots the endpoint marks scriptable become callable methods at the shared path.
    const bool exported =
        connection.registerObject(path, m_endpoint.get(), QDBusConnection::ExportScriptableSlots);
    // An empty service and path match the signal from every program at any path.
    const bool subscribed = connection.connect(
        QString(), QString(), interface, QString::fromLatin1(kDBusRegisteredMessageSignal),
        m_endpoint.get(), SLOT(OnRegisteredMessage(QDBusMessage)));
    // Both steps must succeed: an exported endpoint without the subscription would take blocks but
    // miss broadcasts, and the reverse would miss blocks. The partial setup is undone and
    // m_connection stays null.
    if (!exported || !subscribed) {
        DebugOutput(L"program messages: the endpoint could not be set up on the session bus");
        connection.unregisterObject(path);
        m_endpoint.reset();
        QDBusConnection::disconnectFromBus(qName);
        return;
    }
    // m_connection is set only here, after everything worked, so a non-null m_connection means
    // fully set up; every other method tests it.
    m_connectionName = name;
    m_connection = std::make_unique<QDBusConnection>(connection);
    // The subscription goes out ahead of this call; once the bus answers it, broadcasts sent by
    // other programs from now on are seen.
    Flush(kSetUpRoundTripMs);
}

CDBusProgramMessageBus::~CDBusProgramMessageBus()
{
    // Nothing to undo when Connect failed, since it already cleaned up. Teardown runs opposite to
    // setup: unsubscribe, unexport, destroy the endpoint, release this object's handle, then close
    // the named connection.
    if (m_connection == nullptr)
        return;
    m_connection->disconnect(QString(), QString(), QString::fromLatin1(kDBusInterface),
                             QString::fromLatin1(kDBusRegisteredMessageSignal), m_endpoint.get(),
                             SLOT(OnRegisteredMessage(QDBusMessage)));
    m_connection->unregisterObject(QString::fromLatin1(kDBusObjectPath));
    m_endpoint.reset();
    m_connection.reset();
    QDBusConnection::disconnectFromBus(QString::fromStdString(m_connectionName));
}

std::string CDBusProgramMessageBus::UniqueName() const
{
    return m_connection == nullptr ? std::string() : m_connection->baseService().toStdString();
}

bool CDBusProgramMessageBus::ClaimProgramName(const std::string& programName)
{
    // The name is checked locally before the bus is asked; registerService returns false when
    // another connection already owns it.
    if (m_connection == nullptr || !IsWellKnownBusName(programName))
        return false;
    return m_connection->registerService(QString::fromStdString(programName));
}

int CDBusProgramMessageBus::Broadcast(const std::wstring& messageName, WParam wParam, LParam lParam)
{
    // Validation comes before the connection test, so a bad name reports kIpcBadArgument even when
    // unconnected.
    if (!IsValidMessageName(messageName))
        return kIpcBadArgument;
    if (m_connection == nullptr)
        return kIpcNotSent;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kDBusObjectPath), QString::fromLatin1(kDBusInterface),
        QString::fromLatin1(kDBusRegisteredMessageSignal));
    // wParam travels as unsigned and lParam as signed 64-bit, so a negative lParam keeps its sign.
    signal << QString::fromStdWString(messageName) << static_cast<qulonglong>(wParam)
           << static_cast<qlonglong>(lParam);
    // send only queues the message; true means queued, not received.
    return m_connection->send(signal) ? kIpcOk : kIpcNotSent;
}

int CDBusProgramMessageBus::SendCopyData(const std::string& programName, uintptr_t dwData,
                                         std::span<const uint8_t> bytes)
{
    // Only a well-known name passes, so a unique name such as ":1.42" is refused because of the
    // ':'.
    if (!IsWellKnownBusName(programName) || bytes.size() > kMaxCopyDataBytes)
        return kIpcBadArgument;
    if (m_connection == nullptr)
        return kIpcNotSent;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromStdString(programName), QString::fromLatin1(kDBusObjectPath),
        QString::fromLatin1(kDBusInterface), QString::fromLatin1(kDBusCopyDataMethod));
    // A program that is not running is not started for a block.
    call.setAutoStartService(false);
    call << static_cast<qulonglong>(dwData)
         << QByteArray(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qsizetype>(bytes.size()));
    // No reply is awaited, so a missing receiver or a TooLarge or NotHandled error reply from it
    // is not seen here; kIpcOk means only queued.
    return m_connection->send(call) ? kIpcOk : kIpcNotSent;
}

bool CDBusProgramMessageBus::Flush(int timeoutMs)
{
    if (m_connection == nullptr)
        return false;
    // Messages leave a connection in order: once the bus has answered a call made after them,
    // they are out.
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    // Any negative timeout becomes -1, which Qt takes as its default call timeout; the call blocks
    // this thread until the reply or the timeout.
    const QDBusMessage reply =
        m_connection->call(call, QDBus::Block, timeoutMs < 0 ? -1 : timeoutMs);
    // Only a normal reply counts; an error reply or a timeout gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}

void CDBusProgramMessageBus::OnSignal(const QDBusMessage& message)
{
    // Our own broadcasts come back from the bus; a program does not receive what it sent.
    if (m_connection == nullptr || message.service() == m_connection->baseService())
        return;
    // Signals whose arguments do not decode are dropped; decoded ones still face the listened-name
    // check in DeliverMessage.
    if (const std::optional<ReceivedBroadcast> broadcast = DecodeRegisteredMessageSignal(message))
        DeliverMessage(broadcast->name, broadcast->wParam, broadcast->lParam);
}

}  // namespace dw::platform

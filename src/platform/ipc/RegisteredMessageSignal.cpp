/*
 * Decodes a session-bus message into a broadcast only when all of these hold: it is a signal, it
 * has the expected signature, it has exactly three arguments, and its name has 1 to
 * kMaxMessageNameChars characters. Any other message yields nothing.
 */
#include "platform/ipc/RegisteredMessageSignal.h"

#include <QDBusMessage>
#include <QList>
#include <QVariant>

#include "platform/ipc/DBusNames.h"
#include "platform/ipc/IProgramMessageBus.h"

namespace dw::platform {

namespace {
constexpr qsizetype kRegisteredMessageArguments = 3;
}  // namespace

std::optional<ReceivedBroadcast> DecodeRegisteredMessageSignal(const QDBusMessage& message)
{
    if (message.type() != QDBusMessage::SignalMessage ||
        message.signature() != QLatin1String(kDBusRegisteredMessageSignature))
        return std::nullopt;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != kRegisteredMessageArguments)
        return std::nullopt;
    const QString name = arguments[0].toString();
    if (name.isEmpty() || static_cast<size_t>(name.size()) > kMaxMessageNameChars)
        return std::nullopt;
    // The two word arguments are read as 64-bit unsigned and signed values and then cast to WParam
    // and LParam.
    return ReceivedBroadcast{name.toStdWString(), static_cast<WParam>(arguments[1].toULongLong()),
                             static_cast<LParam>(arguments[2].toLongLong())};
}

}  // namespace dw::platform

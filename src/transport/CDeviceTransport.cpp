#include "transport/CDeviceTransport.h"

#include <algorithm>

#include "platform/DebugOutput.h"
#include "transport/DeviceKinds.h"
#include "transport/FrameLog.h"
#include "transport/NotificationReport.h"
#include "transport/TransportResult.h"

namespace dw {

namespace {

constexpr std::wstring_view kRequestLogTitle = L"命令";
constexpr std::wstring_view kReplyLogTitle = L"返回";

void LogFrame(std::wstring_view title, const Report& frame)
{
    DebugOutput(title);
    for (const std::wstring& row : FrameLogRows(frame))
        DebugOutput(row);
}

Report FrameOf(std::span<const uint8_t> bytes)
{
    Report frame{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), frame.size()), frame.begin());
    return frame;
}

// Counts a transaction in progress for as long as it lives.
class BusyScope {
public:
    explicit BusyScope(std::atomic<int>& busy)
        : m_busy(busy)
    {
        m_busy.fetch_add(1);
    }
    ~BusyScope() { m_busy.fetch_sub(1); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<int>& m_busy;
};

}  // namespace

CDeviceTransport::CDeviceTransport(hid::IHidBackend* backend)
    : m_wired(backend),
      m_receiver(backend)
{}

void CDeviceTransport::SetLinkMode(int mode)
{
    if (mode == link::kReceiver) {
        m_receiverMode.store(1);
        m_chunkSize.store(static_cast<uint8_t>(kReceiverChunkSize));
    } else {
        m_receiverMode.store(0);
        m_chunkSize.store(static_cast<uint8_t>(kWiredChunkSize));
    }
}

bool CDeviceTransport::Connect(const DeviceInterfaceEntry& entry)
{
    const LinkSide side = IsReceiverKind(entry.kind) ? LinkSide::Receiver : LinkSide::Wired;
    CommandScope command(*this);
    std::lock_guard io(m_ioLock);
    const bool opened = Side(side).OpenPath(entry.path, OpenMode::Command);
    UpdateOpenedLocked();
    if (opened) {
        if (const int mode = LinkModeOfKind(entry.kind); mode != 0)
            SetLinkMode(mode);
    }
    return opened;
}

bool CDeviceTransport::Connect(LinkSide side, std::wstring_view path, OpenMode mode)
{
    CommandScope command(*this);
    std::lock_guard io(m_ioLock);
    const bool opened = Side(side).OpenPath(path, mode);
    UpdateOpenedLocked();
    return opened;
}

void CDeviceTransport::Disconnect()
{
    // Cleared before closing: a command between two transactions sends nothing more.
    m_opened.store(0);
    // Closing aborts a waiting write or read at once; the transaction then leaves and releases
    // the I/O lock, which is taken last so that no transaction uses a connection on return.
    m_wired.Close();
    m_receiver.Close();
    std::lock_guard io(m_ioLock);
}

void CDeviceTransport::Disconnect(LinkSide side)
{
    Side(side).Close();
    std::lock_guard io(m_ioLock);
    UpdateOpenedLocked();
}

bool CDeviceTransport::SwitchTo(int link, std::wstring_view path)
{
    const bool toReceiver = link == link::kReceiver;
    CommandScope command(*this);
    std::lock_guard io(m_ioLock);
    CHidConnection& target = toReceiver ? m_receiver : m_wired;
    target.Close();
    const bool opened = target.OpenPath(path, OpenMode::Command);
    // The cable is gone once the device answers through its receiver.
    if (opened && toReceiver)
        m_wired.Close();
    if (opened) {
        m_opened.store(1);
        SetLinkMode(toReceiver ? link::kReceiver : link::kWired);
    } else {
        // A switch that failed keeps the connection that still works.
        m_opened.store(Side(ActiveSide()).IsOpen() ? 1 : 0);
    }
    return opened;
}

bool CDeviceTransport::IsConnected(LinkSide side) const
{
    return Side(side).IsOpen();
}

HidAttributes CDeviceTransport::Attributes(LinkSide side) const
{
    return Side(side).Attributes();
}

std::vector<uint8_t> CDeviceTransport::InputReportBuffer(LinkSide side) const
{
    return Side(side).InputReportBuffer();
}

bool CDeviceTransport::ReadInput(LinkSide side, std::span<uint8_t> buffer, size_t& transferred,
                                 int timeoutMs)
{
    return Side(side).ReadReport(buffer, transferred, timeoutMs);
}

std::optional<uint16_t> CDeviceTransport::DecodeInput(LinkSide side,
                                                      std::span<const uint8_t> report)
{
    return DecodeNotificationReport(Side(side), report);
}

void CDeviceTransport::UpdateOpenedLocked()
{
    m_opened.store(m_wired.IsOpen() || m_receiver.IsOpen() ? 1 : 0);
}

bool CDeviceTransport::SetTotalLength(uint16_t length)
{
    if (length > kMaxTotalLength)
        return false;
    m_totalLength.store(length);
    return true;
}

int CDeviceTransport::Transact(std::span<const uint8_t> request, std::span<uint8_t> reply,
                               size_t& transferred)
{
    return Run(request, reply, transferred, {kWiredTimeoutMs, kReceiverTimeoutMs}, true);
}

int CDeviceTransport::TransactQuiet(std::span<const uint8_t> request, std::span<uint8_t> reply,
                                    size_t& transferred)
{
    return Run(request, reply, transferred, {kQuietWiredTimeoutMs, kQuietReceiverTimeoutMs}, false);
}

bool CDeviceTransport::SendOutputReport(std::span<const uint8_t> report)
{
    if (m_opened.load() == 0)
        return false;
    std::lock_guard io(m_ioLock);
    size_t written = 0;
    return m_wired.WriteReport(report, written, kWiredTimeoutMs);
}

int CDeviceTransport::Run(std::span<const uint8_t> request, std::span<uint8_t> reply,
                          size_t& transferred, Timeouts timeouts, bool logged)
{
    BusyScope busy(m_busy);
    transferred = 0;
    if (m_opened.load() == 0)
        return result::kNothing;

    // Whatever its length, the request goes out as one 64-byte frame.
    const Report frame = FrameOf(request);
    const bool logging = logged && DebugOutputEnabled();
    if (logging)
        LogFrame(kRequestLogTitle, frame);

    int result = result::kNothing;
    {
        // The write and the reads are one exchange: holding the I/O lock across both keeps a
        // lighting frame's reply from being taken by a command's read (and the reverse), and
        // keeps the connection from being reopened between the request and its reply.
        std::lock_guard io(m_ioLock);
        const bool receiver = m_receiverMode.load() != 0;
        CHidConnection& connection = receiver ? m_receiver : m_wired;
        const int timeoutMs = receiver ? timeouts.receiver : timeouts.wired;

        // The node this connection reads is shared with the keyboard's keystroke, media-key and
        // notification collections, and every report they send waits in this handle's queue
        // until read. Nothing reads it between requests, so it is emptied now, without waiting:
        // a full queue would drop the reply to this request, and a reply left over from an
        // earlier request could be taken for this one's.
        connection.DiscardPendingInput();

        size_t written = 0;
        if (!connection.WriteReport(frame, written, timeoutMs))
            return result::kWriteFailed;

        for (int attempt = 0; attempt < kMaxReplyReads; ++attempt) {
            // Cleared first so that a short reply is never judged by bytes of the one before.
            std::fill(reply.begin(), reply.end(), uint8_t{0});
            size_t got = 0;
            if (!connection.ReadReport(reply, got, timeoutMs)) {
                // No reply within the wait (or the connection was closed): the exchange failed.
                result = result::kNothing;
                transferred = 0;
                break;
            }
            transferred = got;
            // A reply that does not echo the request answers something else; only the last
            // read's verdict counts, so running out of reads without an echo is a failure.
            result = result::kNothing;
            if (got <= frame::kCommand)
                continue;
            if (reply[frame::kCommand] == frame[frame::kCommand]) {
                result = result::kSuccess;
                break;
            }
            if (receiver && reply[frame::kCommand] == frame::kNotLinkedEcho) {
                result = result::kNotLinked;
                break;
            }
        }
    }

    if (logging)
        LogFrame(kReplyLogTitle, FrameOf(reply));
    return result;
}

}  // namespace dw

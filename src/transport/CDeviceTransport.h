#pragma once

// The command channel of one device: a connection to the device reached by cable and one to it
// reached through its 2.4 GHz receiver, which of the two is in use, and the 64-byte transaction
// (write a request, read replies until the one that answers it arrives). The transport owns both
// connections: they are opened, switched and closed only through Connect, SwitchTo and
// Disconnect.
//
// Locks, always taken in this order: the command lock (held around a whole command of several
// transactions, see CommandScope) or the stream lock (held around one lighting frame, see
// StreamScope), then the I/O lock (held by each transaction around its write and read loop).
// Connect and SwitchTo take the command lock and then the I/O lock, so a connection never
// changes in the middle of a command: a command running on another thread finishes on the
// connection it started on, and the next one uses the new one.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/hid/HidBackend.h"
#include "transport/CHidConnection.h"
#include "transport/CommandFrame.h"
#include "transport/DeviceInterfaceEntry.h"

namespace dw {

// The two connections of a transport.
enum class LinkSide : uint8_t { Wired, Receiver };

class CDeviceTransport {
public:
    // The largest bulk-table length a device of the family may announce.
    static constexpr uint16_t kMaxTotalLength = 512;

    // Waits per write and per read, in milliseconds.
    static constexpr int kWiredTimeoutMs = 1000;
    static constexpr int kReceiverTimeoutMs = 5000;
    static constexpr int kQuietWiredTimeoutMs = 1000;
    static constexpr int kQuietReceiverTimeoutMs = 500;

    // Replies read per transaction at most, looking for the one that echoes the command.
    static constexpr int kMaxReplyReads = 2;

    // Both connections use `backend` (null: the process's active backend).
    explicit CDeviceTransport(hid::IHidBackend* backend = nullptr);

    CDeviceTransport(const CDeviceTransport&) = delete;
    CDeviceTransport& operator=(const CDeviceTransport&) = delete;

    // Mode 2 selects the receiver connection (chunk size 24); any other value the wired one
    // (chunk size 56).
    void SetLinkMode(int mode);

    // False, and no change, when `length` exceeds kMaxTotalLength.
    bool SetTotalLength(uint16_t length);
    uint16_t TotalLength() const { return m_totalLength.load(); }
    uint16_t SecondLength() const { return m_secondLength.load(); }

    // One logged transaction: whatever input is already waiting on the connection in use is
    // thrown away, the request (padded with zeros or cut to 64 bytes) is written, then at most
    // two replies are read into `reply` until one carries the request's command byte. Returns a
    // dw::result code: 1 success, 0 not opened (nothing sent), no reply, or no reply that echoed
    // the request (`reply` then holds the last one read), -1 the write failed, -101 through the
    // receiver the reply's command byte was 0xAA. `transferred` receives the bytes of the last
    // reply read.
    int Transact(std::span<const uint8_t> request, std::span<uint8_t> reply, size_t& transferred);

    // The same with the lighting stream's shorter waits and no log.
    int TransactQuiet(std::span<const uint8_t> request, std::span<uint8_t> reply,
                      size_t& transferred);

    // Writes one output report that has no reply (the headset's LED report) on the wired
    // connection, under the I/O lock so that it never falls between a command's request and its
    // reply. False when not opened or the write failed.
    bool SendOutputReport(std::span<const uint8_t> report);

    // --- Connections ---------------------------------------------------------------------
    // Opens the connection the entry's kind uses (the receiver's for a receiver kind) on the
    // entry's path for commands and, when it opened, selects the kind's link mode. Returns
    // whether it opened; the transport counts as opened while either connection is open.
    bool Connect(const DeviceInterfaceEntry& entry);
    // Opens `path` on one side with `mode`, leaving the link mode as it is. A notification
    // transport uses this, one side per reader.
    bool Connect(LinkSide side, std::wstring_view path, OpenMode mode = OpenMode::Command);
    // Closes both connections. The transport stops counting as opened first, and closing aborts
    // a transaction waiting on a connection, so a command in progress fails at once instead of
    // waiting out its time-outs. On return no transaction uses either connection.
    void Disconnect();
    // Closes one side only; the transport stays opened while the other side is open. A waiting
    // read on that side (a notification reader's) returns at once.
    void Disconnect(LinkSide side);
    // Moves the device to `link` (link::kReceiver or link::kWired), reached at `path`: that
    // side is opened again; moving to the receiver also closes the cable's connection, which has
    // nothing left to talk to. On success the link mode follows and true is returned; on failure
    // the connection in use stays as it was (the transport stays opened if it is still open).
    bool SwitchTo(int link, std::wstring_view path);
    bool IsConnected(LinkSide side) const;
    // The side the current link mode uses.
    LinkSide ActiveSide() const
    {
        return m_receiverMode.load() != 0 ? LinkSide::Receiver : LinkSide::Wired;
    }
    // Attributes of the interface open on `side` (zeros when it is closed).
    HidAttributes Attributes(LinkSide side) const;

    // --- Input read on one side, for a notification reader ------------------------------------
    // No transaction runs on a notification transport, so these take no lock: the read may
    // block without a time-out and is released by Disconnect(side).
    std::vector<uint8_t> InputReportBuffer(LinkSide side) const;
    bool ReadInput(LinkSide side, std::span<uint8_t> buffer, size_t& transferred, int timeoutMs);
    // The notification code of an input report read on `side` (the first usage of the first
    // input item it fills); nothing when the report does not decode.
    std::optional<uint16_t> DecodeInput(LinkSide side, std::span<const uint8_t> report);

    // --- Scopes ----------------------------------------------------------------------------
    // Holds the command lock for its lifetime: the transactions of one command run without a
    // connection change or another command in between.
    class CommandScope {
    public:
        explicit CommandScope(CDeviceTransport& transport)
            : m_lock(transport.m_commandLock)
        {}

    private:
        std::lock_guard<std::mutex> m_lock;
    };
    // Holds the stream lock for its lifetime: one lighting frame at a time.
    class StreamScope {
    public:
        explicit StreamScope(CDeviceTransport& transport)
            : m_lock(transport.m_streamLock)
        {}

    private:
        std::lock_guard<std::mutex> m_lock;
    };

    // True while a transaction of this transport is in progress.
    bool IsBusy() const { return m_busy.load() != 0; }
    bool IsOpened() const { return m_opened.load() != 0; }
    // 0: wired connection in use; 1: receiver connection.
    int ReceiverMode() const { return m_receiverMode.load(); }
    bool InReceiverMode() const { return m_receiverMode.load() != 0; }
    // Payload bytes per frame of the chunked commands.
    uint8_t ChunkSize() const { return m_chunkSize.load(); }

private:
    struct Timeouts {
        int wired;
        int receiver;
    };
    CHidConnection& Side(LinkSide side)
    {
        return side == LinkSide::Receiver ? m_receiver : m_wired;
    }
    const CHidConnection& Side(LinkSide side) const
    {
        return side == LinkSide::Receiver ? m_receiver : m_wired;
    }
    // With the I/O lock held: the opened flag follows whether either connection is open.
    void UpdateOpenedLocked();
    int Run(std::span<const uint8_t> request, std::span<uint8_t> reply, size_t& transferred,
            Timeouts timeouts, bool logged);

    std::atomic<uint16_t> m_totalLength{kMaxTotalLength};
    std::atomic<uint16_t> m_secondLength{kMaxTotalLength};
    // Transactions in progress. A count rather than a flag, so that a lighting frame finishing
    // during a command does not make the command look idle.
    std::atomic<int> m_busy{0};
    std::atomic<int32_t> m_opened{0};
    CHidConnection m_wired;
    CHidConnection m_receiver;
    std::mutex m_ioLock;
    std::mutex m_commandLock;
    std::mutex m_streamLock;
    std::atomic<int32_t> m_receiverMode{0};
    std::atomic<uint8_t> m_chunkSize{static_cast<uint8_t>(kReceiverChunkSize)};
};

}  // namespace dw

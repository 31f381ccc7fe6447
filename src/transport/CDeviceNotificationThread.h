#pragma once

// The notification reader every device object runs on its notification interface (the
// device's Consumer Control collection), on one connection of its notification transport. The
// thread blocks in a read without a time-out, logs each report once, decodes it, and hands the
// notification code (the first usage of the first input item) with the raw report to the
// handler.
//
// The transport's opened flag is set while a connection of it is open for a reader: Start sets
// it, and Stop clears it unless the transport's other connection is still open for a second
// reader (the keyboard reads its cable and its receiver through one transport).
//
// Stopping always ends the thread: the stop flag is set and the transport closes the reader's
// connection, which aborts the waiting read at once. A read that fails for any other
// reason (the interface went away) ends the thread too: nothing more can arrive on that
// connection, and opening it again starts a new reader. Stop waits up to the bound for the
// thread to leave, logs the outcome, and then joins.
//
// The handler runs on the reader thread; it must not block and must not stop its own reader
// (it posts work to the UI thread instead).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

#include "transport/CDeviceTransport.h"

namespace dw {

class CDeviceNotificationThread {
public:
    using Handler = std::function<void(uint16_t code, std::span<const uint8_t> report)>;

    using Connection = LinkSide;

    enum class StopOutcome : uint8_t {
        NotRunning,  // there was no thread
        Ended,       // the thread left within the bound
        Late,        // the thread needed longer than the bound (it was still joined)
    };

    // Bounds the device classes use: keyboard and mouse, mousepad and headset.
    static constexpr std::chrono::milliseconds kShortStopWait{500};
    static constexpr std::chrono::milliseconds kLongStopWait{1000};

    // `transport` (the device's notification transport) must outlive this object.
    CDeviceNotificationThread(CDeviceTransport& transport, std::chrono::milliseconds stopWait,
                              Handler handler);
    ~CDeviceNotificationThread();

    CDeviceNotificationThread(const CDeviceNotificationThread&) = delete;
    CDeviceNotificationThread& operator=(const CDeviceNotificationThread&) = delete;

    // Stops a running reader, opens `path` for notifications on `connection` through the
    // transport, marks the transport opened and starts the thread. False when the
    // path cannot be opened; no thread runs then, and the transport stays opened only if its
    // other connection is open.
    bool Start(Connection connection, std::wstring_view path);

    // Stops the thread (if any) and closes the connection this reader opened; the transport
    // stays opened only if its other connection is open. Safe at any time and repeatedly,
    // except from the handler.
    StopOutcome Stop();

    bool Running() const;
    // Reports decoded since construction.
    uint64_t ReportCount() const;

private:
    void Run();

    CDeviceTransport& m_transport;
    const std::chrono::milliseconds m_stopWait;
    Handler m_handler;
    Connection m_connection = Connection::Wired;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_exited = false;
    // This reader opened its connection and has not closed it yet.
    bool m_holdsLink = false;
    uint64_t m_reports = 0;
    std::thread m_thread;
};

}  // namespace dw

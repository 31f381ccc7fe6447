/*
 * Runs one reader thread for notifications on either the receiver or the wired connection of a
 * transport. Start opens the path under the transport's I/O lock, marks the transport opened and
 * launches Run. Run reads reports, decodes them, counts them and hands them to the handler. Stop
 * sets the stop flag, marks the transport closed and closes the link to break the blocked read. It
 * then waits up to stopWait for Run's exit flag and joins. stop_, exited_, reports_ and thread_
 * are shared under mutex_.
 */
#include "transport/device/CDeviceNotificationThread.h"

#include <cassert>
#include <optional>
#include <vector>

#include "platform/DebugOutput.h"
#include "transport/NotificationReport.h"

namespace dw {
namespace {

// Outcome lines of stopping a reader.
constexpr std::wstring_view kEndedLog = L"线程退出：：对象处于激发状态\n";
constexpr std::wstring_view kLateLog = L"线程退出：：对象处于非激发状态，超时\n";

// A read with this wait blocks until a report arrives or the link is closed.
constexpr int kWaitForever = -1;
// A report of an interface whose descriptor gives no input length still fits here.
constexpr size_t kFallbackReportBytes = 64;

}  // namespace

CDeviceNotificationThread::CDeviceNotificationThread(CDeviceTransport& transport, std::chrono::milliseconds stopWait,
                                                     Handler handler)
    : transport_(transport), stopWait_(stopWait), handler_(std::move(handler))
{
}

CDeviceNotificationThread::~CDeviceNotificationThread() { Stop(); }

CHidConnection& CDeviceNotificationThread::Link()
{
    // connection_ changes only in Start after Stop, so Run and Stop name the same link.
    return connection_ == Connection::Receiver ? transport_.ReceiverConnection() : transport_.WiredConnection();
}

bool CDeviceNotificationThread::Start(Connection connection, std::wstring_view path)
{
    // Stop closes whatever Link() names, so the old reader must end before connection_ switches.
    Stop();
    connection_ = connection;
    bool opened = false;
    {
        std::lock_guard io(transport_.IoLock());
        // The open is done under the I/O lock so it cannot interleave with other I/O on the
        // transport.
        opened = Link().OpenPath(path, /*read=*/true, /*write=*/true, /*overlapped=*/true, /*exclusive=*/false);
    }
    if (!opened)
        return false;
    // Set before the thread starts, because Run rests instead of reading while the transport is
    // not opened.
    transport_.SetOpened(true);
    std::lock_guard lock(mutex_);
    stop_ = false;
    exited_ = false;
    thread_ = std::thread(&CDeviceNotificationThread::Run, this);
    return true;
}

CDeviceNotificationThread::StopOutcome CDeviceNotificationThread::Stop()
{
    // The thread is moved out under the lock, so a second Stop or the destructor finds nothing
    // joinable. The join happens outside the lock because Run needs mutex_ to finish.
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        // Stopping from the handler would join the reader thread from itself.
        assert(!thread_.joinable() || thread_.get_id() != std::this_thread::get_id());
        stop_ = true;
        thread = std::move(thread_);
    }
    // Cuts short a RestUnlessStopped wait.
    wake_.notify_all();
    transport_.SetOpened(false);
    {
        // Closing breaks the read the thread is blocked in.
        std::lock_guard io(transport_.IoLock());
        Link().Close();
    }
    // The link is closed and the flags are set even when no thread ran.
    if (!thread.joinable())
        return StopOutcome::NotRunning;
    bool ended = false;
    {
        std::unique_lock lock(mutex_);
        // A true result means exited_ was set within stopWait_. Late only changes the log line and
        // the result, since join below still waits for Run.
        ended = wake_.wait_for(lock, stopWait_, [this] { return exited_; });
    }
    DebugOutput(ended ? kEndedLog : kLateLog);
    thread.join();
    return ended ? StopOutcome::Ended : StopOutcome::Late;
}

bool CDeviceNotificationThread::Running() const
{
    std::lock_guard lock(mutex_);
    // False as soon as Run sets exited_, even before Stop joins.
    return thread_.joinable() && !exited_;
}

uint64_t CDeviceNotificationThread::ReportCount() const
{
    std::lock_guard lock(mutex_);
    return reports_;
}

bool CDeviceNotificationThread::RestUnlessStopped(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    // True when stop_ is set before or during the wait, telling Run to leave.
    return wake_.wait_for(lock, wait, [this] { return stop_; });
}

void CDeviceNotificationThread::Run()
{
    CHidConnection& link = Link();
    std::vector<uint8_t> buffer = link.InputReportBuffer();
    if (buffer.empty())
        buffer.resize(kFallbackReportBytes);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                break;
        }
        size_t received = 0;
        // A closed transport or a failed read rests kRetryWait, which Stop's notify ends early.
        if (!transport_.IsOpened() || !link.ReadReport(buffer, received, kWaitForever)) {
            if (RestUnlessStopped(kRetryWait))
                break;
            continue;
        }
        const std::span<const uint8_t> report = std::span<const uint8_t>(buffer).first(received);
        const std::optional<uint16_t> code = DecodeNotificationReport(link, report);
        // Reports that do not decode are dropped uncounted.
        if (!code)
            continue;
        {
            std::lock_guard lock(mutex_);
            ++reports_;
        }
        // The handler is called outside mutex_, so it may call ReportCount or Running, but not
        // Stop.
        if (handler_)
            handler_(*code, report);
    }
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, then notified, so Stop's wait sees it.
        exited_ = true;
    }
    wake_.notify_all();
}

}  // namespace dw

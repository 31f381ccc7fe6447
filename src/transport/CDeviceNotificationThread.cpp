#include "transport/CDeviceNotificationThread.h"

#include <cassert>
#include <optional>
#include <utility>
#include <vector>

#include "platform/DebugOutput.h"
#include "transport/NotificationReport.h"

namespace dw {
namespace {

// One line per report received, and one when the thread leaves.
constexpr std::wstring_view kReportLog = L"接收到自动添加设备的同步信息要求  TEST";
constexpr std::wstring_view kThreadLeftLog = L"MS 设备同步线程设定退出";
// Outcome lines of stopping a reader.
constexpr std::wstring_view kEndedLog = L"线程退出：：对象处于激发状态\n";
constexpr std::wstring_view kLateLog = L"线程退出：：对象处于非激发状态，超时\n";

constexpr int kWaitForever = -1;
// A report of an interface whose descriptor gives no input length still fits here.
constexpr size_t kFallbackReportBytes = 64;

}  // namespace

CDeviceNotificationThread::CDeviceNotificationThread(CDeviceTransport& transport,
                                                     std::chrono::milliseconds stopWait,
                                                     Handler handler)
    : transport_(transport),
      stopWait_(stopWait),
      handler_(std::move(handler))
{}

CDeviceNotificationThread::~CDeviceNotificationThread()
{
    Stop();
}

bool CDeviceNotificationThread::Start(Connection connection, std::wstring_view path)
{
    Stop();
    connection_ = connection;
    if (!transport_.Connect(connection_, path, OpenMode::Notification))
        return false;
    std::lock_guard lock(mutex_);
    holdsLink_ = true;
    stop_ = false;
    exited_ = false;
    thread_ = std::thread(&CDeviceNotificationThread::Run, this);
    return true;
}

CDeviceNotificationThread::StopOutcome CDeviceNotificationThread::Stop()
{
    std::thread thread;
    bool holdsLink = false;
    {
        std::lock_guard lock(mutex_);
        // Stopping from the handler would join the reader thread from itself.
        assert(!thread_.joinable() || thread_.get_id() != std::this_thread::get_id());
        stop_ = true;
        thread = std::move(thread_);
        holdsLink = std::exchange(holdsLink_, false);
    }
    if (holdsLink) {
        // Closing aborts the read the thread is blocked in. Only a connection this reader
        // opened is closed: the transport's other one may belong to a second reader.
        transport_.Disconnect(connection_);
    }
    if (!thread.joinable())
        return StopOutcome::NotRunning;
    bool ended = false;
    {
        std::unique_lock lock(mutex_);
        ended = wake_.wait_for(lock, stopWait_, [this] { return exited_; });
    }
    DebugOutput(ended ? kEndedLog : kLateLog);
    thread.join();
    return ended ? StopOutcome::Ended : StopOutcome::Late;
}

bool CDeviceNotificationThread::Running() const
{
    std::lock_guard lock(mutex_);
    return thread_.joinable() && !exited_;
}

uint64_t CDeviceNotificationThread::ReportCount() const
{
    std::lock_guard lock(mutex_);
    return reports_;
}

void CDeviceNotificationThread::Run()
{
    const LinkSide side = connection_;
    std::vector<uint8_t> buffer = transport_.InputReportBuffer(side);
    if (buffer.empty())
        buffer.resize(kFallbackReportBytes);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                break;
        }
        size_t received = 0;
        // Blocks until a report arrives; Stop's close aborts it. A failure is final: the
        // connection was closed or its interface went away.
        if (!transport_.ReadInput(side, buffer, received, kWaitForever))
            break;
        DebugOutput(kReportLog);
        const std::span<const uint8_t> report = std::span<const uint8_t>(buffer).first(received);
        const std::optional<uint16_t> code = transport_.DecodeInput(side, report);
        if (!code)
            continue;
        {
            std::lock_guard lock(mutex_);
            ++reports_;
        }
        if (handler_)
            handler_(*code, report);
    }
    DebugOutput(kThreadLeftLog);
    {
        std::lock_guard lock(mutex_);
        exited_ = true;
    }
    wake_.notify_all();
}

}  // namespace dw

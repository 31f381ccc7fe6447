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
    : m_transport(transport),
      m_stopWait(stopWait),
      m_handler(std::move(handler))
{}

CDeviceNotificationThread::~CDeviceNotificationThread()
{
    Stop();
}

bool CDeviceNotificationThread::Start(Connection connection, std::wstring_view path)
{
    Stop();
    m_connection = connection;
    if (!m_transport.Connect(m_connection, path, OpenMode::Notification))
        return false;
    std::lock_guard lock(m_mutex);
    m_holdsLink = true;
    m_stop = false;
    m_exited = false;
    m_thread = std::thread(&CDeviceNotificationThread::Run, this);
    return true;
}

CDeviceNotificationThread::StopOutcome CDeviceNotificationThread::Stop()
{
    std::thread thread;
    bool holdsLink = false;
    {
        std::lock_guard lock(m_mutex);
        // Stopping from the handler would join the reader thread from itself.
        assert(!m_thread.joinable() || m_thread.get_id() != std::this_thread::get_id());
        m_stop = true;
        thread = std::move(m_thread);
        holdsLink = std::exchange(m_holdsLink, false);
    }
    if (holdsLink) {
        // Closing aborts the read the thread is blocked in. Only a connection this reader
        // opened is closed: the transport's other one may belong to a second reader.
        m_transport.Disconnect(m_connection);
    }
    if (!thread.joinable())
        return StopOutcome::NotRunning;
    bool ended = false;
    {
        std::unique_lock lock(m_mutex);
        ended = m_wake.wait_for(lock, m_stopWait, [this] { return m_exited; });
    }
    DebugOutput(ended ? kEndedLog : kLateLog);
    thread.join();
    return ended ? StopOutcome::Ended : StopOutcome::Late;
}

bool CDeviceNotificationThread::Running() const
{
    std::lock_guard lock(m_mutex);
    return m_thread.joinable() && !m_exited;
}

uint64_t CDeviceNotificationThread::ReportCount() const
{
    std::lock_guard lock(m_mutex);
    return m_reports;
}

void CDeviceNotificationThread::Run()
{
    const LinkSide side = m_connection;
    std::vector<uint8_t> buffer = m_transport.InputReportBuffer(side);
    if (buffer.empty())
        buffer.resize(kFallbackReportBytes);
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                break;
        }
        size_t received = 0;
        // Blocks until a report arrives; Stop's close aborts it. A failure is final: the
        // connection was closed or its interface went away.
        if (!m_transport.ReadInput(side, buffer, received, kWaitForever))
            break;
        DebugOutput(kReportLog);
        const std::span<const uint8_t> report = std::span<const uint8_t>(buffer).first(received);
        const std::optional<uint16_t> code = m_transport.DecodeInput(side, report);
        if (!code)
            continue;
        {
            std::lock_guard lock(m_mutex);
            ++m_reports;
        }
        if (m_handler)
            m_handler(*code, report);
    }
    DebugOutput(kThreadLeftLog);
    {
        std::lock_guard lock(m_mutex);
        m_exited = true;
    }
    m_wake.notify_all();
}

}  // namespace dw

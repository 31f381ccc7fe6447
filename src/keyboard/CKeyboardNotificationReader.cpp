/*
 * Runs a thread that reads input reports from one of the transport's HID connections (receiver or
 * cable, chosen at construction), decodes each into a keyboard event and hands it to the handler.
 * Open first stops any running reader, opens the path for overlapped read and write under the
 * transport's I/O lock, then starts the thread. Stop sets the stop flag and closes the link to
 * break the blocking read, waits up to kStopWait for the thread to report its exit, then joins.
 * mutex_ guards stop_, exited_, thread_ and the event count shared with the thread.
 */
#include "keyboard/CKeyboardNotificationReader.h"

#include <cassert>
#include <optional>
#include <vector>

#include "platform/DebugOutput.h"
#include "transport/NotificationReport.h"

namespace dw {
namespace {

constexpr std::wstring_view kReportLog = L"接收到自动添加设备的同步信息要求  TEST";
constexpr std::wstring_view kThreadLeftLog = L"MS 设备同步线程设定退出";
constexpr std::wstring_view kStoppedLog = L"线程退出：：对象处于激发状态\n";
constexpr std::wstring_view kStopLateLog = L"线程退出：：对象处于非激发状态，超时\n";

// Infinite wait for the next notification.
constexpr int kWaitForever = -1;
// A report of an interface whose descriptor gives no input length still fits here.
constexpr size_t kFallbackReportBytes = 64;

}  // namespace

CKeyboardNotificationReader::CKeyboardNotificationReader(CDeviceTransport& transport, Connection connection,
                                                         Handler handler)
    : transport_(transport), connection_(connection), handler_(std::move(handler)) {}

CKeyboardNotificationReader::~CKeyboardNotificationReader() { Stop(); }

// The same link is used for open, read and close, so every step works on the connection chosen at
// construction.
CHidConnection& CKeyboardNotificationReader::Link() {
  return connection_ == Connection::Receiver ? transport_.ReceiverConnection() : transport_.WiredConnection();
}

bool CKeyboardNotificationReader::Open(std::wstring_view path) {
  // Only one reader thread at a time: any previous one is stopped and its link closed before the
  // path is opened.
  Stop();
  bool opened = false;
  {
    std::lock_guard io(transport_.IoLock());
    opened = Link().OpenPath(path, /*read=*/true, /*write=*/true, /*overlapped=*/true, /*exclusive=*/false);
  }
  if (!opened) {
    return false;
  }
  std::lock_guard lock(mutex_);
  // The flags are reset before the thread starts, so Running reports true at once and Stop waits
  // for this thread's exit, not an earlier one's.
  stop_ = false;
  exited_ = false;
  thread_ = std::thread(&CKeyboardNotificationReader::Run, this);
  return true;
}

void CKeyboardNotificationReader::Stop() {
  std::thread thread;
  {
    std::lock_guard lock(mutex_);
    // Stopping from the handler would join the reader thread from itself.
    assert(!thread_.joinable() || thread_.get_id() != std::this_thread::get_id());
    stop_ = true;
    // The thread is moved out under the lock and joined without it, because Run needs mutex_ to
    // set exited_.
    thread = std::move(thread_);
  }
  wake_.notify_all();
  {
    // Closing breaks the read the thread is blocked in.
    std::lock_guard io(transport_.IoLock());
    Link().Close();
  }
  if (!thread.joinable()) {
    return;
  }
  bool ended = false;
  {
    std::unique_lock lock(mutex_);
    // On timeout only the log differs; the join below still waits for the thread.
    ended = wake_.wait_for(lock, kStopWait, [this] { return exited_; });
  }
  DebugOutput(ended ? kStoppedLog : kStopLateLog);
  thread.join();
}

bool CKeyboardNotificationReader::Running() const {
  std::lock_guard lock(mutex_);
  // False once Run has left its loop, even before Stop has joined the thread.
  return thread_.joinable() && !exited_;
}

uint64_t CKeyboardNotificationReader::EventCount() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void CKeyboardNotificationReader::Run() {
  CHidConnection& link = Link();
  std::vector<uint8_t> buffer = link.InputReportBuffer();
  if (buffer.empty()) {
    buffer.resize(kFallbackReportBytes);
  }
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) {
        break;
      }
    }
    size_t received = 0;
    // A failed read, including one broken by Close, waits kRetryWait or until stop_ is set, then
    // checks the flag again; a transient failure is retried without spinning.
    if (!link.ReadReport(buffer, received, kWaitForever)) {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, kRetryWait, [this] { return stop_; });
      continue;
    }
    DebugOutput(kReportLog);
    const std::optional<uint16_t> code = DecodeNotificationReport(link, std::span<const uint8_t>(buffer).first(received));
    // Reports that decode to no code are neither counted nor passed on.
    if (!code) {
      continue;
    }
    const KeyboardEvent event = DecodeKeyboardNotification(*code);
    {
      std::lock_guard lock(mutex_);
      ++events_;
    }
    // The handler runs on the reader thread outside mutex_; it must not call Stop, which would
    // join this thread from itself.
    if (handler_) {
      handler_(event);
    }
  }
  DebugOutput(kThreadLeftLog);
  {
    std::lock_guard lock(mutex_);
    // Set and notified after the loop so Stop's timed wait can end early.
    exited_ = true;
  }
  wake_.notify_all();
}

}  // namespace dw

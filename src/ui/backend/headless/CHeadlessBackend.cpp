#include "ui/backend/headless/CHeadlessBackend.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

#include "ui/backend/headless/CHeadlessWindowHost.h"
#include "ui/backend/qt/CQtImage.h"
#include "ui/backend/qt/CQtRenderContext.h"
#include "ui/backend/qt/QtConvert.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CWindowWnd.h"
#include "ui/core/UIMessages.h"
#include "ui/core/UIWindowStyles.h"

namespace dw::ui::headless {

namespace {

// QGuiApplication keeps references to argc and argv, so they need static storage that outlives the
// owned application.
int g_argc = 1;
char g_argv0[] = "dunwake-headless";
char* g_argv[] = {g_argv0, nullptr};

// Physical size of the virtual screen: a 24-inch 16:9 monitor.
constexpr UISize kScreenMillimetres{531, 299};

// A handler that keeps re-arming a due timer must not keep AdvanceClock busy for ever.
constexpr int kAdvanceStepLimit = 1000000;

}  // namespace

// Registers itself as the backend's tray on construction, so ClickTray fires the icon created
// last. The destructor clears the pointer only if this icon is still the current one, so
// destroying an older icon leaves a newer one reachable.
class CHeadlessBackend::HeadlessTray : public ITrayIcon {
public:
    HeadlessTray(CHeadlessBackend& backend, std::function<void(TrayEvent, UIPoint)> onEvent)
        : m_backend(backend),
          m_onEvent(std::move(onEvent))
    {
        m_backend.m_tray = this;
    }
    ~HeadlessTray() override
    {
        if (m_backend.m_tray == this)
            m_backend.m_tray = nullptr;
    }
    // Icon, tooltip and visibility have no effect here, and no geometry is ever reported.
    void SetIcon(const std::wstring& /*imagePath*/) override {}
    void SetToolTip(const std::wstring& /*text*/) override {}
    void SetVisible(bool /*visible*/) override {}
    std::optional<UIRect> GetGeometry() const override { return std::nullopt; }
    bool IsSystemTrayAvailable() const override { return m_backend.m_trayAvailable.load(); }
    void Fire(TrayEvent event, UIPoint pt) { m_onEvent(event, pt); }

private:
    CHeadlessBackend& m_backend;
    std::function<void(TrayEvent, UIPoint)> m_onEvent;
};

CHeadlessBackend::CHeadlessBackend()
{
    // The offscreen platform must be set before the application is constructed so that no display
    // is needed. An application that already exists is reused as it is.
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_ownedApp = std::make_unique<QGuiApplication>(g_argc, g_argv);
    }
}

CHeadlessBackend::~CHeadlessBackend() = default;

std::unique_ptr<IWindowHost> CHeadlessBackend::CreateWindowHost(CWindowWnd& window,
                                                                const WindowCreateParams& params,
                                                                PaintCallback paint)
{
    return std::make_unique<CHeadlessWindowHost>(*this, window, params, std::move(paint));
}

std::shared_ptr<UIImage> CHeadlessBackend::DecodeImage(const std::vector<uint8_t>& bytes)
{
    return qt::CQtImage::Decode(bytes);
}

bool CHeadlessBackend::AddFontFile(const std::wstring& path)
{
    return QFontDatabase::addApplicationFont(qt::ToQString(path)) != -1;
}

std::vector<std::wstring> CHeadlessBackend::GetFontFamilies()
{
    std::vector<std::wstring> families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(qt::ToWString(family));
    return families;
}

void CHeadlessBackend::WaitForEvents(int timeoutMs)
{
    std::unique_lock lock(m_wakeMutex);
    // A Wake that came before the wait is consumed and ends this call at once, even when the
    // timeout is zero.
    if (m_wakePending) {
        m_wakePending = false;
        return;
    }
    if (timeoutMs == 0)
        return;
    if (timeoutMs > 0) {
        // Nothing but the clock can end this wait: let the time pass at once.
        m_clock += static_cast<uint64_t>(timeoutMs);
        return;
    }
    // A negative timeout blocks until Wake sets the flag. The predicate guards against spurious
    // wakeups.
    m_wakeCondition.wait(lock, [this] { return m_wakePending; });
    m_wakePending = false;
}

void CHeadlessBackend::Wake()
{
    {
        std::lock_guard lock(m_wakeMutex);
        // The flag is set under the mutex so a waiter cannot check it and then miss the
        // notification.
        m_wakePending = true;
    }
    m_wakeCondition.notify_all();
}

void CHeadlessBackend::AdvanceClock(uint64_t ms)
{
    // The target is fixed before any handler runs, so timers that handlers re-arm cannot push it
    // further.
    const uint64_t target = m_clock.load() + ms;
    if (m_loop == nullptr || m_loop->IsQuitRequested()) {
        m_clock = target;
        return;
    }
    // Work that is already queued runs at the current time, before the clock moves.
    m_loop->RunUntilIdle();
    for (int step = 0; step < kAdvanceStepLimit && !m_loop->IsQuitRequested(); ++step) {
        // Example: clock 0, AdvanceClock(100), timers due at 30 and 80. The clock goes to 30 and
        // the loop runs, then to 80 and the loop runs, then to 100 after the loop.
        const std::optional<uint64_t> next = m_loop->NextTimerDeadline();
        if (!next || *next > target)
            break;
        // An overdue deadline does not move the clock backwards.
        if (*next > m_clock.load())
            m_clock = *next;
        m_loop->RunUntilIdle();
    }
    m_clock = target;
    m_loop->RunUntilIdle();
}

std::wstring CHeadlessBackend::GetClipboardText()
{
    return m_clipboard;
}

void CHeadlessBackend::SetClipboardText(const std::wstring& text)
{
    m_clipboard = text;
}

UIRect CHeadlessBackend::GetScreenWorkArea(UIPoint /*near*/)
{
    return {0, 0, kScreenWidth, kScreenHeight - kTaskbarHeight};
}

UIRect CHeadlessBackend::GetScreenRect(UIPoint /*near*/)
{
    return {0, 0, kScreenWidth, kScreenHeight};
}

UISize CHeadlessBackend::GetScreenSizeMillimetres(UIPoint /*near*/)
{
    return kScreenMillimetres;
}

std::wstring CHeadlessBackend::OpenFileDialog(HWND /*owner*/, const std::wstring& title,
                                              const std::vector<FileDialogFilter>& filters,
                                              const std::wstring& startFolder)
{
    m_lastDialogTitle = title;
    m_lastDialogStartFolder = startFolder;
    m_lastDialogFilters = filters;
    // std::exchange hands back the programmed answer and resets it, so each
    // SetNextFileDialogResult answers only one dialog; later dialogs report cancellation.
    return std::exchange(m_nextDialogResult, std::wstring());
}

std::wstring CHeadlessBackend::SaveFileDialog(HWND owner, const std::wstring& title,
                                              const std::vector<FileDialogFilter>& filters,
                                              const std::wstring& startFolder,
                                              const std::wstring& /*suggestedName*/)
{
    // Records the same request fields as the open dialog; the suggested name is not recorded.
    return OpenFileDialog(owner, title, filters, startFolder);
}

std::unique_ptr<ITrayIcon>
CHeadlessBackend::CreateTrayIcon(std::function<void(TrayEvent, UIPoint)> onEvent)
{
    return std::make_unique<HeadlessTray>(*this, std::move(onEvent));
}

bool CHeadlessBackend::ClickTray(TrayEvent event, UIPoint screenPos)
{
    // An icon the desktop does not show cannot be clicked.
    if (m_tray == nullptr || !m_trayAvailable.load())
        return false;
    // The handler runs synchronously, then the loop settles whatever it queued.
    m_tray->Fire(event, screenPos);
    Settle();
    return true;
}

CHeadlessWindowHost* CHeadlessBackend::GetHost(HWND hwnd) const
{
    auto it = m_hosts.find(hwnd);
    return it == m_hosts.end() ? nullptr : it->second;
}

void CHeadlessBackend::RegisterHost(HWND hwnd, CHeadlessWindowHost* host)
{
    m_hosts[hwnd] = host;
}

void CHeadlessBackend::UnregisterHost(HWND hwnd)
{
    m_hosts.erase(hwnd);
    // The last frame is dropped along with the host, so a later window with the same handle does
    // not inherit a stale image.
    m_frames.erase(hwnd);
    if (m_active == hwnd)
        m_active = nullptr;
}

void CHeadlessBackend::SetActive(HWND hwnd)
{
    if (m_active == hwnd)
        return;
    const HWND previous = m_active;
    m_active = hwnd;
    // The window losing activation may close itself (a menu); each step looks its window up again.
    Deliver(previous, WM_KILLFOCUS, 0, 0);
    Deliver(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    // A deactivation handler may have activated another window. In that case this window gets no
    // activation or focus messages.
    if (m_active != hwnd)
        return;
    Deliver(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    Deliver(hwnd, WM_SETFOCUS, 0, 0);
}

LRESULT CHeadlessBackend::Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CHeadlessWindowHost* host = GetHost(hwnd);
    return host == nullptr ? 0 : host->Deliver(msg, wParam, lParam);
}

void CHeadlessBackend::Settle()
{
    if (m_loop != nullptr)
        m_loop->RunUntilIdle();
}

QImage CHeadlessBackend::RenderToImage(HWND hwnd)
{
    CHeadlessWindowHost* host = GetHost(hwnd);
    if (host == nullptr)
        return {};
    const UIRect rc = host->GetRect();
    const double ratio = host->GetDevicePixelRatio();
    // The image is sized in device pixels: a 400×300 window at ratio 1.5 gives 600×450. The ratio
    // set on the image lets painting use window coordinates. A zero-sized result gives a null
    // image.
    QImage image(static_cast<int>(rc.GetWidth() * ratio), static_cast<int>(rc.GetHeight() * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    {
        qt::CQtRenderContext context(painter);
        host->Paint(context);
    }
    painter.end();
    m_frames[hwnd] = image;
    return image;
}

void CHeadlessBackend::FlushPaints()
{
    // Handles are gathered first so the map is not iterated while host paint code runs. Hidden or
    // minimized windows keep their pending request.
    std::vector<HWND> due;
    for (const auto& [hwnd, host] : m_hosts)
        if (host->IsVisible() && !host->IsMinimized() && host->GetInvalidateCount() > 0)
            due.push_back(hwnd);
    for (HWND hwnd : due)
        RenderToImage(hwnd);
}

QImage CHeadlessBackend::GetLastFrame(HWND hwnd) const
{
    auto it = m_frames.find(hwnd);
    return it == m_frames.end() ? QImage() : it->second;
}

bool CHeadlessBackend::SavePng(HWND hwnd, const std::string& path)
{
    const QImage image = RenderToImage(hwnd);
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

void CHeadlessBackend::MouseMove(HWND hwnd, UIPoint pt, WPARAM keyState)
{
    FlushPaints();
    Deliver(hwnd, WM_MOUSEMOVE, keyState, MakeLParam(pt.x, pt.y));
    Settle();
}

void CHeadlessBackend::MouseDown(HWND hwnd, UIPoint pt, bool right)
{
    FlushPaints();
    // A left press on an inactive, enabled window activates it before the button message. Right
    // presses never change activation.
    if (!right && m_active != hwnd)
        if (CHeadlessWindowHost* host = GetHost(hwnd);
            host != nullptr && host->GetWindow()->IsWindowEnabled())
            host->Activate();
    Deliver(hwnd, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
            MakeLParam(pt.x, pt.y));
    Settle();
}

void CHeadlessBackend::MouseUp(HWND hwnd, UIPoint pt, bool right)
{
    FlushPaints();
    Deliver(hwnd, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MakeLParam(pt.x, pt.y));
    Settle();
}

void CHeadlessBackend::Click(HWND hwnd, UIPoint pt, bool right)
{
    MouseMove(hwnd, pt);
    MouseDown(hwnd, pt, right);
    MouseUp(hwnd, pt, right);
}

void CHeadlessBackend::DoubleClick(HWND hwnd, UIPoint pt)
{
    MouseMove(hwnd, pt);
    MouseDown(hwnd, pt);
    MouseUp(hwnd, pt);
    // The double-click message follows a full press and release, and a second release ends the
    // sequence.
    Deliver(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(pt.x, pt.y));
    Settle();
    MouseUp(hwnd, pt);
}

void CHeadlessBackend::Wheel(HWND hwnd, UIPoint pt, int delta)
{
    FlushPaints();
    // The delta is truncated to a signed 16-bit value and placed in the high word; −120 becomes
    // 0xFF88 there.
    const WPARAM wParam = static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta)))
                          << 16;
    Deliver(hwnd, WM_MOUSEWHEEL, wParam, MakeLParam(pt.x, pt.y));
    Settle();
}

void CHeadlessBackend::KeyDown(HWND hwnd, UINT vk)
{
    FlushPaints();
    // An lParam of 1 gives a repeat count of one in the low word.
    Deliver(hwnd, WM_KEYDOWN, vk, 1);
    Settle();
}

void CHeadlessBackend::KeyUp(HWND hwnd, UINT vk)
{
    FlushPaints();
    Deliver(hwnd, WM_KEYUP, vk, 1);
    Settle();
}

void CHeadlessBackend::KeyPress(HWND hwnd, UINT vk, wchar_t typed)
{
    KeyDown(hwnd, vk);
    // A zero character means the key types nothing, so no WM_CHAR is sent.
    if (typed != 0) {
        Deliver(hwnd, WM_CHAR, static_cast<WPARAM>(typed), 1);
        Settle();
    }
    KeyUp(hwnd, vk);
}

void CHeadlessBackend::TypeText(HWND hwnd, const std::wstring& text)
{
    FlushPaints();
    // All characters are delivered before a single Settle, so queued work runs only after the
    // whole string has arrived.
    for (wchar_t c : text)
        Deliver(hwnd, WM_CHAR, static_cast<WPARAM>(c), 1);
    Settle();
}

void CHeadlessBackend::MouseLeave(HWND hwnd)
{
    FlushPaints();
    Deliver(hwnd, WM_MOUSELEAVE, 0, 0);
    Settle();
}

}  // namespace dw::ui::headless

/*
 * Manages one window's control tree: the root, layout and painting, message routing through
 * pre-filters, filters and then the input router, notifications sent at once or queued behind a
 * posted message, and control timers mapped onto window timer ids. The helpers at the top hold
 * state shared by every manager of the process: the manager list, paths, shared default attributes
 * and the density new windows start at. Dispatch depth is counted by DispatchScope, and controls
 * removed while it is above zero are deleted by FlushDelayedCleanup once the outermost
 * MessageHandler finishes. Init must run before anything that needs the host or backend, which
 * stay null until then.
 */
#include "ui/core/CPaintManagerUI.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <unistd.h>

#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CImagePrefetch.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/UIDebug.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {

// State shared by every window of the process (the list of paint managers); UI thread only.
// The density SetAllDPI last gave every window; a window made later starts at it.
int& WindowDpi()
{
    // Starts at kDefaultDPI; SetAllDPI replaces it, and Init copies it into a manager the first
    // time that manager registers.
    static int dpi = CPaintManagerUI::kDefaultDPI;
    return dpi;
}

// Init appends each manager once and the destructor removes it; GetPaintManager and SetAllDPI walk
// it in registration order.
std::vector<CPaintManagerUI*>& Managers()
{
    static std::vector<CPaintManagerUI*> managers;
    return managers;
}
std::wstring& InstancePath()
{
    static std::wstring path;
    return path;
}
std::wstring& ResourcePath()
{
    static std::wstring path;
    return path;
}
UIResourceType& ResourceType()
{
    static UIResourceType type = UIResourceType::File;
    return type;
}
// Consulted by GetDefaultAttributeList only after the manager's own list has no entry for the
// name.
std::map<std::wstring, std::wstring>& SharedDefaultAttributes()
{
    static std::map<std::wstring, std::wstring> attributes;
    return attributes;
}

// Rough metrics used only before a backend is attached.
class FallbackMetrics : public ITextMetrics {
public:
    // Flags and width are ignored; example: 10 characters at size 12 measure 60 wide and 16 high
    // (12 + 12 / 3).
    UISize MeasureText(const std::wstring& text, const UIFontSpec& font, UINT, int) override
    {
        return {static_cast<int>(text.size()) * font.size / 2, font.size + font.size / 3};
    }
    int LineHeight(const UIFontSpec& font) override { return font.size + font.size / 3; }
};

std::wstring WithTrailingSlash(const std::wstring& path)
{
    // A normalized "/opt/app" becomes "/opt/app/"; an empty path stays empty rather than turning
    // into "/".
    std::wstring out = NormalizePath(path);
    if (!out.empty() && out.back() != L'/')
        out.push_back(L'/');
    return out;
}

struct NameQuery {
    const std::wstring* name;
};
// Exact, case-sensitive comparison; non-matching controls yield null.
CControlUI* MatchName(CControlUI* control, void* data)
{
    return control->GetName() == *static_cast<NameQuery*>(data)->name ? control : nullptr;
}

// Ignores its data; the caller passes the point there for FindControl, and the visibility and
// hit-test flags decide which control is offered.
CControlUI* MatchAny(CControlUI* control, void*)
{
    return control;
}

struct ClassQuery {
    std::wstring_view name;
    int index = 0;
    std::vector<CControlUI*>* all = nullptr;
};
// A control matches by class name ignoring case, or by answering GetInterface with that name. In
// collect mode every match is stored and null is returned, so the walk goes on; otherwise index
// counts down, e.g. index 2 returns the third match.
CControlUI* MatchClass(CControlUI* control, void* data)
{
    auto* query = static_cast<ClassQuery*>(data);
    if (!EqualsIgnoringCase(control->GetClass(), query->name) &&
        control->GetInterface(query->name) == nullptr)
        return nullptr;
    if (query->all != nullptr) {
        query->all->push_back(control);
        return nullptr;
    }
    return query->index-- == 0 ? control : nullptr;
}

}  // namespace

// Counts nested dispatches so that controls removed inside one are deleted after it.
class DispatchScope {
public:
    // Raised on construction and lowered on destruction, so an exception or early return cannot
    // leave the depth raised.
    explicit DispatchScope(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~DispatchScope() { --m_depth; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    int& m_depth;
};

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI()
{
    // The window may already be half gone: nothing is asked of the host from here on.
    m_host = nullptr;
    // Queued notifications and listeners go first, so nothing is delivered while the tree is torn
    // down.
    m_asyncNotifies.clear();
    m_notifiers.clear();
    m_filters.clear();
    m_preFilters.clear();
    // Control destructors may still call back into this manager (an option leaves its group), so
    // the tree is deleted while the other members are intact.
    delete m_root;
    m_root = nullptr;
    for (CControlUI* control : m_delayedCleanup)
        delete control;
    m_delayedCleanup.clear();
    auto& managers = Managers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

// ---- set-up -----------------------------------------------------------------------------------

void CPaintManagerUI::Init(HWND window, IUIBackend& backend, IPaintHost& host,
                           const std::wstring& name)
{
    // Init may run again; the manager is listed once, and only that first registration copies the
    // process-wide density.
    m_window = window;
    m_backend = &backend;
    m_host = &host;
    m_name = name;
    auto& managers = Managers();
    if (std::find(managers.begin(), managers.end(), this) == managers.end()) {
        managers.push_back(this);
        m_dpi = WindowDpi();
    }
}

ITextMetrics& CPaintManagerUI::GetTextMetrics() const
{
    if (m_backend != nullptr)
        return m_backend->GetTextMetrics();
    // One static instance serves every manager without a backend.
    static FallbackMetrics fallback;
    return fallback;
}

uint64_t CPaintManagerUI::GetTickCount() const
{
    if (m_backend != nullptr)
        return m_backend->GetTickCount();
    using namespace std::chrono;
    // This steady_clock value is not on the backend's clock, so ticks taken before and after Init
    // cannot be compared.
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

UISize CPaintManagerUI::GetClientSize() const
{
    // Without a host the size is 0 by 0.
    if (m_host == nullptr)
        return {};
    const UIRect rc = m_host->GetClientRect();
    return {rc.GetWidth(), rc.GetHeight()};
}

// ---- process-wide -----------------------------------------------------------------------------

void CPaintManagerUI::SetInstance(const std::wstring& programFolder)
{
    InstancePath() = WithTrailingSlash(programFolder);
}

std::wstring CPaintManagerUI::GetInstancePath()
{
    // Filled lazily from the executable's path, keeping the trailing slash. readlink does not
    // terminate the text, so only n bytes are converted; on failure the path stays empty and the
    // next call tries again.
    if (InstancePath().empty()) {
        char buffer[4096];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n > 0) {
            std::wstring exe =
                platform::Utf8ToWide(std::string_view(buffer, static_cast<size_t>(n)));
            const size_t slash = exe.find_last_of(L'/');
            if (slash != std::wstring::npos)
                InstancePath() = exe.substr(0, slash + 1);
        }
    }
    return InstancePath();
}

void CPaintManagerUI::SetResourcePath(const std::wstring& path)
{
    ResourcePath() = WithTrailingSlash(path);
}
std::wstring CPaintManagerUI::GetResourcePath()
{
    return ResourcePath();
}

void CPaintManagerUI::SetResourceType(UIResourceType type)
{
    // Other resource types are logged but still stored, so GetResourceType reports what was set.
    if (type != UIResourceType::File)
        UIDebugOutput(L"window library: only plain skin files are supported; reading files");
    ResourceType() = type;
}

UIResourceType CPaintManagerUI::GetResourceType()
{
    return ResourceType();
}

const std::vector<CPaintManagerUI*>& CPaintManagerUI::GetPaintManagers()
{
    return Managers();
}

int CPaintManagerUI::MessageLoop()
{
    CMessageLoop* loop = CMessageLoop::GetCurrent();
    if (loop == nullptr) {
        UIDebugOutput(L"window library: MessageLoop called on a thread without a message loop");
        return 0;
    }
    return loop->Run();
}

// Returns the first manager in registration order with an exact name match.
CPaintManagerUI* CPaintManagerUI::GetPaintManager(const std::wstring& name)
{
    for (CPaintManagerUI* manager : Managers()) {
        if (manager->GetName() == name)
            return manager;
    }
    return nullptr;
}

// ---- the tree ---------------------------------------------------------------------------------

bool CPaintManagerUI::AttachDialog(CControlUI* root)
{
    // Reattaching the current root would delete the tree it is about to use, so it is refused.
    if (root == nullptr || root == m_root)
        return false;
    if (m_root != nullptr) {
        // Timers, option-group entries and queued notifications that refer into the old tree are
        // dropped first. Inside a dispatch the old tree is deleted later, because code further up
        // the stack may still use its controls.
        ReapObjects(m_root);
        CControlUI* old = m_root;
        m_root = nullptr;
        if (IsDispatching())
            AddDelayedCleanup(old);
        else
            delete old;
    }
    // Resets the input state, which may still point into the replaced tree.
    m_input.Reset();
    m_root = root;
    InitControls(root, nullptr);
    NeedUpdate();
    // "windowinit" is queued once per manager, so a later AttachDialog does not raise it again.
    if (!m_windowInitSent) {
        m_windowInitSent = true;
        SendNotify(root, notify::kWindowInit, 0, 0, true);
    }
    return true;
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent)
{
    if (control == nullptr)
        return false;
    // SetManager comes before Init, so a control's Init already sees its manager and parent.
    control->SetManager(this, parent, true);
    control->Init();
    return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* control)
{
    if (control == nullptr)
        return;
    m_input.Reap(control);
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        // Kills the window timer as well, so no WM_TIMER arrives for a control that is going.
        if (CUIInputRouter::IsWithin(it->control, control)) {
            if (m_host != nullptr)
                m_host->KillTimer(it->windowId);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
    // Unlike RemoveOptionGroup, this can leave an empty group behind in the map.
    for (auto& [name, members] : m_optionGroups) {
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [control](CControlUI* c) {
                                         return CUIInputRouter::IsWithin(c, control);
                                     }),
                      members.end());
    }
    // A queued notification must not reach anyone with a sender that is gone.
    m_asyncNotifies.erase(std::remove_if(m_asyncNotifies.begin(), m_asyncNotifies.end(),
                                         [control](const TNotifyUI& n) {
                                             return CUIInputRouter::IsWithin(n.pSender, control);
                                         }),
                          m_asyncNotifies.end());
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* control)
{
    // Duplicates are ignored so that no control is deleted twice.
    if (control != nullptr && std::find(m_delayedCleanup.begin(), m_delayedCleanup.end(),
                                        control) == m_delayedCleanup.end())
        m_delayedCleanup.push_back(control);
}

void CPaintManagerUI::FlushDelayedCleanup()
{
    // Repeats because deleting a batch may queue more controls; the swap sends those into a fresh
    // vector instead of the one being walked.
    while (!m_delayedCleanup.empty()) {
        std::vector<CControlUI*> batch;
        batch.swap(m_delayedCleanup);
        for (CControlUI* control : batch)
            delete control;
    }
}

CControlUI* CPaintManagerUI::FindControl(const std::wstring& name) const
{
    return FindSubControlByName(nullptr, name);
}

CControlUI* CPaintManagerUI::FindControl(UIPoint pt) const
{
    return FindSubControlByPoint(nullptr, pt);
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* parent, UIPoint pt) const
{
    // A null parent searches from the root; with no root there is nothing to find.
    CControlUI* start = parent != nullptr ? parent : m_root;
    if (start == nullptr)
        return nullptr;
    return start->FindControl(MatchAny, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent,
                                                  const std::wstring& name) const
{
    CControlUI* start = parent != nullptr ? parent : m_root;
    // An empty name never matches; it returns null before any walk.
    if (start == nullptr || name.empty())
        return nullptr;
    NameQuery query{&name};
    return start->FindControl(MatchName, &query, UIFIND_ALL | UIFIND_ME_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* parent, std::wstring_view className,
                                                   int index) const
{
    CControlUI* start = parent != nullptr ? parent : m_root;
    // A negative index matches nothing.
    if (start == nullptr || index < 0)
        return nullptr;
    ClassQuery query{className, index, nullptr};
    return start->FindControl(MatchClass, &query, UIFIND_ALL | UIFIND_ME_FIRST);
}

std::vector<CControlUI*> CPaintManagerUI::FindSubControlsByClass(CControlUI* parent,
                                                                 std::wstring_view className) const
{
    std::vector<CControlUI*> all;
    CControlUI* start = parent != nullptr ? parent : m_root;
    if (start == nullptr)
        return all;
    ClassQuery query{className, 0, &all};
    // The result is ignored: in collect mode MatchClass returns only null, so the whole tree is
    // walked.
    start->FindControl(MatchClass, &query, UIFIND_ALL | UIFIND_ME_FIRST);
    return all;
}

// ---- notifications and message filters -------------------------------------------------------

namespace {
template <typename T>
bool AddUnique(std::vector<T*>& list, T* item)
{
    // Null or an already present item is refused with false.
    if (item == nullptr || std::find(list.begin(), list.end(), item) != list.end())
        return false;
    list.push_back(item);
    return true;
}
template <typename T>
bool RemoveItem(std::vector<T*>& list, T* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
}  // namespace

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier)
{
    return AddUnique(m_notifiers, notifier);
}
bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier)
{
    return RemoveItem(m_notifiers, notifier);
}
bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter)
{
    return AddUnique(m_preFilters, filter);
}
bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter)
{
    return RemoveItem(m_preFilters, filter);
}
bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter)
{
    return AddUnique(m_filters, filter);
}
bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter)
{
    return RemoveItem(m_filters, filter);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async)
{
    // Mouse position and time are taken when sent, so a queued notification carries the values of
    // that moment.
    msg.ptMouse = m_input.GetMousePos();
    msg.dwTimestamp = GetTickCount();
    // Takes the sender's virtual window when the message names none.
    if (msg.sVirtualWnd.empty() && msg.pSender != nullptr)
        msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
    if (async) {
        // Only one kMsgAsyncNotify is outstanding at a time; m_asyncPosted stays set until
        // DeliverAsyncNotifies runs.
        m_asyncNotifies.push_back(msg);
        if (!m_asyncPosted && m_host != nullptr) {
            m_asyncPosted = true;
            m_host->PostMessage(kMsgAsyncNotify, 0, 0);
        }
        return;
    }
    // Raises the depth so controls removed by handlers are deferred; they are deleted when the
    // outermost MessageHandler ends.
    DispatchScope scope(m_dispatchDepth);
    // The sender's own handlers run before the manager's notifiers.
    if (msg.pSender != nullptr)
        msg.pSender->CallNotifyHandlers(msg);
    // A notifier may add or remove notifiers while it runs; removed ones are not called.
    const std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) {
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end())
            notifier->Notify(msg);
    }
}

void CPaintManagerUI::SendNotify(CControlUI* control, std::wstring_view type, WPARAM wParam,
                                 LPARAM lParam, bool async)
{
    TNotifyUI msg;
    msg.sType = std::wstring(type);
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

void CPaintManagerUI::DeliverAsyncNotifies()
{
    // Cleared first, so a handler that queues another notification posts the next kMsgAsyncNotify
    // itself.
    m_asyncPosted = false;
    // Only what was queued before this delivery; notifications queued by the handlers wait for
    // the next round, so a handler that re-queues cannot spin here.
    size_t count = m_asyncNotifies.size();
    // Example: three queued, and the first handler queues one more; three are delivered and the
    // fourth waits for the posted message. The empty check covers handlers that reap queued
    // entries, so the queue can shrink below count.
    while (count-- > 0 && !m_asyncNotifies.empty()) {
        TNotifyUI msg = m_asyncNotifies.front();
        m_asyncNotifies.erase(m_asyncNotifies.begin());
        SendNotify(msg, false);
    }
    // Posts only if no handler has posted already, keeping at most one message outstanding.
    if (!m_asyncNotifies.empty() && !m_asyncPosted && m_host != nullptr) {
        m_asyncPosted = true;
        m_host->PostMessage(kMsgAsyncNotify, 0, 0);
    }
}

// ---- messages ---------------------------------------------------------------------------------

bool CPaintManagerUI::PreMessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Walks a copy so a filter may unregister during the call; the first filter that sets handled
    // decides the result.
    const std::vector<IMessageFilterUI*> filters = m_preFilters;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        const LRESULT r = filter->MessageHandler(msg, wParam, lParam, handled);
        if (handled) {
            result = r;
            return true;
        }
    }
    return false;
}

bool CPaintManagerUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    bool handled = false;
    {
        DispatchScope scope(m_dispatchDepth);
        // Walks a copy, so filters may add or remove filters while they run.
        const std::vector<IMessageFilterUI*> filters = m_filters;
        for (IMessageFilterUI* filter : filters) {
            bool filterHandled = false;
            const LRESULT r = filter->MessageHandler(msg, wParam, lParam, filterHandled);
            if (filterHandled) {
                result = r;
                handled = true;
                break;
            }
        }
        // The built-in handling runs only when no filter claimed the message.
        if (!handled) {
            switch (msg) {
                case kMsgAsyncNotify:
                    DeliverAsyncNotifies();
                    handled = true;
                    break;
                case WM_SIZE: {
                    // The low word is the width and the high word the height; example: lParam
                    // 0x01E00280 gives 640 by 480.
                    const UISize size{LoWord(static_cast<uintptr_t>(lParam)),
                                      HiWord(static_cast<uintptr_t>(lParam))};
                    // A repeated size does nothing; a new one requests layout and queues
                    // "windowsize". handled stays false either way.
                    if (!(size == m_lastClientSize)) {
                        m_lastClientSize = size;
                        NeedUpdate();
                        if (m_root != nullptr)
                            SendNotify(m_root, notify::kWindowSize, 0, 0, true);
                    }
                    break;
                }
                case WM_TIMER:
                    handled = HandleTimer(wParam);
                    break;
                case WM_MOUSEMOVE:
                case WM_LBUTTONDOWN:
                case WM_LBUTTONUP:
                case WM_LBUTTONDBLCLK:
                case WM_RBUTTONDOWN:
                case WM_RBUTTONUP:
                case WM_MOUSEWHEEL:
                case WM_MOUSELEAVE:
                case WM_SETCURSOR:
                    handled = m_input.HandleMouse(msg, wParam, lParam);
                    break;
                case WM_KEYDOWN:
                case WM_KEYUP:
                case WM_SYSKEYDOWN:
                case WM_SYSKEYUP:
                case WM_CHAR:
                case WM_IME_COMPOSITION:
                    handled = m_input.HandleKey(msg, wParam, lParam);
                    break;
                // handled stays false after the focus state is reset.
                case WM_KILLFOCUS:
                    m_input.OnWindowKillFocus();
                    break;
                default:
                    break;
            }
        }
    }
    // Only the outermost dispatch deletes deferred controls; nested ones leave them for it.
    if (m_dispatchDepth == 0)
        FlushDelayedCleanup();
    return handled;
}

bool CPaintManagerUI::HandleTimer(WPARAM id)
{
    // Ids below kControlTimerBase are not control timers; false leaves the message to others.
    if (id < kControlTimerBase)
        return false;
    const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                 [id](const TimerInfo& t) { return t.windowId == id; });
    // Ids at or above kControlTimerBase belong to this manager, so an unknown one is killed and
    // counted as handled.
    if (it == m_timers.end()) {
        // A timer of ours that was killed while its message was queued.
        if (m_host != nullptr)
            m_host->KillTimer(static_cast<UINT>(id));
        return true;
    }
    // The control gets its own local id, not the window timer id.
    TEventUI event = m_input.MakeEvent(UIEventType::Timer, m_input.GetMousePos(), it->localId);
    CUIInputRouter::Dispatch(it->control, event);
    return true;
}

// Needs both host and root; callers check them before calling.
UIRect CPaintManagerUI::RootRect() const
{
    UIRect rc = m_host->GetClientRect();
    rc.Deflate(m_root->GetPadding());
    return rc;
}

void CPaintManagerUI::UpdateLayout()
{
    if (m_root == nullptr || m_host == nullptr)
        return;
    const UIRect rc = RootRect();
    // Skips layout when no update is requested and the root already fills the padded client rect.
    if (!m_updateNeeded && !m_root->IsUpdateNeeded() && m_root->GetPos() == rc)
        return;
    // m_inLayout stops NeedUpdate calls made during SetPos from invalidating the window again.
    m_inLayout = true;
    m_root->SetPos(rc, false);
    m_inLayout = false;
    // Requests made by the layout itself are satisfied by it; clearing them here is what keeps
    // an idle window from laying out (and repainting) forever.
    m_updateNeeded = false;
    m_root->ClearUpdateNeeded();
}

void CPaintManagerUI::Paint(IRenderContext& context, const UIRect& invalid)
{
    if (m_root == nullptr)
        return;
    // Decided before UpdateLayout, which clears the flags; after a relayout the whole client area
    // is painted, not only the invalid part.
    const bool relayout = m_host != nullptr && (m_updateNeeded || m_root->IsUpdateNeeded() ||
                                                !(m_root->GetPos() == RootRect()));
    UpdateLayout();
    UIRect area = invalid;
    if (relayout && m_host != nullptr)
        area = m_host->GetClientRect();
    // An empty area or a hidden root paints nothing.
    if (area.IsEmpty() || !m_root->IsVisible())
        return;
    context.PushClip(area);
    m_root->DoPaint(context, area);
    context.PopClip();
}

void CPaintManagerUI::NeedUpdate()
{
    m_updateNeeded = true;
    // During layout only the flag is set; the layout in progress covers the request.
    if (!m_inLayout)
        Invalidate();
}

// ---- control timers ---------------------------------------------------------------------------

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT id, UINT elapseMs)
{
    if (control == nullptr || m_host == nullptr)
        return false;
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const TimerInfo& t) {
        return t.control == control && t.localId == id;
    });
    if (it == m_timers.end()) {
        // Window ids are handed out once and never reused, so the range can run out.
        if (m_nextTimerId == UINT_MAX)
            return false;
        // A new timer gets the next window id; an existing one keeps its id and is restarted with
        // the new period.
        m_timers.push_back({control, id, m_nextTimerId++});
        it = m_timers.end() - 1;
    }
    // A failed host call forgets the entry, even for a timer that was already running.
    if (!m_host->SetTimer(it->windowId, elapseMs)) {
        m_timers.erase(it);
        return false;
    }
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT id)
{
    const auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const TimerInfo& t) {
        return t.control == control && t.localId == id;
    });
    if (it == m_timers.end())
        return false;
    if (m_host != nullptr)
        m_host->KillTimer(it->windowId);
    m_timers.erase(it);
    return true;
}

void CPaintManagerUI::KillTimer(CControlUI* control)
{
    // Kills every timer of the control, whatever its local id.
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->control == control) {
            if (m_host != nullptr)
                m_host->KillTimer(it->windowId);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

void CPaintManagerUI::RemoveAllTimers()
{
    if (m_host != nullptr) {
        for (const TimerInfo& t : m_timers)
            m_host->KillTimer(t.windowId);
    }
    m_timers.clear();
}

// ---- option groups ----------------------------------------------------------------------------

bool CPaintManagerUI::AddOptionGroup(const std::wstring& group, CControlUI* control)
{
    if (control == nullptr || group.empty())
        return false;
    // operator[] creates the group on first use.
    auto& members = m_optionGroups[group];
    if (std::find(members.begin(), members.end(), control) != members.end())
        return false;
    members.push_back(control);
    return true;
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(const std::wstring& group) const
{
    const auto it = m_optionGroups.find(group);
    return it == m_optionGroups.end() ? nullptr : &it->second;
}

void CPaintManagerUI::RemoveOptionGroup(const std::wstring& group, CControlUI* control)
{
    const auto it = m_optionGroups.find(group);
    if (it == m_optionGroups.end())
        return;
    auto& members = it->second;
    members.erase(std::remove(members.begin(), members.end(), control), members.end());
    // A group left empty is removed from the map.
    if (members.empty())
        m_optionGroups.erase(it);
}

void CPaintManagerUI::RemoveAllOptionGroups()
{
    m_optionGroups.clear();
}

// ---- default attributes -----------------------------------------------------------------------

void CPaintManagerUI::AddDefaultAttributeList(const std::wstring& controlName,
                                              const std::wstring& attributes, bool shared)
{
    (shared ? SharedDefaultAttributes() : m_defaultAttributes)[FoldCase(controlName)] = attributes;
}

const std::wstring* CPaintManagerUI::GetDefaultAttributeList(std::wstring_view controlName) const
{
    // Keys are folded, so names match ignoring case; the manager's own list wins over the shared
    // one.
    const std::wstring key = FoldCase(controlName);
    if (const auto it = m_defaultAttributes.find(key); it != m_defaultAttributes.end())
        return &it->second;
    const auto& shared = SharedDefaultAttributes();
    if (const auto it = shared.find(key); it != shared.end())
        return &it->second;
    return nullptr;
}

void CPaintManagerUI::RemoveAllDefaultAttributeList(bool shared)
{
    (shared ? SharedDefaultAttributes() : m_defaultAttributes).clear();
}

// ---- fonts ------------------------------------------------------------------------------------

UIFontSpec CPaintManagerUI::ScaleFont(UIFontSpec fontSpec) const
{
    fontSpec.size = Scale(fontSpec.size);
    return fontSpec;
}

void CPaintManagerUI::AddFont(int id, const UIFontSpec& font, bool shared)
{
    // Text sizes may change, so the layout is requested again; the same holds for removing and
    // default fonts.
    m_fonts.Add(id, font, shared);
    NeedUpdate();
}

bool CPaintManagerUI::RemoveFont(int id, bool shared)
{
    const bool removed = m_fonts.Remove(id, shared);
    if (removed)
        NeedUpdate();
    return removed;
}

void CPaintManagerUI::RemoveAllFonts(bool shared)
{
    m_fonts.RemoveAll(shared);
    NeedUpdate();
}

bool CPaintManagerUI::HasFont(int id) const
{
    return m_fonts.Has(id);
}

UIFontSpec CPaintManagerUI::GetFont(int id) const
{
    // Fonts are stored unscaled and scaled to the window's density on each read.
    return ScaleFont(m_fonts.Get(id));
}

void CPaintManagerUI::SetDefaultFont(const UIFontSpec& font, bool shared)
{
    m_fonts.SetDefault(font, shared);
    NeedUpdate();
}

UIFontSpec CPaintManagerUI::GetDefaultFont() const
{
    return ScaleFont(m_fonts.GetDefault());
}

// ---- images -----------------------------------------------------------------------------------

std::shared_ptr<UIImage> CPaintManagerUI::GetImage(const std::wstring& file)
{
    // Passes whether this window's density is above kDefaultDPI.
    return m_images.Get(file, GetResourcePath(), m_dpi > kDefaultDPI, m_backend);
}

int CPaintManagerUI::GetImageScale(const std::wstring& file) const
{
    return m_images.GetScale(file);
}

void CPaintManagerUI::RemoveImage(const std::wstring& file)
{
    m_images.Remove(file);
}

void CPaintManagerUI::RemoveAllImages()
{
    m_images.Clear();
}

void CPaintManagerUI::ResetDPIAssets()
{
    RemoveAllImages();
}

// ---- DPI --------------------------------------------------------------------------------------

bool CPaintManagerUI::SetDPI(int dpi)
{
    // Out-of-range values are refused; an unchanged value succeeds without dropping images or
    // relayout.
    if (dpi < kMinDPI || dpi > kMaxDPI)
        return false;
    if (dpi == m_dpi)
        return true;
    m_dpi = dpi;
    // Cached images are dropped so they are loaded again for the new density.
    ResetDPIAssets();
    NeedUpdate();
    return true;
}

void CPaintManagerUI::SetAllDPI(int dpi)
{
    // An out-of-range value is not remembered for new windows, and each SetDPI refuses it too.
    if (dpi >= kMinDPI && dpi <= kMaxDPI)
        WindowDpi() = dpi;
    for (CPaintManagerUI* manager : Managers())
        manager->SetDPI(dpi);
}

UIRect CPaintManagerUI::Scale(const UIRect& rc) const
{
    return {Scale(rc.left), Scale(rc.top), Scale(rc.right), Scale(rc.bottom)};
}

UISize CPaintManagerUI::Scale(UISize size) const
{
    return {Scale(size.cx), Scale(size.cy)};
}

// ---- window properties ------------------------------------------------------------------------

bool CPaintManagerUI::IsCaptionPoint(UIPoint pt) const
{
    const UIRect caption = GetCaptionRect();
    const UISize client = GetClientSize();
    // The caption's right is a distance from the client's right edge; example: caption {0, 0, 0,
    // 30} on an 800-wide client gives the area {0, 0, 800, 30}.
    const UIRect area{caption.left, caption.top, client.cx - caption.right, caption.bottom};
    if (!area.Contains(pt))
        return false;
    const CControlUI* control = FindControl(pt);
    // A point counts as caption only over no control, or over one without UIFLAG_TABSTOP and
    // UIFLAG_SETCURSOR.
    return control == nullptr ||
           (control->GetControlFlags() & (UIFLAG_TABSTOP | UIFLAG_SETCURSOR)) == 0;
}

// ---- repaint ----------------------------------------------------------------------------------

void CPaintManagerUI::Invalidate()
{
    if (m_host != nullptr)
        m_host->Invalidate(m_host->GetClientRect());
}

void CPaintManagerUI::Invalidate(const UIRect& rc)
{
    // An empty rectangle is not passed to the host.
    if (m_host != nullptr && !rc.IsEmpty())
        m_host->Invalidate(rc);
}

}  // namespace dw::ui

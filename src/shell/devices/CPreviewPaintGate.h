#pragma once

// Whether a list entry's preview timer (1000) runs on. The timer pushes the device's light
// states to the page's light controls; while the main window is hidden or minimised nothing of
// that can be seen, so the timer is parked instead of restarted, and the window's showing starts
// the parked timers again. An idle program with its window hidden then has no timer firing
// every 10 ms per device. (A keyboard that streams light frames for a host-rendered effect keeps
// its timer while the window is hidden; the entry timers decide that before asking the gate.)

#include <functional>
#include <set>
#include <vector>

namespace dw {

class CDeviceOptionUI;

class CPreviewPaintGate {
public:
    // Whether the window is shown now (visible and not minimised).
    using WindowShown = std::function<bool()>;

    explicit CPreviewPaintGate(WindowShown windowShown);

    // Whether the window is shown now (true without a way to tell).
    bool IsWindowShown() const { return !m_windowShown || m_windowShown(); }
    // At the end of the entry's timer tick: true when the timer is to be restarted; false when
    // it is parked until the window is shown.
    bool KeepPainting(CDeviceOptionUI& entry);
    // The window was shown: the parked entries, which are no longer parked.
    std::vector<CDeviceOptionUI*> TakeParked();
    // Takes one entry out of the parked ones (its timer is started again by the caller); false
    // when it was not parked.
    bool Unpark(CDeviceOptionUI* entry) { return m_parked.erase(entry) > 0; }
    // The entry's device went away (its timers were stopped) or the entry is gone.
    void Forget(CDeviceOptionUI* entry) { m_parked.erase(entry); }

    size_t ParkedCount() const { return m_parked.size(); }

private:
    WindowShown m_windowShown;
    std::set<CDeviceOptionUI*> m_parked;
};

}  // namespace dw

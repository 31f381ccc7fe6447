/*
 * Turns key events from an IKeyEventSource into HookKeyReports for one receiver, in one HookMode
 * at a time.
 */
#include "platform/input/CInputHook.h"

namespace dw::platform {

std::optional<HookKeyReport> CInputHook::ReportOf(HookMode mode, const KeyInputEvent& event)
{
    // Events whose evdev code has no PC scan code give no report and are never seen by the
    // receiver.
    const std::optional<PcScanCode> scan = ScanCodeOfEvdev(event.evdevCode);
    if (!scan)
        return std::nullopt;
    return HookKeyReport{mode, event.pressed, *scan, event.evdevCode};
}

bool CInputHook::Install(HookMode mode, Receiver receiver)
{
    // The old hook is removed even when the new mode or receiver is rejected, so a failed Install
    // leaves nothing installed.
    Remove();
    if (mode == HookMode::None || !receiver)
        return false;
    // The lambda copies `mode` and `receiver`, so it never reads m_mode.
    const bool started = m_source.Start([mode, receiver](const KeyInputEvent& event) {
        if (const std::optional<HookKeyReport> report = ReportOf(mode, event))
            receiver(*report);
    });
    if (!started)
        return false;
    // m_mode is set only after Start succeeds, so IsInstalled stays false after a failed start.
    m_mode = mode;
    return true;
}

bool CInputHook::Remove()
{
    if (m_mode == HookMode::None)
        return false;
    m_source.Stop();
    m_mode = HookMode::None;
    return true;
}

}  // namespace dw::platform

#pragma once

// The program's input hook: while installed in a mode it turns the key events of its source
// into hook reports (press or release, PC scan code and extended flag) for one receiver. Keys
// without a scan code (no row in the translation table, or a source that could not name the
// physical key) are dropped. Auto-repeated presses are reported like the first press; the
// receiver decides what to make of them.
//
// Modes are those of the key capture and the macro recorder: 1 captures single keys for the
// key assignment panel; 4, 8, 16 and 32 record into a macro (append, before, after, replace).
// One mode at a time; installing again replaces the mode and the receiver.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/input/EvdevScanCodes.h"
#include "platform/input/IKeyEventSource.h"

namespace dw::platform {

enum class HookMode : int {
    None = 0,
    SingleKey = 1,
    RecordAppend = 4,
    RecordBefore = 8,
    RecordAfter = 16,
    RecordReplace = 32,
};

struct HookKeyReport {
    HookMode mode = HookMode::None;
    bool pressed = true;
    PcScanCode key;
    uint16_t evdevCode = 0;
};

class CInputHook {
public:
    using Receiver = std::function<void(const HookKeyReport&)>;

    explicit CInputHook(IKeyEventSource& source)
        : m_source(source)
    {}
    ~CInputHook() { Remove(); }
    CInputHook(const CInputHook&) = delete;
    CInputHook& operator=(const CInputHook&) = delete;

    // Removes what is installed, then listens on the source in `mode`. False (and nothing
    // installed) when the source cannot listen or the mode is None.
    bool Install(HookMode mode, Receiver receiver);
    // Stops listening. False when nothing was installed.
    bool Remove();
    bool IsInstalled() const { return m_mode != HookMode::None; }
    HookMode Mode() const { return m_mode; }

    // The report an event makes in `mode`; nothing for a key without a scan code. Pure.
    static std::optional<HookKeyReport> ReportOf(HookMode mode, const KeyInputEvent& event);

private:
    IKeyEventSource& m_source;
    HookMode m_mode = HookMode::None;
};

}  // namespace dw::platform

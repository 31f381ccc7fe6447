#pragma once

// The key panel of the keyboard and mouse pages as the main window reaches it: clicks on the key
// buttons, the rubber-band selection, and the switch between lighting and key assignment.

#include <cstddef>

#include "ui/core/CNotifyPump.h"

namespace dw {

class IKeyPanelHandlers {
public:
    virtual ~IKeyPanelHandlers() = default;

    virtual void OnKeyButton(ui::TNotifyUI& msg, size_t index) = 0;  // "key_N"
    // "click_select_end" of the keyboard's or the mouse's panel.
    virtual void OnRubberBandSelection(ui::TNotifyUI& msg, bool mousePanel) = 0;
    // "device_key_mode_btn" (true) / "device_light_mode_btn" (false).
    virtual void OnFunctionMode(bool keyMode) = 0;
    // The language changed: the keys show their names in it.
    virtual void OnLanguageChanged() = 0;
};

}  // namespace dw

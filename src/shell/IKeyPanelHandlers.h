#pragma once

// The key panel of the keyboard and mouse pages as the main window reaches it: clicks on the key
// buttons and the rubber-band selection. The profile bar's tabs switch the panel between lighting
// and key assignment (IProfileHandlers::OnTabOption).

#include <cstddef>

#include "ui/core/CNotifyPump.h"

namespace dw {

class IKeyPanelHandlers {
public:
    virtual ~IKeyPanelHandlers() = default;

    virtual void OnKeyButton(ui::TNotifyUI& msg, size_t index) = 0;  // "key_N"
    // "click_select_end" of the keyboard's or the mouse's panel.
    virtual void OnRubberBandSelection(ui::TNotifyUI& msg, bool mousePanel) = 0;
    // The language changed: the keys show their names in it.
    virtual void OnLanguageChanged() = 0;
};

}  // namespace dw

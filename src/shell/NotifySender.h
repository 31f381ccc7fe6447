#pragma once

// What a handler of the main window reads from the control that raised a notification: its
// name, whether it is a selected option, a slider's value. A notification without a sender (or
// from a control of another class) reads as an empty name, not selected and 0.
//
// The readers live in their own namespace and are called qualified (notify::SenderName), so that
// a file's own helper of the same name, or a member function, is never silently taken instead.

#include <string>

#include "ui/core/CNotifyPump.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CSliderUI.h"

namespace dw::notify {

inline std::wstring SenderName(const ui::TNotifyUI& msg)
{
    return msg.pSender != nullptr ? msg.pSender->GetName() : std::wstring();
}

inline bool IsSelected(const ui::TNotifyUI& msg)
{
    auto* option = msg.pSender != nullptr
                       ? static_cast<ui::COptionUI*>(msg.pSender->GetInterface(L"Option"))
                       : nullptr;
    return option != nullptr && option->IsSelected();
}

inline int SliderValue(const ui::TNotifyUI& msg)
{
    auto* slider = msg.pSender != nullptr
                       ? static_cast<ui::CSliderUI*>(msg.pSender->GetInterface(L"Slider"))
                       : nullptr;
    return slider != nullptr ? slider->GetValue() : 0;
}

}  // namespace dw::notify

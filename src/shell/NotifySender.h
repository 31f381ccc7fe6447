#pragma once

// What a handler reads from the control that raised a notification: its name, whether an
// option is selected, a slider's value. A notification without a sender reads as an empty name,
// not selected and 0.

#include <string>

#include "ui/core/CNotifyPump.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CSliderUI.h"

namespace dw {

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

}  // namespace dw

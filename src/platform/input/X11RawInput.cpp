#include "platform/input/X11RawInput.h"

#include <array>

namespace dw::platform {

namespace {

struct XButtonRow {
    uint32_t xButton;
    RecordedButton button;
};
constexpr std::array<XButtonRow, 5> kXButtons = {{
    {1, RecordedButton::Left},
    {2, RecordedButton::Middle},
    {3, RecordedButton::Right},
    {8, RecordedButton::Back},
    {9, RecordedButton::Forward},
}};

}  // namespace

std::optional<RecordedButton> RecordedButtonOfXButton(uint32_t xButton)
{
    for (const XButtonRow& row : kXButtons)
        if (row.xButton == xButton)
            return row.button;
    return std::nullopt;
}

}  // namespace dw::platform

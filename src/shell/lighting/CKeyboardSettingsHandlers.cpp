/*
 * Routes the keyboard lighting page's notifications: each handler reads the sender's name,
 * compares it without case against known control names, and either changes a keyboard system
 * setting through ChangeSystemSetting, passes a lighting edit to the lighting handlers, or hands
 * the notification on to `others`. OnSelectChanged checks the direction and multi-colour checks
 * itself, then asks OnKeyboardOption, and `others` sees the notification only when that returns
 * false. The keyboard settings need a selected keyboard. Move-value, recoil and relabel
 * notifications go straight to `others`.
 */
#include "shell/lighting/CKeyboardSettingsHandlers.h"

#include <array>

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "device/keyboard/KeyboardSystemSetting.h"
#include "platform/NameIndex.h"
#include "platform/TextCase.h"
#include "shell/IDeviceList.h"
#include "shell/NotifySender.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "shell/lighting/CLightingHandlers.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CSliderUI.h"
#include "widgets/CLightControlUI.h"

namespace dw {

namespace {

// Pairs a check's control name with the system setting it switches; OnKeyboardOption scans
// kSwitches in order and stops at the first name that matches.
struct SwitchRow {
    const wchar_t* name;
    SystemSetting setting;
};

constexpr std::array kSwitches{
    SwitchRow{lightname::kWinLockSwitch, SystemSetting::WinLock},
    SwitchRow{lightname::kWFlagSwitch, SystemSetting::WFlag},
    SwitchRow{lightname::kKey6Switch, SystemSetting::Key6},
};

// Every control match in this file goes through here, so control names match whatever their case.
bool Is(const std::wstring& name, const wchar_t* wanted)
{
    return EqualsIgnoringCase(name, wanted);
}

}  // namespace

CKeyboardSettingsHandlers::CKeyboardSettingsHandlers(IDeviceList& devices,
                                                     CLightingHandlers& lighting,
                                                     IDeviceSettingsHandlers& others)
    : m_devices(devices),
      m_lighting(lighting),
      m_others(others)
{}

CKestovarKeyboardDevice* CKeyboardSettingsHandlers::SelectedKeyboard() const
{
    return AsKeyboardDevice(m_devices.SelectedDevice());
}

bool CKeyboardSettingsHandlers::OnKeyboardOption(ui::TNotifyUI& msg)
{
    const std::wstring name = notify::SenderName(msg);
    // The keyboard is looked up before any name is matched, so with no keyboard selected even a
    // polling or repeat-delay option returns false and goes on to `others`.
    CKestovarKeyboardDevice* keyboard = SelectedKeyboard();
    if (keyboard == nullptr)
        return false;
    // The option groups report the option left as well as the one chosen; the chosen one counts.
    if (const std::optional<size_t> option = IndexAfterPrefix(name, lightname::kPollingPrefix)) {
        if (notify::IsSelected(msg))
            ChangeSystemSetting(*keyboard, SystemSetting::PollingRate, static_cast<int>(*option));
        // True even when the report is for the option being left, so that report is taken here and
        // never reaches `others`.
        return true;
    }
    if (const std::optional<size_t> option =
            IndexAfterPrefix(name, lightname::kRepeatDelayPrefix)) {
        // The panel is updated only when ChangeSystemSetting returns a positive result and the
        // keyboard has a light panel; otherwise the option is stored, or not, without the panel
        // changing.
        if (notify::IsSelected(msg) && ChangeSystemSetting(*keyboard, SystemSetting::RepeatDelay,
                                                           static_cast<int>(*option)) > 0)
            if (CLightControlUI* panel = keyboard->GetLightPanel())
                panel->ShowRepeatDelay(static_cast<int>(*option));
        return true;
    }
    // Unlike the option groups, a switch writes in both states: checked stores 1 and cleared
    // stores 0.
    for (const SwitchRow& row : kSwitches)
        if (Is(name, row.name)) {
            ChangeSystemSetting(*keyboard, row.setting, notify::IsSelected(msg) ? 1 : 0);
            return true;
        }
    return false;
}

void CKeyboardSettingsHandlers::OnSelectChanged(ui::TNotifyUI& msg)
{
    const std::wstring name = notify::SenderName(msg);
    // Both direction checks are handled here, but only the one being selected writes: the right
    // check gives 1 and the left gives 0. The report for the check being left is dropped.
    if (Is(name, lightname::kLeftCheck) || Is(name, lightname::kRightCheck)) {
        if (notify::IsSelected(msg))
            m_lighting.OnDirection(Is(name, lightname::kRightCheck) ? 1 : 0);
        return;
    }
    // The multi-colour check writes in both states, because its selected flag is passed through as
    // it is.
    if (Is(name, lightname::kMultiColourCheck)) {
        m_lighting.OnMultiColour(notify::IsSelected(msg));
        return;
    }
    if (!OnKeyboardOption(msg))
        m_others.OnSelectChanged(msg);
}

void CKeyboardSettingsHandlers::OnValueChanged(ui::TNotifyUI& msg)
{
    const std::wstring name = notify::SenderName(msg);
    // Brightness and speed skip the keyboard check here, because the lighting handlers do nothing
    // without a selected device.
    if (Is(name, lightname::kBrightnessSlider)) {
        m_lighting.OnBrightness(notify::SliderValue(msg));
    } else if (Is(name, lightname::kSpeedSlider)) {
        m_lighting.OnSpeed(notify::SliderValue(msg));
    } else if (Is(name, lightname::kRepeatRateSlider)) {
        // With no keyboard selected, the repeat-rate value is dropped and is not passed on to
        // `others`.
        if (CKestovarKeyboardDevice* keyboard = SelectedKeyboard())
            ChangeSystemSetting(*keyboard, SystemSetting::RepeatRate, notify::SliderValue(msg));
    } else {
        m_others.OnValueChanged(msg);
    }
}

void CKeyboardSettingsHandlers::OnMoveValueChanged(ui::TNotifyUI& msg)
{
    m_others.OnMoveValueChanged(msg);
}

void CKeyboardSettingsHandlers::OnKillFocus(ui::TNotifyUI& msg)
{
    const std::wstring name = notify::SenderName(msg);
    // Only these three edits losing focus become a colour change, and the lighting handlers read
    // the typed component from the sender.
    if (Is(name, lightname::kRedEdit) || Is(name, lightname::kGreenEdit) ||
        Is(name, lightname::kBlueEdit))
        m_lighting.OnColourEdit(msg);
    else
        m_others.OnKillFocus(msg);
}

void CKeyboardSettingsHandlers::OnRecoilButton(ui::TNotifyUI& msg)
{
    m_others.OnRecoilButton(msg);
}

void CKeyboardSettingsHandlers::RelabelKeys()
{
    m_others.RelabelKeys();
}

}  // namespace dw

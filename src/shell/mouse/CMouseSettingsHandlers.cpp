/*
 * Handles the mouse page's notifications. Each row handler resolves the sender's name and the
 * notification kind through route::ResolveMouseSetting into a setting and an index, needs a
 * selected mouse, applies the edit through the mouse device object and redraws through its
 * settings view. A false result passes the notification on to `others`. SelectedMouse also gives
 * the mouse the attached window's screen size on every lookup. Pointer settings are read whole,
 * one field is changed and the whole set is written back. m_pickerOpen keeps a second stage-colour
 * request from opening another picker.
 */
#include "shell/mouse/CMouseSettingsHandlers.h"

#include "device/mouse/CKestovarMouseDevice.h"
#include "mouse/MouseDpiPage.h"
#include "platform/NameIndex.h"
#include "shell/CMainWnd.h"
#include "shell/IDeviceList.h"
#include "shell/MainWndRouting.h"
#include "shell/NotifySender.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIMessages.h"
#include "ui/core/controls/CSliderUI.h"
#include "widgets/CColorSelectWnd.h"

namespace dw {

namespace {

using route::MouseSetting;

// Gives an empty text when the notification has no sender.
std::wstring SenderText(const ui::TNotifyUI& msg)
{
    return msg.pSender != nullptr ? msg.pSender->GetText() : std::wstring();
}

// Keeps each wide character below 0x80 as it is and turns every other one into '?'; for example,
// L"1600" becomes "1600", while a full-width digit becomes '?', so the text stops reading as a
// number.
std::string Narrow(const std::wstring& text)
{
    // Only digits count in a DPI; anything else makes the text not a number.
    std::string narrow;
    for (wchar_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return narrow;
}

// Clamps into uint16_t's range before the cast, so -3 stores 0 and 70000 stores 65535.
uint16_t Half(int value)
{
    return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
}

}  // namespace

// Asks the device for the mouse interface by class name, so a device of another class gives null.
CKestovarMouseDevice* AsMouseDevice(CKestovarUSBDevice* device)
{
    return device != nullptr ? static_cast<CKestovarMouseDevice*>(
                                   device->GetInterface(CKestovarMouseDevice::kClassName))
                             : nullptr;
}

CMouseSettingsHandlers::CMouseSettingsHandlers(IDeviceList& devices,
                                               IDeviceSettingsHandlers& others,
                                               std::filesystem::path pickerFile)
    : m_devices(devices),
      m_others(others),
      m_pickerFile(std::move(pickerFile))
{}

// Each lookup that finds a mouse while a window is attached sets the screen size again, so every
// later settings write carries the window's current screen size.
CKestovarMouseDevice* CMouseSettingsHandlers::SelectedMouse() const
{
    CKestovarMouseDevice* mouse = AsMouseDevice(m_devices.SelectedDevice());
    if (mouse != nullptr && m_window != nullptr)
        mouse->SetScreenSize(m_window->GetScreenWidth(), m_window->GetScreenHeight());
    return mouse;
}

void CMouseSettingsHandlers::ShowStages(CKestovarMouseDevice& mouse)
{
    mouse.SettingsView().ShowStages(mouse.DpiStages(), mouse.CurrentStage(), mouse.Info());
}

bool CMouseSettingsHandlers::OnMouseSelect(ui::TNotifyUI& msg)
{
    const route::MouseSettingRoute route =
        route::ResolveMouseSetting(route::NotifyKind::SelectChanged, notify::SenderName(msg));
    CKestovarMouseDevice* mouse = SelectedMouse();
    // An unknown control and a missing mouse both return false, so either sends the notification
    // on to `others`.
    if (route.setting == MouseSetting::None || mouse == nullptr)
        return false;
    CMouseSettingsView& view = mouse->SettingsView();
    const bool selected = notify::IsSelected(msg);
    // Copied for every case, but only the pointer cases write it back.
    MousePointerSettings pointer = mouse->PointerSettings();
    switch (route.setting) {
        case MouseSetting::StageEnable:
            // Refused for the current stage and the last stage on; the rows then show it again.
            mouse->SetStageEnabled(route.index, selected);
            ShowStages(*mouse);
            break;
        case MouseSetting::StageSelect:
            // The option group reports the option left as well; the one chosen counts.
            if (selected) {
                // The view's current slider positions go with the chosen stage.
                const auto sliders = view.SliderIndices();
                mouse->SelectStageWithIndices(route.index, sliders);
                ShowStages(*mouse);
            }
            break;
        case MouseSetting::ReportRate:
            if (selected) {
                // The route index is stored as the report rate, and the view then shows the rate
                // read back from the mouse rather than the index requested.
                mouse->SetReportRate(static_cast<uint16_t>(route.index));
                view.ShowReportRate(mouse->ReportRate());
            }
            break;
        case MouseSetting::SubPage:
            if (selected)
                view.ShowSubPage(route.index);
            break;
        case MouseSetting::PointerPrecision:
            // The precision check writes in both states: checked stores 1 and cleared stores 0.
            pointer.PointerPrecision = selected ? 1 : 0;
            mouse->SetPointerSettings(pointer);
            break;
        case MouseSetting::ScrollPage:
            pointer.ScorllPage = selected ? 1 : 0;
            // The line count is stored only when the scroll slider has a value; otherwise the
            // stored count stays as it was.
            if (const std::optional<int> lines = view.SliderValue(mousectl::kScrollSpeed))
                pointer.WheelScorlllinse = Half(*lines);
            mouse->SetPointerSettings(pointer);
            view.ShowPointer(pointer);
            break;
        // A route of another kind under this notification is not covered here and goes on to
        // `others`.
        default:
            return false;
    }
    return true;
}

bool CMouseSettingsHandlers::OnMouseValue(ui::TNotifyUI& msg)
{
    const route::MouseSettingRoute route =
        route::ResolveMouseSetting(route::NotifyKind::ValueChanged, notify::SenderName(msg));
    CKestovarMouseDevice* mouse = SelectedMouse();
    if (route.setting == MouseSetting::None || mouse == nullptr)
        return false;
    const int value = notify::SliderValue(msg);
    MousePointerSettings pointer = mouse->PointerSettings();
    switch (route.setting) {
        case MouseSetting::StageSlider:
            // The slider's value is passed as the stage's index, and the stage rows are then shown
            // again from the profile.
            mouse->SetStageIndex(route.index, value);
            ShowStages(*mouse);
            break;
        case MouseSetting::PointerSpeed:
            // Pointer speed and double-click time are clamped by Half and stored without redrawing
            // the pointer rows.
            pointer.MouseSpeed = Half(value);
            mouse->SetPointerSettings(pointer);
            break;
        case MouseSetting::ScrollSpeed:
            // Scrolling by lines again: the whole-page check is cleared.
            pointer.ScorllPage = 0;
            pointer.WheelScorlllinse = Half(value);
            mouse->SetPointerSettings(pointer);
            mouse->SettingsView().ShowPointer(pointer);
            break;
        case MouseSetting::DoubleClick:
            pointer.DoubleClickTime = Half(value);
            mouse->SetPointerSettings(pointer);
            break;
        default:
            return false;
    }
    return true;
}

bool CMouseSettingsHandlers::OnMouseMove(ui::TNotifyUI& msg)
{
    const route::MouseSettingRoute route =
        route::ResolveMouseSetting(route::NotifyKind::MoveValueChanged, notify::SenderName(msg));
    CKestovarMouseDevice* mouse = SelectedMouse();
    // Drags change only the view; nothing is stored until the value-changed notification.
    if (route.setting == MouseSetting::None || mouse == nullptr)
        return false;
    // A drag only moves what the page shows; the value is taken when the slider is let go.
    if (route.setting == MouseSetting::StageSliderMoved)
        mouse->SettingsView().ShowStageIndex(route.index, notify::SliderValue(msg),
                                             static_cast<int>(route.index) == mouse->CurrentStage(),
                                             mouse->Info());
    else if (route.setting == MouseSetting::MirrorSliderMoved)
        mouse->SettingsView().ShowMirror(route.index, notify::SliderValue(msg));
    // True for every resolved route, so a moved route other than the two above is consumed without
    // effect and never reaches `others`.
    return true;
}

bool CMouseSettingsHandlers::OnMouseEdit(ui::TNotifyUI& msg)
{
    const route::MouseSettingRoute route =
        route::ResolveMouseSetting(route::NotifyKind::KillFocus, notify::SenderName(msg));
    CKestovarMouseDevice* mouse = SelectedMouse();
    if (route.setting == MouseSetting::None || mouse == nullptr)
        return false;
    // The narrowed text is turned into a stage index against the mouse's info for a stage edit,
    // while a mirror edit only updates the view through MirrorDpi.
    const std::string text = Narrow(SenderText(msg));
    if (route.setting == MouseSetting::StageEdit) {
        mouse->SetStageIndex(route.index, IndexOfTypedDpi(text, mouse->Info()));
        ShowStages(*mouse);
    } else if (route.setting == MouseSetting::MirrorEdit) {
        mouse->SettingsView().ShowMirror(route.index, MirrorDpi(text));
    }
    // True for every resolved route, even one that is neither of the two edits.
    return true;
}

void CMouseSettingsHandlers::OnSelectChanged(ui::TNotifyUI& msg)
{
    // Each notification kind tries the mouse rows first and falls through to `others`.
    if (!OnMouseSelect(msg))
        m_others.OnSelectChanged(msg);
}

void CMouseSettingsHandlers::OnValueChanged(ui::TNotifyUI& msg)
{
    if (!OnMouseValue(msg))
        m_others.OnValueChanged(msg);
}

void CMouseSettingsHandlers::OnMoveValueChanged(ui::TNotifyUI& msg)
{
    if (!OnMouseMove(msg))
        m_others.OnMoveValueChanged(msg);
}

void CMouseSettingsHandlers::OnKillFocus(ui::TNotifyUI& msg)
{
    if (!OnMouseEdit(msg))
        m_others.OnKillFocus(msg);
}

void CMouseSettingsHandlers::OnRecoilButton(ui::TNotifyUI& msg)
{
    m_others.OnRecoilButton(msg);
}

void CMouseSettingsHandlers::RelabelKeys()
{
    m_others.RelabelKeys();
}

void CMouseSettingsHandlers::OpenStageColourPicker(size_t stage)
{
    CKestovarMouseDevice* mouse = SelectedMouse();
    // Without a mouse or a window, during a pick, or with a stage number of kStageCount or more,
    // nothing opens.
    if (mouse == nullptr || m_window == nullptr || m_pickerOpen || stage >= mousepage::kStageCount)
        return;
    // A stage with no colour shown starts the picker on 0, and any bits above 24 are masked off.
    const uint32_t start = mouse->SettingsView().StageColour(stage).value_or(0) & 0xFFFFFF;
    // Set for as long as Choose has not returned, so a request arriving in that time is refused by
    // the check above.
    m_pickerOpen = true;
    const ColourChoice choice = CColorSelectWnd::Choose(*m_window, m_pickerFile, start);
    m_pickerOpen = false;
    // A stage has one colour: the multi-colour choice changes nothing. The mouse may have gone
    // while the picker was open.
    if (choice.result != colorpicker::kChosen || choice.multiColour || SelectedMouse() != mouse)
        return;
    // Splits the chosen colour as WithColour does: 0x12A0FF gives red 0x12, green 0xA0 and blue
    // 0xFF.
    mouse->SetStageColour(stage, static_cast<uint8_t>(choice.colour >> 16),
                          static_cast<uint8_t>(choice.colour >> 8),
                          static_cast<uint8_t>(choice.colour));
    // The stage rows are shown again from the profile so they show the new colour.
    ShowStages(*mouse);
}

}  // namespace dw

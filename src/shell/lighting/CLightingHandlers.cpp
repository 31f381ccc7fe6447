/*
 * Applies lighting-panel edits to the selected device's lighting record. ChangeRecord is the
 * single write path: it copies the record, runs the edit, optionally clears synchronised lighting,
 * sets, saves, applies and writes it. When a keyboard has just switched to the custom-light
 * effect, it also reads the custom group. Colours from the palette, the presets, the edits and the
 * picker all go through ChangeColour, which forces single colour and shows the RGB in the panel.
 * Audio and DPI entry points pass to `others` unchanged.
 */
#include "shell/lighting/CLightingHandlers.h"

#include "device/CKestovarUSBDevice.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "keyboard/EffectList.h"
#include "platform/TextCase.h"
#include "shell/IDeviceList.h"
#include "shell/NotifySender.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CPaintManagerUI.h"
#include "widgets/CColorSelectWnd.h"
#include "widgets/CLightControlUI.h"

namespace dw {

namespace {

// Clamps before narrowing, so -5 stores 0 and anything above kMaxLevel stores kMaxLevel.
uint8_t Level(int value)
{
    return static_cast<uint8_t>(std::clamp<int>(value, 0, lightrecord::kMaxLevel));
}

}  // namespace

CLightingHandlers::CLightingHandlers(IDeviceList& devices, ILightingHandlers& others,
                                     std::filesystem::path pickerFile)
    : m_devices(devices),
      m_others(others),
      m_pickerFile(std::move(pickerFile))
{}

CKestovarUSBDevice* CLightingHandlers::SelectedDevice() const
{
    return m_devices.SelectedDevice();
}

// Finds the lighting panel for the selected device. Any missing link (no device, no manager, or no
// control by that name) gives null, and callers then skip the panel update.
CLightControlUI* CLightingHandlers::SelectedPanel() const
{
    CKestovarUSBDevice* device = SelectedDevice();
    // A keyboard holds its panel directly, so the name search below is only used for other device
    // classes.
    if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(device))
        return keyboard->GetLightPanel();
    // The other pages (the mousepad's) hold the same panel under the same name.
    ui::CPaintManagerUI* manager = device != nullptr ? device->GetManager() : nullptr;
    ui::CControlUI* panel =
        manager != nullptr ? manager->FindSubControlByName(device, lightname::kPanel) : nullptr;
    return panel != nullptr
               ? static_cast<CLightControlUI*>(panel->GetInterface(CLightControlUI::kClassName))
               : nullptr;
}

// Takes bits 16-23 as red, 8-15 as green and 0-7 as blue; for example, 0x12A0FF gives 0x12, 0xA0
// and 0xFF, and any bits above 23 are dropped by the casts. Clearing MultiColor means that
// choosing any single colour ends multi-colour mode.
LightingRecord CLightingHandlers::WithColour(LightingRecord record, uint32_t rgb)
{
    record.Red = static_cast<uint8_t>(rgb >> 16);
    record.Green = static_cast<uint8_t>(rgb >> 8);
    record.Blue = static_cast<uint8_t>(rgb);
    record.MultiColor = 0;
    return record;
}

bool CLightingHandlers::ChangeRecord(const std::function<void(LightingRecord&)>& change, Sync sync)
{
    CKestovarUSBDevice* device = SelectedDevice();
    if (device == nullptr)
        return false;
    LightingRecord record = device->GetLightingRecord();
    // Kept so that the custom group is read only when an edit switches the effect to custom light,
    // not on every later edit while it is already on.
    const uint8_t effectBefore = record.SelectItem;
    change(record);
    // Every edit clears the synchronised-lighting flag except those passing Sync::Keep; in this
    // file that is only the sub-mode combo.
    if (sync == Sync::Clear)
        device->SetSynchronisedLighting(0);
    // The record is set before SaveProfile so that the saved profile includes the edit, and then
    // the lighting is applied and the settings are written.
    device->SetLightingRecord(record);
    device->SaveProfile();
    device->ApplyLightingEffect();
    device->ApplyEditedSettings();
    // Choosing the custom-light effect shows the group the keyboard holds.
    if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(device);
        keyboard != nullptr && record.SelectItem == effect::kCustomLight &&
        effectBefore != record.SelectItem)
        keyboard->Lighting().ReadCustomGroup(record);
    return true;
}

void CLightingHandlers::ChangeColour(uint32_t rgb, bool showInEdits)
{
    // Without a selected device, ChangeRecord returns false and the panel is left untouched.
    if (!ChangeRecord([rgb](LightingRecord& record) { record = WithColour(record, rgb); }))
        return;
    if (CLightControlUI* panel = SelectedPanel()) {
        // Mirrors the MultiColor = 0 that WithColour wrote, so the panel does not keep showing
        // multi colour.
        panel->ShowMultiColour(false);
        // Every call in this file passes true, so the edits always show the new components.
        if (showInEdits)
            panel->ShowColour(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                              static_cast<uint8_t>(rgb));
    }
}

// ---- the panel's events --------------------------------------------------------------------------

void CLightingHandlers::OnLightingColourChanged(ui::TNotifyUI&)
{
    // The palette's current colour goes through the same path as a typed colour.
    if (CLightControlUI* panel = SelectedPanel())
        ChangeColour(panel->PaletteColour(), true);
}

void CLightingHandlers::OnColourOption(ui::TNotifyUI&, size_t index)
{
    CLightControlUI* panel = SelectedPanel();
    if (panel == nullptr)
        return;
    // An index with no preset colour changes nothing.
    if (const std::optional<uint32_t> colour = panel->PresetColour(index))
        ChangeColour(*colour, true);
}

void CLightingHandlers::TakeColour(uint32_t rgb)
{
    // Only the low 24 bits are kept: 0xFF336699 is taken as 0x336699.
    ChangeColour(rgb & 0xFFFFFFu, true);
}

void CLightingHandlers::OnColourEdit(ui::TNotifyUI& msg)
{
    CLightControlUI* panel = SelectedPanel();
    // If the panel does not take the typed component from the sender, nothing is written.
    if (panel == nullptr || !panel->TakeComponent(msg.pSender))
        return;
    ChangeColour(panel->EditedColour(), true);
}

void CLightingHandlers::OnLightingModeSelected(ui::TNotifyUI& msg)
{
    CLightControlUI* panel = SelectedPanel();
    if (panel == nullptr)
        return;
    const std::wstring name = notify::SenderName(msg);
    // A negative selection means the list has nothing chosen, so neither the record nor the panel
    // changes.
    if (EqualsIgnoringCase(name, lightname::kEffectCombo)) {
        const int effect = panel->SelectedEffect();
        if (effect < 0)
            return;
        ChangeRecord([effect](LightingRecord& r) { r.SelectItem = static_cast<uint8_t>(effect); });
        panel->ShowEffect(effect);
    } else if (EqualsIgnoringCase(name, lightname::kGroupCombo)) {
        CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(SelectedDevice());
        const int group = panel->SelectedGroup();
        // The custom group applies only to keyboards, so other devices and an empty selection are
        // ignored.
        if (keyboard == nullptr || group < 0)
            return;
        // The device keeps the group in its profile and loads its colours; the record carries it
        // as settings byte 25.
        keyboard->SetCustomGroup(static_cast<uint8_t>(group));
        ChangeRecord([group](LightingRecord& r) { r.CustomGroup = static_cast<uint8_t>(group); });
    } else if (EqualsIgnoringCase(name, lightname::kSubModeCombo)) {
        // The sub-mode applies only to keyboards, and it is the one edit that leaves synchronised
        // lighting set.
        const int mode = panel->SelectedSubMode();
        if (AsKeyboardDevice(SelectedDevice()) == nullptr || mode < 0)
            return;
        ChangeRecord([mode](LightingRecord& r) { r.ZZCCLedMode = static_cast<uint8_t>(mode); },
                     Sync::Keep);
    }
}

void CLightingHandlers::OnCustomLightingAll(bool lit)
{
    // For a device that is not a keyboard, the all-lit and all-dark buttons do nothing.
    if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(SelectedDevice()))
        keyboard->SetAllKeysLit(lit);
}

// Only shows the effect: the panel gets a copy of the device's record with SelectItem replaced,
// and nothing is stored, saved or written.
void CLightingHandlers::SelectEffect(CKestovarUSBDevice& device, int effect)
{
    CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(&device);
    CLightControlUI* panel = keyboard != nullptr ? keyboard->GetLightPanel() : nullptr;
    if (panel == nullptr)
        return;
    LightingRecord shown = device.GetLightingRecord();
    shown.SelectItem = static_cast<uint8_t>(effect);
    panel->ShowRecord(shown);
}

void CLightingHandlers::OpenLightingColourPicker()
{
    CKestovarUSBDevice* device = SelectedDevice();
    // The picker needs both a selected device and an attached window to open over.
    if (device == nullptr || m_window == nullptr)
        return;
    const LightingRecord record = device->GetLightingRecord();
    // Packs the stored components the same way WithColour splits them, so red 0x12, green 0xA0 and
    // blue 0xFF open the picker on 0x12A0FF.
    const uint32_t colour =
        (uint32_t{record.Red} << 16) | (uint32_t{record.Green} << 8) | record.Blue;
    const ColourChoice choice = CColorSelectWnd::Choose(*m_window, m_pickerFile, colour);
    // The device may have gone while the picker was open.
    if (choice.result != colorpicker::kChosen || SelectedDevice() != device)
        return;
    // A multi-colour choice ignores the colour value: it sets MultiColor to 1 and the panel shows
    // multi colour.
    if (choice.multiColour) {
        OnMultiColour(true);
        if (CLightControlUI* panel = SelectedPanel())
            panel->ShowMultiColour(true);
        return;
    }
    TakeColour(choice.colour);
}

void CLightingHandlers::OnDirection(int fx)
{
    // Any non-zero direction is stored as 1, so only 0 and 1 reach the record.
    ChangeRecord([fx](LightingRecord& r) { r.Fx = fx != 0 ? 1 : 0; });
}

void CLightingHandlers::OnMultiColour(bool multiColour)
{
    ChangeRecord([multiColour](LightingRecord& r) { r.MultiColor = multiColour ? 1 : 0; });
}

// Brightness and speed both pass through Level before they are stored.
void CLightingHandlers::OnBrightness(int level)
{
    ChangeRecord([level](LightingRecord& r) { r.Light = Level(level); });
}

void CLightingHandlers::OnSpeed(int level)
{
    ChangeRecord([level](LightingRecord& r) { r.Speed = Level(level); });
}

// ---- passed on ---------------------------------------------------------------------------------

void CLightingHandlers::OpenDpiColourPalette(size_t index)
{
    // The DPI palette belongs to the mouse side, so the request goes on to `others`.
    m_others.OpenDpiColourPalette(index);
}
void CLightingHandlers::OnAudioColourChanged(ui::TNotifyUI& msg)
{
    m_others.OnAudioColourChanged(msg);
}
void CLightingHandlers::OnAudioColourOption(ui::TNotifyUI& msg, size_t index)
{
    m_others.OnAudioColourOption(msg, index);
}
void CLightingHandlers::OnAudioLightingModeSelected(ui::TNotifyUI& msg)
{
    m_others.OnAudioLightingModeSelected(msg);
}
void CLightingHandlers::OnAudioBackgroundColour(ui::TNotifyUI& msg)
{
    m_others.OnAudioBackgroundColour(msg);
}
void CLightingHandlers::OpenAudioStyleWindow()
{
    m_others.OpenAudioStyleWindow();
}
void CLightingHandlers::SetUpAudioDocuments()
{
    m_others.SetUpAudioDocuments();
}
void CLightingHandlers::OnAudioData(uintptr_t kind, std::span<const uint8_t> bytes)
{
    m_others.OnAudioData(kind, bytes);
}
void CLightingHandlers::OnAudioCaptureMessage(ui::WPARAM wParam, ui::LPARAM lParam)
{
    m_others.OnAudioCaptureMessage(wParam, lParam);
}
void CLightingHandlers::StopAudioCapture()
{
    m_others.StopAudioCapture();
}

}  // namespace dw

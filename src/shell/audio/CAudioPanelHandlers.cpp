/*
 * Turns each audio control event of the lighting panel into one edit of the selected device's
 * audio lighting record. Every handler ends in Change, which reads the record, lets a lambda alter
 * it, stores it back, saves the profile and applies the lighting, in that order. Handlers that
 * need a colour first ask the selected keyboard's audio controls for it. When there is none, they
 * return before Change, so nothing is read, saved or applied.
 */
#include "shell/audio/CAudioPanelHandlers.h"

#include "device/CKestovarUSBDevice.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "model/AudioLightEdits.h"
#include "shell/IDeviceList.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "widgets/CAudioLightControls.h"
#include "widgets/CLightControlUI.h"

namespace dw {

// The controls exist only for a keyboard device that has a light panel. Any other device, or no
// selection, yields null, which callers treat as "no colour to take".
CAudioLightControls* CAudioPanelHandlers::SelectedControls() const
{
    CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(m_devices.SelectedDevice());
    CLightControlUI* panel = keyboard != nullptr ? keyboard->GetLightPanel() : nullptr;
    return panel != nullptr ? &panel->Audio() : nullptr;
}

bool CAudioPanelHandlers::Change(bool takeColour,
                                 const std::function<void(AudioLightRecord&)>& change)
{
    CKestovarUSBDevice* device = m_devices.SelectedDevice();
    // No selection means nothing is read or saved. The false result is ignored by every handler
    // here.
    if (device == nullptr)
        return false;
    // takeColour decides whether the read takes the colour button's colour into the record. The
    // handlers that set a colour pass true; the target switch and the component edit pass false.
    AudioLightRecord record = device->GetAudioLightRecord(takeColour);
    change(record);
    // The record is set before SaveProfile so the saved profile holds it, and ApplyLightingEffect
    // runs last so the lighting follows what was saved.
    device->SetAudioLightRecord(record);
    device->SaveProfile();
    device->ApplyLightingEffect();
    return true;
}

void CAudioPanelHandlers::OnStyleOrSevenColour()
{
    // The edit is empty: the read-and-store round trip itself carries the new style or
    // seven-colour state from the controls into the record.
    Change(true, [](AudioLightRecord&) {});
}

void CAudioPanelHandlers::OnColourTarget()
{
    // Also an empty edit, but read without the colour button's colour.
    Change(false, [](AudioLightRecord&) {});
}

void CAudioPanelHandlers::OnPaletteColour()
{
    CAudioLightControls* controls = SelectedControls();
    const std::optional<audiolight::Rgb> colour =
        controls != nullptr ? controls->PaletteColour() : std::nullopt;
    // An absent palette colour stops here, before anything on the device is touched.
    if (!colour)
        return;
    // The colour is captured by reference; this is sound because Change calls the lambda before
    // returning.
    Change(true, [&colour](AudioLightRecord& record) {
        record = audiolight::WithEditedColour(record, *colour);
    });
}

void CAudioPanelHandlers::OnPreset(size_t index)
{
    CAudioLightControls* controls = SelectedControls();
    const std::optional<audiolight::Rgb> colour =
        controls != nullptr ? controls->PresetColour(index) : std::nullopt;
    // An empty result from PresetColour(index) is treated like a missing palette colour.
    if (!colour)
        return;
    Change(true, [&colour](AudioLightRecord& record) {
        record = audiolight::WithEditedColour(record, *colour);
    });
}

void CAudioPanelHandlers::OnComponentEdit(ui::CControlUI* edit)
{
    CAudioLightControls* controls = SelectedControls();
    const std::optional<CAudioLightControls::Component> component =
        controls != nullptr ? controls->TakeComponent(edit) : std::nullopt;
    // When TakeComponent yields nothing for this edit, the event is dropped.
    if (!component)
        return;
    Change(false, [&component](AudioLightRecord& record) {
        // Only the component at component->index is replaced, by component->value.
        record = audiolight::WithEditedComponent(record, component->index, component->value);
    });
}

void CAudioPanelHandlers::OnBackgroundOff()
{
    Change(true, [](AudioLightRecord& record) {
        // All three components zero, written into the background.
        record = audiolight::WithBackground(record, {0, 0, 0});
    });
}

}  // namespace dw

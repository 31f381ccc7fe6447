#pragma once

// The lighting panel's edits as the main window reaches them: the effect, custom group and
// sub-mode lists, brightness and speed, direction, single or multi colour, the colour edits,
// the preset colours, the palette and the all-lit/all-dark buttons. Every edit follows one
// pattern (ChangeRecord): take the selected device's lighting record, change the field, clear the
// device's synchronised-lighting flag, set the record back (which stores it in the profile),
// save the profile, apply the lighting and write the settings block. Without a selected device
// nothing happens.
//
// Audio-reactive lighting and the DPI colours are not here; their entry points go on to
// `others`. UI thread only.

#include <filesystem>
#include <functional>

#include "model/LightingRecord.h"
#include "shell/ILightingHandlers.h"

namespace dw {

class CKestovarUSBDevice;
class CLightControlUI;
class IDeviceList;
namespace ui {
class CWindowWnd;
}

class CLightingHandlers : public ILightingHandlers {
public:
    // `pickerFile` is where the colour picker remembers its colours.
    CLightingHandlers(IDeviceList& devices, ILightingHandlers& others,
                      std::filesystem::path pickerFile);

    // The window the colour picker opens over.
    void Attach(ui::CWindowWnd& window) { m_window = &window; }
    void Detach() { m_window = nullptr; }

    // ILightingHandlers: the lighting panel.
    void OnLightingColourChanged(ui::TNotifyUI& msg) override;
    void OnColourOption(ui::TNotifyUI& msg, size_t index) override;
    void OnLightingModeSelected(ui::TNotifyUI& msg) override;
    void OnCustomLightingAll(bool lit) override;
    void SelectEffect(CKestovarUSBDevice& device, int effect) override;
    // The picker opens on the record's colour; the colour chosen is taken as if typed into the
    // three edits, and its multi-colour choice switches the record to multi colour.
    void OpenLightingColourPicker() override;

    // The rows of the settings dispatch that belong to the lighting panel.
    void OnDirection(int fx);               // "deng_FXL_check" 0, "deng_FXR_check" 1
    void OnMultiColour(bool multiColour);   // "deng_7color_check"
    void OnBrightness(int level);           // "deng_light_slider"
    void OnSpeed(int level);                // "deng_speed_slider"
    void OnColourEdit(ui::TNotifyUI& msg);  // "deng_edit_R", "deng_edit_G", "deng_edit_B" left
    // A colour chosen elsewhere (the colour picker), taken as if typed into the three edits.
    void TakeColour(uint32_t rgb);

    // Everything else goes on to `others`.
    void OpenDpiColourPalette(size_t index) override;
    void OnAudioColourChanged(ui::TNotifyUI& msg) override;
    void OnAudioColourOption(ui::TNotifyUI& msg, size_t index) override;
    void OnAudioLightingModeSelected(ui::TNotifyUI& msg) override;
    void OnAudioBackgroundColour(ui::TNotifyUI& msg) override;
    void OpenAudioStyleWindow() override;
    void SetUpAudioDocuments() override;
    void OnAudioData(uintptr_t kind, std::span<const uint8_t> bytes) override;
    void OnAudioCaptureMessage(ui::WPARAM wParam, ui::LPARAM lParam) override;
    void StopAudioCapture() override;

    // The record with one change, as every edit makes it. Pure, for tests.
    static LightingRecord WithColour(LightingRecord record, uint32_t rgb);

protected:
    CKestovarUSBDevice* SelectedDevice() const;
    CLightControlUI* SelectedPanel() const;

private:
    enum class Sync { Clear, Keep };
    // The one pattern of every edit; false without a selected device.
    bool ChangeRecord(const std::function<void(LightingRecord&)>& change, Sync sync = Sync::Clear);
    // A colour from the palette, a preset or the edits: single colour from now on.
    void ChangeColour(uint32_t rgb, bool showInEdits);

    IDeviceList& m_devices;
    ILightingHandlers& m_others;
    std::filesystem::path m_pickerFile;
    ui::CWindowWnd* m_window = nullptr;
};

}  // namespace dw

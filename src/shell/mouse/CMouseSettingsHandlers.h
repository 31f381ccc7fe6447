#pragma once

// The mouse page's rows of the main window's settings dispatch: the DPI stages (enable checks,
// stage choice, sliders, typed DPI, colours through the colour picker), the report rate, the
// pointer settings, the sub-pages and the mirror DPI pair. Which control is which is
// route::ResolveMouseSetting's; what a stage row shows is MouseDpiPage's. Every edit is stored
// in the selected mouse's profile, the profile saved and, for what the mouse holds, the settings
// block written (the device object's operations); the page then shows the profile again. Without
// a selected mouse the rows do nothing. Every control the rows do not cover goes on to `others`.
// UI thread only.

#include <filesystem>

#include "shell/IDeviceSettingsHandlers.h"

namespace dw {

class CKestovarMouseDevice;
class CKestovarUSBDevice;
class IDeviceList;
class CMainWnd;

class CMouseSettingsHandlers : public IDeviceSettingsHandlers {
public:
    // `pickerFile` is where the colour picker remembers its colours.
    CMouseSettingsHandlers(IDeviceList& devices, IDeviceSettingsHandlers& others,
                           std::filesystem::path pickerFile);

    // The window the colour picker opens over; its screen size goes with every settings write.
    void Attach(CMainWnd& window) { m_window = &window; }
    void Detach() { m_window = nullptr; }

    void OnSelectChanged(ui::TNotifyUI& msg) override;
    void OnValueChanged(ui::TNotifyUI& msg) override;
    void OnMoveValueChanged(ui::TNotifyUI& msg) override;
    void OnKillFocus(ui::TNotifyUI& msg) override;
    void OnRecoilButton(ui::TNotifyUI& msg) override;
    void RelabelKeys() override;

    // "DPI_color_option_N": the colour picker over the main window, on the stage's colour; the
    // colour chosen becomes the stage's. Nothing while a picker is open.
    void OpenStageColourPicker(size_t stage);

private:
    // The selected mouse, told the screen size its settings writes carry; null without one.
    CKestovarMouseDevice* SelectedMouse() const;
    // Shows the profile's stages again (after every stage edit, whether the edit was taken).
    static void ShowStages(CKestovarMouseDevice& mouse);
    // The rows; false for a control they do not cover.
    bool OnMouseSelect(ui::TNotifyUI& msg);
    bool OnMouseValue(ui::TNotifyUI& msg);
    bool OnMouseMove(ui::TNotifyUI& msg);
    bool OnMouseEdit(ui::TNotifyUI& msg);

    IDeviceList& m_devices;
    IDeviceSettingsHandlers& m_others;
    std::filesystem::path m_pickerFile;
    CMainWnd* m_window = nullptr;
    bool m_pickerOpen = false;
};

// The mouse class of a device object; null for null and for a device of another class.
CKestovarMouseDevice* AsMouseDevice(CKestovarUSBDevice* device);

}  // namespace dw

#pragma once

// What the shell asks of a device's settings page: binding its controls, its working profile
// (load, reload, save, paths), refreshing what it shows, the function tabs and the selection.

#include <string>
#include <vector>

namespace dw {

class IDevicePage {
public:
    virtual ~IDevicePage() = default;

    // Binds the select panel, the key-button controls (named key_N) and the light controls
    // (user data light_N) of the page.
    virtual void BindPageControls() = 0;
    virtual int LoadWorkingProfile() = 0;
    virtual void RefreshPage() = 0;
    virtual void RefreshKeyLabels() = 0;
    virtual void ReloadProfile() = 0;
    // Numbers of the macros the key assignments use, in order of first use.
    virtual std::vector<int> CollectUsedMacros() = 0;
    // Loads the macro list and the lighting configuration files.
    virtual void LoadDeviceConfig() = 0;
    // Shows the pages of the function tabs that `state` selects (see the .cpp table).
    virtual void SelectFunctionTab(int state) = 0;
    virtual int GetFunctionTabState() const = 0;
    virtual void UpdateProfilePaths() = 0;
    virtual std::wstring GetProfileFilePath() const = 0;
    // The profile changed: written by WriteProfile within kProfileSaveDelayMs, once however many
    // changes come meanwhile; at once while the page has no window (no timer can run).
    virtual void SaveProfile() = 0;
    virtual void SetDeviceOrdinal(int ordinal) = 0;
    virtual int GetDeviceOrdinal() const = 0;
    virtual void SelectKey(int index) = 0;
    virtual void SelectLight(int index) = 0;
};

}  // namespace dw

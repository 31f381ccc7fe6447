#pragma once

// What a device does with a profile once the profile list has chosen it: take its settings and
// write them to the device. The window's switch, reset and restore-defaults flows and
// `dunwake-ctl profile switch` use the same sequences; the callers decide what to show.

#include <functional>

namespace dw {

class CKestovarUSBDevice;

// Result codes of the device writes of one activation (dw::result codes; 0: nothing written).
struct ProfileActivation {
    int settings = 0;
    // WriteMacros: 0 written (or nothing to write), negative when an exchange failed, k > 0 when
    // the macros exceed the device's memory by k - 1 events.
    int macros = 0;
    int keyMap = 0;
    // False when the macros did not fit: the key map would name macros the device lacks.
    bool keyMapWritten = false;
};

// The events by which the macros exceed the device's memory, for a WriteMacros result k > 0.
inline int MacroExcess(int macroResult)
{
    return macroResult > 0 ? macroResult - 1 : 0;
}

// Called between the macro download and the key-map write with the macro result (the window
// shows its message there); the key map is written afterwards unless the macros did not fit.
using MacroResultHandler = std::function<void(int macroResult)>;

// The device loads the profile its current profile id names (LoadWorkingProfile), redraws its
// key labels and page, and writes its settings for device profile 0.
int LoadAndApplyProfile(CKestovarUSBDevice& device, int screenWidth, int screenHeight);

// The macros the device's key assignments use, downloaded; then the key map for device profile
// 0 unless the macros did not fit.
ProfileActivation WriteMacrosAndKeyMap(CKestovarUSBDevice& device,
                                       const MacroResultHandler& onMacros = {});

// LoadAndApplyProfile, then WriteMacrosAndKeyMap.
ProfileActivation ActivateCurrentProfile(CKestovarUSBDevice& device, int screenWidth,
                                         int screenHeight, const MacroResultHandler& onMacros = {});

// The device's current profile takes the factory settings: the factory document's settings
// replace the profile document's (its name, id and other members stay), the device loads them,
// takes their lighting, redraws its page and writes its key map and its settings for device
// profile 0. False when the factory document has no settings or the profile cannot be written
// (nothing changed then).
bool RestoreFactorySettings(CKestovarUSBDevice& device, int screenWidth, int screenHeight,
                            ProfileActivation* written = nullptr);

}  // namespace dw

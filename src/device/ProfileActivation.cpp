/*
 * Runs the device sequences that take a chosen profile: load it, redraw the page and apply the
 * settings block, then download the used macros and write the key map. ActivateCurrentProfile
 * chains the first two functions. RestoreFactorySettings first rewrites the profile document's
 * device settings from the factory document, then reloads and writes. Both loading paths flush a
 * pending profile save before they load.
 */
#include "device/ProfileActivation.h"

#include "device/CKestovarUSBDevice.h"
#include "platform/DebugOutput.h"
#include "profiles/JsonAccess.h"
#include "profiles/JsonDocument.h"

namespace dw {

namespace {

// The settings block is written whole (flag 1) with the screen size the mouse needs.
constexpr int kDeviceProfile = 0;
constexpr uint8_t kFirstByte = 0;
constexpr int kWholeBlock = 1;
constexpr const char* kDeviceKey = "Device";

}  // namespace

int LoadAndApplyProfile(CKestovarUSBDevice& device, int screenWidth, int screenHeight)
{
    // A change still waiting for its save belongs to the profile being left.
    device.FlushProfileSave();
    device.LoadWorkingProfile();
    device.RefreshKeyLabels();
    device.RefreshPage();
    return device.ApplySettings(kDeviceProfile, kFirstByte, kWholeBlock, screenWidth, screenHeight);
}

ProfileActivation WriteMacrosAndKeyMap(CKestovarUSBDevice& device,
                                       const MacroResultHandler& onMacros)
{
    ProfileActivation written;
    written.macros = device.WriteMacros(device.CollectUsedMacros());
    if (onMacros)
        onMacros(written.macros);
    // Only a positive result (the macros don't fit) stops here, leaving keyMapWritten false; a
    // negative exchange failure still goes on to write the key map.
    if (written.macros > 0)
        return written;
    written.keyMap = device.WriteAssignments(kDeviceProfile);
    written.keyMapWritten = true;
    return written;
}

ProfileActivation ActivateCurrentProfile(CKestovarUSBDevice& device, int screenWidth,
                                         int screenHeight, const MacroResultHandler& onMacros)
{
    const int settings = LoadAndApplyProfile(device, screenWidth, screenHeight);
    ProfileActivation written = WriteMacrosAndKeyMap(device, onMacros);
    written.settings = settings;
    return written;
}

bool RestoreFactorySettings(CKestovarUSBDevice& device, int screenWidth, int screenHeight,
                            ProfileActivation* written)
{
    device.FlushProfileSave();
    const std::wstring profilePath = device.GetProfileFilePath();
    const Json::Value factory = ReadJsonDocument(device.GetDefaultProfileFile());
    const Json::Value& settings = json::Element(json::Member(factory, kDeviceKey), 0);
    // Checked before any write, so a false return leaves both the profile document and the device
    // untouched.
    if (profilePath.empty() || !settings.isObject()) {
        DebugOutput(L"restore defaults: no factory settings or no profile; nothing changed");
        return false;
    }
    const DocumentRead current = ReadJsonDocumentChecked(profilePath);
    // An unreadable or non-object profile document is rebuilt from an empty object, so it then
    // holds only the factory settings.
    Json::Value document = current.state == DocumentState::Ok && current.value.isObject()
                               ? current.value
                               : Json::Value(Json::objectValue);
    json::EnsureArray(json::ObjectMember(document, kDeviceKey), 1)[0] = settings;
    if (!WriteJsonDocument(profilePath, document)) {
        DebugOutput(L"restore defaults: cannot write " + profilePath);
        return false;
    }
    device.LoadWorkingProfile();
    device.RefreshKeyLabels();
    // Unlike LoadAndApplyProfile, this path also applies the lighting effect and writes the key
    // map, but it downloads no macros.
    device.ApplyLightingEffect();
    device.RefreshPage();
    ProfileActivation result;
    result.keyMap = device.WriteAssignments(kDeviceProfile);
    result.keyMapWritten = true;
    result.settings =
        device.ApplySettings(kDeviceProfile, kFirstByte, kWholeBlock, screenWidth, screenHeight);
    // The caller's result is filled only on success.
    if (written != nullptr)
        *written = result;
    return true;
}

}  // namespace dw

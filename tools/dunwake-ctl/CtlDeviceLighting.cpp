/*
 * Changes and previews the lighting of the mouse and the mousepad. SetDeviceLighting checks the
 * chosen effect index against the device's list in the factory effect file and finds the device's
 * command interface. It then hands a mouse or pad object to the SetOn template, which connects,
 * reads the current state, applies the command line's edits through Changed, saves the profile,
 * writes the settings and prints the record. RenderDevicePreview drives the page's preview
 * animator on a clock it advances itself and prints every light's colour.
 */
#include "CtlDeviceLighting.h"

#include "CtlCommands.h"
#include "CtlKeyboardDevice.h"
#include "device/CPreviewAnimator.h"
#include "device/mouse/CKestovarMouseDevice.h"
#include "device/mousepad/CKestovarMousePadDevice.h"
#include "keyboard/EffectList.h"
#include "platform/Utf8.h"
#include "profiles/ProfileFolders.h"
#include "profiles/SelectedProfile.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceTables.h"
#include "transport/TransportResult.h"

namespace dw::ctl {
namespace {

// Maps the lighting target to its device family; Keyboard, and any value outside the switch, ends
// on the keyboard family.
int FamilyOf(LightingDevice device)
{
    switch (device) {
        case LightingDevice::Mouse:
            return family::kMouse;
        case LightingDevice::Mousepad:
            return family::kMousepad;
        case LightingDevice::Keyboard:
            break;
    }
    return family::kKeyboard;
}

// Every value other than Mouse prints as "mousepad".
const char* NameOf(LightingDevice device)
{
    return device == LightingDevice::Mouse ? "mouse" : "mousepad";
}

size_t EffectCount(const CtlArguments& arguments)
{
    // Loads the effect list from the factory data folder under the resource folder, choosing the
    // list by the target's device ordinal; its size bounds the --effect index.
    const CProfileFolders folders = CProfileFolders::FromEnvironment(ResourceFolderFor(arguments));
    const std::wstring file = folders.FactoryDataFolder() + platform::Utf8ToWide(effect::kFileName);
    return LoadEffectList(platform::WideToUtf8(file), EffectModelIndex(arguments.lighting.device))
        .Size();
}

// Reads what the page shows before a change: the mouse's whole read, the pad's profile and
// settings block. The result code.
int ReadDevice(CKestovarMouseDevice& mouse)
{
    return mouse.ReadEverything();
}

int ReadDevice(CKestovarMousePadDevice& pad)
{
    pad.LoadWorkingProfile();
    return pad.ReadSettingsResult();
}

template <class Device>
int SetOn(Device& device, const DeviceInterfaceEntry& entry, const CtlArguments& arguments,
          std::ostream& out, std::ostream& err)
{
    const LightingArguments& a = arguments.lighting;
    const char* name = NameOf(a.device);
    // The folders are set before anything else so that the selected-profile lookup and the profile
    // save below use the folders of the chosen resource folder.
    device.SetProfileFolders(CProfileFolders::FromEnvironment(ResourceFolderFor(arguments)));
    if (!device.CommandTransport().Connect(entry)) {
        err << "The " << name << "'s command interface could not be opened.\n";
        return kExitDeviceError;
    }
    device.SetInterfaceEntry(entry);
    device.SetCurrentProfileName(
        SelectedProfileId(device.GetUserFamilyFolder(), device.GetDefaultProfileFile()));
    // A failed read or write does not return early: the pending profile save is still flushed and
    // the connection closed, while status keeps the device-error code.
    int status = kExitSuccess;
    const int read = ReadDevice(device);
    if (read != result::kSuccess) {
        err << "The " << name << " could not be read: " << ResultText(read) << ".\n";
        status = kExitDeviceError;
    } else {
        device.SetLightingRecord(Changed(device.GetLightingRecord(), a));
        device.SaveProfile();
        // result= is printed whatever the code is, so the raw code appears on the output before
        // any error sentence.
        const int code = device.ApplySettings(0, 0, 1, 0, 0);
        out << "result=" << code << '\n';
        if (code != result::kSuccess) {
            err << "The settings could not be written: " << ResultText(code) << ".\n";
            status = kExitDeviceError;
        } else {
            PrintRecord(device.GetLightingRecord(), out);
        }
    }
    // Reached on every path after a successful connect, so a failed flush turns even a successful
    // write into the device-error status.
    if (!device.FlushProfileSave()) {
        err << "The profile file could not be written.\n";
        status = kExitDeviceError;
    }
    device.CommandConnectionClosed();
    device.CommandTransport().Disconnect();
    return status;
}

}  // namespace

// Looks up the family's row in kDeviceOptions; its deviceOrdinal picks which of the effect file's
// lists belongs to the device.
size_t EffectModelIndex(LightingDevice device)
{
    return static_cast<size_t>(kDeviceOptions[static_cast<size_t>(FamilyOf(device))].deviceOrdinal);
}

int SetDeviceLighting(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
                      std::ostream& err)
{
    const LightingArguments& a = arguments.lighting;
    const size_t effects = EffectCount(arguments);
    // Precondition: a.effect holds a value. For example, with 10 effects in the list, --effect 10
    // fails here with the usage status before any device is searched.
    if (static_cast<size_t>(*a.effect) >= effects) {
        err << "There is no effect " << *a.effect << "; the " << NameOf(a.device)
            << "'s effect list has " << effects << " effects.\n";
        return kExitUsage;
    }
    // Any device other than Mouse takes the mousepad path below.
    if (a.device == LightingDevice::Mouse) {
        const std::optional<DeviceInterfaceEntry> entry =
            FindCommandInterface(backend, {kind::kMouse, kind::kMouseReceiver});
        if (!entry) {
            err << "No mouse found.\n";
            return kExitDeviceError;
        }
        CKestovarMouseDevice mouse(&backend);
        return SetOn(mouse, *entry, arguments, out, err);
    }
    const std::optional<DeviceInterfaceEntry> entry =
        FindCommandInterface(backend, {kind::kMousepad});
    if (!entry) {
        err << "No mousepad found.\n";
        return kExitDeviceError;
    }
    CKestovarMousePadDevice pad(&backend);
    return SetOn(pad, *entry, arguments, out, err);
}

int RenderDevicePreview(const LightingArguments& a, std::ostream& out)
{
    const bool mouse = a.device == LightingDevice::Mouse;
    // The light count comes from the family's page table, so the output has one line for each
    // light the page draws.
    const size_t lights =
        static_cast<size_t>(kDevicePages[static_cast<size_t>(FamilyOf(a.device))].lightCount);
    uint64_t now = 0;
    CLightPreview preview;
    // The preview reads its time from now, which only the loop below advances, so a render never
    // waits in real time and gives the same lights for the same arguments.
    preview.SetClock([&now] { return now; });
    preview.SetLightCount(lights);
    preview.SetLightingRecord(Changed(LightingRecord{}, a));
    CPreviewAnimator animator(preview, mouse ? PreviewFamily::Mouse : PreviewFamily::Mousepad);
    for (int step = 0; step < a.frames; ++step) {
        // Each pass returns how long it wants to wait before the next one; with no wait the clock
        // moves one tick. For example, a wait of 40 and then none give now = 40, then 40 +
        // kTickMs.
        const std::optional<uint64_t> wait = animator.RunPass(now);
        // A preview that waits for a change shows the same from here on.
        now += wait.value_or(CPreviewAnimator::kTickMs);
    }
    for (size_t i = 0; i < lights; ++i) {
        const LightState light = preview.GetLightState(static_cast<int>(i));
        out << i << ' ' << int{light.red} << ' ' << int{light.green} << ' ' << int{light.blue}
            << ' ' << int{light.brightness} << '\n';
    }
    return kExitSuccess;
}

}  // namespace dw::ctl

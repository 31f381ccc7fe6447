#pragma once

// The commands of dunwake-ctl. Each writes its results to `out` and its failures, one plain
// sentence each, to `err`, and returns the process exit status.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "CtlArguments.h"
#include "platform/hid/HidBackend.h"
#include "transport/DeviceInterfaceEntry.h"

namespace dw {
class CKestovarKeyboardDevice;
}

namespace dw::ctl {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDeviceError = 1;
inline constexpr int kExitUsage = 2;

int RunList(hid::IHidBackend& backend, std::ostream& out, std::ostream& err);
int RunTransact(hid::IHidBackend& backend, int slot, std::string_view hexBytes, std::ostream& out,
                std::ostream& err);
int RunDescribe(const std::string& file, std::ostream& out, std::ostream& err);
// `keyboard ...`: the keyboard's device object on the first keyboard found (cable before
// receiver). Profile files go to the per-user folder ($XDG_DATA_HOME).
int RunKeyboard(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
                std::ostream& err);
// `lighting ...`: the effect list and the engine's renders without a device; choosing effects
// and custom groups on the first keyboard found.
int RunLighting(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
                std::ostream& err);
// `lighting external` and `lighting audio-levels`: through the running program, over the
// program message bus; no device is opened.
int RunProgramLighting(const CtlArguments& arguments, std::ostream& out, std::ostream& err);
// `mouse ...`: the mouse's device object on the first mouse found (cable before receiver).
int RunMouse(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
             std::ostream& err);
// `versions`: the rows of the settings window's update list, as text or JSON.
int RunVersions(hid::IHidBackend& backend, bool json, std::ostream& out, std::ostream& err);
// `settings language`: shows the stored language, or stores the chosen one and asks a running
// program to apply it.
int RunSettingsLanguage(const CtlArguments& arguments, std::ostream& out, std::ostream& err);
// `profile ...`: the family's profile list, on the files the program uses; `switch` also writes
// a connected keyboard.
int RunProfile(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
               std::ostream& err);

// `headset ...`: the headset's device object and audio layer (HeadsetArguments.h).
int RunHeadset(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
               std::ostream& err);
// `macro ...`: the family's macro list and macro files, as the macro editor changes them.
int RunMacro(const CtlArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace dw::ctl

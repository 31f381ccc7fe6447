#pragma once

// How dunwake-ctl reaches the keyboard's device object: the keyboard's command interface (the
// cable's when plugged, else the receiver's), the object created and connected as the device
// list does, and the sentences the result codes print as.

#include <initializer_list>
#include <optional>
#include <string>

#include "CtlArguments.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "platform/hid/HidBackend.h"
#include "transport/DeviceInterfaceEntry.h"

namespace dw::ctl {

// The command interface of the first of `kinds` present (in that order).
std::optional<DeviceInterfaceEntry> FindCommandInterface(hid::IHidBackend& backend,
                                                         std::initializer_list<uint16_t> kinds);
// The keyboard's command interface: the cable's when plugged, else the receiver's.
std::optional<DeviceInterfaceEntry> FindKeyboard(hid::IHidBackend& backend);
// Opens the object's command transport on `entry`, as the device list does.
bool Connect(CKestovarKeyboardDevice& device, const DeviceInterfaceEntry& entry);
void Disconnect(CKestovarKeyboardDevice& device);
// A result code (dw::result) as a sentence fragment.
std::string ResultText(int code);
// The resource folder: --resources, else where the program finds it.
std::wstring ResourceFolderFor(const CtlArguments& arguments);

}  // namespace dw::ctl

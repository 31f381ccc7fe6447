#pragma once

// `dunwake-ctl lighting ... --device mouse|mousepad`: the lighting of the mouse and the
// mousepad on their device objects, as their pages' lighting controls change it, and their
// pages' lighting previews rendered without a window.

#include <cstddef>
#include <ostream>

#include "CtlArguments.h"
#include "model/LightingRecord.h"
#include "platform/hid/HidBackend.h"

namespace dw::ctl {

// The list of "default_light.json" that holds `device`'s effects (the family's device ordinal).
size_t EffectModelIndex(LightingDevice device);

// The record with the fields the command line gives (LightingCommand.cpp).
LightingRecord Changed(LightingRecord record, const LightingArguments& a);
// effect=, brightness=, speed=, direction=, multicolour=, colour=, custom_group= lines.
void PrintRecord(const LightingRecord& record, std::ostream& out);

// `set --device mouse|mousepad`: the record changed, stored in the device's profile and its
// settings block written, as the page's lighting control does.
int SetDeviceLighting(hid::IHidBackend& backend, const CtlArguments& arguments, std::ostream& out,
                      std::ostream& err);
// `render --device mouse|mousepad`: N steps of the page's lighting preview, without a device
// or a clock (each step comes when the previous one asked for it), then one line per light:
// LIGHT R G B BRIGHTNESS.
int RenderDevicePreview(const LightingArguments& a, std::ostream& out);

}  // namespace dw::ctl

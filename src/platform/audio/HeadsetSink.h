#pragma once

// Which of the sound server's sinks is the headset's own playback: a sink whose device
// properties carry the headset's USB vendor and product id, or, where the server names only the
// ALSA card, the card the headset's id was found on. Pure; the server is asked elsewhere.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dw::audio {

// A node's properties as the sound server lists them (key -> text).
using NodeProperties = std::map<std::string, std::string, std::less<>>;

// Whether `node` is a playback sink ("Audio/Sink") of the USB device `usbId` ("vvvv:pppp"): its
// "device.vendor.id" and "device.product.id" name that device (hexadecimal, with or without
// "0x", any case), or `card` is known and the node's ALSA card number is `card`.
bool IsSinkOfUsbDevice(const NodeProperties& node, std::string_view usbId, std::optional<int> card);

}  // namespace dw::audio

#pragma once

// Finds the sound card of a USB device by its vendor and product id, the way the kernel's
// USB audio driver publishes it: a file "usbid" holding "vvvv:pppp" in each USB card's folder
// under /proc/asound (card0, card1, ...).

#include <optional>
#include <string>

namespace dw::audio {

inline constexpr const char* kAsoundFolder = "/proc/asound";
inline constexpr const char* kHeadsetUsbId = "0c76:1a47";

// The number of the first card below `asoundFolder` whose usbid is `usbId` (compared without
// regard to case); nothing when there is none.
std::optional<int> FindCardByUsbId(const std::string& asoundFolder, const std::string& usbId);

}  // namespace dw::audio

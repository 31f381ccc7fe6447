#pragma once

// Finds the sound card of a USB device by its vendor and product id, the way the kernel's
// USB audio driver publishes it: a file "usbid" holding "vvvv:pppp" in each USB card's folder
// under /proc/asound (card0, card1, ...), beside a file "usbbus" holding "bbb/ddd", the bus and
// the device number the device got when it was plugged in.

#include <optional>
#include <string>

namespace dw::audio {

inline constexpr const char* kAsoundFolder = "/proc/asound";
inline constexpr const char* kHeadsetUsbId = "0c76:1a47";

// A USB sound card as plugged in now: its ALSA number and its "usbbus" line (empty when the
// card has none). The device number in "usbbus" is new each time the device is plugged in, so a
// device plugged in again on the same card number is still told apart from the one before.
struct UsbCard {
    int number = 0;
    std::string usbBus;
    friend bool operator==(const UsbCard&, const UsbCard&) = default;
};

// The lowest-numbered card below `asoundFolder` whose usbid is `usbId` (compared without regard
// to case); nothing when there is none.
std::optional<UsbCard> FindUsbCard(const std::string& asoundFolder, const std::string& usbId);

// The number of the first card below `asoundFolder` whose usbid is `usbId` (compared without
// regard to case); nothing when there is none.
std::optional<int> FindCardByUsbId(const std::string& asoundFolder, const std::string& usbId);

}  // namespace dw::audio

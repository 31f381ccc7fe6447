#pragma once

// What the headset's notification codes ask of the host. The headset reports no profile codes:
// 0x0401 asks the host to read the settings again (after a short settle time, so that a burst of
// requests gives one read), 0x0404 is counted and has no other effect.

#include <chrono>
#include <cstdint>

namespace dw {

namespace hsnotify {
inline constexpr uint16_t kReloadRequest = 0x0401;
inline constexpr uint16_t kCountedOnly = 0x0404;
// The wait between a reload request and the read it causes.
inline constexpr std::chrono::milliseconds kReloadDelay{500};
}  // namespace hsnotify

enum class HeadsetNotice : uint8_t { None, Reload, Counted };

constexpr HeadsetNotice DecodeHeadsetNotification(uint16_t code)
{
    switch (code) {
        case hsnotify::kReloadRequest:
            return HeadsetNotice::Reload;
        case hsnotify::kCountedOnly:
            return HeadsetNotice::Counted;
        default:
            return HeadsetNotice::None;
    }
}

}  // namespace dw

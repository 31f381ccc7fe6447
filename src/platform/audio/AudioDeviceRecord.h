#pragma once

// The audio configuration layer's device record, handed out by GetDeviceById and passed back by
// value with every property call, and the numbers that choose devices.

#include <cstdint>

namespace dw::audio {

struct AudioDeviceRecord {
    int32_t id = 0;     // opaque to callers, passed back
    int32_t type = 0;   // device type number; below 1 means no device was found
    int32_t third = 0;  // opaque to callers, passed back
    int32_t state = 0;  // 1 = usable
    friend constexpr bool operator==(const AudioDeviceRecord&, const AudioDeviceRecord&) = default;
};
static_assert(sizeof(AudioDeviceRecord) == 16);

// Device lists.
inline constexpr int kPlaybackList = 0;
inline constexpr int kRecordingList = 1;

// Device type numbers this layer hands out, and the state of a usable device.
inline constexpr int32_t kTypeHeadphones = 1;
inline constexpr int32_t kTypeMicrophone = 2;
inline constexpr int32_t kStateUsable = 1;

// Directions of PropertyControl.
inline constexpr int kRead = 0;
inline constexpr int kWrite = 1;

// Results: 0 success, anything else a failure.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kNoSuchProperty = 2;
inline constexpr int kNoSuchDevice = 3;
inline constexpr int kNotAvailable = 4;  // the property exists but has no counterpart here

}  // namespace dw::audio

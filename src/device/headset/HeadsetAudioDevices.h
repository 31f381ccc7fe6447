#pragma once

// Which of the audio layer's devices the headset uses: the playback device is the first usable
// record of the playback list whose type is 1, else 12, else 7, else 4 (one pass per type, in
// that order); the recording device is the first record of the recording list whose type is 2.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/audio/AudioDeviceRecord.h"

namespace dw {

inline constexpr std::array<int32_t, 4> kPlaybackTypeOrder = {1, 12, 7, 4};
inline constexpr int32_t kRecordingType = 2;

std::optional<audio::AudioDeviceRecord>
ChoosePlaybackDevice(std::span<const audio::AudioDeviceRecord> list);
std::optional<audio::AudioDeviceRecord>
ChooseRecordingDevice(std::span<const audio::AudioDeviceRecord> list);

}  // namespace dw

/*
 * Picks the headset's playback and recording devices from the audio layer's lists. Either call
 * returns no device when nothing matches, and so on an empty list.
 */
#include "device/headset/HeadsetAudioDevices.h"

namespace dw {

std::optional<audio::AudioDeviceRecord>
ChoosePlaybackDevice(std::span<const audio::AudioDeviceRecord> list)
{
    for (int32_t type : kPlaybackTypeOrder) {
        for (const audio::AudioDeviceRecord& record : list) {
            if (record.type == type && record.state == audio::kStateUsable)
                return record;
        }
    }
    return std::nullopt;
}

std::optional<audio::AudioDeviceRecord>
ChooseRecordingDevice(std::span<const audio::AudioDeviceRecord> list)
{
    // The recording pick checks only the type, and takes the first match whatever its state.
    for (const audio::AudioDeviceRecord& record : list) {
        if (record.type == kRecordingType)
            return record;
    }
    return std::nullopt;
}

}  // namespace dw

/*
 * Reads a property through the configuration layer by picking the first list, recording before
 * playback, that knows the property. It reads that list's device 0 and returns the text answer up
 * to its zero byte.
 */
#include "platform/audio/PropertyRead.h"

#include <array>

#include "platform/audio/AudioProperties.h"
#include "platform/audio/PropertyValues.h"

namespace dw::audio {

std::optional<std::string> ReadPropertyAnswer(IAudioConfLib& layer, std::wstring_view property)
{
    for (const int list : {kRecordingList, kPlaybackList}) {
        if (!FindProperty(property, list))
            continue;
        AudioDeviceRecord device{};
        // Any layer failure ends the search at once instead of trying the other list.
        if (layer.GetDeviceById(list, 0, device) != kOk)
            return std::nullopt;
        std::array<uint8_t, kPropertyBufferBytes> value{};
        std::array<uint8_t, kPropertyBufferBytes> parameter{};
        if (layer.PropertyControl(device, property, value, parameter, kRead) != kOk)
            return std::nullopt;
        return std::string(AnswerOf(value));
    }
    return std::nullopt;
}

}  // namespace dw::audio

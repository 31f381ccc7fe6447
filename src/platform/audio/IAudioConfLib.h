#pragma once

// The audio configuration layer the headset object calls: the same calls, arguments and text
// answers as the headset chip's configuration library, served on Linux by the backends chosen
// at run time (AudioBackendSelection.h).
//
// Property values travel in the caller's buffers: a written value in the first 4 bytes of the
// value buffer (a 32-bit integer or float), a parameter (channel) in the first 4 bytes of the
// parameter buffer; a read answers text (a decimal number, or a comma list for
// "GetSupportFeature") into the value buffer, terminated by a zero byte when it fits. An empty
// parameter span stands for "no parameter".

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio/AudioDeviceRecord.h"

namespace dw::audio {

class IAudioConfLib {
public:
    virtual ~IAudioConfLib() = default;

    // kOk when the layer is ready; any other value is reported to the user by the caller.
    virtual int ConfLibInit() = 0;
    // Builds the device lists afresh. The result is not relied on.
    virtual int CreateDeviceList() = 0;
    // The number of devices in `list` (kPlaybackList, kRecordingList).
    virtual int GetDeviceCount(int list, int32_t& count) = 0;
    virtual int GetDeviceById(int list, int index, AudioDeviceRecord& record) = 0;
    // Reads (kRead) or writes (kWrite) `property` of `device`.
    virtual int PropertyControl(AudioDeviceRecord device, std::wstring_view property,
                                std::span<uint8_t> value, std::span<uint8_t> parameter,
                                int direction) = 0;
};

}  // namespace dw::audio

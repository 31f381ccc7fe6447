#pragma once

// Reads one property of the layer's first device on the property's own list (playback or
// recording) and gives its text answer, as a test or the automation channel looks at what the
// sound card holds now. Nothing when the property is unknown, the list is empty or the read
// fails.

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/IAudioConfLib.h"

namespace dw::audio {

std::optional<std::string> ReadPropertyAnswer(IAudioConfLib& layer, std::wstring_view property);

}  // namespace dw::audio

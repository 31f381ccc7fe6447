#pragma once

// The process's audio configuration layer, as the headset pages use it: bound once, shared by
// every headset object and never unloaded, like the chip maker's library it stands for. The
// program selects the emulated layer when it runs on emulated devices; otherwise the first use
// creates the system backend (AudioBackendSelection.h).

#include <memory>

#include "platform/audio/IAudioConfLib.h"

namespace dw::audio {

// Makes `layer` the process's layer; null goes back to the system backend on next use.
void SelectAudioLayer(std::shared_ptr<IAudioConfLib> layer);
// The process's layer; never null.
IAudioConfLib* ActiveAudioLayer();

}  // namespace dw::audio

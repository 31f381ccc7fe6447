#pragma once

// Chooses the audio configuration layer's backend at run time.
//
// Emulated: the CM6533's mixer elements in memory, an equaliser that remembers its bands, and an
// emulated sound engine, for tests and `--emulate headset`. System: the headset's own card
// through ALSA, found by its USB id (no card: the device lists are empty and every property
// call fails); the equaliser as a filter chain in the PipeWire server (without a server its
// calls fail); the chip's sound engine has no counterpart.

#include <memory>
#include <string>

#include "platform/audio/AlsaCardFinder.h"
#include "platform/audio/CAudioConfLayer.h"

namespace dw::audio {

enum class AudioBackend { Emulated, System };

std::unique_ptr<CAudioConfLayer>
CreateAudioConfLayer(AudioBackend backend, const std::string& asoundFolder = kAsoundFolder);

}  // namespace dw::audio

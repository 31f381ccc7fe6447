#pragma once

// Chooses the audio configuration layer's backend at run time.
//
// Emulated: the CM6533's mixer elements in memory, an equaliser that remembers its bands, and an
// emulated sound engine, for tests and `--emulate headset`. System: the headset's own card
// through ALSA, found by its USB id each time the layer is started or builds its device lists,
// so that a headset plugged in (again) after the start is bound then (no card: the device lists
// are empty and every property call fails; a card whose mixer cannot be opened: the layer's init
// fails as well); the equaliser as a filter chain in the PipeWire server in front of the
// headset's own sink (without a server its calls fail); the chip's sound engine has no
// counterpart.

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AlsaCardFinder.h"
#include "platform/audio/CAudioConfLayer.h"

namespace dw::audio {

enum class AudioBackend { Emulated, System };

// The name of the sound server's sink (`remote` as for CPipeWireEqualiser::Create) that plays on
// the headset, found by its USB id or its ALSA `card`; empty when the server has none, which
// places the equaliser in front of the server's default sink.
std::string HeadsetSinkName(const std::string& remote, std::optional<int> card);

std::unique_ptr<CAudioConfLayer>
CreateAudioConfLayer(AudioBackend backend, const std::string& asoundFolder = kAsoundFolder);

}  // namespace dw::audio

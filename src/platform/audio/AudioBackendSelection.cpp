/*
 * Builds the audio configuration layer for the chosen backend, and asks the sound server for the
 * sink that plays on the headset.
 */
#include "platform/audio/AudioBackendSelection.h"

#include "platform/DebugOutput.h"
#include "platform/audio/CMemoryEqualiser.h"
#include "platform/audio/CPipeWireEqualiser.h"
#include "platform/audio/CSystemHeadsetBinder.h"
#include "platform/audio/Cm6533Mixer.h"

namespace dw::audio {

std::string HeadsetSinkName(const std::string& remote, std::optional<int> card)
{
    const std::optional<std::string> sink =
        CPipeWireEqualiser::FindSink(remote, [card](const NodeProperties& node) {
            // Each node of the server is tested against the headset's USB id and, when one is
            // given, its ALSA card.
            return IsSinkOfUsbDevice(node, kHeadsetUsbId, card);
        });
    if (!sink)
        DebugOutput(L"audio: the sound server has no sink of the headset; the equaliser plays "
                    L"into the default sink");
    // When no sink is found, the result is an empty name, after one debug line per call.
    return sink.value_or(std::string());
}

std::unique_ptr<CAudioConfLayer> CreateAudioConfLayer(AudioBackend backend,
                                                      const std::string& asoundFolder)
{
    if (backend == AudioBackend::Emulated) {
        // The emulated layer gets the CM6533 element list held in memory, an in-memory equaliser
        // and the emulated engine. The system layer gets only a headset binder over asoundFolder.
        return std::make_unique<CAudioConfLayer>(
            std::make_unique<CDescribedMixer>(Cm6533MixerElements()),
            std::make_unique<CMemoryEqualiser>(), CAudioConfLayer::Engine::Emulated);
    }
    return std::make_unique<CAudioConfLayer>(std::make_unique<CSystemHeadsetBinder>(asoundFolder));
}

}  // namespace dw::audio

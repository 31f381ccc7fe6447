#include "platform/audio/AudioBackendSelection.h"

#include "platform/audio/CAlsaMixer.h"
#include "platform/audio/CMemoryEqualiser.h"
#include "platform/audio/CPipeWireEqualiser.h"
#include "platform/audio/Cm6533Mixer.h"

namespace dw::audio {

std::unique_ptr<CAudioConfLayer> CreateAudioConfLayer(AudioBackend backend,
                                                      const std::string& asoundFolder)
{
    if (backend == AudioBackend::Emulated) {
        return std::make_unique<CAudioConfLayer>(
            std::make_unique<CDescribedMixer>(Cm6533MixerElements()),
            std::make_unique<CMemoryEqualiser>(), CAudioConfLayer::Engine::Emulated);
    }
    std::unique_ptr<IMixerElements> mixer;
    std::unique_ptr<IEqualiserChain> equaliser;
    if (const std::optional<int> card = FindCardByUsbId(asoundFolder, kHeadsetUsbId)) {
        mixer = CAlsaMixer::Open(*card);
        // FIXME: the chain plays into the server's default sink; it should name the headset's
        // own sink, found by the card.
        if (mixer)
            equaliser = CPipeWireEqualiser::Create({}, {});
    }
    return std::make_unique<CAudioConfLayer>(std::move(mixer), std::move(equaliser),
                                             CAudioConfLayer::Engine::Absent);
}

}  // namespace dw::audio

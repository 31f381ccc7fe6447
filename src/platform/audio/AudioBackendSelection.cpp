#include "platform/audio/AudioBackendSelection.h"

#include "platform/audio/CAlsaMixer.h"
#include "platform/audio/CMemoryEqualiser.h"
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
    if (const std::optional<int> card = FindCardByUsbId(asoundFolder, kHeadsetUsbId))
        mixer = CAlsaMixer::Open(*card);
    // FIXME: the equaliser's filter chain in the sound server is not built yet; until it is, the
    // equaliser's properties fail on a real headset.
    return std::make_unique<CAudioConfLayer>(std::move(mixer), nullptr,
                                             CAudioConfLayer::Engine::Absent);
}

}  // namespace dw::audio

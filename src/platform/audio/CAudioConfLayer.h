#pragma once

// The audio configuration layer over the parts a backend supplies: the headset card's mixer for
// the microphone and monitoring, an equaliser chain for the playback, and optionally a store
// that stands for the chip's own sound engine (voice changer, echo, noise cancelling, room
// effects, surround).
//
// Devices: while a mixer is present the playback list holds the headset's output (type 1,
// usable) and the recording list its microphone (type 2, usable); without one both lists are
// empty. A property call on a record this layer did not hand out, on a property it does not
// know, or on a part the backend lacks, fails; a read that fails leaves the value buffer as the
// caller filled it. Engine properties without the engine store fail with kNotAvailable: Linux
// has no counterpart to that engine here. Thread-safe as far as its parts are.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/audio/CHeadsetMixerProperties.h"
#include "platform/audio/IAudioConfLib.h"
#include "platform/audio/IEqualiserChain.h"

namespace dw::audio {

class CAudioConfLayer final : public IAudioConfLib {
public:
    enum class Engine { Absent, Emulated };

    // Either part may be null. Records: playback {1, 1, 0, 1}, recording {2, 2, 0, 1}.
    // ConfLibInit answers `initResult`.
    CAudioConfLayer(std::unique_ptr<IMixerElements> mixer,
                    std::unique_ptr<IEqualiserChain> equaliser, Engine engine,
                    int initResult = kOk);

    int ConfLibInit() override;
    int CreateDeviceList() override;
    int GetDeviceCount(int list, int32_t& count) override;
    int GetDeviceById(int list, int index, AudioDeviceRecord& record) override;
    int PropertyControl(AudioDeviceRecord device, std::wstring_view property,
                        std::span<uint8_t> value, std::span<uint8_t> parameter,
                        int direction) override;

    // For tests and the emulator's inspection.
    IMixerElements* Mixer() { return m_mixer.get(); }
    IEqualiserChain* Equaliser() { return m_equaliser.get(); }
    // The last value written to an engine property (emulated engine only).
    std::optional<int32_t> EngineValue(std::wstring_view property) const;

    // The answer to "GetSupportFeature": seven comma-separated numbers. What the numbers mean is
    // the sound engine's; the program only keeps fields 0, 4 and 6.
    static constexpr std::string_view kSupportFeatureAnswer = "1,0,0,0,1,0,1";

private:
    int Equalise(const PropertyRow& row, std::span<uint8_t> value, int direction);
    int Engage(const PropertyRow& row, std::span<uint8_t> value, int direction);
    std::optional<int> ListOf(const AudioDeviceRecord& device) const;

    std::unique_ptr<IMixerElements> m_mixer;
    std::unique_ptr<IEqualiserChain> m_equaliser;
    std::optional<CHeadsetMixerProperties> m_mixerProperties;
    Engine m_engine;
    int m_initResult;
    mutable std::mutex m_engineLock;
    std::map<std::wstring, int32_t, std::less<>> m_engineValues;
};

}  // namespace dw::audio

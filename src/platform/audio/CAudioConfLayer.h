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
// has no counterpart to that engine here.
//
// Binding: a layer made with a binder follows the headset as it is plugged in. ConfLibInit and
// CreateDeviceList ask the binder for the headset's card; when it is another card than the bound
// one (plugged in, unplugged, plugged in again) the old parts are closed and the new card's are
// opened, when it is the same the parts are kept as they are. Each new binding stamps the records
// it hands out (their third field): a record from before fails with kNoSuchDevice and never
// reaches the parts of a card that is gone. A card whose mixer cannot be opened is not bound;
// ConfLibInit then fails, and the next call tries again.
//
// Thread-safe as far as its parts are: property calls may run on several threads while another
// binds; a binding waits for the calls in progress on the old parts.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

#include "platform/audio/CHeadsetMixerProperties.h"
#include "platform/audio/IAudioConfLib.h"
#include "platform/audio/IEqualiserChain.h"
#include "platform/audio/IHeadsetBinder.h"

namespace dw::audio {

class CAudioConfLayer final : public IAudioConfLib {
public:
    enum class Engine { Absent, Emulated };

    // Either part may be null. Records: playback {1, 1, 0, 1}, recording {2, 2, 0, 1}.
    // ConfLibInit answers `initResult`.
    CAudioConfLayer(std::unique_ptr<IMixerElements> mixer,
                    std::unique_ptr<IEqualiserChain> equaliser, Engine engine,
                    int initResult = kOk);
    // The headset's parts come from `binder` (not null), on ConfLibInit and CreateDeviceList; no
    // sound engine.
    explicit CAudioConfLayer(std::unique_ptr<IHeadsetBinder> binder);

    int ConfLibInit() override;
    int CreateDeviceList() override;
    int GetDeviceCount(int list, int32_t& count) override;
    int GetDeviceById(int list, int index, AudioDeviceRecord& record) override;
    int PropertyControl(AudioDeviceRecord device, std::wstring_view property,
                        std::span<uint8_t> value, std::span<uint8_t> parameter,
                        int direction) override;

    // For tests and the emulator's inspection; valid until the layer binds another card.
    IMixerElements* Mixer() { return m_mixer.get(); }
    IEqualiserChain* Equaliser() { return m_equaliser.get(); }
    // The last value written to an engine property (emulated engine only).
    std::optional<int32_t> EngineValue(std::wstring_view property) const;

    // The answer to "GetSupportFeature": seven comma-separated numbers. What the numbers mean is
    // the sound engine's; the program only keeps fields 0, 4 and 6.
    static constexpr std::string_view kSupportFeatureAnswer = "1,0,0,0,1,0,1";

private:
    // Binds the card the binder finds now (see above). kOk, or kFailed when the card's mixer
    // cannot be opened.
    int Bind();
    // With m_partsLock held.
    int32_t DeviceCount() const { return m_mixer ? 1 : 0; }
    int Equalise(const PropertyRow& row, std::span<uint8_t> value, int direction);
    int Engage(const PropertyRow& row, std::span<uint8_t> value, int direction);
    std::optional<int> ListOf(const AudioDeviceRecord& device) const;

    std::unique_ptr<IHeadsetBinder> m_binder;
    // Held while binding: one binding at a time; guards m_boundCard.
    std::mutex m_bindLock;
    std::optional<UsbCard> m_boundCard;
    // Shared by the calls that use the parts, held alone to change them.
    mutable std::shared_mutex m_partsLock;
    std::unique_ptr<IMixerElements> m_mixer;
    std::unique_ptr<IEqualiserChain> m_equaliser;
    std::optional<CHeadsetMixerProperties> m_mixerProperties;
    // The stamp of the records handed out since the last change of parts.
    int32_t m_binding = 0;
    Engine m_engine;
    int m_initResult;
    mutable std::mutex m_engineLock;
    std::map<std::wstring, int32_t, std::less<>> m_engineValues;
};

}  // namespace dw::audio

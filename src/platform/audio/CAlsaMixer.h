#pragma once

// The simple mixer of one ALSA card (alsa-lib), as IMixerElements. Elements are addressed by
// name with index 0; volumes and switches are read on the first channel and written on all.
// Thread-safe: one lock around every call into alsa-lib.

#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/IMixerElements.h"

typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;

namespace dw::audio {

class CAlsaMixer final : public IMixerElements {
public:
    // Opens card `card`'s mixer; null when it cannot be opened.
    static std::unique_ptr<CAlsaMixer> Open(int card);
    ~CAlsaMixer() override;

    CAlsaMixer(const CAlsaMixer&) = delete;
    CAlsaMixer& operator=(const CAlsaMixer&) = delete;

    std::vector<std::string> ElementNames() const override;
    bool HasVolume(std::string_view element, MixerDirection direction) const override;
    bool HasSwitch(std::string_view element, MixerDirection direction) const override;
    bool Range(std::string_view element, MixerDirection direction,
               MixerRange& range) const override;
    bool Volume(std::string_view element, MixerDirection direction, long& raw) const override;
    bool SetVolume(std::string_view element, MixerDirection direction, long raw) override;
    bool Decibels(std::string_view element, MixerDirection direction, long& centiDb) const override;
    bool Switch(std::string_view element, MixerDirection direction, bool& on) const override;
    bool SetSwitch(std::string_view element, MixerDirection direction, bool on) override;

private:
    explicit CAlsaMixer(snd_mixer_t* mixer);
    // With the lock held: the element, after taking in changes others made to the card.
    snd_mixer_elem_t* Find(std::string_view element) const;

    mutable std::mutex m_lock;
    snd_mixer_t* m_mixer;
};

}  // namespace dw::audio

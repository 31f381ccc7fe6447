/*
 * Wraps one ALSA simple-mixer handle opened on a card. Open attaches, registers and loads the
 * mixer. Each access method takes m_lock, finds the element by name at index 0, and calls the
 * playback or capture form of the ALSA call, as the direction chooses. Every result is a bool.
 * Range and Switch write their outputs only on success.
 */
#include "platform/audio/CAlsaMixer.h"

#include <alsa/asoundlib.h>

#include <string>

namespace dw::audio {

namespace {

// Reads take this first channel only, while writes use the _all forms and set every channel to the
// same value.
constexpr snd_mixer_selem_channel_id_t kFirstChannel = SND_MIXER_SCHN_FRONT_LEFT;

bool Playback(MixerDirection direction)
{
    return direction == MixerDirection::Playback;
}

}  // namespace

std::unique_ptr<CAlsaMixer> CAlsaMixer::Open(int card)
{
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return nullptr;
    // Card 1 is attached as "hw:1".
    const std::string name = "hw:" + std::to_string(card);
    if (snd_mixer_attach(mixer, name.c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        // A failure after the open closes the handle before returning null, so the caller never
        // holds a half-loaded mixer.
        snd_mixer_close(mixer);
        return nullptr;
    }
    // The object takes over the handle, and its destructor closes it.
    return std::unique_ptr<CAlsaMixer>(new CAlsaMixer(mixer));
}

CAlsaMixer::CAlsaMixer(snd_mixer_t* mixer)
    : m_mixer(mixer)
{}

CAlsaMixer::~CAlsaMixer()
{
    snd_mixer_close(m_mixer);
}

snd_mixer_elem_t* CAlsaMixer::Find(std::string_view element) const
{
    // Pending mixer events are handled first, so element values changed since the last call are
    // seen by the lookup.
    snd_mixer_handle_events(m_mixer);
    snd_mixer_selem_id_t* id = nullptr;
    // The id is allocated with alloca on this function's stack and disappears when Find returns.
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    // The name is copied because a string_view need not end in a null character.
    const std::string name(element);
    snd_mixer_selem_id_set_name(id, name.c_str());
    // Null when the card has no element of that name at index 0.
    return snd_mixer_find_selem(m_mixer, id);
}

std::vector<std::string> CAlsaMixer::ElementNames() const
{
    // Lists only index-0 elements, the same ones Find can reach by name.
    std::lock_guard lock(m_lock);
    std::vector<std::string> names;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(m_mixer); e != nullptr;
         e = snd_mixer_elem_next(e)) {
        if (snd_mixer_selem_get_index(e) == 0)
            names.emplace_back(snd_mixer_selem_get_name(e));
    }
    return names;
}

bool CAlsaMixer::HasVolume(std::string_view element, MixerDirection direction) const
{
    std::lock_guard lock(m_lock);
    // Find takes no lock itself. Each caller holds m_lock across the event handling and the
    // lookup, so these are serialised with every other method.
    snd_mixer_elem_t* e = Find(element);
    return e != nullptr && (Playback(direction) ? snd_mixer_selem_has_playback_volume(e)
                                                : snd_mixer_selem_has_capture_volume(e)) != 0;
}

bool CAlsaMixer::HasSwitch(std::string_view element, MixerDirection direction) const
{
    std::lock_guard lock(m_lock);
    snd_mixer_elem_t* e = Find(element);
    return e != nullptr && (Playback(direction) ? snd_mixer_selem_has_playback_switch(e)
                                                : snd_mixer_selem_has_capture_switch(e)) != 0;
}

bool CAlsaMixer::Range(std::string_view element, MixerDirection direction, MixerRange& range) const
{
    std::lock_guard lock(m_lock);
    snd_mixer_elem_t* e = Find(element);
    if (e == nullptr)
        return false;
    MixerRange r;
    const bool ok =
        Playback(direction)
            ? snd_mixer_selem_has_playback_volume(e) &&
                  snd_mixer_selem_get_playback_volume_range(e, &r.min, &r.max) == 0 &&
                  snd_mixer_selem_get_playback_dB_range(e, &r.minCentiDb, &r.maxCentiDb) == 0
            : snd_mixer_selem_has_capture_volume(e) &&
                  snd_mixer_selem_get_capture_volume_range(e, &r.min, &r.max) == 0 &&
                  snd_mixer_selem_get_capture_dB_range(e, &r.minCentiDb, &r.maxCentiDb) == 0;
    // On failure, range keeps whatever it held before.
    if (ok)
        range = r;
    return ok;
}

bool CAlsaMixer::Volume(std::string_view element, MixerDirection direction, long& raw) const
{
    std::lock_guard lock(m_lock);
    snd_mixer_elem_t* e = Find(element);
    // A missing element gives false without touching raw.
    return e != nullptr &&
           (Playback(direction) ? snd_mixer_selem_get_playback_volume(e, kFirstChannel, &raw)
                                : snd_mixer_selem_get_capture_volume(e, kFirstChannel, &raw)) == 0;
}

bool CAlsaMixer::SetVolume(std::string_view element, MixerDirection direction, long raw)
{
    std::lock_guard lock(m_lock);
    snd_mixer_elem_t* e = Find(element);
    return e != nullptr &&
           (Playback(direction) ? snd_mixer_selem_set_playback_volume_all(e, raw)
                                : snd_mixer_selem_set_capture_volume_all(e, raw)) == 0;
}

bool CAlsaMixer::Decibels(std::string_view element, MixerDirection direction, long& centiDb) const
{
    std::lock_guard lock(m_lock);
    snd_mixer_elem_t* e = Find(element);
    // centiDb is in hundredths of a decibel, as ALSA gives it: -1250 means -12.5 dB.
    return e != nullptr &&
           (Playback(direction) ? snd_mixer_selem_get_playback_dB(e, kFirstChannel, &centiDb)
                                : snd_mixer_selem_get_capture_dB(e, kFirstChannel, &centiDb)) == 0;
}

bool CAlsaMixer::Switch(std::string_view element, MixerDirection direction, bool& on) const
{
    std::lock_guard lock(m_lock);
    snd_mixer_elem_t* e = Find(element);
    // value starts at 0 and is copied to on only after a successful read.
    int value = 0;
    const bool ok = e != nullptr &&
                    (Playback(direction)
                         ? snd_mixer_selem_has_playback_switch(e) &&
                               snd_mixer_selem_get_playback_switch(e, kFirstChannel, &value) == 0
                         : snd_mixer_selem_has_capture_switch(e) &&
                               snd_mixer_selem_get_capture_switch(e, kFirstChannel, &value) == 0);
    if (ok)
        on = value != 0;
    return ok;
}

bool CAlsaMixer::SetSwitch(std::string_view element, MixerDirection direction, bool on)
{
    std::lock_guard lock(m_lock);
    snd_mixer_elem_t* e = Find(element);
    const int value = on ? 1 : 0;
    // An element without a switch in that direction fails instead of being set.
    return e != nullptr &&
           (Playback(direction) ? snd_mixer_selem_has_playback_switch(e) &&
                                      snd_mixer_selem_set_playback_switch_all(e, value) == 0
                                : snd_mixer_selem_has_capture_switch(e) &&
                                      snd_mixer_selem_set_capture_switch_all(e, value) == 0);
}

}  // namespace dw::audio

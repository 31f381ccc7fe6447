/*
 * Keeps, for each element and direction, a copy of the described control together with its current
 * raw volume and switch state, and answers IMixerElements calls from that state alone. Every call
 * looks the control up by name and direction under m_lock. A missing element, a missing direction,
 * or a control without the kind asked for (volume or switch) makes the call return false.
 */
#include "platform/audio/CDescribedMixer.h"

#include <algorithm>
#include <utility>

namespace dw::audio {

CDescribedMixer::CDescribedMixer(std::span<const DescribedElement> elements)
{
    // Each present direction starts from its described initial volume and switch state. An absent
    // direction stays absent, so Find returns null for it.
    const auto controlOf = [](const std::optional<DescribedControl>& d) -> std::optional<Control> {
        if (!d)
            return std::nullopt;
        return Control{*d, d->initial, d->initiallyOn};
    };
    for (const DescribedElement& e : elements)
        m_elements.push_back({e.name, controlOf(e.playback), controlOf(e.capture)});
}

const CDescribedMixer::Control* CDescribedMixer::Find(std::string_view element,
                                                      MixerDirection direction) const
{
    // Linear search by exact name; when names repeat, the first element is used.
    for (const Element& e : m_elements) {
        if (e.name == element) {
            const std::optional<Control>& c =
                direction == MixerDirection::Playback ? e.playback : e.capture;
            return c ? &*c : nullptr;
        }
    }
    return nullptr;
}

CDescribedMixer::Control* CDescribedMixer::Find(std::string_view element, MixerDirection direction)
{
    // The cast is sound: this overload runs only on a non-const mixer, so the control it points at
    // is not const.
    return const_cast<Control*>(std::as_const(*this).Find(element, direction));
}

std::vector<std::string> CDescribedMixer::ElementNames() const
{
    std::vector<std::string> names;
    // Runs without the lock, because names are set in the constructor and never change.
    for (const Element& e : m_elements)
        names.push_back(e.name);
    return names;
}

bool CDescribedMixer::HasVolume(std::string_view element, MixerDirection direction) const
{
    std::lock_guard lock(m_lock);
    const Control* c = Find(element, direction);
    return c != nullptr && c->description.hasVolume;
}

bool CDescribedMixer::HasSwitch(std::string_view element, MixerDirection direction) const
{
    std::lock_guard lock(m_lock);
    const Control* c = Find(element, direction);
    return c != nullptr && c->description.hasSwitch;
}

bool CDescribedMixer::Range(std::string_view element, MixerDirection direction,
                            MixerRange& range) const
{
    std::lock_guard lock(m_lock);
    const Control* c = Find(element, direction);
    if (c == nullptr || !c->description.hasVolume)
        return false;
    range = c->description.range;
    return true;
}

bool CDescribedMixer::Volume(std::string_view element, MixerDirection direction, long& raw) const
{
    std::lock_guard lock(m_lock);
    const Control* c = Find(element, direction);
    if (c == nullptr || !c->description.hasVolume)
        return false;
    raw = c->raw;
    return true;
}

bool CDescribedMixer::SetVolume(std::string_view element, MixerDirection direction, long raw)
{
    std::lock_guard lock(m_lock);
    Control* c = Find(element, direction);
    if (c == nullptr || !c->description.hasVolume)
        return false;
    // A card clamps a value outside its range, as the simple mixer does.
    c->raw = std::clamp(raw, c->description.range.min, c->description.range.max);
    return true;
}

bool CDescribedMixer::Decibels(std::string_view element, MixerDirection direction,
                               long& centiDb) const
{
    std::lock_guard lock(m_lock);
    const Control* c = Find(element, direction);
    if (c == nullptr || !c->description.hasVolume)
        return false;
    const MixerRange& r = c->description.range;
    // A range holding a single value, or with reversed limits, has no slope, so the minimum dB is
    // answered.
    if (r.max <= r.min) {
        centiDb = r.minCentiDb;
        return true;
    }
    // Interpolates linearly between the dB ends, with integer division truncating toward zero. For
    // example, raw 15 in 0..31 with -4650..0 centi-dB gives -4650 + 15 * 4650 / 31 = -2400.
    centiDb = r.minCentiDb + (c->raw - r.min) * (r.maxCentiDb - r.minCentiDb) / (r.max - r.min);
    return true;
}

bool CDescribedMixer::Switch(std::string_view element, MixerDirection direction, bool& on) const
{
    std::lock_guard lock(m_lock);
    const Control* c = Find(element, direction);
    if (c == nullptr || !c->description.hasSwitch)
        return false;
    on = c->on;
    return true;
}

bool CDescribedMixer::SetSwitch(std::string_view element, MixerDirection direction, bool on)
{
    std::lock_guard lock(m_lock);
    Control* c = Find(element, direction);
    if (c == nullptr || !c->description.hasSwitch)
        return false;
    c->on = on;
    return true;
}

}  // namespace dw::audio

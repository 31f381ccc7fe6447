#pragma once

// A mixer held in memory and built from a description of a card's elements: names, which
// controls each has in each direction, raw ranges and a linear dB scale. It stands for the
// headset's card in the emulated headset and for a recorded description of it in tests.
// Thread-safe.

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/IMixerElements.h"

namespace dw::audio {

struct DescribedControl {
    bool hasVolume = false;
    MixerRange range;
    long initial = 0;
    bool hasSwitch = false;
    bool initiallyOn = true;
};

struct DescribedElement {
    std::string name;
    std::optional<DescribedControl> playback;
    std::optional<DescribedControl> capture;
};

class CDescribedMixer final : public IMixerElements {
public:
    explicit CDescribedMixer(std::span<const DescribedElement> elements);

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
    struct Control {
        DescribedControl description;
        long raw = 0;
        bool on = true;
    };
    struct Element {
        std::string name;
        std::optional<Control> playback;
        std::optional<Control> capture;
    };
    const Control* Find(std::string_view element, MixerDirection direction) const;
    Control* Find(std::string_view element, MixerDirection direction);

    mutable std::mutex m_lock;
    std::vector<Element> m_elements;
};

}  // namespace dw::audio

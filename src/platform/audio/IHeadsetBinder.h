#pragma once

// How the system layer reaches the headset as it is plugged in now: which card it is (nothing
// while it is not plugged in), and the parts that control that card. The layer asks for the card
// each time it builds its device lists and opens parts only when the card changed.

#include <memory>
#include <optional>

#include "platform/audio/AlsaCardFinder.h"
#include "platform/audio/IEqualiserChain.h"
#include "platform/audio/IMixerElements.h"

namespace dw::audio {

struct HeadsetParts {
    std::unique_ptr<IMixerElements> mixer;       // null: the card's mixer cannot be opened
    std::unique_ptr<IEqualiserChain> equaliser;  // null: no sound server to place it in
};

class IHeadsetBinder {
public:
    virtual ~IHeadsetBinder() = default;

    // The headset's card now; nothing when it is not plugged in.
    virtual std::optional<UsbCard> FindCard() const = 0;
    // The mixer of `card` and, when it opens, the equaliser in front of the card's playback.
    virtual HeadsetParts Open(const UsbCard& card) = 0;
};

}  // namespace dw::audio

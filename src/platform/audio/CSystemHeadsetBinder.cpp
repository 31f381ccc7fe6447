/*
 * Finds the headset's card by its USB id below the asound folder given at construction, then opens
 * the card's ALSA mixer and, only when that opens, the sound-server equaliser in front of the
 * card's sink.
 */
#include "platform/audio/CSystemHeadsetBinder.h"

#include "platform/DebugOutput.h"
#include "platform/audio/AudioBackendSelection.h"
#include "platform/audio/CAlsaMixer.h"
#include "platform/audio/CPipeWireEqualiser.h"

namespace dw::audio {

CSystemHeadsetBinder::CSystemHeadsetBinder(std::string asoundFolder)
    : m_asoundFolder(std::move(asoundFolder))
{}

std::optional<UsbCard> CSystemHeadsetBinder::FindCard() const
{
    return FindUsbCard(m_asoundFolder, kHeadsetUsbId);
}

HeadsetParts CSystemHeadsetBinder::Open(const UsbCard& card)
{
    HeadsetParts parts;
    parts.mixer = CAlsaMixer::Open(card.number);
    // Without a mixer no equaliser is tried, so both parts stay null and the failure is only
    // logged.
    if (!parts.mixer) {
        DebugOutput(L"audio: the headset's card " + std::to_wstring(card.number) +
                    L" has no mixer that can be opened");
        return parts;
    }
    // A null equaliser still leaves parts usable with the mixer alone.
    parts.equaliser = CPipeWireEqualiser::Create({}, HeadsetSinkName({}, card.number));
    return parts;
}

}  // namespace dw::audio

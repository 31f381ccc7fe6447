/*
 * Turns property reads and writes for the microphone and monitoring groups into calls on one mixer
 * element: the capture direction for the microphone and the playback direction for monitoring. The
 * element is chosen once, in the constructor; when none is found, every call answers
 * kNoSuchDevice. Reads format the mixer's raw and centi-dB values as two-decimal text and write it
 * into the caller's buffer only on success. Writes parse an integer or a float, convert it to a
 * raw step, and let the mixer store it.
 */
#include "platform/audio/CHeadsetMixerProperties.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/PropertyValues.h"

namespace dw::audio {

namespace {

// The mixer reports dB in hundredths.
constexpr double kCentiDbPerDb = 100.0;

std::string FindMicrophoneElement(const IMixerElements& mixer)
{
    const std::vector<std::string> names = mixer.ElementNames();
    // The first pass prefers "Mic", but only when it has a capture volume. The second pass takes
    // the first element with a capture volume, in the mixer's order.
    for (const std::string& name : names) {
        if (name == CHeadsetMixerProperties::kMicrophoneElement &&
            mixer.HasVolume(name, MixerDirection::Capture))
            return name;
    }
    for (const std::string& name : names) {
        if (mixer.HasVolume(name, MixerDirection::Capture))
            return name;
    }
    // An empty name marks a card without any capture volume.
    return {};
}

}  // namespace

CHeadsetMixerProperties::CHeadsetMixerProperties(IMixerElements& mixer)
    : m_mixer(mixer),
      m_element(FindMicrophoneElement(mixer))
{}

MixerDirection CHeadsetMixerProperties::DirectionOf(PropertyGroup group)
{
    return group == PropertyGroup::Monitoring ? MixerDirection::Playback : MixerDirection::Capture;
}

int CHeadsetMixerProperties::Read(PropertyGroup group, Quantity quantity,
                                  std::span<uint8_t> value) const
{
    if (m_element.empty())
        return kNoSuchDevice;
    const MixerDirection direction = DirectionOf(group);
    std::string answer;
    MixerRange range;
    switch (quantity) {
        case Quantity::Mute: {
            // A switch that is on lets sound through, so it reads as not muted: "0".
            bool on = true;
            if (!m_mixer.Switch(m_element, direction, on))
                return kNotAvailable;
            answer = on ? "0" : "1";
            break;
        }
        case Quantity::VolumeDb: {
            long centiDb = 0;
            if (!m_mixer.Decibels(m_element, direction, centiDb))
                return kNotAvailable;
            answer = FormatTwoDecimals(static_cast<double>(centiDb) / kCentiDbPerDb);
            break;
        }
        case Quantity::Scalar: {
            long raw = 0;
            if (!m_mixer.Range(m_element, direction, range) ||
                !m_mixer.Volume(m_element, direction, raw))
                return kNotAvailable;
            // Example: raw 15 in a range of 0..31 gives 15 / 31, about 0.48. A range holding a
            // single value answers 0.
            const double span = static_cast<double>(range.max - range.min);
            answer =
                FormatTwoDecimals(span > 0 ? static_cast<double>(raw - range.min) / span : 0.0);
            break;
        }
        case Quantity::MaxDb:
        case Quantity::MinDb:
        case Quantity::StepDb: {
            if (!m_mixer.Range(m_element, direction, range))
                return kNotAvailable;
            double db = 0;
            if (quantity == Quantity::MaxDb) {
                db = static_cast<double>(range.maxCentiDb) / kCentiDbPerDb;
            } else if (quantity == Quantity::MinDb) {
                db = static_cast<double>(range.minCentiDb) / kCentiDbPerDb;
            } else if (range.max > range.min) {
                db = static_cast<double>(range.maxCentiDb - range.minCentiDb) / kCentiDbPerDb /
                     static_cast<double>(range.max - range.min);
            }
            answer = FormatTwoDecimals(db);
            break;
        }
        default:
            return kNoSuchProperty;
    }
    PutAnswer(value, answer);
    return kOk;
}

int CHeadsetMixerProperties::Write(PropertyGroup group, Quantity quantity,
                                   std::span<const uint8_t> value)
{
    if (m_element.empty())
        return kNoSuchDevice;
    const MixerDirection direction = DirectionOf(group);
    MixerRange range;
    switch (quantity) {
        case Quantity::Mute: {
            const std::optional<int32_t> muted = GetInt32(value);
            if (!muted)
                return kFailed;
            // Any nonzero integer mutes, which turns the switch off.
            return m_mixer.SetSwitch(m_element, direction, *muted == 0) ? kOk : kNotAvailable;
        }
        case Quantity::Scalar: {
            const std::optional<float> scalar = GetFloat(value);
            // Non-finite input is refused first, because NaN would pass through std::clamp
            // unchanged.
            if (!scalar || !std::isfinite(*scalar) || !m_mixer.Range(m_element, direction, range))
                return kFailed;
            const double clamped = std::clamp(static_cast<double>(*scalar), 0.0, 1.0);
            // Rounds to the nearest step. For example, 0.5 over 0..31 is 15.5, which lround takes
            // to 16.
            const long raw =
                range.min + std::lround(clamped * static_cast<double>(range.max - range.min));
            return m_mixer.SetVolume(m_element, direction, raw) ? kOk : kNotAvailable;
        }
        case Quantity::VolumeDb: {
            const std::optional<float> db = GetFloat(value);
            if (!db || !std::isfinite(*db) || !m_mixer.Range(m_element, direction, range))
                return kFailed;
            // The dB value is clamped to the element's dB range, then mapped linearly back to a
            // raw step, the reverse of Decibels. For example, -10 dB in -4650..0 centi-dB over
            // 0..31 gives 3650 / 4650 * 31, about 24.3, so raw 24.
            const double centiDb = std::clamp(static_cast<double>(*db) * kCentiDbPerDb,
                                              static_cast<double>(range.minCentiDb),
                                              static_cast<double>(range.maxCentiDb));
            const double dbSpan = static_cast<double>(range.maxCentiDb - range.minCentiDb);
            // A zero dB span cannot be mapped, so the lowest raw step is set.
            const long raw =
                dbSpan > 0
                    ? range.min + std::lround((centiDb - static_cast<double>(range.minCentiDb)) /
                                              dbSpan * static_cast<double>(range.max - range.min))
                    : range.min;
            return m_mixer.SetVolume(m_element, direction, raw) ? kOk : kNotAvailable;
        }
        default:
            return kNoSuchProperty;  // the ranges are read only
    }
}

}  // namespace dw::audio

#pragma once

// What the shell asks of a device about its lights: the profile's effect, the previews' steps
// and light states, the host-drawn effects' input, and the lighting record.

#include <cstdint>
#include <map>
#include <span>

#include "model/AudioLightRecord.h"
#include "model/DeviceLightState.h"
#include "model/LightingRecord.h"

namespace dw {

class IDeviceLighting {
public:
    virtual ~IDeviceLighting() = default;

    // Takes the profile's lighting into the device; the base does nothing.
    virtual int ApplyLightingEffect() = 0;
    // One step of a lighting preview; each writes every light state.
    virtual void PreviewStepBreath() = 0;
    virtual void PreviewStepFourColour() = 0;
    virtual void PreviewStepStatic() = 0;
    virtual void PreviewStepCycle() = 0;
    virtual void PreviewStepBlinkCycle() = 0;
    virtual void PreviewStepBlinkFourColour() = 0;
    virtual void PreviewStepOff() = 0;
    // Pushes the light states to the visible light controls (nothing while lighting is off).
    virtual void PaintPreview() = 0;
    // Stores `colour` (PackLightColour) and `flag` as light `index`; ignored out of range.
    virtual void SetLightState(int index, uint32_t colour, uint8_t flag) = 0;
    // Light `index`, or all zero out of range.
    virtual LightState GetLightState(int index) const = 0;
    virtual void SetKeyIndexMap(const std::map<int, int>& map) = 0;
    // Lowers key `keyIndex`'s level by one fade step: mode 0 the kind-0 fade, mode 29 the
    // audio fade, any other mode the standard fade. An index outside the buffer is ignored.
    virtual void FadeKeyLevel(int keyIndex, int mode) = 0;
    // Sets the key level to full for each of the first kMarkedColumnCount columns that is
    // non-zero (same index).
    virtual void RaiseMarkedLevels() = 0;
    // Rotates the column array by one place: towards higher indices when `direction` is
    // non-zero (the last byte comes to the front), otherwise towards lower indices.
    virtual void RotateColumns(int direction) = 0;
    virtual void ClearEffectBuffers() = 0;
    virtual void SetLightingRecord(const LightingRecord& record) = 0;
    // Stores the record and shows it in the lighting panel's audio controls.
    virtual void SetAudioLightRecord(const AudioLightRecord& record) = 0;
    // Reads the record back from the lighting panel's audio controls, caches and returns it.
    virtual AudioLightRecord GetAudioLightRecord(bool takeColour) = 0;
    // Input of the host-rendered effects; the base ignores it.
    virtual void FeedAudioSpectrum(std::span<const int32_t> samples) = 0;
    virtual void FeedExternalColour(std::span<const int32_t> values) = 0;
    // The stored lighting record.
    virtual LightingRecord GetLightingRecord() const = 0;
    // Stores whether the host draws the lighting; the base sends nothing and returns 0.
    virtual int SetLightingEnabled(int enabled) = 0;
};

}  // namespace dw

/*
 * Maps each synchronised lighting type to a per-family effect index and back, using the kTypeModes
 * table. It also maps speed levels to step thresholds. CSyncLightingStepper::Step turns the shared
 * state into one LightState per call. Its counters persist between calls, so a single stepper must
 * be stepped repeatedly for breathing, blinking and wheel to animate.
 */
#include "shell/devices/SyncLighting.h"

#include "model/LightingTables.h"
#include "model/PreviewCounter.h"
#include "transport/DeviceKinds.h"

namespace dw {

namespace {

// Any family other than keyboard or mouse reads the shared mousepad-and-headset column, so callers
// check IsFamily first.
uint8_t ModeInColumn(const synclight::TypeModes& modes, int familyIndex)
{
    switch (familyIndex) {
        case family::kKeyboard:
            return modes.keyboard;
        case family::kMouse:
            return modes.mouse;
        default:
            return modes.mousepadAndHeadset;
    }
}

bool IsFamily(int familyIndex)
{
    return familyIndex >= 0 && familyIndex < family::kCount;
}

uint8_t LevelValue(uint8_t level)
{
    // Levels at or beyond kLevelCount are clamped to kMaxLevel before the table lookup.
    return lighting::kBrightnessValues[level < lighting::kLevelCount ? level : lighting::kMaxLevel];
}

LightState Colour(const lighting::Rgb& rgb, uint8_t brightness)
{
    return LightState{rgb.red, rgb.green, rgb.blue, brightness, 0};
}

}  // namespace

std::optional<int> SyncTypeOfEffect(int familyIndex, uint8_t effect)
{
    if (!IsFamily(familyIndex))
        return std::nullopt;
    // The first type whose column matches wins. For example, SyncTypeOfEffect(kMouse, 4) reaches
    // row {23, 4, 4} and returns 2 (blinking).
    for (int type = 0; type < synclight::kTypeCount; ++type) {
        if (ModeInColumn(synclight::kTypeModes[static_cast<size_t>(type)], familyIndex) == effect)
            return type;
    }
    return std::nullopt;
}

std::optional<uint8_t> SyncModeOf(int type, int familyIndex)
{
    if (type < 0 || type >= synclight::kTypeCount || !IsFamily(familyIndex))
        return std::nullopt;
    return ModeInColumn(synclight::kTypeModes[static_cast<size_t>(type)], familyIndex);
}

int SyncStepThreshold(int speedLevel)
{
    // An out-of-range level falls back to the first threshold, 8 tick changes, the slowest. Level
    // 3 gives 2.
    if (speedLevel < 0 || speedLevel >= static_cast<int>(synclight::kStepThresholds.size()))
        return synclight::kStepThresholds.front();
    return synclight::kStepThresholds[static_cast<size_t>(speedLevel)];
}

LightState CSyncLightingStepper::Step(const SyncLightingState& state, uint64_t nowMs)
{
    using namespace synclight;
    const uint8_t value = LevelValue(state.brightness);
    const lighting::Rgb stored{state.red, state.green, state.blue};
    switch (state.type) {
        case kTypeBreathing: {
            // A non-zero direction is passed as the last argument to StepWithin, together with the
            // range kBreathLength and step 1.
            m_breath = StepWithin(m_breath, kBreathLength, 1, state.direction != 0);
            lighting::Rgb colour = stored;
            if (state.multiColour != 0) {
                // In multi-colour mode the hue moves by 16 only while the breath counter is below
                // 2, not on every step.
                if (m_breath < kBreathHueWindow)
                    m_hue = StepWithin(m_hue, kHueCycle, kBreathHueStep, true);
                colour = lighting::kHueWheel[static_cast<size_t>(m_hue)];
            }
            const unsigned level = lighting::kBreathCurve[static_cast<size_t>(m_breath)];
            // The curve value scales the level's brightness. For example, a curve value of 128 at
            // a brightness value of 200 gives 128*200/256 = 100.
            return Colour(colour, static_cast<uint8_t>(level * value / 256));
        }
        case kTypeStatic:
            return Colour(stored, value);
        case kTypeBlinking: {
            const uint8_t speed =
                state.speed < lighting::kLevelCount ? state.speed : lighting::kMaxLevel;
            const uint64_t interval =
                uint64_t{lighting::kBlinkIntervals[speed]} * lighting::kBlinkUnitMs;
            // m_lastToggle starts at 0, so the first call at or after one interval of clock time
            // toggles the light on.
            if (nowMs - m_lastToggle >= interval) {
                m_blinkOn = !m_blinkOn;
                m_lastToggle = nowMs;
                m_blinkHue += kBlinkHueStep;
                // A hue that reaches 192 or more resets to 0 rather than wrapping: 182 + 14 = 196
                // becomes 0, not 4.
                if (m_blinkHue >= kHueCycle)
                    m_blinkHue = 0;
            }
            if (!m_blinkOn)
                return LightState{};
            return Colour(state.multiColour != 0
                              ? lighting::kHueWheel[static_cast<size_t>(m_blinkHue)]
                              : stored,
                          value);
        }
        case kTypeWheel:
            m_wheelHue = StepWithin(m_wheelHue, kHueCycle, 1, true);
            return Colour(lighting::kHueWheel[static_cast<size_t>(m_wheelHue)], value);
        case kTypeOff:
        default:
            // The off type, and any type not listed, gives the default LightState.
            return LightState{};
    }
}

}  // namespace dw

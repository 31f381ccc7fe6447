/*
 * Holds the preview's light states, lighting record, counters, clock and record listener under
 * m_lightLock, and the per-key levels and marked columns under m_effectLock. Each Step method
 * takes the light lock, advances the counters from the record, and fills every light with one
 * colour and brightness. RunStep takes both locks and hands a caller's step a Work built from all
 * of that state. Lights are written through SetLightState or the steps and read back as copies, so
 * readers never hold a lock after returning.
 */
#include "device/CLightPreview.h"

#include <algorithm>
#include <chrono>

#include "model/LightingTables.h"
#include "model/PreviewCounter.h"

namespace dw {
namespace {

// Counter ranges of the previews.
constexpr unsigned kBreathSteps = lighting::kBreathCurve.size();  // 128
constexpr unsigned kHueSteps = lighting::kHueCycle;               // 192
// One constant with two uses: the hue index added after each full breath, and the hue index added
// on each blink toggle.
constexpr unsigned kColourAdvance = 16;  // colour per breath, step per blink
constexpr unsigned kFourColourCount = lighting::kFourColours.size();

// A curve level applied to a brightness value: the high byte of their product.
uint8_t ScaleLevel(uint8_t level, uint8_t value)
{
    // Example: level 128 and value 200 give 25600 / 256 = 100. The product is at most 255 * 255,
    // so the quotient always fits a byte.
    return static_cast<uint8_t>(unsigned{level} * value / 256);
}

uint64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

void CLightPreview::SetClock(Clock clock)
{
    std::lock_guard lock(m_lightLock);
    m_clock = std::move(clock);
}

uint64_t CLightPreview::NowLocked() const
{
    // Once a clock is set, it replaces the steady clock. Blink timing then follows it.
    return m_clock ? m_clock() : SteadyMilliseconds();
}

uint64_t CLightPreview::Now() const
{
    std::lock_guard lock(m_lightLock);
    // Code that already holds m_lightLock, such as BlinkDueLocked, calls NowLocked instead of
    // this.
    return NowLocked();
}

void CLightPreview::RunStep(const std::function<void(Work&)>& step)
{
    // The effect buffers' lock first, as every caller that takes both does.
    std::scoped_lock lock(m_effectLock, m_lightLock);
    // The step runs inside both locks. No other method of the preview can change the lights,
    // counters or buffers while it runs.
    Work work{m_lightingRecord, m_counters, m_lightStates, m_keyLevels, m_columns};
    step(work);
}

void CLightPreview::SetRecordListener(std::function<void()> listener)
{
    std::lock_guard lock(m_lightLock);
    m_recordListener = std::move(listener);
}

// ---- lights -----------------------------------------------------------------------------------

void CLightPreview::SetLightCount(size_t count)
{
    std::lock_guard lock(m_lightLock);
    // assign replaces every entry, so any call resets all states and extras to their defaults,
    // even when the count is unchanged.
    m_lightStates.assign(count, LightState{});
    m_lightExtras.assign(count, LightExtra{});
}

size_t CLightPreview::LightCount() const
{
    std::lock_guard lock(m_lightLock);
    return m_lightStates.size();
}

void CLightPreview::SetLightState(int index, uint32_t colour, uint8_t flag)
{
    std::lock_guard lock(m_lightLock);
    // Negative and too-large indexes are ignored silently.
    if (index < 0 || static_cast<size_t>(index) >= m_lightStates.size())
        return;
    m_lightStates[static_cast<size_t>(index)] = UnpackLightColour(colour, flag);
}

LightState CLightPreview::GetLightState(int index) const
{
    std::lock_guard lock(m_lightLock);
    // An out-of-range index reads as a default LightState.
    if (index < 0 || static_cast<size_t>(index) >= m_lightStates.size())
        return {};
    return m_lightStates[static_cast<size_t>(index)];
}

std::vector<LightState> CLightPreview::LightStates() const
{
    std::lock_guard lock(m_lightLock);
    return m_lightStates;
}

std::vector<LightExtra> CLightPreview::LightExtras() const
{
    std::lock_guard lock(m_lightLock);
    return m_lightExtras;
}

void CLightPreview::SetLightExtra(size_t index, const LightExtra& extra)
{
    std::lock_guard lock(m_lightLock);
    if (index < m_lightExtras.size())
        m_lightExtras[index] = extra;
}

void CLightPreview::SetLightingRecord(const LightingRecord& record)
{
    std::function<void()> listener;
    {
        std::lock_guard lock(m_lightLock);
        m_lightingRecord = record;
        // The listener is copied under the lock and called after the lock is released. It can
        // therefore call back into the preview, for example GetLightingRecord, without a nested
        // lock.
        listener = m_recordListener;
    }
    if (listener)
        listener();
}

LightingRecord CLightPreview::GetLightingRecord() const
{
    std::lock_guard lock(m_lightLock);
    return m_lightingRecord;
}

CLightPreview::Counters CLightPreview::GetCounters() const
{
    std::lock_guard lock(m_lightLock);
    return m_counters;
}

void CLightPreview::SetCounters(const Counters& counters)
{
    std::lock_guard lock(m_lightLock);
    m_counters = counters;
}

void CLightPreview::FillLightsLocked(uint8_t red, uint8_t green, uint8_t blue, uint8_t brightness)
{
    for (LightState& light : m_lightStates) {
        light.red = red;
        light.green = green;
        light.blue = blue;
        light.brightness = brightness;
    }
}

// ---- preview steps ----------------------------------------------------------------------------

void CLightPreview::StepBreath()
{
    std::lock_guard lock(m_lightLock);
    const LightingRecord& record = m_lightingRecord;
    m_counters.step =
        static_cast<uint8_t>(StepWithin(m_counters.step, kBreathSteps, 1, record.Fx != 0));
    // The colour moves on only when the step counter is back at 0. The check is "> kHueSteps", so
    // 176 goes to 192, and 192 goes to 0 because 208 > 192.
    if (m_counters.step == 0) {
        const unsigned next = unsigned{m_counters.colour} + kColourAdvance;
        m_counters.colour = static_cast<uint8_t>(next > kHueSteps ? 0 : next);
    }
    // MultiColor cycles the hue table; otherwise the record's own RGB is used.
    const lighting::Rgb colour = record.MultiColor != 0
                                     ? lighting::HueColour(m_counters.colour)
                                     : lighting::Rgb{record.Red, record.Green, record.Blue};
    // The breath curve gives the shape, and the record's brightness value scales it through
    // ScaleLevel.
    const uint8_t level =
        ScaleLevel(lighting::BreathCurve(m_counters.step), lighting::BrightnessValue(record.Light));
    FillLightsLocked(colour.red, colour.green, colour.blue, level);
}

void CLightPreview::StepFourColour()
{
    std::lock_guard lock(m_lightLock);
    const LightingRecord& record = m_lightingRecord;
    m_counters.step =
        static_cast<uint8_t>(StepWithin(m_counters.step, kBreathSteps, 1, record.Fx != 0));
    if (m_counters.step == 0)
        m_counters.colour = static_cast<uint8_t>((m_counters.colour + 1u) % kFourColourCount);
    const lighting::Rgb colour = lighting::FourColour(m_counters.colour);
    const uint8_t level =
        ScaleLevel(lighting::BreathCurve(m_counters.step), lighting::BrightnessValue(record.Light));
    FillLightsLocked(colour.red, colour.green, colour.blue, level);
}

void CLightPreview::StepStatic()
{
    std::lock_guard lock(m_lightLock);
    const LightingRecord& record = m_lightingRecord;
    FillLightsLocked(record.Red, record.Green, record.Blue,
                     lighting::BrightnessValue(record.Light));
}

void CLightPreview::StepCycle()
{
    std::lock_guard lock(m_lightLock);
    const LightingRecord& record = m_lightingRecord;
    m_counters.step =
        static_cast<uint8_t>(StepWithin(m_counters.step, kHueSteps, 1, record.Fx != 0));
    // Unlike StepBreath, the step counter itself is the hue index, and brightness stays constant.
    const lighting::Rgb colour = lighting::HueColour(m_counters.step);
    FillLightsLocked(colour.red, colour.green, colour.blue,
                     lighting::BrightnessValue(record.Light));
}

bool CLightPreview::BlinkDueLocked()
{
    const uint64_t now = NowLocked();
    // The interval is the speed's blink interval multiplied by kBlinkUnitMs. Because the
    // subtraction is unsigned, a now earlier than lastToggle gives a huge difference and toggles
    // at once.
    const uint64_t interval =
        uint64_t{lighting::BlinkInterval(m_lightingRecord.Speed)} * lighting::kBlinkUnitMs;
    if (now - m_counters.lastToggle < interval)
        return false;
    // Every due call flips the blink phase and restarts the interval from now.
    m_counters.blink = m_counters.blink != 0 ? 0 : 1;
    m_counters.lastToggle = now;
    return true;
}

void CLightPreview::StepBlinkCycle()
{
    std::lock_guard lock(m_lightLock);
    const LightingRecord& record = m_lightingRecord;
    // The hue moves on at every toggle, in the dark phase too. Here ">=" makes 176 + 16 = 192 wrap
    // to 0, so only 0 to 176 are shown.
    if (BlinkDueLocked()) {
        const unsigned next = unsigned{m_counters.step} + kColourAdvance;
        m_counters.step = static_cast<uint8_t>(next >= kHueSteps ? 0 : next);
    }
    // Blink 0 is the dark phase: every light is set to black at zero brightness.
    if (m_counters.blink == 0) {
        FillLightsLocked(0, 0, 0, 0);
        return;
    }
    const lighting::Rgb colour = record.MultiColor != 0
                                     ? lighting::HueColour(m_counters.step)
                                     : lighting::Rgb{record.Red, record.Green, record.Blue};
    FillLightsLocked(colour.red, colour.green, colour.blue,
                     lighting::BrightnessValue(record.Light));
}

void CLightPreview::StepBlinkFourColour()
{
    std::lock_guard lock(m_lightLock);
    const LightingRecord& record = m_lightingRecord;
    // Advances on every toggle, so the lit phases do not show consecutive table entries.
    if (BlinkDueLocked())
        m_counters.step = static_cast<uint8_t>((m_counters.step + 1u) % kFourColourCount);
    if (m_counters.blink == 0) {
        FillLightsLocked(0, 0, 0, 0);
        return;
    }
    const lighting::Rgb colour = lighting::FourColour(m_counters.step);
    FillLightsLocked(colour.red, colour.green, colour.blue,
                     lighting::BrightnessValue(record.Light));
}

void CLightPreview::StepOff()
{
    std::lock_guard lock(m_lightLock);
    FillLightsLocked(0, 0, 0, 0);
}

// ---- effect buffers -----------------------------------------------------------------------------

void CLightPreview::FadeKeyLevel(int keyIndex, int mode)
{
    // Range check before locking. A negative mode selects the standard fade; any other mode is
    // mapped by FadeKindForMode.
    if (keyIndex < 0 || static_cast<size_t>(keyIndex) >= kPerKeyLevelCount)
        return;
    const lighting::FadeKind kind = mode < 0
                                        ? lighting::FadeKind::kStandard
                                        : lighting::FadeKindForMode(static_cast<unsigned>(mode));
    std::lock_guard lock(m_effectLock);
    uint8_t& level = m_keyLevels[static_cast<size_t>(keyIndex)];
    level = lighting::FadeStep(level, kind);
}

void CLightPreview::RaiseMarkedLevels()
{
    std::lock_guard lock(m_effectLock);
    // Only the first kMarkedColumnCount columns are checked. A non-zero column i sets key level i
    // to full.
    for (size_t i = 0; i < kMarkedColumnCount; ++i) {
        if (m_columns[i] != 0)
            m_keyLevels[i] = kFullLevel;
    }
}

void CLightPreview::RotateColumns(int direction)
{
    std::lock_guard lock(m_effectLock);
    // A non-zero direction shifts every column one place up, with the last moving to the front:
    // a,b,c becomes c,a,b. Zero shifts them down: a,b,c becomes b,c,a.
    if (direction != 0)
        std::rotate(m_columns.rbegin(), m_columns.rbegin() + 1, m_columns.rend());
    else
        std::rotate(m_columns.begin(), m_columns.begin() + 1, m_columns.end());
}

void CLightPreview::ClearEffectBuffers()
{
    std::lock_guard lock(m_effectLock);
    // Both buffers are cleared under one lock, so no reader sees one cleared without the other.
    m_keyLevels.fill(0);
    m_columns.fill(0);
}

std::array<uint8_t, CLightPreview::kPerKeyLevelCount> CLightPreview::KeyLevels() const
{
    std::lock_guard lock(m_effectLock);
    // Returns a copy taken under the lock.
    return m_keyLevels;
}

std::array<uint8_t, CLightPreview::kColumnCount> CLightPreview::Columns() const
{
    std::lock_guard lock(m_effectLock);
    return m_columns;
}

void CLightPreview::SetKeyLevel(size_t index, uint8_t level)
{
    std::lock_guard lock(m_effectLock);
    // Out-of-range indexes are ignored, as in SetColumn and SetLightExtra.
    if (index < m_keyLevels.size())
        m_keyLevels[index] = level;
}

void CLightPreview::SetColumn(size_t index, uint8_t value)
{
    std::lock_guard lock(m_effectLock);
    if (index < m_columns.size())
        m_columns[index] = value;
}

}  // namespace dw

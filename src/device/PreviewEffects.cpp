#include "device/PreviewEffects.h"

#include <algorithm>

#include "model/LightingTables.h"
#include "model/PreviewCounter.h"
#include "mouse/KeyPressGlow.h"

namespace dw::preview {
namespace {

constexpr unsigned kHueSteps = lighting::kHueCycle;           // 192
constexpr unsigned kWaveSteps = lighting::kWaveCurve.size();  // 96
constexpr unsigned kGroupSpacing = 7;
constexpr unsigned kHeadsetHueSpacing = 16;
constexpr unsigned kHeadsetWaveSpacing = 10;
constexpr unsigned kHeadsetWaveStep = 3;
constexpr unsigned kRunningHueAdvance = 12;
constexpr uint8_t kMark = 1;

uint8_t Scale(uint8_t value, uint8_t level)
{
    return static_cast<uint8_t>(unsigned{value} * level / 256);
}

lighting::Rgb RecordColour(const LightingRecord& record)
{
    return {record.Red, record.Green, record.Blue};
}

void Show(LightState& light, lighting::Rgb colour, uint8_t brightness)
{
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    light.brightness = brightness;
}

bool Upwards(const LightingRecord& record)
{
    return record.Fx != 0;
}

// A wave over `units` units. With MultiColor P moves by 1 within the hue cycle and unit u shows
// hue (P + 1 + hueSpacing x u); without it P moves by `waveStep` within the wave curve and unit
// u shows the record's colour at wave position (P + offset + waveSpacing x u).
template <class ShowUnit>
void Wave(CLightPreview::Work& w, size_t units, unsigned offset, unsigned hueSpacing,
          unsigned waveSpacing, unsigned waveStep, ShowUnit&& showUnit)
{
    const LightingRecord& r = w.record;
    const uint8_t value = lighting::BrightnessValue(r.Light);
    uint8_t& p = w.counters.step;
    if (r.MultiColor != 0) {
        p = static_cast<uint8_t>(StepWithin(p, kHueSteps, 1, Upwards(r)));
        for (size_t u = 0; u < units; ++u) {
            const auto hue = static_cast<uint8_t>((p + 1u + hueSpacing * u) % kHueSteps);
            showUnit(u, lighting::HueColour(hue), value);
        }
        return;
    }
    p = static_cast<uint8_t>(StepWithin(p, kWaveSteps, waveStep, Upwards(r)));
    for (size_t u = 0; u < units; ++u) {
        const uint8_t level = lighting::WaveCurve((p + offset + waveSpacing * u) % kWaveSteps);
        showUnit(u, RecordColour(r), Scale(value, level));
    }
}

void ShowGroup(std::span<LightState> lights, size_t group, lighting::Rgb colour, uint8_t brightness)
{
    for (uint8_t light : kMouseGroups[group]) {
        if (light != kNoLight && light < lights.size())
            Show(lights[light], colour, brightness);
    }
}

// The lights of running-light unit u: a mouse group, a single light or a pair of lights.
enum class Units : uint8_t { MouseGroups, Singles, Pairs };

size_t UnitCount(Units units, size_t lightCount)
{
    switch (units) {
        case Units::MouseGroups:
            return kMouseGroupCount;
        case Units::Pairs:
            return (lightCount + 1) / 2;
        case Units::Singles:
            break;
    }
    return lightCount;
}

// The first light of unit u, or kNoLight when the page has none there.
size_t FirstLight(Units units, size_t u, size_t lightCount)
{
    size_t first = u;
    if (units == Units::MouseGroups)
        first = kMouseGroups[u][0];
    else if (units == Units::Pairs)
        first = 2 * u;
    return first < lightCount ? first : kNoLight;
}

void ShowUnit(std::span<LightState> lights, Units units, size_t u, lighting::Rgb colour,
              uint8_t brightness)
{
    switch (units) {
        case Units::MouseGroups:
            ShowGroup(lights, u, colour, brightness);
            return;
        case Units::Pairs:
            for (size_t light = 2 * u; light < std::min(2 * u + 2, lights.size()); ++light)
                Show(lights[light], colour, brightness);
            return;
        case Units::Singles:
            if (u < lights.size())
                Show(lights[u], colour, brightness);
            return;
    }
}

// Rotates the first `count` columns by one place, towards higher indices when `upwards`.
void RotateFirst(std::array<uint8_t, CLightPreview::kColumnCount>& columns, size_t count,
                 bool upwards)
{
    const auto begin = columns.begin();
    const auto end = columns.begin() + static_cast<std::ptrdiff_t>(count);
    if (upwards)
        std::rotate(begin, end - 1, end);
    else
        std::rotate(begin, begin + 1, end);
}

// Fades each unit by one step and shows it. With MultiColor P moves on by 12 per unit and
// gives the hue, except while the unit where a run starts is lit: then each unit keeps the
// colour its first light has, so a run keeps its colours while it passes.
void FadeAndShow(CLightPreview::Work& w, Units units, size_t unitCount, size_t startUnit,
                 uint8_t entry)
{
    const LightingRecord& r = w.record;
    const uint8_t value = lighting::BrightnessValue(r.Light);
    const lighting::FadeKind fade = lighting::FadeKindForMode(entry);
    for (size_t u = 0; u < unitCount && u < w.levels.size(); ++u) {
        w.levels[u] = lighting::FadeStep(w.levels[u], fade);
        lighting::Rgb colour = RecordColour(r);
        if (r.MultiColor != 0) {
            uint8_t& p = w.counters.step;
            p = static_cast<uint8_t>(p + kRunningHueAdvance);
            const auto hue = static_cast<uint8_t>(p >= kHueSteps ? p - kHueSteps : p);
            colour = lighting::HueColour(hue);
            if (w.levels[startUnit] != 0) {
                const size_t first = FirstLight(units, u, w.lights.size());
                if (first == kNoLight)
                    continue;
                const LightState& now = w.lights[first];
                colour = {now.red, now.green, now.blue};
            }
        }
        ShowUnit(w.lights, units, u, colour, Scale(value, w.levels[u]));
    }
}

}  // namespace

void StepGroupWave(CLightPreview::Work& work)
{
    Wave(work, kMouseGroupCount, 1, kGroupSpacing, kGroupSpacing, 1,
         [&](size_t g, lighting::Rgb colour, uint8_t brightness) {
             ShowGroup(work.lights, g, colour, brightness);
         });
}

void StepPadWave(CLightPreview::Work& work)
{
    Wave(work, work.lights.size(), 1, kGroupSpacing, kGroupSpacing, 1,
         [&](size_t i, lighting::Rgb colour, uint8_t brightness) {
             Show(work.lights[i], colour, brightness);
         });
}

void StepHeadsetWave(CLightPreview::Work& work)
{
    // The headset's single-colour wave moves by 3 and starts at P itself.
    Wave(work, work.lights.size(), 0, kHeadsetHueSpacing, kHeadsetWaveSpacing, kHeadsetWaveStep,
         [&](size_t i, lighting::Rgb colour, uint8_t brightness) {
             Show(work.lights[i], colour, brightness);
         });
}

void StartRunningLight(CLightPreview::Work& work)
{
    work.levels.fill(0);
    work.columns.fill(0);
    work.columns[0] = kMark;
}

void StepRunningGroups(CLightPreview::Work& work, uint8_t entry)
{
    const bool up = Upwards(work.record);
    work.counters.step = static_cast<uint8_t>(StepWithin(work.counters.step, kHueSteps, 1, up));
    for (size_t i = 0; i < CLightPreview::kMarkedColumnCount; ++i) {
        if (work.columns[i] != 0)
            work.levels[i] = CLightPreview::kFullLevel;
    }
    RotateFirst(work.columns, work.columns.size(), up);
    FadeAndShow(work, Units::MouseGroups, kMouseGroupCount, up ? 0 : kMouseGroupCount - 1, entry);
}

void StepRunningLights(CLightPreview::Work& work, uint8_t entry, bool pairs)
{
    const bool up = Upwards(work.record);
    const Units units = pairs ? Units::Pairs : Units::Singles;
    const size_t unitCount = std::min(UnitCount(units, work.lights.size()), work.columns.size());
    const size_t rotated = pairs ? kPairColumns : work.columns.size();
    work.counters.step = static_cast<uint8_t>(StepWithin(work.counters.step, kHueSteps, 1, up));
    // Q counts the steps; the marks move on every second one.
    work.counters.colour = static_cast<uint8_t>(work.counters.colour == 0 ? 1 : 0);
    if (work.counters.colour == 0) {
        for (size_t u = 0; u < unitCount; ++u) {
            if (work.columns[u] != 0)
                work.levels[u] = CLightPreview::kFullLevel;
        }
        RotateFirst(work.columns, rotated, up);
    }
    if (unitCount == 0)
        return;
    const size_t startUnit = up ? 0 : std::min(unitCount, rotated) - 1;
    FadeAndShow(work, units, unitCount, startUnit, entry);
}

void StepGlow(CLightPreview::Work& work, KeyPressGlow& glow)
{
    const LightingRecord& r = work.record;
    const uint8_t value = lighting::BrightnessValue(r.Light);
    glow.Step();
    for (size_t i = 0; i < work.lights.size(); ++i) {
        const lighting::Rgb colour =
            r.MultiColor != 0 ? lighting::HueColour(glow.Hue(i)) : RecordColour(r);
        Show(work.lights[i], colour, Scale(value, glow.Level(i)));
    }
}

}  // namespace dw::preview

// Effect 29: the keys react to the band levels of the sound being played, in one of seven audio
// styles (AudioMode). Bars light from their base; keys that are not lit fade from the bar's tip
// inwards, so bars shrink from their tips.

#include <algorithm>
#include <array>
#include <numeric>

#include "keyboard/LightingRenderHelpers.h"
#include "keyboard/RippleMaps.h"

namespace dw::lighting {
namespace {

constexpr int32_t kQuietScale = 600;
constexpr int32_t kLevelScale = 2000;
constexpr int32_t kLoudQuietness = 500;
// A key that is not lit shows the foreground above this level, the background at or below it.
constexpr uint8_t kShowLevel = 9;
constexpr uint8_t kDarkLevel = 10;
constexpr uint8_t kDotDarkLevel = 5;

// How a style's bar is coloured.
struct AudioColours {
    Rgb foreground;
    Rgb background;
    bool hues = false;  // 7ColorFlags: the style's hue instead of the foreground
    uint8_t value = 0;  // V
};

AudioColours ColoursOf(const RenderContext& x)
{
    const AudioLightRecord& a = x.audio;
    return {{a.ForegroundRed(), a.ForegroundGreen(), a.ForegroundBlue()},
            {a.BackgroundRed(), a.BackgroundGreen(), a.BackgroundBlue()},
            a.SevenColourFlags() != 0,
            ValueOf(x)};
}

// The quietness of a band level; `clampLoud` turns a negative value into 500. Levels come from
// another program, so the arithmetic of the bars is 64-bit: any 32-bit level gives a bar.
int64_t Quietness(int64_t level, bool clampLoud)
{
    const int64_t q = kQuietScale - level * kQuietScale / kLevelScale;
    return clampLoud && q < 0 ? kLoudQuietness : q;
}

// A lit key: full level, foreground (or hue `hue`) at that level.
void LightBarKey(EngineState& s, const AudioColours& c, size_t key, uint8_t hue)
{
    s.level[key] = kFullLevel;
    s.hue[key] = hue;
    WriteKey(s, key, c.hues ? HueColour(hue) : c.foreground, Scale(c.value, kFullLevel));
}

// A key that is not lit: the foreground (or its hue) at its level while that is above 9,
// otherwise the background at V.
void ShowUnlitKey(EngineState& s, const AudioColours& c, size_t key)
{
    if (s.level[key] > kShowLevel)
        WriteKey(s, key, c.hues ? HueColour(s.hue[key]) : c.foreground,
                 Scale(c.value, s.level[key]));
    else
        WriteKey(s, key, c.background, c.value);
}

bool Dark(const EngineState& s, uint8_t key, uint8_t below)
{
    return key == kNoKey || s.level[key] < below;
}

// A key that is not lit fades when its neighbour towards the tip is dark, or always.
void FadeUnlitKey(EngineState& s, const AudioColours& c, size_t key, bool fade, FadeKind kind)
{
    if (fade)
        s.level[key] = FadeStep(s.level[key], kind);
    ShowUnlitKey(s, c, key);
}

std::array<int32_t, kBandCount> TakeBands(EngineState& s)
{
    const std::array<int32_t, kBandCount> bands = s.bands;
    s.bands.fill(0);
    return bands;
}

// Bands grouped by `sizes` consecutive levels each, every group = its sum / 3.
template <size_t N>
std::array<int64_t, N> GroupBands(const std::array<int32_t, kBandCount>& bands,
                                  const std::array<int, N>& sizes)
{
    std::array<int64_t, N> grouped{};
    size_t at = 0;
    for (size_t g = 0; g < N; ++g) {
        int64_t sum = 0;
        for (int i = 0; i < sizes[g]; ++i)
            sum += bands[at++];
        grouped[g] = sum / 3;
    }
    return grouped;
}

void StepP(EngineState& s)
{
    s.P = static_cast<uint8_t>((s.P + 1u) % kHueCycle);
}

// 0: a bar per column, growing upwards from the bottom row.
void StyleColumns(EngineState& s, const AudioColours& c, const std::array<int32_t, kBandCount>& L)
{
    for (size_t col = 0; col < kColumns; ++col) {
        const int64_t h = (Quietness(L[col], false) + 100) * 6 / kQuietScale;
        const uint8_t hue = AdvanceHue(s.P, 10 * (col + 1));
        for (size_t r = 0; r < kRows; ++r) {
            const uint8_t key = GridKeyAt(static_cast<int>(col), static_cast<int>(r));
            if (key == kNoKey)
                continue;
            if (static_cast<int64_t>(r) >= h) {
                LightBarKey(s, c, key, hue);
                continue;
            }
            const bool fade =
                r == 0 ||
                Dark(s, GridKeyAt(static_cast<int>(col), static_cast<int>(r) - 1), kDarkLevel);
            FadeUnlitKey(s, c, key, fade, FadeKind::kAudio);
        }
    }
}

// 1: two bars per row from the middle, the left one growing leftwards from column 8.
void StyleRowsFromMiddle(EngineState& s, const AudioColours& c,
                         const std::array<int32_t, kBandCount>& L)
{
    s.Q = static_cast<uint8_t>((s.Q + 1u) % kBandCount);
    constexpr int kLeftEnd = 8;
    for (size_t r = 0; r < kRows; ++r) {
        const int32_t a = L[(s.Q + 3 * (r + 1)) % kBandCount];
        const int32_t b = L[2 * r + 1];
        const int64_t ha = (Quietness(a, true) + 100) * 12 / kQuietScale;
        const int64_t hb = (Quietness(b, true) + 100) * 12 / kQuietScale;
        for (int col = 0; col < static_cast<int>(kColumns); ++col) {
            const uint8_t key = GridKeyAt(col, static_cast<int>(r));
            if (key == kNoKey)
                continue;
            const uint8_t hue = AdvanceHue(s.P, 7 * (col + 1));
            const bool lit = col <= kLeftEnd ? col >= ha : col <= 21 - hb;
            if (lit && col != 0 && col < 21) {
                LightBarKey(s, c, key, hue);
                continue;
            }
            const bool always = col == 0 || col >= 21;
            const uint8_t tip = col <= kLeftEnd ? GridKeyAt(col - 1, static_cast<int>(r))
                                                : GridKeyAt(col + 1, static_cast<int>(r));
            FadeUnlitKey(s, c, key, always || Dark(s, tip, kDarkLevel), FadeKind::kAudio);
        }
    }
    StepP(s);
}

// 2: a beat marks key 51 (in the audio input); the ripple spreads and every key's hue moves on.
void StyleBeatRipple(EngineState& s, const AudioColours& c)
{
    LightCoveredKeys(s, true);
    DiamondSpread(s.ripple);
    for (size_t key = 0; key < kGridKeyCount; ++key) {
        s.level[key] = FadeStep(s.level[key], FadeKind::kAudio);
        s.hue[key] = AdvanceHue(s.hue[key], 9);
        ShowUnlitKey(s, c, key);
    }
}

// 3: rings around key 51, more of them the louder the sound, always in hues.
void StyleRings(EngineState& s, const AudioColours& colours,
                const std::array<int32_t, kBandCount>& L)
{
    int64_t sum = 0;
    for (int32_t level : L)
        sum += Quietness(level, true);
    const int32_t m =
        static_cast<int32_t>(sum / static_cast<int64_t>(kBandCount)) * 20 / kQuietScale;
    const unsigned step = static_cast<unsigned>(std::clamp<int32_t>(m, 0, kHueCycle));
    if (step > 0)
        s.P = static_cast<uint8_t>(StepWithin(s.P, kHueCycle, step, true));
    AudioColours c = colours;
    c.hues = true;
    for (size_t ring = 0; ring < kRingCount; ++ring) {
        const bool lit = static_cast<int32_t>(ring) < 20 - m;
        const uint8_t hue = AdvanceHue(s.P, 9 * (ring + 1));
        ForRingKeys(ring, [&](size_t key) {
            if (lit)
                LightBarKey(s, c, key, hue);
            else
                FadeUnlitKey(s, c, key, true, FadeKind::kKind0);
        });
    }
}

// 4: one new dot at a time per column, falling as in style 0.
void StyleColumnDots(EngineState& s, const AudioColours& c,
                     const std::array<int32_t, kBandCount>& L)
{
    for (size_t col = 0; col < kColumns; ++col) {
        const int64_t h =
            (Quietness(L[(s.Q + col + 1) % kBandCount], false) + 100) * 6 / kQuietScale;
        const uint8_t bottom = GridKeyAt(static_cast<int>(col), static_cast<int>(kRows) - 1);
        if (Dark(s, bottom, kDarkLevel))
            s.columnFlags[col] = 0;
        for (size_t r = 0; r < kRows; ++r) {
            const uint8_t key = GridKeyAt(static_cast<int>(col), static_cast<int>(r));
            if (key == kNoKey)
                continue;
            const uint8_t hue = c.hues ? s.hue[key] : 0;
            if (static_cast<int64_t>(r) >= h && s.columnFlags[col] == 0) {
                LightBarKey(s, c, key, hue);
                s.columnFlags[col] = 1;
                continue;
            }
            const bool fade =
                r == 0 ||
                Dark(s, GridKeyAt(static_cast<int>(col), static_cast<int>(r) - 1), kDotDarkLevel);
            FadeUnlitKey(s, c, key, fade, FadeKind::kAudio);
        }
    }
    StepP(s);
}

// 5: a bar per row growing rightwards from the left edge.
void StyleRowsFromLeft(EngineState& s, const AudioColours& c,
                       const std::array<int32_t, kBandCount>& L)
{
    const auto bands = GroupBands(L, std::array<int, 6>{2, 3, 3, 4, 5, 7});
    for (size_t r = 0; r < kRows; ++r) {
        const int64_t q = Quietness(bands[5 - r], true);
        const int64_t h = 23 - (q * 23 + 2300) / kQuietScale;
        for (int col = 0; col < static_cast<int>(kColumns); ++col) {
            const uint8_t key = GridKeyAt(col, static_cast<int>(r));
            if (key == kNoKey)
                continue;
            const bool always = col >= 21;
            if (col <= h && !always) {
                LightBarKey(s, c, key, AdvanceHue(s.P, 3 * (col + 1)));
                continue;
            }
            FadeUnlitKey(s, c, key,
                         always || Dark(s, GridKeyAt(col + 1, static_cast<int>(r)), kDarkLevel),
                         FadeKind::kAudio);
        }
    }
    StepP(s);
}

// 6: a bar per row, odd rows from the left, even rows from the right.
void StyleAlternatingRows(EngineState& s, const AudioColours& c,
                          const std::array<int32_t, kBandCount>& L)
{
    const auto bands = GroupBands(L, std::array<int, 6>{2, 2, 3, 4, 5, 5});
    for (size_t r = 0; r < kRows; ++r) {
        const int64_t m = Quietness(bands[r], true) * 23 / kQuietScale;
        const bool fromLeft = r % 2 == 1;
        unsigned hue = s.P;
        for (int col = 0; col < static_cast<int>(kColumns); ++col) {
            const uint8_t key = GridKeyAt(col, static_cast<int>(r));
            if (key == kNoKey)
                continue;
            const bool always = fromLeft ? col >= 21 : col <= 1;
            const bool lit = fromLeft ? col <= 23 - m : col >= m;
            if (lit && !always) {
                LightBarKey(s, c, key, static_cast<uint8_t>(hue % kHueCycle));
                hue += 2;
                continue;
            }
            const uint8_t tip = fromLeft ? GridKeyAt(col + 1, static_cast<int>(r))
                                         : GridKeyAt(col - 1, static_cast<int>(r));
            FadeUnlitKey(s, c, key, always || Dark(s, tip, kDarkLevel), FadeKind::kAudio);
        }
    }
    StepP(s);
}

}  // namespace

void RenderAudio(EngineState& state, const RenderContext& context)
{
    const AudioColours colours = ColoursOf(context);
    const std::array<int32_t, kBandCount> bands = TakeBands(state);
    switch (context.audio.AudioMode()) {
        case 0:
            StyleColumns(state, colours, bands);
            StepP(state);
            break;
        case 1:
            StyleRowsFromMiddle(state, colours, bands);
            break;
        case 2:
            StyleBeatRipple(state, colours);
            break;
        case 3:
            StyleRings(state, colours, bands);
            break;
        case 4:
            StyleColumnDots(state, colours, bands);
            break;
        case 5:
            StyleRowsFromLeft(state, colours, bands);
            break;
        case 6:
        default:
            StyleAlternatingRows(state, colours, bands);
            break;
    }
}

}  // namespace dw::lighting

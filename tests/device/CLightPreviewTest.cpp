// The lighting preview's steps and the software effects' working buffers, at chosen counter
// values and readings of an injected clock.

#include <gtest/gtest.h>

#include "device/CLightPreview.h"

#include "model/LightingTables.h"
#include <ostream>

namespace dw {
namespace {

using Counters = CLightPreview::Counters;
using Step = void (CLightPreview::*)();

// Sets only the fields the steps read in these cases. In the breathing and cycle cases, Fx 1 runs
// P upward and Fx 0 downward. MultiColor picks the hue wheel over the record's own colour for
// breathing and blinking colour, while the cycle and four-colour steps ignore it.
LightingRecord Record(uint8_t light, uint8_t speed, uint8_t fx, uint8_t multi,
                      lighting::Rgb colour = {10, 20, 30})
{
    LightingRecord r;
    r.Light = light;
    r.Speed = speed;
    r.Fx = fx;
    r.MultiColor = multi;
    r.Red = colour.red;
    r.Green = colour.green;
    r.Blue = colour.blue;
    return r;
}

}  // namespace

// Printed by the step table's failures.
void PrintTo(const CLightPreview::Counters& c, std::ostream* os)
{
    *os << "{P " << int{c.step} << ", Q " << int{c.colour} << ", lit " << int{c.blink}
        << ", toggled " << c.lastToggle << "}";
}

namespace {

// Every light is expected to show this same state; the test loop sets each light's flag itself.
LightState Lit(lighting::Rgb colour, uint8_t brightness)
{
    return {colour.red, colour.green, colour.blue, brightness, 0};
}

constexpr lighting::Rgb kOwn{10, 20, 30};
constexpr lighting::Rgb kBlack{0, 0, 0};

// `before` and `after` hold the counters in the order P, Q, lit, last toggle, the same order
// PrintTo writes them.
struct StepCase {
    const char* name;
    Step step;
    LightingRecord record;
    Counters before;
    uint64_t now;  // clock reading during the step
    Counters after;
    LightState expected;  // every light, flag 0
};

// Blink timing traced: speed 2 is 800 ms, so with the last toggle at 1000 a reading of 1799 is 799
// ms and not yet due. A reading of 1800 is due, so the light turns on and P moves from 16 to 32.
// At speed 0 (1600 ms), toggles come at 1600 and then 3200.
TEST(PreviewSteps, EachStepAtChosenCountersAndTimes)
{
    // Breathing going up wraps P from 127 to 0, taking Q from 32 to 48 or from 176 to 192, and
    // from 192 back to 0. Going down, P passes from 0 to 127 with Q unchanged, and from 1 to 0
    // with Q advancing from 16 to 32.
    const auto& hue = lighting::kHueWheel;
    const auto& four = lighting::kFourColours;
    // Blink intervals: speed 2 is 4 x 200 ms, speed 0 is 8 x 200 ms, speed 4 is 200 ms.
    const StepCase cases[] = {
        // Breathing: P within 128; Q moves by 16 each time P comes to 0.
        {"breath up mid-curve",
         &CLightPreview::StepBreath,
         Record(4, 2, 1, 1),
         {63, 0, 0, 0},
         0,
         {64, 0, 0, 0},
         Lit(hue[0], 254)},
        {"breath up wraps, Q advances",
         &CLightPreview::StepBreath,
         Record(4, 2, 1, 1),
         {127, 32, 0, 0},
         0,
         {0, 48, 0, 0},
         Lit(hue[48], 0)},
        {"breath Q reaches 192",
         &CLightPreview::StepBreath,
         Record(4, 2, 1, 1),
         {127, 176, 0, 0},
         0,
         {0, 192, 0, 0},
         Lit(hue[192], 0)},
        {"breath Q passes 192",
         &CLightPreview::StepBreath,
         Record(4, 2, 1, 1),
         {127, 192, 0, 0},
         0,
         {0, 0, 0, 0},
         Lit(hue[0], 0)},
        {"breath down from 0",
         &CLightPreview::StepBreath,
         Record(4, 2, 0, 1),
         {0, 16, 0, 0},
         0,
         {127, 16, 0, 0},
         Lit(hue[16], 0)},
        {"breath down to 0",
         &CLightPreview::StepBreath,
         Record(4, 2, 0, 1),
         {1, 16, 0, 0},
         0,
         {0, 32, 0, 0},
         Lit(hue[32], 0)},
        {"breath own colour, level 2",
         &CLightPreview::StepBreath,
         Record(2, 2, 1, 0),
         {63, 0, 0, 0},
         0,
         {64, 0, 0, 0},
         Lit(kOwn, 134)},
        {"breath level 0 is dark",
         &CLightPreview::StepBreath,
         Record(0, 2, 1, 0),
         {63, 0, 0, 0},
         0,
         {64, 0, 0, 0},
         Lit(kOwn, 0)},
        // Four-colour breathing: Q runs through 0..3.
        {"four-colour mid-curve",
         &CLightPreview::StepFourColour,
         Record(4, 2, 1, 1),
         {63, 2, 0, 0},
         0,
         {64, 2, 0, 0},
         Lit(four[2], 254)},
        {"four-colour wraps to colour 0",
         &CLightPreview::StepFourColour,
         Record(4, 2, 1, 0),
         {127, 3, 0, 0},
         0,
         {0, 0, 0, 0},
         Lit(four[0], 0)},
        {"four-colour down",
         &CLightPreview::StepFourColour,
         Record(3, 2, 0, 0),
         {1, 1, 0, 0},
         0,
         {0, 2, 0, 0},
         Lit(four[2], 0)},
        // Static: the record's colour at V; counters untouched.
        {"static",
         &CLightPreview::StepStatic,
         Record(3, 2, 1, 1),
         {5, 6, 1, 7},
         0,
         {5, 6, 1, 7},
         Lit(kOwn, 195)},
        // Colour-wheel cycle: P within 192.
        {"cycle up",
         &CLightPreview::StepCycle,
         Record(4, 2, 1, 0),
         {5, 0, 0, 0},
         0,
         {6, 0, 0, 0},
         Lit(hue[6], 255)},
        {"cycle up wraps",
         &CLightPreview::StepCycle,
         Record(1, 2, 1, 0),
         {191, 0, 0, 0},
         0,
         {0, 0, 0, 0},
         Lit(hue[0], 80)},
        {"cycle down wraps",
         &CLightPreview::StepCycle,
         Record(4, 2, 0, 0),
         {0, 0, 0, 0},
         0,
         {191, 0, 0, 0},
         Lit(hue[191], 255)},
        // Blinking colour: toggles when blink interval x 200 ms has passed; P moves by 16.
        {"blink not yet due",
         &CLightPreview::StepBlinkCycle,
         Record(4, 2, 1, 1),
         {16, 0, 0, 1000},
         1799,
         {16, 0, 0, 1000},
         Lit(kBlack, 0)},
        {"blink due lights up",
         &CLightPreview::StepBlinkCycle,
         Record(4, 2, 1, 1),
         {16, 0, 0, 1000},
         1800,
         {32, 0, 1, 1800},
         Lit(hue[32], 255)},
        {"blink lit, not yet due",
         &CLightPreview::StepBlinkCycle,
         Record(4, 2, 1, 1),
         {32, 0, 1, 1800},
         2000,
         {32, 0, 1, 1800},
         Lit(hue[32], 255)},
        {"blink due goes dark",
         &CLightPreview::StepBlinkCycle,
         Record(4, 4, 1, 1),
         {32, 0, 1, 1800},
         2000,
         {48, 0, 0, 2000},
         Lit(kBlack, 0)},
        {"blink P wraps at 192",
         &CLightPreview::StepBlinkCycle,
         Record(4, 0, 1, 1),
         {176, 0, 0, 0},
         1600,
         {0, 0, 1, 1600},
         Lit(hue[0], 255)},
        {"blink own colour",
         &CLightPreview::StepBlinkCycle,
         Record(2, 0, 1, 0),
         {0, 0, 0, 0},
         1600,
         {16, 0, 1, 1600},
         Lit(kOwn, 135)},
        // Blinking four colours: each toggle moves P through 0..3.
        {"blink four lights up",
         &CLightPreview::StepBlinkFourColour,
         Record(4, 0, 1, 1),
         {3, 0, 0, 0},
         1600,
         {0, 0, 1, 1600},
         Lit(four[0], 255)},
        {"blink four lit, not yet due",
         &CLightPreview::StepBlinkFourColour,
         Record(4, 0, 1, 1),
         {1, 0, 1, 1600},
         3199,
         {1, 0, 1, 1600},
         Lit(four[1], 255)},
        {"blink four goes dark",
         &CLightPreview::StepBlinkFourColour,
         Record(4, 0, 1, 1),
         {1, 0, 1, 1600},
         3200,
         {2, 0, 0, 3200},
         Lit(kBlack, 0)},
        // Off.
        {"off",
         &CLightPreview::StepOff,
         Record(4, 2, 1, 1),
         {5, 6, 1, 7},
         0,
         {5, 6, 1, 7},
         Lit(kBlack, 0)},
    };
    // Each case gets a fresh preview whose clock reads the case's time through a captured local,
    // so one case's counters and lights cannot leak into the next.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLightPreview preview;
        uint64_t now = c.now;
        preview.SetClock([&now] { return now; });
        preview.SetLightCount(4);
        // Light 3 starts with a colour of its own and a flag of 1. The step must repaint its
        // colour but keep the flag, while the other three lights keep flag 0.
        preview.SetLightState(3, PackLightColour(200, 200, 200, 200),
                              1);  // a flag the step must keep
        preview.SetLightingRecord(c.record);
        preview.SetCounters(c.before);

        (preview.*c.step)();

        // StepStatic and StepOff expect the counters exactly as they were set, so only the lights
        // show what they did.
        EXPECT_EQ(preview.GetCounters(), c.after);
        for (int i = 0; i < 4; ++i) {
            LightState expected = c.expected;
            expected.flag = i == 3 ? 1 : 0;
            EXPECT_EQ(preview.GetLightState(i), expected) << "light " << i;
        }
    }
}

// Speed 3 is 400 ms and the clock advances 100 ms per step from a last toggle at 10000. The steps
// at 10000 through 10300 stay dark, the one at 10400 is due and lights, 10500 through 10700 stay
// lit, and 10800 goes dark again. That gives four dark, four lit, two dark.
TEST(PreviewSteps, BlinkingFollowsTheClockOverSeveralSteps)
{
    CLightPreview preview;
    uint64_t now = 10'000;
    preview.SetClock([&now] { return now; });
    preview.SetLightCount(1);
    preview.SetLightingRecord(Record(4, 3, 1, 0));  // speed 3: 2 x 200 ms
    // The counters start dark with the last toggle at the clock's first reading, so the first
    // toggle is a full interval away.
    preview.SetCounters({0, 0, 0, 10'000});
    std::vector<uint8_t> brightness;
    for (int tick = 0; tick < 10; ++tick) {
        preview.StepBlinkCycle();
        brightness.push_back(preview.GetLightState(0).brightness);
        now += 100;
    }
    EXPECT_EQ(brightness, (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 255, 0, 0}));
}

// SelectItem and OldLedmode feed no step here; setting them checks that the whole record comes
// back, not only the fields the steps read.
TEST(PreviewSteps, GetLightingRecordReturnsWhatWasSet)
{
    CLightPreview preview;
    LightingRecord record = Record(1, 2, 1, 0, {1, 2, 3});
    record.SelectItem = 23;
    record.OldLedmode = 6;
    preview.SetLightingRecord(record);
    EXPECT_EQ(preview.GetLightingRecord(), record);
}

// ---- effect buffers -------------------------------------------------------------------------

TEST(EffectBuffers, FadeKeyLevelUsesTheFadeOfTheMode)
{
    struct Case {
        int mode;
        uint8_t level;
        uint8_t expected;
    };
    // The level always sits at index 169. Beyond the bands in the comments, 200 in mode 0 drops by
    // 40 to 160 and 20 in mode 5 drops by 8 to 12. A level of 1 in mode 5 comes out 0, and mode -3
    // fades like mode 5.
    const Case cases[] = {
        {0, 40, 25},                     // kind-0 fade: 32..63 -15
        {5, 40, 30},                     // standard fade: 32..63 -10
        {-3, 40, 30},   {29, 150, 105},  // audio fade: 144..255 -45
        {29, 140, 100}, {0, 200, 160},  {5, 20, 12}, {5, 1, 0}, {0, 0, 0},  // 0 stays 0
        {29, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << int{c.level});
        CLightPreview preview;
        preview.SetKeyLevel(169, c.level);
        preview.FadeKeyLevel(169, c.mode);
        EXPECT_EQ(preview.KeyLevels()[169], c.expected);
    }
}

// Indexes -1, 170 and 1000 all leave every level at 100, so an index outside the buffer writes
// nothing.
TEST(EffectBuffers, FadeOutsideTheBufferChangesNothing)
{
    CLightPreview preview;
    for (size_t i = 0; i < CLightPreview::kPerKeyLevelCount; ++i)
        preview.SetKeyLevel(i, 100);
    const auto before = preview.KeyLevels();
    for (int index : {-1, 170, 1000})
        preview.FadeKeyLevel(index, 0);
    EXPECT_EQ(preview.KeyLevels(), before);
}

// Columns 0, 4 and 8 are marked, and their key levels rise to 255. Columns 9 and 22 are marked too
// but lie past the first nine, so levels 9 and 22 stay 0. Key 1 is unmarked and keeps 17.
TEST(EffectBuffers, RaiseMarkedLevelsLooksAtTheFirstNineColumns)
{
    CLightPreview preview;
    for (size_t column : {0u, 4u, 8u, 9u, 22u})
        preview.SetColumn(column, 1);
    preview.SetKeyLevel(1, 17);
    preview.RaiseMarkedLevels();
    const auto levels = preview.KeyLevels();
    EXPECT_EQ(levels[0], 255);
    EXPECT_EQ(levels[1], 17);
    EXPECT_EQ(levels[4], 255);
    EXPECT_EQ(levels[8], 255);
    EXPECT_EQ(levels[9], 0);
    EXPECT_EQ(levels[22], 0);
}

// With the values 1 to 23 in indexes 0 to 22, RotateColumns(1) gives 23, 1, ..., 22. The first
// RotateColumns(0) restores 1 to 23, and the second gives 2, ..., 23, 1.
TEST(EffectBuffers, RotateColumnsByOnePlace)
{
    CLightPreview preview;
    for (size_t i = 0; i < CLightPreview::kColumnCount; ++i)
        preview.SetColumn(i, static_cast<uint8_t>(i + 1));
    preview.RotateColumns(1);  // towards higher indices: the last comes to the front
    auto columns = preview.Columns();
    EXPECT_EQ(columns[0], 23);
    EXPECT_EQ(columns[1], 1);
    EXPECT_EQ(columns[22], 22);

    preview.RotateColumns(0);  // back again
    preview.RotateColumns(0);  // towards lower indices: the first goes to the end
    columns = preview.Columns();
    EXPECT_EQ(columns[0], 2);
    EXPECT_EQ(columns[21], 23);
    EXPECT_EQ(columns[22], 1);
}

// One clear empties both the key levels and the columns, checked against value-initialised arrays
// of each size.
TEST(EffectBuffers, ClearZeroesBoth)
{
    CLightPreview preview;
    preview.SetKeyLevel(3, 9);
    preview.SetColumn(3, 9);
    preview.ClearEffectBuffers();
    EXPECT_EQ(preview.KeyLevels(), (std::array<uint8_t, CLightPreview::kPerKeyLevelCount>{}));
    EXPECT_EQ(preview.Columns(), (std::array<uint8_t, CLightPreview::kColumnCount>{}));
}

}  // namespace
}  // namespace dw

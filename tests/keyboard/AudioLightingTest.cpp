// Audio-reactive lighting as pure code: the blocks between the capture program and the main
// program, the band levels computed from sound packets, and what each audio style of effect 29
// (and effect 30) makes of chosen levels. Expected bars are worked out from the style rules by
// hand, as ranges of rows or columns; positions that hold no key are left out.

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "keyboard/AudioPackets.h"
#include "keyboard/CAudioBandLevels.h"
#include "keyboard/LightingRenderers.h"

namespace dw {
namespace {

using lighting::EngineState;
using lighting::GridKeyAt;
using lighting::HueColour;
using lighting::kNoKey;
using lighting::RenderContext;
using lighting::Rgb;

// ---- blocks ---------------------------------------------------------------------------------

TEST(AudioPackets, ShortBlocksAreRefusedAndLongOnesReadForWhatTheyUse)
{
    struct Case {
        size_t bytes;
        bool sound;
        bool colour;
    };
    const Case cases[] = {
        {0, false, false},   {4, false, false},  {23, false, false}, {24, false, true},
        {1999, false, true}, {2000, true, true}, {4280, true, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block(c.bytes, 0x01);
        EXPECT_EQ(audio::DecodeSoundPacket(block).has_value(), c.sound) << c.bytes << " bytes";
        EXPECT_EQ(audio::DecodeColourInput(block).has_value(), c.colour) << c.bytes << " bytes";
    }
}

TEST(AudioPackets, NumbersAreLittleEndian32Bit)
{
    audio::SoundValues values{};
    values[0] = 0x01020304;
    values[499] = -2;
    const std::vector<uint8_t> bytes = audio::EncodeSoundPacket(values);
    ASSERT_EQ(bytes.size(), 2000u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)),
              (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 4, bytes.end())),
              (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(audio::DecodeSoundPacket(bytes), values);

    const std::vector<uint8_t> colour = audio::EncodeColourInput(255, 128, 7);
    EXPECT_EQ(audio::DecodeColourInput(colour), (audio::ColourInput{255, 128, 7, 0, 0, 0}));
}

TEST(AudioPackets, StyleColourSendsGreenZeroAsOne)
{
    struct Case {
        int32_t red, green, blue;
        audio::Triple sent;
    };
    const Case cases[] = {
        {10, 0, 30, {10, 1, 30}},
        {10, 20, 30, {10, 20, 30}},
        {0, 0, 0, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const auto block = audio::EncodeStyleColour(c.red, c.green, c.blue);
        EXPECT_EQ(audio::DecodeStyleColour(block), c.sent);
        for (size_t i = 12; i < block.size(); ++i)
            ASSERT_EQ(block[i], 0) << "byte " << i;
    }
}

TEST(AudioPackets, WorkToolBlockHoldsSettingsCountAndTriplesThenZeros)
{
    const std::vector<audio::Triple> triples{{1, 2, 3}, {4, 5, 6}};
    const auto block = audio::EncodeWorkToolBlock({7, 8, 9, 10}, triples);
    const std::vector<int32_t> expected{7, 8, 9, 10, 2, 1, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(audio::ReadInt32(block, i), expected[i]) << "number " << i;
    for (size_t i = expected.size(); i < block.size() / 4; ++i)
        ASSERT_EQ(audio::ReadInt32(block, i), 0) << "number " << i;

    const std::vector<audio::Triple> tooMany(500, audio::Triple{1, 1, 1});
    const auto full = audio::EncodeWorkToolBlock({}, tooMany);
    EXPECT_EQ(audio::ReadInt32(full, 4), static_cast<int32_t>(audio::kWorkToolMaxTriples));
}

// ---- band levels ------------------------------------------------------------------------------

audio::SoundValues Packet(int32_t value)
{
    audio::SoundValues values{};
    values.fill(value);
    return values;
}

TEST(AudioBandLevels, LevelsCarryTheOldLevelAndHandOverEveryThirdPacket)
{
    // Every value of band b changes by d: the level becomes (level + 5 d) / 5.
    struct Step {
        int32_t value;    // every sound value of the packet
        int32_t level;    // every band level after it
        bool handedOver;  // the levels go to the keyboard
    };
    const Step steps[] = {
        {100, 100, false},   // changes of 100: (0 + 500) / 5
        {300, 220, false},   // (100 + 1000) / 5
        {300, 44, true},     // silence: the level falls by a fifth
        {300, 8, false},     //
        {300, 1, false},     //
        {300, 0, true},      //
        {-300, 600, false},  // a change of 600 either way
    };
    CAudioBandLevels bands;
    for (const Step& step : steps) {
        const auto handed = bands.TakePacket(Packet(step.value));
        EXPECT_EQ(handed.has_value(), step.handedOver) << "value " << step.value;
        for (int32_t level : bands.BandLevels())
            ASSERT_EQ(level, step.level) << "value " << step.value;
        if (handed) {
            EXPECT_EQ(*handed, bands.BandLevels());
        }
    }
}

TEST(AudioBandLevels, EachBandSumsItsOwnFiveValuesOnly)
{
    audio::SoundValues values{};
    values[0] = 5;       // band 0
    values[4] = 5;       // band 0
    values[5] = 50;      // band 1
    values[124] = 25;    // band 24
    values[125] = 9999;  // beyond the 25 bands: not used
    CAudioBandLevels bands;
    bands.TakePacket(values);
    CAudioBandLevels::Levels expected{};
    expected[0] = 2;
    expected[1] = 10;
    expected[24] = 5;
    EXPECT_EQ(bands.BandLevels(), expected);
}

TEST(AudioBandLevels, ExtremeValuesFromAnotherProgramDoNotOverflow)
{
    CAudioBandLevels bands;
    bands.TakePacket(Packet(std::numeric_limits<int32_t>::min()));
    bands.TakePacket(Packet(std::numeric_limits<int32_t>::max()));
    bands.TakePacket(Packet(std::numeric_limits<int32_t>::min()));
    for (int32_t level : bands.BandLevels())
        EXPECT_EQ(level, std::numeric_limits<int32_t>::max());
    for (int32_t spread : bands.Spread())
        EXPECT_GE(spread, 0);
}

// ---- effect 29 ------------------------------------------------------------------------------

constexpr Rgb kForeground{200, 100, 50};
constexpr Rgb kBackground{1, 2, 3};

RenderContext AudioContext(uint8_t style, bool hues = false)
{
    RenderContext context;
    context.record.SelectItem = lighting::fx::kAudio;
    context.record.Light = 4;
    context.audio.modeAndBackground =
        AudioLightRecord::Pack(style, kBackground.red, kBackground.green, kBackground.blue);
    context.audio.foregroundAndFlags =
        AudioLightRecord::Pack(kForeground.red, kForeground.green, kForeground.blue, hues ? 1 : 0);
    return context;
}

// One frame of the style on freshly armed state, after one audio input of `levels`.
EngineState OneFrame(const RenderContext& context, const CAudioBandLevels::Levels& levels)
{
    EngineState state;
    lighting::RearmEngine(context.record.SelectItem, state, context);
    lighting::FeedAudioLevels(state, context, levels);
    lighting::RenderEffect(lighting::fx::kAudio, state, context);
    return state;
}

Rgb ColourOf(const EngineState& state, uint8_t key)
{
    const LightState& light = state.keys[key];
    return {light.red, light.green, light.blue};
}

bool Lit(const EngineState& state, uint8_t key)
{
    return state.level[key] == 255;
}

// The rows of `column` (or columns of `row`) lit by the frame.
std::set<int> LitRows(const EngineState& state, int column)
{
    std::set<int> rows;
    for (int r = 0; r < static_cast<int>(lighting::kRows); ++r)
        if (const uint8_t key = GridKeyAt(column, r); key != kNoKey && Lit(state, key))
            rows.insert(r);
    return rows;
}

std::set<int> LitColumns(const EngineState& state, int row)
{
    std::set<int> columns;
    for (int c = 0; c < static_cast<int>(lighting::kColumns); ++c)
        if (const uint8_t key = GridKeyAt(c, row); key != kNoKey && Lit(state, key))
            columns.insert(c);
    return columns;
}

// Rows first..last of `column` (columns of `row`) that hold a key.
std::set<int> RowsWithKeys(int column, int first, int last)
{
    std::set<int> rows;
    for (int r = first; r <= last; ++r)
        if (GridKeyAt(column, r) != kNoKey)
            rows.insert(r);
    return rows;
}

std::set<int> ColumnsWithKeys(int row, int first, int last)
{
    std::set<int> columns;
    for (int c = first; c <= last; ++c)
        if (GridKeyAt(c, row) != kNoKey)
            columns.insert(c);
    return columns;
}

TEST(AudioStyles, ColumnsRiseFromTheBottomByLevel)
{
    struct Case {
        int column;
        int32_t level;
        int firstLitRow;  // rows firstLitRow..5 lit; 6 for none
    };
    const Case cases[] = {
        {0, 0, 6},      // quietness 600: h = 7
        {3, 1000, 4},   // quietness 300: h = 4
        {10, 2000, 1},  // quietness 0: h = 1
        {12, 4000, 0},  // above 2000: quietness -600, h = -5, a full bar
        {15, 1400, 2},  // quietness 180: h = 2
    };
    CAudioBandLevels::Levels levels{};
    for (const Case& c : cases)
        levels[static_cast<size_t>(c.column)] = c.level;
    const EngineState state = OneFrame(AudioContext(0), levels);
    for (const Case& c : cases)
        EXPECT_EQ(LitRows(state, c.column), RowsWithKeys(c.column, c.firstLitRow, 5))
            << "column " << c.column;

    const uint8_t lit = GridKeyAt(10, 1);
    EXPECT_EQ(ColourOf(state, lit), kForeground);
    EXPECT_EQ(state.keys[lit].brightness, 255 * 255 / 256);
    const uint8_t dark = GridKeyAt(10, 0);
    EXPECT_EQ(ColourOf(state, dark), kBackground);
    EXPECT_EQ(state.keys[dark].brightness, 255) << "the background at the brightness value";
}

TEST(AudioStyles, ColumnHuesWithTheSevenColourFlag)
{
    CAudioBandLevels::Levels levels{};
    levels[10] = 2000;
    const EngineState state = OneFrame(AudioContext(0, true), levels);
    // P is 0 in the first frame: hue 10 x (column + 1).
    EXPECT_EQ(ColourOf(state, GridKeyAt(10, 3)), HueColour(110));
    EXPECT_EQ(state.P, 1) << "P steps by one a frame";
}

TEST(AudioStyles, RowsFromTheMiddleGrowOutwards)
{
    // The first frame steps Q to 1: row 0 takes a = L[4] (left bar) and b = L[1] (right bar).
    CAudioBandLevels::Levels levels{};
    levels[4] = 2000;  // quietness 0: ha = 2, columns 2..8
    levels[1] = 1000;  // quietness 300: hb = 8, columns 9..13
    const EngineState state = OneFrame(AudioContext(1), levels);
    std::set<int> expected = ColumnsWithKeys(0, 2, 8);
    expected.merge(ColumnsWithKeys(0, 9, 13));
    EXPECT_EQ(LitColumns(state, 0), expected);
    for (int row = 1; row < 6; ++row)
        EXPECT_EQ(LitColumns(state, row), std::set<int>{}) << "row " << row;
    EXPECT_EQ(state.Q, 1);
}

TEST(AudioStyles, RowsFromTheMiddleNeverLightTheOuterColumns)
{
    CAudioBandLevels::Levels levels{};
    levels.fill(100000);  // every bar as long as it gets
    const EngineState state = OneFrame(AudioContext(1), levels);
    for (int row = 0; row < 6; ++row) {
        const std::set<int> lit = LitColumns(state, row);
        EXPECT_FALSE(lit.contains(0)) << "row " << row;
        EXPECT_FALSE(lit.contains(21)) << "row " << row;
        EXPECT_FALSE(lit.contains(22)) << "row " << row;
    }
}

TEST(AudioStyles, RingsCountWithLoudnessInHuesWhateverTheFlag)
{
    struct Case {
        int32_t level;  // every band
        size_t litRings;
        uint8_t p;  // P after the frame
    };
    const Case cases[] = {
        {0, 0, 20},      // quietness 600: m = 20, and P steps by m
        {1000, 10, 10},  // quietness 300: m = 10
        {2000, 12, 0},   // quietness 0: m = 0
    };
    for (const Case& c : cases) {
        CAudioBandLevels::Levels levels{};
        levels.fill(c.level);
        const EngineState state = OneFrame(AudioContext(3), levels);
        EXPECT_EQ(state.P, c.p) << "level " << c.level;
        for (size_t ring = 0; ring < lighting::kRingCount; ++ring) {
            const lighting::Ring& keys = lighting::kRings[ring];
            for (size_t i = 0; i < keys.count; ++i) {
                const uint8_t key = keys.keys[i];
                ASSERT_EQ(Lit(state, key), ring < c.litRings)
                    << "level " << c.level << ", ring " << ring;
                if (ring < c.litRings) {
                    ASSERT_EQ(ColourOf(state, key),
                              HueColour(static_cast<uint8_t>((c.p + 9 * (ring + 1)) % 192)));
                }
            }
        }
    }
}

TEST(AudioStyles, ColumnDotsLightOneKeyAtTheBarTop)
{
    // Q stays 0: column c takes L[c + 1].
    CAudioBandLevels::Levels levels{};
    levels[3] = 2000;  // column 2: h = 1
    levels[9] = 4000;  // column 8: h = -5, the dot at the top row
    const EngineState state = OneFrame(AudioContext(4), levels);
    EXPECT_EQ(LitRows(state, 2), std::set<int>{*RowsWithKeys(2, 1, 5).begin()});
    EXPECT_EQ(LitRows(state, 8), std::set<int>{*RowsWithKeys(8, 0, 5).begin()});
    EXPECT_EQ(state.columnFlags[2], 1);
    EXPECT_EQ(state.Q, 0);
}

TEST(AudioStyles, RowsFromTheLeftByGroupedBands)
{
    // Groups of 2, 3, 3, 4, 5, 7 levels, each its sum / 3; row r takes group 5 - r.
    CAudioBandLevels::Levels levels{};
    levels[0] = 3000;  // group 0 = 2000: quietness 0, h = 20 (row 5)
    levels[1] = 3000;
    levels[17] = 900;  // group 5 = 300: quietness 510, h = 0 (row 0)
    const EngineState state = OneFrame(AudioContext(5), levels);
    EXPECT_EQ(LitColumns(state, 5), ColumnsWithKeys(5, 0, 20));
    EXPECT_EQ(LitColumns(state, 0), ColumnsWithKeys(0, 0, 0));
    EXPECT_EQ(LitColumns(state, 2), std::set<int>{}) << "quiet: h = -3";
}

TEST(AudioStyles, RowsFromAlternatingSides)
{
    // Groups of 2, 2, 3, 4, 5, 5 levels, each its sum / 3; row r takes group r.
    CAudioBandLevels::Levels levels{};
    levels[0] = 3000;  // group 0 = 2000: m = 0; an even row lights m..22 less columns 0, 1
    levels[1] = 3000;
    for (size_t i = 7; i <= 10; ++i)
        levels[i] = 1500;  // group 3 = 2000: m = 0; an odd row lights 0..23 less 21, 22
    const EngineState state = OneFrame(AudioContext(6, true), levels);
    EXPECT_EQ(LitColumns(state, 0), ColumnsWithKeys(0, 2, 22));
    EXPECT_EQ(LitColumns(state, 3), ColumnsWithKeys(3, 0, 20));
    EXPECT_EQ(LitColumns(state, 1), ColumnsWithKeys(1, 0, 0)) << "quiet odd row: m = 23";
    EXPECT_EQ(LitColumns(state, 2), std::set<int>{}) << "quiet even row";

    // The hue starts at P (0) for each row and moves on by 2 with every key lit.
    int taken = 0;
    for (int column : LitColumns(state, 3))
        EXPECT_EQ(ColourOf(state, GridKeyAt(column, 3)),
                  HueColour(static_cast<uint8_t>(2 * taken++)))
            << "column " << column;
}

TEST(AudioStyles, AFrameWithoutNewInputSeesSilenceAndBarsShrinkFromTheTip)
{
    CAudioBandLevels::Levels levels{};
    levels[10] = 4000;  // a full column
    const RenderContext context = AudioContext(0);
    EngineState state = OneFrame(context, levels);
    ASSERT_EQ(LitRows(state, 10), RowsWithKeys(10, 0, 5));
    lighting::RenderEffect(lighting::fx::kAudio, state, context);
    EXPECT_EQ(state.bands, (CAudioBandLevels::Levels{})) << "the levels were taken";
    // Only the tip (row 0) has started to fade; the keys below wait for the key above.
    const uint8_t top = GridKeyAt(10, 0);
    EXPECT_LT(state.level[top], 255);
    for (int row = 1; row < 6; ++row)
        if (const uint8_t key = GridKeyAt(10, row); key != kNoKey) {
            EXPECT_EQ(state.level[key], 255) << "row " << row;
        }
}

// ---- effect 30 --------------------------------------------------------------------------------

TEST(ExternalColour, EveryKeyTakesTheLastColourAtTheBrightness)
{
    struct Case {
        std::vector<int32_t> input;
        uint8_t light;
        Rgb colour;
        uint8_t brightness;
    };
    const Case cases[] = {
        {{255, 128, 0, 0, 0, 0}, 4, {255, 128, 0}, 255},
        {{10, 20, 30, 0, 0, 0}, 2, {10, 20, 30}, 135},
        {{300, -5, 7, 0, 0, 0}, 1, {255, 0, 7}, 80},
    };
    for (const Case& c : cases) {
        RenderContext context;
        context.record.SelectItem = lighting::fx::kExternalColour;
        context.record.Light = c.light;
        EngineState state;
        lighting::RearmEngine(context.record.SelectItem, state, context);
        lighting::FeedExternalColour(state, c.input);
        lighting::RenderEffect(lighting::fx::kExternalColour, state, context);
        for (size_t key = 0; key < lighting::kGridKeyCount; ++key) {
            ASSERT_EQ(ColourOf(state, static_cast<uint8_t>(key)), c.colour) << "key " << key;
            ASSERT_EQ(state.keys[key].brightness, c.brightness) << "key " << key;
        }
    }
}

}  // namespace
}  // namespace dw

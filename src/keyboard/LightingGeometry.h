/*
 * Constant lighting tables. Most are built at compile time by constexpr lambdas from smaller
 * lists. kGeometry places logical keys on a column-by-row grid. GridKeyAt and kKeyPositions look
 * keys up in it in both directions. The paths are assembled from runs, single keys and gaps by the
 * detail helpers. kNoKey marks entries that hold no key, and kShowNone marks unused show slots.
 */
#pragma once

// Where the keyboard's logical keys sit for the lighting engine: the grid of 23 columns by 6
// rows, the twelve rings around key 51, the paths the running effects follow, the start
// pattern of effect 15 and the show tables of effect 43. Constant data, read from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace dw::lighting {

inline constexpr size_t kColumns = 23;
inline constexpr size_t kRows = 6;
inline constexpr size_t kKeyCount = 170;      // logical keys 0..169
// Logical keys 126..169 exist but are never grid keys for the renderers.
inline constexpr size_t kGridKeyCount = 126;  // renderers write keys 0..125
// A position or path entry that holds no key.
inline constexpr uint8_t kNoKey = 170;

using GridColumn = std::array<uint8_t, kRows>;

// Geometry: the logical key at each column (left to right) and row (top to bottom). Entries of
// 126 and above are positions without a grid key; renderers skip them.
inline constexpr std::array<GridColumn, kColumns> kGeometry{{
    {170, 120, 121, 122, 123, 124}, {170, 21, 42, 63, 84, 105},   {0, 22, 43, 64, 102, 106},
    {1, 23, 44, 65, 85, 20},        {2, 24, 45, 66, 86, 107},     {3, 25, 46, 67, 87, 126},
    {4, 26, 47, 68, 88, 127},       {18, 27, 48, 69, 89, 108},    {5, 28, 49, 70, 90, 128},
    {6, 29, 50, 71, 91, 129},       {7, 30, 51, 72, 92, 109},     {8, 31, 52, 73, 93, 125},
    {9, 32, 53, 74, 94, 110},       {10, 33, 54, 62, 100, 111},   {11, 34, 55, 75, 19, 130},
    {12, 101, 103, 79, 95, 112},    {13, 35, 56, 82, 80, 113},    {14, 36, 57, 83, 96, 114},
    {15, 37, 58, 17, 81, 115},      {170, 38, 59, 76, 97, 116},   {170, 39, 60, 77, 98, 104},
    {170, 40, 61, 78, 99, 117},     {170, 41, 16, 119, 118, 131},
}};

// The key at (column, row), or kNoKey outside the grid or where a position holds no grid key.
constexpr uint8_t GridKeyAt(int column, int row)
{
    // The bounds check comes first, so a neighbour lookup at column -1 or row 6 returns kNoKey
    // instead of indexing outside kGeometry.
    if (column < 0 || row < 0 || column >= static_cast<int>(kColumns) ||
        row >= static_cast<int>(kRows))
        return kNoKey;
    const uint8_t key = kGeometry[static_cast<size_t>(column)][static_cast<size_t>(row)];
    // Positions holding 126..131 or 170 read as empty. For example, column 5, row 5 holds 126, so
    // this returns kNoKey.
    return key < kGridKeyCount ? key : kNoKey;
}

struct GridPosition {
    // Keys never found in kGeometry keep these 0xFF defaults.
    uint8_t column = 0xFF;  // 0xFF: the key has no place in the grid
    uint8_t row = 0xFF;
    constexpr bool Valid() const { return column != 0xFF; }
};

// The grid position of each logical key (the first one, should a key appear twice).
inline constexpr std::array<GridPosition, kKeyCount> kKeyPositions = [] {
    std::array<GridPosition, kKeyCount> positions{};
    // Columns form the outer loop, so for a duplicated key the leftmost occurrence wins, and
    // within a column the topmost.
    for (size_t c = 0; c < kColumns; ++c) {
        for (size_t r = 0; r < kRows; ++r) {
            const uint8_t key = kGeometry[c][r];
            // Unlike GridKeyAt, this accepts keys 126..169, so key 126 gets column 5, row 5. Only
            // 170 (kNoKey) is skipped.
            if (key < kKeyCount && !positions[key].Valid())
                positions[key] = {static_cast<uint8_t>(c), static_cast<uint8_t>(r)};
        }
    }
    return positions;
}();

// --- Rings around key 51, ring 0 innermost ------------------------------------------------------

inline constexpr size_t kRingCount = 12;
inline constexpr size_t kMaxRingKeys = 12;
// Only the first `count` entries of `keys` are meaningful. The rest are zero-initialised, which
// reads as key 0, so readers must stop at `count`.
struct Ring {
    uint8_t count;
    std::array<uint8_t, kMaxRingKeys> keys;
};
// Ring 0 is key 51 alone, and each later ring lists the keys one step further out.
inline constexpr std::array<Ring, kRingCount> kRings{{
    {1, {51}},
    {6, {30, 50, 71, 72, 52, 31}},
    {10, {8, 29, 49, 70, 91, 92, 93, 73, 53, 32}},
    {11, {7, 28, 48, 69, 90, 109, 94, 74, 54, 33, 9}},
    {12, {6, 27, 47, 68, 89, 110, 95, 75, 55, 34, 10, 11}},
    {11, {5, 26, 46, 67, 88, 108, 111, 112, 56, 35, 12}},
    {10, {4, 25, 45, 66, 87, 113, 96, 57, 36, 13}},
    {11, {3, 24, 44, 65, 86, 114, 115, 58, 37, 15, 14}},
    {10, {2, 23, 43, 64, 85, 107, 97, 76, 59, 38}},
    {12, {1, 22, 42, 63, 84, 106, 116, 98, 77, 60, 39, 102}},
    {8, {0, 21, 105, 117, 99, 78, 61, 40}},
    {3, {118, 119, 41}},
}};

// --- Paths ------------------------------------------------------------------------------------------

namespace detail {
// Copies the M keys and fills the rest with kNoKey. The static_assert rejects a key list longer
// than the path at compile time.
template <size_t N, size_t M>
constexpr std::array<uint8_t, N> PadWithGaps(const std::array<uint8_t, M>& keys)
{
    static_assert(M <= N);
    std::array<uint8_t, N> path{};
    for (size_t i = 0; i < N; ++i)
        path[i] = i < M ? keys[i] : kNoKey;
    return path;
}

// Appends keys from..to (either direction, both included) to `path` at `at`.
template <size_t N>
constexpr void AppendRun(std::array<uint8_t, N>& path, size_t& at, int from, int to)
{
    // Both ends are included, so AppendRun(path, at, 15, 0) appends 16 keys from 15 down to 0, and
    // from == to appends one key.
    const int step = from <= to ? 1 : -1;
    for (int k = from;; k += step) {
        path[at++] = static_cast<uint8_t>(k);
        if (k == to)
            break;
    }
}
// Appends each listed key in the order given and advances `at` by the list's length.
template <size_t N>
constexpr void AppendKeys(std::array<uint8_t, N>& path, size_t& at, std::initializer_list<int> keys)
{
    for (int k : keys)
        path[at++] = static_cast<uint8_t>(k);
}
template <size_t N>
constexpr void AppendGaps(std::array<uint8_t, N>& path, size_t& at, size_t count)
{
    // Appends `count` kNoKey entries.
    for (size_t i = 0; i < count; ++i)
        path[at++] = kNoKey;
}
}  // namespace detail

inline constexpr size_t kKeyOrderLength = 106;
inline constexpr size_t kPaddedPathLength = 128;
// 106 keys, which leaves entries 106..127 of the padded kKeyOrder as gaps.
inline constexpr std::array<uint8_t, kKeyOrderLength> kKeyOrderKeys{
    15, 14, 13,  12,  11,  10,  9,   8,   7,   6,   5,   4,   3,   2,   1,   0,   21,  42,
    63, 84, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 41,
    40, 39, 38,  37,  36,  35,  34,  33,  32,  31,  30,  29,  28,  27,  26,  25,  24,  23,
    22, 43, 64,  102, 85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,
    99, 78, 61,  60,  59,  58,  57,  56,  55,  54,  53,  52,  51,  50,  49,  48,  47,  46,
    45, 44, 65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  62,  75,  76,  77};
// Key order padded with gaps to 128 entries.
inline constexpr auto kKeyOrder = detail::PadWithGaps<kPaddedPathLength>(kKeyOrderKeys);

// The key order with key 125 after key 109, padded with gaps.
inline constexpr std::array<uint8_t, kPaddedPathLength> kRainPath = [] {
    std::array<uint8_t, kPaddedPathLength> path{};
    size_t at = 0;
    // The 106 keys plus the inserted 125 fill entries 0..106, and the loop below fills the
    // remaining 21 with gaps.
    for (uint8_t key : kKeyOrderKeys) {
        path[at++] = key;
        if (key == 109)
            path[at++] = 125;
    }
    while (at < path.size())
        path[at++] = kNoKey;
    return path;
}();

inline constexpr size_t kSerpentineLength = 170;
// The runs and keys fill 110 entries: 16, 4, 21, 20, 5, a gap, 12, 1, a gap, 15, 1 and 13. The
// final call pads with 60 gaps to 170.
inline constexpr std::array<uint8_t, kSerpentineLength> kSerpentine = [] {
    std::array<uint8_t, kSerpentineLength> path{};
    size_t at = 0;
    detail::AppendRun(path, at, 0, 15);
    detail::AppendKeys(path, at, {17, 18, 19, 20});
    detail::AppendRun(path, at, 41, 21);
    detail::AppendRun(path, at, 42, 61);
    detail::AppendKeys(path, at, {119, 78, 77, 76, 75});
    detail::AppendGaps(path, at, 1);
    detail::AppendRun(path, at, 74, 63);
    detail::AppendKeys(path, at, {84});
    detail::AppendGaps(path, at, 1);
    detail::AppendRun(path, at, 85, 99);
    detail::AppendKeys(path, at, {118});
    detail::AppendRun(path, at, 117, 105);
    // Sizing the gap from `at` keeps the path exactly 170 entries whatever the runs above add up
    // to.
    detail::AppendGaps(path, at, path.size() - at);
    return path;
}();

inline constexpr size_t kRowSerpentineLength = 132;
// Unlike kSerpentine, the counts here add up exactly to 132 with the last 8 gaps. Lengthening any
// run or gap without shortening another would write past the end.
inline constexpr std::array<uint8_t, kRowSerpentineLength> kRowSerpentine = [] {
    std::array<uint8_t, kRowSerpentineLength> path{};
    size_t at = 0;
    // The runs alternate direction from one group to the next, for example 15 down to 0, then 21
    // up to 33, then 61 down to 42.
    detail::AppendRun(path, at, 15, 0);
    detail::AppendGaps(path, at, 6);
    detail::AppendRun(path, at, 21, 33);
    detail::AppendGaps(path, at, 1);
    detail::AppendRun(path, at, 34, 41);
    detail::AppendKeys(path, at, {119});
    detail::AppendRun(path, at, 61, 42);
    detail::AppendGaps(path, at, 1);
    detail::AppendRun(path, at, 63, 74);
    detail::AppendKeys(path, at, {62});
    detail::AppendRun(path, at, 75, 78);
    detail::AppendGaps(path, at, 5);
    detail::AppendKeys(path, at, {118, 99, 98, 97});
    detail::AppendGaps(path, at, 1);
    detail::AppendKeys(path, at, {96, 95});
    detail::AppendGaps(path, at, 1);
    detail::AppendRun(path, at, 94, 85);
    detail::AppendGaps(path, at, 1);
    detail::AppendKeys(path, at, {84, 102});
    detail::AppendGaps(path, at, 1);
    detail::AppendRun(path, at, 105, 108);
    detail::AppendGaps(path, at, 1);
    detail::AppendRun(path, at, 109, 117);
    detail::AppendGaps(path, at, 8);
    return path;
}();

// Indices into a path that pick its entries in scrambled order (a permutation of 0..110).
inline constexpr size_t kShuffledLength = 111;
// The values go up to 110, so when picking from kKeyOrder the indices 106..110 land on its gap
// entries and yield kNoKey.
inline constexpr std::array<uint8_t, kShuffledLength> kShuffledOrder{
    88,  24, 101, 57, 16,  69,  35, 34, 36, 51,  78,  18,  12,  66,  97,  9,  33, 41, 55,
    52,  48, 95,  77, 70,  104, 10, 23, 39, 3,   102, 17,  65,  22,  105, 31, 4,  85, 76,
    15,  60, 54,  21, 106, 83,  94, 6,  61, 49,  20,  5,   14,  107, 68,  98, 71, 27, 81,
    1,   0,  87,  46, 75,  37,  73, 32, 79, 8,   29,  72,  56,  44,  99,  13, 47, 42, 93,
    108, 91, 80,  86, 89,  43,  28, 58, 59, 109, 38,  53,  2,   62,  64,  90, 96, 74, 110,
    92,  40, 25,  26, 7,   30,  50, 84, 45, 67,  19,  103, 100, 82,  11,  63};

// --- Effect 15's start levels, per column, rows 0..5 ---------------------------------------------

inline constexpr std::array<GridColumn, kColumns> kStartPattern{{
    {72, 52, 32, 12, 182, 162},  {72, 52, 32, 12, 182, 162},   {120, 100, 80, 60, 40, 20},
    {92, 82, 72, 62, 52, 42},    {160, 140, 120, 100, 80, 60}, {80, 70, 60, 50, 20, 10},
    {90, 30, 0, 160, 130, 100},  {50, 30, 10, 180, 160, 140},  {32, 22, 12, 2, 182, 172},
    {120, 100, 80, 60, 40, 20},  {20, 5, 185, 170, 155, 140},  {60, 35, 15, 180, 155, 130},
    {120, 110, 100, 90, 80, 70}, {192, 162, 132, 102, 72, 32}, {80, 70, 60, 50, 20, 10},
    {100, 95, 90, 85, 80, 75},   {90, 80, 70, 60, 50, 40},     {140, 110, 80, 50, 20, 180},
    {70, 55, 40, 25, 10, 190},   {120, 100, 80, 60, 40, 20},   {92, 82, 72, 62, 52, 42},
    {60, 50, 40, 30, 20, 10},    {192, 162, 132, 102, 72, 32},
}};

// --- Effect 43's show ------------------------------------------------------------------------------

inline constexpr uint8_t kShowNone = 255;
inline constexpr size_t kShowRowCount = 20;
inline constexpr size_t kShowRowWidth = 6;
using ShowRow = std::array<uint8_t, kShowRowWidth>;
// Each row has six slots, and unused slots hold kShowNone (255), which is not kNoKey (170). The
// first three rows and the last two use only two slots.
inline constexpr std::array<ShowRow, kShowRowCount> kShowRows = [] {
    constexpr uint8_t n = kShowNone;
    return std::array<ShowRow, kShowRowCount>{{
        {0, 118, n, n, n, n},      {1, 117, n, n, n, n},     {2, 116, n, n, n, n},
        {3, 115, 21, 118, n, n},   {4, 114, 22, 99, n, n},   {5, 113, 23, 98, n, n},
        {6, 112, 24, 97, 42, 119}, {7, 111, 25, 96, 43, 78}, {8, 125, 26, 95, 44, 77},
        {9, 109, 27, 94, 45, 76},  {33, 92, 28, 93, 46, n},  {54, 71, 29, 92, 47, 75},
        {74, 50, 30, 71, 48, 62},  {94, 30, 31, 50, 49, 74}, {93, 31, 52, 30, 50, 73},
        {92, 32, 72, 31, 51, 72},  {71, 33, 71, 52, 52, 71}, {50, 54, 50, 72, 53, n},
        {30, 74, n, n, n, n},      {31, 94, n, n, n, n},
    }};
}();

inline constexpr size_t kShowPairCount = 16;
// Sixteen two-key entries, each pairing two logical keys.
inline constexpr std::array<std::array<uint8_t, 2>, kShowPairCount> kShowPairs{{
    {30, 94},
    {31, 93},
    {32, 92},
    {33, 71},
    {54, 50},
    {74, 30},
    {94, 31},
    {93, 32},
    {92, 33},
    {71, 54},
    {50, 74},
    {51, 73},
    {52, 72},
    {53, 51},
    {73, 52},
    {72, 53},
}};

}  // namespace dw::lighting

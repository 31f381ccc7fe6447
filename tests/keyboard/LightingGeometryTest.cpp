/*
 * Cross-checks the static lighting tables against one another: the grid of key indices, the
 * per-key grid positions, the rings, the lighting paths and the shuffled order. Values below
 * kGridKeyCount are grid keys, and kNoKey fills empty cells and the gaps in paths. The tests
 * require that no grid key sits in the grid twice, that every valid position leads back to its key
 * through GridKeyAt, and that the rings hold distinct keys starting at key 51. They also require
 * each path to have its stated key count with no repeats and a few fixed entries, and the shuffled
 * order to be a permutation of its indexes.
 */
#include "keyboard/LightingGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <vector>

namespace dw::lighting {
namespace {

// Order is kept and only kNoKey gaps are dropped, so the size is the path's count of real keys.
std::vector<uint8_t> KeysOf(std::span<const uint8_t> path)
{
    std::vector<uint8_t> keys;
    for (uint8_t key : path)
        if (key != kNoKey)
            keys.push_back(key);
    return keys;
}

TEST(LightingGeometry, EveryGridKeyButOneSitsOnceInTheGrid)
{
    // A multiset is used so a key placed twice is counted rather than collapsed; cell values at or
    // above kGridKeyCount are skipped.
    std::multiset<uint8_t> seen;
    for (const GridColumn& column : kGeometry)
        for (uint8_t key : column)
            if (key < kGridKeyCount)
                seen.insert(key);
    // The check is at most once, not exactly once, because one grid key has no cell.
    for (uint8_t key = 0; key < kGridKeyCount; ++key)
        EXPECT_LE(seen.count(key), 1u) << "key " << int{key};
    // The positions and the grid agree.
    for (uint8_t key = 0; key < kGridKeyCount; ++key) {
        // Keys whose position is not Valid are skipped, so a key without a cell passes this loop.
        const GridPosition at = kKeyPositions[key];
        if (at.Valid()) {
            EXPECT_EQ(GridKeyAt(at.column, at.row), key);
        }
    }
    // An out-of-range column, a row past the last, and an in-range empty cell must all answer
    // kNoKey instead of reading outside the grid.
    EXPECT_EQ(GridKeyAt(-1, 0), kNoKey);
    EXPECT_EQ(GridKeyAt(0, 6), kNoKey);
    EXPECT_EQ(GridKeyAt(5, 5), kNoKey);  // position 126: no grid key
}

TEST(LightingGeometry, RingsHoldDistinctGridKeysAroundKey51)
{
    std::set<uint8_t> seen;
    // One set spans all rings, so a key repeated in a different ring also fails the insert.
    for (const Ring& ring : kRings) {
        for (size_t i = 0; i < ring.count; ++i) {
            EXPECT_LT(ring.keys[i], kGridKeyCount);
            EXPECT_TRUE(seen.insert(ring.keys[i]).second) << "key " << int{ring.keys[i]};
        }
    }
    // The innermost ring is centred on key 51.
    EXPECT_EQ(kRings[0].keys[0], 51);
}

TEST(LightingGeometry, PathsHaveTheirLengthsAndNoKeyTwice)
{
    struct Case {
        const char* name;
        std::span<const uint8_t> path;
        size_t keys;
    };
    const Case cases[] = {
        {"key order", kKeyOrder, 106},
        {"rain path", kRainPath, 107},
        {"serpentine", kSerpentine, 108},
        {"row serpentine", kRowSerpentine, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> keys = KeysOf(c.path);
        EXPECT_EQ(keys.size(), c.keys);
        EXPECT_EQ(std::set<uint8_t>(keys.begin(), keys.end()).size(), keys.size());
    }
    // In the rain path, the entry right after key 109 must be key 125.
    EXPECT_EQ(kRainPath[std::find(kRainPath.begin(), kRainPath.end(), 109) - kRainPath.begin() + 1],
              125);
    // The row serpentine's runs land where the show of effect 13 expects them.
    EXPECT_EQ(kRowSerpentine[0], 15);
    // These indexes pin the start of a run and a position nine from the end.
    EXPECT_EQ(kRowSerpentine[22], 21);
    EXPECT_EQ(kRowSerpentine[kRowSerpentineLength - 9], 117);
}

TEST(LightingGeometry, ShuffledOrderIsAPermutation)
{
    // After sorting, each value must equal its index, which shows that every index from 0 to size
    // − 1 appears exactly once.
    std::vector<uint8_t> sorted(kShuffledOrder.begin(), kShuffledOrder.end());
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(sorted[i], i);
}

}  // namespace
}  // namespace dw::lighting

// Pure helpers of the device base: the preview counters and the light colour word.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/DeviceLightState.h"
#include "model/PreviewCounter.h"

namespace dw {
namespace {

TEST(StepWithin, CountsUpAndDownWithinTheRange)
{
    struct Case {
        unsigned value, n, s;
        bool up;
        unsigned expected;
    };
    const Case cases[] = {
        {0, 128, 1, true, 1},    {126, 128, 1, true, 127},
        {127, 128, 1, true, 0},                            // reaching n wraps to 0
        {1, 128, 1, false, 0},   {0, 128, 1, false, 127},  // below 0 becomes n - s
        {176, 192, 16, true, 0}, {8, 192, 16, false, 176},
        {150, 128, 1, true, 23},  // a value left by a longer count is brought into range first
        {191, 192, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.value << " within " << c.n << " by " << c.s << (c.up ? " up" : " down"));
        EXPECT_EQ(StepWithin(c.value, c.n, c.s, c.up), c.expected);
    }
}

TEST(LightColourWord, PacksRedInTheLowByteAndBrightnessInTheHighByte)
{
    static_assert(PackLightColour(0x11, 0x22, 0x33, 0x44) == 0x44332211u);
    constexpr LightState state = UnpackLightColour(0x44332211u, 7);
    static_assert(state == LightState{0x11, 0x22, 0x33, 0x44, 7});
}

}  // namespace
}  // namespace dw

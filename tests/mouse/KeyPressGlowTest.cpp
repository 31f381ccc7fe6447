// The key-press glow: full at once, then fading by 15 per step.

#include <gtest/gtest.h>

#include <vector>

#include "mouse/KeyPressGlow.h"

namespace dw {
namespace {

TEST(KeyPressGlow, GlowsAtOnceThenFadesByFifteenPerStep)
{
    KeyPressGlow glow;
    EXPECT_FALSE(glow.Glowing());
    const std::vector<uint8_t> hues = {5, 17};
    glow.Start(hues);
    EXPECT_TRUE(glow.Glowing());
    EXPECT_EQ(glow.Level(0), 255);
    EXPECT_EQ(glow.Hue(1), 17);
    EXPECT_EQ(glow.Hue(2), 0);

    glow.Step();  // full already: passes to fading without losing
    EXPECT_EQ(glow.State(3), KeyPressGlow::Hold::Fading);
    EXPECT_EQ(glow.Level(3), 255);
    glow.Step();
    EXPECT_EQ(glow.Level(14), 240);
    for (int i = 0; i < 16; ++i)
        glow.Step();
    EXPECT_EQ(glow.Level(7), 0);
    EXPECT_FALSE(glow.Glowing());
    glow.Step();
    EXPECT_EQ(glow.Level(7), 0);
    EXPECT_EQ(glow.Level(99), 0);
}

}  // namespace
}  // namespace dw

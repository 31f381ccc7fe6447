// `dunwake-ctl lighting ... --device mouse|mousepad` run as a user runs it: the effect lists of
// the mouse and the mousepad, their lighting written to the emulated devices (as the trace of
// the settings write shows it), and their page previews rendered without a device.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "CtlHomeTest.h"
#include "support/RunCommand.h"

namespace {

using dw::testsupport::CommandCase;
using dw::testsupport::CommandRun;

using DunwakeCtlDeviceLighting = dw::test::CtlHomeTest;

TEST_F(DunwakeCtlDeviceLighting, Subcommands)
{
    const CommandCase kCases[] = {
        {"lighting effects --device mousepad", 0,
         "^index=0 code=0 name=Wave key=light_effect_wave visible=1\n(.*\n){6}index=7 code=7 "
         "name=\"Pair Runner\" key=light_effect_pair_runner visible=1\nindex=8 code=8 name=Off ",
         "^$"},
        {"lighting effects --device mouse --json", 0,
         "\\{\"index\": 6, \"code\": 6, \"name\": \"Reactive\", \"key\": "
         "\"light_effect_reactive\", \"visible\": true\\}",
         "^$"},
        // The pad's settings block at 0: effect code 7, brightness 4, speed 1 sent as 3, the
        // direction as it was, multicolour 0, colour 11 22 33.
        {"--emulate mousepad --trace lighting set --device mousepad --effect 7 --speed 1 "
         "--multicolour 0 --colour 112233",
         0,
         "\n> 04 [0-9a-f]{2} 00 06 15 00 00 00 00 07 04 03 0[01] 00 11 22 33 (.*\n)*result=1\n"
         "effect=7\nbrightness=4\nspeed=1\n",
         "^$"},
        // The mouse's settings block carries the lighting at bytes 1-8 of its own layout.
        {"--emulate mouse-receiver lighting set --device mouse --effect 5 --brightness 3", 0,
         "^result=1\neffect=5\nbrightness=3\n", "^$"},
        {"--emulate mousepad lighting set --device mousepad --effect 9", 2, "^$",
         "There is no effect 9; the mousepad's effect list has 9 effects"},
        {"--emulate keyboard lighting set --device mousepad --effect 1", 1, "^$",
         "No mousepad found"},
        {"--emulate mousepad lighting set --device mouse --effect 1", 1, "^$", "No mouse found"},
        {"lighting custom --group 1 --device mouse", 2, "^$", "Only the keyboard"},
        {"lighting set --effect 1 --device trackball", 2, "^$", "keyboard, mouse or mousepad"},
        // Static red at brightness level 2 on all 15 lights of the pad.
        {"lighting render --device mousepad --effect 3 --brightness 2 --colour FF0000 --frames 1",
         0, "^0 255 0 0 135\n(.*\n){13}14 255 0 0 135\n$", "^$"},
        // The mouse's group wave, multicolour, upwards: after one step P is 1; group 0 (lights 0
        // and 13) shows hue 2, group 6 (lights 6, 14, 7) hue 44.
        {"lighting render --device mouse --effect 0 --direction 1 --frames 1", 0,
         "^0 255 5 0 255\n(.*\n){5}6 104 255 0 255\n7 104 255 0 255\n(.*\n){5}13 255 5 0 255\n"
         "14 104 255 0 255\n$",
         "^$"},
    };
    for (const CommandCase& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    }
}

TEST_F(DunwakeCtlDeviceLighting, TheMousepadsRunningLightsMove)
{
    // Nothing in the pad's own effect marks a light; the preview's mark makes the run visible.
    const CommandRun early = Run("lighting render --device mousepad --effect 6 --frames 2");
    const CommandRun later = Run("lighting render --device mousepad --effect 6 --frames 10");
    ASSERT_EQ(early.exitCode, 0) << early.err;
    EXPECT_NE(early.out, later.out);
    EXPECT_FALSE(std::regex_search(early.out, std::regex("^0 [0-9]+ [0-9]+ [0-9]+ 0\n")));
}

}  // namespace

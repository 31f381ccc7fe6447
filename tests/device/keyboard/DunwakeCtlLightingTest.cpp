// `dunwake-ctl lighting ...` run as a user runs it: the effect list and the engine's renders
// without a device, effects and custom groups on the emulated keyboard by cable and through its
// receiver, with the per-user folder in a temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CtlHomeTest.h"
#include "support/RunCommand.h"

namespace {

using dw::testsupport::CommandCase;
using dw::testsupport::CommandRun;
using dw::testsupport::RunCommand;

using DunwakeCtlLighting = dw::test::CtlHomeTest;

// Cases without --emulate never open a device: effects lists the table, and render computes frames
// for the 126 grid keys, one line per key, each starting with the key's index. Argument errors
// exit 2, and a missing keyboard exits 1.
TEST_F(DunwakeCtlLighting, Subcommands)
{
    // Effect 25 is listed with visible=0, so the list includes hidden effects. Effect 22 renders
    // every key as 0 0 0 0 after three frames. The fifth number is 135 at --brightness 2, as in
    // the mousepad's render, against 255 in renders without --brightness. lit_keys=126 after
    // --all-lit equals the number of lines render prints.
    const CommandCase kCases[] = {
        {"lighting effects", 0,
         "^index=0 code=0 name=\"Colour Cycle\" key=light_effect_sequence visible=1\nindex=1 "
         "code=1 ",
         "^$"},
        {"lighting effects", 0,
         "\nindex=25 code=25 name=\"Onboard Effect D\" key=light_effect_onboard_d visible=0\n",
         "^$"},
        {"lighting effects --json", 0,
         "^\\[\n  \\{\"index\": 0, \"code\": 0, \"name\": \"Colour Cycle\", "
         "\"key\": \"light_effect_sequence\", \"visible\": true\\},\n",
         "^$"},
        // Row rainbow, direction 1: after 190 frames P is 190, row 0 hue 191, row 1 hue 6.
        {"lighting render --effect 41 --direction 1 --frames 190", 0,
         "^0 255 0 0 255\n(.*\n){20}21 255 18 0 255\n", "^$"},
        {"lighting render --effect 45 --mode 2 --frames 1 --brightness 2", 0, "^0 0 255 18 135\n",
         "^$"},
        {"lighting render --effect 22 --frames 3", 0, "^0 0 0 0 0\n(.*\n){124}125 0 0 0 0\n$",
         "^$"},
        {"lighting render --effect 5", 2, "^$", "needs --frames"},
        {"lighting render --frames 2", 2, "^$", "needs --effect"},
        {"lighting set --effect 5 --speed 7", 2, "^$", "level from 0 to 4"},
        {"lighting custom", 2, "^$", "needs --group"},
        {"lighting custom --group 2 --all-lit --all-dark", 2, "^$", "only one of"},
        {"lighting paint", 2, "^$", "Unknown lighting subcommand"},
        {"--emulate keyboard lighting set --effect 40 --brightness 3 --colour 102030", 0,
         "^result=1\neffect=40\nbrightness=3\nspeed=[0-4]\ndirection=[01]\nmulticolour=[01]\n"
         "colour=102030\n",
         "^$"},
        {"--emulate keyboard-receiver lighting set --effect 21", 0, "^result=1\neffect=21\n", "^$"},
        {"--emulate keyboard lighting set --effect 99", 2, "^$", "There is no effect 99"},
        {"--emulate keyboard lighting custom --group 3 --all-lit", 0,
         "^result=1\ncustom_group=3\nbitmap=1\nlit_keys=126\n$", "^$"},
        {"--emulate keyboard-receiver lighting custom --group 1 --all-dark", 0,
         "^result=1\ncustom_group=1\nbitmap=1\nlit_keys=0\n$", "^$"},
        {"--emulate mouse lighting set --effect 5", 1, "^$", "No keyboard found"},
        {"lighting audio --style 7", 2, "^$", "from 0 to 6"},
        {"lighting audio --edit sideways", 2, "^$", "background or foreground"},
    };
    // Each case is a separate process, so the cases run in any order, and a failing case is
    // labelled with its arguments.
    for (const CommandCase& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    }
}

TEST_F(DunwakeCtlLighting, RenderIsRepeatableWithASeedAndPrintsEveryGridKey)
{
    // Runs a and b are the same command and c changes only the seed. So a equal to b shows the
    // render is repeatable, and a unlike c shows that the seed changes it.
    const CommandRun a = Run("lighting render --effect 17 --multicolour 1 --frames 40 --seed 5");
    const CommandRun b = Run("lighting render --effect 17 --multicolour 1 --frames 40 --seed 5");
    const CommandRun c = Run("lighting render --effect 17 --multicolour 1 --frames 40 --seed 6");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    std::istringstream lines(a.out);
    std::string line;
    int count = 0;
    // Every line must be five numbers, the first equal to the line's zero-based position, and
    // there must be 126 lines, one for each grid key.
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, std::regex("[0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+")));
        EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(count));
        ++count;
    }
    EXPECT_EQ(count, 126);
}

TEST_F(DunwakeCtlLighting, SetStoresTheEffectInTheProfile)
{
    // The emulated keyboard is new each run, so the effect can only be checked in the profile file
    // the run leaves.
    ASSERT_EQ(Run("--emulate keyboard lighting set --effect 41 --speed 1").exitCode, 0);
    const std::filesystem::path folder = home / "VEXLO Dunwake 75 tri-mode" / "keyboard";
    bool found = false;
    // The file name is a generated id, so every .Json file in the folder is searched, and one
    // match is enough.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".Json")
            continue;
        const std::string text = dw::testsupport::ReadAll(entry.path());
        found = found || std::regex_search(text, std::regex("\"SelectItem\"\\s*:\\s*41"));
    }
    EXPECT_TRUE(found) << "the profile keeps the chosen effect";
}

// Each step builds on the last: the second step gives no --style or --multicolour yet prints 4 and
// 1, kept from the first, and --background-off in the third sets the background back to 000000.
TEST_F(DunwakeCtlLighting, AudioEditsTheAudioRecordAsThePanelDoesAndTheProfileKeepsIt)
{
    // Each run starts from what the profile kept. A foreground colour chosen by hand ends the hue
    // wheel; a background colour keeps it.
    const CommandCase kSteps[] = {
        {"--emulate keyboard lighting audio --style 4 --edit foreground --multicolour 1", 0,
         "^style=4\nbackground=000000\nforeground=[0-9A-F]{6}\nmulticolour=1\nediting="
         "foreground\n$",
         "^$"},
        {"--emulate keyboard lighting audio --edit background --colour 102030", 0,
         "^style=4\nbackground=102030\nforeground=[0-9A-F]{6}\nmulticolour=1\nediting="
         "background\n$",
         "^$"},
        {"--emulate keyboard lighting audio --edit foreground --colour 0A0B0C --background-off", 0,
         "^style=4\nbackground=000000\nforeground=0A0B0C\nmulticolour=0\nediting=foreground\n$",
         "^$"},
    };
    // EXPECT rather than ASSERT lets later steps run after a failure, though they then start from
    // whatever the failed step left.
    for (const CommandCase& c : kSteps) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    }
}

}  // namespace

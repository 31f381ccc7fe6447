// dunwake-ctl lighting audio-styles on a private per-user folder: the built-in styles without a
// document, changes written to AudioFile.json and read back, and the option rules.

#include <gtest/gtest.h>

#include <regex>

#include "device/keyboard/CtlHomeTest.h"

namespace dw::test {
namespace {

// Runs the lighting audio-styles command of dunwake-ctl with the home folder the CtlHomeTest base
// supplies. It checks that the four built-in styles list with style 0 starred, and that a change
// to the selection, colour and name shows up in the text output, the JSON output and
// AudioFile.json. It also checks that bad options exit with code 2, print nothing to stdout and
// name the rule they broke.
class CtlAudioStyles : public CtlHomeTest {};

TEST_F(CtlAudioStyles, ChangesAreWrittenAndReadBack)
{
    const testsupport::CommandRun builtIn = Run("lighting audio-styles");
    EXPECT_EQ(builtIn.exitCode, 0) << builtIn.err;
    EXPECT_EQ(builtIn.out, "* 0  ff0000  Style 1\n  1  00ff00  Style 2\n"
                           "  2  0000ff  Style 3\n  3  ffffff  Style 4\n");

    // Both --select and --style name index 2, so the star moves to row 2 and that row also carries
    // the new colour and name.
    const testsupport::CommandRun changed =
        Run("lighting audio-styles --select 2 --style 2 --colour 102030 --name 'Soft pads'");
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_TRUE(std::regex_search(changed.out, std::regex(R"(\* 2  102030  Soft pads\n)")))
        << changed.out;

    const testsupport::CommandRun json = Run("lighting audio-styles --json");
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_TRUE(std::regex_search(json.out, std::regex(R"("selected" : 2)"))) << json.out;
    EXPECT_TRUE(std::regex_search(json.out, std::regex(R"("colour" : "102030")"))) << json.out;
    const std::string file =
        testsupport::ReadAll(home / "VEXLO Dunwake 75 tri-mode" / "AudioFile.json");
    // The green byte of 102030 is 0x20, which is stored as the decimal 32 under style 2's green
    // key.
    EXPECT_TRUE(std::regex_search(file, std::regex(R"("nStyleG2": 32)"))) << file;
}

TEST_F(CtlAudioStyles, OptionRules)
{
    // Each case gives the arguments, the exit code, a stdout regex and a stderr regex. Here "^$"
    // demands empty stdout, and a non-numeric --select gets the same range message as an
    // out-of-range number.
    const testsupport::CommandCase cases[] = {
        {"lighting audio-styles --colour 102030", 2, "^$", "needs --style N"},
        {"lighting audio-styles --style 4", 2, "^$", "from 0 to 3"},
        {"lighting audio-styles --select x", 2, "^$", "from 0 to 3"},
        {"lighting audio-styles --count 1", 2, "^$", "Unknown option --count"},
    };
    for (const testsupport::CommandCase& c : cases) {
        const testsupport::CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        // This uses regex_search rather than a full match, so the expected text only has to appear
        // somewhere in the stream.
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << c.arguments << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << c.arguments << run.err;
    }
}

}  // namespace
}  // namespace dw::test

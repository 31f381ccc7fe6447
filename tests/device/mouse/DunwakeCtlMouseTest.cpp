// `dunwake-ctl mouse ...` run as a user runs it, on the emulated mouse by cable and through its
// receiver, with the per-user folder in a temporary folder. Each run is a fresh emulated mouse,
// so what a run changes is checked in its own output and in the profile the next run reads.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "device/keyboard/CtlHomeTest.h"
#include "support/RunCommand.h"

namespace {

using dw::testsupport::CommandCase;
using dw::testsupport::CommandRun;

// Adds two helpers to the inherited `Run` and `home`: reading a run's standard output as JSON, and
// finding a file anywhere below the temporary per-user folder.
class DunwakeCtlMouse : public dw::test::CtlHomeTest {
protected:
    // A non-zero exit is recorded as a failure, but the output is still parsed and returned, so
    // the calling test goes on and reports its own mismatches as well.
    Json::Value JsonOf(const std::string& arguments)
    {
        const CommandRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return Parse(run.out);
    }
    // Static so it can parse both command output and file contents from `UserFile`. On a parse
    // failure the whole text is printed with the failed check, and the value is returned as the
    // reader left it.
    static Json::Value Parse(const std::string& text)
    {
        Json::Value value;
        std::istringstream in(text);
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors)) << text;
        return value;
    }
    // A file of the per-user folder, wherever below it the program keeps it.
    std::string UserFile(const std::string& name) const
    {
        // Walks the whole tree and returns the first file with that name. Directory iteration
        // order is unspecified, so if a name occurred twice either copy could come back. If no
        // file has the name, an empty string is returned.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            if (entry.path().filename() == name)
                return dw::test::ReadBytes(entry.path());
        return {};
    }
};

// Each case gives the command line, the expected exit code, and one regex each for standard output
// and standard error. In these cases, 2 marks a malformed argument, 1 marks a well-formed request
// that is refused, and "^$" requires the stream to be empty.
TEST_F(DunwakeCtlMouse, SubcommandsByCableAndThroughTheReceiver)
{
    const CommandCase kCases[] = {
        {"--emulate mouse mouse info", 0,
         "^connection=cable\nsensor=0x3325\ndpi_step=100\nhighest_index=73\nlowest_dpi=100\n"
         "highest_dpi=9900\nbutton_slots=16\nmacro_memory=2048\n",
         "^$"},
        {"--emulate mouse-receiver mouse info", 0, "^connection=receiver\n", "^$"},
        {"--emulate mouse mouse dpi", 0,
         "^stage=0 enabled=1 current=0 index=3 dpi=400 colour=FF0000\n"
         "stage=1 enabled=1 current=1 index=7 dpi=800 colour=00FF00\n",
         "^$"},
        {"--emulate mouse mouse dpi-enable 1 0", 1, "^$", "current stage"},
        {"--emulate mouse mouse dpi-colour 0 12345G", 2, "^$", "RRGGBB"},
        {"--emulate mouse mouse dpi-set 5 800", 2, "^$", "stage must be"},
        {"--emulate mouse mouse rate 5", 2, "^$", "0 to 4"},
        {"--emulate mouse mouse set-button 11 default", 2, "^$", "0 to 10"},
        {"--emulate mouse mouse wiggle", 2, "^$", "Unknown mouse subcommand"},
        {"--emulate mouse mouse dpi-select 5", 2, "^$", "stage must be"},
        {"--emulate mouse mouse pointer-set wheel 3", 2, "^$", "Unknown pointer setting"},
        {"--emulate mouse mouse pointer-set speed 10", 2, "^$", "0 to 9"},
        {"--emulate mouse mouse recoil-upload", 0, "^recoil=written\n$", "^$"},
        {"--emulate mouse-receiver mouse recoil-upload", 0, "^recoil=written\n$", "^$"},
        {"--emulate keyboard mouse info", 1, "^$", "No mouse found"},
    };
    for (const CommandCase& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // `regex_search` is used rather than a full match, so a pattern without a trailing `$`
        // pins only the start of the output. For example, the info case fixes the first eight
        // lines but allows more lines after them.
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    }
}

// Read through the receiver. Stage 1 is current here, just as it is in the plain-text listing read
// by cable above.
TEST_F(DunwakeCtlMouse, DpiJsonListsFiveStages)
{
    const Json::Value stages = JsonOf("--emulate mouse-receiver mouse dpi --json");
    ASSERT_TRUE(stages.isArray());
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[1]["stage"].asInt(), 1);
    EXPECT_TRUE(stages[1]["current"].asBool());
    EXPECT_FALSE(stages[0]["current"].asBool());
    EXPECT_EQ(stages[0]["enabled"].asInt(), 1);
    EXPECT_EQ(stages[0]["index"].asInt(), 3);
    EXPECT_EQ(stages[0]["dpi"].asInt(), 400);
    EXPECT_EQ(stages[0]["colour"].asString(), "FF0000");
}

// Every run starts a fresh emulated mouse, so these three edits can only be seen in the listing
// because each one was kept in the per-user profile that the next run reads. The colour was given
// in lower case and is listed in upper case.
TEST_F(DunwakeCtlMouse, StageEditsAreKeptInTheProfile)
{
    ASSERT_EQ(Run("--emulate mouse mouse dpi-set 2 5300").exitCode, 0);
    ASSERT_EQ(Run("--emulate mouse mouse dpi-colour 2 a0b0c0").exitCode, 0);
    ASSERT_EQ(Run("--emulate mouse mouse dpi-enable 4 0").exitCode, 0);
    const Json::Value stages = JsonOf("--emulate mouse mouse dpi --json");
    EXPECT_EQ(stages[2]["index"].asInt(), 50);
    EXPECT_EQ(stages[2]["dpi"].asInt(), 5300);
    EXPECT_EQ(stages[2]["colour"].asString(), "A0B0C0");
    EXPECT_EQ(stages[4]["enabled"].asInt(), 0);
}

TEST_F(DunwakeCtlMouse, StageChoiceAndPointerSettingsAreKeptInTheProfile)
{
    ASSERT_EQ(Run("--emulate mouse mouse dpi-enable 3 0").exitCode, 0);
    // Choosing a stage that is off switches it on; it keeps its DPI. (The next run reads the
    // current stage back from a freshly emulated mouse, so the choice is checked here.)
    const CommandRun chosen = Run("--emulate mouse mouse dpi-select 3");
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
    // Stage 1 was current before. After choosing stage 3, stage 1 is no longer current, and stage
    // 3, which had just been switched off, is both enabled and current.
    EXPECT_TRUE(std::regex_search(chosen.out, std::regex("stage=1 enabled=1 current=0 index=7")))
        << chosen.out;
    EXPECT_TRUE(std::regex_search(chosen.out, std::regex("stage=3 enabled=1 current=1 index=31")))
        << chosen.out;

    ASSERT_EQ(Run("--emulate mouse mouse pointer-set scroll-page 1").exitCode, 0);
    ASSERT_EQ(Run("--emulate mouse mouse pointer-set speed 7").exitCode, 0);
    // Lines per step scroll by lines again.
    ASSERT_EQ(Run("--emulate mouse mouse pointer-set scroll-lines 4").exitCode, 0);
    const Json::Value pointer = JsonOf("--emulate mouse mouse pointer --json");
    EXPECT_EQ(pointer["speed"].asInt(), 7);
    EXPECT_EQ(pointer["scroll-lines"].asInt(), 4);
    EXPECT_EQ(pointer["scroll-page"].asInt(), 0);
}

// The buttons are written by cable and read back through the receiver, so the profile is shared
// between the two links.
TEST_F(DunwakeCtlMouse, ButtonsJsonAndSetButton)
{
    const Json::Value before = JsonOf("--emulate mouse mouse buttons --json");
    // Eleven entries, buttons 0 to 10, which is the same range that `set-button` checks in the
    // table above.
    ASSERT_EQ(before.size(), 11u);
    EXPECT_EQ(before[3]["button"].asInt(), 3);
    EXPECT_EQ(before[3]["default"], before[3]["current"]);
    EXPECT_GE(before[3]["slot"].asInt(), 0);

    const CommandRun set = Run("--emulate mouse mouse set-button 3 0x200204");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const Json::Value after = JsonOf("--emulate mouse-receiver mouse buttons --json");
    // The code 0x200204 is split into three bytes, 0x20, 0x02 and 0x04; the first and last are
    // checked here. The default entry does not change.
    EXPECT_EQ(after[3]["current"][0].asInt(), 0x20);
    EXPECT_EQ(after[3]["current"][2].asInt(), 0x04);
    EXPECT_EQ(after[3]["default"], before[3]["default"]);
}

// These commands use no `--emulate` and work only on the pattern files in the per-user folder,
// apart from the `recoil-upload` run near the end.
TEST_F(DunwakeCtlMouse, RecoilPatternsAreEditedOnTheMouseFiles)
{
    // The first look copies the factory pattern in, as the page does when it starts.
    const Json::Value shots = JsonOf("mouse recoil show 1 --json");
    ASSERT_EQ(shots.size(), 30u);
    EXPECT_EQ(shots[29]["shot"].asInt(), 29);
    EXPECT_GT(shots[29]["y"].asInt(), 0);  // the factory patterns pull down
    const Json::Value factory = Parse(UserFile("ShootData_1.Shoot"));
    // 30 shots are shown, and the file holds 180 events, which is six events per shot.
    ASSERT_EQ(factory["Events"].size(), 180u);

    const CommandRun set = Run("mouse recoil set 1 2 -12 -34 56");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "shot=2 x=-12 y=-34 delay=56\n");
    const Json::Value edited = Parse(UserFile("ShootData_1.Shoot"));
    // Shot 2 owns events 6 × 2 = 12 through 17, so every event outside that range must still equal
    // the factory copy.
    for (Json::ArrayIndex i = 0; i < 180; ++i) {
        if (i < 12 || i > 17) {
            EXPECT_EQ(edited["Events"][i], factory["Events"][i]) << i;
        }
    }
    // Left and up are "down" actions; the shot delay rides on the Y event.
    EXPECT_EQ(edited["Events"][14]["Action"].asString(), "down");
    // The Button field holds the size of the move: x = -12 gives 12, and y = -34 gives 34.
    EXPECT_EQ(edited["Events"][14]["Button"].asInt(), 12);
    EXPECT_EQ(edited["Events"][14]["Delay"].asInt(), 5);
    EXPECT_EQ(edited["Events"][15]["Action"].asString(), "down");
    EXPECT_EQ(edited["Events"][15]["Button"].asInt(), 34);
    EXPECT_EQ(edited["Events"][15]["Delay"].asInt(), 56);

    // Export, then reset (shot 2 matches the first look again), then import (the edit comes back),
    // then upload to the emulated mouse. Each step is a separate run.
    const std::string saved = (home / "gun1.shoot").string();
    ASSERT_EQ(Run("mouse recoil export 1 '" + saved + "'").exitCode, 0);
    ASSERT_EQ(Run("mouse recoil reset 1").exitCode, 0);
    EXPECT_EQ(JsonOf("mouse recoil show 1 --json")[2], shots[2]);
    ASSERT_EQ(Run("mouse recoil import 1 '" + saved + "'").exitCode, 0);
    EXPECT_EQ(Run("mouse recoil show 1").out.find("shot=2 x=-12 y=-34 delay=56\n") !=
                  std::string::npos,
              true);
    EXPECT_EQ(Run("--emulate mouse mouse recoil-upload").exitCode, 0);

    dw::test::WriteBytes(home / "other.json", "{\"profilename\": \"x\"}");
    // These strings are kept in named variables because `kCases` holds only their `c_str()`
    // pointers, which must stay valid while the loop below runs.
    const std::string importMissing =
        "mouse recoil import 0 '" + (home / "missing.shoot").string() + "'";
    const std::string importOther =
        "mouse recoil import 0 '" + (home / "other.json").string() + "'";
    // Ranges checked: gun 0 to 3, shot 0 to 29, moves from -255 to 255, delay up to 65535. Files
    // that cannot be read, or that are valid JSON but not a pattern, exit with 1 instead of 2.
    const CommandCase kCases[] = {
        {"mouse recoil set 4 0 1 1 1", 2, "^$", "gun must"},
        {"mouse recoil set 0 30 1 1 1", 2, "^$", "shot must"},
        {"mouse recoil set 0 0 256 0 0", 2, "^$", "-255 to 255"},
        {"mouse recoil set 0 0 1 1 70000", 2, "^$", "65535"},
        {"mouse recoil show", 2, "^$", "needs a gun"},
        {"mouse recoil aim 0", 2, "^$", "Unknown recoil subcommand"},
        {importMissing.c_str(), 1, "^$", "cannot be read"},
        {importOther.c_str(), 1, "^$", "not a recoil pattern"},
    };
    for (const CommandCase& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    }
    // The refused imports left gun 0 with its factory pattern.
    EXPECT_EQ(UserFile("ShootData_0.Shoot"),
              dw::test::ReadBytes(DW_RESOURCES_DIR "/DefaultData/ShootData_0.Shoot"));
}

}  // namespace

// dunwake-ctl's headset subcommands end to end: the real binary on the emulated headset and its
// emulated sound card, with a private per-user folder, so that what one run stores the next one
// reads back from the profile.

#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>

#include "device/keyboard/CtlHomeTest.h"

namespace dw::test {
namespace {

class DunwakeCtlHeadset : public CtlHomeTest {
protected:
    testsupport::CommandRun Headset(const std::string& words)
    {
        return Run("--emulate headset headset " + words);
    }

    Json::Value EqJson()
    {
        const testsupport::CommandRun run = Headset("eq --json");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Json::Value root;
        std::istringstream in(run.out);
        Json::CharReaderBuilder builder;
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &errors)) << run.out;
        return root;
    }
};

TEST_F(DunwakeCtlHeadset, PresetAndCustomCurvesLandInTheProfileAndShowInEqJson)
{
    ASSERT_EQ(Headset("eq-preset 7").exitCode, 0);
    Json::Value eq = EqJson();
    EXPECT_EQ(eq["type"].asInt(), 7);
    ASSERT_EQ(eq["gains"].size(), 10u);
    EXPECT_EQ(eq["gains"][0].asInt(), 14);
    EXPECT_EQ(eq["gains"][9].asInt(), 3);

    ASSERT_EQ(Headset("eq-save Bass 9 8 7 0 0 0 0 0 0 -1").exitCode, 0);
    EXPECT_EQ(Headset("eq-save bass").exitCode, 1);  // the name is taken, letter case aside
    eq = EqJson();
    EXPECT_EQ(eq["type"].asInt(), 13);
    ASSERT_EQ(eq["custom"].size(), 1u);
    EXPECT_EQ(eq["custom"][0]["name"].asString(), "Bass");
    EXPECT_EQ(eq["custom"][0]["gains"][9].asInt(), -1);
    EXPECT_EQ(eq["selected_custom"].asInt(), 0);

    ASSERT_EQ(Headset("eq-delete 0").exitCode, 0);
    eq = EqJson();
    EXPECT_EQ(eq["type"].asInt(), 1);
    EXPECT_EQ(eq["custom"].size(), 0u);
}

TEST_F(DunwakeCtlHeadset, CommandsReportWhatTheCardTook)
{
    // Each run starts a fresh emulated card: microphone on at 50, monitoring muted at 74.
    struct Case {
        const char* arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"mic 37", "mic=on level=37"},
        {"mic-mute 1", "mic=off level=50"},
        {"monitor-mute 0", "monitor=on level=74"},
        {"monitor 20", "monitor=off level=20"},
        {"voice-option 2", "voice=off option=2"},
        {"lighting --frame 00FF00", "frame sent"},
        {"lighting --effect 3 --colour 102030", "written"},
    };
    for (const Case& c : cases) {
        const testsupport::CommandRun run = Headset(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << ": " << run.err;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.arguments << ":\n" << run.out;
    }
}

TEST_F(DunwakeCtlHeadset, WrongWordsAreUsageErrorsAndNoHeadsetIsADeviceError)
{
    EXPECT_EQ(Headset("eq-band 11 0").exitCode, 2);
    EXPECT_EQ(Headset("mic 101").exitCode, 2);
    EXPECT_EQ(Headset("eq-preset 0").exitCode, 2);
    EXPECT_EQ(Headset("lighting --colour red").exitCode, 2);
    EXPECT_EQ(Headset("").exitCode, 2);
    const testsupport::CommandRun none = Run("--emulate keyboard headset info");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("No headset found"), std::string::npos);
}

}  // namespace
}  // namespace dw::test

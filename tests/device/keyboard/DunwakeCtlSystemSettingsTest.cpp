// `dunwake-ctl keyboard settings` and `keyboard set-setting`: the keyboard's system settings as
// the lighting page changes them, on the emulated keyboard with a private per-user folder.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CtlHomeTest.h"
#include "support/RunCommand.h"

namespace {

using dw::testsupport::CommandRun;

class DunwakeCtlSystemSettings : public dw::test::CtlHomeTest {
protected:
    Json::Value Settings()
    {
        const CommandRun run = Run("--emulate keyboard keyboard settings --json");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Json::Value list;
        std::istringstream in(run.out);
        Json::CharReaderBuilder builder;
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(builder, in, &list, &errors)) << run.out;
        Json::Value byName;
        for (const Json::Value& entry : list)
            byName[entry["name"].asString()] = entry;
        return byName;
    }
};

TEST_F(DunwakeCtlSystemSettings, ProfileOnlySettingsAndTheReportRateSurviveTheNextRun)
{
    // Each run is a fresh emulated keyboard: what the next run shows is what the profile kept.
    // The report rate is not read back from the keyboard; the repeat settings are not in its
    // settings block at all.
    struct Case {
        const char* name;
        int value;
        const char* says;
    };
    for (const Case& c : {Case{"polling_rate", 2, "written to the keyboard"},
                          Case{"repeat_delay", 2, "stored in the profile"},
                          Case{"repeat_rate", 7, "stored in the profile"}}) {
        const CommandRun run = Run(std::string("--emulate keyboard keyboard set-setting ") +
                                   c.name + " " + std::to_string(c.value));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(std::string(c.name) + "=" + std::to_string(c.value)),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
    const Json::Value settings = Settings();
    EXPECT_EQ(settings["polling_rate"]["value"].asInt(), 2);
    EXPECT_EQ(settings["repeat_delay"]["value"].asInt(), 2);
    EXPECT_EQ(settings["repeat_rate"]["value"].asInt(), 7);
    EXPECT_TRUE(settings["win_lock"]["in_settings_block"].asBool());
    EXPECT_FALSE(settings["repeat_rate"]["in_settings_block"].asBool());

    const CommandRun text = Run("--emulate keyboard keyboard settings");
    EXPECT_TRUE(std::regex_search(text.out, std::regex("\nrepeat_delay=2 \\(750 ms\\)\n")))
        << text.out;
}

TEST_F(DunwakeCtlSystemSettings, ASwitchIsWrittenToTheKeyboard)
{
    const CommandRun run = Run("--emulate keyboard --trace keyboard set-setting win_lock 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("win_lock=1\nwritten to the keyboard"), std::string::npos) << run.out;
    // The traced settings write (command 6, 34 bytes): the block starts at report byte 8, and its
    // byte 21 is the Windows-key lock.
    constexpr size_t kBlockStart = 8;
    constexpr size_t kWinLock = 21;
    std::smatch write;
    const std::string all = run.out + run.err;
    ASSERT_TRUE(
        std::regex_search(all, write, std::regex("> 04 [0-9a-f]{2} [0-9a-f]{2} 06 22[^\n]*")))
        << all;
    std::istringstream words(write.str().substr(2));
    std::vector<std::string> bytes{std::istream_iterator<std::string>(words), {}};
    ASSERT_GT(bytes.size(), kBlockStart + kWinLock);
    EXPECT_EQ(bytes[kBlockStart + kWinLock], "01") << write.str();
}

TEST_F(DunwakeCtlSystemSettings, WrongNamesAndValuesAreUsageErrors)
{
    struct Case {
        const char* arguments;
        const char* says;
    };
    for (const Case& c : {Case{"set-setting bogus 1", "There is no setting bogus"},
                          Case{"set-setting polling_rate 4", "from 0 to 3"},
                          Case{"set-setting win_lock 2", "from 0 to 1"},
                          Case{"set-setting repeat_rate x", "from 0 to 20"},
                          Case{"set-setting win_lock", "needs a setting's name and a value"}}) {
        const CommandRun run = Run(std::string("--emulate keyboard keyboard ") + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << ": " << run.err;
    }
}

}  // namespace

// The command line of `dunwake` and the display rule.

#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace dw::app {
namespace {

// Mixes the separate-argument and `--name=value` forms in one call, plus a flag that takes no
// value.
TEST(AppOptionsTest, ParsesEveryOption)
{
    const AppOptionsResult result =
        ParseAppOptions({"--emulate", "keyboard,mouse", "--automation=/tmp/s", "--screenshot",
                         "/tmp/a.png", "--headless"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->emulate, "keyboard,mouse");
    EXPECT_EQ(result.options->automationPath, "/tmp/s");
    EXPECT_EQ(result.options->screenshotPath, "/tmp/a.png");
    EXPECT_TRUE(result.options->headless);
    EXPECT_FALSE(result.options->help);
}

// An explicit empty list, in either form, is a present but empty string. Without the option the
// value is absent, so the two cases stay distinct.
TEST(AppOptionsTest, AnEmptyDeviceListMeansNonePluggedIn)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--emulate", ""}, std::vector<std::string>{"--emulate="}}) {
        const AppOptionsResult result = ParseAppOptions(args);
        ASSERT_TRUE(result.options) << result.error;
        EXPECT_EQ(result.options->emulate, "");
    }
    EXPECT_FALSE(ParseAppOptions({}).options->emulate.has_value());
}

TEST(AppOptionsTest, RefusesMistakes)
{
    // Each case must fail with a message: a missing value, an empty path, an unknown option, a
    // stray word or a repeated option.
    const std::vector<std::vector<std::string>> bad = {
        {"--emulate"},
        {"--automation"},
        {"--automation", ""},
        {"--screenshot="},
        {"--frobnicate"},
        {"list"},
        {"--emulate", "a", "--emulate", "b"},
    };
    for (const auto& args : bad) {
        const AppOptionsResult result = ParseAppOptions(args);
        EXPECT_FALSE(result.options);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(AppOptionsTest, HelpAndDisplayRule)
{
    // The usage text must name the automation option together with its argument.
    EXPECT_TRUE(ParseAppOptions({"--help"}).options->help);
    EXPECT_NE(AppUsage().find("--automation PATH"), std::string::npos);

    // The three arguments are checked one by one. Null and empty both count as unset, and any
    // single set value is enough.
    EXPECT_FALSE(HasDisplay(nullptr, nullptr, nullptr));
    EXPECT_FALSE(HasDisplay("", "", ""));
    EXPECT_TRUE(HasDisplay(":0", nullptr, nullptr));
    EXPECT_TRUE(HasDisplay(nullptr, "wayland-0", nullptr));
    EXPECT_TRUE(HasDisplay(nullptr, nullptr, "offscreen"));
    // The hint names the command the user ran, so that it can be typed as shown.
    EXPECT_NE(NoDisplayMessage("scripts/run").find("xvfb-run -a scripts/run\n"), std::string::npos);
    EXPECT_NE(NoDisplayMessage("build/src/app/dunwake").find("build/src/app/dunwake --screenshot"),
              std::string::npos);
    // The first name wins when it is non-empty, else the second, else the program's own name.
    EXPECT_EQ(CommandName("scripts/run", "build/src/app/dunwake"), "scripts/run");
    EXPECT_EQ(CommandName("", "./dunwake"), "./dunwake");
    EXPECT_EQ(CommandName(nullptr, nullptr), "dunwake");
}

}  // namespace
}  // namespace dw::app

// `dunwake-ctl profile ...` run as a user runs it, with the per-user folder in a temporary
// folder: the list operations on the files the program uses, and a switch that writes the
// emulated keyboard.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "CtlHomeTest.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

using dw::testsupport::CommandRun;
using dw::testsupport::RunCommand;

using DunwakeCtlProfile = dw::test::CtlHomeTest;

TEST_F(DunwakeCtlProfile, ListOperationsOneAfterTheOther)
{
    const std::filesystem::path exported = home / "Shared.json";
    std::ofstream(home / "notes.json") << "[1, 2]";
    const std::string id = "[0-9]{4}(_[0-9]{2}){5}_[0-9]{3}";
    // Each row runs on what the rows before it left.
    struct Case {
        std::string arguments;
        int exitCode;
        std::string out;  // regular expression searched in standard output
        std::string err;  // regular expression searched in standard error
    };
    const Case kCases[] = {
        {"profile list", 0, "^index=0 selected=1 id=" + id + " name=Profile1\n$", "^$"},
        {"profile add", 0, "^index=1 selected=1 id=[0-9_]+ name=profile2\n$", "^$"},
        {"profile copy", 0, "^index=2 selected=0 id=[0-9_]+ name=profile2 copy\n$", "^$"},
        {"profile rename 'PROFILE2 COPY'", 1, "^$",
         "^Another profile is named PROFILE2 COPY\\.\n$"},
        {"profile rename '   '", 2, "^$", "blank"},
        {"profile rename 'Work day'", 0, "^index=1 selected=1 id=[0-9_]+ name=Work day\n$", "^$"},
        {"profile switch 7", 1, "^$", "no profile with that index"},
        {"profile switch 0", 0, "^index=0 selected=1 .* name=Profile1\ndevice=not connected\n$",
         "^$"},
        {"profile export '" + exported.string() + "'", 0, "name=Profile1\n$", "^$"},
        {"profile import '" + exported.string() + "'", 0,
         "^index=3 selected=0 id=[0-9_]+ name=Shared\n$", "^$"},
        {"profile import '" + (home / "notes.json").string() + "'", 1, "^$", "not a profile"},
        {"profile list --json", 0,
         "^\\[\\{\"id\":\"" + id +
             "\",\"index\":0,\"name\":\"Profile1\",\"selected\":true\\},\\{\"id\":\"" + id +
             "\",\"index\":1,\"name\":\"Work day\",\"selected\":false\\},.*\"name\":\"Shared\","
             "\"selected\":false\\}\\]\n$",
         "^$"},
        {"profile delete", 0, "^index=0 selected=1 .* name=Work day\n$", "^$"},
        {"profile list --device headset", 0, "^index=0 selected=1 id=[0-9_]+ name=Profile1\n$",
         "^$"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    }
    EXPECT_TRUE(
        std::filesystem::exists(home / "VEXLO Dunwake 75 tri-mode" / "HD" / "ProfileList.ini"));
}

TEST_F(DunwakeCtlProfile, SwitchWritesTheConnectedKeyboard)
{
    ASSERT_EQ(Run("profile add").exitCode, 0);
    const CommandRun run = Run("--emulate keyboard profile switch 1");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex("^index=1 selected=1 .* name=profile2\ndevice=keyboard settings=1 "
                            "macros=0 keymap=1\n$")))
        << run.out;
    // Only the list operations run without a keyboard; a mouse list switches without writing.
    const CommandRun mouse = Run("--emulate keyboard profile switch 0 --device mouse");
    EXPECT_EQ(mouse.exitCode, 0) << mouse.err;
    EXPECT_TRUE(std::regex_search(mouse.out, std::regex("^index=0 selected=1 .*\n$"))) << mouse.out;
}

}  // namespace

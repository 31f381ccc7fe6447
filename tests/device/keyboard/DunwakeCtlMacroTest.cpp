// `dunwake-ctl macro ...` run as a user runs it, with the per-user folder in a temporary folder:
// the list operations on the files the program uses, and a delete that corrects the keys of
// every profile.

#include <json/reader.h>
#include <json/value.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "CtlHomeTest.h"
#include "support/RunCommand.h"

namespace {

using dw::testsupport::CommandRun;

using DunwakeCtlMacro = dw::test::CtlHomeTest;

namespace fs = std::filesystem;

struct Case {
    std::string arguments;
    int exitCode;
    std::string out;  // regular expression searched in standard output
    std::string err;  // regular expression searched in standard error
};

TEST_F(DunwakeCtlMacro, ListOperationsOneAfterTheOther)
{
    // The first event's Delay, 70000, is above 65535, and the second's Delay is a string. show
    // prints them as 65535 and 0, while show --json and export keep 70000.
    const fs::path source = home / "Boss fight.mac";
    std::ofstream(source) << "{\"Events\": [{\"Action\": \"down\", \"Button\": 4, \"Type\": 10, "
                             "\"Delay\": 70000}, {\"Action\": \"up\", \"Button\": 4, \"Type\": 10, "
                             "\"Delay\": \"0\"}]}";
    // Renaming macro_2 to MACRO_1 fails against macro_1, so names compare without regard to case.
    // An import whose name is taken gets _1 appended, export of a macro that was only added fails
    // as never saved, and deleting index 0 moves the others down one.
    const fs::path exported = home / "out.mac";
    // Matches a macro id: four digits, then five groups of two digits and one of three, joined by
    // underscores.
    const std::string id = "[0-9]{4}(_[0-9]{2}){5}_[0-9]{3}";
    // Each row runs on what the rows before it left.
    const Case kCases[] = {
        {"macro list", 0, "^$", "^$"},
        {"macro add", 0, "^index=0 name=macro_1 id=" + id + " events=0\n$", "^$"},
        {"macro add --device keyboard", 0, "^index=1 name=macro_2 ", "^$"},
        {"macro rename 1 MACRO_1", 1, "^$", "already named MACRO_1"},
        {"macro rename 1 '  '", 2, "^$", "blank"},
        {"macro rename 1 'Boss fight'", 0, "^index=1 name=\"Boss fight\" ", "^$"},
        {"macro import '" + source.string() + "'", 0,
         "^index=2 name=\"Boss fight_1\" id=" + id + " events=2\n$", "^$"},
        {"macro show 2", 0,
         "^0 action=down button=4 type=10 delay=65535 name=A\n1 action=up button=4 type=10 "
         "delay=0 name=A\n$",
         "^$"},
        {"macro show 2 --json", 0,
         "^\\[\\{\"Action\":\"down\",\"Button\":4,\"Delay\":70000,\"Type\":10\\},.*\\]\n$", "^$"},
        {"macro show 9", 1, "^$", "no macro with index 9"},
        {"macro export 0 '" + exported.string() + "'", 1, "^$", "never been saved"},
        {"macro export 2 '" + exported.string() + "'", 0, "^index=2 ", "^$"},
        {"macro import '" + (home / "missing.mac").string() + "'", 1, "^$", "does not exist"},
        {"macro list --json", 0,
         "^\\[\\{\"events\":0,\"id\":\"" + id +
             "\",\"index\":0,\"name\":\"macro_1\"\\},.*\"events\":2,\"id\":\"" + id +
             "\",\"index\":2,\"name\":\"Boss fight_1\"\\}\\]\n$",
         "^$"},
        {"macro delete 0", 0, "^deleted=0 profiles-corrected=0\n$", "^$"},
        {"macro list", 0, "^index=0 name=\"Boss fight\" .*\nindex=1 name=\"Boss fight_1\" .*\n$",
         "^$"},
        {"macro list --device mouse", 0, "^$", "^$"},
        {"macro delete 5", 1, "^$", "no macro with that index"},
        {"macro frobnicate", 2, "^$", "Unknown macro subcommand"},
        {"macro list --device headset", 2, "^$", "keyboard or the mouse"},
    };
    // Later rows read the files earlier rows wrote, so the order of kCases matters; each failure
    // is labelled with its row's arguments.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    }
    // The search includes the space after the colon, which the --json form lacks, so it finds the
    // delay as the imported file wrote it rather than as show --json prints it.
    std::ifstream in(exported, std::ios::binary);
    const std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(copy.find("\"Delay\": 70000"), std::string::npos) << "exported as stored: " << copy;
}

// The key list of the profile named `name` in the keyboard folder: "Assignment" of each key.
Json::Value KeyListOf(const fs::path& home, const std::string& name)
{
    for (const fs::directory_entry& file :
         fs::directory_iterator(home / "VEXLO Dunwake 75 tri-mode" / "keyboard")) {
        if (file.path().extension() != ".Json")
            continue;
        std::ifstream in(file.path());
        Json::Value document;
        if (Json::parseFromStream(Json::CharReaderBuilder(), in, &document, nullptr) &&
            document["profilename"].asString() == name)
            return document["Device"][0]["KeyList"];
    }
    return {};
}

TEST_F(DunwakeCtlMacro, DeleteCorrectsTheKeysOfEveryProfile)
{
    // These are logical keys 64 and 89; 64 is the key named A in the keyboard tests.
    constexpr int kKeyA = 64;
    constexpr int kKeyB = 89;
    // A macro assignment here is 0x70, then the macro's index, then 00: 0x700200 runs index 2 and
    // 0x700100 runs index 1. Deleting index 1 must reset the keys that ran it and move index 2
    // down to 1 in both profiles.
    const Case kCases[] = {
        {"macro add", 0, "name=macro_1", "^$"},
        {"macro add", 0, "name=macro_2", "^$"},
        {"macro add", 0, "name=macro_3", "^$"},
        // Profile1: A runs macro 2 (C), B runs macro 1 (B).
        {"--emulate keyboard keyboard set-key A macro:2", 0, "current=0x700200", ""},
        {"--emulate keyboard keyboard set-key B macro:1", 0, "current=0x700100", ""},
        // profile2 (selected now): A runs macro 1 (B).
        {"profile add", 0, "name=profile2", "^$"},
        {"--emulate keyboard keyboard set-key A macro:1", 0, "current=0x700100", ""},
        {"macro delete 1", 0, "^deleted=1 profiles-corrected=2\n$", "^$"},
    };
    // ASSERT stops at the first failed step, since every later step needs the macros and profiles
    // the earlier ones made; only standard output is checked.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
    }
    const Json::Value first = KeyListOf(home, "Profile1");
    const Json::Value second = KeyListOf(home, "profile2");
    // Profile1's A ran the last macro, which is now index 1. Its B ran the deleted macro and is
    // back to its default, as is profile2's A.
    EXPECT_EQ(first[kKeyA]["Assignment"].asInt(), 0x700100) << "still on C, now numbered 1";
    EXPECT_EQ(first[kKeyB]["Assignment"].asInt(), first[kKeyB]["DefaultAssignment"].asInt());
    EXPECT_EQ(second[kKeyA]["Assignment"].asInt(), second[kKeyA]["DefaultAssignment"].asInt());
}

}  // namespace

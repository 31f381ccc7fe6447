// `dunwake-ctl keyboard ...` run as a user runs it, on the emulated keyboard by cable and
// through its receiver, with the per-user folder in a temporary folder.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "CtlHomeTest.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

using dw::testsupport::CommandCase;
using dw::testsupport::CommandRun;
using dw::testsupport::ReadAll;
using dw::testsupport::RunCommand;

// Builds the three-number array that `keys --json` gives for an assignment, high byte first. For
// example, Bytes(0x20, 0x01, 0x00) is 0x200100, the L Ctrl assignment, and Bytes(0x20, 0x00, 0x39)
// is 0x200039.
Json::Value Bytes(int type, int value1, int value2)
{
    Json::Value bytes(Json::arrayValue);
    bytes.append(type);
    bytes.append(value1);
    bytes.append(value2);
    return bytes;
}

// Adds to the shared fixture the folder under the temporary per-user folder where the program
// keeps the keyboard's profile list and profile files.
class DunwakeCtlKeyboard : public dw::test::CtlHomeTest {
protected:
    std::filesystem::path KeyboardFolder() const
    {
        return home / "VEXLO Dunwake 75 tri-mode" / "keyboard";
    }
};

// Every case starts its own process on a fresh emulated keyboard, so no case depends on another.
// Patterns are searched, not matched whole, so only those anchored with ^ and $ pin the full
// output, and "^$" requires the stream to be empty. In these cases bad arguments exit 2, while a
// missing device or a key without a slot exits 1.
TEST_F(DunwakeCtlKeyboard, SubcommandsByCableAndThroughTheReceiver)
{
    // The decimal 2097156 is 0x200000 + 4, the same assignment as 0x200004 in hex. Logical key 104
    // lies within 0 to 169 but has no slot, while 170 is past the last of the 170 keys, so it
    // fails as an argument. Under --trace the cable link prints no report, and the receiver's link
    // prints one request, whose fourth byte is aa, and its reply.
    const CommandCase kCases[] = {
        {"--emulate keyboard keyboard info", 0,
         "^connection=cable\nslots=120\nmacro_memory=[0-9]+ bytes\nlink_state=0x40 "
         "\\(linked\\)\neffects=46\n",
         "^$"},
        {"--emulate keyboard-receiver keyboard info", 0, "^connection=receiver\nslots=120\n", "^$"},
        {"--emulate keyboard keyboard link", 0, "^connection=cable\nlinked=1\n$", "^$"},
        {"--emulate keyboard-receiver keyboard link", 0, "^connection=receiver\nlinked=1\n$", "^$"},
        {"--emulate keyboard keyboard status", 0,
         "^battery=[0-9]+%\npower=[a-z ]+\nreceiver=0\nmode=0x", "^$"},
        {"--emulate keyboard-receiver keyboard status", 0, "\nreceiver=1\n", "^$"},
        {"--emulate keyboard keyboard read-settings", 0,
         "^active_profile=0\neffect=[0-9]+ name=[^ ]+ code=0x", "^$"},
        {"--emulate keyboard keyboard read-keymap", 0,
         "^key=0 name=Esc slot=0 light=0 current=0x200029 \\(Esc\\) "
         "default=0x200029\n",
         "^$"},
        {"--emulate keyboard keyboard read-keymap", 0, "\nkey=36 name=Home slot=[0-9]+ light=33 ",
         "^$"},
        {"--emulate keyboard keyboard set-key 0 0x200204", 0,
         "^result=1\nkey=0 current=0x200204 \\(\"L Shift\\+A\"\\)\n", "^$"},
        {"--emulate keyboard-receiver keyboard set-key 1 2097156", 0,
         "^result=1\nkey=1 current=0x200004", "^$"},
        {"--emulate keyboard keyboard set-key 104 0x200004", 1, "^$",
         "no slot for logical key 104"},
        {"--emulate keyboard keyboard set-key 170 0x200004", 2, "^$",
         "logical key must be a number"},
        {"--emulate keyboard keyboard set-key 0 0x1000000", 2, "^$", "assignment must be"},
        // Keys by name and assignments by category.
        {"--emulate keyboard keyboard set-key CapsLock key:LCtrl", 0,
         "^result=1\nkey=63 current=0x200100 \\(\"L Ctrl\"\\)\n", "^$"},
        {"--emulate keyboard-receiver keyboard set-key F5 key:Ctrl+A", 0,
         "^result=1\nkey=5 current=0x200104 ", "^$"},
        {"--emulate keyboard keyboard set-key A key:Shift+Alt+F5", 0,
         "^result=1\nkey=64 current=0x20063e ", "^$"},
        {"--emulate keyboard keyboard set-key 'Caps Lock' media:Play/Pause", 0,
         "^result=1\nkey=63 current=0x30cd00 ", "^$"},
        {"--emulate keyboard keyboard set-key Esc system:Sleep", 0, "current=0x400200 ", "^$"},
        {"--emulate keyboard keyboard set-key Esc mouse:'Right Button'", 0, "current=0x100200 ",
         "^$"},
        {"--emulate keyboard keyboard set-key Esc combo:copy", 0, "current=0x201006 ", "^$"},
        {"--emulate keyboard keyboard set-key Esc raw:0x20:0:57", 0, "current=0x200039 ", "^$"},
        {"--emulate keyboard keyboard set-key Esc default", 0, "current=0x200029 \\(Esc\\)", "^$"},
        {"--emulate keyboard keyboard set-key Esc macro-repeat:2", 2, "^$", "INDEX:COUNT"},
        {"--emulate keyboard keyboard set-key Esc macro:1:4", 2, "^$", "END_MODE"},
        {"--emulate keyboard keyboard set-key Esc key:Hyper+A", 2, "^$", "Unknown modifier"},
        {"--emulate keyboard keyboard set-key Esc media:Nothing", 2, "^$", "Unknown function"},
        {"--emulate keyboard keyboard set-key Esc raw:1:2", 2, "^$", "three bytes"},
        {"--emulate keyboard keyboard set-key NoSuchKey 0", 2, "^$", "or a key name"},
        {"--emulate keyboard keyboard keys", 0,
         "^key=0 name=Esc current=0x200029 default=0x200029 label=Esc\n", "^$"},
        {"--emulate keyboard keyboard write-settings --brightness 9", 2, "^$", "level from 0 to 4"},
        {"--emulate keyboard keyboard write-settings --colour 12345", 2, "^$", "RRGGBB"},
        {"--emulate keyboard keyboard write-settings --effect 200", 2, "^$",
         "There is no effect 200"},
        {"--emulate keyboard keyboard frobnicate", 2, "^$", "Unknown keyboard subcommand"},
        {"--emulate keyboard keyboard", 2, "^$", "needs a subcommand"},
        {"--emulate mouse keyboard info", 1, "^$", "No keyboard found"},
        {"--emulate keyboard --trace keyboard link", 0, "^connection=cable\nlinked=1\n$", "^$"},
        {"--emulate keyboard-receiver --trace keyboard link", 0,
         "^> 04 [0-9a-f]{2} [0-9a-f]{2} aa( 00){60}\n< 04 [0-9a-f "
         "]+\nconnection=receiver\nlinked=1\n",
         "^$"},
        {"--emulate keyboard --trace keyboard status", 0,
         "^> 04 [0-9a-f]{2} 00 1a 06( 00){59}\n< 04 ", "^$"},
    };
    // SCOPED_TRACE adds the arguments to any failure, and each expectation prints the stream it
    // checked, so one bad case does not stop the rest.
    for (const CommandCase& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(c.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    }
}

TEST_F(DunwakeCtlKeyboard, WriteSettingsChangesOnlyTheFieldsGivenAndKeepsTheProfile)
{
    // Each run is a fresh emulated keyboard, so the write is checked in the run's own output
    // and in the profile file it leaves.
    const CommandRun run =
        Run("--emulate keyboard keyboard write-settings --brightness 1 --colour 00ff80 --speed 4");
    // The output lists every lighting field; direction=0 shows that the field not given kept its
    // factory value.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("^result=1\n"))) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\nbrightness=1\nspeed=4\ndirection=0\n")))
        << run.out;
    // The colour is given in lower case and printed in upper case.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\ncolour=00FF80\n"))) << run.out;

    // The profile list names the profile by an id of digits and underscores, and the profile file
    // is that id with a .Json extension.
    const std::string list = ReadAll(KeyboardFolder() / "ProfileList.ini");
    std::smatch id;
    ASSERT_TRUE(std::regex_search(list, id, std::regex("\"profileUUID\"\\s*:\\s*\"([0-9_]+)\"")))
        << list;
    const std::string profile = ReadAll(KeyboardFolder() / (id[1].str() + ".Json"));
    // Brightness 1 is stored as "Light", and the green byte ff of 00ff80 is stored as 255; \b
    // keeps 1 from also matching 10 or 12.
    EXPECT_TRUE(std::regex_search(profile, std::regex("\"Light\"\\s*:\\s*1\\b"))) << profile;
    EXPECT_TRUE(std::regex_search(profile, std::regex("\"Green\"\\s*:\\s*255\\b"))) << profile;
    EXPECT_TRUE(std::regex_search(profile, std::regex("\"profilename\"\\s*:\\s*\"Profile1\"")))
        << profile;

    // A second run uses the same profile.
    const CommandRun info = Run("--emulate keyboard keyboard info");
    // The second process reports the same file, so the first run's profile is reused rather than
    // replaced by a new one.
    EXPECT_TRUE(
        std::regex_search(info.out, std::regex("profile_file=.*" + id[1].str() + "\\.Json\n")))
        << info.out;
}

TEST_F(DunwakeCtlKeyboard, SetKeyRemembersTheAssignmentInTheProfile)
{
    // 0x200204 is the L Shift+A assignment shown in the case table.
    ASSERT_EQ(Run("--emulate keyboard keyboard set-key 0 0x200204").exitCode, 0);
    // The next run starts from a factory keyboard, but the profile remembers the assignment.
    const CommandRun keymap = Run("--emulate keyboard keyboard read-keymap");
    EXPECT_TRUE(std::regex_search(keymap.out,
                                  std::regex("^key=0 name=Esc slot=0 light=0 current=0x200204 ")))
        << keymap.out;
}

TEST_F(DunwakeCtlKeyboard, KeysListsEveryLogicalKeyAsJson)
{
    // The assignment is made by cable and read through the receiver, so both connections use the
    // same profile.
    ASSERT_EQ(Run("--emulate keyboard keyboard set-key CapsLock key:LCtrl").exitCode, 0);
    const CommandRun run = Run("--emulate keyboard-receiver keyboard keys --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Json::Value keys;
    ASSERT_TRUE(Json::Reader().parse(run.out, keys)) << run.out;
    ASSERT_TRUE(keys.isArray());
    // There is one entry per logical key, 0 to 169, and entry 63 is Caps Lock.
    ASSERT_EQ(keys.size(), 170u);
    const Json::Value& caps = keys[63];
    EXPECT_EQ(caps["key"].asInt(), 63);
    EXPECT_EQ(caps["name"].asString(), "Caps Lock");
    EXPECT_EQ(caps["current"], Bytes(0x20, 0x01, 0x00));
    EXPECT_EQ(caps["default"], Bytes(0x20, 0x00, 0x39));
    // The label follows the current assignment while the name stays the key's own, and key 0,
    // never changed, keeps its Esc label.
    EXPECT_EQ(caps["label"].asString(), "L Ctrl");
    EXPECT_EQ(keys[0]["label"].asString(), "Esc");
}

}  // namespace

/*
 * Tests the text side of the command-line tool: parsing and formatting of hexadecimal bytes, the
 * argument forms the parser accepts with the values it fills in, and the usages it refuses. Table
 * rows run under SCOPED_TRACE so a failing row names itself. A parse result holds either arguments
 * or a non-empty error, never both.
 */
#include <gtest/gtest.h>

#include "CtlArguments.h"
#include "HexText.h"

namespace dw::ctl {
namespace {

TEST(HexText, ParsesTheForms)
{
    struct Case {
        const char* text;
        std::optional<std::vector<uint8_t>> bytes;
    };
    // Separators may be spaces, commas, tabs or newlines, a 0x prefix and single-digit tokens are
    // allowed, and text after # or // to the end of the line is skipped. A run of digits with no
    // separator must have an even count, and a dash is not a separator.
    const Case kCases[] = {
        {"04 00 00 03 22", std::vector<uint8_t>{0x04, 0x00, 0x00, 0x03, 0x22}},
        {"0400000322", std::vector<uint8_t>{0x04, 0x00, 0x00, 0x03, 0x22}},
        {"0x04,0x3,  AB\tcd\n", std::vector<uint8_t>{0x04, 0x03, 0xAB, 0xCD}},
        {"4 5", std::vector<uint8_t>{0x04, 0x05}},
        {"05 01 # usage page\n09 06 // usage\n", std::vector<uint8_t>{0x05, 0x01, 0x09, 0x06}},
        {"", std::vector<uint8_t>{}},
        {"040", std::nullopt},  // odd number of digits in a run
        {"04 zz", std::nullopt},
        {"0x", std::nullopt},
        {"04-05", std::nullopt},
        {"0102030405", std::nullopt},  // more than the 4 bytes allowed below
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // The byte limit is 4, raised to 4 plus the expected size when more than 4 bytes are
        // expected: the first row's 5 bytes get a limit of 9, while "0102030405" expects nullopt,
        // keeps the limit of 4 and must be refused.
        EXPECT_EQ(ParseHexBytes(c.text, 4 + (c.bytes && c.bytes->size() > 4 ? c.bytes->size() : 0)),
                  c.bytes);
    }
    EXPECT_EQ(FormatHexBytes(std::vector<uint8_t>{0x04, 0xAB, 0x0F}), "04 ab 0f");
    EXPECT_EQ(FormatHexBytes({}), "");
}

TEST(CtlArguments, AcceptsTheCommands)
{
    auto parse = [](std::vector<std::string> args) { return ParseCtlArguments(args); };

    auto list = parse({"--emulate", "all", "list"});
    ASSERT_TRUE(list.arguments);
    EXPECT_EQ(list.arguments->command, CtlCommand::List);
    EXPECT_EQ(list.arguments->emulate, "all");
    EXPECT_FALSE(list.arguments->trace);

    // Options come before the command, with their value either after '=' or as the next argument.
    // The hex bytes may be split over several arguments and come back joined by single spaces.
    auto transact = parse({"--trace", "--emulate=mouse", "transact", "4", "04", "00 00", "03"});
    ASSERT_TRUE(transact.arguments);
    EXPECT_EQ(transact.arguments->command, CtlCommand::Transact);
    EXPECT_TRUE(transact.arguments->trace);
    EXPECT_EQ(transact.arguments->slot, 4);
    EXPECT_EQ(transact.arguments->hexBytes, "04 00 00 03");

    auto describe = parse({"describe", "file.bin"});
    ASSERT_TRUE(describe.arguments);
    EXPECT_EQ(describe.arguments->command, CtlCommand::Describe);
    EXPECT_EQ(describe.arguments->file, "file.bin");

    struct ProfileCase {
        std::vector<std::string> args;
        ProfileAction action;
        std::string device;
        int index;
        std::string operand;  // the name or the file
        bool json;
    };
    // When they are not given, the device defaults to "keyboard" and the index to -1. --device may
    // follow the action in either form, and --emulate before "profile" does not change the device.
    const ProfileCase profiles[] = {
        {{"profile", "list"}, ProfileAction::List, "keyboard", -1, "", false},
        {{"profile", "list", "--json", "--device", "headset"},
         ProfileAction::List,
         "headset",
         -1,
         "",
         true},
        {{"profile", "switch", "3", "--device=mouse"},
         ProfileAction::Switch,
         "mouse",
         3,
         "",
         false},
        {{"profile", "rename", "Work day"},
         ProfileAction::Rename,
         "keyboard",
         -1,
         "Work day",
         false},
        {{"profile", "export", "/tmp/a.json"},
         ProfileAction::Export,
         "keyboard",
         -1,
         "/tmp/a.json",
         false},
        {{"--emulate", "keyboard", "profile", "import", "b.json", "--device", "mousepad"},
         ProfileAction::Import,
         "mousepad",
         -1,
         "b.json",
         false},
        {{"profile", "delete"}, ProfileAction::Delete, "keyboard", -1, "", false},
    };
    for (const ProfileCase& c : profiles) {
        const CtlParseResult result = parse(c.args);
        ASSERT_TRUE(result.arguments) << result.error;
        EXPECT_EQ(result.arguments->command, CtlCommand::Profile);
        const ProfileArguments& profile = result.arguments->profile;
        EXPECT_EQ(profile.action, c.action);
        EXPECT_EQ(profile.device, c.device);
        EXPECT_EQ(profile.index, c.index);
        // Each action fills at most one of name and file, so their concatenation compares the
        // single operand whichever field holds it.
        EXPECT_EQ(profile.name + profile.file, c.operand);
        EXPECT_EQ(result.arguments->json, c.json);
    }

    // --help after a command turns the whole line into the Help command, and the extra argument is
    // not refused.
    auto help = parse({"list", "--help"});
    ASSERT_TRUE(help.arguments);
    EXPECT_EQ(help.arguments->command, CtlCommand::Help);
}

TEST(CtlArguments, RefusesWrongUsage)
{
    // Among these, slots 11 and -1 and the non-number "4x" are refused, as are missing operands,
    // extra operands, an unknown device name and --device with no value.
    const std::vector<std::vector<std::string>> kWrong = {
        {},
        {"--emulate"},
        {"--frobnicate", "list"},
        {"list", "extra"},
        {"transact", "4"},
        {"transact", "11", "04"},
        {"transact", "-1", "04"},
        {"transact", "4x", "04"},
        {"describe"},
        {"explode"},
        {"profile"},
        {"profile", "jump"},
        {"profile", "switch"},
        {"profile", "switch", "x"},
        {"profile", "switch", "-1"},
        {"profile", "rename"},
        {"profile", "rename", "a", "b"},
        {"profile", "export"},
        {"profile", "add", "extra"},
        {"profile", "add", "--json"},
        {"profile", "list", "--device", "toaster"},
        {"profile", "list", "--device"},
    };
    for (const auto& args : kWrong) {
        const CtlParseResult result = ParseCtlArguments(args);
        EXPECT_FALSE(result.arguments);
        // A refusal must always say why.
        EXPECT_FALSE(result.error.empty());
    }
}

}  // namespace
}  // namespace dw::ctl

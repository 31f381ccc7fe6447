// The automation channel's command language: every verb, the argument rules, and the answers.

#include <gtest/gtest.h>

#include "app/AutomationCommand.h"

namespace dw::app {
namespace {

// A line and the whole command it must parse into. Fields the line does not set keep the defaults
// that Make leaves.
struct ValidCase {
    std::string line;
    AutomationCommand expected;
};

// A command with only its verb set, the base that each case fills in.
AutomationCommand Make(AutomationVerb verb)
{
    AutomationCommand c;
    c.verb = verb;
    return c;
}

std::vector<ValidCase> ValidCases()
{
    std::vector<ValidCase> cases;
    // `fill` is generic, so each case sets only the fields its verb uses, on a copy built by Make.
    auto add = [&](std::string line, AutomationVerb verb, auto&& fill) {
        AutomationCommand c = Make(verb);
        fill(c);
        cases.push_back({std::move(line), c});
    };
    add("click closebtn", AutomationVerb::Click, [](auto& c) { c.name = "closebtn"; });
    // Surrounding and repeated spaces and a trailing carriage return are dropped before the verb
    // is read.
    add("  click   closebtn  ", AutomationVerb::Click, [](auto& c) { c.name = "closebtn"; });
    add("click closebtn\r", AutomationVerb::Click, [](auto& c) { c.name = "closebtn"; });
    // The bracketed index stays inside the name. Splitting it is ParseControlReference's job,
    // tested at the end.
    add("dblclick macro_action[3]", AutomationVerb::DoubleClick,
        [](auto& c) { c.name = "macro_action[3]"; });
    add("get device_select_layout", AutomationVerb::Get,
        [](auto& c) { c.name = "device_select_layout"; });
    add("get @window", AutomationVerb::Get, [](auto& c) { c.name = "@window"; });
    add("select light_combo_modeSelect 3", AutomationVerb::Select, [](auto& c) {
        c.name = "light_combo_modeSelect";
        c.index = 3;
    });
    // Indices accept hexadecimal, so 0x10 gives 16.
    add("select list 0x10", AutomationVerb::Select, [](auto& c) {
        c.name = "list";
        c.index = 16;
    });
    add("type edit hello world", AutomationVerb::Type, [](auto& c) {
        c.name = "edit";
        c.text = "hello world";
    });
    // One space separates the name from the text, so the second space is kept. %20, %0A and %25
    // decode to a space, a newline and a percent sign.
    add("type edit  two%20lead%0Aline %25", AutomationVerb::Type, [](auto& c) {
        c.name = "edit";
        c.text = " two lead\nline %";
    });
    // A missing text is allowed and leaves the text empty.
    add("type edit", AutomationVerb::Type, [](auto& c) { c.name = "edit"; });
    // Bytes outside ASCII pass through unchanged.
    add("type edit \xE4\xB8\xAD", AutomationVerb::Type, [](auto& c) {
        c.name = "edit";
        c.text = "\xE4\xB8\xAD";
    });
    add("message {4695579F-999A-41d4-9FAF-EFFCE93EBF17} 1 0", AutomationVerb::Message, [](auto& c) {
        c.name = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}";
        c.wParam = 1;
        c.lParam = 0;
    });
    // The message name may contain spaces: the last two words are wParam and lParam, and the rest
    // is the name.
    add("message VEXLO Dunwake 75 tri-mode 0 1", AutomationVerb::Message, [](auto& c) {
        c.name = "VEXLO Dunwake 75 tri-mode";
        c.wParam = 0;
        c.lParam = 1;
    });
    // wParam takes the full unsigned 64-bit range, and lParam the full signed one.
    add("message Game_Start 0xFFFFFFFFFFFFFFFF -9223372036854775808", AutomationVerb::Message,
        [](auto& c) {
            c.name = "Game_Start";
            c.wParam = UINT64_MAX;
            c.lParam = INT64_MIN;
        });
    // post takes a message number instead of a name, followed by wParam and lParam.
    add("post 3089 1 0", AutomationVerb::Post, [](auto& c) {
        c.messageNumber = 3089;
        c.wParam = 1;
    });
    // Both ends of the private range; hexadecimal numbers and a negative lParam.
    add("post 0x0400 0xFFFFFFFFFFFFFFFF -1", AutomationVerb::Post, [](auto& c) {
        c.messageNumber = 0x0400;
        c.wParam = UINT64_MAX;
        c.lParam = -1;
    });
    add("  post   0xBFFF 0 0x7FFFFFFFFFFFFFFF ", AutomationVerb::Post, [](auto& c) {
        c.messageNumber = 0xBFFF;
        c.lParam = INT64_MAX;
    });
    add("emulate plug keyboard-receiver", AutomationVerb::EmulatePlug,
        [](auto& c) { c.device = "keyboard-receiver"; });
    add("emulate unplug mouse", AutomationVerb::EmulateUnplug, [](auto& c) { c.device = "mouse"; });
    add("emulate power keyboard off", AutomationVerb::EmulatePower, [](auto& c) {
        c.device = "keyboard";
        c.on = false;
    });
    add("emulate power mouse on", AutomationVerb::EmulatePower, [](auto& c) {
        c.device = "mouse";
        c.on = true;
    });
    // The code is read as a number, here in hexadecimal. The bad lines show that 0x10000 and -1
    // are refused for notify, and 0x100 for count.
    add("emulate notify keyboard 0x1002", AutomationVerb::EmulateNotify, [](auto& c) {
        c.device = "keyboard";
        c.code = 0x1002;
    });
    add("emulate keys keyboard 200", AutomationVerb::EmulateKeys, [](auto& c) {
        c.device = "keyboard";
        c.count = 200;
    });
    add("emulate keymap keyboard-receiver 60", AutomationVerb::EmulateKeymap, [](auto& c) {
        c.device = "keyboard-receiver";
        c.count = 60;
    });
    add("key down LCtrl", AutomationVerb::KeyDown, [](auto& c) { c.name = "LCtrl"; });
    // A key name may contain spaces; only the outer ones are trimmed.
    add("key up  Page Up ", AutomationVerb::KeyUp, [](auto& c) { c.name = "Page Up"; });
    add("set light_slider -3", AutomationVerb::Set, [](auto& c) {
        c.name = "light_slider";
        c.value = -3;
    });
    add("emulate memory keyboard settings", AutomationVerb::EmulateMemory, [](auto& c) {
        c.device = "keyboard";
        c.region = "settings";
    });
    add("emulate count keyboard 0x06", AutomationVerb::EmulateCount, [](auto& c) {
        c.device = "keyboard";
        c.code = 6;
    });
    add("emulate audio headset MuteControl", AutomationVerb::EmulateAudio, [](auto& c) {
        c.device = "headset";
        c.region = "MuteControl";
    });
    add("answer ok", AutomationVerb::Answer, [](auto& c) { c.on = true; });
    add("answer cancel", AutomationVerb::Answer, [](auto& c) { c.on = false; });
    // dialog takes the rest of the line as the file, spaces included, with `on` true. The single
    // word cancel gives `on` false instead.
    add("dialog /tmp/my profile.json", AutomationVerb::Dialog, [](auto& c) {
        c.file = "/tmp/my profile.json";
        c.on = true;
    });
    add("dialog cancel", AutomationVerb::Dialog, [](auto& c) { c.on = false; });
    add("screenshot /tmp/a b.png", AutomationVerb::Screenshot,
        [](auto& c) { c.file = "/tmp/a b.png"; });
    add("quit", AutomationVerb::Quit, [](auto&) {});
    return cases;
}

// Compares the fields one by one, so a failure names the field that differs, and SCOPED_TRACE
// names the line.
TEST(AutomationCommandTest, ParsesEveryVerb)
{
    for (const ValidCase& testCase : ValidCases()) {
        SCOPED_TRACE(testCase.line);
        const AutomationParseResult result = ParseAutomationCommand(testCase.line);
        ASSERT_TRUE(result.command.has_value()) << result.error;
        const AutomationCommand& got = *result.command;
        const AutomationCommand& want = testCase.expected;
        EXPECT_EQ(got.verb, want.verb);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.device, want.device);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.file, want.file);
        EXPECT_EQ(got.index, want.index);
        EXPECT_EQ(got.messageNumber, want.messageNumber);
        EXPECT_EQ(got.wParam, want.wParam);
        EXPECT_EQ(got.lParam, want.lParam);
        EXPECT_EQ(got.on, want.on);
        EXPECT_EQ(got.code, want.code);
        EXPECT_EQ(got.count, want.count);
        EXPECT_EQ(got.value, want.value);
        EXPECT_EQ(got.region, want.region);
    }
}

TEST(AutomationCommandTest, RejectsMalformedLinesWithAReason)
{
    // Each line must fail with a reason. Verbs are case-sensitive, the number of arguments is
    // exact, and out-of-range or negative numbers are refused. The last two lines show that a tab
    // is no separator and that an inner NUL is refused; the string is built with length 11 so the
    // NUL and the name after it reach the parser.
    const std::vector<std::string> bad = {
        "",
        "   ",
        "\r",
        "jump closebtn",
        "CLICK closebtn",
        "click",
        "click a b",
        "dblclick",
        "get",
        "select combo",
        "select combo -1",
        "select combo x",
        "select combo 99999999999",
        "select combo 1 2",
        "type",
        "type edit bad%zzescape",
        "type edit trailing%4",
        "message Game_Start 1",
        "message 1 2",
        "message Game_Start one 2",
        "message Game_Start 1 99999999999999999999",
        "message Game_Start 0x 1",
        "post",
        "post 3089",
        "post 3089 1",
        "post 3089 1 0 9",
        "post 0x03FF 0 0",  // the window library's own messages
        "post 1023 0 0",
        "post 0xC000 0 0",       // registered messages
        "post 0x100000400 0 0",  // wraps into the range if truncated to 32 bits
        "post -3089 0 0",
        "post WM_USER 0 0",
        "post 3089 -1 0",
        "post 3089 1 0x8000000000000000",
        "post 3089 x 0",
        "emulate",
        "emulate plug",
        "emulate plug keyboard mouse",
        "emulate dance keyboard",
        "emulate power keyboard",
        "emulate power keyboard maybe",
        "emulate notify keyboard",
        "emulate notify keyboard 0x10000",
        "emulate notify keyboard -1",
        "emulate keys keyboard",
        "emulate keys keyboard many",
        "emulate keymap keyboard",
        "emulate keymap keyboard slot",
        "key",
        "key down",
        "key press A",
        "set slider",
        "set slider high",
        "set slider 1 2",
        "emulate memory keyboard",
        "emulate memory keyboard settings keymap",
        "emulate count keyboard",
        "emulate count keyboard 0x100",
        "emulate audio headset",
        "emulate audio headset EQ_Slider1 EQ_Slider2",
        "answer",
        "answer yes",
        "answer ok cancel",
        "dialog",
        "dialog ",
        "screenshot",
        "screenshot ",
        "quit now",
        "click\tclosebtn",
        std::string("click \0name", 11),
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        const AutomationParseResult result = ParseAutomationCommand(line);
        EXPECT_FALSE(result.command.has_value());
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(AutomationCommandTest, PercentEncodingRoundTripsAnyBytes)
{
    // All 256 byte values, in order, as one string.
    std::string every;
    for (int b = 0; b < 256; ++b)
        every.push_back(static_cast<char>(b));
    const std::string encoded = PercentEncode(every);
    // The encoded form must hold none of space, CR, LF, tab, '=' or NUL. The search set is built
    // with length 6 so that its NUL is included.
    EXPECT_EQ(encoded.find_first_of(std::string(" \r\n\t=\0", 6)), std::string::npos);
    EXPECT_EQ(PercentDecode(encoded), every);
    EXPECT_EQ(PercentEncode("Hello world=1%"), "Hello%20world%3D1%25");
    EXPECT_EQ(PercentEncode("\xE6\x8E\xA7"), "%E6%8E%A7");
    // Decoding accepts lower-case hex digits, while encoding writes upper case.
    EXPECT_EQ(PercentDecode("%e6%8e%a7"), "\xE6\x8E\xA7");
}

TEST(AutomationCommandTest, AnswersAreOneLine)
{
    // The text is percent-encoded, and the three flags print as 1 or 0 in the order visible,
    // enabled, selected.
    EXPECT_EQ(FormatGetAnswer("a b", true, false, true),
              "ok text=a%20b visible=1 enabled=0 selected=1");
    EXPECT_EQ(FormatGetAnswer("", false, true, false), "ok text= visible=0 enabled=1 selected=0");
    // Line breaks in an error become spaces so the answer stays on one line: "two\nlines\r" gives
    // "two lines ".
    EXPECT_EQ(FormatError("two\nlines\r"), "error two lines ");
}

}  // namespace
}  // namespace dw::app

namespace dw::app {
namespace {

TEST(AutomationControlReference, AnIndexPicksOneOfTheControlsSharingAName)
{
    struct Case {
        const char* text;
        const char* name;
        size_t index;
    };
    // Only a trailing group of digits in brackets splits off. A non-digit, empty or negative
    // index, a bracket with no name before it, or text after the bracket leaves the whole text as
    // the name with index 0. With two groups, only the last one is taken.
    const Case cases[] = {
        {"OldRev", "OldRev", 0},     {"OldRev[2]", "OldRev", 2},    {"OldRev[0]", "OldRev", 0},
        {"OldRev[]", "OldRev[]", 0}, {"OldRev[x]", "OldRev[x]", 0}, {"OldRev[-1]", "OldRev[-1]", 0},
        {"[3]", "[3]", 0},           {"a[1]b", "a[1]b", 0},         {"a[1][2]", "a[1]", 2},
    };
    for (const Case& c : cases) {
        const ControlReference reference = ParseControlReference(c.text);
        EXPECT_EQ(reference.name, c.name) << c.text;
        EXPECT_EQ(reference.index, c.index) << c.text;
        // indexGiven is true exactly when the name was shortened, which includes an explicit [0].
        EXPECT_EQ(reference.indexGiven, std::string(c.text) != c.name) << c.text;
    }
}

}  // namespace
}  // namespace dw::app

// `dunwake-ctl versions` and `dunwake-ctl settings language` run as a user runs them: on
// emulated devices, with a private settings folder and no session bus.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "emulator/EmulatedModels.h"
#include "platform/Utf8.h"
#include "shell/settings/UpdateRows.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, and every command run in that test shares it. Settings
// stored by one run are therefore seen by the next run of the same test, and never by another
// test.
class CtlSettingsTest : public ::testing::Test {
protected:
    // The config folder exists before the first run, so the command finds the settings home it is
    // pointed at instead of a missing directory.
    void SetUp() override { fs::create_directories(m_root / "config"); }

    testsupport::CommandRun Run(const std::string& arguments)
    {
        // XDG_CONFIG_HOME sends stored settings into the private folder. The session bus address
        // names a socket path that nothing in this fixture creates, so the command runs with no
        // reachable session bus.
        const std::string environment =
            "XDG_CONFIG_HOME='" + (m_root / "config").string() +
            "' DBUS_SESSION_BUS_ADDRESS='unix:path=" + (m_root / "no-bus").string() + "'";
        // The binary path is single-quoted, but the arguments are appended as they stand. The
        // shell therefore splits them, so a step can pass a quoted argument such as 'simplified
        // chinese'. Standard error goes to err.txt in the private folder.
        return testsupport::RunCommand(environment + " '" DW_CTL_BINARY "' " + arguments,
                                       m_root / "err.txt");
    }

    // m_temp is declared before m_root because m_root is initialised from m_temp.Path(), and
    // members are initialised in declaration order.
    const dw::test::TempFolder m_temp{"ctl-settings"};
    const fs::path m_root = m_temp.Path();
};

// Formats a release exactly as the program does and converts it to UTF-8, so it can be spliced
// into the expected regular expressions.
std::string Release(uint16_t release)
{
    return platform::WideToUtf8(FormatReleaseNumber(release));
}

TEST_F(CtlSettingsTest, VersionsListTheConnectedDevicesAndTheProgram)
{
    const emu::ModelDescription& keyboard = emu::DescribeModel(emu::DeviceModel::Keyboard);
    const emu::ModelDescription& mouse = emu::DescribeModel(emu::DeviceModel::Mouse);
    struct Case {
        const char* arguments;
        std::vector<std::string> lines;  // each must be found, in this order
    };
    const Case cases[] = {
        {"--emulate keyboard versions",
         {"^Dunwake 75 tri-mode +RT42K16A +installed " + Release(keyboard.cable.version) +
              " +available -\n",
          "\nDunwake 75 tri-mode +ALL +installed " DW_VERSION_STRING
          " +available - +\\(this program\\)\n",
          "\nNo update source is configured: the installed versions are the latest known.\n$"}},
        // Through its receiver a device reports the receiver's release.
        {"--emulate mouse-receiver versions",
         {"^MS +RT42M17A +installed " + Release(mouse.receiver.version) +
          " +available - +\\(through its receiver\\)\n"}},
        {"--emulate other-mouse versions",
         {"^Dunwake 75 tri-mode +ALL +installed " DW_VERSION_STRING}},
        {"--emulate keyboard versions --json",
         {"\"installed\" : \"" + Release(keyboard.cable.version) + "\"", "\"model\" : \"RT42K16A\"",
          "\"available\" : null", "\"updateSource\" : null"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const testsupport::CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The search cursor makes the patterns ordered. Each pattern is searched only in the text
        // from the start of the previous match on.
        size_t from = 0;
        for (const std::string& line : c.lines) {
            std::smatch match;
            const std::string rest = run.out.substr(from);
            ASSERT_TRUE(std::regex_search(rest, match, std::regex(line))) << line << "\nin:\n"
                                                                          << run.out;
            // The cursor moves to the start of the match, not its end. If a line is found 40
            // characters into the rest, from grows by 40. This is why the later patterns begin
            // with "\n", matching the end of the line before them.
            from += static_cast<size_t>(match.position(0));
        }
    }
}

// The steps run in order against one settings folder, so each expectation depends on what earlier
// steps stored. A language can be chosen by name, by index or by file name. Usage errors exit with
// 2 and print nothing to standard output.
TEST_F(CtlSettingsTest, TheLanguageIsShownAndStored)
{
    struct Step {
        const char* arguments;
        int exitCode;
        const char* out;  // a regular expression
        const char* err;
    };
    const Step steps[] = {
        {"settings language", 0,
         "^language 0: English \\(nothing stored: the first language\\)\n\\* 0  English", "^$"},
        {"settings language 'simplified chinese'", 0, "^language 1: Simplified Chinese\n", "^$"},
        {"settings language", 0,
         "^language 1: Simplified Chinese\n  0  English \\(lan_en.xml, id 1033\\)\n\\* 1  ", "^$"},
        {"settings language 0", 0, "^language 0: English\n", "^$"},
        {"settings language lan_cn.xml", 0, "^language 1: Simplified Chinese\n", "^$"},
        {"settings language 2", 2, "^$", "^No language 2 in Language.config"},
        {"settings language klingon", 2, "^$", "^No language klingon"},
        {"settings language", 0, "^language 1: Simplified Chinese\n", "^$"},
        {"settings", 2, "^$", "settings needs a setting: language"},
        {"settings language 0 1", 2, "^$", "takes one language"},
        {"versions --yaml", 2, "^$", "versions takes only --json"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.arguments);
        // Every step starts a fresh process, so the stored language, not process state, carries
        // between steps.
        const testsupport::CommandRun run = Run(step.arguments);
        EXPECT_EQ(run.exitCode, step.exitCode) << run.out << run.err;
        EXPECT_TRUE(std::regex_search(run.out, std::regex(step.out))) << run.out;
        EXPECT_TRUE(std::regex_search(run.err, std::regex(step.err))) << run.err;
    }
}

}  // namespace
}  // namespace dw

// Opening the desktop's keyboard and mouse settings: the choice of command, the search of PATH
// and the detached start.

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/desktop/CDesktopSettingsLauncher.h"
#include "platform/desktop/DesktopSettingsCommands.h"
#include "platform/desktop/DetachedProcess.h"
#include "support/TempFolder.h"

namespace dw::platform {
namespace {

using dw::test::TempFolder;

// The running desktop decides which settings program is used, and its page argument.
TEST(DesktopSettingsCommands, TheRunningDesktopsProgramIsChosen)
{
    struct Case {
        const char* desktop;
        DesktopSettingsPage page;
        std::set<std::string> installed;
        std::optional<SettingsCommand> expected;
    };
    // Every program any case asks for, for cases that test only the desktop's own choice.
    const std::set<std::string> everything = {"gnome-control-center",
                                              "budgie-control-center",
                                              "systemsettings",
                                              "systemsettings5",
                                              "kcmshell5",
                                              "xfce4-keyboard-settings",
                                              "xfce4-mouse-settings",
                                              "cinnamon-settings",
                                              "mate-keyboard-properties",
                                              "mate-mouse-properties",
                                              "lxqt-config-input",
                                              "lxinput"};
    const auto kb = DesktopSettingsPage::Keyboard;
    const auto mouse = DesktopSettingsPage::Mouse;
    // Names may have colon-separated parts and any case. For the mouse under "KDE", with only
    // kcmshell5 and another desktop's program installed, kcmshell5 wins. With nothing installed
    // the result is nullopt.
    const Case cases[] = {
        {"GNOME", kb, everything, SettingsCommand{"/bin/gnome-control-center", {"keyboard"}}},
        {"ubuntu:GNOME", mouse, everything,
         SettingsCommand{"/bin/gnome-control-center", {"mouse"}}},
        {"KDE", kb, everything, SettingsCommand{"/bin/systemsettings", {"kcm_keyboard"}}},
        {"KDE",
         mouse,
         {"kcmshell5", "gnome-control-center"},
         SettingsCommand{"/bin/kcmshell5", {"kcm_mouse"}}},
        {"XFCE", kb, everything, SettingsCommand{"/bin/xfce4-keyboard-settings", {}}},
        {"XFCE", mouse, everything, SettingsCommand{"/bin/xfce4-mouse-settings", {}}},
        {"X-Cinnamon", mouse, everything, SettingsCommand{"/bin/cinnamon-settings", {"mouse"}}},
        {"mate", kb, everything, SettingsCommand{"/bin/mate-keyboard-properties", {}}},
        {"Budgie:GNOME",
         kb,
         {"gnome-control-center"},
         SettingsCommand{"/bin/gnome-control-center", {"keyboard"}}},
        {"LXQt", mouse, everything, SettingsCommand{"/bin/lxqt-config-input", {}}},
        // A desktop without its own program, or none named, still finds an installed one.
        {"sway",
         kb,
         {"xfce4-keyboard-settings"},
         SettingsCommand{"/bin/xfce4-keyboard-settings", {}}},
        {"", mouse, {"lxinput"}, SettingsCommand{"/bin/lxinput", {}}},
        {"GNOME", kb, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The trace names the desktop and the page, since desktops repeat across cases.
        SCOPED_TRACE(std::string(c.desktop) + (c.page == kb ? " keyboard" : " mouse"));
        const auto found =
            ChooseSettingsCommand(c.desktop, c.page, [&](const std::string& program) {
                return c.installed.contains(program) ? "/bin/" + program : std::string();
            });
        EXPECT_EQ(found, c.expected);
    }
}

TEST(DesktopSettingsCommands, CandidatesHaveNoDuplicates)
{
    // Desktops with several parts, and none, where the parts' candidates could repeat.
    for (const char* desktop : {"Budgie:GNOME", "LXQt:LXDE", "KDE", ""}) {
        for (auto page : {DesktopSettingsPage::Keyboard, DesktopSettingsPage::Mouse}) {
            const auto candidates = SettingsCommandCandidates(desktop, page);
            // Compared pairwise, and the failure message names the repeated program.
            for (size_t i = 0; i < candidates.size(); ++i) {
                for (size_t j = i + 1; j < candidates.size(); ++j)
                    EXPECT_FALSE(candidates[i] == candidates[j])
                        << desktop << ": " << candidates[i].program;
            }
        }
    }
}

TEST(DesktopSettingsCommands, PathSearchFindsOnlyExecutableFilesInAbsoluteFolders)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "a");
    std::filesystem::create_directories(folder / "b");
    std::filesystem::create_directories(folder / "b/folder-named-like-a-program");
    // a/tool has no execute bit; b/tool gets 0755 below.
    std::ofstream(folder / "a/tool") << "#!/bin/sh\n";
    std::ofstream(folder / "b/tool") << "#!/bin/sh\n";
    chmod((folder / "b/tool").c_str(), 0755);
    // A relative entry and an empty entry come first and must both be skipped. "tool" in a is not
    // executable, so the search goes on to b.
    const std::string path = "relative/dir::" + (folder / "a") + ":" + (folder / "b");

    EXPECT_EQ(FindProgramOnPath("tool", path), folder / "b/tool");
    // A folder with the program's name is not a match, even though folders carry execute bits.
    EXPECT_EQ(FindProgramOnPath("folder-named-like-a-program", path), "");
    EXPECT_EQ(FindProgramOnPath("missing", path), "");
    // A name containing a slash is not joined to the entries: ../b/tool from a would reach b/tool,
    // yet the result is empty.
    EXPECT_EQ(FindProgramOnPath("../b/tool", folder / "a"), "");
    EXPECT_EQ(FindProgramOnPath("tool", ""), "");
}

// Waits for a file another process writes; the bound only keeps a broken test from hanging.
bool WaitForFile(const std::string& path)
{
    // Polls every 10 ms, up to 1000 times, about ten seconds in all.
    for (int i = 0; i < 1000; ++i) {
        std::error_code error;
        // A zero-length file counts as not yet written.
        if (std::filesystem::file_size(path, error) > 0 && !error)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(DetachedProcess, RunsWithoutLeavingAChildOrInheritingDescriptors)
{
    TempFolder folder;
    const std::string out = folder / "fds";
    // A descriptor this process holds open without close-on-exec, as a careless library might.
    const std::string marker = folder / "held-open-marker";
    // Opened without O_CLOEXEC, so an ordinary exec would pass it on.
    const int leaky = open(marker.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(leaky, 0);

    // The shell lists where its open descriptors lead, then its output is renamed into place.
    ASSERT_TRUE(SpawnDetached(
        "/bin/sh", {"-c", "ls -l /proc/$$/fd > \"$0.part\" && mv \"$0.part\" \"$0\"", out}));
    // The program is not our child: nothing is left to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    // waitpid reports ECHILD only when this process has no children at all.
    EXPECT_EQ(errno, ECHILD);

    // The script writes to a .part file and renames it, so the file has content only once the
    // listing is complete.
    ASSERT_TRUE(WaitForFile(out));
    std::ifstream in(out);
    const std::string listing((std::istreambuf_iterator<char>(in)), {});
    // Descriptor 0 is open in the started program.
    EXPECT_NE(listing.find(" 0 -> "), std::string::npos) << listing;
    // The marker's path is absent, so the leaked descriptor was not inherited.
    EXPECT_EQ(listing.find(marker), std::string::npos) << listing;
    close(leaky);
}

TEST(DetachedProcess, AProgramThatCannotStartIsReported)
{
    TempFolder folder;
    std::ofstream(folder / "not-executable") << "#!/bin/sh\n";
    // A missing file, a file without the execute bit and a relative path are each refused with
    // false.
    EXPECT_FALSE(SpawnDetached(folder / "missing", {}));
    EXPECT_FALSE(SpawnDetached(folder / "not-executable", {}));
    EXPECT_FALSE(SpawnDetached("relative/program", {}));
    // The failed starts leave no child behind.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(DesktopSettingsLauncher, DoesNothingWhenTheDesktopHasNoSettingsProgram)
{
    TempFolder folder;
    // The empty temporary folder is where programs are searched for, so none is found.
    CDesktopSettingsLauncher launcher("GNOME", folder.Path());
    EXPECT_FALSE(launcher.Open(DesktopSettingsPage::Keyboard));
    EXPECT_FALSE(launcher.Open(DesktopSettingsPage::Mouse));
}

}  // namespace
}  // namespace dw::platform

#pragma once

// A Wayland compositor without a screen for the end-to-end tests: sway on its headless output,
// drawing in memory, without Xwayland, and with no input devices but the virtual keyboards its
// clients make. It gives the keyboard focus to the window it shows. sway refuses to run as root,
// so a test run as root starts it as the user "nobody"; its socket stays reachable for root.

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DunwakeProcess.h"

namespace dw::app::test {

class HeadlessWaylandCompositor {
public:
    static constexpr const char* kSway = "/usr/bin/sway";
    static constexpr const char* kSetpriv = "/usr/bin/setpriv";

    // Starts the compositor with `folder` as its runtime folder, its configuration and its
    // log. An empty answer once its socket is there, else what failed.
    std::string Start(const std::filesystem::path& folder)
    {
        namespace fs = std::filesystem;
        if (!fs::exists(kSway))
            return "this test needs sway (package sway)";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        {
            std::ofstream config(folder / "sway.conf");
            config << "xwayland disable\n"
                      "output HEADLESS-1 resolution 1920x1080\n";
        }

        const std::vector<std::string> swayArgs{"-c", (folder / "sway.conf").string()};
        std::string program = kSway;
        std::vector<std::string> args = swayArgs;
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (nobody == nullptr)
                return "running as root, sway needs the user \"nobody\"";
            if (::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
                return "cannot give " + folder.string() + " to \"nobody\"";
            program = kSetpriv;
            args = {"--reuid=" + std::to_string(nobody->pw_uid),
                    "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", kSway};
            args.insert(args.end(), swayArgs.begin(), swayArgs.end());
        }
        m_process = std::make_unique<ChildProcess>(
            program, args,
            std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", folder.string()},
                                               {"WLR_BACKENDS", "headless"},
                                               {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                               {"WLR_RENDERER", "pixman"},
                                               {"WAYLAND_DISPLAY", ""},
                                               {"DISPLAY", ""}},
            (folder.parent_path() / "sway.log").string());
        if (!m_process->Started())
            return "sway did not start";
        for (int i = 0; i < 400 && m_socket.empty(); ++i) {
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.is_socket() && entry.path().filename().string().rfind("wayland-", 0) == 0)
                    m_socket = entry.path().string();
            if (m_socket.empty())
                std::this_thread::sleep_for(25ms);
        }
        return m_socket.empty() ? "sway made no socket in " + folder.string() : std::string();
    }

    const std::string& Socket() const { return m_socket; }

private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_socket;
};

}  // namespace dw::app::test

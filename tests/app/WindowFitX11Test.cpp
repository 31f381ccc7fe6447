// The main window on a real X server at every scale: the `dunwake` binary on a private Xvfb
// display of the screen's size (Qt's xcb platform), with QT_SCALE_FACTOR set as a user sets it.
// The window must be sized in device-independent pixels and fit inside the screen; its picture
// is kept in the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QImage>
#include <QString>

#include "DunwakeProcess.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kRunBound = 40s;
constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Waits until the X server of `display` (":N") listens on its socket.
bool WaitForXServer(const std::string& display, std::chrono::milliseconds bound)
{
    const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(socket))
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST(WindowFitX11, TheWindowFitsTheScreenAtEveryScale)
{
    ASSERT_TRUE(fs::exists(kXvfb)) << "this test needs Xvfb (package xvfb)";
    struct Case {
        int screenWidth;
        int screenHeight;
        const char* scale;  // QT_SCALE_FACTOR
        int width;          // the window's picture, in device pixels
        int height;
    };
    // 1920 x 1080 at scale 2 is 960 x 540 to the program: the window steps its density down
    // instead of being scaled twice to 3000 x 1920; on 1024 x 600 it takes the screen's height.
    const Case cases[] = {
        {1920, 1080, "1", 1500, 960},
        {1920, 1080, "1.5", 1500, 960},
        {1920, 1080, "2", 1624, 1040},
        {1024, 600, "1", 937, 600},
    };

    const fs::path root = fs::temp_directory_path() / ("dw_x11_fit_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* folder : {"run", "data", "config"})
        fs::create_directories(root / folder);
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);

    int run = 0;
    for (const Case& c : cases) {
        const std::string size =
            std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight);
        SCOPED_TRACE(size + " at scale " + c.scale);
        // A display number of its own, free of other runs and of the other cases.
        const std::string display = ":" + std::to_string(700 + (::getpid() % 200) * 4 + run++);
        ChildProcess xvfb(kXvfb, {display, "-screen", "0", size + "x24", "-nolisten", "tcp"}, {},
                          (root / "xvfb.log").string());
        ASSERT_TRUE(xvfb.Started());
        ASSERT_TRUE(WaitForXServer(display, 10s)) << "Xvfb did not start on " << display;

        const std::string name = "main-window-xvfb-" + size + "-scale-" + c.scale + ".png";
        const fs::path picture = fs::path(DW_PICTURES_DIR) / name;
        fs::remove(picture);
        ChildProcess program(
            DUNWAKE_BINARY, {"--emulate", "keyboard", "--screenshot", picture.string()},
            {{"DISPLAY", display},
             {"WAYLAND_DISPLAY", ""},
             {"QT_QPA_PLATFORM", "xcb"},
             {"QT_SCALE_FACTOR", c.scale},
             {"XDG_RUNTIME_DIR", (root / "run").string()},
             {"XDG_DATA_HOME", (root / "data").string()},
             {"XDG_CONFIG_HOME", (root / "config").string()},
             {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "nobus").string()},
             {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (root / "nobus").string()}},
            (root / "dunwake.log").string());
        ASSERT_TRUE(program.Started());
        ASSERT_EQ(program.WaitExit(kRunBound), 0);
        const QImage image(QString::fromStdString(picture.string()));
        ASSERT_FALSE(image.isNull()) << picture;
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        EXPECT_LE(image.width(), c.screenWidth) << "never larger than the screen";
        EXPECT_LE(image.height(), c.screenHeight);
    }
    if (!testing::Test::HasFailure())
        fs::remove_all(root);
}

}  // namespace
}  // namespace dw::app::test

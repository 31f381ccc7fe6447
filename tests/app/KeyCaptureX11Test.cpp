// Key capture on a real X server: the `dunwake` binary on a private Xvfb display (Qt's xcb
// platform), the key assignment panel's key field focused through the automation channel, and
// Left Ctrl and A pressed as physical keys through the X server's test extension. The keys reach
// the input hook as the X server numbers them and end up in the panel as Ctrl + A.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

#include "DunwakeProcess.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartBound = 20s;
constexpr const char* kXvfb = "/usr/bin/Xvfb";
// X key codes of Left Ctrl and A: their Linux key codes (29, 30) plus 8.
constexpr unsigned kXLeftCtrl = 37;
constexpr unsigned kXKeyA = 38;

// The X client calls the test needs, taken from the installed libraries at run time.
struct XTest {
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Flush = int (*)(void*);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeKey = int (*)(void*, unsigned, int, unsigned long);

    bool Load()
    {
        x11 = ::dlopen("libX11.so.6", RTLD_NOW);
        xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
        if (x11 == nullptr || xtst == nullptr)
            return false;
        openDisplay = reinterpret_cast<OpenDisplay>(::dlsym(x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<CloseDisplay>(::dlsym(x11, "XCloseDisplay"));
        flush = reinterpret_cast<Flush>(::dlsym(x11, "XFlush"));
        fakeMotion = reinterpret_cast<FakeMotion>(::dlsym(xtst, "XTestFakeMotionEvent"));
        fakeKey = reinterpret_cast<FakeKey>(::dlsym(xtst, "XTestFakeKeyEvent"));
        return openDisplay && closeDisplay && flush && fakeMotion && fakeKey;
    }
    ~XTest()
    {
        if (display != nullptr)
            closeDisplay(display);
        if (xtst != nullptr)
            ::dlclose(xtst);
        if (x11 != nullptr)
            ::dlclose(x11);
    }
    void Key(unsigned code, bool down)
    {
        fakeKey(display, code, down ? 1 : 0, 0);
        flush(display);
        std::this_thread::sleep_for(100ms);
    }

    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    Flush flush = nullptr;
    FakeMotion fakeMotion = nullptr;
    FakeKey fakeKey = nullptr;
};

TEST(KeyCaptureX11, PhysicalKeysOfTheXServerFillTheKeyField)
{
    ASSERT_TRUE(fs::exists(kXvfb)) << "this test needs Xvfb (package xvfb)";

    const fs::path root = fs::temp_directory_path() / ("dw_x11_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* folder : {"run", "data", "config"})
        fs::create_directories(root / folder);
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);

    // A display number of its own, free of other runs.
    const std::string display = ":" + std::to_string(200 + ::getpid() % 500);
    ChildProcess xvfb(kXvfb, {display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {},
                      (root / "xvfb.log").string());
    ASSERT_TRUE(xvfb.Started());
    // Declared after the server, so that its connection closes while the server still runs.
    XTest x;
    ASSERT_TRUE(x.Load()) << "this test needs libX11 and libXtst";
    for (int i = 0; i < 200 && x.display == nullptr; ++i) {
        x.display = x.openDisplay(display.c_str());
        if (x.display == nullptr)
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(x.display, nullptr) << "Xvfb did not start on " << display;

    const fs::path socket = root / "automation.sock";
    ChildProcess program(DUNWAKE_BINARY, {"--emulate", "keyboard", "--automation", socket.string()},
                         {{"DISPLAY", display},
                          {"WAYLAND_DISPLAY", ""},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"XDG_RUNTIME_DIR", (root / "run").string()},
                          {"XDG_DATA_HOME", (root / "data").string()},
                          {"XDG_CONFIG_HOME", (root / "config").string()},
                          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "nobus").string()},
                          {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (root / "nobus").string()}},
                         (root / "dunwake.log").string());
    ASSERT_TRUE(program.Started());
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound));
    ASSERT_NE(
        client.AskUntil("get keyboard_device_title", "visible=1", kStartBound).find("visible=1"),
        std::string::npos);
    ASSERT_EQ(client.Ask("post 3089 0 0"), "ok");  // English
    ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click key_63"), "ok");
    ASSERT_EQ(client.Ask("select keyset_function_combo 6"), "ok");
    ASSERT_EQ(client.Ask("click keyset_keyboard_text_edit"), "ok");

    // Without a window manager the keys go to the window under the pointer: the window is
    // centred on the screen.
    x.fakeMotion(x.display, -1, 640, 400, 0);
    x.flush(x.display);
    std::this_thread::sleep_for(200ms);
    x.Key(kXLeftCtrl, true);
    x.Key(kXKeyA, true);
    x.Key(kXKeyA, false);
    x.Key(kXLeftCtrl, false);

    EXPECT_NE(client.AskUntil("get keyset_keyboard_text_edit", "text=A ", 5s).find("text=A "),
              std::string::npos);
    EXPECT_NE(client.Ask("get key_ComBox_check_1").find("selected=1"), std::string::npos);
    const std::string caps = client.Ask("get key_63");
    EXPECT_NE(caps.find("tooltip=Function%3A%20L%20Ctrl%2BA "), std::string::npos) << caps;
    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program.WaitExit(15s), 0);
    if (!testing::Test::HasFailure())
        fs::remove_all(root);
}

}  // namespace
}  // namespace dw::app::test

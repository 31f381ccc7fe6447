// Macro recording from the whole desktop of a real X server: the `dunwake` binary on a private
// Xvfb display (Qt's xcb platform), a recording started through the automation channel, keys and
// clicks made with xdotool away from the program's window, the macro file checked, and the macro
// put on a key whose write fills the emulated keyboard's macro memory. While a recording runs
// the keyboard is held (another client cannot grab it); stopping, hiding the window, the device
// going away and the program's exit each let it go. A keyboard another client holds leaves the
// recording to the window's own input, with a note saying so.

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <sstream>

#include "DunwakeProcess.h"
#include "JsonFile.h"
#include "ProgramSandbox.h"
#include "support/RunCommand.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartBound = 20s;
constexpr auto kExitBound = 15s;
constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr int kMacroCategory = 9;
// The tray icon's message and a left click on it: shows or hides the window.
constexpr const char* kTrayClick = "post 1025 0 514";

class MacroRecordingX11Test : public ProgramSandbox {
protected:
    MacroRecordingX11Test()
        : ProgramSandbox("xrec")
    {}
    ~MacroRecordingX11Test() override
    {
        if (m_probe != nullptr)
            XCloseDisplay(m_probe);
    }

    // Starts Xvfb and a probing connection of the test's own.
    bool StartServer()
    {
        m_display = ":" + std::to_string(300 + ::getpid() % 500);
        m_xvfb = std::make_unique<ChildProcess>(
            kXvfb,
            std::vector<std::string>{m_display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
            std::map<std::string, std::string>{}, (m_root / "xvfb.log").string());
        for (int i = 0; i < 200 && m_probe == nullptr; ++i) {
            m_probe = XOpenDisplay(m_display.c_str());
            if (m_probe == nullptr)
                std::this_thread::sleep_for(50ms);
        }
        m_env["DISPLAY"] = m_display;
        m_env["QT_QPA_PLATFORM"] = "xcb";
        return m_probe != nullptr;
    }

    // Whether some client holds the keyboard: the probe's own grab is refused.
    bool KeyboardHeld()
    {
        const int result = XGrabKeyboard(m_probe, DefaultRootWindow(m_probe), False, GrabModeAsync,
                                         GrabModeAsync, CurrentTime);
        if (result == GrabSuccess)
            XUngrabKeyboard(m_probe, CurrentTime);
        XSync(m_probe, False);
        return result != GrabSuccess;
    }

    // Whether the keyboard is let go within the bound of a device removal reaching the window.
    bool KeyboardLetGo()
    {
        for (int i = 0; i < 200; ++i) {
            if (!KeyboardHeld())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    bool CapsLocked()
    {
        XkbStateRec state{};
        XkbGetState(m_probe, XkbUseCoreKbd, &state);
        return (state.locked_mods & LockMask) != 0;
    }

    void Xdotool(const std::string& arguments)
    {
        const testsupport::CommandRun run = testsupport::RunCommand(
            "DISPLAY=" + m_display + " " + kXdotool + " " + arguments, m_root / "xdotool.err");
        ASSERT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
    }

    fs::path KeyboardFolder() const { return FamilyFolder("keyboard"); }
    std::string Log() const { return ReadFile(m_root / "program.log"); }

    std::string m_display;
    std::unique_ptr<ChildProcess> m_xvfb;
    Display* m_probe = nullptr;
};

TEST_F(MacroRecordingX11Test, DesktopInputIsRecordedWhileTheKeyboardIsHeldAndLetGoAfterwards)
{
    ASSERT_TRUE(fs::exists(kXvfb)) << "this test needs Xvfb (package xvfb)";
    ASSERT_TRUE(fs::exists(kXdotool)) << "this test needs xdotool (package xdotool)";
    ASSERT_TRUE(StartServer()) << "Xvfb did not start on " << m_display;

    const fs::path socket = m_root / "automation.sock";
    ChildProcess program(DUNWAKE_BINARY, {"--emulate", "keyboard", "--automation", socket.string()},
                         m_env, (m_root / "program.log").string());
    ASSERT_TRUE(program.Started());
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log();
    ASSERT_TRUE(KeyboardPageShown(client, kStartBound)) << Log();
    ASSERT_EQ(client.Ask("post 3089 0 0"), "ok");  // English
    ASSERT_EQ(client.Ask("click macro_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click macro_btn_name_add"), "ok");
    ASSERT_EQ(client.Ask("answer ok"), "ok");
    ASSERT_EQ(client.AskUntil("get @window", "text=MainWnd visible=1 enabled=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0");
    EXPECT_FALSE(KeyboardHeld()) << "nothing is recorded yet";

    // Record: A, B, a right click, a left click and Caps Lock, all in the screen's corner, away
    // from the program's window (centred on the screen). Caps Lock still toggles.
    ASSERT_EQ(client.Ask("click macro_btn_starredio"), "ok");
    EXPECT_NE(client.Ask("get macro_input_note").find("visible=0"), std::string::npos)
        << "the whole desktop is read: no note";
    EXPECT_TRUE(KeyboardHeld());
    Xdotool("mousemove 3 3");
    Xdotool("key a");
    Xdotool("key b");
    Xdotool("click 3");
    Xdotool("click 1");
    ASSERT_FALSE(CapsLocked());
    Xdotool("key Caps_Lock");
    EXPECT_TRUE(CapsLocked());
    // The tenth row is there once every event has reached the window.
    ASSERT_NE(client.AskUntil("get macro_delay[9]", "visible=1", 10s).find("visible=1"),
              std::string::npos)
        << Log();
    ASSERT_EQ(client.Ask("click macro_btn_stopredio"), "ok");
    EXPECT_FALSE(KeyboardHeld()) << "stopping lets the keyboard go";
    Xdotool("key c");

    const Json::Value list = ReadJson(KeyboardFolder() / "macro.config");
    ASSERT_EQ(list["MacroInfo"].size(), 1u) << ReadFile(KeyboardFolder() / "macro.config");
    const fs::path file = KeyboardFolder() / (list["MacroInfo"][0]["Guid"].asString() + ".mac");
    const Json::Value events = ReadJson(file)["Events"];
    ASSERT_EQ(events.size(), 10u) << ReadFile(file);
    const struct {
        const char* action;
        int button;
        int type;
    } expected[] = {{"down", 4, 10},  {"up", 4, 10}, {"down", 5, 10}, {"up", 5, 10},
                    {"down", 2, 1},   {"up", 2, 1},  {"down", 1, 1},  {"up", 1, 1},
                    {"down", 57, 10}, {"up", 57, 10}};
    for (Json::ArrayIndex i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["Action"].asString(), expected[i].action);
        EXPECT_EQ(events[i]["Button"].asInt(), expected[i].button);
        EXPECT_EQ(events[i]["Type"].asInt(), expected[i].type);
    }
    EXPECT_EQ(events[9]["Delay"].asString(), "0");

    // Caps Lock runs the macro; writing the keys downloads its image.
    ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click key_0"), "ok");
    ASSERT_EQ(client.Ask("select keyset_function_combo " + std::to_string(kMacroCategory)), "ok");
    ASSERT_EQ(client.Ask("select keyset_macro_combo 0"), "ok");
    ASSERT_EQ(client.Ask("click key_butt_prosave"), "ok");
    const std::string memory = client.Ask("emulate memory keyboard macros");
    // Magic, length, one macro of ten events: delay (2 bytes), type with bit 7 for a press,
    // button.
    EXPECT_EQ(memory.rfind("ok text=aa55", 0), 0u) << memory.substr(0, 120);
    EXPECT_NE(memory.find("0a000000"), std::string::npos) << memory.substr(0, 120);
    for (const char* event :
         {"8a04", "0a04", "8a05", "0a05", "8102", "0102", "8101", "0101", "8a39", "0a39"})
        EXPECT_NE(memory.find(event), std::string::npos) << event;

    // Hiding the window ends a recording.
    ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click macro_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click macro_btn_starredio"), "ok");
    EXPECT_TRUE(KeyboardHeld());
    ASSERT_EQ(client.Ask(kTrayClick), "ok");
    EXPECT_FALSE(KeyboardHeld()) << "hidden, the window lets the keyboard go";
    ASSERT_EQ(client.Ask(kTrayClick), "ok");
    ASSERT_EQ(client.AskUntil("get @window", "visible=1", kStartBound).find("visible=1") !=
                  std::string::npos,
              true);
    EXPECT_NE(client.Ask("get macro_btn_starredio").find("visible=1"), std::string::npos);

    // The device going away (its page with it) ends a recording.
    ASSERT_EQ(client.Ask("click macro_btn_starredio"), "ok");
    EXPECT_TRUE(KeyboardHeld());
    ASSERT_EQ(client.Ask("emulate unplug keyboard"), "ok");
    EXPECT_TRUE(KeyboardLetGo()) << "the device went away, and its recording with it";
    ASSERT_EQ(client.Ask("emulate plug keyboard"), "ok");
    ASSERT_TRUE(KeyboardPageShown(client, kStartBound)) << Log();

    // Another program holds the keyboard: the recording goes on with the window's own input,
    // and the page says why.
    ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click macro_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("select macro_name_list 0"), "ok");
    ASSERT_EQ(XGrabKeyboard(m_probe, DefaultRootWindow(m_probe), False, GrabModeAsync,
                            GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(m_probe, False);
    ASSERT_EQ(client.Ask("click macro_btn_starredio"), "ok");
    const std::string note = client.Ask("get macro_input_note");
    EXPECT_NE(note.find("visible=1"), std::string::npos) << note;
    EXPECT_NE(TextOf(note).find("Another program holds the keyboard"), std::string::npos) << note;
    for (const char* command : {"key down A", "key up A", "click macro_btn_stopredio"})
        ASSERT_EQ(client.Ask(command), "ok") << command;
    XUngrabKeyboard(m_probe, CurrentTime);
    XSync(m_probe, False);
    EXPECT_EQ(ReadJson(file)["Events"].size(), 12u) << ReadFile(file);

    // The program's exit ends a recording.
    ASSERT_EQ(client.Ask("click macro_btn_starredio"), "ok");
    EXPECT_TRUE(KeyboardHeld());
    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program.WaitExit(kExitBound), 0) << Log();
    EXPECT_FALSE(KeyboardHeld());
    EXPECT_EQ(ReadJson(file)["Events"].size(), 12u) << "keys after the stop were not recorded";
}

}  // namespace
}  // namespace dw::app::test

// Key capture on a real Wayland compositor: the `dunwake` binary on Qt's Wayland platform in a
// headless sway, the key assignment panel's key field focused through the automation channel, and
// physical keys pressed through a virtual keyboard carrying the US layout of Linux key codes. The
// compositor numbers the keys as a physical keyboard does, so what ends up in the panel and on
// the emulated keyboard is what a user's key presses give.

#include <gtest/gtest.h>

#include <filesystem>

#include "DunwakeProcess.h"
#include "HeadlessWaylandCompositor.h"
#include "ProgramSandbox.h"
#include "WaylandVirtualKeyboard.h"
#include "emulator/KeyboardLayout75.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartBound = 20s;
constexpr auto kExitBound = 15s;
constexpr int kCapsLock = 63;     // logical key
constexpr int kKeyboardKeys = 6;  // the function category of keyboard keys
// Linux key codes.
constexpr uint32_t kLeftCtrl = 29;
constexpr uint32_t kRightShift = 54;
constexpr uint32_t kKeyA = 30;

class KeyCaptureWaylandTest : public ProgramSandbox {
protected:
    KeyCaptureWaylandTest()
        : ProgramSandbox("wayland")
    {}
};

// One modifier held with A, captured in the key field and saved to the device: the modifier
// check the panel selects, the key button's tooltip, and the three bytes of Caps Lock's slot in
// the emulated keyboard's key map. Right Shift is told from Left Shift only by its key code; the
// panel shows it as its left twin and saves it as Shift.
struct CaptureCase {
    const char* name;
    uint32_t modifierCode;
    int modifierCheck;
    const char* tooltip;
    const char* keymap;
};

constexpr CaptureCase kCases[] = {
    {"LeftCtrl", kLeftCtrl, 1, "Function%3A%20L%20Ctrl%2BA ", "ok 20 01 04"},
    {"RightShift", kRightShift, 2, "Function%3A%20L%20Shift%2BA ", "ok 20 02 04"},
};

TEST_F(KeyCaptureWaylandTest, KeysOfTheCompositorFillTheKeyFieldAndReachTheKeyboard)
{
    const emu::FactoryKey* capsKey = emu::FindByLogicalKey(kCapsLock);
    ASSERT_NE(capsKey, nullptr);
    const int slot = capsKey->slot;

    // Declared before the program, so that the program ends while the compositor still runs.
    HeadlessWaylandCompositor compositor;
    ASSERT_EQ(compositor.Start(m_root / "compositor"), "") << ReadFile(m_root / "sway.log");
    WaylandVirtualKeyboard keyboard;
    ASSERT_EQ(keyboard.Connect(compositor.Socket()), "") << ReadFile(m_root / "sway.log");

    m_env["QT_QPA_PLATFORM"] = "wayland";
    m_env["WAYLAND_DISPLAY"] = compositor.Socket();
    const fs::path socket = m_root / "automation.sock";
    const fs::path log = m_root / "dunwake.log";
    ChildProcess program(DUNWAKE_BINARY, {"--emulate", "keyboard", "--automation", socket.string()},
                         m_env, log.string());
    ASSERT_TRUE(program.Started());
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << ReadFile(log);
    ASSERT_NE(
        client.AskUntil("get keyboard_device_title", "visible=1", kStartBound).find("visible=1"),
        std::string::npos)
        << ReadFile(log);
    ASSERT_EQ(client.Ask("post 3089 0 0"), "ok");  // English
    ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");

    const std::string capsButton = "key_" + std::to_string(kCapsLock);
    for (const CaptureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client.Ask("click " + capsButton), "ok");
        ASSERT_EQ(client.Ask("select keyset_function_combo " + std::to_string(kKeyboardKeys)),
                  "ok");
        ASSERT_EQ(client.Ask("click keyset_keyboard_text_edit"), "ok");

        keyboard.Key(c.modifierCode, true);
        keyboard.Key(kKeyA, true);
        keyboard.Key(kKeyA, false);
        keyboard.Key(c.modifierCode, false);

        EXPECT_EQ(TextOf(client.AskUntil("get keyset_keyboard_text_edit", "text=A ", 5s)), "A")
            << ReadFile(log);
        EXPECT_NE(client.Ask("get key_ComBox_check_" + std::to_string(c.modifierCheck))
                      .find("selected=1"),
                  std::string::npos);
        ASSERT_EQ(client.Ask("click key_butt_prosave"), "ok");
        EXPECT_EQ(client.Ask("emulate keymap keyboard " + std::to_string(slot)), c.keymap);
        const std::string caps = client.Ask("get " + capsButton);
        EXPECT_NE(caps.find(std::string("tooltip=") + c.tooltip), std::string::npos) << caps;
        EXPECT_NE(caps.find("changed=1"), std::string::npos) << caps;
    }

    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program.WaitExit(kExitBound), 0) << ReadFile(log);
}

}  // namespace
}  // namespace dw::app::test

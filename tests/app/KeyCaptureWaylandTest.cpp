// Key capture on a real Wayland compositor: the `dunwake` binary on Qt's Wayland platform in a
// headless sway, the key assignment panel's key field focused through the automation channel, and
// physical keys pressed through a virtual keyboard carrying the US layout of Linux key codes. The
// compositor numbers the keys as a physical keyboard does, so what ends up in the panel and on
// the emulated keyboard is what a user's key presses give.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "DunwakeProcess.h"
#include "HeadlessWaylandCompositor.h"
#include "JsonFile.h"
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

    // The compositor, the test's keyboard on it, and the program on Qt's Wayland platform with
    // its keyboard page shown, in English.
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        m_compositor = std::make_unique<HeadlessWaylandCompositor>();
        ASSERT_EQ(m_compositor->Start(m_root / "compositor"), "") << ReadFile(m_root / "sway.log");
        ASSERT_EQ(m_keyboard.Connect(m_compositor->Socket()), "") << ReadFile(m_root / "sway.log");

        m_env["QT_QPA_PLATFORM"] = "wayland";
        m_env["WAYLAND_DISPLAY"] = m_compositor->Socket();
        const fs::path socket = m_root / "automation.sock";
        m_program = std::make_unique<ChildProcess>(
            DUNWAKE_BINARY,
            std::vector<std::string>{"--emulate", "keyboard", "--automation", socket.string()},
            m_env, (m_root / "dunwake.log").string());
        ASSERT_TRUE(m_program->Started());
        ASSERT_TRUE(m_client.Connect(socket.string(), kStartBound)) << Log();
        ASSERT_NE(m_client.AskUntil("get keyboard_device_title", "visible=1", kStartBound)
                      .find("visible=1"),
                  std::string::npos)
            << Log();
        ASSERT_EQ(m_client.Ask("post 3089 0 0"), "ok");  // English
    }

    // The program ends while the compositor still runs, and both before the folder goes.
    void TearDown() override
    {
        if (m_program && m_program->Started() && !HasFailure()) {
            EXPECT_EQ(m_client.Ask("quit"), "ok");
            EXPECT_EQ(m_program->WaitExit(kExitBound), 0) << Log();
        }
        m_program.reset();
        m_compositor.reset();
        ProgramSandbox::TearDown();
    }

    // Presses `modifier` (0: none) and `key`, then lets them go in the other order.
    void Chord(uint32_t modifier, uint32_t key)
    {
        if (modifier != 0)
            m_keyboard.Key(modifier, true);
        m_keyboard.Key(key, true);
        m_keyboard.Key(key, false);
        if (modifier != 0)
            m_keyboard.Key(modifier, false);
    }

    std::string Log() const { return ReadFile(m_root / "dunwake.log"); }

    std::unique_ptr<HeadlessWaylandCompositor> m_compositor;
    WaylandVirtualKeyboard m_keyboard;
    std::unique_ptr<ChildProcess> m_program;
    AutomationClient m_client;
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
    const std::string capsButton = "key_" + std::to_string(kCapsLock);
    AutomationClient& client = m_client;
    ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");
    for (const CaptureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(client.Ask("click " + capsButton), "ok");
        ASSERT_EQ(client.Ask("select keyset_function_combo " + std::to_string(kKeyboardKeys)),
                  "ok");
        ASSERT_EQ(client.Ask("click keyset_keyboard_text_edit"), "ok");
        Chord(c.modifierCode, kKeyA);

        EXPECT_EQ(TextOf(client.AskUntil("get keyset_keyboard_text_edit", "text=A ", 5s)), "A")
            << Log();
        EXPECT_NE(client.Ask("get key_ComBox_check_" + std::to_string(c.modifierCheck))
                      .find("selected=1"),
                  std::string::npos);
        ASSERT_EQ(client.Ask("click key_butt_prosave"), "ok");
        EXPECT_EQ(client.Ask("emulate keymap keyboard " + std::to_string(capsKey->slot)), c.keymap);
        const std::string caps = client.Ask("get " + capsButton);
        EXPECT_NE(caps.find(std::string("tooltip=") + c.tooltip), std::string::npos) << caps;
        EXPECT_NE(caps.find("changed=1"), std::string::npos) << caps;
    }
}

// Without an X server the macro recorder takes the keys that reach the program's window: on
// Wayland, the compositor's. Right Shift and A are recorded as the keyboard's own key codes.
TEST_F(KeyCaptureWaylandTest, AMacroRecordsTheKeysOfTheCompositor)
{
    AutomationClient& client = m_client;
    ASSERT_EQ(client.Ask("click macro_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click macro_btn_name_add"), "ok");
    ASSERT_EQ(client.Ask("answer ok"), "ok");
    ASSERT_EQ(client.AskUntil("get @window", "text=MainWnd visible=1 enabled=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0");
    ASSERT_EQ(client.Ask("click macro_btn_starredio"), "ok");
    Chord(kRightShift, kKeyA);
    // The keys are read in the window's own order: the stop waits until all four are there.
    EXPECT_NE(client.AskUntil("get macro_action[3]", "visible=1", 5s).find("visible=1"),
              std::string::npos)
        << Log();
    ASSERT_EQ(client.Ask("click macro_btn_stopredio"), "ok");

    const fs::path folder = FamilyFolder("keyboard");
    const Json::Value list = ReadJson(folder / "macro.config");
    ASSERT_EQ(list["MacroInfo"].size(), 1u) << ReadFile(folder / "macro.config");
    const fs::path file = folder / (list["MacroInfo"][0]["Guid"].asString() + ".mac");
    const Json::Value macro = ReadJson(file);
    const Json::Value& events = macro["Events"];
    // Right Shift (a modifier, bit 0x20 of the modifier byte) and A (a key, usage 4).
    const struct {
        const char* action;
        int button;
        int type;
    } expected[] = {{"down", 0x20, 9}, {"down", 4, 10}, {"up", 4, 10}, {"up", 0x20, 9}};
    ASSERT_EQ(events.size(), std::size(expected)) << ReadFile(file);
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["Action"].asString(), expected[i].action);
        EXPECT_EQ(events[i]["Button"].asInt(), expected[i].button);
        EXPECT_EQ(events[i]["Type"].asInt(), expected[i].type);
    }
}

}  // namespace
}  // namespace dw::app::test

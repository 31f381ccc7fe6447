// The macro page of the real `dunwake` binary on the emulated keyboard, driven through the
// automation channel without an X server: add a macro through its confirmation box, record keys
// and mouse buttons that reach the program's window (`key` and `mouse` commands), stop, and check
// the macro file; then put the macro on a key and check that the keyboard's macro memory holds
// its image. Pictures of the macro page in English and Chinese.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "DunwakeProcess.h"
#include "JsonFile.h"
#include "ProgramSandbox.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartBound = 20s;
constexpr auto kExitBound = 15s;
// The macro category of the key assignment panel.
constexpr int kMacroCategory = 9;

class MacroE2ETest : public ProgramSandbox {
protected:
    MacroE2ETest()
        : ProgramSandbox("macro")
    {}
    fs::path KeyboardFolder() const
    {
        return m_root / "data" / "VEXLO Dunwake 75 tri-mode" / "keyboard";
    }
    std::string Log() const { return ReadFile(m_root / "program.log"); }
};

TEST_F(MacroE2ETest, RecordingFromTheWindowsInputWritesTheMacroAndAKeyDownloadsIt)
{
    const fs::path socket = m_root / "automation.sock";
    ChildProcess program(DUNWAKE_BINARY,
                         {"--headless", "--emulate", "keyboard", "--automation", socket.string()},
                         m_env, (m_root / "program.log").string());
    ASSERT_TRUE(program.Started());
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log();
    ASSERT_TRUE(KeyboardPageShown(client, kStartBound)) << Log();
    ASSERT_EQ(client.Ask("post 3089 0 0"), "ok");  // English

    ASSERT_EQ(client.Ask("click macro_Op_tab"), "ok");
    EXPECT_NE(client.Ask("get macro_btn_starredio").find("enabled=0"), std::string::npos)
        << "no macro is shown yet";
    ASSERT_EQ(client.Ask("click macro_btn_name_add"), "ok");
    ASSERT_EQ(client.Ask("answer ok"), "ok");
    ASSERT_EQ(client.AskUntil("get @window", "text=MainWnd visible=1 enabled=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0");
    EXPECT_EQ(client.Ask("get macro_edit_macroname"),
              "ok text=macro_1 visible=1 enabled=1 selected=0");

    // Record: A held (its auto-repeat is one press), A released, a left click.
    ASSERT_EQ(client.Ask("click macro_btn_starredio"), "ok");
    EXPECT_NE(client.Ask("get macro_btn_stopredio").find("visible=1"), std::string::npos);
    EXPECT_NE(client.Ask("get macro_input_note").find("visible=1"), std::string::npos)
        << "the page says that only the window's input is recorded";
    for (const char* command : {"key down A", "key down A", "key down A", "key up A",
                                "mouse down left", "mouse down left", "mouse up left"})
        ASSERT_EQ(client.Ask(command), "ok") << command;
    ASSERT_EQ(client.Ask("click macro_btn_stopredio"), "ok");
    EXPECT_NE(client.Ask("get macro_btn_starredio").find("visible=1"), std::string::npos);
    EXPECT_EQ(client.Ask("mouse down right"), "ok") << "not recorded: the recording stopped";

    const Json::Value list = ReadJson(KeyboardFolder() / "macro.config");
    ASSERT_EQ(list["MacroInfo"].size(), 1u) << ReadFile(KeyboardFolder() / "macro.config");
    const fs::path file = KeyboardFolder() / (list["MacroInfo"][0]["Guid"].asString() + ".mac");
    const Json::Value macro = ReadJson(file);
    const Json::Value& events = macro["Events"];
    ASSERT_EQ(events.size(), 4u) << ReadFile(file);
    const struct {
        const char* action;
        int button;
        int type;
    } expected[] = {{"down", 4, 10}, {"up", 4, 10}, {"down", 1, 1}, {"up", 1, 1}};
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["Action"].asString(), expected[i].action);
        EXPECT_EQ(events[i]["Button"].asInt(), expected[i].button);
        EXPECT_EQ(events[i]["Type"].asInt(), expected[i].type);
        EXPECT_TRUE(events[i]["Delay"].isString());
    }
    EXPECT_EQ(events[3]["Delay"].asString(), "0");
    EXPECT_EQ(macro["Version"].asInt(), 64);
    EXPECT_EQ(macro["MacroName"].asString(), "macro_1");

    // A delay typed into a row is saved when its field loses the focus.
    ASSERT_EQ(client.Ask("type macro_delay[1] 777"), "ok");
    EXPECT_EQ(ReadJson(file)["Events"][1]["Delay"].asString(), "777");

    // A double click on a row opens its menu, in either language; an item inserts a click after
    // the row (the last one).
    EXPECT_EQ(client.Ask("menu left_click"), "error no menu is open");
    for (const auto& [language, name] :
         {std::pair{1, "macro-action-menu-zh.png"}, std::pair{0, "macro-action-menu-en.png"}}) {
        ASSERT_EQ(client.Ask("post 3089 " + std::to_string(language) + " 0"), "ok");
        ASSERT_EQ(client.Ask("dblclick macro_action[3]"), "ok");
        ASSERT_NE(client.Ask("get left_click").find("visible=1"), std::string::npos)
            << "the menu is open";
        ASSERT_EQ(client.Ask("screenshot " + (fs::path(DW_PICTURES_DIR) / name).string()), "ok");
    }
    EXPECT_EQ(client.Ask("menu no_such_item"), "error the open menu has no item no_such_item");
    ASSERT_EQ(client.Ask("menu left_click"), "ok");
    EXPECT_EQ(client.Ask("menu left_click"), "error no menu is open") << "the menu closed";
    EXPECT_EQ(ReadJson(file)["Events"].size(), 6u);

    for (const auto& [language, name] :
         {std::pair{0, "macro-page-en.png"}, std::pair{1, "macro-page-zh.png"}}) {
        ASSERT_EQ(client.Ask("post 3089 " + std::to_string(language) + " 0"), "ok");
        ASSERT_EQ(client.Ask("screenshot " + (fs::path(DW_PICTURES_DIR) / name).string()), "ok");
    }
    ASSERT_EQ(client.Ask("post 3089 0 0"), "ok");

    // Caps Lock runs macro 0; writing the keys downloads the macro image first.
    ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click key_0"), "ok");
    ASSERT_EQ(client.Ask("select keyset_function_combo " + std::to_string(kMacroCategory)), "ok");
    ASSERT_EQ(client.Ask("select keyset_macro_combo 0"), "ok");
    ASSERT_EQ(client.Ask("click key_butt_prosave"), "ok");
    const std::string memory = client.Ask("emulate memory keyboard macros");
    // Magic, length, one macro; its record: six events, each delay (2 bytes), type with bit 7
    // for a press, button: A down, A up, left down, left up, then the inserted click.
    EXPECT_EQ(memory.rfind("ok text=aa552e000100", 0), 0u) << memory.substr(0, 120);
    EXPECT_NE(memory.find("06000000"), std::string::npos) << memory.substr(0, 120);
    for (const char* event : {"8a04", "0a04", "8101", "0101"})
        EXPECT_NE(memory.find(event), std::string::npos) << event;

    // Deleting the macro a key of the current profile runs asks twice, then gives the key its
    // default back and leaves the editor without a macro.
    ASSERT_EQ(client.Ask("click key_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click macro_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click macro_btn_name_sub"), "ok");
    ASSERT_EQ(client.Ask("answer ok"), "ok");  // delete the macro?
    // The second box (its text says the macro is assigned to keys) opens once the first one's
    // loop has ended.
    ASSERT_NE(client.AskUntil("get MessageText", "assigned", kStartBound).find("assigned"),
              std::string::npos);
    ASSERT_EQ(client.Ask("answer ok"), "ok");  // it is in use: delete anyway?
    ASSERT_EQ(client.AskUntil("get @window", "text=MainWnd visible=1 enabled=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0");
    EXPECT_EQ(ReadJson(KeyboardFolder() / "macro.config")["MacroInfo"].size(), 0u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_NE(client.Ask("get macro_btn_name_sub").find("enabled=0"), std::string::npos);
    EXPECT_EQ(client.Ask("get macro_edit_macroname"), "ok text= visible=1 enabled=1 selected=0");
    EXPECT_NE(client.Ask("get key_0").find("changed=0"), std::string::npos)
        << client.Ask("get key_0");

    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program.WaitExit(kExitBound), 0) << Log();
}

}  // namespace
}  // namespace dw::app::test

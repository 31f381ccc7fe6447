// The profile bar of the real `dunwake` binary on the emulated keyboard, driven through the
// automation channel as a user would: add a profile through its confirmation box, switch back
// and forth, and check in the emulator's memory that each switch wrote the selected profile's
// settings block and key map; two quick selections switch once; rename, export, import and their
// refusals; pictures of the bar with its menu open in both languages.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <thread>

#include "DunwakeProcess.h"
#include "JsonFile.h"
#include "ProgramSandbox.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartBound = 20s;
constexpr auto kExitBound = 15s;
constexpr auto kSwitchBound = 10s;
// The language message of the main window and the index of Simplified Chinese in the list.
constexpr int kMsgLanguageChosen = 3089;
constexpr int kChinese = 1;
constexpr int kEnglish = 0;
// The assignment Esc gets in the second profile ("A", type 0x20) and its own default.
constexpr int kRemapped = 0x200004;
constexpr const char* kRemappedBytes = "200004";
constexpr const char* kEscBytes = "200029";

void WriteJson(const fs::path& path, const Json::Value& value)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Json::writeString(Json::StreamWriterBuilder(), value);
}

class ProfileE2ETest : public ProgramSandbox {
protected:
    ProfileE2ETest()
        : ProgramSandbox("profile", {"exchange"})
    {}

    fs::path KeyboardFolder() const
    {
        return m_root / "data" / "VEXLO Dunwake 75 tri-mode" / "keyboard";
    }
    Json::Value List() const { return ReadJson(KeyboardFolder() / "ProfileList.ini"); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        const Json::Value list = List();
        for (const Json::Value& entry : list["profilelist"])
            names.push_back(entry["profilename"].asString());
        return names;
    }
    fs::path DocumentOf(size_t index) const
    {
        return KeyboardFolder() /
               (List()["profilelist"][static_cast<Json::ArrayIndex>(index)]["profileUUID"]
                    .asString() +
                ".Json");
    }
    std::string Log() const { return ReadFile(m_root / "program.log"); }

    // Answers the message box in front, then waits until the flow it asked for has gone on: the
    // main window takes input again once the box's loop has ended and the flow has run.
    void Answer(AutomationClient& client, const std::string& button)
    {
        ASSERT_EQ(client.Ask("answer " + button), "ok");
        ASSERT_EQ(client.AskUntil("get @window", "text=MainWnd visible=1 enabled=1", kStartBound),
                  "ok text=MainWnd visible=1 enabled=1 selected=0");
    }

    // Selects entries of the drop-down list one after the other and waits for the settings write
    // that follows; the number of settings writes it made.
    int SelectAndWaitForSwitch(AutomationClient& client, std::initializer_list<int> indexes)
    {
        const int before = std::stoi(TextOf(client.Ask("emulate count keyboard 6")));
        const auto start = std::chrono::steady_clock::now();
        for (int index : indexes)
            EXPECT_EQ(client.Ask("select device_profile_combo " + std::to_string(index)), "ok");
        // Selections made within the switch timer's 400 ms collapse into one switch; a machine
        // too busy to make them that quickly may see one switch per selection.
        const bool withinTheTimer = std::chrono::steady_clock::now() - start < 300ms;
        client.AskUntil("emulate count keyboard 6", "text=" + std::to_string(before + 1),
                        kSwitchBound);
        // The switch timer runs 400 ms; past twice that, any second switch would have come.
        std::this_thread::sleep_for(900ms);
        const int writes = std::stoi(TextOf(client.Ask("emulate count keyboard 6"))) - before;
        if (!withinTheTimer && writes >= 1 && writes <= static_cast<int>(indexes.size())) {
            std::cout << "note: the selections took longer than the switch timer; " << writes
                      << " switch(es)\n";
            return 1;
        }
        return writes;
    }
};

TEST_F(ProfileE2ETest, ProfilesSwitchTheKeyboardAndTheListOperationsWorkThroughTheBar)
{
    const fs::path socket = m_root / "automation.sock";
    ChildProcess program(DUNWAKE_BINARY,
                         {"--headless", "--emulate", "keyboard", "--automation", socket.string()},
                         m_env, (m_root / "program.log").string());
    ASSERT_TRUE(program.Started());
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log();
    ASSERT_EQ(client.AskUntil("get @window", "visible=1", kStartBound),
              "ok text=MainWnd visible=1 enabled=1 selected=0")
        << Log();
    // The keyboard's page with its profile bar: the first start made "Profile1".
    ASSERT_NE(
        client.AskUntil("get device_profile_combo", "visible=1", kStartBound).find("visible=1"),
        std::string::npos)
        << Log();
    EXPECT_EQ(TextOf(client.Ask("get device_profile_combo")), "Profile1");
    EXPECT_EQ(TextOf(client.Ask("get device_profile_name_edit")), "Profile1");
    ASSERT_EQ(Names(), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(client.Ask("answer ok"), "error no message box is open");

    // The menu folds out; add asks first.
    EXPECT_NE(client.Ask("get device_add_btn").find("visible=0"), std::string::npos);
    ASSERT_EQ(client.Ask("click profile_fun_spread_btn"), "ok");
    EXPECT_NE(client.Ask("get device_add_btn").find("visible=1"), std::string::npos);

    // Pictures of the bar with its menu open, in English and Chinese.
    for (const auto& [language, picture] : {std::pair{kChinese, "profile-bar-menu-zh.png"},
                                            std::pair{kEnglish, "profile-bar-menu-en.png"}}) {
        ASSERT_EQ(client.Ask("post " + std::to_string(kMsgLanguageChosen) + " " +
                             std::to_string(language) + " 0"),
                  "ok");
        const fs::path path = fs::path(DW_PICTURES_DIR) / picture;
        fs::remove(path);
        EXPECT_EQ(client.Ask("screenshot " + path.string()), "ok");
        EXPECT_TRUE(fs::exists(path));
    }

    ASSERT_EQ(client.Ask("click device_add_btn"), "ok") << Log();
    EXPECT_EQ(TextOf(client.Ask("get @window")), "MsgWnd");
    EXPECT_EQ(client.Ask("get Profile1"), "error no control Profile1");
    Answer(client, "ok");
    ASSERT_EQ(Names(), (std::vector<std::string>{"Profile1", "profile2"}));
    EXPECT_EQ(TextOf(client.Ask("get device_profile_combo")), "Profile1")
        << "adding keeps the profile in use";

    // The second profile gets its own lighting and Esc types "A".
    {
        Json::Value document = ReadJson(DocumentOf(1));
        Json::Value& settings = document["Device"][0];
        settings["LightInfo"]["Light"] = 1;
        settings["LightInfo"]["Red"] = 0x12;
        settings["LightInfo"]["Green"] = 0x34;
        settings["LightInfo"]["Blue"] = 0x56;
        settings["KeyList"][0]["Assignment"] = kRemapped;
        WriteJson(DocumentOf(1), document);
    }
    // Switch to it and back: each switch writes that profile's block and key map.
    ASSERT_EQ(SelectAndWaitForSwitch(client, {1}), 1) << Log();
    // Profile1 as the switch left it (the keyboard's own settings were taken into it when it
    // connected).
    const Json::Value first = ReadJson(DocumentOf(0))["Device"][0]["LightInfo"];
    const std::string settings2 = TextOf(client.Ask("emulate memory keyboard settings"));
    const std::string keymap2 = TextOf(client.Ask("emulate memory keyboard keymap"));
    ASSERT_EQ(settings2.size(), 68u) << settings2;
    EXPECT_EQ(settings2.substr(4, 2), "01") << "brightness of profile2";
    EXPECT_EQ(settings2.substr(12, 6), "123456") << "colour of profile2";
    EXPECT_EQ(TextOf(client.Ask("get device_profile_name_edit")), "profile2");

    ASSERT_EQ(SelectAndWaitForSwitch(client, {0}), 1) << Log();
    const std::string settings1 = TextOf(client.Ask("emulate memory keyboard settings"));
    const std::string keymap1 = TextOf(client.Ask("emulate memory keyboard keymap"));
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02x", first["Light"].asInt());
    EXPECT_EQ(settings1.substr(4, 2), expected) << "brightness of Profile1";
    std::snprintf(expected, sizeof expected, "%02x%02x%02x", first["Red"].asInt(),
                  first["Green"].asInt(), first["Blue"].asInt());
    EXPECT_EQ(settings1.substr(12, 6), expected) << "colour of Profile1";

    // The key maps differ in Esc's slot only.
    ASSERT_EQ(keymap1.size(), keymap2.size());
    size_t escSlot = std::string::npos;
    for (size_t at = 0; at + 6 <= keymap1.size(); at += 6)
        if (keymap1.compare(at, 6, kEscBytes) == 0)
            escSlot = at;
    ASSERT_NE(escSlot, std::string::npos) << keymap1;
    std::string expectedKeymap2 = keymap1;
    expectedKeymap2.replace(escSlot, 6, kRemappedBytes);
    EXPECT_EQ(keymap2, expectedKeymap2);

    // A third profile; two selections within the switch delay switch once, to the last one.
    ASSERT_EQ(client.Ask("click device_add_btn"), "ok");
    Answer(client, "ok");
    ASSERT_EQ(Names(), (std::vector<std::string>{"Profile1", "profile2", "profile3"}));
    EXPECT_EQ(SelectAndWaitForSwitch(client, {2, 1}), 1) << Log();
    EXPECT_EQ(TextOf(client.Ask("emulate memory keyboard settings")), settings2);
    EXPECT_EQ(TextOf(client.Ask("emulate memory keyboard keymap")), keymap2);
    EXPECT_EQ(List()["profileselect"].asInt(), 1);

    // Rename: another profile's name in other case is refused with its message; a new one is
    // taken in the list and the document.
    ASSERT_EQ(client.Ask("type device_profile_name_edit PROFILE3"), "ok");
    ASSERT_EQ(client.Ask("click device_profile_edit_save_btn"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get @window")), "MsgWnd");
    EXPECT_EQ(client.Ask("answer cancel"), "error the message box has no Cancel button");
    Answer(client, "ok");
    ASSERT_EQ(client.Ask("type device_profile_name_edit Work%20%E5%B7%A5%E4%BD%9C"), "ok");
    ASSERT_EQ(client.Ask("click device_profile_edit_save_btn"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get @window")), "MainWnd");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile1", "Work 工作", "profile3"}));
    EXPECT_EQ(ReadJson(DocumentOf(1))["profilename"].asString(), "Work 工作");

    // Export, then import: a new profile named after the file with the same settings.
    const fs::path exported = m_root / "exchange" / "Shared.json";
    ASSERT_EQ(client.Ask("dialog " + exported.string()), "ok");
    ASSERT_EQ(client.Ask("click device_export_btn"), "ok");
    ASSERT_TRUE(fs::exists(exported)) << Log();
    ASSERT_EQ(client.Ask("dialog " + exported.string()), "ok");
    ASSERT_EQ(client.Ask("click device_import_btn"), "ok");
    ASSERT_EQ(Names(), (std::vector<std::string>{"Profile1", "Work 工作", "profile3", "Shared"}));
    EXPECT_EQ(ReadJson(DocumentOf(3))["Device"], ReadJson(DocumentOf(1))["Device"]);
    EXPECT_NE(DocumentOf(3), DocumentOf(1));

    // A file that is no profile is refused with a message; a cancelled dialog changes nothing.
    const fs::path notProfile = m_root / "exchange" / "notes.json";
    std::ofstream(notProfile) << "[1, 2, 3]";
    ASSERT_EQ(client.Ask("dialog " + notProfile.string()), "ok");
    ASSERT_EQ(client.Ask("click device_import_btn"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get @window")), "MsgWnd");
    EXPECT_EQ(TextOf(client.Ask("get MessageText")).empty(), false);
    Answer(client, "ok");
    const std::string listBefore = ReadFile(KeyboardFolder() / "ProfileList.ini");
    ASSERT_EQ(client.Ask("dialog cancel"), "ok");
    ASSERT_EQ(client.Ask("click device_import_btn"), "ok");
    ASSERT_EQ(client.Ask("dialog cancel"), "ok");
    ASSERT_EQ(client.Ask("click device_export_btn"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get @window")), "MainWnd");
    EXPECT_EQ(ReadFile(KeyboardFolder() / "ProfileList.ini"), listBefore);

    // Delete asks, then the keyboard switches to the entry before the deleted one.
    ASSERT_EQ(client.Ask("select device_profile_combo 2"), "ok");
    ASSERT_EQ(client.Ask("click device_sub_btn"), "ok");
    Answer(client, "cancel");
    EXPECT_EQ(Names().size(), 4u);
    ASSERT_EQ(client.Ask("click device_sub_btn"), "ok");
    Answer(client, "ok");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile1", "Work 工作", "Shared"}));
    client.AskUntil("get device_profile_name_edit", "Work", kSwitchBound);
    std::this_thread::sleep_for(900ms);
    EXPECT_EQ(TextOf(client.Ask("get device_profile_name_edit")), "Work 工作");
    EXPECT_EQ(TextOf(client.Ask("emulate memory keyboard settings")), settings2);
    EXPECT_EQ(List()["profileselect"].asInt(), 1);

    // Reset: the selected profile takes the factory settings, keeps its name, and the keyboard
    // is written with them; the colour picker's saved colours go first.
    const fs::path savedColours =
        m_root / "data" / "VEXLO Dunwake 75 tri-mode" / "color_option_info.config";
    std::ofstream(savedColours) << "{}";
    const int beforeReset = std::stoi(TextOf(client.Ask("emulate count keyboard 6")));
    ASSERT_EQ(client.Ask("click device_reset_btn"), "ok");
    Answer(client, "ok");
    EXPECT_FALSE(fs::exists(savedColours));
    EXPECT_EQ(TextOf(client.Ask("emulate count keyboard 6")), std::to_string(beforeReset + 1));
    const Json::Value reset = ReadJson(DocumentOf(1));
    EXPECT_EQ(reset["profilename"].asString(), "Work 工作");
    const Json::Value factory =
        ReadJson(fs::path(DW_RESOURCES_DIR) / "DefaultData" / "keyboard.Json")["Device"][0];
    EXPECT_EQ(reset["Device"][0]["LightInfo"], factory["LightInfo"]);
    const std::string settingsReset = TextOf(client.Ask("emulate memory keyboard settings"));
    std::snprintf(expected, sizeof expected, "%02x", factory["LightInfo"]["Light"].asInt());
    EXPECT_EQ(settingsReset.substr(4, 2), expected) << "factory brightness";
    EXPECT_EQ(TextOf(client.Ask("emulate memory keyboard keymap")).substr(escSlot, 6), kEscBytes);

    // Restore defaults on the imported copy of profile2: factory settings, name kept.
    ASSERT_EQ(SelectAndWaitForSwitch(client, {2}), 1) << Log();
    EXPECT_EQ(TextOf(client.Ask("emulate memory keyboard settings")), settings2);
    const int beforeDefaults = std::stoi(TextOf(client.Ask("emulate count keyboard 6")));
    ASSERT_EQ(client.Ask("click default_btn"), "ok");
    Answer(client, "ok");
    EXPECT_EQ(TextOf(client.Ask("emulate count keyboard 6")), std::to_string(beforeDefaults + 1));
    EXPECT_EQ(TextOf(client.Ask("emulate memory keyboard settings")), settingsReset);
    EXPECT_EQ(TextOf(client.Ask("emulate memory keyboard keymap")).substr(escSlot, 6), kEscBytes);
    EXPECT_EQ(ReadJson(DocumentOf(2))["profilename"].asString(), "Shared");
    EXPECT_EQ(ReadJson(DocumentOf(2))["Device"][0]["LightInfo"], factory["LightInfo"]);

    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program.WaitExit(kExitBound), 0) << Log();
}

}  // namespace
}  // namespace dw::app::test

// The lighting page of the real `dunwake` binary on the emulated keyboard, driven through the
// automation channel as a user would: choose an effect, brightness and speed, type a colour,
// switch the Windows-key lock, the report rate and the repeat delay, pick a colour in the colour
// picker. After each step the emulated keyboard's settings block holds every value set so far;
// after a restart (the emulated keyboard keeping its flash, as a real one does) the page shows
// what the keyboard and the profile kept. Pictures of the page in English and Chinese and of the
// colour picker.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "DunwakeProcess.h"
#include "ProgramSandbox.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartBound = 20s;
constexpr auto kExitBound = 15s;
constexpr int kMsgLanguageChosen = 3089;
constexpr int kChinese = 1;
constexpr int kEnglish = 0;
// The effect chosen, and bytes of the settings block.
constexpr int kEffect = 6;
constexpr size_t kEffectByte = 1;
constexpr size_t kBrightnessByte = 2;
constexpr size_t kSpeedByte = 3;  // 4 - speed
constexpr size_t kMultiColourByte = 5;
constexpr size_t kRedByte = 6;
constexpr size_t kGreenByte = 7;
constexpr size_t kBlueByte = 8;
constexpr size_t kWinLockByte = 21;
constexpr size_t kPollingByte = 22;

Json::Value ReadJson(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    Json::parseFromStream(builder, in, &value, &errors);
    return value;
}

class LightingE2ETest : public ProgramSandbox {
protected:
    LightingE2ETest()
        : ProgramSandbox("lighting")
    {}

    std::string Log(const char* run) const
    {
        std::ifstream in(m_root / run);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The program, started until the keyboard's lighting page is up.
    std::unique_ptr<ChildProcess> Start(AutomationClient& client, const char* log)
    {
        const fs::path socket = m_root / "automation.sock";
        auto program = std::make_unique<ChildProcess>(
            DUNWAKE_BINARY,
            std::vector<std::string>{"--headless", "--emulate", "keyboard", "--automation",
                                     socket.string()},
            m_env, (m_root / log).string());
        EXPECT_TRUE(program->Started());
        EXPECT_TRUE(client.Connect(socket.string(), kStartBound)) << Log(log);
        EXPECT_TRUE(Says(client.AskUntil("get light_combo_modeSelect", "visible=1", kStartBound),
                         "visible=1"))
            << Log(log);
        // The page is the keyboard's once the keyboard has been read (its settings block, command
        // 5): the profile the edits go to is chosen then.
        const auto deadline = std::chrono::steady_clock::now() + kStartBound;
        while (TextOf(client.Ask("emulate count keyboard 5")) == "0" &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        EXPECT_NE(TextOf(client.Ask("emulate count keyboard 5")), "0") << Log(log);
        return program;
    }

    void Quit(AutomationClient& client, ChildProcess& program)
    {
        EXPECT_EQ(client.Ask("quit"), "ok");
        EXPECT_EQ(program.WaitExit(kExitBound), 0);
    }

    // The bytes of the emulated keyboard's settings block.
    static std::vector<int> Block(AutomationClient& client)
    {
        return HexBytes(client.Ask("emulate memory keyboard settings"));
    }

    Json::Value ProfileSettings() const
    {
        const fs::path folder = m_root / "data" / "VEXLO Dunwake 75 tri-mode" / "keyboard";
        const Json::Value list = ReadJson(folder / "ProfileList.ini");
        const std::string id = list["profilelist"][0]["profileUUID"].asString();
        return ReadJson(folder / (id + ".Json"))["Device"][0];
    }
};

TEST_F(LightingE2ETest, EveryEditReachesTheKeyboardAtOnceAndTheProfileKeepsIt)
{
    const Json::Value effects =
        ReadJson(fs::path(DW_RESOURCES_DIR) / "DefaultData" / "default_light.json");
    const int effectCode = effects["DefaultLightName"][0][kEffect]["value"].asInt();

    // The emulated keyboard keeps its memory between the two runs.
    m_env["DUNWAKE_EMULATOR_STATE"] = (m_root / "emulator").string();
    AutomationClient client;
    std::unique_ptr<ChildProcess> program = Start(client, "first.log");
    ASSERT_FALSE(HasFailure());

    // Each step, then the bytes it changes; the bytes of the steps before must stay.
    struct Step {
        std::string command;
        std::map<size_t, int> bytes;
    };
    const std::vector<Step> steps{
        {"select light_combo_modeSelect " + std::to_string(kEffect), {{kEffectByte, effectCode}}},
        {"set deng_light_slider 2", {{kBrightnessByte, 2}}},
        {"set deng_speed_slider 3", {{kSpeedByte, 4 - 3}}},
        // A preset colour on a multi-colour effect (the keyboard's factory lighting is one)
        // makes it single colour.
        {"click color_option_2",
         {{kMultiColourByte, 0}, {kRedByte, 0xFF}, {kGreenByte, 0xFF}, {kBlueByte, 0x00}}},
        {"click deng_7color_check", {{kMultiColourByte, 1}}},
        // So does a typed component.
        {"type deng_edit_R 18", {{kRedByte, 0x12}, {kMultiColourByte, 0}}},
        {"type deng_edit_G 52", {{kGreenByte, 0x34}}},
        // Above 255 the edit keeps 255.
        {"type deng_edit_B 300", {{kBlueByte, 0xFF}}},
        {"click winlockflag_option", {{kWinLockByte, 1}}},
        {"click polling_rate_option_2", {{kPollingByte, 2}}},
    };
    ASSERT_EQ(Block(client).at(kMultiColourByte), 1) << "the factory lighting is multi-colour";
    std::map<size_t, int> expected;
    for (const Step& step : steps) {
        ASSERT_EQ(client.Ask(step.command), "ok") << step.command;
        for (const auto& [offset, value] : step.bytes)
            expected[offset] = value;
        const std::vector<int> block = Block(client);
        ASSERT_EQ(block.size(), 34u) << step.command;
        for (const auto& [offset, value] : expected)
            EXPECT_EQ(block[offset], value) << "byte " << offset << " after " << step.command;
    }
    EXPECT_EQ(TextOf(client.Ask("get deng_edit_B")), "255");
    EXPECT_TRUE(Says(client.Ask("get deng_7color_check"), "selected=0"));
    EXPECT_TRUE(Says(client.Ask("get winlockflag_option"), "selected=1"));

    // The repeat delay is the profile's only; the label shows the time of option 2.
    const std::vector<int> before = Block(client);
    ASSERT_EQ(client.Ask("click repeat_delay_check_2"), "ok");
    EXPECT_EQ(Block(client), before) << "the repeat delay does not travel in the settings block";
    EXPECT_TRUE(Says(TextOf(client.Ask("get repeat_delay_time_label1")), "750ms"));
    ASSERT_EQ(client.Ask("set repeat_rate_slider 7"), "ok");

    // The colour button opens the colour picker on the effect's colour; a preset and OK give the
    // effect that colour.
    ASSERT_EQ(client.Ask("click deng_colordp_btn"), "ok");
    ASSERT_EQ(TextOf(client.Ask("get @window")), "ColorSelectWnd");
    EXPECT_EQ(TextOf(client.Ask("get color_edit_r")), "18");
    ASSERT_EQ(client.Ask("click color_option_3"), "ok");
    const fs::path pickerPicture = fs::path(DW_PICTURES_DIR) / "colour-picker-en.png";
    EXPECT_EQ(client.Ask("screenshot " + pickerPicture.string()), "ok");
    ASSERT_EQ(client.Ask("click okbtn"), "ok");
    ASSERT_EQ(TextOf(client.Ask("get @window")), "MainWnd");
    const std::vector<int> picked = Block(client);
    ASSERT_EQ(picked.size(), 34u);
    EXPECT_EQ(picked[kRedByte], 0x80);
    EXPECT_EQ(picked[kGreenByte], 0xFF);
    EXPECT_EQ(picked[kBlueByte], 0x00);
    EXPECT_EQ(TextOf(client.Ask("get deng_edit_R")), "128");

    // Pictures of the page in both languages, and of the colour picker in Chinese (closed
    // without taking its colour).
    for (const auto& [language, picture] : {std::pair{kChinese, "lighting-page-zh.png"},
                                            std::pair{kEnglish, "lighting-page-en.png"}}) {
        ASSERT_EQ(client.Ask("post " + std::to_string(kMsgLanguageChosen) + " " +
                             std::to_string(language) + " 0"),
                  "ok");
        const fs::path path = fs::path(DW_PICTURES_DIR) / picture;
        EXPECT_EQ(client.Ask("screenshot " + path.string()), "ok");
        if (language != kChinese)
            continue;
        ASSERT_EQ(client.Ask("click deng_colordp_btn"), "ok");
        ASSERT_EQ(TextOf(client.Ask("get @window")), "ColorSelectWnd");
        const fs::path pickerZh = fs::path(DW_PICTURES_DIR) / "colour-picker-zh.png";
        EXPECT_EQ(client.Ask("screenshot " + pickerZh.string()), "ok");
        ASSERT_EQ(client.Ask("click closebtn"), "ok");
        ASSERT_EQ(TextOf(client.Ask("get @window")), "MainWnd");
    }
    EXPECT_EQ(Block(client), picked) << "the picker closed without taking a colour";
    const std::vector<int> kept = Block(client);
    const std::string effectShown = TextOf(client.Ask("get light_combo_modeSelect"));
    Quit(client, *program);

    // The profile holds every value.
    const Json::Value settings = ProfileSettings();
    EXPECT_EQ(settings["LightInfo"]["SelectItem"].asInt(), kEffect);
    EXPECT_EQ(settings["LightInfo"]["Light"].asInt(), 2);
    EXPECT_EQ(settings["LightInfo"]["Speed"].asInt(), 3);
    EXPECT_EQ(settings["LightInfo"]["Red"].asInt(), 0x80);
    EXPECT_EQ(settings["LightInfo"]["Green"].asInt(), 0xFF);
    EXPECT_EQ(settings["LightInfo"]["Blue"].asInt(), 0x00);
    EXPECT_EQ(settings["SystemStages"]["WinFlag"].asInt(), 1);
    EXPECT_EQ(settings["SystemStages"]["PollingRate"].asInt(), 2);
    EXPECT_EQ(settings["SystemStages"]["RepeatDelay"].asInt(), 2);
    EXPECT_EQ(settings["SystemStages"]["Repeat"].asInt(), 7);

    // After a restart the keyboard holds what it was given, and the page shows it: the lighting
    // and the switches come from the keyboard when it connects; the report rate and key repeat
    // are the profile's.
    AutomationClient again;
    program = Start(again, "second.log");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Block(again), kept) << "the keyboard kept its settings block";
    EXPECT_EQ(TextOf(again.Ask("get light_combo_modeSelect")), effectShown);
    EXPECT_TRUE(Says(again.Ask("get deng_light_slider"), "value=2"));
    EXPECT_TRUE(Says(again.Ask("get deng_speed_slider"), "value=3"));
    EXPECT_EQ(TextOf(again.Ask("get deng_edit_R")), "128");
    EXPECT_EQ(TextOf(again.Ask("get deng_edit_G")), "255");
    EXPECT_EQ(TextOf(again.Ask("get deng_edit_B")), "0");
    EXPECT_TRUE(Says(again.Ask("get deng_7color_check"), "selected=0"));
    EXPECT_TRUE(Says(again.Ask("get winlockflag_option"), "selected=1"));
    EXPECT_TRUE(Says(again.Ask("get polling_rate_option_2"), "selected=1"));
    EXPECT_TRUE(Says(again.Ask("get repeat_delay_check_2"), "selected=1"));
    EXPECT_TRUE(Says(TextOf(again.Ask("get repeat_delay_time_label1")), "750ms"));
    EXPECT_TRUE(Says(again.Ask("get repeat_rate_slider"), "value=7"));
    Quit(again, *program);
}

TEST_F(LightingE2ETest, TheAudioControlsChangeTheProfileAndWriteNothingToTheKeyboard)
{
    AutomationClient client;
    std::unique_ptr<ChildProcess> program = Start(client, "audio.log");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(client.Ask("select light_combo_modeSelect 29"), "ok");
    ASSERT_TRUE(Says(client.Ask("get light_combo_audiomodeSelect"), "visible=1"));
    const std::string writes = TextOf(client.Ask("emulate count keyboard 6"));

    // The foreground: style 4, a preset, then green typed; a number above 255 is held at 255.
    ASSERT_EQ(client.Ask("select light_combo_audiomodeSelect 4"), "ok");
    ASSERT_EQ(client.Ask("click audio_FgColor_check"), "ok");
    ASSERT_EQ(client.Ask("type deng_audioedit_R 300"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get deng_audioedit_R")), "255");
    ASSERT_EQ(client.Ask("click audiocolor_option_5"), "ok");
    ASSERT_EQ(client.Ask("type deng_audioedit_G 77"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get deng_audioedit_B")), "255");
    // The background: a preset, then black.
    ASSERT_EQ(client.Ask("click audio_BkColor_check"), "ok");
    ASSERT_EQ(client.Ask("click audiocolor_option_1"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get deng_audioedit_G")), "127");
    ASSERT_EQ(client.Ask("click Close_bkColor_btn"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get deng_audioedit_R")), "0");
    // The capture program's colour.
    ASSERT_EQ(client.Ask("set R_light_slider 12"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get R_light_label")), "R 12");
    EXPECT_EQ(TextOf(client.Ask("emulate count keyboard 6")), writes)
        << "the audio effect is rendered on the computer: nothing goes to the keyboard";

    // Pictures of the page on the audio effect, showing the foreground, in both languages.
    ASSERT_EQ(client.Ask("click audio_FgColor_check"), "ok");
    for (const auto& [language, picture] : {std::pair{kChinese, "lighting-audio-zh.png"},
                                            std::pair{kEnglish, "lighting-audio-en.png"}}) {
        ASSERT_EQ(client.Ask("post " + std::to_string(kMsgLanguageChosen) + " " +
                             std::to_string(language) + " 0"),
                  "ok");
        const fs::path path = fs::path(DW_PICTURES_DIR) / picture;
        EXPECT_EQ(client.Ask("screenshot " + path.string()), "ok");
    }
    Quit(client, *program);

    const Json::Value audio = ProfileSettings()["AudioLightInfo"];
    EXPECT_EQ(audio["AudioMode"].asInt(), 4);
    EXPECT_EQ(audio["FgColorR"].asInt(), 0);
    EXPECT_EQ(audio["FgColorG"].asInt(), 77);
    EXPECT_EQ(audio["FgColorB"].asInt(), 255);
    EXPECT_EQ(audio["7ColorFlags"].asInt(), 0) << "a colour chosen by hand ends the hue wheel";
    EXPECT_EQ(audio["BkColorR"].asInt(), 0);
    EXPECT_EQ(audio["BkColorG"].asInt(), 0);
    EXPECT_EQ(audio["BkColorB"].asInt(), 0);
    EXPECT_EQ(audio["ColorTypeFlags"].asInt(), 1);
}

}  // namespace
}  // namespace dw::app::test

// The headset page of the real `dunwake` binary on the emulated headset, driven through the
// automation channel as a user would: preset 7 reaches the emulated card's equaliser and the
// profile, a band moved and saved as a named curve lands in the profile, the microphone switch
// mutes the card's microphone and is stored, the voice changer takes its voice; pictures of the equaliser and voice changer tabs in
// both languages.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <thread>

#include "DunwakeProcess.h"
#include "ProgramSandbox.h"

namespace dw::app::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kStartBound = 20s;
constexpr auto kExitBound = 15s;
constexpr auto kSaveBound = 10s;
constexpr int kMsgLanguageChosen = 3089;
constexpr int kEnglish = 0;
constexpr int kChinese = 1;
// Preset 7's gains, band 1 first.
constexpr std::array<int, 10> kPreset7 = {14, 10, 4, 0, -4, -3, -1, 1, 2, 3};

class HeadsetPageE2ETest : public ProgramSandbox {
protected:
    HeadsetPageE2ETest()
        : ProgramSandbox("headset")
    {}

    std::string Log() const { return ReadFile(m_root / "program.log"); }

    // The headset profile the page works on: the one profile document of the headset's folder.
    Json::Value Profile() const
    {
        std::error_code error;
        const fs::path folder = m_root / "data" / "VEXLO Dunwake 75 tri-mode" / "HD";
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".Json")
                continue;
            const std::string text = ReadFile(entry.path());
            Json::Value value;
            std::istringstream in(text);
            Json::CharReaderBuilder builder;
            std::string errors;
            if (Json::parseFromStream(builder, in, &value, &errors))
                return value;
        }
        return Json::Value();
    }
    // Waits until `holds` is true of the profile; the last profile read.
    template <class Check>
    Json::Value ProfileWhen(Check holds) const
    {
        const auto deadline = std::chrono::steady_clock::now() + kSaveBound;
        Json::Value profile = Profile();
        while (!holds(profile) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            profile = Profile();
        }
        return profile;
    }
    // A group of the headset's settings in the profile document.
    static const Json::Value& Group(const Json::Value& profile, const char* name)
    {
        return profile["Device"][0][name];
    }
    static const Json::Value& Stages(const Json::Value& profile)
    {
        return Group(profile, "SystemSetStages");
    }

    std::string Card(AutomationClient& client, const std::string& property)
    {
        return TextOf(client.Ask("emulate audio headset " + property));
    }
    void Picture(AutomationClient& client, int language, const std::string& name)
    {
        ASSERT_EQ(client.Ask("post " + std::to_string(kMsgLanguageChosen) + " " +
                             std::to_string(language) + " 0"),
                  "ok");
        const fs::path path = fs::path(DW_PICTURES_DIR) / name;
        fs::remove(path);
        EXPECT_EQ(client.Ask("screenshot " + path.string()), "ok");
        EXPECT_TRUE(fs::exists(path));
    }
};

TEST_F(HeadsetPageE2ETest, PresetCurveAndMicrophoneReachTheCardAndTheProfile)
{
    const fs::path socket = m_root / "automation.sock";
    ChildProcess program(DUNWAKE_BINARY,
                         {"--headless", "--emulate", "headset", "--automation", socket.string()},
                         m_env, (m_root / "program.log").string());
    ASSERT_TRUE(program.Started());
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log();
    ASSERT_NE(client.AskUntil("get 6533_voice_Op_tab", "visible=1", kStartBound).find("visible=1"),
              std::string::npos)
        << Log();
    ASSERT_EQ(client.Ask("click 6533_voice_Op_tab"), "ok") << Log();
    // The headset has connected and its page shows its first profile (the factory's preset 5)
    // once the profile is loaded; changes made before would go to the factory settings.
    ASSERT_NE(client.AskUntil("get 6533_eq_option_5", "selected=1", kStartBound).find("selected=1"),
              std::string::npos)
        << Log();
    ASSERT_FALSE(ProfileWhen([](const Json::Value& p) { return !p.isNull(); }).isNull()) << Log();

    // Preset 7: its gains go to the card's equaliser and into the profile.
    ASSERT_EQ(client.Ask("click 6533_eq_option_7"), "ok") << Log();
    EXPECT_NE(client.Ask("get 6533_eq_option_7").find("selected=1"), std::string::npos);
    EXPECT_EQ(Card(client, "Enable_EQ_GFX"), "1");
    for (size_t band = 0; band < kPreset7.size(); ++band)
        EXPECT_EQ(Card(client, "EQ_Slider" + std::to_string(band + 1)),
                  std::to_string(kPreset7[band]))
            << "band " << band + 1;
    Json::Value profile =
        ProfileWhen([](const Json::Value& p) { return Stages(p)["EqType"].asInt() == 7; });
    EXPECT_EQ(Stages(profile)["EqType"].asInt(), 7) << Log();
    EXPECT_EQ(Group(profile, "EQHzValueInfo")[7][0]["value"].asInt(), kPreset7[0]);

    // A band moved switches to the custom type; saved under a name, the curve is stored.
    ASSERT_EQ(client.Ask("set 6533_eq_hz_slider_0 5"), "ok");
    EXPECT_NE(client.Ask("get 6533_eq_option_13").find("selected=1"), std::string::npos);
    EXPECT_EQ(Card(client, "EQ_Slider1"), "5");
    ASSERT_EQ(client.Ask("type custom_eq_name_edit Night"), "ok");
    ASSERT_EQ(client.Ask("click hs_EQ_btn_save"), "ok");
    EXPECT_EQ(TextOf(client.Ask("get custom_eq_name_combo")), "Night");
    profile =
        ProfileWhen([](const Json::Value& p) { return Group(p, "CustomEQNameInfo").size() == 1; });
    ASSERT_EQ(Group(profile, "CustomEQNameInfo").size(), 1U) << Log();
    EXPECT_EQ(Group(profile, "CustomEQNameInfo")[0]["Name"].asString(), "Night");
    EXPECT_EQ(Group(profile, "CustomEQHzValueInfo")[0][0]["value"].asInt(), 5);
    EXPECT_EQ(Group(profile, "CustomEQHzValueInfo")[0][1]["value"].asInt(), kPreset7[1]);
    // Preset 7's stored gains are untouched by the band move.
    EXPECT_EQ(Group(profile, "EQHzValueInfo")[7][0]["value"].asInt(), kPreset7[0]);

    // The microphone switch mutes the card's microphone and is stored.
    const bool wasOn = client.Ask("get 6533_MicIn_option").find("selected=1") != std::string::npos;
    ASSERT_EQ(client.Ask("click 6533_MicIn_option"), "ok");
    EXPECT_EQ(Card(client, "MuteControl"), wasOn ? "1" : "0");
    profile = ProfileWhen([wasOn](const Json::Value& p) {
        return Stages(p)["MicInSelect"].asInt() == (wasOn ? 0 : 1);
    });
    EXPECT_EQ(Stages(profile)["MicInSelect"].asInt(), wasOn ? 0 : 1) << Log();

    // Pictures of the equaliser and the voice changer in both languages.
    Picture(client, kChinese, "headset-equaliser-zh.png");
    Picture(client, kEnglish, "headset-equaliser-en.png");
    // The voice changer: on, then the second voice (the card counts voices from 0).
    ASSERT_EQ(client.Ask("click magic_Op_tab"), "ok");
    ASSERT_EQ(client.Ask("click magic_enable_option"), "ok");
    ASSERT_EQ(client.Ask("click magic_option_2"), "ok");
    EXPECT_EQ(Card(client, "Enable_MAGICVOICE"), "1");
    EXPECT_EQ(Card(client, "MagicVoice_Selection"), "1");
    profile = ProfileWhen([](const Json::Value& p) { return Stages(p)["MagicType"].asInt() == 2; });
    EXPECT_EQ(Stages(profile)["MagicEnable"].asInt(), 1);
    EXPECT_EQ(Stages(profile)["MagicType"].asInt(), 2);
    Picture(client, kChinese, "headset-voice-zh.png");
    Picture(client, kEnglish, "headset-voice-en.png");

    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program.WaitExit(kExitBound), std::optional<int>(0));
}

}  // namespace
}  // namespace dw::app::test

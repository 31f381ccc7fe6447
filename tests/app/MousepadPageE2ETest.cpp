// The mousepad's page of the real `dunwake` binary on the emulated mousepad, driven through the
// automation channel as a user would: choose an effect, the speed and a preset colour on its
// lighting panel, and after each step the emulated pad's settings block holds every value set
// so far; the page's lights show the running light the pad now runs. Pictures of the page in
// English and Chinese.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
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
// The pad's running light over pairs of lights, and bytes of its settings block.
constexpr int kEffect = 7;
constexpr size_t kEffectByte = 1;
constexpr size_t kSpeedByte = 3;  // 4 - speed
constexpr size_t kMultiColourByte = 5;
constexpr size_t kRedByte = 6;
constexpr size_t kGreenByte = 7;
constexpr size_t kBlueByte = 8;

class MousepadPageE2ETest : public ProgramSandbox {
protected:
    MousepadPageE2ETest()
        : ProgramSandbox("mousepad")
    {}

    std::string Log() const { return ReadFile(m_root / "program.log"); }

    static std::vector<int> Block(AutomationClient& client)
    {
        const std::string hex = TextOf(client.Ask("emulate memory mousepad settings"));
        std::vector<int> bytes;
        for (size_t at = 0; at + 2 <= hex.size(); at += 2)
            bytes.push_back(std::stoi(hex.substr(at, 2), nullptr, 16));
        return bytes;
    }
};

TEST_F(MousepadPageE2ETest, EveryLightingEditReachesThePad)
{
    std::ifstream in(fs::path(DW_RESOURCES_DIR) / "DefaultData" / "default_light.json");
    Json::Value effects;
    Json::CharReaderBuilder builder;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &effects, &errors)) << errors;
    const int effectCode = effects["DefaultLightName"][2][kEffect]["value"].asInt();

    const fs::path socket = m_root / "automation.sock";
    ChildProcess program(DUNWAKE_BINARY,
                         {"--headless", "--emulate", "mousepad", "--automation", socket.string()},
                         m_env, (m_root / "program.log").string());
    ASSERT_TRUE(program.Started());
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log();
    ASSERT_TRUE(
        Says(client.AskUntil("get light_combo_modeSelect", "visible=1", kStartBound), "visible=1"))
        << Log();
    // The page works on the pad once it has been read: its profile is chosen, then its status
    // (command 0x1A) is read.
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    while (TextOf(client.Ask("emulate count mousepad 0x1a")) == "0" &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_NE(TextOf(client.Ask("emulate count mousepad 0x1a")), "0") << Log();
    EXPECT_TRUE(Says(TextOf(client.Ask("get mousepad_phone_label")), "No phone")) << Log();

    struct Step {
        std::string command;
        std::map<size_t, int> bytes;
    };
    const std::vector<Step> steps{
        {"select light_combo_modeSelect " + std::to_string(kEffect), {{kEffectByte, effectCode}}},
        {"set deng_speed_slider 1", {{kSpeedByte, 4 - 1}}},
        {"click color_option_5",
         {{kMultiColourByte, 0}, {kRedByte, 0x00}, {kGreenByte, 0x00}, {kBlueByte, 0xFF}}},
    };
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
    // The running pair offers a direction; the panel shows it.
    EXPECT_TRUE(Says(client.Ask("get deng_fx_layout"), "visible=1"));

    for (const auto& [language, picture] : {std::pair{kChinese, "mousepad-page-zh.png"},
                                            std::pair{kEnglish, "mousepad-page-en.png"}}) {
        ASSERT_EQ(client.Ask("post " + std::to_string(kMsgLanguageChosen) + " " +
                             std::to_string(language) + " 0"),
                  "ok");
        const fs::path path = fs::path(DW_PICTURES_DIR) / picture;
        EXPECT_EQ(client.Ask("screenshot " + path.string()), "ok");
    }
    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program.WaitExit(kExitBound), 0);
}

}  // namespace
}  // namespace dw::app::test

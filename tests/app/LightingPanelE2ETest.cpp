// The lighting panel of the mousepad's and the headset's pages in the real `dunwake` binary on
// the emulated device, driven through the automation channel as a user would: choose an effect,
// the speed and a preset colour, and after each step the emulated device's settings block holds
// every value set so far. Pictures of both pages in English and Chinese.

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
// Bytes of the settings block, the same on the mousepad and the headset.
constexpr size_t kEffectByte = 1;
constexpr size_t kSpeedByte = 3;  // 4 - speed
constexpr size_t kMultiColourByte = 5;
constexpr size_t kRedByte = 6;
constexpr size_t kGreenByte = 7;
constexpr size_t kBlueByte = 8;

// A device whose page holds the shared lighting panel.
struct PanelDevice {
    const char* name;         // the emulated device and the memory it answers for
    int effectList;           // its model list in the lighting file
    int effect;               // the effect entry the test chooses
    bool runningPairs;        // the effect offers a direction; the pad shows its phone
    const char* readCommand;  // the command whose answer means the device has been read, if any
    const char* pictures;     // stem of the pictures taken
};

class LightingPanelE2ETest : public ProgramSandbox,
                             public ::testing::WithParamInterface<PanelDevice> {
protected:
    LightingPanelE2ETest()
        : ProgramSandbox(GetParam().name)
    {}

    std::string Log() const { return ReadFile(m_root / "program.log"); }

    static std::vector<int> Block(AutomationClient& client)
    {
        return HexBytes(client.Ask(std::string("emulate memory ") + GetParam().name + " settings"));
    }
};

// Choose an effect, the speed and a preset colour on the page's lighting panel; after each step
// the emulated device's settings block holds every value set so far.
TEST_P(LightingPanelE2ETest, EveryLightingEditReachesTheDevice)
{
    const PanelDevice& device = GetParam();
    std::ifstream in(fs::path(DW_RESOURCES_DIR) / "DefaultData" / "default_light.json");
    Json::Value effects;
    Json::CharReaderBuilder builder;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &effects, &errors)) << errors;
    const int effectCode =
        effects["DefaultLightName"][device.effectList][device.effect]["value"].asInt();

    const fs::path socket = m_root / "automation.sock";
    ChildProcess program(DUNWAKE_BINARY,
                         {"--headless", "--emulate", device.name, "--automation", socket.string()},
                         m_env, (m_root / "program.log").string());
    ASSERT_TRUE(program.Started());
    AutomationClient client;
    ASSERT_TRUE(client.Connect(socket.string(), kStartBound)) << Log();
    ASSERT_TRUE(
        Says(client.AskUntil("get light_combo_modeSelect", "visible=1", kStartBound), "visible=1"))
        << Log();
    // The page works on the device once it has been read: the pad's profile is chosen, then
    // its status (command 0x1A) is read; the headset's panel shows the effect it read.
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    const auto read = [&] {
        if (device.readCommand == nullptr)
            return !TextOf(client.Ask("get light_combo_modeSelect")).empty();
        return TextOf(client.Ask(std::string("emulate count ") + device.name + " " +
                                 device.readCommand)) != "0";
    };
    while (!read() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(read()) << Log();
    if (device.runningPairs) {
        EXPECT_TRUE(Says(TextOf(client.Ask("get mousepad_phone_label")), "No phone")) << Log();
    }

    struct Step {
        std::string command;
        std::map<size_t, int> bytes;
    };
    const std::vector<Step> steps{
        {"select light_combo_modeSelect " + std::to_string(device.effect),
         {{kEffectByte, effectCode}}},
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
    if (device.runningPairs) {
        EXPECT_TRUE(Says(client.Ask("get deng_fx_layout"), "visible=1"));
    }

    if (device.pictures != nullptr) {
        for (const auto& [language, suffix] :
             {std::pair{kChinese, "-zh.png"}, std::pair{kEnglish, "-en.png"}}) {
            ASSERT_EQ(client.Ask("post " + std::to_string(kMsgLanguageChosen) + " " +
                                 std::to_string(language) + " 0"),
                      "ok");
            const fs::path path =
                fs::path(DW_PICTURES_DIR) / (std::string(device.pictures) + suffix);
            EXPECT_EQ(client.Ask("screenshot " + path.string()), "ok");
        }
    }
    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program.WaitExit(kExitBound), 0);
}

// The mousepad's running light over pairs of lights (entry 7 of its list); the headset's
// breathing (entry 2 of its own).
INSTANTIATE_TEST_SUITE_P(
    Devices, LightingPanelE2ETest,
    ::testing::Values(PanelDevice{"mousepad", 2, 7, true, "0x1a", "mousepad-page"},
                      PanelDevice{"headset", 3, 2, false, nullptr, "headset-lighting"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dw::app::test

// The mouse page of the real `dunwake` binary on the emulated mouse (the two-step sensor: 100 DPI
// at index 0, 100 DPI a step up to index 48, then 200), driven through the automation channel as
// a user would: four stages left on, a DPI typed, a stage colour picked in the colour picker, the
// report rate changed. After each step the emulated mouse's settings block holds every value set
// so far. Pictures of the page in English and Chinese.

#include <gtest/gtest.h>

#include <algorithm>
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
// Bytes of the mouse's settings block: the report rate, then five stages of nine bytes (on,
// X/Y, X index, Y index, red, green, blue).
constexpr size_t kReportRateByte = 11;
constexpr size_t kStagesByte = 14;
constexpr size_t kStageBytes = 9;

constexpr size_t StageByte(size_t stage, size_t byte)
{
    return kStagesByte + stage * kStageBytes + byte;
}

class MousePageE2ETest : public ProgramSandbox {
protected:
    MousePageE2ETest()
        : ProgramSandbox("mousepage")
    {}

    std::string Log() const
    {
        std::ifstream in(m_root / "run.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The program, started until the mouse has been read and its DPI page is shown.
    std::unique_ptr<ChildProcess> Start(AutomationClient& client)
    {
        const fs::path socket = m_root / "automation.sock";
        auto program = std::make_unique<ChildProcess>(
            DUNWAKE_BINARY,
            std::vector<std::string>{"--headless", "--emulate", "mouse", "--automation",
                                     socket.string()},
            m_env, (m_root / "run.log").string());
        EXPECT_TRUE(program->Started());
        EXPECT_TRUE(client.Connect(socket.string(), kStartBound)) << Log();
        EXPECT_TRUE(
            Says(client.AskUntil("get cursor_Op_tab", "visible=1", kStartBound), "visible=1"))
            << Log();
        // The page shows the mouse's stages once the mouse has been read (its settings block,
        // command 5).
        const auto deadline = std::chrono::steady_clock::now() + kStartBound;
        while (TextOf(client.Ask("emulate count mouse 5")) == "0" &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        EXPECT_NE(TextOf(client.Ask("emulate count mouse 5")), "0") << Log();
        EXPECT_EQ(client.Ask("click cursor_Op_tab"), "ok");
        EXPECT_TRUE(Says(client.Ask("get DPI_slider_0"), "visible=1"));
        return program;
    }

    static std::vector<int> Block(AutomationClient& client, const char* region = "settings")
    {
        return HexBytes(client.Ask(std::string("emulate memory mouse ") + region));
    }
};

// The page in both languages, as `stem`-en.png and `stem`-zh.png (English last).
void Pictures(AutomationClient& client, const std::string& stem)
{
    for (const auto& [language, suffix] :
         {std::pair{kChinese, "-zh.png"}, std::pair{kEnglish, "-en.png"}}) {
        ASSERT_EQ(client.Ask("post " + std::to_string(kMsgLanguageChosen) + " " +
                             std::to_string(language) + " 0"),
                  "ok");
        const fs::path path = fs::path(DW_PICTURES_DIR) / (stem + suffix);
        EXPECT_EQ(client.Ask("screenshot " + path.string()), "ok");
    }
}

TEST_F(MousePageE2ETest, EveryEditReachesTheMouseAtOnce)
{
    AutomationClient client;
    std::unique_ptr<ChildProcess> program = Start(client);
    ASSERT_FALSE(HasFailure());
    // The factory profile: five stages on, stage 1 the current one.
    const std::vector<int> factory = Block(client);
    ASSERT_EQ(factory.size(), 71u);
    for (size_t stage = 0; stage < 5; ++stage)
        ASSERT_EQ(factory[StageByte(stage, 0)], 1) << "stage " << stage;

    struct Step {
        std::vector<std::string> commands;
        std::map<size_t, int> bytes;
    };
    const std::vector<Step> steps{
        // Four stages on: two switched off, one of them back on.
        {{"click DPI_enable_check_4"}, {{StageByte(4, 0), 0}}},
        {{"click DPI_enable_check_3"}, {{StageByte(3, 0), 0}}},
        {{"click DPI_enable_check_3"}, {{StageByte(3, 0), 1}}},
        // 5300 DPI typed: index 48 is 4900 DPI, each index above it 200 more.
        {{"type DPI_edit_2 5300"}, {{StageByte(2, 2), 50}, {StageByte(2, 4), 50}}},
        // A preset of the colour picker (0x80FF00), taken with OK.
        {{"click DPI_color_option_2", "click color_option_3", "click okbtn"},
         {{StageByte(2, 6), 0x80}, {StageByte(2, 7), 0xFF}, {StageByte(2, 8), 0x00}}},
        {{"click polling_rate_option_3"}, {{kReportRateByte, 3}}},
    };
    std::map<size_t, int> expected;
    for (size_t stage = 0; stage < 4; ++stage)
        expected[StageByte(stage, 0)] = 1;
    for (const Step& step : steps) {
        for (const std::string& command : step.commands)
            ASSERT_EQ(client.Ask(command), "ok") << command;
        for (const auto& [offset, value] : step.bytes)
            expected[offset] = value;
        const std::vector<int> block = Block(client);
        ASSERT_EQ(block.size(), 71u) << step.commands.front();
        for (const auto& [offset, value] : expected)
            EXPECT_EQ(block[offset], value)
                << "byte " << offset << " after " << step.commands.front();
    }

    // The page shows what the mouse got: the typed DPI on the scale, the picked colour, the
    // rate; the last two stages on stay switchable, the current one does not.
    EXPECT_EQ(TextOf(client.Ask("get DPI_edit_2")), "5300");
    EXPECT_TRUE(Says(client.Ask("get DPI_slider_2"), "value=50"));
    EXPECT_TRUE(Says(client.Ask("get polling_rate_option_3"), "selected=1"));
    EXPECT_TRUE(Says(client.Ask("get DPI_enable_check_4"), "selected=0"));
    EXPECT_TRUE(Says(client.Ask("get DPI_enable_check_1"), "enabled=0"));

    Pictures(client, "mouse-dpi");
    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program->WaitExit(kExitBound), 0);
}

}  // namespace
}  // namespace dw::app::test

namespace dw::app::test {
namespace {

// A button remapped in the key assignment panel reaches the mouse's button table with "Save to
// device": exactly the button's slot changes, to the code of the function chosen.
TEST_F(MousePageE2ETest, ARemappedButtonReachesTheButtonTable)
{
    AutomationClient client;
    std::unique_ptr<ChildProcess> program = Start(client);
    ASSERT_FALSE(HasFailure());
    const std::vector<int> before = Block(client, "buttons");
    ASSERT_FALSE(before.empty());

    // The forward button (button 3) becomes the middle button (mouse-button function, item 1).
    ASSERT_EQ(client.Ask("click key_3"), "ok");
    EXPECT_TRUE(Says(client.Ask("get keyset_function_combo"), "visible=1"));
    ASSERT_EQ(client.Ask("select keyset_function_combo 1"), "ok");
    ASSERT_EQ(client.Ask("select keyset_mousekey_combo 1"), "ok");
    EXPECT_EQ(Block(client, "buttons"), before) << "nothing is written before Save to device";
    ASSERT_EQ(client.Ask("click key_butt_prosave"), "ok");
    EXPECT_TRUE(Says(client.Ask("get key_3"), "changed=1"));

    const std::vector<int> after = Block(client, "buttons");
    ASSERT_EQ(after.size(), before.size());
    std::vector<size_t> changedSlots;
    for (size_t slot = 0; slot * 3 + 2 < after.size(); ++slot)
        if (!std::equal(after.begin() + slot * 3, after.begin() + slot * 3 + 3,
                        before.begin() + slot * 3))
            changedSlots.push_back(slot);
    ASSERT_EQ(changedSlots.size(), 1u);
    // The new code is the middle button's, which the table already holds at its own slot.
    const auto code = std::vector<int>(after.begin() + changedSlots[0] * 3,
                                       after.begin() + changedSlots[0] * 3 + 3);
    size_t holders = 0;
    for (size_t slot = 0; slot * 3 + 2 < after.size(); ++slot)
        holders += std::equal(code.begin(), code.end(), after.begin() + slot * 3) ? 1 : 0;
    EXPECT_EQ(holders, 2u);

    Pictures(client, "mouse-buttons");
    EXPECT_EQ(client.Ask("quit"), "ok");
    EXPECT_EQ(program->WaitExit(kExitBound), 0);
}

}  // namespace
// "System" on the mouse's profile bar holds the recoil editor: a shot edited there and uploaded
// reaches the mouse's recoil memory.
TEST_F(MousePageE2ETest, ARecoilShotEditedOnTheSystemTabReachesTheMouse)
{
    AutomationClient client;
    std::unique_ptr<ChildProcess> program = Start(client);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(client.Ask("click system_Op_tab"), "ok");
    for (const char* command :
         {"click shoot_gun_op_1", "click bullet_op_2", "type bullet_x_eidt 12",
          "type bullet_y_eidt 34", "type bullet_delay_eidt 56", "click shootdate_save_btn"})
        ASSERT_EQ(client.Ask(command), "ok") << command << '\n' << Log();

    // The recoil image: four records, their offsets from byte 16; a record is its event count
    // and then four bytes an event (delay, type, button). Shot 2 is events 12 to 17: the X move
    // (event 14) carries the X distance, the Y move (event 15) the Y distance and the delay.
    const std::vector<int> memory = Block(client, "recoil");
    ASSERT_GT(memory.size(), 20u);
    const auto word = [&](size_t at) { return memory[at] | memory[at + 1] << 8; };
    ASSERT_EQ(word(4), 4);
    const size_t gun1 = static_cast<size_t>(word(18));
    ASSERT_EQ(word(gun1), 180);
    const auto event = [&](size_t e) { return gun1 + 4 + 4 * e; };
    EXPECT_EQ(memory[event(14) + 3], 12);
    EXPECT_EQ(memory[event(15)], 56);
    EXPECT_EQ(memory[event(15) + 3], 34);
    Pictures(client, "mouse-recoil");
    EXPECT_EQ(client.Ask("quit"), "ok");
}

}  // namespace dw::app::test

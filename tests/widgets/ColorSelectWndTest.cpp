// The colour picker: what it remembers read back from its file (damaged entries fall back to
// the defaults), and the window on the headless backend: a preset chosen and confirmed is
// selected again at the next opening, an empty collected slot cannot be chosen, "Keep" fills the
// next empty slot, and the modal Choose answers what the user did.

#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "support/TempFolder.h"
#include "ui/core/COptionUI.h"
#include "ui/core/UIWindowStyles.h"
#include "widgets/CColorSelectWnd.h"
#include "widgets/ColorOptionInfo.h"

namespace dw {
namespace {

// ---- the configuration file ----------------------------------------------------------------

TEST(ColorOptionInfo, ColourTextsMustBeEightHexDigits)
{
    // A colour text must be exactly eight hex digits in either case; shorter, longer, non-hex,
    // empty, signed and space-led texts are all refused, including those a lenient number parser
    // would accept.
    struct Case {
        const char* text;
        std::optional<uint32_t> colour;
    };
    for (const Case& c : {Case{"FF123456", 0xFF123456u}, Case{"ff00abcd", 0xFF00ABCDu},
                          Case{"123456", std::nullopt}, Case{"FF1234567", std::nullopt},
                          Case{"GG123456", std::nullopt}, Case{"", std::nullopt},
                          Case{"+F123456", std::nullopt}, Case{" F123456", std::nullopt}})
        EXPECT_EQ(ParseColourText(c.text), c.colour) << c.text;
    // Written in upper case and padded to eight digits, so 0xFF0A0B0C gives "FF0A0B0C".
    EXPECT_EQ(ColourText(0xFF0A0B0Cu), "FF0A0B0C");
}

TEST(ColorOptionInfo, WrittenAndReadBackIsTheSame)
{
    // A preset, the preset selection, a collected slot and the collected selection differ from the
    // defaults, so the round trip has to carry real values.
    ColorOptionInfo info = DefaultColorOptionInfo();
    info.presets[4] = 0xFF112233;
    info.presetSelected = 4;
    info.collected[2] = {0xFF445566, true};
    info.collectedSelected = 2;
    EXPECT_EQ(ParseColorOptionInfo(SerializeColorOptionInfo(info)), info);
}

TEST(ColorOptionInfo, DamagedEntriesLeaveTheDefaults)
{
    const ColorOptionInfo defaults = DefaultColorOptionInfo();
    // Empty text, text that is not JSON and a coloroptioninfo that is not an object each give the
    // whole default set.
    EXPECT_EQ(ParseColorOptionInfo(""), defaults);
    EXPECT_EQ(ParseColorOptionInfo("not json"), defaults);
    EXPECT_EQ(ParseColorOptionInfo(R"({"coloroptioninfo": 5})"), defaults);

    // Damage is handled per entry: preset 0 is readable; entries 1 (too short), 2 (a number) and 3
    // (not an object) fall back to the default, as does slot 19, past the array's end. A collected
    // slot is filled only with UserData "1" and a readable colour.
    const ColorOptionInfo read = ParseColorOptionInfo(R"({"coloroptioninfo": {
        "palletDialogcoloroption": [{"color": "FF010203"}, {"color": "12345"}, {"color": 7}, 3],
        "palletDialogcoloroption_selectitem": 99,
        "palletDialogcollectcoloroption": [{"color": "FF0A0B0C", "UserData": "1"},
                                           {"color": "FF0D0E0F", "UserData": ""},
                                           {"color": "XYZ", "UserData": "1"}],
        "palletDialogcollectcoloroption_selectitem": -4}})");
    EXPECT_EQ(read.presets[0], 0xFF010203u);
    for (size_t slot : {1u, 2u, 3u, 19u})
        EXPECT_EQ(read.presets[slot], defaults.presets[slot]) << slot;
    // 99 is brought down to 19 and -4 up to 0.
    EXPECT_EQ(read.presetSelected, 19) << "indices are kept within 0..19";
    EXPECT_EQ(read.collectedSelected, 0);
    EXPECT_EQ(read.collected[0], (CollectedColour{0xFF0A0B0C, true}));
    EXPECT_FALSE(read.collected[1].filled);
    EXPECT_FALSE(read.collected[2].filled) << "an unreadable colour leaves the slot empty";
}

// ---- the window ----------------------------------------------------------------------------

class ColourPicker : public ::testing::Test {
protected:
    // The program's skin is set up before any window is created, and the owner window's creation
    // messages are pumped before a test opens the picker.
    void SetUp() override
    {
        test::UseProgramSkin();
        ASSERT_TRUE(owner.Create(loop, nullptr, L"owner", ui::WS_POPUP | ui::WS_VISIBLE, 0,
                                 {100, 100, 700, 700}));
        loop.RunUntilIdle();
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        loop.RunUntilIdle();
    }

    // Each picker reads and writes `file`, which starts absent in a new temp folder, so every test
    // begins from the defaults.
    std::unique_ptr<CColorSelectWnd> Open(uint32_t colour)
    {
        auto window = std::make_unique<CColorSelectWnd>(file, colour);
        // The picker is created owned by the owner window, then pumped so its controls are built
        // before the test looks at them.
        EXPECT_TRUE(window->Create(loop, owner.GetHWND(), L"picker", ui::WS_POPUP | ui::WS_VISIBLE,
                                   0, {120, 120, 588, 600}));
        loop.RunUntilIdle();
        return window;
    }
    // Clicks by control name through the headless backend, then pumps so the click's effects are
    // done before the test checks them.
    void Click(CColorSelectWnd& window, const std::wstring& name)
    {
        ASSERT_TRUE(test::ClickControl(backend, window.GetHWND(), name.c_str())) << "no " << name;
        loop.RunUntilIdle();
    }
    ui::COptionUI* Option(CColorSelectWnd& window, const std::wstring& name)
    {
        return static_cast<ui::COptionUI*>(
            window.GetPaintManager().FindControl(name)->GetInterface(L"Option"));
    }
    std::wstring Text(CColorSelectWnd& window, const wchar_t* name)
    {
        return window.GetPaintManager().FindControl(name)->GetText();
    }

    // Members are built in declaration order: `file` needs `folder`, and `loop` needs `backend`.
    test::TempFolder folder{"picker"};
    std::filesystem::path file = folder.Path() / coloroption::kFileName;
    ui::headless::CHeadlessBackend backend;
    ui::CMessageLoop loop{backend};
    test::OwnerWindow owner;
};

TEST_F(ColourPicker, OpensOnTheColourGivenWithTheDefaultsWithoutAFile)
{
    // 0x123456 splits into 0x12, 0x34 and 0x56, shown as 18, 52 and 86; the swatch gets the same
    // colour with alpha 0xFF.
    auto window = Open(0x123456);
    EXPECT_EQ(Text(*window, colorpicker::kRedEdit), L"18");
    EXPECT_EQ(Text(*window, colorpicker::kGreenEdit), L"52");
    EXPECT_EQ(Text(*window, colorpicker::kBlueEdit), L"86");
    EXPECT_EQ(window->GetPaintManager().FindControl(colorpicker::kSwatch)->GetBkColor(),
              0xFF123456u);
    EXPECT_EQ(Option(*window, L"color_option_5")->GetBkColor(),
              DefaultColorOptionInfo().presets[5]);
    // With no file, collected slots show the empty-slot colour.
    EXPECT_EQ(Option(*window, L"collect_color_option_5")->GetBkColor(), coloroption::kEmptySlot);
    // Closing and pumping ends the picker before TearDown destroys its owner.
    window->Close(colorpicker::kClosed);
    loop.RunUntilIdle();
}

TEST_F(ColourPicker, AConfirmedPresetIsSelectedAgainAtTheNextOpening)
{
    auto first = Open(0x000000);
    Click(*first, L"color_option_3");
    EXPECT_EQ(first->SelectedPreset(), 3);
    // The picker's current colour and its choice carry no alpha, hence the mask.
    const uint32_t preset3 = DefaultColorOptionInfo().presets[3] & 0xFFFFFFu;
    EXPECT_EQ(first->CurrentColour(), preset3);
    Click(*first, colorpicker::kOkButton);
    EXPECT_EQ(first->Choice().result, colorpicker::kChosen);
    EXPECT_EQ(first->Choice().colour, preset3);
    EXPECT_EQ(first->GetHWND(), nullptr) << "OK closes the window";

    // The second picker reads the file the first one left, which holds preset 3 as selected.
    auto second = Open(0x000000);
    EXPECT_EQ(second->SelectedPreset(), 3);
    EXPECT_TRUE(Option(*second, L"color_option_3")->IsSelected());
    Click(*second, colorpicker::kCloseButton);
    EXPECT_EQ(second->Choice().result, colorpicker::kClosed);
}

TEST_F(ColourPicker, OnlyFilledCollectedSlotsCanBeChosen)
{
    auto window = Open(0x102030);
    // Slot 5 is empty, so the click neither selects it nor changes the current colour.
    Click(*window, L"collect_color_option_5");
    EXPECT_FALSE(Option(*window, L"collect_color_option_5")->IsSelected());
    EXPECT_EQ(window->CurrentColour(), 0x102030u);

    // "Keep" fills the first empty slot with the current colour, and the file keeps it.
    Click(*window, colorpicker::kCollectButton);
    // The slot is written to the file with alpha 0xFF added, as 0xFF102030.
    EXPECT_EQ(ReadColorOptionFile(file).collected[0], (CollectedColour{0xFF102030, true}));
    Click(*window, L"color_option_1");
    const uint32_t preset1 = DefaultColorOptionInfo().presets[1];
    EXPECT_EQ(window->CurrentColour(), preset1 & 0xFFFFFFu);
    // The next Keep takes slot 1, the next empty one, and selects it.
    Click(*window, colorpicker::kCollectButton);
    EXPECT_EQ(ReadColorOptionFile(file).collected[1], (CollectedColour{preset1, true}));
    EXPECT_EQ(window->SelectedCollected(), 1);
    Click(*window, L"collect_color_option_0");
    EXPECT_EQ(window->CurrentColour(), 0x102030u);
    // Choosing slot 0 brings back 0x102030, whose blue 0x30 shows as 48.
    EXPECT_EQ(Text(*window, colorpicker::kBlueEdit), L"48");
    window->Close(colorpicker::kClosed);
    loop.RunUntilIdle();
}

TEST_F(ColourPicker, ChooseWaitsForTheUserAndAnswersTheColour)
{
    // Choose runs a modal loop and returns only when the picker closes, so the clicks are queued
    // to run inside that loop, where the active window is the picker.
    owner.ActLater([this] {
        const ui::HWND picker = backend.GetActiveWindow();
        test::ClickControl(backend, picker, L"color_option_4");
        // The "7color" option is what makes the answer report multiColour.
        test::ClickControl(backend, picker, L"7color");
        test::ClickControl(backend, picker, colorpicker::kOkButton);
        // Should OK not close the picker, closing it ends the wait and the test fails.
        test::ClickControl(backend, picker, colorpicker::kCloseButton);
    });
    const ColourChoice choice = CColorSelectWnd::Choose(owner, file, 0x000000);
    EXPECT_EQ(choice.result, colorpicker::kChosen);
    EXPECT_EQ(choice.colour, DefaultColorOptionInfo().presets[4] & 0xFFFFFFu);
    EXPECT_TRUE(choice.multiColour);
}

}  // namespace
}  // namespace dw

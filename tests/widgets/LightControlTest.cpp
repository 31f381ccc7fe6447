// The lighting panel built from the skin's layout: which parts each effect uses (every row of
// the effect table, and the reset that comes before each effect), the record and the system
// settings going into the controls and coming back out, and the colour edits' limit.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "UITestHarness.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/controls/CColorPaletteUI.h"
#include "ui/core/controls/CComboUI.h"
#include "widgets/CLightControlUI.h"
#include "widgets/KeyPanelControls.h"
#include "widgets/LightControlLayout.h"

namespace dw {
namespace {

using namespace lightlayout;

std::wstring PanelLayout()
{
    // The panel's XML is taken from the skin file, starting at "<LightControl ", and wrapped in a
    // Window element. The bytes are widened one by one.
    std::ifstream in(DW_RESOURCES_DIR "/skin/XML/CustomControlXML/LightControl.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    xml = xml.substr(xml.find("<LightControl "));
    return L"<Window>" + std::wstring(xml.begin(), xml.end()) + L"</Window>";
}

std::string Narrow(const std::wstring& text)
{
    // Each wide character is cut to a char. This is used only to make failure messages printable.
    return std::string(text.begin(), text.end());
}

// ---- the effect table, as pure data -----------------------------------------------------------

// One row of the effect table: the effects, then enabled state of 7colour, colour, palette,
// brightness, speed; speed shown; direction enabled and shown; light colour enabled; custom,
// sub-mode and audio shown; tab page; direction texts.
struct LayoutCase {
    // The effect codes that share one row. The remaining fields are 0/1 flags in the order of the
    // comment above.
    std::vector<int> effects;
    bool multi, colour, palette, brightness, speed, speedShown, dirEnabled, dirShown, lightColour,
        custom, subMode, audio;
    int page;
    const wchar_t* left;
    const wchar_t* right;
};

// clang-format off
const std::vector<LayoutCase> kCases{
    {{1, 2, 4},   1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{3},         0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, kColourPage, kOutsideToInside, kInsideToOutside},
    {{5, 7},      0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{6, 8, 9, 10, 13, 14, 15, 16, 17, 18, 20, 23, 28},
                  1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{11, 12, 42}, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{19, 24},    1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, kColourPage, kDownToUp, kUpToDown},
    {{21},        0, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{22},        0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{26, 27},    0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{29},        1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, kAudioPage, kRightToLeft, kLeftToRight},
    {{30},        0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{40},        0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{41, 43},    1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
    {{45},        0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, kColourPage, kRightToLeft, kLeftToRight},
    // Any other effect: everything off.
    {{0, 25, 31, 39, 44, 46, 255, -1},
                  0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, kColourPage, kRightToLeft, kLeftToRight},
};
// clang-format on

EffectLayout Expected(const LayoutCase& c)
{
    // Only the table's columns are copied. effectEnabled and syncShown are left alone because the
    // test checks them on their own.
    EffectLayout layout;
    layout.multiColourCheckEnabled = c.multi;
    layout.colourLayoutEnabled = c.colour;
    layout.paletteEnabled = c.palette;
    layout.brightnessEnabled = c.brightness;
    layout.speedEnabled = c.speed;
    layout.speedShown = c.speedShown;
    layout.directionEnabled = c.dirEnabled;
    layout.directionShown = c.dirShown;
    layout.lightColourEnabled = c.lightColour;
    layout.customShown = c.custom;
    layout.subModeShown = c.subMode;
    layout.audioShown = c.audio;
    layout.tabPage = c.page;
    layout.leftText = c.left;
    layout.rightText = c.right;
    return layout;
}

// Every listed effect, including the fallback codes such as -1 and 255, must give exactly its
// row's layout. All of them keep the effect list enabled and the sync control hidden.
TEST(EffectLayoutTable, EveryEffectGetsItsRowOverTheReset)
{
    for (const LayoutCase& c : kCases)
        for (int effect : c.effects) {
            const EffectLayout got = EffectLayoutFor(effect);
            EXPECT_EQ(got, Expected(c)) << "effect " << effect;
            EXPECT_TRUE(got.effectEnabled);
            EXPECT_FALSE(got.syncShown);
        }
}

// insert().second is false for an effect already seen, so any effect listed in two entries of the
// real table fails here.
TEST(EffectLayoutTable, NoEffectHasTwoRows)
{
    std::set<int> seen;
    for (const EffectLayoutEntry& entry : EffectLayoutTable())
        for (int effect : entry.effects)
            EXPECT_TRUE(seen.insert(effect).second) << "effect " << effect << " twice";
}

// ---- the panel ------------------------------------------------------------------------------

class LightControl : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeyPanelControls();
        window.Load(PanelLayout());
        panel = static_cast<CLightControlUI*>(
            window.Find(lightname::kPanel)->GetInterface(CLightControlUI::kClassName));
        ASSERT_NE(panel, nullptr);
        std::vector<EffectItem> effects;
        // Effects 0..45 are offered, all but 25. The record test depends on 25 being unavailable.
        for (int i = 0; i < 46; ++i)
            effects.push_back({L"effect_" + std::to_wstring(i), i != 25});
        panel->FillEffectList(effects);
    }
    ui::CControlUI* Find(const std::wstring& name) { return window.Find(name); }
    ui::COptionUI* Option(const std::wstring& name)
    {
        return static_cast<ui::COptionUI*>(Find(name)->GetInterface(L"Option"));
    }
    std::wstring TextOf(const std::wstring& name) { return Find(name)->GetText(); }

    ui::test::UITestWindow window{1000, 200};
    CLightControlUI* panel = nullptr;
};

TEST_F(LightControl, FindsEveryChildOfTheSkin)
{
    EXPECT_TRUE(panel->GetMissingChildren().empty()) << Narrow(panel->GetMissingChildren().front());
    // Eight preset colours exist at indices 0..7. An index such as 200 yields none.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(panel->PresetColour(i).has_value()) << i;
    EXPECT_FALSE(panel->PresetColour(200).has_value());
}

TEST_F(LightControl, EachEffectStartsFromTheResetNotFromThePreviousEffect)
{
    // Effect 3 changes the direction texts and disables the colour; effect 1 afterwards gets the
    // right-to-left texts and its colour back.
    panel->ShowEffect(3);
    EXPECT_EQ(TextOf(lightname::kLeftCheck), kOutsideToInside);
    EXPECT_EQ(TextOf(lightname::kRightCheck), kInsideToOutside);
    EXPECT_FALSE(Find(lightname::kLightColourLayout)->IsEnabled());
    panel->ShowEffect(1);
    EXPECT_EQ(TextOf(lightname::kLeftCheck), kRightToLeft);
    EXPECT_EQ(TextOf(lightname::kRightCheck), kLeftToRight);
    EXPECT_TRUE(Find(lightname::kLightColourLayout)->IsEnabled());

    // The custom layout of 21, the audio page of 29 and the sub-mode of 45 go with the next
    // effect, and the speed comes back.
    for (int effect : {21, 29, 45}) {
        // Effect 6's row shows the speed, hides the custom, sub-mode and audio parts, and uses the
        // colour page. Whatever effect ran before must leave none of its own parts behind.
        panel->ShowEffect(effect);
        panel->ShowEffect(6);
        EXPECT_FALSE(Find(lightname::kCustomLayout)->IsVisible()) << effect;
        EXPECT_FALSE(Find(lightname::kAudioLayout)->IsVisible()) << effect;
        EXPECT_FALSE(Find(lightname::kSubModeLayout)->IsVisible()) << effect;
        EXPECT_TRUE(Find(lightname::kSpeedLayout)->IsVisible()) << effect;
        EXPECT_EQ(static_cast<ui::CTabLayoutUI*>(Find(lightname::kColourTabs))->GetCurSel(),
                  kColourPage)
            << effect;
    }
}

TEST_F(LightControl, ARecordGoesIntoTheControlsAndComesBackOut)
{
    LightingRecord record;
    // Effect 19 shares its row with 24, which uses the down/up direction texts checked at the end.
    record.SelectItem = 19;
    record.Light = 3;
    record.Speed = 1;
    record.Fx = 1;
    record.MultiColor = 0;
    record.Red = 0x12;
    record.Green = 0x34;
    record.Blue = 0x56;
    panel->ShowRecord(record);
    EXPECT_EQ(panel->SelectedEffect(), 19);
    EXPECT_EQ(panel->Brightness(), 3);
    EXPECT_EQ(panel->Speed(), 1);
    EXPECT_EQ(panel->Direction(), 1);
    EXPECT_FALSE(panel->MultiColour());
    EXPECT_EQ(panel->PaletteColour(), 0x123456u);
    EXPECT_EQ(panel->EditedColour(), 0x123456u);
    // The edits show components in decimal: 0x12 is 18. The colour button's background gets the
    // opaque FF alpha added.
    EXPECT_EQ(TextOf(lightname::kRedEdit), L"18");
    EXPECT_EQ(Find(lightname::kColourButton)->GetBkColor(), 0xFF123456u);
    EXPECT_EQ(TextOf(lightname::kLeftCheck), kDownToUp) << "the effect's parts are shown too";

    // An effect the model does not offer cannot be selected.
    record.SelectItem = 25;
    // Effect 25 is not offered, so the record selects nothing and SelectedEffect reports -1.
    panel->ShowRecord(record);
    EXPECT_EQ(panel->SelectedEffect(), -1);
}

TEST_F(LightControl, ColourEditsAreLimitedTo255WhenLeft)
{
    struct Case {
        const wchar_t* typed;
        uint8_t value;
        const wchar_t* shown;
    };
    // Each typed text is taken and written back. 300 and a number too long to fit both become 255,
    // and empty or non-numeric text becomes 0.
    for (const Case& c : {Case{L"300", 255, L"255"}, Case{L"99999999999", 255, L"255"},
                          Case{L"7", 7, L"7"}, Case{L"", 0, L"0"}, Case{L"abc", 0, L"0"}}) {
        ui::CControlUI* green = Find(lightname::kGreenEdit);
        green->SetText(c.typed);
        EXPECT_EQ(panel->TakeComponent(green), c.value) << Narrow(c.typed);
        EXPECT_EQ(green->GetText(), c.shown) << Narrow(c.typed);
    }
    // A control that is not a colour edit yields no component.
    EXPECT_FALSE(panel->TakeComponent(Find(lightname::kRepeatTest)).has_value());
}

TEST_F(LightControl, SystemSettingsShowOutOfRangeOptionsAsOptionZero)
{
    KeyboardSystemStages stages;
    // PollingRate 7 lies outside the options and selects option 0. RepeatDelay 2 selects option 2,
    // and WinFlag 1 turns on the Win-lock switch alone.
    stages.PollingRate = 7;
    stages.RepeatDelay = 2;
    stages.Repeat = 9;
    stages.WinFlag = 1;
    panel->ShowSystemSettings(stages);
    for (int i = 0; i < lightpanel::kOptionCount; ++i) {
        EXPECT_EQ(Option(lightname::kPollingPrefix + std::to_wstring(i))->IsSelected(), i == 0);
        EXPECT_EQ(Option(lightname::kRepeatDelayPrefix + std::to_wstring(i))->IsSelected(), i == 2);
    }
    EXPECT_EQ(panel->RepeatRate(), 9);
    EXPECT_TRUE(panel->SwitchSelected(lightname::kWinLockSwitch));
    EXPECT_FALSE(panel->SwitchSelected(lightname::kWFlagSwitch));
    EXPECT_FALSE(panel->SwitchSelected(lightname::kKey6Switch));
    const std::wstring label = TextOf(lightname::kRepeatDelayLabel);
    // Delay option 2 reads 750ms, one quarter second more per step starting from 250ms.
    EXPECT_NE(label.find(L"750ms"), std::wstring::npos) << Narrow(label);

    // 65535 is far out of range, so the delay falls back to option 0.
    stages.RepeatDelay = 65535;
    panel->ShowSystemSettings(stages);
    EXPECT_TRUE(Option(lightname::kRepeatDelayPrefix + std::wstring(L"0"))->IsSelected());
}

TEST(LightControlText, RepeatDelayLabelCountsQuarterSeconds)
{
    // The label is the prefix followed by (n + 1) * 250 ms: 0 gives 250, 2 gives 750, 3 gives
    // 1000. 9 gives 250, the same as 0.
    EXPECT_EQ(CLightControlUI::RepeatDelayLabel(L"Delay ", 0), L"Delay 250ms");
    EXPECT_EQ(CLightControlUI::RepeatDelayLabel(L"Delay ", 2), L"Delay 750ms");
    EXPECT_EQ(CLightControlUI::RepeatDelayLabel(L"", 3), L"1000ms");
    EXPECT_EQ(CLightControlUI::RepeatDelayLabel(L"", 9), L"250ms");
}

}  // namespace
}  // namespace dw

// The lighting panel's audio controls on the skin's layout: which colour an audio record shows
// and how the hue wheel check follows it, the colour layouts off for the style without colours,
// the record read back (with and without the colour button's colour, with neither option
// selected), the edits' limits, and a skin that lacks a control. The record edits themselves are
// checked as pure functions first.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UITestHarness.h"
#include "model/AudioLightEdits.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CColorPaletteUI.h"
#include "ui/core/controls/CComboUI.h"
#include "widgets/CAudioLightControls.h"
#include "widgets/CLightControlUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

using audiolight::Rgb;

// Builds a record the way the tests compare it: the style and the background RGB share one packed
// word, the foreground RGB and the hue wheel flag (1 or 0) share the second, and `target` goes
// into colourTypeFlags to choose which of the two colours the edits change.
AudioLightRecord Record(uint8_t mode, Rgb bk, Rgb fg, bool sevenColour, uint32_t target)
{
    AudioLightRecord record;
    record.modeAndBackground = AudioLightRecord::Pack(mode, bk[0], bk[1], bk[2]);
    record.foregroundAndFlags = AudioLightRecord::Pack(fg[0], fg[1], fg[2], sevenColour ? 1 : 0);
    record.colourTypeFlags = target;
    return record;
}

// kBk and kFg are the two values of colourTypeFlags: with kBk the edits change the background,
// with kFg the foreground.
constexpr uint32_t kBk = audiolight::kEditBackground;
constexpr uint32_t kFg = audiolight::kEditForeground;
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
// Grey has three different components, so a one-component edit shows which channel moved.
constexpr Rgb kGrey{10, 20, 30};

// ---- the edits, pure ---------------------------------------------------------------------------

TEST(AudioLightEdits, TheColourBeingEditedChangesAndAHandChosenForegroundEndsTheHueWheel)
{
    // Each case applies `edit` to `before` and expects `after`; the captureless lambdas below
    // convert to the plain function pointer `edit`.
    struct Case {
        const char* what;
        AudioLightRecord before;
        AudioLightRecord (*edit)(AudioLightRecord);
        AudioLightRecord after;
    };
    // Traced: "one foreground component" puts 77 at index 1 (green) of blue {0,0,255}, giving
    // {0,77,255}, and clears the wheel flag because the target is kFg; the same kind of edit on
    // the background leaves the wheel true; index 3 is past blue and leaves the record as it was;
    // WithMode 1 to 6 keeps both colours and the flag.
    const std::vector<Case> cases{
        {"background colour: the wheel stays", Record(0, kGrey, kBlue, true, kBk),
         [](AudioLightRecord r) { return audiolight::WithEditedColour(r, kRed); },
         Record(0, kRed, kBlue, true, kBk)},
        {"foreground colour: the wheel ends", Record(0, kGrey, kBlue, true, kFg),
         [](AudioLightRecord r) { return audiolight::WithEditedColour(r, kRed); },
         Record(0, kGrey, kRed, false, kFg)},
        {"one foreground component", Record(4, kGrey, kBlue, true, kFg),
         [](AudioLightRecord r) { return audiolight::WithEditedComponent(r, 1, 77); },
         Record(4, kGrey, {0, 77, 255}, false, kFg)},
        {"one background component", Record(4, kGrey, kBlue, true, kBk),
         [](AudioLightRecord r) { return audiolight::WithEditedComponent(r, 2, 0); },
         Record(4, {10, 20, 0}, kBlue, true, kBk)},
        {"a component beyond blue changes nothing", Record(4, kGrey, kBlue, true, kFg),
         [](AudioLightRecord r) { return audiolight::WithEditedComponent(r, 3, 0); },
         Record(4, kGrey, kBlue, true, kFg)},
        {"the style keeps the background", Record(1, kGrey, kBlue, false, kFg),
         [](AudioLightRecord r) { return audiolight::WithMode(r, 6); },
         Record(6, kGrey, kBlue, false, kFg)},
    };
    // Whole records are compared, so an edit that touches a field it should not also fails; `what`
    // names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(c.edit(c.before), c.after) << c.what;
}

// ---- the controls on the skin ------------------------------------------------------------------

std::wstring PanelLayout(const std::string& without = {})
{
    // Reads the panel's layout from the skin's resource folder, the same file the program loads.
    std::ifstream in(DW_RESOURCES_DIR "/skin/XML/CustomControlXML/LightControl.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    // Keeps the text from the LightControl element on, so nothing before it reaches the test
    // window.
    xml = xml.substr(xml.find("<LightControl "));
    if (!without.empty()) {
        // The skin without the control named `without`: its name is taken away.
        const size_t at = xml.find("name=\"" + without + "\"");
        EXPECT_NE(at, std::string::npos) << without;
        // Removes `name="` (6 characters), the name and the closing quote; for "Close_bkColor_btn"
        // (17 characters) that is 24 characters, so the control stays in the layout but can no
        // longer be found by name.
        xml.replace(at, 6 + without.size() + 1, "");
    }
    // Each byte is widened to one wide character, and the element is wrapped in a Window root for
    // the test window to load.
    return L"<Window>" + std::wstring(xml.begin(), xml.end()) + L"</Window>";
}

// Fixture holding a test window that carries the light panel, plus a pointer to the panel's audio
// controls.
class AudioLightControlsOnSkin : public testing::Test {
public:
    // Can be called again within a test to replace the window's contents with a layout that lacks
    // a control; `controls` is then pointed at the new panel.
    void Load(const std::string& without = {})
    {
        // The panel's custom element types are registered before loading, so the layout's
        // LightControl element turns into the panel class.
        RegisterKeyPanelControls();
        window.Load(PanelLayout(without));
        // GetInterface with the panel's class name returns null when the found control is not that
        // panel, which the assertion below catches.
        auto* panel = static_cast<CLightControlUI*>(
            window.Find(lightname::kPanel)->GetInterface(CLightControlUI::kClassName));
        ASSERT_NE(panel, nullptr);
        // `controls` lives inside the panel, so it is only usable while `window` holds this
        // layout.
        controls = &panel->Audio();
    }
    void SetUp() override { Load(); }

    ui::CControlUI* Find(const wchar_t* name) { return window.Find(name); }
    ui::COptionUI* Option(const wchar_t* name)
    {
        return static_cast<ui::COptionUI*>(Find(name)->GetInterface(L"Option"));
    }
    bool Selected(const wchar_t* name) { return Option(name)->IsSelected(); }
    // Reads the three edit texts through the panel's own text-to-component conversion, in red,
    // green, blue order, to compare with an Rgb.
    Rgb Edits()
    {
        return {CLightControlUI::ComponentOf(Find(audioname::kRedEdit)->GetText()),
                CLightControlUI::ComponentOf(Find(audioname::kGreenEdit)->GetText()),
                CLightControlUI::ComponentOf(Find(audioname::kBlueEdit)->GetText())};
    }
    // The combo's selected index is compared with the record's AudioMode, so style numbers and
    // combo positions must line up.
    int Style()
    {
        return static_cast<ui::CComboUI*>(Find(audioname::kStyleCombo)->GetInterface(L"Combo"))
            ->GetCurSel();
    }

    ui::test::UITestWindow window{1000, 200};
    CAudioLightControls* controls = nullptr;
};

TEST_F(AudioLightControlsOnSkin, TheSkinHasEveryControlAndAPresetPerIndex)
{
    // With the full skin no control name is reported as missing.
    EXPECT_TRUE(controls->Missing().empty());
    // Presets exist at indices 0 to 6; index 99 has none.
    for (size_t i = 0; i < 7; ++i)
        EXPECT_TRUE(controls->PresetColour(i).has_value()) << i;
    EXPECT_FALSE(controls->PresetColour(99).has_value());
}

TEST_F(AudioLightControlsOnSkin, ARecordShowsTheColourBeingEditedAndTheWheelOnlyForTheForeground)
{
    struct Case {
        const char* what;
        AudioLightRecord record;
        bool foregroundOption;
        bool wheelChecked;
        Rgb shown;
        bool coloursEnabled;
    };
    // The order matters: the rings case (style 3) turns the colour layouts off, and the case after
    // it checks that a record of another style turns them on again. The first case shows that a
    // record with the wheel flag set still leaves the check cleared when the background is being
    // edited.
    const std::vector<Case> cases{
        {"background", Record(0, kGrey, kBlue, true, kBk), false, false, kGrey, true},
        {"foreground with the wheel", Record(1, kGrey, kBlue, true, kFg), true, true, kBlue, true},
        {"foreground without it", Record(6, kGrey, kRed, false, kFg), true, false, kRed, true},
        {"rings: no colours to edit", Record(3, kGrey, kBlue, true, kFg), true, true, kBlue, false},
        // The layouts come back with the next style.
        {"columns after rings", Record(0, kRed, kBlue, false, kBk), false, false, kRed, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(controls->Show(c.record)) << c.what;
        EXPECT_EQ(Style(), c.record.AudioMode()) << c.what;
        EXPECT_EQ(Selected(audioname::kForegroundCheck), c.foregroundOption) << c.what;
        EXPECT_EQ(Selected(audioname::kBackgroundCheck), !c.foregroundOption) << c.what;
        EXPECT_EQ(Selected(audioname::kSevenColourCheck), c.wheelChecked) << c.what;
        EXPECT_EQ(Edits(), c.shown) << c.what;
        // The colour button carries the shown colour with its alpha byte set to 0xFF.
        const ui::UIColor colour = 0xFF000000u | audiolight::PackedRgb(c.shown);
        EXPECT_EQ(Find(audioname::kColourButton)->GetBkColor(), colour) << c.what;
        auto* palette = static_cast<ui::CColorPaletteUI*>(
            Find(audioname::kPalette)->GetInterface(L"ColorPalette"));
        // Only the low 24 bits of the palette's selected colour are compared, so its alpha does
        // not matter.
        EXPECT_EQ(palette->GetSelectColor() & 0xFFFFFFu, audiolight::PackedRgb(c.shown)) << c.what;
        EXPECT_EQ(Find(audioname::kColourLayout)->IsEnabled(), c.coloursEnabled) << c.what;
        EXPECT_EQ(Find(audioname::kPaletteLayout)->IsEnabled(), c.coloursEnabled) << c.what;
    }
}

TEST_F(AudioLightControlsOnSkin, TheRecordIsReadBackFromTheControls)
{
    // Style 2, grey background, blue foreground, wheel on, foreground being edited: each case
    // starts from this record.
    const AudioLightRecord shown = Record(2, kGrey, kBlue, true, kFg);
    struct Case {
        const char* what;
        void (*user)(AudioLightControlsOnSkin&);
        bool takeColour;
        AudioLightRecord expected;
    };
    // In "background chosen" the wheel check is cleared, yet the read record keeps the wheel flag,
    // because the check is only read while the foreground is edited. In "neither option selected"
    // the foreground option is cleared without choosing the background, and colourTypeFlags stays
    // kFg. Setting the button to 0xFFFF0000 gives red in the foreground only when takeColour is
    // true.
    const std::vector<Case> cases{
        {"nothing touched", [](AudioLightControlsOnSkin&) {}, true, shown},
        {"style 5 chosen",
         [](AudioLightControlsOnSkin& t) {
             static_cast<ui::CComboUI*>(t.Find(audioname::kStyleCombo)->GetInterface(L"Combo"))
                 ->SelectItem(5, false, false);
         },
         false, Record(5, kGrey, kBlue, true, kFg)},
        {"wheel unchecked",
         [](AudioLightControlsOnSkin& t) {
             t.Option(audioname::kSevenColourCheck)->Selected(false, false);
         },
         false, Record(2, kGrey, kBlue, false, kFg)},
        {"background chosen: the wheel is the record's, not the check's",
         [](AudioLightControlsOnSkin& t) {
             t.Option(audioname::kSevenColourCheck)->Selected(false, false);
             t.Option(audioname::kBackgroundCheck)->Selected(true, false);
         },
         false, Record(2, kGrey, kBlue, true, kBk)},
        {"neither option selected keeps the colour being edited",
         [](AudioLightControlsOnSkin& t) {
             t.Option(audioname::kForegroundCheck)->Selected(false, false);
         },
         false, shown},
        {"the colour button's colour taken into the foreground",
         [](AudioLightControlsOnSkin& t) {
             t.Find(audioname::kColourButton)->SetBkColor(0xFFFF0000u);
         },
         true, Record(2, kGrey, kRed, true, kFg)},
        {"without the take-colour flag the button's colour stays out",
         [](AudioLightControlsOnSkin& t) {
             t.Find(audioname::kColourButton)->SetBkColor(0xFFFF0000u);
         },
         false, shown},
    };
    for (const Case& c : cases) {
        // Showing `shown` again before each case keeps one case's changes from reaching the next.
        ASSERT_TRUE(controls->Show(shown));
        c.user(*this);
        // Read fills an existing record, so it starts as a copy of `shown`; the whole record is
        // then compared.
        AudioLightRecord read = shown;
        ASSERT_TRUE(controls->Read(read, c.takeColour)) << c.what;
        EXPECT_EQ(read, c.expected) << c.what;
    }
}

TEST_F(AudioLightControlsOnSkin, AComponentEditReadsItsNumberWithin255)
{
    ui::CControlUI* green = Find(audioname::kGreenEdit);
    struct Case {
        const wchar_t* typed;
        uint8_t value;
        const wchar_t* shown;
    };
    // Empty text reads as 0 and 300 is held to 255; in both the edit's text is rewritten to the
    // value taken, and the green edit reports component index 1.
    for (const Case& c : {Case{L"", 0, L"0"}, Case{L"300", 255, L"255"}, Case{L"42", 42, L"42"}}) {
        green->SetText(c.typed);
        const auto taken = controls->TakeComponent(green);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(taken->index, 1u);
        EXPECT_EQ(taken->value, c.value);
        EXPECT_EQ(green->GetText(), c.shown);
    }
    // An edit of the panel's effect colour, not one of the audio edits, gives no component.
    EXPECT_FALSE(controls->TakeComponent(Find(lightname::kGreenEdit)).has_value())
        << "the effect colour's edit is not an audio edit";
}

TEST_F(AudioLightControlsOnSkin, ASkinWithoutAControlShowsAndReadsNothing)
{
    // Removing the name "Close_bkColor_btn" makes the control reported as kBackgroundOff missing.
    Load("Close_bkColor_btn");
    ASSERT_EQ(controls->Missing(), std::vector<std::wstring>{audioname::kBackgroundOff});
    const std::wstring before = Find(audioname::kRedEdit)->GetText();
    // With a control missing Show returns false and leaves the edits as they were.
    EXPECT_FALSE(controls->Show(Record(1, kRed, kBlue, false, kBk)));
    EXPECT_EQ(Find(audioname::kRedEdit)->GetText(), before);
    AudioLightRecord record = Record(4, kGrey, kBlue, true, kFg);
    const AudioLightRecord kept = record;
    // Read also returns false and leaves the record unchanged.
    EXPECT_FALSE(controls->Read(record, true));
    EXPECT_EQ(record, kept);

    // Without the palette's name the palette colour is not available.
    Load("deng_audioColor_Pallet");
    EXPECT_FALSE(controls->PaletteColour().has_value());
}

}  // namespace
}  // namespace dw

// The headset's equaliser and voice changer panels built from the skin's layouts, bound to a fake
// set of audio controls: each control reaches its action, the panels show the controls' state
// (also after a refused change), and the voice changer shows why it is off where the sound
// engine is missing.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UITestHarness.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CSliderUI.h"
#include "widgets/CMagicControlUI.h"
#include "widgets/CVoice6533ControlUI.h"
#include "widgets/IHeadsetAudioControls.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

// Cuts the layout file from the `<element ` tag on and wraps it in a VerticalLayout inside a
// Window root; each byte is widened to one wide character.
std::wstring PanelLayout(const char* file, const char* element)
{
    std::ifstream in(std::string(DW_RESOURCES_DIR "/skin/XML/CustomControlXML/") + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    xml = xml.substr(xml.find(std::string("<") + element + " "));
    return L"<Window><VerticalLayout>" + std::wstring(xml.begin(), xml.end()) +
           L"</VerticalLayout></Window>";
}

// Records the actions; changes its view only where the test says the action succeeds.
class FakeAudioControls : public IHeadsetAudioControls {
public:
    // Panels read the state from View(); the action methods below change it as the real controls
    // would when an action succeeds.
    const HeadsetAudioView& View() const override { return view; }
    // Type 13 is the custom type; only it enables the custom layout.
    void ChooseEqType(int n) override
    {
        calls.push_back(L"eq " + std::to_wstring(n));
        view.eqOption = n;
        view.customLayoutEnabled = n == 13;
    }
    void ChangeBand(size_t band, int32_t gain) override
    {
        calls.push_back(L"band " + std::to_wstring(band) + L" " + std::to_wstring(gain));
        // Moving a band switches to the custom type, which the slider test checks on the panel.
        view.eqOption = 13;
        view.sliders[band] = gain;
    }
    void SelectCurve(std::optional<size_t> index) override
    {
        calls.push_back(L"curve " + (index ? std::to_wstring(*index) : std::wstring(L"none")));
        view.selectedCurve = index;
    }
    // A refused save returns false and changes nothing; a saved name is appended and selected, so
    // with two names saving "Night" selects index 2.
    bool SaveCurve(const std::wstring& name) override
    {
        calls.push_back(L"save " + name);
        if (!saveSucceeds)
            return false;
        view.curveNames.push_back(name);
        view.selectedCurve = view.curveNames.size() - 1;
        return true;
    }
    // Deleting is only recorded; the view keeps its curves.
    void DeleteCurve() override { calls.push_back(L"delete"); }
    void ToggleMicrophone() override
    {
        calls.push_back(L"mic toggle");
        // With writesSucceed false the view keeps its old state, as when the headset refuses a
        // change.
        if (writesSucceed)
            view.micOn = !view.micOn;
    }
    void SetMicrophoneLevel(int level) override
    {
        calls.push_back(L"mic " + std::to_wstring(level));
        if (writesSucceed)
            view.micLevel = level;
    }
    void ToggleMonitoring() override
    {
        calls.push_back(L"monitor toggle");
        if (writesSucceed)
            view.monitorOn = !view.monitorOn;
    }
    void SetMonitoringLevel(int level) override
    {
        calls.push_back(L"monitor " + std::to_wstring(level));
        if (writesSucceed)
            view.monitorLevel = level;
    }
    // Turning the changer on or off also opens or closes the voice options.
    void SetVoiceChanger(bool on) override
    {
        calls.push_back(on ? L"voice on" : L"voice off");
        view.voiceOn = on;
        view.voiceLayoutEnabled = on;
    }
    void ChooseVoice(int n) override
    {
        calls.push_back(L"voice " + std::to_wstring(n));
        view.voiceOption = n;
    }

    HeadsetAudioView view;
    std::vector<std::wstring> calls;
    // writesSucceed gates only the microphone and monitoring actions; saveSucceeds gates only
    // SaveCurve.
    bool writesSucceed = true;
    bool saveSucceeds = true;
};

class HeadsetPanels : public testing::Test {
protected:
    // Two curves and type 2 are in the view before SetControls, and the save-refused callback
    // counts refusals; the final layout pass gives the controls positions that MoveSlider relies
    // on.
    void SetUp() override
    {
        RegisterKeyPanelControls();
        window.Load(PanelLayout("Voice6533Control.xml", "Voice6533Control"));
        panel = static_cast<CVoice6533ControlUI*>(
            window.Find(voicename::kPanel)->GetInterface(CVoice6533ControlUI::kClassName));
        ASSERT_NE(panel, nullptr);
        controls.view.curveNames = {L"Bass", L"Voice"};
        controls.view.eqOption = 2;
        panel->SetControls(&controls);
        panel->SetSaveRefused([this] { ++refusals; });
        window.manager.UpdateLayout();
    }
    ui::COptionUI* Option(const std::wstring& name)
    {
        return static_cast<ui::COptionUI*>(window.Find(name)->GetInterface(L"Option"));
    }
    ui::CSliderUI* Slider(const std::wstring& name)
    {
        return static_cast<ui::CSliderUI*>(window.Find(name)->GetInterface(L"Slider"));
    }
    ui::CComboUI* Combo() const
    {
        return static_cast<ui::CComboUI*>(
            window.Find(voicename::kCurveCombo)->GetInterface(L"Combo"));
    }
    // Presses a quarter of the way along the slider, as a user moving it there would.
    void MoveSlider(const std::wstring& name)
    {
        const ui::UIRect& rc = window.Find(name)->GetPos();
        const ui::UIPoint pt{rc.left + (rc.right - rc.left) / 4, rc.top + (rc.bottom - rc.top) / 4};
        window.Press(pt);
        window.Release(pt);
        window.Pump();
    }

    ui::test::UITestWindow window{1100, 800};
    CVoice6533ControlUI* panel = nullptr;
    FakeAudioControls controls;
    int refusals = 0;
};

TEST_F(HeadsetPanels, LayoutsHoldEveryControlThePanelsNeed)
{
    // gtest builds the message only when the check fails, so front() is reached only when the list
    // holds a name; the name is narrowed byte by byte for printing.
    EXPECT_TRUE(panel->GetMissingChildren().empty())
        << "first missing: "
        << std::string(panel->GetMissingChildren().front().begin(),
                       panel->GetMissingChildren().front().end());
    // The voice changer panel is loaded in a window of its own.
    ui::test::UITestWindow voiceWindow{1100, 400};
    voiceWindow.Load(PanelLayout("MagicControl.xml", "MagicControl"));
    auto* magic = static_cast<CMagicControlUI*>(
        voiceWindow.Find(magicname::kPanel)->GetInterface(CMagicControlUI::kClassName));
    ASSERT_NE(magic, nullptr);
    EXPECT_TRUE(magic->GetMissingChildren().empty());
    EXPECT_GT(magic->VoiceCount(), 1U);
}

TEST_F(HeadsetPanels, EachControlReachesItsAction)
{
    struct Case {
        const wchar_t* control;
        const wchar_t* expected;
    };
    // Clicks on options and buttons; the option that loses its selection starts nothing.
    const Case cases[] = {
        {L"6533_eq_option_7", L"eq 7"},        {L"6533_eq_option_13", L"eq 13"},
        {L"6533_MicIn_option", L"mic toggle"}, {L"6533_MicMoniter_option", L"monitor toggle"},
        {L"hs_EQ_btn_delete", L"delete"},      {L"hs_EQ_btn_save", L"save "},
    };
    for (const Case& c : cases) {
        controls.calls.clear();
        window.Click(c.control);
        EXPECT_EQ(controls.calls, std::vector<std::wstring>{c.expected})
            << std::string(c.control, c.control + wcslen(c.control));
    }
}

TEST_F(HeadsetPanels, SlidersSendTheValueTheUserMovedThemTo)
{
    struct Case {
        const wchar_t* slider;
        const wchar_t* action;
    };
    const Case cases[] = {{L"6533_eq_hz_slider_3", L"band 3 "},
                          {L"6533_MicIn_slider", L"mic "},
                          {L"6533_MicMoniter_slider", L"monitor "}};
    for (const Case& c : cases) {
        controls.calls.clear();
        MoveSlider(c.slider);
        // The expected value is read from the slider after the move, so the test does not depend
        // on the slider's range or size.
        const int value = Slider(c.slider)->GetValue();
        ASSERT_EQ(controls.calls.size(), 1U) << std::string(c.slider, c.slider + wcslen(c.slider));
        EXPECT_EQ(controls.calls[0], c.action + std::to_wstring(value));
    }
    // The band move switched the page to the custom type.
    EXPECT_TRUE(Option(L"6533_eq_option_13")->IsSelected());
}

// Sets every part of the view at once and checks that ShowView shows each of them.
TEST_F(HeadsetPanels, ShowsTheStateOfTheControls)
{
    controls.view.eqOption = 13;
    controls.view.customLayoutEnabled = true;
    controls.view.sliders = {1, 2, 3, 4, 5, -6, -7, -8, -9, -10};
    controls.view.curveNames = {L"Bass", L"Voice", L"Night"};
    controls.view.selectedCurve = 2;
    controls.view.micOn = true;
    controls.view.micLevel = 37;
    controls.view.monitorOn = false;
    controls.view.monitorLevel = 64;
    panel->ShowView();

    // Of the thirteen type options only the one for the view's type is selected.
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(Option(L"6533_eq_option_" + std::to_wstring(n))->IsSelected(), n == 13) << n;
    for (size_t band = 0; band < kHeadsetEqBandCount; ++band)
        EXPECT_EQ(Slider(L"6533_eq_hz_slider_" + std::to_wstring(band))->GetValue(),
                  controls.view.sliders[band]);
    EXPECT_TRUE(window.Find(voicename::kCustomLayout)->IsEnabled());
    ASSERT_EQ(Combo()->GetCount(), 3);
    EXPECT_EQ(Combo()->GetItemAt(2)->GetText(), L"Night");
    EXPECT_EQ(Combo()->GetCurSel(), 2);
    EXPECT_TRUE(Option(voicename::kMicOption)->IsSelected());
    EXPECT_EQ(Slider(voicename::kMicSlider)->GetValue(), 37);
    EXPECT_FALSE(Option(voicename::kMonitorOption)->IsSelected());
    EXPECT_EQ(Slider(voicename::kMonitorSlider)->GetValue(), 64);
    // Showing the state raised no notification of the controls.
    EXPECT_TRUE(controls.calls.empty());

    // Switching to type 4 selects its option, clears option 13 and closes the custom layout.
    controls.view.eqOption = 4;
    controls.view.customLayoutEnabled = false;
    panel->ShowView();
    EXPECT_TRUE(Option(L"6533_eq_option_4")->IsSelected());
    EXPECT_FALSE(Option(L"6533_eq_option_13")->IsSelected());
    EXPECT_FALSE(window.Find(voicename::kCustomLayout)->IsEnabled());
}

TEST_F(HeadsetPanels, ARefusedChangeShowsTheStateThatHolds)
{
    // The fake now refuses microphone changes, with the level held at 20.
    controls.writesSucceed = false;
    controls.view.micLevel = 20;
    panel->ShowView();
    // The click starts a toggle that is refused, so the option shows the microphone still off.
    window.Click(voicename::kMicOption);
    EXPECT_FALSE(Option(voicename::kMicOption)->IsSelected());
    MoveSlider(voicename::kMicSlider);
    // Both actions were sent even though neither took effect.
    EXPECT_EQ(controls.calls.size(), 2U);
    EXPECT_EQ(Slider(voicename::kMicSlider)->GetValue(), 20);
}

TEST_F(HeadsetPanels, SavingTakesTheNameAndReportsARefusal)
{
    // The curve controls work while the custom type is selected.
    window.Click(L"6533_eq_option_13");
    window.Find(voicename::kCurveNameEdit)->SetText(L"Night");
    // The name typed in the field is what reaches SaveCurve.
    window.Click(voicename::kSaveButton);
    ASSERT_FALSE(controls.calls.empty());
    EXPECT_EQ(controls.calls.back(), L"save Night");
    // The saved name is appended as the third entry and selected.
    EXPECT_EQ(Combo()->GetCount(), 3);
    EXPECT_EQ(Combo()->GetCurSel(), 2);
    EXPECT_EQ(refusals, 0);

    controls.saveSucceeds = false;
    window.Find(voicename::kCurveNameEdit)->SetText(L"night");
    window.Click(voicename::kSaveButton);
    // A refused save calls the refusal callback once.
    EXPECT_EQ(refusals, 1);
    // The refused name stays in the field for the user to change.
    EXPECT_EQ(window.Find(voicename::kCurveNameEdit)->GetText(), L"night");
}

TEST_F(HeadsetPanels, PickingACurveInTheComboAppliesIt)
{
    controls.view.customLayoutEnabled = true;
    panel->ShowView();
    Combo()->SelectItem(1);
    window.Pump();
    // Choosing an entry sends only the curve's index, with no other action.
    EXPECT_EQ(controls.calls, std::vector<std::wstring>{L"curve 1"});
}

class VoicePanel : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeyPanelControls();
        window.Load(PanelLayout("MagicControl.xml", "MagicControl"));
        panel = static_cast<CMagicControlUI*>(
            window.Find(magicname::kPanel)->GetInterface(CMagicControlUI::kClassName));
        ASSERT_NE(panel, nullptr);
        panel->SetControls(&controls);
        // No ShowView runs here, so the panel starts with the fake's default view.
        window.manager.UpdateLayout();
    }
    ui::COptionUI* Option(const std::wstring& name)
    {
        return static_cast<ui::COptionUI*>(window.Find(name)->GetInterface(L"Option"));
    }

    ui::test::UITestWindow window{1100, 400};
    CMagicControlUI* panel = nullptr;
    FakeAudioControls controls;
};

TEST_F(VoicePanel, TheSwitchOpensTheVoicesAndAVoiceIsChosen)
{
    // Before the switch is turned on the voice options are closed.
    EXPECT_FALSE(window.Find(magicname::kOptionLayout)->IsEnabled());
    window.Click(magicname::kEnableOption);
    EXPECT_TRUE(window.Find(magicname::kOptionLayout)->IsEnabled());
    window.Click(L"magic_option_2");
    // The switch sends "voice on", which opens the options in the fake's view, and choosing a
    // voice then sends its number.
    EXPECT_EQ(controls.calls, (std::vector<std::wstring>{L"voice on", L"voice 2"}));
    EXPECT_TRUE(Option(L"magic_option_2")->IsSelected());
    EXPECT_FALSE(window.Find(magicname::kUnavailableNote)->IsVisible());
}

TEST_F(VoicePanel, WithoutTheSoundEngineTheControlsAreOffWithANote)
{
    controls.view.voiceOn = true;
    controls.view.voiceLayoutEnabled = true;
    controls.view.voiceOption = 3;
    // Without the engine the note is shown and both the switch and the options are disabled.
    panel->SetEngineAvailable(false);
    EXPECT_TRUE(window.Find(magicname::kUnavailableNote)->IsVisible());
    EXPECT_FALSE(Option(magicname::kEnableOption)->IsEnabled());
    EXPECT_FALSE(window.Find(magicname::kOptionLayout)->IsEnabled());
    // What the profile holds is still shown.
    EXPECT_TRUE(Option(magicname::kEnableOption)->IsSelected());
    EXPECT_TRUE(Option(L"magic_option_3")->IsSelected());
}

}  // namespace
}  // namespace dw

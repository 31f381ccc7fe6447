// The headset page's equaliser and voice changer panels, built headless from the skin's layouts
// and bound to the headset's audio settings over the emulated audio layer: a control moved by the
// user reaches the layer (and the profile where it should), and a refresh from the profile shows
// the profile's values.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "MemoryProfile.h"
#include "RecordingAudioLayer.h"
#include "UITestHarness.h"
#include "device/headset/CHeadsetAudioSettings.h"
#include "platform/audio/AudioBackendSelection.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CSliderUI.h"
#include "widgets/CMagicControlUI.h"
#include "widgets/CVoice6533ControlUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

// Reads the two skin files and cuts each from the first "<Element " opening tag, dropping anything
// before it. Each byte is widened to one wchar_t, so only ASCII text keeps its meaning. The two
// panels are then wrapped in one window layout. If a tag is missing, find returns npos and substr
// throws std::out_of_range.
std::wstring PanelsLayout()
{
    std::wstring panels;
    for (const auto& [file, element] : {std::pair{"Voice6533Control.xml", "Voice6533Control"},
                                        std::pair{"MagicControl.xml", "MagicControl"}}) {
        std::ifstream in(std::string(DW_RESOURCES_DIR "/skin/XML/CustomControlXML/") + file);
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        xml = xml.substr(xml.find(std::string("<") + element + " "));
        panels += std::wstring(xml.begin(), xml.end());
    }
    return L"<Window><VerticalLayout>" + panels + L"</VerticalLayout></Window>";
}

class HeadsetPagePanels : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the layout is loaded, so the panel elements named in the skin XML can be
        // created as their control classes.
        RegisterKeyPanelControls();
        inner = audio::CreateAudioConfLayer(audio::AudioBackend::Emulated);
        layer = std::make_unique<test::RecordingAudioLayer>(inner.get());
        audioSide = std::make_unique<CHeadsetAudio>(layer.get(), nullptr);
        audioSide->StartAudio();
        layer->calls.clear();
        settings = std::make_unique<CHeadsetAudioSettings>(
            *audioSide, profile, [this] { profile.SaveDeviceSettings(); });
        settings->Refresh();

        window.Load(PanelsLayout());
        // GetInterface with the class name returns the panel's own interface; the null checks
        // below stop the test if the element was built as another class.
        equaliser = static_cast<CVoice6533ControlUI*>(
            window.Find(voicename::kPanel)->GetInterface(CVoice6533ControlUI::kClassName));
        voice = static_cast<CMagicControlUI*>(
            window.Find(magicname::kPanel)->GetInterface(CMagicControlUI::kClassName));
        ASSERT_NE(equaliser, nullptr);
        ASSERT_NE(voice, nullptr);
        equaliser->SetControls(settings.get());
        // The engine's availability is passed before the voice panel is bound to the settings,
        // using what the started audio side reports.
        voice->SetEngineAvailable(audioSide->HasVoiceChanger());
        voice->SetControls(settings.get());
        // Lays the controls out, so the positions that MoveSlider reads from GetPos are real.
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
    // Presses a quarter of the way along the slider, as a user moving it there would.
    void MoveSlider(const std::wstring& name)
    {
        // The point is a quarter of the way in on both axes. For example, a rect from left 100 to
        // right 300 gives x = 150. The value this yields depends on the slider, so tests read it
        // back instead of predicting it.
        const ui::UIRect& rc = window.Find(name)->GetPos();
        const ui::UIPoint pt{rc.left + (rc.right - rc.left) / 4, rc.top + (rc.bottom - rc.top) / 4};
        window.Press(pt);
        window.Release(pt);
        window.Pump();
    }

    test::MemoryProfile profile;
    std::unique_ptr<audio::CAudioConfLayer> inner;
    std::unique_ptr<test::RecordingAudioLayer> layer;
    std::unique_ptr<CHeadsetAudio> audioSide;
    std::unique_ptr<CHeadsetAudioSettings> settings;
    ui::test::UITestWindow window{1100, 900};
    CVoice6533ControlUI* equaliser = nullptr;
    CMagicControlUI* voice = nullptr;
};

// Slider 4 is band 4, so its write goes to EQ_Slider5. The move selects option 13 (custom) and
// enables the custom layout, while the profile keeps preset 3's gains and type 3 and is not saved.
TEST_F(HeadsetPagePanels, ABandMovedOnAPresetReachesTheLayerAndLeavesThePresetStored)
{
    window.Click(L"6533_eq_option_3");
    const EqGains preset3 = profile.GetPresetGains(3);
    const int savesBefore = profile.saves;
    layer->calls.clear();

    MoveSlider(L"6533_eq_hz_slider_4");
    const int moved = Slider(L"6533_eq_hz_slider_4")->GetValue();
    ASSERT_NE(moved, preset3[4]);
    const auto writes = layer->Writes(L"EQ_Slider5");
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_EQ(writes[0].asInt, moved);
    EXPECT_TRUE(Option(L"6533_eq_option_13")->IsSelected());
    EXPECT_FALSE(Option(L"6533_eq_option_3")->IsSelected());
    EXPECT_TRUE(window.Find(voicename::kCustomLayout)->IsEnabled());
    EXPECT_EQ(profile.GetPresetGains(3), preset3);
    EXPECT_EQ(profile.GetHeadsetRecord().EqType, 3);
    EXPECT_EQ(profile.saves, savesBefore);
}

// The slider's value is written as value / 100 and stored unchanged as MicInValue.
TEST_F(HeadsetPagePanels, TheMicrophoneSliderWritesItsScalarAndIsStored)
{
    layer->calls.clear();
    MoveSlider(voicename::kMicSlider);
    const int level = Slider(voicename::kMicSlider)->GetValue();
    const auto writes = layer->Writes(L"VolumeScalarControl");
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_FLOAT_EQ(writes[0].asFloat, static_cast<float>(level) / 100.0F);
    EXPECT_EQ(profile.GetHeadsetRecord().MicInValue, level);
}

// EqType 13 with index 1 selects the curve "Night", so band sliders 0 to 9 show its gains and the
// combo lists two curves with the second selected. The microphone, monitoring and voice controls
// mirror the record's select and value fields.
TEST_F(HeadsetPagePanels, ARefreshFromTheProfileShowsItsValues)
{
    HeadsetRecord record = profile.GetHeadsetRecord();
    record.EqType = 13;
    record.CustomEqSeletIndex = 1;
    record.MicInSelect = 1;
    record.MicInValue = 37;
    record.MicMoniterSelect = 0;
    record.MicMoniterValue = 64;
    record.MagicEnable = 1;
    record.MagicType = 4;
    profile.SetHeadsetRecord(record);
    profile.SetCustomEqNames({L"Bass", L"Night"});
    const EqGains night{-1, -2, -3, -4, -5, 5, 4, 3, 2, 1};
    profile.SetCustomEqGains({EqGains{}, night});

    settings->Refresh();
    equaliser->ShowView();
    voice->ShowView();

    EXPECT_TRUE(Option(L"6533_eq_option_13")->IsSelected());
    EXPECT_TRUE(window.Find(voicename::kCustomLayout)->IsEnabled());
    for (size_t band = 0; band < night.size(); ++band)
        EXPECT_EQ(Slider(L"6533_eq_hz_slider_" + std::to_wstring(band))->GetValue(), night[band]);
    auto* combo =
        static_cast<ui::CComboUI*>(window.Find(voicename::kCurveCombo)->GetInterface(L"Combo"));
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(Option(voicename::kMicOption)->IsSelected());
    EXPECT_EQ(Slider(voicename::kMicSlider)->GetValue(), 37);
    EXPECT_FALSE(Option(voicename::kMonitorOption)->IsSelected());
    EXPECT_EQ(Slider(voicename::kMonitorSlider)->GetValue(), 64);
    EXPECT_TRUE(Option(magicname::kEnableOption)->IsSelected());
    EXPECT_TRUE(window.Find(magicname::kOptionLayout)->IsEnabled());
    EXPECT_TRUE(Option(L"magic_option_4")->IsSelected());
    // The emulated card has the sound engine: no note.
    EXPECT_FALSE(window.Find(magicname::kUnavailableNote)->IsVisible());
}

// A CHeadsetAudio without a layer reports no voice changer, and passing that to the panel shows
// the note and disables the enable option.
TEST_F(HeadsetPagePanels, WithoutTheSoundEngineTheVoiceChangerIsOffWithANote)
{
    // Without an audio layer nothing answers for the engine.
    CHeadsetAudio noLayer(nullptr, nullptr);
    EXPECT_FALSE(noLayer.HasVoiceChanger());
    voice->SetEngineAvailable(noLayer.HasVoiceChanger());
    EXPECT_TRUE(window.Find(magicname::kUnavailableNote)->IsVisible());
    EXPECT_FALSE(window.Find(magicname::kEnableOption)->IsEnabled());
}

}  // namespace
}  // namespace dw

// The headset page's audio actions over the emulated audio layer and a profile held in memory:
// what reaches the layer, what the profile stores, and what the page then shows.

#include <gtest/gtest.h>

#include "MemoryProfile.h"
#include "RecordingAudioLayer.h"
#include "device/headset/CHeadsetAudioSettings.h"
#include "platform/audio/AudioBackendSelection.h"

namespace dw {
namespace {

using test::MemoryProfile;

// Builds an EqGains from up to its first values, band by band; bands past the list keep the 0 of
// the value-initialised array, so Gains({2, 2}) gives 2, 2 and then all zeros.
EqGains Gains(std::initializer_list<int32_t> values)
{
    EqGains gains{};
    std::copy(values.begin(), values.end(), gains.begin());
    return gains;
}

// Each test gets a chain: the recording layer over an emulated layer, a headset audio side over
// the recording layer, and the page's settings over that audio side and an in-memory profile.
class HeadsetAudioSettings : public testing::Test {
protected:
    void SetUp() override { Build(audio::AudioBackend::Emulated); }

    // With std::nullopt the recording layer is built over a null inner layer, so it has nothing to
    // pass calls on to; the toggle test uses this to make every audio write fail.
    void Build(std::optional<audio::AudioBackend> backend)
    {
        inner.reset();
        if (backend)
            inner = audio::CreateAudioConfLayer(*backend);
        layer = std::make_unique<test::RecordingAudioLayer>(inner.get());
        audioSide = std::make_unique<CHeadsetAudio>(layer.get(), nullptr);
        audioSide->StartAudio();
        // Drops the calls made while starting, so tests that count or inspect calls see only what
        // the settings object and its Refresh sent.
        layer->calls.clear();
        settings = std::make_unique<CHeadsetAudioSettings>(
            *audioSide, profile, [this] { profile.SaveDeviceSettings(); });
        settings->Refresh();
    }

    // The last gain written to each band.
    EqGains BandsWritten() const
    {
        EqGains gains{};
        for (size_t band = 0; band < kEqBandCount; ++band) {
            // Layer names are 1-based while bands are 0-based: band 0 is written as EQ_Slider1 and
            // band 9 as EQ_Slider10.
            const auto writes = layer->Writes(L"EQ_Slider" + std::to_wstring(band + 1));
            // -99 marks a band that was never written, so a missing write cannot match an expected
            // gain.
            gains[band] = writes.empty() ? -99 : writes.back().asInt;
        }
        return gains;
    }

    MemoryProfile profile;
    std::unique_ptr<audio::CAudioConfLayer> inner;
    std::unique_ptr<test::RecordingAudioLayer> layer;
    std::unique_ptr<CHeadsetAudio> audioSide;
    std::unique_ptr<CHeadsetAudioSettings> settings;
};

// The ones stored for preset 5 are replaced, not used: choosing the preset writes its built-in
// zeros to all ten bands, turns the equaliser on, stores those zeros back as preset 5, records
// type 5, and saves exactly once.
TEST_F(HeadsetAudioSettings, Preset5WritesTenZerosAndStoresThem)
{
    profile.SetPresetGains(5, Gains({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    settings->ChooseEqType(5);
    EXPECT_EQ(BandsWritten(), EqGains{});
    EXPECT_EQ(layer->Writes(L"Enable_EQ_GFX").back().asInt, 1);
    EXPECT_EQ(profile.GetPresetGains(5), EqGains{});
    EXPECT_EQ(profile.GetHeadsetRecord().EqType, 5);
    EXPECT_EQ(settings->View().eqOption, 5);
    EXPECT_FALSE(settings->View().customLayoutEnabled);
    EXPECT_EQ(profile.saves, 1);
}

// kEqPresetGains is 0-based, so preset p is checked against entry p - 1; after the loop the bands
// hold the last preset's gains, which line up with the literal values checked below.
TEST_F(HeadsetAudioSettings, EveryPresetSendsItsOwnGains)
{
    for (int preset = kFirstEqPreset; preset <= kLastEqPreset; ++preset) {
        settings->ChooseEqType(preset);
        EXPECT_EQ(BandsWritten(), kEqPresetGains[static_cast<size_t>(preset - 1)]) << preset;
        EXPECT_EQ(settings->View().sliders, kEqPresetGains[static_cast<size_t>(preset - 1)]);
    }
    EXPECT_EQ(BandsWritten(), Gains({2, 1, -2, -4, -8, 4, 12, 16, 18, 15}));
    // Types 0 and 14 are out of the preset range and must not reach the layer at all, so the call
    // count stays the same.
    const size_t before = layer->calls.size();
    settings->ChooseEqType(0);
    settings->ChooseEqType(14);
    EXPECT_EQ(layer->calls.size(), before);
}

// Moving band 2 (EQ_Slider3) on preset 3 switches only the view to the custom type with no curve
// selected; the profile still holds preset 3's built-in gains and type 3, and nothing is saved.
TEST_F(HeadsetAudioSettings, ABandMovedOnPreset3GoesCustomWithoutTouchingStoredPreset3)
{
    settings->ChooseEqType(3);
    const int savesBefore = profile.saves;
    settings->ChangeBand(2, 9);
    EXPECT_EQ(layer->Writes(L"EQ_Slider3").back().asInt, 9);
    EXPECT_EQ(settings->View().eqOption, kCustomEqType);
    EXPECT_TRUE(settings->View().customLayoutEnabled);
    EXPECT_FALSE(settings->View().selectedCurve.has_value());
    EXPECT_EQ(profile.GetPresetGains(3), kEqPresetGains[2]);
    EXPECT_EQ(profile.GetHeadsetRecord().EqType, 3);
    EXPECT_EQ(profile.saves, savesBefore);
}

// A name that differs only in case ("bASS") is refused. An empty name succeeds here because "Bass"
// is selected and gets overwritten. "Treble" plus the eighteen from 3 to 20 make twenty curves,
// which reaches kMaxCustomEqCurves, so the 21st is refused and neither list grows.
TEST_F(HeadsetAudioSettings, CurvesAreLimitedTo20AndNamesAreUniqueIgnoringCase)
{
    settings->ChooseEqType(kCustomEqType);
    settings->ChangeBand(0, 4);
    ASSERT_TRUE(settings->SaveCurve(L"Bass"));
    EXPECT_EQ(profile.GetCustomEqNames(), std::vector<std::wstring>{L"Bass"});
    EXPECT_EQ(profile.GetCustomEqGains().at(0)[0], 4);
    EXPECT_EQ(settings->View().selectedCurve, 0u);

    struct Case {
        const wchar_t* name;
        bool saved;
    };
    const Case cases[] = {{L"bASS", false}, {L"", true}, {L"Treble", true}};
    for (const Case& c : cases)
        EXPECT_EQ(settings->SaveCurve(c.name), c.saved) << "name \"" << c.name << '"';

    for (int i = 3; i <= 20; ++i)
        ASSERT_TRUE(settings->SaveCurve(L"Curve " + std::to_wstring(i)));
    EXPECT_EQ(profile.GetCustomEqNames().size(), kMaxCustomEqCurves);
    EXPECT_FALSE(settings->SaveCurve(L"Curve 21"));
    EXPECT_EQ(profile.GetCustomEqNames().size(), kMaxCustomEqCurves);
    EXPECT_EQ(profile.GetCustomEqGains().size(), kMaxCustomEqCurves);
}

// An empty name overwrites the selected curve, so it fails while nothing is selected. Saving
// "Mine" selects index 0, and the second band change keeps that selection. The stored gains are
// then preset 2's (table entry 1) with band 0 set to 3 and band 9 set to -5.
TEST_F(HeadsetAudioSettings, SavingWithoutNameNeedsASelectedCurveAndOverwritesIt)
{
    settings->ChooseEqType(2);
    settings->ChangeBand(0, 3);  // leaves preset 2 for the custom type, no curve selected
    EXPECT_FALSE(settings->SaveCurve(L""));
    ASSERT_TRUE(settings->SaveCurve(L"Mine"));
    settings->ChangeBand(9, -5);  // already custom: the curve stays selected
    ASSERT_EQ(settings->View().selectedCurve, 0u);
    ASSERT_TRUE(settings->SaveCurve(L""));
    EqGains expected = kEqPresetGains[1];
    expected[0] = 3;
    expected[9] = -5;
    EXPECT_EQ(profile.GetCustomEqGains(), std::vector<EqGains>{expected});
    EXPECT_EQ(profile.GetCustomEqNames(), std::vector<std::wstring>{L"Mine"});
    EXPECT_EQ(profile.GetHeadsetRecord().CustomEqSeletIndex, 0);
}

// Removing the last curve leaves both profile lists empty and falls back to preset 1: the view,
// the gains written to the layer, and the stored EqType all become preset 1's.
TEST_F(HeadsetAudioSettings, DeletingTheOnlyCurveReturnsToPreset1)
{
    settings->ChooseEqType(kCustomEqType);
    settings->ChangeBand(0, 6);
    ASSERT_TRUE(settings->SaveCurve(L"Only"));
    settings->DeleteCurve();
    EXPECT_TRUE(profile.GetCustomEqNames().empty());
    EXPECT_TRUE(profile.GetCustomEqGains().empty());
    EXPECT_EQ(settings->View().eqOption, 1);
    EXPECT_FALSE(settings->View().customLayoutEnabled);
    EXPECT_EQ(settings->View().sliders, kEqPresetGains[0]);
    EXPECT_EQ(BandsWritten(), kEqPresetGains[0]);
    EXPECT_EQ(profile.GetHeadsetRecord().EqType, 1);
}

// "Two" is at index 1 and selected when it is deleted; the remaining index 0 is selected, and its
// band-0 gain of 1 is shown and written to EQ_Slider1.
TEST_F(HeadsetAudioSettings, DeletingACurveSelectsANeighbourAndPlaysIt)
{
    settings->ChooseEqType(kCustomEqType);
    settings->ChangeBand(0, 1);
    ASSERT_TRUE(settings->SaveCurve(L"One"));
    settings->ChangeBand(0, 2);
    ASSERT_TRUE(settings->SaveCurve(L"Two"));
    settings->DeleteCurve();  // "Two" was selected
    EXPECT_EQ(profile.GetCustomEqNames(), std::vector<std::wstring>{L"One"});
    EXPECT_EQ(settings->View().selectedCurve, 0u);
    EXPECT_EQ(settings->View().sliders[0], 1);
    EXPECT_EQ(layer->Writes(L"EQ_Slider1").back().asInt, 1);
}

// Level 37 becomes the scalar 37 / 100 = 0.37, written once with channel -1, which stands for all
// channels. The last recorded call is a VolumeControl read, and the level is stored as MicInValue.
TEST_F(HeadsetAudioSettings, MicrophoneLevel37WritesTheScalar037OnAllChannels)
{
    settings->SetMicrophoneLevel(37);
    const auto writes = layer->Writes(L"VolumeScalarControl");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(writes[0].asFloat, 0.37f);
    EXPECT_EQ(writes[0].channel, -1);
    EXPECT_EQ(profile.GetHeadsetRecord().MicInValue, 37);
    EXPECT_EQ(layer->calls.back().name, L"VolumeControl");  // the dB value read after it

    // Monitoring level 60 is written as 0.6 on channel 0, and the last recorded call after it is
    // on channel 1.
    settings->SetMonitoringLevel(60);
    EXPECT_FLOAT_EQ(layer->Writes(L"AAVolumeScalarControl").back().asFloat, 0.6f);
    EXPECT_EQ(layer->Writes(L"AAVolumeScalarControl").back().channel, 0);
    EXPECT_EQ(layer->calls.back().channel, 1);
    EXPECT_EQ(profile.GetHeadsetRecord().MicMoniterValue, 60);
}

// Toggling from a muted record writes mute 0 and stores the select field as 1. After the rebuild
// over a null layer, every failing microphone and monitoring change leaves the record and the
// saves count as they were, and the view still shows the microphone on from the refreshed record.
TEST_F(HeadsetAudioSettings, TogglesFlipTheMuteAndStoreOnlyWhatTheDeviceTook)
{
    settings->ToggleMicrophone();  // the record starts muted (0): unmute
    EXPECT_EQ(layer->Writes(L"MuteControl").back().asInt, 0);
    EXPECT_TRUE(settings->View().micOn);
    EXPECT_EQ(profile.GetHeadsetRecord().MicInSelect, 1);
    settings->ToggleMonitoring();
    EXPECT_EQ(layer->Writes(L"AAMuteControl").back().asInt, 0);
    EXPECT_EQ(profile.GetHeadsetRecord().MicMoniterSelect, 1);

    Build(std::nullopt);  // no layer: every write fails
    const int saves = profile.saves;
    settings->ToggleMicrophone();
    settings->SetMicrophoneLevel(80);
    settings->ToggleMonitoring();
    settings->SetMonitoringLevel(10);
    EXPECT_EQ(profile.saves, saves);
    EXPECT_EQ(profile.GetHeadsetRecord().MicInSelect, 1);
    EXPECT_EQ(profile.GetHeadsetRecord().MicInValue, 0);
    EXPECT_TRUE(settings->View().micOn);
    // The equaliser and the voice changer still store the user's choice.
    settings->ChooseEqType(7);
    settings->ChooseVoice(2);
    EXPECT_EQ(profile.GetHeadsetRecord().EqType, 7);
    EXPECT_EQ(profile.GetHeadsetRecord().MagicType, 2);
}

// Turning the changer on sets MAGICVOICE to 1 and MICECHO to 0 in the engine. Voice 1 is written
// as selection 0 (one less) and stored as 1. Voice 0 sends no call. Turning the changer off writes
// no second MICECHO.
TEST_F(HeadsetAudioSettings, Voice1WritesSelection0AndTheChangerSwitchesEchoOff)
{
    settings->SetVoiceChanger(true);
    EXPECT_EQ(inner->EngineValue(L"Enable_MAGICVOICE"), 1);
    EXPECT_EQ(inner->EngineValue(L"Enable_MICECHO"), 0);
    EXPECT_TRUE(settings->View().voiceLayoutEnabled);
    settings->ChooseVoice(1);
    EXPECT_EQ(inner->EngineValue(L"MagicVoice_Selection"), 0);
    EXPECT_EQ(profile.GetHeadsetRecord().MagicType, 1);
    const size_t before = layer->calls.size();
    settings->ChooseVoice(0);
    EXPECT_EQ(layer->calls.size(), before);
    settings->SetVoiceChanger(false);
    EXPECT_EQ(layer->Writes(L"Enable_MICECHO").size(), 1u);
    EXPECT_FALSE(settings->View().voiceLayoutEnabled);
}

// The record's fields in order are MagicEnable, MagicType, EqType, CustomEqSeletIndex,
// MicInSelect, MicInValue, MicMoniterSelect and MicMoniterValue. Here curve index 1 is selected,
// so the sliders show curve "B"'s gains, 2, 2 and then zeros.
TEST_F(HeadsetAudioSettings, RefreshShowsTheProfile)
{
    profile.SetCustomEqNames({L"A", L"B"});
    profile.SetCustomEqGains({Gains({1}), Gains({2, 2})});
    profile.SetHeadsetRecord({1, 3, kCustomEqType, 1, 1, 40, 0, 20});
    settings->Refresh();
    const HeadsetAudioView& view = settings->View();
    EXPECT_EQ(view.eqOption, kCustomEqType);
    EXPECT_TRUE(view.customLayoutEnabled);
    EXPECT_EQ(view.sliders, Gains({2, 2}));
    EXPECT_EQ(view.curveNames, (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(view.selectedCurve, 1u);
    EXPECT_TRUE(view.micOn);
    EXPECT_EQ(view.micLevel, 40);
    EXPECT_FALSE(view.monitorOn);
    EXPECT_EQ(view.monitorLevel, 20);
    EXPECT_TRUE(view.voiceLayoutEnabled);
    EXPECT_EQ(view.voiceOption, 3);

    // For a preset type, Refresh shows the preset's gains as stored in the profile, here 5, 4, 3,
    // rather than the built-in table.
    profile.SetHeadsetRecord({0, 0, 4, 0, 0, 0, 0, 0});
    profile.SetPresetGains(4, Gains({5, 4, 3}));
    settings->Refresh();
    EXPECT_EQ(settings->View().sliders, Gains({5, 4, 3}));
    EXPECT_FALSE(settings->View().customLayoutEnabled);
}

}  // namespace
}  // namespace dw

// Starting the headset's audio layer and reading its state: which devices are chosen, the
// feature answers, the defaults, and how answers become the headset record.

#include <gtest/gtest.h>

#include "RecordingAudioLayer.h"
#include "device/headset/CHeadsetAudio.h"
#include "device/headset/HeadsetAudioDevices.h"
#include "platform/audio/AudioBackendSelection.h"

namespace dw {
namespace {

using audio::AudioDeviceRecord;

// In these cases the fourth field marks a device as usable only when it is 1, and 0 and 2 do not.
// Among usable devices the type order 1, 12, 7, 4 decides, whatever their position in the list;
// two usable devices of the same type go to the earlier one. Other types such as 3 are never
// chosen.
TEST(HeadsetAudioDevices, PlaybackTakesTypes1_12_7_4InThatOrderEachUsableRecordingTakesType2)
{
    struct Case {
        const char* what;
        std::vector<AudioDeviceRecord> list;
        std::optional<int32_t> chosenId;
    };
    const Case cases[] = {
        {"type 12 usable beats type 1 unusable", {{1, 1, 0, 0}, {2, 12, 0, 1}}, 2},
        {"type 1 beats an earlier type 12", {{1, 12, 0, 1}, {2, 1, 0, 1}}, 2},
        {"type 7 before type 4", {{1, 4, 0, 1}, {2, 7, 0, 1}}, 2},
        {"first of two of a type", {{1, 4, 0, 1}, {2, 4, 0, 1}}, 1},
        {"nothing usable", {{1, 1, 0, 2}, {2, 3, 0, 1}}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto chosen = ChoosePlaybackDevice(c.list);
        EXPECT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, c.chosenId) << c.what;
    }
    // The first type-2 device is taken even though its fourth field is 0.
    const std::vector<AudioDeviceRecord> recording = {{1, 1, 0, 1}, {2, 2, 0, 0}, {3, 2, 0, 1}};
    EXPECT_EQ(ChooseRecordingDevice(recording)->id, 2);  // its state is not asked
}

// The message callback collects every text the audio side shows, so tests can count failure
// notices.
class HeadsetAudioStart : public testing::Test {
protected:
    void SetUp() override
    {
        inner = audio::CreateAudioConfLayer(audio::AudioBackend::Emulated);
        layer = std::make_unique<test::RecordingAudioLayer>(inner.get());
        audioSide = std::make_unique<CHeadsetAudio>(
            layer.get(), [this](const std::wstring& text) { messages.push_back(text); });
    }

    std::unique_ptr<audio::CAudioConfLayer> inner;
    std::unique_ptr<test::RecordingAudioLayer> layer;
    std::unique_ptr<CHeadsetAudio> audioSide;
    std::vector<std::wstring> messages;
};

// A six-field answer brings one failure message for each of the two devices. A seven-field answer
// is accepted, and the three stored features are its 1st, 5th and 7th fields: 1, 5 and 7.
TEST_F(HeadsetAudioStart, SixFeatureFieldsShowTheMessageSevenAreTaken)
{
    struct Case {
        std::string answer;
        bool message;
    };
    const Case cases[] = {{"1,2,3,4,5,6", true}, {"1,2,3,4,5,6,7", false}};
    for (const Case& c : cases) {
        messages.clear();
        layer->answers[L"GetSupportFeature"] = c.answer;
        ASSERT_TRUE(audioSide->StartAudio());
        EXPECT_EQ(messages.size(), c.message ? 2u : 0u) << c.answer;  // one per device
        if (!c.message) {
            EXPECT_EQ(audioSide->PlaybackFeatures(), (std::array<int32_t, 3>{1, 5, 7}));
            EXPECT_EQ(audioSide->RecordingFeatures(), (std::array<int32_t, 3>{1, 5, 7}));
        } else {
            EXPECT_EQ(messages.front(), CHeadsetAudio::kFeatureFailedText);
        }
    }
}

// A nonzero init result shows the init-failed text, but StartAudio still returns true and finds
// the microphone.
TEST_F(HeadsetAudioStart, AFailingInitIsShownAndTheStartGoesOn)
{
    layer->initResult = 5;
    EXPECT_TRUE(audioSide->StartAudio());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), CHeadsetAudio::kInitFailedText);
    EXPECT_EQ(audioSide->Recording().type, audio::kTypeMicrophone);
}

// Only the names whose read failed are written, so the set of written names equals failReads
// exactly; the mute default written is 0.
TEST_F(HeadsetAudioStart, DefaultsAreWrittenOnlyWhereTheReadFails)
{
    layer->failReads = {L"MuteControl", L"EQ_Slider4", L"VirtualSurroundEffectControl"};
    ASSERT_TRUE(audioSide->StartAudio());
    std::set<std::wstring> written;
    for (const test::PropertyCall& c : layer->calls) {
        if (c.direction == audio::kWrite)
            written.insert(c.name);
    }
    EXPECT_EQ(written, layer->failReads);
    EXPECT_EQ(layer->Writes(L"MuteControl").front().asInt, 0);
}

// An empty playback list makes StartAudio fail and later writes return an error, and an audio side
// with no layer at all behaves the same way.
TEST_F(HeadsetAudioStart, NoPlaybackDeviceStopsTheStartAndEveryCallFails)
{
    layer->lists[audio::kPlaybackList] = {};
    EXPECT_FALSE(audioSide->StartAudio());
    EXPECT_NE(audioSide->WriteRecordingInt(L"MuteControl", 1), audio::kOk);
    CHeadsetAudio none(nullptr, {});
    EXPECT_FALSE(none.StartAudio());
    EXPECT_NE(none.WritePlaybackInt(L"EQ_Slider1", 1), audio::kOk);
}

// Scalars are scaled by 100 (0.5 becomes 50, 0.29 becomes 29). Mute is inverted into select (mute
// 0 gives 1, mute 1 gives 0), and the voice selection is stored plus one (0 gives type 1). A
// failed read or a non-numeric answer leaves its field at start's value, and EqType and
// CustomEqSeletIndex are never touched.
TEST_F(HeadsetAudioStart, AnswersBecomeTheRecordAndFailedReadsLeaveFieldsAlone)
{
    ASSERT_TRUE(audioSide->StartAudio());
    struct Case {
        const char* what;
        std::map<std::wstring, std::string> answers;
        std::set<std::wstring> failing;
        HeadsetRecord expected;
    };
    const HeadsetRecord start{7, 7, 3, 0, 7, 7, 7, 7};
    const Case cases[] = {
        {"scalar 0.5 is level 50, unmuted is on",
         {{L"VolumeScalarControl", "0.5"},
          {L"MuteControl", "0"},
          {L"AAMuteControl", "1"},
          {L"AAVolumeScalarControl", "0.29"},
          {L"Enable_MAGICVOICE", "1"},
          {L"MagicVoice_Selection", "0"}},
         {},
         {1, 1, 3, 0, 1, 50, 0, 29}},
        {"every read fails",
         {},
         {L"VolumeScalarControl", L"MuteControl", L"AAMuteControl", L"AAVolumeScalarControl",
          L"Enable_MAGICVOICE", L"MagicVoice_Selection"},
         start},
        {"an answer that is no number",
         {{L"VolumeScalarControl", "loud"}, {L"MuteControl", ""}},
         {L"AAMuteControl", L"AAVolumeScalarControl", L"Enable_MAGICVOICE",
          L"MagicVoice_Selection"},
         start},
    };
    for (const Case& c : cases) {
        layer->answers = c.answers;
        layer->failReads = c.failing;
        HeadsetRecord record = start;
        audioSide->ReadAudioState(record);
        EXPECT_EQ(record, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace dw

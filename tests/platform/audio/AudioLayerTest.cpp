// The audio configuration layer: the microphone and monitoring properties mapped onto a
// description of the headset card's mixer (the seam the ALSA backend serves), the device lists,
// the equaliser and the sound engine of the emulated backend, finding the card by USB id, and
// the system layer following the headset as it is plugged in and pulled out.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>

#include "MixerDescriptionFile.h"
#include "platform/audio/AlsaCardFinder.h"
#include "platform/audio/AudioBackendSelection.h"
#include "platform/audio/CAudioConfLayer.h"
#include "platform/audio/CMemoryEqualiser.h"
#include "platform/audio/FakeHeadsetBinder.h"
#include "platform/audio/HeadsetSink.h"
#include "platform/audio/PropertyValues.h"
#include "support/TempFolder.h"

namespace dw::audio {
namespace {

// One property call with the buffers the headset object uses.
struct Call {
    // Both buffers are kPropertyBufferBytes of zeros; result stays −1 until a helper stores the
    // layer's answer.
    std::vector<uint8_t> value = std::vector<uint8_t>(kPropertyBufferBytes, 0);
    std::vector<uint8_t> parameter = std::vector<uint8_t>(kPropertyBufferBytes, 0);
    int result = -1;
    // The text the layer left in value, such as "23.81".
    std::string_view Answer() const { return AnswerOf(value); }
};

class HeadsetCardLayer : public testing::Test {
protected:
    void SetUp() override
    {
        // An empty description of the headset_mixer.json fixture would leave nothing to test, so
        // SetUp stops there.
        const auto elements = test::ReadMixerDescription(test::MixerFixture("headset_mixer.json"));
        ASSERT_FALSE(elements.empty());
        auto mixer = std::make_unique<CDescribedMixer>(elements);
        // card is taken before the mixer moves into the layer, so it points at the mixer the layer
        // owns and is usable while layer holds it.
        card = mixer.get();
        layer = std::make_unique<CAudioConfLayer>(std::move(mixer), nullptr,
                                                  CAudioConfLayer::Engine::Absent);
        // playback and recording are the first record of each list; the device tests below use
        // them.
        ASSERT_EQ(layer->GetDeviceById(kPlaybackList, 0, playback), kOk);
        ASSERT_EQ(layer->GetDeviceById(kRecordingList, 0, recording), kOk);
    }

    // Read passes the zeroed parameter buffer with kRead; the answer lands in value.
    Call Read(const AudioDeviceRecord& device, std::wstring_view property)
    {
        Call call;
        call.result = layer->PropertyControl(device, property, call.value, call.parameter, kRead);
        return call;
    }
    // WriteFloat always targets the recording device and names all channels in the parameter
    // buffer; WriteInt passes no parameter.
    Call WriteFloat(std::wstring_view property, float v)
    {
        Call call;
        PutFloat(call.value, v);
        PutInt32(call.parameter, kAllChannels);
        call.result =
            layer->PropertyControl(recording, property, call.value, call.parameter, kWrite);
        return call;
    }
    Call WriteInt(const AudioDeviceRecord& device, std::wstring_view property, int32_t v)
    {
        Call call;
        PutInt32(call.value, v);
        call.result = layer->PropertyControl(device, property, call.value, {}, kWrite);
        return call;
    }

    CDescribedMixer* card = nullptr;
    std::unique_ptr<CAudioConfLayer> layer;
    AudioDeviceRecord playback;
    AudioDeviceRecord recording;
};

TEST_F(HeadsetCardLayer, ReadsAnswerTheMicrophoneCaptureAndTheSidetonePlaybackOfMic)
{
    struct Case {
        const wchar_t* property;
        const char* answer;
    };
    // The microphone's capture volume spans 0 to 23.81 in 16 steps (23.81 / 16 = 1.49), and level
    // 0.50 is about half of it, 11.90. The AA reads are the microphone's playback element: −23 to
    // 8 in 31 steps of 1, where 0.00 lies 23 steps up, 23 / 31 = 0.74.
    const Case cases[] = {
        {L"GetMaxVol", "23.81"},
        {L"GetMinVol", "0.00"},
        {L"GetVolStep", "1.49"},
        {L"VolumeControl", "11.90"},
        {L"VolumeScalarControl", "0.50"},  // a level of 50
        {L"MuteControl", "0"},
        {L"GetAAMaxVol", "8.00"},
        {L"GetAAMinVol", "-23.00"},
        {L"GetAAVolStep", "1.00"},
        {L"AAVolumeControl", "0.00"},
        {L"AAVolumeScalarControl", "0.74"},
        {L"AAMuteControl", "1"},  // monitoring starts muted
    };
    for (const Case& c : cases) {
        const Call call = Read(recording, c.property);
        EXPECT_EQ(call.result, kOk) << c.property;
        EXPECT_EQ(call.Answer(), c.answer) << c.property;
    }
}

TEST_F(HeadsetCardLayer, WritesReachTheElementsTheReadsCameFrom)
{
    ASSERT_EQ(WriteFloat(L"VolumeScalarControl", 0.37f).result, kOk);
    long raw = 0;
    ASSERT_TRUE(card->Volume("Mic", MixerDirection::Capture, raw));
    EXPECT_EQ(raw, 6);  // 0.37 x 16 = 5.92, the nearest step

    ASSERT_EQ(WriteFloat(L"AAVolumeScalarControl", 1.0f).result, kOk);
    ASSERT_TRUE(card->Volume("Mic", MixerDirection::Playback, raw));
    // 1.0 reaches the top of that element's 31 steps.
    EXPECT_EQ(raw, 31);

    // MuteControl is the inverse of the capture switch: writing 1 turns it off. Likewise,
    // AAMuteControl 0 turns the playback switch on.
    ASSERT_EQ(WriteInt(recording, L"MuteControl", 1).result, kOk);
    bool on = true;
    ASSERT_TRUE(card->Switch("Mic", MixerDirection::Capture, on));
    EXPECT_FALSE(on);
    ASSERT_EQ(WriteInt(recording, L"AAMuteControl", 0).result, kOk);
    ASSERT_TRUE(card->Switch("Mic", MixerDirection::Playback, on));
    EXPECT_TRUE(on);
    // The headphone output is not the monitoring path.
    ASSERT_TRUE(card->Volume("Speaker", MixerDirection::Playback, raw));
    EXPECT_EQ(raw, 120);

    ASSERT_EQ(WriteFloat(L"VolumeControl", 100.0f).result, kOk);  // beyond the range: the top
    EXPECT_EQ(Read(recording, L"VolumeControl").Answer(), "23.81");
    // A NaN level is refused.
    EXPECT_NE(WriteFloat(L"VolumeScalarControl", std::nanf("")).result, kOk);
}

TEST_F(HeadsetCardLayer, WhatTheCardCannotDoFailsAndLeavesTheBufferAlone)
{
    struct Case {
        const char* what;
        AudioDeviceRecord device;
        const wchar_t* property;
    };
    const Case cases[] = {
        {"microphone on the playback device", {1, 1, 0, 1}, L"MuteControl"},
        {"equaliser without a chain", {1, 1, 0, 1}, L"EQ_Slider1"},
        {"engine without its emulation", {2, 2, 0, 1}, L"Enable_MAGICVOICE"},
        {"unknown property", {2, 2, 0, 1}, L"NoSuchThing"},
        {"a record not handed out", {9, 2, 0, 1}, L"MuteControl"},
        {"no device", {0, 0, 0, 0}, L"MuteControl"},
    };
    // Each failing read must leave the 'q' in the buffer, so the answer stays "q". The cases cover
    // a microphone property on playback, equaliser and engine properties on this layer (built with
    // Engine::Absent), an unknown name, a record never handed out and an empty record.
    for (const Case& c : cases) {
        Call call;
        call.value[0] = 'q';
        call.result = layer->PropertyControl(c.device, c.property, call.value, {}, kRead);
        EXPECT_NE(call.result, kOk) << c.what;
        EXPECT_EQ(call.Answer(), "q") << c.what;
    }
    // The feature list is answered as comma-separated text, here on the playback device.
    EXPECT_EQ(Read(playback, L"GetSupportFeature").Answer(), "1,0,0,0,1,0,1");
}

TEST(HeadsetCardChoice, AMicrophoneNotNamedMicIsTheFirstCaptureVolume)
{
    // PCM has no control in its second slot while "Headset Mic" has both, so "Headset Mic" is
    // chosen as the microphone though no element is named Mic. Viewing only the first element
    // leaves no microphone: an empty name and failing microphone reads.
    const std::vector<DescribedElement> elements = {
        {"PCM", DescribedControl{true, {0, 10, -1000, 0}, 5, true, true}, std::nullopt},
        {"Headset Mic", DescribedControl{true, {0, 4, 0, 400}, 1, true, true},
         DescribedControl{true, {0, 8, 0, 800}, 2, true, true}},
    };
    CDescribedMixer mixer(elements);
    CHeadsetMixerProperties properties(mixer);
    EXPECT_EQ(properties.MicrophoneElement(), "Headset Mic");

    CDescribedMixer silent(std::span<const DescribedElement>(elements).first(1));
    CHeadsetMixerProperties none(silent);
    std::vector<uint8_t> value(16, 0);
    EXPECT_EQ(none.MicrophoneElement(), "");
    EXPECT_NE(none.Read(PropertyGroup::Microphone, Quantity::Mute, value), kOk);
}

TEST(EmulatedAudioLayer, HasOneUsableDeviceInEachListAndKeepsEqualiserAndEngineValues)
{
    // The emulated backend has one device in each list, so index 1 fails.
    auto layer = CreateAudioConfLayer(AudioBackend::Emulated);
    int32_t count = 0;
    ASSERT_EQ(layer->GetDeviceCount(kPlaybackList, count), kOk);
    EXPECT_EQ(count, 1);
    AudioDeviceRecord playback;
    AudioDeviceRecord recording;
    ASSERT_EQ(layer->GetDeviceById(kPlaybackList, 0, playback), kOk);
    ASSERT_EQ(layer->GetDeviceById(kRecordingList, 0, recording), kOk);
    EXPECT_EQ(playback.type, kTypeHeadphones);
    EXPECT_EQ(playback.state, kStateUsable);
    EXPECT_EQ(recording.type, kTypeMicrophone);
    EXPECT_NE(layer->GetDeviceById(kRecordingList, 1, recording), kOk);

    std::vector<uint8_t> value(kPropertyBufferBytes, 0);
    PutInt32(value, -7);
    // A written band is kept: band 10 reads back −7 both through Equaliser()->BandGain and as the
    // property's answer text.
    ASSERT_EQ(layer->PropertyControl(playback, L"EQ_Slider10", value, {}, kWrite), kOk);
    int gain = 0;
    ASSERT_TRUE(layer->Equaliser()->BandGain(10, gain));
    EXPECT_EQ(gain, -7);
    std::fill(value.begin(), value.end(), 0);
    ASSERT_EQ(layer->PropertyControl(playback, L"EQ_Slider10", value, {}, kRead), kOk);
    EXPECT_EQ(AnswerOf(value), "-7");

    PutInt32(value, 0);
    ASSERT_EQ(layer->PropertyControl(recording, L"MagicVoice_Selection", value, {}, kWrite), kOk);
    // Engine values are stored as written; one never written reads as nullopt.
    EXPECT_EQ(layer->EngineValue(L"MagicVoice_Selection"), 0);
    EXPECT_EQ(layer->EngineValue(L"Enable_MICECHO"), std::nullopt);
}

TEST(SystemAudioLayer, WithoutTheHeadsetsCardBothListsAreEmpty)
{
    // The temporary folder is the card root given to the system backend. Without a card in it,
    // both lists are empty, and a failed GetDeviceById leaves the record's type at 0.
    dw::test::TempFolder asound("asound");
    auto layer = CreateAudioConfLayer(AudioBackend::System, asound.Path().string());
    int32_t count = -1;
    ASSERT_EQ(layer->GetDeviceCount(kPlaybackList, count), kOk);
    EXPECT_EQ(count, 0);
    AudioDeviceRecord record;
    EXPECT_NE(layer->GetDeviceById(kPlaybackList, 0, record), kOk);
    EXPECT_EQ(record.type, 0);
}

TEST(SystemAudioLayer, StartsOnlyWithoutTheCardOrWithItsMixer)
{
    // Without the headset's card the layer starts with empty lists; with the card listed but no
    // mixer to open (no such card in ALSA, as when access is denied) its init fails.
    dw::test::TempFolder asound("asound");
    EXPECT_EQ(CreateAudioConfLayer(AudioBackend::System, asound.Path().string())->ConfLibInit(),
              kOk);
    // card31 exists only in the folder, so the headset is found but its mixer cannot open.
    std::filesystem::create_directories(asound.Path() / "card31");
    std::ofstream(asound.Path() / "card31" / "usbid") << kHeadsetUsbId << "\n";
    auto layer = CreateAudioConfLayer(AudioBackend::System, asound.Path().string());
    EXPECT_NE(layer->ConfLibInit(), kOk);
    int32_t count = -1;
    ASSERT_EQ(layer->GetDeviceCount(kPlaybackList, count), kOk);
    EXPECT_EQ(count, 0);
}

TEST(HeadsetSink, IsFoundByTheUsbIdsOfItsDeviceOrByItsCard)
{
    struct Case {
        const char* name;
        NodeProperties node;
        std::optional<int> card;
        bool matches;
    };
    // A node matches only as an Audio/Sink, and then either by both USB ids equal to
    // kHeadsetUsbId's or by its card number. The ids may have 0x or not and any case, but the
    // whole text must be the number. The card number is read under api.alsa.card or alsa.card and
    // must equal the known card. With no card known, a card number never matches.
    const Case cases[] = {
        {"ids with 0x",
         {{"media.class", "Audio/Sink"},
          {"device.vendor.id", "0x0c76"},
          {"device.product.id", "0x1a47"}},
         std::nullopt,
         true},
        {"ids without 0x, upper case",
         {{"media.class", "Audio/Sink"},
          {"device.vendor.id", "0C76"},
          {"device.product.id", "1A47"}},
         std::nullopt,
         true},
        {"the headset's microphone is no sink",
         {{"media.class", "Audio/Source"},
          {"device.vendor.id", "0x0c76"},
          {"device.product.id", "0x1a47"}},
         std::nullopt,
         false},
        {"another product of the maker",
         {{"media.class", "Audio/Sink"},
          {"device.vendor.id", "0x0c76"},
          {"device.product.id", "0x1a48"}},
         std::nullopt,
         false},
        {"a product id with trailing text",
         {{"media.class", "Audio/Sink"},
          {"device.vendor.id", "0x0c76"},
          {"device.product.id", "0x1a47x"}},
         std::nullopt,
         false},
        {"the card's ALSA number",
         {{"media.class", "Audio/Sink"}, {"api.alsa.card", "2"}},
         2,
         true},
        {"the card number under the older key",
         {{"media.class", "Audio/Sink"}, {"alsa.card", "2"}},
         2,
         true},
        {"another card", {{"media.class", "Audio/Sink"}, {"api.alsa.card", "1"}}, 2, false},
        {"a card number but no card known",
         {{"media.class", "Audio/Sink"}, {"api.alsa.card", "0"}},
         std::nullopt,
         false},
        {"no properties", {}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSinkOfUsbDevice(c.node, kHeadsetUsbId, c.card), c.matches) << c.name;
}

TEST(AlsaCardFinder, FindsTheLowestCardWithTheUsbIdIgnoringCase)
{
    dw::test::TempFolder asound("asound");
    // Card folders compare by number, not as text: card3 wins over card12, and the id matches in
    // either case. card0 without a usbid and the folder "cards" are skipped, and a missing root
    // gives nullopt.
    const auto card = [&](const std::string& folder, const std::string& usbid) {
        std::filesystem::create_directories(asound.Path() / folder);
        if (!usbid.empty())
            std::ofstream(asound.Path() / folder / "usbid") << usbid << "\n";
    };
    card("card0", "");  // a card that is not on USB has no usbid
    card("card1", "046d:0a44");
    card("card12", "0C76:1A47");
    card("card3", "0c76:1a47");
    card("cards", "0c76:1a47");  // not a card folder
    EXPECT_EQ(FindCardByUsbId(asound.Path().string(), kHeadsetUsbId), 3);
    EXPECT_EQ(FindCardByUsbId(asound.Path().string(), "1234:5678"), std::nullopt);
    EXPECT_EQ(FindCardByUsbId((asound.Path() / "missing").string(), kHeadsetUsbId), std::nullopt);
    // The bus place tells one plug-in from the next on the same number.
    std::ofstream(asound.Path() / "card3" / "usbbus") << "001/007\n";
    EXPECT_EQ(FindUsbCard(asound.Path().string(), kHeadsetUsbId), (UsbCard{3, "001/007"}));
}

// Writes `v` as `property` of `device`; the layer's result.
int WriteInt(IAudioConfLib& layer, const AudioDeviceRecord& device, std::wstring_view property,
             int32_t v)
{
    std::vector<uint8_t> value(kPropertyBufferBytes, 0);
    PutInt32(value, v);
    return layer.PropertyControl(device, property, value, {}, kWrite);
}

// DeviceOf gives the list's first record, or nullopt when the list is empty.
std::optional<AudioDeviceRecord> DeviceOf(IAudioConfLib& layer, int list)
{
    AudioDeviceRecord record;
    if (layer.GetDeviceById(list, 0, record) != kOk)
        return std::nullopt;
    return record;
}

TEST(HeadsetBinding, TheListsFollowTheHeadsetAsItIsPluggedInAndPulledOut)
{
    auto owned = std::make_unique<dw::test::FakeHeadsetBinder>();
    dw::test::FakeHeadsetBinder& binder = *owned;
    CAudioConfLayer layer(std::move(owned));

    struct Step {
        const char* what;
        std::optional<int> unplug;
        std::optional<int> plug;
        const char* usbBus;
        bool present;
        std::vector<int> opened;
        // The records and the equaliser from the step before still serve.
        bool kept;
    };
    // Each step changes what the fake binder reports, lists again and checks several things: the
    // count and which cards were opened. A re-plug reopens even on the same number, told apart by
    // its bus. It also checks that no equaliser was alive at any open, and whether a record from
    // the step before still writes. Finally, whether band 3 still holds the 5 written at the end
    // of the previous step.
    const Step steps[] = {
        {"no headset at first", std::nullopt, std::nullopt, "", false, {}, false},
        {"plugged in as card 2", std::nullopt, 2, "001/004", true, {2}, false},
        {"listed again while it stays", std::nullopt, std::nullopt, "", true, {2}, true},
        {"plugged in again as card 3", 2, 3, "001/005", true, {2, 3}, false},
        {"plugged in again on the same number", 3, 3, "001/006", true, {2, 3, 3}, false},
        {"pulled out", 3, std::nullopt, "", false, {2, 3, 3}, false},
    };
    std::optional<AudioDeviceRecord> before;
    for (const Step& s : steps) {
        if (s.unplug)
            binder.Unplug(*s.unplug);
        if (s.plug)
            binder.Plug(*s.plug, s.usbBus);
        ASSERT_EQ(layer.CreateDeviceList(), kOk) << s.what;
        int32_t count = -1;
        ASSERT_EQ(layer.GetDeviceCount(kRecordingList, count), kOk);
        EXPECT_EQ(count, s.present ? 1 : 0) << s.what;
        EXPECT_EQ(binder.opened, s.opened) << s.what;
        // The old card's equaliser is gone before the new card's is made, and with the headset.
        EXPECT_EQ(binder.aliveAtOpen, std::vector<int>(s.opened.size(), 0)) << s.what;
        EXPECT_EQ(binder.AliveEqualisers(), s.present ? 1 : 0) << s.what;
        if (before) {
            // Once the binding has changed, a record from before fails with kNoSuchDevice, not
            // some other error.
            EXPECT_EQ(WriteInt(layer, *before, L"MuteControl", 0), s.kept ? kOk : kNoSuchDevice)
                << s.what << ": a record handed out before";
        }

        const std::optional<AudioDeviceRecord> recording = DeviceOf(layer, kRecordingList);
        const std::optional<AudioDeviceRecord> playback = DeviceOf(layer, kPlaybackList);
        ASSERT_EQ(recording.has_value(), s.present) << s.what;
        ASSERT_EQ(playback.has_value(), s.present) << s.what;
        before = recording;
        // With no headset, no record is accepted, whatever its third field holds.
        if (!s.present) {
            AudioDeviceRecord any{2, kTypeMicrophone, 0, kStateUsable};
            for (int32_t stamp = 0; stamp < 8; ++stamp) {
                any.third = stamp;
                EXPECT_EQ(WriteInt(layer, any, L"MuteControl", 1), kNoSuchDevice) << s.what;
            }
            continue;
        }
        // A write reaches the mixer bound now.
        ASSERT_EQ(WriteInt(layer, *recording, L"MuteControl", 1), kOk) << s.what;
        bool on = true;
        ASSERT_TRUE(layer.Mixer()->Switch("Mic", MixerDirection::Capture, on));
        EXPECT_FALSE(on) << s.what;
        // The equaliser keeps its bands while the card stays.
        std::vector<uint8_t> value(kPropertyBufferBytes, 0);
        ASSERT_EQ(layer.PropertyControl(*playback, L"EQ_Slider3", value, {}, kRead), kOk);
        // The 5 survives only while the same binding stays; a fresh binding's band reads 0.
        EXPECT_EQ(AnswerOf(value), s.kept ? "5" : "0") << s.what;
        ASSERT_EQ(WriteInt(layer, *playback, L"EQ_Slider3", 5), kOk) << s.what;
    }
}

TEST(HeadsetBinding, ACardWhoseMixerDoesNotOpenFailsInitUntilItOpens)
{
    auto owned = std::make_unique<dw::test::FakeHeadsetBinder>();
    dw::test::FakeHeadsetBinder& binder = *owned;
    CAudioConfLayer layer(std::move(owned));
    // A failed mixer open makes init fail and leaves the lists empty; once it opens, init succeeds
    // and the next listing shows the headset. Both attempts count as opens of card 1.
    EXPECT_EQ(layer.ConfLibInit(), kOk) << "no headset is no failure";
    binder.Plug(1, "003/002");
    binder.mixerOpens = false;
    EXPECT_NE(layer.ConfLibInit(), kOk);
    int32_t count = -1;
    ASSERT_EQ(layer.GetDeviceCount(kPlaybackList, count), kOk);
    EXPECT_EQ(count, 0);
    binder.mixerOpens = true;  // access to the card was granted
    EXPECT_EQ(layer.ConfLibInit(), kOk);
    layer.CreateDeviceList();
    ASSERT_EQ(layer.GetDeviceCount(kPlaybackList, count), kOk);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(binder.opened, (std::vector<int>{1, 1}));
}

// Two threads list and write 2000 times each. Meanwhile the main thread plugs and unplugs card 0
// or 1 two hundred times, listing after every plug and again after every third unplug. Any write
// may only succeed or fail with kNoSuchDevice.
TEST(HeadsetBinding, CallsOnOtherThreadsWhileItBindsReachOnlyTheCardBoundNow)
{
    auto owned = std::make_unique<dw::test::FakeHeadsetBinder>();
    dw::test::FakeHeadsetBinder& binder = *owned;
    CAudioConfLayer layer(std::move(owned));
    std::atomic<int> unexpected{0};
    const auto caller = [&](int list, std::wstring_view property) {
        for (int i = 0; i < 2000; ++i) {
            const std::optional<AudioDeviceRecord> device = DeviceOf(layer, list);
            if (!device)
                continue;
            // A record may be from the binding before; it fails then, and only as such.
            const int result = WriteInt(layer, *device, property, i % 2);
            if (result != kOk && result != kNoSuchDevice)
                ++unexpected;
        }
    };
    std::thread microphone(caller, kRecordingList, L"MuteControl");
    std::thread equaliser(caller, kPlaybackList, L"EQ_Slider1");
    for (int i = 0; i < 200; ++i) {
        // Each plug gets a distinct bus, so every listing after a plug binds anew and makes older
        // records stale.
        binder.Plug(i % 2, "001/" + std::to_string(i));
        layer.CreateDeviceList();
        binder.Unplug(i % 2);
        if (i % 3 == 0)
            layer.CreateDeviceList();
    }
    microphone.join();
    equaliser.join();
    EXPECT_EQ(unexpected.load(), 0);
}

}  // namespace
}  // namespace dw::audio

/*
 * Drives the headset's audio configuration layer. StartAudio resets both device records,
 * initialises the layer, rebuilds its device lists, picks one playback and one recording device,
 * reads each one's feature values, and then writes a default into any property that cannot be
 * read. Every property access goes through Call, which returns kNoSuchDevice when there is no
 * layer or when the device record has a type below 1. A device that was not chosen therefore turns
 * every later read and write into a failure. ReadAudioState and the write helpers serve the page,
 * and each call builds fresh zero-filled value and parameter buffers. StopAudio clears both
 * devices, so calls fail until the next StartAudio.
 */
#include "device/headset/CHeadsetAudio.h"

#include <cmath>
#include <vector>

#include "device/headset/HeadsetAudioDevices.h"
#include "platform/audio/PropertyValues.h"

namespace dw {

namespace {

using audio::kPropertyBufferBytes;

// How a default is written when its property cannot be read.
enum class DefaultValue : uint8_t { IntegerZero, ScalarZero, SurroundOff };

// One property to check at start. The flag picks the device (playback when true, otherwise
// recording), the kind picks the default written when the read fails, and the channel goes into
// the parameter buffer for both the read and the write. With no channel, the parameter buffer
// stays all zero.
struct DefaultRow {
    std::wstring_view property;
    bool playback;
    DefaultValue value;
    std::optional<int32_t> channel;
};

// clang-format off
constexpr auto kDefaults = std::to_array<DefaultRow>({
    {L"VirtualSurroundEffectControl", true,  DefaultValue::SurroundOff, std::nullopt},
    {L"Enable_ENC_LFX",               false, DefaultValue::IntegerZero, std::nullopt},
    {L"VolumeControl",                false, DefaultValue::IntegerZero, audio::kAllChannels},
    {L"Enable_EQ_GFX",                true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider1",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider2",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider3",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider4",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider5",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider6",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider7",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider8",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider9",                   true,  DefaultValue::IntegerZero, std::nullopt},
    {L"EQ_Slider10",                  true,  DefaultValue::IntegerZero, std::nullopt},
    {L"Enable_RFX_GFX",               true,  DefaultValue::IntegerZero, std::nullopt},
    {L"RFX_ENVIRONMENT",              true,  DefaultValue::IntegerZero, std::nullopt},
    {L"RFX_ROOMSIZE",                 true,  DefaultValue::IntegerZero, std::nullopt},
    {L"MuteControl",                  false, DefaultValue::IntegerZero, std::nullopt},
    {L"AAMuteControl",                false, DefaultValue::IntegerZero, std::nullopt},
    {L"Enable_MAGICVOICE",            false, DefaultValue::IntegerZero, std::nullopt},
    {L"MagicVoice_Selection",         false, DefaultValue::IntegerZero, std::nullopt},
    {L"VolumeScalarControl",          false, DefaultValue::ScalarZero,  audio::kAllChannels},
    {L"AAVolumeControl",              false, DefaultValue::ScalarZero,  0},
    {L"AAVolumeScalarControl",        false, DefaultValue::ScalarZero,  0},
});
// clang-format on

// The surround effect is switched off with the parameters 4, -1, 0.
constexpr std::array<int32_t, 3> kSurroundOffParameters = {4, -1, 0};

// Reading the monitoring level in dB uses channel 1; its scalar is written on channel 0.
constexpr int32_t kMonitorDbChannel = 1;
constexpr int32_t kMonitorScalarChannel = 0;

// A level (0..100) from a scalar answer (0..1), to the nearest whole step.
std::optional<int32_t> LevelOf(const std::optional<std::string>& answer)
{
    // A missing answer and an answer that does not parse both give no level, so the caller leaves
    // its field unchanged.
    if (!answer)
        return std::nullopt;
    const std::optional<double> scalar = audio::ParseDecimalFraction(*answer);
    if (!scalar)
        return std::nullopt;
    // The scalar is rounded, not truncated: an answer of 0.456 gives 45.6, which lround makes 46,
    // and 0.5 gives 50.
    return static_cast<int32_t>(std::lround(*scalar * 100.0));
}

// Same contract as LevelOf for whole numbers: a failed read and an unparsable answer both give
// nullopt.
std::optional<int32_t> IntegerOf(const std::optional<std::string>& answer)
{
    return answer ? audio::ParseDecimalInteger(*answer) : std::nullopt;
}

}  // namespace

// Only stores the layer pointer, which may be null; nothing calls the layer before StartAudio.
CHeadsetAudio::CHeadsetAudio(audio::IAudioConfLib* layer, ShowMessage showMessage)
    : m_layer(layer),
      m_showMessage(std::move(showMessage))
{}

bool CHeadsetAudio::StartAudio()
{
    // Both devices are forgotten first, so a start that returns early leaves every property call
    // failing instead of reaching devices chosen by an earlier start.
    m_playback = {};
    m_recording = {};
    if (m_layer == nullptr)
        return false;
    // An init failure is only reported, and only when a shower is set; the start still goes on to
    // the device lists.
    if (m_layer->ConfLibInit() != audio::kOk && m_showMessage)
        m_showMessage(kInitFailedText);
    m_layer->CreateDeviceList();
    int32_t count = 0;
    // Only the playback list decides success. A failed count or a count of zero returns false
    // before any device is chosen, while an empty recording list lets the start go on with an
    // empty recording record.
    if (m_layer->GetDeviceCount(audio::kPlaybackList, count) != audio::kOk || count <= 0)
        return false;
    // Features and defaults are read from the devices chosen here, so this call must come first.
    ChooseDevices();
    ReadFeatures(m_recording, m_recordingFeatures);
    ReadFeatures(m_playback, m_playbackFeatures);
    WriteDefaults();
    return true;
}

void CHeadsetAudio::StopAudio()
{
    m_playback = {};
    m_recording = {};
    if (m_layer != nullptr)
        m_layer->CreateDeviceList();
}

void CHeadsetAudio::ChooseDevices()
{
    // Collects one list's records in index order. A failed count gives an empty vector, and an
    // index whose lookup fails is skipped, so the vector can be shorter than the count.
    const auto listOf = [this](int list) {
        std::vector<audio::AudioDeviceRecord> records;
        int32_t count = 0;
        if (m_layer->GetDeviceCount(list, count) != audio::kOk)
            return records;
        for (int32_t i = 0; i < count; ++i) {
            audio::AudioDeviceRecord record;
            if (m_layer->GetDeviceById(list, i, record) == audio::kOk)
                records.push_back(record);
        }
        return records;
    };
    // When no device qualifies, the record is value-initialised, and Call then rejects it through
    // its type check.
    m_playback =
        ChoosePlaybackDevice(listOf(audio::kPlaybackList)).value_or(audio::AudioDeviceRecord{});
    m_recording =
        ChooseRecordingDevice(listOf(audio::kRecordingList)).value_or(audio::AudioDeviceRecord{});
}

void CHeadsetAudio::ReadFeatures(const audio::AudioDeviceRecord& device,
                                 std::array<int32_t, 3>& features)
{
    // For a device that was not chosen, features keeps whatever it held before (zeros after
    // construction).
    if (device.type < 1)
        return;
    // The answer buffer is twice the usual size; only its first half is cleared, and the answer
    // is read no further than the buffer's end.
    std::vector<uint8_t> value(2 * kPropertyBufferBytes, 0);
    std::vector<uint8_t> parameter(kPropertyBufferBytes, 0);
    // A failed call returns silently; only an answer that does not parse is reported.
    if (Call(device, L"GetSupportFeature", value, parameter, audio::kRead) != audio::kOk)
        return;
    const auto fields = audio::ParseSupportFeature(audio::AnswerOf(value));
    if (!fields) {
        if (m_showMessage)
            m_showMessage(kFeatureFailedText);
        return;
    }
    features = *fields;
}

void CHeadsetAudio::WriteDefaults()
{
    // Each row is read first with its channel parameter, and a write follows only when that read
    // fails, so values already on the device are kept. The write reuses the parameter buffer,
    // which still holds the channel.
    for (const DefaultRow& row : kDefaults) {
        const audio::AudioDeviceRecord& device = row.playback ? m_playback : m_recording;
        std::vector<uint8_t> value(kPropertyBufferBytes, 0);
        std::vector<uint8_t> parameter(kPropertyBufferBytes, 0);
        if (row.channel)
            audio::PutInt32(parameter, *row.channel);
        if (Call(device, row.property, value, parameter, audio::kRead) == audio::kOk)
            continue;
        // Cleared so that nothing left in the buffer by the read reaches the write; the default
        // then fills only its first bytes.
        std::fill(value.begin(), value.end(), 0);
        switch (row.value) {
            case DefaultValue::IntegerZero:
                audio::PutInt32(value, 0);
                break;
            case DefaultValue::ScalarZero:
                audio::PutFloat(value, 0.0f);
                break;
            // The three parameters go into bytes 0..11 of the parameter buffer, four bytes each,
            // and the value buffer stays all zero. This row has no channel, so no channel is
            // overwritten.
            case DefaultValue::SurroundOff:
                for (size_t i = 0; i < kSurroundOffParameters.size(); ++i) {
                    audio::PutInt32(std::span<uint8_t>(parameter).subspan(4 * i),
                                    kSurroundOffParameters[i]);
                }
                break;
        }
        // The write's result is ignored. A default that cannot be written leaves the property as
        // it was, and the loop moves on to the next row.
        Call(device, row.property, value, parameter, audio::kWrite);
    }
}

int CHeadsetAudio::Call(const audio::AudioDeviceRecord& device, std::wstring_view property,
                        std::span<uint8_t> value, std::span<uint8_t> parameter, int direction)
{
    // Both checks return before the layer is touched. This is what makes calls after StopAudio, or
    // on a device that was not found, fail.
    if (m_layer == nullptr || device.type < 1)
        return audio::kNoSuchDevice;
    return m_layer->PropertyControl(device, property, value, parameter, direction);
}

std::optional<std::string> CHeadsetAudio::ReadText(bool playback, std::wstring_view property,
                                                   std::optional<int32_t> channel)
{
    std::vector<uint8_t> value(kPropertyBufferBytes, 0);
    std::vector<uint8_t> parameter(kPropertyBufferBytes, 0);
    // Without a channel the layer gets an empty span rather than a zero-filled buffer. With a
    // channel, the full buffer carries it in its first four bytes.
    std::span<uint8_t> parameterSpan;
    if (channel) {
        audio::PutInt32(parameter, *channel);
        parameterSpan = parameter;
    }
    if (Call(playback ? m_playback : m_recording, property, value, parameterSpan, audio::kRead) !=
        audio::kOk)
        return std::nullopt;
    return std::string(audio::AnswerOf(value));
}

// Integer writes pass an empty parameter span; the value's first four bytes hold v.
int CHeadsetAudio::WritePlaybackInt(std::wstring_view property, int32_t v)
{
    std::vector<uint8_t> value(kPropertyBufferBytes, 0);
    audio::PutInt32(value, v);
    return Call(m_playback, property, value, {}, audio::kWrite);
}

int CHeadsetAudio::WriteRecordingInt(std::wstring_view property, int32_t v)
{
    std::vector<uint8_t> value(kPropertyBufferBytes, 0);
    audio::PutInt32(value, v);
    return Call(m_recording, property, value, {}, audio::kWrite);
}

// Unlike the integer writes, the scalar write names its channel in the parameter buffer.
int CHeadsetAudio::WriteRecordingScalar(std::wstring_view property, float v, int32_t channel)
{
    std::vector<uint8_t> value(kPropertyBufferBytes, 0);
    std::vector<uint8_t> parameter(kPropertyBufferBytes, 0);
    audio::PutFloat(value, v);
    audio::PutInt32(parameter, channel);
    return Call(m_recording, property, value, parameter, audio::kWrite);
}

// Reads from the recording device. A failed read or an unparsable answer yields an empty string,
// so the Levels() field is cleared rather than keeping an older value.
std::string CHeadsetAudio::ReadLevel(std::wstring_view property, std::optional<int32_t> channel)
{
    const std::optional<std::string> answer = ReadText(false, property, channel);
    if (!answer)
        return {};
    const std::optional<double> number = audio::ParseDecimalFraction(*answer);
    return number ? audio::FormatTwoDecimals(*number) : std::string{};
}

void CHeadsetAudio::ReadAudioState(HeadsetRecord& record)
{
    // The level fields are overwritten on every call, while the record's fields change only when
    // their own read succeeds.
    m_levels.micMax = ReadLevel(L"GetMaxVol", std::nullopt);
    m_levels.micMin = ReadLevel(L"GetMinVol", std::nullopt);
    m_levels.micStep = ReadLevel(L"GetVolStep", std::nullopt);
    m_levels.micDb = ReadLevel(L"VolumeControl", audio::kAllChannels);
    if (const auto muted = IntegerOf(ReadText(false, L"MuteControl")))
        record.MicInSelect = *muted == 0 ? 1 : 0;
    // An answer of 0.75 gives MicInValue 75.
    if (const auto level = LevelOf(ReadText(false, L"VolumeScalarControl", audio::kAllChannels)))
        record.MicInValue = *level;

    m_levels.monitorMax = ReadLevel(L"GetAAMaxVol", std::nullopt);
    m_levels.monitorMin = ReadLevel(L"GetAAMinVol", std::nullopt);
    m_levels.monitorStep = ReadLevel(L"GetAAVolStep", std::nullopt);
    m_levels.monitorDb = ReadLevel(L"AAVolumeControl", kMonitorDbChannel);
    if (const auto muted = IntegerOf(ReadText(false, L"AAMuteControl")))
        record.MicMoniterSelect = *muted == 0 ? 1 : 0;
    if (const auto level =
            LevelOf(ReadText(false, L"AAVolumeScalarControl", kMonitorScalarChannel)))
        record.MicMoniterValue = *level;

    // The equaliser's bands are read as the device has them; the page takes its own from the
    // profile.
    for (int band = 1; band <= static_cast<int>(kEqBandCount); ++band)
        ReadText(true, L"EQ_Slider" + std::to_wstring(band));

    if (const auto on = IntegerOf(ReadText(false, L"Enable_MAGICVOICE")))
        record.MagicEnable = *on != 0 ? 1 : 0;
    if (const auto selection = IntegerOf(ReadText(false, L"MagicVoice_Selection")))
        record.MagicType = *selection + 1;
}

bool CHeadsetAudio::HasVoiceChanger()
{
    // Only the read's success counts and its answer is dropped. With no layer or no recording
    // device, the result is false.
    return ReadText(false, L"Enable_MAGICVOICE").has_value();
}

}  // namespace dw

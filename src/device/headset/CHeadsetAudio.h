#pragma once

// The headset object's side of the audio configuration layer: starting it (choosing the
// playback and recording devices, their feature values, the defaults), reading the microphone,
// monitoring and voice state into the headset record, and the property calls the page's
// controls make.
//
// Every call is made on the caller's thread (the UI thread). Without a layer (none could be
// made) every property call fails and nothing is shown. A device that was not found keeps a
// record whose type is 0; calls on it fail, and their failures leave the profile unchanged.
//
// Property buffers: a fresh zero-filled 1024-byte value buffer and parameter buffer for every
// call; answers are read only up to their end (PropertyValues.h).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/IAudioConfLib.h"
#include "profiles/HeadsetGroups.h"

namespace dw {

// The levels the layer reports besides the ones the page shows (dB, two decimals).
struct HeadsetAudioLevels {
    std::string micMax, micMin, micStep, micDb;
    std::string monitorMax, monitorMin, monitorStep, monitorDb;
};

class CHeadsetAudio {
public:
    // Shows a message box with one OK button.
    using ShowMessage = std::function<void(const std::wstring& text)>;

    inline static const std::wstring kInitFailedText = L"ConfLibInit called failed!";
    inline static const std::wstring kFeatureFailedText = L"UpdateAPOAvailable failed!";

    // `layer` may be null (no audio layer); it must outlive this object.
    CHeadsetAudio(audio::IAudioConfLib* layer, ShowMessage showMessage);

    // Starts the layer: init (a failure shows kInitFailedText and the start goes on), the device
    // lists, the choice of devices, their feature values (an answer of fewer than seven fields
    // shows kFeatureFailedText), the defaults (each property read, and written only when the
    // read fails). Returns false when the layer is missing or the playback list is empty.
    bool StartAudio();
    // The headset was disconnected: forgets the devices (every property call fails until the
    // next start) and has the layer build its lists afresh, which lets go of a card that is gone.
    void StopAudio();
    void SetShowMessage(ShowMessage show) { m_showMessage = std::move(show); }
    // Shows `text` in a message box (nothing without a shower).
    void Show(const std::wstring& text) const
    {
        if (m_showMessage)
            m_showMessage(text);
    }
    // Whether the layer has the chip's voice changer: a read of its switch succeeds.
    bool HasVoiceChanger();

    // Reads the microphone, monitoring and voice state into `record`; a failed read leaves its
    // field unchanged. Also refreshes Levels().
    void ReadAudioState(HeadsetRecord& record);

    // --- Property calls (0 = success) ----------------------------------------------------------
    int WritePlaybackInt(std::wstring_view property, int32_t value);
    int WriteRecordingInt(std::wstring_view property, int32_t value);
    // A scalar volume (0..1) on `channel`.
    int WriteRecordingScalar(std::wstring_view property, float value, int32_t channel);
    // The answer to a read of `property` on `channel` (no channel: no parameter).
    std::optional<std::string> ReadText(bool playback, std::wstring_view property,
                                        std::optional<int32_t> channel = std::nullopt);

    const audio::AudioDeviceRecord& Playback() const { return m_playback; }
    const audio::AudioDeviceRecord& Recording() const { return m_recording; }
    // Fields 0, 4 and 6 of each device's "GetSupportFeature" answer.
    const std::array<int32_t, 3>& PlaybackFeatures() const { return m_playbackFeatures; }
    const std::array<int32_t, 3>& RecordingFeatures() const { return m_recordingFeatures; }
    const HeadsetAudioLevels& Levels() const { return m_levels; }
    bool HasLayer() const { return m_layer != nullptr; }

private:
    void ChooseDevices();
    void ReadFeatures(const audio::AudioDeviceRecord& device, std::array<int32_t, 3>& features);
    void WriteDefaults();
    int Call(const audio::AudioDeviceRecord& device, std::wstring_view property,
             std::span<uint8_t> value, std::span<uint8_t> parameter, int direction);
    std::string ReadLevel(std::wstring_view property, std::optional<int32_t> channel);

    audio::IAudioConfLib* m_layer;
    ShowMessage m_showMessage;
    audio::AudioDeviceRecord m_playback{};
    audio::AudioDeviceRecord m_recording{};
    std::array<int32_t, 3> m_playbackFeatures{};
    std::array<int32_t, 3> m_recordingFeatures{};
    HeadsetAudioLevels m_levels;
};

}  // namespace dw

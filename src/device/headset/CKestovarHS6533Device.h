#pragma once

// The device object of the USB headset (device type 7): its page, the HID command channel for
// its lighting settings and power state, the LED reports that paint its 13 LEDs, and the audio
// configuration layer for its microphone, monitoring, equaliser and voice changer.
//
// Threads: the audio calls and the page run on the UI thread. The LED frame is sent by the
// device list entry's timer; its reports go through the command transport's I/O lock.
//
// Without an audio layer (none given) every audio action changes only the page and the profile
// where its rules say so; nothing is shown.

#include <atomic>
#include <memory>
#include <vector>

#include "device/CDeviceLightPanel.h"
#include "device/CKestovarUSBDevice.h"
#include "device/CLightPreviewThread.h"
#include "device/headset/CHeadsetAudio.h"
#include "device/headset/CHeadsetAudioSettings.h"
#include "headset/CHeadsetCommandChannel.h"
#include "profiles/CHs6533Profiledata.h"

namespace dw::ui {
class CMessageLoop;
}

namespace dw {

class CMagicControlUI;
class CVoice6533ControlUI;

namespace hsdevice {
// Messages to the main window: the settings were read (word parameter: the active profile), and
// the power state (word parameter: status byte 4).
inline constexpr ui::UINT kMsgSettingsReloaded = 0x0D00;
inline constexpr ui::UINT kMsgStatusReport = 0x0D01;
inline constexpr size_t kLedCount = 13;
inline constexpr int kHeadsetDeviceType = 7;
// The family's name: its data folder and the name of its factory profile.
inline constexpr const wchar_t* kFamilyName = L"HD";
// The headset's effects in the lighting file's model list.
inline constexpr size_t kEffectListIndex = 3;
}  // namespace hsdevice

class CKestovarHS6533Device : public CKestovarUSBDevice {
public:
    static constexpr const wchar_t* kClassName = L"KestovarHS6533Device";

    // `audio` may be null (no audio layer) and must outlive the device.
    explicit CKestovarHS6533Device(hid::IHidBackend* backend = nullptr,
                                   audio::IAudioConfLib* audio = nullptr);
    ~CKestovarHS6533Device() override;

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    // ---- audio --------------------------------------------------------------------------------
    // Message boxes of the audio start ("ConfLibInit called failed!", "UpdateAPOAvailable
    // failed!").
    void SetMessageShower(CHeadsetAudio::ShowMessage show);
    // Starts the audio layer (CHeadsetAudio::StartAudio).
    bool StartAudio();
    // Reads the microphone, monitoring and voice state into the headset record of the profile.
    void ReadAudioState();
    CHeadsetAudio& Audio() { return m_audio; }
    CHeadsetAudioSettings& AudioSettings() { return m_audioSettings; }
    CHs6533Profiledata& Profile() { return m_profile; }

    // ---- HID -----------------------------------------------------------------------------------
    CHeadsetCommandChannel& Channel() { return m_channel; }
    // The effect list the settings block's entry numbers refer to (entry i has code codes[i]).
    void SetEffectCodes(std::vector<uint8_t> codes);
    void SetMessageLoop(ui::CMessageLoop* loop) { m_messageLoop = loop; }

    // ---- overrides ----------------------------------------------------------------------------
    // Page initialisation: the base's binding, then the audio start.
    void BindPageControls() override;
    // Loads the profile, reads the audio state, refreshes the page. After the connection was
    // closed, the audio layer is started again first: the headset may be back on another card.
    void RefreshFromDevice() override;
    // The lighting preview stops with the connection, and the audio devices are let go.
    void CommandConnectionClosed() override;
    // The page's lighting preview (light wave, running lights, base steps, the lights' own
    // steps).
    CLightPreviewThread& LightThread() { return m_lightThread; }
    // Reads the settings block and tells the main window the active profile.
    void ReloadSettings() override;
    // The status block to the power control; byte 4 to the main window.
    void ReadPowerStatus() override;
    // Writes the settings block at `profile` x 64 with the page's lighting. The result code.
    int ApplySettings(int profile, uint8_t firstByte, int flag, int screenWidth,
                      int screenHeight) override;
    // The base's preview, then the twelve LED reports of the light states.
    void PaintPreview() override;
    void SetLightingRecord(const LightingRecord& record) override;
    // The reader hands every code on to `sink`; the codes the headset only counts (0x0404) are
    // counted here first.
    bool OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink) override;
    uint64_t CountedNotifications() const { return m_countedNotifications.load(); }

    int LoadWorkingProfile() override;
    void ReloadProfile() override;
    void UpdateProfilePaths() override;
    std::wstring GetProfileFilePath() const override;
    void RefreshPage() override;

protected:
    bool WriteProfile() override;

private:
    // The language key of the message shown when a custom curve cannot be saved.
    static constexpr const wchar_t* kCurveRefusedText = L"message_text_5";

    // Finds the equaliser and voice changer panels of the page and binds them to the audio
    // settings.
    void BindAudioPanels();
    void PostToOwner(ui::UINT msg, ui::WPARAM wParam);
    HeadsetLighting PageLighting() const;

    CHeadsetCommandChannel m_channel;
    CHs6533Profiledata m_profile;
    CHeadsetAudio m_audio;
    CHeadsetAudioSettings m_audioSettings;
    ui::CMessageLoop* m_messageLoop = nullptr;
    CVoice6533ControlUI* m_equaliserPanel = nullptr;
    CMagicControlUI* m_voicePanel = nullptr;
    std::atomic<uint64_t> m_countedNotifications{0};
    // The connection was closed since the audio was last started.
    bool m_audioStopped = false;
    // Last member: it stops before anything it reads goes.
    CLightPreviewThread m_lightThread{m_preview, PreviewFamily::Headset};
    CDeviceLightPanel m_lightPanel{PreviewFamily::Headset};
};

}  // namespace dw

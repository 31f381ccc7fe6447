#pragma once

// The main program's side of audio-reactive lighting: the blocks the audio capture program sends
// (sound packets turned into band levels for the current device, colour inputs for effect 30),
// the commands sent back to it, the style data for the external tool, and the capture program's
// life: it runs while a connected keyboard uses effect 29 and is stopped when none does any more
// and when the main window goes away.
//
// The audio controls of the lighting panel are handled by Panel(); the lighting panel's other
// handlers (lighting control, colour palette) go on to `panel`.
//
// Everything here runs on the UI thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "keyboard/CAudioBandLevels.h"
#include "platform/desktop/CChildProcess.h"
#include "profiles/CAudioStyles.h"
#include "shell/ILightingHandlers.h"
#include "shell/audio/CAudioPanelHandlers.h"

namespace dw {

namespace platform {
class IProgramMessageBus;
}
class IDeviceList;
class CMainWnd;

class CAudioLightingHandlers final : public ILightingHandlers {
public:
    // Commands to the capture program (wParam of the registered message EBE19).
    static constexpr ui::WPARAM kCaptureStart = 2;
    static constexpr ui::WPARAM kCaptureRestart = 4;
    static constexpr ui::WPARAM kCaptureSendColour = 5;
    static constexpr ui::WPARAM kCaptureRed = 6;  // then green 7, blue 8
    // wParam of the audio-capture request (EBF18) from a tool that asks for the band levels;
    // lParam is its process id, and the levels go to the tool's program name (kind 11). Any
    // other request is the capture program announcing itself.
    static constexpr ui::WPARAM kLevelsRequest = 100;

    // `capturePath` is the capture program to start (empty: it is never started). `bus` may be
    // null (no messages between programs).
    CAudioLightingHandlers(IDeviceList& devices, platform::IProgramMessageBus* bus,
                           ILightingHandlers& panel, std::string capturePath);
    ~CAudioLightingHandlers() override;
    CAudioLightingHandlers(const CAudioLightingHandlers&) = delete;
    CAudioLightingHandlers& operator=(const CAudioLightingHandlers&) = delete;

    // The main window that owns the audio styles dialog, and where "AudioFile.json" lives.
    void Attach(CMainWnd& window) { m_window = &window; }
    void Detach() { m_window = nullptr; }
    void SetStylesPath(std::wstring path) { m_stylesPath = std::move(path); }
    const CAudioStyles& Styles() const { return m_styles; }

    // Starts the capture program when a connected keyboard uses effect 29 and it does not run,
    // stops it when none does. Called whenever an effect changed or a device came or went.
    void FollowEffects();
    bool CaptureRunning() { return m_capture.IsRunning(); }
    // The capture program's process id, -1 while none runs (diagnosis and measurement).
    int CaptureProcessId() const { return m_capture.Pid(); }

    // "R_light_slider", "G_light_slider", "B_light_slider" moved: the component (0..2) goes to
    // the capture program as command 6, 7 or 8. The label text ("R %d", ...) is returned.
    std::wstring OnLightSlider(size_t component, int value);

    // The handlers of the lighting panel's audio controls.
    CAudioPanelHandlers& Panel() { return m_audioPanel; }

    // The band levels and spread computed from the packets so far.
    const CAudioBandLevels& BandLevels() const { return m_bands; }

    // ILightingHandlers: the audio blocks and the capture program.
    void OnAudioData(uintptr_t kind, std::span<const uint8_t> bytes) override;
    void OnAudioCaptureMessage(ui::WPARAM wParam, ui::LPARAM lParam) override;
    void StopAudioCapture() override;
    // "music_setting_btn": the audio styles dialog on a copy of the styles; on acceptance the
    // styles are written to "AudioFile.json" and the selected style's colour goes to the capture
    // program (kind 10).
    void OpenAudioStyleWindow() override;
    // "windowinit": reads "AudioFile.json" (writing the built-in styles when it is missing).
    void SetUpAudioDocuments() override;

    // ILightingHandlers: the lighting panel's, forwarded.
    void OnLightingColourChanged(ui::TNotifyUI& msg) override;
    void OnColourOption(ui::TNotifyUI& msg, size_t index) override;
    void OnLightingModeSelected(ui::TNotifyUI& msg) override;
    void OnCustomLightingAll(bool lit) override;
    void OpenLightingColourPicker() override;
    void SelectEffect(CKestovarUSBDevice& device, int effect) override;
    void OpenDpiColourPalette(size_t index) override;
    // ILightingHandlers: the lighting panel's audio controls, to Panel().
    void OnAudioColourChanged(ui::TNotifyUI& msg) override;
    void OnAudioColourOption(ui::TNotifyUI& msg, size_t index) override;
    void OnAudioLightingModeSelected(ui::TNotifyUI& msg) override;
    void OnAudioBackgroundColour(ui::TNotifyUI& msg) override;

private:
    bool AnyKeyboardOnAudioEffect() const;
    void SendCommand(ui::WPARAM command, ui::LPARAM value);
    void SendWorkToolData();
    void SendBandLevels(ui::LPARAM toolProcess);
    void SendStyleColour();

    IDeviceList& m_devices;
    platform::IProgramMessageBus* m_bus;
    ILightingHandlers& m_panel;
    CAudioPanelHandlers m_audioPanel;
    std::string m_capturePath;
    platform::CChildProcess m_capture;
    CAudioBandLevels m_bands;
    CMainWnd* m_window = nullptr;
    std::wstring m_stylesPath;
    CAudioStyles m_styles;
};

}  // namespace dw

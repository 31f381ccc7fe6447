/*
 * Connects the main window to an audio capture child process. It starts or stops that process as
 * keyboards switch to or from the audio-reactive effect. Blocks arriving from the capture program
 * become band levels or external colours for the selected device. The window's registered messages
 * and slider moves become commands broadcast back to the capture program. The audio styles
 * document is loaded, edited in a dialog, saved, and its selected colour sent on. The remaining
 * lighting handlers are passed through unchanged to the injected panel or to the owned audio
 * panel.
 */
#include "shell/audio/CAudioLightingHandlers.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "device/CKestovarUSBDevice.h"
#include "keyboard/AudioPackets.h"
#include "keyboard/EffectList.h"
#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "platform/ipc/IProgramMessageBus.h"
#include "shell/CMainWnd.h"
#include "shell/IDeviceList.h"
#include "shell/RegisteredMessages.h"
#include "shell/audio/CMusicWnd.h"
#include "transport/DeviceKinds.h"

namespace dw {
namespace {

// Letters for the slider label, indexed by component 0..2; their count also bounds OnLightSlider's
// component.
constexpr std::array<wchar_t, 3> kComponentLetters{L'R', L'G', L'B'};
constexpr int kMaxComponent = 255;

}  // namespace

// The audio panel is built on the same device list, so both work on the same devices.
CAudioLightingHandlers::CAudioLightingHandlers(IDeviceList& devices,
                                               platform::IProgramMessageBus* bus,
                                               ILightingHandlers& panel, std::string capturePath)
    : m_devices(devices),
      m_bus(bus),
      m_panel(panel),
      m_audioPanel(devices),
      m_capturePath(std::move(capturePath))
{}

CAudioLightingHandlers::~CAudioLightingHandlers()
{
    // The capture child is stopped here so it does not keep running after its handler is gone.
    m_capture.Stop();
}

// ---- the capture program ------------------------------------------------------------------------

bool CAudioLightingHandlers::AnyKeyboardOnAudioEffect() const
{
    // Only keyboards with an open command transport count, so a disconnected keyboard still set to
    // the audio effect does not keep the capture program alive.
    for (CKestovarUSBDevice* device : m_devices.Devices(family::kKeyboard))
        if (device->CommandTransport().IsOpened() &&
            device->GetLightingRecord().SelectItem == effect::kAudioReactive)
            return true;
    return false;
}

void CAudioLightingHandlers::FollowEffects()
{
    // Four cases: start, stop, or do nothing when the wish and the running state already agree. An
    // empty capture path means it is never started.
    const bool wanted = AnyKeyboardOnAudioEffect();
    const bool running = m_capture.IsRunning();
    if (wanted && !running && !m_capturePath.empty()) {
        // A new capture starts from silence: the first packet is compared with zeros.
        m_bands.Reset();
        // A failed start is not retried here. The next FollowEffects call tries again because the
        // process is still not running.
        if (m_capture.Start(m_capturePath, {}))
            DebugOutput(L"audio capture program started");
    } else if (!wanted && running) {
        m_capture.Stop();
        DebugOutput(L"audio capture program stopped: no device uses effect 29");
    }
}

void CAudioLightingHandlers::StopAudioCapture()
{
    m_capture.Stop();
}

void CAudioLightingHandlers::OnAudioCaptureMessage(ui::WPARAM wParam, ui::LPARAM lParam)
{
    // A levels request carries the asking tool's process id in lParam. Any other wParam is handled
    // as the capture program's announcement.
    if (wParam == kLevelsRequest) {
        SendBandLevels(lParam);
        return;
    }
    // The capture program announced itself: it is told to start, to begin its analysis afresh
    // and to report its colour. The external tool, when one runs, gets the style data.
    for (ui::WPARAM command : {kCaptureStart, kCaptureRestart, kCaptureSendColour})
        SendCommand(command, 0);
    // Sent after the three commands. It returns without sending when there is no bus or no
    // selected device.
    SendWorkToolData();
}

void CAudioLightingHandlers::SendCommand(ui::WPARAM command, ui::LPARAM value)
{
    // With no bus, commands are dropped without any notice.
    if (m_bus != nullptr)
        m_bus->Broadcast(std::wstring(msgname::kAudioChild), command, value);
}

void CAudioLightingHandlers::SendWorkToolData()
{
    if (m_bus == nullptr)
        return;
    CKestovarUSBDevice* device = m_devices.SelectedDevice();
    if (device == nullptr)
        return;
    // The current device's lighting: effect, brightness, speed and audio style, then the audio
    // foreground and background colours.
    const LightingRecord record = device->GetLightingRecord();
    const AudioLightRecord audio = device->GetAudioLightRecord(false);
    // The order is effect, brightness, speed, audio mode. The colours follow as foreground then
    // background, each as red, green, blue.
    const std::array<int32_t, audio::kWorkToolSettingCount> settings{
        record.SelectItem, record.Light, record.Speed, audio.AudioMode()};
    const std::vector<audio::Triple> colours{
        {audio.ForegroundRed(), audio.ForegroundGreen(), audio.ForegroundBlue()},
        {audio.BackgroundRed(), audio.BackgroundGreen(), audio.BackgroundBlue()}};
    const auto block = audio::EncodeWorkToolBlock(settings, colours);
    m_bus->SendCopyData(std::string(platform::kWorkToolProgramName), audio::kWorkToolKind, block);
}

void CAudioLightingHandlers::SendBandLevels(ui::LPARAM toolProcess)
{
    // Non-positive process ids are ignored. The target name is the prefix followed by the decimal
    // id, so id 4312 gives the prefix plus "4312".
    if (m_bus == nullptr || toolProcess <= 0)
        return;
    m_bus->SendCopyData(std::string(platform::kToolProgramNamePrefix) + std::to_string(toolProcess),
                        audio::kBandLevelsKind,
                        audio::EncodeBandLevels(m_bands.BandLevels(), m_bands.Spread()));
}

std::wstring CAudioLightingHandlers::OnLightSlider(size_t component, int value)
{
    // An out-of-range component sends nothing and returns an empty label.
    if (component >= kComponentLetters.size())
        return {};
    // For component 1 and value 300, the value clamps to 255, command 6 + 1 = 7 is broadcast, and
    // the label is "G 255".
    const int clamped = std::clamp(value, 0, kMaxComponent);
    SendCommand(kCaptureRed + component, clamped);
    return std::wstring(1, kComponentLetters[component]) + L" " + std::to_wstring(clamped);
}

// ---- the audio styles ------------------------------------------------------------------------------

void CAudioLightingHandlers::SetUpAudioDocuments()
{
    // With no path set, m_styles is left as it is.
    if (m_stylesPath.empty())
        return;
    m_styles = CAudioStyles::Load(m_stylesPath);
    // The loaded styles are written only when no file exists yet, so an existing document is never
    // overwritten here. A failed write is only logged.
    if (!std::filesystem::exists(platform::WideToUtf8(m_stylesPath)) &&
        !m_styles.Save(m_stylesPath))
        DebugOutput(L"AudioFile.json could not be written");
}

void CAudioLightingHandlers::OpenAudioStyleWindow()
{
    // Only one dialog at a time: nothing happens when no window is attached or an AudioStyle popup
    // is already registered.
    if (m_window == nullptr || m_window->GetPopupWindow(CMainWnd::Popup::AudioStyle) != nullptr)
        return;
    // The document may have changed since the window started (dunwake-ctl lighting audio-styles).
    if (!m_stylesPath.empty() && std::filesystem::exists(platform::WideToUtf8(m_stylesPath)))
        m_styles = CAudioStyles::Load(m_stylesPath);
    const std::optional<CAudioStyles> edited =
        ShowMusicWnd(*m_window, m_styles, [this](ui::HWND dialog) {
            if (m_window != nullptr)
                m_window->SetPopupWindow(CMainWnd::Popup::AudioStyle, dialog);
        });
    // A cancelled dialog saves nothing and sends no colour.
    if (!edited)
        return;
    m_styles = *edited;
    // A failed save is only logged; the edited styles stay in memory and the colour is still sent.
    if (!m_stylesPath.empty() && !m_styles.Save(m_stylesPath))
        DebugOutput(L"AudioFile.json could not be written");
    SendStyleColour();
}

void CAudioLightingHandlers::SendStyleColour()
{
    if (m_bus == nullptr)
        return;
    const AudioStyle& style = m_styles.SelectedStyle();
    const auto block = audio::EncodeStyleColour(style.red, style.green, style.blue);
    // The bus does not wait for the capture program, so the send never outlasts its time-out.
    m_bus->SendCopyData(std::string(platform::kAudioCaptureProgramName), audio::kStyleColourKind,
                        block);
    DebugOutput(L"2222222222");
}

// ---- blocks from the capture program -------------------------------------------------------------

void CAudioLightingHandlers::OnAudioData(uintptr_t kind, std::span<const uint8_t> bytes)
{
    // The device is fetched once for both block kinds. Without a device, sound packets still
    // update m_bands.
    CKestovarUSBDevice* device = m_devices.SelectedDevice();
    if (kind == audio::kSoundPacketKind) {
        const std::optional<audio::SoundValues> values = audio::DecodeSoundPacket(bytes);
        if (!values) {
            DebugOutput(L"sound packet of " + std::to_wstring(bytes.size()) +
                        L" bytes ignored: 2000 are needed");
            return;
        }
        // The device is fed only when TakePacket yields levels and a device is selected.
        const std::optional<CAudioBandLevels::Levels> levels = m_bands.TakePacket(*values);
        if (levels && device != nullptr)
            device->FeedAudioSpectrum(*levels);
        return;
    }
    // Blocks of any other kind are ignored without a log line.
    if (kind == audio::kColourInputKind) {
        const std::optional<audio::ColourInput> colour = audio::DecodeColourInput(bytes);
        if (!colour) {
            DebugOutput(L"colour input of " + std::to_wstring(bytes.size()) +
                        L" bytes ignored: 24 are needed");
            return;
        }
        if (device != nullptr)
            device->FeedExternalColour(*colour);
    }
}

// ---- the lighting panel's handlers ---------------------------------------------------------------

void CAudioLightingHandlers::OnLightingColourChanged(ui::TNotifyUI& msg)
{
    // These handlers pass straight through to the injected panel and add nothing of their own.
    m_panel.OnLightingColourChanged(msg);
}
void CAudioLightingHandlers::OnColourOption(ui::TNotifyUI& msg, size_t index)
{
    m_panel.OnColourOption(msg, index);
}
void CAudioLightingHandlers::OnLightingModeSelected(ui::TNotifyUI& msg)
{
    m_panel.OnLightingModeSelected(msg);
}
void CAudioLightingHandlers::OnCustomLightingAll(bool lit)
{
    m_panel.OnCustomLightingAll(lit);
}
void CAudioLightingHandlers::OpenLightingColourPicker()
{
    m_panel.OpenLightingColourPicker();
}
void CAudioLightingHandlers::SelectEffect(CKestovarUSBDevice& device, int effect)
{
    m_panel.SelectEffect(device, effect);
}
void CAudioLightingHandlers::OpenDpiColourPalette(size_t index)
{
    m_panel.OpenDpiColourPalette(index);
}

// ---- the lighting panel's audio controls ----------------------------------------------------------

void CAudioLightingHandlers::OnAudioColourChanged(ui::TNotifyUI&)
{
    // The audio panel's handlers read nothing from the notification, so msg is unused.
    m_audioPanel.OnPaletteColour();
}
void CAudioLightingHandlers::OnAudioColourOption(ui::TNotifyUI&, size_t index)
{
    m_audioPanel.OnPreset(index);
}
void CAudioLightingHandlers::OnAudioLightingModeSelected(ui::TNotifyUI&)
{
    m_audioPanel.OnStyleOrSevenColour();
}
void CAudioLightingHandlers::OnAudioBackgroundColour(ui::TNotifyUI&)
{
    m_audioPanel.OnBackgroundOff();
}

}  // namespace dw

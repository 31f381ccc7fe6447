#pragma once

// The lighted mousepad's device object: lighting only, over the shared command set (Begin, End,
// device info, settings, status). It keeps the pad's 21-byte settings block, reads it back when
// the pad asks for it (notification 0x0401) and tells the main window the active profile, and
// reads the status block for the power control. No link check is made: the pad has no receiver.
//
// Threads: the operations run on the UI thread. The notification reader only counts heartbeats
// (0x0404) and hands every code to the sink, which the device list points at the UI thread.

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

#include "device/CDeviceLightPanel.h"
#include "device/CKestovarUSBDevice.h"
#include "device/CLightPreviewThread.h"
#include "mouse/MousepadSettingsBlock.h"
#include "profiles/CBasicProfiledata.h"
#include "protocol/CCommandSession.h"
#include "ui/core/UIDefs.h"

namespace dw::ui {
class CMessageLoop;
}

namespace dw {

namespace paddevice {
// Messages to the main window: the active profile after a settings read, and status byte 4.
inline constexpr ui::UINT kMsgActiveProfile = 0x0D00;
inline constexpr ui::UINT kMsgStatusReport = 0x0D01;
// A re-read the pad asked for runs this long after the request.
inline constexpr std::chrono::milliseconds kResyncDelay{500};
}  // namespace paddevice

namespace padpage {
// The page's labels of the phone on the pad and of the link, and their language keys.
inline constexpr const wchar_t* kPhoneText = L"mousepad_phone_label";
inline constexpr const wchar_t* kLinkText = L"mousepad_link_label";
inline constexpr const wchar_t* kLinkCableKey = L"mousepad_link_cable_text";
inline constexpr const wchar_t* kLinkReceiverKey = L"mousepad_link_receiver_text";
// Status byte 5: the phone charging on the pad (0 none, 1 iPhone, 2 Samsung, 3 another).
inline constexpr size_t kPhoneByte = 5;
// The pad's effects are list 2 of the effect list document.
inline constexpr size_t kEffectListIndex = 2;
}  // namespace padpage

class CKestovarMousePadDevice : public CKestovarUSBDevice {
public:
    static constexpr const wchar_t* kClassName = L"KestovarMousePadDevice";
    static constexpr const wchar_t* kFamilyName = L"MousePad";

    explicit CKestovarMousePadDevice(hid::IHidBackend* backend = nullptr,
                                     CCommandSession::Sleeper sleep = {});
    ~CKestovarMousePadDevice() override;

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    // Begin, info, End when the transport is opened; then the profile loaded and the page
    // refreshed.
    void RefreshFromDevice() override;
    // The lighting preview stops with the connection.
    void CommandConnectionClosed() override;
    // The page's lighting preview (light wave, running lights, base steps, the lights' own
    // steps).
    CLightPreviewThread& LightThread() { return m_lightThread; }
    // The preview only animates the page's picture: it rests while the page is not seen.
    void SetPreviewShown(bool shown) override { m_lightThread.SetSeen(shown); }
    // The settings block read into the cache (zero but the active profile when it cannot be
    // read); the active profile goes to the main window (message 0x0D00).
    void ReloadSettings() override;
    // The page's lighting into the cache, the block written (21 bytes at 64 x profile). The
    // write's result code: 1 written, 0 not connected, negative when it failed.
    int ApplySettings(int profile, uint8_t firstByte, int flag, int screenWidth,
                      int screenHeight) override;
    // The status block to the power control, byte 4 to the main window; the phone on the pad
    // and the link are shown on the page.
    void ReadPowerStatus() override;
    // The base's binding, then the lighting panel (the pad's effect list) and the status labels.
    void BindPageControls() override;
    // The lighting panel shows the lighting record.
    void RefreshPage() override;
    CLightControlUI* GetLightPanel() const { return m_lightPanel.Panel(); }
    int LoadWorkingProfile() override;
    void UpdateProfilePaths() override;
    std::wstring GetProfileFilePath() const override;
    void SetLightingRecord(const LightingRecord& record) override;

    bool OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink) override;

    // The settings read, with its result code.
    int ReadSettingsResult();

    const MousepadSettings& Settings() const { return m_settings; }
    std::optional<InfoBlock> Info() const { return m_info; }
    std::optional<StatusBlock> LastStatus() const { return m_lastStatus; }
    uint64_t HeartbeatCount() const { return m_heartbeats.load(); }
    // The effect codes of the pad's effect entries (empty: entries are their own codes).
    void SetEffectCodes(std::vector<uint8_t> codes) { m_effectCodes = std::move(codes); }
    void SetMessageLoop(ui::CMessageLoop* loop) { m_messageLoop = loop; }

protected:
    bool WriteProfile() override;

private:
    void PostToOwner(ui::UINT msg, ui::WPARAM wParam);
    void ShowStatusOnPage(const StatusBlock& block);

    CCommandSession m_session;
    CDeviceLightPanel m_lightPanel{PreviewFamily::Mousepad};
    ui::CControlUI* m_phoneText = nullptr;
    ui::CControlUI* m_linkText = nullptr;
    CBasicProfiledata m_profile;
    MousepadSettings m_settings{};
    std::vector<uint8_t> m_effectCodes;
    std::optional<InfoBlock> m_info;
    std::optional<StatusBlock> m_lastStatus;
    ui::CMessageLoop* m_messageLoop = nullptr;
    std::atomic<uint64_t> m_heartbeats{0};
    // Last member: it stops before anything it reads goes.
    CLightPreviewThread m_lightThread{m_preview, PreviewFamily::Mousepad};
};

}  // namespace dw

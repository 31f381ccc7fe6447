#pragma once

// The mouse's device object: its command channel over the command transport, its notification
// reader, its profile (button list, DPI stages, pointer settings and report rate, lighting) and
// the edits the mouse page and dunwake-ctl make of them. It overrides the device base's
// operations for the mouse: the read when the page becomes current, the settings block both
// ways, the button table, the macro image, the recoil image, status and link, and the mouse's
// notification codes.
//
// Threads: the operations run on the UI thread. The notification reader decodes its codes on
// its own thread and only touches atomics (active profile, current stage), the glow (under its
// own lock) and the sink, which the device list points at the UI thread: the page is refreshed
// there, never from the reader.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/CDeviceLightPanel.h"
#include "device/CKestovarUSBDevice.h"
#include "device/CLightPreviewThread.h"
#include "device/IKeyAssignmentPage.h"
#include "device/keyboard/CMacroListSource.h"
#include "device/mouse/CMouseCommandChannel.h"
#include "device/mouse/CMouseSettingsView.h"
#include "keyboard/MacroImage.h"
#include "model/DpiStage.h"
#include "mouse/KeyPressGlow.h"
#include "mouse/MouseNotification.h"
#include "profiles/CMouseProfiledata.h"
#include "ui/core/UIDefs.h"

namespace dw::ui {
class CMessageLoop;
}

namespace dw {

namespace mousedevice {
inline constexpr size_t kStageCount = 5;
// The effect entry whose preview is the key-press glow.
inline constexpr uint8_t kGlowEffectEntry = 6;
// Message to the main window with status byte 4 as wParam.
inline constexpr ui::UINT kMsgStatusReport = 0x0D01;
// The mouse's effects are list 1 of the effect list document.
inline constexpr size_t kEffectListIndex = 1;
// The function tab state (and profile-bar tab) of the buttons page.
inline constexpr int kButtonsTabState = 2;
}  // namespace mousedevice

class CKestovarMouseDevice : public CKestovarUSBDevice, public IKeyAssignmentPage {
public:
    static constexpr const wchar_t* kClassName = L"KestovarMouseDevice";
    static constexpr const wchar_t* kFamilyName = L"mouse";

    explicit CKestovarMouseDevice(hid::IHidBackend* backend = nullptr,
                                  CMouseCommandChannel::Sleeper sleep = {});
    ~CKestovarMouseDevice() override;

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    // ---- overrides of the device base --------------------------------------------------------
    // Info and button table, the profile loaded, the settings block read; the lighting preview
    // starts.
    void RefreshFromDevice() override;
    // The lighting preview stops with the connection.
    void CommandConnectionClosed() override;
    void ReloadSettings() override;
    // Builds the settings block from the profile and writes it; 1 when every exchange
    // succeeded, else 0.
    int ApplySettings(int profile, uint8_t firstByte, int flag, int screenWidth,
                      int screenHeight) override;
    // The mouse's page edits carry the host flag and the main window's screen size.
    int ApplyEditedSettings() override;
    std::vector<int> CollectUsedMacros() override;
    int WriteAssignments(int profile) override;
    // 1 written, 0 not (closed transport, no link, the write failed).
    int WriteButtonTable(int profile, const std::vector<KeyEntry>& keys) override;
    // 0 written or nothing to write, -1 a transfer failed, k > 0 the macros do not fit.
    int WriteMacros(const std::vector<int>& macros) override;
    void ReadPowerStatus() override;
    bool IsLinkUp() override;
    int LoadWorkingProfile() override;
    void UpdateProfilePaths() override;
    std::wstring GetProfileFilePath() const override;
    void SetLightingRecord(const LightingRecord& record) override;
    // The page's own controls are looked up again (the lighting sub-page's panel with the
    // mouse's effect list, the buttons, the key assignment panel, the macro editor), then shown
    // from the profile.
    void BindPageControls() override;
    // The lighting panel, the DPI stages, the report rate and the pointer settings as the
    // profile holds them.
    void RefreshPage() override;

    // The recoil files of the data folder as the recoil image: 0 written, -1 a transfer failed.
    int WriteRecoilPatterns();

    // ---- the read, with its result -----------------------------------------------------------
    int ReadEverything();
    int ReadSettingsResult();

    // ---- DPI stages, report rate and buttons (page and dunwake-ctl) ----------------------------
    // Five stages (the profile's, grown to five with stages of zeros).
    std::vector<DpiStage> DpiStages();
    int CurrentStage();
    // Stage `stage` takes the DPI index of `dpi` on this mouse's scale; stored, saved, applied.
    // False for a stage outside 0..4.
    bool SetStageDpi(size_t stage, int dpi);
    bool SetStageColour(size_t stage, uint8_t red, uint8_t green, uint8_t blue);
    // Switching a stage off is refused for the current stage and for the last stage still on.
    bool SetStageEnabled(size_t stage, bool enabled);
    // The stage the mouse runs; it must be enabled. Stored, saved, applied.
    bool SelectStage(size_t stage);
    // Whether the settings write of the last edit reached the mouse.
    bool LastApplyWritten() const { return m_lastApplyWritten; }
    // Stage `stage` takes DPI index `index` (both axes; above the highest index the mouse
    // announces it takes that one). Stored, saved, applied. False for a stage outside 0..4.
    bool SetStageIndex(size_t stage, int index);
    // Stage `stage` becomes the current stage, switched on; every stage takes the DPI index of
    // its slider (`sliders`, stage order), which grows the list to one stage per slider.
    // Stored, saved, applied.
    bool SelectStageWithIndices(size_t stage, std::span<const int> sliders);
    uint16_t ReportRate();
    void SetReportRate(uint16_t rate);
    // The pointer settings the profile keeps for the desktop (double-click time, pointer speed
    // and precision, scroll lines and whole-page scrolling). Stored and saved; the mouse does not
    // hold them, so nothing is written to it.
    MousePointerSettings PointerSettings();
    void SetPointerSettings(const MousePointerSettings& pointer);
    // What the info block announced at the last read.
    MouseInfo Info() const { return m_channel.Info(); }
    // The page's own controls.
    CMouseSettingsView& SettingsView() { return m_view; }
    // The button list (11 entries).
    const std::vector<KeyEntry>& Buttons() const { return m_buttons; }
    // How giving a button an assignment ended: the macro image write's result (0 written or
    // nothing to write, -1 failed, k > 0 the macros do not fit) and, when the macros went, the
    // button table write's result code (dw::result; 0 when it was not tried).
    struct ButtonWrite {
        int macros = 0;
        int table = 0;
    };
    // Button `button` takes `assignment`; written to the mouse (macro image first), stored in
    // the profile only when the table was written. {0, -201} for a button outside 0..10.
    ButtonWrite SetButton(size_t button, const Assignment& assignment);

    // ---- the button panel and the macro editor of the page -----------------------------------
    // The buttons are the page's "key_0" .. "key_10"; a click always selects the button for the
    // key assignment panel ("KeySetControlItem", mouse type: the DPI and gun-key functions
    // shown) and shows the page's buttons tab. The macro editor is on "mouse_macro_page" and
    // works on the mouse's own macro files.
    CKeySetControlUI* GetKeySetPanel() const override { return m_keySetPanel; }
    CMacroControlUI* GetMacroEditor() const override { return m_macroEditor; }
    bool IsKeyMode() const override { return true; }
    void SelectKey(int index) override;
    bool StoreEditedKey() override;
    bool ResetEditedKey() override;
    void CancelEditedKey() override;
    // The macros the buttons use, then the button table; the profile keeps the buttons once the
    // mouse has them.
    KeyWriteOutcome WriteKeyAssignments() override;
    std::vector<std::wstring> MacroNames() const override;
    void RefreshKeyLabels() override;
    std::vector<KeyEntry> KeyList() const override { return m_buttons; }
    // The buttons as edited (not yet on the mouse nor in the profile).
    void SetKeyList(const std::vector<KeyEntry>& keys) override;
    MacroFamily GetMacroFamily() const override { return MacroFamily::Mouse; }

    // ---- notifications ---------------------------------------------------------------------
    // The reader decodes each code (OnMouseEvent) and hands it on to `sink` on the UI side.
    bool OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink) override;
    void OnMouseEvent(const MouseEvent& event);
    bool GlowStarted() const;
    KeyPressGlow Glow() const;
    // The page's lighting preview (group wave, running light, key-press glow, base steps).
    CLightPreviewThread& LightThread() { return m_lightThread; }
    // The preview only animates the page's picture: it rests while the page is not seen.
    void SetPreviewShown(bool shown) override { m_lightThread.SetSeen(shown); }

    // ---- state ---------------------------------------------------------------------------------
    CMouseCommandChannel& Channel() { return m_channel; }
    CMouseProfiledata& Profile() { return m_profile; }
    uint8_t ActiveProfile() const { return m_activeProfile.load(); }
    // Where the macro list and events come from. Null restores the built-in source.
    void SetMacroSource(std::shared_ptr<const IMacroSource> source);
    // The effect codes of the mouse's effect entries (empty: entries are their own codes).
    void SetEffectCodes(std::vector<uint8_t> codes) { m_effectCodes = std::move(codes); }
    // The primary screen size sent with every settings write.
    void SetScreenSize(int width, int height);
    void SetMessageLoop(ui::CMessageLoop* loop) { m_messageLoop = loop; }
    std::optional<StatusBlock> LastStatus() const { return m_lastStatus; }

protected:
    bool WriteProfile() override;

private:
    const IMacroSource& Macros() const;
    // Saves the profile and writes the settings block as every caller does.
    void StoreAndApply();
    void PostToOwner(ui::UINT msg, ui::WPARAM wParam);
    // The macros the buttons use, then the button table, for `buttons`.
    ButtonWrite WriteButtons(const std::vector<KeyEntry>& buttons);

    CMouseCommandChannel m_channel;
    CMouseProfiledata m_profile;
    std::vector<KeyEntry> m_buttons;
    CMouseSettingsView m_view{[this](const std::wstring& name) { return FindPageControl(name); }};
    std::vector<uint8_t> m_effectCodes;
    std::shared_ptr<const IMacroSource> m_macroSource;
    // The macro files of the mouse's folder, the source unless another is set.
    CMacroListSource m_familyMacros{[this] { return GetUserFamilyFolder(); }};
    CKeySetControlUI* m_keySetPanel = nullptr;
    CMacroControlUI* m_macroEditor = nullptr;
    std::array<CDeviceKeyButtonUI*, kMouseButtonCount> m_buttonControls{};
    ui::CMessageLoop* m_messageLoop = nullptr;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::optional<StatusBlock> m_lastStatus;
    bool m_lastApplyWritten = false;

    std::atomic<uint8_t> m_activeProfile{0};
    std::atomic<int> m_reportedStage{-1};
    std::atomic<bool> m_throughReceiver{false};
    mutable std::mutex m_glowLock;
    bool m_glowStarted = false;
    CDeviceLightPanel m_lightPanel{PreviewFamily::Mouse};
    // Last member: it stops before anything it reads goes.
    CLightPreviewThread m_lightThread{m_preview, PreviewFamily::Mouse, L"MS灯光线程设定退出"};
};

}  // namespace dw

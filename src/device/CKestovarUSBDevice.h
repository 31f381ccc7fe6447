#pragma once

// The base of every device object. A device object is the device's settings page (a horizontal
// layout built from the family's page layout and shown as one page of the main window's
// "device_switch" tab layout) and owns what the page works with: a command transport and a
// notification transport, the lighting preview (CLightPreview), the page's key-button and light
// controls and the family's file locations, which whoever creates the device passes in.
// One object exists per device family; it outlives plugging and unplugging.
//
// What the shell asks of every device is four small interfaces: its page (IDevicePage), its
// command connection (IDeviceConnection), its lights (IDeviceLighting) and its notification
// interfaces (IDeviceNotifications). The base gives each operation its default behaviour; the
// keyboard, mouse, mousepad and headset classes override what they need.
//
// Threads: the page and its controls are touched on the UI thread only. The preview steps and
// SetLightState also run on the lighting-synchronisation and preview threads; the preview guards
// its own state. Commands are serialised by the command transport's command scope.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/CLightPreview.h"
#include "device/IDeviceConnection.h"
#include "device/IDeviceLighting.h"
#include "device/IDeviceNotifications.h"
#include "device/IDevicePage.h"
#include "device/PreviewFramePacer.h"
#include "model/AudioLightRecord.h"
#include "model/DeviceLightState.h"
#include "model/KeyEntry.h"
#include "model/LightingRecord.h"
#include "profiles/CSaveCoalescer.h"
#include "profiles/ProfileFolders.h"
#include "transport/CDeviceTransport.h"
#include "transport/DeviceInterfaceEntry.h"
#include "ui/core/CHorizontalLayoutUI.h"
#include "ui/core/CNotifyPump.h"

namespace dw::ui {
class CTabLayoutUI;
}

namespace dw {

class CDeviceKeyButtonUI;
class CSelectPanelUI;
class CDeviceOptionUI;
class IAudioLightPanel;
class IDevicePowerControl;

class CDeviceNotificationThread;

class CKestovarUSBDevice : public ui::CHorizontalLayoutUI,
                           public ui::CNotifyPump,
                           public ui::INotifyUI,
                           public IDevicePage,
                           public IDeviceConnection,
                           public IDeviceLighting,
                           public IDeviceNotifications {
public:
    static constexpr const wchar_t* kClassName = L"KestovarUSBDevice";

    // The page's timer that ends a run of profile changes with one write, and its delay.
    static constexpr unsigned kProfileSaveTimer = 2001;
    static constexpr unsigned kProfileSaveDelayMs = 300;

    // Names the page's layout gives its controls.
    static constexpr const wchar_t* kFunctionTabName = L"device_function_switch";
    static constexpr const wchar_t* kKeyFunctionTabName = L"device_key_function_switch";
    static constexpr const wchar_t* kKeyButtonPrefix = L"key_";
    static constexpr const wchar_t* kLightPrefix = L"light_";

    // Both transports use `backend` (null: the process's active HID backend).
    explicit CKestovarUSBDevice(hid::IHidBackend* backend = nullptr);
    ~CKestovarUSBDevice() override;

    // ---- control ----------------------------------------------------------------------------
    std::wstring GetClass() const override;
    // Answers its own class name, then as the horizontal layout it is.
    void* GetInterface(std::wstring_view name) override;

    // The profile-save timer; everything else as the horizontal layout.
    void DoEvent(ui::TEventUI& event) override;

    // Receives the notifications of the whole window; passes on to this object's message map
    // only those sent by a control of this page (the control found by the sender's name inside
    // the page must be the sender itself).
    void Notify(ui::TNotifyUI& msg) override;

    // ---- what the shell asks of every device ----------------------------------------------------
    // The base gives each operation its default behaviour; the family classes override what they
    // need. The comments are on the interfaces.
    // Page (IDevicePage).
    void BindPageControls() override;
    int LoadWorkingProfile() override;
    void RefreshPage() override;
    void RefreshKeyLabels() override;
    void ReloadProfile() override;
    std::vector<int> CollectUsedMacros() override;
    void LoadDeviceConfig() override;
    void SelectFunctionTab(int state) override;
    int GetFunctionTabState() const override;
    void UpdateProfilePaths() override;
    std::wstring GetProfileFilePath() const override;
    void SaveProfile() override;
    void SetDeviceOrdinal(int ordinal) override;
    int GetDeviceOrdinal() const override;
    void SelectKey(int index) override;
    void SelectLight(int index) override;
    // Connection (IDeviceConnection).
    void CommandConnectionClosed() override {}
    void RefreshFromDevice() override;
    void ReloadSettings() override;
    void ReadPowerStatus() override;
    bool IsLinkUp() override;
    int WriteButtonTable(int profile, const std::vector<KeyEntry>& keys) override;
    int WriteAssignments(int profile) override;
    int WriteAssignmentsLayer2(int profile) override;
    int WriteButtonTableLayer2(int profile, const std::vector<KeyEntry>& keys) override;
    int WriteMacros(const std::vector<int>& macros) override;
    int ApplySettings(int profile, uint8_t firstByte, int flag, int screenWidth,
                      int screenHeight) override;
    // Profile 0, no first byte, no host flag, no screen size.
    int ApplyEditedSettings() override;
    // Lighting (IDeviceLighting).
    int ApplyLightingEffect() override;
    void PreviewStepBreath() override;
    void PreviewStepFourColour() override;
    void PreviewStepStatic() override;
    void PreviewStepCycle() override;
    void PreviewStepBlinkCycle() override;
    void PreviewStepBlinkFourColour() override;
    void PreviewStepOff() override;
    void PaintPreview() override;
    // Whether the page is on screen (its window shown, its entry selected), told on every paint
    // tick. A family whose preview animates only for the screen rests it while the page is not
    // seen; the base has nothing to rest.
    virtual void SetPreviewShown(bool /*shown*/) {}
    void SetLightState(int index, uint32_t colour, uint8_t flag) override;
    LightState GetLightState(int index) const override;
    void SetKeyIndexMap(const std::map<int, int>& map) override;
    void FadeKeyLevel(int keyIndex, int mode) override;
    void RaiseMarkedLevels() override;
    void RotateColumns(int direction) override;
    void ClearEffectBuffers() override;
    void SetLightingRecord(const LightingRecord& record) override;
    void SetAudioLightRecord(const AudioLightRecord& record) override;
    AudioLightRecord GetAudioLightRecord(bool takeColour) override;
    void FeedAudioSpectrum(std::span<const int32_t> samples) override;
    void FeedExternalColour(std::span<const int32_t> values) override;
    LightingRecord GetLightingRecord() const override;
    int SetLightingEnabled(int enabled) override;

    // ---- notifications ------------------------------------------------------------------------
    // The base reads one notification interface at a time and hands every code to the sink; a
    // family class that decodes its notifications itself overrides these.
    bool OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink) override;
    void CloseNotifications(const DeviceInterfaceEntry& slot,
                            const DeviceInterfaceEntry* other) override;
    void StopNotifications() override;
    size_t RunningNotificationReaders() const override;

    // Writes a pending profile change now (before the profile is switched, at exit). False when
    // the write failed.
    bool FlushProfileSave() { return m_profileSave.Flush(); }
    const CSaveCoalescer& ProfileSaves() const { return m_profileSave; }

    // ---- page -------------------------------------------------------------------------------
    void SetPageLayoutPath(const std::wstring& path) { m_pageLayoutPath = path; }
    const std::wstring& GetPageLayoutPath() const { return m_pageLayoutPath; }
    void SetOwnerWindow(ui::HWND window) { m_ownerWindow = window; }
    ui::HWND GetOwnerWindow() const { return m_ownerWindow; }
    // Resizes the key-button vector when the count changes (new entries empty).
    void SetKeyButtonCount(size_t count);
    size_t GetKeyButtonCount() const { return m_keyButtons.size(); }
    // Resizes the light controls, states and extras when the count changes, then zeroes every
    // light state and extra whether or not it changed.
    void SetLightCount(size_t count);
    size_t GetLightCount() const;
    CSelectPanelUI* GetSelectPanel() const { return m_selectPanel; }
    // The bound controls; null where the page has none.
    CDeviceKeyButtonUI* GetKeyButton(size_t index) const;
    CDeviceKeyButtonUI* GetLightControl(size_t index) const;
    void SetListEntry(CDeviceOptionUI* entry) { m_listEntry = entry; }
    CDeviceOptionUI* GetListEntry() const { return m_listEntry; }
    // Setting the control pushes the power page flag to it.
    void SetPowerControl(IDevicePowerControl* control);
    IDevicePowerControl* GetPowerControl() const { return m_powerControl; }
    void SetAudioLightPanel(IAudioLightPanel* panel) { m_audioPanel = panel; }

    // ---- identity ---------------------------------------------------------------------------
    void SetFamilyRow(int row) { m_familyRow = row; }
    int GetFamilyRow() const { return m_familyRow; }
    void SetKindAndRole(int kind, int role);
    int GetKind() const { return m_kind; }
    int GetRole() const { return m_role; }
    // Also sets kind and role from the entry.
    void SetInterfaceEntry(const DeviceInterfaceEntry& entry);
    DeviceInterfaceEntry GetInterfaceEntry() const { return m_interfaceEntry; }
    void SetFamilyName(const std::wstring& name) { m_familyName = name; }
    const std::wstring& GetFamilyName() const { return m_familyName; }
    void SetLightingFileStem(const std::wstring& stem) { m_lightingFileStem = stem; }
    const std::wstring& GetLightingFileStem() const { return m_lightingFileStem; }
    void SetCurrentProfileName(const std::wstring& name) { m_currentProfileName = name; }
    const std::wstring& GetCurrentProfileName() const { return m_currentProfileName; }
    // Also pushed to the power control when there is one.
    void SetPowerPageFlag(int flag);
    int GetPowerPageFlag() const { return m_powerPageFlag.load(); }
    // A non-zero hold is taken only while the power page flag is set (false otherwise);
    // clearing is always allowed, so the hold can never be left stuck on.
    bool SetLinkStatusHold(int hold);
    int GetLinkStatusHold() const { return m_linkStatusHold.load(); }

    // ---- lighting ---------------------------------------------------------------------------
    int GetLightingEnabled() const { return m_lightingEnabled.load(); }
    void SetPreviewPainting(int painting) { m_previewPainting.store(painting); }
    int GetPreviewPainting() const { return m_previewPainting.load(); }
    void SetSynchronisedLighting(int on) { m_synchronisedLighting.store(on); }
    int GetSynchronisedLighting() const { return m_synchronisedLighting.load(); }
    // The light states, the previews' counters and clock, and the effect buffers.
    CLightPreview& LightPreview() { return m_preview; }
    const CLightPreview& LightPreview() const { return m_preview; }

    int GetSelectedKey() const { return m_selectedKey; }
    int GetSelectedLight() const { return m_selectedLight; }
    const std::map<int, int>& GetKeyIndexMap() const { return m_keyIndexMap; }

    // ---- files of the family -------------------------------------------------------------------
    // The per-user folder of the family (data root + family name + '/'), created when missing.
    std::wstring GetUserFamilyFolder() const;
    // The resource folder's "DefaultData" folder.
    std::wstring GetDefaultDataFolder() const;
    // The factory profile of the family: DefaultData + family name + ".Json".
    std::wstring GetDefaultProfileFile() const;
    // Whoever creates the device passes the folders in; until then the three above are empty
    // and nothing is read or written.
    void SetProfileFolders(const CProfileFolders& folders) { m_folders = folders; }

    // ---- transports -------------------------------------------------------------------------
    CDeviceTransport& CommandTransport() { return m_commandTransport; }
    CDeviceTransport& NotificationTransport() { return m_notificationTransport; }

protected:
    // Writes the working profile to its file; the base has none. False when the write failed.
    virtual bool WriteProfile();
    // The control of this page named `name` (this page included), or null.
    ui::CControlUI* FindPageControl(const std::wstring& name) const;
    CDeviceTransport m_commandTransport;
    CDeviceTransport m_notificationTransport;

    // Page.
    std::wstring m_pageLayoutPath;
    ui::HWND m_ownerWindow = nullptr;
    CSelectPanelUI* m_selectPanel = nullptr;
    CDeviceOptionUI* m_listEntry = nullptr;
    IDevicePowerControl* m_powerControl = nullptr;
    IAudioLightPanel* m_audioPanel = nullptr;
    ui::CTabLayoutUI* m_functionTab = nullptr;
    ui::CTabLayoutUI* m_keyFunctionTab = nullptr;
    int m_functionTabState = 1;

    // Identity.
    DeviceInterfaceEntry m_interfaceEntry;
    int m_kind = 0;
    int m_role = 0;
    int m_familyRow = -1;
    int m_deviceOrdinal = 0;
    std::wstring m_familyName;
    std::wstring m_lightingFileStem;
    std::wstring m_currentProfileName;
    std::atomic<int> m_powerPageFlag{0};
    std::atomic<int> m_linkStatusHold{0};

    // Controls (UI thread).
    std::vector<CDeviceKeyButtonUI*> m_keyButtons;
    std::vector<CDeviceKeyButtonUI*> m_lightControls;

    CLightPreview m_preview;
    PreviewFramePacer m_previewPacer;

    std::atomic<int> m_synchronisedLighting{0};
    std::atomic<int> m_lightingEnabled{1};
    std::atomic<int> m_previewPainting{1};
    AudioLightRecord m_audioLightRecord;

    // Selection and maps.
    int m_selectedKey = -1;
    int m_selectedLight = -1;
    std::map<int, int> m_keyIndexMap;

    std::optional<CProfileFolders> m_folders;
    CSaveCoalescer m_profileSave;

private:
    // The base's reader, the path it was started on and where its codes go (UI thread; the
    // sink is replaced only while the reader is stopped).
    std::unique_ptr<CDeviceNotificationThread> m_notificationReader;
    std::wstring m_notificationPath;
    Sink m_notificationSink;
};

}  // namespace dw

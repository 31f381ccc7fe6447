#pragma once

// The keyboard's device object: its page, its command channel over the command transport, its
// two notification readers (cable and receiver) and its profile. It overrides the device
// base's operations for the keyboard: the full read when the keyboard connects, reading and
// writing the settings block, the two key-map writes, the macro image, the status block and
// the link query, the profile's lighting and system settings, and the keyboard's notification
// codes.
//
// Threads: the operations run on the UI thread (the page, the device list's timers), except
// that the notification readers call OnKeyboardEvent on their own threads. That handler only
// touches the command channel's cache (which has its own lock) and atomics, and hands every
// other piece of work to the callbacks, which the device list points at the UI thread (timer
// 1002 for a re-synchronisation). Commands are serialised by the command transport's command
// lock inside the channel.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "device/CKestovarUSBDevice.h"
#include "device/IKeyAssignmentPage.h"
#include "device/PreviewFramePacer.h"
#include "device/keyboard/CAudioLightPanel.h"
#include "device/keyboard/CKeyboardLighting.h"
#include "device/keyboard/CMacroListSource.h"
#include "keyboard/CKeyboardCommandChannel.h"
#include "keyboard/EffectList.h"
#include "keyboard/KeyboardNotification.h"
#include "keyboard/LogicalKeys.h"
#include "keyboard/MacroImage.h"
#include "model/KeyEntry.h"
#include "model/KeyboardSystemSettings.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/LightSequenceFiles.h"
#include "transport/CDeviceNotificationThread.h"
#include "ui/core/UIDefs.h"

namespace dw::ui {
class CMessageLoop;
}

namespace dw {

class CKeySetControlUI;
class CMacroControlUI;
class CLightControlUI;

namespace kbdevice {
// Messages to the main window. wParam of the status report is status byte 4 (the mode byte);
// wParam of the link state is device info byte 7 (0x40: the keyboard is linked).
inline constexpr ui::UINT kMsgStatusReport = 0x0D01;
inline constexpr ui::UINT kMsgLinkState = 0x0D02;
inline constexpr uint8_t kLinkedState = 0x40;
// A re-synchronisation runs this long after the keyboard asked for it.
inline constexpr std::chrono::milliseconds kResyncDelay{50};
// Function tab states (SelectFunctionTab): the key panel edits lighting, or key assignments.
inline constexpr int kLightingModeState = 1;
inline constexpr int kKeyModeState = 2;
}  // namespace kbdevice

class CKestovarKeyboardDevice : public CKestovarUSBDevice, public IKeyAssignmentPage {
public:
    static constexpr const wchar_t* kClassName = L"KestovarKeyboardDevice";
    static constexpr const wchar_t* kFamilyName = L"keyboard";
    static constexpr const wchar_t* kLightingFileStem = L"zoram_light";

    // What the keyboard's notifications ask of the rest of the program. Each runs on a reader
    // thread and must not block; an unset callback drops the request.
    struct Callbacks {
        // 0x0401 / 0x0402: call RunResync on the UI thread after `delay` (timer 1002).
        std::function<void(std::chrono::milliseconds delay)> scheduleResync;
        // 0x05kk / 0x06kk: key k (the keyboard's own key number, its slot) went down / up.
        std::function<void(uint8_t key, bool pressed)> keyEvent;
        // 0x10xy / 0x11xy: the keyboard switched to on-board profile `profile`; the page is to
        // be refreshed on the UI thread (RefreshPage).
        std::function<void(uint8_t profile)> activeProfileChanged;
    };

    // Both transports use `backend` (null: the process's active HID backend). `sleep` is the
    // command channel's sleeper (empty: the real clock).
    explicit CKestovarKeyboardDevice(hid::IHidBackend* backend = nullptr,
                                     CKeyboardCommandChannel::Sleeper sleep = {});
    ~CKestovarKeyboardDevice() override;

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    // ---- overrides of the device base --------------------------------------------------------
    // The full read: the command part (info, key map, slot bytes), the profile file loaded and
    // applied, the settings read, the page refreshed, the link state sent to the owner window.
    void RefreshFromDevice() override;
    // Reads the settings block into the lighting record and the system settings, stores both in
    // the profile and saves it; a changed effect (or the custom-light effect) is re-armed. A
    // read that fails changes nothing.
    void ReloadSettings() override;
    // Reads the status block (unless the link-status hold is set or the keyboard is not linked),
    // hands it to the power control and posts it to the owner window.
    void ReadPowerStatus() override;
    bool IsLinkUp() override;
    // Loads the current profile's file (filled from the factory profile when missing) and takes
    // its key lists (both layers), lighting record, system settings and audio lighting record. 1 when the
    // profile had settings, 0 otherwise.
    int LoadWorkingProfile() override;
    void RefreshPage() override;
    void RefreshKeyLabels() override;
    // The base's tab switch; the key buttons then show the marks of the new state (the key being
    // edited in key mode, none while lighting).
    void SelectFunctionTab(int state) override;
    void ReloadProfile() override;
    std::vector<int> CollectUsedMacros() override;
    int WriteButtonTable(int profile, const std::vector<KeyEntry>& keys) override;
    int WriteAssignments(int profile) override;
    int WriteAssignmentsLayer2(int profile) override;
    int WriteButtonTableLayer2(int profile, const std::vector<KeyEntry>& keys) override;
    int WriteMacros(const std::vector<int>& macros) override;
    // Writes the settings block from the lighting record and the system settings; `firstByte`
    // goes into block byte 0. The remaining arguments serve other device classes.
    int ApplySettings(int profile, uint8_t firstByte, int flag, int screenWidth,
                      int screenHeight) override;
    void UpdateProfilePaths() override;
    std::wstring GetProfileFilePath() const override;
    // Also stores the record in the profile (in memory; SaveProfile writes it).
    void SetLightingRecord(const LightingRecord& record) override;
    // Switching the host's lighting on for a keyboard on its cable sends the host lighting
    // command; its result code is returned (0 when nothing is sent).
    int SetLightingEnabled(int enabled) override;
    void SetAudioLightRecord(const AudioLightRecord& record) override;
    AudioLightRecord GetAudioLightRecord(bool takeColour) override;
    // Binds the key panel and the key assignment panel ("KeySetControlItem") of the page.
    void BindPageControls() override;
    // Makes `index` the selected key; its entry is loaded into the key assignment panel and the
    // key marks are updated. -1 selects none; a number outside the key list is ignored.
    void SelectKey(int index) override;
    void SelectLight(int index) override;
    // Takes the profile's lighting into the lighting engine (record, audio record, custom
    // colours, active sequence); 1.
    int ApplyLightingEffect() override;
    // Audio band levels and the external colour of the host-rendered effects (29 and 30).
    void FeedAudioSpectrum(std::span<const int32_t> samples) override;
    void FeedExternalColour(std::span<const int32_t> values) override;
    // The device list entry's timer tick: for effects 29 and 30 one light frame goes to the
    // keyboard; while the page is shown the key panel's light buttons show the per-key state.
    void PaintPreview() override;

    // Reads the lighting configuration ("zoram_light.config"): the user's saved sequences.
    void LoadDeviceConfig() override;
    const std::vector<SavedLightSequence>& SavedSequences() const { return m_savedSequences; }

    // ---- lighting ----------------------------------------------------------------------------
    CKeyboardLighting& Lighting() { return m_lighting; }
    // Ends the lighting thread (the keyboard went away); the next full read starts it again.
    void StopLighting() { m_lighting.Engine().Stop(); }
    // The lighting thread ends with the connection; the next full read starts it again.
    void CommandConnectionClosed() override { StopLighting(); }
    // Whether the page is on screen (its window shown, its entry selected). While it is not and
    // no frames are streamed, the lighting thread sleeps.
    void SetPreviewShown(bool shown) override;
    bool PreviewShown() const { return m_previewShown.load(); }
    // Whether the selected effect is rendered here and streamed as light frames (29, 30).
    bool StreamsLightFrames() const;
    // Told the new effect index whenever the selected effect changes, on the thread that changed
    // it (the light-frame timer and the audio capture program follow the effect).
    void SetEffectObserver(std::function<void(size_t effect)> observer);
    // What the lighting control does with a new record: stores it (object, engine, profile),
    // saves the profile and writes the settings block (bytes 1..8 from the record; 29 and 30
    // as 0xFE). Choosing the custom-light effect then reads the group's colours from the
    // keyboard and writes the bitmap. The settings write's result.
    int ChangeLighting(const LightingRecord& record);
    // Custom-light group `group` becomes the one in use (record and profile; settings byte 25
    // travels with the next settings write). Result of the bitmap write, 0 when none was due.
    int SetCustomGroup(uint8_t group);
    // Every grid key lit in the record's colour, or every key dark; the bitmap is written.
    int SetAllKeysLit(bool lit);
    // Lights one key in the custom-light effect (a click on its button).
    int LightKey(size_t logicalKey);

    // The page's lighting panel ("LightControlItem"); null without a page. RefreshPage shows the
    // lighting record and the system settings on it.
    CLightControlUI* GetLightPanel() const { return m_lightPanel; }
    // The panel shows the lighting record and the system settings.
    void ShowLightingOnPage();

    // ---- key assignment ------------------------------------------------------------------------
    CKeySetControlUI* GetKeySetPanel() const override { return m_keySetPanel; }
    // The macro editor of the page; null before the page is built.
    CMacroControlUI* GetMacroEditor() const override { return m_macroEditor; }
    bool IsKeyMode() const override;
    // The key assignment panel's entry goes into the key list for the selected key (not yet
    // into the profile: WriteKeyAssignments does that once the keyboard has it). False when
    // no key is selected or there is no panel.
    bool StoreEditedKey() override;
    // The selected key's default assignment, stored as StoreEditedKey does.
    bool ResetEditedKey() override;
    // The panel shows the selected key's stored entry again.
    void CancelEditedKey() override;
    // Gives `key` the assignment in the key list (not yet the profile). False out of range.
    bool SetKeyAssignment(size_t key, const Assignment& assignment);
    // Writes the edited key list: the macro image, then the layer-1 key map; only once the
    // keyboard holds the map is the key list stored in the profile and the profile written.
    KeyWriteOutcome WriteKeyAssignments() override;
    // Names of the macros of the macro list (for labels and the panel's macro list).
    std::vector<std::wstring> MacroNames() const override;

    // ---- custom lighting ---------------------------------------------------------------------
    // LightKey for every key button the rubber band selected, with one bitmap write; the number
    // of keys lit (0 outside the custom-light effect).
    size_t LightSelectedKeys();

    // ---- the full read, with its result ------------------------------------------------------
    // RefreshFromDevice, returning the command part's result code (dw::result).
    int ReadEverything();
    // ReloadSettings, returning the settings read's result code.
    int ReadSettingsResult();

    // ---- notifications -----------------------------------------------------------------------
    // Opens the keyboard's notification interface at `path` on the cable's (receiver false) or
    // the receiver's connection and starts its reader; a reader already running on that
    // connection is stopped first. False when the path cannot be opened.
    bool OpenNotificationPath(std::wstring_view path, bool receiver);
    // Stops both readers and closes their connections (the keyboard went away).
    void CloseNotificationPaths();
    bool NotificationReaderRunning(bool receiver) const;
    // The device list's view of the same: the keyboard decodes its notifications itself (the
    // sink is not used), and when one of its interfaces goes it reads the other one if that is
    // still there.
    bool OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink) override;
    void CloseNotifications(const DeviceInterfaceEntry& slot,
                            const DeviceInterfaceEntry* other) override;
    void StopNotifications() override;
    size_t RunningNotificationReaders() const override;
    void SetCallbacks(Callbacks callbacks);
    // What a notification does; the readers call it, tests may too.
    void OnKeyboardEvent(const KeyboardEvent& event);
    // The re-synchronisation a notification scheduled (timer 1002, UI thread): after 0x0402 the
    // profile is first reloaded from disk, then the settings are read and the page refreshed.
    void RunResync();
    bool ResyncPending() const { return m_resyncPending.load(); }
    uint64_t HeartbeatCount() const { return m_heartbeats.load(); }

    // ---- state -------------------------------------------------------------------------------
    CKeyboardCommandChannel& Channel() { return m_channel; }
    CKeyboardProfiledata& Profile() { return m_profile; }
    // The layer-1 key list (one entry per logical key); setting it also stores it in the profile.
    const std::vector<KeyEntry>& GetKeyList() const { return m_keyList; }
    void SetKeyList(const std::vector<KeyEntry>& keys) override;
    std::vector<KeyEntry> KeyList() const override { return m_keyList; }
    MacroFamily GetMacroFamily() const override { return MacroFamily::Keyboard; }
    // The layer-2 key list; setting it also stores it in the profile.
    const std::vector<KeyEntry>& GetSecondKeyList() const { return m_secondKeyList; }
    void SetSecondKeyList(const std::vector<KeyEntry>& keys);
    KeyboardSystemStages GetSystemStages() const { return m_systemStages; }
    // Also stores the record in the profile (in memory).
    void SetSystemStages(const KeyboardSystemStages& stages);
    // The effect list of the keyboard model; loaded from the resource folder's DefaultData at
    // construction, replaceable by tests.
    const EffectList& Effects() const { return m_effects; }
    void SetEffectList(EffectList effects) { m_effects = std::move(effects); }
    // The lighting areas' name keys ("AreaLightName"), loaded with the effect list.
    const std::vector<std::string>& AreaNames() const { return m_areaNames; }
    void ReloadEffectList();
    // Where the macro list and events come from. Null restores the built-in source.
    void SetMacroSource(std::shared_ptr<const IMacroSource> source);
    // The loop through which messages reach the owner window; null uses the calling thread's.
    void SetMessageLoop(ui::CMessageLoop* loop) { m_messageLoop = loop; }
    // The last status block read and its result code (0 before the first read).
    std::optional<StatusBlock> LastStatus() const { return m_lastStatus; }
    int LastStatusResult() const { return m_lastStatusResult; }
    uint64_t PageRefreshCount() const { return m_pageRefreshes.load(); }

protected:
    // Writes the working profile to its file; the factory profile is never written over.
    bool WriteProfile() override;
    // The effect the settings selected changed, or it is the custom-light effect: re-arms the
    // keyboard's lighting for it. For the custom-light effect the group's colours are read from
    // the keyboard into the profile and the bitmap of lit keys is written.
    virtual void OnEffectChanged(size_t effectIndex);

private:
    // Posts `msg` to the owner window when there is one and a loop to post through.
    void PostToOwner(ui::UINT msg, ui::WPARAM wParam);
    // The engine renders while anything shows its output.
    void UpdateEngineDisplayed();
    // Tints the light buttons of the key panel from the per-key state.
    void PaintKeyPreview(const LightingRecord& record);
    // The slots learned of the keyboard live in the family folder ("keyslots.json"), shared by
    // every profile; empty path when there is no folder.
    std::wstring GetLearnedSlotsPath() const;
    void LoadLearnedSlots();
    void SaveLearnedSlots();
    const IMacroSource& Macros() const;
    void FillKeySetPanelLists();
    // Finds the page's macro editor and hands it the family's macro folder, the key translation
    // and the event names of the keyboard.
    void BindMacroEditor();
    void BindLightPanel();
    // Lights `index` in the group (no write); false when the key has no light.

    CKeyboardProfiledata m_profile{KeyboardDefaultAssignments()};
    CKeyboardCommandChannel m_channel;
    CKeyboardLighting m_lighting{m_profile, m_channel, [this] { SaveProfile(); }};
    std::atomic<bool> m_previewShown{true};
    PreviewFramePacer m_previewPacer;
    std::function<void(size_t effect)> m_effectObserver;
    // The effect the observer was last told of; none told yet.
    size_t m_observedEffect = static_cast<size_t>(-1);
    std::vector<SavedLightSequence> m_savedSequences;
    // One reader per connection of the notification transport: the cable's and the receiver's.
    CDeviceNotificationThread m_wiredReader;
    CDeviceNotificationThread m_receiverReader;
    Callbacks m_callbacks;
    std::mutex m_callbackLock;

    EffectList m_effects;
    std::vector<std::string> m_areaNames;
    std::shared_ptr<const IMacroSource> m_macroSource;
    // Without a source of its own the device writes the macros of its family folder.
    CMacroListSource m_familyMacros{
        std::function<std::wstring()>([this] { return GetUserFamilyFolder(); })};
    std::vector<KeyEntry> m_keyList;
    std::vector<KeyEntry> m_secondKeyList;
    CKeySetControlUI* m_keySetPanel = nullptr;
    CMacroControlUI* m_macroEditor = nullptr;
    CLightControlUI* m_lightPanel = nullptr;
    CAudioLightPanel m_audioPanel;
    // Keys edited since the key list was last written to the keyboard. A full read (the keyboard
    // connecting) loads the profile's key list and puts them back on top, so that an edit is not
    // lost to a read that happens to come while the user edits; a profile reload drops them.
    std::map<size_t, Assignment> m_pendingKeys;
    KeyboardSystemStages m_systemStages;
    bool m_lastLinkUp = true;
    std::optional<StatusBlock> m_lastStatus;
    int m_lastStatusResult = 0;
    ui::CMessageLoop* m_messageLoop = nullptr;

    std::atomic<bool> m_resyncPending{false};
    std::atomic<bool> m_profileReloadPending{false};
    std::atomic<uint64_t> m_heartbeats{0};
    std::atomic<uint64_t> m_pageRefreshes{0};
};

}  // namespace dw

/*
 * Joins the keyboard's command channel, its working profile, its lighting engine and its page into
 * one device object. A full read loads the learned key slots, reads the keyboard, loads the
 * profile, rebuilds the slot maps from the profile's key list, lays unwritten key edits back on
 * top, and then decodes the settings block into the object, the engine and the profile. Key edits
 * live both in m_keyList and in m_pendingKeys until a successful key map write clears the pending
 * ones. Notification events from the wired and receiver readers are decoded into OnKeyboardEvent,
 * which sets the resync flags that RunResync consumes. Page panels are bound by BindPageControls,
 * and every page method checks its panel pointer, except FillKeySetPanelLists.
 */
#include "device/keyboard/CKestovarKeyboardDevice.h"

#include <limits>

#include "device/IDevicePowerControl.h"
#include "device/keyboard/CKeyboardKeySetCodec.h"
#include "device/keyboard/CMacroListSource.h"
#include "device/keyboard/KeyButtonStates.h"
#include "device/keyboard/KeyPagePanels.h"
#include "keyboard/KeySetFormCodec.h"
#include "keyboard/KeyboardLightImages.h"
#include "keyboard/LightingGeometry.h"
#include "keyboard/LightingTables.h"
#include "keyboard/LogicalKeys.h"
#include "keyboard/MacroEventNames.h"
#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "profiles/KeyboardGroups.h"
#include "profiles/ProfileFolders.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CResourceManager.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/CLightControlUI.h"
#include "widgets/CMacroControlUI.h"

namespace dw {
namespace {

// Joined to the user family folder and the lighting file stem to form the light config path in
// UpdateProfilePaths.
constexpr std::wstring_view kLightConfigExtension = L".config";
// The slots learned of the family's keyboard, in its family folder.
constexpr std::wstring_view kLearnedSlotsFile = L"keyslots.json";

// The key list of a profile that has none: every key does what it does out of the box.
std::vector<KeyEntry> DefaultKeyList()
{
    std::vector<KeyEntry> keys;
    // Sized to the full logical key count. LoadWorkingProfile takes a stored list only at exactly
    // this length.
    keys.reserve(logicalkey::kCount);
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        const Assignment code = DefaultAssignmentOf(key);
        // The same assignment goes into both assignment fields of the entry, one entry per logical
        // key, in key order.
        keys.push_back(MakeKeyEntry(static_cast<uint16_t>(key), code, code));
    }
    return keys;
}

// The audio lighting record in the profile's form and in the three words the device objects
// pass around.
AudioLightRecord PackAudioLight(const AudioLightInfo& info)
{
    // The first word packs the audio mode with the background colour, the second the foreground
    // colour with the seven-colour flags. The colour type flags pass as the third word unchanged.
    return AudioLightRecord{
        AudioLightRecord::Pack(info.AudioMode, info.BkColorR, info.BkColorG, info.BkColorB),
        AudioLightRecord::Pack(info.FgColorR, info.FgColorG, info.FgColorB, info.SevenColorFlags),
        info.ColorTypeFlags,
    };
}

AudioLightInfo UnpackAudioLight(const AudioLightRecord& record)
{
    AudioLightInfo info;
    info.AudioMode = record.AudioMode();
    info.BkColorR = record.BackgroundRed();
    info.BkColorG = record.BackgroundGreen();
    info.BkColorB = record.BackgroundBlue();
    info.FgColorR = record.ForegroundRed();
    info.FgColorG = record.ForegroundGreen();
    info.FgColorB = record.ForegroundBlue();
    info.SevenColorFlags = record.SevenColourFlags();
    // The colour type word is narrowed to one byte, so any bits above the low eight are lost on
    // the way back into the profile.
    info.ColorTypeFlags = static_cast<uint8_t>(record.colourTypeFlags);
    return info;
}

// The device operations take profiles as int; the keyboard addresses them in one byte.
std::optional<uint8_t> ProfileByte(int profile)
{
    // Any value outside 0..255 gives no byte, and the callers then return kBadArgument without
    // sending. For example, 255 passes as 0xFF and 256 fails.
    if (profile < 0 || profile > std::numeric_limits<uint8_t>::max())
        return std::nullopt;
    return static_cast<uint8_t>(profile);
}

}  // namespace

CKestovarKeyboardDevice::CKestovarKeyboardDevice(hid::IHidBackend* backend,
                                                 CKeyboardCommandChannel::Sleeper sleep)
    : CKestovarUSBDevice(backend),
      m_channel(m_commandTransport, std::move(sleep)),
      m_wiredReader(m_notificationTransport, CDeviceNotificationThread::kShortStopWait,
                    [this](uint16_t code, std::span<const uint8_t>) {
                        // Both readers decode only the code and drop the payload, so wired and
                        // receiver events take the same path.
                        OnKeyboardEvent(DecodeKeyboardNotification(code));
                    }),
      m_receiverReader(m_notificationTransport, CDeviceNotificationThread::kShortStopWait,
                       [this](uint16_t code, std::span<const uint8_t>) {
                           OnKeyboardEvent(DecodeKeyboardNotification(code));
                       }),
      m_keyList(DefaultKeyList()),
      m_secondKeyList(DefaultKeyList())
{
    SetFamilyName(kFamilyName);
    SetLightingFileStem(kLightingFileStem);
    // The effect list read here may find no folder to read from. BindPageControls reads it again
    // once the folders are known.
    ReloadEffectList();
}

CKestovarKeyboardDevice::~CKestovarKeyboardDevice()
{
    // The readers call back into this object; they end before any member goes.
    CloseNotificationPaths();
    // The engine stops after the readers that feed it key events, and before the profile flush.
    m_lighting.Engine().Stop();
    // The last change reaches the file even when the object goes before anyone flushed it.
    FlushProfileSave();
    // The base's pointer to m_audioPanel is cleared, because that panel goes with this object.
    SetAudioLightPanel(nullptr);
}

std::wstring CKestovarKeyboardDevice::GetClass() const
{
    return kClassName;
}

void* CKestovarKeyboardDevice::GetInterface(std::wstring_view name)
{
    // The class name gives the object itself and the key assignment page name its
    // IKeyAssignmentPage view. Any other name is left to the base.
    if (name == kClassName)
        return this;
    if (name == kKeyAssignmentPageInterface)
        return static_cast<IKeyAssignmentPage*>(this);
    return CKestovarUSBDevice::GetInterface(name);
}

// ---- reads ------------------------------------------------------------------------------------

void CKestovarKeyboardDevice::RefreshFromDevice()
{
    ReadEverything();
}

int CKestovarKeyboardDevice::ReadEverything()
{
    // What was learned of this keyboard's slots before comes first, so that the full read only
    // learns the keys never seen.
    LoadLearnedSlots();
    // Kept to tell whether the full read learned new slots, so that the slots file is written only
    // when they changed.
    const LearnedKeySlots before = m_channel.LearnedSlots();
    // This code is what the method returns. The steps below run whether the read succeeded or not.
    const int code = m_channel.FullRead();
    // Loading the profile replaces m_keyList with the stored list, which is why the pending edits
    // are laid back on afterwards.
    LoadWorkingProfile();
    // Keys never learned are found by what the program wrote last: the profile's key list.
    m_channel.RebuildSlotMaps(m_keyList, Macros().MacroCount().value_or(0));
    // Edits not written yet go back on top of the profile's keys, after the slots were found
    // by what the keyboard was last given.
    for (const auto& [key, assignment] : m_pendingKeys)
        if (key < m_keyList.size())
            m_keyList[key].current = assignment;
    if (m_channel.LearnedSlots() != before)
        SaveLearnedSlots();
    ReadSettingsResult();
    RefreshPage();
    // The engine starts only after the settings were decoded and the page shows them.
    m_lighting.Engine().Start();
    // The link state byte of the cached info block is the word parameter of the message.
    PostToOwner(kbdevice::kMsgLinkState, m_channel.Cache().info[kbinfo::kLinkState]);
    return code;
}

void CKestovarKeyboardDevice::ReloadSettings()
{
    ReadSettingsResult();
}

int CKestovarKeyboardDevice::ReadSettingsResult()
{
    // The record before the read is the decoder's base and tells, after decoding, whether the
    // effect changed.
    const LightingRecord before = GetLightingRecord();
    // Only a block the keyboard just sent is taken. After a failed read (or with the keyboard
    // closed) the cached block may be older than what the user set since, so nothing changes:
    // neither the object, nor the profile, nor its file.
    const int code = m_channel.ReadSettings();
    if (code != result::kSuccess)
        return code;

    // Decoding also needs the current system stages and the effect list, whose entry numbers the
    // block refers to.
    const DecodedSettings decoded =
        DecodeSettingsBlock(m_channel.Cache().settings, before, m_systemStages, m_effects);
    // The base setter is used directly so that the engine can be told here whether the new effect
    // is custom light. The override's TakeRecord call takes the record alone.
    CKestovarUSBDevice::SetLightingRecord(decoded.record);
    m_lighting.TakeRecord(decoded.record, decoded.record.SelectItem == effect::kCustomLight);
    UpdateEngineDisplayed();
    m_profile.SetLightingRecord(decoded.record);
    m_systemStages = decoded.stages;
    m_profile.SetSystemStages(decoded.stages);
    SaveProfile();

    // Custom light triggers OnEffectChanged even when unchanged, so its group colours are read
    // again after every successful settings read. Effect 3 to 3 does nothing unless 3 is the
    // custom-light effect.
    if (decoded.record.SelectItem != before.SelectItem ||
        decoded.record.SelectItem == effect::kCustomLight)
        OnEffectChanged(decoded.record.SelectItem);
    return code;
}

void CKestovarKeyboardDevice::OnEffectChanged(size_t effectIndex)
{
    // The engine re-armed when it took the record; the custom-light effect also takes the
    // group's colours from the keyboard.
    if (effectIndex == effect::kCustomLight)
        m_lighting.ReadCustomGroup(GetLightingRecord());
}

void CKestovarKeyboardDevice::ReadPowerStatus()
{
    // The hold keeps the receiver's link query (and so the status read) quiet while set.
    if (GetLinkStatusHold() != 0)
        return;
    StatusBlock block{};
    // The result code is kept even on failure, while m_lastStatus keeps the last block that was
    // read successfully.
    m_lastStatusResult = m_channel.ReadStatus(block);
    if (m_lastStatusResult != result::kSuccess)
        return;
    m_lastStatus = block;
    if (m_powerControl != nullptr)
        m_powerControl->ShowPowerStatus(block);
    // The mode byte of the status block is the word parameter. It is posted only after a
    // successful read.
    PostToOwner(kbdevice::kMsgStatusReport, block[kbstatus::kMode]);
}

bool CKestovarKeyboardDevice::IsLinkUp()
{
    // While the hold is set the channel is not asked, and the last answer stands.
    if (GetLinkStatusHold() == 0)
        m_lastLinkUp = m_channel.IsLinked();
    return m_lastLinkUp;
}

// ---- writes -----------------------------------------------------------------------------------

int CKestovarKeyboardDevice::ApplySettings(int profile, uint8_t firstByte, int, int, int)
{
    // The last three arguments are ignored. Only the profile byte and the first byte reach the
    // channel, together with the current lighting, stages and effects.
    const std::optional<uint8_t> target = ProfileByte(profile);
    if (!target)
        return result::kBadArgument;
    return m_channel.WriteSettings(GetLightingRecord(), m_systemStages, m_effects, *target,
                                   firstByte);
}

int CKestovarKeyboardDevice::WriteButtonTable(int profile, const std::vector<KeyEntry>& keys)
{
    const std::optional<uint8_t> target = ProfileByte(profile);
    if (!target)
        return result::kBadArgument;
    // The layer 1 map is sent with the current macro source.
    return m_channel.WriteLayer1KeyMap(*target, keys, Macros());
}

int CKestovarKeyboardDevice::WriteAssignments(int profile)
{
    // Sends the in-memory key list, which already carries any pending edits.
    return WriteButtonTable(profile, m_keyList);
}

int CKestovarKeyboardDevice::WriteAssignmentsLayer2(int profile)
{
    return WriteButtonTableLayer2(profile, m_secondKeyList);
}

int CKestovarKeyboardDevice::WriteButtonTableLayer2(int profile, const std::vector<KeyEntry>& keys)
{
    const std::optional<uint8_t> target = ProfileByte(profile);
    if (!target)
        return result::kBadArgument;
    const int selected = GetSelectedKey();
    const std::optional<size_t> selectedKey =
        selected >= 0 ? std::optional<size_t>(static_cast<size_t>(selected)) : std::nullopt;
    return m_channel.WriteLayer2KeyMap(*target, keys, selectedKey);
}

std::vector<int> CKestovarKeyboardDevice::CollectUsedMacros()
{
    const std::vector<size_t> slots = m_channel.ListMacroSlots(m_keyList, Macros());
    // The slot indices are narrowed to int for the caller, and WriteMacros turns them back into
    // indices.
    return std::vector<int>(slots.begin(), slots.end());
}

int CKestovarKeyboardDevice::WriteMacros(const std::vector<int>& macros)
{
    std::vector<size_t> indices;
    indices.reserve(macros.size());
    for (int macro : macros) {
        // A negative index fails the whole call before anything is sent.
        if (macro < 0)
            return result::kBadArgument;
        indices.push_back(static_cast<size_t>(macro));
    }
    return m_channel.WriteMacroImage(indices, Macros());
}

// ---- profile ----------------------------------------------------------------------------------

void CKestovarKeyboardDevice::UpdateProfilePaths()
{
    // A change still waiting belongs to the profile the paths name now.
    FlushProfileSave();
    // With an empty user folder only the default profile path is reset. The profile and light
    // config paths keep their previous values.
    const std::wstring folder = GetUserFamilyFolder();
    m_profile.SetDefaultProfilePath(GetDefaultProfileFile());
    if (!folder.empty()) {
        m_profile.SetProfilePath(CProfileFolders::ProfilePath(folder, GetCurrentProfileName()));
        m_profile.SetLightConfigPath(folder + GetLightingFileStem() +
                                     std::wstring(kLightConfigExtension));
    }
}

std::wstring CKestovarKeyboardDevice::GetProfileFilePath() const
{
    return m_profile.GetProfilePath();
}

int CKestovarKeyboardDevice::LoadWorkingProfile()
{
    UpdateProfilePaths();
    // Without a profile (none chosen yet) the factory settings are used in memory; nothing is
    // written until a profile exists.
    const Json::Value settings = m_profile.LoadWorkingSettings();

    std::vector<KeyEntry> keys = m_profile.GetKeyList();
    // A stored list of any other length, such as an empty one, is replaced by the defaults.
    m_keyList = keys.size() == logicalkey::kCount ? std::move(keys) : DefaultKeyList();
    // Base setters are used because the overrides would also write the values back into the
    // profile they were just read from.
    CKestovarUSBDevice::SetLightingRecord(m_profile.GetLightingRecord());
    m_systemStages = m_profile.GetSystemStages();
    CKestovarUSBDevice::SetAudioLightRecord(PackAudioLight(m_profile.GetAudioLightRecord()));
    std::vector<KeyEntry> second = m_profile.GetLayer2KeyList();
    m_secondKeyList = second.size() == logicalkey::kCount ? std::move(second) : DefaultKeyList();
    // Hands the loaded lighting and audio lighting records to the engine, and updates whether it
    // is displayed.
    ApplyLightingEffect();
    // The result is 0 when the load gave a null document, else 1.
    return settings.isNull() ? 0 : 1;
}

void CKestovarKeyboardDevice::ReloadProfile()
{
    // Unwritten edits are dropped, so the profile's key list is taken as it is, with nothing laid
    // back on top.
    m_pendingKeys.clear();
    LoadWorkingProfile();
    RefreshKeyLabels();
}

bool CKestovarKeyboardDevice::WriteProfile()
{
    // The factory profile is never written over.
    if (m_profile.GetProfilePath().empty())
        return true;
    return m_profile.SaveDeviceSettings();
}

void CKestovarKeyboardDevice::SetKeyList(const std::vector<KeyEntry>& keys)
{
    m_keyList = keys;
    // The memory and profile copies are both replaced. No pending edit is recorded, and nothing is
    // saved or sent.
    m_profile.SetKeyList(keys);
}

void CKestovarKeyboardDevice::SetSecondKeyList(const std::vector<KeyEntry>& keys)
{
    m_secondKeyList = keys;
    m_profile.SetLayer2KeyList(keys);
}

std::wstring CKestovarKeyboardDevice::GetLearnedSlotsPath() const
{
    const std::wstring folder = GetUserFamilyFolder();
    // An empty result stops both the load and the save of the learned slots.
    return folder.empty() ? std::wstring() : folder + std::wstring(kLearnedSlotsFile);
}

void CKestovarKeyboardDevice::LoadLearnedSlots()
{
    // Learned once, kept for the object's life: the file only starts a new object off.
    if (m_channel.LearnedSlots().slotCount != 0)
        return;
    const std::wstring path = GetLearnedSlotsPath();
    if (path.empty())
        return;
    // When the document yields no slots, the channel keeps what it has.
    if (const std::optional<LearnedKeySlots> learned =
            LearnedKeySlotsFromJson(ReadJsonDocument(path)))
        m_channel.SetLearnedSlots(*learned);
}

void CKestovarKeyboardDevice::SaveLearnedSlots()
{
    const std::wstring path = GetLearnedSlotsPath();
    if (path.empty())
        return;
    // Written whole through a temporary file, so a crash never leaves half a map behind.
    if (!WriteJsonDocument(path, LearnedKeySlotsToJson(m_channel.LearnedSlots())))
        DebugOutput(L"keyslots: cannot write " + path);
}

void CKestovarKeyboardDevice::SetSystemStages(const KeyboardSystemStages& stages)
{
    m_systemStages = stages;
    m_profile.SetSystemStages(stages);
}

int CKestovarKeyboardDevice::SetLightingEnabled(int enabled)
{
    // The base state changes even when nothing is sent to the keyboard.
    CKestovarUSBDevice::SetLightingEnabled(enabled);
    // Through the receiver the keyboard is not told; by cable it takes its lighting from the
    // host again. Without an open transport nothing is sent.
    if (enabled == 0 || GetKind() != kind::kKeyboard)
        return result::kNothing;
    return m_channel.SendHostLightingControl();
}

void CKestovarKeyboardDevice::SetLightingRecord(const LightingRecord& record)
{
    CKestovarUSBDevice::SetLightingRecord(record);
    m_profile.SetLightingRecord(record);
    // The engine takes the record without being told the custom-light test, unlike after a
    // settings read.
    m_lighting.TakeRecord(record);
    UpdateEngineDisplayed();
}

int CKestovarKeyboardDevice::ApplyLightingEffect()
{
    m_lighting.ApplyProfileLighting(GetLightingRecord(), m_audioLightRecord);
    UpdateEngineDisplayed();
    // Always 1, whatever the engine did.
    return 1;
}

void CKestovarKeyboardDevice::FeedAudioSpectrum(std::span<const int32_t> samples)
{
    m_lighting.Engine().FeedAudio(samples);
}

void CKestovarKeyboardDevice::FeedExternalColour(std::span<const int32_t> values)
{
    m_lighting.Engine().FeedColour(values);
}

bool CKestovarKeyboardDevice::StreamsLightFrames() const
{
    return CKeyboardLighting::StreamsFrames(GetLightingRecord());
}

void CKestovarKeyboardDevice::SetPreviewShown(bool shown)
{
    // exchange returns the old value, so the engine is updated only when the shown state actually
    // changes.
    if (m_previewShown.exchange(shown) != shown)
        UpdateEngineDisplayed();
}

void CKestovarKeyboardDevice::SetEffectObserver(std::function<void(size_t effect)> observer)
{
    m_effectObserver = std::move(observer);
    // The observer starts from the current effect, so it fires only on a later change seen by
    // UpdateEngineDisplayed.
    m_observedEffect = GetLightingRecord().SelectItem;
}

void CKestovarKeyboardDevice::UpdateEngineDisplayed()
{
    // The engine renders while the preview is shown, or while the effect streams frames to the
    // keyboard even with the page hidden.
    m_lighting.Engine().SetDisplayed(m_previewShown.load() || StreamsLightFrames());
    const size_t effect = GetLightingRecord().SelectItem;
    // The observer is called once per effect change, never for a repeat of the same effect.
    if (effect == m_observedEffect)
        return;
    m_observedEffect = effect;
    if (m_effectObserver)
        m_effectObserver(effect);
}

int CKestovarKeyboardDevice::ChangeLighting(const LightingRecord& record)
{
    SetLightingRecord(record);
    // The profile is saved before the send, so it keeps the new lighting even when the write
    // fails.
    SaveProfile();
    // Always profile 0 with a zero first byte. The returned code is the write's.
    const int code = ApplySettings(0, 0, 0, 0, 0);
    if (record.SelectItem == effect::kCustomLight)
        OnEffectChanged(record.SelectItem);
    return code;
}

int CKestovarKeyboardDevice::SetCustomGroup(uint8_t group)
{
    LightingRecord record = GetLightingRecord();
    const int code = m_lighting.SetCustomGroup(record, group);
    // Only kBadArgument leaves everything as it was. Any other code, failures included, is stored
    // into the object and the profile and saved.
    if (code == result::kBadArgument)
        return code;
    CKestovarUSBDevice::SetLightingRecord(record);
    m_profile.SetLightingRecord(record);
    SaveProfile();
    return code;
}

int CKestovarKeyboardDevice::SetAllKeysLit(bool lit)
{
    return m_lighting.SetAllKeys(GetLightingRecord(), lit);
}

int CKestovarKeyboardDevice::LightKey(size_t logicalKey)
{
    return m_lighting.LightKey(GetLightingRecord(), logicalKey);
}

void CKestovarKeyboardDevice::PaintPreview()
{
    const LightingRecord record = GetLightingRecord();
    // Frames are streamed only through an open transport, and this happens before the page checks
    // below, so the keyboard animates even with the preview hidden.
    if (CKeyboardLighting::StreamsFrames(record) && m_commandTransport.IsOpened())
        m_lighting.StreamFrame();
    // The key preview needs both the lighting enabled and the preview shown.
    if (m_lightingEnabled.load() == 0 || !m_previewShown.load())
        return;
    PaintKeyPreview(record);
}

void CKestovarKeyboardDevice::PaintKeyPreview(const LightingRecord& record)
{
    // The light buttons show the keys in their own colour at their brightness, so that the
    // picture animates as the keyboard does. The panel is in lighting mode whenever it is not in
    // key mode, as for its clicks: a click lights a key in the custom-light effect then. In key
    // mode, or for a key that is not lit in the custom-light effect, the button is cleared.
    const bool lightingPage = !IsKeyMode();
    // About 30 frames a second: every third tick of the cable's 10 ms timer, every tick of the
    // receiver's 50 ms one.
    const int ticksPerFrame = m_commandTransport.InReceiverMode() ? 1 : 3;
    // The scene packs the effect and the page mode into one value. For example, effect 5 on the
    // lighting page gives (5 << 1) | 1 = 11.
    const uint64_t scene = (uint64_t{record.SelectItem} << 1) | (lightingPage ? 1 : 0);
    if (!m_previewPacer.Due(ticksPerFrame, scene))
        return;
    const CLightingEngine::Frame frame = m_lighting.Engine().ReadFrame();
    for (size_t key = 0; key < lighting::kGridKeyCount; ++key) {
        CDeviceKeyButtonUI* button = GetLightControl(key);
        // Keys without a bound button are skipped without touching anything.
        if (button == nullptr)
            continue;
        const LightState& light = frame.keys[key];
        // A hidden button, key mode, or an unlit key under custom light clears the button's
        // preview, so no earlier colour stays on it.
        const bool shown = button->IsVisible() && lightingPage &&
                           (record.SelectItem != effect::kCustomLight || light.flag != 0);
        if (!shown) {
            button->SetPreview(false);
            continue;
        }
        button->SetPreviewColour(light.red, light.green, light.blue);
        button->SetPreviewAlpha(light.brightness);
        button->SetPreview(true);
    }
}

void CKestovarKeyboardDevice::SetAudioLightRecord(const AudioLightRecord& record)
{
    CKestovarUSBDevice::SetAudioLightRecord(record);
    // The profile gets the unpacked form, with the colour type word cut to a byte.
    m_profile.SetAudioLightRecord(UnpackAudioLight(record));
    m_lighting.Engine().SetAudioRecord(record);
}

AudioLightRecord CKestovarKeyboardDevice::GetAudioLightRecord(bool takeColour)
{
    return CKestovarUSBDevice::GetAudioLightRecord(takeColour);
}

void CKestovarKeyboardDevice::LoadDeviceConfig()
{
    UpdateProfilePaths();
    const std::wstring path = m_profile.GetLightConfigPath();
    // With no light config path (no user folder) the saved sequences are emptied and not left from
    // an earlier profile.
    m_savedSequences = path.empty() ? std::vector<SavedLightSequence>{}
                                    : SavedSequencesFromConfig(m_profile.LoadLightConfig(path),
                                                               effect::kKeyboardModelIndex);
}

void CKestovarKeyboardDevice::ReloadEffectList()
{
    // The file name is widened to join the folder, and the whole path is turned back to UTF-8 for
    // the reader.
    const std::wstring file = GetDefaultDataFolder() + platform::Utf8ToWide(effect::kFileName);
    const Json::Value document = ReadEffectDocument(platform::WideToUtf8(file));
    // Effects and area names both come from the keyboard's entry in the model list of the same
    // document.
    m_effects = EffectListFromDocument(document, effect::kKeyboardModelIndex);
    m_areaNames = AreaNamesFromDocument(document, effect::kKeyboardModelIndex);
}

void CKestovarKeyboardDevice::SetMacroSource(std::shared_ptr<const IMacroSource> source)
{
    m_macroSource = std::move(source);
}

const IMacroSource& CKestovarKeyboardDevice::Macros() const
{
    // A source set through SetMacroSource is used first. Setting a null pointer falls back to the
    // family's own macros.
    if (m_macroSource)
        return *m_macroSource;
    return m_familyMacros;
}

// ---- page -------------------------------------------------------------------------------------

void CKestovarKeyboardDevice::RefreshPage()
{
    m_pageRefreshes.fetch_add(1);
    RefreshKeyLabels();
    ShowLightingOnPage();
    // Labels, panels and preview are refreshed in that order. The preview paints only if its own
    // conditions hold.
    PaintPreview();
}

void CKestovarKeyboardDevice::ShowLightingOnPage()
{
    // Without a bound light panel nothing is shown, the audio lighting record included.
    if (m_lightPanel == nullptr)
        return;
    m_lightPanel->ShowRecord(GetLightingRecord());
    m_lightPanel->ShowSystemSettings(m_systemStages);
    m_audioPanel.ShowAudioLightRecord(m_audioLightRecord);
}

void CKestovarKeyboardDevice::SelectFunctionTab(int state)
{
    CKestovarUSBDevice::SelectFunctionTab(state);
    // The labels depend on the tab, since only key mode marks the selected key.
    RefreshKeyLabels();
}

void CKestovarKeyboardDevice::RefreshKeyLabels()
{
    const std::vector<std::wstring> macros = MacroNames();
    // The selection is passed only in key mode, and -1 marks none otherwise.
    ShowKeyButtonStates(m_keyButtons, m_keyList, IsKeyMode() ? GetSelectedKey() : -1,
                        PageLanguageText, macros);
}

void CKestovarKeyboardDevice::BindLightPanel()
{
    ui::CControlUI* panel = FindPageControl(lightname::kPanel);
    // GetInterface with the class name gives the panel's own type, or null when the control is of
    // another kind.
    m_lightPanel =
        panel != nullptr
            ? static_cast<CLightControlUI*>(panel->GetInterface(CLightControlUI::kClassName))
            : nullptr;
    // The audio panel is attached or detached, and handed to the base, before the null check. On a
    // page without a light panel, the base then holds a panel without controls, which keeps
    // records in memory only.
    m_audioPanel.Attach(m_lightPanel != nullptr ? &m_lightPanel->Audio() : nullptr);
    SetAudioLightPanel(&m_audioPanel);
    if (m_lightPanel == nullptr)
        return;
    m_lightPanel->BindChildren();
    // Missing named children are only logged, and binding goes on with the ones present.
    for (const std::wstring& missing : m_lightPanel->GetMissingChildren())
        DebugOutput(L"lighting panel: no control named " + missing);
    std::vector<EffectItem> effects;
    // Name keys are widened for the page, and each entry's visibility is passed along, in effect
    // list order.
    for (const EffectEntry& entry : m_effects.Entries())
        effects.push_back({platform::Utf8ToWide(entry.nameKey), entry.visible});
    m_lightPanel->FillEffectList(effects);
    m_lightPanel->FillGroupList(kMaxCustomLightGroups);
    ShowLightingOnPage();
}

void CKestovarKeyboardDevice::BindPageControls()
{
    CKestovarUSBDevice::BindPageControls();
    BindMacroEditor();
    // The page is bound once the device knows its folders; the effect list read at construction
    // had none to read from.
    ReloadEffectList();
    BindLightPanel();
    ui::CControlUI* panel = FindPageControl(keysetname::kPanel);
    m_keySetPanel =
        panel != nullptr
            ? static_cast<CKeySetControlUI*>(panel->GetInterface(CKeySetControlUI::kClassName))
            : nullptr;
    if (m_keySetPanel != nullptr)
        SetUpKeySetPanel(*m_keySetPanel, CKeySetControlUI::kKeyboardDevice, MacroNames());
}

void CKestovarKeyboardDevice::FillKeySetPanelLists()
{
    // The key set panel must already be bound, since it is used without a check.
    dw::FillKeySetPanelLists(*m_keySetPanel, MacroNames());
}

void CKestovarKeyboardDevice::BindMacroEditor()
{
    ui::CControlUI* editor = FindPageControl(macroname::kControl);
    m_macroEditor =
        editor != nullptr
            ? static_cast<CMacroControlUI*>(editor->GetInterface(CMacroControlUI::kClassName))
            : nullptr;
    if (m_macroEditor != nullptr)
        SetUpMacroEditor(*m_macroEditor, GetUserFamilyFolder());
}

bool CKestovarKeyboardDevice::IsKeyMode() const
{
    return GetFunctionTabState() == kbdevice::kKeyModeState;
}

void CKestovarKeyboardDevice::SelectKey(int index)
{
    // A negative index passes through to clear the selection. An index past the key list is
    // ignored entirely.
    if (index >= 0 && static_cast<size_t>(index) >= m_keyList.size())
        return;
    CKestovarUSBDevice::SelectKey(index);
    if (index >= 0 && m_keySetPanel != nullptr) {
        m_keySetPanel->FillMacroList(MacroNames());
        // The macro list is filled before the entry is loaded, so the entry's macro can be found
        // in it.
        m_keySetPanel->LoadEntry(m_keyList[static_cast<size_t>(index)]);
    }
    RefreshKeyLabels();
}

bool CKestovarKeyboardDevice::StoreEditedKey()
{
    const int key = GetSelectedKey();
    if (m_keySetPanel == nullptr || key < 0 || static_cast<size_t>(key) >= m_keyList.size())
        return false;
    m_keyList[static_cast<size_t>(key)] = m_keySetPanel->BuildEntry();
    // The edit is also recorded as pending, so a full read before the next write lays it back on
    // top of the profile's keys.
    m_pendingKeys[static_cast<size_t>(key)] = m_keyList[static_cast<size_t>(key)].current;
    RefreshKeyLabels();
    return true;
}

bool CKestovarKeyboardDevice::ResetEditedKey()
{
    if (m_keySetPanel == nullptr)
        return false;
    // The panel resets to its default entry, which is then stored like any other edit and becomes
    // pending.
    m_keySetPanel->ResetToDefault();
    return StoreEditedKey();
}

void CKestovarKeyboardDevice::CancelEditedKey()
{
    const int key = GetSelectedKey();
    // The panel is reloaded from the stored entry. m_keyList and the pending edits are left
    // unchanged.
    if (m_keySetPanel != nullptr && key >= 0 && static_cast<size_t>(key) < m_keyList.size())
        m_keySetPanel->LoadEntry(m_keyList[static_cast<size_t>(key)]);
}

bool CKestovarKeyboardDevice::SetKeyAssignment(size_t key, const Assignment& assignment)
{
    if (key >= m_keyList.size())
        return false;
    m_keyList[key].current = assignment;
    // Recorded as pending like a panel edit. Nothing is sent or saved until WriteKeyAssignments.
    m_pendingKeys[key] = assignment;
    return true;
}

KeyWriteOutcome CKestovarKeyboardDevice::WriteKeyAssignments()
{
    KeyWriteOutcome outcome;
    // The key map is written over the keyboard's own, and the profile over its file: a keyboard
    // not read yet (and so its profile not loaded) is read first; the edited keys stay.
    if (m_channel.Cache().layer1.empty())
        ReadEverything();
    const std::vector<int> macros = CollectUsedMacros();
    const int macroResult = WriteMacros(macros);
    // A positive result is taken as the amount by which the macros overflow. A negative one is a
    // failure that still lets the key map be written.
    if (macroResult > 0) {
        // Nothing is sent: the keyboard keeps its map and the profile its key list, so the two
        // stay alike. Which macro overflows is worked out from the same event counts.
        outcome.kind = KeyWriteOutcome::Kind::MacrosDontFit;
        outcome.result = macroResult;
        outcome.excess = static_cast<size_t>(macroResult);
        std::vector<size_t> counts;
        for (int macro : macros) {
            const std::optional<MacroEvents> events = Macros().Events(static_cast<size_t>(macro));
            // A macro without events counts as zero events.
            counts.push_back(events ? events->size() : 0);
        }
        if (const std::optional<size_t> slot =
                FirstMacroNotFitting(counts, MacroCapacityOf(m_channel.Cache().info)))
            outcome.macroNotFitting = static_cast<size_t>(macros[*slot]);
        return outcome;
    }
    // The outcome records the macro failure, and the key map write still goes ahead.
    outcome.macroWriteFailed = macroResult < 0;
    const int code = WriteAssignments(0);
    outcome.result = code;
    if (code != result::kSuccess) {
        outcome.kind = KeyWriteOutcome::Kind::KeyMapFailed;
        return outcome;
    }
    // Only after a successful key map write are the pending edits dropped and the key list saved.
    // FlushProfileSave makes the save reach the file at once.
    m_pendingKeys.clear();
    m_profile.SetKeyList(m_keyList);
    SaveProfile();
    FlushProfileSave();
    RefreshKeyLabels();
    return outcome;
}

std::vector<std::wstring> CKestovarKeyboardDevice::MacroNames() const
{
    return Macros().MacroNames();
}

// ---- custom lighting --------------------------------------------------------------------------

size_t CKestovarKeyboardDevice::LightSelectedKeys()
{
    std::vector<size_t> keys;
    for (size_t key = 0; key < m_keyButtons.size(); ++key)
        if (m_keyButtons[key] != nullptr && m_keyButtons[key]->IsSelected())
            keys.push_back(key);
    // Returns how many selected buttons were lit. It returns 0 when none is selected, or when the
    // engine rejects the keys with kBadArgument.
    if (keys.empty() || m_lighting.LightKeys(GetLightingRecord(), keys) == result::kBadArgument)
        return 0;
    return keys.size();
}

void CKestovarKeyboardDevice::SelectLight(int index)
{
    CKestovarUSBDevice::SelectLight(index);
}

void CKestovarKeyboardDevice::PostToOwner(ui::UINT msg, ui::WPARAM wParam)
{
    const ui::HWND owner = GetOwnerWindow();
    // Without an owner window nothing is posted.
    if (owner == nullptr)
        return;
    ui::CMessageLoop* loop =
        m_messageLoop != nullptr ? m_messageLoop : ui::CMessageLoop::GetCurrent();
    if (loop != nullptr)
        loop->PostMessage(owner, msg, wParam, 0);
}

// ---- notifications ----------------------------------------------------------------------------

bool CKestovarKeyboardDevice::OpenNotificationPath(std::wstring_view path, bool receiver)
{
    if (receiver)
        return m_receiverReader.Start(CDeviceNotificationThread::Connection::Receiver, path);
    return m_wiredReader.Start(CDeviceNotificationThread::Connection::Wired, path);
}

void CKestovarKeyboardDevice::CloseNotificationPaths()
{
    m_wiredReader.Stop();
    m_receiverReader.Stop();
}

bool CKestovarKeyboardDevice::NotificationReaderRunning(bool receiver) const
{
    return receiver ? m_receiverReader.Running() : m_wiredReader.Running();
}

bool CKestovarKeyboardDevice::OpenNotifications(const DeviceInterfaceEntry& slot, Sink /*sink*/)
{
    // The sink is not used. Events go through the readers' own decode into OnKeyboardEvent.
    return OpenNotificationPath(slot.path, IsReceiverKind(slot.kind));
}

void CKestovarKeyboardDevice::CloseNotifications(const DeviceInterfaceEntry& /*slot*/,
                                                 const DeviceInterfaceEntry* other)
{
    // Both readers close; the one of the other interface, if that is still present, opens again.
    CloseNotificationPaths();
    if (other != nullptr)
        OpenNotificationPath(other->path, IsReceiverKind(other->kind));
}

void CKestovarKeyboardDevice::StopNotifications()
{
    CloseNotificationPaths();
}

size_t CKestovarKeyboardDevice::RunningNotificationReaders() const
{
    // Counts the running readers, from 0 to 2.
    return (m_wiredReader.Running() ? 1 : 0) + (m_receiverReader.Running() ? 1 : 0);
}

void CKestovarKeyboardDevice::SetCallbacks(Callbacks callbacks)
{
    std::lock_guard lock(m_callbackLock);
    m_callbacks = std::move(callbacks);
}

void CKestovarKeyboardDevice::OnKeyboardEvent(const KeyboardEvent& event)
{
    Callbacks callbacks;
    {
        std::lock_guard lock(m_callbackLock);
        // The callbacks are copied under the lock and called outside it, so a callback may call
        // SetCallbacks without waiting on the lock this method holds.
        callbacks = m_callbacks;
    }
    switch (event.kind) {
        case KeyboardEventKind::ResyncWithProfileReload:
            // A resync with reload sets both flags, and RunResync consumes them.
            m_profileReloadPending.store(true);
            [[fallthrough]];
        case KeyboardEventKind::Resync:
            m_resyncPending.store(true);
            // The delay only schedules. The work itself happens in RunResync.
            if (callbacks.scheduleResync)
                callbacks.scheduleResync(kbdevice::kResyncDelay);
            break;
        case KeyboardEventKind::Heartbeat:
            m_heartbeats.fetch_add(1);
            break;
        case KeyboardEventKind::KeyPressed:
        case KeyboardEventKind::KeyReleased:
            // The engine sees every key event, whether or not a key callback is set.
            m_lighting.KeyEvent(event.key, event.kind == KeyboardEventKind::KeyPressed);
            if (callbacks.keyEvent)
                callbacks.keyEvent(event.key, event.kind == KeyboardEventKind::KeyPressed);
            break;
        case KeyboardEventKind::ActiveProfile:
        case KeyboardEventKind::ActiveProfileWithState:
            // A keyboard that is not connected has no profile to follow.
            if (!m_commandTransport.IsOpened())
                break;
            // The event's profile becomes the channel's active one before any callback learns of
            // it.
            m_channel.SetActiveProfile(event.profile);
            if (event.kind == KeyboardEventKind::ActiveProfileWithState)
                m_channel.SetCachedExtraState(event.extraState);
            if (callbacks.activeProfileChanged)
                callbacks.activeProfileChanged(event.profile);
            break;
        case KeyboardEventKind::Unknown:
            break;
    }
}

void CKestovarKeyboardDevice::RunResync()
{
    // The resync flag is cleared first, so an event that arrives during the run sets it again.
    m_resyncPending.store(false);
    // exchange clears the reload flag and reports whether it was set. The profile reload then
    // happens before the settings are read on top of it.
    if (m_profileReloadPending.exchange(false))
        ReloadProfile();
    ReadSettingsResult();
    RefreshPage();
}

}  // namespace dw

/*
 * Runs the mouse as a device object: it reads the mouse's info, buttons and settings block through
 * the mouse command channel and keeps DPI stages, pointer settings, lighting and button
 * assignments in the profile. Those are written back as settings blocks, button tables, macros and
 * recoil patterns. Most edits follow one path: change the profile's copy, then StoreAndApply saves
 * the profile and writes the settings block built from it. Button edits go through the key-set
 * panel into m_buttons and reach the mouse through WriteButtons, which writes the used macros
 * first and the button table only when the macros fit and arrived. The notification reader feeds
 * OnMouseEvent, whose values are stored as atomics or under m_glowLock.
 */
#include "device/mouse/CKestovarMouseDevice.h"

#include <algorithm>
#include <random>

#include "device/CDeviceProfileUI.h"
#include "device/IDevicePowerControl.h"
#include "device/keyboard/CMacroListSource.h"
#include "device/keyboard/KeyButtonStates.h"
#include "device/keyboard/KeyPagePanels.h"
#include "keyboard/EffectList.h"
#include "mouse/MouseDpiPage.h"
#include "platform/Utf8.h"
#include "profiles/MouseGroups.h"
#include "profiles/ProfileFolders.h"
#include "profiles/RecoilPatternFiles.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"
#include "ui/core/CMessageLoop.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/CLightControlUI.h"
#include "widgets/CMacroControlUI.h"

namespace dw {
namespace {

// The glow's hues are drawn from the hue wheel's 192 places.
constexpr int kHueWheel = 192;

// Delay and button are clamped, but the type is masked to its low seven bits: a delay of 70000
// becomes 65535, a button of -3 becomes 0, and a type of 0x85 becomes 0x05.
MacroEvents ToDeviceEvents(const std::vector<RecoilEvent>& events)
{
    MacroEvents converted;
    converted.reserve(events.size());
    for (const RecoilEvent& event : events) {
        // A delay or code outside its byte (or 16 bits) cannot be played; it is cut to fit.
        converted.push_back({static_cast<uint32_t>(std::clamp(event.delay, 0, 0xFFFF)),
                             static_cast<uint8_t>(event.type & 0x7F), event.down,
                             static_cast<uint8_t>(std::clamp(event.button, 0, 0xFF))});
    }
    return converted;
}

}  // namespace

CKestovarMouseDevice::CKestovarMouseDevice(hid::IHidBackend* backend,
                                           CMouseCommandChannel::Sleeper sleep)
    : CKestovarUSBDevice(backend),
      m_channel(m_commandTransport, kMouseFactoryButtons, std::move(sleep))
{
    SetFamilyName(kFamilyName);
    SetFamilyRow(family::kMouse);
    // Each button starts with its factory assignment as both its default and its current
    // assignment, so before a profile loads every button reads as unchanged.
    for (size_t b = 0; b < kMouseButtonCount; ++b)
        m_buttons.push_back(MakeKeyEntry(static_cast<uint16_t>(b), kMouseFactoryButtons[b],
                                         kMouseFactoryButtons[b]));
}

CKestovarMouseDevice::~CKestovarMouseDevice()
{
    // The reader calls back into this object; it ends before any member goes.
    StopNotifications();
    // The pending profile save is flushed only after the reader has stopped.
    FlushProfileSave();
}

std::wstring CKestovarMouseDevice::GetClass() const
{
    return kClassName;
}

void* CKestovarMouseDevice::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    if (name == kKeyAssignmentPageInterface)
        return static_cast<IKeyAssignmentPage*>(this);
    // Names not handled here fall through to the USB device base.
    return CKestovarUSBDevice::GetInterface(name);
}

// ---- reads ---------------------------------------------------------------------------------------

void CKestovarMouseDevice::RefreshFromDevice()
{
    ReadEverything();
}

int CKestovarMouseDevice::ReadEverything()
{
    // Only the result of the info read is returned; the profile load, the settings read, the page
    // refresh and the light thread start happen whatever it is.
    const int code = m_channel.ReadInfoAndButtons();
    LoadWorkingProfile();
    ReadSettingsResult();
    RefreshPage();
    // The light thread starts on every full read and stops when the command connection closes.
    m_lightThread.Start();
    return code;
}

void CKestovarMouseDevice::CommandConnectionClosed()
{
    m_lightThread.Stop();
}

void CKestovarMouseDevice::ReloadSettings()
{
    ReadSettingsResult();
}

int CKestovarMouseDevice::ReadSettingsResult()
{
    MouseSettingsBlock block{};
    const int code = m_channel.ReadSettingsBlock(block);
    if (code != result::kSuccess)
        return code;  // nothing changes
    // The active profile is taken from the channel once the block has been read.
    m_activeProfile.store(m_channel.ActiveProfile());
    const MouseSettingsReadBack read = ReadMouseSettingsBlock(block, m_effectCodes);
    // The record starts as the current one, and ApplyReadBack changes it in place from what the
    // block held.
    LightingRecord record = GetLightingRecord();
    ApplyReadBack(read, record);
    // Both the base device and the profile get the record, as the SetLightingRecord override also
    // does.
    CKestovarUSBDevice::SetLightingRecord(record);
    m_profile.SetLightingRecord(record);
    m_profile.SetCurrentDpiStage(read.currentStage);
    SaveProfile();
    return code;
}

void CKestovarMouseDevice::ReadPowerStatus()
{
    // No status is read while a link status hold is in effect.
    if (GetLinkStatusHold() != 0)
        return;
    StatusBlock block{};
    if (m_channel.ReadStatus(block) != result::kSuccess)
        return;
    m_lastStatus = block;
    // The power control is optional; without one, the status is still kept and posted.
    if (IDevicePowerControl* power = GetPowerControl())
        power->ShowPowerStatus(block);
    // The owner window receives the status block's mode byte.
    PostToOwner(mousedevice::kMsgStatusReport, block[kbstatus::kMode]);
}

bool CKestovarMouseDevice::IsLinkUp()
{
    return m_channel.IsLinked();
}

// ---- profile -------------------------------------------------------------------------------------

void CKestovarMouseDevice::UpdateProfilePaths()
{
    // Flushed before the paths change, so a pending save lands in the profile it was made for.
    FlushProfileSave();
    const std::wstring folder = GetUserFamilyFolder();
    m_profile.SetDefaultProfilePath(GetDefaultProfileFile());
    // The default path is always updated; with no family folder the working profile path stays as
    // it was.
    if (!folder.empty())
        m_profile.SetProfilePath(CProfileFolders::ProfilePath(folder, GetCurrentProfileName()));
}

std::wstring CKestovarMouseDevice::GetProfileFilePath() const
{
    return m_profile.GetProfilePath();
}

int CKestovarMouseDevice::LoadWorkingProfile()
{
    UpdateProfilePaths();
    const Json::Value settings = m_profile.LoadWorkingSettings();
    std::vector<KeyEntry> buttons = m_profile.GetKeyList();
    // Buttons from the profile are taken only when there are exactly kMouseButtonCount of them;
    // otherwise the current list stays.
    if (buttons.size() == kMouseButtonCount)
        m_buttons = std::move(buttons);
    CKestovarUSBDevice::SetLightingRecord(m_profile.GetLightingRecord());
    m_lightThread.SetSequence(m_profile.GetLightList());
    // 1 when working settings were loaded, 0 when they came back null.
    return settings.isNull() ? 0 : 1;
}

bool CKestovarMouseDevice::WriteProfile()
{
    // The factory profile is never written over.
    if (m_profile.GetProfilePath().empty())
        return true;
    return m_profile.SaveDeviceSettings();
}

void CKestovarMouseDevice::SetLightingRecord(const LightingRecord& record)
{
    CKestovarUSBDevice::SetLightingRecord(record);
    m_profile.SetLightingRecord(record);
}

// ---- writes --------------------------------------------------------------------------------------

int CKestovarMouseDevice::ApplySettings(int profile, uint8_t firstByte, int flag, int screenWidth,
                                        int screenHeight)
{
    const std::vector<DpiStage> stages = DpiStages();
    MouseSettingsSource source;
    source.light = GetLightingRecord();
    source.reportRate = static_cast<uint8_t>(ReportRate());
    // A negative current stage is sent as stage 0.
    source.currentStage = static_cast<uint8_t>(std::max(CurrentStage(), 0));
    source.stages = stages;
    // The first correction entry with a non-zero CorrectSelect supplies both values; with none,
    // the source keeps its defaults.
    for (const CorrectEntry& entry : m_profile.GetCorrectInfo()) {
        if (entry.CorrectSelect != 0) {
            source.correctMinSq = entry.CorrectMinSq;
            source.correctPixThresh = entry.CorrectPixThresh;
            break;
        }
    }
    source.activeProfileByte = firstByte;
    source.hostFlag = static_cast<uint8_t>(flag);
    source.screenWidth = static_cast<uint16_t>(screenWidth);
    source.screenHeight = static_cast<uint16_t>(screenHeight);
    const MouseSettingsBlock block = BuildMouseSettingsBlock(source, m_effectCodes);
    const int code = m_channel.WriteSettingsBlock(block, static_cast<uint8_t>(profile));
    // The channel's code is reduced to 1 for success and 0 for anything else.
    return code == result::kSuccess ? 1 : 0;
}

std::vector<int> CKestovarMouseDevice::CollectUsedMacros()
{
    const std::vector<size_t> used =
        m_channel.UsedMacros(m_buttons, Macros().MacroCount().value_or(0));
    return {used.begin(), used.end()};
}

int CKestovarMouseDevice::WriteAssignments(int profile)
{
    const std::vector<KeyEntry> copy = m_buttons;
    return WriteButtonTable(profile, copy);
}

int CKestovarMouseDevice::WriteButtonTable(int profile, const std::vector<KeyEntry>& keys)
{
    // The profile must fit in a byte; otherwise 0 is returned and nothing is written.
    if (profile < 0 || profile > 0xFF)
        return 0;
    const int code = m_channel.WriteButtonTable(static_cast<uint8_t>(profile), keys,
                                                Macros().MacroCount().value_or(0));
    return code == result::kSuccess ? 1 : 0;
}

int CKestovarMouseDevice::WriteMacros(const std::vector<int>& macros)
{
    std::vector<size_t> list;
    // Negative macro numbers are dropped. The channel's result is returned unmapped, unlike the
    // table and settings writes.
    for (int macro : macros)
        if (macro >= 0)
            list.push_back(static_cast<size_t>(macro));
    return m_channel.WriteMacros(list, Macros());
}

int CKestovarMouseDevice::WriteRecoilPatterns()
{
    const std::wstring folder = GetUserFamilyFolder();
    std::vector<MacroEvents> guns(recoil::kGunCount);
    // With no family folder no file is read, but all kGunCount records are still written, each
    // without events.
    for (int gun = 0; gun < recoil::kGunCount && !folder.empty(); ++gun) {
        // A file that cannot be read gives a record without events.
        if (auto events = ReadRecoilEvents(folder + RecoilFileName(gun)))
            guns[static_cast<size_t>(gun)] = ToDeviceEvents(*events);
    }
    return m_channel.WriteRecoilPatterns(guns);
}

// ---- DPI stages, report rate, buttons ------------------------------------------------------------

std::vector<DpiStage> CKestovarMouseDevice::DpiStages()
{
    // The result always has kMouseStageCount stages: a short list is padded with default stages
    // and a long one is cut.
    std::vector<DpiStage> stages = m_profile.GetDpiStages();
    if (stages.size() < mousedevice::kStageCount)
        stages.resize(mousedevice::kStageCount);
    stages.resize(mousedevice::kStageCount);
    return stages;
}

int CKestovarMouseDevice::CurrentStage()
{
    return m_profile.GetCurrentDpiStage();
}

void CKestovarMouseDevice::StoreAndApply()
{
    SaveProfile();
    // The save is requested first, so the profile holds the edit even when the write fails;
    // m_lastApplyWritten is true only when ApplyEditedSettings returned 1.
    m_lastApplyWritten = ApplyEditedSettings() == 1;
}

int CKestovarMouseDevice::ApplyEditedSettings()
{
    // Uses the screen size last given to SetScreenSize.
    return ApplySettings(0, 0, 1, m_screenWidth, m_screenHeight);
}

bool CKestovarMouseDevice::SetStageDpi(size_t stage, int dpi)
{
    if (stage >= mousedevice::kStageCount)
        return false;
    std::vector<DpiStage> stages = DpiStages();
    // The DPI value becomes the channel info's index, and both axes get the same index.
    const auto index = static_cast<uint16_t>(IndexOfDpi(dpi, m_channel.Info()));
    stages[stage].dpiX = index;
    stages[stage].dpiY = index;
    m_profile.SetDpiStages(stages);
    StoreAndApply();
    return true;
}

bool CKestovarMouseDevice::SetStageColour(size_t stage, uint8_t red, uint8_t green, uint8_t blue)
{
    if (stage >= mousedevice::kStageCount)
        return false;
    std::vector<DpiStage> stages = DpiStages();
    stages[stage].red = red;
    stages[stage].green = green;
    stages[stage].blue = blue;
    m_profile.SetDpiStages(stages);
    StoreAndApply();
    return true;
}

bool CKestovarMouseDevice::SetStageEnabled(size_t stage, bool enabled)
{
    if (stage >= mousedevice::kStageCount)
        return false;
    std::vector<DpiStage> stages = DpiStages();
    if (!enabled) {
        // The stage the mouse runs stays on, and so does the last stage on.
        const auto on = std::count_if(stages.begin(), stages.end(),
                                      [](const DpiStage& s) { return s.active != 0; });
        // A stage that is already off may be switched off again. With stages {on, off, off, off,
        // off} and current stage 0, disabling stage 1 succeeds, while disabling stage 0 is
        // refused.
        if (static_cast<int>(stage) == CurrentStage() || (stages[stage].active != 0 && on <= 1))
            return false;
    }
    stages[stage].active = enabled ? 1 : 0;
    m_profile.SetDpiStages(stages);
    StoreAndApply();
    return true;
}

bool CKestovarMouseDevice::SelectStage(size_t stage)
{
    if (stage >= mousedevice::kStageCount)
        return false;
    std::vector<DpiStage> stages = DpiStages();
    // Selecting a stage also switches it on.
    stages[stage].active = 1;
    m_profile.SetDpiStages(stages);
    m_profile.SetCurrentDpiStage(static_cast<int>(stage));
    StoreAndApply();
    return true;
}

bool CKestovarMouseDevice::SetStageIndex(size_t stage, int index)
{
    if (stage >= mousedevice::kStageCount)
        return false;
    const MouseInfo info = m_channel.Info();
    // A negative index becomes 0, and the upper clamp applies only when the info reports a highest
    // index: 500 becomes 120 when highestIndex is 120, and stays 500 when highestIndex is 0.
    int kept = std::max(index, 0);
    if (info.highestIndex > 0)
        kept = std::min<int>(kept, info.highestIndex);
    std::vector<DpiStage> stages = DpiStages();
    stages[stage].dpiX = static_cast<uint16_t>(kept);
    stages[stage].dpiY = static_cast<uint16_t>(kept);
    m_profile.SetDpiStages(stages);
    StoreAndApply();
    return true;
}

bool CKestovarMouseDevice::SelectStageWithIndices(size_t stage, std::span<const int> sliders)
{
    if (stage >= mousedevice::kStageCount)
        return false;
    // StagesOnSelect works on the profile's list as stored, not on the padded list that DpiStages
    // returns.
    m_profile.SetDpiStages(StagesOnSelect(m_profile.GetDpiStages(), sliders, stage));
    m_profile.SetCurrentDpiStage(static_cast<int>(stage));
    StoreAndApply();
    return true;
}

MousePointerSettings CKestovarMouseDevice::PointerSettings()
{
    return m_profile.GetPointerSettings();
}

void CKestovarMouseDevice::SetPointerSettings(const MousePointerSettings& pointer)
{
    m_profile.SetPointerSettings(pointer);
    // Pointer settings are only saved here; SetReportRate also writes the settings block.
    SaveProfile();
}

void CKestovarMouseDevice::BindPageControls()
{
    CKestovarUSBDevice::BindPageControls();
    // The light panel reads its effect list from the default data folder.
    m_lightPanel.Bind(FindPageControl(lightname::kPanel),
                      GetDefaultDataFolder() + platform::Utf8ToWide(effect::kFileName),
                      mousedevice::kEffectListIndex);
    m_view.Forget();
    // The buttons stand beside the mouse's picture, not on it: they are found by name.
    for (size_t b = 0; b < m_buttonControls.size(); ++b) {
        ui::CControlUI* control = FindPageControl(kKeyButtonPrefix + std::to_wstring(b));
        // A control that is missing or is not a key button leaves a null entry, which
        // ShowKeyButtonStates skips.
        m_buttonControls[b] = control != nullptr
                                  ? static_cast<CDeviceKeyButtonUI*>(
                                        control->GetInterface(CDeviceKeyButtonUI::kClassName))
                                  : nullptr;
    }
    ui::CControlUI* panel = FindPageControl(keysetname::kPanel);
    m_keySetPanel =
        panel != nullptr
            ? static_cast<CKeySetControlUI*>(panel->GetInterface(CKeySetControlUI::kClassName))
            : nullptr;
    if (m_keySetPanel != nullptr)
        SetUpKeySetPanel(*m_keySetPanel, CKeySetControlUI::kMouseDevice, MacroNames());
    ui::CControlUI* editor = FindPageControl(macroname::kControl);
    m_macroEditor =
        editor != nullptr
            ? static_cast<CMacroControlUI*>(editor->GetInterface(CMacroControlUI::kClassName))
            : nullptr;
    if (m_macroEditor != nullptr)
        SetUpMacroEditor(*m_macroEditor, GetUserFamilyFolder());
    // The page is refreshed once all controls are bound.
    RefreshPage();
}

void CKestovarMouseDevice::RefreshPage()
{
    m_lightPanel.Show(GetLightingRecord());
    const MouseInfo info = m_channel.Info();
    m_view.SetRanges(info);
    m_view.ShowStages(DpiStages(), CurrentStage(), info);
    m_view.ShowReportRate(ReportRate());
    m_view.ShowPointer(PointerSettings());
    RefreshKeyLabels();
}

uint16_t CKestovarMouseDevice::ReportRate()
{
    return m_profile.GetPointerSettings().ReportRate;
}

void CKestovarMouseDevice::SetReportRate(uint16_t rate)
{
    MousePointerSettings pointer = m_profile.GetPointerSettings();
    pointer.ReportRate = rate;
    m_profile.SetPointerSettings(pointer);
    StoreAndApply();
}

CKestovarMouseDevice::ButtonWrite
CKestovarMouseDevice::WriteButtons(const std::vector<KeyEntry>& buttons)
{
    const size_t macroCount = Macros().MacroCount().value_or(0);
    const std::vector<size_t> used = m_channel.UsedMacros(buttons, macroCount);
    const int macros = m_channel.WriteMacros(used, Macros());
    // A non-zero macro result means the table was not written, so the table slot reports kNothing:
    // a positive result means the macros do not fit, a negative one that the write failed.
    if (macros != 0)
        return {macros, result::kNothing};
    // The button table is always written to profile 0.
    return {0, m_channel.WriteButtonTable(0, buttons, macroCount)};
}

CKestovarMouseDevice::ButtonWrite CKestovarMouseDevice::SetButton(size_t button,
                                                                  const Assignment& assignment)
{
    if (button >= m_buttons.size())
        return {0, result::kBadArgument};
    // The edit is made on a copy; m_buttons and the profile change only when both the macros and
    // the table were written.
    std::vector<KeyEntry> edited = m_buttons;
    edited[button].current = assignment;
    const ButtonWrite written = WriteButtons(edited);
    if (written.macros == 0 && written.table == result::kSuccess) {
        m_buttons = std::move(edited);
        m_profile.SetKeyList(m_buttons);
        SaveProfile();
        RefreshKeyLabels();
    }
    return written;
}

// ---- the button panel ----------------------------------------------------------------------------

void CKestovarMouseDevice::SelectKey(int index)
{
    // A negative index (deselecting) passes through; an index past the buttons is ignored
    // entirely.
    if (index >= 0 && static_cast<size_t>(index) >= m_buttons.size())
        return;
    CKestovarUSBDevice::SelectKey(index);
    if (index >= 0 && m_keySetPanel != nullptr) {
        // The buttons tab shows the panel; the profile bar's tab follows.
        SelectFunctionTab(mousedevice::kButtonsTabState);
        if (CDeviceProfileUI* bar = FindProfileControl(*this))
            bar->SelectTab(mousedevice::kButtonsTabState);
        // The macro names are fetched again at each selection before the entry is loaded into the
        // panel.
        m_keySetPanel->FillMacroList(MacroNames());
        m_keySetPanel->LoadEntry(m_buttons[static_cast<size_t>(index)]);
    }
    RefreshKeyLabels();
}

bool CKestovarMouseDevice::StoreEditedKey()
{
    const int button = GetSelectedKey();
    if (m_keySetPanel == nullptr || button < 0 || static_cast<size_t>(button) >= m_buttons.size())
        return false;
    // The panel's entry replaces the button in memory only; it reaches the mouse and the profile
    // through WriteKeyAssignments.
    m_buttons[static_cast<size_t>(button)] = m_keySetPanel->BuildEntry();
    RefreshKeyLabels();
    return true;
}

bool CKestovarMouseDevice::ResetEditedKey()
{
    if (m_keySetPanel == nullptr)
        return false;
    // The panel goes back to the default first, and that default is then stored like any edit.
    m_keySetPanel->ResetToDefault();
    return StoreEditedKey();
}

void CKestovarMouseDevice::CancelEditedKey()
{
    const int button = GetSelectedKey();
    if (m_keySetPanel != nullptr && button >= 0 && static_cast<size_t>(button) < m_buttons.size())
        m_keySetPanel->LoadEntry(m_buttons[static_cast<size_t>(button)]);
}

KeyWriteOutcome CKestovarMouseDevice::WriteKeyAssignments()
{
    KeyWriteOutcome outcome;
    const ButtonWrite written = WriteButtons(m_buttons);
    if (written.macros > 0) {
        // Nothing is sent: the mouse keeps its table and the profile its buttons.
        outcome.kind = KeyWriteOutcome::Kind::MacrosDontFit;
        outcome.result = written.macros;
        outcome.excess = static_cast<size_t>(written.macros);
        // Which macro overflows, worked out from the same event counts, so the user is told.
        const std::vector<size_t> used =
            m_channel.UsedMacros(m_buttons, Macros().MacroCount().value_or(0));
        std::vector<size_t> counts;
        for (size_t macro : used) {
            const std::optional<MacroEvents> events = Macros().Events(macro);
            // A macro whose events cannot be read counts as having none.
            counts.push_back(events ? events->size() : 0);
        }
        if (const std::optional<size_t> slot =
                FirstMacroNotFitting(counts, m_channel.Info().macroCapacity))
            outcome.macroNotFitting = used[*slot];
        return outcome;
    }
    if (written.macros < 0) {
        // The macro image did not arrive: the buttons that would run it are not written either.
        outcome.kind = KeyWriteOutcome::Kind::KeyMapFailed;
        outcome.macroWriteFailed = true;
        outcome.result = written.macros;
        return outcome;
    }
    outcome.result = written.table;
    if (written.table != result::kSuccess) {
        outcome.kind = KeyWriteOutcome::Kind::KeyMapFailed;
        return outcome;
    }
    // After a successful write the profile is saved and flushed at once, not left to the coalesced
    // save.
    m_profile.SetKeyList(m_buttons);
    SaveProfile();
    FlushProfileSave();
    RefreshKeyLabels();
    return outcome;
}

std::vector<std::wstring> CKestovarMouseDevice::MacroNames() const
{
    return Macros().MacroNames();
}

void CKestovarMouseDevice::RefreshKeyLabels()
{
    const std::vector<std::wstring> macros = MacroNames();
    ShowKeyButtonStates(m_buttonControls, m_buttons, GetSelectedKey(), PageLanguageText, macros);
}

void CKestovarMouseDevice::SetKeyList(const std::vector<KeyEntry>& keys)
{
    // A list of the wrong size is ignored.
    if (keys.size() == kMouseButtonCount)
        m_buttons = keys;
}

// ---- notifications -------------------------------------------------------------------------------

bool CKestovarMouseDevice::OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink)
{
    const bool receiver = IsReceiverKind(slot.kind);
    // The receiver flag is stored and also captured by the callback, so every notification on this
    // opening is decoded the same way.
    m_throughReceiver.store(receiver);
    return CKestovarUSBDevice::OpenNotifications(
        slot, [this, receiver, sink = std::move(sink)](uint16_t code) {
            // The device updates its own state before the caller's sink sees the code.
            OnMouseEvent(DecodeMouseNotification(code, receiver));
            // The UI side arms timer 1002 and refreshes the page; the reader never does.
            if (sink)
                sink(code);
        });
}

void CKestovarMouseDevice::OnMouseEvent(const MouseEvent& event)
{
    switch (event.kind) {
        case MouseEventKind::KeyPressGlow: {
            // The glow runs only while the glow effect entry is selected.
            if (GetLightingRecord().SelectItem != mousedevice::kGlowEffectEntry)
                return;
            // One generator per thread, seeded once from random_device, so drawing needs no lock;
            // the modulo gives hues 0 to 191.
            static thread_local std::minstd_rand hueSource{std::random_device{}()};
            std::array<uint8_t, KeyPressGlow::kLightCount> hues{};
            for (uint8_t& hue : hues)
                hue = static_cast<uint8_t>(hueSource() % kHueWheel);
            m_lightThread.StartGlow(hues);
            std::lock_guard lock(m_glowLock);
            // Set under m_glowLock after the glow has started, and GlowStarted reads it under the
            // same lock.
            m_glowStarted = true;
            return;
        }
        case MouseEventKind::ActiveProfile:
        case MouseEventKind::ProfileAndStage:
            // Only while the command transport is opened.
            if (!m_commandTransport.IsOpened())
                return;
            m_activeProfile.store(event.profile);
            m_channel.SetActiveProfile(event.profile);
            // Only ProfileAndStage carries a stage.
            if (event.kind == MouseEventKind::ProfileAndStage)
                m_reportedStage.store(event.stage);
            return;
        default:
            return;
    }
}

bool CKestovarMouseDevice::GlowStarted() const
{
    std::lock_guard lock(m_glowLock);
    return m_glowStarted;
}

KeyPressGlow CKestovarMouseDevice::Glow() const
{
    return m_lightThread.Animator().Glow();
}

// ---- helpers -------------------------------------------------------------------------------------

void CKestovarMouseDevice::SetMacroSource(std::shared_ptr<const IMacroSource> source)
{
    m_macroSource = std::move(source);
}

const IMacroSource& CKestovarMouseDevice::Macros() const
{
    // An injected source takes precedence over the family's macro list.
    if (m_macroSource)
        return *m_macroSource;
    return m_familyMacros;
}

void CKestovarMouseDevice::SetScreenSize(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
}

void CKestovarMouseDevice::PostToOwner(ui::UINT msg, ui::WPARAM wParam)
{
    const ui::HWND owner = GetOwnerWindow();
    if (owner == nullptr)
        return;
    ui::CMessageLoop* loop =
        m_messageLoop != nullptr ? m_messageLoop : ui::CMessageLoop::GetCurrent();
    if (loop != nullptr)
        loop->PostMessage(owner, msg, wParam, 0);
}

}  // namespace dw

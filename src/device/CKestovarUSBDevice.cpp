/*
 * Base behaviour of a device page. As a horizontal layout it binds key and light buttons from its
 * select panel, handles notifications only from its own controls, and switches its two function
 * tabs by state. Lighting lives in m_preview: the preview step methods advance it, and
 * PaintPreview copies it onto the bound light buttons at a paced frame rate. Profile saves are
 * requested through m_profileSave, paced by the page's timer, and finished in DoEvent. The
 * notification reader thread forwards codes to the sink given to OpenNotifications. Most device
 * operations here are defaults that return 0, true or empty.
 */
#include "device/CKestovarUSBDevice.h"

#include <algorithm>

#include "device/IAudioLightPanel.h"
#include "device/IDevicePowerControl.h"
#include "platform/NameIndex.h"
#include "platform/TextCase.h"
#include "transport/CDeviceNotificationThread.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/UIString.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"

namespace dw {
namespace {

// Pages of the two function tabs (SelectFunctionTab).
constexpr int kKeepPage = -1;

// These are the pages the function tab and the key-function tab show for one state.
struct FunctionTabPages {
    int function;
    int keyFunction;
};

// For example, state 4 on a keyboard or mouse shows function page 3 and keeps the key-function
// page; other kinds get pages 0 and 2. Unlisted states reset both tabs to page 0.
FunctionTabPages PagesForState(int state, int kind)
{
    switch (state) {
        case 2:
        case 6:
            return {0, 1};
        case 3:
        case 8:
            return {1, kKeepPage};
        case 4:
            if (kind == kind::kKeyboard || kind == kind::kMouse)
                return {3, kKeepPage};
            return {0, 2};
        case 7:
            return {0, 2};
        case 5:
            return {2, kKeepPage};
        default:
            return {0, 0};
    }
}

// This is the FindControl callback for searches without a paint manager; `data` points to the
// wanted name.
ui::CControlUI* MatchName(ui::CControlUI* control, void* data)
{
    return control->GetName() == *static_cast<const std::wstring*>(data) ? control : nullptr;
}

}  // namespace

// Both transports use the same backend, and the saver writes through WriteProfile.
CKestovarUSBDevice::CKestovarUSBDevice(hid::IHidBackend* backend)
    : m_commandTransport(backend),
      m_notificationTransport(backend),
      m_profileSave([this] { return WriteProfile(); })
{
    // The page's own timer paces the writes while the page is in a window; outside one
    // SetTimer fails and every save is written at once.
    m_profileSave.SetTimer([this](bool start) {
        if (start)
            return SetTimer(kProfileSaveTimer, kProfileSaveDelayMs);
        // Stopping always reports success.
        KillTimer(kProfileSaveTimer);
        return true;
    });
}

CKestovarUSBDevice::~CKestovarUSBDevice()
{
    // The reader calls into this object; it ends before any member goes.
    StopNotifications();
}

// ---- control --------------------------------------------------------------------------------

std::wstring CKestovarUSBDevice::GetClass() const
{
    return kClassName;
}

void* CKestovarUSBDevice::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::CHorizontalLayoutUI::GetInterface(name);
}

void CKestovarUSBDevice::Notify(ui::TNotifyUI& msg)
{
    // A notification without a sender cannot be matched to a control of this page.
    if (msg.pSender == nullptr)
        return;
    // Every page of the window hears every notification; controls of other pages may carry
    // the same names as ours.
    if (FindPageControl(msg.pSender->GetName()) != msg.pSender)
        return;
    NotifyPump(msg);
}

ui::CControlUI* CKestovarUSBDevice::FindPageControl(const std::wstring& name) const
{
    auto* self = const_cast<CKestovarUSBDevice*>(this);
    // With a paint manager, the name is looked up in this page's subtree through it. Without one,
    // the tree is walked, and an empty name finds nothing.
    if (m_manager != nullptr)
        return m_manager->FindSubControlByName(self, name);
    if (name.empty())
        return nullptr;
    std::wstring wanted = name;
    return self->FindControl(MatchName, &wanted, ui::UIFIND_ALL | ui::UIFIND_ME_FIRST);
}

// ---- page controls ----------------------------------------------------------------------------

void CKestovarUSBDevice::BindPageControls()
{
    // With no page layout, both vectors are emptied and the select panel is forgotten; the
    // function tabs keep their cached pointers.
    if (m_pageLayoutPath.empty()) {
        SetKeyButtonCount(0);
        SetLightCount(0);
        m_selectPanel = nullptr;
        return;
    }
    // Binding again (a rebuilt page) must not keep pointers to controls of the old one.
    std::fill(m_keyButtons.begin(), m_keyButtons.end(), nullptr);
    std::fill(m_lightControls.begin(), m_lightControls.end(), nullptr);
    m_selectPanel = nullptr;
    m_functionTab = nullptr;
    m_keyFunctionTab = nullptr;

    // Only direct children are searched, with case-insensitive class names, and the first select
    // panel found is taken.
    for (int i = 0; i < GetCount() && m_selectPanel == nullptr; ++i) {
        ui::CControlUI* child = GetItemAt(i);
        if (EqualsIgnoringCase(child->GetClass(), CSelectPanelUI::kClassName))
            m_selectPanel =
                static_cast<CSelectPanelUI*>(child->GetInterface(CSelectPanelUI::kClassName));
    }
    // Without a select panel every button and light slot stays null.
    if (m_selectPanel == nullptr)
        return;

    for (int i = 0; i < m_selectPanel->GetCount(); ++i) {
        ui::CControlUI* child = m_selectPanel->GetItemAt(i);
        if (!EqualsIgnoringCase(child->GetClass(), CDeviceKeyButtonUI::kClassName))
            continue;
        auto* button =
            static_cast<CDeviceKeyButtonUI*>(child->GetInterface(CDeviceKeyButtonUI::kClassName));
        if (button == nullptr)
            continue;
        // The number after the prefix picks the slot. A number at or past the vector's size is
        // dropped, so the counts must be set before binding.
        if (const auto key = IndexAfterPrefix(button->GetName(), kKeyButtonPrefix);
            key && *key < m_keyButtons.size())
            m_keyButtons[*key] = button;
        // Lights are bound by user data, not by name, so one button can be both a key and a light.
        // Each starts white, fully opaque and with its preview on.
        if (const auto light = IndexAfterPrefix(button->GetUserData(), kLightPrefix);
            light && *light < m_lightControls.size()) {
            m_lightControls[*light] = button;
            button->SetPreviewColour(255, 255, 255);
            button->SetPreviewAlpha(255);
            button->SetPreview(true);
        }
    }
}

void CKestovarUSBDevice::SetKeyButtonCount(size_t count)
{
    // Resizing keeps existing pointers at lower indexes, and new slots start null.
    if (count != m_keyButtons.size())
        m_keyButtons.resize(count, nullptr);
}

void CKestovarUSBDevice::SetLightCount(size_t count)
{
    if (count != m_lightControls.size())
        m_lightControls.resize(count, nullptr);
    // The preview's light count is set even when the vector size is unchanged.
    m_preview.SetLightCount(count);
}

size_t CKestovarUSBDevice::GetLightCount() const
{
    return m_preview.LightCount();
}

CDeviceKeyButtonUI* CKestovarUSBDevice::GetKeyButton(size_t index) const
{
    return index < m_keyButtons.size() ? m_keyButtons[index] : nullptr;
}

CDeviceKeyButtonUI* CKestovarUSBDevice::GetLightControl(size_t index) const
{
    return index < m_lightControls.size() ? m_lightControls[index] : nullptr;
}

void CKestovarUSBDevice::SetPowerControl(IDevicePowerControl* control)
{
    m_powerControl = control;
    // A control attached after the flag was set receives the current flag at once.
    if (m_powerControl != nullptr)
        m_powerControl->SetPowerPageFlag(m_powerPageFlag.load());
}

void CKestovarUSBDevice::SelectFunctionTab(int state)
{
    m_functionTabState = state;
    // Only a found tab is cached, so a missing one is looked up again on the next call.
    const auto lookUp = [this](ui::CTabLayoutUI*& tab, const wchar_t* name) {
        if (tab != nullptr)
            return;
        ui::CControlUI* control = FindPageControl(name);
        if (control != nullptr)
            tab = static_cast<ui::CTabLayoutUI*>(control->GetInterface(L"TabLayout"));
    };
    // Both tabs are looked up inside this page: every device page has its own pair under the
    // same names.
    lookUp(m_functionTab, kFunctionTabName);
    lookUp(m_keyFunctionTab, kKeyFunctionTabName);
    // With either tab missing, the state is still stored but no page changes.
    if (m_functionTab == nullptr || m_keyFunctionTab == nullptr)
        return;
    const FunctionTabPages pages = PagesForState(state, m_kind);
    m_functionTab->SelectItem(pages.function);
    if (pages.keyFunction != kKeepPage)
        m_keyFunctionTab->SelectItem(pages.keyFunction);
}

int CKestovarUSBDevice::GetFunctionTabState() const
{
    return m_functionTabState;
}

// ---- identity -------------------------------------------------------------------------------

void CKestovarUSBDevice::SetKindAndRole(int kind, int role)
{
    m_kind = kind;
    m_role = role;
}

void CKestovarUSBDevice::SetInterfaceEntry(const DeviceInterfaceEntry& entry)
{
    m_interfaceEntry = entry;
    SetKindAndRole(entry.kind, entry.role);
}

void CKestovarUSBDevice::SetPowerPageFlag(int flag)
{
    m_powerPageFlag.store(flag);
    if (m_powerControl != nullptr)
        m_powerControl->SetPowerPageFlag(flag);
}

bool CKestovarUSBDevice::SetLinkStatusHold(int hold)
{
    // A nonzero hold is refused while the power page flag is 0. For example, a hold of 1 with flag
    // 0 returns false, but a hold of 0 is always stored.
    if (hold != 0 && m_powerPageFlag.load() == 0)
        return false;
    m_linkStatusHold.store(hold);
    return true;
}

// ---- lighting -------------------------------------------------------------------------------

int CKestovarUSBDevice::SetLightingEnabled(int enabled)
{
    m_lightingEnabled.store(enabled);
    // Only the flag is stored; nothing is sent, and the result is always kNothing.
    return result::kNothing;
}

void CKestovarUSBDevice::SetLightState(int index, uint32_t colour, uint8_t flag)
{
    m_preview.SetLightState(index, colour, flag);
}

LightState CKestovarUSBDevice::GetLightState(int index) const
{
    return m_preview.GetLightState(index);
}

void CKestovarUSBDevice::PreviewStepBreath()
{
    m_preview.StepBreath();
}
void CKestovarUSBDevice::PreviewStepFourColour()
{
    m_preview.StepFourColour();
}
void CKestovarUSBDevice::PreviewStepStatic()
{
    m_preview.StepStatic();
}
void CKestovarUSBDevice::PreviewStepCycle()
{
    m_preview.StepCycle();
}
void CKestovarUSBDevice::PreviewStepBlinkCycle()
{
    m_preview.StepBlinkCycle();
}
void CKestovarUSBDevice::PreviewStepBlinkFourColour()
{
    m_preview.StepBlinkFourColour();
}
void CKestovarUSBDevice::PreviewStepOff()
{
    m_preview.StepOff();
}

void CKestovarUSBDevice::PaintPreview()
{
    // With lighting off, the buttons keep whatever colour they last showed.
    if (m_lightingEnabled.load() == 0)
        return;
    // About 30 frames a second, as the keyboard's picture: every third tick of the cable's 10 ms
    // timer, every tick of the receiver's 50 ms one; a new effect at once.
    const int ticksPerFrame = m_commandTransport.InReceiverMode() ? 1 : 3;
    // The current effect's SelectItem lets the pacer notice a change of effect.
    if (!m_previewPacer.Due(ticksPerFrame, m_preview.GetLightingRecord().SelectItem))
        return;
    const std::vector<LightState> states = m_preview.LightStates();
    // Taking the smaller count keeps either vector from being overrun; states past the bound
    // buttons are not painted.
    const size_t count = std::min(states.size(), m_lightControls.size());
    for (size_t i = 0; i < count; ++i) {
        CDeviceKeyButtonUI* control = m_lightControls[i];
        // Unbound slots and hidden buttons are skipped.
        if (control == nullptr || !control->IsVisible())
            continue;
        control->SetPreviewColour(states[i].red, states[i].green, states[i].blue);
        control->SetPreviewAlpha(states[i].brightness);
    }
}

void CKestovarUSBDevice::SetLightingRecord(const LightingRecord& record)
{
    m_preview.SetLightingRecord(record);
}

LightingRecord CKestovarUSBDevice::GetLightingRecord() const
{
    return m_preview.GetLightingRecord();
}

void CKestovarUSBDevice::SetAudioLightRecord(const AudioLightRecord& record)
{
    m_audioLightRecord = record;
    // The record is stored even without a panel, so GetAudioLightRecord can still return it.
    if (m_audioPanel != nullptr)
        m_audioPanel->ShowAudioLightRecord(record);
}

AudioLightRecord CKestovarUSBDevice::GetAudioLightRecord(bool takeColour)
{
    // The panel's current values overwrite the stored record in place before it is returned;
    // `takeColour` is passed on to the panel.
    if (m_audioPanel != nullptr)
        m_audioPanel->ReadAudioLightRecord(m_audioLightRecord, takeColour);
    return m_audioLightRecord;
}

// ---- effect buffers ---------------------------------------------------------------------------

void CKestovarUSBDevice::FadeKeyLevel(int keyIndex, int mode)
{
    m_preview.FadeKeyLevel(keyIndex, mode);
}
void CKestovarUSBDevice::RaiseMarkedLevels()
{
    m_preview.RaiseMarkedLevels();
}
void CKestovarUSBDevice::RotateColumns(int direction)
{
    m_preview.RotateColumns(direction);
}
void CKestovarUSBDevice::ClearEffectBuffers()
{
    m_preview.ClearEffectBuffers();
}

// ---- files ------------------------------------------------------------------------------------

std::wstring CKestovarUSBDevice::GetUserFamilyFolder() const
{
    // Without folders every path is empty, and a profile bar set up from these has no list.
    return m_folders ? m_folders->DeviceFolder(m_familyName) : std::wstring();
}

std::wstring CKestovarUSBDevice::GetDefaultDataFolder() const
{
    return m_folders ? m_folders->FactoryDataFolder() : std::wstring();
}

std::wstring CKestovarUSBDevice::GetDefaultProfileFile() const
{
    return m_folders ? m_folders->FactoryProfilePath(m_familyName) : std::wstring();
}

// ---- operations the device classes override ------------------------------------------------------

int CKestovarUSBDevice::ApplyLightingEffect()
{
    // These are defaults for device classes that do not override them: int operations report 0,
    // IsLinkUp reports true, and the rest do nothing or return empty.
    return 0;
}
void CKestovarUSBDevice::RefreshFromDevice() {}
void CKestovarUSBDevice::ReloadSettings() {}
void CKestovarUSBDevice::ReadPowerStatus() {}
bool CKestovarUSBDevice::IsLinkUp()
{
    return true;
}
int CKestovarUSBDevice::LoadWorkingProfile()
{
    return 0;
}
void CKestovarUSBDevice::RefreshPage() {}
void CKestovarUSBDevice::RefreshKeyLabels() {}
void CKestovarUSBDevice::ReloadProfile() {}
std::vector<int> CKestovarUSBDevice::CollectUsedMacros()
{
    return {};
}
int CKestovarUSBDevice::WriteButtonTable(int, const std::vector<KeyEntry>&)
{
    return 0;
}
int CKestovarUSBDevice::WriteAssignments(int)
{
    return 0;
}
int CKestovarUSBDevice::WriteAssignmentsLayer2(int)
{
    return 0;
}
int CKestovarUSBDevice::WriteButtonTableLayer2(int, const std::vector<KeyEntry>&)
{
    return 0;
}
int CKestovarUSBDevice::WriteMacros(const std::vector<int>&)
{
    return 0;
}
int CKestovarUSBDevice::ApplyEditedSettings()
{
    // Zeros are forwarded, so an override of ApplySettings alone also serves ApplyEditedSettings.
    return ApplySettings(0, 0, 0, 0, 0);
}

int CKestovarUSBDevice::ApplySettings(int, uint8_t, int, int, int)
{
    return 0;
}
void CKestovarUSBDevice::LoadDeviceConfig() {}
void CKestovarUSBDevice::SetKeyIndexMap(const std::map<int, int>& map)
{
    m_keyIndexMap = map;
}
void CKestovarUSBDevice::UpdateProfilePaths() {}
std::wstring CKestovarUSBDevice::GetProfileFilePath() const
{
    return {};
}
void CKestovarUSBDevice::SaveProfile()
{
    // This only requests a save. WriteProfile runs when the save timer fires, or at once when no
    // timer could be started.
    m_profileSave.Request();
}
bool CKestovarUSBDevice::WriteProfile()
{
    return true;
}

void CKestovarUSBDevice::DoEvent(ui::TEventUI& event)
{
    // Only the save timer's tick is handled here; every other event, other timers included, goes
    // to the layout.
    if (event.Type == ui::UIEventType::Timer && event.wParam == kProfileSaveTimer) {
        m_profileSave.OnTimer();
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}
void CKestovarUSBDevice::SetDeviceOrdinal(int ordinal)
{
    m_deviceOrdinal = ordinal;
}
int CKestovarUSBDevice::GetDeviceOrdinal() const
{
    return m_deviceOrdinal;
}
void CKestovarUSBDevice::SelectKey(int index)
{
    m_selectedKey = index;
}
void CKestovarUSBDevice::SelectLight(int index)
{
    m_selectedLight = index;
}
void CKestovarUSBDevice::FeedAudioSpectrum(std::span<const int32_t>) {}
void CKestovarUSBDevice::FeedExternalColour(std::span<const int32_t>) {}

// ---- notifications ----------------------------------------------------------------------------

bool CKestovarUSBDevice::OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink)
{
    // Keyboards and mice answer quickly when their reader is stopped; the other families are
    // given longer.
    const int familyRow = GetFamilyRow();
    const auto stopWait = familyRow == family::kKeyboard || familyRow == family::kMouse
                              ? CDeviceNotificationThread::kShortStopWait
                              : CDeviceNotificationThread::kLongStopWait;
    if (m_notificationReader)
        m_notificationReader->Stop();  // the sink changes only while no reader runs
    m_notificationSink = std::move(sink);
    // The reader is created once and reused, so its stop wait is fixed by the family seen at the
    // first open.
    if (!m_notificationReader) {
        m_notificationReader = std::make_unique<CDeviceNotificationThread>(
            m_notificationTransport, stopWait, [this](uint16_t code, std::span<const uint8_t>) {
                if (m_notificationSink)
                    m_notificationSink(code);
            });
    }
    const auto connection = IsReceiverKind(slot.kind)
                                ? CDeviceNotificationThread::Connection::Receiver
                                : CDeviceNotificationThread::Connection::Wired;
    // When Start fails the path is not recorded, so CloseNotifications for this slot does nothing,
    // though the sink has already been replaced.
    if (!m_notificationReader->Start(connection, slot.path))
        return false;
    m_notificationPath = slot.path;
    return true;
}

void CKestovarUSBDevice::CloseNotifications(const DeviceInterfaceEntry& slot,
                                            const DeviceInterfaceEntry* /*other*/)
{
    // Only the reader of this interface: the device may be read through its other one now.
    if (m_notificationReader && slot.path == m_notificationPath) {
        // The other interface's entry is ignored.
        m_notificationReader->Stop();
        m_notificationPath.clear();
    }
}

void CKestovarUSBDevice::StopNotifications()
{
    if (m_notificationReader)
        m_notificationReader->Stop();
    // The path is cleared even when no reader was ever made.
    m_notificationPath.clear();
}

size_t CKestovarUSBDevice::RunningNotificationReaders() const
{
    // There is at most one reader per page, so this is 0 or 1.
    return m_notificationReader && m_notificationReader->Running() ? 1 : 0;
}

}  // namespace dw

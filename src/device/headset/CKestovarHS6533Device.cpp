/*
 * Ties the headset device to its audio, profile and lighting parts. The constructor builds
 * CHeadsetAudio on the given layer and CHeadsetAudioSettings on that audio object, the profile and
 * SaveProfile, so every save from a page action goes through the device. BindPageControls starts
 * the audio before binding the equaliser and voice panels. RefreshFromDevice restarts audio after
 * CommandConnectionClosed stopped it, loads the working profile, stores the device's audio state
 * into that profile, and redraws the page. Lighting and settings writes go out through m_channel,
 * and reports reach the owner window as posted messages.
 */
#include "device/headset/CKestovarHS6533Device.h"

#include "device/IDevicePowerControl.h"
#include "headset/HeadsetLedReports.h"
#include "headset/HeadsetNotification.h"
#include "keyboard/EffectList.h"
#include "platform/DebugOutput.h"
#include "platform/Utf8.h"
#include "profiles/ProfileFolders.h"
#include "profiles/SelectedProfile.h"
#include "transport/TransportResult.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CResourceManager.h"
#include "widgets/CLightControlUI.h"
#include "widgets/CMagicControlUI.h"
#include "widgets/CVoice6533ControlUI.h"

namespace dw {

// The audio object starts without a message shower; until SetMessageShower supplies one, init and
// feature failures are not shown.
CKestovarHS6533Device::CKestovarHS6533Device(hid::IHidBackend* backend, audio::IAudioConfLib* audio)
    : CKestovarUSBDevice(backend),
      m_channel(m_commandTransport),
      m_audio(audio, {}),
      m_audioSettings(m_audio, m_profile, [this] { SaveProfile(); })
{
    SetKindAndRole(hsdevice::kHeadsetDeviceType, 0);
    SetFamilyName(hsdevice::kFamilyName);
    SetLightCount(hsdevice::kLedCount);
}

CKestovarHS6533Device::~CKestovarHS6533Device()
{
    FlushProfileSave();
}

std::wstring CKestovarHS6533Device::GetClass() const
{
    return kClassName;
}

void* CKestovarHS6533Device::GetInterface(std::wstring_view name)
{
    // Answers its own class name with itself and leaves every other name to the base class.
    if (name == kClassName)
        return this;
    return CKestovarUSBDevice::GetInterface(name);
}

void CKestovarHS6533Device::SetMessageShower(CHeadsetAudio::ShowMessage show)
{
    m_audio.SetShowMessage(std::move(show));
}

void CKestovarHS6533Device::SetEffectCodes(std::vector<uint8_t> codes)
{
    m_channel.SetEffectCodes(std::move(codes));
}

bool CKestovarHS6533Device::StartAudio()
{
    return m_audio.StartAudio();
}

void CKestovarHS6533Device::ReadAudioState()
{
    HeadsetRecord record = m_profile.GetHeadsetRecord();
    m_audio.ReadAudioState(record);
    // The profile is changed and saved only when the device's state differs from what it holds, so
    // an unchanged read causes no save.
    if (record != m_profile.GetHeadsetRecord()) {
        m_profile.SetHeadsetRecord(record);
        SaveProfile();
    }
}

void CKestovarHS6533Device::BindPageControls()
{
    CKestovarUSBDevice::BindPageControls();
    // Audio is started before the panels bind, because BindAudioPanels asks the layer whether the
    // voice changer exists.
    StartAudio();
    BindAudioPanels();
    m_lightPanel.Bind(FindPageControl(lightname::kPanel),
                      GetDefaultDataFolder() + platform::Utf8ToWide(effect::kFileName),
                      hsdevice::kEffectListIndex);
    m_lightPanel.Show(GetLightingRecord());
}

void CKestovarHS6533Device::BindAudioPanels()
{
    // Looks up a page control by name and asks it for interface T under T's class name; the
    // pointer argument only carries the type. A missing control or interface gives null, and that
    // panel is left unbound.
    const auto find = [this]<class T>(const wchar_t* name, T*) -> T* {
        ui::CControlUI* control = FindPageControl(name);
        return control != nullptr ? static_cast<T*>(control->GetInterface(T::kClassName)) : nullptr;
    };
    m_equaliserPanel = find(voicename::kPanel, static_cast<CVoice6533ControlUI*>(nullptr));
    if (m_equaliserPanel != nullptr) {
        m_equaliserPanel->BindChildren();
        // Missing children are only logged, and the panel is bound anyway.
        for (const std::wstring& missing : m_equaliserPanel->GetMissingChildren())
            DebugOutput(L"equaliser panel: no control named " + missing);
        // A refused SaveCurve is shown through the audio object's shower, so nothing appears when
        // no shower is set.
        m_equaliserPanel->SetSaveRefused([this] {
            m_audio.Show(ui::CResourceManager::GetInstance().GetText(kCurveRefusedText));
        });
        m_equaliserPanel->SetControls(&m_audioSettings);
    }
    m_voicePanel = find(magicname::kPanel, static_cast<CMagicControlUI*>(nullptr));
    if (m_voicePanel != nullptr) {
        m_voicePanel->BindChildren();
        for (const std::wstring& missing : m_voicePanel->GetMissingChildren())
            DebugOutput(L"voice changer panel: no control named " + missing);
        m_voicePanel->SetEngineAvailable(m_audio.HasVoiceChanger());
        m_voicePanel->SetControls(&m_audioSettings);
    }
}

void CKestovarHS6533Device::RefreshFromDevice()
{
    // Audio is restarted only after CommandConnectionClosed stopped it, and the voice panel's
    // engine availability is asked again after the restart.
    if (m_audioStopped) {
        m_audioStopped = false;
        StartAudio();
        if (m_voicePanel != nullptr)
            m_voicePanel->SetEngineAvailable(m_audio.HasVoiceChanger());
    }
    LoadWorkingProfile();
    // The device's audio state is read after the working profile loads, so it is compared with and
    // stored into that profile before the page refreshes.
    ReadAudioState();
    RefreshPage();
    m_lightThread.Start();
}

void CKestovarHS6533Device::RefreshPage()
{
    m_lightPanel.Show(GetLightingRecord());
    // Refresh rebuilds the view from the profile before the panels show it.
    m_audioSettings.Refresh();
    if (m_equaliserPanel != nullptr)
        m_equaliserPanel->ShowView();
    if (m_voicePanel != nullptr)
        m_voicePanel->ShowView();
}

void CKestovarHS6533Device::ReloadSettings()
{
    m_channel.ReadSettings();
    PostToOwner(hsdevice::kMsgSettingsReloaded, m_channel.ActiveProfile());
}

void CKestovarHS6533Device::ReadPowerStatus()
{
    StatusBlock block{};
    // A failed read posts nothing and leaves the power display as it was.
    if (m_channel.ReadPowerState(block) != result::kSuccess)
        return;
    if (m_powerControl != nullptr)
        m_powerControl->ShowPowerStatus(block);
    // Only the mode entry of the status block goes to the owner.
    PostToOwner(hsdevice::kMsgStatusReport, block[kbstatus::kMode]);
}

HeadsetLighting CKestovarHS6533Device::PageLighting() const
{
    const LightingRecord record = GetLightingRecord();
    return {record.SelectItem, record.Light, record.Speed, record.MultiColor,
            record.Red,        record.Green, record.Blue};
}

int CKestovarHS6533Device::ApplySettings(int profile, uint8_t, int, int, int)
{
    // The profile number is sent as one byte, so values outside 0..255 are refused before anything
    // is sent.
    if (profile < 0 || profile > 0xFF)
        return result::kBadArgument;
    // The page's lighting is set on the channel just before the settings write.
    m_channel.SetLighting(PageLighting());
    return m_channel.WriteSettings(static_cast<uint8_t>(profile));
}

void CKestovarHS6533Device::PaintPreview()
{
    CKestovarUSBDevice::PaintPreview();
    // With lighting disabled, only the base preview is painted and no LED frame is sent.
    if (GetLightingEnabled() == 0)
        return;
    const std::vector<LightState> states = LightPreview().LightStates();
    m_channel.SendLedFrame(BuildHeadsetLedFrame(states));
}

void CKestovarHS6533Device::SetLightingRecord(const LightingRecord& record)
{
    CKestovarUSBDevice::SetLightingRecord(record);
    m_profile.SetLightingRecord(record);
    SaveProfile();
}

bool CKestovarHS6533Device::OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink)
{
    return CKestovarUSBDevice::OpenNotifications(
        slot, [this, sink = std::move(sink)](uint16_t code) {
            // Counted notices add one to the counter, and every code, counted or not, still goes
            // to the sink when one is set.
            if (DecodeHeadsetNotification(code) == HeadsetNotice::Counted)
                m_countedNotifications.fetch_add(1);
            // The UI side arms timer 1002 for a re-read.
            if (sink)
                sink(code);
        });
}

void CKestovarHS6533Device::UpdateProfilePaths()
{
    FlushProfileSave();
    const std::wstring folder = GetUserFamilyFolder();
    m_profile.SetDefaultProfilePath(GetDefaultProfileFile());
    // Without a user folder, only the default path is set and the profile path stays as it was.
    if (folder.empty())
        return;
    // FIXME: the profile control chooses the profile once it exists for the headset; until then
    // the family's selected profile is taken, as the device list does for the keyboard.
    if (GetCurrentProfileName().empty())
        SetCurrentProfileName(SelectedProfileId(folder, GetDefaultProfileFile()));
    // If no profile name is found either, the profile path is left unchanged.
    if (GetCurrentProfileName().empty())
        return;
    m_profile.SetProfilePath(CProfileFolders::ProfilePath(folder, GetCurrentProfileName()));
}

std::wstring CKestovarHS6533Device::GetProfileFilePath() const
{
    return m_profile.GetProfilePath();
}

int CKestovarHS6533Device::LoadWorkingProfile()
{
    UpdateProfilePaths();
    const Json::Value settings = m_profile.LoadWorkingSettings();
    CKestovarUSBDevice::SetLightingRecord(m_profile.GetLightingRecord());
    m_lightThread.SetSequence(m_profile.GetLightList());
    // Returns 1 when the working settings loaded and 0 when the load gave a null value.
    return settings.isNull() ? 0 : 1;
}

void CKestovarHS6533Device::ReloadProfile()
{
    LoadWorkingProfile();
    RefreshPage();
}

void CKestovarHS6533Device::CommandConnectionClosed()
{
    m_lightThread.Stop();
    m_audio.StopAudio();
    // The flag makes the next RefreshFromDevice start the audio again.
    m_audioStopped = true;
}

bool CKestovarHS6533Device::WriteProfile()
{
    // The factory profile is never written over.
    if (m_profile.GetProfilePath().empty())
        return true;
    return m_profile.SaveDeviceSettings();
}

void CKestovarHS6533Device::PostToOwner(ui::UINT msg, ui::WPARAM wParam)
{
    const ui::HWND owner = GetOwnerWindow();
    if (owner == nullptr)
        return;
    // A loop set on the device is used before the current thread's loop. With neither loop, or
    // with no owner window, the message is dropped.
    ui::CMessageLoop* loop =
        m_messageLoop != nullptr ? m_messageLoop : ui::CMessageLoop::GetCurrent();
    if (loop != nullptr)
        loop->PostMessage(owner, msg, wParam, 0);
}

}  // namespace dw

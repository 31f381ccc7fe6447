/*
 * Device object for the lighted mousepad, with its command session and lighting preview built over
 * the base class's command transport. RefreshFromDevice reads the info block under the command
 * lock, then loads the working profile, reads status and starts the preview. A settings read first
 * fetches the active profile byte and then reads the block at that profile's offset. ApplySettings
 * encodes the page's lighting into that block and writes it in chunks between Begin and End. The
 * notification wrapper counts heartbeats, and the reads' results go to the owner window as posted
 * messages.
 */
#include "device/mousepad/CKestovarMousePadDevice.h"

#include <array>

#include "device/IDevicePowerControl.h"
#include "keyboard/EffectList.h"
#include "mouse/MouseNotification.h"
#include "platform/Utf8.h"
#include "profiles/ProfileFolders.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"
#include "ui/core/CMessageLoop.h"
#include "widgets/CLightControlUI.h"

namespace dw {

// The session uses m_commandTransport, which belongs to the base class and is therefore built
// before this member.
CKestovarMousePadDevice::CKestovarMousePadDevice(hid::IHidBackend* backend,
                                                 CCommandSession::Sleeper sleep)
    : CKestovarUSBDevice(backend),
      m_session(m_commandTransport, std::move(sleep))
{
    SetFamilyName(kFamilyName);
    SetFamilyRow(family::kMousepad);
}

// Notifications stop first, because their handler increments m_heartbeats, which is still alive in
// the destructor body.
CKestovarMousePadDevice::~CKestovarMousePadDevice()
{
    StopNotifications();
    FlushProfileSave();
}

std::wstring CKestovarMousePadDevice::GetClass() const
{
    return kClassName;
}

void* CKestovarMousePadDevice::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return CKestovarUSBDevice::GetInterface(name);
}

// The inner block holds the command lock only for Begin, info and End; m_info changes only when
// the read succeeds. End is sent once Begin succeeded, even if the info read failed.
void CKestovarMousePadDevice::RefreshFromDevice()
{
    {
        CDeviceTransport::CommandScope command(m_commandTransport);
        if (m_commandTransport.IsOpened() && m_session.SendBegin() == result::kSuccess) {
            InfoBlock info{};
            if (m_session.ReadInfo(info) == result::kSuccess)
                m_info = info;
            m_session.SendEnd();
        }
    }
    LoadWorkingProfile();
    ReadPowerStatus();
    RefreshPage();
    m_lightThread.Start();
}

// The base binding runs first, and the page is refreshed last so the bound panel shows the current
// record.
void CKestovarMousePadDevice::BindPageControls()
{
    CKestovarUSBDevice::BindPageControls();
    m_phoneText = FindPageControl(padpage::kPhoneText);
    m_linkText = FindPageControl(padpage::kLinkText);
    m_lightPanel.Bind(FindPageControl(lightname::kPanel),
                      GetDefaultDataFolder() + platform::Utf8ToWide(effect::kFileName),
                      padpage::kEffectListIndex);
    RefreshPage();
}

void CKestovarMousePadDevice::RefreshPage()
{
    m_lightPanel.Show(GetLightingRecord());
}

void CKestovarMousePadDevice::CommandConnectionClosed()
{
    m_lightThread.Stop();
}

void CKestovarMousePadDevice::ReloadSettings()
{
    ReadSettingsResult();
}

// An unopened transport leaves the code at kNothing. The block read uses an offset taken from the
// active profile byte returned by the first read. Decoding happens after the lock is released.
int CKestovarMousePadDevice::ReadSettingsResult()
{
    using namespace padsettings;
    int code = result::kNothing;
    std::vector<uint8_t> bytes;
    {
        CDeviceTransport::CommandScope command(m_commandTransport);
        if (m_commandTransport.IsOpened()) {
            std::vector<uint8_t> active;
            code = m_session.ReadImage(cmd::kReadSettings, kActiveProfileLength,
                                       kActiveProfileOffset, active);
            if (code == result::kSuccess) {
                code = m_session.ReadImage(cmd::kReadSettings, kReadLength,
                                           MousepadReadOffset(active[0]), bytes);
            }
        }
    }
    if (code == result::kSuccess) {
        m_settings = DecodeMousepadSettings(bytes, m_effectCodes);
    } else {
        // On failure, the block is reset but keeps the previous active profile, and that value is
        // still posted.
        m_settings = EmptyMousepadSettings(m_settings[kActiveProfile]);
    }
    PostToOwner(paddevice::kMsgActiveProfile, m_settings[kActiveProfile]);
    return code;
}

// The three trailing parameters are ignored. Each chunk's offset is `base` plus the chunk's place,
// and the lock covers Begin, the write and End.
int CKestovarMousePadDevice::ApplySettings(int profile, uint8_t, int, int, int)
{
    PutLightingIntoMousepadSettings(GetLightingRecord(), m_settings);
    const MousepadSettings bytes = EncodeMousepadSettings(m_settings, m_effectCodes);
    const size_t base = MousepadWriteOffset(static_cast<uint8_t>(profile));
    CDeviceTransport::CommandScope command(m_commandTransport);
    if (m_commandTransport.IsOpened())
        m_session.SendBegin();
    // The write's own result is returned, so a lost write is not reported as written.
    const int code = m_session.WriteImage(cmd::kWriteSettings, bytes, [base](const Chunk& chunk) {
        return ChunkOffset(base, chunk);
    });
    m_session.SendEnd();
    return code;
}

// A nonzero link hold skips the read; a failed read leaves m_lastStatus and the page as they were.
void CKestovarMousePadDevice::ReadPowerStatus()
{
    if (GetLinkStatusHold() != 0)
        return;
    StatusBlock block{};
    if (m_session.ReadStatus(block) != result::kSuccess)
        return;
    m_lastStatus = block;
    if (IDevicePowerControl* power = GetPowerControl())
        power->ShowPowerStatus(block);
    ShowStatusOnPage(block);
    PostToOwner(paddevice::kMsgStatusReport, block[kbstatus::kMode]);
}

// A phone byte outside 0..3 shows the no-device key: a value of 7 reads as "Phone_type_no_device".
void CKestovarMousePadDevice::ShowStatusOnPage(const StatusBlock& block)
{
    // Status byte 5 names the phone charging on the pad.
    static constexpr std::array<const wchar_t*, 4> kPhoneKeys = {
        L"Phone_type_no_device", L"Phone_type_iphone", L"Phone_type_samsung", L"Phone_type_other"};
    const uint8_t phone = block[padpage::kPhoneByte];
    if (m_phoneText != nullptr)
        m_phoneText->SetText(phone < kPhoneKeys.size() ? kPhoneKeys[phone] : kPhoneKeys[0]);
    if (m_linkText != nullptr)
        m_linkText->SetText(block[kbstatus::kThroughReceiver] != 0 ? padpage::kLinkReceiverKey
                                                                   : padpage::kLinkCableKey);
}

// The pending save is flushed before the paths change. An empty user folder leaves the profile
// path as it was, and only the default path is set.
void CKestovarMousePadDevice::UpdateProfilePaths()
{
    FlushProfileSave();
    const std::wstring folder = GetUserFamilyFolder();
    m_profile.SetDefaultProfilePath(GetDefaultProfileFile());
    if (!folder.empty())
        m_profile.SetProfilePath(CProfileFolders::ProfilePath(folder, GetCurrentProfileName()));
}

std::wstring CKestovarMousePadDevice::GetProfileFilePath() const
{
    return m_profile.GetProfilePath();
}

// The base setter is called directly, so the loaded record is not written back into m_profile. The
// result is 1 only when the settings loaded are not null.
int CKestovarMousePadDevice::LoadWorkingProfile()
{
    UpdateProfilePaths();
    const Json::Value settings = m_profile.LoadWorkingSettings();
    CKestovarUSBDevice::SetLightingRecord(m_profile.GetLightingRecord());
    m_lightThread.SetSequence(m_profile.GetLightList());
    return settings.isNull() ? 0 : 1;
}

// Without a profile path, nothing is saved and the result counts as success.
bool CKestovarMousePadDevice::WriteProfile()
{
    if (m_profile.GetProfilePath().empty())
        return true;
    return m_profile.SaveDeviceSettings();
}

// Keeps the base's record and the profile's copy the same.
void CKestovarMousePadDevice::SetLightingRecord(const LightingRecord& record)
{
    CKestovarUSBDevice::SetLightingRecord(record);
    m_profile.SetLightingRecord(record);
}

// The handler runs on the reader thread, so the count is atomic; an empty sink only counts.
bool CKestovarMousePadDevice::OpenNotifications(const DeviceInterfaceEntry& slot, Sink sink)
{
    return CKestovarUSBDevice::OpenNotifications(
        slot, [this, sink = std::move(sink)](uint16_t code) {
            if (DecodeMousepadNotification(code).kind == MouseEventKind::Heartbeat)
                m_heartbeats.fetch_add(1);
            // The UI side arms timer 1002 for a re-read.
            if (sink)
                sink(code);
        });
}

// Posts nothing without an owner window. A set message loop comes before the current thread's
// loop; with neither, the message is dropped.
void CKestovarMousePadDevice::PostToOwner(ui::UINT msg, ui::WPARAM wParam)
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

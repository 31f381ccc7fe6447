/*
 * Runs the main window by routing layout notifications and window messages to the service
 * interfaces in MainWndServices. It also owns the tray icon, the popup table, the display check,
 * the lighting hand-over and the background workers. Notify resolves each notification through the
 * route tables and then lets the base class's message maps run. HandleCustomMessage first serves
 * messages that always count, then registered messages from other programs, destruction and power
 * events. While the computer sleeps it sets everything else aside and keeps only device arrivals
 * and removals for the wake-up. OnWindowInit runs once: it starts listening to other programs,
 * creates the slot list and starts the discovery and lighting-sync workers.
 */
#include "shell/CMainWnd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "device/CKestovarUSBDevice.h"
#include "platform/DebugOutput.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "platform/desktop/IDesktopSettingsLauncher.h"
#include "platform/input/CWindowKeySource.h"
#include "platform/ipc/IProgramMessageBus.h"
#include "platform/power/IPowerEvents.h"
#include "shell/CLightHandOver.h"
#include "shell/CSkinObserver.h"
#include "shell/CUnbuiltFeatureHandlers.h"
#include "shell/IKeyPanelHandlers.h"
#include "shell/IShellWindows.h"
#include "shell/MainWndControlBuilder.h"
#include "shell/MainWndRouting.h"
#include "shell/NotifySender.h"
#include "transport/CDeviceSlotList.h"
#include "transport/DeviceKinds.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/CResourceManager.h"

namespace dw {

namespace {

using route::ClickAction;
using route::ComboAction;
using route::NotifyKind;

// WM_DPICHANGED: wParam carries the new DPI in both words, lParam the suggested window
// rectangle (a const UIRect*, or 0).
constexpr ui::UINT kWmDpiChanged = 0x02E0;

// The keyboard's link byte (info block byte 7, also the status the keyboard object keeps) while
// the keyboard is linked. The product-title check once compared the info byte with 0x34, which
// no linked keyboard reports: the overlay would cover a working keyboard.
constexpr uint8_t kKeyboardLinkStatusLinked = 0x40;

// The message that says no settings program of the desktop could be started.
constexpr int kMessageNoDesktopSettings = 41;

// Controls the window works with. The caption's optional buttons (maximise, restore, game mode,
// cloud, smart eyes) may be left out of a layout.
constexpr const wchar_t* kRequiredControls[] = {
    L"closebtn",
    L"minbtn",
    L"skinbtn",
    L"setbtn",
    L"No_device_Link",
    L"control_light_status",
    L"device_select_layout",
    L"device_switch",
    L"device_power_switch",
};

namespace name {
constexpr const wchar_t* kRoot = L"root";
constexpr const wchar_t* kNoDevice = L"No_device_Link";
constexpr const wchar_t* kSettingProgress = L"setting_progress";
constexpr const wchar_t* kDeviceList = L"device_select_layout";
constexpr const wchar_t* kProfileItem = L"DeviceProfileItem";
constexpr const wchar_t* kRepeatInput = L"repeat_input_richedit";
constexpr const wchar_t* kMacroAction = L"macro_action";
constexpr const wchar_t* kMacroDelay = L"macro_delay";
constexpr const wchar_t* kKeyTextEdit = L"keyset_keyboard_text_edit";
}  // namespace name

// The number fields of the key assignment panel: leaving one applies the edited assignment.
constexpr const wchar_t* kKeySetNumberEdits[] = {
    L"keyset_mouseswing_num_edit",     L"keyset_mouseswing_delay_edit",
    L"keyset_mouseswing_speed_edit",   L"keyset_mousewheel_num_edit",
    L"keyset_mousewheel_delay_edit",   L"keyset_mousewheel_speed_edit",
    L"keyset_mousefire_interval_edit", L"keyset_mousefire_num_edit",
    L"keyset_macro_cycle_edit",
};

// The kind is mapped to its family. Keyboards and mice are the families whose assignment inputs
// SetEditingState switches.
bool IsKeyboardOrMouse(const CKestovarUSBDevice& device)
{
    const int family = FamilyOfKind(static_cast<uint16_t>(device.GetKind()));
    return family == family::kKeyboard || family == family::kMouse;
}

// Whether some device object of the list has its command connection open.
bool AnyDeviceOpened(const IDeviceList& devices)
{
    // Walks every family row from 0 to family::kCount - 1, skipping null entries, and returns at
    // the first device whose command transport is open. An empty list gives false.
    for (int familyRow = 0; familyRow < family::kCount; ++familyRow)
        for (CKestovarUSBDevice* device : devices.Devices(familyRow))
            if (device != nullptr && device->CommandTransport().IsOpened())
                return true;
    return false;
}

}  // namespace

CMainWnd::CMainWnd(MainWndServices services)
    : m_unbuilt(std::make_unique<CUnbuiltFeatureHandlers>()),
      m_services(services),
      m_messages(CRegisteredMessages::Register()),
      m_displayCheck(*this, m_pm, services.screens)
{
    // Any service left null is pointed at the CUnbuiltFeatureHandlers object this window owns, so
    // the handlers below call through these pointers without checks. messageBus, power, keyInput
    // and desktopSettings are not filled in and are checked for null where they are used.
    CUnbuiltFeatureHandlers* unbuilt = m_unbuilt.get();
    if (m_services.deviceList == nullptr)
        m_services.deviceList = unbuilt;
    if (m_services.lighting == nullptr)
        m_services.lighting = unbuilt;
    if (m_services.keysAndMacros == nullptr)
        m_services.keysAndMacros = unbuilt;
    if (m_services.keyPanel == nullptr)
        m_services.keyPanel = unbuilt;
    if (m_services.deviceSettings == nullptr)
        m_services.deviceSettings = unbuilt;
    if (m_services.profiles == nullptr)
        m_services.profiles = unbuilt;
    if (m_services.headset == nullptr)
        m_services.headset = unbuilt;
    if (m_services.windows == nullptr)
        m_services.windows = unbuilt;
    // The hand-over is created after the null services are filled in, so it always gets a device
    // list. Its bus may still be null.
    m_lightHandOver =
        std::make_unique<CLightHandOver>(*m_services.deviceList, m_services.messageBus, m_pm);

    AddVirtualWnd(CMainPage::kVirtualWndName, &m_mainPage);
    OnNotify(ui::notify::kItemActivate, name::kMacroAction,
             [this](ui::TNotifyUI& msg) { m_services.keysAndMacros->OnMacroActionActivated(msg); });
    // A macro action's delay is saved when its field loses the focus.
    OnNotify(ui::notify::kKillFocus, name::kMacroDelay,
             [this](ui::TNotifyUI& msg) { m_services.keysAndMacros->OnMacroEditorButton(msg); });
    // Focusing the key text field sends kMsgHook with wParam 1, which installs the key hook; the
    // kill-focus handler below sends 0 to remove it. Both pass through HandleGatedMessage, so they
    // have no effect while the computer sleeps.
    OnNotify(ui::notify::kSetFocus, name::kKeyTextEdit,
             [this](ui::TNotifyUI&) { SendMessage(mainwnd::kMsgHook, 1, 0); });
    // The capture ends with the field's focus.
    OnNotify(ui::notify::kKillFocus, name::kKeyTextEdit,
             [this](ui::TNotifyUI&) { SendMessage(mainwnd::kMsgHook, 0, 0); });
    // Every number field gets the same handler, so leaving any one of them applies the whole
    // edited assignment again.
    for (const wchar_t* edit : kKeySetNumberEdits)
        OnNotify(ui::notify::kKillFocus, edit,
                 [this](ui::TNotifyUI&) { m_services.keysAndMacros->ApplyEditedAssignment(); });
}

CMainWnd::~CMainWnd()
{
    // StopWorkers also runs on WM_DESTROY, so by this point it may be stopping workers that are
    // already stopped.
    StopWorkers();
    // The bus and power handlers captured the message loop and this window's handle. They are
    // replaced with empty ones so that nothing is forwarded to a window that is going away.
    if (m_services.messageBus != nullptr) {
        m_services.messageBus->SetMessageHandler({});
        m_services.messageBus->SetCopyDataHandler({});
    }
    if (m_services.power != nullptr)
        m_services.power->SetHandler({});
    CSkinObserver::GetInstance().RemoveReceiver(this);
    RemoveVirtualWnd(CMainPage::kVirtualWndName);
}

// ---- state ---------------------------------------------------------------------------------------

void CMainWnd::SetEditingState(bool touchDeviceList, bool enabled)
{
    // With touchDeviceList false, only m_editingState changes.
    if (touchDeviceList) {
        if (ui::CControlUI* list = Find(name::kDeviceList))
            list->SetEnabled(enabled);
        if (CKestovarUSBDevice* device = m_services.deviceList->SelectedDevice()) {
            if (ui::CControlUI* profile = m_pm.FindSubControlByName(device, name::kProfileItem))
                profile->SetEnabled(enabled);
            // The assignment inputs take the opposite of the list. While the list and profile item
            // are disabled for editing, a keyboard's or mouse's inputs are enabled, and the
            // reverse.
            if (IsKeyboardOrMouse(*device))
                m_services.keysAndMacros->SetAssignmentInputsEnabled(*device, !enabled);
        }
    }
    m_editingState = enabled ? 1 : 0;
}

void CMainWnd::TellUser(int messageNumber)
{
    m_services.windows->TellUser(messageNumber);
}

void CMainWnd::SetPopupWindow(Popup popup, ui::HWND window)
{
    // The Popup value indexes m_popups directly, so every enumerator must stay below the array's
    // size.
    m_popups[static_cast<size_t>(popup)] = window;
}

ui::HWND CMainWnd::GetPopupWindow(Popup popup) const
{
    return m_popups[static_cast<size_t>(popup)];
}

void CMainWnd::ClosePopups()
{
    ui::CMessageLoop* loop = GetMessageLoop();
    for (ui::HWND& popup : m_popups) {
        // Every entry is cleared whether or not its window still exists, so the table is empty
        // afterwards. A close is sent only to a window the loop still knows.
        const ui::HWND window = std::exchange(popup, nullptr);
        if (loop != nullptr && window != nullptr && loop->IsWindow(window))
            loop->SendMessage(window, ui::WM_CLOSE, 0, 0);
    }
}

// ---- window set-up -------------------------------------------------------------------------------

void CMainWnd::InitWindow()
{
    // The language file is loaded before anything else in set-up.
    ui::CResourceManager::GetInstance().LoadLanguage(kLanguageFile);
    CSkinObserver::GetInstance().AddReceiver(this);

    m_closeButton = Find(L"closebtn");
    m_gameModeButton = Find(L"gamemodebtn");
    m_cloudButton = Find(L"cloudbtn");
    m_smartEyesButton = Find(L"smarteyesbtn");
    m_settingsButton = Find(L"setbtn");

    // Controls missing from the layout are recorded and reported on stderr, and the window carries
    // on without them. Later lookups through Find return null for them and are checked before use.
    m_missingControls.clear();
    for (const wchar_t* required : kRequiredControls) {
        if (Find(required) != nullptr)
            continue;
        m_missingControls.emplace_back(required);
        const std::string line = "dunwake: the main window layout has no control named '" +
                                 platform::WideToUtf8(required) +
                                 "'; its function is unavailable\n";
        std::fputs(line.c_str(), stderr);
    }

    // One icon path serves both the window icon and the tray icon. The tray icon is created only
    // when a message loop exists.
    const std::wstring icon = ui::CPaintManagerUI::GetResourcePath() + kIconImage;
    SetIcon(icon);
    if (ui::CMessageLoop* loop = GetMessageLoop())
        m_tray.CreateTrayIcon(*loop, GetHWND(), icon, kTrayToolTip, mainwnd::kMsgTrayIcon);
    ConnectPlatformServices();
}

void CMainWnd::ConnectPlatformServices()
{
    ui::CMessageLoop* loop = GetMessageLoop();
    const ui::HWND hwnd = GetHWND();
    // Each handler forwards through the loop, so without a loop no handler is installed.
    if (loop == nullptr)
        return;
    if (platform::IProgramMessageBus* bus = m_services.messageBus) {
        // Messages from other programs arrive on the UI thread; they are queued so that each is
        // handled as a message of its own, in order, after the current one.
        bus->SetMessageHandler([loop, hwnd](ui::UINT id, ui::WPARAM wParam, ui::LPARAM lParam) {
            loop->PostMessage(hwnd, id, wParam, lParam);
        });
        bus->SetCopyDataHandler([loop, hwnd](uintptr_t dwData, std::vector<uint8_t> bytes) {
            loop->PostCopyData(hwnd, nullptr, dwData, bytes);
        });
        // The program name is claimed only on a connected bus; otherwise the missing bus is just
        // logged.
        if (bus->IsConnected())
            bus->ClaimProgramName(std::string(platform::kMainProgramName));
        else
            DebugOutput(L"no session bus: messages between programs are not available");
    }
    if (platform::IPowerEvents* power = m_services.power) {
        // Unlike program messages, power events are delivered with SendMessage, with the event in
        // wParam and 0 in lParam.
        power->SetHandler([loop, hwnd](ui::UINT msg, ui::WPARAM event) {
            loop->SendMessage(hwnd, msg, event, 0);
        });
    }
}

void CMainWnd::ListenToProgramMessages()
{
    platform::IProgramMessageBus* bus = m_services.messageBus;
    if (bus == nullptr)
        return;
    // The messages other programs may send us. EBF17 is listened to as well: receiving it is
    // the other half of the lighting hand-over, and so are the game events.
    for (std::wstring_view name :
         {msgname::kProductTitle, msgname::kSettingsForward, msgname::kLightHandOverOut,
          msgname::kLightHandOverIn, msgname::kAudioCapture, msgname::kLanguageRequest})
        bus->Listen(std::wstring(name));
    // Each family of hook, mouse-hook and game message names is listened to in full.
    // HandleGatedMessage later maps the received ids back to indexes through m_messages.
    for (std::wstring_view name : msgname::kHookMessages)
        bus->Listen(std::wstring(name));
    for (std::wstring_view name : msgname::kMouseHookMessages)
        bus->Listen(std::wstring(name));
    for (std::wstring_view name : msgname::kGameMessages)
        bus->Listen(std::wstring(name));
}

ui::CControlUI* CMainWnd::CreateControl(const std::wstring& className)
{
    return CreateMainWndControl(className, *this, &m_pm);
}

void CMainWnd::OnSkinChanged(const SkinChangedParam& param)
{
    m_services.windows->ApplySkin(param);
}

ui::CControlUI* CMainWnd::Find(const wchar_t* controlName) const
{
    // FindControl is not const; the cast is used only for a lookup.
    return const_cast<ui::CPaintManagerUI&>(m_pm).FindControl(controlName);
}

// ---- notifications -------------------------------------------------------------------------------

void CMainWnd::Notify(ui::TNotifyUI& msg)
{
    // Timer notifications are never logged. Other notifications are logged only while debug output
    // is enabled, which is checked before the line is built.
    if (msg.sType != ui::notify::kTimer && DebugOutputEnabled())
        DebugOutput(L"notify " + msg.sType + L" from '" + notify::SenderName(msg) + L"'");

    // A Swallowed kind returns at once, without the base class's message maps. Every other kind,
    // PassOn included, ends in WindowImplBase::Notify.
    const NotifyKind kind = route::ResolveNotifyType(msg.sType);
    switch (kind) {
        case NotifyKind::WindowInit:
            OnWindowInit();
            break;
        case NotifyKind::WindowSize:
            OnWindowSize(msg);
            break;
        case NotifyKind::ColourChanged:
            switch (route::ResolveColourChanged(notify::SenderName(msg))) {
                case route::ColourTarget::Lighting:
                    m_services.lighting->OnLightingColourChanged(msg);
                    break;
                case route::ColourTarget::AudioLighting:
                    m_services.lighting->OnAudioColourChanged(msg);
                    break;
                case route::ColourTarget::None:
                    break;
            }
            break;
        case NotifyKind::Click:
            OnClickNotify(msg);
            break;
        case NotifyKind::SelectChanged:
            // A sender that names a tab option (a non-zero tab number) goes to the profiles
            // handler with that number. Every other selection change counts as a device setting.
            if (const int tab = route::ResolveTabOption(notify::SenderName(msg)); tab != 0)
                m_services.profiles->OnTabOption(msg, tab);
            else
                m_services.deviceSettings->OnSelectChanged(msg);
            break;
        case NotifyKind::ValueChanged:
            m_services.deviceSettings->OnValueChanged(msg);
            break;
        case NotifyKind::MoveValueChanged:
            m_services.deviceSettings->OnMoveValueChanged(msg);
            break;
        case NotifyKind::ItemSelect:
            OnItemSelect(msg);
            break;
        case NotifyKind::KillFocus:
            m_services.deviceSettings->OnKillFocus(msg);
            break;
        case NotifyKind::ClickSelectEnd:
            switch (route::ResolveSelectionEnd(notify::SenderName(msg))) {
                case route::KeyPanel::Keyboard:
                    m_services.keyPanel->OnRubberBandSelection(msg, false);
                    break;
                case route::KeyPanel::Mouse:
                    m_services.keyPanel->OnRubberBandSelection(msg, true);
                    break;
                case route::KeyPanel::None:
                    break;
            }
            break;
        case NotifyKind::Swallowed:
            return;
        case NotifyKind::PassOn:
            break;
    }
    // The window may be gone now (a handler closed it); its message maps are then not run.
    if (GetHWND() != nullptr)
        WindowImplBase::Notify(msg);
}

void CMainWnd::OnClick(ui::TNotifyUI& /*msg*/) {}

void CMainWnd::OnWindowInit()
{
    // m_windowInitDone keeps the set-up from running twice if the window-init notification arrives
    // again.
    if (m_windowInitDone)
        return;
    m_windowInitDone = true;

    ListenToProgramMessages();
    // The hand-over flag, 1 at start, is announced to the other programs once they are being
    // listened to.
    m_lightHandOver->Announce();
    m_services.windows->ApplyLanguageSetting();
    m_services.windows->RestoreSkin();
    // The slot list must exist before the workers start: OnDeviceMessage drops every arrival and
    // removal while m_slots is null.
    m_slots = std::make_unique<CDeviceSlotList>();
    m_services.deviceList->CreateStartupPages();
    m_displayCheck.StoreScreenSize();
    // The window starts hidden. OnTrayIcon and OnProductTitle bring it forward later.
    ShowWindow(false);

    ui::CMessageLoop* loop = GetMessageLoop();
    const ui::HWND hwnd = GetHWND();
    IDeviceList* devices = m_services.deviceList;
    if (loop != nullptr) {
        // The workers capture the device list, the loop and the window handle, not this object.
        // Each one receives the stop event that StopWorkers signals. Without a message loop,
        // neither worker starts.
        m_workers.Start(mainwnd::kDiscoveryWorker, [devices, loop, hwnd](CStopEvent& stop) {
            devices->RunDiscovery({stop, *loop, hwnd});
        });
        m_workers.Start(mainwnd::kLightingSyncWorker, [devices, loop, hwnd](CStopEvent& stop) {
            devices->RunLightingSync({stop, *loop, hwnd});
        });
    }
    // The first fit to the screen runs from a timer after kDisplayCheckDelayMs, not here.
    // OnTimerMessage kills that timer on its first tick.
    SetTimer(mainwnd::kTimerDisplayCheck, mainwnd::kDisplayCheckDelayMs);
    m_services.lighting->SetUpAudioDocuments();
}

void CMainWnd::OnWindowSize(ui::TNotifyUI& msg)
{
    // Only a control named "root", in any letter case, counts. Its new size triggers the second
    // display check that a display change asks for.
    if (msg.pSender == nullptr || !EqualsIgnoringCase(msg.pSender->GetName(), name::kRoot))
        return;
    m_rootWidth = msg.pSender->GetWidth();
    m_rootHeight = msg.pSender->GetHeight();
    m_displayCheck.OnRootResized();
}

void CMainWnd::OnClickNotify(ui::TNotifyUI& msg)
{
    ui::CControlUI* sender = msg.pSender;
    if (sender == nullptr)
        return;

    // ResolveClick maps the sender's name to an action and, for indexed buttons, to click.index,
    // which is passed on to the handler.
    const route::ClickRoute click = route::ResolveClick(sender->GetName());
    ILightingHandlers& lighting = *m_services.lighting;
    IKeyMacroHandlers& keys = *m_services.keysAndMacros;
    switch (click.action) {
        case ClickAction::None:
            break;
        case ClickAction::Minimise:
            SendMessage(ui::WM_SYSCOMMAND, ui::SC_MINIMIZE, 0);
            break;
        case ClickAction::Maximise:
            SendMessage(ui::WM_SYSCOMMAND, ui::SC_MAXIMIZE, 0);
            break;
        case ClickAction::Restore:
            SendMessage(ui::WM_SYSCOMMAND, ui::SC_RESTORE, 0);
            break;
        case ClickAction::SkinWindow:
            m_services.windows->OpenSkinWindow();
            break;
        case ClickAction::SettingsWindow: {
            // The settings window is placed from the main window's top-right corner, with both
            // insets scaled to the paint manager's DPI.
            const ui::UIRect rect = GetWindowRect();
            m_services.windows->OpenSettingsWindow(
                ui::UIPoint{rect.right - m_pm.Scale(mainwnd::kSettingsRightInset),
                            rect.top + m_pm.Scale(mainwnd::kSettingsTopOffset)});
            break;
        }
        case ClickAction::Close:
            ClosePopups();
            // Link-status holds are set only when the window went to the tray. A window minimised
            // for lack of a tray keeps its holds as they were.
            if (PutAway())
                SetLinkStatusHolds(1);
            break;
        case ClickAction::NoDeviceOk:
            PutAway();
            break;
        case ClickAction::ControlLightStatus:
            m_lightHandOver->Toggle();
            break;
        case ClickAction::KeyButton:
            m_services.keyPanel->OnKeyButton(msg, click.index);
            break;
        case ClickAction::ColourOption:
            lighting.OnColourOption(msg, click.index);
            break;
        case ClickAction::AudioColourOption:
            lighting.OnAudioColourOption(msg, click.index);
            break;
        case ClickAction::DesktopSettings:
            OpenDesktopSettings(click.index);
            break;
        case ClickAction::DpiColourOption:
            lighting.OpenDpiColourPalette(click.index);
            break;
        case ClickAction::RestoreDefaults:
            m_services.profiles->RestoreDefaults();
            break;
        case ClickAction::ResetRepeatTest:
            // The repeat-test field is cleared only when the selected device is exactly
            // kind::kKeyboard. The field is looked up inside that device's own page.
            if (CKestovarUSBDevice* device = m_services.deviceList->SelectedDevice();
                device != nullptr && device->GetKind() == kind::kKeyboard)
                if (ui::CControlUI* field = m_pm.FindSubControlByName(device, name::kRepeatInput))
                    field->SetText(L"");
            break;
        case ClickAction::ProfileButton:
            m_services.profiles->OnProfileButton(msg);
            break;
        case ClickAction::KeyAssignmentButton:
            keys.OnKeyAssignmentButton(msg);
            break;
        case ClickAction::MacroRecordStart:
            keys.StartRecording();
            break;
        case ClickAction::MacroRecordStop:
            keys.StopRecording();
            break;
        case ClickAction::MacroEditorButton:
            keys.OnMacroEditorButton(msg);
            break;
        case ClickAction::RecoilButton:
            m_services.deviceSettings->OnRecoilButton(msg);
            break;
        case ClickAction::CustomLightingAllOn:
            lighting.OnCustomLightingAll(true);
            break;
        case ClickAction::CustomLightingAllOff:
            lighting.OnCustomLightingAll(false);
            break;
        case ClickAction::SynchroniseLighting:
            m_services.deviceList->SynchroniseLighting();
            break;
        case ClickAction::EqualiserButton:
            m_services.headset->OnEqualiserButton(msg);
            break;
        case ClickAction::ProfilePanelSpread:
            m_services.profiles->OnProfilePanelSpread(msg);
            break;
        case ClickAction::MacroInsertButton:
            keys.OnMacroInsertButton(msg);
            break;
        case ClickAction::DeviceSelectPrevious:
            m_services.deviceList->SelectPrevious();
            break;
        case ClickAction::DeviceSelectNext:
            m_services.deviceList->SelectNext();
            break;
        case ClickAction::AudioBackgroundColour:
            lighting.OnAudioBackgroundColour(msg);
            break;
        case ClickAction::AudioStyleWindow:
            lighting.OpenAudioStyleWindow();
            break;
        case ClickAction::LightingColourPicker:
            lighting.OpenLightingColourPicker();
            break;
    }
}

void CMainWnd::OnItemSelect(ui::TNotifyUI& msg)
{
    const route::ComboRoute combo = route::ResolveItemSelect(notify::SenderName(msg));
    switch (combo.action) {
        case ComboAction::None:
            break;
        case ComboAction::ProfileSwitch:
            // The switch itself runs from kTimerProfileSwitch, which calls SwitchToSelectedProfile
            // once and kills the timer.
            SetTimer(mainwnd::kTimerProfileSwitch, mainwnd::kProfileSwitchDelayMs);
            break;
        case ComboAction::LightingMode:
            m_services.lighting->OnLightingModeSelected(msg);
            break;
        case ComboAction::AudioLightingMode:
            m_services.lighting->OnAudioLightingModeSelected(msg);
            break;
        case ComboAction::KeyFunction:
            m_services.keysAndMacros->OnKeyFunctionSelected(msg);
            break;
        case ComboAction::MacroSelected:
            m_services.keysAndMacros->OnMacroSelected(msg);
            break;
        case ComboAction::EqualiserPreset:
            m_services.headset->OnEqualiserPresetSelected(msg);
            break;
    }
    // Applying the edited assignment depends only on the route's flag. It runs after whatever
    // action was taken, even None.
    if (combo.appliesAssignment)
        m_services.keysAndMacros->ApplyEditedAssignment();
}

void CMainWnd::OpenDesktopSettings(size_t index)
{
    // An index above the last page, DesktopSettingsPage::Mouse, is ignored silently. A missing
    // launcher or a failed Open is logged and reported to the user with kMessageNoDesktopSettings.
    if (index > static_cast<size_t>(platform::DesktopSettingsPage::Mouse))
        return;
    if (m_services.desktopSettings == nullptr ||
        !m_services.desktopSettings->Open(static_cast<platform::DesktopSettingsPage>(index))) {
        DebugOutput(L"no desktop settings program to open");
        TellUser(kMessageNoDesktopSettings);
    }
}

// ---- devices with lights ---------------------------------------------------------------------------

void CMainWnd::SetPreviewPainting(int painting)
{
    // Mouse hover and window activation turn preview painting on (1); mouse leave and deactivation
    // turn it off (0). Every device with lights gets the same value.
    for (CKestovarUSBDevice* device : DevicesWithLights(*m_services.deviceList))
        device->SetPreviewPainting(painting);
}

void CMainWnd::SetLinkStatusHolds(int hold)
{
    // Only mice and keyboards get link-status holds; mousepads are left out. Callers set 1 when
    // the window is put away and 0 when it is brought forward.
    for (int family : {family::kMouse, family::kKeyboard})
        for (CKestovarUSBDevice* device : m_services.deviceList->Devices(family))
            if (device != nullptr)
                device->SetLinkStatusHold(hold);
}

// ---- messages ------------------------------------------------------------------------------------

ui::LRESULT CMainWnd::HandleCustomMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam,
                                          bool& handled)
{
    // The messages in this switch are served even while the computer sleeps. For all of them
    // except key messages, handled stays false, so the base class still sees them.
    handled = false;
    switch (msg) {
        case ui::WM_ACTIVATE:
            OnActivate(wParam != ui::WA_INACTIVE);
            return 0;
        case ui::WM_MOUSEHOVER:
            SetPreviewPainting(1);
            return 0;
        case ui::WM_MOUSELEAVE:
            SetPreviewPainting(0);
            return 0;
        case ui::WM_SHOWWINDOW:
            if (wParam != 0)
                m_services.deviceList->OnWindowShown();
            else
                m_services.keysAndMacros->OnWindowPutAway();
            return 0;
        case ui::WM_KEYUP:
        case ui::WM_SYSKEYDOWN:
        case ui::WM_SYSKEYUP:
            // For key-up and system keys, handled is whatever the input hook reports. Plain
            // key-down reaches the same hook through OnKeyDown.
            handled = DeliverToInputHook(msg, lParam);
            return 0;
        default:
            break;
    }
    // Messages from other programs are served before the sleep gate, so the hand-over, the product
    // title and audio capture still work during a sleep.
    if (HandleRegisteredMessage(msg, wParam, lParam)) {
        handled = true;
        return 0;
    }
    // The window is hidden, the workers are stopped and audio capture is ended before the quit is
    // posted.
    if (msg == ui::WM_DESTROY) {
        ShowWindow(false);
        StopWorkers();
        m_services.lighting->StopAudioCapture();
        if (ui::CMessageLoop* loop = GetMessageLoop())
            loop->PostQuitMessage(0);
        handled = true;
        return 0;
    }
    // Power broadcasts are handled ahead of the sleep gate, so the resume that reopens it always
    // gets through. The reply is 1.
    if (msg == ui::WM_POWERBROADCAST) {
        OnPowerBroadcast(wParam);
        handled = true;
        return 1;
    }
    // Everything below waits while the computer sleeps. Arrivals and removals are kept for the
    // wake-up: the discovery worker has already claimed or released their slots.
    if (!m_notSuspended) {
        // wParam is kept as the slot index. Any other message that arrives while asleep is neither
        // kept nor handled here.
        if (msg == mainwnd::kMsgDeviceArrival || msg == mainwnd::kMsgDeviceRemoval) {
            m_heldDeviceMessages.Hold(msg == mainwnd::kMsgDeviceArrival
                                          ? CHeldDeviceMessages::Kind::Arrival
                                          : CHeldDeviceMessages::Kind::Removal,
                                      wParam);
            handled = true;
        }
        return 0;
    }
    ui::LRESULT result = 0;
    handled = HandleGatedMessage(msg, wParam, lParam, result);
    return result;
}

bool CMainWnd::HandleRegisteredMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam)
{
    // A zero message never matches, so a field of m_messages that holds 0 can never be taken for
    // msg.
    if (msg == 0)
        return false;
    if (msg == m_messages.productTitle) {
        OnProductTitle();
        return true;
    }
    if (msg == m_messages.settingsForward) {
        // Forwarded settings messages are posted to the settings popup with the same id and
        // parameters. When that popup is not open they are dropped. Either way they count as
        // handled.
        ui::CMessageLoop* loop = GetMessageLoop();
        const ui::HWND settings = GetPopupWindow(Popup::Settings);
        if (loop != nullptr && settings != nullptr && loop->IsWindow(settings))
            loop->PostMessage(settings, msg, wParam, lParam);
        return true;
    }
    if (msg == m_messages.lightHandOverIn) {
        // Receive applies the new flag without announcing it again.
        m_lightHandOver->Receive(wParam, lParam);
        return true;
    }
    if (msg == m_messages.languageRequest) {
        // Applied exactly as the settings window's choice is.
        PostMessage(mainwnd::kMsgLanguageChosen, wParam, 0);
        return true;
    }
    if (msg == m_messages.audioCapture) {
        m_services.lighting->OnAudioCaptureMessage(wParam, lParam);
        return true;
    }
    return false;
}

bool CMainWnd::HandleGatedMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam,
                                  ui::LRESULT& result)
{
    // Hook and game messages are looked up by index before the fixed ids. The hook index tells the
    // key and macro handlers which hook message arrived.
    if (const int hook = m_messages.HookIndex(msg); hook >= 0) {
        m_services.keysAndMacros->OnHookMessage(static_cast<size_t>(hook), wParam, lParam);
        return true;
    }
    if (m_messages.GameIndex(msg) >= 0) {
        OnGameEvent(wParam, lParam);
        return true;
    }
    switch (msg) {
        case mainwnd::kMsgTrayIcon:
            OnTrayIcon(lParam);
            return true;
        case mainwnd::kMsgHook:
            // wParam 1 installs the hook, 0 removes it, and any other value does nothing.
            if (wParam == 0)
                m_services.keysAndMacros->RemoveHook();
            else if (wParam == 1)
                m_services.keysAndMacros->InstallHook();
            return true;
        case mainwnd::kMsgMenuCommand:
            // wParam is read as the address of a std::wstring that names the command, so that
            // string must still exist while the message is handled. A zero wParam is ignored.
            if (wParam != 0)
                OnMenuCommand(*reinterpret_cast<const std::wstring*>(wParam));
            return true;
        case mainwnd::kMsgShowSettingProgress:
            if (ui::CControlUI* progress = Find(name::kSettingProgress))
                progress->SetVisible(true);
            return true;
        case mainwnd::kMsgLanguageChosen:
            // The language is applied first, then the key labels and the key panel are refreshed
            // in the new language.
            m_services.windows->ApplyLanguage(static_cast<int>(wParam));
            m_services.deviceSettings->RelabelKeys();
            m_services.keyPanel->OnLanguageChanged();
            return true;
        case mainwnd::kMsgDeviceArrival:
        case mainwnd::kMsgDeviceRemoval:
            OnDeviceMessage(msg, wParam);
            return true;
        case mainwnd::kMsgOpenSettings:
            m_services.windows->OpenSettingsWindow(std::nullopt);
            return true;
        case mainwnd::kMsgClearSettingsBadge:
            if (m_settingsButton != nullptr)
                m_settingsButton->SetForeImage(L"");
            return true;
        case mainwnd::kMsgRefreshNoDevice:
            RefreshNoDeviceOverlay(wParam);
            return true;
        case mainwnd::kMsgLinkChange:
            m_services.deviceList->OnLinkChange(wParam, lParam != 0);
            return true;
        case ui::WM_TIMER:
            // Control timers of the paint manager come this way too; they go on to it.
            OnTimerMessage(static_cast<ui::UINT>(wParam));
            return false;
        case ui::WM_COPYDATA:
            OnCopyData(reinterpret_cast<const ui::UICopyData*>(lParam));
            // A WM_COPYDATA block is answered with 1 even when OnCopyData drops it.
            result = 1;
            return true;
        case ui::WM_DISPLAYCHANGE:
            m_displayCheck.OnDisplayChange();
            return true;
        case kWmDpiChanged:
            OnDpiChanged(wParam, lParam);
            return true;
        default:
            return false;
    }
}

void CMainWnd::OnActivate(bool active)
{
    // m_active records the activation, and preview painting follows it.
    m_active = active;
    SetPreviewPainting(active ? 1 : 0);
}

void CMainWnd::OnPowerBroadcast(ui::WPARAM event)
{
    // On suspend, the gate closes and every device with lights gets 0 whatever the hand-over flag
    // says. On resume, Apply below gives them the flag again.
    if (event == ui::PBT_APMSUSPEND) {
        m_notSuspended = false;
        for (CKestovarUSBDevice* device : DevicesWithLights(*m_services.deviceList))
            device->SetLightingEnabled(0);
    } else if (event == ui::PBT_APMRESUMEAUTOMATIC) {
        m_notSuspended = true;
        // The devices that came and went during the sleep first, so that the light-control
        // flag reaches the list as it is now.
        for (const CHeldDeviceMessages::Message& held : m_heldDeviceMessages.Take())
            OnDeviceMessage(held.kind == CHeldDeviceMessages::Kind::Arrival
                                ? mainwnd::kMsgDeviceArrival
                                : mainwnd::kMsgDeviceRemoval,
                            held.slot);
        // Apply restores the hand-over flag, undoing the 0 sent at suspend. It runs after the held
        // messages, so devices that arrived during the sleep get the flag too.
        m_lightHandOver->Apply();
    }
}

void CMainWnd::OnDeviceMessage(ui::UINT msg, ui::WPARAM slot)
{
    // A slot index outside the slot list (or before the list exists) is ignored.
    if (m_slots == nullptr || slot >= CDeviceSlotList::Count())
        return;
    if (msg == mainwnd::kMsgDeviceArrival)
        m_services.deviceList->OnDeviceArrival(slot);
    else
        m_services.deviceList->OnDeviceRemoval(slot);
}

void CMainWnd::OnMenuCommand(const std::wstring& command)
{
    // Commands are compared ignoring case. Anything other than exit, about_menu and setwnd_menu is
    // treated as a macro menu command.
    if (EqualsIgnoringCase(command, L"exit")) {
        ClosePopups();
        Close();
    } else if (EqualsIgnoringCase(command, L"about_menu")) {
        m_services.windows->OpenAboutBox();
    } else if (EqualsIgnoringCase(command, L"setwnd_menu")) {
        m_services.windows->OpenSettingsWindow(std::nullopt);
    } else {
        m_services.keysAndMacros->OnMacroMenuCommand(command);
    }
}

void CMainWnd::OnTrayIcon(ui::LPARAM event)
{
    // A right-click opens the tray menu only after kTrayMenuDelayMs, at the tray's last click
    // point. Events other than right or left button-up are ignored.
    if (event == static_cast<ui::LPARAM>(ui::WM_RBUTTONUP)) {
        SetTimer(mainwnd::kTimerTrayMenu, mainwnd::kTrayMenuDelayMs);
        return;
    }
    if (event != static_cast<ui::LPARAM>(ui::WM_LBUTTONUP))
        return;
    // A left-click first sets the overlay from the connected count. It then hides a window that is
    // shown and not minimised, setting the holds, or otherwise fits, raises and repaints the
    // window and releases the holds. Finally kMsgRefreshNoDevice, with status 0, refines the
    // overlay for the selected device.
    SetOverlayVisible(m_services.deviceList->ConnectedCount() == 0);
    const bool visible = IsWindowVisible() && !IsIconic();
    ClosePopups();
    if (visible) {
        ShowWindow(false);
        SetLinkStatusHolds(1);
    } else {
        m_displayCheck.Run();
        BringToFront();
        m_pm.Invalidate();
        SetLinkStatusHolds(0);
        m_pm.NeedUpdate();
    }
    SendMessage(mainwnd::kMsgRefreshNoDevice, 0, 0);
}

void CMainWnd::OnCopyData(const ui::UICopyData* data)
{
    if (data == nullptr)
        return;
    // A block longer than its buffer is cut to the buffer; the rest is dropped.
    const size_t count = mainwnd::AudioBlockBytes(data->dwData, data->bytes.size());
    if (count == 0)
        return;
    // The tag kCopyDataAudioSpectrum selects the spectrum buffer and its length. Any other tag
    // with a non-zero count goes to the levels buffer.
    const std::span<uint8_t> buffer = data->dwData == mainwnd::kCopyDataAudioSpectrum
                                          ? std::span<uint8_t>(m_audioSpectrum)
                                          : std::span<uint8_t>(m_audioLevels);
    size_t* length = data->dwData == mainwnd::kCopyDataAudioSpectrum ? &m_audioSpectrumLength
                                                                     : &m_audioLevelsLength;
    if (count < data->bytes.size())
        DebugOutput(L"audio block of " + std::to_wstring(data->bytes.size()) + L" bytes cut to " +
                    std::to_wstring(count));
    std::copy_n(data->bytes.begin(), count, buffer.begin());
    *length = count;
    // The lighting handler sees only the bytes copied, not the whole buffer.
    m_services.lighting->OnAudioData(data->dwData, buffer.first(count));
}

void CMainWnd::OnDpiChanged(ui::WPARAM wParam, ui::LPARAM lParam)
{
    // Both words of wParam hold the new DPI, so its low word is taken.
    m_pm.SetDPI(ui::LoWord(wParam));
    m_pm.ResetDPIAssets();
    // A suggested rectangle is applied only when it is present and not empty. The window is then
    // centred either way, and the root is laid out again at the new DPI.
    if (const auto* suggested = reinterpret_cast<const ui::UIRect*>(lParam);
        suggested != nullptr && !suggested->IsEmpty())
        MoveWindow(*suggested);
    CenterWindow();
    if (ui::CControlUI* root = m_pm.GetRoot())
        root->NeedUpdate();
}

// ---- timers ----------------------------------------------------------------------------------------

void CMainWnd::OnTimerMessage(ui::UINT id)
{
    switch (id) {
        case mainwnd::kTimerDisplayCheck:
            // The display-check, tray-menu, profile-switch and game-restore timers each fire once,
            // since their handlers kill them first.
            KillTimer(id);
            m_displayCheck.Run();
            m_pm.Invalidate();
            break;
        case mainwnd::kTimerKeepAlive:
            // The keep-alive timer is set again at kKeepAlivePeriodMs, so its first delay may
            // differ from its period.
            KillTimer(id);
            SetTimer(id, mainwnd::kKeepAlivePeriodMs);
            break;
        case mainwnd::kTimerTrayMenu:
            KillTimer(id);
            m_services.windows->OpenTrayMenu(m_tray.GetLastClickPoint());
            break;
        case mainwnd::kTimerProfileSwitch:
            KillTimer(id);
            m_services.profiles->SwitchToSelectedProfile();
            break;
        case mainwnd::kTimerGameRestore:
            KillTimer(id);
            OnGameRestore();
            break;
        default:
            break;
    }
}

// ---- game events -----------------------------------------------------------------------------------

void CMainWnd::OnGameEvent(ui::WPARAM code, ui::LPARAM value)
{
    CKestovarUSBDevice* device = m_services.deviceList->SelectedDevice();
    // Only codes 0 to 2 change the selected device's lighting. Any code still restarts the restore
    // timer below.
    if (device != nullptr && code <= 2) {
        device->SetSynchronisedLighting(0);
        m_services.lighting->SelectEffect(*device, static_cast<int>(value));
        LightingRecord record = device->GetLightingRecord();
        if (code == 0) {
            // The effect the game replaces, to come back to; 0 and indexes above 20 are not
            // effects a user picks, so the first effect stands in for them.
            record.OldLedmode =
                (record.SelectItem == 0 || record.SelectItem > 20) ? 1 : record.SelectItem;
        }
        // Only the low byte of value is stored (0x105 gives 5), while SelectEffect above received
        // the whole value.
        record.SelectItem = static_cast<uint8_t>(value & 0xFF);
        ApplyGameLighting(*device, record);
    }
    // Each game event restarts the timer, so OnGameRestore runs kGameRestoreDelayMs after the last
    // event.
    SetTimer(mainwnd::kTimerGameRestore, mainwnd::kGameRestoreDelayMs);
}

void CMainWnd::OnGameRestore()
{
    CKestovarUSBDevice* device = m_services.deviceList->SelectedDevice();
    if (device == nullptr)
        return;
    device->SetSynchronisedLighting(0);
    LightingRecord record = device->GetLightingRecord();
    // Restoring reselects the saved OldLedmode and turns synchronised lighting off, as the game
    // event did.
    m_services.lighting->SelectEffect(*device, record.OldLedmode);
    record.SelectItem = record.OldLedmode;
    ApplyGameLighting(*device, record);
}

void CMainWnd::ApplyGameLighting(CKestovarUSBDevice& device, const LightingRecord& record)
{
    // The record is stored and saved to the profile before the effect and the settings are
    // applied. The screen size stays 0 until StoreScreenSize has run in OnWindowInit.
    device.SetLightingRecord(record);
    device.SaveProfile();
    device.ApplyLightingEffect();
    device.ApplySettings(0, 0, 1, m_displayCheck.ScreenWidth(), m_displayCheck.ScreenHeight());
}

// ---- showing the window ------------------------------------------------------------------------------

void CMainWnd::OnProductTitle()
{
    // The overlay is refreshed and the holds are released before the window is raised.
    RefreshOverlayAfterScan();
    SetLinkStatusHolds(0);
    BringToFront();
}

bool CMainWnd::PutAway()
{
    if (!m_tray.IsInSystemTray()) {
        // Without a tray a hidden window could only come back by starting the program again;
        // minimised, the task bar brings it back.
        SendMessage(ui::WM_SYSCOMMAND, ui::SC_MINIMIZE, 0);
        return false;
    }
    ShowWindow(false);
    return true;
}

void CMainWnd::BringToFront()
{
    // The window is restored and kept topmost for kRaiseTopMostMs. The UI thread sleeps for that
    // time, then the topmost state is dropped.
    SendMessage(ui::WM_SYSCOMMAND, ui::SC_RESTORE, 0);
    SetTopMost(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(mainwnd::kRaiseTopMostMs));
    SetTopMost(false);
}

void CMainWnd::SetOverlayVisible(bool visible)
{
    if (ui::CControlUI* overlay = Find(name::kNoDevice))
        overlay->SetVisible(visible);
}

void CMainWnd::RefreshOverlayAfterScan()
{
    // A claimed slot alone is no device: a device's notification interface is claimed before
    // its command interface (and the device may be pulled before that one is), and a command
    // interface whose connection did not open leaves its device closed. Neither gets a list
    // entry, so neither hides the overlay; no removal would show it again.
    if (m_slots == nullptr || m_slots->ConnectedSlots().empty() ||
        !AnyDeviceOpened(*m_services.deviceList)) {
        SetOverlayVisible(true);
        return;
    }
    SetOverlayVisible(false);
    // A keyboard whose transport is open says in its info block whether it is linked. Without
    // an open keyboard the other devices that are connected keep the overlay hidden.
    for (CKestovarUSBDevice* keyboard : m_services.deviceList->Devices(family::kKeyboard)) {
        // The first keyboard with an open transport decides the overlay, and no other keyboard is
        // checked after it.
        if (keyboard == nullptr || !keyboard->CommandTransport().IsOpened())
            continue;
        const uint8_t linkState =
            m_services.deviceList->ReadKeyboardInfoLinkState(*keyboard).value_or(0);
        SetOverlayVisible(linkState != kKeyboardLinkStatusLinked);
        return;
    }
}

void CMainWnd::RefreshNoDeviceOverlay(ui::WPARAM status)
{
    // With no device selected, the overlay is shown.
    const CKestovarUSBDevice* device = m_services.deviceList->SelectedDevice();
    if (device == nullptr) {
        SetOverlayVisible(true);
        return;
    }
    // CommandTransport is not const, hence the cast; the transport is only asked whether it is
    // open.
    const bool opened = const_cast<CKestovarUSBDevice*>(device)->CommandTransport().IsOpened();
    if (FamilyOfKind(static_cast<uint16_t>(device->GetKind())) != family::kKeyboard) {
        // Only a keyboard reports a link status; any other device is linked while it is open.
        SetOverlayVisible(!opened);
        return;
    }
    // Only kind::kKeyboard reads its link status from the device list. Any other kind of the
    // keyboard family is judged by the status passed in wParam.
    if (device->GetKind() == kind::kKeyboard)
        status = m_services.deviceList->KeyboardLinkStatus(*device);
    SetOverlayVisible(!(opened && status == kKeyboardLinkStatusLinked));
}

// ---- destruction -------------------------------------------------------------------------------------

ui::LRESULT CMainWnd::OnDestroy(ui::UINT, ui::WPARAM, ui::LPARAM, bool& handled)
{
    // The tray icon is removed before the quit is posted. handled stays false, so the base class
    // still handles the destruction.
    m_tray.DeleteTrayIcon();
    if (ui::CMessageLoop* loop = GetMessageLoop())
        loop->PostQuitMessage(0);
    handled = false;
    return 0;
}

ui::LRESULT CMainWnd::OnSize(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, bool& handled)
{
    // Minimising counts as putting the window away for the key and macro handlers, just as hiding
    // does in WM_SHOWWINDOW.
    if (wParam == ui::SIZE_MINIMIZED)
        m_services.keysAndMacros->OnWindowPutAway();
    return WindowImplBase::OnSize(msg, wParam, lParam, handled);
}

ui::LRESULT CMainWnd::OnGetMinMaxInfo(ui::UINT, ui::WPARAM, ui::LPARAM, bool& handled)
{
    // The message is marked handled with 0, and no size limits are filled in.
    handled = true;
    return 0;
}

ui::LRESULT CMainWnd::OnKeyDown(ui::UINT msg, ui::WPARAM, ui::LPARAM lParam, bool& handled)
{
    // Key-down counts as handled only when the input hook takes it.
    handled = DeliverToInputHook(msg, lParam);
    return 0;
}

bool CMainWnd::DeliverToInputHook(ui::UINT msg, ui::LPARAM lParam)
{
    if (m_services.keyInput == nullptr)
        return false;
    // Only key-down and system key-down count as presses, and the repeat flag is read only for
    // presses.
    const bool pressed = msg == ui::WM_KEYDOWN || msg == ui::WM_SYSKEYDOWN;
    return m_services.keyInput->Deliver(
        {ui::KeyNativeCode(lParam), pressed, pressed && ui::IsKeyRepeated(lParam)});
}

void CMainWnd::StopWorkers()
{
    // StopAll waits up to kWorkerStopBoundMs and returns the slots of workers that did not stop in
    // time. Those are only logged.
    const std::vector<size_t> overran =
        m_workers.StopAll(std::chrono::milliseconds(mainwnd::kWorkerStopBoundMs));
    for (size_t slot : overran)
        DebugOutput(L"main window: worker " + std::to_wstring(slot) + L" overran its stop bound");
}

}  // namespace dw

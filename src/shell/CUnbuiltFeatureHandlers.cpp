/*
 * Answers every device-list, lighting, key, macro, settings, profile, headset and shell-window
 * entry point by passing a label, and sometimes a detail built from its arguments, to NotBuilt,
 * which forwards both to the virtual ReportNotBuilt. ReportNotBuilt writes one diagnostic line
 * when debug output is enabled; a subclass can override it to record which entry point was
 * reached. Besides reporting, only the two worker bodies act: RunDiscovery posts the product-title
 * message once, and both workers then wait in one-second steps until their stop event is set.
 * Query methods give empty answers, so callers see no devices.
 */
#include "shell/CUnbuiltFeatureHandlers.h"

#include <chrono>
#include <string>

#include "platform/DebugOutput.h"
#include "shell/CStopEvent.h"
#include "shell/NotifySender.h"
#include "shell/RegisteredMessages.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CMessageLoop.h"

namespace dw {

namespace {

// The pending workers wake up this often only to look at their stop event.
constexpr std::chrono::milliseconds kIdleWait{1000};

}  // namespace

// Builds the label, then the detail in parentheses when there is one; OnDeviceArrival(2) gives
// "not built yet: device list: device arrival (slot 2); nothing was done".
void CUnbuiltFeatureHandlers::ReportNotBuilt(std::wstring_view entryPoint, std::wstring_view detail)
{
    // With debug output off it returns before building any string.
    if (!DebugOutputEnabled())
        return;
    std::wstring line = L"not built yet: ";
    line += entryPoint;
    // An empty detail, the default NotBuilt passes, leaves the parentheses out entirely.
    if (!detail.empty()) {
        line += L" (";
        line += detail;
        line += L")";
    }
    line += L"; nothing was done";
    DebugOutput(line);
}

// ---- device list -------------------------------------------------------------------------------

void CUnbuiltFeatureHandlers::CreateStartupPages()
{
    // No pages are created; callers that look for them afterwards find none.
    NotBuilt(L"device list: create the start-up pages");
}
void CUnbuiltFeatureHandlers::OnDeviceArrival(size_t slot)
{
    // The slot index is only formatted, never checked: slot 5 gives the detail "slot 5".
    NotBuilt(L"device list: device arrival", L"slot " + std::to_wstring(slot));
}
void CUnbuiltFeatureHandlers::OnDeviceRemoval(size_t slot)
{
    NotBuilt(L"device list: device removal", L"slot " + std::to_wstring(slot));
}
void CUnbuiltFeatureHandlers::OnLinkChange(size_t entry, bool linkUp)
{
    // The detail joins index and state: entry 3 with linkUp false reads "entry 3 lost", with true
    // "entry 3 up".
    NotBuilt(L"device list: link change",
             L"entry " + std::to_wstring(entry) + (linkUp ? L" up" : L" lost"));
}

void CUnbuiltFeatureHandlers::RunDiscovery(WorkerContext context)
{
    // Reported once when the worker starts, not on each idle wake.
    NotBuilt(L"device list: discovery", L"reporting an empty first scan");
    // Only productTitle is used from the registered ids.
    const CRegisteredMessages ids = CRegisteredMessages::Register();
    // lParam 0 reports a first scan that found nothing; posting does not wait for the main window
    // to handle it.
    context.loop.PostMessage(context.mainWindow, ids.productTitle, 0, 0);
    // Each WaitFor lasts at most one second, but a Set wakes it at once, so the body returns
    // promptly after a stop rather than at the next second.
    while (!context.stop.WaitFor(kIdleWait)) {}
}

void CUnbuiltFeatureHandlers::RunLightingSync(WorkerContext context)
{
    NotBuilt(L"device list: lighting synchronisation");
    // The same idle loop as RunDiscovery, with no message posted: the worker only holds its slot
    // until stopped.
    while (!context.stop.WaitFor(kIdleWait)) {}
}

std::optional<uint8_t> CUnbuiltFeatureHandlers::ReadKeyboardInfoLinkState(CKestovarUSBDevice&)
{
    NotBuilt(L"keyboard: read the info block");
    // No read is tried, so every caller gets the answer for an unreadable block.
    return std::nullopt;
}

void CUnbuiltFeatureHandlers::SelectPrevious()
{
    // Selection never changes, so SelectedDevice keeps answering null.
    NotBuilt(L"device list: select the previous entry");
}
void CUnbuiltFeatureHandlers::SelectNext()
{
    NotBuilt(L"device list: select the next entry");
}
void CUnbuiltFeatureHandlers::SynchroniseLighting()
{
    NotBuilt(L"device list: synchronised lighting");
}

// ---- lighting ----------------------------------------------------------------------------------

void CUnbuiltFeatureHandlers::OnLightingColourChanged(ui::TNotifyUI&)
{
    // The notification is not read; only the label is reported.
    NotBuilt(L"lighting control: colour changed");
}
void CUnbuiltFeatureHandlers::OnColourOption(ui::TNotifyUI&, size_t index)
{
    // The index is reported bare: option 4 gives the detail "4".
    NotBuilt(L"lighting control: colour option", std::to_wstring(index));
}
void CUnbuiltFeatureHandlers::OnLightingModeSelected(ui::TNotifyUI& msg)
{
    // The detail is the sender's name from notify::SenderName, so the report tells which control
    // fired.
    NotBuilt(L"lighting control: mode selected", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnCustomLightingAll(bool lit)
{
    // lit true gives "lit", false gives "dark".
    NotBuilt(L"lighting control: all custom keys", lit ? L"lit" : L"dark");
}
void CUnbuiltFeatureHandlers::SelectEffect(CKestovarUSBDevice&, int effect)
{
    // The device is not used; only the effect number reaches the report.
    NotBuilt(L"lighting control: select effect", std::to_wstring(effect));
}
void CUnbuiltFeatureHandlers::OnKeyButton(ui::TNotifyUI&, size_t index)
{
    NotBuilt(L"key panel: key button", std::to_wstring(index));
}
void CUnbuiltFeatureHandlers::OnRubberBandSelection(ui::TNotifyUI&, bool mousePanel)
{
    // mousePanel picks the detail "mouse" or "keyboard".
    NotBuilt(L"key panel: rubber-band selection", mousePanel ? L"mouse" : L"keyboard");
}
void CUnbuiltFeatureHandlers::OnLanguageChanged()
{
    NotBuilt(L"key panel: language changed");
}
void CUnbuiltFeatureHandlers::OpenDpiColourPalette(size_t index)
{
    // The stage index is reported bare; no palette opens.
    NotBuilt(L"colour palette: DPI stage colour", std::to_wstring(index));
}
void CUnbuiltFeatureHandlers::OnAudioColourChanged(ui::TNotifyUI&)
{
    NotBuilt(L"audio lighting: colour changed");
}
void CUnbuiltFeatureHandlers::OnAudioColourOption(ui::TNotifyUI&, size_t index)
{
    NotBuilt(L"audio lighting: colour option", std::to_wstring(index));
}
void CUnbuiltFeatureHandlers::OnAudioLightingModeSelected(ui::TNotifyUI&)
{
    NotBuilt(L"audio lighting: mode selected");
}
void CUnbuiltFeatureHandlers::OnAudioBackgroundColour(ui::TNotifyUI&)
{
    NotBuilt(L"audio lighting: background colour");
}
void CUnbuiltFeatureHandlers::OpenAudioStyleWindow()
{
    NotBuilt(L"audio lighting: style window");
}
void CUnbuiltFeatureHandlers::SetUpAudioDocuments()
{
    // No document is created or read.
    NotBuilt(L"audio lighting: set up AudioFile.json");
}
void CUnbuiltFeatureHandlers::OnAudioData(uintptr_t kind, std::span<const uint8_t> bytes)
{
    // Only the span's size is reported, never its contents: kind 2 with 512 bytes gives "kind 2,
    // 512 bytes".
    NotBuilt(L"audio lighting: audio data",
             L"kind " + std::to_wstring(kind) + L", " + std::to_wstring(bytes.size()) + L" bytes");
}
void CUnbuiltFeatureHandlers::OnAudioCaptureMessage(ui::WPARAM, ui::LPARAM)
{
    // Both message parameters are ignored.
    NotBuilt(L"audio lighting: audio-capture message");
}
void CUnbuiltFeatureHandlers::StopAudioCapture()
{
    NotBuilt(L"audio lighting: stop the audio-capture program");
}

// ---- keys and macros ---------------------------------------------------------------------------

void CUnbuiltFeatureHandlers::OnKeyAssignmentButton(ui::TNotifyUI& msg)
{
    // The sender's name tells which assignment button was pressed.
    NotBuilt(L"key assignment: button", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnKeyFunctionSelected(ui::TNotifyUI& msg)
{
    NotBuilt(L"key assignment: function selected", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::ApplyEditedAssignment()
{
    NotBuilt(L"key assignment: apply the edited assignment");
}
void CUnbuiltFeatureHandlers::SetAssignmentInputsEnabled(CKestovarUSBDevice&, bool enabled)
{
    // enabled maps to "on" or "off"; the device is not touched.
    NotBuilt(L"key assignment: inputs enabled", enabled ? L"on" : L"off");
}
void CUnbuiltFeatureHandlers::StartRecording()
{
    NotBuilt(L"macro recording: start");
}
void CUnbuiltFeatureHandlers::StopRecording()
{
    NotBuilt(L"macro recording: stop");
}
void CUnbuiltFeatureHandlers::InstallHook()
{
    // No hook is installed, so RemoveHook has nothing to undo.
    NotBuilt(L"input hook: install");
}
void CUnbuiltFeatureHandlers::RemoveHook()
{
    NotBuilt(L"input hook: remove");
}
void CUnbuiltFeatureHandlers::OnHookMessage(size_t which, ui::WPARAM, ui::LPARAM)
{
    // Only the hook index is reported; the message parameters are dropped.
    NotBuilt(L"input hook: message", std::to_wstring(which));
}
void CUnbuiltFeatureHandlers::OnMacroEditorButton(ui::TNotifyUI& msg)
{
    NotBuilt(L"macro editor: button", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnMacroInsertButton(ui::TNotifyUI& msg)
{
    NotBuilt(L"macro editor: insert button", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnMacroSelected(ui::TNotifyUI&)
{
    NotBuilt(L"macro editor: macro selected");
}
void CUnbuiltFeatureHandlers::OnMacroActionActivated(ui::TNotifyUI&)
{
    NotBuilt(L"macro editor: action activated");
}
void CUnbuiltFeatureHandlers::OnMacroMenuCommand(const std::wstring& command)
{
    // The command text itself becomes the detail.
    NotBuilt(L"macro editor: menu command", command);
}

// ---- device settings ---------------------------------------------------------------------------

void CUnbuiltFeatureHandlers::OnSelectChanged(ui::TNotifyUI& msg)
{
    // Each settings handler reports the sender's name and changes no value.
    NotBuilt(L"device settings: selection changed", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnValueChanged(ui::TNotifyUI& msg)
{
    NotBuilt(L"device settings: slider value", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnMoveValueChanged(ui::TNotifyUI& msg)
{
    NotBuilt(L"device settings: slider drag", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnKillFocus(ui::TNotifyUI& msg)
{
    NotBuilt(L"device settings: edit box left", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnRecoilButton(ui::TNotifyUI& msg)
{
    // The sender's name identifies the recoil button.
    NotBuilt(L"recoil patterns: button", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::RelabelKeys()
{
    NotBuilt(L"device pages: relabel the keys");
}

// ---- profiles, headset, companions --------------------------------------------------------------

void CUnbuiltFeatureHandlers::OnProfileButton(ui::TNotifyUI& msg)
{
    NotBuilt(L"profile list: button", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::RestoreDefaults()
{
    // No profile data is changed.
    NotBuilt(L"profiles: restore defaults");
}
void CUnbuiltFeatureHandlers::OnProfilePanelSpread(ui::TNotifyUI&)
{
    NotBuilt(L"profile list: panel");
}
void CUnbuiltFeatureHandlers::SwitchToSelectedProfile()
{
    NotBuilt(L"profile list: switch profile");
}
void CUnbuiltFeatureHandlers::OnTabOption(ui::TNotifyUI&, int number)
{
    // The number is reported bare: 2 gives the detail "2".
    NotBuilt(L"profile list: tab option", std::to_wstring(number));
}
void CUnbuiltFeatureHandlers::OnEqualiserButton(ui::TNotifyUI& msg)
{
    NotBuilt(L"headset equaliser: button", notify::SenderName(msg));
}
void CUnbuiltFeatureHandlers::OnEqualiserPresetSelected(ui::TNotifyUI&)
{
    NotBuilt(L"headset equaliser: preset selected");
}
void CUnbuiltFeatureHandlers::OpenSkinWindow()
{
    NotBuilt(L"skin window: open");
}
void CUnbuiltFeatureHandlers::OpenSettingsWindow(std::optional<ui::UIPoint> topRight)
{
    // A given point gives "placed", none gives "centred"; no window opens either way.
    NotBuilt(L"settings window: open", topRight ? L"placed" : L"centred");
}
void CUnbuiltFeatureHandlers::OpenAboutBox()
{
    NotBuilt(L"about box: open");
}
void CUnbuiltFeatureHandlers::OpenTrayMenu(ui::UIPoint)
{
    // The screen point is ignored.
    NotBuilt(L"tray: open the menu");
}
void CUnbuiltFeatureHandlers::ApplyLanguageSetting()
{
    NotBuilt(L"languages: apply the language setting");
}
void CUnbuiltFeatureHandlers::ApplyLanguage(int index)
{
    // The index is formatted only; no language is loaded.
    NotBuilt(L"languages: apply language", std::to_wstring(index));
}
void CUnbuiltFeatureHandlers::ApplySkin(const SkinChangedParam&)
{
    // The skin parameters are not read.
    NotBuilt(L"skins: apply a skin change");
}

}  // namespace dw

/*
 * Handles the events of the key and key-assignment panels for the selected device and forwards
 * macro events. Each handler looks up the selected device through m_devices as a keyboard or as a
 * key-assignment page, and does nothing when the lookup gives null. Edits go through the page
 * (store, reset, cancel, write to device), and success updates the window's editing state.
 * Outcomes of device writes become text from the resource manager and are shown by Tell. Keys
 * caught by the single-key input hook are stored at once. m_window is checked before every use, so
 * handlers run harmlessly before a window is set.
 */
#include "shell/keys/CKeyAssignmentHandlers.h"

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "platform/DebugOutput.h"
#include "platform/NameIndex.h"
#include "platform/TextCase.h"
#include "shell/CMainWnd.h"
#include "shell/IDeviceList.h"
#include "shell/MainWndRouting.h"
#include "shell/NotifySender.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "shell/frame/CMsgWnd.h"
#include "shell/frame/MessageTexts.h"
#include "transport/DeviceKinds.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CResourceManager.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/CLightControlUI.h"

namespace dw {

namespace {

// The macro-not-fit text is followed directly by the macro's name; the macro-number text is
// followed by a number counted from one.
constexpr const wchar_t* kMacroNotFitKey = L"keyset_macro_not_fit_text";
constexpr const wchar_t* kMacroNumberKey = L"keyset_macro_number_text";
constexpr const wchar_t* kKeyMapFailedKey = L"keyset_keymap_failed_text";

// The wording is looked up at each call, so messages follow the current language.
std::wstring Text(const std::wstring& key)
{
    return ui::CResourceManager::GetInstance().GetText(key);
}

// Control names match regardless of case.
bool Is(const std::wstring& name, const wchar_t* wanted)
{
    return EqualsIgnoringCase(name, wanted);
}

}  // namespace

// Both are kept as references and must outlive this object.
CKeyAssignmentHandlers::CKeyAssignmentHandlers(IDeviceList& devices, IKeyMacroHandlers& macros)
    : m_devices(devices),
      m_macros(macros)
{}

CKeyAssignmentHandlers::~CKeyAssignmentHandlers() = default;

CKestovarKeyboardDevice* CKeyAssignmentHandlers::SelectedKeyboard() const
{
    return AsKeyboardDevice(m_devices.SelectedDevice());
}

IKeyAssignmentPage* CKeyAssignmentHandlers::SelectedPage() const
{
    return AsKeyAssignmentPage(m_devices.SelectedDevice());
}

// Before a window is set this does nothing.
void CKeyAssignmentHandlers::SetEditingState(bool touchDeviceList, bool enabled)
{
    if (m_window != nullptr)
        m_window->SetEditingState(touchDeviceList, enabled);
}

// The text is always logged. A box appears only with a window that has a native handle, and false
// passes the text as wording already translated rather than as a key.
void CKeyAssignmentHandlers::Tell(const std::wstring& text)
{
    DebugOutput(L"key assignment: " + text);
    if (m_window != nullptr && m_window->GetHWND() != nullptr)
        ShowMessageBox(*m_window, {}, text, m_window->GetDPI(), false, msgbox::kButtonsConfirmOnly);
}

// ---- the key panel -----------------------------------------------------------------------------

void CKeyAssignmentHandlers::OnKeyButton(ui::TNotifyUI&, size_t index)
{
    IKeyAssignmentPage* page = SelectedPage();
    if (page == nullptr)
        return;
    // In key mode the button picks the key to edit. Otherwise only a keyboard reacts, by lighting
    // that key, so a mouse page outside key mode ignores the press.
    if (page->IsKeyMode())
        page->SelectKey(static_cast<int>(index));
    else if (CKestovarKeyboardDevice* keyboard = SelectedKeyboard())
        keyboard->LightKey(index);
}

void CKeyAssignmentHandlers::OnRubberBandSelection(ui::TNotifyUI&, bool mousePanel)
{
    // The keyboard's rubber band lights every key it selected while the custom-light effect is
    // chosen; in key mode it changes nothing. The mouse page's panel is the mouse's business.
    CKestovarKeyboardDevice* keyboard = SelectedKeyboard();
    if (mousePanel || keyboard == nullptr || keyboard->IsKeyMode())
        return;
    keyboard->LightSelectedKeys();
}

void CKeyAssignmentHandlers::OnLanguageChanged()
{
    // First the keyboards' light panels reload their texts, then both keyboard and mouse pages
    // relabel their keys and reload their key-set panels.
    for (CKestovarUSBDevice* device : m_devices.Devices(family::kKeyboard))
        if (CKestovarKeyboardDevice* keyboard = AsKeyboardDevice(device))
            if (CLightControlUI* lights = keyboard->GetLightPanel())
                lights->ReloadTexts();
    for (const int familyRow : {family::kKeyboard, family::kMouse})
        for (CKestovarUSBDevice* device : m_devices.Devices(familyRow))
            if (IKeyAssignmentPage* page = AsKeyAssignmentPage(device)) {
                page->RefreshKeyLabels();
                if (CKeySetControlUI* panel = page->GetKeySetPanel())
                    panel->ReloadTexts();
            }
}

// ---- the key assignment panel --------------------------------------------------------------------

void CKeyAssignmentHandlers::StoreKey(IKeyAssignmentPage& page)
{
    // A failed store leaves the editing state as it was.
    if (page.StoreEditedKey())
        SetEditingState(false, false);
}

void CKeyAssignmentHandlers::OnKeyAssignmentButton(ui::TNotifyUI& msg)
{
    IKeyAssignmentPage* page = SelectedPage();
    if (page == nullptr)
        return;
    const std::wstring name = notify::SenderName(msg);
    // The save button and every modifier control (prefix plus index) both store the edited key.
    if (Is(name, keysetname::kSaveButton) ||
        IndexAfterPrefix(name, keysetname::kModifierPrefix).has_value()) {
        StoreKey(*page);
    } else if (Is(name, keysetname::kDefaultButton)) {
        // The write below runs whether or not the reset changed anything.
        if (page->ResetEditedKey())
            SetEditingState(false, false);
        WriteToDevice(*page);
    } else if (Is(name, keysetname::kCancelButton)) {
        // Cancel always ends the edit with inputs enabled, unlike a store, which depends on
        // success.
        page->CancelEditedKey();
        SetEditingState(false, true);
    } else if (Is(name, keysetname::kDeviceSaveButton)) {
        WriteToDevice(*page);
    }
}

std::wstring CKeyAssignmentHandlers::OutcomeMessage(const KeyWriteOutcome& outcome,
                                                    const std::wstring& macroName)
{
    switch (outcome.kind) {
        case KeyWriteOutcome::Kind::Written:
            // A successful write produces text only when the macro part failed; an empty string
            // means no box is shown.
            return outcome.macroWriteFailed
                       ? Text(msgtext::MessageTextKey(msgtext::kMacroWriteFailed))
                       : std::wstring();
        case KeyWriteOutcome::Kind::KeyMapFailed:
            return Text(kKeyMapFailedKey);
        case KeyWriteOutcome::Kind::MacrosDontFit: {
            std::wstring text = Text(msgtext::MessageTextKey(msgtext::kMacroMemoryExceeded));
            // Only the first "%d" is replaced: an excess of 12 puts "12" there. A translation
            // without "%d" is shown unchanged.
            if (const size_t at = text.find(L"%d"); at != std::wstring::npos)
                text.replace(at, 2, std::to_wstring(outcome.excess));
            if (outcome.macroNotFitting)
                text += L"\n" + Text(kMacroNotFitKey) + macroName;
            return text;
        }
    }
    // Reached only for a kind value outside the listed cases.
    return {};
}

void CKeyAssignmentHandlers::WriteToDevice(IKeyAssignmentPage& page)
{
    const KeyWriteOutcome outcome = page.WriteKeyAssignments();
    std::wstring macroName;
    if (outcome.macroNotFitting) {
        const std::vector<std::wstring> names = page.MacroNames();
        // An index past the name list falls back to the number text plus the index plus one. Index
        // 3 with two names shows that text followed by "4".
        macroName = *outcome.macroNotFitting < names.size()
                        ? names[*outcome.macroNotFitting]
                        : Text(kMacroNumberKey) + std::to_wstring(*outcome.macroNotFitting + 1);
    }
    if (const std::wstring message = OutcomeMessage(outcome, macroName); !message.empty())
        Tell(message);
    // The macros that do not fit stop the write; the user stays in the edit.
    if (outcome.kind == KeyWriteOutcome::Kind::MacrosDontFit)
        return;
    // Written and KeyMapFailed both end the edit with inputs enabled.
    SetEditingState(false, true);
}

void CKeyAssignmentHandlers::OnKeyFunctionSelected(ui::TNotifyUI& msg)
{
    IKeyAssignmentPage* page = SelectedPage();
    // Both the page and its key-set panel are needed before either combo is handled.
    if (page == nullptr || page->GetKeySetPanel() == nullptr)
        return;
    const std::wstring name = notify::SenderName(msg);
    if (Is(name, keysetname::kFunctionCombo))
        page->GetKeySetPanel()->OnCategoryChosen();
    else if (Is(name, keysetname::kEndModeCombo))
        page->GetKeySetPanel()->OnEndModeChosen();
}

void CKeyAssignmentHandlers::ApplyEditedAssignment()
{
    if (IKeyAssignmentPage* page = SelectedPage())
        StoreKey(*page);
}

void CKeyAssignmentHandlers::SetAssignmentInputsEnabled(CKestovarUSBDevice& device, bool enabled)
{
    if (IKeyAssignmentPage* page = AsKeyAssignmentPage(&device))
        if (CKeySetControlUI* panel = page->GetKeySetPanel())
            panel->SetInputsEnabled(enabled);
}

// ---- key capture ---------------------------------------------------------------------------------

void CKeyAssignmentHandlers::InstallHook()
{
    // A failed install is only logged; keys are then simply not captured.
    if (!m_hook.Install(platform::HookMode::SingleKey,
                        [this](const platform::HookKeyReport& report) { OnCapturedKey(report); }))
        DebugOutput(L"key assignment: the input hook could not be installed");
}

void CKeyAssignmentHandlers::RemoveHook()
{
    m_hook.Remove();
}

void CKeyAssignmentHandlers::OnCapturedKey(const platform::HookKeyReport& report)
{
    // Releases and reports of other hook modes are dropped.
    if (!report.pressed || report.mode != platform::HookMode::SingleKey)
        return;
    // While the window is suspended, captured keys are ignored. Without a window they still reach
    // the page.
    if (m_window != nullptr && !m_window->IsNotSuspended())
        return;
    IKeyAssignmentPage* page = SelectedPage();
    if (page == nullptr || page->GetKeySetPanel() == nullptr)
        return;
    // A captured key is a choice like an item of the panel's lists: the key takes it at once,
    // so that writing to the device afterwards writes what the field shows.
    if (page->GetKeySetPanel()->CaptureKey(report.key.code, report.key.extended))
        StoreKey(*page);
}

void CKeyAssignmentHandlers::OnHookMessage(size_t which, ui::WPARAM, ui::LPARAM)
{
    // The hook's reports reach OnCapturedKey directly. The registered hook messages can also
    // come from other programs; their lParam is no address of this process and is not read.
    DebugOutput(L"key assignment: hook message " + std::to_wstring(which) +
                L" from outside ignored");
}

// ---- macros --------------------------------------------------------------------------------------

void CKeyAssignmentHandlers::StartRecording()
{
    // These macro handlers forward unchanged to the handlers given at construction.
    m_macros.StartRecording();
}
void CKeyAssignmentHandlers::StopRecording()
{
    m_macros.StopRecording();
}
void CKeyAssignmentHandlers::OnMacroEditorButton(ui::TNotifyUI& msg)
{
    m_macros.OnMacroEditorButton(msg);
}
void CKeyAssignmentHandlers::OnMacroInsertButton(ui::TNotifyUI& msg)
{
    m_macros.OnMacroInsertButton(msg);
}
void CKeyAssignmentHandlers::OnMacroSelected(ui::TNotifyUI& msg)
{
    m_macros.OnMacroSelected(msg);
}
void CKeyAssignmentHandlers::OnMacroActionActivated(ui::TNotifyUI& msg)
{
    m_macros.OnMacroActionActivated(msg);
}
void CKeyAssignmentHandlers::OnMacroMenuCommand(const std::wstring& command)
{
    m_macros.OnMacroMenuCommand(command);
}

}  // namespace dw

/*
 * Routes the macro editor's buttons, the action menu's commands and the list flows to the editor
 * of the keyboard or mouse page now shown, and runs macro recording. Start picks one input path: a
 * desktop input lease when a source and a poster are set and the lease begins, otherwise the
 * shared input hook in a recording mode. Events come back through OnDesktopInput, the hook's
 * callback or OnMouseButton, and each finds its editor through RecordingEditor, which ends the
 * recording once another page is shown. m_variant marks a running recording for all of these, and
 * EndInput must run while it is still set.
 */
#include "shell/keys/CMacroHandlers.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "device/MacroDeletion.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "keyboard/FunctionTypes.h"
#include "keyboard/MacroReferences.h"
#include "platform/DebugOutput.h"
#include "profiles/CProfileList.h"
#include "shell/CMainWnd.h"
#include "shell/IDeviceList.h"
#include "shell/devices/BaseDeviceStandIn.h"
#include "shell/frame/CMsgWnd.h"
#include "shell/frame/MessageTexts.h"
#include "transport/DeviceKinds.h"
#include "ui/core/CFileDialog.h"
#include "ui/core/CMenuWnd.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/CMacroControlUI.h"

namespace dw {

namespace {

// One filter for both the import and the export dialog, so both offer the same .mac pattern.
inline constexpr const wchar_t* kMacroFilter = L"Macro Files(*.mac)|*.mac;||";
// The layout CMenuWnd::Init builds the action list's row menu from, in OnMacroActionActivated.
inline constexpr const wchar_t* kActionMenuLayout = L"XML\\Menus\\macro_action_menu.xml";

// The action menu's mouse items: name, action, step.
struct MouseMenuRow {
    std::wstring_view item;
    MouseActionKind kind;
    MouseActionStep step;
};
// OnMacroMenuCommand compares a command with each item exactly; the first match inserts that
// button's action at that step, then saves.
constexpr std::array<MouseMenuRow, 15> kMouseMenu = {{
    {L"left_down", MouseActionKind::Left, MouseActionStep::Down},
    {L"left_up", MouseActionKind::Left, MouseActionStep::Up},
    {L"left_click", MouseActionKind::Left, MouseActionStep::Click},
    {L"middle_down", MouseActionKind::Middle, MouseActionStep::Down},
    {L"middle_up", MouseActionKind::Middle, MouseActionStep::Up},
    {L"middle_click", MouseActionKind::Middle, MouseActionStep::Click},
    {L"right_down", MouseActionKind::Right, MouseActionStep::Down},
    {L"right_up", MouseActionKind::Right, MouseActionStep::Up},
    {L"right_click", MouseActionKind::Right, MouseActionStep::Click},
    {L"forward_down", MouseActionKind::Forward, MouseActionStep::Down},
    {L"forward_up", MouseActionKind::Forward, MouseActionStep::Up},
    {L"forward_click", MouseActionKind::Forward, MouseActionStep::Click},
    {L"back_down", MouseActionKind::Back, MouseActionStep::Down},
    {L"back_up", MouseActionKind::Back, MouseActionStep::Up},
    {L"back_click", MouseActionKind::Back, MouseActionStep::Click},
}};

// The action menu's recording items: where the recording goes and how it takes time. The
// "record time" items take the fixed delay when the fixed-delay option is on.
struct RecordMenuRow {
    std::wstring_view item;
    platform::RecordVariant variant;
    std::optional<platform::RecordTimeMode> mode;  // nothing: by the fixed-delay option
};
// A matched row starts a recording with its variant; a row without a mode takes FixedDelay when
// the editor's time box is checked and RealTime otherwise, so "redio_later_record_time" with the
// box unchecked starts After in RealTime.
constexpr std::array<RecordMenuRow, 7> kRecordMenu = {{
    {L"redio_previous_record_time", platform::RecordVariant::Before, std::nullopt},
    {L"redio_previous_constant_time", platform::RecordVariant::Before,
     platform::RecordTimeMode::FixedDelay},
    {L"redio_previous_ignore_time", platform::RecordVariant::Before,
     platform::RecordTimeMode::NoDelay},
    {L"redio_later_record_time", platform::RecordVariant::After, std::nullopt},
    {L"redio_later_constant_time", platform::RecordVariant::After,
     platform::RecordTimeMode::FixedDelay},
    {L"redio_later_ignore_time", platform::RecordVariant::After, platform::RecordTimeMode::NoDelay},
    {L"macro_action_edit", platform::RecordVariant::Replace, platform::RecordTimeMode::NoDelay},
}};

// The insert buttons (names compared exactly).
struct InsertButtonRow {
    std::wstring_view name;
    MouseActionKind kind;
};
// Each insert button adds its move action at step Down only, then saves.
constexpr std::array<InsertButtonRow, 4> kInsertButtons = {{
    {L"macro_inset_moveleftkey_btn", MouseActionKind::MoveLeft},
    {L"macro_inset_moverightkey_btn", MouseActionKind::MoveRight},
    {L"macro_inset_moveupkey_btn", MouseActionKind::MoveUp},
    {L"macro_inset_movedownkey_btn", MouseActionKind::MoveDown},
}};

// The editing buttons that change the action list, then save.
struct ListButtonRow {
    std::wstring_view name;
    void (CMacroControlUI::*operation)();
};
// Member pointers called on the current editor; OnMacroEditorButton saves the macro and resets the
// editing state after each.
constexpr std::array<ListButtonRow, 6> kListButtons = {{
    {L"macro_btn_up", &CMacroControlUI::MoveActionUp},
    {L"macro_btn_down", &CMacroControlUI::MoveActionDown},
    {L"macro_btn_uptop", &CMacroControlUI::MoveActionToTop},
    {L"macro_btn_downbottom", &CMacroControlUI::MoveActionToBottom},
    {L"macro_btn_delete", &CMacroControlUI::DeleteAction},
    {L"macro_btn_deleteall", &CMacroControlUI::DeleteAllActions},
}};

// Maps a recording variant to the hook mode the input hook is installed in and the mode desktop
// key reports are filtered by.
platform::HookMode HookModeOf(platform::RecordVariant variant)
{
    switch (variant) {
        case platform::RecordVariant::Append:
            return platform::HookMode::RecordAppend;
        case platform::RecordVariant::Before:
            return platform::HookMode::RecordBefore;
        case platform::RecordVariant::After:
            return platform::HookMode::RecordAfter;
        case platform::RecordVariant::Replace:
            return platform::HookMode::RecordReplace;
    }
    // Reached only by a value outside the four listed variants, which then records as Append.
    return platform::HookMode::RecordAppend;
}

}  // namespace

// Only the device list is bound here; the window, hook and desktop source come later through
// Attach, SetHook and SetDesktopInput, and until then the flows that need them return early.
CMacroHandlers::CMacroHandlers(IDeviceList& devices)
    : m_devices(devices)
{}

CMacroHandlers::~CMacroHandlers()
{
    // Input is observed only while recording; whatever ends the program ends that too.
    EndInput();
}

void CMacroHandlers::Detach()
{
    // Input ends first, while the window and the hook are still reachable.
    EndInput();
    // The menu was built on the window, so it closes before the window pointer is dropped.
    m_actionMenu.reset();
    m_window = nullptr;
}

IKeyAssignmentPage* CMacroHandlers::Page() const
{
    // Resolved from the current selection on every call, never cached, so after a device switch it
    // yields the new page.
    return AsKeyAssignmentPage(m_devices.SelectedDevice());
}

CMacroControlUI* CMacroHandlers::Editor() const
{
    IKeyAssignmentPage* page = Page();
    // Null when no remappable page is selected or the page has no macro editor; every flow stops
    // on null.
    return page != nullptr ? page->GetMacroEditor() : nullptr;
}

bool CMacroHandlers::Confirm(int messageNumber) const
{
    // False without an attached window, so each flow gated by a confirmation does nothing then.
    return m_window != nullptr &&
           ShowMessageBox(*m_window, {}, msgtext::MessageTextKey(messageNumber), m_window->GetDPI(),
                          true, msgbox::kButtonsConfirmCancel) == msgbox::kConfirmed;
}

void CMacroHandlers::Inform(int messageNumber) const
{
    // Without a window the message is dropped silently.
    if (m_window != nullptr)
        ShowMessageBox(*m_window, {}, msgtext::MessageTextKey(messageNumber), m_window->GetDPI(),
                       true, msgbox::kButtonsConfirmOnly);
}

void CMacroHandlers::SetEditingState(bool touchDeviceList, bool enabled)
{
    if (m_window != nullptr)
        m_window->SetEditingState(touchDeviceList, enabled);
}

void CMacroHandlers::EndRecordingState()
{
    // The device list and the profile control take input again. The window's editing state
    // switches the key assignment inputs the other way; they were usable before the recording
    // and stay so, or no key could be given the new macro without another page visit.
    SetEditingState(true, true);
    if (IKeyAssignmentPage* page = Page())
        if (CKeySetControlUI* panel = page->GetKeySetPanel())
            panel->SetInputsEnabled(true);
}

void CMacroHandlers::MacroNamesChanged()
{
    // Key labels show macro names, so both the drop-down and the labels are refreshed after an
    // add, rename, import or delete.
    IKeyAssignmentPage* page = Page();
    if (page == nullptr)
        return;
    if (CKeySetControlUI* panel = page->GetKeySetPanel())
        panel->FillMacroList(page->MacroNames());
    // Runs even when the page has no key panel.
    page->RefreshKeyLabels();
}

// ---- recording --------------------------------------------------------------------------------

void CMacroHandlers::Start(platform::RecordVariant variant, platform::RecordTimeMode mode)
{
    // A recording needs an editor on the shown page; none means no state changes at all.
    CMacroControlUI* editor = Editor();
    if (editor == nullptr)
        return;
    // A running recording is stopped and saved first, so only one recording exists and the hook is
    // free for the new mode.
    if (m_variant)
        StopRecording();
    editor->StartRecording(mode);
    m_variant = variant;
    m_recordingEditor = editor;
    // Stays NoDisplay when no source or poster is set, which leads to the window-input note below.
    platform::DesktopInputStart desktop = platform::DesktopInputStart::NoDisplay;
    if (m_desktop != nullptr && m_post) {
        // Bumped before the lease begins and captured by value, so each posted event carries the
        // number of the recording that produced it; as a uint8_t it wraps after 255 back to 0.
        ++m_desktopSession;
        m_desktopLease = platform::CDesktopInputLease::Begin(
            *m_desktop,
            [post = m_post, session = m_desktopSession](platform::DesktopInputEvent event) {
                event.session = session;
                post(event);
            },
            desktop);
    }
    // A lease means the desktop is read and the note is cleared; no lease means the window's own
    // input is recorded instead.
    if (m_desktopLease) {
        editor->SetInputNote({});
    } else {
        // The recorder sees what reaches the program's own window, and the page says why.
        if (desktop == platform::DesktopInputStart::KeyboardHeld) {
            DebugOutput(L"macro recording: another program holds the keyboard; recording the "
                        L"window's own input");
            editor->ShowKeyboardHeldNote();
        } else {
            editor->ShowWindowInputNote(true);
        }
        if (m_hook != nullptr) {
            // The callback captures this and goes through RecordingEditor, so a key reported after
            // a page switch ends the recording rather than reaching a stale editor.
            m_hook->Install(HookModeOf(variant), [this](const platform::HookKeyReport& report) {
                if (CMacroControlUI* current = RecordingEditor())
                    current->OnRecordedKey(*m_variant, report.key, report.pressed,
                                           platform::CMacroRecorder::Clock::now());
            });
        }
    }
    // The device list and profile control are locked for the recording; EndRecordingState unlocks
    // them.
    SetEditingState(true, false);
}

void CMacroHandlers::EndInput()
{
    // Ending the lease first stops the desktop source before the hook is touched.
    m_desktopLease.reset();
    // The hook is the key capture's too: only a recording's own mode is removed here.
    if (m_hook != nullptr && m_variant && m_hook->IsInstalled() &&
        m_hook->Mode() != platform::HookMode::SingleKey)
        m_hook->Remove();
}

CMacroControlUI* CMacroHandlers::RecordingEditor()
{
    // No recording: nothing to route to.
    if (!m_variant)
        return nullptr;
    CMacroControlUI* current = Editor();
    // Pointers are compared only; the stored editor is never dereferenced here.
    if (current == m_recordingEditor)
        return current;
    // Another page is shown: the input is no longer observed. The editor the recording ran on,
    // when its keyboard or mouse is still listed, keeps what was recorded and shows its record
    // button again.
    EndInput();
    // Only editors still listed are touched, matched by address, so an editor whose device was
    // removed is never called.
    for (const int familyRow : {family::kKeyboard, family::kMouse})
        for (CKestovarUSBDevice* device : m_devices.Devices(familyRow)) {
            IKeyAssignmentPage* page = AsKeyAssignmentPage(device);
            CMacroControlUI* editor = page != nullptr ? page->GetMacroEditor() : nullptr;
            if (editor != nullptr && editor == m_recordingEditor) {
                editor->ShowWindowInputNote(false);
                editor->StopRecording();
                editor->SaveMacro();
            }
        }
    // Cleared after EndInput for the hook check, then the locked controls are released.
    m_variant.reset();
    m_recordingEditor = nullptr;
    EndRecordingState();
    return nullptr;
}

void CMacroHandlers::OnShownDeviceChanged()
{
    // Called for its side effect: ends a recording whose page is no longer shown.
    RecordingEditor();
}

void CMacroHandlers::OnWindowPutAway()
{
    // Nobody can reach the stop button now, and the keyboard must not stay held.
    if (m_variant)
        StopRecording();
}

void CMacroHandlers::OnDesktopInput(const platform::DesktopInputEvent& event)
{
    // An event posted before the recording stopped arrives after it: dropped, also when another
    // recording has started since.
    if (!m_desktopLease || event.session != m_desktopSession)
        return;
    // Also ends the recording if the shown page changed, and the event is dropped.
    CMacroControlUI* editor = RecordingEditor();
    if (editor == nullptr)
        return;
    // The recorder takes the time the event happened, not the time it is handled here.
    const auto now = platform::TimeOfReading(event.readMs, platform::CMacroRecorder::Clock::now());
    if (event.kind == platform::DesktopInputEvent::Kind::Key) {
        // The desktop key goes through the same filter as the hook's reports, so both paths record
        // the same keys for a mode; a null report is skipped.
        const std::optional<platform::HookKeyReport> report = platform::CInputHook::ReportOf(
            HookModeOf(*m_variant), {event.evdevCode, event.pressed, event.repeat});
        if (report)
            editor->OnRecordedKey(*m_variant, report->key, report->pressed, now);
        return;
    }
    bool onStop = false;
    if (m_window != nullptr) {
        // The desktop counts physical pixels, the window device-independent ones; a desktop
        // whose screens all share one scale maps the one to the other by that ratio.
        const ui::UIRect window = m_window->GetWindowRect();
        const ui::IWindowHost* host = m_window->GetHost();
        const double ratio =
            host != nullptr && host->GetDevicePixelRatio() > 0 ? host->GetDevicePixelRatio() : 1.0;
        const ui::UIPoint screen{static_cast<int>(event.x / ratio),
                                 static_cast<int>(event.y / ratio)};
        // Without a window onStop stays false.
        onStop = editor->IsOnStopButton({screen.x - window.left, screen.y - window.top});
    }
    editor->OnRecordedButton(*m_variant, event.button, event.pressed, onStop, now);
}

void CMacroHandlers::StartRecording()
{
    CMacroControlUI* editor = Editor();
    if (editor == nullptr)
        return;
    // The record button always appends; the time box picks fixed delay over real time.
    Start(platform::RecordVariant::Append, editor->IsTimeChecked()
                                               ? platform::RecordTimeMode::FixedDelay
                                               : platform::RecordTimeMode::RealTime);
}

void CMacroHandlers::StopRecording()
{
    // Input ends before m_variant is reset, since EndInput only removes the hook while a recording
    // is marked.
    EndInput();
    m_variant.reset();
    m_recordingEditor = nullptr;
    EndRecordingState();
    // Uses the shown page's editor, which RecordingEditor keeps equal to the recording one while a
    // recording runs.
    if (CMacroControlUI* editor = Editor()) {
        editor->ShowWindowInputNote(false);
        editor->StopRecording();
        editor->SaveMacro();
    }
    SetEditingState(false, false);
}

void CMacroHandlers::OnMouseButton(platform::RecordedButton button, bool down)
{
    CMacroControlUI* editor = RecordingEditor();
    if (editor == nullptr)
        return;
    // Buttons from the window are never reported as on the stop button.
    editor->OnRecordedButton(*m_variant, button, down, false,
                             platform::CMacroRecorder::Clock::now());
}

// ---- the editor's buttons ---------------------------------------------------------------------

void CMacroHandlers::OnMacroEditorButton(ui::TNotifyUI& msg)
{
    CMacroControlUI* editor = Editor();
    if (editor == nullptr || msg.pSender == nullptr)
        return;
    // Unmatched names fall through all branches and are ignored.
    const std::wstring& name = msg.pSender->GetName();
    for (const ListButtonRow& row : kListButtons) {
        if (name == row.name) {
            (editor->*row.operation)();
            editor->SaveMacro();
            SetEditingState(false, false);
            return;
        }
    }
    if (name == L"macro_btn_name_add")
        AddWithConfirmation();
    else if (name == L"macro_btn_name_sub")
        DeleteWithReferences();
    else if (name == L"macro_btn_name_edit")
        RenameFromField();
    else if (name == L"macro_btn_save" || name == macroname::kDelayEdit)
        editor->SaveMacro();
    else if (name == L"macro_btn_cancel")
        editor->LoadMacro();
    else if (name == L"macro_btn_import")
        ImportFromDialog();
    else if (name == L"macro_btn_export")
        ExportToDialog();
}

void CMacroHandlers::OnMacroInsertButton(ui::TNotifyUI& msg)
{
    CMacroControlUI* editor = Editor();
    if (editor == nullptr || msg.pSender == nullptr)
        return;
    for (const InsertButtonRow& row : kInsertButtons) {
        if (msg.pSender->GetName() == row.name) {
            // Insert buttons add their move at step Down only.
            editor->InsertMouseAction(row.kind, MouseActionStep::Down);
            editor->SaveMacro();
            return;
        }
    }
}

void CMacroHandlers::OnMacroSelected(ui::TNotifyUI&)
{
    if (CMacroControlUI* editor = Editor())
        editor->LoadMacro();
}

void CMacroHandlers::OnMacroActionActivated(ui::TNotifyUI& msg)
{
    // The menu needs a live native window to open on.
    if (Editor() == nullptr || m_window == nullptr || m_window->GetHWND() == nullptr)
        return;
    // The menu opens at the pointer; a menu still open is replaced.
    const ui::UIRect window = m_window->GetWindowRect();
    // The previous menu is closed before the next is built, so at most one is open.
    m_actionMenu.reset();
    m_actionMenu = std::make_unique<ui::CMenuWnd>();
    // ptMouse is window-relative; adding the window's origin gives screen coordinates, so a click
    // at (40, 10) in a window at (300, 200) opens the menu at (340, 210).
    if (!m_actionMenu->Init(*m_window, kActionMenuLayout,
                            {window.left + msg.ptMouse.x, window.top + msg.ptMouse.y})) {
        DebugOutput(L"macro editor: the action menu could not be built");
        // A failed build keeps no half-made menu around.
        m_actionMenu.reset();
    }
}

void CMacroHandlers::OnMacroMenuCommand(const std::wstring& command)
{
    CMacroControlUI* editor = Editor();
    if (editor == nullptr)
        return;
    for (const MouseMenuRow& row : kMouseMenu) {
        if (command == row.item) {
            editor->InsertMouseAction(row.kind, row.step);
            editor->SaveMacro();
            return;
        }
    }
    for (const RecordMenuRow& row : kRecordMenu) {
        // Starting a recording from the menu goes through Start, which stops and saves any
        // recording already running.
        if (command == row.item) {
            const platform::RecordTimeMode mode =
                row.mode.value_or(editor->IsTimeChecked() ? platform::RecordTimeMode::FixedDelay
                                                          : platform::RecordTimeMode::RealTime);
            Start(row.variant, mode);
            return;
        }
    }
}

// ---- the list flows ---------------------------------------------------------------------------

void CMacroHandlers::AddWithConfirmation()
{
    CMacroControlUI* editor = Editor();
    if (editor == nullptr || !Confirm(msgtext::kAddMacro))
        return;
    // An empty name back from AddMacro means nothing was added, so nothing is refreshed.
    if (!editor->AddMacro().empty())
        MacroNamesChanged();
}

void CMacroHandlers::RenameFromField()
{
    CMacroControlUI* editor = Editor();
    if (editor == nullptr)
        return;
    const auto [name, index] = editor->RenameMacro();
    // A negative index ends silently; an empty name with a valid index gets the refused-name
    // message.
    if (index < 0)
        return;
    if (name.empty()) {
        Inform(msgtext::kNameRefused);
        return;
    }
    MacroNamesChanged();
}

void CMacroHandlers::DeleteWithReferences()
{
    CKestovarUSBDevice* device = m_devices.SelectedDevice();
    IKeyAssignmentPage* page = Page();
    CMacroControlUI* editor = Editor();
    if (page == nullptr || editor == nullptr || !Confirm(msgtext::kDeleteMacro))
        return;
    // Nothing to delete without a selected macro, though the first confirmation has already been
    // shown.
    const int macro = editor->GetSelectedMacro();
    if (macro < 0)
        return;
    // A copy: references are corrected on it and written back only if something changed.
    std::vector<KeyEntry> keys = page->KeyList();
    // Only the current profile's keys are checked for use, and only they trigger the extra
    // confirmation.
    const bool usedHere = std::any_of(keys.begin(), keys.end(), [macro](const KeyEntry& entry) {
        return fn::IsMacro(entry.current.type) && entry.current.value1 == macro;
    });
    if (usedHere && !Confirm(msgtext::kMacroInUse))
        return;

    // Every other profile of the device: its keys follow the renumbered macros on disk.
    const std::wstring folder = device->GetUserFamilyFolder();
    const CProfileList profiles(folder, device->GetDefaultProfileFile(), device->GetKind());
    for (const ProfileListEntry& entry : profiles.Read().entries) {
        // The current profile is skipped on disk because its keys are corrected in memory below
        // and written by WriteKeyAssignments.
        if (entry.id == device->GetCurrentProfileName())
            continue;
        CorrectProfileAfterMacroDelete(page->GetMacroFamily(), profiles.DocumentPath(entry.id),
                                       device->GetDefaultProfileFile(), static_cast<size_t>(macro));
    }
    const bool changed = CorrectMacroReferencesAfterDelete(keys, static_cast<size_t>(macro));
    if (changed)
        page->SetKeyList(keys);
    if (editor->DeleteMacro() < 0)
        return;
    MacroNamesChanged();
    // The device gets the key assignments only when a reference actually moved.
    if (changed)
        page->WriteKeyAssignments();
}

void CMacroHandlers::ImportFromDialog()
{
    CMacroControlUI* editor = Editor();
    ui::IUIBackend* backend = m_window != nullptr ? m_window->GetBackend() : nullptr;
    if (editor == nullptr || backend == nullptr)
        return;
    const std::wstring path = ui::CFileDialog::Open(*backend, m_window->GetHWND(), kMacroFilter);
    // A cancelled dialog yields an empty path; an empty name back from ImportMacro means nothing
    // was added.
    if (!path.empty() && !editor->ImportMacro(path).empty())
        MacroNamesChanged();
}

void CMacroHandlers::ExportToDialog()
{
    CMacroControlUI* editor = Editor();
    ui::IUIBackend* backend = m_window != nullptr ? m_window->GetBackend() : nullptr;
    // Export needs a selected macro; none means no dialog is shown.
    if (editor == nullptr || backend == nullptr || editor->GetSelectedMacro() < 0)
        return;
    const std::wstring path = ui::CFileDialog::Save(*backend, m_window->GetHWND(), kMacroFilter);
    if (!path.empty())
        editor->ExportMacro(path);
}

}  // namespace dw

/*
 * Implements the macro editor control: it keeps the macro files in a CMacroList and the selected
 * macro's events in a CMacroActionList, and shows that model in two list controls found by name.
 * Each editing step first copies the list's selection and typed delays into the model (PullRows),
 * then changes the model, then rebuilds the visible rows (ShowRows) and, for moves, scrolls.
 * Recording feeds keys and buttons to a CMacroRecorder only while m_recording is set, and defers
 * scrolling to a timer handled in DoEvent. BindChildren must run first: while a bound child is
 * null, the operations that need it return early.
 */
#include "widgets/CMacroControlUI.h"

#include <algorithm>

#include "macros/MacroEvent.h"
#include "platform/Utf8.h"
#include "ui/core/CLabelUI.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/controls/CEditUI.h"
#include "ui/core/controls/CListContainerElementUI.h"
#include "ui/core/controls/CListLabelElementUI.h"
#include "ui/core/controls/CListUI.h"

namespace dw {

namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;

// What a row's labels look like; the skin has no shared styles, so each look is a few
// attributes.
struct RowLook {
    // Passed unchanged as the "textcolor" attribute of a row label.
    const wchar_t* textColor;
};
// The keyboard and mouse looks colour a row's name label by event kind; the down and up looks
// colour the action label for a press or a release; kTextLook is the action label's default.
constexpr RowLook kKeyboardLook{L"#FFE6E8EB"};
constexpr RowLook kMouseLook{L"#FF19C3FF"};
constexpr RowLook kDownLook{L"#FF4CD964"};
constexpr RowLook kUpLook{L"#FFFF9F43"};
constexpr RowLook kTextLook{L"#FFB8C0CC"};

// Becomes the delay edit's SetMaxChar, so a typed delay holds at most six digits, e.g. 999999.
constexpr size_t kDelayDigits = 6;

// Controls that only need enabling or hiding, looked up by name when needed.
constexpr const wchar_t* kShownWithMacro[] = {macroname::kActionLayout, macroname::kMouseMoveLayout,
                                              macroname::kExportButton, macroname::kDeleteButton,
                                              macroname::kRenameButton};

// FindControl callback: `data` must point to a std::wstring, and a control is returned only when
// its name equals that string.
ui::CControlUI* MatchName(ui::CControlUI* control, void* data)
{
    return control->GetName() == *static_cast<const std::wstring*>(data) ? control : nullptr;
}

// The control named `name` inside `parent` (itself included), with or without a paint manager.
ui::CControlUI* FindNamed(ui::CControlUI* parent, const wchar_t* name)
{
    // The name is copied into a wstring so MatchName can compare it with GetName; it lives only
    // for this one FindControl call.
    std::wstring wanted = name;
    // UIFIND_ME_FIRST tests `parent` itself before its children; a null parent yields nullptr
    // without any call through it.
    return parent != nullptr
               ? parent->FindControl(MatchName, &wanted, ui::UIFIND_ALL | ui::UIFIND_ME_FIRST)
               : nullptr;
}

}  // namespace

CMacroControlUI::CMacroControlUI() = default;

std::wstring CMacroControlUI::GetClass() const
{
    return L"MacroControlUI";
}

// Answering kClassName with `this` lets callers turn a control found by name into a
// CMacroControlUI; any other interface name, such as "Container", goes to the base layout.
void* CMacroControlUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

// Replaces the whole recorder, which otherwise starts with a null translator.
void CMacroControlUI::SetKeyTranslator(platform::CMacroRecorder::KeyTranslator translate)
{
    m_recorder = platform::CMacroRecorder(std::move(translate));
}

// A control that is found but does not answer `interfaceName` counts as missing too; in both cases
// its name goes to m_missing and nullptr is returned.
template <class T>
T* CMacroControlUI::Child(const wchar_t* name, const wchar_t* interfaceName)
{
    ui::CControlUI* control = FindNamed(this, name);
    T* typed = control ? static_cast<T*>(control->GetInterface(interfaceName)) : nullptr;
    if (typed == nullptr)
        m_missing.emplace_back(name);
    return typed;
}

void CMacroControlUI::BindChildren()
{
    // Cleared first so that a repeated bind reports only the names missing now, not those from
    // earlier calls.
    m_missing.clear();
    // Only these five children are kept as pointers; every other named control is looked up again
    // on each use.
    m_nameList = Child<ui::CListUI>(macroname::kNameList, L"List");
    m_nameEdit = Child<ui::CEditUI>(macroname::kNameEdit, L"Edit");
    m_actionList = Child<ui::CListUI>(macroname::kActionList, L"List");
    m_timeCheck = Child<ui::COptionUI>(macroname::kTimeCheck, L"Option");
    m_fixedTimeEdit = Child<ui::CEditUI>(macroname::kFixedTimeEdit, L"Edit");
}

std::wstring CMacroControlUI::Text(std::wstring_view key) const
{
    // Without a Texts function the key itself is shown, e.g. the window note would read
    // "macro_window_input_text".
    return m_texts ? m_texts(key) : std::wstring(key);
}

// ---- the macro list ---------------------------------------------------------------------------

void CMacroControlUI::SetMacroFolder(const std::wstring& folder)
{
    // Builds a new CMacroList for the folder and replaces any earlier one; until this runs, every
    // list operation returns early.
    m_list.emplace(folder);
}

void CMacroControlUI::LoadMacroList()
{
    if (!m_list || m_nameList == nullptr)
        return;
    // Each entry becomes a row whose text is the name and whose user data is the id that MacroIdAt
    // reads back; the name is also appended to m_names for GetMacroNames.
    for (const MacroListEntry& entry : m_list->Read()) {
        auto* item = new ui::CListLabelElementUI();
        item->SetFixedHeight(kItemHeight);
        m_nameList->Add(item);
        item->SetText(entry.name);
        item->SetUserData(entry.id);
        m_names.push_back(entry.name);
    }
}

int CMacroControlUI::GetSelectedMacro() const
{
    // -1 both when the name list is unbound and when it is empty; otherwise the list's own current
    // selection is returned.
    if (m_nameList == nullptr || m_nameList->GetCount() == 0)
        return -1;
    return m_nameList->GetCurSel();
}

std::wstring CMacroControlUI::MacroIdAt(int index) const
{
    // An out-of-range index gives an empty id, which LoadMacro and SaveMacro treat as nothing to
    // load or save.
    if (m_nameList == nullptr || index < 0 || index >= m_nameList->GetCount())
        return {};
    return m_nameList->GetItemAt(index)->GetUserData();
}

std::wstring CMacroControlUI::AddMacroNamed(std::wstring_view base)
{
    if (!m_list || m_nameList == nullptr)
        return {};
    // An empty base leaves the name to CMacroList::Add; on failure no row is added and an empty
    // string is returned.
    const MacroListOutcome outcome = base.empty() ? m_list->Add() : m_list->AddNamed(base);
    if (!outcome.Ok())
        return {};
    // outcome.index points at the new entry inside outcome.entries and is read only after Ok().
    const MacroListEntry& entry = outcome.entries[static_cast<size_t>(outcome.index)];
    auto* item = new ui::CListLabelElementUI();
    item->SetFixedHeight(kItemHeight);
    m_nameList->Add(item);
    item->SetText(entry.name);
    item->SetUserData(entry.id);
    // Selecting raises the list's notification, which loads the new (empty) macro.
    m_nameList->SelectItem(m_nameList->GetCount() - 1);
    // Called directly as well, so the rows, the name edit and the enabled controls already follow
    // the new macro when this method returns.
    LoadMacro();
    return entry.name;
}

std::wstring CMacroControlUI::AddMacro()
{
    return AddMacroNamed({});
}

int CMacroControlUI::DeleteMacro()
{
    // Returns the deleted index, or -1 when nothing is selected or the file list refuses the
    // delete; the row goes only after the file list succeeds.
    const int selected = GetSelectedMacro();
    if (!m_list || selected < 0)
        return -1;
    if (!m_list->Delete(selected).Ok())
        return -1;
    m_nameList->RemoveAt(selected);
    // The model is emptied and shown before the selection moves, so when the last macro goes no
    // rows of it remain.
    m_actions.Clear();
    ShowRows();
    const bool empty = m_nameList->GetCount() == 0;
    // The first macro is selected afterwards, not a neighbour: deleting index 3 of 5 selects index
    // 0.
    if (!empty) {
        m_nameList->SelectItem(0);
        LoadMacro();
    }
    // With no macro left, every control listed in kShownWithMacro is disabled.
    SetMacroShownState(!empty);
    if (m_nameEdit != nullptr)
        m_nameEdit->SetText(empty ? L"" : m_nameList->GetItemAt(0)->GetText());
    return selected;
}

std::pair<std::wstring, int> CMacroControlUI::RenameMacro()
{
    // Returns (new name, index) when renamed, (kRenameBlank, -1) for a blank name, ("", index)
    // when the name is taken, and ("", -1) when nothing is selected or renaming fails.
    const int selected = GetSelectedMacro();
    if (!m_list || selected < 0 || m_nameEdit == nullptr)
        return {L"", -1};
    const std::wstring name = m_nameEdit->GetText();
    switch (m_list->Rename(selected, name)) {
        case MacroRenameResult::Renamed:
            // The row text changes only for a completed rename, so a refused name leaves the old
            // text in the list.
            m_nameList->GetItemAt(selected)->SetText(name);
            return {name, selected};
        case MacroRenameResult::Blank:
            return {std::wstring(kRenameBlank), -1};
        case MacroRenameResult::NameTaken:
            return {L"", selected};
        case MacroRenameResult::Failed:
            break;
    }
    return {L"", -1};
}

void CMacroControlUI::LoadMacro()
{
    const int selected = GetSelectedMacro();
    // With no selection the name edit gets a single space and the rows are emptied.
    if (selected < 0) {
        if (m_nameEdit != nullptr)
            m_nameEdit->SetText(L" ");
        m_actions.Clear();
        ShowRows();
        return;
    }
    // A row without an id changes nothing: the rows and the name edit keep what they showed.
    if (MacroIdAt(selected).empty())
        return;
    SetMacroShownState(true);
    // With no stored events, or no file list, an empty JSON array is loaded, giving zero rows.
    const std::optional<Json::Value> events =
        m_list ? m_list->StoredEvents(selected) : std::nullopt;
    m_actions.Load(events.value_or(Json::Value(Json::arrayValue)));
    ShowRows();
    if (m_nameEdit != nullptr)
        m_nameEdit->SetText(m_nameList->GetItemAt(selected)->GetText());
}

void CMacroControlUI::SaveMacro()
{
    const int selected = GetSelectedMacro();
    if (!m_list || selected < 0 || MacroIdAt(selected).empty())
        return;
    // Pulls first so delays typed into the rows and the current selection reach the model before
    // EventsToSave builds the JSON.
    PullRows();
    const Json::Value events = m_actions.EventsToSave();
    m_list->SaveEvents(selected, events);
    ShowRows();
}

std::wstring CMacroControlUI::ImportMacro(const std::wstring& path)
{
    if (!m_list || m_nameList == nullptr || path.empty())
        return {};
    // Any result other than Imported returns an empty name and adds no row.
    const MacroImportOutcome outcome = m_list->Import(path);
    if (outcome.result != MacroImportResult::Imported)
        return {};
    const MacroListEntry& entry = outcome.list.entries[static_cast<size_t>(outcome.list.index)];
    auto* item = new ui::CListLabelElementUI();
    item->SetFixedHeight(kItemHeight);
    m_nameList->Add(item);
    item->SetText(entry.name);
    item->SetUserData(entry.id);
    m_nameList->SelectItem(m_nameList->GetCount() - 1);
    LoadMacro();
    return entry.name;
}

bool CMacroControlUI::ExportMacro(const std::wstring& path)
{
    const int selected = GetSelectedMacro();
    // True only when a macro is selected and Export reports Exported.
    return m_list && selected >= 0 && m_list->Export(selected, path) == MacroExportResult::Exported;
}

void CMacroControlUI::SetMacroShownState(bool shown)
{
    // Controls in the list that are not found are skipped.
    for (const wchar_t* name : kShownWithMacro)
        if (ui::CControlUI* control = FindNamed(this, name))
            control->SetEnabled(shown);
}

// ---- rows -------------------------------------------------------------------------------------

void CMacroControlUI::PullRows()
{
    if (m_actionList == nullptr)
        return;
    // A list with no selection clears the model's selection too.
    const int selected = m_actionList->GetCurSel();
    if (selected >= 0)
        m_actions.SelectRow(static_cast<size_t>(selected));
    else
        m_actions.ClearSelection();
    // Only rows present in both are read: with 5 model rows and 3 list items, the first 3 delay
    // fields are copied.
    const size_t count =
        std::min(m_actions.Rows().size(), static_cast<size_t>(m_actionList->GetCount()));
    for (size_t i = 0; i < count; ++i) {
        ui::CControlUI* row = m_actionList->GetItemAt(static_cast<int>(i));
        // The delay edit is found by name inside its own row, and its text is handed to the model
        // as UTF-8.
        if (ui::CControlUI* edit = FindNamed(row, macroname::kDelayEdit))
            m_actions.SetDelayText(i, WideToUtf8(edit->GetText()));
    }
}

ui::CControlUI* CMacroControlUI::MakeRow(size_t index) const
{
    // The row's three children are added in a fixed order, name label, action label, delay edit,
    // which FillRow reads back by position 0, 1 and 2.
    auto* row = new ui::CListContainerElementUI();
    row->SetName(macroname::kActionRow);
    row->SetFixedHeight(kItemHeight);
    row->SetAttribute(L"childvalign", L"vcenter");
    auto* name = new ui::CLabelUI();
    name->SetResourceText(true);
    auto* action = new ui::CLabelUI();
    auto* delay = new ui::CEditUI();
    delay->SetName(macroname::kDelayEdit);
    delay->SetFixedHeight(25);
    // Together with "numberonly" this keeps the field to at most kDelayDigits characters of
    // digits.
    delay->SetMaxChar(kDelayDigits);
    delay->SetAttribute(L"numberonly", L"true");
    delay->SetAttribute(L"bkcolor", L"#FF444444");
    row->Add(name);
    row->Add(action);
    row->Add(delay);
    FillRow(row, index);
    return row;
}

void CMacroControlUI::FillRow(ui::CControlUI* row, size_t index) const
{
    auto* container = static_cast<ui::CContainerUI*>(row->GetInterface(L"Container"));
    // A row that is not a container, or has fewer than three children, is left as it is.
    if (container == nullptr || container->GetCount() < 3)
        return;
    const Json::Value stored = m_actions.EventOf(index);
    // When the stored JSON gives no event, both labels get empty text and the action label takes
    // kTextLook.
    const std::optional<MacroEvent> event = MacroEventFromJson(stored);
    ui::CControlUI* name = container->GetItemAt(0);
    ui::CControlUI* action = container->GetItemAt(1);
    ui::CControlUI* delay = container->GetItemAt(2);
    std::wstring nameText;
    std::wstring actionText;
    const RowLook* nameLook = nullptr;
    const RowLook* actionLook = &kTextLook;
    if (event) {
        // Keyboard rows are key or modifier events; mouse rows are types from kMouseButton through
        // kMoveVertical. Any other type sets no name colour, so a reused row keeps the colour it
        // had before.
        const bool keyboard =
            event->type == macroevent::kKey || event->type == macroevent::kModifier;
        const bool mouse =
            event->type >= macroevent::kMouseButton && event->type <= macroevent::kMoveVertical;
        nameLook = keyboard ? &kKeyboardLook : mouse ? &kMouseLook : nullptr;
        const std::wstring_view key =
            m_eventNames ? m_eventNames(event->type, event->down, event->button) : L"";
        // The label shows the key's text in the current language, also after a switch.
        nameText = std::wstring(key);
        // Move rows show the number held in `button`, e.g. 12 shows "12"; types 2 and 3 keep an
        // empty action text in kTextLook; every other type shows an arrow.
        if (event->type == macroevent::kMoveHorizontal || event->type == macroevent::kMoveVertical)
            actionText = std::to_wstring(event->button);
        else if (event->type != 2 && event->type != 3) {
            actionLook = event->down ? &kDownLook : &kUpLook;
            // U+2193 (down arrow) for a press, U+2191 (up arrow) for a release.
            actionText = event->down ? L"\u2193" : L"\u2191";
        }
    }
    name->SetText(nameText);
    if (nameLook != nullptr)
        name->SetAttribute(L"textcolor", nameLook->textColor);
    action->SetText(actionText);
    action->SetAttribute(L"textcolor", actionLook->textColor);
    // The delay comes from the model row; the row's event text is kept as the row control's user
    // data.
    delay->SetText(Utf8ToWide(m_actions.Rows()[index].delayText));
    row->SetUserData(Utf8ToWide(m_actions.Rows()[index].eventText));
}

void CMacroControlUI::ShowRows()
{
    if (m_actionList == nullptr)
        return;
    // Existing row controls are reused: extras are removed from the end, the remaining ones are
    // refilled, then new ones are appended. With 4 shown and 6 wanted, 4 are refilled and 2 added;
    // with 2 wanted, 2 are removed and 2 refilled.
    const size_t wanted = m_actions.Rows().size();
    while (static_cast<size_t>(m_actionList->GetCount()) > wanted)
        m_actionList->RemoveAt(m_actionList->GetCount() - 1);
    for (size_t i = 0; i < static_cast<size_t>(m_actionList->GetCount()); ++i)
        FillRow(m_actionList->GetItemAt(static_cast<int>(i)), i);
    while (static_cast<size_t>(m_actionList->GetCount()) < wanted)
        m_actionList->Add(MakeRow(static_cast<size_t>(m_actionList->GetCount())));
    const std::optional<size_t> selected = m_actions.SelectedRow();
    // -1 is passed when the model has no selected row.
    m_actionList->SelectItem(selected ? static_cast<int>(*selected) : -1, false, false);
}

void CMacroControlUI::ScrollTo(const std::optional<MacroListScroll>& scroll)
{
    // A move that requests no scroll leaves the view where it is.
    if (!scroll || m_actionList == nullptr)
        return;
    switch (scroll->kind) {
        case MacroListScroll::Kind::Top:
            m_actionList->SetScrollPos({0, 0});
            break;
        case MacroListScroll::Kind::Bottom:
            // Bottom scrolls vertically to the full scroll range.
            m_actionList->SetScrollPos({0, m_actionList->GetScrollRange().cy});
            break;
        case MacroListScroll::Kind::ShowRow:
            m_actionList->EnsureVisible(static_cast<int>(scroll->row));
            break;
    }
}

void CMacroControlUI::MoveActionToTop()
{
    PullRows();
    // Scrolling comes after ShowRows so that the requested row already exists in the list; the
    // other moves follow the same order.
    const auto scroll = m_actions.MoveToTop();
    ShowRows();
    ScrollTo(scroll);
}

void CMacroControlUI::MoveActionToBottom()
{
    PullRows();
    const auto scroll = m_actions.MoveToBottom();
    ShowRows();
    ScrollTo(scroll);
}

void CMacroControlUI::MoveActionUp()
{
    PullRows();
    const auto scroll = m_actions.MoveUp();
    ShowRows();
    ScrollTo(scroll);
}

void CMacroControlUI::MoveActionDown()
{
    PullRows();
    const auto scroll = m_actions.MoveDown();
    ShowRows();
    ScrollTo(scroll);
}

void CMacroControlUI::DeleteAction()
{
    PullRows();
    // Deletions refresh the rows but request no scroll.
    m_actions.DeleteAction();
    ShowRows();
}

void CMacroControlUI::DeleteAllActions()
{
    PullRows();
    m_actions.DeleteAllActions();
    ShowRows();
}

void CMacroControlUI::InsertMouseAction(MouseActionKind kind, MouseActionStep step)
{
    PullRows();
    // Only the four move kinds read a distance field; every other kind passes an empty distance.
    const wchar_t* distanceField = nullptr;
    switch (kind) {
        case MouseActionKind::MoveLeft:
            distanceField = macroname::kMoveLeftEdit;
            break;
        case MouseActionKind::MoveRight:
            distanceField = macroname::kMoveRightEdit;
            break;
        case MouseActionKind::MoveUp:
            distanceField = macroname::kMoveUpEdit;
            break;
        case MouseActionKind::MoveDown:
            distanceField = macroname::kMoveDownEdit;
            break;
        default:
            break;
    }
    std::string distance;
    if (distanceField != nullptr)
        if (ui::CControlUI* field = FindNamed(this, distanceField))
            distance = WideToUtf8(field->GetText());
    // The current m_fixedDelay is used; it changes only through ReadFixedDelay.
    m_actions.InsertMouseAction(kind, step, m_fixedDelay, distance);
    ShowRows();
    // The model's new selection is brought into view once the rows exist.
    if (const std::optional<size_t> selected = m_actions.SelectedRow())
        m_actionList->EnsureVisible(static_cast<int>(*selected));
}

// ---- recording --------------------------------------------------------------------------------

bool CMacroControlUI::IsTimeChecked() const
{
    // False when the check box was not bound.
    return m_timeCheck != nullptr && m_timeCheck->IsSelected();
}

void CMacroControlUI::ReadFixedDelay()
{
    if (m_fixedTimeEdit == nullptr)
        return;
    const uint32_t typed = platform::ParseFixedDelay(WideToUtf8(m_fixedTimeEdit->GetText()));
    // When the parsed value equals the current one, the field keeps its text as typed; otherwise
    // the value is stored and the field is rewritten, so it shows the delay actually used.
    if (typed == m_fixedDelay)
        return;
    m_fixedDelay = typed;
    m_fixedTimeEdit->SetText(std::to_wstring(typed));
}

void CMacroControlUI::StartRecording(platform::RecordTimeMode mode)
{
    // Pulled first so typed delays are in the model before the recorder starts adding events to
    // it.
    PullRows();
    // The fixed delay is read again only for the fixed-delay mode; other modes pass the last
    // stored value.
    if (mode == platform::RecordTimeMode::FixedDelay)
        ReadFixedDelay();
    m_recorder.Start(mode, m_fixedDelay, platform::CMacroRecorder::Clock::now());
    SetRecordingUi(true);
}

void CMacroControlUI::StopRecording()
{
    // Only the flag and the controls change; input arriving afterwards is ignored because both
    // record handlers check m_recording.
    SetRecordingUi(false);
}

void CMacroControlUI::SetRecordingUi(bool recording)
{
    m_recording = recording;
    auto find = [this](const wchar_t* name) { return FindNamed(this, name); };
    for (const wchar_t* name : {macroname::kNameTab, macroname::kActionList}) {
        if (auto* container =
                find(name) ? static_cast<ui::CContainerUI*>(find(name)->GetInterface(L"Container"))
                           : nullptr) {
            // While recording, the name tab and the action list take no mouse input, neither they
            // nor their children.
            container->SetMouseEnabled(!recording);
            container->SetMouseChildEnabled(!recording);
        }
    }
    for (const wchar_t* name : {macroname::kActionTab, macroname::kDelayTab})
        if (ui::CControlUI* control = find(name))
            control->SetEnabled(!recording);
    // Start and stop swap visibility, so exactly one of them is shown when both exist.
    if (ui::CControlUI* start = find(macroname::kStartButton))
        start->SetVisible(!recording);
    if (ui::CControlUI* stop = find(macroname::kStopButton))
        stop->SetVisible(recording);
}

void CMacroControlUI::OnRecordedKey(platform::RecordVariant variant, platform::PcScanCode key,
                                    bool down, platform::CMacroRecorder::Clock::time_point now)
{
    if (!m_recording)
        return;
    // Rows are refreshed only when the recorder reports that the model changed.
    if (m_recorder.OnKey(variant, key, down, now, m_actions))
        ShowRows();
    // When a scroll is wanted, a timer starts instead; DoEvent then brings the selected row into
    // view after kScrollDelayMs.
    if (m_actions.TakeScrollRequest() && GetManager() != nullptr)
        GetManager()->SetTimer(this, kScrollTimer, kScrollDelayMs);
}

void CMacroControlUI::OnRecordedButton(platform::RecordVariant variant,
                                       platform::RecordedButton button, bool down,
                                       bool onStopButton,
                                       platform::CMacroRecorder::Clock::time_point now)
{
    if (!m_recording)
        return;
    // The pointer's position on the stop button is passed on to the recorder with the button
    // event.
    if (m_recorder.OnButton(variant, button, down, onStopButton, now, m_actions))
        ShowRows();
    if (m_actions.TakeScrollRequest() && GetManager() != nullptr)
        GetManager()->SetTimer(this, kScrollTimer, kScrollDelayMs);
}

bool CMacroControlUI::IsOnStopButton(ui::UIPoint clientPoint)
{
    ui::CControlUI* stop = FindNamed(this, macroname::kStopButton);
    if (stop == nullptr || !stop->IsVisible())
        return false;
    const ui::UIRect& rect = stop->GetPos();
    // Right and bottom edges are excluded: with left 10 and right 20, x = 20 is not on the button.
    // A missing or hidden stop button gives false.
    return clientPoint.x >= rect.left && clientPoint.x < rect.right && clientPoint.y >= rect.top &&
           clientPoint.y < rect.bottom;
}

void CMacroControlUI::SetInputNote(const std::wstring& text)
{
    if (ui::CControlUI* note = FindNamed(this, macroname::kInputNote)) {
        note->SetText(text);
        // An empty text hides the note; any other text shows it.
        note->SetVisible(!text.empty());
    }
}

void CMacroControlUI::DoEvent(ui::TEventUI& event)
{
    if (event.Type == ui::UIEventType::Timer && event.wParam == kScrollTimer) {
        // The timer is killed first, so each scroll request brings the selection into view only
        // once.
        if (GetManager() != nullptr)
            GetManager()->KillTimer(this, kScrollTimer);
        // Only when the action list is bound and has a selected row.
        if (m_actionList != nullptr && m_actionList->GetCurSel() >= 0)
            m_actionList->EnsureVisible(m_actionList->GetCurSel());
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

}  // namespace dw

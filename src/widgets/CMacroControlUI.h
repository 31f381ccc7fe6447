#pragma once

// The macro editor ("MacroControl", found in a device page as "MacroControlItem"): the list of
// the family's macros, the selected macro's name and its action list, one row per event with its
// delay field. The macro files are the macro list's (CMacroList); the rows are a
// CMacroActionList that this control shows; recording goes through a CMacroRecorder whose key
// translation and event names the owner hands in, so the control knows nothing of a particular
// device and serves the keyboard and the mouse page alike.
//
// Every operation works on the model first and then shows it: the rows, the selection and the
// enabled state of the controls. UI thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "macros/CMacroActionList.h"
#include "macros/CMacroList.h"
#include "platform/input/CMacroRecorder.h"
#include "ui/core/CHorizontalLayoutUI.h"

namespace dw::ui {
class CEditUI;
class CListUI;
class COptionUI;
}  // namespace dw::ui

namespace dw {

namespace macroname {
inline constexpr const wchar_t* kControl = L"MacroControlItem";
inline constexpr const wchar_t* kNameList = L"macro_name_list";
inline constexpr const wchar_t* kNameEdit = L"macro_edit_macroname";
inline constexpr const wchar_t* kActionList = L"macro_action_list";
inline constexpr const wchar_t* kActionLayout = L"macro_action_layout";
inline constexpr const wchar_t* kMouseMoveLayout = L"mouse_move_layout";
inline constexpr const wchar_t* kExportButton = L"macro_btn_export";
inline constexpr const wchar_t* kDeleteButton = L"macro_btn_name_sub";
inline constexpr const wchar_t* kRenameButton = L"macro_btn_name_edit";
inline constexpr const wchar_t* kNameTab = L"macro_name_tab";
inline constexpr const wchar_t* kActionTab = L"macro_tab_macroaction_edit";
inline constexpr const wchar_t* kDelayTab = L"macro_tab_macrodelay_edit";
inline constexpr const wchar_t* kStartButton = L"macro_btn_starredio";
inline constexpr const wchar_t* kStopButton = L"macro_btn_stopredio";
inline constexpr const wchar_t* kTimeCheck = L"macro_check_time";
inline constexpr const wchar_t* kFixedTimeEdit = L"macro_fixed_time_edit";
inline constexpr const wchar_t* kMoveLeftEdit = L"mouse_x_left_edit";
inline constexpr const wchar_t* kMoveRightEdit = L"mouse_x_right_edit";
inline constexpr const wchar_t* kMoveUpEdit = L"mouse_y_up_edit";
inline constexpr const wchar_t* kMoveDownEdit = L"mouse_y_down_edit";
inline constexpr const wchar_t* kInputNote = L"macro_input_note";
// Parts of an action row.
inline constexpr const wchar_t* kActionRow = L"macro_action";
inline constexpr const wchar_t* kDelayEdit = L"macro_delay";
}  // namespace macroname

// Results of RenameMacro besides a new name.
inline constexpr std::wstring_view kRenameBlank = L"IsEmpty";

class CMacroControlUI : public ui::CHorizontalLayoutUI {
public:
    static constexpr const wchar_t* kClassName = L"MacroControl";
    static constexpr int kItemHeight = 30;
    static constexpr unsigned kScrollTimer = 4101;
    static constexpr unsigned kScrollDelayMs = 50;

    // The language key that names an event ("Type", down, "Button"); empty for none.
    using EventNames = std::function<std::wstring_view(int, bool, uint8_t)>;
    // The language text of a key.
    using Texts = std::function<std::wstring(std::wstring_view)>;

    CMacroControlUI();

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void DoEvent(ui::TEventUI& event) override;

    // Finds the children by name. Missing ones are listed (and left alone).
    void BindChildren();
    const std::vector<std::wstring>& GetMissingChildren() const { return m_missing; }

    void SetEventNames(EventNames names) { m_eventNames = std::move(names); }
    void SetTexts(Texts texts) { m_texts = std::move(texts); }
    void SetKeyTranslator(platform::CMacroRecorder::KeyTranslator translate);

    // ---- the macro list ---------------------------------------------------------------------
    void SetMacroFolder(const std::wstring& folder);
    void LoadMacroList();
    const std::vector<std::wstring>& GetMacroNames() const { return m_names; }
    int GetSelectedMacro() const;
    std::wstring AddMacro();
    std::wstring AddMacroNamed(std::wstring_view base);
    int DeleteMacro();
    std::pair<std::wstring, int> RenameMacro();
    void LoadMacro();
    void SaveMacro();
    std::wstring ImportMacro(const std::wstring& path);
    bool ExportMacro(const std::wstring& path);

    // ---- the action list --------------------------------------------------------------------
    void MoveActionToTop();
    void MoveActionToBottom();
    void MoveActionUp();
    void MoveActionDown();
    void DeleteAction();
    void DeleteAllActions();
    void InsertMouseAction(MouseActionKind kind, MouseActionStep step);
    const CMacroActionList& Actions() const { return m_actions; }

    // ---- recording ----------------------------------------------------------------------------
    void StartRecording(platform::RecordTimeMode mode);
    void StopRecording();
    bool IsRecording() const { return m_recording; }
    bool IsTimeChecked() const;
    void ReadFixedDelay();
    uint32_t FixedDelay() const { return m_fixedDelay; }
    void OnRecordedKey(platform::RecordVariant variant, platform::PcScanCode key, bool down,
                       platform::CMacroRecorder::Clock::time_point now);
    // `onStopButton`: the pointer is on the stop button (the caller knows the pointer).
    void OnRecordedButton(platform::RecordVariant variant, platform::RecordedButton button,
                          bool down, bool onStopButton,
                          platform::CMacroRecorder::Clock::time_point now);
    // One line telling where recorded input comes from ("" hides it).
    void SetInputNote(const std::wstring& text);
    // The line that says recording takes only the input that reaches the program's window.
    void ShowWindowInputNote(bool shown)
    {
        SetInputNote(shown ? Text(kWindowInputNoteKey) : std::wstring());
    }
    static constexpr std::wstring_view kWindowInputNoteKey = L"macro_window_input_text";
    // The line that says another program holds the keyboard, so only the window's input counts.
    void ShowKeyboardHeldNote() { SetInputNote(Text(kKeyboardHeldNoteKey)); }
    static constexpr std::wstring_view kKeyboardHeldNoteKey = L"macro_keyboard_held_text";
    // Whether a point of the window's client area lies on the shown stop button.
    bool IsOnStopButton(ui::UIPoint clientPoint);

private:
    template <class T>
    T* Child(const wchar_t* name, const wchar_t* interfaceName);
    // Takes the selection and the delay fields from the controls into the model.
    void PullRows();
    // Shows the model's rows and selection.
    void ShowRows();
    ui::CControlUI* MakeRow(size_t index) const;
    void FillRow(ui::CControlUI* row, size_t index) const;
    void SetMacroShownState(bool shown);
    void SetRecordingUi(bool recording);
    std::wstring MacroIdAt(int index) const;
    std::wstring Text(std::wstring_view key) const;
    void ScrollTo(const std::optional<MacroListScroll>& scroll);

    std::optional<CMacroList> m_list;
    std::vector<std::wstring> m_names;
    CMacroActionList m_actions;
    platform::CMacroRecorder m_recorder{nullptr};
    uint32_t m_fixedDelay = platform::kDefaultFixedDelay;
    bool m_recording = false;
    EventNames m_eventNames;
    Texts m_texts;
    std::vector<std::wstring> m_missing;

    ui::CListUI* m_nameList = nullptr;
    ui::CEditUI* m_nameEdit = nullptr;
    ui::CListUI* m_actionList = nullptr;
    ui::COptionUI* m_timeCheck = nullptr;
    ui::CEditUI* m_fixedTimeEdit = nullptr;
};

}  // namespace dw

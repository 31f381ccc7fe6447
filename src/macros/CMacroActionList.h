#pragma once

// The rows of the macro editor's action list, as a model the editor control shows: one row per
// event of the selected macro, each holding the event's stored text (the styled JSON of the
// event, the row's item data) and the text of its delay field, plus the selected row. Every
// editing operation of the editor and of the recorder runs here, so the rules can be checked
// without a window; the control only mirrors the rows.
//
// The delay field, not the item data, is the delay a save writes; moving a row rebuilds it from
// its item data, as the control does, so a delay typed but not yet saved goes back to the saved
// one (the editor saves after every edit, so the two agree).

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/CMacroRecorder.h"

namespace dw {

struct MacroActionRow {
    std::string eventText;  // the event as styled JSON; empty for a row without one
    std::string delayText;  // what the delay field shows
    friend bool operator==(const MacroActionRow&, const MacroActionRow&) = default;
};

// Where the list scrolls after a move.
struct MacroListScroll {
    enum class Kind { Top, Bottom, ShowRow } kind = Kind::Top;
    size_t row = 0;  // ShowRow: the row to bring into view
    friend bool operator==(const MacroListScroll&, const MacroListScroll&) = default;
};

// The mouse actions of the editor's buttons and menu.
enum class MouseActionKind {
    Left,
    Right,
    Middle,
    Forward,
    Back,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
};
enum class MouseActionStep { Down, Up, Click };

class CMacroActionList : public platform::IRecordingTarget {
public:
    // Replaces every row by the events of `events` (an array; anything else gives no rows).
    // Nothing is selected afterwards.
    void Load(const Json::Value& events);
    void Clear();

    const std::vector<MacroActionRow>& Rows() const { return m_rows; }
    // The stored event of row `row`; null when its text does not parse.
    Json::Value EventOf(size_t row) const;

    // The delay field of `row` was edited (digits only, at most 6, as the field allows).
    void SetDelayText(size_t row, const std::string& text);

    // Moves the selected row; nothing when no row is selected or it is already at that end
    // (the caller saves either way). The scroll the list makes afterwards.
    std::optional<MacroListScroll> MoveToTop();
    std::optional<MacroListScroll> MoveToBottom();
    std::optional<MacroListScroll> MoveUp();
    std::optional<MacroListScroll> MoveDown();

    // Removes the selected row; nothing is selected afterwards.
    void DeleteAction();
    void DeleteAllActions();

    // Inserts a button press, release or both (click), or a movement (`distanceText` is the
    // distance field's text, taken modulo 256), after the selected row (after row 0 when none
    // is selected; at 0 in an empty list), with `fixedDelay`.
    void InsertMouseAction(MouseActionKind kind, MouseActionStep step, uint32_t fixedDelay,
                           const std::string& distanceText = {});

    // The "Events" a save writes: each row's event with "Delay" taken from its delay field (an
    // empty field becomes "0"). The rows take the saved text back. A row whose event does not
    // parse is left out (null at its position); the first row without an event ends the list.
    Json::Value EventsToSave();

    // Whether a recorded row asked to be scrolled into view since the last call.
    bool TakeScrollRequest();

    // platform::IRecordingTarget
    size_t RowCount() const override { return m_rows.size(); }
    std::optional<size_t> SelectedRow() const override { return m_selected; }
    void InsertRow(size_t at, const platform::RecordedRow& row) override;
    void SetRowDelay(size_t row, uint32_t delay) override;
    void ReplaceRowInput(size_t row, const platform::RecordedInput& input) override;
    void SelectRow(size_t row) override;
    void ScheduleScrollToSelected() override { m_scrollRequested = true; }
    void ClearSelection() { m_selected.reset(); }

private:
    MacroActionRow RowFromEvent(const Json::Value& event) const;
    void InsertEventRow(size_t at, const Json::Value& event);
    std::optional<size_t> MoveSelectedTo(size_t to);

    std::vector<MacroActionRow> m_rows;
    std::optional<size_t> m_selected;
    bool m_scrollRequested = false;
};

}  // namespace dw

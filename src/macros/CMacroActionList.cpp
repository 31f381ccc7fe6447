/*
 * Keeps the macro editor's action rows as pairs of styled event JSON text and delay text, plus an
 * optional selected row. Rows come from a JSON events array, from recorded input or from the
 * mouse-action table, and are edited by index or through the selection. The move methods return a
 * scroll request for the view. EventsToSave parses each row's text back into an event, writes the
 * row's delay into it and rewrites the row text to match. Most index-taking methods ignore an
 * out-of-range row.
 */
#include "macros/CMacroActionList.h"

#include <algorithm>

#include "macros/MacroEvent.h"
#include "profiles/JsonAccess.h"
#include "profiles/JsonDocument.h"

namespace dw {

namespace {

// Maps each mouse action kind to its event type and button; moveDown gives the one direction a
// movement row is written with.
struct MouseActionRow {
    MouseActionKind kind;
    int type;
    uint8_t button;  // buttons: the button bit; movements: 0 (the distance is typed)
    bool moveDown;   // movements: their fixed "Action"
};
constexpr MouseActionRow kMouseActions[] = {
    {MouseActionKind::Left, macroevent::kMouseButton, macroevent::kLeftButton, false},
    {MouseActionKind::Right, macroevent::kMouseButton, macroevent::kRightButton, false},
    {MouseActionKind::Middle, macroevent::kMouseButton, macroevent::kMiddleButton, false},
    {MouseActionKind::Forward, macroevent::kMouseButton, macroevent::kForwardButton, false},
    {MouseActionKind::Back, macroevent::kMouseButton, macroevent::kBackButton, false},
    {MouseActionKind::MoveLeft, macroevent::kMoveHorizontal, 0, true},
    {MouseActionKind::MoveRight, macroevent::kMoveHorizontal, 0, false},
    {MouseActionKind::MoveUp, macroevent::kMoveVertical, 0, true},
    {MouseActionKind::MoveDown, macroevent::kMoveVertical, 0, false},
};

// Rows a move keeps in view below the moved row, as the editor scrolls.
constexpr size_t kRowsShownAfterMoveUp = 5;
constexpr size_t kRowsShownAfterMoveDown = 7;

bool IsMovement(int type)
{
    return type == macroevent::kMoveHorizontal || type == macroevent::kMoveVertical;
}

}  // namespace

MacroActionRow CMacroActionList::RowFromEvent(const Json::Value& event) const
{
    // The delay column shows DelayOf the event, so a row's two texts start out in agreement.
    return {StyledJsonText(event), std::to_string(DelayOf(event))};
}

void CMacroActionList::Load(const Json::Value& events)
{
    Clear();
    // A value that is not an array leaves the list empty.
    if (!events.isArray())
        return;
    for (const Json::Value& event : events)
        m_rows.push_back(RowFromEvent(event));
}

void CMacroActionList::Clear()
{
    m_rows.clear();
    m_selected.reset();
}

Json::Value CMacroActionList::EventOf(size_t row) const
{
    // An out-of-range row, or text that does not parse to an object, gives a null value, which
    // callers test with isObject.
    if (row >= m_rows.size())
        return {};
    const Json::Value event = ParseJsonText(m_rows[row].eventText);
    return event.isObject() ? event : Json::Value();
}

void CMacroActionList::SetDelayText(size_t row, const std::string& text)
{
    if (row >= m_rows.size())
        return;
    // The field takes 0..65535; a larger number typed into it stands at the top of the range.
    const int64_t typed = StoredDelayOf(Json::Value(text));
    // Empty text stays empty and is read as 0 when saved. Otherwise the parsed number is clamped,
    // and a negative result becomes 0.
    m_rows[row].delayText =
        text.empty()
            ? text
            : std::to_string(std::min<int64_t>(std::max<int64_t>(typed, 0), macroevent::kMaxDelay));
}

// Requires a selection, and to must be a valid index once the row is removed. Because the row is
// erased first, to counts in the shortened list, so to = size - 1 puts the row last. Any delay
// typed but not yet saved is replaced by the event's own delay.
std::optional<size_t> CMacroActionList::MoveSelectedTo(size_t to)
{
    const size_t from = *m_selected;
    // The row is rebuilt from its item data, as the list rebuilds a moved row.
    MacroActionRow row = m_rows[from];
    row.delayText = std::to_string(DelayOf(EventOf(from)));
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(from));
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(to), row);
    m_selected = to;
    return from;
}

std::optional<MacroListScroll> CMacroActionList::MoveToTop()
{
    if (!m_selected || *m_selected == 0)
        return std::nullopt;
    MoveSelectedTo(0);
    return MacroListScroll{MacroListScroll::Kind::Top, 0};
}

std::optional<MacroListScroll> CMacroActionList::MoveToBottom()
{
    if (!m_selected || *m_selected + 1 >= m_rows.size())
        return std::nullopt;
    MoveSelectedTo(m_rows.size() - 1);
    return MacroListScroll{MacroListScroll::Kind::Bottom, 0};
}

std::optional<MacroListScroll> CMacroActionList::MoveUp()
{
    if (!m_selected || *m_selected == 0)
        return std::nullopt;
    const size_t from = *m_selected;
    MoveSelectedTo(from - 1);
    // The view is asked to show the row five below the old place, or to scroll to the bottom when
    // that is past the end. With 20 rows, moving row 10 up shows row 15, while moving row 16 up
    // scrolls to the bottom.
    if (from + kRowsShownAfterMoveUp >= m_rows.size())
        return MacroListScroll{MacroListScroll::Kind::Bottom, 0};
    return MacroListScroll{MacroListScroll::Kind::ShowRow, from + kRowsShownAfterMoveUp};
}

std::optional<MacroListScroll> CMacroActionList::MoveDown()
{
    if (!m_selected || *m_selected + 1 >= m_rows.size())
        return std::nullopt;
    const size_t from = *m_selected;
    MoveSelectedTo(from + 1);
    // Same rule as MoveUp, but seven rows below the old place.
    if (from + kRowsShownAfterMoveDown >= m_rows.size())
        return MacroListScroll{MacroListScroll::Kind::Bottom, 0};
    return MacroListScroll{MacroListScroll::Kind::ShowRow, from + kRowsShownAfterMoveDown};
}

void CMacroActionList::DeleteAction()
{
    if (!m_selected)
        return;
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*m_selected));
    // The selection is cleared so it cannot point at a shifted or missing row.
    m_selected.reset();
}

void CMacroActionList::DeleteAllActions()
{
    Clear();
}

void CMacroActionList::InsertEventRow(size_t at, const Json::Value& event)
{
    // at must not exceed the row count; the selection is left as it is.
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), RowFromEvent(event));
}

void CMacroActionList::InsertMouseAction(MouseActionKind kind, MouseActionStep step,
                                         uint32_t fixedDelay, const std::string& distanceText)
{
    // kind must be one of the table's kinds, because the lookup result is not checked.
    const auto* action = std::find_if(std::begin(kMouseActions), std::end(kMouseActions),
                                      [kind](const MouseActionRow& r) { return r.kind == kind; });
    MacroEvent event;
    event.type = action->type;
    event.delay = std::min(fixedDelay, macroevent::kMaxDelay);
    const bool movement = IsMovement(action->type);
    // Movements carry their typed distance in the button field.
    event.button = movement ? MovementDistance(distanceText) : action->button;

    // A movement writes one row with its fixed direction, a click writes a press and then a
    // release, and Down or Up writes one row.
    std::vector<bool> directions;
    if (movement)
        directions = {action->moveDown};
    else if (step == MouseActionStep::Click)
        directions = {true, false};
    else
        directions = {step == MouseActionStep::Down};

    for (const bool down : directions) {
        event.down = down;
        // After the selected row, or after row 0 when none is selected; the first row of an
        // empty list. The new row becomes the selection (none in a list that was empty), so a
        // click's release follows its press.
        const size_t selected = m_selected.value_or(0);
        const bool wasEmpty = m_rows.empty();
        m_selected.reset();
        // With row 3 of 5 selected, a click puts its press at 4 and its release at 5, leaving 5
        // selected. In an empty list the press goes to 0 with no selection, and the release then
        // goes after row 0.
        InsertEventRow(wasEmpty ? 0 : selected + 1, MacroEventToJson(event));
        if (selected + 1 < m_rows.size())
            m_selected = selected + 1;
    }
}

// Changes the rows too: empty delay text becomes "0", and each parsed row's text is rewritten with
// its saved delay. Assigning by index grows the array, so each event keeps its row's position.
Json::Value CMacroActionList::EventsToSave()
{
    Json::Value events(Json::arrayValue);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        MacroActionRow& row = m_rows[i];
        if (row.delayText.empty())
            row.delayText = "0";
        // A row with no event text ends the save, and it and all later rows are left out.
        if (row.eventText.empty())
            break;
        Json::Value event = ParseJsonText(row.eventText);
        if (!event.isObject()) {
            // Left out; its place in "Events" stays null.
            events[static_cast<Json::ArrayIndex>(i)] = Json::Value();
            continue;
        }
        // The delay is stored as a string and is not clamped here, unlike in SetDelayText.
        event[macroevent::kDelay] = std::to_string(StoredDelayOf(Json::Value(row.delayText)));
        events[static_cast<Json::ArrayIndex>(i)] = event;
        row.eventText = StyledJsonText(event);
    }
    return events;
}

bool CMacroActionList::TakeScrollRequest()
{
    // Returns the flag and clears it, so each request is seen once.
    const bool requested = m_scrollRequested;
    m_scrollRequested = false;
    return requested;
}

void CMacroActionList::InsertRow(size_t at, const platform::RecordedRow& row)
{
    Json::Value event = MacroEventToJson({row.down, row.input.button, row.input.type, row.delay});
    // With integerDelay set, the delay is overwritten with the integer 0.
    if (row.integerDelay)
        event[macroevent::kDelay] = 0;
    // The position is clamped, so a row past the end is appended.
    InsertEventRow(std::min(at, m_rows.size()), event);
}

void CMacroActionList::SetRowDelay(size_t row, uint32_t delay)
{
    if (row >= m_rows.size())
        return;
    Json::Value event = EventOf(row);
    // The event's delay is rewritten only when its text parses as an object; the delay column is
    // updated either way.
    if (event.isObject()) {
        event[macroevent::kDelay] = std::to_string(delay);
        m_rows[row].eventText = StyledJsonText(event);
    }
    m_rows[row].delayText = std::to_string(delay);
}

void CMacroActionList::ReplaceRowInput(size_t row, const platform::RecordedInput& input)
{
    if (row >= m_rows.size())
        return;
    Json::Value event = EventOf(row);
    if (!event.isObject())
        return;
    // Keeps the row's delay and direction and replaces only button and type; a row whose text does
    // not parse is left unchanged.
    event[macroevent::kButton] = input.button;
    event[macroevent::kType] = input.type;
    m_rows[row].eventText = StyledJsonText(event);
}

void CMacroActionList::SelectRow(size_t row)
{
    // An out-of-range row clears the selection instead of keeping the old one.
    if (row < m_rows.size())
        m_selected = row;
    else
        m_selected.reset();
}

}  // namespace dw

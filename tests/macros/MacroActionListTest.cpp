/*
 * Checks CMacroActionList, which loads a JSON array of macro events into rows that each hold an
 * event and a delay text field. The rows can be moved, inserted and deleted, and then written back
 * out. A delay outside 16 bits, such as 70000 or -3, shows as 65535, and delays are saved as text.
 * A row's event takes its field's text only on save, so the field and the event can differ until
 * then. Each move returns the scroll the view should make, or nothing when the selection stays
 * put.
 */
#include "macros/CMacroActionList.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macros/MacroEvent.h"
#include "profiles/JsonDocument.h"

namespace dw {
namespace {

// The delay is a Json::Value so a case can give it as a string or as an integer; both forms load.
Json::Value Event(const char* action, int button, int type, Json::Value delay)
{
    Json::Value event(Json::objectValue);
    event["Action"] = action;
    event["Button"] = button;
    event["Type"] = type;
    event["Delay"] = std::move(delay);
    return event;
}

Json::Value Events(std::initializer_list<Json::Value> events)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& event : events)
        array.append(event);
    return array;
}

// The buttons of the rows as "B1,B2,...", to see the order at a glance.
std::string Order(const CMacroActionList& list)
{
    std::string order;
    // The order is read from the stored events through EventOf, not from the delay fields.
    for (size_t i = 0; i < list.Rows().size(); ++i)
        order += (i ? "," : "") + std::to_string(list.EventOf(i)["Button"].asInt());
    return order;
}

TEST(MacroActionList, DelayFieldsShowTheStoredDelayWithin16Bits)
{
    CMacroActionList list;
    // Both 70000 and -3 show as 65535, and the string and integer delays load alike.
    list.Load(Events({Event("down", 20, 4, "70000"), Event("up", 4, 10, 0), Event("up", 4, 10, -3),
                      Event("down", 4, 10, "12")}));
    ASSERT_EQ(list.Rows().size(), 4u);
    EXPECT_EQ(list.Rows()[0].delayText, "65535");
    EXPECT_EQ(list.Rows()[1].delayText, "0");
    EXPECT_EQ(list.Rows()[2].delayText, "65535");
    EXPECT_EQ(list.Rows()[3].delayText, "12");
    // Loading leaves no row selected.
    EXPECT_FALSE(list.SelectedRow());
}

TEST(MacroActionList, SavingWritesEveryDelayAsTextFromItsField)
{
    CMacroActionList list;
    list.Load(Events({Event("down", 4, 10, 0), Event("up", 4, 10, "30")}));
    // An emptied field saves as 0, and the save writes that value back into both the event and the
    // field.
    list.SetDelayText(1, "");
    const Json::Value saved = list.EventsToSave();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved[0]["Delay"].isString());
    EXPECT_EQ(saved[0]["Delay"].asString(), "0") << "the integer 0 of a fresh recording";
    EXPECT_EQ(saved[1]["Delay"].asString(), "0") << "an emptied field saves as 0";
    EXPECT_EQ(list.Rows()[1].delayText, "0");
    EXPECT_EQ(list.EventOf(1)["Delay"].asString(), "0") << "the row keeps what was saved";

    // 99999 saves as 65535, the same limit that applies on load.
    list.SetDelayText(0, "99999");
    EXPECT_EQ(list.EventsToSave()[0]["Delay"].asString(), "65535");
}

TEST(MacroActionList, RowsThatDoNotParseAreLeftOutOfTheSave)
{
    CMacroActionList list;
    // A non-object entry keeps its place: the save has length 3 with null at index 1.
    list.Load(Events({Event("down", 4, 10, "1"), Json::Value("junk"), Event("up", 4, 10, "2")}));
    const Json::Value saved = list.EventsToSave();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_TRUE(saved[1].isNull());
    EXPECT_EQ(saved[2]["Delay"].asString(), "2");
}

TEST(MacroActionList, MovesAndTheirScrolling)
{
    struct Case {
        const char* what;
        std::optional<size_t> selected;
        // The move under test is given as a member-function pointer, so each case can name any of
        // the four moves.
        std::optional<MacroListScroll> (CMacroActionList::*move)();
        std::string order;
        std::optional<size_t> selectedAfter;
        std::optional<MacroListScroll> scroll;
    };
    using Kind = MacroListScroll::Kind;
    // In a 10-row list, a move ending on row 2 asks to show row 8 and one ending on row 4 asks for
    // the bottom. A move at an edge, from the top to the top, or with no selection returns no
    // scroll.
    const Case cases[] = {
        {"up at the top", 0, &CMacroActionList::MoveUp, "0,1,2,3,4,5,6,7,8,9", 0, std::nullopt},
        {"down at the bottom", 9, &CMacroActionList::MoveDown, "0,1,2,3,4,5,6,7,8,9", 9,
         std::nullopt},
        {"up without a selection", std::nullopt, &CMacroActionList::MoveUp, "0,1,2,3,4,5,6,7,8,9",
         std::nullopt, std::nullopt},
        {"up", 3, &CMacroActionList::MoveUp, "0,1,3,2,4,5,6,7,8,9", 2,
         MacroListScroll{Kind::ShowRow, 8}},
        {"up near the end", 5, &CMacroActionList::MoveUp, "0,1,2,3,5,4,6,7,8,9", 4,
         MacroListScroll{Kind::Bottom, 0}},
        {"down", 1, &CMacroActionList::MoveDown, "0,2,1,3,4,5,6,7,8,9", 2,
         MacroListScroll{Kind::ShowRow, 8}},
        {"down near the end", 3, &CMacroActionList::MoveDown, "0,1,2,4,3,5,6,7,8,9", 4,
         MacroListScroll{Kind::Bottom, 0}},
        {"to the top", 6, &CMacroActionList::MoveToTop, "6,0,1,2,3,4,5,7,8,9", 0,
         MacroListScroll{Kind::Top, 0}},
        {"to the bottom", 2, &CMacroActionList::MoveToBottom, "0,1,3,4,5,6,7,8,9,2", 9,
         MacroListScroll{Kind::Bottom, 0}},
        {"to the top from the top", 0, &CMacroActionList::MoveToTop, "0,1,2,3,4,5,6,7,8,9", 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value events(Json::arrayValue);
        for (int i = 0; i < 10; ++i)
            events.append(Event("down", i, 10, std::to_string(i)));
        CMacroActionList list;
        list.Load(events);
        if (c.selected)
            list.SelectRow(*c.selected);
        EXPECT_EQ((list.*c.move)(), c.scroll);
        EXPECT_EQ(Order(list), c.order);
        EXPECT_EQ(list.SelectedRow(), c.selectedAfter);
    }
}

TEST(MacroActionList, AMovedRowShowsTheDelayLastSavedIntoIt)
{
    CMacroActionList list;
    list.Load(Events({Event("down", 0, 10, "5"), Event("down", 1, 10, "6")}));
    // The edit to 40 is never saved, so after the move the row shows the event's stored 6 again.
    list.SetDelayText(1, "40");
    list.SelectRow(1);
    list.MoveUp();
    EXPECT_EQ(list.Rows()[0].delayText, "6");
}

TEST(MacroActionList, InsertingMouseActions)
{
    struct Case {
        const char* what;
        std::vector<int> existing;  // buttons of the rows before
        std::optional<size_t> selected;
        MouseActionKind kind;
        MouseActionStep step;
        std::string distance;
        std::string order;
        std::optional<size_t> selectedAfter;
    };
    // New rows go after the selected row, or after the first row when nothing is selected. A click
    // adds a down row and then an up row. The mouse buttons are stored as 1 for left, 2 for right
    // and 16 for forward.
    const Case cases[] = {
        {"a left click into an empty list: down, then up",
         {},
         std::nullopt,
         MouseActionKind::Left,
         MouseActionStep::Click,
         "",
         "1,1",
         1},
        {"nothing selected: after the first row",
         {7, 8, 9},
         std::nullopt,
         MouseActionKind::Right,
         MouseActionStep::Down,
         "",
         "7,2,8,9",
         1},
        {"after the selected row",
         {7, 8, 9},
         1,
         MouseActionKind::Forward,
         MouseActionStep::Up,
         "",
         "7,8,16,9",
         2},
        {"a movement of 300 counts is 44",
         {},
         std::nullopt,
         MouseActionKind::MoveLeft,
         MouseActionStep::Down,
         "300",
         "44",
         std::nullopt},
        {"a distance that is no number is 0",
         {7},
         0,
         MouseActionKind::MoveDown,
         MouseActionStep::Down,
         "far",
         "7,0",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value events(Json::arrayValue);
        for (int button : c.existing)
            events.append(Event("down", button, 10, "1"));
        CMacroActionList list;
        list.Load(events);
        if (c.selected)
            list.SelectRow(*c.selected);
        list.InsertMouseAction(c.kind, c.step, 50, c.distance);
        EXPECT_EQ(Order(list), c.order);
        EXPECT_EQ(list.SelectedRow(), c.selectedAfter);
    }

    CMacroActionList list;
    // The delay of 50 becomes the stored delay text of both rows and the second row's field.
    list.InsertMouseAction(MouseActionKind::Middle, MouseActionStep::Click, 50);
    EXPECT_EQ(list.EventOf(0), Event("down", 4, 1, "50"));
    EXPECT_EQ(list.EventOf(1), Event("up", 4, 1, "50"));
    EXPECT_EQ(list.Rows()[1].delayText, "50");
    list.InsertMouseAction(MouseActionKind::MoveUp, MouseActionStep::Click, 0, "20");
    EXPECT_EQ(list.EventOf(2), Event("down", 20, 5, "0")) << "a movement is one event";
    // MoveRight is stored as an up event of type 4, the pairing the event-name table shows as a
    // move right.
    list.InsertMouseAction(MouseActionKind::MoveRight, MouseActionStep::Down, 0, "20");
    EXPECT_EQ(list.EventOf(3), Event("up", 20, 4, "0"));
}

TEST(MacroActionList, DeletingActions)
{
    CMacroActionList list;
    list.Load(Events({Event("down", 0, 10, "5"), Event("down", 1, 10, "6")}));
    // DeleteAction with no selection does nothing; after a deletion the selection is cleared.
    list.DeleteAction();
    EXPECT_EQ(list.Rows().size(), 2u) << "nothing selected";
    list.SelectRow(0);
    list.DeleteAction();
    EXPECT_EQ(Order(list), "1");
    EXPECT_FALSE(list.SelectedRow());
    list.DeleteAllActions();
    EXPECT_EQ(list.EventsToSave(), Json::Value(Json::arrayValue));
}

TEST(MacroActionList, RecordedRowsStoreTheirEvents)
{
    CMacroActionList list;
    // The input's first pair is the type and then the button, and the flag after it chooses a down
    // or an up event.
    list.InsertRow(0, {{10, 4}, true, 0, true});
    EXPECT_TRUE(list.EventOf(0)["Delay"].isInt()) << "integer 0 until the macro is saved";
    list.InsertRow(1, {{10, 4}, false, 0, false});
    // SetRowDelay writes the delay as text into both the event and the field.
    list.SetRowDelay(0, 120);
    EXPECT_EQ(list.EventOf(0), Event("down", 4, 10, "120"));
    EXPECT_EQ(list.Rows()[0].delayText, "120");
    // ReplaceRowInput replaces the type and button but keeps the row's up action, and its delay is
    // now stored as text.
    list.ReplaceRowInput(1, {1, 2});
    EXPECT_EQ(list.EventOf(1), Event("up", 2, 1, "0"));
}

}  // namespace
}  // namespace dw

// Lists and combos driven through the paint manager: selection by pointer and keys, the order
// of "itemselect", "itemclick" and "itemactivate", scrolling into view, header columns, and
// the combo's pop-up list.

#include <gtest/gtest.h>

#include "ui/core/controls/CComboBodyUI.h"
#include "ui/core/controls/CComboDropDown.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CListContainerElementUI.h"
#include "ui/core/controls/CListHeaderUI.h"
#include "ui/core/controls/CListLabelElementUI.h"
#include "ui/core/controls/CListUI.h"

#include "ControlTestWindow.h"

namespace dw::ui {
namespace {

using test::ControlHarness;

std::wstring ListLayout()
{
    std::wstring xml =
        L"<List name=\"macros\" height=\"130\" itemheight=\"20\" itemselectedbkcolor=\"#FF2F6FB0\">"
        L"<ListHeader name=\"head\" height=\"20\">"
        L"<ListHeaderItem name=\"col_name\" text=\"Name\" width=\"120\"/>"
        L"<ListHeaderItem name=\"col_delay\" text=\"Delay\" width=\"80\"/>"
        L"</ListHeader>";
    for (int i = 0; i < 12; ++i) {
        const std::wstring n = std::to_wstring(i);
        if (i == 3) {
            xml += L"<ListContainerElement name=\"row_3\" userdata=\"data-3\">"
                   L"<Label name=\"row_3_label\" text=\"three\"/><Edit name=\"row_3_delay\" "
                   L"text=\"50\"/>"
                   L"</ListContainerElement>";
        } else {
            xml += L"<ListLabelElement name=\"row_" + n + L"\" text=\"Item " + n + L"\"" +
                   (i == 5 ? L" enabled=\"false\"" : L"") + L"/>";
        }
    }
    xml += L"</List>";
    return xml;
}

// Clicking a row sends the list's itemselect first and then the row's own itemclick; the
// itemselect carries the new index in wParam and the previous one in lParam, which is -1 here
// because nothing was selected.
TEST(List, PressSelectsReleaseClicksDoubleClickActivates)
{
    ControlHarness h(ListLayout());
    auto* list = h.Find<CListUI>(L"macros");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 12);  // the header is not an item
    EXPECT_EQ(list->GetCurSel(), -1);

    // The harness's Click presses and releases on the same row, which is what turns the selection
    // into a click.
    auto* row1 = h.Find<CControlUI>(L"row_1");
    h.Click(row1);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_TRUE(list->IsFocused());  // keys go to the list from now on
    const auto notes = h.Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].type, notify::kItemSelect);
    EXPECT_EQ(notes[0].sender, L"macros");
    EXPECT_EQ(notes[0].wParam, 1u);
    EXPECT_EQ(notes[0].lParam, -1);
    EXPECT_EQ(notes[1].type, notify::kItemClick);
    EXPECT_EQ(notes[1].sender, L"row_1");

    // A press that is released elsewhere selects but does not click.
    h.Journal().clear();
    auto* row2 = h.Find<CControlUI>(L"row_2");
    h.Backend().MouseDown(h.Hwnd(), ControlHarness::Center(row2));
    // The release lands away from row_2, so the press still selects it but the item never sees a
    // matching release.
    h.Backend().MouseUp(h.Hwnd(), {395, 295});
    EXPECT_EQ(h.Types(), std::vector<std::wstring>{notify::kItemSelect});

    h.Journal().clear();
    // row_2 is already selected from the press above, so the double click only activates it and
    // sends no itemselect.
    h.Backend().DoubleClick(h.Hwnd(), ControlHarness::Center(row2));
    EXPECT_EQ(h.Count(notify::kItemActivate, L"row_2"), 1u);
    EXPECT_EQ(h.Count(notify::kItemSelect), 0u);  // already selected

    // The label inside a container row selects the row; the edit inside keeps its input.
    h.Journal().clear();
    // A click on a plain child of a container row selects that row, while the edit child takes
    // focus for itself.
    h.Click(h.Find<CControlUI>(L"row_3_label"));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetItemAt(3)->GetUserData(), L"data-3");
    h.Click(h.Find<CControlUI>(L"row_3_delay"));
    EXPECT_TRUE(h.Find<CControlUI>(L"row_3_delay")->IsFocused());

    // A disabled item ignores the pointer.
    h.Journal().clear();
    // row_5 is built with enabled="false" in ListLayout, so the selection stays on row 3 and
    // nothing is journaled.
    h.Click(h.Find<CControlUI>(L"row_5"));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_TRUE(h.Notes().empty());
}

// Starting on row_4, each key must select the expected index, keep that row between the header's
// bottom and the list's bottom, and journal an itemselect whose lParam is the index it left.
TEST(List, KeyboardNavigationSkipsDisabledItemsAndScrollsIntoView)
{
    ControlHarness h(ListLayout());
    auto* list = h.Find<CListUI>(L"macros");
    h.Click(h.Find<CControlUI>(L"row_4"));
    h.Journal().clear();

    struct Step {
        UINT key;
        int selected;
    };
    // 110 pixels under the header hold five 20-pixel rows: a page is five items.
    // A page down from 0 lands on 5, which is disabled: the nearest item inside the page wins.
    const Step steps[] = {{VK_DOWN, 6}, {VK_UP, 4},    {VK_END, 11}, {VK_HOME, 0}, {VK_NEXT, 4},
                          {VK_NEXT, 9}, {VK_PRIOR, 4}, {VK_UP, 3},   {VK_UP, 2}};
    // Matches the row_4 click above; the journal was cleared afterwards, so the first step
    // compares against 4.
    int previous = 4;
    for (const Step& s : steps) {
        h.Key(s.key);
        EXPECT_EQ(list->GetCurSel(), s.selected) << "key " << s.key;
        // Checks that the selected row was scrolled fully into view below the header.
        const UIRect item = list->GetItemAt(list->GetCurSel())->GetPos();
        EXPECT_GE(item.top, list->GetHeader()->GetPos().bottom) << "key " << s.key;
        EXPECT_LE(item.bottom, list->GetPos().bottom) << "key " << s.key;
        // Only a change of selection should journal an itemselect; every step in this table
        // changes it.
        if (s.selected != previous) {
            ASSERT_FALSE(h.Journal().empty());
            EXPECT_EQ(h.Journal().back().type, notify::kItemSelect);
            EXPECT_EQ(h.Journal().back().lParam, previous);
        }
        previous = s.selected;
    }
    h.Journal().clear();
    // Return activates the current item, row_2 after the last Up, and the row itself is the
    // sender.
    h.Key(VK_RETURN);
    EXPECT_EQ(h.Types(), std::vector<std::wstring>{notify::kItemActivate});
    EXPECT_EQ(h.Notes()[0].sender, L"row_2");
}

// Header column rectangles decide where container row children go, and removals keep the selection
// on the same row.
TEST(List, HeaderColumnsPlaceContainerChildrenAndRemovalKeepsSelection)
{
    ControlHarness h(ListLayout());
    auto* list = h.Find<CListUI>(L"macros");
    const UIRect name = h.Find<CControlUI>(L"col_name")->GetPos();
    const UIRect delay = h.Find<CControlUI>(L"col_delay")->GetPos();
    // The label under the first column starts where col_name starts; the edit fills col_delay from
    // left to right.
    EXPECT_EQ(h.Find<CControlUI>(L"row_3_label")->GetPos().left, name.left);
    EXPECT_EQ(h.Find<CControlUI>(L"row_3_delay")->GetPos().left, delay.left);
    EXPECT_EQ(h.Find<CControlUI>(L"row_3_delay")->GetPos().right, delay.right);

    // Selecting from code with the last argument false sends no notification.
    list->SelectItem(7, false, false);
    EXPECT_TRUE(h.Journal().empty());
    // Removing an item before the selection shifts it down: row_7 moves from index 7 to 6 and
    // stays selected.
    list->RemoveAt(2);
    EXPECT_EQ(list->GetCurSel(), 6);
    EXPECT_EQ(list->GetItemAt(6)->GetName(), L"row_7");
    // The moved row's own index and selected flag follow the removal, not just the list's current
    // selection.
    auto* item = static_cast<IListItemUI*>(list->GetItemAt(6)->GetInterface(L"ListItem"));
    EXPECT_EQ(item->GetIndex(), 6);
    EXPECT_TRUE(item->IsSelected());
    // Removing the selected row leaves no selection.
    list->RemoveAt(6);
    EXPECT_EQ(list->GetCurSel(), -1);
    // After the two removals ten items remain, so 40 is out of range and the call fails.
    EXPECT_FALSE(list->SelectItem(40));
    EXPECT_FALSE(list->SelectItem(4));  // row_5, disabled
}

// Four combo items, the second disabled, followed by a separate button.
std::wstring ComboLayout()
{
    return L"<Combo name=\"mode\" height=\"30\" itemheight=\"24\">"
           L"<ListLabelElement name=\"m0\" text=\"Static\"/>"
           L"<ListLabelElement name=\"m1\" text=\"Breathing\" enabled=\"false\"/>"
           L"<ListLabelElement name=\"m2\" text=\"Wave\"/>"
           L"<ListLabelElement name=\"m3\" text=\"Ripple\"/>"
           L"</Combo>"
           L"<Button name=\"other\" height=\"30\" text=\"Other\"/>";
}

// On the closed combo Down goes -1 to 0 and then skips m1 to 2; End jumps to 3; Down at the end
// does nothing; a wheel delta of +120 steps back to 2.
TEST(Combo, KeysAndWheelSelectOnTheClosedCombo)
{
    ControlHarness h(ComboLayout());
    auto* combo = h.Find<CComboUI>(L"mode");
    ASSERT_NE(combo, nullptr);
    // Keys reach the combo only while it has focus.
    combo->SetFocus();
    h.Journal().clear();

    h.Key(VK_DOWN);
    EXPECT_EQ(combo->GetCurSel(), 0);
    h.Key(VK_DOWN);  // the disabled item is skipped
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetText(), L"Wave");
    h.Key(VK_END);
    EXPECT_EQ(combo->GetCurSel(), 3);
    h.Key(VK_DOWN);  // nothing after the last
    h.Backend().Wheel(h.Hwnd(), ControlHarness::Center(combo), 120);
    EXPECT_EQ(combo->GetCurSel(), 2);

    // Four selection changes, 0, 2, 3 and 2, so four itemselects; the last one moved from 3 to 2.
    ASSERT_EQ(h.Count(notify::kItemSelect, L"mode"), 4u);
    const auto& last = h.Journal().back();
    EXPECT_EQ(last.wParam, 2u);
    EXPECT_EQ(last.lParam, 3);

    // Selecting from code notifies only when asked.
    h.Journal().clear();
    // Passing true as the last argument is what asks for the itemselect notification.
    combo->SelectItem(0, false, false);
    EXPECT_EQ(h.Count(notify::kItemSelect), 0u);
    combo->SelectItem(3, false, true);
    EXPECT_EQ(h.Count(notify::kItemSelect), 1u);
    EXPECT_FALSE(combo->SelectItem(1));  // disabled
    EXPECT_EQ(combo->GetCurSel(), 3);
}

// A click opens the pop-up and sends dropdown; clicking an item selects it, closes the pop-up and
// hands the items back.
TEST(Combo, ClickOpensTheListAndAClickOnAnItemSelectsAndCloses)
{
    ControlHarness h(ComboLayout());
    auto* combo = h.Find<CComboUI>(L"mode");
    h.Click(combo);
    ASSERT_TRUE(combo->IsDropDownOpen());
    EXPECT_EQ(h.Types(L"mode"), std::vector<std::wstring>{notify::kDropDown});

    CComboDropDown* dropDown = combo->GetDropDown();
    const HWND popup = dropDown->GetHWND();
    // Below the combo, as wide as it.
    const UIRect popupRect = dropDown->GetWindowRect();
    // The expected top adds 100 to the combo's bottom in the harness window's coordinates.
    EXPECT_EQ(popupRect.top, 100 + combo->GetPos().bottom);
    EXPECT_EQ(popupRect.GetWidth(), combo->GetWidth());
    // The items live in the pop-up while it is open.
    CControlUI* wave = h.Find<CControlUI>(L"m2");
    // While the pop-up is open its items belong to the pop-up's paint manager, so their positions
    // are in pop-up coordinates.
    EXPECT_EQ(wave->GetManager(), &dropDown->GetPaintManager());

    h.Journal().clear();
    // Center(wave) is taken in those pop-up coordinates, which is why the click goes to the pop-up
    // window.
    h.Backend().Click(popup, ControlHarness::Center(wave));
    h.Loop().RunUntilIdle();
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(h.Types(L"mode"), std::vector<std::wstring>{notify::kItemSelect});
    // After closing, the item is owned by the harness's manager again.
    EXPECT_EQ(wave->GetManager(), &h.Manager());

    // Keys in the open list move the selection; Escape closes it.
    h.Click(combo);
    ASSERT_TRUE(combo->IsDropDownOpen());
    h.Journal().clear();
    // Down inside the open list moves from 2 to 3; Escape closes it and keeps 3, so only one
    // itemselect is counted.
    h.Backend().KeyPress(combo->GetDropDown()->GetHWND(), VK_DOWN);
    EXPECT_EQ(combo->GetCurSel(), 3);
    h.Backend().KeyPress(combo->GetDropDown()->GetHWND(), VK_ESCAPE);
    h.Loop().RunUntilIdle();
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_EQ(combo->GetCurSel(), 3);
    EXPECT_EQ(h.Count(notify::kItemSelect, L"mode"), 1u);

    // A disabled combo does not open.
    combo->SetEnabled(false);
    h.Journal().clear();
    // A disabled combo neither opens nor sends anything.
    h.Click(combo);
    EXPECT_FALSE(combo->IsDropDownOpen());
    EXPECT_TRUE(h.Notes().empty());
}

// The harness is held by unique_ptr so the window can be destroyed in the middle of the test with
// the pop-up still open.
TEST(Combo, ClosingWithTheComboStillOpenReturnsItsItems)
{
    auto h = std::make_unique<ControlHarness>(ComboLayout());
    auto* combo = h->Find<CComboUI>(L"mode");
    h->Click(combo);
    ASSERT_TRUE(combo->IsDropDownOpen());
    combo->RemoveAt(0);  // closes the list first
    EXPECT_FALSE(combo->IsDropDownOpen());
    // One of the four items was removed.
    EXPECT_EQ(combo->GetCount(), 3);
    h->Click(combo);
    ASSERT_TRUE(combo->IsDropDownOpen());
    h.reset();  // the window goes with the list open: nothing may be left dangling
}

// Near the bottom of the work area the box ends at the combo's top; near the right edge it stays
// inside the work area's right side.
TEST(Combo, DropBoxOpensUpwardsWithoutRoomBelow)
{
    ControlHarness h(ComboLayout());
    auto* combo = h.Find<CComboUI>(L"mode");
    const UIRect work{0, 0, 1920, 1040};
    const UIRect low{100, 1000, 300, 1030};
    // 1030 plus any list height goes past the work area's bottom at 1040, so the box has to open
    // upwards.
    const UIRect rc = combo->ComputeDropBoxRect(low, work);
    EXPECT_EQ(rc.bottom, low.top);
    EXPECT_GT(rc.GetHeight(), 0);
    const UIRect high{1800, 100, 2000, 130};
    const UIRect right = combo->ComputeDropBoxRect(high, work);
    EXPECT_EQ(right.top, high.bottom);
    EXPECT_LE(right.right, work.right);
}

}  // namespace
}  // namespace dw::ui

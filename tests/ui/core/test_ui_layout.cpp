// Layout results of the four layouts and floating controls, built from real layout XML.

#include <gtest/gtest.h>

#include "UITestHarness.h"
#include "ui/core/CContainerUI.h"
#include "ui/core/CScrollBarUI.h"
#include "ui/core/CTabLayoutUI.h"

namespace dw::ui::test {
namespace {

// One table row: what labels a failure, xml is loaded as a whole window, and expected lists named
// controls with the rectangle GetPos must report after layout.
struct LayoutCase {
    const char* what;
    const wchar_t* xml;
    std::vector<std::pair<const wchar_t*, UIRect>> expected;
};

// Parameterised over kLayoutCases; it holds no state, and every case builds its own window.
class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Each case lays out in a fresh 400 by 300 window, so every worked number below starts from that
// client size.
TEST_P(LayoutTest, PlacesNamedControls)
{
    const LayoutCase& c = GetParam();
    UITestWindow window(400, 300);
    // A null root ends the case at once, since Find would have nothing to search; the builder's
    // last error says why loading failed.
    ASSERT_NE(window.Load(c.xml), nullptr) << window.builder.GetLastErrorMessage();
    // Loading can succeed while the builder still records errors; a case must produce none, so the
    // expected rectangles come from the attributes exactly as written.
    EXPECT_FALSE(window.builder.HasErrors()) << window.builder.GetLastErrorMessage();
    for (const auto& [name, rc] : c.expected) {
        CControlUI* control = window.Find(name);
        // The name is narrowed one character at a time, which keeps these ASCII names readable in
        // the failure message.
        ASSERT_NE(control, nullptr) << c.what << ": " << std::string(name, name + wcslen(name));
        EXPECT_EQ(control->GetPos(), rc)
            << c.what << ": control " << std::string(name, name + wcslen(name));
    }
}

// Worked numbers: with inset 10,20,10,20 the client is 10..390 by 20..280, so a spans 10+3 to
// 13+50 and 20+4 to 280-2, and b starts after a's right padding 7 and the child padding 5, at 75.
// In the min-width case the 100 left after a gives b and c 50 each; b is raised to 80 and c keeps
// the remaining 20. In the vertical case mid gets 300-30-60-2*10 = 190. With childalign center, b
// takes its min 50 past the bottom, to 330, and its 100 width is centred at 150..250.
const LayoutCase kLayoutCases[] = {
    {"horizontal: fixed widths first, the rest shared evenly",
     L"<Window><HorizontalLayout name='root'>"
     L"<Control name='a' width='100'/><Control name='b'/><Control name='c'/>"
     L"</HorizontalLayout></Window>",
     {{L"root", Rect(0, 0, 400, 300)},
      {L"a", Rect(0, 0, 100, 300)},
      {L"b", Rect(100, 0, 250, 300)},
      {L"c", Rect(250, 0, 400, 300)}}},
    {"horizontal: inset, child padding and child padding around each child",
     L"<Window><HorizontalLayout inset='10,20,10,20' childpadding='5'>"
     L"<Control name='a' width='50' padding='3,4,7,2'/><Control name='b'/>"
     L"</HorizontalLayout></Window>",
     {{L"a", Rect(13, 24, 63, 278)}, {L"b", Rect(75, 20, 390, 280)}}},
    {"horizontal: a stretching child below its min width takes the min, the rest is reshared",
     L"<Window><HorizontalLayout>"
     L"<Control name='a' width='300'/><Control name='b' minwidth='80'/><Control name='c'/>"
     L"</HorizontalLayout></Window>",
     {{L"a", Rect(0, 0, 300, 300)},
      {L"b", Rect(300, 0, 380, 300)},
      {L"c", Rect(380, 0, 400, 300)}}},
    {"horizontal: a stretching child above its max width takes the max",
     L"<Window><HorizontalLayout>"
     L"<Control name='a' maxwidth='50'/><Control name='b'/>"
     L"</HorizontalLayout></Window>",
     {{L"a", Rect(0, 0, 50, 300)}, {L"b", Rect(50, 0, 400, 300)}}},
    {"horizontal: fixed height aligned by childvalign",
     L"<Window><HorizontalLayout childvalign='vcenter'>"
     L"<Control name='a' width='40' height='100'/>"
     L"</HorizontalLayout></Window>",
     {{L"a", Rect(0, 100, 40, 200)}}},
    {"vertical: fixed heights, stretch and child padding",
     L"<Window><VerticalLayout childpadding='10'>"
     L"<Control name='top' height='30'/><Control name='mid'/><Control name='bottom' height='60'/>"
     L"</VerticalLayout></Window>",
     {{L"top", Rect(0, 0, 400, 30)},
      {L"mid", Rect(0, 40, 400, 230)},
      {L"bottom", Rect(0, 240, 400, 300)}}},
    {"vertical: min height and fixed width centred by childalign",
     L"<Window><VerticalLayout childalign='center'>"
     L"<Control name='a' height='280'/><Control name='b' minheight='50' width='100'/>"
     L"</VerticalLayout></Window>",
     {{L"a", Rect(0, 0, 400, 280)}, {L"b", Rect(150, 280, 250, 330)}}},
    {"float: pos inside the parent, out of the flow",
     L"<Window><VerticalLayout inset='5,5,5,5'>"
     L"<Control name='flow'/><Control name='f' float='true' pos='20,30,70,50'/>"
     L"</VerticalLayout></Window>",
     {{L"flow", Rect(5, 5, 395, 295)}, {L"f", Rect(20, 30, 70, 50)}}},
    {"relative float: edges follow fractions of the parent",
     L"<Window><VerticalLayout>"
     L"<Control name='f' float='0.5,0.5,0.5,0.5' pos='-20,-10,20,10'/>"
     L"</VerticalLayout></Window>",
     {{L"f", Rect(180, 140, 220, 160)}}},
    {"tab: every page gets the client area",
     L"<Window><TabLayout name='tab' inset='1,2,3,4'><Control name='p0'/><Control "
     L"name='p1'/></TabLayout></Window>",
     {{L"p0", Rect(1, 2, 397, 296)}}},
    {"tile: columns share the width, rows as high as the tallest fixed child",
     L"<Window><TileLayout columns='3' childpadding='5'>"
     L"<Control name='t0' height='40'/><Control name='t1'/><Control name='t2'/><Control name='t3' "
     L"height='20'/>"
     L"</TileLayout></Window>",
     {{L"t0", Rect(0, 0, 130, 40)},
      {L"t1", Rect(135, 0, 265, 40)},
      {L"t2", Rect(270, 0, 400, 40)},
      {L"t3", Rect(0, 45, 130, 65)}}},
    {"tile: item size decides the columns",
     L"<Window><TileLayout itemsize='120,50'>"
     L"<Control name='t0'/><Control name='t1'/><Control name='t2'/><Control name='t3'/>"
     L"</TileLayout></Window>",
     {{L"t0", Rect(0, 0, 120, 50)},
      {L"t2", Rect(240, 0, 360, 50)},
      {L"t3", Rect(0, 50, 120, 100)}}},
    {"label with autocalcwidth is as wide as its text plus padding",
     L"<Window><HorizontalLayout>"
     L"<Label name='l' text='abcd' autocalcwidth='true' textpadding='3,0,5,0'/><Control "
     L"name='rest'/>"
     L"</HorizontalLayout></Window>",
     {{L"l", Rect(0, 0, 36, 300)}, {L"rest", Rect(36, 0, 400, 300)}}},
};

// More worked numbers: the relative float anchors all four edges at half of 400 by 300, which is
// 200,150, then adds pos to reach 180,140,220,160. The three tile columns are (400-2*5)/3 = 130
// wide, and the second row starts at the tallest fixed height 40 plus the padding 5. With itemsize
// 120, three items fit across 400, so t3 wraps to y 50.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::ValuesIn(kLayoutCases));

// selectedid picks the page shown on load by index and hides the others.
TEST(LayoutBehaviour, TabShowsOnlyTheSelectedPageAndRaisesTabselect)
{
    UITestWindow window;
    window.Load(
        L"<Window><TabLayout name='tab' selectedid='1'>"
        L"<Control name='p0'/><Control name='p1'/><Control name='p2'/></TabLayout></Window>");
    // The typed tab pointer comes from GetInterface; the assert below stops the test if it is
    // null.
    auto* tab = static_cast<CTabLayoutUI*>(window.Find(L"tab")->GetInterface(L"TabLayout"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_FALSE(window.Find(L"p0")->IsVisible());
    EXPECT_TRUE(window.Find(L"p1")->IsVisible());

    // Cleared so that the count below sees only the selections made from here on.
    window.notifications.clear();
    EXPECT_TRUE(tab->SelectItem(2));
    // Selecting the page already shown still returns true but must not notify again, which the
    // count of one below checks.
    EXPECT_TRUE(tab->SelectItem(2));  // no change, no second notification
    // Index 3 is past the last of the three pages, so it is refused and p2 stays shown.
    EXPECT_FALSE(tab->SelectItem(3));
    EXPECT_EQ(window.Count(notify::kTabSelect, L"tab"), 1);
    EXPECT_TRUE(window.Find(L"p2")->IsVisible());
    EXPECT_FALSE(window.Find(L"p1")->IsVisible());

    // Removing the shown page shows the one that took its place.
    tab->Remove(window.Find(L"p2"));
    // p2 was the last page, so after its removal only indices 0 and 1 remain and the selection
    // lands on 1, p1, which is made visible.
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_TRUE(window.Find(L"p1")->IsVisible());
}

TEST(LayoutBehaviour, HiddenChildTakesNoSpaceAndShowingItRelaysOut)
{
    UITestWindow window;
    window.Load(L"<Window><HorizontalLayout><Control name='a' visible='false'/><Control "
                L"name='b'/></HorizontalLayout></Window>");
    // A hidden child is left out of the share, so b alone gets the full 400.
    EXPECT_EQ(window.Find(L"b")->GetPos(), Rect(0, 0, 400, 300));
    window.Find(L"a")->SetVisible(true);
    // SetVisible only marks the layout stale; the rectangles change once UpdateLayout runs.
    EXPECT_TRUE(window.manager.IsUpdateNeeded());
    window.manager.UpdateLayout();
    // With both children visible, the 400 of stretch width splits evenly, 200 each.
    EXPECT_EQ(window.Find(L"a")->GetPos(), Rect(0, 0, 200, 300));
    EXPECT_EQ(window.Find(L"b")->GetPos(), Rect(200, 0, 400, 300));
}

TEST(LayoutBehaviour, VerticalScrollBarAppearsForTallContentAndScrollsChildren)
{
    // Two 80-high children in a 100-high view give 160 of content, so the scroll range is 160-100
    // = 60.
    UITestWindow window(200, 100);
    window.Load(
        L"<Window><VerticalLayout name='list' vscrollbar='true' vscrollbarstyle='thickness=\"10\"'>"
        L"<Control name='a' height='80'/><Control name='b' "
        L"height='80'/></VerticalLayout></Window>");
    auto* list = static_cast<CContainerUI*>(window.Find(L"list")->GetInterface(L"Container"));
    ASSERT_NE(list->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(list->GetVerticalScrollBar()->IsOwnVisible());
    EXPECT_EQ(list->GetScrollRange().cy, 60);
    // The bar takes its width from the children.
    EXPECT_EQ(window.Find(L"a")->GetPos(), Rect(0, 0, 190, 80));

    const UIPoint over{50, 50};
    window.MoveTo(over);
    // The wheel delta goes in the high word of wParam; -120, one notch toward the user, is cast to
    // 16 bits first so that the shift carries no sign bits.
    window.Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16,
                MakeLParam(over.x, over.y));
    // Only a positive position is required after one notch; the exact step size is not pinned
    // here.
    EXPECT_GT(list->GetScrollPos().cy, 0);
    // EndDown scrolls to the end of the range, 60.
    list->EndDown();
    EXPECT_EQ(list->GetScrollPos().cy, 60);
    // b's layout top 80 minus the scroll of 60 gives 20, and its bottom 160-60 gives 100.
    EXPECT_EQ(window.Find(L"b")->GetPos(), Rect(0, 20, 190, 100));
    list->SetScrollPos({0, 1000});  // clamped
    EXPECT_EQ(list->GetScrollPos().cy, 60);
}

TEST(LayoutBehaviour, DpiScalesSizesPaddingAndFonts)
{
    UITestWindow window(600, 450);
    window.Load(L"<Window><Font id='1' name='Sans' size='14'/>"
                L"<HorizontalLayout inset='4,4,4,4'><Label name='a' width='100' padding='2,0,0,0' "
                L"font='1'/>"
                L"<Control name='b'/></HorizontalLayout></Window>");
    // At the default 96 DPI, a starts at inset 4 plus padding 2, which is 6, spans its 100 width
    // and reaches down to 450-4 = 446.
    EXPECT_EQ(window.Find(L"a")->GetPos(), Rect(6, 4, 106, 446));
    EXPECT_EQ(window.Find(L"a")->GetFontSpec().size, 14);

    window.manager.SetDPI(144);
    window.manager.UpdateLayout();
    // 144 DPI scales everything by 1.5: inset 6 and padding 3 put a at 9..159 ending at 450-6 =
    // 444, and the 14 font becomes 21.
    EXPECT_EQ(window.Find(L"a")->GetPos(), Rect(9, 6, 159, 444));
    EXPECT_EQ(window.Find(L"a")->GetFontSpec().size, 21);

    // The values 300 and 20 are refused and leave 144 in force.
    EXPECT_FALSE(window.manager.SetDPI(300));
    EXPECT_FALSE(window.manager.SetDPI(20));
    EXPECT_EQ(window.manager.GetDPI(), 144);

    // SetAllDPI also reaches this window's manager, returning it to 96.
    CPaintManagerUI::SetAllDPI(96);
    EXPECT_EQ(window.manager.GetDPI(), 96);
}

TEST(LayoutBehaviour, AOnePixelLineStaysALineBelow96Dpi)
{
    // A height of 0 means "the rest of the column": a divider that rounded to 0 at 90 DPI took
    // the whole column and covered what came after it.
    UITestWindow window(300, 200);
    window.Load(L"<Window><VerticalLayout><Control name='line' height='1'/>"
                L"<Control name='rest'/></VerticalLayout></Window>");
    window.manager.SetDPI(90);
    window.manager.UpdateLayout();
    // A height of 1 scaled by 90/96 is 0.9375, yet the line must still come out 1 pixel high.
    EXPECT_EQ(window.Find(L"line")->GetPos().GetHeight(), 1);
    // rest takes the other 200-1 = 199 of the column, so the line did not swallow it.
    EXPECT_EQ(window.Find(L"rest")->GetPos().GetHeight(), 199);
    // Returns the DPI to 96, as the test before does.
    CPaintManagerUI::SetAllDPI(96);
}

}  // namespace
}  // namespace dw::ui::test

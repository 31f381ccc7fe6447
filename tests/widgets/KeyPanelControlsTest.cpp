// The key button and the select panel: attributes, marks, double click, rubber-band selection
// and their registration with the control factory.

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "UITestHarness.h"
#include "ui/core/CControlFactory.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CHandImgButtonUI.h"
#include "widgets/CHandImgSelectButtonUI.h"
#include "widgets/CSelectPanelUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

TEST(KeyPanelControls, RegisteredUnderElementAndClassNames)
{
    // Registration runs before the lookups so that the factory can build all four names that
    // follow.
    RegisterKeyPanelControls();
    auto& factory = ui::CControlFactory::GetInstance();
    // The element name and the class name of each control must lead to the same class. Names
    // containing "Button" should give the key button, and the others the select panel.
    for (const wchar_t* name :
         {L"DeviceKeyButton", L"CDeviceKeyButtonUI", L"SelectPanel", L"CSelectPanelUI"}) {
        SCOPED_TRACE(testing::Message() << std::wstring(name));
        // The unique_ptr owns each created control, so every control is freed at the end of its
        // iteration.
        std::unique_ptr<ui::CControlUI> control(factory.CreateControl(name));
        ASSERT_NE(control, nullptr);
        // For example, "CSelectPanelUI" contains no "Button". It must therefore report the class
        // SelectPanel and answer for the VerticalLayout interface.
        const bool button = std::wstring(name).find(L"Button") != std::wstring::npos;
        EXPECT_EQ(control->GetClass(), button ? L"DeviceKeyButton" : L"SelectPanel");
        EXPECT_NE(control->GetInterface(button ? L"Button" : L"VerticalLayout"), nullptr);
    }
}

TEST(DeviceKeyButton, ReadsItsAttributes)
{
    CDeviceKeyButtonUI button;
    // The three image attributes are stored exactly as given, whether the value is an image
    // description with file='…' or a bare path.
    EXPECT_EQ(button.SetAttribute(L"lightimage", L"file='kb/light.png'"), ui::AttributeResult::Ok);
    EXPECT_EQ(button.SetAttribute(L"keysetimage", L"kb/set.png"), ui::AttributeResult::Ok);
    EXPECT_EQ(button.SetAttribute(L"keyunsetimage", L"kb/unset.png"), ui::AttributeResult::Ok);
    EXPECT_EQ(button.GetLightImage(), L"file='kb/light.png'");
    EXPECT_EQ(button.GetKeySetImage(), L"kb/set.png");
    EXPECT_EQ(button.GetKeyUnsetImage(), L"kb/unset.png");

    struct Case {
        const wchar_t* value;
        ui::AttributeResult result;
        ui::UIColor colour;
    };
    // The cases run in order on one button. "#" is optional, and six hex digits get an opaque FF
    // alpha. The malformed "#zz" returns Malformed and leaves the previous colour, 0xFF708090, in
    // place.
    const Case colours[] = {
        {L"#FF102030", ui::AttributeResult::Ok, 0xFF102030},
        {L"FF405060", ui::AttributeResult::Ok, 0xFF405060},  // "#" optional
        {L"708090", ui::AttributeResult::Ok, 0xFF708090},
        {L"#zz", ui::AttributeResult::Malformed, 0xFF708090},
    };
    for (const Case& c : colours) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.value));
        // The gmnametextcolor attribute sets the colour that GetTextColor reads back.
        EXPECT_EQ(button.SetAttribute(L"gmnametextcolor", c.value), c.result);
        EXPECT_EQ(button.GetTextColor(), c.colour);
    }
}

TEST(DeviceKeyButton, SwatchCarriesThePreviewAlpha)
{
    CDeviceKeyButtonUI button;
    button.SetPreviewColour(0x12, 0x34, 0x56);
    button.SetPreviewAlpha(0x80);
    // The preview colour reads back with an opaque FF alpha. The swatch puts the preview alpha in
    // place of it, so 0x12, 0x34, 0x56 at alpha 0x80 gives 0x80123456.
    EXPECT_EQ(button.GetPreviewColour(), 0xFF123456u);
    EXPECT_EQ(button.SwatchColour(), 0x80123456u);
}

// Half the font size per character: enough to tell a legend that fits from one that does not.
class HalfSizeMetrics : public ui::ITextMetrics {
public:
    ui::UISize MeasureText(const std::wstring& text, const ui::UIFontSpec& font, ui::UINT,
                           int) override
    {
        // Width is characters times font size over two, in integer arithmetic. For example, "Esc"
        // at size 12 gives 3 * 12 / 2 = 18.
        return {static_cast<int>(text.size()) * font.size / 2, font.size};
    }
    int LineHeight(const ui::UIFontSpec& font) override { return font.size; }
};

TEST(DeviceKeyButton, ALongLegendTakesASmallerFontButNotBelowThreeQuarters)
{
    struct Case {
        const wchar_t* text;
        int size;
        int width;
        int fitted;
    };
    // Traced with the half-size metrics. "Vol +" is 5 * 12 / 2 = 30 > 28, and at 11 it is 27 <=
    // 28, so 11. "Volume Down" stays above 40 even at 9, three quarters of 12 (11 * 9 / 2 = 49).
    // "Backspace" at 10 would go to 7.5, but 8 is the floor (9 * 8 / 2 = 36 > 30). Empty text
    // keeps its size.
    const Case cases[] = {
        {L"Esc", 12, 40, 12},         // fits as it is
        {L"Vol +", 12, 28, 11},       // one step down fits
        {L"Volume Down", 12, 40, 9},  // never fits: three quarters, then the ellipsis
        {L"Backspace", 10, 30, 8},    // never below 8
        {L"", 12, 0, 12},             // nothing to fit
    };
    HalfSizeMetrics metrics;
    for (const Case& c : cases) {
        ui::UIFontSpec font;
        font.size = c.size;
        EXPECT_EQ(FitLegendFont(metrics, c.text, font, c.width).size, c.fitted)
            << std::string(c.text, c.text + std::wcslen(c.text));
    }
}

class KeyPanel : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeyPanelControls();
        // Three 40 x 40 keys in a row at the top of the panel, free space below them.
        window.Load(L"<Window><SelectPanel name=\"panel\"><HorizontalLayout height=\"40\">"
                    L"<DeviceKeyButton name=\"key_0\" width=\"40\"/>"
                    L"<DeviceKeyButton name=\"key_1\" width=\"40\"/>"
                    L"<DeviceKeyButton name=\"key_2\" width=\"40\"/>"
                    L"</HorizontalLayout>"
                    L"<DeviceKeyButton name=\"key_3\" height=\"40\" width=\"40\"/>"
                    L"</SelectPanel></Window>");
        // Only key_3, the key alone below the row, is checked for presence. It is the one the
        // rubber-band tests aim at.
        for (const wchar_t* name : {L"key_3"})
            ASSERT_NE(window.Find(name), nullptr);
    }
    CDeviceKeyButtonUI* Key(const wchar_t* name)
    {
        // The key is reached through its class-name interface, so a control that is not a key
        // button would give null here.
        return static_cast<CDeviceKeyButtonUI*>(
            window.Find(name)->GetInterface(CDeviceKeyButtonUI::kClassName));
    }
    ui::test::UITestWindow window{400, 300};
};

TEST_F(KeyPanel, RubberBandSelectsTheDirectKeyButtonsItMeets)
{
    auto* panel = static_cast<CSelectPanelUI*>(window.Find(L"panel"));
    // From the free area below the keys, up and to the left over key_3 (at 0..40, 40..80).
    window.Press({30, 200});
    EXPECT_TRUE(panel->IsSelecting());
    window.MoveTo({10, 60});
    // The band runs from (30,200) to (10,60) and is stored as left 10, top 60, right 30, bottom
    // 200. It overlaps key_3 (x 0..40, y 40..80) but no key of the top row (y 0..40).
    EXPECT_EQ(panel->GetSelection(), (ui::UIRect{10, 60, 30, 200}));  // corners normalised
    window.Release({10, 60});
    window.Pump();
    EXPECT_FALSE(panel->IsSelecting());
    EXPECT_TRUE(Key(L"key_3")->IsSelected());
    // Each finished band sends exactly one kClickSelectEnd from the panel.
    EXPECT_EQ(window.Count(notify::kClickSelectEnd, L"panel"), 1);

    // A second band that misses key_3 deselects it.
    window.Press({200, 250});
    // The band from (200,250) to (300,290) meets no key. It still counts as a finished band, so a
    // second notification follows and key_3 is deselected.
    window.Release({300, 290});
    window.Pump();
    EXPECT_FALSE(Key(L"key_3")->IsSelected());
    EXPECT_EQ(window.Count(notify::kClickSelectEnd, L"panel"), 2);
}

TEST_F(KeyPanel, ReleaseWithoutMovingSendsNothing)
{
    Key(L"key_3")->SetSelected(true);
    window.Press({200, 250});
    // A press and release at the same point is not a band. No notification goes out and the
    // earlier selection stays.
    window.Release({200, 250});
    window.Pump();
    EXPECT_EQ(window.Count(notify::kClickSelectEnd), 0);
    EXPECT_TRUE(Key(L"key_3")->IsSelected());
}

TEST_F(KeyPanel, DoubleClickOnAKeySendsDbclick)
{
    const ui::UIPoint at = ui::test::UITestWindow::Center(window.Find(L"key_1"));
    window.MoveTo(at);
    // The double click is sent directly, after the mouse has moved onto the key, with the button
    // flag set as a real double click would have it.
    window.Send(ui::WM_LBUTTONDBLCLK, ui::MK_LBUTTON, ui::MakeLParam(at.x, at.y));
    window.Release(at);
    window.Pump();
    EXPECT_EQ(window.Count(ui::notify::kDbClick, L"key_1"), 1);

    // A disabled key must swallow the same double click, sending no kDbClick.
    Key(L"key_2")->SetEnabled(false);
    const ui::UIPoint off = ui::test::UITestWindow::Center(window.Find(L"key_2"));
    window.Send(ui::WM_LBUTTONDBLCLK, ui::MK_LBUTTON, ui::MakeLParam(off.x, off.y));
    window.Release(off);
    window.Pump();
    EXPECT_EQ(window.Count(ui::notify::kDbClick, L"key_2"), 0);
}

}  // namespace
}  // namespace dw

namespace dw {
namespace {

// The hand-image buttons: the delete mark of one, the cursor names of the other.
TEST(HandImgButtons, DeleteMarkSendsItsOwnClickAndCursorNamesAreTheSkinsOnes)
{
    // The hand button's delete mark and the select button's cursor attribute are checked in one
    // window loaded from inline skin XML.
    RegisterKeyPanelControls();
    ui::test::UITestWindow window{200, 100};
    window.Load(
        L"<Window><HorizontalLayout>"
        L"<HandImgButton name=\"hand\" width=\"90\" height=\"60\" handimage=\"h.png\" "
        L"deletenormalimage=\"d.png\" deletehotimage=\"dh.png\"/>"
        L"<HandImgSelectButton name=\"pick\" width=\"90\" height=\"60\" cursor=\"sizenwse\"/>"
        L"</HorizontalLayout></Window>");
    auto* hand = static_cast<CHandImgButtonUI*>(
        window.Find(L"hand")->GetInterface(CHandImgButtonUI::kClassName));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetHandImage(), L"h.png");

    // The mark: the top-right square a third of the height (20 x 20 of 90 x 60).
    EXPECT_EQ(hand->DeleteRect(), (ui::UIRect{70, 0, 90, 20}));
    // (80,10) lies inside the mark (x 70..90, y 0..20). The press and release send only the delete
    // notification, not an ordinary click.
    window.Press({80, 10});
    window.Release({80, 10});
    window.Pump();
    EXPECT_EQ(window.Count(notify::kClickHandDelete, L"hand"), 1);
    EXPECT_EQ(window.Count(ui::notify::kClick, L"hand"), 0);
    // (30,40) is outside the mark, so it gives an ordinary click and leaves the delete count at 1.
    window.Press({30, 40});
    window.Release({30, 40});
    window.Pump();
    EXPECT_EQ(window.Count(notify::kClickHandDelete, L"hand"), 1);
    EXPECT_EQ(window.Count(ui::notify::kClick, L"hand"), 1);

    // A free-standing button is enough for attribute parsing. No window is needed.
    CHandImgSelectButtonUI pick;
    struct Case {
        const wchar_t* name;
        ui::CursorShape shape;
    };
    // Each case sets the cursor on the same button in turn. Case does not matter ("IBEAM"), "no"
    // gives the arrow, and an unknown name is rejected as Malformed.
    for (const Case& c :
         {Case{L"hand", ui::CursorShape::Hand}, Case{L"size", ui::CursorShape::SizeAll},
          Case{L"no", ui::CursorShape::Arrow}, Case{L"IBEAM", ui::CursorShape::IBeam}}) {
        EXPECT_EQ(pick.SetAttribute(L"cursor", c.name), ui::AttributeResult::Ok);
        EXPECT_EQ(pick.GetCursor(), c.shape);
    }
    EXPECT_EQ(pick.SetAttribute(L"cursor", L"sideways"), ui::AttributeResult::Malformed);
}

}  // namespace
}  // namespace dw

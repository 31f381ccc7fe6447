// The layout builder: trees and attributes from XML, window properties, fonts, defaults,
// includes through the resource index, custom controls, and errors with file and line.

#include <gtest/gtest.h>

#include <algorithm>

#include "TempSkin.h"
#include "UITestHarness.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "ui/core/CButtonUI.h"
#include "ui/core/CContainerUI.h"
#include "ui/core/CControlFactory.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CProgressUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/CVerticalLayoutUI.h"
#include "ui/core/UIString.h"

namespace dw::ui::test {
namespace {

TEST(Builder, TreeAndAttributes)
{
    UITestWindow window;
    CControlUI* root = window.Load(
        L"<?xml version='1.0' encoding='utf-8'?>\n"
        L"<Window size='800,572' caption='0,0,0,40' sizebox='4,4,4,4' roundcorner='6,6' "
        L"mininfo='400,300' bktrans='true'>\n"
        L"  <Font id='0' name='Sans' size='15' bold='true'/>\n"
        L"  <Font name='Sans' size='14' default='true'/>\n"
        L"  <Default name='Button' value='textcolor=&quot;#FF112233&quot; "
        L"height=&quot;24&quot;'/>\n"
        L"  <VerticalLayout name='root' bkcolor='#FF1E1E1E' bkcolor2='#FF000000' inset='1,2,3,4'>\n"
        L"    <Button name='b' text='Go' tooltip='tip' userdata='light_3' tag='42' font='0' "
        L"align='left' valign='bottom'\n"
        L"            bordersize='2' bordercolor='#FFFF0000' borderround='4,4' "
        L"normalimage=\"file='n.png' corner='2,2,2,2'\"\n"
        L"            hotimage='h.png' hottextcolor='#FFFFFFFF' mouse='true' keyboard='false'/>\n"
        L"    <Option name='o' group='g' selected='true' selectedimage='s.png'/>\n"
        L"    <Progress name='p' min='0' max='200' value='50' hor='false'/>\n"
        L"  </VerticalLayout>\n"
        L"</Window>\n");
    ASSERT_NE(root, nullptr) << window.builder.GetLastErrorMessage();
    EXPECT_FALSE(window.builder.HasErrors()) << window.builder.GetLastErrorMessage();
    EXPECT_EQ(root->GetName(), L"root");
    EXPECT_EQ(root->GetBkColor(), 0xFF1E1E1Eu);
    // Three children, as Font and Default elements describe the window and add no controls.
    EXPECT_EQ(static_cast<CContainerUI*>(root->GetInterface(L"Container"))->GetCount(), 3);

    EXPECT_EQ(window.manager.GetInitSize(), (UISize{800, 572}));
    EXPECT_EQ(window.manager.GetCaptionRect(), (UIRect{0, 0, 0, 40}));
    EXPECT_EQ(window.manager.GetRoundCorner(), (UISize{6, 6}));
    EXPECT_EQ(window.manager.GetMinInfo(), (UISize{400, 300}));
    EXPECT_TRUE(window.manager.IsLayered());
    EXPECT_EQ(window.manager.GetFont(0), (UIFontSpec{L"Sans", 15, true, false, false}));
    // Both -1 and an id never declared give the font marked default.
    EXPECT_EQ(window.manager.GetFont(-1).size, 14);
    EXPECT_EQ(window.manager.GetFont(77).size, 14) << "unknown ids fall back to the default font";

    auto* b = static_cast<CButtonUI*>(window.Find(L"b")->GetInterface(L"Button"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetClass(), L"ButtonUI");
    EXPECT_EQ(b->GetText(), L"Go");
    EXPECT_EQ(b->GetToolTip(), L"tip");
    EXPECT_EQ(b->GetUserData(), L"light_3");
    EXPECT_EQ(b->GetTag(), 42u);
    EXPECT_EQ(b->GetFont(), 0);
    // Only the alignment bits are kept: "left" sets neither centre nor right, and "bottom" sets
    // kBottom without kVCenter.
    EXPECT_EQ(b->GetTextStyle() & (text::kCenter | text::kRight | text::kVCenter | text::kBottom),
              text::kBottom);
    EXPECT_EQ(b->GetBorderSize(), 2);
    EXPECT_EQ(b->GetBorderRound(), (UISize{4, 4}));
    // The image attribute is kept exactly as written, not reduced to its file name.
    EXPECT_EQ(b->GetNormalImage(), L"file='n.png' corner='2,2,2,2'");
    // Defaults fill only attributes the element does not set itself.
    EXPECT_EQ(b->GetTextColor(), 0xFF112233u) << "from <Default>";
    EXPECT_EQ(b->GetFixedHeight(), 24) << "from <Default>";
    EXPECT_FALSE(b->IsKeyboardEnabled());
    // keyboard='false' also removes the tab-stop flag.
    EXPECT_EQ(b->GetControlFlags() & UIFLAG_TABSTOP, 0u);

    auto* o = static_cast<COptionUI*>(window.Find(L"o")->GetInterface(L"Option"));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsSelected());
    ASSERT_NE(window.manager.GetOptionGroup(L"g"), nullptr);
    // The group is registered with the manager and holds only this option.
    EXPECT_EQ(window.manager.GetOptionGroup(L"g")->size(), 1u);

    auto* p = static_cast<CProgressUI*>(window.Find(L"p")->GetInterface(L"Progress"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetValue(), 50);
    EXPECT_FALSE(p->IsHorizontal());

    EXPECT_EQ(window.manager.FindSubControlByClass(root, L"OptionUI"), o);
    // Index 1 asks for the second match in tree order; the button is the first.
    EXPECT_EQ(window.manager.FindSubControlByClass(root, L"Button", 1), o)
        << "an option is a button too";
    // The button and the option; the progress bar does not match.
    EXPECT_EQ(window.manager.FindSubControlsByClass(root, L"Button").size(), 2u);
    EXPECT_EQ(window.manager.FindSubControlByName(root, L"p"), p);
}

struct ErrorCase {
    const char* what;
    const wchar_t* xml;
    int line;
    // Text the error message must contain.
    const wchar_t* fragment;  // part of the message
    // Whether Create still returns a tree despite the error.
    bool hasTree;
};

class BuilderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BuilderErrors, ReportedWithFileAndLine)
{
    const ErrorCase& c = GetParam();
    UITestWindow window;
    // A separate builder, and no Load: the tree is never attached, so the test deletes it itself.
    CDialogBuilder builder;
    CControlUI* root = builder.Create(c.xml, {}, nullptr, &window.manager);
    EXPECT_EQ(root != nullptr, c.hasTree) << c.what;
    ASSERT_TRUE(builder.HasErrors()) << c.what;
    const UIBuilderError& e = builder.GetErrors().front();
    // Inline XML is reported under the name "<string>".
    EXPECT_EQ(e.file, L"<string>");
    EXPECT_EQ(e.line, c.line) << c.what << ": " << platform::WideToUtf8(e.message);
    EXPECT_NE(e.message.find(c.fragment), std::wstring::npos)
        << c.what << ": " << platform::WideToUtf8(e.message);
    // The summary message carries the location as "file:line".
    EXPECT_NE(builder.GetLastErrorMessage().find(L"<string>:" + std::to_wstring(c.line)),
              std::wstring::npos);
    // Deleting null is harmless for the case that yields no tree.
    delete root;
}

// Expected lines count the newlines in each string, blank lines included. Only broken XML loses
// the tree; bad values and misplaced elements still yield one.
const ErrorCase kErrorCases[] = {
    {"unknown element",
     L"<Window>\n<VerticalLayout>\n<Gadget name='x'/>\n</VerticalLayout>\n</Window>", 3,
     L"unknown element <Gadget>", true},
    {"malformed colour", L"<Window>\n<VerticalLayout bkcolor='#XYZ'/>\n</Window>", 2, L"bkcolor",
     true},
    {"malformed number",
     L"<Window>\n<VerticalLayout>\n\n<Button width='wide'/>\n</VerticalLayout></Window>", 4,
     L"width", true},
    {"malformed image",
     L"<Window><VerticalLayout>\n<Button normalimage=\"file='a.png' "
     L"fade='999'\"/>\n</VerticalLayout></Window>",
     2, L"normalimage", true},
    {"malformed window size", L"<Window size='800'>\n<Control/></Window>", 1, L"size", true},
    {"malformed font", L"<Window>\n<Font id='1' size='-3'/>\n<Control/></Window>", 2, L"size",
     true},
    {"broken XML", L"<Window>\n<VerticalLayout>\n</Window>", 3, L"does not match", false},
    {"child in a non-container",
     L"<Window><VerticalLayout>\n<Label>\n<Button/>\n</Label></VerticalLayout></Window>", 3,
     L"cannot be placed", true},
};

INSTANTIATE_TEST_SUITE_P(Builder, BuilderErrors, ::testing::ValuesIn(kErrorCases));

TEST(Builder, MissingIncludeNamesTheIncludingLine)
{
    UITestWindow window;
    CControlUI* root = window.Load(
        L"<Window><VerticalLayout>\n\n<Include source='nowhere.xml'/></VerticalLayout></Window>");
    // A missing include is an error, but the rest of the tree is still built.
    EXPECT_NE(root, nullptr);
    const auto& errors = window.builder.GetErrors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const UIBuilderError& e) {
        return e.file == L"<string>" && e.line == 3 &&
               e.message.find(L"nowhere.xml") != std::wstring::npos;
    }));
}

TEST(Builder, UnknownAttributesAreWarningsNotErrors)
{
    UITestWindow window;
    window.Load(L"<Window><VerticalLayout showhtml='true'/></Window>");
    EXPECT_FALSE(window.builder.HasErrors());
    // Exactly one warning, naming the unknown attribute.
    ASSERT_EQ(window.builder.GetWarnings().size(), 1u);
    EXPECT_NE(window.builder.GetWarnings()[0].message.find(L"showhtml"), std::wstring::npos);
}

// A class's attribute table is looked up before its base classes' tables, without regard to
// case: a check box accepts "group" but stays out of every option group, and "checked" is its
// name for the option's "selected".
TEST(AttributeTables, AClassOwnRowWinsOverItsBaseAndNamesIgnoreCase)
{
    UITestWindow window;
    CControlUI* root = window.Load(L"<Window><VerticalLayout>"
                                   L"<CheckBox name='box' GROUP='g' Checked='true'/>"
                                   L"<Option name='option' group='g'/>"
                                   L"</VerticalLayout></Window>");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(window.builder.HasErrors());
    EXPECT_TRUE(window.builder.GetWarnings().empty());
    auto* box = static_cast<COptionUI*>(window.manager.FindControl(L"box"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsSelected());
    // The "group" attribute is taken but leaves the check box without a group.
    EXPECT_TRUE(box->GetGroup().empty());
    ASSERT_NE(window.manager.GetOptionGroup(L"g"), nullptr);
    // Only the option joined group g.
    EXPECT_EQ(*window.manager.GetOptionGroup(L"g"),
              std::vector<CControlUI*>{window.manager.FindControl(L"option")});

    // The results a setter gives reach the caller unchanged.
    EXPECT_EQ(box->SetAttribute(L"CHECKED", L"maybe"), AttributeResult::Malformed);
    EXPECT_EQ(box->SetAttribute(L"showhtml", L"true"), AttributeResult::Unknown);
    // No row in the check box or option tables, so the base control's row handles it.
    EXPECT_EQ(box->SetAttribute(L"Width", L"40"), AttributeResult::Ok)
        << "a row of the base of all controls";
    EXPECT_EQ(box->GetFixedWidth(), 40);
}

TEST(Builder, IncludesThroughTheResourceIndexWithBackslashes)
{
    TempSkin skin;
    // Written as a C++ literal, the path holds one backslash; the index lookup below returns it
    // with a forward slash.
    skin.Write("res.xml", "<Res><Xml id='XML_MAIN' path='XML\\Main.xml'/></Res>");
    skin.Write("XML/Main.xml",
               "<Window size='300,200'>\n<VerticalLayout name='root'>\n"
               "<Include source='XML\\\\Part.xml' count='2'/>\n</VerticalLayout>\n</Window>");
    skin.Write("XML/Part.xml",
               "<HorizontalLayout name='part'><Button name='inner'/></HorizontalLayout>");
    // Reads res.xml from the resource path, which the TempSkin above points at the temporary
    // folder.
    ASSERT_TRUE(CResourceManager::GetInstance().LoadResource());
    EXPECT_EQ(CResourceManager::GetInstance().GetXmlPath(L"XML_MAIN"), L"XML/Main.xml");

    UITestWindow window;
    // An id, not XML: the builder finds the file through the resource index.
    CControlUI* root = window.Load(L"XML_MAIN");
    ASSERT_NE(root, nullptr) << window.builder.GetLastErrorMessage();
    EXPECT_FALSE(window.builder.HasErrors()) << window.builder.GetLastErrorMessage();
    // count='2' builds the included part twice.
    EXPECT_EQ(static_cast<CContainerUI*>(root->GetInterface(L"Container"))->GetCount(), 2);
    EXPECT_EQ(window.manager.GetInitSize(), (UISize{300, 200}));
    // The index is global, so it is reset to keep it out of later tests.
    CResourceManager::GetInstance().ResetResourceMap();
}

TEST(Builder, ErrorsInIncludedFilesNameThatFile)
{
    TempSkin skin;
    skin.Write("Main.xml",
               "<Window><VerticalLayout>\n<Include source='Bad.xml'/>\n</VerticalLayout></Window>");
    skin.Write("Bad.xml", "<VerticalLayout>\n\n<Button height='x'/>\n</VerticalLayout>");
    UITestWindow window;
    window.Load(L"Main.xml");
    ASSERT_TRUE(window.builder.HasErrors());
    // Errors carry the included file's name rather than the top-level file's.
    EXPECT_EQ(window.builder.GetErrors()[0].file, L"Bad.xml");
    EXPECT_EQ(window.builder.GetErrors()[0].line, 3);
}

TEST(Builder, RecursiveIncludeStopsWithAnError)
{
    TempSkin skin;
    // The file includes itself, so only the depth limit stops it.
    skin.Write("Loop.xml", "<VerticalLayout><Include source='Loop.xml'/></VerticalLayout>");
    UITestWindow window;
    CControlUI* root = window.Load(L"<Window><Include source='Loop.xml'/></Window>");
    EXPECT_NE(root, nullptr);
    ASSERT_TRUE(window.builder.HasErrors());
    EXPECT_NE(window.builder.GetLastErrorMessage().find(L"nested too deeply"), std::wstring::npos);
}

// Depth alone does not bound a layout that includes itself many times at every level (a
// thousand to the sixteenth documents); the number of included documents is bounded too.
TEST(Builder, RepeatedSelfIncludeStopsAtTheDocumentBound)
{
    TempSkin skin;
    // A thousand includes per level would make far too many documents long before the depth limit
    // is reached.
    skin.Write("Loop.xml",
               "<VerticalLayout><Include source='Loop.xml' count='1000'/></VerticalLayout>");
    UITestWindow window;
    CControlUI* root = window.Load(L"<Window><Include source='Loop.xml'/></Window>");
    EXPECT_NE(root, nullptr);
    EXPECT_NE(window.builder.GetLastErrorMessage().find(L"nested too deeply"), std::wstring::npos);
    const auto& errors = window.builder.GetErrors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const UIBuilderError& e) {
        return e.message.find(L"too many included layouts") != std::wstring::npos;
    }));
}

TEST(Builder, IncludesSwitchedOffReadNoFile)
{
    TempSkin skin;
    skin.Write("Part.xml", "<Button name='part'/>");
    UITestWindow window;
    // Must be set before Load; the builder reports the include but reads nothing.
    window.builder.SetIncludesEnabled(false);
    CControlUI* root = window.Load(
        L"<Window><VerticalLayout><Include source='Part.xml'/></VerticalLayout></Window>");
    ASSERT_NE(root, nullptr);
    // The included button never appears.
    EXPECT_EQ(window.Find(L"part"), nullptr);
    EXPECT_NE(window.builder.GetLastErrorMessage().find(L"includes are switched off"),
              std::wstring::npos);
}

class Gauge : public CControlUI {
public:
    // A minimal custom control, known only by its class name.
    std::wstring GetClass() const override { return L"GaugeUI"; }
};

class Callback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(const std::wstring& name) override
    {
        asked.push_back(name);
        // Any other name returns null so the builder falls back to its factory.
        return EqualsIgnoringCase(name, L"Gauge") ? new Gauge : nullptr;
    }
    std::vector<std::wstring> asked;
};

TEST(Builder, CallbackFirstThenFactoryByClassName)
{
    // Registering under "CDialUI" makes the element name "Dial" known; built-in names match in any
    // case.
    CControlFactory::GetInstance().RegistControl(L"CDialUI", [] { return new Gauge; });
    EXPECT_TRUE(CControlFactory::GetInstance().IsRegistered(L"Dial"));
    EXPECT_TRUE(CControlFactory::GetInstance().IsRegistered(L"horizontallayout"));

    UITestWindow window;
    Callback callback;
    window.Load(L"<Window><VerticalLayout><Gauge name='g'/><Dial name='d'/><Button "
                L"name='b'/></VerticalLayout></Window>",
                &callback);
    EXPECT_FALSE(window.builder.HasErrors()) << window.builder.GetLastErrorMessage();
    EXPECT_EQ(window.Find(L"g")->GetClass(), L"GaugeUI");
    EXPECT_EQ(window.Find(L"d")->GetClass(), L"GaugeUI");
    EXPECT_EQ(window.Find(L"b")->GetClass(), L"ButtonUI");
    // VerticalLayout, Gauge, Dial and Button are each offered; the Window element is not.
    EXPECT_EQ(callback.asked.size(), 4u) << "every element is offered to the callback first";
}

}  // namespace
}  // namespace dw::ui::test

// The program's skin (resources/skin): every layout builds without a problem, carries the
// named controls the code looks up, names only images and language keys that exist, and the
// keyboard page binds a button to every logical key. The main window is rendered headless with
// each device page shown; the pictures are left in the build folder for review.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/CDeviceProfileUI.h"
#include "device/CKestovarUSBDevice.h"
#include "device/mouse/CMouseSettingsView.h"
#include "keyboard/LogicalKeys.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "ui/backend/headless/CHeadlessBackend.h"
#include "ui/core/CControlFactory.h"
#include "ui/core/CDialogBuilder.h"
#include "ui/core/CHorizontalLayoutUI.h"
#include "ui/core/CLabelUI.h"
#include "ui/core/CMarkup.h"
#include "ui/core/CMessageLoop.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CPaintManagerUI.h"
#include "ui/core/CProgressUI.h"
#include "ui/core/CResourceManager.h"
#include "ui/core/CTabLayoutUI.h"
#include "ui/core/CVerticalLayoutUI.h"
#include "ui/core/UIImageAttribute.h"
#include "ui/core/UIString.h"
#include "ui/core/WindowImplBase.h"
#include "ui/core/controls/CSliderUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CKeySetControlUI.h"
#include "widgets/CLightControlUI.h"
#include "widgets/CMagicControlUI.h"
#include "widgets/CSelectPanelUI.h"
#include "widgets/CVoice6533ControlUI.h"
#include "widgets/KeyPanelControls.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

// Checks the skin under resources/skin in three ways. It builds each layout through a shared
// builder callback and control factory, which a global environment prepares before any test runs;
// BuiltLayout gives each test its own manager, builder and tree. Other tests read the XML files
// directly to check language keys, window sizes and image files. The SkinRender fixture creates a
// headless main window, adds the four device pages with their list entries and battery controls,
// and writes PNG renders to kRenders, then samples their pixels.
const fs::path kSkin = fs::path(DW_RESOURCES_DIR) / "skin";
const fs::path kRenders = fs::path(DW_SKIN_RENDER_DIR);

// Converts wide names to UTF-8 so they can be streamed into gtest failure messages.
std::string Narrow(const std::wstring& text)
{
    return platform::WideToUtf8(text);
}

// The layouts of the skin and the element their tree starts with.
struct LayoutCase {
    const wchar_t* layout;
    const wchar_t* rootClass;  // GetClass() of the root the stand-ins below create
};
// The four device pages expect the CKestovarUSBDevice class name, because SkinCallback returns
// that class for each of their page elements.
const LayoutCase kLayouts[] = {
    {L"XML_MAIN", L"VerticalLayoutUI"},
    {L"XML\\DeviceXml\\keyboarddevice.xml", CKestovarUSBDevice::kClassName},
    {L"XML\\DeviceXml\\mousedevice.xml", CKestovarUSBDevice::kClassName},
    {L"XML\\DeviceXml\\mousepaddevice.xml", CKestovarUSBDevice::kClassName},
    {L"XML\\DeviceXml\\hs6533device.xml", CKestovarUSBDevice::kClassName},
    {L"XML\\CustomControlXML\\DeviceOption.xml", L"HorizontalLayoutUI"},
    {L"XML\\CustomControlXML\\MpDevicePower.xml", L"VerticalLayoutUI"},
    {L"XML\\CustomControlXML\\KeySetControl.xml", CKeySetControlUI::kClassName},
    {L"XML\\CustomControlXML\\LightControl.xml", CLightControlUI::kClassName},
    {L"XML\\CustomControlXML\\DeviceProfile.xml", profilebar::kClassName},
    {L"XML\\CustomControlXML\\MacroControl.xml", L"MacroControlUI"},
    {L"XML\\CustomControlXML\\Voice6533Control.xml", CVoice6533ControlUI::kClassName},
    {L"XML\\CustomControlXML\\MagicControl.xml", CMagicControlUI::kClassName},
};
// The panels that are layouts of their own, built with the same callback.
constexpr std::pair<const wchar_t*, const wchar_t*> kNestedLayouts[] = {
    {L"KeySetControlUI", L"XML\\CustomControlXML\\KeySetControl.xml"},
    {L"MacroSetControlUI", L"XML\\CustomControlXML\\MacroControl.xml"},
    {L"LightSetControlUI", L"XML\\CustomControlXML\\LightControl.xml"},
    {L"Voice6533SetControlUI", L"XML\\CustomControlXML\\Voice6533Control.xml"},
    {L"MagicSetControlUI", L"XML\\CustomControlXML\\MagicControl.xml"},
};

// What the main window's builder callback gives the skin's own elements until every device
// class exists: the device pages fall back to the device base class.
class SkinCallback : public ui::IDialogBuilderCallback {
public:
    // Names are compared without regard to case. The device page element names are checked first,
    // then the nested panels, then the profile bar. Any other name returns nullptr.
    ui::CControlUI* CreateControl(const std::wstring& className) override
    {
        static const wchar_t* const kPages[] = {L"KestovarKeyboardDevice", L"KestovarMouseDevice",
                                                L"KestovarMousePadDevice", L"KestovarHS6533Device"};
        for (const wchar_t* page : kPages) {
            if (EqualsIgnoringCase(className, page))
                return new CKestovarUSBDevice;
        }
        for (const auto& [element, layout] : kNestedLayouts) {
            if (EqualsIgnoringCase(className, element)) {
                ui::CDialogBuilder nested;
                // The nested builder gets this same callback, so a nested panel can hold further
                // custom elements. It gets no paint manager.
                return nested.Create(layout, {}, this, nullptr);
            }
        }
        if (EqualsIgnoringCase(className, profilebar::kElementName))
            return new CDeviceProfileUI;
        return nullptr;
    }
};

// The list entry, the battery control and its ring are written in a later step; plain
// containers and a progress bar stand in for them so their layouts can be built and looked at.
void RegisterStandIns()
{
    // Each name is registered only if nothing has registered it yet, so an existing factory entry
    // is kept and a second call adds nothing.
    RegisterKeyPanelControls();
    auto& factory = ui::CControlFactory::GetInstance();
    if (!factory.IsRegistered(L"CDeviceOptionUI"))
        factory.RegistControl(L"CDeviceOptionUI", [] { return new ui::CHorizontalLayoutUI; });
    if (!factory.IsRegistered(L"CMpDevicePowerUI"))
        factory.RegistControl(L"CMpDevicePowerUI", [] { return new ui::CVerticalLayoutUI; });
    if (!factory.IsRegistered(L"CCircleProgressUI"))
        factory.RegistControl(L"CCircleProgressUI", [] { return new ui::CProgressUI; });
}

class SkinEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        RegisterStandIns();
        // Appending an empty path element gives the resource path a trailing separator.
        ui::CPaintManagerUI::SetResourcePath((kSkin / "").wstring());
        // The resources and language keys must be loaded before any test builds a layout or asks
        // HasText.
        ASSERT_TRUE(ui::CResourceManager::GetInstance().LoadResource(L"res.xml"));
        ASSERT_TRUE(ui::CResourceManager::GetInstance().LoadLanguage(L"language-keys.xml"));
        // The render folder is created here so SavePng in the render tests has somewhere to write.
        fs::create_directories(kRenders);
    }
};
// Registering at static initialisation puts the environment in place before RUN_ALL_TESTS runs;
// gtest takes ownership of it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SkinEnvironment);

// Builds one layout with a fresh manager; the tree is deleted with the object.
class BuiltLayout {
public:
    // Members are constructed in declaration order, so the callback, manager and builder all exist
    // before Create runs here. Root() is null if the build failed, and tests check it before use.
    explicit BuiltLayout(const std::wstring& layout)
    {
        m_root = m_builder.Create(layout, {}, &m_callback, &m_manager);
    }
    // Only the built tree is deleted here; the builder, manager and callback are members and are
    // destroyed after this body.
    ~BuiltLayout() { delete m_root; }
    BuiltLayout(const BuiltLayout&) = delete;
    BuiltLayout& operator=(const BuiltLayout&) = delete;

    ui::CControlUI* Root() const { return m_root; }
    const ui::CDialogBuilder& Builder() const { return m_builder; }
    ui::CControlUI* Find(const std::wstring& name) const { return FindIn(m_root, name); }

    // Returns the first control whose name matches exactly (case-sensitive) anywhere under root,
    // or null for a null root. The name is copied into a local so the visitor can reach it through
    // the void* data pointer.
    static ui::CControlUI* FindIn(ui::CControlUI* root, const std::wstring& name)
    {
        if (root == nullptr)
            return nullptr;
        std::wstring wanted = name;
        return root->FindControl(
            [](ui::CControlUI* c, void* data) {
                return c->GetName() == *static_cast<std::wstring*>(data) ? c : nullptr;
            },
            &wanted, ui::UIFIND_ALL);
    }

private:
    SkinCallback m_callback;
    ui::CPaintManagerUI m_manager;
    ui::CDialogBuilder m_builder;
    ui::CControlUI* m_root = nullptr;
};

TEST(Skin, EveryLayoutBuildsWithoutProblems)
{
    // A layout passes only if it builds, reports no errors and no warnings, and its root has the
    // expected class; every error or warning is reported as its own failure with file and line.
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(Narrow(c.layout));
        BuiltLayout built(c.layout);
        ASSERT_NE(built.Root(), nullptr) << Narrow(built.Builder().GetLastErrorMessage());
        for (const ui::UIBuilderError& e : built.Builder().GetErrors())
            ADD_FAILURE() << Narrow(e.file) << ":" << e.line << ": " << Narrow(e.message);
        for (const ui::UIBuilderError& w : built.Builder().GetWarnings())
            ADD_FAILURE() << Narrow(w.file) << ":" << w.line << ": warning: " << Narrow(w.message);
        EXPECT_EQ(built.Root()->GetClass(), c.rootClass);
    }
}

// The names the code looks up in each layout.
TEST(Skin, LayoutsCarryTheControlsTheCodeLooksUp)
{
    // Keys are layout names and values are control names that must be findable in the built tree.
    const std::map<std::wstring, std::vector<const wchar_t*>> required = {
        {L"XML_MAIN",
         {L"root",
          L"closebtn",
          L"minbtn",
          L"maxbtn",
          L"restorebtn",
          L"skinbtn",
          L"setbtn",
          L"gamemodebtn",
          L"cloudbtn",
          L"smarteyesbtn",
          L"device_select_layout",
          L"device_select_prev",
          L"device_select_next",
          L"device_power_switch",
          L"device_switch",
          L"No_device_Link",
          L"nodevice_ok_btn",
          L"control_light_status",
          L"deng_same_mode",
          L"setting_progress"}},
        {L"XML\\DeviceXml\\keyboarddevice.xml",
         {L"keyboard_device_key_light", L"device_function_switch", L"device_key_function_switch",
          L"windowdeviceset_0", L"deng_Op_tab", L"key_Op_tab", L"KeySetControlItem",
          L"keyset_keyboard_text_edit", L"LightControlItem"}},
        {L"XML\\CustomControlXML\\LightControl.xml",
         {L"LightControlItem", L"light_combo_modeSelect", L"deng_Color_Pallet", L"deng_colordp_btn",
          L"polling_rate_option_3", L"repeat_delay_check_3", L"winlockflag_option"}},
        {L"XML\\CustomControlXML\\KeySetControl.xml",
         {L"KeySetControlItem", L"keyset_layout", L"keyset_function_combo", L"key_butt_keydefalut",
          L"key_butt_keysave", L"key_butt_keycancel", L"key_butt_prosave",
          L"keyset_keyboard_text_edit", L"key_ComBox_check_0", L"key_ComBox_check_4",
          L"keyset_macro_cycle_layout"}},
        {L"XML\\DeviceXml\\mousedevice.xml",
         {L"mouse_device_key_light", L"logo",
          L"device_function_switch", L"device_key_function_switch",
          L"windowdeviceset_1",      L"DPI_layout_4",
          L"DPI_enable_check_4",     L"DPI_select_check_4",
          L"DPI_slider_4",           L"DPI_edit_4",
          L"DPI_color_option_4",     L"polling_rate_option_4",
          L"pointer_speed_slider",   L"pointer_precision_check",
          L"scroll_speed_slider",    L"scrolls_page_check",
          L"double_click_slider",    L"mouse_device_seting_layout",
          L"mouse_option_layout",    L"mouse_device_seting_option_1",
          L"zoram_DPI_slider_0",     L"zoram_DPI_edit_0"}},
        {L"XML\\DeviceXml\\mousepaddevice.xml",
         {L"mousepad_device_key_light", L"device_function_switch", L"device_key_function_switch"}},
        {L"XML\\DeviceXml\\hs6533device.xml",
         {L"device_function_switch", L"device_key_function_switch"}},
        {L"XML\\CustomControlXML\\DeviceOption.xml",
         {L"device_select", L"synchro_device_select", L"device_select_name"}},
        {L"XML\\CustomControlXML\\MpDevicePower.xml",
         {L"device_power_Layout", L"device_power_value", L"device_wuxian_logo",
          L"device_Power_progress", L"device_power_status", L"device_phone_type",
          L"device_power_title"}},
    };
    for (const auto& [layout, names] : required) {
        BuiltLayout built(layout);
        ASSERT_NE(built.Root(), nullptr) << Narrow(layout);
        for (const wchar_t* name : names)
            EXPECT_NE(built.Find(name), nullptr)
                << Narrow(layout) << " has no control named " << Narrow(name);
    }
    // Cloud, game mode and eye care are not part of the program, and the window has one size.
    BuiltLayout main(L"XML_MAIN");
    // Each of these must exist and be hidden by its own visible flag, not through a parent.
    for (const wchar_t* hidden :
         {L"cloudbtn", L"gamemodebtn", L"smarteyesbtn", L"maxbtn", L"restorebtn"})
        EXPECT_FALSE(main.Find(hidden)->IsOwnVisible()) << Narrow(hidden);
    // The list entry's option is a page tab of the device list's group.
    BuiltLayout entry(L"XML\\CustomControlXML\\DeviceOption.xml");
    // GetInterface(L"Option") gives null unless the control is an option, so the assertion fails
    // when the element is of another type.
    auto* option =
        static_cast<ui::COptionUI*>(entry.Find(L"device_select")->GetInterface(L"Option"));
    ASSERT_NE(option, nullptr);
}

// Function tab pages the device base selects (states 2..8): every page index it can ask for
// exists on the pages that have the tabs.
TEST(Skin, FunctionTabsHaveEveryPageTheDeviceSelects)
{
    struct TabCase {
        const wchar_t* layout;
        // Minimum tab counts; a layout may have more pages than this.
        int functionPages;
        int keyFunctionPages;
    };
    const TabCase cases[] = {
        {L"XML\\DeviceXml\\keyboarddevice.xml", 4, 3},
        {L"XML\\DeviceXml\\mousedevice.xml", 4, 3},
        {L"XML\\DeviceXml\\hs6533device.xml", 1, 3},
    };
    for (const TabCase& c : cases) {
        BuiltLayout built(c.layout);
        auto* function = static_cast<ui::CTabLayoutUI*>(
            built.Find(L"device_function_switch")->GetInterface(L"TabLayout"));
        auto* keyFunction = static_cast<ui::CTabLayoutUI*>(
            built.Find(L"device_key_function_switch")->GetInterface(L"TabLayout"));
        ASSERT_NE(function, nullptr) << Narrow(c.layout);
        ASSERT_NE(keyFunction, nullptr) << Narrow(c.layout);
        EXPECT_GE(function->GetCount(), c.functionPages) << Narrow(c.layout);
        EXPECT_GE(keyFunction->GetCount(), c.keyFunctionPages) << Narrow(c.layout);
    }
}

// The mouse page's controls as the page shows a profile on them: every name the page looks up
// is in the skin, the current stage cannot be switched off, an off stage's row is disabled, a
// report-rate index the page has no option for shows option 0, and choosing a sub-page leaves
// the report-rate options alone.
TEST(Skin, MousePageShowsTheProfileOnItsControls)
{
    BuiltLayout built(L"XML\\DeviceXml\\mousedevice.xml");
    ASSERT_NE(built.Root(), nullptr);
    // The view finds its controls by name in this built tree through the lambda, so it only ever
    // touches controls of the page that was built.
    CMouseSettingsView view([&built](const std::wstring& name) { return built.Find(name); });
    MouseInfo info;
    info.sensorCode = mouseinfo::kTwoStepSensor;
    info.dpiStep = 100;
    info.highestIndex = 73;
    info.lowestDpi = 100;
    // Only stages 0 and 1 are filled in; stages 2 to 4 stay default-constructed and show as off
    // stages.
    std::vector<DpiStage> stages(5);
    stages[0] = DpiStage{1, 0, 3, 3, 0xFF, 0, 0};
    stages[1] = DpiStage{1, 0, 49, 49, 0, 0xFF, 0};
    // SetRanges comes before ShowStages so the slider range from highestIndex (73) is already in
    // place when stage values are written.
    view.SetRanges(info);
    // The 1 makes stage 1 the current stage: its select option is checked and its enable option is
    // disabled.
    view.ShowStages(stages, 1, info);
    // The page has no option for report rate 7, so option 0 is selected.
    view.ShowReportRate(7);

    const auto option = [&built](const wchar_t* name) {
        auto* found = static_cast<ui::COptionUI*>(built.Find(name)->GetInterface(L"Option"));
        EXPECT_NE(found, nullptr) << Narrow(name);
        return found;
    };
    auto* slider =
        static_cast<ui::CSliderUI*>(built.Find(L"DPI_slider_1")->GetInterface(L"Slider"));
    ASSERT_NE(slider, nullptr);
    // Stage 1's fourth field, 49, becomes the slider value.
    EXPECT_EQ(slider->GetValue(), 49);
    EXPECT_EQ(slider->GetMaxValue(), 73);
    EXPECT_EQ(built.Find(L"DPI_edit_1")->GetText(), L"5100");
    EXPECT_TRUE(option(L"DPI_select_check_1")->IsSelected());
    EXPECT_FALSE(option(L"DPI_select_check_0")->IsSelected());
    EXPECT_TRUE(option(L"DPI_enable_check_1")->IsSelected());
    EXPECT_FALSE(option(L"DPI_enable_check_1")->IsEnabled()) << "the current stage stays on";
    EXPECT_TRUE(option(L"DPI_enable_check_0")->IsEnabled());
    EXPECT_FALSE(built.Find(L"DPI_layout_2")->IsEnabled()) << "stage 2 is off";
    EXPECT_TRUE(built.Find(L"DPI_layout_0")->IsEnabled());
    EXPECT_TRUE(option(L"DPI_enable_check_2")->IsEnabled()) << "an off stage can be switched on";
    // Stage 0's trailing fields 0xFF, 0, 0 show as the background colour 0xFFFF0000.
    EXPECT_EQ(built.Find(L"DPI_color_option_0")->GetBkColor(), 0xFFFF0000u);
    EXPECT_TRUE(option(L"polling_rate_option_0")->IsSelected());

    view.ShowSubPage(1);
    auto* pages = static_cast<ui::CTabLayoutUI*>(
        built.Find(L"mouse_device_seting_layout")->GetInterface(L"TabLayout"));
    ASSERT_NE(pages, nullptr);
    // ShowSubPage switches the tab layout and its option together, and leaves the report-rate
    // option chosen earlier as it was.
    EXPECT_EQ(pages->GetCurSel(), 1);
    EXPECT_TRUE(option(L"mouse_device_seting_option_1")->IsSelected());
    EXPECT_FALSE(option(L"mouse_device_seting_option_0")->IsSelected());
    EXPECT_TRUE(option(L"polling_rate_option_0")->IsSelected());
    // 9 is past the last page, so the first page is shown.
    view.ShowSubPage(9);
    EXPECT_EQ(pages->GetCurSel(), 0) << "a page the layout lacks shows the first";
}

// The keyboard page as the device binds it: one button per logical key, each the light of the
// same key; the board's 86 shown keys sit inside the panel without overlapping.
TEST(Skin, KeyboardPageBindsEveryLogicalKey)
{
    // Declared before the layout so that, as locals are destroyed in reverse order, the backend
    // outlives the built page.
    ui::headless::CHeadlessBackend backend;
    BuiltLayout built(L"XML\\DeviceXml\\keyboarddevice.xml");
    auto* page = static_cast<CKestovarUSBDevice*>(
        built.Root()->GetInterface(CKestovarUSBDevice::kClassName));
    ASSERT_NE(page, nullptr);
    // The layout path and the two counts are set before BindPageControls, which binds the page's
    // controls to the key buttons and light controls.
    page->SetPageLayoutPath(L"XML\\DeviceXml\\keyboarddevice.xml");
    page->SetKeyButtonCount(logicalkey::kCount);
    page->SetLightCount(logicalkey::kCount);
    page->BindPageControls();
    ASSERT_NE(page->GetSelectPanel(), nullptr)
        << "the key panel must be a direct child of the page";
    EXPECT_EQ(page->GetSelectPanel()->GetName(), L"keyboard_device_key_light");

    std::vector<CDeviceKeyButtonUI*> shown;
    // Every logical key must have a button, and that same object must also serve as the key's
    // light control; only buttons visible by their own flag are counted as shown keys.
    for (size_t key = 0; key < logicalkey::kCount; ++key) {
        CDeviceKeyButtonUI* button = page->GetKeyButton(key);
        ASSERT_NE(button, nullptr) << "no button for logical key " << key;
        EXPECT_EQ(page->GetLightControl(key), button) << "logical key " << key;
        if (button->IsOwnVisible())
            shown.push_back(button);
    }
    EXPECT_EQ(shown.size(), 86u);

    // Lay the page out at the content area's size to compare rectangles.
    page->SetPos({0, 0, 751, 590});
    // The panel's position is read after the page is laid out at 751 by 590.
    const ui::UIRect panel = page->GetSelectPanel()->GetPos();
    // Each pair of shown buttons is compared once; with 86 buttons that is 86 × 85 / 2 = 3655
    // checks. A button lies inside the panel when its intersection with the panel is the button
    // itself.
    for (size_t i = 0; i < shown.size(); ++i) {
        const ui::UIRect a = shown[i]->GetPos();
        EXPECT_FALSE(a.IsEmpty()) << Narrow(shown[i]->GetName());
        EXPECT_EQ(a.Intersect(panel), a) << Narrow(shown[i]->GetName()) << " leaves the panel";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_TRUE(a.Intersect(shown[j]->GetPos()).IsEmpty())
                << Narrow(shown[i]->GetName()) << " overlaps " << Narrow(shown[j]->GetName());
    }
    // Keys the 75% board has: the whole function row, the arrows, the knob.
    for (size_t key : {0u, 12u, 13u, 18u, 19u, 20u, 34u, 56u, 108u, 110u, 113u, 114u, 115u})
        EXPECT_TRUE(page->GetKeyButton(key)->IsOwnVisible()) << "logical key " << key;
    // Keys it has not: the numeric pad, Insert, the extra ISO and macro keys.
    for (size_t key : {35u, 38u, 59u, 99u, 104u, 116u, 120u, 125u})
        EXPECT_FALSE(page->GetKeyButton(key)->IsOwnVisible()) << "logical key " << key;
}

// Walks the markup of every layout file (the text of the files, not the built controls).
void ForEachElement(const ui::CMarkupNode& node,
                    const std::function<void(const ui::CMarkupNode&)>& visit)
{
    // Visits the node before its children, in document order; recursion depth equals the markup's
    // nesting depth.
    visit(node);
    for (const auto& child : node.GetChildren())
        ForEachElement(*child, visit);
}

// Collects every .xml file under skin/XML, at any depth, in directory iteration order.
std::vector<fs::path> LayoutFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kSkin / "XML")) {
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path());
    }
    return files;
}

TEST(Skin, EveryLanguageKeyOfTheLayoutsIsListed)
{
    const auto& resources = ui::CResourceManager::GetInstance();
    // Only elements marked resourcetext="true" (any case) are checked; their non-empty text and
    // tooltip values must be keys in the loaded language table.
    for (const fs::path& file : LayoutFiles()) {
        ui::CMarkup markup;
        ASSERT_TRUE(markup.LoadFromFile(file.wstring())) << file;
        ForEachElement(*markup.GetRoot(), [&](const ui::CMarkupNode& node) {
            if (!EqualsIgnoringCase(node.GetAttributeValue(L"resourcetext"), L"true"))
                return;
            for (const wchar_t* attribute : {L"text", L"tooltip"}) {
                const std::wstring key = node.GetAttributeValue(attribute);
                if (!key.empty()) {
                    EXPECT_TRUE(resources.HasText(key))
                        << file.filename() << ":" << node.GetLine() << ": " << Narrow(key);
                }
            }
        });
    }
}

// A pop-up opens at the main window's density, so it fits every screen the main window fits
// only if its own size at 96 DPI is no larger than the main window's.
TEST(Skin, NoWindowIsLargerThanTheMainWindow)
{
    // Reads the root's size attribute as "width,height", so "600,400" gives (600, 400). With no
    // root or no comma the result is (0, 0), which passes the comparisons below.
    const auto sizeOf = [](const fs::path& file) {
        ui::CMarkup markup;
        EXPECT_TRUE(markup.LoadFromFile(file.wstring())) << file;
        const std::wstring size =
            markup.GetRoot() != nullptr ? markup.GetRoot()->GetAttributeValue(L"size") : L"";
        const size_t comma = size.find(L',');
        return comma == std::wstring::npos
                   ? std::pair{0, 0}
                   : std::pair{std::stoi(size.substr(0, comma)), std::stoi(size.substr(comma + 1))};
    };
    const auto [mainWidth, mainHeight] = sizeOf(kSkin / "XML" / "MainWnd.xml");
    ASSERT_GT(mainWidth, 0);
    // All .xml files anywhere under the skin are candidates, apart from MainWnd.xml and files
    // whose folder is named tools.
    std::vector<fs::path> windows;
    for (const auto& entry : fs::recursive_directory_iterator(kSkin))
        if (entry.path().extension() == ".xml" && entry.path().filename() != "MainWnd.xml" &&
            entry.path().parent_path().filename() != "tools")
            windows.push_back(entry.path());
    int checked = 0;
    for (const fs::path& file : windows) {
        ui::CMarkup markup;
        // Files that fail to load, or whose root element is not named Window, are skipped and not
        // counted.
        if (!markup.LoadFromFile(file.wstring()) || markup.GetRoot() == nullptr ||
            markup.GetRoot()->GetName() != L"Window")
            continue;
        const auto [width, height] = sizeOf(file);
        EXPECT_LE(width, mainWidth) << file.filename();
        EXPECT_LE(height, mainHeight) << file.filename();
        ++checked;
    }
    // Guards against the filter above skipping every file, which would otherwise let the test pass
    // with nothing checked.
    EXPECT_GE(checked, 4) << "the about box, message box, skin window and settings window";
}

// Every image a layout names exists at 1x and, except the background, at 2x; the skin stays
// small.
TEST(Skin, EveryImageExistsAtBothScalesAndTheSkinIsSmall)
{
    // Attributes that may name an image; each is parsed as an image attribute, and its file part,
    // if not empty, is collected.
    static const wchar_t* const kImageAttributes[] = {
        L"bkimage",       L"foreimage",     L"normalimage",  L"hotimage",
        L"pushedimage",   L"selectedimage", L"lightimage",   L"keysetimage",
        L"keyunsetimage", L"disabledimage", L"focusedimage", L"hotforeimage"};
    std::set<std::wstring> images;
    for (const fs::path& file : LayoutFiles()) {
        ui::CMarkup markup;
        ASSERT_TRUE(markup.LoadFromFile(file.wstring())) << file;
        ForEachElement(*markup.GetRoot(), [&](const ui::CMarkupNode& node) {
            for (const wchar_t* attribute : kImageAttributes) {
                if (!node.HasAttribute(attribute))
                    continue;
                const auto parsed = ui::ParseImageAttribute(node.GetAttributeValue(attribute));
                ASSERT_TRUE(parsed.has_value()) << file.filename() << ":" << node.GetLine();
                if (!parsed->file.empty())
                    images.insert(parsed->file);
            }
        });
    }
    // Images the program names itself: the list entry's icons by kind, the battery states, the
    // phones, the skin window's reset background and the mouse page's DPI slider thumbs.
    for (const wchar_t* kind : {L"kb", L"ms", L"hard_mp", L"soft_mp", L"hd", L"hub", L"unknow"}) {
        // Seven kinds times four states give 28 names, for example
        // common/device_ico/kb_device_normal.png.
        for (const wchar_t* state :
             {L"normal", L"selected", L"synchro_normal", L"synchro_selected"})
            images.insert(std::wstring(L"common/device_ico/") + kind + L"_device_" + state +
                          L".png");
    }
    for (const wchar_t* name : {L"power/powered.png", L"power/powering.png", L"power/power.png",
                                L"power/Phone_type_iphone.png", L"power/Phone_type_samsung.png",
                                L"power/Phone_type_other.png", L"power/Phone_type_no_device.png",
                                L"common/background.png", L"Control/SliderBar_BK1.png",
                                L"Control/SliderBar1_Thumb.png", L"Control/SliderBar2_Thumb.png"})
        images.insert(name);

    for (const std::wstring& image : images) {
        const fs::path one = kSkin / image;
        EXPECT_TRUE(fs::is_regular_file(one)) << Narrow(image);
        if (image == L"common/background.png")
            continue;
        fs::path two = one;
        two.replace_filename(one.stem().string() + "@2x" + one.extension().string());
        EXPECT_TRUE(fs::is_regular_file(two)) << two;
    }

    // Sums every regular file under the skin, including XML and @2x images, against 2 MiB (2097152
    // bytes).
    uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSkin)) {
        if (entry.is_regular_file())
            total += entry.file_size();
    }
    EXPECT_LT(total, 2u * 1024u * 1024u);
}

// ---- pictures -------------------------------------------------------------------------------

class MainWindow : public ui::WindowImplBase {
public:
    // Forwards to SkinCallback so the window's own XML_MAIN gets the same custom-element mapping
    // as BuiltLayout.
    ui::CControlUI* CreateControl(const std::wstring& className) override
    {
        return m_callback.CreateControl(className);
    }
    // Looks the name up through the window's paint manager.
    ui::CControlUI* Find(const wchar_t* name) { return GetPaintManager().FindControl(name); }

protected:
    std::wstring GetSkinFile() override { return L"XML_MAIN"; }

private:
    SkinCallback m_callback;
};

// The main window with the four device pages and their list entries and battery controls, put
// together the way the device list does it.
class SkinRender : public ::testing::Test {
protected:
    struct Family {
        const wchar_t* page;
        const wchar_t* iconPart;
        bool battery;
    };
    // The order sets the tab and entry index used by Show: 0 keyboard, 1 mouse, 2 mousepad, 3
    // headset. Only the mouse shows a battery.
    static constexpr Family kFamilies[] = {
        {L"XML\\DeviceXml\\keyboarddevice.xml", L"kb", false},
        {L"XML\\DeviceXml\\mousedevice.xml", L"ms", true},
        {L"XML\\DeviceXml\\mousepaddevice.xml", L"hard_mp", false},
        {L"XML\\DeviceXml\\hs6533device.xml", L"hd", false},
    };

    // The window is created at 1000 by 640 and the loop is run until idle, so its skin is built
    // before the named controls are looked up. For each family, one builder makes the page, list
    // entry and battery control with the window as callback and the window's paint manager. They
    // are added to the page tabs, the battery tabs and the list in the same order, so index i
    // refers to family i in all three.
    void SetUp() override
    {
        ASSERT_TRUE(m_window.Create(m_loop, nullptr, L"VEXLO Dunwake 75 tri-mode",
                                    ui::WS_POPUP | ui::WS_VISIBLE, 0, {0, 0, 1000, 640}));
        m_loop.RunUntilIdle();
        auto& pm = m_window.GetPaintManager();
        m_pages = static_cast<ui::CTabLayoutUI*>(
            m_window.Find(L"device_switch")->GetInterface(L"TabLayout"));
        m_powers = static_cast<ui::CTabLayoutUI*>(
            m_window.Find(L"device_power_switch")->GetInterface(L"TabLayout"));
        auto* list = static_cast<ui::CContainerUI*>(
            m_window.Find(L"device_select_layout")->GetInterface(L"Container"));
        ASSERT_NE(m_pages, nullptr);
        ASSERT_NE(m_powers, nullptr);
        ASSERT_NE(list, nullptr);

        for (const Family& family : kFamilies) {
            ui::CDialogBuilder builder;
            ui::CControlUI* page = builder.Create(family.page, {}, &m_window, &pm);
            ui::CControlUI* entry =
                builder.Create(L"XML\\CustomControlXML\\DeviceOption.xml", {}, &m_window, &pm);
            ui::CControlUI* power =
                builder.Create(L"XML\\CustomControlXML\\MpDevicePower.xml", {}, &m_window, &pm);
            ASSERT_TRUE(page && entry && power);
            m_pages->Add(page);
            m_powers->Add(power);
            list->Add(entry);
            auto* device = static_cast<CKestovarUSBDevice*>(
                page->GetInterface(CKestovarUSBDevice::kClassName));
            device->SetPageLayoutPath(family.page);
            device->SetKeyButtonCount(logicalkey::kCount);
            device->SetLightCount(logicalkey::kCount);
            // The same binding steps as the keyboard test, applied to every page.
            device->BindPageControls();

            auto* option = static_cast<ui::COptionUI*>(
                BuiltLayout::FindIn(entry, L"device_select")->GetInterface(L"Option"));
            const std::wstring icons =
                std::wstring(L"common/device_ico/") + family.iconPart + L"_device_";
            // The icon names follow the common/device_ico/<kind>_device_<state>.png pattern that
            // the image test requires to exist.
            option->SetNormalImage(icons + L"normal.png");
            option->SetSelectedImage(icons + L"selected.png");
            BuiltLayout::FindIn(entry, L"device_select_name")
                ->SetText(std::wstring(family.iconPart) + L"_device_name_text");
            m_entries.push_back(option);

            // Only the mouse fills in its battery: the layout and wireless logo are shown, the
            // text reads 85% and the progress value is 15.
            if (family.battery) {
                BuiltLayout::FindIn(power, L"device_power_Layout")->SetVisible(true);
                BuiltLayout::FindIn(power, L"device_power_value")->SetText(L"85%");
                static_cast<ui::CProgressUI*>(
                    BuiltLayout::FindIn(power, L"device_Power_progress")->GetInterface(L"Progress"))
                    ->SetValue(15);
                BuiltLayout::FindIn(power, L"device_wuxian_logo")->SetVisible(true);
            }
            if (std::wstring(family.iconPart) == L"hard_mp") {
                ui::CControlUI* phone = BuiltLayout::FindIn(power, L"device_phone_type");
                phone->SetVisible(true);
                phone->SetText(L"Phone_type_iphone");
                phone->SetBkImage(L"file='power/Phone_type_iphone.png'");
            }
        }
        // Processes what the additions queued before any test renders.
        m_loop.RunUntilIdle();
    }

    void TearDown() override
    {
        // The window is destroyed and the loop is run so its destruction is processed while the
        // loop and backend still exist.
        m_window.DestroyWindow();
        m_loop.RunUntilIdle();
    }

    // Shows family i as the device list does when its entry is selected.
    void Show(int i)
    {
        // Hides the empty-state panel, then selects the entry, the page tab and the battery tab at
        // the same index, and lays the window out again.
        m_window.Find(L"No_device_Link")->SetVisible(false);
        m_entries[static_cast<size_t>(i)]->Selected(true, false);
        m_pages->SelectItem(i, false);
        m_powers->SelectItem(i, false);
        m_window.GetPaintManager().UpdateLayout();
    }

    // Lays the window out, writes the PNG to the render folder, then renders again and converts to
    // ARGB32 so pixel() returns comparable QRgb values.
    QImage Save(const std::string& name)
    {
        m_window.GetPaintManager().UpdateLayout();
        const std::string path = (kRenders / name).string();
        EXPECT_TRUE(m_backend.SavePng(m_window.GetHWND(), path)) << path;
        return m_backend.RenderToImage(m_window.GetHWND()).convertToFormat(QImage::Format_ARGB32);
    }

    // Samples every second pixel in each direction; a 1000 by 640 image gives 500 × 320 = 160000
    // samples. The result is the number of distinct colours, used to tell a drawn window from a
    // flat one.
    static size_t ColourCount(const QImage& image)
    {
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        return colours.size();
    }

    // Declaration order matters: the loop takes the backend at construction, and the window is
    // created on the loop. Destruction runs in reverse, so the window goes first. m_pages,
    // m_powers and m_entries point into the window's tree and own nothing.
    ui::headless::CHeadlessBackend m_backend;
    ui::CMessageLoop m_loop{m_backend};
    MainWindow m_window;
    ui::CTabLayoutUI* m_pages = nullptr;
    ui::CTabLayoutUI* m_powers = nullptr;
    std::vector<ui::COptionUI*> m_entries;
};

TEST_F(SkinRender, MainWindowWithoutDevicesShowsTheEmptyState)
{
    // Hides each entry's parent so the device list shows no entries.
    for (auto* entry : m_entries)
        entry->GetParent()->SetVisible(false);
    const QImage image = Save("skin_main_nodevice.png");
    ASSERT_EQ(image.width(), 1000);
    ASSERT_EQ(image.height(), 640);
    EXPECT_GT(ColourCount(image), 200u);
    // The accent button of the empty state is drawn where it is laid out.
    const ui::UIRect ok = m_window.Find(L"nodevice_ok_btn")->GetPos();
    // Samples 6 pixels in from the button's left edge, halfway down. The pixel passes when the
    // red, green and blue differences from 0x19, 0xC3, 0xFF add up to less than 24.
    const QColor pixel(image.pixel(ok.left + 6, ok.top + ok.GetHeight() / 2));
    EXPECT_LT(std::abs(pixel.red() - 0x19) + std::abs(pixel.green() - 0xC3) +
                  std::abs(pixel.blue() - 0xFF),
              24);
}

TEST_F(SkinRender, EachDevicePageRenders)
{
    const char* const names[] = {"skin_keyboard.png", "skin_mouse.png", "skin_mousepad.png",
                                 "skin_headset.png"};
    // Index i selects family i, in kFamilies order, and is saved under names[i].
    for (int i = 0; i < 4; ++i) {
        Show(i);
        const QImage image = Save(names[i]);
        EXPECT_GT(ColourCount(image), 200u) << names[i];
    }
}

// On a large screen the window is drawn at 144 DPI with the @2x images.
TEST_F(SkinRender, KeyboardPageAtHighDpi)
{
    Show(0);
    // The DPI is set before the resize; 1500 by 960 is 1.5 times 1000 by 640, the same ratio as
    // 144 to 96 DPI.
    m_window.GetPaintManager().SetDPI(144);
    m_window.ResizeClient(1500, 960);
    m_loop.RunUntilIdle();
    const QImage image = Save("skin_keyboard_144dpi.png");
    EXPECT_EQ(image.width(), 1500);
    EXPECT_EQ(image.height(), 960);
    // A scale of 2 means the @2x file is used for this image.
    EXPECT_EQ(m_window.GetPaintManager().GetImageScale(L"common/logo.png"), 2);
}

}  // namespace
}  // namespace dw

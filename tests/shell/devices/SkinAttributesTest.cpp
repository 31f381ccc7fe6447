// Every attribute the shipped layouts write (resources/skin) is one the class of its element
// registers, directly or through its base classes, and no class registers a name twice. An
// attribute a table does not know is only a warning when a layout is built, so a renamed setter
// or a misspelt attribute would otherwise go unnoticed while the control silently keeps its
// default look.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "shell/MainWndControlBuilder.h"
#include "shell/devices/DeviceListControls.h"
#include "shell/settings/CSetWnd.h"
#include "ui/core/CAttributeTable.h"
#include "ui/core/CControlFactory.h"
#include "ui/core/CControlUI.h"
#include "ui/core/CMarkup.h"
#include "ui/core/CMenuWnd.h"
#include "ui/core/UIString.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

std::string Narrow(const std::wstring& text)
{
    return platform::WideToUtf8(text);
}

// Creates the control of an element as the program's builders do: the main window's own
// elements, then the tray menu's, then the settings window's, then the control factory (the library's classes and the
// device list's). Rows that build a whole layout file are left out: that file is checked itself.
class SkinElements : public ui::IDialogBuilderCallback {
public:
    SkinElements() { RegisterDeviceListControls(ui::CControlFactory::GetInstance()); }

    ui::CControlUI* CreateControl(const std::wstring& element) override
    {
        const ControlBuilderRow* row = FindControlBuilderRow(element);
        if (row != nullptr && row->built != BuiltControl::Layout) {
            if (ui::CControlUI* control = CreateMainWndControl(element, *this, nullptr))
                return control;
        }
        if (ui::CControlUI* control = m_menu.CreateControl(element))
            return control;
        if (ui::CControlUI* control = CreateSettingsWindowControl(element))
            return control;
        return ui::CControlFactory::GetInstance().CreateControl(element);
    }

private:
    ui::CMenuWnd m_menu;
};

// Elements of a layout that are not controls and whose attributes no control table reads.
bool IsLayoutDirective(const std::wstring& element)
{
    for (const wchar_t* name : {L"Window", L"Font", L"Image", L"Style", L"Include", L"Default"})
        if (EqualsIgnoringCase(element, name))
            return true;
    return false;
}

// The layouts of the skin: every document whose root is a window or a control (the resource
// list and the language files are not layouts).
std::vector<fs::path> SkinLayouts()
{
    std::vector<fs::path> layouts;
    for (const auto& file : fs::recursive_directory_iterator(fs::path(DW_RESOURCES_DIR) / "skin")) {
        if (!file.is_regular_file() || file.path().extension() != ".xml")
            continue;
        ui::CMarkup markup;
        if (!markup.LoadFromFile(file.path().wstring()))
            continue;
        const std::wstring& root = markup.GetRoot()->GetName();
        if (!EqualsIgnoringCase(root, L"Res") && !EqualsIgnoringCase(root, L"Language"))
            layouts.push_back(file.path());
    }
    std::sort(layouts.begin(), layouts.end());
    return layouts;
}

// The attribute names of a <Default> entry's value, which is written as attributes are.
std::vector<std::wstring> DefaultAttributeNames(const std::wstring& list)
{
    ui::CMarkup markup;
    std::vector<std::wstring> names;
    if (markup.Load("<Default " + Narrow(list) + "/>")) {
        for (const auto& [name, value] : markup.GetRoot()->GetAttributes())
            names.push_back(name);
    }
    return names;
}

class SkinAttributes : public ::testing::Test {
protected:
    // Checks one element and its children; records the tables it met.
    void CheckElement(const ui::CMarkupNode& node, const std::string& where)
    {
        const std::wstring& element = node.GetName();
        const std::string at =
            where + ":" + std::to_string(node.GetLine()) + " <" + Narrow(element) + ">";
        if (EqualsIgnoringCase(element, L"Default")) {
            const std::wstring target = node.GetAttributeValue(L"name");
            const std::vector<std::wstring> names =
                DefaultAttributeNames(node.GetAttributeValue(L"value"));
            EXPECT_FALSE(names.empty())
                << at << ": the default attributes of " << Narrow(target) << " do not parse";
            CheckAttributes(target, names, at);
        } else if (!IsLayoutDirective(element)) {
            std::vector<std::wstring> names;
            for (const auto& [name, value] : node.GetAttributes())
                names.push_back(name);
            CheckAttributes(element, names, at);
        }
        for (const auto& child : node.GetChildren())
            CheckElement(*child, where);
    }

    void CheckAttributes(const std::wstring& element, const std::vector<std::wstring>& names,
                         const std::string& at)
    {
        std::unique_ptr<ui::CControlUI> control(m_elements.CreateControl(element));
        if (control == nullptr) {
            ADD_FAILURE() << at << ": no class creates this element";
            return;
        }
        const ui::CAttributeTable& table = control->GetAttributeTable();
        for (const ui::CAttributeTable* t = &table; t != nullptr; t = t->Base())
            m_tables.insert(t);
        for (const std::wstring& name : names) {
            ++m_checked;
            EXPECT_NE(table.Find(name), nullptr)
                << at << ": attribute \"" << Narrow(name) << "\" is not registered for "
                << Narrow(control->GetClass());
        }
    }

    SkinElements m_elements;
    std::set<const ui::CAttributeTable*> m_tables;
    size_t m_checked = 0;
};

TEST_F(SkinAttributes, EveryAttributeOfTheShippedLayoutsResolvesForItsClass)
{
    const std::vector<fs::path> layouts = SkinLayouts();
    ASSERT_FALSE(layouts.empty());
    for (const fs::path& layout : layouts) {
        ui::CMarkup markup;
        ASSERT_TRUE(markup.LoadFromFile(layout.wstring())) << layout;
        CheckElement(*markup.GetRoot(), layout.filename().string());
    }
    // The walk reached the attributes (a wrong folder would pass with nothing checked).
    EXPECT_GT(m_checked, 1000u);
}

TEST_F(SkinAttributes, NoClassRegistersANameTwice)
{
    // Every class the factory and the program's builders create, and every base table up their
    // chains.
    std::vector<std::wstring> elements = ui::CControlFactory::GetInstance().RegisteredNames();
    for (const ControlBuilderRow& row : ControlBuilderTable())
        if (row.built != BuiltControl::Layout && row.built != BuiltControl::NotBuiltYet)
            elements.emplace_back(row.element);
    elements.emplace_back(L"MenuElement");
    for (const std::wstring& element : elements)
        CheckAttributes(element, {}, Narrow(element));
    ASSERT_GT(m_tables.size(), 10u);

    for (const ui::CAttributeTable* table : m_tables) {
        std::set<std::wstring> seen;
        for (const ui::AttributeRow& row : table->OwnRows()) {
            EXPECT_TRUE(seen.insert(FoldCase(row.name)).second)
                << "\"" << Narrow(std::wstring(row.name)) << "\" twice in one table";
            EXPECT_TRUE(row.set) << Narrow(std::wstring(row.name)) << " has no setter";
        }
    }
}

}  // namespace
}  // namespace dw

// The profile bar of a device page, built from the skin's own layout: what a page's set-up does
// with it, the tab options by device type, and what the drop-down list shows after each list
// operation (the operations themselves are the profile list's, tested there).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DeviceProbe.h"
#include "UITestHarness.h"
#include "device/CDeviceProfileUI.h"
#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"
#include "support/TempFolder.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CComboUI.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

using test::DeviceProbe;

// Creates the page and the profile bar from their element names.
class BarBuilderCallback : public ui::IDialogBuilderCallback {
public:
    // Keeps the page it makes in `page` so that SetUp can reach it after loading; the bar element
    // gets a fresh CDeviceProfileUI, and any other class name gets nullptr.
    ui::CControlUI* CreateControl(const std::wstring& className) override
    {
        if (className == CKestovarUSBDevice::kClassName) {
            page = new DeviceProbe;
            return page;
        }
        if (className == profilebar::kElementName)
            return new CDeviceProfileUI;
        return nullptr;
    }
    DeviceProbe* page = nullptr;
};

// A page holding the skin's profile bar.
std::wstring PageWithBar()
{
    // The bar is read from the skin's own layout file under DW_RESOURCES_DIR, so the tests follow
    // whatever that layout defines.
    std::ifstream in(fs::path(DW_RESOURCES_DIR) / "skin/XML/CustomControlXML/DeviceProfile.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string bar = text.str();
    // Drops everything before the first "<DeviceProfile " tag, such as an XML declaration, so that
    // the bar's markup can sit inside the page element; if the tag were absent, erase(0, npos)
    // would empty the string.
    bar.erase(0, bar.find("<DeviceProfile "));
    return L"<Window size=\"800,600\"><KestovarUSBDevice name=\"page\">" +
           platform::Utf8ToWide(bar) + L"</KestovarUSBDevice></Window>";
}

class DeviceProfileBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        // If the builder never created the KestovarUSBDevice element, `page` stays null and the
        // assertion prints the builder's last error.
        window.Load(PageWithBar(), &callback);
        ASSERT_NE(callback.page, nullptr) << window.builder.GetLastErrorMessage();
        page = callback.page;
        // The family name and the temporary data folder give GetUserFamilyFolder its value, and
        // the profile paths checked in the tests start with it.
        page->SetFamilyName(L"keyboard");
        page->SetProfileFolders(
            CProfileFolders(m_data.Folder(), platform::Utf8ToWide(DW_RESOURCES_DIR)));
        bar = FindProfileControl(*page);
        ASSERT_NE(bar, nullptr);
    }

    ui::CComboUI* Combo()
    {
        // GetInterface(L"Combo") gives the combo behind the control named profilebar::kCombo;
        // Entries below reads each item's text through it.
        return static_cast<ui::CComboUI*>(window.Find(profilebar::kCombo)->GetInterface(L"Combo"));
    }
    std::vector<std::wstring> Entries()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < Combo()->GetCount(); ++i)
            names.push_back(Combo()->GetItemAt(i)->GetText());
        return names;
    }
    // Tab numbers start at 1, so Tab(1) is kTabOptions[0].
    ui::COptionUI* Tab(int number)
    {
        return static_cast<ui::COptionUI*>(
            window.Find(profilebar::kTabOptions[static_cast<size_t>(number - 1)])
                ->GetInterface(L"Option"));
    }
    // Counts the notifications of one type that the window has recorded since `notifications` was
    // last cleared.
    size_t Count(const std::wstring& type)
    {
        size_t count = 0;
        for (const auto& n : window.notifications)
            count += n.type == type ? 1 : 0;
        return count;
    }

    test::TempFolder m_data{"profile-bar"};
    ui::test::UITestWindow window{800, 600};
    BarBuilderCallback callback;
    DeviceProbe* page = nullptr;
    CDeviceProfileUI* bar = nullptr;
};

TEST_F(DeviceProfileBarTest, PageSetUpShowsTheFirstProfileAndHandsItsIdToTheDevice)
{
    // Clearing first means the count below sees only what attaching and the pump produced.
    window.notifications.clear();
    ASSERT_EQ(AttachProfileControl(*page, 1), bar);
    window.Pump();
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Profile1"});
    EXPECT_EQ(bar->GetCurSel(), 0);
    EXPECT_EQ(bar->GetNameEditText(), L"Profile1");
    // The page holds the bar's profile id as its current profile name, not the display name
    // "Profile1".
    EXPECT_FALSE(bar->GetCurrentProfileId().empty());
    EXPECT_EQ(page->GetCurrentProfileName(), bar->GetCurrentProfileId());
    EXPECT_EQ(bar->GetProfilePathAt(0),
              page->GetUserFamilyFolder() + bar->GetCurrentProfileId() + L".Json");
    EXPECT_TRUE(Tab(1)->IsSelected());
    EXPECT_EQ(Count(ui::notify::kItemSelect), 0u) << "the set-up selects without notifying";
    EXPECT_FALSE(bar->IsProfileMenuVisible());
    bar->ShowProfileMenu(true);
    EXPECT_TRUE(bar->IsProfileMenuVisible());
}

TEST_F(DeviceProfileBarTest, TabOptionsFollowTheDeviceType)
{
    struct Case {
        int deviceType;
        std::vector<int> visible;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4}}, {2, {1, 2, 3, 4, 5}}, {3, {1}},
        {4, {1, 4}},       {7, {1, 6, 7, 8}},    {99, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        // Each case starts with tabs 1 to 5 visible and the rest hidden, so no case inherits
        // visibility from the one before; device type 99 ends up like type 2.
        for (int n = 1; n <= profilebar::kTabCount; ++n)
            Tab(n)->SetVisible(n <= 5);
        bar->SetDeviceType(c.deviceType);
        bar->SetFolders(page->GetUserFamilyFolder(), page->GetDefaultProfileFile());
        bar->InitProfiles();
        std::vector<int> visible;
        for (int n = 1; n <= profilebar::kTabCount; ++n)
            if (Tab(n)->IsVisible())
                visible.push_back(n);
        EXPECT_EQ(visible, c.visible);
    }
}

TEST_F(DeviceProfileBarTest, SelectTabMarksOneOptionWithoutNotifications)
{
    AttachProfileControl(*page, 1);
    window.notifications.clear();
    for (int number : {3, 8, 0, 9}) {
        SCOPED_TRACE(number);
        bar->SelectTab(number);
        window.Pump();
        // Numbers outside 1 to 8 change nothing, so after 8 the selection stays on tab 8 for both
        // 0 and 9.
        const int selected = number >= 1 && number <= 8 ? number : 8;  // 0 and 9 change nothing
        for (int n = 1; n <= profilebar::kTabCount; ++n)
            EXPECT_EQ(Tab(n)->IsSelected(), n == selected) << n;
    }
    EXPECT_EQ(Count(ui::notify::kSelectChanged), 0u);
}

TEST_F(DeviceProfileBarTest, TheDropDownListShowsWhatEachOperationLeft)
{
    AttachProfileControl(*page, 1);
    const std::wstring first = bar->GetCurrentProfileId();

    // Add and copy append and keep the profile in use.
    EXPECT_EQ(bar->AddProfile(), ProfileListStatus::Ok);
    EXPECT_EQ(bar->CopyProfile(), ProfileListStatus::Ok);
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"Profile1", L"profile2", L"Profile1 copy"}));
    EXPECT_EQ(bar->GetCurSel(), 0);
    EXPECT_EQ(bar->GetCurrentProfileId(), first);

    // Rename: the numbers of the rename flow.
    EXPECT_EQ(bar->RenameProfile(L"PROFILE2"), 0);
    EXPECT_EQ(bar->RenameProfile(L"   "), 2);
    EXPECT_EQ(bar->RenameProfile(L"Game"), 1);
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"Game", L"profile2", L"Profile1 copy"}));
    EXPECT_EQ(bar->GetNameEditText(), L"Game");
    EXPECT_EQ(Combo()->GetText(), L"Game");

    // Selecting stores the choice; deleting selects the entry before with a notification.
    bar->SelectProfile(2, false);
    EXPECT_NE(bar->GetCurrentProfileId(), first);
    window.notifications.clear();
    // Deleting index 2 moves the selection to index 1, and after the pump exactly one kItemSelect
    // follows.
    EXPECT_EQ(bar->DeleteProfile(), ProfileListStatus::Ok);
    window.Pump();
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"Game", L"profile2"}));
    EXPECT_EQ(bar->GetCurSel(), 1);
    EXPECT_EQ(Count(ui::notify::kItemSelect), 1u) << "the switch to the new selection follows";
    EXPECT_EQ(bar->GetProfileCount(), 2);
}

}  // namespace
}  // namespace dw

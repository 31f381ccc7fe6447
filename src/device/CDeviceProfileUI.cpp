/*
 * Implements the profile bar. It finds its child controls by name on first use and caches them. It
 * rebuilds the drop-down list from each view that CProfileList returns, and it keeps the current
 * profile id. Each list operation reads the drop-down's selection, asks the list, and redraws from
 * the answer's view when that succeeds. Tab options get a group per device type and are shown or
 * hidden from kTabVisibility. SetFolders must come before InitProfiles; without a folder there is
 * no list, and the operations are refused.
 */
#include "device/CDeviceProfileUI.h"

#include <algorithm>

#include "device/CKestovarUSBDevice.h"
#include "platform/DebugOutput.h"
#include "ui/core/COptionUI.h"
#include "ui/core/controls/CComboUI.h"
#include "ui/core/controls/CEditUI.h"
#include "ui/core/controls/CListLabelElementUI.h"

namespace dw {

namespace profilebar {

// This is a linear search that returns the first row with the type. Types 2 and 6 have rows that
// change nothing, and any type outside 1-7 gets null.
const TabVisibility* FindTabVisibility(int deviceType)
{
    for (const TabVisibility& row : kTabVisibility)
        if (row.deviceType == deviceType)
            return &row;
    return nullptr;
}

}  // namespace profilebar

namespace {

// This is the FindControl callback. `data` points to the wanted name, and a matching control is
// returned as the found one.
ui::CControlUI* MatchName(ui::CControlUI* control, void* data)
{
    return control->GetName() == *static_cast<const std::wstring*>(data) ? control : nullptr;
}

ui::CControlUI* FindByName(ui::CControlUI& root, const wchar_t* name)
{
    std::wstring wanted = name;
    // `wanted` lives on this frame for the whole search, which is as long as the callback reads
    // it. The root itself is tested first.
    return root.FindControl(MatchName, &wanted, ui::UIFIND_ALL | ui::UIFIND_ME_FIRST);
}

}  // namespace

CDeviceProfileUI::~CDeviceProfileUI() = default;

std::wstring CDeviceProfileUI::GetClass() const
{
    return profilebar::kClassName;
}

void* CDeviceProfileUI::GetInterface(std::wstring_view name)
{
    // Answers to both the class name and the layout element name, so a lookup by either gets this
    // object.
    if (name == profilebar::kClassName || name == profilebar::kElementName)
        return this;
    return ui::CHorizontalLayoutUI::GetInterface(name);
}

void CDeviceProfileUI::SetDeviceType(int code)
{
    // A list is rebuilt only when one already exists. A type set before SetFolders is simply used
    // when SetFolders builds the list. A type set later replaces the list, and InitProfiles has to
    // run again.
    m_deviceType = code;
    if (m_list)
        m_list = std::make_unique<CProfileList>(m_deviceFolder, m_factoryProfile, m_deviceType);
}

void CDeviceProfileUI::SetFolders(const std::wstring& deviceFolder,
                                  const std::wstring& factoryProfile)
{
    m_deviceFolder = deviceFolder;
    m_factoryProfile = factoryProfile;
    // An empty folder leaves no list, so every operation is refused and the counts read 0.
    m_list = deviceFolder.empty()
                 ? nullptr
                 : std::make_unique<CProfileList>(deviceFolder, factoryProfile, m_deviceType);
}

ui::CControlUI* CDeviceProfileUI::FindChild(const wchar_t* name) const
{
    // FindByName needs a non-const root.
    return FindByName(*const_cast<CDeviceProfileUI*>(this), name);
}

ui::CComboUI* CDeviceProfileUI::Combo() const
{
    // Only a found control is cached, so a missing child is searched for again on every call.
    if (m_combo == nullptr)
        if (ui::CControlUI* control = FindChild(profilebar::kCombo))
            m_combo = static_cast<ui::CComboUI*>(control->GetInterface(L"Combo"));
    return m_combo;
}

ui::CEditUI* CDeviceProfileUI::NameEdit() const
{
    if (m_nameEdit == nullptr)
        if (ui::CControlUI* control = FindChild(profilebar::kNameEdit))
            m_nameEdit = static_cast<ui::CEditUI*>(control->GetInterface(L"Edit"));
    return m_nameEdit;
}

ui::CControlUI* CDeviceProfileUI::Menu() const
{
    if (m_menu == nullptr)
        m_menu = FindChild(profilebar::kMenu);
    return m_menu;
}

ui::COptionUI* CDeviceProfileUI::TabOption(int number) const
{
    if (number < 1 || number > profilebar::kTabCount)
        return nullptr;
    // This is a reference into the cache. Tab 1 uses slot 0 and the name kTabOptions[0].
    ui::COptionUI*& option = m_tabs[static_cast<size_t>(number - 1)];
    if (option == nullptr)
        if (ui::CControlUI* control =
                FindChild(profilebar::kTabOptions[static_cast<size_t>(number - 1)]))
            option = static_cast<ui::COptionUI*>(control->GetInterface(L"Option"));
    return option;
}

void CDeviceProfileUI::ShowList(const ProfileListView& view, int selected, bool notify)
{
    ui::CComboUI* combo = Combo();
    if (combo == nullptr)
        return;
    // The selection is cleared without notification before the items go, so no selected index
    // points into the old entries.
    combo->SelectItem(-1, false, false);
    combo->RemoveAll();
    for (const ProfileListEntry& entry : view.entries) {
        auto* item = new ui::CListLabelElementUI();
        item->SetFixedHeight(profilebar::kEntryHeight);
        item->SetText(entry.name);
        // The entry's name serves as both its text and its user data.
        item->SetUserData(entry.name);
        combo->Add(item);
    }
    // With -1 or an index past the view, the rebuilt list has nothing selected and the name edit
    // keeps its text. For example, three entries with `selected` 3 gives no selection.
    if (selected >= 0 && selected < view.Count()) {
        combo->SelectItem(selected, false, notify);
        SetNameEditText(view.entries[static_cast<size_t>(selected)].name);
    }
}

void CDeviceProfileUI::InitProfiles()
{
    if (!m_list)
        return;
    // A failed Init is only logged, and its view is still shown.
    const ProfileListOutcome outcome = m_list->Init();
    if (!outcome.Ok())
        DebugOutput(L"profile bar: the profile list of " + m_deviceFolder + L" is not usable");
    // Without a drop-down list, the selection, tab groups and tab visibility are all left
    // untouched.
    if (Combo() == nullptr)
        return;
    // The list is filled with nothing selected. SelectProfile then selects the stored entry
    // silently, which also sets the name edit and the current id.
    ShowList(outcome.view, -1, false);
    SelectProfile(outcome.view.selected, false);
    SeparateTabGroup();
    ApplyTabVisibility();
}

void CDeviceProfileUI::SeparateTabGroup()
{
    // Every page includes the same bar, and option groups are the window's: each page's options
    // get a group of their own, or selecting a tab on one page would clear the others'.
    for (int number = 1; number <= profilebar::kTabCount; ++number) {
        ui::COptionUI* option = TabOption(number);
        if (option == nullptr || option->GetGroup().empty())
            continue;
        // For example, group "tabs" on device type 3 becomes "tabs#3". The suffix test makes a
        // second call leave it as it is.
        const std::wstring suffix = L"#" + std::to_wstring(m_deviceType);
        const std::wstring& group = option->GetGroup();
        if (group.size() < suffix.size() ||
            group.compare(group.size() - suffix.size(), suffix.size(), suffix) != 0)
            option->SetGroup(group + suffix);
    }
}

void CDeviceProfileUI::ApplyTabVisibility()
{
    const profilebar::TabVisibility* row = profilebar::FindTabVisibility(m_deviceType);
    if (row == nullptr)
        return;
    for (int number = 1; number <= profilebar::kTabCount; ++number) {
        ui::COptionUI* option = TabOption(number);
        if (option == nullptr)
            continue;
        // A hidden bit wins over a shown bit, and a tab in neither keeps the layout's visibility.
        // For type 7, tabs 2-5 are hidden, 6-8 are shown, and tab 1 is untouched.
        if ((row->hidden & profilebar::TabBit(number)) != 0)
            option->SetVisible(false);
        else if ((row->shown & profilebar::TabBit(number)) != 0)
            option->SetVisible(true);
    }
}

void CDeviceProfileUI::SelectProfile(int index, bool notify)
{
    ui::CComboUI* combo = Combo();
    // The index is checked against the drop-down's count, not against the list's view.
    if (combo == nullptr || !m_list || index < 0 || index >= combo->GetCount())
        return;
    combo->SelectItem(index, false, notify);
    if (ui::CControlUI* item = combo->GetItemAt(index))
        SetNameEditText(item->GetText());
    // The id is taken from the returned view. If storing the selection fails, the id is still
    // taken when the view covers the index; otherwise the previous id stays.
    const ProfileListOutcome outcome = m_list->Select(index);
    if (outcome.Ok())
        m_currentId = outcome.view.entries[static_cast<size_t>(index)].id;
    else if (index < outcome.view.Count())
        // The selection could not be stored; the profile is used all the same.
        m_currentId = outcome.view.entries[static_cast<size_t>(index)].id;
}

int CDeviceProfileUI::GetCurSel() const
{
    ui::CComboUI* combo = Combo();
    return combo != nullptr ? combo->GetCurSel() : -1;
}

std::wstring CDeviceProfileUI::GetNameEditText() const
{
    ui::CEditUI* edit = NameEdit();
    return edit != nullptr ? edit->GetText() : std::wstring();
}

void CDeviceProfileUI::SetNameEditText(const std::wstring& text)
{
    if (ui::CEditUI* edit = NameEdit())
        edit->SetText(text);
}

void CDeviceProfileUI::ShowProfileMenu(bool show)
{
    ui::CControlUI* menu = Menu();
    // Returning when the menu is already in the requested state keeps the height change to one
    // step per opening or closing.
    if (menu == nullptr || menu->IsVisible() == show)
        return;
    // The bar grows by the menu row (and its gap) while the menu is open, so the page below it
    // keeps that room the rest of the time.
    const int row = menu->GetFixedHeight() + kRowGap;
    const int height = GetFixedHeight();
    if (height > 0)
        SetFixedHeight(show ? height + row : std::max(height - row, 0));
    menu->SetVisible(show);
}

bool CDeviceProfileUI::IsProfileMenuVisible() const
{
    ui::CControlUI* menu = Menu();
    return menu != nullptr && menu->IsVisible();
}

int CDeviceProfileUI::GetProfileCount() const
{
    // This counts the list's current contents, not the drop-down's entries, so the two can differ
    // until the next ShowList.
    return m_list ? m_list->Read().Count() : 0;
}

std::wstring CDeviceProfileUI::GetProfilePathAt(int index) const
{
    if (!m_list)
        return {};
    const ProfileListView view = m_list->Read();
    if (index < 0 || index >= view.Count())
        return {};
    // The document is looked up by the entry's id, not by its position.
    return m_list->DocumentPath(view.entries[static_cast<size_t>(index)].id);
}

ProfileListStatus CDeviceProfileUI::AddProfile()
{
    // Each operation works on the drop-down's selection; -1 (nothing selected, or no drop-down
    // list) is refused before the list is asked.
    const int selected = GetCurSel();
    if (!m_list || selected < 0)
        return ProfileListStatus::Refused;
    const ProfileListOutcome outcome = m_list->Add();
    // The redraw keeps the same index selected without a notification, so the profile in use does
    // not change.
    if (outcome.Ok())
        ShowList(outcome.view, selected, false);
    return outcome.status;
}

ProfileListStatus CDeviceProfileUI::DeleteProfile()
{
    const int selected = GetCurSel();
    if (!m_list || selected < 0)
        return ProfileListStatus::Refused;
    const ProfileListOutcome outcome = m_list->Delete(selected);
    // The profile in use is gone: the entry taking its place is selected with a notification,
    // and the switch that follows loads it.
    if (outcome.Ok())
        ShowList(outcome.view, outcome.index, true);
    return outcome.status;
}

ProfileListStatus CDeviceProfileUI::CopyProfile()
{
    const int selected = GetCurSel();
    if (!m_list || selected < 0)
        return ProfileListStatus::Refused;
    const ProfileListOutcome outcome = m_list->Copy(selected);
    if (outcome.Ok())
        ShowList(outcome.view, selected, false);
    return outcome.status;
}

int CDeviceProfileUI::RenameProfile(const std::wstring& name)
{
    const int selected = GetCurSel();
    if (!m_list || selected < 0)
        return static_cast<int>(RenameResult::Failed);
    ProfileListView view;
    // Only Rename fills `view`. The drop-down list is rebuilt only for Renamed; on any other
    // result it is left as it was.
    const RenameResult result = m_list->Rename(selected, name, &view);
    if (result == RenameResult::Renamed)
        ShowList(view, selected, false);
    return static_cast<int>(result);
}

ProfileListStatus CDeviceProfileUI::ResetProfile()
{
    const int selected = GetCurSel();
    if (!m_list || selected < 0)
        return ProfileListStatus::Refused;
    // Only the status is passed on, and the drop-down list is not rebuilt.
    return m_list->Reset(selected).status;
}

ProfileListStatus CDeviceProfileUI::ImportProfile(const std::wstring& path)
{
    const int selected = GetCurSel();
    if (!m_list || selected < 0)
        return ProfileListStatus::Refused;
    const ProfileListOutcome outcome = m_list->Import(path);
    if (outcome.Ok())
        ShowList(outcome.view, selected, false);
    return outcome.status;
}

ProfileListStatus CDeviceProfileUI::ExportProfile(const std::wstring& path)
{
    const int selected = GetCurSel();
    if (!m_list || selected < 0)
        return ProfileListStatus::Refused;
    // The list's status is returned directly with no redraw; exporting changes nothing shown.
    return m_list->Export(selected, path);
}

void CDeviceProfileUI::SelectTab(int number)
{
    if (number < 1 || number > profilebar::kTabCount)
        return;
    // Every tab is visited, so exactly the requested option ends up selected, and none of them
    // notify.
    for (int n = 1; n <= profilebar::kTabCount; ++n)
        if (ui::COptionUI* option = TabOption(n))
            option->Selected(n == number, false);
}

CDeviceProfileUI* FindProfileControl(CKestovarUSBDevice& device)
{
    // The whole device page is searched, with the page itself tested first.
    ui::CControlUI* control = FindByName(device, profilebar::kInstanceName);
    return control != nullptr
               ? static_cast<CDeviceProfileUI*>(control->GetInterface(profilebar::kClassName))
               : nullptr;
}

CDeviceProfileUI* AttachProfileControl(CKestovarUSBDevice& device, int deviceType)
{
    CDeviceProfileUI* profiles = FindProfileControl(device);
    if (profiles == nullptr)
        return nullptr;
    // The type is set before the folders so that the list is created for the right type.
    // InitProfiles sets the current id that the device then takes; without folders the list is
    // null and the device receives an empty id.
    profiles->SetDeviceType(deviceType);
    profiles->SetFolders(device.GetUserFamilyFolder(), device.GetDefaultProfileFile());
    profiles->InitProfiles();
    profiles->SelectTab(1);
    device.SetCurrentProfileName(profiles->GetCurrentProfileId());
    return profiles;
}

}  // namespace dw

#pragma once

// The profile bar of a device page: the drop-down list of the family's named profiles
// ("device_profile_combo"), the name edit, the fold-out menu of list operations
// ("profile_menu_layout") and the eight tab options of the page. It shows what the family's
// profile list (CProfileList) holds and asks it to change; it never writes a file itself and
// never talks to the device. Entry i of the drop-down list is entry i of the list as shown.
//
// Created by the page layout ("DeviceProfile" element, class "CDeviceProfileUI"); each page has
// one, named "DeviceProfileItem". The page sets it up with SetDeviceType, SetFolders,
// InitProfiles and SelectTab(1), then takes GetCurrentProfileId as its profile (see
// AttachProfileControl). UI thread only.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "profiles/CProfileList.h"
#include "ui/core/CHorizontalLayoutUI.h"

namespace dw::ui {
class CComboUI;
class CEditUI;
class COptionUI;
}  // namespace dw::ui

namespace dw {

class CKestovarUSBDevice;

namespace profilebar {
inline constexpr const wchar_t* kClassName = L"CDeviceProfileUI";
inline constexpr const wchar_t* kElementName = L"DeviceProfile";
inline constexpr const wchar_t* kInstanceName = L"DeviceProfileItem";
inline constexpr const wchar_t* kCombo = L"device_profile_combo";
inline constexpr const wchar_t* kNameEdit = L"device_profile_name_edit";
inline constexpr const wchar_t* kMenu = L"profile_menu_layout";
inline constexpr int kEntryHeight = 30;
inline constexpr int kTabCount = 8;
// The tab options by tab number - 1.
inline constexpr std::array<const wchar_t*, kTabCount> kTabOptions = {
    L"deng_Op_tab",   L"key_Op_tab",        L"macro_Op_tab", L"system_Op_tab",
    L"cursor_Op_tab", L"6533_voice_Op_tab", L"magic_Op_tab", L"Virtual7.1_Op_tab"};

// Which tab options a device type hides and shows (bit n - 1 for tab number n).
struct TabVisibility {
    int deviceType;
    unsigned hidden;
    unsigned shown;
};
inline constexpr unsigned TabBit(int number)
{
    return 1u << (number - 1);
}
inline constexpr std::array<TabVisibility, 7> kTabVisibility = {{
    {1, TabBit(5), 0},
    {2, 0, 0},
    {3, TabBit(5) | TabBit(3) | TabBit(4) | TabBit(2), 0},
    {4, TabBit(5) | TabBit(3) | TabBit(2), 0},
    {5, TabBit(5) | TabBit(3) | TabBit(4) | TabBit(2), 0},
    {6, 0, 0},
    {7, TabBit(5) | TabBit(3) | TabBit(4) | TabBit(2), TabBit(6) | TabBit(7) | TabBit(8)},
}};
// The row of a device type; null for a type that changes nothing.
const TabVisibility* FindTabVisibility(int deviceType);
}  // namespace profilebar

class CDeviceProfileUI : public ui::CHorizontalLayoutUI {
public:
    // The gap between the bar's rows in its layout ("childpadding").
    static constexpr int kRowGap = 8;

    CDeviceProfileUI() = default;
    ~CDeviceProfileUI() override;

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;

    void SetDeviceType(int code);
    int GetDeviceType() const { return m_deviceType; }
    // The family's folder (with its trailing '/') and factory profile document. Without a
    // folder there is no list, and the operations do nothing.
    void SetFolders(const std::wstring& deviceFolder, const std::wstring& factoryProfile);

    // Loads the list (a first start creates "Profile1"), fills the drop-down list, selects the
    // stored profile without a notification and applies the tab options' visibility.
    void InitProfiles();
    // Selects entry `index` (raising "itemselect" only with `notify`), shows its name in the
    // name edit and stores it as the selected profile, whose id becomes the current one.
    void SelectProfile(int index, bool notify);
    // -1 when there is no drop-down list.
    int GetCurSel() const;
    std::wstring GetNameEditText() const;
    void SetNameEditText(const std::wstring& text);
    void ShowProfileMenu(bool show);
    bool IsProfileMenuVisible() const;
    // Re-reads the list; the number of profiles shown.
    int GetProfileCount() const;
    // The document of entry i; empty out of range.
    std::wstring GetProfilePathAt(int index) const;

    // The list operations on the selected entry; each refreshes the drop-down list from the
    // list's answer. Add keeps the selection (the new profile is the one the next start
    // selects); Delete selects the entry before the deleted one with a notification, so the
    // device switches to it.
    ProfileListStatus AddProfile();
    ProfileListStatus DeleteProfile();
    ProfileListStatus CopyProfile();
    // 1 renamed, 0 the name is another profile's, 2 blank, -1 failed (RenameResult).
    int RenameProfile(const std::wstring& name);
    ProfileListStatus ResetProfile();
    ProfileListStatus ImportProfile(const std::wstring& path);
    ProfileListStatus ExportProfile(const std::wstring& path);

    // Marks option `number` selected and the others unselected, without notifications; numbers
    // outside 1-8 change nothing.
    void SelectTab(int number);
    const std::wstring& GetCurrentProfileId() const { return m_currentId; }
    // The list the control works on (null before SetFolders).
    CProfileList* GetList() const { return m_list.get(); }

private:
    ui::CControlUI* FindChild(const wchar_t* name) const;
    ui::CComboUI* Combo() const;
    ui::CEditUI* NameEdit() const;
    ui::CControlUI* Menu() const;
    ui::COptionUI* TabOption(int number) const;
    // Rebuilds the drop-down list's entries from `view` and selects `selected` (-1: none),
    // raising "itemselect" only with `notify`.
    void ShowList(const ProfileListView& view, int selected, bool notify);
    void ApplyTabVisibility();
    void SeparateTabGroup();

    int m_deviceType = 0;
    std::wstring m_deviceFolder;
    std::wstring m_factoryProfile;
    std::wstring m_currentId;
    std::unique_ptr<CProfileList> m_list;

    // Looked up on first use.
    mutable ui::CComboUI* m_combo = nullptr;
    mutable ui::CEditUI* m_nameEdit = nullptr;
    mutable ui::CControlUI* m_menu = nullptr;
    mutable std::array<ui::COptionUI*, profilebar::kTabCount> m_tabs{};
};

// The profile control of a device page ("DeviceProfileItem"), or null.
CDeviceProfileUI* FindProfileControl(CKestovarUSBDevice& device);

// What a page does with its profile control while it is built: device type, folders, the list,
// tab 1, and the device takes the selected profile as its current one. The control, or null
// when the page has none.
CDeviceProfileUI* AttachProfileControl(CKestovarUSBDevice& device, int deviceType);

}  // namespace dw

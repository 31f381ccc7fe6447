#pragma once

// The recoil pattern editor of the mouse page ("ShootControl", found in the page as
// "ShootControlItem"): four guns, the thirty shots of the chosen gun's pattern, and the fields of
// the chosen shot (X and Y distance with their direction checks, and the delay after the shot).
// The patterns are the gun files of the mouse's data folder (CRecoilPatternSet); this control
// shows one shot of them at a time and writes it back when the owner says a field was left.
//
// The control keeps the chosen gun (0 at start) and the chosen shot (-1 at start: none). Every
// operation changes the files first and then shows them; nothing here raises notifications of
// its own, so the owner's handlers are never re-entered. UI thread only.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "profiles/CRecoilPatternSet.h"
#include "ui/core/CVerticalLayoutUI.h"

namespace dw::ui {
class COptionUI;
class CTabLayoutUI;
}  // namespace dw::ui

namespace dw {

namespace shootname {
inline constexpr const wchar_t* kControl = L"ShootControlItem";
inline constexpr const wchar_t* kGunPrefix = L"shoot_gun_op_";
inline constexpr const wchar_t* kImageSwitch = L"shoot_image_display_switch";
inline constexpr const wchar_t* kEditLayout = L"bullet_edit_layout";
inline constexpr const wchar_t* kShotPrefix = L"bullet_op_";
inline constexpr const wchar_t* kShotIndex = L"bullet_select_index";
inline constexpr const wchar_t* kPreviousButton = L"bullet_selected_prev";
inline constexpr const wchar_t* kNextButton = L"bullet_selected_next";
inline constexpr const wchar_t* kXCheck = L"bullet_x_check";
inline constexpr const wchar_t* kYCheck = L"bullet_y_check";
inline constexpr const wchar_t* kXEdit = L"bullet_x_eidt";
inline constexpr const wchar_t* kYEdit = L"bullet_y_eidt";
inline constexpr const wchar_t* kDelayEdit = L"bullet_delay_eidt";
inline constexpr const wchar_t* kImportButton = L"shootdate_import_btn";
inline constexpr const wchar_t* kExportButton = L"shootdate_export_btn";
inline constexpr const wchar_t* kSaveButton = L"shootdate_save_btn";
inline constexpr const wchar_t* kResetButton = L"shootdate_reset_btn";
// The texts of the direction checks (language keys).
inline constexpr const wchar_t* kLeftText = L"mouse_move_to_left_text";
inline constexpr const wchar_t* kRightText = L"mouse_move_to_right_text";
inline constexpr const wchar_t* kUpText = L"mouse_move_to_up_text";
inline constexpr const wchar_t* kDownText = L"mouse_move_to_down_text";
}  // namespace shootname

class CShootControlUI : public ui::CVerticalLayoutUI {
public:
    static constexpr const wchar_t* kClassName = L"ShootControl";

    std::wstring GetClass() const override;
    void* GetInterface(std::wstring_view name) override;
    void DoInit() override;

    // Finds the children by name (once). Missing ones are listed and left alone.
    void BindChildren();
    const std::vector<std::wstring>& GetMissingChildren() const { return m_missing; }

    // Start-up: the mouse's data folder and default-data folder (both ending in a separator).
    // Every gun whose file cannot be read gets its factory pattern; gun 0 is chosen, no shot.
    void Initialise(const std::wstring& dataFolder, const std::wstring& defaultFolder);
    bool IsInitialised() const { return m_patterns.has_value(); }

    int GetCurrentGun() const { return m_gun; }
    int GetCurrentShot() const { return m_shot; }

    // Chooses gun `gun` (limited to 0 ... 3), shows its panel and the chosen shot of its pattern.
    void SelectGun(int gun);
    // Chooses shot `shot` (limited to 0 ... 29), shows its number and its values.
    void SelectShot(int shot);
    // Shows shot `shot` of gun `gun` in the fields and checks.
    void LoadShot(int gun, int shot);
    // Writes the fields and checks as shot `shot` of gun `gun` (a field without a number as 0,
    // values limited to what the mouse plays) and shows what was stored.
    RecoilFileResult SaveShot(int gun, int shot);
    // The gun's factory pattern over its file; then the chosen shot is shown again.
    RecoilFileResult ResetGun(int gun);
    // The pattern file at `path` over the chosen gun's file; then the chosen shot is shown.
    RecoilFileResult ImportGun(const std::wstring& path);
    // The chosen gun's file to `path`.
    RecoilFileResult ExportGun(const std::wstring& path) const;
    // A direction check changed: its text follows its state. Nothing is written; the next
    // field that is left writes the shot.
    void ShowDirectionText(const ui::CControlUI* check);

private:
    RecoilShot ReadFields() const;
    void ShowShot(const RecoilShot& shot);
    void ShowDirectionTexts();
    static void SelectOnly(std::span<ui::COptionUI* const> options, int chosen);

    std::optional<CRecoilPatternSet> m_patterns;
    int m_gun = 0;
    int m_shot = -1;
    bool m_bound = false;
    std::vector<std::wstring> m_missing;

    std::array<ui::COptionUI*, recoil::kGunCount> m_guns{};
    std::array<ui::COptionUI*, recoil::kShotCount> m_shots{};
    ui::CTabLayoutUI* m_images = nullptr;
    ui::CControlUI* m_editLayout = nullptr;
    ui::CControlUI* m_shotIndex = nullptr;
    ui::COptionUI* m_xCheck = nullptr;
    ui::COptionUI* m_yCheck = nullptr;
    ui::CControlUI* m_xEdit = nullptr;
    ui::CControlUI* m_yEdit = nullptr;
    ui::CControlUI* m_delayEdit = nullptr;
};

}  // namespace dw

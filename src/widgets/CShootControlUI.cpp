/*
 * Edits one shot of a gun's recoil pattern at a time, over a CRecoilPatternSet created by
 * Initialise. Selecting a gun or shot updates the option groups, and then LoadShot fills the
 * fields from the set. SaveShot reads the fields back and writes them; reset, import and export
 * act on the files before the shot is shown again. Until Initialise, every file operation returns
 * a failure result and the fields show an empty shot.
 */
#include "widgets/CShootControlUI.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "ui/core/COptionUI.h"
#include "ui/core/CTabLayoutUI.h"
#include "widgets/CNamedChildren.h"

namespace dw {

using namespace shootname;

namespace {

std::wstring NumberText(int value)
{
    return std::to_wstring(value);
}

int FieldNumber(const ui::CControlUI* field)
{
    // The field's text is converted to UTF-8 and read by ShotNumberOfText; a missing field reads
    // as 0.
    return field != nullptr ? ShotNumberOfText(platform::WideToUtf8(field->GetText())) : 0;
}

bool IsChecked(const ui::COptionUI* check)
{
    return check != nullptr && check->IsSelected();
}

}  // namespace

std::wstring CShootControlUI::GetClass() const
{
    return kClassName;
}

void* CShootControlUI::GetInterface(std::wstring_view name)
{
    if (name == kClassName)
        return this;
    return ui::CVerticalLayoutUI::GetInterface(name);
}

void CShootControlUI::DoInit()
{
    ui::CVerticalLayoutUI::DoInit();
    BindChildren();
}

void CShootControlUI::BindChildren()
{
    if (m_bound)
        return;
    m_bound = true;
    CNamedChildren children(*this);
    for (size_t n = 0; n < m_guns.size(); ++n)
        m_guns[n] = children.Find<ui::COptionUI>(kGunPrefix + std::to_wstring(n), L"Option");
    for (size_t n = 0; n < m_shots.size(); ++n)
        m_shots[n] = children.Find<ui::COptionUI>(kShotPrefix + std::to_wstring(n), L"Option");
    m_images = children.Find<ui::CTabLayoutUI>(kImageSwitch, L"TabLayout");
    m_editLayout = children.Find(kEditLayout);
    m_shotIndex = children.Find(kShotIndex);
    m_xCheck = children.Find<ui::COptionUI>(kXCheck, L"Option");
    m_yCheck = children.Find<ui::COptionUI>(kYCheck, L"Option");
    m_xEdit = children.Find(kXEdit);
    m_yEdit = children.Find(kYEdit);
    m_delayEdit = children.Find(kDelayEdit);
    // The buttons are looked up only so that absent ones are listed; the pointers are not kept.
    for (const wchar_t* button :
         {kPreviousButton, kNextButton, kImportButton, kExportButton, kSaveButton, kResetButton})
        children.Find(button);
    m_missing = children.Missing();
}

void CShootControlUI::Initialise(const std::wstring& dataFolder, const std::wstring& defaultFolder)
{
    // BindChildren may already have run in DoInit, and its flag then makes this call a no-op; the
    // call also lets Initialise work before DoInit.
    BindChildren();
    m_patterns.emplace(dataFolder, defaultFolder);
    m_patterns->CopyInMissingDefaults();
    // No shot is chosen, so SelectGun shows an empty shot with the edit layout disabled.
    m_shot = -1;
    SelectGun(0);
}

void CShootControlUI::SelectOnly(std::span<ui::COptionUI* const> options, int chosen)
{
    // Without notifications: the owner's handler is what called us.
    for (ui::COptionUI* option : options)
        if (option != nullptr)
            option->Selected(false, false);
    // Every option is cleared first; a chosen index of -1, or one beyond the group, leaves none
    // selected.
    if (chosen >= 0 && static_cast<size_t>(chosen) < options.size() &&
        options[static_cast<size_t>(chosen)] != nullptr)
        options[static_cast<size_t>(chosen)]->Selected(true, false);
}

void CShootControlUI::SelectGun(int gun)
{
    m_gun = ClampGun(gun);
    SelectOnly(m_guns, m_gun);
    if (m_images != nullptr)
        m_images->SelectItem(m_gun, false);
    // The shot index is kept across guns, so the same shot of the new gun is shown.
    LoadShot(m_gun, m_shot);
}

void CShootControlUI::SelectShot(int shot)
{
    m_shot = ClampShot(shot);
    SelectOnly(m_shots, m_shot);
    LoadShot(m_gun, m_shot);
}

void CShootControlUI::LoadShot(int gun, int shot)
{
    // The number is shown 1-based: shot 4 reads "5", and no shot leaves the text empty.
    if (m_shotIndex != nullptr)
        m_shotIndex->SetText(shot >= 0 ? NumberText(shot + 1) : std::wstring());
    if (m_editLayout != nullptr)
        m_editLayout->SetEnabled(shot >= 0);
    if (shot < 0 || !m_patterns) {
        ShowShot(RecoilShot{});
        return;
    }
    ShowShot(m_patterns->LoadShot(gun, shot));
}

RecoilFileResult CShootControlUI::SaveShot(int gun, int shot)
{
    if (!m_patterns)
        return RecoilFileResult::WriteFailed;
    const RecoilShot typed = ReadFields();
    const RecoilFileResult result = m_patterns->SaveShot(gun, shot, typed);
    // On success the fields show the stored values as limited by ClampedShot; on failure they keep
    // what was typed.
    if (result == RecoilFileResult::Ok)
        ShowShot(ClampedShot(typed));
    return result;
}

RecoilFileResult CShootControlUI::ResetGun(int gun)
{
    if (!m_patterns)
        return RecoilFileResult::WriteFailed;
    const RecoilFileResult result = m_patterns->ResetGun(gun);
    // The chosen gun's shot is reloaded whatever the result, so the reset shows only when gun is
    // the chosen gun.
    LoadShot(m_gun, m_shot);
    return result;
}

RecoilFileResult CShootControlUI::ImportGun(const std::wstring& path)
{
    if (!m_patterns)
        return RecoilFileResult::WriteFailed;
    const RecoilFileResult result = m_patterns->ImportGun(m_gun, path);
    LoadShot(m_gun, m_shot);
    return result;
}

RecoilFileResult CShootControlUI::ExportGun(const std::wstring& path) const
{
    return m_patterns ? m_patterns->ExportGun(m_gun, path) : RecoilFileResult::SourceUnreadable;
}

void CShootControlUI::ShowDirectionText(const ui::CControlUI* check)
{
    // Only the two direction checks get a text. The text is a language key: left or up when
    // checked, right or down otherwise.
    if (check == m_xCheck && m_xCheck != nullptr)
        m_xCheck->SetText(IsChecked(m_xCheck) ? kLeftText : kRightText);
    else if (check == m_yCheck && m_yCheck != nullptr)
        m_yCheck->SetText(IsChecked(m_yCheck) ? kUpText : kDownText);
}

RecoilShot CShootControlUI::ReadFields() const
{
    // The argument order follows RecoilShot: x, y, left, up, delay.
    return RecoilShot{FieldNumber(m_xEdit), FieldNumber(m_yEdit), IsChecked(m_xCheck),
                      IsChecked(m_yCheck), FieldNumber(m_delayEdit)};
}

void CShootControlUI::ShowShot(const RecoilShot& shot)
{
    if (m_xEdit != nullptr)
        m_xEdit->SetText(NumberText(shot.x));
    if (m_yEdit != nullptr)
        m_yEdit->SetText(NumberText(shot.y));
    if (m_delayEdit != nullptr)
        m_delayEdit->SetText(NumberText(shot.delay));
    if (m_xCheck != nullptr)
        m_xCheck->Selected(shot.left, false);
    if (m_yCheck != nullptr)
        m_yCheck->Selected(shot.up, false);
    // The checks were set without notifications, so their texts are updated here directly.
    ShowDirectionTexts();
}

void CShootControlUI::ShowDirectionTexts()
{
    ShowDirectionText(m_xCheck);
    ShowDirectionText(m_yCheck);
}

}  // namespace dw

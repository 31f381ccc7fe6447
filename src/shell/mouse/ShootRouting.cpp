/*
 * Turns a control name into a recoil editor action and, for numbered options, the gun or shot
 * number. Fixed names are checked first, compared without regard to case. Numbered prefixes
 * follow, with each number checked against its count. A name that matches neither, or whose number
 * is out of range, yields the default route with action None.
 */
#include "shell/mouse/ShootRouting.h"

#include <array>

#include "platform/NameIndex.h"
#include "platform/TextCase.h"
#include "profiles/RecoilPatternFiles.h"
#include "widgets/CShootControlUI.h"

namespace dw::shoot {

namespace {

struct NameRow {
    std::wstring_view name;
    ShootAction action;
};

// Fixed-name controls carry index 0. Both check boxes share one action, as do the three shot
// fields.
constexpr std::array kNamed{
    NameRow{shootname::kXCheck, ShootAction::DirectionCheck},
    NameRow{shootname::kYCheck, ShootAction::DirectionCheck},
    NameRow{shootname::kXEdit, ShootAction::SaveShot},
    NameRow{shootname::kYEdit, ShootAction::SaveShot},
    NameRow{shootname::kDelayEdit, ShootAction::SaveShot},
    NameRow{shootname::kPreviousButton, ShootAction::PreviousShot},
    NameRow{shootname::kNextButton, ShootAction::NextShot},
    NameRow{shootname::kResetButton, ShootAction::ResetGun},
    NameRow{shootname::kImportButton, ShootAction::ImportGun},
    NameRow{shootname::kExportButton, ShootAction::ExportGun},
    NameRow{shootname::kSaveButton, ShootAction::Upload},
};

struct PrefixRow {
    std::wstring_view prefix;
    ShootAction action;
    int count;
};

// `count` is the exclusive upper bound for the number after each prefix.
constexpr std::array kNumbered{
    PrefixRow{shootname::kGunPrefix, ShootAction::SelectGun, recoil::kGunCount},
    PrefixRow{shootname::kShotPrefix, ShootAction::SelectShot, recoil::kShotCount},
};

}  // namespace

ShootRoute ResolveShootControl(std::wstring_view name)
{
    for (const NameRow& row : kNamed)
        if (EqualsIgnoringCase(name, row.name))
            return {row.action, 0};
    // For example, kGunPrefix followed by 2 gives {SelectGun, 2}, while a number not below
    // kGunCount falls through to None.
    for (const PrefixRow& row : kNumbered)
        if (const std::optional<size_t> index = IndexAfterPrefix(name, row.prefix);
            index && *index < static_cast<size_t>(row.count))
            return {row.action, *index};
    // The default route is {None, 0}, which callers treat as "not a recoil control".
    return {};
}

}  // namespace dw::shoot

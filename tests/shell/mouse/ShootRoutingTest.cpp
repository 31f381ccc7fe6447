// The recoil editor's rows of the settings dispatch as pure lookups: every control name of the
// editor, numbered options only within their count, names compared without regard to case.

#include <gtest/gtest.h>

#include "shell/mouse/ShootRouting.h"

namespace dw::shoot {
namespace {

TEST(ShootRouting, EveryEditorControlHasItsAction)
{
    const struct {
        const wchar_t* name;
        ShootRoute route;
    } kRows[] = {
        {L"shoot_gun_op_0", {ShootAction::SelectGun, 0}},
        {L"shoot_gun_op_3", {ShootAction::SelectGun, 3}},
        {L"shoot_gun_op_4", {}},
        {L"bullet_op_0", {ShootAction::SelectShot, 0}},
        {L"Bullet_Op_29", {ShootAction::SelectShot, 29}},
        {L"bullet_op_30", {}},
        {L"bullet_op_", {}},
        {L"bullet_x_check", {ShootAction::DirectionCheck, 0}},
        {L"bullet_y_check", {ShootAction::DirectionCheck, 0}},
        {L"bullet_x_eidt", {ShootAction::SaveShot, 0}},
        {L"bullet_y_eidt", {ShootAction::SaveShot, 0}},
        {L"bullet_delay_eidt", {ShootAction::SaveShot, 0}},
        {L"bullet_selected_prev", {ShootAction::PreviousShot, 0}},
        {L"bullet_selected_next", {ShootAction::NextShot, 0}},
        {L"shootdate_reset_btn", {ShootAction::ResetGun, 0}},
        {L"shootdate_import_btn", {ShootAction::ImportGun, 0}},
        {L"shootdate_export_btn", {ShootAction::ExportGun, 0}},
        {L"SHOOTDATE_SAVE_BTN", {ShootAction::Upload, 0}},
        {L"DPI_edit_1", {}},
        {L"", {}},
    };
    for (const auto& row : kRows)
        EXPECT_EQ(ResolveShootControl(row.name), row.route) << row.name;
}

}  // namespace
}  // namespace dw::shoot

#pragma once

// Which recoil editor action a control of the mouse page's recoil editor stands for, as pure
// data: the main window's settings dispatch asks here before it hands a notification on.

#include <cstddef>
#include <string_view>

namespace dw::shoot {

enum class ShootAction {
    None,
    SelectGun,       // "shoot_gun_op_" n (selectchanged)
    SelectShot,      // "bullet_op_" n (selectchanged)
    DirectionCheck,  // "bullet_x_check", "bullet_y_check" (selectchanged)
    SaveShot,        // "bullet_x_eidt", "bullet_y_eidt", "bullet_delay_eidt" (killfocus)
    PreviousShot,    // "bullet_selected_prev" (click)
    NextShot,        // "bullet_selected_next" (click)
    ResetGun,        // "shootdate_reset_btn" (click)
    ImportGun,       // "shootdate_import_btn" (click)
    ExportGun,       // "shootdate_export_btn" (click)
    Upload,          // "shootdate_save_btn" (click)
};

struct ShootRoute {
    ShootAction action = ShootAction::None;
    size_t index = 0;  // the gun or shot of a numbered option
    friend bool operator==(const ShootRoute&, const ShootRoute&) = default;
};

// The action of a control name (compared without regard to case); numbered options carry their
// number, which must be a gun 0 ... 3 or a shot 0 ... 29.
ShootRoute ResolveShootControl(std::wstring_view name);

}  // namespace dw::shoot

#pragma once

// `dunwake-ctl keyboard settings` and `keyboard set-setting`: the keyboard's system settings as
// the lighting page shows and changes them, on the same table and the same change.

#include <ostream>
#include <string>

namespace dw {
class CKestovarKeyboardDevice;
}

namespace dw::ctl {

// One line per setting ("polling_rate=2"), the repeat delay with its time; or a JSON array of
// {name, value, maximum, in_settings_block}.
void PrintSystemSettings(CKestovarKeyboardDevice& device, bool json, std::ostream& out);

// Changes the setting named `name` to `valueText`; the process exit status.
int SetSystemSettingFromText(CKestovarKeyboardDevice& device, const std::string& name,
                             const std::string& valueText, std::ostream& out, std::ostream& err);

}  // namespace dw::ctl

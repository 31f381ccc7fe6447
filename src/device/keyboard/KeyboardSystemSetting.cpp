/*
 * Describes each keyboard system setting in a constant table and edits the settings through it.
 * The enum value doubles as the table index. A row gives the member pointer into
 * KeyboardSystemStages, the largest accepted value, and whether the settings block must be
 * written. ChangeSystemSetting checks the value through WithSystemSetting, stores and saves it,
 * then writes the block only for rows that travel in it.
 */
#include "device/keyboard/KeyboardSystemSetting.h"

#include <algorithm>
#include <array>

#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "transport/TransportResult.h"

namespace dw {

namespace {

using S = KeyboardSystemStages;

// Polling rate and repeat delay are option numbers 0..3; the switches are 0 or 1. The repeat
// rate is the slider's value.
constexpr std::array kRows{
    SystemSettingRow{SystemSetting::PollingRate, "polling_rate", &S::PollingRate, 3, true},
    SystemSettingRow{SystemSetting::RepeatDelay, "repeat_delay", &S::RepeatDelay, 3, false},
    SystemSettingRow{SystemSetting::RepeatRate, "repeat_rate", &S::Repeat, 20, false},
    SystemSettingRow{SystemSetting::WinLock, "win_lock", &S::WinFlag, 1, true},
    SystemSettingRow{SystemSetting::WFlag, "w_flag", &S::WFlag, 1, true},
    SystemSettingRow{SystemSetting::Key6, "six_key_rollover", &S::Key6Flag, 1, true},
};

}  // namespace

std::span<const SystemSettingRow> SystemSettingTable()
{
    return kRows;
}

const SystemSettingRow& SystemSettingRowOf(SystemSetting setting)
{
    // Indexes by the enum's value, so kRows must list the rows in the enum's order; reordering
    // either one makes this return the wrong row.
    return kRows[static_cast<size_t>(setting)];
}

std::optional<SystemSetting> SystemSettingNamed(std::string_view name)
{
    // A linear search for an exact, case-sensitive name match; an unknown name gives nullopt.
    const auto found =
        std::ranges::find_if(kRows, [&](const SystemSettingRow& row) { return row.name == name; });
    if (found == kRows.end())
        return std::nullopt;
    return found->setting;
}

std::optional<KeyboardSystemStages> WithSystemSetting(const KeyboardSystemStages& stages,
                                                      SystemSetting setting, int value)
{
    const SystemSettingRow& row = SystemSettingRowOf(setting);
    // Checked against the row's maximum: repeat rate 20 is accepted and 21 rejected, and win lock
    // 2 is rejected, as is any negative value.
    if (value < 0 || value > row.maximum)
        return std::nullopt;
    KeyboardSystemStages changed = stages;
    // The pointer to member writes the row's field in the copy only; `stages` is left as it was.
    changed.*row.member = static_cast<uint16_t>(value);
    return changed;
}

int ChangeSystemSetting(CKestovarKeyboardDevice& device, SystemSetting setting, int value)
{
    const std::optional<KeyboardSystemStages> changed =
        WithSystemSetting(device.GetSystemStages(), setting, value);
    if (!changed)
        return result::kBadArgument;
    // Stored and saved even for rows that do not travel in the block, which then return kSuccess.
    // Otherwise ApplySettings' result is returned as is.
    device.SetSystemStages(*changed);
    device.SaveProfile();
    if (!SystemSettingRowOf(setting).inSettingsBlock)
        return result::kSuccess;
    return device.ApplySettings(0, 0, 0, 0, 0);
}

}  // namespace dw

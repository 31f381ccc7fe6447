#pragma once

// The keyboard's system settings as the lighting page and `dunwake-ctl keyboard set-setting`
// edit them: one row per setting with its command-line name, the member of the profile's system
// settings it changes, its largest value and whether it travels in the settings block (polling
// rate and the three switches) or is stored with the profile only (repeat rate and delay).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/KeyboardSystemSettings.h"

namespace dw {

class CKestovarKeyboardDevice;

enum class SystemSetting : uint8_t { PollingRate, RepeatDelay, RepeatRate, WinLock, WFlag, Key6 };

struct SystemSettingRow {
    SystemSetting setting;
    std::string_view name;  // the command line's name
    uint16_t KeyboardSystemStages::*member;
    uint16_t maximum;
    bool inSettingsBlock;
};

// Every row, in the order the settings are listed.
std::span<const SystemSettingRow> SystemSettingTable();
const SystemSettingRow& SystemSettingRowOf(SystemSetting setting);
std::optional<SystemSetting> SystemSettingNamed(std::string_view name);

// `stages` with `setting` = `value`; nothing when the value is outside 0..maximum. Pure.
std::optional<KeyboardSystemStages> WithSystemSetting(const KeyboardSystemStages& stages,
                                                      SystemSetting setting, int value);

// Stores `value` in the device's system settings and its profile and saves the profile; a
// setting that travels in the settings block also writes the block. The block write's result,
// kSuccess when nothing was written, kBadArgument for a value out of range.
int ChangeSystemSetting(CKestovarKeyboardDevice& device, SystemSetting setting, int value);

}  // namespace dw

/*
 * Prints and changes the keyboard's system settings by walking SystemSettingTable. Its rows give
 * each setting's name, its member in KeyboardSystemStages, its maximum and whether it lives in the
 * settings block. A new value must be a whole number that WithSystemSetting accepts before
 * ChangeSystemSetting writes it.
 */
#include "CtlKeyboardSystem.h"

#include <json/value.h>
#include <json/writer.h>

#include <charconv>

#include "CtlCommands.h"
#include "CtlKeyboardDevice.h"
#include "device/keyboard/CKestovarKeyboardDevice.h"
#include "device/keyboard/KeyboardSystemSetting.h"
#include "transport/TransportResult.h"
#include "widgets/CLightControlUI.h"

namespace dw::ctl {

namespace {

std::string AllNames()
{
    // Joins the table's names with ", " for the error message, putting no separator before the
    // first name.
    std::string names;
    for (const SystemSettingRow& row : SystemSettingTable())
        names += (names.empty() ? "" : ", ") + std::string(row.name);
    return names;
}

}  // namespace

void PrintSystemSettings(CKestovarKeyboardDevice& device, bool json, std::ostream& out)
{
    const KeyboardSystemStages stages = device.GetSystemStages();
    if (json) {
        Json::Value list(Json::arrayValue);
        for (const SystemSettingRow& row : SystemSettingTable()) {
            Json::Value entry;
            entry["name"] = std::string(row.name);
            // Each row holds a pointer to a member of KeyboardSystemStages, so one loop reads
            // every setting without naming any of them.
            entry["value"] = stages.*row.member;
            entry["maximum"] = row.maximum;
            entry["in_settings_block"] = row.inSettingsBlock;
            list.append(entry);
        }
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "  ";
        out << Json::writeString(writer, list) << '\n';
        return;
    }
    for (const SystemSettingRow& row : SystemSettingTable()) {
        out << row.name << '=' << stages.*row.member;
        // The page shows an option outside 0..3 as option 0; the delay is labelled with its time.
        if (row.setting == SystemSetting::RepeatDelay)
            out << " ("
                << lightpanel::kRepeatDelayStepMs *
                       (CLightControlUI::ShownOption(stages.*row.member) + 1)
                << " ms)";
        out << '\n';
    }
}

int SetSystemSettingFromText(CKestovarKeyboardDevice& device, const std::string& name,
                             const std::string& valueText, std::ostream& out, std::ostream& err)
{
    const std::optional<SystemSetting> setting = SystemSettingNamed(name);
    if (!setting) {
        err << "There is no setting " << name << "; the settings are " << AllNames() << ".\n";
        return kExitUsage;
    }
    const SystemSettingRow& row = SystemSettingRowOf(*setting);
    int value = -1;
    // from_chars must consume the whole text: "3x" and "" fail, as does a number WithSystemSetting
    // does not accept, and all of them get the same range message.
    const auto [end, error] =
        std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
    if (error != std::errc() || end != valueText.data() + valueText.size() ||
        !WithSystemSetting(device.GetSystemStages(), *setting, value)) {
        err << name << " takes a number from 0 to " << row.maximum << ".\n";
        return kExitUsage;
    }
    const int code = ChangeSystemSetting(device, *setting, value);
    if (code != result::kSuccess) {
        err << "The settings could not be written: " << ResultText(code) << ".\n";
        return kExitDeviceError;
    }
    out << name << '=' << value << '\n'
        << (row.inSettingsBlock ? "written to the keyboard and the profile\n"
                                : "stored in the profile\n");
    return kExitSuccess;
}

}  // namespace dw::ctl

/*
 * Turns what the device list reports into the update list's rows. FillModelRows copies the model
 * table, clears every version, then applies the readings in order, so a later reading for the same
 * family overrides an earlier one. The program's version is then put in its own row.
 * RowsWithVersion drops every row still at 0. DescribeUpdateRow turns one row into the texts an
 * item shows.
 */
#include "shell/settings/UpdateRows.h"

#include <cstdio>

#include "platform/store/RegistryKeys.h"

namespace dw {

std::array<ModelNameEntry, family::kCount>
FillModelRows(std::span<const DeviceVersionReading> readings, uint32_t programVersion)
{
    // Names, codes and flags come from the table; the versions are zeroed so that only readings
    // fill them.
    std::array<ModelNameEntry, family::kCount> rows = kModelNames;
    for (ModelNameEntry& row : rows)
        row.version = 0;
    for (const DeviceVersionReading& reading : readings) {
        // This also catches -1, the reading of an entry without a device.
        if (reading.familyRow < 0 || reading.familyRow >= static_cast<int>(rows.size())) {
            // An entry without a device clears the row at its own list position.
            if (reading.listPosition >= 0 && reading.listPosition < static_cast<int>(rows.size()))
                rows[static_cast<size_t>(reading.listPosition)].version = 0;
            // For example a reading with family -1 at list position 2 zeroes rows[2], even if an
            // earlier reading had filled it.
            continue;
        }
        ModelNameEntry& row = rows[static_cast<size_t>(reading.familyRow)];
        // A closed command connection zeroes the row, even if an earlier reading had set a version
        // for it.
        if (!reading.commandOpened) {
            row.version = 0;
        } else if (reading.throughReceiver) {
            // A receiver whose device is not linked says nothing about the device's release:
            // the row keeps what an earlier entry gave it.
            if (reading.entryConnected) {
                row.version = reading.version;
                row.updateFlag = kUpdateFlagThroughReceiver;
            }
        } else {
            row.version = reading.version;
        }
    }
    // Written after the loop, so no reading can change the program row.
    rows[kApplicationModelRow].version = static_cast<int32_t>(programVersion);
    return rows;
}

std::vector<ModelNameEntry> RowsWithVersion(std::span<const ModelNameEntry> rows)
{
    std::vector<ModelNameEntry> kept;
    for (const ModelNameEntry& row : rows)
        if (row.version != 0)
            kept.push_back(row);
    return kept;
}

std::vector<ModelNameEntry> CollectUpdateRows(std::span<const DeviceVersionReading> readings)
{
    // Worked every call from the installed version text; "0.1.0" gives 10.
    const uint32_t program = platform::VersionNumberFromText(platform::InstalledDisplayVersion());
    const auto rows = FillModelRows(readings, program);
    return RowsWithVersion(rows);
}

bool IsProgramRow(const ModelNameEntry& row)
{
    const ModelNameEntry& program = kModelNames[kApplicationModelRow];
    // Version and flags are not compared, so a row that has been filled in still matches the
    // table's entry.
    return row.modelCode == program.modelCode && row.shortName == program.shortName;
}

std::wstring FormatReleaseNumber(uint16_t release)
{
    // The release is binary-coded decimal: two digits of major, two of minor.
    wchar_t text[16];
    // Each byte is printed in hex, so its two BCD digits read as decimal: 0x0105 gives "1" and
    // "05", that is "1.05"; 0x1210 gives "12.10".
    std::swprintf(text, sizeof text / sizeof text[0], L"%X.%02X",
                  static_cast<unsigned>(release >> 8), static_cast<unsigned>(release & 0xFF));
    return text;
}

UpdateRowText DescribeUpdateRow(const ModelNameEntry& row)
{
    UpdateRowText text;
    text.name = std::wstring(row.displayName);
    text.modelCode = std::wstring(row.modelCode);
    text.isProgram = IsProgramRow(row);
    // For a device only the low 16 bits of the version are formatted; available stays empty.
    text.installed = text.isProgram ? platform::InstalledDisplayVersion()
                                    : FormatReleaseNumber(static_cast<uint16_t>(row.version));
    return text;
}

}  // namespace dw

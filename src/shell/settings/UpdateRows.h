#pragma once

// The rows of the settings window's update list: one per connected device, with the firmware
// release the device reports, and one for the program itself. The same rows are printed by
// `dunwake-ctl versions`, so both are built here from plain readings, without windows or
// device objects.
//
// A device's version is the release number of its HID attributes (the USB bcdDevice) on the
// connection it is reached through: the cable's, or the receiver's for a device linked through
// its receiver. The program's version is the installed version with its dots removed
// ("0.1.0" gives 10). Rows whose version is 0 (no device, a closed connection) are left out.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "transport/DeviceTables.h"

namespace dw {

// What the device list knows of one of its entries.
struct DeviceVersionReading {
    // The entry's device family (row of the family tables); -1 when the entry has no device.
    int familyRow = -1;
    // The entry's position in the device list.
    int listPosition = 0;
    bool commandOpened = false;    // the device's command connection is open
    bool throughReceiver = false;  // it is reached through its 2.4 GHz receiver
    bool entryConnected = false;   // the list entry counts the device as connected
    uint16_t version = 0;          // release number of the connection it is reached through
};

// Update flag of a row whose device answers through its receiver.
inline constexpr int32_t kUpdateFlagThroughReceiver = -1;

// The four model-name rows with their versions filled in from the readings, in list order, and
// the program's version number in the last row.
std::array<ModelNameEntry, family::kCount>
FillModelRows(std::span<const DeviceVersionReading> readings, uint32_t programVersion);

// The rows handed to the update list: those whose version is not 0, in table order.
std::vector<ModelNameEntry> RowsWithVersion(std::span<const ModelNameEntry> rows);

// FillModelRows with this build's version, then RowsWithVersion.
std::vector<ModelNameEntry> CollectUpdateRows(std::span<const DeviceVersionReading> readings);

// Whether the row stands for the program rather than a device.
bool IsProgramRow(const ModelNameEntry& row);

// A device release number as the user reads it: the USB form "major.minor" with two minor
// digits (0x0105 gives "1.05").
std::wstring FormatReleaseNumber(uint16_t release);

// What one item of the update list shows.
struct UpdateRowText {
    std::wstring name;       // the model's display name
    std::wstring modelCode;  // the model code of the table
    std::wstring installed;  // the installed version, as the user reads it
    std::wstring available;  // the version an update would install; empty: none known
    bool isProgram = false;
};

// The texts of a row. The program's installed version is this build's version text; no update
// source is configured, so nothing is available.
UpdateRowText DescribeUpdateRow(const ModelNameEntry& row);

}  // namespace dw

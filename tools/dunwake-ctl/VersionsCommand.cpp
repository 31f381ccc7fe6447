/*
 * Reports the version of each discovered device, along with any rows CollectUpdateRows adds such
 * as this program's own, as text or JSON. ReadVersions runs a discovery pass and keeps the first
 * command interface per device family in slot order. It opens that interface briefly to read the
 * version of the side it is reached through, and records the reading's list position. RunVersions
 * turns each row into text; with no update source configured, the same closing status is printed
 * either way.
 */
#include <json/value.h>
#include <json/writer.h>

#include <cstdio>
#include <map>
#include <set>

#include "CtlCommands.h"
#include "platform/Utf8.h"
#include "shell/settings/UpdateRows.h"
#include "transport/CDeviceSlotList.h"
#include "transport/CDeviceTransport.h"
#include "transport/DeviceKinds.h"
#include "transport/DeviceLookup.h"
#include "transport/DiscoveryPass.h"

namespace dw::ctl {

namespace {

// One reading per device found, as the program's device list would hold it: a device reached
// both ways is listed once, by cable. The release is the one of the interface it is reached
// through (for a receiver, the receiver's).
std::vector<DeviceVersionReading> ReadVersions(hid::IHidBackend& backend, bool& listed)
{
    CHidConnection probe(&backend);
    CDeviceSlotList slots;
    // The map keeps entries ordered by slot, which the first-per-family rule below depends on.
    std::map<int, DeviceInterfaceEntry> found;
    listed = RunDiscoveryPass(
        probe, slots, [&](int slot, const DeviceInterfaceEntry& entry) { found[slot] = entry; });

    std::vector<DeviceVersionReading> readings;
    std::set<int> families;
    // Cable slots come before the receiver slots of the same device in the table.
    for (const auto& [slot, entry] : found) {
        if (entry.role != role::kCommand)
            continue;
        const int family = FamilyRowOfSlot(static_cast<size_t>(slot));
        // A slot with no family row, or a family already read, is skipped; since cable slots come
        // first, a device reached both ways keeps its cable reading.
        if (family < 0 || !families.insert(family).second)
            continue;
        CDeviceTransport transport(&backend);
        DeviceVersionReading reading;
        reading.familyRow = family;
        // Index among the readings kept so far, 0 for the first device.
        reading.listPosition = static_cast<int>(readings.size());
        // The version is read even when Connect fails; commandOpened records the outcome for the
        // row builder.
        reading.commandOpened = transport.Connect(entry);
        reading.throughReceiver = IsReceiverKind(entry.kind);
        reading.entryConnected = true;
        reading.version = transport.Attributes(transport.ActiveSide()).versionNumber;
        transport.Disconnect();
        readings.push_back(reading);
    }
    return readings;
}

std::string Utf8(std::wstring_view text)
{
    return platform::WideToUtf8(std::wstring(text));
}

constexpr const char* kLatestSentence =
    "No update source is configured: the installed versions are the latest known.";

}  // namespace

int RunVersions(hid::IHidBackend& backend, bool json, std::ostream& out, std::ostream& err)
{
    bool listed = false;
    const std::vector<DeviceVersionReading> readings = ReadVersions(backend, listed);
    // Here a listing failure is only a warning: the rows are still printed, and the exit code
    // reports the failure at the end.
    if (!listed)
        err << "The HID interfaces could not be listed; only the program's version is shown.\n";
    const std::vector<ModelNameEntry> rows = CollectUpdateRows(readings);

    if (json) {
        Json::Value document(Json::objectValue);
        Json::Value& items = document["items"] = Json::Value(Json::arrayValue);
        for (const ModelNameEntry& row : rows) {
            const UpdateRowText text = DescribeUpdateRow(row);
            Json::Value item(Json::objectValue);
            item["name"] = Utf8(text.name);
            item["model"] = Utf8(text.modelCode);
            item["program"] = text.isProgram;
            item["throughReceiver"] = row.updateFlag == kUpdateFlagThroughReceiver;
            item["installed"] = Utf8(text.installed);
            // An empty available version becomes JSON null, and updateSource is always null.
            item["available"] =
                text.available.empty() ? Json::Value() : Json::Value(Utf8(text.available));
            items.append(item);
        }
        document["updateSource"] = Json::Value();
        document["status"] = kLatestSentence;
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "  ";
        out << Json::writeString(writer, document) << '\n';
        return listed ? kExitSuccess : kExitDeviceError;
    }

    for (const ModelNameEntry& row : rows) {
        const UpdateRowText text = DescribeUpdateRow(row);
        // snprintf cuts a line longer than 255 characters instead of overflowing; the padded
        // widths keep the columns aligned.
        char line[256];
        std::snprintf(
            line, sizeof line, "%-22s %-12s installed %-8s available %s%s", Utf8(text.name).c_str(),
            Utf8(text.modelCode).c_str(), Utf8(text.installed).c_str(),
            text.available.empty() ? "-" : Utf8(text.available).c_str(),
            text.isProgram
                ? "  (this program)"
                : (row.updateFlag == kUpdateFlagThroughReceiver ? "  (through its receiver)" : ""));
        out << line << '\n';
    }
    out << kLatestSentence << '\n';
    return listed ? kExitSuccess : kExitDeviceError;
}

}  // namespace dw::ctl

/*
 * Parses a comma-separated device list into table entries, then builds a VirtualHidBus with one
 * EmulatedDevice per model and plugs each requested link. Names are trimmed of spaces and tabs,
 * empty items are skipped, and "all" expands to every table entry. An unknown name returns before
 * any bus is built.
 */
#include "emulator/EmulatorFactory.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace dw::emu {

namespace {

struct DeviceName {
    std::string_view name;
    DeviceModel model;
    Link link;
};

// The two names of the keyboard share one DeviceModel, and so do the two names of the mouse.
// BuildEmulatedBus therefore gives each pair a single device.
constexpr std::array<DeviceName, 7> kDeviceNames = {{
    {"keyboard", DeviceModel::Keyboard, Link::Cable},
    {"keyboard-receiver", DeviceModel::Keyboard, Link::Receiver},
    {"mouse", DeviceModel::Mouse, Link::Cable},
    {"mouse-receiver", DeviceModel::Mouse, Link::Receiver},
    {"mousepad", DeviceModel::Mousepad, Link::Cable},
    {"headset", DeviceModel::Headset, Link::Cable},
    {"other-mouse", DeviceModel::OtherMouse, Link::Cable},
}};

constexpr std::string_view kAll = "all";

std::string_view Trim(std::string_view text)
{
    // For example, " \tmouse " becomes "mouse". A text made only of blanks becomes an empty view.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string_view EmulatedDeviceNames()
{
    // This literal repeats the kDeviceNames names in order, plus "all", so a new table entry must
    // be added here as well.
    return "keyboard,keyboard-receiver,mouse,mouse-receiver,mousepad,headset,other-mouse,all";
}

bool LookupEmulatedDeviceName(std::string_view name, DeviceModel& model, Link& link)
{
    for (const DeviceName& entry : kDeviceNames) {
        // The argument is trimmed, so " mouse" matches. "all" is not in the table and gives false.
        if (entry.name == Trim(name)) {
            model = entry.model;
            link = entry.link;
            return true;
        }
    }
    return false;
}

int BuildEmulatedBus(std::string_view list, std::unique_ptr<VirtualHidBus>& bus,
                     std::string& badName)
{
    bus.reset();
    badName.clear();
    std::vector<const DeviceName*> wanted;
    size_t start = 0;
    // The `<=` lets the loop read the item after the last comma. For example, "mouse," yields
    // "mouse" and then an empty item, and an empty list yields one empty item and then
    // kEmulateEmptyList.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = Trim(list.substr(start, comma - start));
        start = comma + 1;
        if (name.empty())
            continue;
        if (name == kAll) {
            for (const DeviceName& entry : kDeviceNames)
                wanted.push_back(&entry);
            continue;
        }
        const DeviceName* found = nullptr;
        for (const DeviceName& entry : kDeviceNames) {
            if (entry.name == name)
                found = &entry;
        }
        if (found == nullptr) {
            // badName is set only for an unknown name.
            badName = std::string(name);
            return kEmulateUnknownDevice;
        }
        wanted.push_back(found);
    }
    if (wanted.empty())
        return kEmulateEmptyList;

    auto built = std::make_unique<VirtualHidBus>();
    // An unset or empty variable leaves the flash memory unkept.
    if (const char* folder = std::getenv(kKeptMemoryVariable); folder != nullptr && *folder != 0)
        built->KeepMemoryIn(folder);
    for (const DeviceName* entry : wanted) {
        // A repeated model reuses its device, so "keyboard,keyboard-receiver" plugs both links of
        // one keyboard. A plug that changes nothing returns false, and that result is ignored
        // here.
        EmulatedDevice* device = built->FindDevice(entry->model);
        if (device == nullptr)
            device = &built->AddDevice(entry->model);
        if (entry->link == Link::Cable)
            device->PlugCable();
        else
            device->PlugReceiver();
    }
    // `bus` is filled only on success and stays reset on every error return.
    bus = std::move(built);
    return kEmulateOk;
}

}  // namespace dw::emu

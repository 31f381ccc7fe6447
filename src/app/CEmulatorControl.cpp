/*
 * Implements the automation channel's controls over the emulated devices of --emulate: Create
 * builds the shared virtual HID bus, Backend hands that bus to the program as its HID backend, and
 * each control resolves a device name to a model and a link, finds that model's device on the bus
 * and acts on it. Every control returns an empty string on success and a readable reason
 * otherwise, so a caller can pass the text straight back. Only Plug adds a device to the bus; the
 * other controls fail on a model that has never been plugged in.
 */
#include "app/CEmulatorControl.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "emulator/EmulatorFactory.h"
#include "emulator/KeyboardFirmware.h"
#include "emulator/MouseFirmware.h"
#include "emulator/VirtualHidBus.h"

namespace dw::app {

namespace {

// Blank means made only of spaces, tabs and commas, so "", " " and ", ," all count as an empty
// device list.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t,") == std::string::npos;
}

// The reason given for a name that LookupEmulatedDeviceName does not know; it also lists the known
// names.
std::string UnknownDevice(const std::string& device)
{
    return "unknown device " + device + " (known: " + std::string(emu::EmulatedDeviceNames()) + ")";
}

}  // namespace

CEmulatorControl::CEmulatorControl(std::shared_ptr<emu::VirtualHidBus> bus)
    : m_bus(std::move(bus))
{}

CEmulatorControl::~CEmulatorControl() = default;

std::unique_ptr<CEmulatorControl> CEmulatorControl::Create(const std::string& list,
                                                           std::string& error)
{
    // A blank list skips BuildEmulatedBus and gives an empty bus, which is not an error.
    if (IsBlank(list))
        return std::unique_ptr<CEmulatorControl>(
            new CEmulatorControl(std::make_shared<emu::VirtualHidBus>()));
    std::unique_ptr<emu::VirtualHidBus> bus;
    std::string badName;
    // A null bus is treated as a failure even when the result code says success, so a control
    // never holds a null bus.
    if (emu::BuildEmulatedBus(list, bus, badName) != emu::kEmulateOk || !bus) {
        error = "Unknown emulated device \"" + badName + "\"; the names are " +
                std::string(emu::EmulatedDeviceNames()) + ".";
        return nullptr;
    }
    return std::unique_ptr<CEmulatorControl>(
        new CEmulatorControl(std::shared_ptr<emu::VirtualHidBus>(std::move(bus))));
}

// The bus is shared, not copied, so devices plugged in through this object are the ones the
// program sees.
std::shared_ptr<hid::IHidBackend> CEmulatorControl::Backend() const
{
    return m_bus;
}

std::string CEmulatorControl::Plug(const std::string& device)
{
    emu::DeviceModel model{};
    emu::Link link{};
    if (!emu::LookupEmulatedDeviceName(device, model, link))
        return UnknownDevice(device);
    // The first Plug of a model adds its device; later Plugs reuse it, so a cable and a receiver
    // of one model act on the same device.
    emu::EmulatedDevice* found = m_bus->FindDevice(model);
    if (found == nullptr)
        found = &m_bus->AddDevice(model);
    // The link comes from the device name, so each name plugs in exactly one link; changed is
    // false when that link was already in.
    const bool changed = link == emu::Link::Cable ? found->PlugCable() : found->PlugReceiver();
    return changed ? std::string() : device + " is already plugged in";
}

std::string CEmulatorControl::Unplug(const std::string& device)
{
    emu::DeviceModel model{};
    emu::Link link{};
    if (!emu::LookupEmulatedDeviceName(device, model, link))
        return UnknownDevice(device);
    emu::EmulatedDevice* found = m_bus->FindDevice(model);
    // Unplug never adds a device; an unknown model and a link already out both give the same "not
    // plugged in" reason.
    const bool changed = found != nullptr && (link == emu::Link::Cable ? found->UnplugCable()
                                                                       : found->UnplugReceiver());
    return changed ? std::string() : device + " is not plugged in";
}

std::string CEmulatorControl::SetPower(const std::string& device, bool on)
{
    emu::DeviceModel model{};
    emu::Link link{};
    if (!emu::LookupEmulatedDeviceName(device, model, link))
        return UnknownDevice(device);
    emu::EmulatedDevice* found = m_bus->FindDevice(model);
    // Power can be switched on a device that is plugged in or unplugged, as long as Plug has added
    // it at least once.
    if (found == nullptr)
        return device + " was never plugged in";
    found->SetPowered(on);
    return {};
}

std::string CEmulatorControl::Notify(const std::string& device, uint16_t code)
{
    emu::DeviceModel model{};
    emu::Link link{};
    if (!emu::LookupEmulatedDeviceName(device, model, link))
        return UnknownDevice(device);
    emu::EmulatedDevice* found = m_bus->FindDevice(model);
    // A device that was never added and one whose notification finds no link both get the same
    // reason.
    if (found == nullptr || !found->SendNotification(code))
        return device + " has no connection to notify through";
    return {};
}

std::string CEmulatorControl::KeyMapEntry(const std::string& device, uint32_t slot,
                                          std::string& entry)
{
    emu::DeviceModel model{};
    emu::Link link{};
    if (!emu::LookupEmulatedDeviceName(device, model, link))
        return UnknownDevice(device);
    emu::EmulatedDevice* found = m_bus->FindDevice(model);
    const emu::KeyboardFirmware* keyboard = found != nullptr ? found->Keyboard() : nullptr;
    if (keyboard == nullptr)
        return device + " has no key map";
    // Each slot takes three bytes. The bound is computed in 64 bits so that slot * 3 cannot wrap:
    // slot 5 needs at least 18 bytes and reads bytes 15, 16 and 17.
    const std::vector<uint8_t> map = keyboard->KeyMap(1);
    if (uint64_t{slot} * 3 + 3 > map.size())
        return "the key map has no slot " + std::to_string(slot);
    // Three two-digit values, two spaces and the terminator take 9 characters, well inside the
    // 16-byte buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%02x %02x %02x", map[slot * 3], map[slot * 3 + 1],
                  map[slot * 3 + 2]);
    entry = text;
    return {};
}

std::string CEmulatorControl::TypeKeys(const std::string& device, uint32_t count)
{
    emu::DeviceModel model{};
    emu::Link link{};
    if (!emu::LookupEmulatedDeviceName(device, model, link))
        return UnknownDevice(device);
    emu::EmulatedDevice* found = m_bus->FindDevice(model);
    const std::vector<uint8_t> slots =
        found != nullptr ? found->KeySlots() : std::vector<uint8_t>{};
    // A device without key slots, or one never added, fails before any key is typed; a count of 0
    // on a keyboard succeeds and types nothing.
    if (slots.empty())
        return device + " has no keys to type";
    // The slots are taken in turn and wrap round: with 4 slots and a count of 6, slots 0, 1, 2, 3,
    // 0, 1 are typed.
    for (uint32_t i = 0; i < count; ++i) {
        // Typing stops at the first key that cannot be sent; the keys typed before it stay typed.
        if (!found->TypeKey(slots[i % slots.size()]))
            return device + " has no connection to type through";
    }
    return {};
}

std::string CEmulatorControl::ReadMemory(const std::string& device, const std::string& region,
                                         std::vector<uint8_t>& bytes)
{
    emu::DeviceModel model{};
    emu::Link link{};
    if (!emu::LookupEmulatedDeviceName(device, model, link))
        return UnknownDevice(device);
    emu::EmulatedDevice* found = m_bus->FindDevice(model);
    emu::DeviceFirmware* firmware = found != nullptr ? found->Firmware() : nullptr;
    if (firmware == nullptr)
        return device + " was never plugged in";
    // Checked first for every kind of device. The copy is cut to 71 bytes on a mouse and 34
    // otherwise, and left as it is when it is already shorter.
    if (region == "settings") {
        bytes = firmware->SettingsMemory();
        const size_t length =
            found->Mouse() != nullptr ? kMouseSettingsRegionBytes : kSettingsRegionBytes;
        bytes.resize(std::min(bytes.size(), length));
        return {};
    }
    // Buttons and recoil are answered only by a mouse, and keymap, colours and macros only by a
    // keyboard; a region name the device does not answer falls through to the final reason.
    if (emu::MouseFirmware* mouse = found->Mouse(); mouse != nullptr && region == "buttons") {
        bytes = mouse->ButtonTable(0);
        return {};
    }
    emu::KeyboardFirmware* keyboard = found->Keyboard();
    if (keyboard != nullptr && region == "keymap") {
        bytes = keyboard->KeyMap(1, 0);
        return {};
    }
    if (keyboard != nullptr && region == "colours") {
        bytes.clear();
        // The colour groups are joined in group order, with nothing between them.
        for (int group = 0; group < emu::KeyboardFirmware::kCustomGroupCount; ++group) {
            const std::vector<uint8_t> colours = keyboard->CustomColours(group);
            bytes.insert(bytes.end(), colours.begin(), colours.end());
        }
        return {};
    }
    if (keyboard != nullptr && region == "macros") {
        bytes = keyboard->MacroMemory();
        return {};
    }
    if (emu::MouseFirmware* mouse = found->Mouse(); mouse != nullptr && region == "recoil") {
        bytes = mouse->RecoilMemory();
        return {};
    }
    return device + " has no memory region " + region;
}

std::string CEmulatorControl::CountCommands(const std::string& device, uint8_t command, int& count)
{
    emu::DeviceModel model{};
    emu::Link link{};
    if (!emu::LookupEmulatedDeviceName(device, model, link))
        return UnknownDevice(device);
    emu::EmulatedDevice* found = m_bus->FindDevice(model);
    emu::DeviceFirmware* firmware = found != nullptr ? found->Firmware() : nullptr;
    if (firmware == nullptr)
        return device + " was never plugged in";
    // The count is written only on success; on failure `count` keeps whatever value it had.
    count = firmware->CommandCount(command);
    return {};
}

}  // namespace dw::app

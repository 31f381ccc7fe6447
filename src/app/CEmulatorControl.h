#pragma once

// The emulated devices of a run under --emulate: the virtual HID bus the program uses instead of
// hidraw, and the controls the automation channel has over it (plug and unplug a cable or a
// receiver, the power switch, notification codes, typing on a keyboard). Device names are those of --emulate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/hid/HidBackend.h"

namespace dw::emu {
class VirtualHidBus;
}

namespace dw::app {

// The regions of "emulate memory": "settings" (the settings block of the host's profile, the 34
// bytes at offset 0 of the settings memory), and on a keyboard "keymap" (layer 1 of profile 0),
// "colours" (the custom colour groups, one after the other) and "macros" (the macro memory).
// The mouse's block is longer: its "settings" region is the 71 bytes of profile 0's area; its
// "buttons" region is profile 0's button table (3 bytes per slot).
inline constexpr size_t kSettingsRegionBytes = 34;
inline constexpr size_t kMouseSettingsRegionBytes = 71;

class CEmulatorControl {
public:
    // The bus with the listed devices plugged in; an empty (or blank) list gives a bus with
    // nothing plugged in. Null, with `error` set to one sentence, for an unknown name.
    static std::unique_ptr<CEmulatorControl> Create(const std::string& list, std::string& error);

    ~CEmulatorControl();
    CEmulatorControl(const CEmulatorControl&) = delete;
    CEmulatorControl& operator=(const CEmulatorControl&) = delete;

    // The bus as the HID backend the program selects.
    std::shared_ptr<hid::IHidBackend> Backend() const;

    // Each returns an empty string on success, else the reason it failed (unknown device, no
    // change: already plugged or unplugged, nothing to notify through).
    std::string Plug(const std::string& device);
    std::string Unplug(const std::string& device);
    std::string SetPower(const std::string& device, bool on);
    std::string Notify(const std::string& device, uint16_t code);
    // The user of the emulated keyboard types `count` keys, going round its keys in slot order.
    std::string TypeKeys(const std::string& device, uint32_t count);
    // The three bytes of `slot` in the emulated keyboard's layer-1 key map (profile 0), as
    // "T V1 V2" in hexadecimal, into `entry`.
    std::string KeyMapEntry(const std::string& device, uint32_t slot, std::string& entry);
    // What the emulated device holds now in `region` (see MemoryRegions), so that a check from
    // outside sees what reached the device.
    std::string ReadMemory(const std::string& device, const std::string& region,
                           std::vector<uint8_t>& bytes);
    // How many requests with command byte `command` the device has answered.
    std::string CountCommands(const std::string& device, uint8_t command, int& count);

private:
    explicit CEmulatorControl(std::shared_ptr<emu::VirtualHidBus> bus);

    std::shared_ptr<emu::VirtualHidBus> m_bus;
};

}  // namespace dw::app

#pragma once

// The mouse's firmware: settings memory in 128-byte profile areas, the button table, DPI data
// in the info block, macro memory and recoil memory, on top of the blocks every device has.
//
// Memory map as the commands address it:
//   settings (0x05/0x06)   profile p at 128 p; byte 0 of profile 0 is the active profile
//   buttons (0x07, 0x09)   512 bytes per profile, profile p from 512 p, 3 bytes per slot
//   macros (0x15)          128 x info byte 6 bytes
//   recoil (0x17)          kRecoilBytes; the host sends it in 56-byte chunks on every link

#include <cstdint>
#include <vector>

#include "emulator/DeviceFirmware.h"

namespace dw::emu {

// The sensor data the info block announces: its code, the DPI added per index step, the
// highest DPI index and the DPI of index 0.
struct MouseSensor {
    uint16_t code = 0;
    uint8_t dpiStep = 0;
    uint16_t highestIndex = 0;
    uint16_t lowestDpi = 0;
};

// The sensor whose scale switches to 200-DPI steps above index 48 (4900 DPI here, 9900 at the
// top), and a sensor with one even scale (50 to 16000 DPI in steps of 50).
inline constexpr MouseSensor kTwoStepSensor{0x3325, 100, 73, 100};
inline constexpr MouseSensor kPlainSensor{0x3389, 50, 319, 50};

class MouseFirmware final : public DeviceFirmware {
public:
    static constexpr int kProfileCount = 4;
    static constexpr size_t kProfileBytes = 128;
    static constexpr size_t kButtonSlots = 16;
    static constexpr size_t kButtonBytesPerProfile = 512;
    static constexpr uint8_t kMacroUnits = 16;  // 2048 bytes
    static constexpr size_t kRecoilBytes = 4096;

    explicit MouseFirmware(const MouseSensor& sensor = kTwoStepSensor);

    // Fits another sensor: the info block announces its data from the next read on.
    void SetSensor(const MouseSensor& sensor);
    // The button slot count info byte 5 announces (a faulty mouse may announce more than its
    // table holds).
    void SetSlotCount(uint8_t slots);

    // 3 x kButtonSlots bytes of `profile`'s button table; empty for a bad profile.
    std::vector<uint8_t> ButtonTable(int profile = 0) const;
    std::vector<uint8_t> MacroMemory() const;
    std::vector<uint8_t> RecoilMemory() const;

    // The factory button table as 3 x kButtonSlots bytes.
    static std::vector<uint8_t> FactoryButtonTable();

private:
    void PutSensorLocked(const MouseSensor& sensor);
    std::optional<uint8_t> Execute(uint8_t command, CommandContext& ctx) override;
    void ListKeptRegions(KeptRegionList& regions) override;

    uint8_t OnReadButtons(CommandContext& ctx);
    uint8_t OnWriteButtons(CommandContext& ctx);
    uint8_t OnWriteMacros(CommandContext& ctx);
    uint8_t OnWriteRecoil(CommandContext& ctx);

    std::vector<uint8_t> m_buttons;
    std::vector<uint8_t> m_macros;
    std::vector<uint8_t> m_recoil;
};

}  // namespace dw::emu

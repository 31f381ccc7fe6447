/*
 * Mousepad firmware: lighting settings in per-profile areas and the common command set, with no
 * button, macro or recoil memory. The constructor writes factory lighting into each profile.
 * SetPhone stores a phone type under m_mutex. Execute hands only six commands to Dispatch.
 */
#include "emulator/MousepadFirmware.h"

#include <array>

namespace dw::emu {

MousepadFirmware::MousepadFirmware()
    : DeviceFirmware(DeviceModel::Mousepad, kProfileBytes * kProfileCount)
{
    // Marks the device as mains-powered for the base firmware's state.
    m_batteryPowered = false;
    // Factory lighting of each profile: effect code 1, full brightness, middle speed, white.
    for (int p = 0; p < kProfileCount; ++p) {
        uint8_t* profile = m_settings.data() + kProfileBytes * static_cast<size_t>(p);
        profile[1] = 0x01;
        profile[2] = 4;
        profile[3] = 2;
        profile[5] = 1;
        profile[6] = profile[7] = profile[8] = 0xFF;
    }
    // Byte 0 of profile 0 holds the active profile index, so the pad starts on profile 0.
    m_settings[0] = 0;
}

void MousepadFirmware::SetPhone(uint8_t phoneType)
{
    std::lock_guard lock(m_mutex);
    m_phoneType = phoneType;
}

std::optional<uint8_t> MousepadFirmware::Execute(uint8_t command, CommandContext& ctx)
{
    static constexpr auto kCommands = std::to_array<CommandHandler<MousepadFirmware>>({
        {cmd::kBegin, &MousepadFirmware::OnBegin},
        {cmd::kEnd, &MousepadFirmware::OnEnd},
        {cmd::kReadInfo, &MousepadFirmware::OnReadInfo},
        {cmd::kReadSettings, &MousepadFirmware::OnReadSettings},
        {cmd::kWriteSettings, &MousepadFirmware::OnWriteSettings},
        {cmd::kReadStatus, &MousepadFirmware::OnReadStatus},
    });
    // Dispatch receives only the six commands listed above.
    return Dispatch(*this, kCommands, command, ctx);
}

}  // namespace dw::emu

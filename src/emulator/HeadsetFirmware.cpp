/*
 * Emulates the headset's firmware: four 64-byte settings profiles with their defaults, LED output
 * reports decoded into two zones of 13 colours, and a dispatch table of six commands.
 * HandleOutputReport and the LED getters share m_mutex, so a reader never sees a report half
 * applied.
 */
#include "emulator/HeadsetFirmware.h"

#include <array>

#include "emulator/EmulatedDescriptors.h"

namespace dw::emu {

namespace {

namespace led {
constexpr size_t kReportId = 0;
constexpr size_t kZone = 1;
constexpr size_t kGroup = 2;
constexpr size_t kValues = 3;
constexpr size_t kLowGroupLeds = 7;   // LEDs 0-6
constexpr size_t kHighGroupLeds = 6;  // LEDs 7-12
}  // namespace led

struct LedGroup {
    uint8_t code;
    // A pointer to member picks which colour channel a group writes.
    uint8_t LedColour::*channel;
    size_t firstLed;
    size_t count;
};

constexpr std::array<LedGroup, 6> kGroups = {{
    {0xAA, &LedColour::red, 0, led::kLowGroupLeds},
    {0xAD, &LedColour::red, 7, led::kHighGroupLeds},
    {0xAB, &LedColour::green, 0, led::kLowGroupLeds},
    {0xAE, &LedColour::green, 7, led::kHighGroupLeds},
    {0xAC, &LedColour::blue, 0, led::kLowGroupLeds},
    {0xAF, &LedColour::blue, 7, led::kHighGroupLeds},
}};

}  // namespace

HeadsetFirmware::HeadsetFirmware()
    : DeviceFirmware(DeviceModel::Headset, kProfileBytes * kProfileCount)
{
    m_batteryPowered = false;
    for (int p = 0; p < kProfileCount; ++p) {
        // Profile p starts at byte 64*p, so profile 2 starts at byte 128.
        uint8_t* profile = m_settings.data() + kProfileBytes * static_cast<size_t>(p);
        profile[1] = 0x01;
        profile[2] = 4;
        profile[3] = 2;
        profile[5] = 1;
        profile[6] = profile[7] = profile[8] = 0xFF;
    }
    // Sets the active-profile byte of the whole memory to profile 0.
    m_settings[0] = 0;
}

void HeadsetFirmware::HandleOutputReport(std::span<const uint8_t> report)
{
    // The length and id are checked before locking, so a malformed report never takes the mutex.
    if (report.size() != kHeadsetLedReportBytes || report[led::kReportId] != kHeadsetLedReportId)
        return;
    const uint8_t zone = report[led::kZone];
    if (zone != kZoneA && zone != kZoneB)
        return;
    std::lock_guard lock(m_mutex);
    for (const LedGroup& group : kGroups) {
        if (group.code != report[led::kGroup])
            continue;
        // Zone A uses index 0 and zone B uses index 1.
        auto& zoneLeds = m_leds[zone == kZoneA ? 0 : 1];
        for (size_t i = 0; i < group.count; ++i)
            zoneLeds[group.firstLed + i].*group.channel = report[led::kValues + i];
        // Only reports with a known group are counted. An unknown group falls out of the loop
        // uncounted.
        ++m_ledReports;
        return;
    }
}

LedColour HeadsetFirmware::Led(uint8_t zone, size_t index) const
{
    // A bad zone or index returns an all-zero colour.
    if ((zone != kZoneA && zone != kZoneB) || index >= kLedCount)
        return {};
    std::lock_guard lock(m_mutex);
    return m_leds[zone == kZoneA ? 0 : 1][index];
}

int HeadsetFirmware::LedReportCount() const
{
    std::lock_guard lock(m_mutex);
    return m_ledReports;
}

std::optional<uint8_t> HeadsetFirmware::Execute(uint8_t command, CommandContext& ctx)
{
    // The table is built once and reused on every call.
    static constexpr auto kCommands = std::to_array<CommandHandler<HeadsetFirmware>>({
        {cmd::kBegin, &HeadsetFirmware::OnBegin},
        {cmd::kEnd, &HeadsetFirmware::OnEnd},
        {cmd::kReadInfo, &HeadsetFirmware::OnReadInfo},
        {cmd::kReadSettings, &HeadsetFirmware::OnReadSettings},
        {cmd::kWriteSettings, &HeadsetFirmware::OnWriteSettings},
        {cmd::kReadStatus, &HeadsetFirmware::OnReadStatus},
    });
    return Dispatch(*this, kCommands, command, ctx);
}

}  // namespace dw::emu

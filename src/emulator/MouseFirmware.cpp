/*
 * Builds the mouse's emulated memory and answers its commands. The constructor writes the sensor
 * data and slot counts into the info block, fills each 128-byte settings profile with factory
 * lighting, report rate, five DPI stages and screen size, and copies the factory button table to
 * the start of each profile's 512-byte button block. Execute sends each command byte through a
 * static table either to the common DeviceFirmware handlers or to the handlers here, which move
 * bytes in or out of whole regions through ReadRegion and WriteRegion. The public accessors copy
 * regions out under m_mutex, and ListKeptRegions adds the three mouse regions after the base
 * class's own.
 */
#include "emulator/MouseFirmware.h"

#include <algorithm>
#include <array>

namespace dw::emu {

namespace {

// Info block bytes that carry the sensor's DPI data (all little-endian).
namespace mouseinfo {
// The 16-bit fields sit back to back: the sensor code at 9–10, the step at 11, the highest index
// at 12–13 and the lowest DPI at 14–15. Moving one offset can make two fields overlap.
constexpr size_t kSensorCode = 9;
constexpr size_t kDpiStep = 11;
constexpr size_t kHighestIndex = 12;
constexpr size_t kLowestDpi = 14;
}  // namespace mouseinfo

// Settings area of one profile.
namespace area {
constexpr size_t kEffect = 1;
constexpr size_t kBrightness = 2;
constexpr size_t kSpeed = 3;  // stored as 4 - speed
constexpr size_t kMultiColour = 5;
constexpr size_t kRed = 6;
constexpr size_t kReportRate = 11;
constexpr size_t kCurrentStage = 12;
// The five 9-byte stages fill bytes 14 to 58 (14 + 5 × 9 = 59), which ends right before kHostFlag
// at 59.
constexpr size_t kStages = 14;
constexpr size_t kStageBytes = 9;
constexpr size_t kHostFlag = 59;
constexpr size_t kScreenWidth = 60;
constexpr size_t kScreenHeight = 62;
}  // namespace area

// dpiIndex is a sensor index, not a DPI value. With kTwoStepSensor (lowest 100, step 100), index 3
// gives 100 + 3 × 100 = 400 DPI and index 31 gives 3200.
struct FactoryStage {
    uint16_t dpiIndex;
    uint8_t red, green, blue;
};

// 400, 800, 1600, 3200 and 4900 DPI, each with its stage colour.
constexpr std::array<FactoryStage, 5> kFactoryStages = {{
    {3, 0xFF, 0x00, 0x00},
    {7, 0x00, 0xFF, 0x00},
    {15, 0x00, 0x00, 0xFF},
    {31, 0xFF, 0xFF, 0x00},
    {48, 0xFF, 0x00, 0xFF},
}};

// One 3-byte button table entry, in the byte order FactoryButtonTable writes it.
struct FactoryButton {
    uint8_t type, code, parameter;
};

// The slot order is the sensor board's, not the host's button numbering: back and forward,
// and the DPI keys, sit in another order than the host lists them.
constexpr std::array<FactoryButton, MouseFirmware::kButtonSlots> kFactoryButtons = {{
    {0x10, 0x01, 0x00},  // left
    {0x10, 0x02, 0x00},  // right
    {0x10, 0x04, 0x00},  // middle
    {0x10, 0x08, 0x00},  // back
    {0x10, 0x10, 0x00},  // forward
    {0x13, 0x03, 0x00},  // DPI cycle
    {0x13, 0x01, 0x00},  // DPI up
    {0x13, 0x02, 0x00},  // DPI down
    {0x14, 0x78, 0x02},  // fire key
    {0x16, 0x90, 0x01},  // DPI shift
    {0xA0, 0x1B, 0x00},  // game mode
    {0xA0, 0x00, 0x00},  // unused slots: nothing
    {0xA0, 0x00, 0x00},
    {0xA0, 0x00, 0x00},
    {0xA0, 0x00, 0x00},
    {0xA0, 0x00, 0x00},
}};

// Writes the low byte first: 1920 (0x0780) is stored as 0x80, 0x07.
void PutLe16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

// The base class sizes m_settings at 4 × 128 bytes. The button memory holds 4 × 512 bytes, and the
// macro memory holds kMacroUnits units of the info block's unit size.
MouseFirmware::MouseFirmware(const MouseSensor& sensor)
    : DeviceFirmware(DeviceModel::Mouse, kProfileBytes * kProfileCount),
      m_buttons(kButtonBytesPerProfile * kProfileCount, 0),
      m_macros(static_cast<size_t>(kMacroUnits) * info::kMacroUnitBytes, 0),
      m_recoil(kRecoilBytes, 0)
{
    m_info[info::kSlotCount] = static_cast<uint8_t>(kButtonSlots);
    m_info[info::kMacroUnits] = kMacroUnits;
    // This call takes no lock, because no other thread can reach the object while it is being
    // built.
    PutSensorLocked(sensor);

    for (int p = 0; p < kProfileCount; ++p) {
        uint8_t* profile = m_settings.data() + kProfileBytes * static_cast<size_t>(p);
        profile[area::kEffect] = 0x01;
        profile[area::kBrightness] = 4;
        // Speed is stored as 4 - speed, so a stored 2 means speed 2.
        profile[area::kSpeed] = 2;
        profile[area::kMultiColour] = 1;
        // Red, green and blue sit at bytes 6 to 8, so the profile colour starts white.
        std::fill_n(profile + area::kRed, 3, 0xFF);
        profile[area::kReportRate] = 3;
        profile[area::kCurrentStage] = 1;
        // Each stage is in the DPI cycle, has X and Y locked together with the same index at +2
        // and +4, and carries its colour at +6 to +8.
        for (size_t i = 0; i < kFactoryStages.size(); ++i) {
            uint8_t* stage = profile + area::kStages + area::kStageBytes * i;
            stage[0] = 1;  // in the DPI cycle
            stage[1] = 0;  // X and Y together
            PutLe16(stage + 2, kFactoryStages[i].dpiIndex);
            PutLe16(stage + 4, kFactoryStages[i].dpiIndex);
            stage[6] = kFactoryStages[i].red;
            stage[7] = kFactoryStages[i].green;
            stage[8] = kFactoryStages[i].blue;
        }
        profile[area::kHostFlag] = 1;
        PutLe16(profile + area::kScreenWidth, 1920);
        PutLe16(profile + area::kScreenHeight, 1080);
    }
    // The profile loop never writes byte 0. Byte 0 of profile 0 alone holds the active profile
    // index.
    m_settings[0] = 0;  // active profile

    // The 48-byte factory table goes at the start of each 512-byte profile block. The other 464
    // bytes of each block stay 0.
    const std::vector<uint8_t> factory = FactoryButtonTable();
    for (int p = 0; p < kProfileCount; ++p)
        std::copy(factory.begin(), factory.end(),
                  m_buttons.begin() + static_cast<ptrdiff_t>(kButtonBytesPerProfile * p));
}

void MouseFirmware::SetSensor(const MouseSensor& sensor)
{
    std::lock_guard lock(m_mutex);
    PutSensorLocked(sensor);
}

// Any value is accepted, including more than kButtonSlots. The button table keeps its size
// whatever this announces.
void MouseFirmware::SetSlotCount(uint8_t slots)
{
    std::lock_guard lock(m_mutex);
    m_info[info::kSlotCount] = slots;
}

// The caller must hold m_mutex (SetSensor does), except during construction.
void MouseFirmware::PutSensorLocked(const MouseSensor& sensor)
{
    PutLe16(&m_info[mouseinfo::kSensorCode], sensor.code);
    m_info[mouseinfo::kDpiStep] = sensor.dpiStep;
    PutLe16(&m_info[mouseinfo::kHighestIndex], sensor.highestIndex);
    PutLe16(&m_info[mouseinfo::kLowestDpi], sensor.lowestDpi);
}

// Writes type, code and parameter for each of the 16 slots, giving 48 bytes.
std::vector<uint8_t> MouseFirmware::FactoryButtonTable()
{
    std::vector<uint8_t> table;
    table.reserve(3 * kButtonSlots);
    for (const FactoryButton& button : kFactoryButtons) {
        table.push_back(button.type);
        table.push_back(button.code);
        table.push_back(button.parameter);
    }
    return table;
}

// Macro and recoil memory have write commands only. Their contents come back out only through
// MacroMemory and RecoilMemory.
std::optional<uint8_t> MouseFirmware::Execute(uint8_t command, CommandContext& ctx)
{
    static constexpr auto kCommands = std::to_array<CommandHandler<MouseFirmware>>({
        {cmd::kBegin, &MouseFirmware::OnBegin},
        {cmd::kEnd, &MouseFirmware::OnEnd},
        {cmd::kReadInfo, &MouseFirmware::OnReadInfo},
        {cmd::kReadSettings, &MouseFirmware::OnReadSettings},
        {cmd::kWriteSettings, &MouseFirmware::OnWriteSettings},
        {cmd::kReadKeyMap, &MouseFirmware::OnReadButtons},
        {cmd::kWriteKeyMap, &MouseFirmware::OnWriteButtons},
        {cmd::kWriteMacroImage, &MouseFirmware::OnWriteMacros},
        {cmd::kWriteRecoilImage, &MouseFirmware::OnWriteRecoil},
        {cmd::kReadStatus, &MouseFirmware::OnReadStatus},
        {cmd::kLinkQuery, &MouseFirmware::OnLinkQuery},
    });
    return Dispatch(*this, kCommands, command, ctx);
}

// Offset 0 lets the command's own address select the place: profile p's table starts at 512 × p.
uint8_t MouseFirmware::OnReadButtons(CommandContext& ctx)
{
    return ReadRegion(m_buttons, 0, ctx);
}

uint8_t MouseFirmware::OnWriteButtons(CommandContext& ctx)
{
    return WriteRegion(m_buttons, 0, ctx);
}

uint8_t MouseFirmware::OnWriteMacros(CommandContext& ctx)
{
    return WriteRegion(m_macros, 0, ctx);
}

uint8_t MouseFirmware::OnWriteRecoil(CommandContext& ctx)
{
    return WriteRegion(m_recoil, 0, ctx);
}

// A bad profile returns an empty vector before the lock is taken. A good one returns only the
// first 48 bytes of the profile's 512-byte block.
std::vector<uint8_t> MouseFirmware::ButtonTable(int profile) const
{
    if (profile < 0 || profile >= kProfileCount)
        return {};
    std::lock_guard lock(m_mutex);
    const auto start = m_buttons.begin() + static_cast<ptrdiff_t>(kButtonBytesPerProfile * profile);
    return {start, start + static_cast<ptrdiff_t>(3 * kButtonSlots)};
}

std::vector<uint8_t> MouseFirmware::MacroMemory() const
{
    std::lock_guard lock(m_mutex);
    return m_macros;
}

std::vector<uint8_t> MouseFirmware::RecoilMemory() const
{
    std::lock_guard lock(m_mutex);
    return m_recoil;
}

// The base class's regions come first. The pointers refer to members, so they stay valid as long
// as the firmware object does.
void MouseFirmware::ListKeptRegions(KeptRegionList& regions)
{
    DeviceFirmware::ListKeptRegions(regions);
    regions.emplace_back("buttons", &m_buttons);
    regions.emplace_back("macros", &m_macros);
    regions.emplace_back("recoil", &m_recoil);
}

}  // namespace dw::emu

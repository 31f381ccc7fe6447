/*
 * Emulates the keyboard's firmware state and its commands on top of DeviceFirmware. The
 * constructor sizes the settings block for the active-profile byte plus four 33-byte profile areas
 * and fills the info bytes. LoadFactoryState then builds every region: profile lighting defaults,
 * a layer-1 key map copied from kKeyboard75Layout into each profile, slot bytes marking occupied
 * slots, and custom group 0 white at each key's light position. Execute maps command codes to
 * handlers through a static table, and most handlers are thin ReadRegion or WriteRegion calls on
 * one vector. The public getters take m_mutex and return copies, and ListKeptRegions names the
 * vectors that are written to the kept-memory image.
 */
#include "emulator/KeyboardFirmware.h"

#include <algorithm>
#include <array>

namespace dw::emu {

namespace {

// Three bytes per slot (type, value 1, value 2): 3 x 120 = 360, which must fit in the 512 bytes
// each profile reserves.
constexpr size_t kKeyMapBytes = 3 * kKeyboardSlotCount;
static_assert(kKeyMapBytes <= KeyboardFirmware::kKeyMapBytesPerProfile);

// Profile area offsets inside the 33 bytes that follow the active-profile byte, counted as the
// host counts the 34-byte block (block byte 0 is the byte before the area).
namespace block {
constexpr size_t kEffect = 1;
constexpr size_t kBrightness = 2;
// Example: the factory byte 2 stands for speed 4 - 2 = 2.
constexpr size_t kSpeed = 3;  // stored as 4 - speed
constexpr size_t kMultiColour = 5;
constexpr size_t kRed = 6;
constexpr size_t kGreen = 7;
constexpr size_t kBlue = 8;
}  // namespace block

// Factory lighting of every profile: effect code 1, full brightness, middle speed, one colour.
constexpr uint8_t kFactoryEffect = 0x01;
constexpr uint8_t kFactoryBrightness = 4;
constexpr uint8_t kFactorySpeedByte = 2;

}  // namespace

// 1 + 33 x 4 = 133 settings bytes: the active-profile byte, then one area per profile.
KeyboardFirmware::KeyboardFirmware()
    : DeviceFirmware(DeviceModel::Keyboard, 1 + kProfileBytes * kProfileCount)
{
    m_info[info::kSlotCount] = static_cast<uint8_t>(kKeyboardSlotCount);
    m_info[info::kMacroUnits] = kMacroUnits;
    LoadFactoryState();
}

void KeyboardFirmware::FactoryReset()
{
    std::lock_guard lock(m_mutex);
    LoadFactoryState();
}

void KeyboardFirmware::LoadFactoryState()
{
    std::fill(m_settings.begin(), m_settings.end(), uint8_t{0});
    for (int p = 0; p < kProfileCount; ++p) {
        // Profile p's area starts at 33 p, and the block offsets count from the byte before it, so
        // area[1] is settings byte 33 p + 1, the first byte of that profile.
        uint8_t* area =
            m_settings.data() + kProfileBytes * static_cast<size_t>(p);  // block byte 0 precedes it
        area[block::kEffect] = kFactoryEffect;
        area[block::kBrightness] = kFactoryBrightness;
        area[block::kSpeed] = kFactorySpeedByte;
        area[block::kMultiColour] = 1;
        area[block::kRed] = 0xFF;
        area[block::kGreen] = 0xFF;
        area[block::kBlue] = 0xFF;
    }
    // Already zero from the fill; profile 0's writes start at area[1], so they never touch byte 0.
    m_settings[0] = 0;  // active profile

    // Both layers get a 512-byte block for each of the four profiles, but only layer 1 then
    // receives the factory map, so layer 2 stays all zero.
    m_keyMap1.assign(kKeyMapBytesPerProfile * kProfileCount, 0);
    m_keyMap2.assign(kKeyMapBytesPerProfile * kProfileCount, 0);
    m_slotBytes.assign(kKeyboardSlotCount, 0);
    m_colours.assign(kCustomGroupBytes * kCustomGroupCount, 0);
    m_bitmap.assign(kBitmapBytes, 0);
    m_lightFrame.assign(kFrameColourBytes * kKeyboardSlotCount, 0);
    m_framesReceived = 0;
    m_macros.assign(static_cast<size_t>(kMacroUnits) * info::kMacroUnitBytes, 0);
    m_hostLighting = false;

    const std::vector<uint8_t> factory = FactoryKeyMap();
    for (int p = 0; p < kProfileCount; ++p)
        std::copy(factory.begin(), factory.end(),
                  m_keyMap1.begin() + static_cast<ptrdiff_t>(kKeyMapBytesPerProfile * p));
    // Each layout entry marks its slot as holding a key; slots that no entry uses stay 0.
    for (const FactoryKey& key : kKeyboard75Layout) {
        m_slotBytes[key.slot] = 1;
        // Custom group 0 starts white on every key's light, the other groups dark.
        std::fill_n(m_colours.begin() + 3 * key.lightPosition, 3, 0xFF);
    }
}

std::vector<uint8_t> KeyboardFirmware::FactoryKeyMap()
{
    // Slots with no layout entry keep type, value 1 and value 2 at 0.
    std::vector<uint8_t> map(kKeyMapBytes, 0);
    for (const FactoryKey& key : kKeyboard75Layout) {
        map[3 * key.slot] = key.type;
        map[3 * key.slot + 1] = key.value1;
        map[3 * key.slot + 2] = key.value2;
    }
    return map;
}

std::optional<uint8_t> KeyboardFirmware::Execute(uint8_t command, CommandContext& ctx)
{
    // Built on the first call; Dispatch picks the handler from this table by command code.
    static constexpr auto kCommands = std::to_array<CommandHandler<KeyboardFirmware>>({
        {cmd::kBegin, &KeyboardFirmware::OnBegin},
        {cmd::kEnd, &KeyboardFirmware::OnEnd},
        {cmd::kReadInfo, &KeyboardFirmware::OnReadInfo},
        {cmd::kReadSettings, &KeyboardFirmware::OnReadSettings},
        {cmd::kWriteSettings, &KeyboardFirmware::OnWriteSettings},
        {cmd::kReadKeyMap, &KeyboardFirmware::OnReadKeyMap},
        {cmd::kWriteKeyMap, &KeyboardFirmware::OnWriteKeyMap},
        {cmd::kWriteKeyMapLayer2, &KeyboardFirmware::OnWriteKeyMapLayer2},
        {cmd::kReadSlotBytes, &KeyboardFirmware::OnReadSlotBytes},
        {cmd::kReadCustomColours, &KeyboardFirmware::OnReadCustomColours},
        {cmd::kWriteCustomBitmap, &KeyboardFirmware::OnWriteCustomBitmap},
        {cmd::kLightFrame, &KeyboardFirmware::OnLightFrame},
        {cmd::kWriteMacroImage, &KeyboardFirmware::OnWriteMacros},
        {cmd::kReadStatus, &KeyboardFirmware::OnReadStatus},
        {cmd::kHostLightingControl, &KeyboardFirmware::OnHostLighting},
        {cmd::kLinkQuery, &KeyboardFirmware::OnLinkQuery},
    });
    return Dispatch(*this, kCommands, command, ctx);
}

uint8_t KeyboardFirmware::OnReadKeyMap(CommandContext& ctx)
{
    return ReadRegion(m_keyMap1, 0, ctx);
}

uint8_t KeyboardFirmware::OnWriteKeyMap(CommandContext& ctx)
{
    return WriteRegion(m_keyMap1, 0, ctx);
}

uint8_t KeyboardFirmware::OnWriteKeyMapLayer2(CommandContext& ctx)
{
    // Layer 2 is write-only: no table entry reads m_keyMap2.
    return WriteRegion(m_keyMap2, 0, ctx);
}

uint8_t KeyboardFirmware::OnReadSlotBytes(CommandContext& ctx)
{
    return ReadRegion(m_slotBytes, 0, ctx);
}

uint8_t KeyboardFirmware::OnReadCustomColours(CommandContext& ctx)
{
    return ReadRegion(m_colours, 0, ctx);
}

uint8_t KeyboardFirmware::OnWriteCustomBitmap(CommandContext& ctx)
{
    return WriteRegion(m_bitmap, 0, ctx);
}

uint8_t KeyboardFirmware::OnLightFrame(CommandContext& ctx)
{
    // A frame starts with its chunk at offset 0.
    if (ctx.offset == 0)
        ++m_framesReceived;
    // The counter rises before WriteRegion runs, whatever status the write returns.
    return WriteRegion(m_lightFrame, 0, ctx);
}

// The image is stored as sent; the firmware parses it when a macro key is pressed, so a
// malformed image is the host's fault and is kept as it came.
uint8_t KeyboardFirmware::OnWriteMacros(CommandContext& ctx)
{
    return WriteRegion(m_macros, 0, ctx);
}

uint8_t KeyboardFirmware::OnHostLighting(CommandContext&)
{
    // Only LoadFactoryState clears this, so it stays set until a factory reset or a new firmware
    // object.
    m_hostLighting = true;
    return kStatusOk;
}

std::vector<uint8_t> KeyboardFirmware::KeyMap(int layer, int profile) const
{
    // Arguments are checked before locking; profile 3 is the last, starting at byte 3 x 512 =
    // 1536.
    if ((layer != 1 && layer != 2) || profile < 0 || profile >= kProfileCount)
        return {};
    std::lock_guard lock(m_mutex);
    const std::vector<uint8_t>& map = layer == 1 ? m_keyMap1 : m_keyMap2;
    const auto start = map.begin() + static_cast<ptrdiff_t>(kKeyMapBytesPerProfile * profile);
    // Only the 360 used bytes of the profile's 512 are returned.
    return {start, start + kKeyMapBytes};
}

std::vector<uint8_t> KeyboardFirmware::SlotBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_slotBytes;
}

std::vector<uint8_t> KeyboardFirmware::CustomColours(int group) const
{
    if (group < 0 || group >= kCustomGroupCount)
        return {};
    std::lock_guard lock(m_mutex);
    const auto start = m_colours.begin() + static_cast<ptrdiff_t>(kCustomGroupBytes * group);
    // Returns the first 360 bytes of the group's 512, the same count as a key map, since both hold
    // 3 bytes per slot.
    return {start, start + kKeyMapBytes};
}

void KeyboardFirmware::SetKeyColour(int group, size_t slot, uint8_t red, uint8_t green,
                                    uint8_t blue)
{
    if (group < 0 || group >= kCustomGroupCount)
        return;
    // The layout table is constant, so the lookup happens before the lock is taken.
    const FactoryKey* key = FindBySlot(slot);
    if (key == nullptr)
        return;
    std::lock_guard lock(m_mutex);
    // Example: group 1 and the key at light position 20 (row 1, column 1) give 512 + 60 = 572.
    const size_t at =
        kCustomGroupBytes * static_cast<size_t>(group) + 3 * size_t{key->lightPosition};
    m_colours[at] = red;
    m_colours[at + 1] = green;
    m_colours[at + 2] = blue;
}

std::vector<uint8_t> KeyboardFirmware::CustomBitmap() const
{
    std::lock_guard lock(m_mutex);
    return m_bitmap;
}

std::vector<uint8_t> KeyboardFirmware::LightFrame() const
{
    std::lock_guard lock(m_mutex);
    return m_lightFrame;
}

uint64_t KeyboardFirmware::LightFramesReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_framesReceived;
}

bool KeyboardFirmware::ShowsHostFrames() const
{
    std::lock_guard lock(m_mutex);
    // The modulo keeps any active-profile byte inside the four areas: a stored 5 reads profile 1,
    // whose area starts at 33.
    const size_t area = kProfileBytes * (m_settings[0] % kProfileCount);
    // area + 1 is that profile's effect byte, counted from the byte before its area.
    return m_settings[area + block::kEffect] == kHostFramesCode;
}

std::optional<KeyboardFirmware::Colour> KeyboardFirmware::ShownFrameColour(size_t slot) const
{
    const FactoryKey* key = FindBySlot(slot);
    if (key == nullptr)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    // Light positions are 19 r + c, so Right arrow at row 5, column 15 is position 110, and its
    // colour sits at bytes 330..332.
    const size_t at = kFrameColourBytes * size_t{key->lightPosition};
    return Colour{m_lightFrame[at], m_lightFrame[at + 1], m_lightFrame[at + 2]};
}

std::vector<uint8_t> KeyboardFirmware::MacroMemory() const
{
    std::lock_guard lock(m_mutex);
    return m_macros;
}

bool KeyboardFirmware::HostLightingActive() const
{
    std::lock_guard lock(m_mutex);
    return m_hostLighting;
}

void KeyboardFirmware::ListKeptRegions(KeptRegionList& regions)
{
    // The base class lists its own regions first, so the keyboard's regions follow them in the
    // image.
    DeviceFirmware::ListKeptRegions(regions);
    // Slot bytes and the light frame are not listed, so each run starts them from
    // LoadFactoryState.
    regions.emplace_back("keymap-layer1", &m_keyMap1);
    regions.emplace_back("keymap-layer2", &m_keyMap2);
    regions.emplace_back("colours", &m_colours);
    regions.emplace_back("bitmap", &m_bitmap);
    regions.emplace_back("macros", &m_macros);
}

}  // namespace dw::emu

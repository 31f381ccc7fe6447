#pragma once

// The keyboard's firmware: key maps on two layers, the slot byte image, custom colour groups,
// the custom-light bitmap, host light frames, macro memory and host lighting control, on top
// of the blocks every device has. Four on-board profiles; the host addresses profile 0.
//
// Memory map as the commands address it:
//   settings (0x05/0x06)   byte 0 active profile, profile p's 33 bytes from 33 p + 1
//   key map (0x07, 0x09)   layer 1, 512 bytes per profile, profile p from 512 p
//   key map (0x27)         layer 2, same layout; the firmware offers no read for it
//   slot bytes (0x1B)      one byte per slot: 1 where a key sits, 0 for an empty slot
//   colours (0x0A)         512 bytes per custom group, red, green, blue per light position
//   bitmap (0x0B)          64 bytes; the host writes 21
//   light frame (0x12)     3 x slot count bytes: red, green, blue of light position p at
//                          3p..3p+2, shown while the profile's effect code is 0xFE
//   macros (0x15)          128 x info byte 6 bytes

#include <cstdint>
#include <optional>
#include <vector>

#include "emulator/DeviceFirmware.h"
#include "emulator/KeyboardLayout75.h"

namespace dw::emu {

class KeyboardFirmware final : public DeviceFirmware {
public:
    static constexpr int kProfileCount = 4;
    static constexpr size_t kProfileBytes = 33;
    static constexpr size_t kKeyMapBytesPerProfile = 512;
    static constexpr int kCustomGroupCount = 4;
    static constexpr size_t kCustomGroupBytes = 512;
    static constexpr size_t kBitmapBytes = 64;
    static constexpr uint8_t kMacroUnits = 32;  // 4096 bytes
    static constexpr uint8_t kHostFramesCode = 0xFE;
    static constexpr size_t kFrameColourBytes = 3;

    struct Colour {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        friend bool operator==(const Colour&, const Colour&) = default;
    };

    KeyboardFirmware();

    // 3 x slot count bytes of `layer` (1 or 2) for `profile`; empty for a bad argument.
    std::vector<uint8_t> KeyMap(int layer, int profile = 0) const;
    std::vector<uint8_t> SlotBytes() const;
    // Colour group `group` as stored: 3 x slot count bytes, light position p at bytes 3p..3p+2.
    std::vector<uint8_t> CustomColours(int group) const;
    // Gives the key in `slot` a colour in group `group`, as the keyboard's own lighting editor
    // does: the colour lands at the key's light position. A slot without a key is ignored.
    void SetKeyColour(int group, size_t slot, uint8_t red, uint8_t green, uint8_t blue);
    std::vector<uint8_t> CustomBitmap() const;
    // The last light frame as received (3 x slot count bytes).
    std::vector<uint8_t> LightFrame() const;
    // Light frames (command 0x12 chunks at offset 0) received so far.
    uint64_t LightFramesReceived() const;
    // Whether the active profile shows the host's frames (effect code 0xFE) rather than an
    // effect of its own.
    bool ShowsHostFrames() const;
    // What the key in `slot` shows from the host's frames: the colour at its light position.
    // Nothing for a slot without a key.
    std::optional<Colour> ShownFrameColour(size_t slot) const;
    std::vector<uint8_t> MacroMemory() const;
    bool HostLightingActive() const;  // set by command 0x1C, kept until power-off

    // The factory key map (layer 1) as 3 x slot count bytes.
    static std::vector<uint8_t> FactoryKeyMap();

    // The keyboard's own factory reset (a key combination on a real keyboard): key maps of
    // both layers, settings of every profile, colour groups, bitmap, light frame, macro memory
    // and host lighting control return to their factory state. The link and power state stay.
    void FactoryReset();

private:
    void LoadFactoryState();  // called with the memory lock held or before any command

    std::optional<uint8_t> Execute(uint8_t command, CommandContext& ctx) override;
    void ListKeptRegions(KeptRegionList& regions) override;

    uint8_t OnReadKeyMap(CommandContext& ctx);
    uint8_t OnWriteKeyMap(CommandContext& ctx);
    uint8_t OnWriteKeyMapLayer2(CommandContext& ctx);
    uint8_t OnReadSlotBytes(CommandContext& ctx);
    uint8_t OnReadCustomColours(CommandContext& ctx);
    uint8_t OnWriteCustomBitmap(CommandContext& ctx);
    uint8_t OnLightFrame(CommandContext& ctx);
    uint8_t OnWriteMacros(CommandContext& ctx);
    uint8_t OnHostLighting(CommandContext& ctx);

    std::vector<uint8_t> m_keyMap1;
    std::vector<uint8_t> m_keyMap2;
    std::vector<uint8_t> m_slotBytes;
    std::vector<uint8_t> m_colours;
    std::vector<uint8_t> m_bitmap;
    std::vector<uint8_t> m_lightFrame;
    std::vector<uint8_t> m_macros;
    bool m_hostLighting = false;
    uint64_t m_framesReceived = 0;
};

}  // namespace dw::emu

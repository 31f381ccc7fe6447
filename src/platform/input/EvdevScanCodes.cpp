#include "platform/input/EvdevScanCodes.h"

#include <linux/input-event-codes.h>

#include <array>

namespace dw::platform {

namespace {

struct Row {
    uint16_t evdev;
    uint16_t scan;  // set 1; kExtended added for E0-prefixed keys
};

constexpr uint16_t kExtended = 0x100;

// The Linux codes of the main block and the keypad were numbered after the set-1 scan codes, so
// most rows carry the same number twice; the E0 keys and the international keys differ. Pause
// and Num Lock are listed as a low-level keyboard hook reports them: Pause plain 0x45, Num Lock
// as E0 0x45.
// clang-format off
constexpr std::array kRows = std::to_array<Row>({
    {KEY_ESC, 0x01}, {KEY_1, 0x02}, {KEY_2, 0x03}, {KEY_3, 0x04}, {KEY_4, 0x05}, {KEY_5, 0x06},
    {KEY_6, 0x07}, {KEY_7, 0x08}, {KEY_8, 0x09}, {KEY_9, 0x0A}, {KEY_0, 0x0B},
    {KEY_MINUS, 0x0C}, {KEY_EQUAL, 0x0D}, {KEY_BACKSPACE, 0x0E}, {KEY_TAB, 0x0F},
    {KEY_Q, 0x10}, {KEY_W, 0x11}, {KEY_E, 0x12}, {KEY_R, 0x13}, {KEY_T, 0x14}, {KEY_Y, 0x15},
    {KEY_U, 0x16}, {KEY_I, 0x17}, {KEY_O, 0x18}, {KEY_P, 0x19},
    {KEY_LEFTBRACE, 0x1A}, {KEY_RIGHTBRACE, 0x1B}, {KEY_ENTER, 0x1C}, {KEY_LEFTCTRL, 0x1D},
    {KEY_A, 0x1E}, {KEY_S, 0x1F}, {KEY_D, 0x20}, {KEY_F, 0x21}, {KEY_G, 0x22}, {KEY_H, 0x23},
    {KEY_J, 0x24}, {KEY_K, 0x25}, {KEY_L, 0x26},
    {KEY_SEMICOLON, 0x27}, {KEY_APOSTROPHE, 0x28}, {KEY_GRAVE, 0x29}, {KEY_LEFTSHIFT, 0x2A},
    {KEY_BACKSLASH, 0x2B},
    {KEY_Z, 0x2C}, {KEY_X, 0x2D}, {KEY_C, 0x2E}, {KEY_V, 0x2F}, {KEY_B, 0x30}, {KEY_N, 0x31},
    {KEY_M, 0x32}, {KEY_COMMA, 0x33}, {KEY_DOT, 0x34}, {KEY_SLASH, 0x35},
    {KEY_RIGHTSHIFT, 0x36}, {KEY_KPASTERISK, 0x37}, {KEY_LEFTALT, 0x38}, {KEY_SPACE, 0x39},
    {KEY_CAPSLOCK, 0x3A},
    {KEY_F1, 0x3B}, {KEY_F2, 0x3C}, {KEY_F3, 0x3D}, {KEY_F4, 0x3E}, {KEY_F5, 0x3F},
    {KEY_F6, 0x40}, {KEY_F7, 0x41}, {KEY_F8, 0x42}, {KEY_F9, 0x43}, {KEY_F10, 0x44},
    {KEY_NUMLOCK, kExtended | 0x45}, {KEY_SCROLLLOCK, 0x46},
    {KEY_KP7, 0x47}, {KEY_KP8, 0x48}, {KEY_KP9, 0x49}, {KEY_KPMINUS, 0x4A},
    {KEY_KP4, 0x4B}, {KEY_KP5, 0x4C}, {KEY_KP6, 0x4D}, {KEY_KPPLUS, 0x4E},
    {KEY_KP1, 0x4F}, {KEY_KP2, 0x50}, {KEY_KP3, 0x51}, {KEY_KP0, 0x52}, {KEY_KPDOT, 0x53},
    {KEY_102ND, 0x56}, {KEY_F11, 0x57}, {KEY_F12, 0x58},
    // International keys of ISO, JIS and Korean boards.
    {KEY_KATAKANAHIRAGANA, 0x70}, {KEY_HANJA, 0x71}, {KEY_HANGEUL, 0x72}, {KEY_RO, 0x73},
    {KEY_HENKAN, 0x79}, {KEY_MUHENKAN, 0x7B}, {KEY_YEN, 0x7D}, {KEY_KPCOMMA, 0x7E},
    // E0 keys.
    {KEY_KPENTER, kExtended | 0x1C}, {KEY_RIGHTCTRL, kExtended | 0x1D},
    {KEY_MUTE, kExtended | 0x20}, {KEY_VOLUMEDOWN, kExtended | 0x2E},
    {KEY_VOLUMEUP, kExtended | 0x30}, {KEY_KPSLASH, kExtended | 0x35},
    {KEY_SYSRQ, kExtended | 0x37}, {KEY_RIGHTALT, kExtended | 0x38}, {KEY_PAUSE, 0x45},
    {KEY_HOME, kExtended | 0x47}, {KEY_UP, kExtended | 0x48}, {KEY_PAGEUP, kExtended | 0x49},
    {KEY_LEFT, kExtended | 0x4B}, {KEY_RIGHT, kExtended | 0x4D}, {KEY_END, kExtended | 0x4F},
    {KEY_DOWN, kExtended | 0x50}, {KEY_PAGEDOWN, kExtended | 0x51},
    {KEY_INSERT, kExtended | 0x52}, {KEY_DELETE, kExtended | 0x53},
    {KEY_LEFTMETA, kExtended | 0x5B}, {KEY_RIGHTMETA, kExtended | 0x5C},
    {KEY_COMPOSE, kExtended | 0x5D}, {KEY_POWER, kExtended | 0x5E},
    {KEY_SLEEP, kExtended | 0x5F}, {KEY_WAKEUP, kExtended | 0x63},
});
// clang-format on

constexpr PcScanCode ScanOf(const Row& row)
{
    return {static_cast<uint8_t>(row.scan & 0xFF), (row.scan & kExtended) != 0};
}

// Each key once in each direction: the lookups would otherwise depend on row order.
static_assert([] {
    for (size_t i = 0; i < kRows.size(); ++i)
        for (size_t j = i + 1; j < kRows.size(); ++j)
            if (kRows[i].evdev == kRows[j].evdev || kRows[i].scan == kRows[j].scan)
                return false;
    return true;
}());

}  // namespace

std::optional<PcScanCode> ScanCodeOfEvdev(uint16_t evdevCode)
{
    for (const Row& row : kRows)
        if (row.evdev == evdevCode)
            return ScanOf(row);
    return std::nullopt;
}

std::optional<uint16_t> EvdevOfScanCode(PcScanCode scan)
{
    for (const Row& row : kRows)
        if (ScanOf(row) == scan)
            return row.evdev;
    return std::nullopt;
}

}  // namespace dw::platform

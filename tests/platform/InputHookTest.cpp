// The input hook: Linux key codes to PC scan codes for every key of the emulated 75% keyboard
// and every key-table row that carries a scan code, and the hook's reports from the window's
// key events.

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <map>
#include <vector>

#include "emulator/KeyboardLayout75.h"
#include "keyboard/KeyTable.h"
#include "platform/input/CInputHook.h"
#include "platform/input/CWindowKeySource.h"
#include "platform/input/EvdevScanCodes.h"

namespace dw::platform {
namespace {

// The Linux kernel's translation of HID keyboard usages to key codes (its HID input table),
// for the usages a keyboard of the family sends: what a key of the board arrives as.
const std::map<uint8_t, uint16_t> kKernelUsageToEvdev = {
    {0x04, KEY_A},          {0x05, KEY_B},         {0x06, KEY_C},         {0x07, KEY_D},
    {0x08, KEY_E},          {0x09, KEY_F},         {0x0A, KEY_G},         {0x0B, KEY_H},
    {0x0C, KEY_I},          {0x0D, KEY_J},         {0x0E, KEY_K},         {0x0F, KEY_L},
    {0x10, KEY_M},          {0x11, KEY_N},         {0x12, KEY_O},         {0x13, KEY_P},
    {0x14, KEY_Q},          {0x15, KEY_R},         {0x16, KEY_S},         {0x17, KEY_T},
    {0x18, KEY_U},          {0x19, KEY_V},         {0x1A, KEY_W},         {0x1B, KEY_X},
    {0x1C, KEY_Y},          {0x1D, KEY_Z},         {0x1E, KEY_1},         {0x1F, KEY_2},
    {0x20, KEY_3},          {0x21, KEY_4},         {0x22, KEY_5},         {0x23, KEY_6},
    {0x24, KEY_7},          {0x25, KEY_8},         {0x26, KEY_9},         {0x27, KEY_0},
    {0x28, KEY_ENTER},      {0x29, KEY_ESC},       {0x2A, KEY_BACKSPACE}, {0x2B, KEY_TAB},
    {0x2C, KEY_SPACE},      {0x2D, KEY_MINUS},     {0x2E, KEY_EQUAL},     {0x2F, KEY_LEFTBRACE},
    {0x30, KEY_RIGHTBRACE}, {0x31, KEY_BACKSLASH}, {0x33, KEY_SEMICOLON}, {0x34, KEY_APOSTROPHE},
    {0x35, KEY_GRAVE},      {0x36, KEY_COMMA},     {0x37, KEY_DOT},       {0x38, KEY_SLASH},
    {0x39, KEY_CAPSLOCK},   {0x3A, KEY_F1},        {0x3B, KEY_F2},        {0x3C, KEY_F3},
    {0x3D, KEY_F4},         {0x3E, KEY_F5},        {0x3F, KEY_F6},        {0x40, KEY_F7},
    {0x41, KEY_F8},         {0x42, KEY_F9},        {0x43, KEY_F10},       {0x44, KEY_F11},
    {0x45, KEY_F12},        {0x46, KEY_SYSRQ},     {0x4A, KEY_HOME},      {0x4B, KEY_PAGEUP},
    {0x4C, KEY_DELETE},     {0x4D, KEY_END},       {0x4E, KEY_PAGEDOWN},  {0x4F, KEY_RIGHT},
    {0x50, KEY_LEFT},       {0x51, KEY_DOWN},      {0x52, KEY_UP},
};
const std::map<uint8_t, uint16_t> kKernelModifierToEvdev = {
    {0x01, KEY_LEFTCTRL},  {0x02, KEY_LEFTSHIFT},  {0x04, KEY_LEFTALT},  {0x08, KEY_LEFTMETA},
    {0x10, KEY_RIGHTCTRL}, {0x20, KEY_RIGHTSHIFT}, {0x40, KEY_RIGHTALT}, {0x80, KEY_RIGHTMETA},
};
// Consumer usages of the volume knob.
const std::map<uint16_t, uint16_t> kKernelConsumerToEvdev = {
    {0x00E2, KEY_MUTE}, {0x00EA, KEY_VOLUMEDOWN}, {0x00E9, KEY_VOLUMEUP}};

// What a capture of the key makes: its key-table row, found by the translated scan code.
std::optional<size_t> CapturedRow(uint16_t evdev)
{
    const std::optional<PcScanCode> scan = ScanCodeOfEvdev(evdev);
    if (!scan)
        return std::nullopt;
    return FindKeyRowByScanCode(scan->code, scan->extended);
}

TEST(EvdevScanCodes, EveryKeyOfThe75PercentBoardCapturesItsOwnKeyTableRow)
{
    size_t keystrokes = 0;
    for (const emu::FactoryKey& key : emu::kKeyboard75Layout) {
        SCOPED_TRACE(testing::Message() << "logical key " << int(key.logicalKey));
        if (key.type == emu::keyset::kKey) {
            const bool modifier = key.value2 == 0;
            const auto& table = modifier ? kKernelModifierToEvdev : kKernelUsageToEvdev;
            const auto evdev = table.find(modifier ? key.value1 : key.value2);
            ASSERT_NE(evdev, table.end());
            const std::optional<size_t> row = CapturedRow(evdev->second);
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(kKeyTable[*row].code, (Assignment{key.type, key.value1, key.value2}));
            ++keystrokes;
        } else if (key.type == emu::keyset::kConsumer) {
            // Media keys have no row among the keys with scan codes: dropped.
            const auto evdev = kKernelConsumerToEvdev.find(uint16_t(key.value1 | key.value2 << 8));
            ASSERT_NE(evdev, kKernelConsumerToEvdev.end());
            EXPECT_FALSE(CapturedRow(evdev->second).has_value());
        }
        // Fn is the keyboard's own and never reaches the computer.
    }
    EXPECT_GT(keystrokes, 80u);
}

TEST(EvdevScanCodes, EveryKeyTableScanCodeHasOneLinuxKey)
{
    for (size_t row = 0; row < keytable::kScanCodeRowCount; ++row) {
        const KeyTableRow& key = kKeyTable[row];
        if (key.scanCode == keytable::kNoScanCode)
            continue;
        SCOPED_TRACE(testing::Message() << "row " << row);
        const PcScanCode scan{static_cast<uint8_t>(key.scanCode & 0xFF),
                              (key.scanCode & keytable::kExtendedScanFlag) != 0};
        const std::optional<uint16_t> evdev = EvdevOfScanCode(scan);
        ASSERT_TRUE(evdev.has_value());
        EXPECT_EQ(ScanCodeOfEvdev(*evdev), scan);
        EXPECT_EQ(CapturedRow(*evdev), row);
    }
}

TEST(EvdevScanCodes, KeysWithoutARowHaveNoScanCode)
{
    for (uint16_t code : {uint16_t{0}, uint16_t{BTN_LEFT}, uint16_t{KEY_F24}, uint16_t{KEY_MAX}})
        EXPECT_FALSE(ScanCodeOfEvdev(code).has_value()) << code;
}

class InputHook : public testing::Test {
protected:
    CWindowKeySource source;
    CInputHook hook{source};
    std::vector<HookKeyReport> reports;
    CInputHook::Receiver Collect()
    {
        return [this](const HookKeyReport& report) { reports.push_back(report); };
    }
};

TEST_F(InputHook, ReportsTheWindowsKeysWhileInstalledAndLeavesThemAloneAfterwards)
{
    EXPECT_FALSE(source.Deliver({KEY_A, true}));  // nothing listens: the window keeps the key

    ASSERT_TRUE(hook.Install(HookMode::SingleKey, Collect()));
    EXPECT_TRUE(source.Deliver({KEY_LEFTCTRL, true}));
    EXPECT_TRUE(source.Deliver({KEY_RIGHTCTRL, false}));
    EXPECT_TRUE(source.Deliver({KEY_F24, true}));  // taken, but no report: no scan code
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].mode, HookMode::SingleKey);
    EXPECT_TRUE(reports[0].pressed);
    EXPECT_EQ(reports[0].key, (PcScanCode{0x1D, false}));
    EXPECT_FALSE(reports[1].pressed);
    EXPECT_EQ(reports[1].key, (PcScanCode{0x1D, true}));

    // Installing again replaces the mode; removing leaves the keys to the window.
    ASSERT_TRUE(hook.Install(HookMode::RecordAppend, Collect()));
    source.Deliver({KEY_A, true});
    EXPECT_EQ(reports.back().mode, HookMode::RecordAppend);
    EXPECT_TRUE(hook.Remove());
    EXPECT_FALSE(hook.Remove());
    EXPECT_FALSE(source.Deliver({KEY_A, true}));
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_FALSE(hook.Install(HookMode::None, Collect()));
    EXPECT_FALSE(hook.IsInstalled());
}

}  // namespace
}  // namespace dw::platform

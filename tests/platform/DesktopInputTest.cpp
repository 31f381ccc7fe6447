// The desktop input's pure parts: X raw input numbers in the recorder's terms, and the events
// carried to the UI thread in a posted message's two parameters.

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <limits>

#include "platform/input/CHeldKeys.h"
#include "platform/input/DesktopInputEvent.h"
#include "platform/input/X11RawInput.h"

namespace dw::platform {
namespace {

TEST(X11RawInput, KeyCodesAreLinuxCodesPlusEightAndButtonsSkipTheWheel)
{
    // X key codes are Linux codes plus 8: 38 - 8 = 30 is KEY_A and 66 - 8 = 58 is KEY_CAPSLOCK,
    // while 8 itself maps to 0.
    EXPECT_EQ(EvdevCodeOfXKey(38), KEY_A);
    EXPECT_EQ(EvdevCodeOfXKey(66), KEY_CAPSLOCK);
    EXPECT_EQ(EvdevCodeOfXKey(8), 0);
    EXPECT_EQ(EvdevCodeOfXKey(7), 0) << "X key codes start at 8";

    // X buttons 4 to 7 are the wheel directions and give no recorded button; 8 and 9 are Back and
    // Forward, and 0 and 10 have no mapping.
    const struct {
        uint32_t xButton;
        std::optional<RecordedButton> button;
    } buttons[] = {
        {1, RecordedButton::Left}, {2, RecordedButton::Middle}, {3, RecordedButton::Right},
        {4, std::nullopt},         {5, std::nullopt},           {6, std::nullopt},
        {7, std::nullopt},         {8, RecordedButton::Back},   {9, RecordedButton::Forward},
        {10, std::nullopt},        {0, std::nullopt},
    };
    for (const auto& row : buttons)
        EXPECT_EQ(RecordedButtonOfXButton(row.xButton), row.button) << row.xButton;
}

TEST(HeldKeys, PassesPressesAndOnlyTheReleasesOfKeysThatAreDown)
{
    CHeldKeys keys;
    keys.Hold(36);  // Return, down when the stream started
    // A release passes only while its key is held and then clears it, which is why each second
    // release fails; a code above 255 never passes.
    const struct {
        uint32_t code;
        bool pressed;
        bool passed;
    } steps[] = {
        {66, true, true},  {66, false, true},  {66, false, false},  // a doubled release
        {38, true, true},  {38, true, true},   {38, false, true},   // auto-repeat is the recorder's
        {36, false, true}, {36, false, false}, {256, true, false},  // no such key code
        {255, true, true}, {255, false, true},
    };
    for (const auto& step : steps)
        EXPECT_EQ(keys.Pass(step.code, step.pressed), step.passed)
            << step.code << (step.pressed ? " down" : " up");
}

TEST(DesktopInputEvent, PackedEventsComeBackWholeAndStrayParametersAreRefused)
{
    using Kind = DesktopInputEvent::Kind;
    // The rows reach the ends of each field: code 0xFFFF, the seventh field at 0, 0x80000000 and
    // 0xFFFFFFFF, and negative coordinates up to both int16 limits, so a truncated or sign-lost
    // field would not round-trip.
    const DesktopInputEvent events[] = {
        {Kind::Key, true, false, KEY_A, RecordedButton::Left, 0, 0, 0, 0},
        {Kind::Key, true, true, 0xFFFF, RecordedButton::Left, 0, 0, 12345, 7},
        {Kind::Key, false, false, KEY_CAPSLOCK, RecordedButton::Left, 0, 0, 0xFFFFFFFF, 0},
        {Kind::Button, true, false, 0, RecordedButton::Forward, 1279, 799, 1, 255},
        {Kind::Button, false, false, 0, RecordedButton::Back, -1920, -5, 0x80000000, 0},
        {Kind::Button, true, false, 0, RecordedButton::Middle, std::numeric_limits<int16_t>::min(),
         std::numeric_limits<int16_t>::max(), 0xFFFFFFFF, 1},
    };
    for (const DesktopInputEvent& event : events) {
        const PackedDesktopInput packed = PackDesktopInput(event);
        EXPECT_EQ(UnpackDesktopInput(packed.first, packed.second), event)
            << packed.first << " " << packed.second;
    }

    // events[3] is a Button event, so its packing has a valid kind in the low byte of first and a
    // button in bits 32 to 39, which the lines below corrupt one at a time.
    const PackedDesktopInput good = PackDesktopInput(events[3]);
    EXPECT_FALSE(UnpackDesktopInput(0, 0)) << "no kind";
    // 3 in the low byte is no kind and is refused; a stray bit 48 is refused as well.
    EXPECT_FALSE(UnpackDesktopInput((good.first & ~uint64_t{0xFF}) | 3, good.second));
    EXPECT_FALSE(UnpackDesktopInput(good.first | (uint64_t{1} << 48), good.second));
    EXPECT_FALSE(UnpackDesktopInput((good.first & ~(uint64_t{0xFF} << 32)) | (uint64_t{3} << 32),
                                    good.second))
        << "3 is no button";
}

TEST(DesktopInputEvent, TheReadingTimeIsFoundAgainAcrossTheWrapOfItsMilliseconds)
{
    using std::chrono::milliseconds;
    // Offsets are picked so that base plus readAt lands 5 ms before 0xFFFFFFFF ms and base plus
    // handledAt 20 ms after it, where the 32-bit milliseconds wrap.
    const std::chrono::steady_clock::time_point base{milliseconds(1'000'000)};
    const struct {
        milliseconds readAt;  // after base
        milliseconds handledAt;
    } cases[] = {
        {milliseconds(0), milliseconds(0)},
        {milliseconds(10), milliseconds(250)},
        // The 32-bit milliseconds wrap between reading and handling.
        {milliseconds(0xFFFFFFFFLL - 1'000'000 - 5), milliseconds(0xFFFFFFFFLL - 1'000'000 + 20)},
    };
    for (const auto& c : cases) {
        const uint32_t readMs = SteadyMilliseconds(base + c.readAt);
        // TimeOfReading gets only the 32 low bits of the reading and the full handling time, and
        // must land on the full reading time, also when handling comes after the wrap.
        EXPECT_EQ(TimeOfReading(readMs, base + c.handledAt), base + c.readAt)
            << c.readAt.count() << " " << c.handledAt.count();
    }
}

}  // namespace
}  // namespace dw::platform

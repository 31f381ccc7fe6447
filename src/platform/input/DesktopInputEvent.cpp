#include "platform/input/DesktopInputEvent.h"

namespace dw::platform {

namespace {

// The first parameter: bits 0..7 the kind, bit 8 pressed, bit 9 repeat, bits 16..31 the key's
// code, bits 32..39 the button, bits 40..47 the session. The second: x in bits 48..63, y in
// bits 32..47, the reading time in bits 0..31.
constexpr uint64_t kPressedBit = 1u << 8;
constexpr uint64_t kRepeatBit = 1u << 9;
constexpr unsigned kCodeShift = 16;
constexpr unsigned kButtonShift = 32;
constexpr unsigned kSessionShift = 40;
constexpr uint64_t kKnownBits =
    0xFFu | kPressedBit | kRepeatBit | (uint64_t{0xFFFF} << kCodeShift) |
    (uint64_t{0xFF} << kButtonShift) | (uint64_t{0xFF} << kSessionShift);

bool IsRecordedButton(uint8_t bits)
{
    switch (static_cast<RecordedButton>(bits)) {
        case RecordedButton::Left:
        case RecordedButton::Right:
        case RecordedButton::Middle:
        case RecordedButton::Back:
        case RecordedButton::Forward:
            return true;
    }
    return false;
}

}  // namespace

PackedDesktopInput PackDesktopInput(const DesktopInputEvent& event)
{
    PackedDesktopInput packed;
    packed.first = static_cast<uint64_t>(event.kind) | (event.pressed ? kPressedBit : 0) |
                   (event.repeat ? kRepeatBit : 0) |
                   (static_cast<uint64_t>(event.evdevCode) << kCodeShift) |
                   (static_cast<uint64_t>(event.button) << kButtonShift) |
                   (static_cast<uint64_t>(event.session) << kSessionShift);
    packed.second = static_cast<int64_t>(
        (static_cast<uint64_t>(static_cast<uint16_t>(event.x)) << 48) |
        (static_cast<uint64_t>(static_cast<uint16_t>(event.y)) << 32) | event.readMs);
    return packed;
}

std::optional<DesktopInputEvent> UnpackDesktopInput(uint64_t first, int64_t second)
{
    const auto kind = static_cast<DesktopInputEvent::Kind>(first & 0xFF);
    const auto button = static_cast<uint8_t>(first >> kButtonShift);
    if ((first & ~kKnownBits) != 0 ||
        (kind != DesktopInputEvent::Kind::Key && kind != DesktopInputEvent::Kind::Button) ||
        !IsRecordedButton(button))
        return std::nullopt;
    DesktopInputEvent event;
    event.kind = kind;
    event.pressed = (first & kPressedBit) != 0;
    event.repeat = (first & kRepeatBit) != 0;
    event.evdevCode = static_cast<uint16_t>(first >> kCodeShift);
    event.button = static_cast<RecordedButton>(button);
    event.session = static_cast<uint8_t>(first >> kSessionShift);
    const auto bits = static_cast<uint64_t>(second);
    event.x = static_cast<int16_t>(static_cast<uint16_t>(bits >> 48));
    event.y = static_cast<int16_t>(static_cast<uint16_t>(bits >> 32));
    event.readMs = static_cast<uint32_t>(bits);
    return event;
}

uint32_t SteadyMilliseconds(std::chrono::steady_clock::time_point time)
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

std::chrono::steady_clock::time_point TimeOfReading(uint32_t readMs,
                                                    std::chrono::steady_clock::time_point now)
{
    const uint32_t age = SteadyMilliseconds(now) - readMs;
    return now - std::chrono::milliseconds(age);
}

}  // namespace dw::platform

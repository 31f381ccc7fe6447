/*
 * Decodes the 16-bit consumer-control codes of the mouse and mousepad into a MouseEvent; any code
 * not matched stays Ignored with profile and stage 0.
 */
#include "mouse/MouseNotification.h"

namespace dw {

MouseEvent DecodeMouseNotification(uint16_t code, bool throughReceiver)
{
    using namespace mousenotify;
    MouseEvent event;
    // The fixed codes are matched before the code is split into bytes.
    switch (code) {
        case kResync:
        case kResyncToo:
            event.kind = MouseEventKind::Resync;
            return event;
        case kKeyPressGlow:
            event.kind = throughReceiver ? MouseEventKind::Ignored : MouseEventKind::KeyPressGlow;
            return event;
        default:
            break;
    }
    const auto high = static_cast<uint8_t>(code >> 8);
    const auto low = static_cast<uint8_t>(code & 0xFF);
    // Example: 0x1023 gives ActiveProfile with profile 3; 0x1123 gives ProfileAndStage with
    // profile 3 and stage 2.
    if (high == kActiveProfileHigh) {
        event.kind = MouseEventKind::ActiveProfile;
        event.profile = low & kProfileMask;
    } else if (high == kProfileAndStageHigh) {
        event.kind = MouseEventKind::ProfileAndStage;
        event.profile = low & kProfileMask;
        event.stage = static_cast<uint8_t>(low >> kStageShift);
    }
    return event;
}

MouseEvent DecodeMousepadNotification(uint16_t code)
{
    MouseEvent event;
    // Only these two codes count for a mousepad; 0x0402 and 0x0403 are ignored.
    if (code == mousenotify::kResync) {
        event.kind = MouseEventKind::Resync;
    } else if (code == mousenotify::kHeartbeat) {
        event.kind = MouseEventKind::Heartbeat;
    }
    return event;
}

}  // namespace dw

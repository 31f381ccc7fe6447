/*
 * Decodes a notification code in two steps. First the whole code is matched against the three
 * fixed resync and heartbeat codes. Then the high byte picks a key or profile event, and the low
 * byte supplies the key number or the profile. Any other code comes back as Unknown with only
 * `code` set.
 */
#include "keyboard/KeyboardNotification.h"

namespace dw {

KeyboardEvent DecodeKeyboardNotification(uint16_t code)
{
    using namespace kbnotify;
    KeyboardEvent event;
    event.code = code;
    const auto high = static_cast<uint8_t>(code >> 8);
    const auto low = static_cast<uint8_t>(code & 0xFF);

    switch (code) {
        case kResync:
            event.kind = KeyboardEventKind::Resync;
            return event;
        case kResyncWithProfileReload:
            event.kind = KeyboardEventKind::ResyncWithProfileReload;
            return event;
        case kHeartbeat:
            event.kind = KeyboardEventKind::Heartbeat;
            return event;
        default:
            break;
    }
    // A code with high byte 0x04 other than the three fixed ones reaches this switch, which has no
    // 0x04 case, so it stays Unknown.
    switch (high) {
        case kKeyPressedHigh:
            event.kind = KeyboardEventKind::KeyPressed;
            event.key = low;
            break;
        case kKeyReleasedHigh:
            event.kind = KeyboardEventKind::KeyReleased;
            event.key = low;
            break;
        case kActiveProfileHigh:
            event.kind = KeyboardEventKind::ActiveProfile;
            event.profile = low & kProfileMask;
            break;
        case kActiveProfileStateHigh:
            event.kind = KeyboardEventKind::ActiveProfileWithState;
            event.profile = low & kProfileMask;
            // Example: 0x1132 gives profile 2 (low nibble) and extraState 3 (high nibble).
            event.extraState = static_cast<uint8_t>(low >> kExtraStateShift);
            break;
        default:
            break;
    }
    return event;
}

}  // namespace dw

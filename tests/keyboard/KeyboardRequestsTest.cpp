// The keyboard's own requests byte for byte, where its key map chunks land, and its
// notification codes.

#include "keyboard/KeyboardRequests.h"

#include <gtest/gtest.h>

#include <vector>

#include "KeyboardTestSupport.h"
#include "keyboard/KeyboardNotification.h"

namespace dw {
namespace {

using kbtest::ReportOf;

// Each case compares the whole 64-byte report against ReportOf, which zero-fills after the hex
// prefix, so a stray byte anywhere past the prefix fails as well as a wrong prefix.
TEST(KeyboardRequests, KeyboardOnlyRequestsAreByteExact)
{
    struct Case {
        const char* what;
        Report request;
        const char* expected;  // the first bytes; the rest of the 64 are zero
    };
    const Case cases[] = {
        {"host lighting control", BuildHostLightingRequest(), "04 1C 00 1C"},
        {"custom-light bitmap", BuildCustomBitmapRequest(std::vector<uint8_t>(21, 0)),
         "04 20 00 0B 15 00 00 00"},
    };
    for (const Case& c : cases) {
        // The case name is streamed so a failure says which request broke.
        EXPECT_EQ(c.request, ReportOf(c.expected)) << c.what;
    }
}

// The cases show the offset as profile × 0x200 plus the chunk start: profile 1 at start 0x38 gives
// 0x200 + 0x38 = 0x238, and profile 3 at start 0x150 gives 0x600 + 0x150 = 0x750.
TEST(KeyboardRequests, KeyMapOffsetCarriesTheProfileInTheHighByte)
{
    struct Case {
        uint8_t profile;
        size_t start;
        uint16_t offset;
    };
    constexpr Case kCases[] = {
        {0, 0, 0x0000}, {0, 56, 0x0038},   {0, 0x150, 0x0150},
        {1, 0, 0x0200}, {1, 0x38, 0x0238}, {3, 0x150, 0x0750},
    };
    for (const Case& c : kCases) {
        // The chunk length is held at 56 in every case, so only the profile and the start can move
        // the offset.
        EXPECT_EQ(KeyMapChunkOffset(c.profile, Chunk{c.start, 56}), c.offset)
            << int(c.profile) << "/" << c.start;
    }
}

// The high byte picks the kind. 0x05 and 0x06 carry the key in the low byte. 0x10 keeps only the
// low nibble as profile. 0x11 splits the low byte into profile (low nibble) and state (high
// nibble), so 0x1153 gives profile 3 and state 5. Codes matching no rule, including 0x0403 inside
// the 0x04 family, decode to Unknown with the raw code kept.
TEST(KeyboardNotifications, CodesDecodeIntoEvents)
{
    using K = KeyboardEventKind;
    struct Case {
        uint16_t code;
        KeyboardEvent expected;
    };
    const Case cases[] = {
        {0x0401, {K::Resync, 0x0401}},
        {0x0402, {K::ResyncWithProfileReload, 0x0402}},
        {0x0404, {K::Heartbeat, 0x0404}},
        {0x0403, {K::Unknown, 0x0403}},
        {0x0500, {K::KeyPressed, 0x0500, 0}},
        {0x0557, {K::KeyPressed, 0x0557, 0x57}},
        {0x06FF, {K::KeyReleased, 0x06FF, 0xFF}},
        {0x1002, {K::ActiveProfile, 0x1002, 0, 2}},
        {0x10A3, {K::ActiveProfile, 0x10A3, 0, 3}},  // the high nibble means nothing here
        {0x1153, {K::ActiveProfileWithState, 0x1153, 0, 3, 5}},
        {0x11F0, {K::ActiveProfileWithState, 0x11F0, 0, 0, 0xF}},
        {0x0000, {K::Unknown, 0x0000}},
        {0x1201, {K::Unknown, 0x1201}},
    };
    for (const Case& c : cases) {
        // The code is printed in hex so a failing case reads like the table.
        EXPECT_EQ(DecodeKeyboardNotification(c.code), c.expected) << std::hex << c.code;
    }
}

}  // namespace
}  // namespace dw

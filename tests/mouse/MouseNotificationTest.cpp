// The codes a mouse and a mousepad send on their notification interfaces.

#include <gtest/gtest.h>

#include "mouse/MouseNotification.h"

namespace dw {
namespace {

// Each row fixes the event one notification code must decode to, for a mouse reached directly or
// through the receiver; the same code can decode differently by path, as the two 0x0403 rows show.
TEST(MouseNotification, EveryCode)
{
    using K = MouseEventKind;
    struct Case {
        uint16_t code;
        bool throughReceiver;
        MouseEvent event;
    };
    const Case cases[] = {
        {0x0401, false, {K::Resync, 0, 0}},
        {0x0402, true, {K::Resync, 0, 0}},
        {0x0403, false, {K::KeyPressGlow, 0, 0}},
        {0x0403, true, {K::Ignored, 0, 0}},  // no glow through the receiver
        {0x0404, false, {K::Ignored, 0, 0}},
        {0x1005, false, {K::ActiveProfile, 5, 0}},  // the stage is left alone
        {0x10F2, true, {K::ActiveProfile, 2, 0}},
        {0x1123, false, {K::ProfileAndStage, 3, 2}},
        {0x1203, false, {K::Ignored, 0, 0}},
        {0x0501, false, {K::Ignored, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeMouseNotification(c.code, c.throughReceiver), c.event)
            << std::hex << c.code << " receiver " << c.throughReceiver;
}

// The mousepad decoder takes no path flag and turns only 0x0401 and 0x0404 into events; codes the
// mouse decoder knows, such as 0x1123, come out Ignored here.
TEST(MousepadNotification, OnlyResyncAndHeartbeat)
{
    using K = MouseEventKind;
    EXPECT_EQ(DecodeMousepadNotification(0x0401).kind, K::Resync);
    EXPECT_EQ(DecodeMousepadNotification(0x0404).kind, K::Heartbeat);
    for (uint16_t code : {0x0402, 0x0403, 0x1003, 0x1123})
        EXPECT_EQ(DecodeMousepadNotification(code).kind, K::Ignored) << std::hex << code;
}

}  // namespace
}  // namespace dw

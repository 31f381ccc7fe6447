// The arrivals and removals the main window keeps while the computer sleeps: what is handed to
// the device list at the wake-up, and in which order.

#include <gtest/gtest.h>

#include <vector>

#include "shell/CHeldDeviceMessages.h"

namespace dw {
namespace {

TEST(HeldDeviceMessages, AnArrivalUndoneDuringTheSleepIsDroppedTheRestKeepsItsOrder)
{
    using Held = CHeldDeviceMessages;
    constexpr Held::Kind A = Held::Kind::Arrival;
    constexpr Held::Kind R = Held::Kind::Removal;
    struct Case {
        const char* name;
        std::vector<Held::Message> held;
        std::vector<Held::Message> delivered;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"plugged in", {{A, 3}}, {{A, 3}}},
        {"pulled out", {{R, 3}}, {{R, 3}}},
        {"plugged in and out again", {{A, 3}, {R, 3}}, {}},
        {"re-enumerated: out and in", {{R, 3}, {A, 3}}, {{R, 3}, {A, 3}}},
        {"out, in, out", {{R, 3}, {A, 3}, {R, 3}}, {{R, 3}}},
        {"in, out, in", {{A, 3}, {R, 3}, {A, 3}}, {{A, 3}}},
        {"cable and receiver keep their order", {{A, 1}, {R, 7}, {A, 0}}, {{A, 1}, {R, 7}, {A, 0}}},
        {"another slot between", {{A, 3}, {A, 5}, {R, 3}}, {{A, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held held;
        for (const Held::Message& m : c.held)
            held.Hold(m.kind, m.slot);
        EXPECT_EQ(held.Take(), c.delivered);
        EXPECT_TRUE(held.Empty());
    }
}

}  // namespace
}  // namespace dw

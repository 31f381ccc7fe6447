// The synchronisation worker's sleep: with no device synchronised it waits for a click (or its
// stop event) and does not wake in between.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "shell/CStopEvent.h"
#include "shell/devices/CLightingSynchroniser.h"

namespace dw {
namespace {

TEST(LightingSynchroniserTest, WithNothingSynchronisedTheWorkerWakesOnlyWhenTold)
{
    CLightingSynchroniser synchroniser([](int) { return std::vector<CKestovarUSBDevice*>{}; });
    CStopEvent stop;
    std::thread worker([&] { synchroniser.Run(stop, [] { return uint64_t{0}; }); });

    // A worker that looked at the clock or at the devices on its own would count wake-ups here.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(synchroniser.WakeupCount(), 0u);

    synchroniser.Wake();
    for (int i = 0; i < 20000 && synchroniser.WakeupCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(synchroniser.WakeupCount(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(synchroniser.WakeupCount(), 1u) << "it went back to sleep: nothing is synchronised";
    EXPECT_EQ(synchroniser.StepCount(), 0u);

    stop.Set();
    worker.join();
}

}  // namespace
}  // namespace dw

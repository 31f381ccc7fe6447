// The discovery worker's passes against the emulator's virtual bus: what each pass claims and
// releases, and that it enumerates only when something changed; and the worker's sleep: no pass
// while nothing is pending, a pass at once on a plug, retries after a failed listing.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "emulator/VirtualHidBus.h"
#include "shell/CStopEvent.h"
#include "shell/devices/CDiscoveryLoop.h"
#include "transport/DeviceTables.h"

namespace dw {
namespace {

using emu::DeviceModel;

// The recorder appends slot indices in the order the callbacks fire, so tests can check both which
// slots arrive and in what order.
class DiscoveryLoopTest : public ::testing::Test {
protected:
    CDiscoveryLoop::Callbacks Recorder()
    {
        CDiscoveryLoop::Callbacks callbacks;
        callbacks.arrival = [this](size_t slot) { arrivals.push_back(slot); };
        callbacks.removal = [this](size_t slot) { removals.push_back(slot); };
        callbacks.firstPass = [this] { ++firstPasses; };
        return callbacks;
    }

    emu::VirtualHidBus bus;
    CDeviceSlotList slots;
    // Declared after bus and slots, which the loop refers to, so both are built first; the period
    // is 1 ms.
    CDiscoveryLoop loop{&bus, slots, std::chrono::milliseconds(1)};
    std::vector<size_t> arrivals;
    std::vector<size_t> removals;
    int firstPasses = 0;
};

TEST_F(DiscoveryLoopTest, NothingPresentStillReportsTheFirstPassOnce)
{
    const auto callbacks = Recorder();
    // Five passes but a single enumeration: passes after the first enumerate only when something
    // changed.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(loop.Pass(callbacks), CDiscoveryLoop::PassResult::Ok);
    EXPECT_EQ(firstPasses, 1);
    EXPECT_EQ(loop.EnumerationCount(), 1u) << "nothing changed after the first enumeration";
    EXPECT_TRUE(arrivals.empty());
}

TEST_F(DiscoveryLoopTest, AFailedFirstListingStillReportsTheFirstPass)
{
    bus.AddDevice(DeviceModel::Keyboard).PlugCable();
    bus.SetListingFails(true);
    const auto callbacks = Recorder();
    // A failed first listing still fires firstPass, once, and claims no slot.
    EXPECT_EQ(loop.Pass(callbacks), CDiscoveryLoop::PassResult::EnumerationFailed);
    EXPECT_EQ(firstPasses, 1) << "the window waits for the first pass to show";
    EXPECT_TRUE(arrivals.empty());
    EXPECT_TRUE(slots.ConnectedSlots().empty());
}

TEST_F(DiscoveryLoopTest, AFailedListingIsTriedAgainAtALaterPassUntilItWorks)
{
    bus.AddDevice(DeviceModel::Keyboard).PlugCable();
    bus.SetListingFails(true);
    const auto callbacks = Recorder();
    std::vector<CDiscoveryLoop::PassResult> results;
    std::vector<uint64_t> enumerationsAfterPass;
    for (int pass = 0; pass < 4; ++pass) {
        results.push_back(loop.Pass(callbacks));
        enumerationsAfterPass.push_back(loop.EnumerationCount());
    }
    // Tried at passes 1, 2 and 4: one, then two passes apart.
    EXPECT_EQ(enumerationsAfterPass, (std::vector<uint64_t>{1, 2, 2, 3}));
    EXPECT_EQ(results.front(), CDiscoveryLoop::PassResult::EnumerationFailed);
    EXPECT_EQ(firstPasses, 1);

    bus.SetListingFails(false);
    // Passes continue until the first arrival, up to 8, because the next retry may be several
    // passes away.
    for (int pass = 0; pass < 8 && arrivals.empty(); ++pass)
        loop.Pass(callbacks);
    EXPECT_EQ(slots.ConnectedSlots(), (std::vector<size_t>{0, 1}))
        << "the keyboard arrives once listing works again";
    const uint64_t settled = loop.EnumerationCount();
    // Ten more passes with nothing changed add no enumeration, so retrying stops once a listing
    // has worked.
    for (int pass = 0; pass < 10; ++pass)
        loop.Pass(callbacks);
    EXPECT_EQ(loop.EnumerationCount(), settled) << "no more retries once a listing worked";
}

TEST_F(DiscoveryLoopTest, AKeyboardByCableClaimsItsTwoSlotsAndPassesAfterThatCostNoEnumeration)
{
    bus.AddDevice(DeviceModel::Keyboard).PlugCable();
    const auto callbacks = Recorder();
    for (int i = 0; i < 20; ++i)
        loop.Pass(callbacks);
    // Slot 1 is reported before slot 0 because its collection is listed first.
    EXPECT_EQ(arrivals, (std::vector<size_t>{1, 0}))
        << "collection 3 is listed before collection 4";
    EXPECT_EQ(loop.EnumerationCount(), 1u);
    EXPECT_EQ(slots.ConnectedSlots(), (std::vector<size_t>{0, 1}));
}

TEST_F(DiscoveryLoopTest, UnpluggingReleasesTheSlotsAndReportsEachRemoval)
{
    // The mouse, through its receiver, claims slots 6 and 7. Unplugging reports one removal for
    // each slot, and plugging it back in costs a new enumeration and claims the same slots again.
    emu::EmulatedDevice& mouse = bus.AddDevice(DeviceModel::Mouse);
    mouse.PlugReceiver();
    const auto callbacks = Recorder();
    loop.Pass(callbacks);
    ASSERT_EQ(slots.ConnectedSlots(), (std::vector<size_t>{6, 7}));
    mouse.UnplugReceiver();
    loop.Pass(callbacks);
    EXPECT_EQ(removals.size(), 2u);
    EXPECT_TRUE(slots.ConnectedSlots().empty());
    const uint64_t afterRemoval = loop.EnumerationCount();
    mouse.PlugReceiver();
    loop.Pass(callbacks);
    EXPECT_EQ(slots.ConnectedSlots(), (std::vector<size_t>{6, 7})) << "the device came back";
    EXPECT_GT(loop.EnumerationCount(), afterRemoval);
}

TEST_F(DiscoveryLoopTest, ASecondIdenticalKeyboardFindsNoFreeSlot)
{
    bus.AddDevice(DeviceModel::Keyboard).PlugCable();
    const auto callbacks = Recorder();
    loop.Pass(callbacks);
    ASSERT_EQ(arrivals.size(), 2u);
    // Both of the keyboard's slots are already held, so the second keyboard gets none. Unplugging
    // it then removes nothing, and the first keyboard keeps its two slots.
    emu::EmulatedDevice& second = bus.AddDevice(DeviceModel::Keyboard);
    second.PlugCable();
    loop.Pass(callbacks);
    EXPECT_EQ(arrivals.size(), 2u) << "ignored";
    second.UnplugCable();
    loop.Pass(callbacks);
    EXPECT_TRUE(removals.empty()) << "pulling the ignored keyboard removes nothing";
    EXPECT_EQ(slots.ConnectedSlots().size(), 2u);
}

TEST_F(DiscoveryLoopTest, AnUnrelatedDeviceOfTheSameMakerIsNeverACandidate)
{
    bus.AddDevice(DeviceModel::OtherMouse).PlugCable();
    const auto callbacks = Recorder();
    loop.Pass(callbacks);
    EXPECT_TRUE(arrivals.empty());
}

// The virtual bus, except that the first opens that ask to read fail, as they do while a new
// hidraw node waits for its permissions.
class SlowPermissionsBus : public hid::IHidBackend {
public:
    explicit SlowPermissionsBus(emu::VirtualHidBus& bus, int failures)
        : m_bus(bus),
          m_failures(failures)
    {}
    std::vector<hid::HidNodeInfo> ListNodes() override { return m_bus.ListNodes(); }
    // Only opens that ask to read are failed, and each one uses up a failure; every other call
    // goes straight to the virtual bus. ChangeCount is passed through unchanged, so the failures
    // alone never signal a change.
    std::unique_ptr<hid::IHidNode> Open(const std::string& node, const hid::OpenMode& mode) override
    {
        if (mode.read && m_failures > 0) {
            --m_failures;
            return nullptr;
        }
        return m_bus.Open(node, mode);
    }
    uint64_t ChangeCount() override { return m_bus.ChangeCount(); }

private:
    emu::VirtualHidBus& m_bus;
    int m_failures;
};

TEST_F(DiscoveryLoopTest, AnInterfaceThatWouldNotOpenIsTriedAgainWithoutAHotPlugEvent)
{
    bus.AddDevice(DeviceModel::Mousepad).PlugCable();
    // Each enumeration probes the mousepad's two interfaces; the first three probes fail.
    SlowPermissionsBus slow(bus, 3);
    CDiscoveryLoop retrying(&slow, slots, std::chrono::milliseconds(1));
    const auto callbacks = Recorder();
    std::vector<uint64_t> enumerationsAfterPass;
    for (int pass = 0; pass < 8; ++pass) {
        retrying.Pass(callbacks);
        enumerationsAfterPass.push_back(retrying.EnumerationCount());
    }
    // Enumerations at passes 1, 2 and 4 (retries one, then two passes apart).
    EXPECT_EQ(enumerationsAfterPass, (std::vector<uint64_t>{1, 2, 2, 3, 3, 3, 3, 3}));
    EXPECT_EQ(slots.ConnectedSlots(), (std::vector<size_t>{8, 9}))
        << "both interfaces arrived in the end";
    EXPECT_EQ(arrivals.size(), 2u);
}

TEST_F(DiscoveryLoopTest, RunEndsSoonAfterItsStopEvent)
{
    bus.AddDevice(DeviceModel::Mousepad).PlugCable();
    CStopEvent stop;
    // Atomic because the arrival callback runs on the worker thread while the test thread polls
    // the count.
    std::atomic<int> seen{0};
    CDiscoveryLoop::Callbacks callbacks;
    callbacks.arrival = [&](size_t) { ++seen; };
    std::thread worker([&] { loop.Run(stop, callbacks); });
    while (seen.load() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop.Set();
    worker.join();  // a hang here fails the test by its time-out
    EXPECT_EQ(seen.load(), 2);
}

// Runs the loop on a worker thread and lets the test wait for what the callbacks saw. The waits
// are bounded only so that a broken loop fails instead of hanging the suite.
class RunningLoop {
public:
    // The counters are changed only under m_mutex. The destructor sets the stop event and joins,
    // so the worker ends before the counters, the loop or the stop event go away; both of these
    // must outlive this object.
    RunningLoop(CDiscoveryLoop& loop, CStopEvent& stop)
        : m_loop(loop),
          m_stop(stop)
    {
        CDiscoveryLoop::Callbacks callbacks;
        callbacks.arrival = [this](size_t) { Count(m_arrivals); };
        callbacks.removal = [this](size_t) { Count(m_removals); };
        callbacks.passed = [this] { Count(m_passesDone); };
        // The callbacks are copied into the thread, but they capture this, which is why the join
        // in the destructor is needed.
        m_thread = std::thread([this, callbacks] { m_loop.Run(m_stop, callbacks); });
    }
    ~RunningLoop()
    {
        m_stop.Set();
        m_thread.join();
    }

    bool WaitForArrivals(int count) { return WaitFor(m_arrivals, count); }
    bool WaitForRemovals(int count) { return WaitFor(m_removals, count); }
    bool WaitForPasses(int count) { return WaitFor(m_passesDone, count); }

private:
    // The increment is made under the lock so that a waiter's predicate sees it; the notify comes
    // after the lock is released.
    void Count(int& counter)
    {
        {
            std::lock_guard lock(m_mutex);
            ++counter;
        }
        m_changed.notify_all();
    }
    // Returns false when the 20 s bound runs out before the counter reaches count.
    bool WaitFor(const int& counter, int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return counter >= count; });
    }

    CDiscoveryLoop& m_loop;
    CStopEvent& m_stop;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrivals = 0;
    int m_removals = 0;
    int m_passesDone = 0;
    std::thread m_thread;
};

TEST_F(DiscoveryLoopTest, WithNothingPendingTheWorkerMakesNoPassAndNoWakeUp)
{
    bus.AddDevice(DeviceModel::Mousepad).PlugCable();
    // A one-millisecond period: a worker that woke at its period would pass dozens of times.
    CStopEvent stop;
    RunningLoop running(loop, stop);
    ASSERT_TRUE(running.WaitForArrivals(2));
    ASSERT_TRUE(running.WaitForPasses(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // After the first pass, 50 ms at a 1 ms period bring no second pass and no wake-up: the worker
    // sleeps until something is pending rather than waking at its period.
    EXPECT_EQ(loop.PassCount(), 1u);
    EXPECT_EQ(loop.WakeupCount(), 0u);
}

TEST_F(DiscoveryLoopTest, APlugWakesTheWorkerAtOnceAndAnUnplugToo)
{
    // A period no test waits for: only the bus's hot-plug event can bring the second pass.
    CDiscoveryLoop patient(&bus, slots, std::chrono::hours(1));
    CStopEvent stop;
    RunningLoop running(patient, stop);
    ASSERT_TRUE(running.WaitForPasses(1));
    emu::EmulatedDevice& keyboard = bus.AddDevice(DeviceModel::Keyboard);
    keyboard.PlugCable();
    ASSERT_TRUE(running.WaitForArrivals(2)) << "the plug did not wake the worker";
    ASSERT_TRUE(running.WaitForPasses(2));
    // Two passes and two enumerations: the initial one, and the one that the plug woke.
    EXPECT_EQ(patient.PassCount(), 2u) << "one pass, woken by the plug";
    EXPECT_EQ(patient.EnumerationCount(), 2u);
    keyboard.UnplugCable();
    ASSERT_TRUE(running.WaitForRemovals(2)) << "the unplug did not wake the worker";
    // The unplug wakes the worker for a third pass.
    EXPECT_EQ(patient.PassCount(), 3u);
}

TEST_F(DiscoveryLoopTest, AWorkerWhoseListingFailsKeepsTryingInsteadOfEnding)
{
    bus.AddDevice(DeviceModel::Keyboard).PlugCable();
    bus.SetListingFails(true);
    CStopEvent stop;
    RunningLoop running(loop, stop);
    // Three passes show that Run went on after the failed listing, retrying on its schedule,
    // instead of returning.
    ASSERT_TRUE(running.WaitForPasses(3)) << "the worker ended after the failed listing";
    EXPECT_GE(loop.EnumerationCount(), 2u) << "the listing was tried again";
    bus.SetListingFails(false);
    EXPECT_TRUE(running.WaitForArrivals(2)) << "a later retry finds the keyboard";
}

}  // namespace
}  // namespace dw

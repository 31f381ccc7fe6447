// Coalesced saves: a run of changes is written once when the delay is over, a flush writes what
// is pending at once, a failed write is not forgotten, and without a timer every change is
// written at once.

#include <gtest/gtest.h>

#include <vector>

#include "profiles/CSaveCoalescer.h"

namespace dw {
namespace {

// The document is an integer; the "disk" keeps what each write wrote. The timer is a flag the
// test fires by hand.
class SaveCoalescerTest : public testing::Test {
protected:
    SaveCoalescerTest()
    {
        saves.SetTimer([this](bool start) {
            if (start && !timerAvailable)
                return false;
            timerRunning = start;
            ++(start ? timerStarts : timerStops);
            return true;
        });
    }

    int document = 0;
    std::vector<int> disk;
    bool diskFails = false;
    bool timerAvailable = true;
    bool timerRunning = false;
    int timerStarts = 0;
    int timerStops = 0;
    CSaveCoalescer saves{[this] {
        if (diskFails)
            return false;
        disk.push_back(document);
        return true;
    }};
};

TEST_F(SaveCoalescerTest, ManyChangesAreWrittenOnceWhenTheDelayIsOverWithTheLastState)
{
    for (int value = 1; value <= 100; ++value) {
        document = value;
        saves.Request();
    }
    EXPECT_TRUE(disk.empty()) << "nothing is written while the changes come";
    EXPECT_EQ(timerStarts, 1) << "one delay for the whole run";
    saves.OnTimer();
    EXPECT_EQ(disk, (std::vector<int>{100}));
    EXPECT_FALSE(timerRunning);
    EXPECT_FALSE(saves.Pending());

    // The next run starts a new delay.
    document = 101;
    saves.Request();
    EXPECT_EQ(timerStarts, 2);
    saves.OnTimer();
    EXPECT_EQ(disk, (std::vector<int>{100, 101}));
}

TEST_F(SaveCoalescerTest, AFlushWritesThePendingStateAtOnceAndOnlyOnce)
{
    document = 7;
    saves.Request();
    document = 8;
    saves.Request();
    EXPECT_TRUE(saves.Flush());
    EXPECT_EQ(disk, (std::vector<int>{8}));
    saves.OnTimer();  // the delay ends later: nothing is left to write
    EXPECT_TRUE(saves.Flush());
    EXPECT_EQ(disk, (std::vector<int>{8}));
    EXPECT_EQ(saves.WriteCount(), 1u);
}

TEST_F(SaveCoalescerTest, AFailedWriteStaysPendingUntilAWriteWorks)
{
    document = 3;
    saves.Request();
    diskFails = true;
    saves.OnTimer();
    EXPECT_TRUE(saves.Pending()) << "the change is not lost";
    EXPECT_FALSE(saves.Flush());
    diskFails = false;
    EXPECT_TRUE(saves.Flush());
    EXPECT_EQ(disk, (std::vector<int>{3}));
    EXPECT_FALSE(saves.Pending());
}

TEST_F(SaveCoalescerTest, WithoutATimerEveryChangeIsWrittenAtOnce)
{
    timerAvailable = false;
    for (int value = 1; value <= 3; ++value) {
        document = value;
        saves.Request();
    }
    EXPECT_EQ(disk, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(saves.Pending());

    CSaveCoalescer untimed([&] {
        disk.push_back(-document);
        return true;
    });
    untimed.Request();
    EXPECT_EQ(disk.back(), -3);
}

}  // namespace
}  // namespace dw

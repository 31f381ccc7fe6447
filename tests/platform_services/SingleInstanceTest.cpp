// The single instance as a lock file.

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance/CFlockSingleInstance.h"
#include "support/TempFolder.h"

namespace dw::platform {
namespace {

using dw::test::TempFolder;

// Two objects on one path within one process: the holder keeps reporting First, the other gets
// Second, and the other becomes First only after Release.
TEST(FlockSingleInstance, SecondStartLearnsItIsSecondUntilTheFirstLetsGo)
{
    TempFolder folder;
    const std::string lock = folder / "instance.lock";
    // Two objects open the file separately, as two processes would.
    CFlockSingleInstance first({lock});
    CFlockSingleInstance second({lock});
    // ASSERT rather than EXPECT, because every later check assumes that `first` holds the lock.
    ASSERT_EQ(first.Acquire(), InstanceRole::First);
    EXPECT_EQ(first.HeldPath(), lock);
    // A repeated Acquire by the holder reports First again, not Second.
    EXPECT_EQ(first.Acquire(), InstanceRole::First);
    EXPECT_EQ(second.Acquire(), InstanceRole::Second);
    // An instance that lost the race holds no path, so HeldPath is empty.
    EXPECT_EQ(second.HeldPath(), "");

    first.Release();
    // Release frees the lock at once, so the waiting object takes it on its next Acquire.
    EXPECT_EQ(second.Acquire(), InstanceRole::First);
}

TEST(FlockSingleInstance, LockEndsWithTheProcessThatHeldIt)
{
    TempFolder folder;
    const std::string lock = folder / "instance.lock";
    // toParent carries the child's one-byte role and toChild the parent's go byte. Each read
    // blocks, so the parent tests its own Acquire while the child is known to still hold the lock.
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The holder: takes the lock, says so, and ends (without releasing) when told to.
        CFlockSingleInstance holder({lock});
        const char role = holder.Acquire() == InstanceRole::First ? 'F' : 'S';
        (void)!write(toParent[1], &role, 1);
        char go = 0;
        (void)!read(toChild[0], &go, 1);
        // _exit skips destructors, so the holder never runs its cleanup; only the end of the
        // process can free the lock.
        _exit(0);
    }
    char role = 0;
    ASSERT_EQ(read(toParent[0], &role, 1), 1);
    // 'F' means the child became First; the parent's own Acquire below must then see Second.
    ASSERT_EQ(role, 'F');

    CFlockSingleInstance second({lock});
    EXPECT_EQ(second.Acquire(), InstanceRole::Second);

    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    int status = 0;
    // Waiting for the child to be reaped makes sure its descriptors are closed before the lock is
    // tried again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(second.Acquire(), InstanceRole::First);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

// The lock descriptor must carry FD_CLOEXEC, so a program exec'd later does not keep holding the
// lock.
TEST(FlockSingleInstance, ProgramsStartedLaterDoNotInheritTheLock)
{
    TempFolder folder;
    CFlockSingleInstance instance({folder / "instance.lock"});
    ASSERT_EQ(instance.Acquire(), InstanceRole::First);
    int lockFd = -1;
    // Finds the lock's descriptor number by matching each /proc/self/fd link target against
    // HeldPath; on an error read_symlink yields an empty path, which does not match.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == instance.HeldPath())
            lockFd = std::stoi(entry.path().filename().string());
    }
    // A negative value means no open descriptor pointed at the held file.
    ASSERT_GE(lockFd, 0);
    EXPECT_TRUE(fcntl(lockFd, F_GETFD) & FD_CLOEXEC);
}

TEST(FlockSingleInstance, UnusableLocationsFallBackAndNoneAtAllRunsAlone)
{
    TempFolder folder;
    // A plain file where a folder is expected makes the first candidate unusable.
    const std::string blocker = folder / "not-a-folder";
    std::ofstream(blocker) << "x";
    // The test does not create the fallback's folders, so Acquire has to create them in order to
    // hold the lock there.
    const std::string fallback = folder / "data/VEXLO Dunwake 75 tri-mode/instance.lock";

    CFlockSingleInstance first({blocker + "/instance.lock", fallback});
    EXPECT_EQ(first.Acquire(), InstanceRole::First);
    EXPECT_EQ(first.HeldPath(), fallback);
    // Same candidate list: the first candidate fails again, and the fallback is already held by
    // `first`.
    CFlockSingleInstance second({blocker + "/instance.lock", fallback});
    EXPECT_EQ(second.Acquire(), InstanceRole::Second);

    // Nowhere to put a lock: the program runs rather than refusing to start.
    CFlockSingleInstance nowhere({blocker + "/instance.lock"});
    EXPECT_EQ(nowhere.Acquire(), InstanceRole::First);
    EXPECT_EQ(nowhere.HeldPath(), "");
    // An empty candidate list is treated the same as having no usable location: First, with no
    // lock held.
    CFlockSingleInstance noCandidates({});
    EXPECT_EQ(noCandidates.Acquire(), InstanceRole::First);
}

// The run-time folder's candidate comes before the data folder's one. An empty folder contributes
// no candidate, so two empty folders give an empty list.
TEST(FlockSingleInstance, LockFileCandidatesFromTheFolders)
{
    struct Case {
        const char* what;
        std::string runtime;
        std::string data;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"run-time folder first",
         "/run/user/1000",
         "/home/a/.local/share/VEXLO Dunwake 75 tri-mode",
         {"/run/user/1000/VEXLO Dunwake 75 tri-mode.lock",
          "/home/a/.local/share/VEXLO Dunwake 75 tri-mode/VEXLO Dunwake 75 tri-mode.lock"}},
        {"no run-time folder",
         "",
         "/d/VEXLO Dunwake 75 tri-mode",
         {"/d/VEXLO Dunwake 75 tri-mode/VEXLO Dunwake 75 tri-mode.lock"}},
        {"nothing known", "", "", {}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure inside the loop with the case's description.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CFlockSingleInstance::LockFileCandidates(c.runtime, c.data), c.expected);
    }
}

}  // namespace
}  // namespace dw::platform

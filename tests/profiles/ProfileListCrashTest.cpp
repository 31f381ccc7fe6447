// A process changing the profile list is killed at random points; whatever point it died at,
// the list and every document it names must still parse, and no listed profile may have lost
// its document.

#include "profiles/CProfileList.h"
#include "profiles/JsonDocument.h"

#include "platform/Utf8.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>

namespace dw {
namespace {

using platform::Utf8ToWide;
using platform::WideToUtf8;
using test::TempFolder;

namespace fs = std::filesystem;

constexpr int kOperations = 200;
constexpr int kRuns = 10;

// 200 random list operations, as a user clicking about and the command line would make them.
[[noreturn]] void RunRandomOperations(CProfileList& list, const std::wstring& exchange,
                                      unsigned seed)
{
    std::mt19937 random(seed);
    for (int i = 0; i < kOperations; ++i) {
        const int count = std::max(1, list.Read().Count());
        const int index = static_cast<int>(random() % static_cast<unsigned>(count));
        switch (random() % 8) {
            case 0:
                list.Add();
                break;
            case 1:
                list.Delete(index);
                break;
            case 2:
                list.Copy(index);
                break;
            case 3:
                list.Rename(index, L"name " + std::to_wstring(random() % 20));
                break;
            case 4:
                list.Reset(index);
                break;
            case 5:
                list.Export(index, exchange);
                break;
            case 6:
                list.Import(exchange);
                break;
            default:
                list.Select(index);
                break;
        }
    }
    ::_exit(0);
}

void ExpectNoListedProfileLost(const CProfileList& list)
{
    const DocumentRead read = ReadJsonDocumentChecked(list.ListPath());
    ASSERT_EQ(read.state, DocumentState::Ok) << "the list must always parse";
    const ProfileListView view = list.Read();
    ASSERT_FALSE(view.Empty());
    for (const ProfileListEntry& entry : view.entries) {
        const DocumentRead document = ReadJsonDocumentChecked(list.DocumentPath(entry.id));
        ASSERT_EQ(document.state, DocumentState::Ok)
            << "listed profile " << WideToUtf8(entry.name) << " lost its document";
        EXPECT_EQ(document.value["profileUUID"].asString(), WideToUtf8(entry.id));
    }
}

TEST(ProfileListCrashTest, AKillAtAnyPointLosesNoListedProfile)
{
    TempFolder root;
    fs::create_directories(root.Path() / "family");
    Json::Value factory;
    factory["Device"][0]["LightInfo"]["Light"] = 2;
    ASSERT_TRUE(WriteJsonDocument(root.File("factory.Json"), factory));
    CProfileList list(Utf8ToWide((root.Path() / "family").string() + "/"),
                      root.File("factory.Json"), 1);
    ASSERT_TRUE(list.Init().Ok());
    const std::wstring exchange = root.File("exchange.json");
    ASSERT_EQ(list.Export(0, exchange), ProfileListStatus::Ok);

    // One run left to finish tells how long the operations take on this machine and disk; the
    // kills then land anywhere in such a run.
    const auto started = std::chrono::steady_clock::now();
    const pid_t whole = ::fork();
    ASSERT_GE(whole, 0);
    if (whole == 0)
        RunRandomOperations(list, exchange, 1u);
    int wholeStatus = 0;
    ASSERT_EQ(::waitpid(whole, &wholeStatus, 0), whole);
    ASSERT_TRUE(WIFEXITED(wholeStatus));
    ExpectNoListedProfileLost(list);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    const auto span = static_cast<unsigned>(std::max<int64_t>(1000, runTime.count() * 9 / 10));

    std::mt19937 random(20261213);
    int killedWhileRunning = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            RunRandomOperations(list, exchange, static_cast<unsigned>(run) * 7919u + 2u);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % span));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status))
            ++killedWhileRunning;
        ExpectNoListedProfileLost(list);
        if (HasFatalFailure())
            return;
    }
    // The test proves nothing when every child had finished before its kill.
    EXPECT_GT(killedWhileRunning, kRuns / 2);
}

}  // namespace
}  // namespace dw

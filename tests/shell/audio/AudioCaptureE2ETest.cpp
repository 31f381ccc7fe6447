// Audio-reactive lighting end to end with a real sound server: a tone burst played into the
// private server's null output reaches the emulated keyboard as light frames whose lit keys
// follow the burst and go dark in the silence after it; the capture program stops when the
// keyboard leaves effect 29.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <thread>

#include "AudioChainHarness.h"
#include "support/RunCommand.h"

namespace dw::test {
namespace {

// A chord across the spectrum, so that several columns rise.
const std::vector<float> kChord{110.0f, 440.0f, 1760.0f, 7040.0f};
constexpr float kAmplitude = 0.2f;

TEST(AudioCaptureE2E, LitKeysFollowAToneBurstAndGoDarkInSilence)
{
    CAudioChain chain;
    std::string error;
    ASSERT_TRUE(chain.Start(error)) << error;

    chain.Pump(500);
    EXPECT_EQ(chain.LitKeys(), 0u) << "nothing plays: the keys are dark";

    size_t mostLit = 0;
    std::atomic<bool> finished{false};
    bool played = false;
    std::thread player([&] {
        played = CPrivateSoundServer::Play(kChord, kAmplitude, 1.5);
        finished = true;
    });
    // Bounded so that a broken chain cannot hang the run; not a speed requirement.
    for (int round = 0; round < 1500 && !finished; ++round) {
        chain.Pump(20);
        mostLit = std::max(mostLit, chain.LitKeys());
    }
    player.join();
    ASSERT_TRUE(played) << "the tone could not be played";
    EXPECT_GT(mostLit, 0u) << "the burst lit keys";

    // The silence after it: the levels fall away and the bars shrink to nothing.
    bool dark = false;
    for (int round = 0; round < 300 && !dark; ++round) {
        chain.Pump(20);
        dark = chain.LitKeys() == 0;
    }
    EXPECT_TRUE(dark) << "the keys go dark in silence";
    EXPECT_GT(chain.Frames(), 0u);

    // Another effect: the capture program is stopped.
    LightingRecord record = chain.Keyboard().GetLightingRecord();
    record.SelectItem = 40;
    ASSERT_EQ(chain.Keyboard().ChangeLighting(record), result::kSuccess);
    chain.Audio().FollowEffects();
    EXPECT_FALSE(chain.Audio().CaptureRunning());
}

// dunwake-ctl run beside the chain, with the main side's events pumped while it runs.
testsupport::CommandRun RunCtl(CAudioChain& chain, const std::string& arguments)
{
    TempFolder folder("ctl-audio");
    testsupport::CommandRun run;
    std::atomic<bool> done{false};
    std::thread ctl([&] {
        run = testsupport::RunCommand(std::string(DW_CTL_BINARY) + " " + arguments,
                                      folder.Path() / "err.txt");
        done = true;
    });
    for (int round = 0; round < 500 && !done; ++round)
        chain.Pump(20);
    ctl.join();
    return run;
}

TEST(AudioCaptureE2E, TheCommandLineReadsTheLevelsAndDrivesTheExternalColour)
{
    CAudioChain chain;
    std::string error;
    ASSERT_TRUE(chain.Start(error)) << error;

    const testsupport::CommandRun levels = RunCtl(chain, "lighting audio-levels --count 2");
    EXPECT_EQ(levels.exitCode, 0) << levels.err;
    EXPECT_TRUE(
        std::regex_search(levels.out, std::regex("^levels( [0-9]+){25}\nlevels( [0-9]+){25}\n$")))
        << levels.out;

    const testsupport::CommandRun external = RunCtl(chain, "lighting external 102030");
    EXPECT_EQ(external.exitCode, 0) << external.err;
    chain.Pump(100);
    EXPECT_EQ(chain.Keyboard().Lighting().Engine().State().externalColour,
              (std::array<int32_t, 3>{0x10, 0x20, 0x30}));
}

}  // namespace
}  // namespace dw::test

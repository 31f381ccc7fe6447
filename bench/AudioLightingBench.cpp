// Audio-reactive lighting with a real sound server: how long from the start of a tone burst to
// the first light frame that shows it, and the CPU the capture program and the main program's
// side use while sound plays. The chain is the one of the end-to-end test (a private PulseAudio
// with a null output, a private session bus, the real dunwake-audio, the audio handlers and the
// keyboard on the emulated bus with effect 29); frames are streamed every 10 ms, the cable pace.
//
// The main program's side runs in this process together with the emulated keyboard and the tone
// generator; the generator's own thread CPU is taken out, the emulated keyboard's is not (a real
// keyboard costs the program less).

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

#include "shell/audio/AudioChainHarness.h"
#include "shell/audio/CTonePlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBursts = 20;
constexpr double kSilenceSeconds = 1.2;
constexpr double kToneSeconds = 0.4;
const std::vector<float> kChord{110.0f, 440.0f, 1760.0f, 7040.0f};
constexpr float kAmplitude = 0.2f;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User plus system time of another process, from /proc.
double ChildCpuSeconds(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)
        fields >> skip;
    long utime = 0;
    long stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main()
{
    using namespace dw;
    test::CAudioChain chain;
    std::string error;
    if (!chain.Start(error)) {
        std::cerr << "audio chain: " << error << '\n';
        return 1;
    }
    const int capturePid = chain.Audio().CaptureProcessId();

    // The player: silence, then a burst, again and again, on one stream that stays open, so
    // that no burst waits for a stream to be set up. A burst's start is known within bounds: no
    // earlier than when its first sample is written, no later than when the server says it is
    // heard (written plus the latency the server reports, which includes the output's own; the
    // output's monitor, which the capture program records, has it before it is heard).
    struct Burst {
        Clock::time_point written, heard;
        std::optional<Clock::time_point> packet, lit;
    };
    std::mutex lock;
    std::vector<Burst> bursts;
    std::atomic<bool> finished{false};
    double playerCpu = 0;
    std::thread player([&] {
        test::CTonePlayer stream;
        for (int burst = 0; burst < kBursts && stream.IsOpen(); ++burst) {
            // The silences differ by steps of 7 ms, so that the bursts start at every point of
            // the capture program's 25 ms packets rather than always at the same one.
            stream.Play({}, 0.0f, kSilenceSeconds + 0.007 * burst);
            const Clock::time_point written = Clock::now();
            {
                std::lock_guard guard(lock);
                bursts.push_back({written, written + stream.Latency(), {}, {}});
            }
            stream.Play(kChord, kAmplitude, kToneSeconds);
        }
        stream.Play({}, 0.0f, kSilenceSeconds);
        playerCpu = ThreadCpuSeconds();
        finished = true;
    });

    // Where the delay goes: the first sound packet of a burst whose band levels would light a
    // column of the columns style (a level of 337 or more) marks the end of capture, analysis
    // and the bus; the rest is the hand-over of every third packet, the render and the frame.
    constexpr int32_t kColumnLevel = 337;
    chain.SetPacketObserver([&] {
        std::lock_guard guard(lock);
        const auto& levels = chain.Audio().BandLevels().BandLevels();
        if (!bursts.empty() && !bursts.back().packet &&
            *std::max_element(levels.begin(), levels.end()) >= kColumnLevel)
            bursts.back().packet = Clock::now();
    });
    // A frame is looked at when it has been sent, as the keyboard would show it.
    chain.SetFrameObserver([&] {
        std::lock_guard guard(lock);
        if (!bursts.empty() && !bursts.back().lit && chain.LitKeys() > 0)
            bursts.back().lit = Clock::now();
    });

    const double processBefore = ProcessCpuSeconds();
    const double captureBefore = ChildCpuSeconds(capturePid);
    const Clock::time_point wallBefore = Clock::now();
    while (!finished)
        chain.Pump(100);
    player.join();
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    const double captureCpu = ChildCpuSeconds(capturePid) - captureBefore;
    const double mainCpu = ProcessCpuSeconds() - processBefore - playerCpu;

    const auto report = [&](const char* what, auto from, auto to) {
        std::vector<double> ms;
        for (const Burst& burst : bursts)
            if ((burst.*to).has_value())
                ms.push_back(
                    std::chrono::duration<double, std::milli>(*(burst.*to) - burst.*from).count());
        std::sort(ms.begin(), ms.end());
        if (!ms.empty())
            std::printf("%s (%zu of %zu): min %.1f ms, median %.1f ms, max %.1f ms\n", what,
                        ms.size(), bursts.size(), ms.front(), ms[ms.size() / 2], ms.back());
    };
    report("burst written -> first lit frame", &Burst::written, &Burst::lit);
    report("burst heard -> first lit frame", &Burst::heard, &Burst::lit);
    report("burst written -> first packet that lights a column", &Burst::written, &Burst::packet);
    std::printf("CPU over %.1f s of sound: dunwake-audio %.2f %% of a core, main side %.2f %% "
                "(with the emulated keyboard)\n",
                wall, 100.0 * captureCpu / wall, 100.0 * mainCpu / wall);
    return 0;
}

#pragma once

// A private PulseAudio server for one test: its own runtime folder, a null output as the only
// (default) sink, a socket of its own that the test's clients and the programs it starts reach
// through PULSE_SERVER. A test that needs it and cannot start it fails; it never passes silently.
//
// PlayTone plays generated sound into the null output with a playback stream, as a music player
// would: the capture program records it back from the output's monitor.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/TempFolder.h"

namespace dw::test {

class CPrivateSoundServer {
public:
    static constexpr unsigned kRate = 48000;

    ~CPrivateSoundServer() { Stop(); }

    // Starts the server and points this process's sound clients (and its children) at it.
    bool Start(std::string& error)
    {
        const std::string runtime = m_folder.Path().string();
        m_socket = runtime + "/native";
        const std::string sink = "module-null-sink sink_name=dunwake_test_output";
        const std::string protocol =
            "module-native-protocol-unix auth-anonymous=1 socket=" + m_socket;
        m_pid = fork();
        if (m_pid < 0) {
            error = "fork failed";
            return false;
        }
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("HOME", runtime.c_str(), 1);
            setenv("PULSE_RUNTIME_PATH", (runtime + "/pulse").c_str(), 1);
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                   "--disable-shm=yes", "--log-target=stderr", "--log-level=0", "-L", sink.c_str(),
                   "-L", protocol.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setenv("PULSE_SERVER", ("unix:" + m_socket).c_str(), 1);
        // The server is ready once its socket accepts a client.
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (std::filesystem::exists(m_socket) && CanConnect())
                return true;
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                error = "pulseaudio ended at once (is it installed?)";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        error = "pulseaudio did not come up";
        return false;
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    // Plays `seconds` of a chord of sines (amplitude `amplitude` each) or, with amplitude 0,
    // silence; returns when the server has taken it all. False when the stream failed.
    static bool Play(const std::vector<float>& frequencies, float amplitude, double seconds)
    {
        const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, kRate, 1};
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<uint32_t>(-1);
        attributes.tlength = kRate / 50 * sizeof(float);  // 20 ms ahead at most
        attributes.prebuf = static_cast<uint32_t>(-1);
        attributes.minreq = static_cast<uint32_t>(-1);
        int error = 0;
        pa_simple* stream = pa_simple_new(nullptr, "dunwake test", PA_STREAM_PLAYBACK, nullptr,
                                          "tone", &sampleFormat, nullptr, &attributes, &error);
        if (stream == nullptr)
            return false;
        const auto total = static_cast<size_t>(seconds * kRate);
        std::vector<float> block(kRate / 100);
        bool ok = true;
        for (size_t at = 0; at < total && ok; at += block.size()) {
            for (size_t i = 0; i < block.size(); ++i) {
                float sample = 0.0f;
                const double t = static_cast<double>(at + i) / kRate;
                for (float f : frequencies)
                    sample +=
                        amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * f * t));
                block[i] = sample;
            }
            ok = pa_simple_write(stream, block.data(), block.size() * sizeof(float), &error) >= 0;
        }
        ok = ok && pa_simple_drain(stream, &error) >= 0;
        pa_simple_free(stream);
        return ok;
    }

private:
    bool CanConnect() const
    {
        const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, kRate, 1};
        int error = 0;
        pa_simple* probe = pa_simple_new(nullptr, "dunwake test probe", PA_STREAM_PLAYBACK, nullptr,
                                         "probe", &sampleFormat, nullptr, nullptr, &error);
        if (probe == nullptr)
            return false;
        pa_simple_free(probe);
        return true;
    }

    TempFolder m_folder{"sound-server"};
    std::string m_socket;
    pid_t m_pid = -1;
};

}  // namespace dw::test

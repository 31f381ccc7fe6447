#pragma once

// Records what the default output plays, through its monitor source, with libpulse (served by
// PulseAudio and by PipeWire's pulse server alike): 32-bit float mono at 48 kHz, in fragments of
// 25 ms so that a packet leaves soon after its sound. The samples reach the sink on libpulse's own
// thread, which waits on the sound server and ends with Stop().

#include <functional>
#include <span>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace dw::audio {

class CPulseMonitorCapture {
public:
    using SampleSink = std::function<void(std::span<const float> samples)>;

    explicit CPulseMonitorCapture(SampleSink sink);
    ~CPulseMonitorCapture();
    CPulseMonitorCapture(const CPulseMonitorCapture&) = delete;
    CPulseMonitorCapture& operator=(const CPulseMonitorCapture&) = delete;

    // Connects to the sound server and starts recording. False, with `error` set, when there is
    // no server or the monitor cannot be recorded.
    bool Start(std::string& error);
    void Stop();

private:
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnRead(pa_stream* stream, size_t bytes, void* self);
    bool WaitForContext(std::string& error);
    bool WaitForStream(std::string& error);

    SampleSink m_sink;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
};

}  // namespace dw::audio

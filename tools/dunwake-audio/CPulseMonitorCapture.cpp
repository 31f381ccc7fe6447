/*
 * Start creates libpulse's threaded loop, connects a context and then a record stream on the
 * default output's monitor, and waits on the loop until each is ready or has failed; the state
 * callbacks only wake that wait. OnRead runs on the loop's thread and hands each readable fragment
 * to the sink. Stop releases the stream, the context and the loop in that order, and does nothing
 * once the loop is gone, so the destructor can call it after a failed or a finished run.
 */
#include "CPulseMonitorCapture.h"

#include <pulse/pulseaudio.h>

#include "CSoundAnalyser.h"

namespace dw::audio {
namespace {

// The monitor of whatever output is the default now.
constexpr const char* kDefaultMonitor = "@DEFAULT_MONITOR@";
// Fragments are requested one analysis hop of float samples long, so each read carries about one
// packet's worth of sound.
constexpr size_t kFragmentBytes = CSoundAnalyser::kHopSamples * sizeof(float);

}  // namespace

CPulseMonitorCapture::CPulseMonitorCapture(SampleSink sink)
    : m_sink(std::move(sink))
{}

CPulseMonitorCapture::~CPulseMonitorCapture()
{
    Stop();
}

// Both state callbacks only signal the loop, so that WaitForContext or WaitForStream reads the
// state again.
void CPulseMonitorCapture::OnContextState(pa_context*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<CPulseMonitorCapture*>(self)->m_loop, 0);
}

void CPulseMonitorCapture::OnStreamState(pa_stream*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<CPulseMonitorCapture*>(self)->m_loop, 0);
}

void CPulseMonitorCapture::OnRead(pa_stream* stream, size_t, void* self)
{
    auto* capture = static_cast<CPulseMonitorCapture*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    // Drains everything readable now; each peek is matched by a drop before the next peek.
    while (pa_stream_readable_size(stream) > 0) {
        if (pa_stream_peek(stream, &data, &bytes) < 0)
            return;
        // Zero bytes means nothing is buffered, so there is nothing to drop.
        if (bytes == 0)
            return;
        // A hole in the recording (data null) is silence to the analysis.
        if (data != nullptr && capture->m_sink)
            capture->m_sink(
                std::span<const float>(static_cast<const float*>(data), bytes / sizeof(float)));
        // The drop also happens for holes, so the read position moves past them.
        pa_stream_drop(stream);
    }
}

bool CPulseMonitorCapture::WaitForContext(std::string& error)
{
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            error = std::string("no sound server: ") + pa_strerror(pa_context_errno(m_context));
            return false;
        }
        // The wait releases the loop lock while it sleeps, which needs Start to hold that lock
        // around these calls.
        pa_threaded_mainloop_wait(m_loop);
    }
}

bool CPulseMonitorCapture::WaitForStream(std::string& error)
{
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (state == PA_STREAM_READY)
            return true;
        if (!PA_STREAM_IS_GOOD(state)) {
            error = std::string("the output's monitor cannot be recorded: ") +
                    pa_strerror(pa_context_errno(m_context));
            return false;
        }
        pa_threaded_mainloop_wait(m_loop);
    }
}

bool CPulseMonitorCapture::Start(std::string& error)
{
    m_loop = pa_threaded_mainloop_new();
    if (m_loop == nullptr) {
        error = "no sound server loop";
        return false;
    }
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "dunwake-audio");
    pa_context_set_state_callback(m_context, &OnContextState, this);
    // The lock is taken before the loop starts, so no state change can be signalled between
    // reading the state and waiting.
    pa_threaded_mainloop_lock(m_loop);
    if (pa_threaded_mainloop_start(m_loop) < 0 ||
        pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        !WaitForContext(error)) {
        // A failing loop start or connect leaves error empty, whereas WaitForContext fills it
        // itself.
        if (error.empty())
            error = "no sound server";
        pa_threaded_mainloop_unlock(m_loop);
        return false;
    }
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, CSoundAnalyser::kSampleRate, 1};
    m_stream = pa_stream_new(m_context, "output monitor", &sampleFormat, nullptr);
    pa_stream_set_state_callback(m_stream, &OnStreamState, this);
    pa_stream_set_read_callback(m_stream, &OnRead, this);
    pa_buffer_attr attributes{};
    // A value of -1 leaves the maximum buffer length to the server.
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.fragsize = static_cast<uint32_t>(kFragmentBytes);
    // PA_STREAM_ADJUST_LATENCY has the server size its buffering to the requested fragment size,
    // keeping latency near one fragment.
    const bool ok = pa_stream_connect_record(m_stream, kDefaultMonitor, &attributes,
                                             PA_STREAM_ADJUST_LATENCY) >= 0 &&
                    WaitForStream(error);
    pa_threaded_mainloop_unlock(m_loop);
    return ok;
}

void CPulseMonitorCapture::Stop()
{
    if (m_loop == nullptr)
        return;
    // The stream is released before the context it belongs to, under the lock, so no callback runs
    // meanwhile.
    pa_threaded_mainloop_lock(m_loop);
    if (m_stream != nullptr) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context != nullptr) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_unlock(m_loop);
    // The loop is stopped only after unlocking, because stopping it while holding the lock would
    // wait on a thread that needs that lock.
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

}  // namespace dw::audio

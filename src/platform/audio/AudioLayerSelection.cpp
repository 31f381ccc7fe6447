/*
 * Holds one shared layer behind a mutex. The first read with no layer selected creates the system
 * backend.
 */
#include "platform/audio/AudioLayerSelection.h"

#include <mutex>

#include "platform/audio/AudioBackendSelection.h"

namespace dw::audio {

namespace {

std::mutex g_lock;
std::shared_ptr<IAudioConfLib> g_layer;

}  // namespace

void SelectAudioLayer(std::shared_ptr<IAudioConfLib> layer)
{
    std::lock_guard lock(g_lock);
    g_layer = std::move(layer);
}

IAudioConfLib* ActiveAudioLayer()
{
    std::lock_guard lock(g_lock);
    // The layer is created under the lock, so concurrent first uses build only one.
    if (!g_layer)
        g_layer = CreateAudioConfLayer(AudioBackend::System);
    return g_layer.get();
}

}  // namespace dw::audio

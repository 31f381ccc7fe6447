#include "platform/audio/CPipeWireEqualiser.h"

#include <pipewire/impl.h>
#include <pipewire/pipewire.h>
#include <spa/param/props.h>
#include <spa/pod/builder.h>

#include <cstring>
#include <string_view>

namespace dw::audio {

namespace {

constexpr int kBandCount = static_cast<int>(kEqualiserFrequencies.size());
constexpr int kFindAttempts = 5;

std::string BandName(int band)
{
    return "eq_band_" + std::to_string(band);
}

}  // namespace

// The connection to the server and the objects of the chain, all used under the loop's lock.
struct CPipeWireEqualiser::Server {
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_impl_module* module = nullptr;
    pw_registry* registry = nullptr;
    pw_node* inputNode = nullptr;
    spa_hook coreListener{};
    spa_hook registryListener{};
    int pendingSeq = -1;
    int doneSeq = -1;
    std::optional<uint32_t> inputId;

    ~Server()
    {
        if (loop != nullptr)
            pw_thread_loop_stop(loop);
        if (inputNode != nullptr)
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(inputNode));
        if (registry != nullptr)
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
        if (module != nullptr)
            pw_impl_module_destroy(module);
        if (core != nullptr)
            pw_core_disconnect(core);
        if (context != nullptr)
            pw_context_destroy(context);
        if (loop != nullptr)
            pw_thread_loop_destroy(loop);
    }

    // With the lock held: waits until the server has handled everything sent so far.
    bool Sync()
    {
        pendingSeq = pw_core_sync(core, PW_ID_CORE, 0);
        while (doneSeq != pendingSeq) {
            if (pw_thread_loop_timed_wait(loop, kAnswerWaitMs / 1000) != 0)
                return false;
        }
        return true;
    }
};

namespace {

void OnCoreDone(void* data, uint32_t id, int seq)
{
    auto* server = static_cast<CPipeWireEqualiser::Server*>(data);
    if (id != PW_ID_CORE)
        return;
    server->doneSeq = seq;
    pw_thread_loop_signal(server->loop, false);
}

void OnGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t, const spa_dict* props)
{
    auto* server = static_cast<CPipeWireEqualiser::Server*>(data);
    if (props == nullptr || std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0)
        return;
    const char* name = spa_dict_lookup(props, PW_KEY_NODE_NAME);
    if (name != nullptr && std::string_view(name) == CPipeWireEqualiser::kInputNodeName)
        server->inputId = id;
}

pw_core_events MakeCoreEvents()
{
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.done = OnCoreDone;
    return events;
}

pw_registry_events MakeRegistryEvents()
{
    pw_registry_events events{};
    events.version = PW_VERSION_REGISTRY_EVENTS;
    events.global = OnGlobal;
    return events;
}

const pw_core_events kCoreEvents = MakeCoreEvents();
const pw_registry_events kRegistryEvents = MakeRegistryEvents();

}  // namespace

std::string CPipeWireEqualiser::ChainArguments(const std::string& remote,
                                               const std::string& targetSink)
{
    std::string nodes;
    std::string links;
    for (int band = 1; band <= kBandCount; ++band) {
        nodes += "{ type = builtin name = " + BandName(band) +
                 " label = bq_peaking control = { Freq = " +
                 std::to_string(kEqualiserFrequencies[static_cast<size_t>(band - 1)]) +
                 ".0 Q = 1.0 Gain = 0.0 } } ";
        if (band > 1)
            links += "{ output = \"" + BandName(band - 1) + ":Out\" input = \"" + BandName(band) +
                     ":In\" } ";
    }
    std::string playback =
        std::string("node.name = \"") + kOutputNodeName + "\" node.passive = true";
    if (!targetSink.empty())
        playback += " target.object = \"" + targetSink + "\"";
    // The module keeps a connection of its own to the server, to the same socket as ours.
    const std::string remoteName = remote.empty() ? "" : "remote.name = \"" + remote + "\" ";
    return "{ " + remoteName +
           "node.description = \"Dunwake headset equaliser\" media.name = \"Dunwake headset "
           "equaliser\" filter.graph = { nodes = [ " +
           nodes + "] links = [ " + links +
           "] } audio.channels = 2 audio.position = [ FL FR ] capture.props = { node.name = \"" +
           kInputNodeName + "\" media.class = Audio/Sink } playback.props = { " + playback + " } }";
}

std::unique_ptr<CPipeWireEqualiser> CPipeWireEqualiser::Create(const std::string& remote,
                                                               const std::string& targetSink)
{
    pw_init(nullptr, nullptr);
    auto server = std::make_unique<Server>();
    server->loop = pw_thread_loop_new("dunwake-eq", nullptr);
    if (server->loop == nullptr)
        return nullptr;
    server->context = pw_context_new(pw_thread_loop_get_loop(server->loop), nullptr, 0);
    if (server->context == nullptr || pw_thread_loop_start(server->loop) < 0)
        return nullptr;

    pw_thread_loop_lock(server->loop);
    pw_properties* props = pw_properties_new(nullptr, nullptr);
    if (!remote.empty())
        pw_properties_set(props, PW_KEY_REMOTE_NAME, remote.c_str());
    server->core = pw_context_connect(server->context, props, 0);
    bool ready = server->core != nullptr;
    if (ready) {
        pw_core_add_listener(server->core, &server->coreListener, &kCoreEvents, server.get());
        server->module =
            pw_context_load_module(server->context, "libpipewire-module-filter-chain",
                                   ChainArguments(remote, targetSink).c_str(), nullptr);
        ready = server->module != nullptr;
    }
    if (ready) {
        server->registry = pw_core_get_registry(server->core, PW_VERSION_REGISTRY, 0);
        pw_registry_add_listener(server->registry, &server->registryListener, &kRegistryEvents,
                                 server.get());
        for (int attempt = 0; attempt < kFindAttempts && !server->inputId; ++attempt) {
            if (!server->Sync())
                break;
        }
        ready = server->inputId.has_value();
    }
    if (ready) {
        server->inputNode = static_cast<pw_node*>(pw_registry_bind(
            server->registry, *server->inputId, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
        ready = server->inputNode != nullptr;
    }
    pw_thread_loop_unlock(server->loop);
    if (!ready)
        return nullptr;
    return std::unique_ptr<CPipeWireEqualiser>(new CPipeWireEqualiser(std::move(server)));
}

CPipeWireEqualiser::CPipeWireEqualiser(std::unique_ptr<Server> server)
    : m_server(std::move(server))
{}

CPipeWireEqualiser::~CPipeWireEqualiser() = default;

bool CPipeWireEqualiser::SendGains()
{
    uint8_t buffer[2048];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, buffer, sizeof buffer);
    spa_pod_frame object{};
    spa_pod_frame list{};
    spa_pod_builder_push_object(&builder, &object, SPA_TYPE_OBJECT_Props, SPA_PARAM_Props);
    spa_pod_builder_prop(&builder, SPA_PROP_params, 0);
    spa_pod_builder_push_struct(&builder, &list);
    for (int band = 1; band <= kBandCount; ++band) {
        const std::string key = BandName(band) + ":Gain";
        spa_pod_builder_string(&builder, key.c_str());
        spa_pod_builder_float(&builder,
                              m_enabled ? static_cast<float>(m_gains[static_cast<size_t>(band - 1)])
                                        : 0.0f);
    }
    spa_pod_builder_pop(&builder, &list);
    const auto* pod = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &object));
    if (pod == nullptr)
        return false;
    pw_thread_loop_lock(m_server->loop);
    const int sent = pw_node_set_param(m_server->inputNode, SPA_PARAM_Props, 0, pod);
    const bool answered = sent >= 0 && m_server->Sync();
    pw_thread_loop_unlock(m_server->loop);
    return answered;
}

bool CPipeWireEqualiser::SetEnabled(bool on)
{
    std::lock_guard lock(m_lock);
    m_enabled = on;
    return SendGains();
}

bool CPipeWireEqualiser::Enabled(bool& on) const
{
    std::lock_guard lock(m_lock);
    on = m_enabled;
    return true;
}

bool CPipeWireEqualiser::SetBandGain(int band, int gainDb)
{
    if (band < 1 || band > kBandCount)
        return false;
    std::lock_guard lock(m_lock);
    m_gains[static_cast<size_t>(band - 1)] = gainDb;
    return SendGains();
}

bool CPipeWireEqualiser::BandGain(int band, int& gainDb) const
{
    if (band < 1 || band > kBandCount)
        return false;
    std::lock_guard lock(m_lock);
    gainDb = m_gains[static_cast<size_t>(band - 1)];
    return true;
}

}  // namespace dw::audio

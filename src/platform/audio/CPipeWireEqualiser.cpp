/*
 * Realises the equaliser as a PipeWire filter chain. Create connects to the server, loads the
 * filter-chain module with one peaking filter per band in series behind a sink named
 * kInputNodeName, waits for that node to appear, and binds it. Gains are kept in the object; every
 * change sends all bands to that node in one Props parameter and waits for the server's answer,
 * while reads come from the stored values. FindSink opens a short-lived connection of its own to
 * pick a sink by its full properties. All server objects live in Server and are used only with the
 * thread loop's lock held.
 */
#include "platform/audio/CPipeWireEqualiser.h"

#include <pipewire/impl.h>
#include <pipewire/pipewire.h>
#include <spa/param/props.h>
#include <spa/pod/builder.h>

#include <cstring>
#include <list>
#include <string_view>
#include <vector>

namespace dw::audio {

namespace {

constexpr int kBandCount = static_cast<int>(kEqualiserFrequencies.size());
// The number of server round trips Create waits for the filter's input node to be announced.
constexpr int kFindAttempts = 5;

std::string BandName(int band)
{
    // Band n's node name. The chain's links and the gain keys that SendGains sends are built from
    // it, so they agree.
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
    // The sequence number of the last sync sent and the last one the server acknowledged; Sync
    // waits until they are equal.
    int pendingSeq = -1;
    int doneSeq = -1;
    // Set by OnGlobal when the filter's input node is announced.
    std::optional<uint32_t> inputId;
    // The sinks the registry announced, in its order.
    std::vector<uint32_t> sinkIds;

    // A sink bound to learn all its properties (the registry announces only a few).
    struct BoundSink {
        pw_node* node = nullptr;
        spa_hook listener{};
        NodeProperties properties;
    };
    // A list rather than a vector: each element's address is given to its node listener, and
    // appending to a list never moves earlier elements.
    std::list<BoundSink> boundSinks;

    ~Server()
    {
        // The loop is stopped first so that no event callback runs on objects while they are
        // destroyed. The proxies then go before the module, the core and the context.
        if (loop != nullptr)
            pw_thread_loop_stop(loop);
        for (BoundSink& sink : boundSinks)
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(sink.node));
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

    // Starts the loop and connects to `remote` (empty: the user's default server), listening to
    // the core's answers and to the registry. With the loop unlocked; false on failure.
    bool Connect(const std::string& remote);

    // With the lock held: waits until the server has handled everything sent so far.
    bool Sync()
    {
        // The server answers a sync with a done event carrying the same sequence number once it
        // has handled everything sent before. OnCoreDone records that number and wakes this wait.
        pendingSeq = pw_core_sync(core, PW_ID_CORE, 0);
        while (doneSeq != pendingSeq) {
            // The wait releases the lock so the loop thread can run the done callback. It takes
            // whole seconds, hence the division; a timeout makes the whole Sync fail.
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
    // Done events for other objects' syncs are ignored.
    if (id != PW_ID_CORE)
        return;
    server->doneSeq = seq;
    pw_thread_loop_signal(server->loop, false);
}

void OnGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t, const spa_dict* props)
{
    auto* server = static_cast<CPipeWireEqualiser::Server*>(data);
    // Only nodes are of interest; other globals, and any global without properties, are skipped.
    if (props == nullptr || std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0)
        return;
    const char* name = spa_dict_lookup(props, PW_KEY_NODE_NAME);
    if (name != nullptr && std::string_view(name) == CPipeWireEqualiser::kInputNodeName)
        server->inputId = id;
    const char* mediaClass = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
    // Every announced sink is kept in registry order, including the filter's own input sink while
    // it exists.
    if (mediaClass != nullptr && std::string_view(mediaClass) == "Audio/Sink")
        server->sinkIds.push_back(id);
}

void OnNodeInfo(void* data, const pw_node_info* info)
{
    auto* sink = static_cast<CPipeWireEqualiser::Server::BoundSink*>(data);
    if (info == nullptr || info->props == nullptr)
        return;
    const spa_dict_item* item = nullptr;
    spa_dict_for_each(item, info->props)
    {
        // Info events can repeat; insert_or_assign keeps the latest value of each key.
        if (item->key != nullptr && item->value != nullptr)
            sink->properties.insert_or_assign(item->key, item->value);
    }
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

pw_node_events MakeNodeEvents()
{
    pw_node_events events{};
    events.version = PW_VERSION_NODE_EVENTS;
    events.info = OnNodeInfo;
    return events;
}

// Kept at namespace scope, because a listener keeps a pointer to its events table for as long as
// it is registered.
const pw_core_events kCoreEvents = MakeCoreEvents();
const pw_registry_events kRegistryEvents = MakeRegistryEvents();
const pw_node_events kNodeEvents = MakeNodeEvents();

}  // namespace

bool CPipeWireEqualiser::Server::Connect(const std::string& remote)
{
    pw_init(nullptr, nullptr);
    loop = pw_thread_loop_new("dunwake-eq", nullptr);
    if (loop == nullptr)
        return false;
    context = pw_context_new(pw_thread_loop_get_loop(loop), nullptr, 0);
    // The loop's thread starts only once the context exists. From then on, every call on the
    // server objects takes the loop's lock.
    if (context == nullptr || pw_thread_loop_start(loop) < 0)
        return false;
    pw_thread_loop_lock(loop);
    pw_properties* props = pw_properties_new(nullptr, nullptr);
    // An empty remote leaves the name unset, so the library picks its default server.
    if (!remote.empty())
        pw_properties_set(props, PW_KEY_REMOTE_NAME, remote.c_str());
    core = pw_context_connect(context, props, 0);
    if (core != nullptr) {
        pw_core_add_listener(core, &coreListener, &kCoreEvents, this);
        // The registry listener is added at once, so the announcements of existing objects that
        // follow all reach OnGlobal.
        registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
        pw_registry_add_listener(registry, &registryListener, &kRegistryEvents, this);
    }
    pw_thread_loop_unlock(loop);
    // On failure, the partly built objects stay in the Server and its destructor frees them.
    return core != nullptr;
}

std::optional<std::string> CPipeWireEqualiser::FindSink(const std::string& remote,
                                                        const SinkFilter& matches)
{
    Server server;
    if (!server.Connect(remote))
        return std::nullopt;
    std::optional<std::string> found;
    pw_thread_loop_lock(server.loop);
    // The registry's announcements, then each sink's full properties.
    if (server.Sync()) {
        for (uint32_t id : server.sinkIds) {
            Server::BoundSink& sink = server.boundSinks.emplace_back();
            sink.node = static_cast<pw_node*>(
                pw_registry_bind(server.registry, id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
            if (sink.node == nullptr) {
                server.boundSinks.pop_back();
                continue;
            }
            pw_node_add_listener(sink.node, &sink.listener, &kNodeEvents, &sink);
        }
        // The second sync waits until the info events of the bound sinks have arrived.
        if (server.Sync()) {
            for (const Server::BoundSink& sink : server.boundSinks) {
                const auto name = sink.properties.find(PW_KEY_NODE_NAME);
                // The first sink in registry order that has a node name and passes the filter
                // wins; a failed sync gives nullopt.
                if (name != sink.properties.end() && matches(sink.properties)) {
                    found = name->second;
                    break;
                }
            }
        }
    }
    pw_thread_loop_unlock(server.loop);
    // The Server goes out of scope here, which releases the bound sinks and disconnects.
    return found;
}

std::string CPipeWireEqualiser::ChainArguments(const std::string& remote,
                                               const std::string& targetSink)
{
    std::string nodes;
    std::string links;
    for (int band = 1; band <= kBandCount; ++band) {
        // Each band is a builtin bq_peaking node at its frequency, with Q 1 and a gain of 0;
        // SendGains changes the gains later.
        nodes += "{ type = builtin name = " + BandName(band) +
                 " label = bq_peaking control = { Freq = " +
                 std::to_string(kEqualiserFrequencies[static_cast<size_t>(band - 1)]) +
                 ".0 Q = 1.0 Gain = 0.0 } } ";
        // Band n's input follows band n-1's output, so the bands run in series. For example, band
        // 2 adds { output = "eq_band_1:Out" input = "eq_band_2:In" }.
        if (band > 1)
            links += "{ output = \"" + BandName(band - 1) + ":Out\" input = \"" + BandName(band) +
                     ":In\" } ";
    }
    // With a target sink named, the output node is directed to it; otherwise no target is set.
    std::string playback =
        std::string("node.name = \"") + kOutputNodeName + "\" node.passive = true";
    if (!targetSink.empty())
        playback += " target.object = \"" + targetSink + "\"";
    // The module keeps a connection of its own to the server, to the same socket as ours.
    const std::string remoteName = remote.empty() ? "" : "remote.name = \"" + remote + "\" ";
    // The input side is an Audio/Sink named kInputNodeName, which Create then looks for; both
    // sides are stereo FL/FR.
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
    auto server = std::make_unique<Server>();
    if (!server->Connect(remote))
        return nullptr;

    pw_thread_loop_lock(server->loop);
    // The module belongs to this context, and destroying the Server unloads it, so the chain lasts
    // as long as this object.
    server->module = pw_context_load_module(server->context, "libpipewire-module-filter-chain",
                                            ChainArguments(remote, targetSink).c_str(), nullptr);
    bool ready = server->module != nullptr;
    if (ready) {
        // The module's nodes are announced asynchronously, so up to kFindAttempts syncs are made
        // until OnGlobal has seen the input node.
        for (int attempt = 0; attempt < kFindAttempts && !server->inputId; ++attempt) {
            if (!server->Sync())
                break;
        }
        ready = server->inputId.has_value();
    }
    if (ready) {
        // The input node is bound so that SendGains can set parameters on it.
        server->inputNode = static_cast<pw_node*>(pw_registry_bind(
            server->registry, *server->inputId, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
        ready = server->inputNode != nullptr;
    }
    pw_thread_loop_unlock(server->loop);
    // On failure, the Server's unique_ptr frees the module and the connection.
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
    // The gains go into SPA_PROP_params as a struct of alternating keys and values:
    // "eq_band_1:Gain", then its gain as a float, and so on for every band.
    spa_pod_builder_prop(&builder, SPA_PROP_params, 0);
    spa_pod_builder_push_struct(&builder, &list);
    for (int band = 1; band <= kBandCount; ++band) {
        const std::string key = BandName(band) + ":Gain";
        spa_pod_builder_string(&builder, key.c_str());
        // While disabled, every band is sent at 0. The stored gains are left untouched, so
        // enabling restores them.
        spa_pod_builder_float(&builder,
                              m_enabled ? static_cast<float>(m_gains[static_cast<size_t>(band - 1)])
                                        : 0.0f);
    }
    spa_pod_builder_pop(&builder, &list);
    const auto* pod = static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &object));
    // If building the pod yields null, the call fails without sending anything.
    if (pod == nullptr)
        return false;
    pw_thread_loop_lock(m_server->loop);
    const int sent = pw_node_set_param(m_server->inputNode, SPA_PARAM_Props, 0, pod);
    // The sync waits until the server has handled the parameter; a send error or a timeout returns
    // false.
    const bool answered = sent >= 0 && m_server->Sync();
    pw_thread_loop_unlock(m_server->loop);
    return answered;
}

bool CPipeWireEqualiser::SetEnabled(bool on)
{
    std::lock_guard lock(m_lock);
    // The flag is stored even if sending fails, so Enabled reports the requested state.
    m_enabled = on;
    // Called with m_lock held, so changes reach the server in the order they were made.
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
    // Band numbers run from 1 to kBandCount.
    if (band < 1 || band > kBandCount)
        return false;
    std::lock_guard lock(m_lock);
    // The gain is stored even if sending fails.
    m_gains[static_cast<size_t>(band - 1)] = gainDb;
    return SendGains();
}

bool CPipeWireEqualiser::BandGain(int band, int& gainDb) const
{
    if (band < 1 || band > kBandCount)
        return false;
    std::lock_guard lock(m_lock);
    // Answered from the stored value, without asking the server.
    gainDb = m_gains[static_cast<size_t>(band - 1)];
    return true;
}

}  // namespace dw::audio

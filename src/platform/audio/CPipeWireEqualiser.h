#pragma once

// The ten-band equaliser as a filter chain in the PipeWire sound server: ten peaking filters in
// series (31 Hz ... 16 kHz, Q 1, gain in dB = the band value), presented as a virtual sink
// ("dunwake_eq_input") whose output plays into the headset's sink. The chain lives while this
// object does (the program's run); gains change live through the sink node's "Props" parameter.
// Switched off, every filter runs at 0 dB and the bands keep their values for when it is
// switched on again.
//
// Every call blocks only on the sound server's answer (bounded by kAnswerWait). Thread-safe.

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/audio/HeadsetSink.h"
#include "platform/audio/IEqualiserChain.h"

namespace dw::audio {

class CPipeWireEqualiser final : public IEqualiserChain {
public:
    static constexpr const char* kInputNodeName = "dunwake_eq_input";
    static constexpr const char* kOutputNodeName = "dunwake_eq_output";
    static constexpr int kAnswerWaitMs = 2000;

    // Connects to the sound server (`remote`: its socket, empty for the user's default) and
    // places the chain in front of the sink named `targetSink` (empty: the server's default
    // sink). Null when there is no server or the chain cannot be loaded.
    static std::unique_ptr<CPipeWireEqualiser> Create(const std::string& remote,
                                                      const std::string& targetSink);
    ~CPipeWireEqualiser() override;

    // The name ("node.name") of the first sink of the server (`remote` as for Create) whose
    // properties `matches` accepts; nothing when there is none or no server.
    using SinkFilter = std::function<bool(const NodeProperties&)>;
    static std::optional<std::string> FindSink(const std::string& remote,
                                               const SinkFilter& matches);

    CPipeWireEqualiser(const CPipeWireEqualiser&) = delete;
    CPipeWireEqualiser& operator=(const CPipeWireEqualiser&) = delete;

    bool SetEnabled(bool on) override;
    bool Enabled(bool& on) const override;
    bool SetBandGain(int band, int gainDb) override;
    bool BandGain(int band, int& gainDb) const override;

    // The filter-chain module's arguments (pure; tested).
    static std::string ChainArguments(const std::string& remote, const std::string& targetSink);

    // The connection to the server (defined with the implementation).
    struct Server;

private:
    explicit CPipeWireEqualiser(std::unique_ptr<Server> server);
    // Sends the gains the filters should run at now.
    bool SendGains();

    std::unique_ptr<Server> m_server;
    mutable std::mutex m_lock;
    bool m_enabled = false;
    std::array<int, kEqualiserFrequencies.size()> m_gains{};
};

}  // namespace dw::audio

// The equaliser's filter chain against a real PipeWire daemon that the test starts in its own
// runtime folder (no audio hardware is needed): loading the ten-band chain and changing gains is
// read back from the daemon's node parameters with pw-dump.

#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "platform/audio/AudioBackendSelection.h"
#include "platform/audio/CPipeWireEqualiser.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace dw::audio {
namespace {

// A pipewire daemon of the test's own: started in `runtime`, stopped with the object.
class PrivateSoundServer {
public:
    // Forks a child that points its runtime variables at `runtime`, sends its output to
    // pipewire.log there and execs pipewire. The parent polls for the socket at most 500 times at
    // 20 ms, about ten seconds. A failed fork leaves m_pid at -1, which skips the wait and makes
    // Running false.
    explicit PrivateSoundServer(const std::filesystem::path& runtime)
        : m_socket(runtime / "pipewire-0")
    {
        const std::string log = (runtime / "pipewire.log").string();
        m_pid = fork();
        if (m_pid == 0) {
            // With both runtime variables on the test's folder, the daemon's socket pipewire-0
            // appears where m_socket looks for it.
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("PIPEWIRE_RUNTIME_DIR", runtime.c_str(), 1);
            // No session bus: the daemon runs without the desktop's services.
            setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
            unsetenv("PIPEWIRE_REMOTE");
            // Both stdout and stderr go to the log; if it cannot be opened they stay as inherited.
            if (FILE* out = freopen(log.c_str(), "w", stdout))
                dup2(fileno(out), STDERR_FILENO);
            execlp("pipewire", "pipewire", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The daemon is ready once its socket exists; a bound, not a timing claim.
        for (int i = 0; i < 500 && m_pid > 0 && !std::filesystem::exists(m_socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // SIGTERM then waitpid, so the daemon has ended and been reaped before the fixture's runtime
    // folder, declared earlier, is removed.
    ~PrivateSoundServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

    // A child whose exec failed creates no socket, so both conditions are needed.
    bool Running() const { return m_pid > 0 && std::filesystem::exists(m_socket); }
    std::string Socket() const { return m_socket.string(); }

private:
    std::filesystem::path m_socket;
    pid_t m_pid = -1;
};

// SetUp needs the tools, a running private daemon and a chain created on it; any failed assertion
// ends the test before its body.
class PipeWireEqualiser : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(testsupport::RunCommand("command -v pipewire pw-dump", runtime.Path() / "which")
                      .exitCode,
                  0)
            << "pipewire and pw-dump are needed (Debian packages pipewire, pipewire-bin)";
        server = std::make_unique<PrivateSoundServer>(runtime.Path());
        ASSERT_TRUE(server->Running()) << "the private pipewire daemon did not start";
        // An empty sink name leaves the chain without a target, so it plays into the default sink,
        // as WithoutTheHeadsetsSinkNoneIsFound checks.
        equaliser = CPipeWireEqualiser::Create(server->Socket(), "");
        ASSERT_NE(equaliser, nullptr);
    }

    void TearDown() override
    {
        // The chain goes first, while the daemon that holds its nodes still runs.
        equaliser.reset();
        server.reset();
    }

    // The daemon's objects as pw-dump lists them.
    Json::Value Dump()
    {
        // The quoted XDG_RUNTIME_DIR makes pw-dump talk to the private daemon's socket.
        const testsupport::CommandRun run = testsupport::RunCommand(
            "XDG_RUNTIME_DIR='" + runtime.Path().string() + "' pw-dump", runtime.Path() / "err");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Json::Value dump;
        std::istringstream in(run.out);
        Json::CharReaderBuilder builder;
        std::string errors;
        EXPECT_TRUE(Json::parseFromStream(builder, in, &dump, &errors)) << errors;
        return dump;
    }

    // A property of the node named `node` ("" when there is no such node or property).
    std::string NodeProperty(const std::string& node, const std::string& key)
    {
        // The first object whose node.name matches wins; objects without info or props read as
        // null, whose asString is empty.
        for (const Json::Value& object : Dump()) {
            const Json::Value& props = object["info"]["props"];
            if (props["node.name"].asString() == node)
                return props[key].asString();
        }
        return "";
    }

    // The equaliser's parameters on the daemon's input node: name -> value.
    std::map<std::string, double> NodeParameters()
    {
        const Json::Value dump = Dump();
        std::map<std::string, double> found;
        for (const Json::Value& object : dump) {
            const Json::Value& info = object["info"];
            if (info["props"]["node.name"].asString() != CPipeWireEqualiser::kInputNodeName)
                continue;
            // Each Props entry carries a flat params array of alternating names and values, such
            // as eq_band_4:Gain followed by -6; stepping by two with i + 1 < size drops an
            // unpaired trailing name.
            for (const Json::Value& props : info["params"]["Props"]) {
                const Json::Value& params = props["params"];
                for (Json::ArrayIndex i = 0; i + 1 < params.size(); i += 2) {
                    const std::string key = params[i].asString();
                    if (key.rfind("eq_band_", 0) == 0)
                        found[key] = params[i + 1].asDouble();
                }
            }
        }
        return found;
    }

    dw::test::TempFolder runtime{"pipewire"};
    std::unique_ptr<PrivateSoundServer> server;
    std::unique_ptr<CPipeWireEqualiser> equaliser;
};

// Bands are numbered from 1 in the parameter names, so band n reads frequency
// kEqualiserFrequencies[n - 1]; a freshly created chain has every gain at 0.
TEST_F(PipeWireEqualiser, TheChainHasTenPeakingBandsAtTheirFrequencies)
{
    const std::map<std::string, double> params = NodeParameters();
    for (size_t band = 1; band <= kEqualiserFrequencies.size(); ++band) {
        const std::string name = "eq_band_" + std::to_string(band);
        ASSERT_TRUE(params.count(name + ":Freq")) << name;
        EXPECT_EQ(params.at(name + ":Freq"), kEqualiserFrequencies[band - 1]) << name;
        EXPECT_EQ(params.at(name + ":Gain"), 0.0) << name;
    }
}

TEST_F(PipeWireEqualiser, GainsChangeLiveAndSwitchingOffRunsEveryBandAtZero)
{
    ASSERT_TRUE(equaliser->SetEnabled(true));
    ASSERT_TRUE(equaliser->SetBandGain(4, -6));
    ASSERT_TRUE(equaliser->SetBandGain(10, 12));
    std::map<std::string, double> params = NodeParameters();
    EXPECT_EQ(params["eq_band_4:Gain"], -6.0);
    EXPECT_EQ(params["eq_band_10:Gain"], 12.0);
    EXPECT_EQ(params["eq_band_1:Gain"], 0.0);

    // Disabled, the daemon runs every band at 0 while BandGain still returns the gain last set.
    ASSERT_TRUE(equaliser->SetEnabled(false));
    params = NodeParameters();
    EXPECT_EQ(params["eq_band_4:Gain"], 0.0);
    EXPECT_EQ(params["eq_band_10:Gain"], 0.0);
    int gain = 0;
    ASSERT_TRUE(equaliser->BandGain(4, gain));
    EXPECT_EQ(gain, -6);
    // Band 10 was accepted above; 11 is past the last band and is refused.
    EXPECT_FALSE(equaliser->SetBandGain(11, 1));
}

TEST_F(PipeWireEqualiser, TheChainPlaysIntoTheHeadsetsSinkFoundByItsDeviceProperties)
{
    // Two null sinks: the computer's own output first, then one with the headset's USB ids
    // standing in for the headset.
    const auto addSink = [&](const std::string& name, const std::string& extra) {
        const testsupport::CommandRun run = testsupport::RunCommand(
            "XDG_RUNTIME_DIR='" + runtime.Path().string() +
                "' pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=" +
                name + " media.class=Audio/Sink object.linger=true audio.position=[FL FR] " +
                extra + " }'",
            runtime.Path() / "err");
        ASSERT_EQ(run.exitCode, 0) << run.err;
    };
    // The speakers come first, so a search that simply took the first sink would name the wrong
    // one.
    addSink("speakers", "device.vendor.id=0x8086 device.product.id=0xa348");
    addSink("usb_headset", "device.vendor.id=0x0c76 device.product.id=0x1a47");

    // The predicate matches a sink by the headset's vendor:product pair, written in lower-case hex
    // without 0x.
    const auto headsetSink = [](const NodeProperties& node) {
        return IsSinkOfUsbDevice(node, "0c76:1a47", std::nullopt);
    };
    EXPECT_EQ(CPipeWireEqualiser::FindSink(server->Socket(), headsetSink),
              std::optional<std::string>("usb_headset"));
    EXPECT_EQ(HeadsetSinkName(server->Socket(), std::nullopt), "usb_headset");

    // The old chain goes before the new one is created, so only one output node carries
    // kOutputNodeName when NodeProperty takes the first match.
    equaliser.reset();
    equaliser = CPipeWireEqualiser::Create(server->Socket(), HeadsetSinkName(server->Socket(), {}));
    ASSERT_NE(equaliser, nullptr);
    EXPECT_EQ(NodeProperty(CPipeWireEqualiser::kOutputNodeName, "target.object"), "usb_headset");
}

TEST_F(PipeWireEqualiser, WithoutTheHeadsetsSinkNoneIsFound)
{
    // No null sinks are added in this test, so no sink matches and the name is empty.
    EXPECT_EQ(HeadsetSinkName(server->Socket(), 5), "");
    EXPECT_EQ(NodeProperty(CPipeWireEqualiser::kOutputNodeName, "target.object"), "")
        << "the chain plays into the default sink";
}

// A socket path inside an empty folder has no daemon behind it, so Create gives nullptr.
TEST(PipeWireEqualiserWithoutServer, CannotBeCreated)
{
    dw::test::TempFolder empty("no-pipewire");
    EXPECT_EQ(CPipeWireEqualiser::Create((empty.Path() / "pipewire-0").string(), ""), nullptr);
}

}  // namespace
}  // namespace dw::audio

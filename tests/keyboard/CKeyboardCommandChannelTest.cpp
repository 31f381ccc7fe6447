// The command channel against a scripted device: the waits it makes, and the light-frame
// stream's rules (a chunk that meets a running transaction is dropped; a failing frame is
// followed by a pause).

#include "keyboard/CKeyboardCommandChannel.h"

#include <gtest/gtest.h>

#include <thread>

#include "ResponderHidBackend.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using kbtest::ResponderHidBackend;
using namespace std::chrono_literals;

// This slot count is reported in the info reply. Light frames take three colour bytes per slot, so
// frames here are 30 bytes.
constexpr uint8_t kSlots = 10;

class ChannelFixture : public testing::Test {
protected:
    ChannelFixture()
    {
        // Each request is echoed back with the status from statusFor. Because statusFor is read on
        // every call, a test can change it after construction to make chosen commands fail.
        backend.SetResponder([this](const Report& request) -> std::optional<Report> {
            Report reply = ResponderHidBackend::Echo(request, statusFor(request[frame::kCommand]));
            // Only the first info frame (offset 0) carries the slot and macro counts. The reply is
            // resealed after these bytes are edited.
            if (request[frame::kCommand] == cmd::kReadInfo && FrameOffset(request) == 0) {
                reply[frame::kData + kbinfo::kSlotCount] = kSlots;
                reply[frame::kData + kbinfo::kMacroUnits] = 1;
                SealFrame(reply);
            }
            return reply;
        });
        EXPECT_TRUE(transport.Connect(LinkSide::Wired, kbtest::kResponderPath));
        transport.SetLinkMode(link::kWired);
    }

    std::function<uint8_t(uint8_t)> statusFor = [](uint8_t) -> uint8_t { return 0; };
    ResponderHidBackend backend;
    // Members are built in declaration order. The backend therefore exists before the transport
    // takes its address, and the transport and sleeps exist before the channel refers to them.
    CDeviceTransport transport{&backend};
    std::vector<std::chrono::milliseconds> sleeps;
    // The channel's sleep function records each duration instead of waiting, so tests can check
    // exactly which waits were made.
    CKeyboardCommandChannel channel{transport,
                                    [this](std::chrono::milliseconds d) { sleeps.push_back(d); }};
};

TEST_F(ChannelFixture, EndIsPrecededByItsShortWait)
{
    ASSERT_EQ(channel.WriteSettings(LightingRecord{}, KeyboardSystemStages{}, EffectList{}),
              result::kSuccess);
    // The only wait is kEndDelay before End. Begin and WriteSettings go out without any pause.
    EXPECT_EQ(sleeps, (std::vector<std::chrono::milliseconds>{CKeyboardCommandChannel::kEndDelay}));
    const std::vector<Report> written = backend.Written();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0][frame::kCommand], cmd::kBegin);
    EXPECT_EQ(written[1][frame::kCommand], cmd::kWriteSettings);
    EXPECT_EQ(written[1][frame::kLength], kbsettings::kSize);
    EXPECT_EQ(written[2][frame::kCommand], cmd::kEnd);
}

TEST_F(ChannelFixture, LightFrameChunkIsDroppedWhileACommandIsRunning)
{
    // FullRead comes first so the slot count is known. Before that, StreamLightFrame returns
    // kNothing (see the test at 745).
    ASSERT_EQ(channel.FullRead(), result::kSuccess);
    // Three colour bytes per slot: 30 bytes, one chunk on this channel.
    constexpr size_t kFrameBytes = 3 * kSlots;
    const std::vector<uint8_t> frame(kFrameBytes, 0x42);

    // Holding the HostLightingControl write keeps a transaction running. WaitUntilHolding makes
    // sure the thread has reached that write before IsBusy is checked.
    backend.HoldWritesOf(cmd::kHostLightingControl);
    std::thread command([this] { EXPECT_EQ(channel.SendHostLightingControl(), result::kSuccess); });
    backend.WaitUntilHolding();
    ASSERT_TRUE(transport.IsBusy());
    // The frame is treated as sent: the stream never waits for configuration traffic.
    EXPECT_EQ(channel.StreamLightFrame(frame), result::kSuccess);
    // The chunk is counted as dropped and no LightFrame write reaches the backend.
    EXPECT_EQ(channel.DroppedLightChunks(), 1u);
    EXPECT_EQ(backend.CountWritten(cmd::kLightFrame), 0u);
    backend.Release();
    command.join();

    // Once the command has finished, the same frame goes out, and the dropped count stays at 1.
    EXPECT_EQ(channel.StreamLightFrame(frame), result::kSuccess);
    EXPECT_EQ(channel.DroppedLightChunks(), 1u);
    ASSERT_EQ(backend.CountWritten(cmd::kLightFrame), 1u);
    const Report sent = backend.Written().back();
    EXPECT_EQ(FrameLength(sent), kFrameBytes);
    // The last data byte holds 0x42 and the byte after it is zero, so the sent chunk is exactly
    // the 30 frame bytes.
    EXPECT_EQ(FrameData(sent)[kFrameBytes - 1], 0x42);
    EXPECT_EQ(FrameData(sent)[kFrameBytes], 0);
}

TEST_F(ChannelFixture, FailingLightFrameIsFollowedByAPauseAndStopsItsChunks)
{
    ASSERT_EQ(channel.FullRead(), result::kSuccess);
    sleeps.clear();
    // A 0xFF status fails only LightFrame commands. The stream then returns kRejected and makes
    // one kFailedFramePause wait.
    statusFor = [](uint8_t command) -> uint8_t { return command == cmd::kLightFrame ? 0xFF : 0; };
    EXPECT_EQ(channel.StreamLightFrame(std::vector<uint8_t>(kSlots, 1)), result::kRejected);
    EXPECT_EQ(sleeps,
              (std::vector<std::chrono::milliseconds>{CKeyboardCommandChannel::kFailedFramePause}));

    statusFor = [](uint8_t) -> uint8_t { return 0; };
    sleeps.clear();
    // With success statuses restored, no pause is made, so the pause follows only a frame that
    // failed.
    EXPECT_EQ(channel.StreamLightFrame(std::vector<uint8_t>(kSlots, 1)), result::kSuccess);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(ChannelFixture, NothingIsStreamedBeforeTheSlotCountIsKnownOrWhenClosed)
{
    EXPECT_EQ(channel.StreamLightFrame(std::vector<uint8_t>(kSlots, 1)), result::kNothing);
    ASSERT_EQ(channel.FullRead(), result::kSuccess);
    transport.Disconnect();
    EXPECT_EQ(channel.StreamLightFrame(std::vector<uint8_t>(kSlots, 1)), result::kNothing);
    EXPECT_EQ(backend.CountWritten(cmd::kLightFrame), 0u);
    // The one possible wait is End's kEndDelay from FullRead. Neither refused stream adds a wait.
    EXPECT_TRUE(sleeps.size() <= 1u);  // only End's wait of the full read
}

TEST_F(ChannelFixture, KeyboardAnnouncingAnOversizedKeyMapStopsTheFullReadBeforeEnd)
{
    // This responder replaces the fixture's one and reports 171 slots in every info reply.
    backend.SetResponder([](const Report& request) -> std::optional<Report> {
        Report reply = ResponderHidBackend::Echo(request);
        if (request[frame::kCommand] == cmd::kReadInfo) {
            reply[frame::kData + kbinfo::kSlotCount] = 171;  // 513 bytes of key map
            SealFrame(reply);
        }
        return reply;
    });
    // FullRead stops after Begin and the info read. It never asks for the key map or sends End,
    // and it returns kNothing.
    EXPECT_EQ(channel.FullRead(), result::kNothing);
    EXPECT_EQ(backend.CountWritten(cmd::kBegin), 1u);
    EXPECT_EQ(backend.CountWritten(cmd::kReadKeyMap), 0u);
    EXPECT_EQ(backend.CountWritten(cmd::kEnd), 0u);
    EXPECT_EQ(transport.TotalLength(), CDeviceTransport::kMaxTotalLength);
}

}  // namespace
}  // namespace dw

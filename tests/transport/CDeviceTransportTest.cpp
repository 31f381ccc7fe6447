/*
 * Drives CDeviceTransport against a scripted HID backend to pin down its request and reply rules.
 * A test opens one side with Connect, then SetLinkMode picks the active connection and the chunk
 * size. Transact discards input already waiting, writes one 64-byte request and reads replies
 * until one echoes the request's command byte. It returns a result code and hands back the last
 * reply read. Tests that need a clean backend per row build their own transport inside the loop,
 * so queued replies and written requests never carry over between rows.
 */
#include "transport/CDeviceTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ScriptedHidBackend.h"
#include "transport/DeviceKinds.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using test::ScriptedHidBackend;

// This path has no collection number; the scripted backend serves it as a single node.
constexpr wchar_t kPath[] = L"hid#vid_5a3c&pid_6a3e&mi_01#/dev/hidraw-test0";

// A transport with both connections opened on the scripted node, as the device list opens it.
class TransportFixture : public testing::Test {
protected:
    // Connect opens the side the mode implies, and SetLinkMode then chooses the side and chunk
    // size Transact uses. Both calls are made, in this order, before any request.
    void Open(int linkMode)
    {
        ASSERT_TRUE(transport.Connect(
            linkMode == link::kReceiver ? LinkSide::Receiver : LinkSide::Wired, kPath));
        transport.SetLinkMode(linkMode);
    }

    int Send(std::vector<uint8_t> request, Report& reply, size_t& transferred)
    {
        return transport.Transact(request, reply, transferred);
    }

    ScriptedHidBackend backend;
    CDeviceTransport transport{&backend};
};

// Before any link mode is set, the chunk size is 24 and both lengths are 512.
TEST_F(TransportFixture, ConstructionState)
{
    EXPECT_FALSE(transport.IsOpened());
    EXPECT_FALSE(transport.IsBusy());
    EXPECT_EQ(transport.ReceiverMode(), 0);
    EXPECT_EQ(transport.ChunkSize(), 24);
    EXPECT_EQ(transport.TotalLength(), 512);
    EXPECT_EQ(transport.SecondLength(), 512);

    // 512 is the upper bound: 513 is refused and keeps the old value, while 102 and 512 are taken.
    EXPECT_FALSE(transport.SetTotalLength(513));
    EXPECT_EQ(transport.TotalLength(), 512);
    EXPECT_TRUE(transport.SetTotalLength(102));
    EXPECT_EQ(transport.TotalLength(), 102);
    EXPECT_TRUE(transport.SetTotalLength(512));
    EXPECT_EQ(transport.TotalLength(), 512);
}

TEST_F(TransportFixture, LinkModeChoosesConnectionAndChunkSize)
{
    struct Case {
        int mode;
        int receiverMode;
        uint8_t chunk;
    };
    // Only link::kReceiver selects the receiver side with 24-byte chunks. kWired, 0 and an unknown
    // 7 all give the wired side with 56-byte chunks. SetLinkMode needs no open connection for
    // this.
    constexpr Case kCases[] = {
        {link::kReceiver, 1, 24}, {link::kWired, 0, 56}, {0, 0, 56}, {7, 0, 56}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        transport.SetLinkMode(c.mode);
        EXPECT_EQ(transport.ReceiverMode(), c.receiverMode);
        EXPECT_EQ(transport.ChunkSize(), c.chunk);
        EXPECT_EQ(transport.ActiveSide(), c.receiverMode ? LinkSide::Receiver : LinkSide::Wired);
    }
}

TEST_F(TransportFixture, NotOpenedSendsNothing)
{
    backend.QueueReply(0x03);
    Report reply{};
    size_t transferred = 9;
    // With nothing open, Transact writes nothing, resets transferred from 9 to 0 and is not left
    // busy. The queued reply stays unread.
    EXPECT_EQ(Send({0x04, 0, 0, 0x03}, reply, transferred), result::kNothing);
    EXPECT_EQ(transferred, 0u);
    EXPECT_TRUE(backend.Written().empty());
    EXPECT_FALSE(transport.IsBusy());
}

TEST_F(TransportFixture, RequestIsPaddedOrCutTo64Bytes)
{
    Open(link::kWired);
    // Byte 3 of each request is its command; 0x03 and 0x05 match the two queued replies, so both
    // transactions succeed.
    std::vector<uint8_t> shortRequest = {0x04, 0x25, 0x00, 0x03, 0x22};
    std::vector<uint8_t> longRequest(100);
    for (size_t i = 0; i < longRequest.size(); ++i)
        longRequest[i] = static_cast<uint8_t>(i + 1);
    longRequest[0] = 0x04;
    longRequest[3] = 0x05;

    backend.QueueReply(0x03);
    backend.QueueReply(0x05);
    Report reply{};
    size_t transferred = 0;
    EXPECT_EQ(Send(shortRequest, reply, transferred), result::kSuccess);
    EXPECT_EQ(Send(longRequest, reply, transferred), result::kSuccess);

    const auto written = backend.Written();
    ASSERT_EQ(written.size(), 2u);
    // The short request goes out zero-padded to 64 bytes, and the 100-byte one goes out as its
    // first 64 bytes only.
    std::vector<uint8_t> padded(64, 0);
    std::copy(shortRequest.begin(), shortRequest.end(), padded.begin());
    EXPECT_EQ(written[0], padded);
    EXPECT_EQ(written[1], std::vector<uint8_t>(longRequest.begin(), longRequest.begin() + 64));
}

// The reply rules, one row per scripted exchange.
struct ReplyCase {
    const char* name;
    int linkMode;
    uint8_t command;               // byte 3 of the request
    std::vector<uint8_t> replies;  // byte 3 of each queued reply
    int expected;
    uint8_t replyCommand;  // byte 3 of the reply handed back
    size_t repliesLeft;    // queued replies not read
};

TEST_F(TransportFixture, ReplyRulesTable)
{
    // At most two replies are read. An echo in either read is success; otherwise the second reply
    // is handed back with kNothing. A 0xAA reply ends the wait as not linked only on the receiver
    // side, and only when 0xAA was not itself the command.
    const ReplyCase kCases[] = {
        {"match first", link::kWired, 0x03, {0x03, 0x05}, result::kSuccess, 0x03, 1},
        {"match second", link::kWired, 0x03, {0x05, 0x03}, result::kSuccess, 0x03, 0},
        {"no echo in two reads is a failure",
         link::kWired,
         0x03,
         {0x05, 0x06, 0x03},
         result::kNothing,
         0x06,
         1},
        {"0xAA by cable is just another reply",
         link::kWired,
         0x03,
         {0xAA, 0x03},
         result::kSuccess,
         0x03,
         0},
        {"0xAA through the receiver: not linked",
         link::kReceiver,
         0x03,
         {0xAA, 0x03},
         result::kNotLinked,
         0xAA,
         1},
        {"0xAA after a stale reply",
         link::kReceiver,
         0x06,
         {0x05, 0xAA},
         result::kNotLinked,
         0xAA,
         0},
        {"the link query's own echo", link::kReceiver, 0xAA, {0xAA}, result::kSuccess, 0xAA, 0},
        {"receiver match", link::kReceiver, 0x1A, {0x1A}, result::kSuccess, 0x1A, 0},
    };
    for (const ReplyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own backend and transport so the reply queue and the written list
        // start empty.
        ScriptedHidBackend scripted;
        CDeviceTransport channel(&scripted);
        ASSERT_TRUE(channel.Connect(
            c.linkMode == link::kReceiver ? LinkSide::Receiver : LinkSide::Wired, kPath));
        channel.SetLinkMode(c.linkMode);
        for (uint8_t command : c.replies)
            scripted.QueueReply(command);

        Report request = BuildFrame(c.command, 0, 0);
        Report reply{};
        size_t transferred = 0;
        EXPECT_EQ(channel.Transact(request, reply, transferred), c.expected);
        EXPECT_EQ(reply[frame::kCommand], c.replyCommand);
        // transferred is 64 in every row, failures included, because at least one reply was read
        // each time.
        EXPECT_EQ(transferred, 64u);
        // The replies left show how many reads were made: "match first" reads 0x03 and leaves 0x05
        // queued, so 1.
        EXPECT_EQ(scripted.script().replies.size(), c.repliesLeft);
        EXPECT_EQ(scripted.Written().size(), 1u);
    }
}

// Input that was waiting on the node before the request (keystrokes, a late reply to an
// earlier command) is thrown away before the write, at most one hidraw ring's worth, so the
// request's own reply is the first one read; the quiet variant does the same.
TEST_F(TransportFixture, WaitingInputIsDiscardedBeforeEachRequest)
{
    struct Case {
        const char* name;
        bool quiet;
        size_t stale;
        size_t discarded;
        int expected;
        uint8_t replyCommand;
    };
    const Case kCases[] = {
        {"nothing waiting", false, 0, 0, result::kSuccess, 0x03},
        {"a late reply to another command", false, 1, 1, result::kSuccess, 0x03},
        {"a full ring", false, hid::kMaxPendingInputReports, hid::kMaxPendingInputReports,
         result::kSuccess, 0x03},
        {"the quiet variant", true, 5, 5, result::kSuccess, 0x03},
        // More than a ring holds only when the device keeps sending during the discard: it
        // stops after one ring's worth rather than chase the stream, and the two reads then
        // find no echo.
        {"bounded", false, hid::kInputRingSlots + 2, hid::kInputRingSlots, result::kNothing, 0x05},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ScriptedHidBackend scripted;
        CDeviceTransport channel(&scripted);
        ASSERT_TRUE(channel.Connect(LinkSide::Wired, kPath));
        channel.SetLinkMode(link::kWired);
        // The stale input is a status reply to command 0x05, so it can never echo the 0x03
        // request.
        const Report late = BuildStatusReply(BuildFrame(0x05, 0, 0), 0);
        for (size_t i = 0; i < c.stale; ++i)
            scripted.QueueStale(std::vector<uint8_t>(late.begin(), late.end()));
        scripted.QueueReply(0x03);

        Report reply{};
        size_t transferred = 0;
        const Report request = BuildFrame(0x03, 0, 0);
        const int got = c.quiet ? channel.TransactQuiet(request, reply, transferred)
                                : channel.Transact(request, reply, transferred);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(reply[frame::kCommand], c.replyCommand);
        // In "bounded", two stale reports survive the discard and fill both reads. The result is
        // kNothing, with the 0x05 report handed back.
        EXPECT_EQ(scripted.script().discarded, c.discarded);
        EXPECT_EQ(scripted.Written().size(), 1u);
    }
}

TEST_F(TransportFixture, WriteFailureIsMinusOneAndReadsNothing)
{
    Open(link::kWired);
    // With writes failing, the result is kWriteFailed. No read follows, so the queued reply is
    // still there, and the transport is not left busy.
    backend.script().failWrites = true;
    backend.QueueReply(0x03);
    Report reply{};
    size_t transferred = 0;
    EXPECT_EQ(Send({0x04, 0, 0, 0x03}, reply, transferred), result::kWriteFailed);
    EXPECT_EQ(backend.script().replies.size(), 1u);
    EXPECT_FALSE(transport.IsBusy());
}

TEST_F(TransportFixture, NoReplyIsZero)
{
    Open(link::kWired);
    Report reply{};
    size_t transferred = 0;
    // The quiet variant's wired wait; the reply never comes.
    EXPECT_EQ(transport.TransactQuiet(BuildFrame(0x12, 0, 0), reply, transferred),
              result::kNothing);
    // Nothing was read, so transferred stays 0, yet the request was still written once.
    EXPECT_EQ(transferred, 0u);
    EXPECT_EQ(backend.Written().size(), 1u);
}

TEST_F(TransportFixture, ClosingReleasesAWaitingTransaction)
{
    Open(link::kReceiver);
    std::atomic<int> outcome{42};
    // The worker blocks in a receiver-side read. The spin below waits until the backend reports a
    // read waiting, so Disconnect meets an active wait and not one that has yet to start.
    std::thread worker([&] {
        Report reply{};
        size_t transferred = 0;
        outcome = transport.Transact(BuildFrame(0x03, 34, 0), reply, transferred);
    });
    while (backend.ReadsWaiting() == 0)
        std::this_thread::yield();
    EXPECT_TRUE(transport.IsBusy());
    // The device goes away: the device list disconnects the transport, which must not wait for
    // the transaction's time-out.
    transport.Disconnect();
    worker.join();
    // The aborted wait ends as kNothing and clears the busy state.
    EXPECT_EQ(outcome.load(), result::kNothing);
    EXPECT_FALSE(transport.IsBusy());

    // Closed: the next transaction sends nothing.
    Report reply{};
    size_t transferred = 0;
    EXPECT_EQ(transport.Transact(BuildFrame(0x03, 34, 0), reply, transferred), result::kNothing);
    // Still one write in total: the disconnected transport wrote nothing for the second request.
    EXPECT_EQ(backend.Written().size(), 1u);
}

}  // namespace
}  // namespace dw

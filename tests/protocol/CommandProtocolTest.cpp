// The shared requests byte for byte, the chunk plan, how replies become result codes, the
// status block and the info block.

#include "protocol/CommandProtocol.h"

#include <gtest/gtest.h>

#include "keyboard/KeyboardTestSupport.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

using kbtest::ReportOf;

// ReportOf expands the hex text into a full 64-byte report, so each builder's output is checked
// byte for byte, including the zero tail past the listed bytes.
TEST(CommandRequests, SingleReportRequestsAreByteExact)
{
    struct Case {
        const char* what;
        Report request;
        const char* expected;  // the first bytes; the rest of the 64 are zero
    };
    const Case cases[] = {
        {"Begin", BuildBeginRequest(), "04 01 00 01"},
        {"End", BuildEndRequest(), "04 02 00 02"},
        {"link query", BuildLinkQueryRequest(), "04 AA 00 AA"},
        {"read status, 6 bytes at 0", BuildReadStatusRequest(), "04 20 00 1A 06 00 00 00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request, ReportOf(c.expected)) << c.what;
    }
}

// The kbinfo::kSize-byte info block is planned in chunks of the link's size. The cable plan needs
// one read request and the receiver plan two, each built for its chunk at offset 0 plus the
// chunk's start.
TEST(CommandRequests, ReadInfoIsOneReportByCableAndTwoThroughTheReceiver)
{
    struct Case {
        const char* what;
        size_t chunkSize;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"cable", kWiredChunkSize, {"04 25 00 03 22 00 00 00"}},
        {"receiver", kReceiverChunkSize, {"04 1B 00 03 18 00 00 00", "04 25 00 03 0A 18 00 00"}},
    };
    for (const Case& c : cases) {
        const std::vector<Chunk> chunks = PlanChunks(kbinfo::kSize, c.chunkSize);
        // The assertion ends the case before the loop below could index expected reports beyond
        // the ones the plan produced.
        ASSERT_EQ(chunks.size(), c.reports.size()) << c.what;
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(BuildReadChunkRequest(cmd::kReadInfo, chunks[i], ChunkOffset(0, chunks[i])),
                      ReportOf(c.reports[i]))
                << c.what << " report " << i;
        }
    }
}

// Chunks run in order from offset 0, each as long as the chunk size except the last, which takes
// the remainder; an empty image plans no chunk. For 396 bytes in chunks of 56, seven full chunks
// reach 392 and an eighth carries the last 4.
TEST(CommandRequests, ChunkPlanCoversTheImageWithAShorterLastChunk)
{
    struct Case {
        size_t length;
        size_t chunkSize;
        std::vector<Chunk> chunks;
    };
    const Case cases[] = {
        {0, 56, {}},
        {34, 56, {{0, 34}}},
        {56, 56, {{0, 56}}},
        {57, 56, {{0, 56}, {56, 1}}},
        {34, 24, {{0, 24}, {24, 10}}},
        {396,
         56,
         {{0, 56}, {56, 56}, {112, 56}, {168, 56}, {224, 56}, {280, 56}, {336, 56}, {392, 4}}},
        // A chunk size no frame can carry is taken as the most one frame carries.
        {60, 0, {{0, 56}, {56, 4}}},
        {60, 200, {{0, 56}, {56, 4}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlanChunks(c.length, c.chunkSize), c.chunks)
            << c.length << " bytes in chunks of " << c.chunkSize;
    }
}

// With kReceiverChunkSize the 34-byte image splits at 24, so the second chunk holds image bytes 24
// to 33, 10 bytes in all.
TEST(CommandRequests, WriteChunksCarryTheirSliceAtBasePlusStart)
{
    std::vector<uint8_t> image(34);
    // Each byte is 0xA0 plus its index, so any data byte in the frame shows which image byte it
    // came from.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(0xA0 + i);
    const std::vector<Chunk> chunks = PlanChunks(image.size(), kReceiverChunkSize);
    ASSERT_EQ(chunks.size(), 2u);
    const size_t base = 33 * 2;  // profile 2's settings block
    // The frame offset is the base plus the chunk's start, 66 + 24 = 90. The frame data starts at
    // the chunk's start in the image, not at its beginning.
    const Report second =
        BuildWriteChunkRequest(cmd::kWriteSettings, chunks[1], ChunkOffset(base, chunks[1]), image);
    EXPECT_EQ(FrameCommand(second), cmd::kWriteSettings);
    EXPECT_EQ(FrameLength(second), 10);
    EXPECT_EQ(FrameOffset(second), base + 24);
    EXPECT_EQ(FrameData(second)[0], 0xA0 + 24);
    EXPECT_EQ(FrameData(second)[9], 0xA0 + 33);
    EXPECT_EQ(FrameData(second)[10], 0);  // nothing beyond the chunk
    // The checksum has to hold over the finished frame, data included.
    EXPECT_TRUE(FrameChecksumValid(second));
}

// A failed transact result is passed through unchanged whatever the status byte says. On success
// only 0xFF becomes kRejected and 0xFE kRefused; every other tested status stays kSuccess.
TEST(CommandReplies, StatusByteAndTransportFailureBecomeResultCodes)
{
    struct Case {
        int transact;
        uint8_t status;
        int expected;
    };
    constexpr Case kCases[] = {
        {result::kSuccess, 0x00, result::kSuccess},
        {result::kSuccess, 0x01, result::kSuccess},
        {result::kSuccess, 0xFD, result::kSuccess},
        {result::kSuccess, 0xFF, result::kRejected},
        {result::kSuccess, 0xFE, result::kRefused},
        {result::kNothing, 0xFF, result::kNothing},
        {result::kWriteFailed, 0x00, result::kWriteFailed},
        {result::kNotLinked, 0x00, result::kNotLinked},
    };
    for (const Case& c : kCases) {
        // Every other reply byte stays zero, so only the status byte differs between cases.
        Report reply{};
        reply[frame::kStatus] = c.status;
        EXPECT_EQ(ReplyResult(c.transact, reply), c.expected)
            << c.transact << " status " << int(c.status);
    }
}

// Linked needs all three at once: a successful transact, a status that ReplyResult leaves as
// success, and 0xFF in the first data byte. Any one missing gives false.
TEST(CommandReplies, LinkQueryAnswersLinkedOnlyOnAGoodReplyWithFF)
{
    struct Case {
        const char* what;
        int transact;
        uint8_t status;
        uint8_t data0;
        bool linked;
    };
    constexpr Case kCases[] = {
        {"linked", result::kSuccess, 0x00, 0xFF, true},
        {"device answers not linked", result::kSuccess, 0x00, 0x00, false},
        {"status rejected", result::kSuccess, 0xFF, 0xFF, false},
        {"status refused", result::kSuccess, 0xFE, 0xFF, false},
        {"receiver answered 0xAA", result::kNotLinked, 0x00, 0xFF, false},
        {"no reply", result::kNothing, 0x00, 0xFF, false},
    };
    for (const Case& c : kCases) {
        Report reply{};
        reply[frame::kStatus] = c.status;
        reply[frame::kData] = c.data0;
        EXPECT_EQ(LinkQueryAnswersLinked(c.transact, reply), c.linked) << c.what;
    }
}

// Bytes 0 to 2, 4 and 5 are taken as given, and byte three is replaced by 1 or 0 from the flag.
// Input past six bytes, 0xEE here, is dropped, and a one-byte input leaves the missing fields
// zero.
TEST(CommandReplies, StatusBlockByteThreeSaysHowTheExchangeWent)
{
    const std::vector<uint8_t> data{85, 2, 0x33, 0x77, 0x05, 0x09, 0xEE};
    EXPECT_EQ(FinishStatusBlock(data, true), (StatusBlock{85, 2, 0x33, 1, 0x05, 0x09}));
    EXPECT_EQ(FinishStatusBlock(data, false), (StatusBlock{85, 2, 0x33, 0, 0x05, 0x09}));
    EXPECT_EQ(FinishStatusBlock(std::vector<uint8_t>{50}, true), (StatusBlock{50, 0, 0, 1, 0, 0}));
}

// Here a slot byte of 132 is read back as is, and 32 macro units give a capacity of 4096 bytes.
// The key map check is shown at three bytes per key: 170 keys make 510 bytes and fit, while 171
// make 513 and do not.
TEST(CommandReplies, InfoBlockSlotCountAndCapacity)
{
    InfoBlock info{};
    info[kbinfo::kSlotCount] = 132;
    info[kbinfo::kMacroUnits] = 32;
    EXPECT_EQ(SlotCountOf(info), 132u);
    EXPECT_EQ(MacroCapacityOf(info), 4096u);
    EXPECT_TRUE(KeyMapFits(170));   // 510 bytes
    EXPECT_FALSE(KeyMapFits(171));  // 513 bytes
}

}  // namespace
}  // namespace dw

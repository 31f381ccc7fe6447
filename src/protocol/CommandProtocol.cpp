/*
 * Builds the requests of the shared commands and reads their replies, with no device involved. An
 * image is cut into chunks by PlanChunks, and each chunk is addressed through ChunkOffset and sent
 * or fetched with the chunk request builders. ReplyResult turns a transport result and the reply's
 * status byte into one result code, and LinkQueryAnswersLinked builds on it. The remaining helpers
 * read counts from an info block or rebuild a status block.
 */
#include "protocol/CommandProtocol.h"

#include <algorithm>

#include "model/Assignment.h"
#include "transport/TransportResult.h"

namespace dw {

std::vector<Chunk> PlanChunks(size_t imageLength, size_t chunkSize)
{
    if (chunkSize == 0 || chunkSize > frame::kMaxData) {
        chunkSize = frame::kMaxData;
    }
    std::vector<Chunk> chunks;
    // This rounds up, so the reserve equals the chunk count: 100 bytes at 56 give 2 chunks of 56
    // and 44 bytes. chunkSize is at least 1 by this point.
    chunks.reserve((imageLength + chunkSize - 1) / chunkSize);
    for (size_t start = 0; start < imageLength; start += chunkSize) {
        // The cast cannot truncate, because chunkSize was capped at frame::kMaxData above.
        chunks.push_back({start, static_cast<uint8_t>(std::min(chunkSize, imageLength - start))});
    }
    return chunks;
}

uint16_t ChunkOffset(size_t base, const Chunk& chunk)
{
    // The sum is formed in size_t and masked, so an address past 0xFFFF wraps: base 0xFFF0 plus
    // start 0x20 gives 0x0010.
    return static_cast<uint16_t>((base + chunk.start) & 0xFFFF);
}

Report BuildBeginRequest()
{
    return BuildFrame(cmd::kBegin, 0, 0);
}

Report BuildEndRequest()
{
    return BuildFrame(cmd::kEnd, 0, 0);
}

Report BuildLinkQueryRequest()
{
    return BuildFrame(cmd::kLinkQuery, 0, 0);
}

Report BuildReadStatusRequest()
{
    return BuildFrame(cmd::kReadStatus, static_cast<uint8_t>(kbstatus::kSize), kbstatus::kOffset);
}

Report BuildReadChunkRequest(uint8_t command, const Chunk& chunk, uint16_t offset)
{
    return BuildFrame(command, chunk.length, offset);
}

Report BuildWriteChunkRequest(uint8_t command, const Chunk& chunk, uint16_t offset,
                              std::span<const uint8_t> image)
{
    std::span<const uint8_t> data;
    // A chunk that starts past the image sends no data, and one that runs off the end sends only
    // the bytes that exist. In both cases the length field still carries chunk.length.
    if (chunk.start < image.size()) {
        data =
            image.subspan(chunk.start, std::min<size_t>(chunk.length, image.size() - chunk.start));
    }
    return BuildFrame(command, chunk.length, offset, data);
}

int ReplyResult(int transactResult, const Report& reply)
{
    if (!result::Succeeded(transactResult)) {
        return transactResult;
    }
    switch (reply[frame::kStatus]) {
        case frame::kStatusRejected:
            return result::kRejected;
        case frame::kStatusRefused:
            return result::kRefused;
        default:
            return result::kSuccess;
    }
}

bool LinkQueryAnswersLinked(int transactResult, const Report& reply)
{
    return ReplyResult(transactResult, reply) == result::kSuccess &&
           reply[frame::kData] == kLinkQueryLinked;
}

StatusBlock FinishStatusBlock(std::span<const uint8_t> replyData, bool throughReceiver)
{
    StatusBlock block{};
    std::copy_n(replyData.begin(), std::min(replyData.size(), block.size()), block.begin());
    block[kbstatus::kThroughReceiver] = throughReceiver ? 1 : 0;
    return block;
}

size_t SlotCountOf(const InfoBlock& info)
{
    return info[kbinfo::kSlotCount];
}

bool KeyMapFits(size_t slotCount)
{
    return slotCount * assignment::kSize <= kbmap::kMaxImageBytes;
}

size_t MacroCapacityOf(const InfoBlock& info)
{
    return info[kbinfo::kMacroUnits] * kbinfo::kMacroUnitBytes;
}

}  // namespace dw

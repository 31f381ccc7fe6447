/*
 * Runs the family's shared command sequences over one CDeviceTransport and turns each transaction
 * into a dw::result code. Exchange is where a request and its reply become a result through
 * ReplyResult; SendSimple, the chunked ReadImage and WriteImage, and WriteSession build on it,
 * while ReadInfo and ReadStatus also fill their blocks. The link query goes to the transport
 * directly and is judged by LinkQueryAnswersLinked instead. Only IsLinked and ReadStatus take the
 * command lock through CommandScope, and all waits go through the injected sleeper.
 */
#include "protocol/CCommandSession.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include "protocol/FirstFailure.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

void RealSleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

}  // namespace

CCommandSession::CCommandSession(CDeviceTransport& transport, Sleeper sleep)
    : m_transport(transport),
      m_sleep(sleep ? std::move(sleep) : Sleeper(RealSleep))
{}

// --- Exchanges (command lock held) ---------------------------------------------------------------

int CCommandSession::Exchange(const Report& request, Report& reply)
{
    // The transferred count is not used; the result rests on the transport code and the reply.
    size_t transferred = 0;
    const int code = m_transport.Transact(request, reply, transferred);
    return ReplyResult(code, reply);
}

int CCommandSession::SendSimple(const Report& request)
{
    Report reply{};
    return Exchange(request, reply);
}

int CCommandSession::SendBegin()
{
    return SendSimple(BuildBeginRequest());
}

int CCommandSession::SendEnd()
{
    // The pause comes before End so the device gets it after the last data frame.
    m_sleep(kEndDelay);
    return SendSimple(BuildEndRequest());
}

int CCommandSession::ReadImage(uint8_t command, size_t length, size_t base,
                               std::vector<uint8_t>& image)
{
    // Chunks are gathered in a local buffer so that `image` changes only after every chunk
    // succeeded.
    std::vector<uint8_t> bytes(length, 0);
    for (const Chunk& chunk : PlanChunks(length, m_transport.ChunkSize())) {
        Report reply{};
        const int code =
            Exchange(BuildReadChunkRequest(command, chunk, ChunkOffset(base, chunk)), reply);
        if (code != result::kSuccess) {
            return code;
        }
        // Only chunk.length bytes of the reply's data are kept.
        const auto data = FrameData(reply).first(chunk.length);
        std::copy(data.begin(), data.end(), bytes.begin() + static_cast<ptrdiff_t>(chunk.start));
    }
    image = std::move(bytes);
    return result::kSuccess;
}

int CCommandSession::WriteImage(uint8_t command, std::span<const uint8_t> image,
                                const OffsetOf& offsetOf)
{
    return WriteImage(command, image, offsetOf, m_transport.ChunkSize());
}

int CCommandSession::WriteImage(uint8_t command, std::span<const uint8_t> image,
                                const OffsetOf& offsetOf, size_t chunkSize)
{
    // The loop stops at the first failing chunk; chunks already sent stay written.
    for (const Chunk& chunk : PlanChunks(image.size(), chunkSize)) {
        const int code = SendSimple(BuildWriteChunkRequest(command, chunk, offsetOf(chunk), image));
        if (code != result::kSuccess) {
            return code;
        }
    }
    return result::kSuccess;
}

int CCommandSession::WriteSession(uint8_t command, std::span<const uint8_t> image,
                                  const OffsetOf& offsetOf)
{
    FirstFailure sequence;
    // Each of the three steps runs whatever the earlier ones returned, and the sequence keeps the
    // first failure.
    sequence.Note(SendSimple(BuildBeginRequest()));
    sequence.Note(WriteImage(command, image, offsetOf));
    sequence.Note(SendEnd());
    return sequence.Result();
}

int CCommandSession::ReadInfo(InfoBlock& info)
{
    std::vector<uint8_t> bytes;
    const int code = ReadImage(cmd::kReadInfo, kbinfo::kSize, 0, bytes);
    if (code == result::kSuccess) {
        // `info` is filled only when the whole read succeeded.
        std::copy_n(bytes.begin(), info.size(), info.begin());
    }
    return code;
}

bool CCommandSession::IsLinkedLocked()
{
    if (!m_transport.IsOpened()) {
        return false;
    }
    // The query is a receiver's business; a device on its cable is there by definition.
    if (!m_transport.InReceiverMode()) {
        return true;
    }
    Report reply{};
    size_t transferred = 0;
    // Sent without Exchange because LinkQueryAnswersLinked judges the code and the reply together.
    const int code = m_transport.Transact(BuildLinkQueryRequest(), reply, transferred);
    return LinkQueryAnswersLinked(code, reply);
}

// --- Status and link -----------------------------------------------------------------------------

bool CCommandSession::IsLinked()
{
    // The scope holds the lock until the return, so IsLinkedLocked runs under it.
    CDeviceTransport::CommandScope command(m_transport);
    return IsLinkedLocked();
}

int CCommandSession::ReadStatus(StatusBlock& block)
{
    CDeviceTransport::CommandScope command(m_transport);
    // Checked first so that an unopened transport gives kNothing rather than kNotLinked.
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    if (!IsLinkedLocked()) {
        return result::kNotLinked;
    }
    Report reply{};
    const int code = Exchange(BuildReadStatusRequest(), reply);
    if (code != result::kSuccess) {
        return code;
    }
    block =
        FinishStatusBlock(FrameData(reply).first(kbstatus::kSize), m_transport.InReceiverMode());
    return result::kSuccess;
}

}  // namespace dw

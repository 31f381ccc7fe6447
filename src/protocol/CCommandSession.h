#pragma once

// The command sequences every device of the family shares, over one command transport: single
// exchanges, chunked image reads and writes, the Begin ... image ... End write session, the info
// block read, the receiver's link query and the status read. A family's command channel builds
// its own operations from these.
//
// Locking: the members marked "command lock held" expect the caller to hold the transport's
// command lock for the whole sequence it builds from them, so that one operation's Begin ... End
// never interleaves with another's commands. IsLinked and ReadStatus take the lock themselves.
//
// Results (dw::result): 1 success; 0 a reply did not arrive (or the transport is not opened);
// -1 a request could not be written; -101 the receiver's device is not linked; -102 / -103 the
// device rejected a request. A chunked command stops at its first failing chunk.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "protocol/CommandProtocol.h"
#include "transport/CDeviceTransport.h"

namespace dw {

class CCommandSession {
public:
    // Waits the session makes; injectable so that tests never sleep.
    using Sleeper = std::function<void(std::chrono::milliseconds)>;
    // A device needs a moment after the last data frame before it takes End.
    static constexpr std::chrono::milliseconds kEndDelay{10};
    // Where a chunk of an image lands: the offset field of its request.
    using OffsetOf = std::function<uint16_t(const Chunk&)>;

    // `transport` must outlive the session. An empty `sleep` uses the real clock.
    explicit CCommandSession(CDeviceTransport& transport, Sleeper sleep = {});

    CCommandSession(const CCommandSession&) = delete;
    CCommandSession& operator=(const CCommandSession&) = delete;

    // --- Command lock held ----------------------------------------------------------------------
    // One request and its reply, as a result code.
    int Exchange(const Report& request, Report& reply);
    // One request whose reply carries nothing but its status.
    int SendSimple(const Report& request);
    // Begin: the device starts taking a write session.
    int SendBegin();
    // End, after the pause a device needs after the last data frame.
    int SendEnd();
    // Reads `length` bytes at `base` with `command`, chunk by chunk. `image` is replaced only when
    // every chunk arrived.
    int ReadImage(uint8_t command, size_t length, size_t base, std::vector<uint8_t>& image);
    // Writes `image` with `command`, chunk by chunk, each chunk at offsetOf(chunk).
    int WriteImage(uint8_t command, std::span<const uint8_t> image, const OffsetOf& offsetOf);
    // The same in chunks of `chunkSize` bytes whatever the transport's own chunk size (the
    // mouse's recoil image goes in 56-byte chunks on every link).
    int WriteImage(uint8_t command, std::span<const uint8_t> image, const OffsetOf& offsetOf,
                   size_t chunkSize);
    // Begin, the image, End; End is sent even after a failure, and the first failure is returned.
    int WriteSession(uint8_t command, std::span<const uint8_t> image, const OffsetOf& offsetOf);
    // Read info (command 0x03) into `info`; `info` is untouched on failure.
    int ReadInfo(InfoBlock& info);
    // By cable the device is linked at once, nothing is sent. Through the receiver the link query
    // (0xAA) decides. Not opened: false.
    bool IsLinkedLocked();

    // --- Taking the command lock ----------------------------------------------------------------
    bool IsLinked();
    // The link check, then Read status (6 bytes at 0). On success `block` is the status block
    // with byte 3 = 1 through the receiver, 0 by cable. Not opened: 0 and nothing sent. Not
    // linked: -101 and only the query sent.
    int ReadStatus(StatusBlock& block);

    // Waits `duration` through the session's sleeper (the real clock unless a test gave one).
    void Pause(std::chrono::milliseconds duration) { m_sleep(duration); }

    CDeviceTransport& Transport() { return m_transport; }

private:
    CDeviceTransport& m_transport;
    Sleeper m_sleep;
};

}  // namespace dw

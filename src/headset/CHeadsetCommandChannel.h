#pragma once

// The headset's command-level operations over its command transport: the settings block read
// and write, the power-state read and the LED frame. It caches the settings block the way the
// headset object keeps it (HeadsetSettingsBlock.h) and knows nothing of pages or profiles.
//
// Locking: the settings operations hold the transport's command lock for their whole sequence.
// An LED report goes out under the transport's I/O lock like every other report, so it can never
// fall between a command's request and its reply.
//
// Results (dw::result): 1 success; 0 the transport is not opened (nothing sent) or a reply did
// not arrive; -1 a request could not be written; -102 / -103 the headset rejected a request.

#include <cstdint>
#include <mutex>
#include <vector>

#include "headset/HeadsetLedReports.h"
#include "headset/HeadsetSettingsBlock.h"
#include "protocol/CCommandSession.h"
#include "transport/CDeviceTransport.h"

namespace dw {

class CHeadsetCommandChannel {
public:
    using Sleeper = CCommandSession::Sleeper;

    // `transport` must outlive the channel. An empty `sleep` uses the real clock.
    explicit CHeadsetCommandChannel(CDeviceTransport& transport, Sleeper sleep = {});

    CHeadsetCommandChannel(const CHeadsetCommandChannel&) = delete;
    CHeadsetCommandChannel& operator=(const CHeadsetCommandChannel&) = delete;

    // The effect list the cache's entry numbers refer to (entry i has code codes[i]).
    void SetEffectCodes(std::vector<uint8_t> codes);

    // Reads the active profile (1 byte at 0), then 34 bytes at active profile x 33, and decodes
    // the first 21 into the cache. When the block cannot be read the cache becomes all zero but
    // the active profile last known. Not opened: 0, nothing sent, the cache as it was.
    int ReadSettings();

    // Begin; the cache encoded (EncodeHeadsetSettings) written as 21 bytes at profile x 64; End.
    // End is sent even after a failed write; the first failure is returned.
    int WriteSettings(uint8_t profile);

    // The status block (6 bytes at 0) with byte 3 = 1 through the receiver, 0 by cable.
    int ReadPowerState(StatusBlock& block);

    // Sends the twelve reports of one frame in order; a failed report does not stop the
    // others. Returns how many were written.
    int SendLedFrame(const HeadsetLedFrame& frame);

    HeadsetSettingsBlock Cache() const;
    void SetLighting(const HeadsetLighting& lighting);
    uint8_t ActiveProfile() const;

private:
    CDeviceTransport& m_transport;
    CCommandSession m_session;
    mutable std::mutex m_cacheLock;
    HeadsetSettingsBlock m_cache{};
    std::vector<uint8_t> m_effectCodes;
};

}  // namespace dw

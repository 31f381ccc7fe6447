/*
 * Runs the headset's settings, power and LED commands through a command session on a device
 * transport, and keeps a decoded copy of the settings block that callers read and edit. Every
 * access to the cache and the effect list takes m_cacheLock, and that lock is never held across
 * transport I/O. ReadSettings and WriteSettings copy what they need under the lock, talk to the
 * headset, then store the result. SetEffectCodes should come first, since both directions map the
 * effect byte through that list.
 */
#include "headset/CHeadsetCommandChannel.h"

#include <optional>

#include "transport/TransportResult.h"

namespace dw {

CHeadsetCommandChannel::CHeadsetCommandChannel(CDeviceTransport& transport, Sleeper sleep)
    : m_transport(transport),
      m_session(transport, std::move(sleep))
{}

void CHeadsetCommandChannel::SetEffectCodes(std::vector<uint8_t> codes)
{
    std::lock_guard cache(m_cacheLock);
    m_effectCodes = std::move(codes);
}

int CHeadsetCommandChannel::ReadSettings()
{
    // The scope is taken before the open check, so the check and both reads run as one command
    // sequence.
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened())
        return result::kNothing;
    uint8_t lastProfile = 0;
    {
        std::lock_guard cache(m_cacheLock);
        // The cached active profile is the fallback for when the profile byte cannot be read.
        lastProfile = m_cache[hssettings::kActiveProfile];
    }
    std::vector<uint8_t> activeByte;
    int code = m_session.ReadImage(cmd::kReadSettings, hssettings::kActiveProfileLength,
                                   hssettings::kActiveProfileOffset, activeByte);
    std::vector<uint8_t> bytes;
    if (code == result::kSuccess) {
        // The block is read at active profile x 33, so profile 1 reads 34 bytes from offset 33.
        lastProfile = activeByte[0];
        code = m_session.ReadImage(cmd::kReadSettings, hssettings::kReadSize,
                                   HeadsetSettingsReadOffset(lastProfile), bytes);
    }
    // An empty optional tells the decoder nothing was read, which gives an all-zero cache except
    // the last known active profile.
    std::optional<std::span<const uint8_t>> read;
    if (code == result::kSuccess)
        read = std::span<const uint8_t>(bytes);
    std::lock_guard cache(m_cacheLock);
    m_cache = DecodeHeadsetSettings(read, lastProfile, m_effectCodes);
    return code;
}

int CHeadsetCommandChannel::WriteSettings(uint8_t profile)
{
    HeadsetSettingsBlock block;
    {
        std::lock_guard cache(m_cacheLock);
        // Encoding happens before the transport scope, so the cache lock is not held during I/O; a
        // SetLighting after this point is not part of this write.
        block = EncodeHeadsetSettings(m_cache, m_effectCodes);
    }
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened())
        return result::kNothing;
    const uint16_t base = HeadsetSettingsWriteOffset(profile);
    // Each chunk is placed relative to profile x 64, so profile 1 gives a base of 64.
    return m_session.WriteSession(cmd::kWriteSettings, block,
                                  [base](const Chunk& chunk) { return ChunkOffset(base, chunk); });
}

int CHeadsetCommandChannel::ReadPowerState(StatusBlock& block)
{
    return m_session.ReadStatus(block);
}

int CHeadsetCommandChannel::SendLedFrame(const HeadsetLedFrame& frame)
{
    int sent = 0;
    for (const HeadsetLedReport& report : frame) {
        // No command scope is taken here: each report goes out on its own, and a failed one only
        // lowers the count.
        if (m_transport.SendOutputReport(report))
            ++sent;
    }
    return sent;
}

HeadsetSettingsBlock CHeadsetCommandChannel::Cache() const
{
    std::lock_guard cache(m_cacheLock);
    return m_cache;
}

void CHeadsetCommandChannel::SetLighting(const HeadsetLighting& lighting)
{
    std::lock_guard cache(m_cacheLock);
    m_cache = WithLighting(m_cache, lighting);
}

uint8_t CHeadsetCommandChannel::ActiveProfile() const
{
    std::lock_guard cache(m_cacheLock);
    return m_cache[hssettings::kActiveProfile];
}

}  // namespace dw

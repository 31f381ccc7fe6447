/*
 * Runs the mouse's command sequences over the shared transport. The reads cover the info block,
 * the button table and the settings block; the writes cover the settings block, the button table,
 * the macro image and the recoil image. Each sequence holds the transport's command scope, returns
 * early when the transport is closed or the link is down, and brackets its transfers with the
 * session's SendBegin and SendEnd. What the reads learn (info, button table, slot map, active
 * profile) is cached under m_cacheLock, and the accessors copy it out under that lock.
 * WriteButtonTable writes over the table and slot map that ReadInfoAndButtons cached, so that read
 * must come first.
 */
#include "device/mouse/CMouseCommandChannel.h"

#include <algorithm>

#include "protocol/FirstFailure.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

// A failed exchange of a macro or recoil write must never read as "written" (0).
int TransferFailure(int code)
{
    // Any code but success becomes kWriteFailed, including kNothing and kNotLinked, because
    // callers read 0 as "written" and a positive value as the excess size.
    return code == result::kSuccess ? 0 : result::kWriteFailed;
}

uint16_t AtChunkStart(const Chunk& chunk)
{
    // Images written from offset 0: each chunk's address is its own position in the image.
    return ChunkOffset(0, chunk);
}

}  // namespace

CMouseCommandChannel::CMouseCommandChannel(CDeviceTransport& transport,
                                           std::span<const Assignment> factoryButtons,
                                           Sleeper sleep)
    : m_transport(transport),
      m_factoryButtons(factoryButtons),
      m_session(transport, std::move(sleep))
{
    // Every button maps to kNoSlot until a button table read builds the map.
    m_slotMap.fill(mousebuttons::kNoSlot);
}

bool CMouseCommandChannel::LinkCheck()
{
    return m_session.IsLinkedLocked();
}

int CMouseCommandChannel::RefreshInfo()
{
    InfoBlock info{};
    // The cached info is replaced only on success, so a failed read leaves the previous block, and
    // what Info() parses from it, in place.
    const int code = m_session.ReadInfo(info);
    if (code == result::kSuccess) {
        std::lock_guard cache(m_cacheLock);
        m_info = info;
    }
    return code;
}

// --- Reads ---------------------------------------------------------------------------------------

int CMouseCommandChannel::ReadInfoAndButtons()
{
    // The scope lives for the whole sequence, so every early return below releases it too.
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    int code = m_session.SendBegin();
    if (code != result::kSuccess) {
        return code;
    }
    // From here on, a failing step returns without SendEnd.
    if (code = RefreshInfo(); code != result::kSuccess) {
        return code;
    }
    // The slot count comes from the info block just read. The table is slots * assignment::kSize
    // bytes, so 16 slots need 16 * assignment::kSize.
    const size_t slots = SlotCountOf(InfoBytes());
    // A mouse announcing more slots than the table may hold: nothing it says about the table
    // can be trusted, so the sequence ends here (the mouse's session is left as it is).
    if (!ButtonTableFits(slots) ||
        !m_transport.SetTotalLength(static_cast<uint16_t>(slots * assignment::kSize))) {
        return result::kNothing;
    }
    std::vector<uint8_t> table;
    code = m_session.ReadImage(cmd::kReadKeyMap, slots * assignment::kSize, 0, table);
    if (code != result::kSuccess) {
        return code;
    }
    // The table and slot map are cached even when SendEnd fails; the returned code then carries
    // that failure.
    code = m_session.SendEnd();
    std::lock_guard cache(m_cacheLock);
    m_buttonTable = std::move(table);
    m_slotMap = BuildButtonSlotMap(m_buttonTable, slots, m_factoryButtons);
    return code;
}

int CMouseCommandChannel::ReadSettingsBlock(MouseSettingsBlock& block)
{
    using namespace mousesettings;
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    std::vector<uint8_t> active;
    // The first read takes only the active-profile bytes, and their first byte picks which
    // profile's block is read next.
    int code =
        m_session.ReadImage(cmd::kReadSettings, kActiveProfileLength, kActiveProfileOffset, active);
    if (code != result::kSuccess) {
        return code;
    }
    {
        std::lock_guard cache(m_cacheLock);
        // The cached active profile is set before the second read, so it stays even if that read
        // fails.
        m_activeProfile = active[0];
    }
    std::vector<uint8_t> bytes;
    code = m_session.ReadImage(cmd::kReadSettings, kSize, MouseSettingsOffset(active[0]), bytes);
    if (code != result::kSuccess) {
        return code;
    }
    // The caller's block is filled only when both reads succeeded.
    std::copy_n(bytes.begin(), block.size(), block.begin());
    return result::kSuccess;
}

// --- Writes --------------------------------------------------------------------------------------

int CMouseCommandChannel::WriteSettingsBlock(const MouseSettingsBlock& block, uint8_t profile)
{
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    // FirstFailure keeps the first failing code among the noted steps. A lost link between steps
    // instead returns kNotLinked at once and skips SendEnd.
    FirstFailure sequence;
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    sequence.Note(m_session.SendBegin());
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    const size_t base = MouseSettingsOffset(profile);
    // Chunks land relative to the base of the chosen profile's block.
    sequence.Note(m_session.WriteImage(cmd::kWriteSettings, block, [base](const Chunk& chunk) {
        return ChunkOffset(base, chunk);
    }));
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    sequence.Note(m_session.SendEnd());
    return sequence.Result();
}

std::vector<size_t> CMouseCommandChannel::UsedMacros(std::span<const KeyEntry> buttons,
                                                     size_t macroCount) const
{
    std::lock_guard cache(m_cacheLock);
    // The lock is needed because a read sequence may replace the slot map meanwhile.
    return CollectUsedMacros(buttons, m_slotMap, macroCount);
}

int CMouseCommandChannel::WriteButtonTable(uint8_t profile, std::span<const KeyEntry> buttons,
                                           size_t macroCount)
{
    // Only profile 0 is accepted.
    if (profile != 0) {
        return result::kBadArgument;
    }
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    // The info is read again so that the slot count reflects the mouse as it is now.
    if (const int code = RefreshInfo(); code != result::kSuccess) {
        return code;
    }
    const size_t slots = SlotCountOf(InfoBytes());
    MouseButtonImage image;
    {
        std::lock_guard cache(m_cacheLock);
        // The table is written over the one read from the mouse; before that read there is
        // nothing to start from, and a table of zeros would leave every button without its
        // function.
        if (!ButtonTableFits(slots) || m_buttonTable.size() < slots * assignment::kSize) {
            return result::kNothing;
        }
        // The image is built over the cached table, so slots that no button names keep the bytes
        // read from the mouse.
        image = BuildMouseButtonTable(m_buttonTable, slots, buttons, m_slotMap, macroCount);
    }
    FirstFailure sequence;
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    sequence.Note(m_session.SendBegin());
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    const int written = m_session.WriteImage(cmd::kWriteKeyMap, image.table, AtChunkStart);
    sequence.Note(written);
    if (!LinkCheck()) {
        return result::kNotLinked;
    }
    sequence.Note(m_session.SendEnd());
    // The cache takes the new table whenever the image transfer succeeded, even if SendEnd failed,
    // so the next write starts from what was sent.
    if (written == result::kSuccess) {
        std::lock_guard cache(m_cacheLock);
        m_buttonTable = image.table;
    }
    return sequence.Result();
}

int CMouseCommandChannel::WriteMacros(std::span<const size_t> macros, const IMacroSource& source)
{
    const std::optional<size_t> macroCount = source.MacroCount();
    // Without a macro count, or with nothing asked for, the result is 0: the same as "nothing to
    // write".
    if (!macroCount || macros.empty()) {
        return 0;
    }
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        // A closed transport or a missing link also gives 0 rather than a failure.
        return 0;
    }
    if (!LinkCheck()) {
        return 0;
    }
    if (RefreshInfo() != result::kSuccess) {
        return result::kWriteFailed;
    }
    // A macro whose file is missing keeps its record, without events, so the record numbers
    // the button table names stay where they are.
    std::vector<MacroEvents> events;
    std::vector<size_t> counts;
    // For example, with a macro count of 5 and macros {2, 7}: record 2 gets its events, record 7
    // stays empty, and the counts are {events of 2, 0}.
    for (size_t number : macros) {
        std::optional<MacroEvents> macro =
            number < *macroCount ? source.Events(number) : std::nullopt;
        events.push_back(macro ? std::move(*macro) : MacroEvents{});
        counts.push_back(events.back().size());
    }
    const uint64_t length = MacroImageLength(counts);
    if (const size_t excess = MacroImageExcess(length, Info().macroCapacity); excess > 0) {
        // The excess over macroCapacity is returned as a positive size, clamped to INT32_MAX so
        // the cast cannot turn it negative.
        return static_cast<int>(std::min<size_t>(excess, static_cast<size_t>(INT32_MAX)));
    }
    const std::vector<uint8_t> image = BuildMacroImage(events);
    if (image.empty()) {
        return result::kWriteFailed;
    }
    if (!LinkCheck()) {
        return result::kWriteFailed;
    }
    // A failed SendBegin, or a link lost right after it, gives kWriteFailed.
    if (m_session.SendBegin() != result::kSuccess || !LinkCheck()) {
        return result::kWriteFailed;
    }
    const int written = m_session.WriteImage(cmd::kWriteMacroImage, image, AtChunkStart);
    if (!LinkCheck()) {
        return result::kWriteFailed;
    }
    const int ended = m_session.SendEnd();
    // A failed transfer decides the result; otherwise the SendEnd result does.
    return TransferFailure(written == result::kSuccess ? ended : written);
}

int CMouseCommandChannel::WriteRecoilPatterns(std::span<const MacroEvents> guns)
{
    // There are exactly kGunCount records. Guns not given stay as empty records, and any beyond
    // kGunCount are dropped.
    std::vector<MacroEvents> records(kGunCount);
    std::copy_n(guns.begin(), std::min(guns.size(), kGunCount), records.begin());
    const std::vector<uint8_t> image = BuildMacroImage(records);
    if (image.empty()) {
        return result::kWriteFailed;
    }
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        // Unlike the failures below, a closed transport here gives 0, after the image has already
        // been built.
        return 0;
    }
    if (!LinkCheck() || RefreshInfo() != result::kSuccess) {
        return result::kWriteFailed;
    }
    if (!LinkCheck() || m_session.SendBegin() != result::kSuccess || !LinkCheck()) {
        return result::kWriteFailed;
    }
    const int written =
        m_session.WriteImage(cmd::kWriteRecoilImage, image, AtChunkStart, kRecoilChunkSize);
    if (!LinkCheck()) {
        return result::kWriteFailed;
    }
    const int ended = m_session.SendEnd();
    return TransferFailure(written == result::kSuccess ? ended : written);
}

// --- Status and link -----------------------------------------------------------------------------

bool CMouseCommandChannel::IsLinked()
{
    // Unlike LinkCheck, this calls the session's IsLinked rather than IsLinkedLocked.
    return m_session.IsLinked();
}

int CMouseCommandChannel::ReadStatus(StatusBlock& block)
{
    return m_session.ReadStatus(block);
}

// --- Cache ---------------------------------------------------------------------------------------

MouseInfo CMouseCommandChannel::Info() const
{
    // The bytes are copied out under the lock and parsed outside it.
    return ParseMouseInfo(InfoBytes());
}

InfoBlock CMouseCommandChannel::InfoBytes() const
{
    std::lock_guard cache(m_cacheLock);
    return m_info;
}

std::vector<uint8_t> CMouseCommandChannel::ButtonTable() const
{
    std::lock_guard cache(m_cacheLock);
    return m_buttonTable;
}

ButtonSlotMap CMouseCommandChannel::SlotMap() const
{
    std::lock_guard cache(m_cacheLock);
    return m_slotMap;
}

uint8_t CMouseCommandChannel::ActiveProfile() const
{
    std::lock_guard cache(m_cacheLock);
    return m_activeProfile;
}

void CMouseCommandChannel::SetActiveProfile(uint8_t profile)
{
    std::lock_guard cache(m_cacheLock);
    m_activeProfile = profile;
}

}  // namespace dw

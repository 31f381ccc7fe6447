/*
 * Carries out the keyboard's configuration commands over a device transport and keeps a cache of
 * what was last read or written. Each command method opens a CommandScope on the transport, checks
 * that the device is open, runs the exchanges through m_session, and only then stores results in
 * m_cache under m_cacheLock. No method here holds that lock across a device exchange. The slot
 * count from the info block sets the lengths of the key-map, custom-colour and light-frame images,
 * so the info must be read (by FullRead or another RefreshSlotCount caller) before those images
 * mean anything. StreamLightFrame runs outside a command scope and gives way to commands by
 * dropping chunks.
 */
#include "keyboard/CKeyboardCommandChannel.h"

#include <algorithm>

#include "keyboard/KeyMapImages.h"
#include "keyboard/KeyboardRequests.h"
#include "keyboard/LogicalKeys.h"
#include "platform/DebugOutput.h"
#include "protocol/FirstFailure.h"
#include "transport/TransportResult.h"

namespace dw {
namespace {

constexpr std::wstring_view kDroppedFrameLog = L"放弃灯光数据";

// Offsets travel in 16 bits; an image whose last byte would lie beyond cannot be addressed.
constexpr size_t kAddressSpace = 0x10000;

}  // namespace

CKeyboardCommandChannel::CKeyboardCommandChannel(CDeviceTransport& transport, Sleeper sleep)
    : m_transport(transport),
      m_session(transport, std::move(sleep))
{}

// --- Slot count (command lock held) -------------------------------------------------------------

std::optional<size_t> CKeyboardCommandChannel::RefreshSlotCount(int& code)
{
    // `code` receives the info read's result; on failure nothing is cached. The info is cached
    // even when it announces too many slots, so later SlotCountOf(m_cache.info) calls see the same
    // count. The transport's total length is set only for a count KeyMapFits accepts, because that
    // length is cast to 16 bits.
    InfoBlock info{};
    code = m_session.ReadInfo(info);
    if (code != result::kSuccess) {
        return std::nullopt;
    }
    {
        std::lock_guard cache(m_cacheLock);
        m_cache.info = info;
    }
    const size_t slots = SlotCountOf(info);
    if (KeyMapFits(slots)) {
        m_transport.SetTotalLength(static_cast<uint16_t>(slots * assignment::kSize));
    }
    return slots;
}

// --- Reads ---------------------------------------------------------------------------------------

int CKeyboardCommandChannel::FullRead()
{
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    FirstFailure sequence;
    // Failures are noted rather than returned, so the later reads and the end request still run
    // after a failed begin.
    sequence.Note(m_session.SendSimple(BuildBeginRequest()));

    int code = result::kSuccess;
    const std::optional<size_t> slots = RefreshSlotCount(code);
    if (!slots) {
        sequence.Note(code);
        // The end request still closes the session that the begin request opened, even though no
        // slot count was read.
        sequence.Note(m_session.SendEnd());
        return sequence.Result();
    }
    if (!KeyMapFits(*slots)) {
        // The keyboard announces more slots than a key map may hold: nothing it says can be
        // trusted, so the reads end here (the keyboard's session is left as it is).
        return result::kNothing;
    }

    std::vector<uint8_t> layer1;
    // Both images are read into locals before the cache is touched, each with its own code, so a
    // failed slot-byte read does not discard a good key map.
    const int mapCode =
        m_session.ReadImage(cmd::kReadKeyMap, *slots * assignment::kSize, 0, layer1);
    sequence.Note(mapCode);
    std::vector<uint8_t> slotBytes;
    const int slotCode = m_session.ReadImage(cmd::kReadSlotBytes, *slots, 0, slotBytes);
    sequence.Note(slotCode);
    sequence.Note(m_session.SendEnd());

    // The lock is held to the end, so the cached key map, learned slots and slot maps change
    // together and readers never see a new map with old slot maps.
    std::lock_guard cache(m_cacheLock);
    if (mapCode == result::kSuccess) {
        m_cache.layer1 = std::move(layer1);
        LearnKeySlots(m_cache.layer1, *slots, m_cache.learnedSlots);
        // An empty written list rebuilds the slot maps purely from the key map just read.
        RebuildSlotMapsLocked({});
    }
    if (slotCode == result::kSuccess) {
        m_cache.slotBytes = std::move(slotBytes);
    }
    return sequence.Result();
}

int CKeyboardCommandChannel::ReadSettings()
{
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    std::vector<uint8_t> activeByte;
    int code = m_session.ReadImage(cmd::kReadSettings, kbsettings::kActiveProfileLength,
                                   kbsettings::kActiveProfileOffset, activeByte);
    if (code != result::kSuccess) {
        return code;
    }
    // The active profile selects which settings block is read next. It is cached even if that
    // second read fails.
    const uint8_t profile = activeByte[0];
    {
        std::lock_guard cache(m_cacheLock);
        m_cache.activeProfile = profile;
    }
    std::vector<uint8_t> bytes;
    code = m_session.ReadImage(cmd::kReadSettings, kbsettings::kSize, SettingsBlockOffset(profile),
                               bytes);
    if (code != result::kSuccess) {
        return code;
    }
    std::lock_guard cache(m_cacheLock);
    // The fixed size of the cached block is copied from the image. The byte at kAlwaysZero is then
    // cleared, so the cache holds zero there whatever the keyboard returned.
    std::copy_n(bytes.begin(), m_cache.settings.size(), m_cache.settings.begin());
    m_cache.settings[kbsettings::kAlwaysZero] = 0;
    return result::kSuccess;
}

void CKeyboardCommandChannel::RebuildSlotMapsLocked(
    std::span<const std::optional<Assignment>> written)
{
    // The slot count is the cached key map's length in assignments, so before any FullRead the
    // maps are rebuilt for zero slots.
    m_cache.slotMaps.Rebuild(m_cache.layer1, m_cache.layer1.size() / assignment::kSize,
                             m_cache.learnedSlots.byKey, written);
}

void CKeyboardCommandChannel::RebuildSlotMaps(std::span<const KeyEntry> layer1, size_t macroCount)
{
    std::lock_guard cache(m_cacheLock);
    // A key never learned had a slot when the program wrote it (or it was not written at all),
    // so every key of the keyboard counts when the macros' device slots are numbered again.
    LogicalKeyMap present = m_cache.learnedSlots.byKey;
    for (size_t key = 0; key < present.size(); ++key) {
        // Example: a key with a default assignment but no learned slot gets slot 0 in this local
        // copy only. The cached learned slots stay unchanged, and keys without a default
        // assignment stay kNone.
        if (present[key] == slotmap::kNone && DefaultAssignmentOf(key) != logicalkey::kNoKey) {
            present[key] = 0;
        }
    }
    RebuildSlotMapsLocked(WrittenAssignments(layer1, present, macroCount));
}

LearnedKeySlots CKeyboardCommandChannel::LearnedSlots() const
{
    std::lock_guard cache(m_cacheLock);
    return m_cache.learnedSlots;
}

void CKeyboardCommandChannel::SetLearnedSlots(const LearnedKeySlots& learned)
{
    std::lock_guard cache(m_cacheLock);
    m_cache.learnedSlots = learned;
}

// --- Writes --------------------------------------------------------------------------------------

int CKeyboardCommandChannel::WriteSettings(const LightingRecord& record,
                                           const KeyboardSystemStages& stages,
                                           const EffectList& effects, uint8_t profile,
                                           uint8_t activeProfileByte)
{
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    // A copy of the cached settings is taken under the lock; the lock is then released for the
    // whole write session.
    SettingsBlock lastRead;
    {
        std::lock_guard cache(m_cacheLock);
        lastRead = m_cache.settings;
    }
    SettingsBlock block = EncodeSettingsBlock(lastRead, record, stages, effects, activeProfileByte);
    const size_t base = SettingsBlockOffset(profile);
    // Each chunk is placed at its offset inside the chosen profile's settings block.
    const int code = m_session.WriteSession(cmd::kWriteSettings, block, [base](const Chunk& chunk) {
        return ChunkOffset(base, chunk);
    });
    // The cache holds the block of the profile the keyboard runs; a block written elsewhere does
    // not replace it.
    std::lock_guard cache(m_cacheLock);
    if (code == result::kSuccess && profile == m_cache.activeProfile) {
        // Cleared as ReadSettings does, so the cached byte reads zero either way.
        block[kbsettings::kAlwaysZero] = 0;
        m_cache.settings = block;
    }
    return code;
}

std::optional<size_t> CKeyboardCommandChannel::KeyMapSlots(uint8_t profile, int& code)
{
    // Only profile 0 is accepted. No CommandScope is opened here because both callers already hold
    // one.
    if (profile != 0) {
        code = result::kBadArgument;
        return std::nullopt;
    }
    if (!m_transport.IsOpened()) {
        code = result::kNothing;
        return std::nullopt;
    }
    code = result::kSuccess;
    const std::optional<size_t> slots = RefreshSlotCount(code);
    if (!slots) {
        return std::nullopt;
    }
    if (!KeyMapFits(*slots)) {
        // A slot count KeyMapFits refuses yields kNothing, not the read's success code.
        code = result::kNothing;
        return std::nullopt;
    }
    return slots;
}

int CKeyboardCommandChannel::WriteLayer1KeyMap(uint8_t profile, std::span<const KeyEntry> layer1,
                                               const IMacroSource& macros)
{
    CDeviceTransport::CommandScope command(m_transport);
    int code = result::kSuccess;
    const std::optional<size_t> slots = KeyMapSlots(profile, code);
    if (!slots) {
        return code;
    }
    Layer1KeyMap map;
    {
        std::lock_guard cache(m_cacheLock);
        // The map is written over the one read from the keyboard. Before that read there is
        // nothing to start from: a map of zeros would leave every key without its function.
        if (m_cache.layer1.size() < *slots * assignment::kSize) {
            return result::kNothing;
        }
        // MacroCount is asked while the cache lock is held, and a source without a count is
        // treated as having no macros.
        map = BuildLayer1KeyMap(m_cache.layer1, *slots, layer1, m_cache.slotMaps.Slots(),
                                macros.MacroCount().value_or(0));
    }
    return m_session.WriteSession(cmd::kWriteKeyMap, map.image, [profile](const Chunk& chunk) {
        return KeyMapChunkOffset(profile, chunk);
    });
}

int CKeyboardCommandChannel::WriteLayer2KeyMap(uint8_t profile, std::span<const KeyEntry> layer2,
                                               std::optional<size_t> selectedKey)
{
    CDeviceTransport::CommandScope command(m_transport);
    int code = result::kSuccess;
    const std::optional<size_t> slots = KeyMapSlots(profile, code);
    if (!slots) {
        return code;
    }
    std::vector<uint8_t> image;
    {
        std::lock_guard cache(m_cacheLock);
        image = BuildLayer2KeyMap(*slots, layer2, m_cache.slotMaps.Slots(), selectedKey);
        // The layer-2 image is cached before the write and kept even if the write fails.
        m_cache.layer2 = image;
    }
    return m_session.WriteSession(cmd::kWriteKeyMapLayer2, image, [profile](const Chunk& chunk) {
        return KeyMapChunkOffset(profile, chunk);
    });
}

std::vector<size_t> CKeyboardCommandChannel::ListMacroSlots(std::span<const KeyEntry> layer1,
                                                            const IMacroSource& macros) const
{
    // The macro count is fetched before the cache lock is taken.
    const size_t macroCount = macros.MacroCount().value_or(0);
    std::lock_guard cache(m_cacheLock);
    return CollectMacroSlots(layer1, m_cache.slotMaps.Slots(), macroCount);
}

int CKeyboardCommandChannel::WriteMacroImage(std::span<const size_t> macroIndices,
                                             const IMacroSource& macros)
{
    // A failed exchange must never read as "written" (0).
    const auto failure = [](int code) {
        return code == result::kNothing ? result::kWriteFailed : code;
    };
    if (macroIndices.empty()) {
        // With no macros to write nothing is sent, and the result reads as written.
        return 0;
    }
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    int code = result::kSuccess;
    // Reading the info again keeps the macro capacity used below current.
    if (!RefreshSlotCount(code)) {
        return failure(code);
    }
    const std::optional<size_t> macroCount = macros.MacroCount();
    if (!macroCount) {
        // A source that cannot give its macro count writes nothing and reports 0.
        return 0;
    }
    // A macro whose file is missing (or an index the list does not have) keeps its slot with no
    // events, so the slots the key map names stay where they are.
    std::vector<MacroEvents> events;
    std::vector<size_t> counts;
    for (size_t index : macroIndices) {
        std::optional<MacroEvents> macro =
            index < *macroCount ? macros.Events(index) : std::nullopt;
        events.push_back(macro ? std::move(*macro) : MacroEvents{});
        counts.push_back(events.back().size());
    }
    size_t capacity = 0;
    {
        std::lock_guard cache(m_cacheLock);
        capacity = MacroCapacityOf(m_cache.info);
    }
    // The length is computed in 64 bits and checked against the capacity before any image is
    // built. A positive excess is returned in place of a result code, clamped to INT32_MAX so it
    // still fits an int.
    const uint64_t length = MacroImageLength(counts);
    if (const size_t excess = MacroImageExcess(length, capacity); excess > 0) {
        return static_cast<int>(std::min<size_t>(excess, static_cast<size_t>(INT32_MAX)));
    }
    const std::vector<uint8_t> image = BuildMacroImage(events);
    // An empty image means it could not be built; it is reported as a write failure rather than
    // sent.
    if (image.empty()) {
        return result::kWriteFailed;
    }
    code = m_session.WriteSession(cmd::kWriteMacroImage, image,
                                  [](const Chunk& chunk) { return ChunkOffset(0, chunk); });
    return code == result::kSuccess ? 0 : failure(code);
}

// --- Status and link -----------------------------------------------------------------------------

bool CKeyboardCommandChannel::IsLinked()
{
    return m_session.IsLinked();
}

int CKeyboardCommandChannel::ReadStatus(StatusBlock& block)
{
    return m_session.ReadStatus(block);
}

// --- Lighting ------------------------------------------------------------------------------------

int CKeyboardCommandChannel::ReadCustomColours(uint8_t group, std::vector<KeyColour>& colours)
{
    CDeviceTransport::CommandScope command(m_transport);
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    size_t slots = 0;
    {
        std::lock_guard cache(m_cacheLock);
        slots = SlotCountOf(m_cache.info);
    }
    const size_t length = slots * customlight::kColourBytes;
    // The sum is formed in size_t, so it cannot wrap before the check. With zero cached slots the
    // length is zero and an empty image is read.
    const size_t base = group * kbmap::kColourGroupStride;
    if (base + length > kAddressSpace) {
        return result::kBadArgument;
    }
    std::vector<uint8_t> image;
    const int code = m_session.ReadImage(cmd::kReadCustomColours, length, base, image);
    if (code != result::kSuccess) {
        return code;
    }
    std::lock_guard cache(m_cacheLock);
    colours = CustomColoursByKey(image, m_cache.slotMaps.LightPositions());
    return result::kSuccess;
}

int CKeyboardCommandChannel::WriteCustomLightBitmap(const CustomLightBitmap& bitmap)
{
    CDeviceTransport::CommandScope command(m_transport);
    return m_session.SendSimple(BuildCustomBitmapRequest(bitmap, customlight::kBitmapOffset));
}

int CKeyboardCommandChannel::SendHostLightingControl()
{
    CDeviceTransport::CommandScope command(m_transport);
    return m_session.SendSimple(BuildHostLightingRequest());
}

int CKeyboardCommandChannel::StreamLightFrame(std::span<const uint8_t> frame)
{
    // No CommandScope is taken, so a frame never waits for a command. A StreamScope is used
    // instead, and IsBusy is checked before every chunk.
    if (!m_transport.IsOpened()) {
        return result::kNothing;
    }
    size_t slots = 0;
    {
        std::lock_guard cache(m_cacheLock);
        slots = SlotCountOf(m_cache.info);
    }
    if (slots == 0) {
        return result::kNothing;
    }
    // The image length is the slot count times kColourBytes, capped at kMaxBytes. A shorter frame
    // is padded with zeros and a longer one is cut.
    std::vector<uint8_t> image(std::min(slots * lightframe::kColourBytes, lightframe::kMaxBytes),
                               0);
    std::copy_n(frame.begin(), std::min(frame.size(), image.size()), image.begin());

    int code = result::kSuccess;
    {
        CDeviceTransport::StreamScope stream(m_transport);
        for (const Chunk& chunk : PlanChunks(image.size(), m_transport.ChunkSize())) {
            // Animation never delays configuration: while a command's transaction runs, the chunk
            // is dropped and the frame goes on as if it had been sent.
            if (m_transport.IsBusy()) {
                m_droppedChunks.fetch_add(1);
                DebugOutput(kDroppedFrameLog);
                // A dropped chunk leaves code unchanged, so a frame whose chunks are all dropped
                // still returns success.
                continue;
            }
            Report reply{};
            size_t transferred = 0;
            const Report request =
                BuildWriteChunkRequest(cmd::kLightFrame, chunk, ChunkOffset(0, chunk), image);
            code = ReplyResult(m_transport.TransactQuiet(request, reply, transferred), reply);
            if (code != result::kSuccess) {
                // The first failing chunk ends the frame, and the chunks after it are not sent.
                break;
            }
        }
    }
    if (code != result::kSuccess) {
        // The pause runs after the StreamScope has closed, so the stream scope is not held during
        // it.
        m_session.Pause(kFailedFramePause);
    }
    return code;
}

std::vector<uint8_t> CKeyboardCommandChannel::BuildFrame(std::span<const LightState> keys) const
{
    std::lock_guard cache(m_cacheLock);
    const size_t slots = SlotCountOf(m_cache.info);
    // Until the info block has been read there are no slots, and no frame is built.
    if (slots == 0) {
        return {};
    }
    return BuildLightFrame(keys, m_cache.slotMaps.LightPositions(), slots);
}

LogicalKeyMap CKeyboardCommandChannel::LightPositions() const
{
    std::lock_guard cache(m_cacheLock);
    return m_cache.slotMaps.LightPositions();
}

std::optional<size_t> CKeyboardCommandChannel::LogicalKeyOfKeyNumber(size_t keyNumber) const
{
    std::lock_guard cache(m_cacheLock);
    return m_cache.slotMaps.LogicalKeyOfSlot(keyNumber);
}

// --- Cache ---------------------------------------------------------------------------------------

KeyboardDeviceCache CKeyboardCommandChannel::Cache() const
{
    std::lock_guard cache(m_cacheLock);
    // Returns a copy taken under the lock, so callers may read it while commands go on.
    return m_cache;
}

uint8_t CKeyboardCommandChannel::ActiveProfile() const
{
    std::lock_guard cache(m_cacheLock);
    return m_cache.activeProfile;
}

void CKeyboardCommandChannel::SetActiveProfile(uint8_t profile)
{
    std::lock_guard cache(m_cacheLock);
    m_cache.activeProfile = profile;
}

void CKeyboardCommandChannel::SetCachedExtraState(uint8_t state)
{
    std::lock_guard cache(m_cacheLock);
    // Only this byte of the cached settings changes; nothing is sent to the keyboard.
    m_cache.settings[kbsettings::kExtraState] = state;
}

}  // namespace dw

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
    : transport_(transport),
      session_(transport, std::move(sleep))
{}

// --- Slot count (command lock held) -------------------------------------------------------------

std::optional<size_t> CKeyboardCommandChannel::RefreshSlotCount(int& code)
{
    InfoBlock info{};
    code = session_.ReadInfo(info);
    if (code != result::kSuccess) {
        return std::nullopt;
    }
    {
        std::lock_guard cache(cacheLock_);
        cache_.info = info;
    }
    const size_t slots = SlotCountOf(info);
    if (KeyMapFits(slots)) {
        transport_.SetTotalLength(static_cast<uint16_t>(slots * assignment::kSize));
    }
    return slots;
}

// --- Reads ---------------------------------------------------------------------------------------

int CKeyboardCommandChannel::FullRead()
{
    CDeviceTransport::CommandScope command(transport_);
    if (!transport_.IsOpened()) {
        return result::kNothing;
    }
    FirstFailure sequence;
    sequence.Note(session_.SendSimple(BuildBeginRequest()));

    int code = result::kSuccess;
    const std::optional<size_t> slots = RefreshSlotCount(code);
    if (!slots) {
        sequence.Note(code);
        sequence.Note(session_.SendEnd());
        return sequence.Result();
    }
    if (!KeyMapFits(*slots)) {
        // The keyboard announces more slots than a key map may hold: nothing it says can be
        // trusted, so the reads end here (the keyboard's session is left as it is).
        return result::kNothing;
    }

    std::vector<uint8_t> layer1;
    const int mapCode = session_.ReadImage(cmd::kReadKeyMap, *slots * assignment::kSize, 0, layer1);
    sequence.Note(mapCode);
    std::vector<uint8_t> slotBytes;
    const int slotCode = session_.ReadImage(cmd::kReadSlotBytes, *slots, 0, slotBytes);
    sequence.Note(slotCode);
    sequence.Note(session_.SendEnd());

    std::lock_guard cache(cacheLock_);
    if (mapCode == result::kSuccess) {
        cache_.layer1 = std::move(layer1);
        LearnKeySlots(cache_.layer1, *slots, cache_.learnedSlots);
        RebuildSlotMapsLocked({});
    }
    if (slotCode == result::kSuccess) {
        cache_.slotBytes = std::move(slotBytes);
    }
    return sequence.Result();
}

int CKeyboardCommandChannel::ReadSettings()
{
    CDeviceTransport::CommandScope command(transport_);
    if (!transport_.IsOpened()) {
        return result::kNothing;
    }
    std::vector<uint8_t> activeByte;
    int code = session_.ReadImage(cmd::kReadSettings, kbsettings::kActiveProfileLength,
                                  kbsettings::kActiveProfileOffset, activeByte);
    if (code != result::kSuccess) {
        return code;
    }
    const uint8_t profile = activeByte[0];
    {
        std::lock_guard cache(cacheLock_);
        cache_.activeProfile = profile;
    }
    std::vector<uint8_t> bytes;
    code = session_.ReadImage(cmd::kReadSettings, kbsettings::kSize, SettingsBlockOffset(profile),
                              bytes);
    if (code != result::kSuccess) {
        return code;
    }
    std::lock_guard cache(cacheLock_);
    std::copy_n(bytes.begin(), cache_.settings.size(), cache_.settings.begin());
    cache_.settings[kbsettings::kAlwaysZero] = 0;
    return result::kSuccess;
}

void CKeyboardCommandChannel::RebuildSlotMapsLocked(
    std::span<const std::optional<Assignment>> written)
{
    cache_.slotMaps.Rebuild(cache_.layer1, cache_.layer1.size() / assignment::kSize,
                            cache_.learnedSlots.byKey, written);
}

void CKeyboardCommandChannel::RebuildSlotMaps(std::span<const KeyEntry> layer1, size_t macroCount)
{
    std::lock_guard cache(cacheLock_);
    // A key never learned had a slot when the program wrote it (or it was not written at all),
    // so every key of the keyboard counts when the macros' device slots are numbered again.
    LogicalKeyMap present = cache_.learnedSlots.byKey;
    for (size_t key = 0; key < present.size(); ++key) {
        if (present[key] == slotmap::kNone && DefaultAssignmentOf(key) != logicalkey::kNoKey) {
            present[key] = 0;
        }
    }
    RebuildSlotMapsLocked(WrittenAssignments(layer1, present, macroCount));
}

LearnedKeySlots CKeyboardCommandChannel::LearnedSlots() const
{
    std::lock_guard cache(cacheLock_);
    return cache_.learnedSlots;
}

void CKeyboardCommandChannel::SetLearnedSlots(const LearnedKeySlots& learned)
{
    std::lock_guard cache(cacheLock_);
    cache_.learnedSlots = learned;
}

// --- Writes --------------------------------------------------------------------------------------

int CKeyboardCommandChannel::WriteSettings(const LightingRecord& record,
                                           const KeyboardSystemStages& stages,
                                           const EffectList& effects, uint8_t profile,
                                           uint8_t activeProfileByte)
{
    CDeviceTransport::CommandScope command(transport_);
    if (!transport_.IsOpened()) {
        return result::kNothing;
    }
    SettingsBlock lastRead;
    {
        std::lock_guard cache(cacheLock_);
        lastRead = cache_.settings;
    }
    SettingsBlock block = EncodeSettingsBlock(lastRead, record, stages, effects, activeProfileByte);
    const size_t base = SettingsBlockOffset(profile);
    const int code = session_.WriteSession(cmd::kWriteSettings, block, [base](const Chunk& chunk) {
        return ChunkOffset(base, chunk);
    });
    // The cache holds the block of the profile the keyboard runs; a block written elsewhere does
    // not replace it.
    std::lock_guard cache(cacheLock_);
    if (code == result::kSuccess && profile == cache_.activeProfile) {
        block[kbsettings::kAlwaysZero] = 0;
        cache_.settings = block;
    }
    return code;
}

int CKeyboardCommandChannel::WriteLayer1KeyMap(uint8_t profile, std::span<const KeyEntry> layer1,
                                               const IMacroSource& macros)
{
    if (profile != 0) {
        return result::kBadArgument;
    }
    CDeviceTransport::CommandScope command(transport_);
    if (!transport_.IsOpened()) {
        return result::kNothing;
    }
    int code = result::kSuccess;
    const std::optional<size_t> slots = RefreshSlotCount(code);
    if (!slots) {
        return code;
    }
    if (!KeyMapFits(*slots)) {
        return result::kNothing;
    }
    Layer1KeyMap map;
    {
        std::lock_guard cache(cacheLock_);
        map = BuildLayer1KeyMap(cache_.layer1, *slots, layer1, cache_.slotMaps.Slots(),
                                macros.MacroCount().value_or(0));
    }
    return session_.WriteSession(cmd::kWriteKeyMap, map.image, [profile](const Chunk& chunk) {
        return KeyMapChunkOffset(profile, chunk);
    });
}

int CKeyboardCommandChannel::WriteLayer2KeyMap(uint8_t profile, std::span<const KeyEntry> layer2,
                                               std::optional<size_t> selectedKey)
{
    if (profile != 0) {
        return result::kBadArgument;
    }
    CDeviceTransport::CommandScope command(transport_);
    if (!transport_.IsOpened()) {
        return result::kNothing;
    }
    int code = result::kSuccess;
    const std::optional<size_t> slots = RefreshSlotCount(code);
    if (!slots) {
        return code;
    }
    if (!KeyMapFits(*slots)) {
        return result::kNothing;
    }
    std::vector<uint8_t> image;
    {
        std::lock_guard cache(cacheLock_);
        image = BuildLayer2KeyMap(*slots, layer2, cache_.slotMaps.Slots(), selectedKey);
        cache_.layer2 = image;
    }
    return session_.WriteSession(cmd::kWriteKeyMapLayer2, image, [profile](const Chunk& chunk) {
        return KeyMapChunkOffset(profile, chunk);
    });
}

std::vector<size_t> CKeyboardCommandChannel::ListMacroSlots(std::span<const KeyEntry> layer1,
                                                            const IMacroSource& macros) const
{
    const size_t macroCount = macros.MacroCount().value_or(0);
    std::lock_guard cache(cacheLock_);
    return CollectMacroSlots(layer1, cache_.slotMaps.Slots(), macroCount);
}

int CKeyboardCommandChannel::WriteMacroImage(std::span<const size_t> macroIndices,
                                             const IMacroSource& macros)
{
    // A failed exchange must never read as "written" (0).
    const auto failure = [](int code) {
        return code == result::kNothing ? result::kWriteFailed : code;
    };
    if (macroIndices.empty()) {
        return 0;
    }
    CDeviceTransport::CommandScope command(transport_);
    if (!transport_.IsOpened()) {
        return result::kNothing;
    }
    int code = result::kSuccess;
    if (!RefreshSlotCount(code)) {
        return failure(code);
    }
    const std::optional<size_t> macroCount = macros.MacroCount();
    if (!macroCount) {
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
        std::lock_guard cache(cacheLock_);
        capacity = MacroCapacityOf(cache_.info);
    }
    const uint64_t length = MacroImageLength(counts);
    if (const size_t excess = MacroImageExcess(length, capacity); excess > 0) {
        return static_cast<int>(std::min<size_t>(excess, static_cast<size_t>(INT32_MAX)));
    }
    const std::vector<uint8_t> image = BuildMacroImage(events);
    if (image.empty()) {
        return result::kWriteFailed;
    }
    code = session_.WriteSession(cmd::kWriteMacroImage, image,
                                 [](const Chunk& chunk) { return ChunkOffset(0, chunk); });
    return code == result::kSuccess ? 0 : failure(code);
}

// --- Status and link -----------------------------------------------------------------------------

bool CKeyboardCommandChannel::IsLinked()
{
    return session_.IsLinked();
}

int CKeyboardCommandChannel::ReadStatus(StatusBlock& block)
{
    return session_.ReadStatus(block);
}

// --- Lighting ------------------------------------------------------------------------------------

int CKeyboardCommandChannel::ReadCustomColours(uint8_t group, std::vector<KeyColour>& colours)
{
    CDeviceTransport::CommandScope command(transport_);
    if (!transport_.IsOpened()) {
        return result::kNothing;
    }
    size_t slots = 0;
    {
        std::lock_guard cache(cacheLock_);
        slots = SlotCountOf(cache_.info);
    }
    const size_t length = slots * customlight::kColourBytes;
    const size_t base = group * kbmap::kColourGroupStride;
    if (base + length > kAddressSpace) {
        return result::kBadArgument;
    }
    std::vector<uint8_t> image;
    const int code = session_.ReadImage(cmd::kReadCustomColours, length, base, image);
    if (code != result::kSuccess) {
        return code;
    }
    std::lock_guard cache(cacheLock_);
    colours = CustomColoursByKey(image, cache_.slotMaps.LightPositions());
    return result::kSuccess;
}

int CKeyboardCommandChannel::WriteCustomLightBitmap(const CustomLightBitmap& bitmap)
{
    CDeviceTransport::CommandScope command(transport_);
    return session_.SendSimple(BuildCustomBitmapRequest(bitmap, customlight::kBitmapOffset));
}

int CKeyboardCommandChannel::SendHostLightingControl()
{
    CDeviceTransport::CommandScope command(transport_);
    return session_.SendSimple(BuildHostLightingRequest());
}

int CKeyboardCommandChannel::StreamLightFrame(std::span<const uint8_t> frame)
{
    if (!transport_.IsOpened()) {
        return result::kNothing;
    }
    size_t slots = 0;
    {
        std::lock_guard cache(cacheLock_);
        slots = SlotCountOf(cache_.info);
    }
    if (slots == 0) {
        return result::kNothing;
    }
    std::vector<uint8_t> image(slots, 0);
    std::copy_n(frame.begin(), std::min(frame.size(), image.size()), image.begin());

    int code = result::kSuccess;
    {
        CDeviceTransport::StreamScope stream(transport_);
        for (const Chunk& chunk : PlanChunks(image.size(), transport_.ChunkSize())) {
            // Animation never delays configuration: while a command's transaction runs, the chunk
            // is dropped and the frame goes on as if it had been sent.
            if (transport_.IsBusy()) {
                droppedChunks_.fetch_add(1);
                DebugOutput(kDroppedFrameLog);
                continue;
            }
            Report reply{};
            size_t transferred = 0;
            const Report request =
                BuildWriteChunkRequest(cmd::kLightFrame, chunk, ChunkOffset(0, chunk), image);
            code = ReplyResult(transport_.TransactQuiet(request, reply, transferred), reply);
            if (code != result::kSuccess) {
                break;
            }
        }
    }
    if (code != result::kSuccess) {
        session_.Pause(kFailedFramePause);
    }
    return code;
}

// --- Cache ---------------------------------------------------------------------------------------

KeyboardDeviceCache CKeyboardCommandChannel::Cache() const
{
    std::lock_guard cache(cacheLock_);
    return cache_;
}

uint8_t CKeyboardCommandChannel::ActiveProfile() const
{
    std::lock_guard cache(cacheLock_);
    return cache_.activeProfile;
}

void CKeyboardCommandChannel::SetActiveProfile(uint8_t profile)
{
    std::lock_guard cache(cacheLock_);
    cache_.activeProfile = profile;
}

void CKeyboardCommandChannel::SetCachedExtraState(uint8_t state)
{
    std::lock_guard cache(cacheLock_);
    cache_.settings[kbsettings::kExtraState] = state;
}

}  // namespace dw

/*
 * Sizes the keyboard's macro image and writes macros into it. MacroImageLength and
 * FirstMacroNotFitting let a caller check event counts against the device capacity.
 * BuildMacroImage then lays out the header, the offset table and the records in one pass.
 */
#include "keyboard/MacroImage.h"

#include <algorithm>

namespace dw {
namespace {

constexpr uint64_t kMax16 = 0xFFFF;

// Writes the low 16 bits little-endian at `at` and `at`+1, and higher bits are dropped. Both bytes
// must lie inside the image.
void Put16(std::vector<uint8_t>& image, size_t at, uint64_t value)
{
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

uint64_t MacroImageLength(std::span<const size_t> eventCounts)
{
    using namespace macroimage;
    uint64_t length = kHeaderSize;
    for (size_t count : eventCounts) {
        // Each macro costs 6 bytes plus 4 per event. For event counts 3 and 0 the length is 16 +
        // 18 + 6 = 40.
        length += kOffsetEntrySize + kRecordHeaderSize + uint64_t{kEventSize} * count;
    }
    return length;
}

std::optional<size_t> FirstMacroNotFitting(std::span<const size_t> eventCounts, size_t capacity)
{
    using namespace macroimage;
    // The header and the whole offset table come first, whatever the records.
    uint64_t length = kHeaderSize + uint64_t{kOffsetEntrySize} * eventCounts.size();
    for (size_t i = 0; i < eventCounts.size(); ++i) {
        length += kRecordHeaderSize + uint64_t{kEventSize} * eventCounts[i];
        if (length > capacity)
            return i;
    }
    return std::nullopt;
}

size_t MacroImageExcess(uint64_t length, size_t capacity)
{
    if (length <= capacity) {
        return 0;
    }
    // Rounds the byte excess down to whole events and adds one: 10 bytes over gives 2 + 1 = 3.
    return static_cast<size_t>(((length - capacity) >> 2) + 1);
}

std::vector<uint8_t> BuildMacroImage(std::span<const MacroEvents> macros)
{
    using namespace macroimage;
    if (macros.empty()) {
        return {};
    }
    std::vector<size_t> counts;
    counts.reserve(macros.size());
    for (const MacroEvents& events : macros) {
        counts.push_back(events.size());
    }
    const uint64_t length = MacroImageLength(counts);
    // The length field has 16 bits, so a longer image is refused rather than written with a
    // cut-off length. Within that limit, no count can exceed 16 bits either.
    if (length > kMax16) {
        return {};
    }

    std::vector<uint8_t> image(static_cast<size_t>(length), 0);
    image[kMagic] = kMagicLow;
    image[kMagic + 1] = kMagicHigh;
    Put16(image, kLength, length);
    Put16(image, kCount, macros.size());

    size_t record = kHeaderSize + kOffsetEntrySize * macros.size();
    for (size_t m = 0; m < macros.size(); ++m) {
        Put16(image, kHeaderSize + kOffsetEntrySize * m, record);
        Put16(image, record, macros[m].size());
        size_t at = record + kRecordHeaderSize;
        for (const MacroDeviceEvent& event : macros[m]) {
            // Clamps delays above 0xFFFF instead of letting Put16 drop their high bits.
            Put16(image, at + kEventDelay, std::min(event.delay, kMaxDelay));
            image[at + kEventType] =
                event.down ? static_cast<uint8_t>(event.type | kDownBit) : event.type;
            image[at + kEventButton] = event.button;
            at += kEventSize;
        }
        record = at;
    }
    return image;
}

}  // namespace dw

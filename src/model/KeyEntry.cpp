/*
 * Converts a KeyEntry to and from its 12-byte in-memory form, at the offsets in keyentry: numbers
 * go low byte first and assignments as type, value 1, value 2.
 */
#include "model/KeyEntry.h"

namespace dw {
namespace {

void PutNumber(PackedKeyEntry& out, size_t at, uint16_t number)
{
    out[at] = static_cast<uint8_t>(number & 0xFF);
    out[at + 1] = static_cast<uint8_t>(number >> 8);
}

void PutAssignment(PackedKeyEntry& out, size_t at, const Assignment& a)
{
    out[at] = a.type;
    out[at + 1] = a.value1;
    out[at + 2] = a.value2;
}

uint16_t GetNumber(std::span<const uint8_t> in, size_t at)
{
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

Assignment GetAssignment(std::span<const uint8_t> in, size_t at)
{
    return {in[at], in[at + 1], in[at + 2]};
}

}  // namespace

PackedKeyEntry PackKeyEntry(const KeyEntry& entry)
{
    // Starting from a zeroed array leaves padding bytes 5 and 11 at 0, since no field writes them.
    PackedKeyEntry out{};
    PutNumber(out, keyentry::kNumber, entry.number);
    PutAssignment(out, keyentry::kCurrent, entry.current);
    PutNumber(out, keyentry::kDefaultNumber, entry.defaultNumber);
    PutAssignment(out, keyentry::kDefault, entry.defaults);
    return out;
}

std::optional<KeyEntry> UnpackKeyEntry(std::span<const uint8_t> bytes)
{
    // Readers index up to byte 10, so any other length is refused before reading.
    if (bytes.size() != keyentry::kSize) {
        return std::nullopt;
    }
    KeyEntry entry;
    entry.number = GetNumber(bytes, keyentry::kNumber);
    entry.current = GetAssignment(bytes, keyentry::kCurrent);
    entry.defaultNumber = GetNumber(bytes, keyentry::kDefaultNumber);
    entry.defaults = GetAssignment(bytes, keyentry::kDefault);
    return entry;
}

}  // namespace dw

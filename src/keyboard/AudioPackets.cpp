/*
 * Converts the audio blocks exchanged with the capture program and external tools into arrays of
 * 32-bit integers and back. Every decoder and encoder goes through ReadInt32 and WriteInt32, which
 * address a block by integer index rather than byte offset, so value i occupies bytes 4i to 4i+3,
 * least significant first. Each decoder checks the block's length once before reading. Each
 * encoder sizes its output to the kind's fixed length, so words it does not write stay zero.
 */
#include "keyboard/AudioPackets.h"

#include <algorithm>

namespace dw::audio {
namespace {

constexpr size_t kIntBytes = 4;
// Only red, green and blue are read from a kind-10 block, so 12 bytes are enough to decode it
// although 40 are sent.
constexpr size_t kStyleColourUsedBytes = 3 * kIntBytes;

}  // namespace

int32_t ReadInt32(std::span<const uint8_t> bytes, size_t index)
{
    // The index counts integers, so index 2 reads bytes 8 to 11 and the caller must ensure they
    // exist. For bytes 01 00 00 80 the word is 0x80000001, which the cast turns into -2147483647.
    const size_t at = index * kIntBytes;
    const uint32_t value = uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) |
                           (uint32_t{bytes[at + 2]} << 16) | (uint32_t{bytes[at + 3]} << 24);
    return static_cast<int32_t>(value);
}

void WriteInt32(std::span<uint8_t> bytes, size_t index, int32_t value)
{
    // The lowest byte is written first, so -2 becomes FE FF FF FF; the span must hold index*4+4
    // bytes.
    const size_t at = index * kIntBytes;
    const auto word = static_cast<uint32_t>(value);
    for (size_t i = 0; i < kIntBytes; ++i)
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
}

std::optional<SoundValues> DecodeSoundPacket(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kSoundPacketBytes)
        return std::nullopt;
    SoundValues values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = ReadInt32(bytes, i);
    return values;
}

std::vector<uint8_t> EncodeSoundPacket(const SoundValues& values)
{
    std::vector<uint8_t> bytes(kSoundPacketBytes);
    for (size_t i = 0; i < values.size(); ++i)
        WriteInt32(bytes, i, values[i]);
    return bytes;
}

std::optional<ColourInput> DecodeColourInput(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kColourInputBytes)
        return std::nullopt;
    ColourInput values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = ReadInt32(bytes, i);
    return values;
}

std::vector<uint8_t> EncodeColourInput(int32_t red, int32_t green, int32_t blue)
{
    std::vector<uint8_t> bytes(kColourInputBytes);
    WriteInt32(bytes, 0, red);
    WriteInt32(bytes, 1, green);
    WriteInt32(bytes, 2, blue);
    return bytes;
}

std::array<uint8_t, kStyleColourBytes> EncodeStyleColour(int32_t red, int32_t green, int32_t blue)
{
    // Zero-initialised, so bytes 12 to 39 go out as zero.
    std::array<uint8_t, kStyleColourBytes> bytes{};
    WriteInt32(bytes, 0, red);
    // The capture program takes a green of 0 as "no colour"; 1 looks the same on the keys.
    WriteInt32(bytes, 1, green == 0 ? 1 : green);
    WriteInt32(bytes, 2, blue);
    return bytes;
}

std::optional<Triple> DecodeStyleColour(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kStyleColourUsedBytes)
        return std::nullopt;
    return Triple{ReadInt32(bytes, 0), ReadInt32(bytes, 1), ReadInt32(bytes, 2)};
}

std::array<uint8_t, kWorkToolBytes>
EncodeWorkToolBlock(const std::array<int32_t, kWorkToolSettingCount>& settings,
                    std::span<const Triple> triples)
{
    std::array<uint8_t, kWorkToolBytes> bytes{};
    size_t at = 0;
    for (int32_t value : settings)
        WriteInt32(bytes, at++, value);
    // kWorkToolMaxTriples is (256 - 4 - 1) / 3 = 83, so the triples fill words 5 to 253 and words
    // 254 and 255 stay zero. Triples beyond 83 are dropped, and the count written is the clipped
    // one, so a reader never looks past the block.
    const size_t count = std::min(triples.size(), kWorkToolMaxTriples);
    // The count sits at word 4, directly after the four settings.
    WriteInt32(bytes, at++, static_cast<int32_t>(count));
    for (size_t t = 0; t < count; ++t)
        for (int32_t value : triples[t])
            WriteInt32(bytes, at++, value);
    return bytes;
}

std::vector<uint8_t> EncodeBandLevels(const Bands& levels, const Bands& spread)
{
    std::vector<uint8_t> bytes(kBandLevelsBytes);
    for (size_t b = 0; b < kBandCount; ++b) {
        // Levels fill words 0 to 24 and spread values fill words 25 to 49, the same layout
        // DecodeBandLevels reads back.
        WriteInt32(bytes, b, levels[b]);
        WriteInt32(bytes, kBandCount + b, spread[b]);
    }
    return bytes;
}

std::optional<std::pair<Bands, Bands>> DecodeBandLevels(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kBandLevelsBytes)
        return std::nullopt;
    std::pair<Bands, Bands> bands;
    for (size_t b = 0; b < kBandCount; ++b) {
        bands.first[b] = ReadInt32(bytes, b);
        bands.second[b] = ReadInt32(bytes, kBandCount + b);
    }
    return bands;
}

}  // namespace dw::audio

#pragma once

// The byte blocks that carry audio-reactive lighting between the audio capture program and the
// main program: sound packets (kind 1), colour inputs (kind 2), the audio style's colour sent to
// the capture program (kind 10) and the style data for the external tool (kind 5). Every number
// is a 32-bit integer in little-endian order. Pure functions over byte spans.
//
// A block shorter than its kind needs is refused (nothing is read past its end); a longer one is
// read for what the kind uses and the rest is ignored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace dw::audio {

// Kinds of block (the copy-data numbers).
inline constexpr uintptr_t kSoundPacketKind = 1;
inline constexpr uintptr_t kColourInputKind = 2;
inline constexpr uintptr_t kWorkToolKind = 5;
inline constexpr uintptr_t kStyleColourKind = 10;
// The main program's band levels and spread values, sent to a tool that asked for them.
inline constexpr uintptr_t kBandLevelsKind = 11;

inline constexpr size_t kSoundValueCount = 500;
inline constexpr size_t kSoundPacketBytes = kSoundValueCount * 4;
inline constexpr size_t kColourInputCount = 6;
inline constexpr size_t kColourInputBytes = kColourInputCount * 4;
inline constexpr size_t kStyleColourBytes = 40;
inline constexpr size_t kWorkToolBytes = 1024;
inline constexpr size_t kBandCount = 25;
inline constexpr size_t kBandLevelsBytes = 2 * kBandCount * 4;
inline constexpr size_t kWorkToolSettingCount = 4;
// Four settings, the count, then as many triples as fit in the block.
inline constexpr size_t kWorkToolMaxTriples = (kWorkToolBytes / 4 - kWorkToolSettingCount - 1) / 3;

using SoundValues = std::array<int32_t, kSoundValueCount>;
using ColourInput = std::array<int32_t, kColourInputCount>;
using Triple = std::array<int32_t, 3>;
using Bands = std::array<int32_t, kBandCount>;

int32_t ReadInt32(std::span<const uint8_t> bytes, size_t index);
void WriteInt32(std::span<uint8_t> bytes, size_t index, int32_t value);

// The 500 sound values of a kind-1 block; nothing when it holds fewer than 2000 bytes.
std::optional<SoundValues> DecodeSoundPacket(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeSoundPacket(const SoundValues& values);

// The six values of a kind-2 block (red, green, blue first); nothing below 24 bytes.
std::optional<ColourInput> DecodeColourInput(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeColourInput(int32_t red, int32_t green, int32_t blue);

// The kind-10 block: red, green, blue, the rest zero. A green of 0 is sent as 1.
std::array<uint8_t, kStyleColourBytes> EncodeStyleColour(int32_t red, int32_t green, int32_t blue);
// Red, green and blue of a kind-10 block; nothing below 12 bytes.
std::optional<Triple> DecodeStyleColour(std::span<const uint8_t> bytes);

// The kind-5 block: four settings, the count of triples, the triples (at most
// kWorkToolMaxTriples are sent), the rest zero.
std::array<uint8_t, kWorkToolBytes>
EncodeWorkToolBlock(const std::array<int32_t, kWorkToolSettingCount>& settings,
                    std::span<const Triple> triples);

// The kind-11 block: the 25 band levels, then the 25 spread values.
std::vector<uint8_t> EncodeBandLevels(const Bands& levels, const Bands& spread);
// Levels and spread of a kind-11 block; nothing below 200 bytes.
std::optional<std::pair<Bands, Bands>> DecodeBandLevels(std::span<const uint8_t> bytes);

}  // namespace dw::audio

#pragma once

// How property values sit in the caller's buffers, as pure functions over byte spans: values
// written in the first 4 bytes (32-bit integer or float, host byte order), answers as text.
// Every read of a buffer stops at the buffer's end: an answer is the text up to its zero byte or
// up to the end of the buffer, whichever comes first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dw::audio {

// The size of each of the headset object's property buffers.
inline constexpr size_t kPropertyBufferBytes = 1024;

// Channel parameters.
inline constexpr int32_t kAllChannels = -1;

// False when the buffer is shorter than 4 bytes (nothing is written then).
bool PutInt32(std::span<uint8_t> buffer, int32_t value);
bool PutFloat(std::span<uint8_t> buffer, float value);
std::optional<int32_t> GetInt32(std::span<const uint8_t> buffer);
std::optional<float> GetFloat(std::span<const uint8_t> buffer);

// Writes `text` and a zero byte; text that does not fit is cut so that the zero byte fits.
// False when the buffer is empty or the text was cut.
bool PutAnswer(std::span<uint8_t> buffer, std::string_view text);
// The answer in `buffer`: the bytes before the first zero byte, or the whole buffer.
std::string_view AnswerOf(std::span<const uint8_t> buffer);

// A whole decimal integer ("-3", " 12"); nothing for empty text, trailing garbage or overflow.
std::optional<int32_t> ParseDecimalInteger(std::string_view text);
// A decimal fraction ("0.5", "-12.25", "3"); nothing for text that is not one.
std::optional<double> ParseDecimalFraction(std::string_view text);
// A number written with two decimals ("-12.25"), as answers carry dB values and levels.
std::string FormatTwoDecimals(double value);

// Fields 0, 4 and 6 of a "GetSupportFeature" answer (comma separated integers). Nothing when it
// has fewer than 7 fields; a field that is no integer reads as 0.
std::optional<std::array<int32_t, 3>> ParseSupportFeature(std::string_view answer);

}  // namespace dw::audio

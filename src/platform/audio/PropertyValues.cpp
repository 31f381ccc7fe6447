/*
 * Packs and unpacks property values in byte buffers and converts answer text. Integers and floats
 * are copied byte for byte, and answers are zero-terminated text bounded by the buffer. The
 * parsers accept surrounding whitespace and a leading plus, but nothing after the number.
 */
#include "platform/audio/PropertyValues.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dw::audio {

namespace {

std::string_view Trim(std::string_view text)
{
    // Only space, tab, carriage return and newline are trimmed.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool PutInt32(std::span<uint8_t> buffer, int32_t value)
{
    if (buffer.size() < sizeof value)
        return false;
    // memcpy works whatever the alignment of the byte buffer.
    std::memcpy(buffer.data(), &value, sizeof value);
    return true;
}

bool PutFloat(std::span<uint8_t> buffer, float value)
{
    if (buffer.size() < sizeof value)
        return false;
    std::memcpy(buffer.data(), &value, sizeof value);
    return true;
}

std::optional<int32_t> GetInt32(std::span<const uint8_t> buffer)
{
    int32_t value = 0;
    if (buffer.size() < sizeof value)
        return std::nullopt;
    std::memcpy(&value, buffer.data(), sizeof value);
    return value;
}

std::optional<float> GetFloat(std::span<const uint8_t> buffer)
{
    float value = 0;
    if (buffer.size() < sizeof value)
        return std::nullopt;
    std::memcpy(&value, buffer.data(), sizeof value);
    return value;
}

bool PutAnswer(std::span<uint8_t> buffer, std::string_view text)
{
    if (buffer.empty())
        return false;
    // One byte is kept for the terminator: a 4-byte buffer given "12345" holds "123" and 0, and
    // the call returns false.
    const size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.begin());
    buffer[count] = 0;
    return count == text.size();
}

std::string_view AnswerOf(std::span<const uint8_t> buffer)
{
    // Without a zero byte the whole span is the answer, so reading never passes the buffer's end.
    const auto end = std::find(buffer.begin(), buffer.end(), uint8_t{0});
    return {reinterpret_cast<const char*>(buffer.data()),
            static_cast<size_t>(end - buffer.begin())};
}

std::optional<int32_t> ParseDecimalInteger(std::string_view text)
{
    text = Trim(text);
    // from_chars refuses a leading '+', so it is removed here: " +5 " gives 5, while "5x" and ""
    // give nothing.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseDecimalFraction(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string FormatTwoDecimals(double value)
{
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.2f", value);
    if (length <= 0)
        return "0.00";
    // A result longer than the buffer is cut to 63 characters.
    std::string out(text, std::min(static_cast<size_t>(length), sizeof text - 1));
    // Small negatives such as -0.001 print as "-0.00", which is shown as "0.00".
    return out == "-0.00" ? "0.00" : out;
}

std::optional<std::array<int32_t, 3>> ParseSupportFeature(std::string_view answer)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = answer.find(',', start);
        // Every comma starts a field, so "1,,2" has an empty middle field and a trailing comma
        // adds an empty last one.
        fields.push_back(answer.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    constexpr size_t kMinFields = 7;
    if (fields.size() < kMinFields)
        return std::nullopt;
    std::array<int32_t, 3> values{};
    // Only fields 0, 4 and 6 are kept: "1,0,0,0,5,0,7" gives {1, 5, 7}.
    constexpr std::array<size_t, 3> kTaken = {0, 4, 6};
    // A field that is no number reads as 0, as a plain decimal conversion gives.
    for (size_t i = 0; i < kTaken.size(); ++i)
        values[i] = ParseDecimalInteger(fields[kTaken[i]]).value_or(0);
    return values;
}

}  // namespace dw::audio

/*
 * Decides whether a sound-server node is the headset's playback sink. The node must be an
 * "Audio/Sink"; it then matches by USB vendor and product ids compared as hexadecimal numbers, or
 * else by an ALSA card number under any of several keys. The parsers reject empty or partly
 * numeric text, so a missing property never matches.
 */
#include "platform/audio/HeadsetSink.h"

#include <charconv>

namespace dw::audio {

namespace {

constexpr std::string_view kSinkClass = "Audio/Sink";
// The keys under which the server may give a node's ALSA card number.
constexpr std::string_view kCardKeys[] = {"api.alsa.card", "alsa.card", "api.alsa.pcm.card"};

std::optional<unsigned> ParseHex(std::string_view text)
{
    // "0x" is stripped only when digits follow, because from_chars takes no prefix; "0x1a2b" reads
    // as 6699, while "0x" alone stays and fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    unsigned value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Trailing characters or a value beyond unsigned range fail; empty text is rejected as well.
    if (error != std::errc{} || at != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<int> ParseDecimal(std::string_view text)
{
    int value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || at != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::string_view Find(const NodeProperties& node, std::string_view key)
{
    const auto at = node.find(key);
    // A missing key reads as empty text, which both parsers reject.
    return at == node.end() ? std::string_view{} : std::string_view(at->second);
}

}  // namespace

bool IsSinkOfUsbDevice(const NodeProperties& node, std::string_view usbId, std::optional<int> card)
{
    if (Find(node, "media.class") != kSinkClass)
        return false;
    const size_t colon = usbId.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::optional<unsigned> vendor = ParseHex(usbId.substr(0, colon));
    const std::optional<unsigned> product = ParseHex(usbId.substr(colon + 1));
    const std::optional<unsigned> nodeVendor = ParseHex(Find(node, "device.vendor.id"));
    const std::optional<unsigned> nodeProduct = ParseHex(Find(node, "device.product.id"));
    // The ids compare as numbers, so a node's "0x1A2B" equals "1a2b" in usbId; an unparsable usbId
    // skips straight to the card test.
    if (vendor && product && nodeVendor == vendor && nodeProduct == product)
        return true;
    if (!card)
        return false;
    // Optionals are compared, so a key that is missing or not a number never equals the known
    // card.
    for (std::string_view key : kCardKeys)
        if (ParseDecimal(Find(node, key)) == card)
            return true;
    return false;
}

}  // namespace dw::audio

/*
 * Converts between a macro event's stored JSON object and MacroEvent, and parses the numbers of
 * the delay and distance fields. StoredDelayOf accepts a string or any JSON number and clamps it
 * to the int64 range. ShownDelay then clamps that to 0..kMaxDelay, and DelayOf chains the two for
 * an event object. Writing always puts the delay back as decimal text.
 */
#include "macros/MacroEvent.h"

#include <limits>

#include "profiles/JsonAccess.h"

namespace dw {

namespace {

// The leading decimal number of `text`, as the delay fields and the distance fields read it:
// an optional sign, then digits; anything after them is ignored. Saturates at the 64-bit range.
int64_t LeadingNumber(const std::string& text)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const uint64_t digit = static_cast<uint64_t>(text[at] - '0');
        // The test is true exactly when value * 10 + digit would pass kLimit, and the value then
        // stays at kLimit. So "-99999999999999999999" gives -kLimit, one above the int64 minimum.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

}  // namespace

int64_t StoredDelayOf(const Json::Value& delay)
{
    if (delay.isString())
        return LeadingNumber(delay.asString());
    if (delay.isInt64())
        return delay.asInt64();
    // isInt64 already failed, so an unsigned value here lies above the int64 maximum and
    // saturates.
    if (delay.isUInt64())
        return std::numeric_limits<int64_t>::max();
    if (delay.isNumeric()) {
        // A fractional number is cut towards zero, as decimal parsing of its text would.
        constexpr double kEdge = 9.2e18;
        const double value = delay.asDouble();
        if (value >= kEdge)
            return std::numeric_limits<int64_t>::max();
        if (value <= -kEdge)
            return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(value);
    }
    return 0;
}

uint32_t ShownDelay(int64_t stored)
{
    // Example: 70000 and -5 both show 65535, and 65534 stays 65534.
    if (stored < 0 || stored >= static_cast<int64_t>(macroevent::kMaxDelay))
        return macroevent::kMaxDelay;
    return static_cast<uint32_t>(stored);
}

uint32_t DelayOf(const Json::Value& event)
{
    return ShownDelay(StoredDelayOf(json::Member(event, macroevent::kDelay)));
}

std::optional<MacroEvent> MacroEventFromJson(const Json::Value& value)
{
    if (!value.isObject())
        return std::nullopt;
    MacroEvent event;
    event.down = json::ReadString(json::Member(value, macroevent::kAction)).value_or("") ==
                 macroevent::kDown;
    event.button = json::ReadUint8(json::Member(value, macroevent::kButton)).value_or(0);
    event.type = json::ReadInt(json::Member(value, macroevent::kType)).value_or(0);
    event.delay = DelayOf(value);
    return event;
}

Json::Value MacroEventToJson(const MacroEvent& event)
{
    Json::Value value(Json::objectValue);
    value[macroevent::kAction] = event.down ? macroevent::kDown : macroevent::kUp;
    value[macroevent::kButton] = event.button;
    value[macroevent::kType] = event.type;
    value[macroevent::kDelay] = std::to_string(event.delay);
    return value;
}

uint8_t MovementDistance(const std::string& text)
{
    // Only text starting with a digit is read, so unlike delays a sign gives 0 and the modulo
    // never sees a negative number. Example: "300" gives 300 % 256 = 44.
    const int64_t typed = text.empty() || text[0] < '0' || text[0] > '9' ? 0 : LeadingNumber(text);
    return static_cast<uint8_t>(typed % macroevent::kDistanceModulus);
}

}  // namespace dw

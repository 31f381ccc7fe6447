/*
 * Converts between the mouse's recoil pattern documents and the values the page edits. ShotOf
 * reads a shot back from the X and Y events of its six-event group, PutShot rewrites the whole
 * group from the fixed parts defined here plus the shot's values, and RecoilEventsOf reads every
 * event as the mouse plays it. IntOf accepts numbers stored as JSON ints or as decimal text
 * through ShotNumberOfText. The clamp functions bound gun, shot and values to the ranges the
 * header declares; PutShot itself writes the values as given.
 */
#include "profiles/RecoilPatternFiles.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "profiles/JsonDocument.h"

namespace dw {
namespace {

// The fixed parts of the six events of a shot: button, delay and type (the X and Y distances
// and the shot delay come from the shot).
struct FixedEvent {
    int button;
    int delay;
    int type;
};
// Press is the "down" event at 6s with delay 10 and release the "up" event at 6s + 1 with delay 0,
// both button 1 and type 1.
constexpr FixedEvent kPress{1, 10, 1};
constexpr FixedEvent kRelease{1, 0, 1};
// The X move has a fixed delay of 5; the Y move carries the shot's own delay.
constexpr int kMoveXDelay = 5;
constexpr int kXType = 4;
constexpr int kYType = 5;

int IntOf(const Json::Value& event, const char* key)
{
    // On a const value a missing key reads as null without being inserted, and null, doubles and
    // booleans all give 0.
    const Json::Value& value = event[key];
    if (value.isInt())
        return value.asInt();
    return value.isString() ? ShotNumberOfText(value.asString()) : 0;
}

bool IsDown(const Json::Value& event)
{
    // Anything but the exact string "down" counts as up.
    const Json::Value& action = event[recoil::kActionKey];
    return action.isString() && action.asString() == recoil::kDown;
}

Json::Value Event(bool down, int button, int delay, int type)
{
    Json::Value event(Json::objectValue);
    event[recoil::kActionKey] = down ? recoil::kDown : recoil::kUp;
    event[recoil::kButtonKey] = button;
    event[recoil::kDelayKey] = delay;
    event[recoil::kTypeKey] = type;
    return event;
}

}  // namespace

std::wstring RecoilFileName(int gun)
{
    // E.g. gun 2 gives "ShootData_2.Shoot"; the gun is not clamped here.
    return L"ShootData_" + std::to_wstring(gun) + L".Shoot";
}

int ClampGun(int gun)
{
    return std::clamp(gun, 0, recoil::kGunCount - 1);
}

int ClampShot(int shot)
{
    return std::clamp(shot, 0, recoil::kShotCount - 1);
}

RecoilShot ClampedShot(const RecoilShot& shot)
{
    RecoilShot clamped = shot;
    clamped.x = std::clamp(shot.x, 0, recoil::kMaxDistance);
    clamped.y = std::clamp(shot.y, 0, recoil::kMaxDistance);
    clamped.delay = std::clamp(shot.delay, 0, recoil::kMaxDelay);
    return clamped;
}

int ShotNumberOfText(std::string_view text)
{
    // E.g. " -12ab" gives -12, while "abc" and a lone "+" give 0.
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    int64_t value = 0;
    // Accumulation is capped at INT_MAX + 1 so it never overflows int64; that one extra lets
    // "-2147483648" reach INT_MIN after negation, while the same positive value is cut to INT_MAX.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int>::max()} + 1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), kLimit);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

std::optional<std::vector<RecoilEvent>> RecoilEventsOf(const Json::Value& document)
{
    // Only a missing "Events" array gives nothing; an empty array gives an empty list.
    if (!document.isObject() || !document[recoil::kEventsKey].isArray()) {
        return std::nullopt;
    }
    std::vector<RecoilEvent> events;
    for (const Json::Value& event : document[recoil::kEventsKey]) {
        if (!event.isObject()) {
            // A default event keeps each later event at the same index as in the array.
            events.push_back({});
            continue;
        }
        events.push_back({IsDown(event), IntOf(event, recoil::kButtonKey),
                          IntOf(event, recoil::kDelayKey), IntOf(event, recoil::kTypeKey)});
    }
    return events;
}

std::optional<std::vector<RecoilEvent>> ReadRecoilEvents(const std::wstring& path)
{
    return RecoilEventsOf(ReadJsonDocument(path));
}

RecoilShot ShotOf(const Json::Value& document, int shot)
{
    RecoilShot values;
    if (!document.isObject() || shot < 0) {
        return values;
    }
    const Json::Value& events = document[recoil::kEventsKey];
    // E.g. shot 3 gives xAt 20, and at least 22 events are needed so that events 20 and 21 both
    // exist; the press, release and trailing events are not read.
    const auto xAt = static_cast<Json::ArrayIndex>(recoil::kEventsPerShot * shot + 2);
    if (!events.isArray() || events.size() < xAt + 2) {
        return values;
    }
    const Json::Value& x = events[xAt];
    const Json::Value& y = events[xAt + 1];
    if (!x.isObject() || !y.isObject()) {
        return values;
    }
    values.x = IntOf(x, recoil::kButtonKey);
    values.left = IsDown(x);
    values.y = IntOf(y, recoil::kButtonKey);
    values.up = IsDown(y);
    // The X direction comes from the X event's action, the Y direction and the delay from the Y
    // event.
    values.delay = IntOf(y, recoil::kDelayKey);
    return values;
}

void PutShot(Json::Value& document, int shot, const RecoilShot& values)
{
    // A negative shot is ignored; a shot beyond the array lengthens it.
    if (shot < 0) {
        return;
    }
    if (!document.isObject()) {
        document = Json::Value(Json::objectValue);
    }
    Json::Value& events = document[recoil::kEventsKey];
    if (!events.isArray()) {
        events = Json::Value(Json::arrayValue);
    }
    const auto first = static_cast<Json::ArrayIndex>(recoil::kEventsPerShot * shot);
    // The padding also fills the groups of any earlier shots with empty objects, which ShotOf
    // reads as all zero.
    while (events.size() < first + recoil::kEventsPerShot) {
        events.append(Json::Value(Json::objectValue));
    }
    events[first] = Event(true, kPress.button, kPress.delay, kPress.type);
    events[first + 1] = Event(false, kRelease.button, kRelease.delay, kRelease.type);
    events[first + 2] = Event(values.left, values.x, kMoveXDelay, kXType);
    events[first + 3] = Event(values.up, values.y, values.delay, kYType);
    // The last two events repeat the directions with distance and delay 0.
    events[first + 4] = Event(values.left, 0, 0, kXType);
    events[first + 5] = Event(values.up, 0, 0, kYType);
}

}  // namespace dw

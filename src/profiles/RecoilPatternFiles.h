#pragma once

// The mouse's recoil patterns: one document per gun ("ShootData_" + gun + ".Shoot") in the
// mouse's data folder, whose "Events" array holds the pattern as macro events ("Action",
// "Button", "Delay", "Type"), six per shot:
//
//   6s      "down"  1           10          1
//   6s + 1  "up"    1           0           1
//   6s + 2  X dir   X distance  5           4     X dir: "down" = left, "up" = right
//   6s + 3  Y dir   Y distance  shot delay  5     Y dir: "down" = up, "up" = down
//   6s + 4  X dir   0           0           4
//   6s + 5  Y dir   0           0           5

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

namespace recoil {
inline constexpr int kGunCount = 4;
inline constexpr int kShotCount = 30;
inline constexpr int kEventsPerShot = 6;
inline constexpr const char* kEventsKey = "Events";
inline constexpr const char* kActionKey = "Action";
inline constexpr const char* kButtonKey = "Button";
inline constexpr const char* kDelayKey = "Delay";
inline constexpr const char* kTypeKey = "Type";
inline constexpr const char* kDown = "down";
inline constexpr const char* kUp = "up";
// What the mouse plays: a distance is one byte, a delay 16 bits.
inline constexpr int kMaxDistance = 0xFF;
inline constexpr int kMaxDelay = 0xFFFF;
}  // namespace recoil

// One event of a pattern as the mouse plays it.
struct RecoilEvent {
    bool down = false;  // "Action" is "down"
    int button = 0;
    int delay = 0;  // milliseconds
    int type = 0;
    friend bool operator==(const RecoilEvent&, const RecoilEvent&) = default;
};

// One shot as the page edits it.
struct RecoilShot {
    int x = 0;
    int y = 0;
    bool left = false;  // X direction
    bool up = false;    // Y direction
    int delay = 0;
    friend bool operator==(const RecoilShot&, const RecoilShot&) = default;
};

// "ShootData_<gun>.Shoot".
std::wstring RecoilFileName(int gun);

// A gun number limited to 0 ... 3 and a shot number to 0 ... 29.
int ClampGun(int gun);
int ClampShot(int shot);

// The shot with its distances limited to 0 ... 255 and its delay to 0 ... 65535, the values the
// mouse can play, so that what is stored is what the mouse gets.
RecoilShot ClampedShot(const RecoilShot& shot);

// The number a shot field holds: its leading decimal digits (after spaces and an optional
// sign), 0 when it holds no number; values beyond the int range are cut to it.
int ShotNumberOfText(std::string_view text);

// The events of a pattern document; nothing when the document has no "Events" array. An event
// that is not an object, or a member of the wrong kind, reads as zero ("up" for the action).
// A number written as decimal text ("Delay": "10", as the macro editor writes delays) is read as
// that number.
std::optional<std::vector<RecoilEvent>> RecoilEventsOf(const Json::Value& document);

// The events of the pattern file at `path`; nothing when it cannot be read or holds no
// "Events" array.
std::optional<std::vector<RecoilEvent>> ReadRecoilEvents(const std::wstring& path);

// Shot `shot` of a pattern document (events 6 shot + 2 and 6 shot + 3); all zero when the
// document has fewer events than that.
RecoilShot ShotOf(const Json::Value& document, int shot);

// Writes the six events of shot `shot` into the document's "Events" (made an array and
// lengthened with empty events when needed); the other events stay as they are.
void PutShot(Json::Value& document, int shot, const RecoilShot& values);

}  // namespace dw

/*
 * Parses and runs `mouse recoil`, which edits the mouse's recoil patterns: guns 0-3, each holding
 * shots 0-29, each shot a pair of distances with direction flags and a delay. ParseRecoilWords
 * matches the subcommand against kRecoilActions, checks the operand count and ranges, and fills
 * RecoilArguments. RunRecoil opens the pattern set in the mouse's data folder, copies in the
 * missing factory defaults, and then shows, sets, resets, imports or exports one gun. A failed
 * file result is mapped to one sentence.
 */
#include "CtlRecoil.h"

#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>

#include "CtlArguments.h"
#include "CtlCommands.h"
#include "CtlKeyboardDevice.h"
#include "device/mouse/CKestovarMouseDevice.h"
#include "platform/Utf8.h"
#include "profiles/CRecoilPatternSet.h"
#include "profiles/ProfileFolders.h"

namespace dw::ctl {

namespace {

// One row per subcommand: operands counts the words after GUN, takesJson allows --json, and usage
// is the error printed when the word count is wrong.
struct RecoilActionName {
    const char* name;
    RecoilAction action;
    size_t operands;  // after GUN
    bool takesJson;
    const char* usage;
};

constexpr RecoilActionName kRecoilActions[] = {
    {"show", RecoilAction::Show, 0, true, "mouse recoil show needs a gun (0-3)."},
    {"set", RecoilAction::Set, 4, false,
     "mouse recoil set needs a gun (0-3), a shot (0-29), X, Y and a delay."},
    {"reset", RecoilAction::Reset, 0, false, "mouse recoil reset needs a gun (0-3)."},
    {"import", RecoilAction::Import, 1, false, "mouse recoil import needs a gun (0-3) and a file."},
    {"export", RecoilAction::Export, 1, false, "mouse recoil export needs a gun (0-3) and a file."},
};

// Accepts only text that is wholly a decimal number within [low, high]: "", "5 ", "+5" and
// out-of-range numbers fail. value is still assigned when the text parses but falls outside the
// range.
bool ParseNumber(const std::string& text, int low, int high, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

// A shot as the command line shows and takes it: the distances signed by their direction.
int SignedX(const RecoilShot& shot)
{
    // For example, a shot stored as x=12 with left set shows as x=-12.
    return shot.left ? -shot.x : shot.x;
}
int SignedY(const RecoilShot& shot)
{
    return shot.up ? -shot.y : shot.y;
}

void PrintShotLine(int shot, const RecoilShot& values, std::ostream& out)
{
    out << "shot=" << shot << " x=" << SignedX(values) << " y=" << SignedY(values)
        << " delay=" << values.delay << '\n';
}

void Show(const CRecoilPatternSet& set, int gun, bool json, std::ostream& out)
{
    Json::Value list(Json::arrayValue);
    // Text mode prints each shot as it is loaded; JSON mode collects the rows and writes the array
    // once, after the loop.
    for (int shot = 0; shot < recoil::kShotCount; ++shot) {
        const RecoilShot values = set.LoadShot(gun, shot);
        if (!json) {
            PrintShotLine(shot, values, out);
            continue;
        }
        Json::Value row;
        row["shot"] = shot;
        row["x"] = SignedX(values);
        row["y"] = SignedY(values);
        row["delay"] = values.delay;
        list.append(row);
    }
    if (json) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "  ";
        out << Json::writeString(writer, list) << '\n';
    }
}

// One sentence for a failed file operation.
std::string FailureText(RecoilFileResult result, const std::string& file)
{
    // Ok and NoShot leave the switch and reach the final return, which is the message for a shot
    // outside 0-29.
    switch (result) {
        case RecoilFileResult::Ok:
        case RecoilFileResult::NoShot:
            break;
        case RecoilFileResult::SourceUnreadable:
            // An empty file name means the source was the gun's factory pattern, which is how
            // RunRecoil calls this for every action except import.
            return file.empty() ? "The gun has no factory pattern; it keeps its pattern."
                                : "The file " + file + " cannot be read.";
        case RecoilFileResult::NotAPattern:
            return "The file " + file +
                   " is not a recoil pattern (a JSON object with \"Events\"); the gun keeps its "
                   "pattern.";
        case RecoilFileResult::TooLarge:
            return "The file " + file + " is larger than a recoil pattern can be (1 MiB).";
        case RecoilFileResult::TargetUnreadable:
            return "The gun's pattern file cannot be read; it is left as it is.";
        case RecoilFileResult::WriteFailed:
            return "The pattern could not be written.";
    }
    return "The shot is outside 0-29.";
}

}  // namespace

std::optional<std::string> ParseRecoilWords(const std::vector<std::string>& words,
                                            RecoilArguments& recoil)
{
    if (words.empty())
        return std::string("mouse recoil needs a subcommand: show, set, reset, import or export.");
    const auto* found = std::find_if(std::begin(kRecoilActions), std::end(kRecoilActions),
                                     [&](const RecoilActionName& a) { return words[0] == a.name; });
    if (found == std::end(kRecoilActions))
        return "Unknown recoil subcommand " + words[0] + "; try dunwake-ctl --help.";
    recoil.action = found->action;

    std::vector<std::string> rest;
    for (size_t i = 1; i < words.size(); ++i) {
        // --json is taken only by subcommands whose row allows it; any other word starting with --
        // is an error, and all other words become operands, in order.
        if (words[i] == "--json" && found->takesJson)
            recoil.json = true;
        else if (words[i].rfind("--", 0) == 0)
            return "Unknown option " + words[i] + " for mouse recoil " + words[0] + ".";
        else
            rest.push_back(words[i]);
    }
    // The gun plus the row's operands: set needs 5 words, import and export need 2, show and reset
    // need 1.
    if (rest.size() != found->operands + 1)
        return std::string(found->usage);
    if (!ParseNumber(rest[0], 0, recoil::kGunCount - 1, recoil.gun))
        return std::string("The gun must be a number from 0 to 3.");
    // The size of rest was checked above, so the rest[1] to rest[4] each case reads exist.
    switch (recoil.action) {
        case RecoilAction::Set:
            if (!ParseNumber(rest[1], 0, recoil::kShotCount - 1, recoil.shot))
                return std::string("The shot must be a number from 0 to 29.");
            // Distances are signed by direction; RunRecoil later splits -7 into 7 with the left or
            // up flag.
            if (!ParseNumber(rest[2], -recoil::kMaxDistance, recoil::kMaxDistance, recoil.x) ||
                !ParseNumber(rest[3], -recoil::kMaxDistance, recoil::kMaxDistance, recoil.y))
                return std::string("X and Y must be numbers from -255 to 255.");
            if (!ParseNumber(rest[4], 0, recoil::kMaxDelay, recoil.delay))
                return std::string("The delay must be a number of milliseconds from 0 to 65535.");
            break;
        case RecoilAction::Import:
        case RecoilAction::Export:
            recoil.file = rest[1];
            break;
        default:
            break;
    }
    return std::nullopt;
}

int RunRecoil(const CtlArguments& arguments, std::ostream& out, std::ostream& err)
{
    const RecoilArguments& recoil = arguments.mouse.recoil;
    const CProfileFolders folders = CProfileFolders::FromEnvironment(ResourceFolderFor(arguments));
    // An empty path means the mouse family has no data folder, and then no pattern file is
    // touched.
    const std::wstring data = folders.DeviceFolder(CKestovarMouseDevice::kFamilyName);
    if (data.empty()) {
        err << "The mouse's data folder cannot be found.\n";
        return kExitDeviceError;
    }
    CRecoilPatternSet set(data, folders.FactoryDataFolder());
    // Runs before every action, so show and set work on a full set even when gun files are
    // missing.
    set.CopyInMissingDefaults();

    RecoilFileResult result = RecoilFileResult::Ok;
    switch (recoil.action) {
        case RecoilAction::Show:
            Show(set, recoil.gun, recoil.json, out);
            return kExitSuccess;
        case RecoilAction::Set: {
            // Splits each signed distance into its size and a direction flag: x=-12 is stored as
            // 12 with the left flag set.
            const RecoilShot shot{std::abs(recoil.x), std::abs(recoil.y), recoil.x < 0,
                                  recoil.y < 0, recoil.delay};
            result = set.SaveShot(recoil.gun, recoil.shot, shot);
            if (result == RecoilFileResult::Ok)
                PrintShotLine(recoil.shot, set.LoadShot(recoil.gun, recoil.shot), out);
            break;
        }
        case RecoilAction::Reset:
            result = set.ResetGun(recoil.gun);
            if (result == RecoilFileResult::Ok)
                out << "gun=" << recoil.gun << " reset\n";
            break;
        case RecoilAction::Import:
            result = set.ImportGun(recoil.gun, platform::Utf8ToWide(recoil.file));
            if (result == RecoilFileResult::Ok)
                out << "gun=" << recoil.gun << " imported=" << recoil.file << '\n';
            break;
        case RecoilAction::Export:
            result = set.ExportGun(recoil.gun, platform::Utf8ToWide(recoil.file));
            if (result == RecoilFileResult::Ok)
                out << "gun=" << recoil.gun << " exported=" << recoil.file << '\n';
            else if (result == RecoilFileResult::SourceUnreadable)
                result = RecoilFileResult::TargetUnreadable;
            break;
    }
    if (result == RecoilFileResult::Ok)
        return kExitSuccess;
    // Only import names the user's file; the other actions pass an empty name, so SourceUnreadable
    // reads as a gun without a factory pattern.
    const bool fromUser = recoil.action == RecoilAction::Import;
    err << FailureText(result, fromUser ? recoil.file : std::string()) << '\n';
    return kExitDeviceError;
}

}  // namespace dw::ctl

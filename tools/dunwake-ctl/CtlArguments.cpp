/*
 * Turns dunwake-ctl's command-line words into a CtlArguments record, or into an error message for
 * the caller to print. ParseCtlArguments first takes the global options out of the words and keeps
 * the rest, in order, as positional words. The first positional word picks the command, and the
 * words after it go to that command's parser, which fills its part of the record and returns a
 * message on the first word it rejects. Keyboard and profile words are parsed here and can also
 * set the record's shared trace and json flags. CtlUsage holds the help text that the messages
 * point to.
 */
#include "CtlArguments.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "transport/DeviceTables.h"

namespace dw::ctl {

namespace {

// Every rejection in ParseCtlArguments leaves through here, so a result from it never carries both
// a record and an error.
CtlParseResult Fail(std::string error)
{
    return CtlParseResult{std::nullopt, std::move(error)};
}

// Accepts only a whole decimal number in 0 .. kSlotCount - 1. from_chars takes no leading spaces
// or plus sign, and the end check rejects trailing text such as "3x". A number too large for int
// fails on ec. The sign test comes before the cast, so "-1" cannot turn into a huge unsigned slot.
bool ParseSlot(const std::string& text, int& slot)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, slot);
    return ec == std::errc() && ptr == end && slot >= 0 && static_cast<size_t>(slot) < kSlotCount;
}

// Same rules as ParseSlot, with an inclusive range chosen by the caller: ParseInt("4", 0, 4, n)
// succeeds, while "5" or "4.0" fail. Leading zeros are accepted, so "04" gives 4.
bool ParseInt(const std::string& text, int low, int high, int& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// One entry of the keyboard subcommand table: the exact word typed after "keyboard" and the action
// it selects.
struct KeyboardActionName {
    const char* name;
    KeyboardAction action;
};
// Searched from the top with a case-sensitive comparison. The typed words ("settings",
// "set-setting") differ from the action names, and the message for a missing subcommand repeats
// this list by hand.
constexpr KeyboardActionName kKeyboardActions[] = {
    {"info", KeyboardAction::Info},
    {"read-settings", KeyboardAction::ReadSettings},
    {"write-settings", KeyboardAction::WriteSettings},
    {"read-keymap", KeyboardAction::ReadKeymap},
    {"set-key", KeyboardAction::SetKey},
    {"keys", KeyboardAction::Keys},
    {"status", KeyboardAction::Status},
    {"link", KeyboardAction::Link},
    {"settings", KeyboardAction::SystemSettings},
    {"set-setting", KeyboardAction::SetSystemSetting},
};

// `words` are the words after "keyboard".
std::optional<std::string> ParseKeyboardWords(const std::vector<std::string>& words,
                                              CtlArguments& out)
{
    // With no subcommand at all, the message names every choice so the user need not open the
    // help.
    if (words.empty())
        return "keyboard needs a subcommand: info, read-settings, write-settings, read-keymap, "
               "set-key, keys, status, link, settings or set-setting.";
    KeyboardArguments& keyboard = out.keyboard;
    const auto found =
        std::find_if(std::begin(kKeyboardActions), std::end(kKeyboardActions),
                     [&](const KeyboardActionName& a) { return words[0] == a.name; });
    if (found == std::end(kKeyboardActions))
        return "Unknown keyboard subcommand " + words[0] + "; try dunwake-ctl --help.";
    // The action is set before the remaining words are read, because which options are allowed
    // depends on it.
    keyboard.action = found->action;

    // Words that do not start with "--" collect here in order; a single-dash word such as "-5"
    // counts as an operand, not an option.
    std::vector<std::string> rest;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--trace") {
            out.trace = true;
            continue;
        }
        // --json is a flag only for keys and settings, and it goes to the keyboard record rather
        // than the top-level json that profile and versions use. With any other subcommand it is
        // treated like the other "--" words below.
        if (word == "--json" && (keyboard.action == KeyboardAction::Keys ||
                                 keyboard.action == KeyboardAction::SystemSettings)) {
            keyboard.json = true;
            continue;
        }
        if (word.rfind("--", 0) != 0) {
            rest.push_back(word);
            continue;
        }
        // Only write-settings takes options with values; each of them reads the next word as its
        // value.
        if (keyboard.action != KeyboardAction::WriteSettings)
            return "Unknown option " + word + " for keyboard " + words[0] + ".";
        if (i + 1 >= words.size())
            return word + " needs a value.";
        // The value is consumed with ++i so the loop does not read it again. It is taken even when
        // it starts with "--", so "--effect --speed" fails on the effect's number rather than as a
        // missing value.
        const std::string& value = words[++i];
        // Only the options given are written into the change, and a repeated option keeps its last
        // value: "--speed 1 --speed 3" leaves speed 3.
        KeyboardSettingsChange& change = keyboard.settings;
        int number = 0;
        // The effect is a position in the effect list, checked here only against 0 .. 255.
        if (word == "--effect") {
            if (!ParseInt(value, 0, 255, number))
                return "--effect needs the effect's position in the effect list, from 0.";
            change.effect = number;
        } else if (word == "--brightness" || word == "--speed") {
            if (!ParseInt(value, 0, 4, number))
                return word + " needs a level from 0 to 4.";
            (word == "--brightness" ? change.brightness : change.speed) = number;
        } else if (word == "--direction" || word == "--multicolour") {
            if (!ParseInt(value, 0, 1, number))
                return word + " needs 0 or 1.";
            (word == "--direction" ? change.direction : change.multicolour) = number;
        } else if (word == "--colour") {
            // An optional leading '#' is dropped, then exactly six hex digits must remain and
            // parse completely. "#FF8000" gives 0xFF8000 (16744448), in upper or lower case alike,
            // while "#", "FF80", "0xFF80" or "-FF800" are rejected.
            const std::string digits = !value.empty() && value[0] == '#' ? value.substr(1) : value;
            uint32_t colour = 0;
            const auto [ptr, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), colour, 16);
            if (digits.size() != 6 || ec != std::errc() || ptr != digits.data() + digits.size())
                return "--colour needs six hexadecimal digits, as RRGGBB.";
            change.colour = colour;
        } else {
            return "Unknown option " + word + " for keyboard write-settings.";
        }
    }
    // Operands are kept as text for the command's runner to resolve. set-key and set-setting each
    // need exactly two: the key then the assignment, or the name then the value.
    if (keyboard.action == KeyboardAction::SetKey) {
        if (rest.size() != 2)
            return "keyboard set-key needs a logical key and an assignment.";
        keyboard.keyText = rest[0];
        keyboard.assignmentText = rest[1];
    } else if (keyboard.action == KeyboardAction::SetSystemSetting) {
        if (rest.size() != 2)
            return "keyboard set-setting needs a setting's name and a value.";
        keyboard.settingName = rest[0];
        keyboard.settingValue = rest[1];
    } else if (!rest.empty()) {
        return "keyboard " + words[0] + " takes no further arguments.";
    }
    // No message means success; the record filled so far is the result.
    return std::nullopt;
}

// Like the keyboard table, plus the exact number of operand words the subcommand requires.
struct ProfileActionName {
    const char* name;
    ProfileAction action;
    int operands;  // words after the action
};
// switch, rename, export and import take one operand each and the rest take none; the check after
// the loop holds each action to its count exactly.
constexpr ProfileActionName kProfileActions[] = {
    {"list", ProfileAction::List, 0},     {"switch", ProfileAction::Switch, 1},
    {"add", ProfileAction::Add, 0},       {"copy", ProfileAction::Copy, 0},
    {"rename", ProfileAction::Rename, 1}, {"delete", ProfileAction::Delete, 0},
    {"reset", ProfileAction::Reset, 0},   {"export", ProfileAction::Export, 1},
    {"import", ProfileAction::Import, 1},
};
// The only values --device accepts; the chosen word is stored as typed.
constexpr const char* kProfileDevices[] = {"keyboard", "mouse", "mousepad", "headset"};

// `words` are the words after "profile".
std::optional<std::string> ParseProfileWords(const std::vector<std::string>& words,
                                             CtlArguments& out)
{
    // An empty word list after "profile" is rejected with the list of subcommands.
    if (words.empty())
        return "profile needs a subcommand: list, switch, add, copy, rename, delete, reset, export "
               "or import.";
    const auto found = std::find_if(std::begin(kProfileActions), std::end(kProfileActions),
                                    [&](const ProfileActionName& a) { return words[0] == a.name; });
    if (found == std::end(kProfileActions))
        return "Unknown profile subcommand " + words[0] + "; try dunwake-ctl --help.";
    ProfileArguments& profile = out.profile;
    profile.action = found->action;
    std::vector<std::string> rest;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // --json is a flag only with list and sets the record's top-level json; with any other
        // action it reaches the unknown-option branch.
        if (word == "--json" && profile.action == ProfileAction::List) {
            out.json = true;
        } else if (word == "--device" || word.rfind("--device=", 0) == 0) {
            std::string device;
            if (word == "--device") {
                if (i + 1 >= words.size())
                    return std::string("--device needs keyboard, mouse, mousepad or headset.");
                // The separate form consumes the next word, whatever it starts with.
                device = words[++i];
            } else {
                device = word.substr(9);
            }
            if (std::find_if(std::begin(kProfileDevices), std::end(kProfileDevices),
                             [&](const char* d) { return device == d; }) ==
                std::end(kProfileDevices))
                return "Unknown device " + device + "; use keyboard, mouse, mousepad or headset.";
            profile.device = device;
        } else if (word.rfind("--", 0) == 0) {
            return "Unknown option " + word + " for profile " + words[0] + ".";
        } else {
            rest.push_back(word);
        }
    }
    // The operand count must match exactly, and the message is chosen by action so that it names
    // what is missing. The rest[0] reads below depend on this check having ensured one operand.
    if (static_cast<int>(rest.size()) != found->operands) {
        switch (profile.action) {
            case ProfileAction::Switch:
                return std::string("profile switch needs the index of the profile (as listed).");
            case ProfileAction::Rename:
                return std::string(
                    "profile rename needs the new name (quote it when it has spaces).");
            case ProfileAction::Export:
            case ProfileAction::Import:
                return "profile " + words[0] + " needs a file.";
            default:
                return "profile " + words[0] + " takes no further arguments.";
        }
    }
    // Only switch parses its operand as a number, bounded to 0 .. 1 << 20 (1048576): "2" gives
    // index 2, while "-1" or "two" give the message.
    if (profile.action == ProfileAction::Switch && !ParseInt(rest[0], 0, 1 << 20, profile.index))
        return std::string("The profile index must be a number from 0.");
    // The name is kept verbatim; a name with spaces arrives as one word only when it was quoted
    // for the shell.
    if (profile.action == ProfileAction::Rename)
        profile.name = rest[0];
    if (profile.action == ProfileAction::Export || profile.action == ProfileAction::Import)
        profile.file = rest[0];
    return std::nullopt;
}

}  // namespace

// Returns a string literal that lives for the whole run, so the caller can keep the pointer and
// must not free it. Error messages elsewhere send the user to this text through --help.
const char* CtlUsage()
{
    return "Usage: dunwake-ctl [--emulate LIST] [--trace] COMMAND\n"
           "\n"
           "Commands:\n"
           "  list                 Show the supported HID interfaces present, one line each: "
           "slot,\n"
           "                       kind, role, vendor and product ids, interface, collection and\n"
           "                       identity.\n"
           "  transact SLOT BYTES  Send one 64-byte request on the command interface of SLOT\n"
           "                       (0-10, as shown by list; a notification slot uses its device's\n"
           "                       command interface) and print the result code and the reply.\n"
           "                       BYTES are hexadecimal, as \"04 00 00 03 22\" or "
           "\"0400000322\";\n"
           "                       the request is padded with zeros to 64 bytes. When byte 0 is\n"
           "                       the command report id 04 and bytes 1 and 2 are 00, the "
           "checksum\n"
           "                       is filled in.\n"
           "  describe FILE        Parse a HID report descriptor (binary, or hexadecimal text) "
           "and\n"
           "                       print its top-level collections with their report ids and\n"
           "                       button and value capabilities.\n"
           "  keyboard SUBCOMMAND  Work with the keyboard (by cable when plugged, else through "
           "its\n"
           "                       receiver) as the program does. Every subcommand but status\n"
           "                       and link first reads the keyboard and its profile file.\n"
           "    info               The device info block, key slots, macro memory, link state.\n"
           "    read-settings      The lighting and system settings the keyboard holds.\n"
           "    write-settings [--effect INDEX] [--brightness 0-4] [--speed 0-4]\n"
           "                   [--direction 0|1] [--colour RRGGBB] [--multicolour 0|1]\n"
           "                       Change the given fields (INDEX is the effect's position in\n"
           "                       the effect list) and write the settings; the other fields\n"
           "                       keep their current values.\n"
           "    read-keymap        Every key the keyboard has: slot, light, current and default\n"
           "                       assignment.\n"
           "    set-key LOGICAL ASSIGNMENT\n"
           "                       Assign a logical key and write the macros and the key map;\n"
           "                       the profile keeps the key once the keyboard has it. LOGICAL\n"
           "                       is 0-169 or a key name (CapsLock, F5, A). ASSIGNMENT is\n"
           "                       default, raw:T:V1:V2, key:[MOD+]NAME (MOD Ctrl, Shift, Alt,\n"
           "                       Win; key:Ctrl+A, key:LCtrl), media:NAME, system:NAME,\n"
           "                       mouse:NAME, combo:NAME (the English texts, as \"Play/Pause\"),\n"
           "                       macro:INDEX[:END_MODE], macro-repeat:INDEX:COUNT, or the JSON\n"
           "                       integer or 0xTTVVWW.\n"
           "    keys [--json]      Every logical key: its name, current and default assignment\n"
           "                       and the current assignment's name.\n"
           "    status             Battery level and power state.\n"
           "    link               Whether the keyboard answers (through its receiver).\n"
           "    settings [--json]  The keyboard's system settings as the lighting page shows\n"
           "                       them: report rate and repeat delay options (0-3), repeat\n"
           "                       rate, Windows-key lock, W swap, six-key rollover.\n"
           "    set-setting NAME VALUE\n"
           "                       Change one system setting as the lighting page does: NAME is\n"
           "                       polling_rate, repeat_delay, repeat_rate, win_lock, w_flag or\n"
           "                       six_key_rollover. The profile keeps it; the report rate and\n"
           "                       the switches are also written to the keyboard.\n"
           "  lighting SUBCOMMAND  The keyboard's lighting, as the lighting control and the\n"
           "                       lighting engine run it.\n"
           "    effects [--json]   The effect list: index, code, name key, visible. No device.\n"
           "    set --effect INDEX [--brightness 0-4] [--speed 0-4] [--direction 0|1]\n"
           "        [--colour RRGGBB] [--multicolour 0|1]\n"
           "                       Choose and tune an effect through the profile and the\n"
           "                       settings block (the custom-light effect 21 also reads its\n"
           "                       group's colours and writes the bitmap of lit keys).\n"
           "    custom --group G [--all-lit|--all-dark]\n"
           "                       Use custom-light group G (0-15); optionally light every key\n"
           "                       in the effect colour or darken them all.\n"
           "    render --effect INDEX [--brightness L] [--speed S] [--direction F]\n"
           "        [--multicolour M] [--colour RRGGBB] [--mode N] --frames N [--seed X]\n"
           "                       Re-arm the engine for the effect, run its renderer N times\n"
           "                       (no device, no clock: each frame is one frame interval later)\n"
           "                       and print one line per grid key 0-125: KEY R G B BRIGHTNESS.\n"
           "                       --mode is ZZCCLedMode for 45 and AudioMode for 29.\n"
           "    effects, set and render also take --device keyboard|mouse|mousepad: the mouse's\n"
           "                       or the mousepad's effect list, lighting (profile and\n"
           "                       settings block) and page preview (one line per light:\n"
           "                       LIGHT R G B BRIGHTNESS, N steps of the preview).\n"
           "    external RRGGBB    Send a colour input to the running program: the current\n"
           "                       device shows it on effect 30.\n"
           "    audio-levels [--count N] [--json]\n"
           "                       Print the 25 band levels the running program computes from\n"
           "                       the audio capture program's packets, once a second (N lines;\n"
           "                       until interrupted without --count).\n"
           "    audio-styles [--select N] [--style N [--colour RRGGBB] [--name TEXT]] [--json]\n"
           "                       The audio styles of AudioFile.json, as the audio styles\n"
           "                       dialog edits them; a change is written back and the\n"
           "                       selected colour goes to the audio capture program.\n"
           "    audio [--style 0-6] [--edit background|foreground] [--background-off]\n"
           "        [--colour RRGGBB] [--multicolour 0|1]\n"
           "                       The audio effect's record as the lighting panel's audio\n"
           "                       controls change it: the style, which colour is edited, a\n"
           "                       black background, the edited colour (a foreground colour\n"
           "                       ends the hue wheel), the hue wheel. Kept in the profile;\n"
           "                       nothing is written to the keyboard.\n"
           "  mouse SUBCOMMAND     Work with the mouse (by cable when plugged, else through its\n"
           "                       receiver); every subcommand first reads the mouse and its\n"
           "                       profile file:\n"
           "    info               Sensor, DPI scale, button slots, macro memory, active profile.\n"
           "    dpi [--json]       The five DPI stages: enabled, current, index, DPI, colour.\n"
           "    dpi-set STAGE DPI  Give stage 0-4 the DPI (converted to the mouse's scale).\n"
           "    dpi-colour STAGE RRGGBB\n"
           "                       Give stage 0-4 its colour.\n"
           "    dpi-enable STAGE 0|1\n"
           "                       Take a stage out of the DPI cycle or back in (the current\n"
           "                       stage and the last one on stay on).\n"
           "    dpi-select STAGE   Make stage 0-4 the one the mouse runs (switched on).\n"
           "    rate N             The report-rate index 0-4.\n"
           "    pointer [--json]   The pointer settings the profile keeps.\n"
           "    pointer-set NAME VALUE\n"
           "                       Set speed (0-9), precision (0|1), scroll-lines (0-9),\n"
           "                       scroll-page (0|1) or double-click (0-10) in the profile.\n"
           "    buttons [--json]   The 11 buttons: slot, current and default assignment.\n"
           "    set-button N ASSIGNMENT\n"
           "                       Give button 0-10 an assignment (as keyboard set-key takes it).\n"
           "    recoil-upload      Send the four guns' recoil patterns to the mouse.\n"
           "    recoil show GUN [--json] | set GUN SHOT X Y DELAY | reset GUN\n"
           "    recoil import GUN FILE | export GUN FILE\n"
           "                       The recoil pattern of gun 0-3 in the mouse's data folder (no\n"
           "                       mouse needed): its 30 shots; one shot (X < 0 left, Y < 0 up,\n"
           "                       the delay in ms); its factory pattern; a pattern file in or "
           "out.\n"
           "  versions [--json]    What the settings window's update list shows: one row per\n"
           "                       connected device with the firmware release it reports, one for\n"
           "                       the program; no update source is configured, so none has an\n"
           "                       available version.\n"
           "  profile SUBCOMMAND [--device keyboard|mouse|mousepad|headset]\n"
           "                       The device's named profiles, on the same files as the program\n"
           "                       (the keyboard's unless --device says otherwise):\n"
           "    list [--json]      Every profile: index, name, id, and which one is selected.\n"
           "    switch N           Select profile N; a connected keyboard is written at once.\n"
           "    add                Add \"profileN\" with the factory settings (at most 50).\n"
           "    copy               Copy the selected profile (\"NAME copy\").\n"
           "    rename NAME        Rename the selected profile.\n"
           "    delete             Delete the selected profile (never the last one).\n"
           "    reset              Put the factory settings into the selected profile.\n"
           "    export FILE        Write the selected profile to FILE.\n"
           "    import FILE        Add the profile in FILE, named after the file.\n"
           "  macro SUBCOMMAND [--device keyboard|mouse]\n"
           "                       The device's macros, on the same files as the program's macro\n"
           "                       editor (the keyboard's unless --device says otherwise):\n"
           "    list [--json]      Every macro: index, name, id and number of events.\n"
           "    show N [--json]    The events of macro N (--json: its \"Events\" as stored).\n"
           "    add                Add \"macro_N\" (at most 50 macros).\n"
           "    rename N NAME      Rename macro N (names are unique, ignoring case).\n"
           "    delete N           Delete macro N; every profile's keys on it get their default\n"
           "                       back and keys on later macros keep their macro.\n"
           "    import FILE        Add the macro file FILE, named after the file.\n"
           "    export N FILE      Copy macro N's file to FILE.\n"
           "  settings language [INDEX|NAME]\n"
           "                       Show the stored interface language and the languages of\n"
           "                       Language.config, or choose one by its index or name "
           "(\"English\",\n"
           "                       \"Simplified Chinese\"); a running program applies it at once.\n"
           "  headset SUBCOMMAND   Work with the headset: its lights by USB, its microphone,\n"
           "                       monitoring, equaliser and voice changer through its sound\n"
           "                       card (with --emulate headset, the emulated card):\n"
           "    info               Lighting settings, audio devices, microphone, monitoring,\n"
           "                       equaliser type and voice changer.\n"
           "    eq [--json]        Equaliser type, band gains, custom curves and the selected "
           "one.\n"
           "    eq-preset N        Choose preset 1-12, or 13 for the selected custom curve.\n"
           "    eq-band N GAIN     Set band 1-10 (31 Hz ... 16 kHz) to GAIN dB (custom type).\n"
           "    eq-save NAME [G1 ... G10]\n"
           "                       Save the bands (or the ten gains given) as custom curve NAME;\n"
           "                       \"\" saves into the selected curve.\n"
           "    eq-select N        Play custom curve N (0-19, as listed by eq).\n"
           "    eq-delete N        Delete custom curve N.\n"
           "    mic LEVEL          Microphone level 0-100.\n"
           "    mic-mute 0|1       Unmute or mute the microphone.\n"
           "    monitor LEVEL      Monitoring (the microphone in the headphones) level 0-100.\n"
           "    monitor-mute 0|1   Unmute or mute monitoring.\n"
           "    voice 0|1          Voice changer off or on.\n"
           "    voice-option N     Choose voice N (1-based).\n"
           "    lighting [--effect INDEX] [--brightness 0-4] [--speed 0-4] [--multicolour 0|1]\n"
           "        [--colour RRGGBB] [--frame RRGGBB]\n"
           "                       Write the lighting settings; --frame sends one LED frame of\n"
           "                       that colour to all 13 LEDs of both zones.\n"
           "\n"
           "Options:\n"
           "  --emulate LIST       Use emulated devices instead of the real ones. LIST is a comma\n"
           "                       list of keyboard, keyboard-receiver, mouse, mouse-receiver,\n"
           "                       mousepad, headset, other-mouse, or all; --emulate \"\" plugs\n"
           "                       none in.\n"
           "  --trace              Print every report: \"> \" written, \"< \" read, then the "
           "bytes.\n"
           "  --resources DIR      The resource folder (DefaultData); by default "
           "$DUNWAKE_RESOURCES,\n"
           "                       else the one beside the program or installed with it.\n"
           "  --help               Show this text.\n"
           "\n"
           "Exit status: 0 success, 1 device or file error, 2 wrong usage.\n"
           "Set DUNWAKE_DEBUG=1 to see the transaction log on standard error.\n";
}

// Each word is first sorted into a global option or a positional word, then the first positional
// word is dispatched. --help or -h ends parsing at once with the Help command, even after the
// command word. --trace and --emulate are taken from any position and never reach a command's
// parser. --resources and other dash words count as global options only before the command word;
// after it they are passed on as the command's own words.
CtlParseResult ParseCtlArguments(const std::vector<std::string>& args)
{
    CtlArguments out;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out.command = CtlCommand::Help;
            return CtlParseResult{out, {}};
        }
        if (arg == "--trace") {
            out.trace = true;
        } else if (arg == "--emulate") {
            if (i + 1 >= args.size())
                return Fail("--emulate needs a list of devices, for example --emulate all.");
            // The next word is the list even when it is empty or starts with a dash, so --emulate
            // "" stores an empty list. The one-word form below uses substr(10) to drop the ten
            // characters of "--emulate=".
            out.emulate = args[++i];
        } else if (arg == "--resources" && positional.empty()) {
            if (i + 1 >= args.size())
                return Fail("--resources needs a folder.");
            out.resources = args[++i];
        } else if (arg.rfind("--emulate=", 0) == 0) {
            out.emulate = arg.substr(10);
        } else if (arg.size() > 1 && arg[0] == '-' && positional.empty()) {
            return Fail("Unknown option " + arg + ".");
        } else {
            positional.push_back(arg);
        }
    }
    // Only global options, or nothing at all, were given.
    if (positional.empty())
        return Fail("No command given; try dunwake-ctl --help.");

    const std::string& command = positional[0];
    if (command == "list") {
        if (positional.size() != 1)
            return Fail("list takes no arguments.");
        out.command = CtlCommand::List;
    } else if (command == "transact") {
        // Needs a slot and at least one word of bytes. The byte words are joined with single
        // spaces, so "transact 2 04 00 00 03 22" stores "04 00 00 03 22".
        if (positional.size() < 3)
            return Fail("transact needs a slot and the request bytes.");
        if (!ParseSlot(positional[1], out.slot))
            return Fail("The slot must be a number from 0 to " + std::to_string(kSlotCount - 1) +
                        ".");
        for (size_t i = 2; i < positional.size(); ++i) {
            if (i > 2)
                out.hexBytes += ' ';
            out.hexBytes += positional[i];
        }
        out.command = CtlCommand::Transact;
    } else if (command == "describe") {
        if (positional.size() != 2)
            return Fail("describe needs exactly one file.");
        out.file = positional[1];
        out.command = CtlCommand::Describe;
    } else if (command == "keyboard") {
        // The command is set before the sub-parser runs; on failure Fail returns no record, so the
        // partly filled one is dropped. Keyboard and profile words get the whole record because
        // they may set its trace or json flag; the other parsers get only their own part.
        out.command = CtlCommand::Keyboard;
        if (std::optional<std::string> error = ParseKeyboardWords(
                std::vector<std::string>(positional.begin() + 1, positional.end()), out))
            return Fail(*error);
    } else if (command == "mouse") {
        out.command = CtlCommand::Mouse;
        if (std::optional<std::string> error = ParseMouseWords(
                std::vector<std::string>(positional.begin() + 1, positional.end()), out.mouse))
            return Fail(*error);
    } else if (command == "lighting") {
        out.command = CtlCommand::Lighting;
        if (std::optional<std::string> error = ParseLightingWords(
                std::vector<std::string>(positional.begin() + 1, positional.end()), out.lighting))
            return Fail(*error);
    } else if (command == "versions") {
        out.command = CtlCommand::Versions;
        // Every further word must be --json; repeating it is allowed and changes nothing.
        for (size_t i = 1; i < positional.size(); ++i) {
            if (positional[i] != "--json")
                return Fail("versions takes only --json.");
            out.json = true;
        }
    } else if (command == "profile") {
        out.command = CtlCommand::Profile;
        if (std::optional<std::string> error = ParseProfileWords(
                std::vector<std::string>(positional.begin() + 1, positional.end()), out))
            return Fail(*error);
    } else if (command == "macro") {
        out.command = CtlCommand::Macro;
        if (std::optional<std::string> error = ParseMacroWords(
                std::vector<std::string>(positional.begin() + 1, positional.end()), out.macro))
            return Fail(*error);
    } else if (command == "settings") {
        // Only the language setting exists. A third word is kept as text (an index or a name);
        // without one, nothing further is stored.
        if (positional.size() < 2 || positional[1] != "language")
            return Fail("settings needs a setting: language.");
        if (positional.size() > 3)
            return Fail("settings language takes one language: its index or its name.");
        out.command = CtlCommand::SettingsLanguage;
        if (positional.size() == 3)
            out.language = positional[2];
    } else if (command == "headset") {
        out.command = CtlCommand::Headset;
        if (std::optional<std::string> error = ParseHeadsetWords(
                std::vector<std::string>(positional.begin() + 1, positional.end()), out.headset))
            return Fail(*error);
    } else {
        // Any other first positional word is rejected, including one that follows global options.
        return Fail("Unknown command " + command + "; try dunwake-ctl --help.");
    }
    // On success the result is the record with an empty error.
    return CtlParseResult{out, {}};
}

}  // namespace dw::ctl

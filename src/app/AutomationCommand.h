#pragma once

// The automation channel's command language: one command per line, one answer line per command
// starting "ok" or "error <reason>". Parsing and the answer texts are pure functions here; the
// commands are carried out on the UI thread by CAutomationExecutor.
//
//   click NAME                      press and release at the centre of the visible control NAME
//   dblclick NAME                   a double click there (a list row raises "itemactivate")
//   select NAME INDEX               choose item INDEX of the combo or list NAME
//   type NAME [TEXT]                focus the edit NAME, replace its text, move the focus away
//   get NAME                        ok text=<percent-encoded> visible=0|1 enabled=0|1 selected=0|1
//                                   (a key button adds tooltip=, changed=, set=, unset=, picked=;
//                                   a slider adds value=)
//   message NAME WPARAM LPARAM      deliver the registered message NAME to the main window
//   post NUMBER WPARAM LPARAM       post the private message NUMBER to the main window; the
//                                   answer comes once the UI thread has handled it
//   emulate plug|unplug DEVICE      the emulated DEVICE's cable or receiver (names of --emulate)
//   emulate power DEVICE on|off     the emulated device's power switch
//   emulate notify DEVICE CODE      the emulated device sends notification CODE
//   key down|up NAME                the key NAME of the key table (A, LShift, F5, Page Up) goes
//                                   down or up on the keyboard, through the input hook when it
//                                   listens, else to the focused control
//   set NAME VALUE                  move the slider NAME to VALUE as a user releasing it would
//   emulate keymap DEVICE SLOT      ok T V1 V2: the emulated keyboard's layer-1 key map entry
//                                   of SLOT (hexadecimal bytes)
//   emulate memory DEVICE REGION    ok text=<hex bytes>: what the emulated device holds now;
//                                   REGION settings (the 34-byte block at offset 0 of the
//                                   settings memory), keymap (layer 1), colours, macros
//   emulate count DEVICE COMMAND    ok text=<n>: how many requests with command byte COMMAND
//                                   the emulated device has answered
//   emulate audio DEVICE PROPERTY   ok text=<percent-encoded>: the emulated DEVICE's (headset)
//                                   sound card's answer to a read of PROPERTY ("MuteControl",
//                                   "EQ_Slider1", ...)
//   answer ok|cancel                press OK or Cancel of the open message box
//   dialog FILE | dialog cancel     answer the next file dialog with FILE, or cancel it
//   screenshot FILE                 save the main window as shown now to a PNG
//   quit                            leave as the tray menu's "exit" does
//
// Words are separated by spaces. TEXT is the rest of the line after one space, with %XX escapes
// decoded (so it may hold line ends; "%25" is a percent sign). FILE is the rest of the line,
// taken literally. A message NAME may contain spaces (the product title does): the last two
// words are WPARAM and LPARAM. Numbers are decimal, or hexadecimal with "0x". Control characters
// (tabs included) are refused anywhere in a line. A posted NUMBER must lie in the program's
// private range, WM_USER (0x0400) to 0xBFFF: the numbers below are the window library's own
// input and window messages, the numbers above are registered messages (use "message").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dw::app {

// A control named in a command: NAME, or NAME[N] for the N-th (from 0, in layout order) of the
// controls that share NAME, as the rows of a list share the names of their parts. A bare NAME
// shared by several controls means the first of them that is shown (each device page has its
// own profile bar, and only the page shown can be used), else the first.
struct ControlReference {
    std::string name;
    size_t index = 0;
    bool indexGiven = false;
};
ControlReference ParseControlReference(const std::string& text);

// The longest command line accepted, line end included; longer lines are answered with an
// error and skipped whole.
inline constexpr size_t kMaxAutomationLineBytes = 4096;

// The private message numbers "post" accepts, both included.
inline constexpr uint32_t kFirstPostableMessage = 0x0400;  // WM_USER
inline constexpr uint32_t kLastPostableMessage = 0xBFFF;

enum class AutomationVerb {
    Click,
    Select,
    Type,
    Get,
    Message,
    Post,
    EmulatePlug,
    EmulateUnplug,
    EmulatePower,
    EmulateNotify,
    EmulateKeys,
    EmulateKeymap,
    KeyDown,
    KeyUp,
    Set,
    EmulateMemory,
    EmulateCount,
    EmulateAudio,
    Answer,
    Dialog,
    Screenshot,
    Quit,
    MouseDown,
    MouseUp,
    Menu,
    DoubleClick,
};

struct AutomationCommand {
    AutomationVerb verb = AutomationVerb::Quit;
    std::string name;    // control or message name (UTF-8)
    std::string device;  // emulated device name
    std::string text;    // decoded text of "type" (UTF-8)
    std::string file;    // file of "screenshot" and "dialog"
    std::string region;  // memory region of "emulate memory"
    int index = 0;
    uint32_t messageNumber = 0;  // private message of "post"
    uint64_t wParam = 0;
    int64_t lParam = 0;
    bool on = false;  // power on; "answer ok"; "dialog" with a file (not "cancel")
    uint16_t code = 0;
    uint32_t count = 0;  // keys typed by "emulate keys"
    int value = 0;       // slider value of "set"
};

struct AutomationParseResult {
    std::optional<AutomationCommand> command;
    std::string error;  // the reason, when command is empty
};

// Parses one line (without its line end; a trailing '\r' is ignored). Pure.
AutomationParseResult ParseAutomationCommand(std::string_view line);

// Percent-encodes UTF-8 text: letters, digits and "-._~" stay, every other byte becomes %XX
// (upper-case hex). Pure.
std::string PercentEncode(std::string_view text);
// Decodes %XX escapes; other bytes stay. Null for a '%' not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text);

// "ok text=... visible=. enabled=. selected=." for the get command.
std::string FormatGetAnswer(std::string_view utf8Text, bool visible, bool enabled, bool selected);
// What "get" adds for a key button of a key panel: " tooltip=<percent-encoded> changed=. set=.
// unset=. picked=." (picked: chosen by the rubber band).
std::string FormatKeyButtonState(std::string_view utf8ToolTip, bool changed, bool setMark,
                                 bool unsetMark, bool picked);
// "error " + reason, with line ends in the reason replaced so the answer stays one line.
std::string FormatError(std::string_view reason);

}  // namespace dw::app

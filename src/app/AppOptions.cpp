/*
 * Turns the program's argument list into an AppOptions value or a one-sentence error, and supplies
 * the usage text, the no-display hint and the command name those hints quote. ParseAppOptions
 * walks the arguments once. The two flags set booleans directly. The three value options are
 * looked up in a table that maps each name to a pointer to the AppOptions field it fills, so one
 * path reads, checks and stores all of them. HasDisplay and CommandName go through IsSet, so a
 * null and an empty environment value count the same.
 */
#include "app/AppOptions.h"

#include <string_view>

namespace dw::app {

namespace {

// Pairs a command-line name with the optional field it fills; ParseAppOptions writes
// options.*member, so adding a value option only needs a new table row.
struct ValueOption {
    std::string_view name;
    std::optional<std::string> AppOptions::*member;
};

constexpr ValueOption kValueOptions[] = {
    {"--emulate", &AppOptions::emulate},
    {"--automation", &AppOptions::automationPath},
    {"--screenshot", &AppOptions::screenshotPath},
};

// Null and empty both count as unset, so an exported but empty DISPLAY does not count as a
// display.
bool IsSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

}  // namespace

AppOptionsResult ParseAppOptions(const std::vector<std::string>& args)
{
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        // Each table entry is tried in two forms: the exact name, and the name followed by '='.
        // "--emulate=" is one character longer than "--emulate", so it matches with an empty
        // inline value. A bare "--emulate" instead takes the next argument as its value.
        const ValueOption* matched = nullptr;
        std::optional<std::string> inlineValue;
        for (const ValueOption& option : kValueOptions) {
            if (arg == option.name) {
                matched = &option;
            } else if (arg.size() > option.name.size() &&
                       arg.compare(0, option.name.size(), option.name) == 0 &&
                       arg[option.name.size()] == '=') {
                matched = &option;
                inlineValue = arg.substr(option.name.size() + 1);
            }
        }
        if (matched == nullptr)
            return {std::nullopt, "Unknown option \"" + arg + "\"; see --help."};
        if (!inlineValue) {
            if (i + 1 >= args.size())
                return {std::nullopt,
                        "The option " + std::string(matched->name) + " needs a value."};
            // The next argument becomes the value whatever it looks like: "--automation
            // --headless" stores "--headless" as the socket path and does not set headless.
            inlineValue = args[++i];
        }
        // Repeats are refused even when the two forms are mixed: "--screenshot a.png
        // --screenshot=b.png" fails on the second. The check looks at the field, so an earlier
        // empty "--emulate=" also counts as given.
        if (options.*(matched->member))
            return {std::nullopt, "The option " + std::string(matched->name) + " is given twice."};
        // Only the device list may be empty (no device plugged in); an empty path is a mistake.
        if (inlineValue->empty() && matched->member != &AppOptions::emulate)
            return {std::nullopt,
                    "The option " + std::string(matched->name) + " needs a non-empty value."};
        options.*(matched->member) = std::move(*inlineValue);
    }
    // The command field is never set here, so it stays "dunwake" unless it is changed afterwards.
    return {options, {}};
}

std::string AppUsage()
{
    return "Usage: dunwake [options]\n"
           "\n"
           "Configures the VEXLO Dunwake 75 tri-mode keyboard, mouse, mousepad and headset.\n"
           "\n"
           "Options:\n"
           "  --emulate LIST      run on emulated devices instead of the real ones; LIST is a\n"
           "                      comma-separated list of keyboard, keyboard-receiver, mouse,\n"
           "                      mouse-receiver, mousepad, headset, other-mouse or all;\n"
           "                      --emulate \"\" starts with none plugged in\n"
           "  --automation PATH   answer automation commands on a local socket at PATH\n"
           "  --screenshot FILE   save the main window as a PNG after the first device scan,\n"
           "                      then exit (needs no display)\n"
           "  --headless          draw the windows off-screen (no display needed)\n"
           "  --help              show this text\n"
           "\n"
           "Environment: DUNWAKE_RESOURCES overrides the resource folder; DUNWAKE_DEBUG=1 writes\n"
           "diagnostic lines to standard error.\n";
}

bool HasDisplay(const char* display, const char* waylandDisplay, const char* qtPlatform)
{
    return IsSet(display) || IsSet(waylandDisplay) || IsSet(qtPlatform);
}

std::string NoDisplayMessage(std::string_view command)
{
    const std::string name(command);
    return "dunwake: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "To see the window without a desktop, run it under a virtual display:\n"
           "    xvfb-run -a " +
           name +
           "\n"
           "or save a picture of the main window and exit:\n"
           "    " +
           name +
           " --screenshot dunwake.png\n"
           "(add --emulate all to show emulated devices when none is plugged in).\n";
}

// The order of precedence is the launcher name, then argv0, then the fixed name; empty strings are
// skipped like nulls.
std::string CommandName(const char* launcher, const char* argv0)
{
    if (IsSet(launcher))
        return launcher;
    if (IsSet(argv0))
        return argv0;
    return "dunwake";
}

}  // namespace dw::app

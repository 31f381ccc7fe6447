// dunwake-ctl: the command line of the device transport. Lists the supported interfaces
// present, sends single requests, describes report descriptors and works with the keyboard
// through its device object; with --emulate it runs on the emulator's devices instead of the
// real ones.

#include <iostream>
#include <memory>

#include "CtlArguments.h"
#include "CtlCommands.h"
#include "EmulatedBackend.h"
#include "TracingHidBackend.h"
#include "platform/hid/HidBackendSelection.h"

using namespace dw;
using namespace dw::ctl;

// Commands that need no HID backend are dispatched first, so emulation and tracing do not affect
// them: help, describe, settings language, program-lighting actions and macro. The other commands
// use the emulated backend when asked, wrap the active backend in a tracer for trace mode, and
// pass the result to their handler. Any command not matched falls back to a raw transaction.
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CtlParseResult parsed = ParseCtlArguments(args);
    if (!parsed.arguments) {
        std::cerr << parsed.error << '\n';
        return kExitUsage;
    }
    const CtlArguments& arguments = *parsed.arguments;
    if (arguments.command == CtlCommand::Help) {
        std::cout << CtlUsage();
        return kExitSuccess;
    }
    if (arguments.command == CtlCommand::Describe)
        return RunDescribe(arguments.file, std::cout, std::cerr);
    if (arguments.command == CtlCommand::SettingsLanguage)
        return RunSettingsLanguage(arguments, std::cout, std::cerr);
    if (arguments.command == CtlCommand::Lighting &&
        IsProgramLightingAction(arguments.lighting.action))
        return RunProgramLighting(arguments, std::cout, std::cerr);
    if (arguments.command == CtlCommand::Macro)
        return RunMacro(arguments, std::cout, std::cerr);

    // Held for the whole of main so the emulated backend stays alive while it is selected.
    std::shared_ptr<hid::IHidBackend> emulated;
    if (arguments.emulate) {
        std::string error;
        emulated = MakeEmulatedBackend(*arguments.emulate, error);
        if (!emulated) {
            std::cerr << error << '\n';
            return kExitUsage;
        }
        // Selection replaces the active backend for the whole process before it is fetched below.
        hid::SelectHidBackend(emulated);
    }
    hid::IHidBackend& selected = hid::ActiveHidBackend();

    std::unique_ptr<TracingHidBackend> tracing;
    if (arguments.trace) {
        // Trace lines go to standard output and are flushed one at a time, so they interleave in
        // order with the command's own output.
        tracing = std::make_unique<TracingHidBackend>(selected, [](const std::string& line) {
            std::cout << line << '\n' << std::flush;
        });
    }
    // The tracer forwards to selected, which must outlive it; both live until main returns.
    hid::IHidBackend& backend = tracing ? static_cast<hid::IHidBackend&>(*tracing) : selected;

    if (arguments.command == CtlCommand::List)
        return RunList(backend, std::cout, std::cerr);
    if (arguments.command == CtlCommand::Keyboard)
        return RunKeyboard(backend, arguments, std::cout, std::cerr);
    if (arguments.command == CtlCommand::Mouse)
        return RunMouse(backend, arguments, std::cout, std::cerr);
    if (arguments.command == CtlCommand::Profile)
        return RunProfile(backend, arguments, std::cout, std::cerr);
    if (arguments.command == CtlCommand::Lighting)
        return RunLighting(backend, arguments, std::cout, std::cerr);
    if (arguments.command == CtlCommand::Headset)
        return RunHeadset(backend, arguments, std::cout, std::cerr);
    if (arguments.command == CtlCommand::Versions)
        return RunVersions(backend, arguments.json, std::cout, std::cerr);
    return RunTransact(backend, arguments.slot, arguments.hexBytes, std::cout, std::cerr);
}

// dunwake: the configuration program of the VEXLO Dunwake 75 tri-mode devices.

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/CDunwakeApp.h"

int main(int argc, char** argv)
{
    // Taken first, before the arguments are parsed, and handed to the app together with the
    // options.
    const auto started = std::chrono::steady_clock::now();
    // argv[0] is left out, so a run with no arguments gives an empty vector.
    const std::vector<std::string> args(argv + 1, argv + argc);
    dw::app::AppOptionsResult parsed = dw::app::ParseAppOptions(args);
    if (!parsed.options) {
        std::cerr << "dunwake: " << parsed.error << '\n';
        // A parse failure prints the parser's message after the program prefix and exits before
        // any app object exists.
        return dw::app::kExitUsage;
    }
    // The command name comes from the environment and the invocation name, not from the parsed
    // arguments; std::getenv yields null when DUNWAKE_COMMAND is unset.
    parsed.options->command = dw::app::CommandName(std::getenv("DUNWAKE_COMMAND"), argv[0]);
    dw::app::CDunwakeApp app(std::move(*parsed.options), started);
    return app.Run();
}

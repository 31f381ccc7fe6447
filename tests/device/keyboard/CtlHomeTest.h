#pragma once

// The set-up of the dunwake-ctl tests of the keyboard: a private per-user folder in a temporary
// folder, and the binary run through the shell with it and the source tree's resources.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace dw::test {

class CtlHomeTest : public testing::Test {
protected:
    // Runs the binary through the shell with `arguments` (already quoted as needed).
    testsupport::CommandRun Run(const std::string& arguments)
    {
        return testsupport::RunCommand(
            "XDG_DATA_HOME='" + home.string() +
                "' DUNWAKE_RESOURCES='" DW_RESOURCES_DIR "' '" DW_CTL_BINARY "' " + arguments,
            home / "stderr");
    }

    const TempFolder m_temp{"ctl"};
    const std::filesystem::path home = m_temp.Path();
};

}  // namespace dw::test

#pragma once

// The JSON documents the program writes (profiles, macro lists, macros), read back by the
// end-to-end tests; a file that is missing or not JSON reads as a null value.

#include <json/reader.h>
#include <json/value.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "ProgramSandbox.h"

namespace dw::app::test {

inline Json::Value ReadJson(const std::filesystem::path& path)
{
    Json::Value value;
    std::istringstream in(ReadFile(path));
    Json::CharReaderBuilder builder;
    std::string errors;
    Json::parseFromStream(builder, in, &value, &errors);
    return value;
}

}  // namespace dw::app::test

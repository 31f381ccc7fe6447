#pragma once

// What the end-to-end tests of the real `dunwake` binary share: a private home for the program
// (runtime, data and config folders under a fresh folder of its own, no session or system bus,
// Qt's off-screen platform, the diagnostic lines on), kept when a test fails so its output can be
// read, and the decoding of the automation channel's answers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace dw::app::test {

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether an automation answer contains `part`.
inline bool Says(const std::string& answer, const std::string& part)
{
    return answer.find(part) != std::string::npos;
}

// The text of an "ok text=..." answer, decoded; "<answer>" for any other answer.
inline std::string TextOf(const std::string& answer)
{
    constexpr std::string_view kPrefix = "ok text=";
    if (answer.rfind(kPrefix, 0) != 0)
        return "<" + answer + ">";
    const size_t end = answer.find(' ', kPrefix.size());
    const std::string encoded = answer.substr(kPrefix.size(), end - kPrefix.size());
    std::string decoded;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            decoded.push_back(static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(encoded[i]);
        }
    }
    return decoded;
}

// The bytes of an "ok text=<hex bytes>" answer (`emulate memory DEVICE REGION`); none for any
// other answer.
inline std::vector<int> HexBytes(const std::string& answer)
{
    const std::string hex = TextOf(answer);
    std::vector<int> bytes;
    if (hex.rfind('<', 0) == 0)
        return bytes;
    for (size_t at = 0; at + 2 <= hex.size(); at += 2)
        bytes.push_back(std::stoi(hex.substr(at, 2), nullptr, 16));
    return bytes;
}

class ProgramSandbox : public ::testing::Test {
protected:
    // `tag` names the folder ("dw_<tag>_e2e_<pid>"); `extraFolders` are made beside the three.
    explicit ProgramSandbox(std::string tag, std::initializer_list<const char*> extraFolders = {})
        : m_tag(std::move(tag)),
          m_extraFolders(extraFolders.begin(), extraFolders.end())
    {}

    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_root = fs::temp_directory_path() / ("dw_" + m_tag + "_e2e_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        for (const char* folder : {"run", "data", "config"})
            fs::create_directories(m_root / folder);
        for (const std::string& folder : m_extraFolders)
            fs::create_directories(m_root / folder);
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
        m_env = {
            {"XDG_RUNTIME_DIR", (m_root / "run").string()},
            {"XDG_DATA_HOME", (m_root / "data").string()},
            {"XDG_CONFIG_HOME", (m_root / "config").string()},
            // No session bus: the program runs without messages to other programs.
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (m_root / "no-bus").string()},
            {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (m_root / "no-bus").string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
            {"DUNWAKE_DEBUG", "1"},
        };
    }

    void TearDown() override
    {
        if (!HasFailure())
            std::filesystem::remove_all(m_root);
        else
            std::cout << "output of the run kept in " << m_root << '\n';
    }

    // The per-user data folder of one device family ("keyboard", "HD", ...).
    std::filesystem::path FamilyFolder(const std::string& family) const
    {
        return m_root / "data" / "VEXLO Dunwake 75 tri-mode" / family;
    }

    std::filesystem::path m_root;
    std::map<std::string, std::string> m_env;

private:
    std::string m_tag;
    std::vector<std::string> m_extraFolders;
};

}  // namespace dw::app::test

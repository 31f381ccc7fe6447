#pragma once

// A private folder under the system's temporary folder for one test, removed with everything in
// it when the test ends. Every test that needs files on disk takes its folder from here.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace dw::test {

class TempFolder {
public:
    // `tag` names the folder ("dw-<tag>-XXXXXX") so a folder left behind by a crash says whose
    // it is.
    explicit TempFolder(const std::string& tag = "test")
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("dw-" + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    // A file of this folder as the wide path the program's file code takes (the folder's own
    // path is ASCII; `name` is converted as the file system's narrow names are).
    std::wstring File(const std::string& name) const { return (m_path / name).wstring(); }
    // The folder itself as a wide path ending in '/'.
    std::wstring Folder() const { return m_path.wstring() + L"/"; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace dw::test

/*
 * Resolves the per-user folders from environment variables and the user database. The ...From
 * functions take raw values so each rule can be fed directly. ProductDataFolder,
 * ProductConfigFolder, RuntimeFolder and UserPicturesFolder read getenv and combine those
 * functions with JoinPath. EnsureFolder creates a path one component at a time. The pictures
 * folder comes from user-dirs.dirs, with two fallbacks.
 */
#include "platform/folders/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dw::platform {

namespace {

bool IsAbsolute(const char* value)
{
    return value != nullptr && value[0] == '/';
}

// A lone "/" is kept, "/home/u//" becomes "/home/u", and an empty string stays empty.
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFromUserDatabase()
{
    // When sysconf gives no size, 16384 bytes are used. A buffer that is too small makes
    // getpwuid_r fail with ERANGE, which yields an empty home here; there is no retry.
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // Looks up the real user id. An error and a missing entry both give an empty home.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return IsAbsolute(found->pw_dir) ? std::string(found->pw_dir) : std::string();
}

std::string BaseFolderFrom(const char* xdgValue, const char* home,
                           std::string_view defaultBelowHome)
{
    if (IsAbsolute(xdgValue))
        return WithoutTrailingSlashes(xdgValue);
    // Home is looked up only when the XDG value is unset or relative, so an absolute XDG value
    // works even without a home folder.
    std::string homeFolder = HomeFolderFrom(home);
    if (homeFolder.empty())
        return {};
    // A home of "/" is cleared before the join, so the result is "/.config" rather than
    // "//.config".
    if (homeFolder == "/")
        homeFolder.clear();
    return homeFolder + "/" + std::string(defaultBelowHome);
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string HomeFolderFrom(const char* home)
{
    if (IsAbsolute(home))
        return WithoutTrailingSlashes(home);
    // The database path is stripped of trailing slashes too, so both sources give the same form.
    return WithoutTrailingSlashes(HomeFromUserDatabase());
}

std::string DataHomeFrom(const char* xdgDataHome, const char* home)
{
    return BaseFolderFrom(xdgDataHome, home, ".local/share");
}

std::string ConfigHomeFrom(const char* xdgConfigHome, const char* home)
{
    return BaseFolderFrom(xdgConfigHome, home, ".config");
}

std::string RuntimeDirFrom(const char* xdgRuntimeDir)
{
    return IsAbsolute(xdgRuntimeDir) ? WithoutTrailingSlashes(xdgRuntimeDir) : std::string();
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return {};
    std::string path(folder);
    // A folder of "/" is not doubled: JoinPath("/", "x") gives "/x".
    if (path.back() != '/')
        path.push_back('/');
    path.append(name);
    return path;
}

std::string ProductDataFolder()
{
    return JoinPath(DataHomeFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                    kProductTitleUtf8);
}

std::string ProductConfigFolder()
{
    return JoinPath(ConfigHomeFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
                    kProductTitleUtf8);
}

std::string RuntimeFolder()
{
    return RuntimeDirFrom(std::getenv("XDG_RUNTIME_DIR"));
}

bool EnsureFolder(const std::string& folder)
{
    // Empty and relative paths are refused.
    if (folder.empty() || folder[0] != '/')
        return false;
    // Each prefix ending before a '/' is created in turn; one that exists already is fine.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        // With slash at npos the prefix is the whole path, so the last component is created in the
        // same loop: "/a/b" creates "/a", then "/a/b". Folders that already exist keep their mode.
        // EEXIST is also returned when a non-folder has that name, which IsFolder then rejects.
        const std::string prefix = folder.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return IsFolder(folder);
}

std::string PicturesDirFromUserDirs(std::string_view text, std::string_view home)
{
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    size_t start = 0;
    // Only lines that start exactly with the key count; leading blanks or a '#' prevent a match.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.substr(0, kKey.size()) != kKey)
            continue;
        line.remove_prefix(kKey.size());
        // The value must be in double quotes. A badly quoted value ends the search with empty
        // instead of looking at later lines.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"')
            return {};
        line = line.substr(1, line.size() - 2);
        // Only a leading "$HOME" is replaced, and no escapes are processed: "\"$HOME/Bilder\""
        // with home "/home/u" gives "/home/u/Bilder".
        if (line.substr(0, 5) == "$HOME")
            return std::string(home) + std::string(line.substr(5));
        // Any other value must be absolute; an empty or relative one gives empty.
        return line.empty() || line.front() != '/' ? std::string() : std::string(line);
    }
    return {};
}

std::string UserPicturesFolder()
{
    const std::string home = HomeFolderFrom(std::getenv("HOME"));
    struct stat info {};
    // Empty paths are rejected before stat is called.
    const auto isFolder = [&info](const std::string& path) {
        return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    };
    const std::string configHome =
        ConfigHomeFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!configHome.empty()) {
        std::string text;
        if (FILE* file = std::fopen(JoinPath(configHome, "user-dirs.dirs").c_str(), "r")) {
            char chunk[1024];
            size_t count = 0;
            // The size is checked only after fread, so a chunk read once 65536 bytes are held is
            // dropped; the text never exceeds 65536 + 1023 bytes. A file that cannot be opened
            // leaves the text empty, which finds no key.
            while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() < 65536)
                text.append(chunk, count);
            std::fclose(file);
        }
        // An entry naming a folder that does not exist falls through to home + "/Pictures".
        if (const std::string pictures = PicturesDirFromUserDirs(text, home); isFolder(pictures))
            return pictures;
    }
    if (const std::string pictures = JoinPath(home, "Pictures"); isFolder(pictures))
        return pictures;
    // When no home folder is found, home is empty, so the result is empty too.
    return home;
}

}  // namespace dw::platform

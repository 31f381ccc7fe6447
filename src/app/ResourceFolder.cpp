/*
 * Chooses the folder the skin's resources are read from and builds file paths inside it. A
 * non-empty override from the environment wins without any existence check. Otherwise "resources"
 * beside the executable is tried, then "../share/dunwake" relative to it, and the first one that
 * exists is chosen. `tried` records each candidate in order for reporting, and an empty folder
 * means that none was found. Resource names are normalised so that no path can climb out of the
 * folder.
 */
#include "app/ResourceFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace dw::app {

namespace {

constexpr std::string_view kBesideExecutable = "resources";
constexpr std::string_view kInstalledRelative = "../share/dunwake";

std::string StripTrailingSeparators(std::string folder)
{
    // The size check keeps the root: "/" stays "/", while "/opt/dw//" becomes "/opt/dw".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool IsExistingFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

ResourceFolderLookup ResolveResourceFolder(const char* overrideFolder,
                                           const std::string& executableFolder,
                                           const std::function<bool(const std::string&)>& isFolder)
{
    ResourceFolderLookup lookup;
    if (overrideFolder != nullptr && overrideFolder[0] != '\0') {
        lookup.folder = StripTrailingSeparators(overrideFolder);
        lookup.source = ResourceFolderSource::Override;
        lookup.tried.push_back(lookup.folder);
        return lookup;
    }
    // Without a known executable folder there are no candidates, so `tried` stays empty and the
    // folder is empty.
    if (executableFolder.empty())
        return lookup;

    const std::string base = StripTrailingSeparators(executableFolder);
    const std::array<std::pair<std::string, ResourceFolderSource>, 2> candidates = {{
        {ResourcePath(base, kBesideExecutable), ResourceFolderSource::BesideExecutable},
        {base + "/" + std::string(kInstalledRelative), ResourceFolderSource::Installed},
    }};
    for (const auto& [folder, source] : candidates) {
        lookup.tried.push_back(folder);
        if (isFolder(folder)) {
            lookup.folder = folder;
            lookup.source = source;
            return lookup;
        }
    }
    return lookup;
}

std::string ExecutableFolder()
{
    std::array<char, 4096> buffer{};
    // readlink does not write a terminator. A length that fills the space it was given may be a
    // cut-off path, so it counts as a failure.
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size() - 1)
        return {};
    const std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // An executable in the root folder, such as "/dunwake", gives "/" rather than an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

ResourceFolderLookup FindResourceFolder()
{
    return ResolveResourceFolder(std::getenv(kResourcesEnvironmentVariable), ExecutableFolder(),
                                 IsExistingFolder);
}

// Backslashes become slashes, leading and repeated separators are dropped, and any component that
// is exactly ".." rejects the whole name with an empty result: "skin\\\\main.png" gives
// "skin/main.png", "a/../b" gives "", and "..." is kept.
std::string NormaliseResourceName(std::string_view name)
{
    std::string normalised;
    normalised.reserve(name.size());
    size_t componentStart = 0;
    auto componentIsParent = [&] {
        return normalised.compare(componentStart, std::string::npos, "..") == 0;
    };
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (normalised.empty() || normalised.back() == '/')
                continue;
            if (componentIsParent())
                return {};
            normalised.push_back('/');
            componentStart = normalised.size();
            continue;
        }
        normalised.push_back(c);
    }
    if (componentIsParent())
        return {};
    return normalised;
}

std::string ResourcePath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return {};
    const std::string relative = NormaliseResourceName(name);
    // An empty result from a non-empty name means the name was rejected, so no path is built. An
    // empty name gives the folder itself with a trailing slash.
    if (relative.empty() && !name.empty())
        return {};
    std::string path(folder);
    if (path.back() != '/')
        path.push_back('/');
    path += relative;
    return path;
}

}  // namespace dw::app

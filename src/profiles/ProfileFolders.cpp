/*
 * Turns the environment into absolute folder paths for profile documents and creates the per-user
 * folders when they are asked for. DataHomeFrom picks the XDG data folder, FromEnvironment feeds
 * it the live environment, and the constructor makes both base folders end in '/'. UserDataRoot
 * and DeviceFolder append names and call EnsureFolder on every call, so each call may touch the
 * file system; FactoryDataFolder, FactoryProfilePath and ProfilePath only build strings. Names
 * that come from outside pass IsPlainFileName before they are joined into a path.
 */
#include "profiles/ProfileFolders.h"

#include "platform/Utf8.h"
#include "profiles/JsonDocument.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dw {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;

// An empty path stays empty, so an unknown data home is still seen as empty by UserDataRoot.
std::wstring WithTrailingSlash(std::wstring path)
{
    if (!path.empty() && path.back() != L'/')
        path += L'/';
    return path;
}

bool IsFolder(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFromUserDatabase()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the limit is indeterminate; 16384 bytes are used then.
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry {};
    struct passwd* result = nullptr;
    // A lookup error, no entry for the uid, or an entry without a home field all give an empty
    // string, which DataHomeFrom treats as no home folder.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 ||
        result == nullptr || result->pw_dir == nullptr)
        return {};
    return result->pw_dir;
}

}  // namespace

bool EnsureFolder(const std::wstring& folder)
{
    std::string path = platform::WideToUtf8(folder);
    // Trailing slashes are stripped but a lone "/" is kept, e.g. "/a/b//" becomes "/a/b".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return false;
    if (IsFolder(path))
        return true;
    // Create each missing level from the top down.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string level = path.substr(0, slash);
        if (::mkdir(level.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // Checked again because EEXIST also passes when the last level exists as a file rather than a
    // folder.
    return IsFolder(path);
}

CProfileFolders::CProfileFolders(std::wstring dataHome, std::wstring resourceFolder)
    : m_dataHome(WithTrailingSlash(std::move(dataHome))),
      m_resourceFolder(WithTrailingSlash(std::move(resourceFolder)))
{}

std::wstring CProfileFolders::DataHomeFrom(const char* xdgDataHome, const char* home)
{
    // The XDG rules: a relative XDG_DATA_HOME is invalid and ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return platform::Utf8ToWide(xdgDataHome);
    // HOME is used only when it is absolute; otherwise the user database gives the home folder.
    std::string homeFolder =
        (home != nullptr && home[0] == '/') ? std::string(home) : HomeFromUserDatabase();
    if (homeFolder.empty())
        return {};
    while (homeFolder.size() > 1 && homeFolder.back() == '/')
        homeFolder.pop_back();
    // A home of "/" is cleared so the result is "/.local/share" rather than "//.local/share".
    if (homeFolder == "/")
        homeFolder.clear();
    return platform::Utf8ToWide(homeFolder + "/.local/share");
}

CProfileFolders CProfileFolders::FromEnvironment(std::wstring resourceFolder)
{
    return CProfileFolders(DataHomeFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                           std::move(resourceFolder));
}

std::wstring CProfileFolders::UserDataRoot() const
{
    if (m_dataHome.empty())
        return {};
    // E.g. a data home "/home/u/.local/share/" gives "/home/u/.local/share/VEXLO Dunwake 75
    // tri-mode/".
    std::wstring root = m_dataHome + std::wstring(kProductTitle) + L'/';
    // The result of EnsureFolder is ignored; the path is returned whether or not the folder could
    // be made.
    EnsureFolder(root);
    return root;
}

std::wstring CProfileFolders::DeviceFolder(std::wstring_view familyName) const
{
    // The family name is checked before anything is created, so a rejected name never creates a
    // folder.
    if (!IsPlainFileName(platform::WideToUtf8(familyName)))
        return {};
    const std::wstring root = UserDataRoot();
    if (root.empty())
        return {};
    std::wstring folder = root + std::wstring(familyName) + L'/';
    EnsureFolder(folder);
    return folder;
}

std::wstring CProfileFolders::FactoryDataFolder() const
{
    return m_resourceFolder + std::wstring(kFactoryDataFolderName) + L'/';
}

std::wstring CProfileFolders::FactoryProfilePath(std::wstring_view familyName) const
{
    if (!IsPlainFileName(platform::WideToUtf8(familyName)))
        return {};
    return FactoryDataFolder() + std::wstring(familyName) + std::wstring(kProfileExtension);
}

std::wstring CProfileFolders::ProfilePath(const std::wstring& deviceFolder,
                                          std::wstring_view profileId)
{
    // WithTrailingSlash lets the folder be given with or without its '/'.
    if (deviceFolder.empty() || !IsPlainFileName(platform::WideToUtf8(profileId)))
        return {};
    return WithTrailingSlash(deviceFolder) + std::wstring(profileId) +
           std::wstring(kProfileExtension);
}

}  // namespace dw

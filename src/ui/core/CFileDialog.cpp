/*
 * Shows open and save dialogs through the UI backend and remembers the folder each filter was last
 * used in. Open and Save first consume an answer queued by QueueAnswer under a mutex; otherwise
 * they pass the backend a title, the filter parsed by ParseFilter, and a start folder from
 * StartFolderFor. Remember then stores the chosen file's folder, keyed by the whole filter string,
 * in a process-wide map and, once KeepFoldersIn has supplied a store, in that store too. The
 * queued answer is the only state behind a lock; the folder map and store pointer are used without
 * one.
 */
#include "ui/core/CFileDialog.h"

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/Utf8.h"
#include "platform/store/IRegistryStore.h"
#include "platform/store/RegistryKeys.h"
#include "ui/core/CResourceManager.h"

namespace dw::ui {

namespace {

// Strips iswspace characters from both ends; text made only of spaces becomes empty.
std::wstring Trim(const std::wstring& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::iswspace(text[begin]))
        ++begin;
    while (end > begin && std::iswspace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Always yields at least one part and keeps empty pieces: "a||b" gives "a", "", "b", and "" gives
// a single empty part.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
        if (at == std::wstring::npos)
            return parts;
        start = at + 1;
    }
}

// "Profile Files(*.json)" -> "Profile Files": the backend shows the patterns itself.
std::wstring WithoutPatternList(const std::wstring& description)
{
    const std::wstring trimmed = Trim(description);
    if (trimmed.empty() || trimmed.back() != L')')
        return trimmed;
    // Only a trailing parenthesis group that contains '*' is removed, so "Version (2)" is kept as
    // written.
    const size_t open = trimmed.rfind(L'(');
    if (open == std::wstring::npos || trimmed.find(L'*', open) == std::wstring::npos)
        return trimmed;
    return Trim(trimmed.substr(0, open));
}

constexpr const wchar_t* kAllFiles = L"*";

// The folder each filter was last used in, for this run of the program (UI thread only).
std::map<std::wstring, std::wstring>& LastFolders()
{
    static std::map<std::wstring, std::wstring> folders;
    return folders;
}

// Where the folders are kept between runs, if anywhere (UI thread only).
platform::IRegistryStore* g_folderStore = nullptr;

const std::wstring& FoldersKey()
{
    static const std::wstring key =
        std::wstring(platform::kProgramSettingsKey) + L"\\FileDialogFolders";
    return key;
}

// Only absolute paths starting with '/' qualify. The error_code overload makes a missing or
// unreadable path return false instead of throwing.
bool IsFolder(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && path.front() == L'/' &&
           std::filesystem::is_directory(platform::WideToUtf8(path), error);
}

// "/a/b.txt" gives "/a", "/b.txt" gives "/", and a name without a slash gives empty.
std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return {};
    return slash == 0 ? std::wstring(L"/") : path.substr(0, slash);
}

std::wstring HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return L"/";
    std::wstring folder;
    // Each byte of HOME is widened one by one as a single character rather than decoded as UTF-8.
    for (const char* c = home; *c != '\0'; ++c)
        folder.push_back(static_cast<unsigned char>(*c));
    return folder;
}

std::wstring TitleOr(const std::wstring& title, const wchar_t* key)
{
    return title.empty() ? CResourceManager::GetInstance().GetText(key) : title;
}

std::wstring Remember(const std::wstring& filter, std::wstring chosen)
{
    // A cancelled dialog returns empty and leaves the remembered folder unchanged.
    if (chosen.empty())
        return chosen;
    const std::wstring folder = FolderOf(chosen);
    LastFolders()[filter] = folder;
    // The in-memory map takes even an empty filter or folder; the store is written only when both
    // are non-empty.
    if (g_folderStore != nullptr && !filter.empty() && !folder.empty())
        g_folderStore->SetString(FoldersKey(), filter, folder);
    return chosen;
}

}  // namespace

// Example: "(*.png)|*.png|(*.*)|*.*||" splits into "(*.png)", "*.png", "(*.*)", "*.*", "", "".
// This gives { "", ["*.png"] } and { "", ["*"] }, and the final empty pair ends the list.
std::vector<FileDialogFilter> CFileDialog::ParseFilter(const std::wstring& filter)
{
    std::vector<FileDialogFilter> filters;
    const std::vector<std::wstring> parts = Split(filter, L'|');
    for (size_t i = 0; i < parts.size(); i += 2) {
        FileDialogFilter entry;
        entry.description = WithoutPatternList(parts[i]);
        if (i + 1 < parts.size())
            for (const std::wstring& pattern : Split(parts[i + 1], L';'))
                if (std::wstring trimmed = Trim(pattern); !trimmed.empty())
                    entry.patterns.push_back(trimmed == L"*.*" ? std::wstring(kAllFiles)
                                                               : std::move(trimmed));
        // An empty pair stops parsing, so any pairs after it are ignored.
        if (entry.description.empty() && entry.patterns.empty())
            break;
        if (entry.patterns.empty())
            entry.patterns.push_back(kAllFiles);
        filters.push_back(std::move(entry));
    }
    return filters;
}

namespace {

std::mutex g_answerLock;
std::optional<CFileDialog::QueuedAnswer> g_queuedAnswer;

std::optional<CFileDialog::QueuedAnswer> TakeQueuedAnswer()
{
    std::lock_guard lock(g_answerLock);
    // Exchanging under the lock ensures one queued answer is consumed by exactly one dialog.
    return std::exchange(g_queuedAnswer, std::nullopt);
}

}  // namespace

void CFileDialog::QueueAnswer(QueuedAnswer answer)
{
    std::lock_guard lock(g_answerLock);
    g_queuedAnswer = std::move(answer);
}

bool CFileDialog::HasQueuedAnswer()
{
    std::lock_guard lock(g_answerLock);
    return g_queuedAnswer.has_value();
}

std::wstring CFileDialog::StartFolderFor(const std::wstring& filter)
{
    // A remembered folder is used only while it still exists; otherwise the store is tried, then
    // HOME.
    if (const auto found = LastFolders().find(filter);
        found != LastFolders().end() && IsFolder(found->second))
        return found->second;
    if (g_folderStore != nullptr && !filter.empty())
        if (std::optional<std::wstring> kept = g_folderStore->GetString(FoldersKey(), filter);
            kept && IsFolder(*kept))
            return *kept;
    return HomeFolder();
}

void CFileDialog::KeepFoldersIn(platform::IRegistryStore* store)
{
    g_folderStore = store;
}

std::wstring CFileDialog::Open(IUIBackend& backend, HWND owner, const std::wstring& filter,
                               const std::wstring& title, const std::wstring& startFolder)
{
    // A queued answer bypasses the backend and does not update the remembered folder.
    if (const std::optional<QueuedAnswer> answer = TakeQueuedAnswer())
        return answer->cancel ? std::wstring() : answer->path;
    // A start folder given by the caller is passed on as it is, without the existence check
    // StartFolderFor applies.
    return Remember(
        filter, backend.OpenFileDialog(owner, TitleOr(title, kOpenTitleKey), ParseFilter(filter),
                                       startFolder.empty() ? StartFolderFor(filter) : startFolder));
}

std::wstring CFileDialog::Save(IUIBackend& backend, HWND owner, const std::wstring& filter,
                               const std::wstring& title, const std::wstring& startFolder,
                               const std::wstring& suggestedName)
{
    if (const std::optional<QueuedAnswer> answer = TakeQueuedAnswer())
        return answer->cancel ? std::wstring() : answer->path;
    return Remember(
        filter, backend.SaveFileDialog(owner, TitleOr(title, kSaveTitleKey), ParseFilter(filter),
                                       startFolder.empty() ? StartFolderFor(filter) : startFolder,
                                       suggestedName));
}

}  // namespace dw::ui

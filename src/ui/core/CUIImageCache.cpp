/*
 * Loads each image once per file name: from the prefetch when allowed, else from the @2x file at
 * high DPI, else from the plain file. It decodes through the backend and stores the result, null
 * included, with the scale it was loaded at.
 */
#include "ui/core/CUIImageCache.h"

#include <fstream>
#include <optional>
#include <vector>

#include "platform/Utf8.h"
#include "ui/core/CImagePrefetch.h"
#include "ui/core/UIDebug.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {

constexpr size_t kMaxImageBytes = 64u * 1024u * 1024u;

// "img/a.png" -> "img/a@2x.png".
std::wstring HighDpiName(const std::wstring& file)
{
    const size_t slash = file.find_last_of(L'/');
    const size_t dot = file.find_last_of(L'.');
    // A dot only in a folder name counts as no extension: img.d/a becomes img.d/a@2x.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return file + L"@2x";
    return file.substr(0, dot) + L"@2x" + file.substr(dot);
}

bool ReadFile(const std::wstring& path, std::vector<uint8_t>& out)
{
    // Opened at the end so tellg gives the file size; empty files and files over 64 MiB are
    // refused.
    std::ifstream in(platform::WideToUtf8(path), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<size_t>(size) > kMaxImageBytes)
        return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

std::shared_ptr<UIImage> CUIImageCache::Get(const std::wstring& file, const std::wstring& folder,
                                            bool highDpi, IUIBackend* backend)
{
    if (file.empty())
        return nullptr;
    // Entries are keyed by file alone, so a later call with another folder or DPI flag gets the
    // cached result.
    if (const auto it = m_images.find(file); it != m_images.end())
        return it->second.image;
    Entry entry;
    if (m_prefetch && !highDpi) {
        if (std::optional<std::shared_ptr<UIImage>> prefetched = m_prefetch->Take(file);
            prefetched && *prefetched) {
            entry.image = std::move(*prefetched);
            m_images[file] = entry;
            return entry.image;
        }
    }
    std::vector<uint8_t> bytes;
    const std::wstring path = JoinPath(folder, file);
    bool found = false;
    if (highDpi && ReadFile(HighDpiName(path), bytes)) {
        entry.scale = 2;
        found = true;
    }
    if (!found) {
        found = ReadFile(path, bytes);
        entry.scale = 1;
    }
    if (found && backend != nullptr)
        entry.image = backend->DecodeImage(bytes);
    // m_missingLogged is not cleared by Remove or Clear, so each name is logged at most once.
    if (!entry.image && m_missingLogged.insert(file).second)
        UIDebugOutput(L"window library: image " + path +
                      (found ? L" is not an image" : L" is missing"));
    m_images[file] = entry;
    return entry.image;
}

int CUIImageCache::GetScale(const std::wstring& file) const
{
    const auto it = m_images.find(file);
    return it == m_images.end() ? 1 : it->second.scale;
}

void CUIImageCache::Remove(const std::wstring& file)
{
    m_images.erase(file);
}

void CUIImageCache::Clear()
{
    m_images.clear();
}

}  // namespace dw::ui

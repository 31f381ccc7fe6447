/*
 * Prefetches the images a layout file names on a worker thread. The constructor starts Run, which
 * reads the layout, lists its image names with ImageFilesOf, then reads and decodes each listed
 * file in turn and stores the result in m_done. Take first waits until the list is known, then
 * until the worker has moved past the requested file. It then removes the file from both m_files
 * and m_done, so each image is handed over at most once. All shared state sits under m_mutex, and
 * m_progress wakes waiters after every change.
 */
#include "ui/core/CImagePrefetch.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/Utf8.h"
#include "ui/core/IUIBackend.h"
#include "ui/core/UIString.h"

namespace dw::ui {

namespace {

// The images of a skin are small; a layout or image file beyond these sizes is not read.
constexpr std::streamoff kMaxLayoutBytes = 4 << 20;
constexpr std::streamoff kMaxImageBytes = 64 << 20;

// Opens at the end so tellg gives the size, then seeks back and reads everything in one call. An
// empty file, a failed tellg (-1) or a size above the limit returns false, as does any open or
// read failure.
bool ReadWhole(const std::wstring& path, std::streamoff limit, std::string& out)
{
    std::ifstream in(platform::WideToUtf8(path), std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > limit)
        return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size));
}

}  // namespace

CImagePrefetch::CImagePrefetch(IUIBackend& backend, std::wstring resourceFolder,
                               std::wstring layoutFile)
    : m_backend(backend),
      m_folder(std::move(resourceFolder)),
      m_layoutFile(std::move(layoutFile))
{
    // Started last in the body because Run reads m_folder, m_layoutFile and the shared state at
    // once.
    m_thread = std::thread([this] { Run(); });
}

CImagePrefetch::~CImagePrefetch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Wakes any Take still waiting; the worker sees m_stop only between files, so join may wait
    // for one decode to finish.
    m_progress.notify_all();
    m_thread.join();
}

// Each match is a run of name characters ending in an image extension, case-insensitive, found
// anywhere in the text. Quotes are not in the class, so in "file='btn/ok.PNG' corner='2,2,2,2'"
// the match is btn/ok.PNG. Repeats are dropped by a linear search.
std::vector<std::wstring> CImagePrefetch::ImageFilesOf(const std::string& layoutText)
{
    // An image attribute is a file name, or a "file='...'" inside a longer description.
    static const std::regex kImageName(R"([A-Za-z0-9_@./\\-]+\.(png|jpg|jpeg|bmp))",
                                       std::regex::icase);
    std::vector<std::wstring> files;
    for (auto it = std::sregex_iterator(layoutText.begin(), layoutText.end(), kImageName);
         it != std::sregex_iterator(); ++it) {
        std::wstring file = platform::Utf8ToWide(it->str());
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(std::move(file));
    }
    return files;
}

std::optional<std::shared_ptr<UIImage>> CImagePrefetch::Take(const std::wstring& file)
{
    std::unique_lock lock(m_mutex);
    m_progress.wait(lock, [this] { return m_listed || m_stop; });
    const auto position = std::find(m_files.begin(), m_files.end(), file);
    if (position == m_files.end())
        return std::nullopt;
    // The index is taken before the second wait; m_next passing it means the worker has finished
    // this file.
    const size_t index = static_cast<size_t>(position - m_files.begin());
    // Waits only for this file: it is decoded when the worker has moved past it.
    m_progress.wait(lock, [&] { return m_done.contains(file) || m_stop || m_next > index; });
    const auto done = m_done.find(file);
    if (done == m_done.end())
        return std::nullopt;  // the worker was stopped first; the caller decodes it itself
    // Erasing an earlier entry shifts the later ones left, so m_next drops by one to keep pointing
    // at the same file: with [a,b,c] and m_next 2, taking a gives [b,c] and m_next 1, still c.
    std::shared_ptr<UIImage> image = std::move(done->second);
    m_done.erase(done);
    m_files.erase(position);
    if (m_next > index)
        --m_next;
    return image;
}

void CImagePrefetch::Run()
{
    std::string layout;
    // If the layout cannot be read, the list stays empty but m_listed is still set, so Take does
    // not block and returns nothing.
    const bool read = ReadWhole(JoinPath(m_folder, m_layoutFile), kMaxLayoutBytes, layout);
    {
        std::lock_guard lock(m_mutex);
        if (read)
            m_files = ImageFilesOf(layout);
        m_listed = true;
    }
    m_progress.notify_all();
    for (;;) {
        std::wstring file;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop || m_next >= m_files.size())
                break;
            // The name is copied under the lock and decoded without it, so Take calls for other
            // files are not held up by a decode.
            file = m_files[m_next];
        }
        std::string bytes;
        std::shared_ptr<UIImage> image;
        // An unreadable or oversized file is stored as a null image: Take then returns a null
        // pointer rather than nothing.
        if (ReadWhole(JoinPath(m_folder, file), kMaxImageBytes, bytes))
            image = m_backend.DecodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        {
            std::lock_guard lock(m_mutex);
            // Files before this one may have been taken meanwhile: its place is looked up again.
            const auto position = std::find(m_files.begin(), m_files.end(), file);
            if (position != m_files.end()) {
                m_done[file] = std::move(image);
                m_next = static_cast<size_t>(position - m_files.begin()) + 1;
            }
        }
        m_progress.notify_all();
    }
    {
        std::lock_guard lock(m_mutex);
        // Moves m_next past every entry so that, after a stop, any Take still waiting wakes and
        // finds no image.
        m_next = m_files.size();
    }
    m_progress.notify_all();
}

}  // namespace dw::ui

#pragma once

// Decodes, on a thread of its own, the images a layout file names, while the UI thread is busy
// starting up, so that the window's first paint finds them decoded instead of decoding them
// itself. The paint manager asks it first (CPaintManagerUI::UseImagePrefetch); each image is
// handed over once, and an image it has not finished yet is waited for rather than decoded
// twice. Images it was not asked for are not its business: the paint manager loads them as
// always.
//
// The backend's DecodeImage must be callable from another thread (the Qt backend's is: QImage
// is reentrant). The thread ends by itself after the last image, or early when the object goes.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/core/IRenderContext.h"

namespace dw::ui {

class IUIBackend;

class CImagePrefetch {
public:
    // Starts decoding every image file `layoutFile` names (a ".png", ".jpg" or ".bmp" path in
    // an attribute), each relative to `resourceFolder`, in the order the layout names them.
    CImagePrefetch(IUIBackend& backend, std::wstring resourceFolder, std::wstring layoutFile);
    ~CImagePrefetch();
    CImagePrefetch(const CImagePrefetch&) = delete;
    CImagePrefetch& operator=(const CImagePrefetch&) = delete;

    // The decoded image of `file` (null when it is missing or not an image) when `file` is one
    // of the layout's images and was not taken before; waits while it is still being decoded.
    // Nothing otherwise.
    std::optional<std::shared_ptr<UIImage>> Take(const std::wstring& file);

    // The image file names a layout's text contains, without repeats, in order of appearance.
    static std::vector<std::wstring> ImageFilesOf(const std::string& layoutText);

private:
    void Run();

    IUIBackend& m_backend;
    const std::wstring m_folder;
    const std::wstring m_layoutFile;

    std::mutex m_mutex;
    std::condition_variable m_progress;
    bool m_listed = false;  // the layout was read and the files below are known
    bool m_stop = false;
    std::vector<std::wstring> m_files;
    size_t m_next = 0;  // files before this one are decoded (or being decoded)
    std::map<std::wstring, std::shared_ptr<UIImage>> m_done;
    std::thread m_thread;
};

}  // namespace dw::ui

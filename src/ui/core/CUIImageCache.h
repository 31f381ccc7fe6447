#pragma once

// The images one window has drawn, each loaded once from the skin folder (or an absolute path)
// and decoded by the backend. At a DPI above 96 a file named name@2x.ext beside the image is
// preferred when present, and the image's scale says which one was loaded. A file that is
// missing or not an image is remembered too (and logged once), so it costs one disk look-up,
// not one per paint.
//
// Everything here runs on the UI thread.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "ui/core/IUIBackend.h"

namespace dw::ui {

class CImagePrefetch;

class CUIImageCache {
public:
    // The image of a file name as a layout writes it, looked up under folder. Null when missing
    // or not an image, or when there is no backend to decode it.
    std::shared_ptr<UIImage> Get(const std::wstring& file, const std::wstring& folder, bool highDpi,
                                 IUIBackend* backend);
    // 2 for an image loaded from its @2x file, else 1 (also for a file never asked for).
    int GetScale(const std::wstring& file) const;
    void Remove(const std::wstring& file);
    void Clear();
    // Images decoded ahead on another thread: Get takes them from there first (at 96 DPI only:
    // the prefetch decodes the plain files, not their @2x versions).
    void UsePrefetch(std::shared_ptr<CImagePrefetch> prefetch) { m_prefetch = std::move(prefetch); }

private:
    struct Entry {
        std::shared_ptr<UIImage> image;
        int scale = 1;
    };

    std::map<std::wstring, Entry> m_images;
    std::set<std::wstring> m_missingLogged;
    std::shared_ptr<CImagePrefetch> m_prefetch;
};

}  // namespace dw::ui

#pragma once

// Open and save dialogs over the backend, taking filters in the "description|patterns|...||"
// form the program writes ("Profile Files(*.json)|*.json;|", "(*.png)|*.png|(*.*)|*.*||").
//
// Every dialog gets a title (the caller's, else the language file's "filedialog_open_title" or
// "filedialog_save_title"), a clean filter (a description does not repeat its patterns: the
// backend shows them once, and "*.*" is "*" so that names without a dot are listed), and a start
// folder: the caller's, else the folder last used with the same filter (kept in the settings
// store across runs, when one is given, and only while it still exists), else the home folder,
// never the program's working folder. The backend centres the dialog on its owner and keeps the
// program's own messages flowing while it runs.

#include <string>
#include <vector>

#include "ui/core/IUIBackend.h"

namespace dw::platform {
class IRegistryStore;
}

namespace dw::ui {

class CFileDialog {
public:
    // An answer given in advance to the next open or save dialog (automation drives the program
    // this way): that dialog is not shown and answers `path`, or is cancelled. One answer is
    // queued at a time; a new one replaces it. Any thread.
    struct QueuedAnswer {
        bool cancel = false;
        std::wstring path;
    };
    static void QueueAnswer(QueuedAnswer answer);
    static bool HasQueuedAnswer();

    // Language keys of the default titles.
    static constexpr const wchar_t* kOpenTitleKey = L"filedialog_open_title";
    static constexpr const wchar_t* kSaveTitleKey = L"filedialog_save_title";

    // Pairs of description and ';'-separated patterns; spaces around parts are dropped, a
    // trailing "(patterns)" is dropped from a description, a pair whose description and
    // patterns are both empty ends the list, and a description without patterns matches every
    // file.
    static std::vector<FileDialogFilter> ParseFilter(const std::wstring& filter);

    // The chosen path, or empty when the user cancelled (a queued answer first).
    static std::wstring Open(IUIBackend& backend, HWND owner, const std::wstring& filter,
                             const std::wstring& title = {}, const std::wstring& startFolder = {});
    static std::wstring Save(IUIBackend& backend, HWND owner, const std::wstring& filter,
                             const std::wstring& title = {}, const std::wstring& startFolder = {},
                             const std::wstring& suggestedName = {});

    // The folder a dialog with this filter starts in when the caller names none.
    static std::wstring StartFolderFor(const std::wstring& filter);

    // Where the folders last used are kept between runs: one text value per filter, under the
    // program's settings key + "\\FileDialogFolders". Without a store (the default) they last
    // while the program runs. The store must outlive every dialog; nullptr stops keeping them.
    // UI thread.
    static void KeepFoldersIn(platform::IRegistryStore* store);
};

}  // namespace dw::ui

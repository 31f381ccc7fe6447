#pragma once

// Runs one open or save dialog of the Qt backend: Qt's own dialog (the same on every desktop, so
// that it can be placed, scaled and translated), titled, with the filters as "Description
// (*.a *.b)", opened in the start folder, centred on its owner and drawn at the owner's density.
// It runs inside the program's message loop, so that the program's messages, timers and the
// automation channel go on while it is open; without a loop it runs Qt's.

#include <QString>

#include <string>
#include <vector>

#include "ui/core/IUIBackend.h"

class QFileDialog;
class QWidget;

namespace dw::ui::qt {

class CQtFileDialogRunner {
public:
    enum class Mode { Open, Save };

    // "Profile files (*.json);;All files (*)"; a filter without a description shows its
    // patterns alone.
    static QString BuildFilterString(const std::vector<FileDialogFilter>& filters);

    // `owner` may be null (then the dialog is centred on the screen); `scale` is the owner's
    // density over 96 DPI. `loop` may be null.
    static std::wstring Run(Mode mode, QWidget* owner, double scale, CMessageLoop* loop,
                            const std::wstring& title, const std::vector<FileDialogFilter>& filters,
                            const std::wstring& start);

    // The dialog while one runs (tests look at it and close it); null otherwise.
    static QFileDialog* Current();
};

}  // namespace dw::ui::qt

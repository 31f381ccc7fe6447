/*
 * Runs one Qt file dialog and returns the chosen path, or an empty string when the dialog is
 * cancelled. Place scales the dialog's font and size by the owner's density, centres it on the
 * owner and keeps it within the screen's work area. Run records the dialog in CurrentDialog for
 * tests and waits either in the program's message loop or in exec().
 */
#include "ui/backend/qt/CQtFileDialogRunner.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>

#include "ui/backend/qt/QtConvert.h"
#include "ui/core/CMessageLoop.h"

namespace dw::ui::qt {

namespace {

// The dialog's size at 96 DPI.
constexpr int kDialogWidth = 720;
constexpr int kDialogHeight = 460;

QPointer<QFileDialog>& CurrentDialog()
{
    static QPointer<QFileDialog> dialog;
    return dialog;
}

void Place(QFileDialog& dialog, QWidget* owner, double scale)
{
    if (scale > 0 && scale != 1.0) {
        QFont font = dialog.font();
        // The font is scaled in whichever unit it is given, points or pixels.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else if (font.pixelSize() > 0)
            font.setPixelSize(static_cast<int>(font.pixelSize() * scale));
        dialog.setFont(font);
    }
    // A scale of 1.5 asks for 1080x690, which is then cut down to the screen's work area.
    QSize size(static_cast<int>(kDialogWidth * scale), static_cast<int>(kDialogHeight * scale));
    // The dialog centres on the owner's frame when the owner is shown, otherwise on the primary
    // screen's work area, otherwise on a dialog-sized rectangle at the origin.
    const QRect around = owner != nullptr && owner->isVisible()
                             ? owner->frameGeometry()
                             : (QGuiApplication::primaryScreen() != nullptr
                                    ? QGuiApplication::primaryScreen()->availableGeometry()
                                    : QRect(0, 0, size.width(), size.height()));
    QScreen* screen = QGuiApplication::screenAt(around.center());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    QRect area = screen != nullptr ? screen->availableGeometry() : around;
    size = size.boundedTo(area.size());
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(around.center());
    // Kept on the screen when the owner hangs over its edge.
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() - rect.width() + 1)));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() - rect.height() + 1)));
    dialog.setGeometry(rect);
}

}  // namespace

QString CQtFileDialogRunner::BuildFilterString(const std::vector<FileDialogFilter>& filters)
{
    QStringList parts;
    for (const FileDialogFilter& filter : filters) {
        QStringList patterns;
        // Empty patterns are dropped, and a filter left with none matches "*". {"Profile files",
        // {"*.json"}} gives "Profile files (*.json)".
        for (const std::wstring& pattern : filter.patterns)
            if (!pattern.empty())
                patterns << ToQString(pattern);
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        const QString list = patterns.join(QLatin1Char(' '));
        parts << (filter.description.empty()
                      ? list
                      : QStringLiteral("%1 (%2)").arg(ToQString(filter.description), list));
    }
    return parts.join(QStringLiteral(";;"));
}

QFileDialog* CQtFileDialogRunner::Current()
{
    return CurrentDialog().data();
}

std::wstring CQtFileDialogRunner::Run(Mode mode, QWidget* owner, double scale, CMessageLoop* loop,
                                      const std::wstring& title,
                                      const std::vector<FileDialogFilter>& filters,
                                      const std::wstring& start)
{
    QFileDialog dialog(owner, ToQString(title), ToQString(start), BuildFilterString(filters));
    // Qt's widget dialog is forced so that the font and geometry set by Place apply.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(mode == Mode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    Place(dialog, owner, scale);
    CurrentDialog() = &dialog;

    bool finished = false;
    int result = QDialog::Rejected;
    // The handler writes to these locals by reference; the dialog lives in this stack frame, so
    // its signal cannot outlive them.
    QObject::connect(&dialog, &QDialog::finished, [&](int code) {
        finished = true;
        result = code;
    });
    if (loop != nullptr) {
        dialog.open();
        // The program's own loop waits in Qt's dispatcher, so the dialog's events are handled
        // there along with the program's messages.
        loop->RunUntil([&finished] { return finished; });
        // If the loop ended first, the dialog is rejected, so the result is not Accepted and the
        // returned path is empty.
        if (!finished)
            dialog.reject();  // the program is quitting
    } else {
        result = dialog.exec();
    }
    // Cleared before returning, so Current() gives null once the dialog is over.
    CurrentDialog() = nullptr;
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selected file is returned; ExistingFile and AnyFile modes select a single
    // file.
    return ToWString(dialog.selectedFiles().constFirst());
}

}  // namespace dw::ui::qt

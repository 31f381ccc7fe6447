/*
 * Implements the UI backend on Qt: the QApplication, screens, clipboard, fonts, tray, screenshots
 * and file dialogs. WaitForEvents blocks inside Qt's dispatcher until a Qt event arrives, the
 * single-shot deadline timer fires or Wake is called, and Wake may be called from another thread.
 * Window hosts register under their handle, and that map is how dialogs find an owner widget and
 * SaveWindowImage finds what to grab. Widgets handed to RetireWidget are deleted later: from
 * WaitForEvents while no widget event is being handled, or in the destructor.
 */
#include "ui/backend/qt/CQtBackend.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include "ui/backend/qt/CQtFileDialogRunner.h"
#include "ui/backend/qt/CQtHostWidget.h"
#include "ui/backend/qt/CQtImage.h"
#include "ui/backend/qt/CQtTrayIcon.h"
#include "ui/backend/qt/CQtWindowHost.h"
#include "ui/backend/qt/QtConvert.h"
#include "ui/core/CPaintManagerUI.h"

namespace dw::ui::qt {

namespace {

// QApplication keeps references to argc and argv for its whole life.
int g_argc = 1;
char g_argv0[] = "dunwake";
char* g_argv[] = {g_argv0, nullptr};

QScreen* ScreenNear(UIPoint near)
{
    QScreen* screen = QGuiApplication::screenAt(QPoint(near.x, near.y));
    // screenAt gives null for a point off every screen, so the primary screen stands in. That can
    // also be null when Qt has no screen, which is why callers check.
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

bool IsWindowlessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    // Qt's "offscreen" and "minimal" platform plugins draw without a desktop.
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool IsX11Platform()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

namespace {

QWidget* DialogParent(const CQtBackend& backend, HWND owner)
{
    // This is null for a null or unknown owner, so the dialog is then centred on the screen and
    // application modal.
    return backend.GetNativeWidget(owner);
}

}  // namespace

CQtBackend::CQtBackend()
{
    // A QApplication made elsewhere is used as it is and is not owned.
    if (QCoreApplication::instance() == nullptr)
        m_ownedApp = std::make_unique<QApplication>(g_argc, g_argv);
    m_clock.start();
    m_dispatcher = QAbstractEventDispatcher::instance();
    m_deadline = std::make_unique<QTimer>();
    m_deadline->setSingleShot(true);
    m_deadline->setTimerType(Qt::PreciseTimer);
}

CQtBackend::~CQtBackend()
{
    // QPointer's data() is null for a widget Qt has already deleted, and deleting null does
    // nothing.
    for (auto& widget : m_retired)
        delete widget.data();
    m_retired.clear();
    m_deadline.reset();
}

std::unique_ptr<IWindowHost> CQtBackend::CreateWindowHost(CWindowWnd& window,
                                                          const WindowCreateParams& params,
                                                          PaintCallback paint)
{
    return std::make_unique<CQtWindowHost>(*this, window, params, std::move(paint));
}

std::shared_ptr<UIImage> CQtBackend::DecodeImage(const std::vector<uint8_t>& bytes)
{
    return CQtImage::Decode(bytes);
}

bool CQtBackend::AddFontFile(const std::wstring& path)
{
    return QFontDatabase::addApplicationFont(ToQString(path)) != -1;
}

std::vector<std::wstring> CQtBackend::GetFontFamilies()
{
    std::vector<std::wstring> families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(ToWString(family));
    return families;
}

uint64_t CQtBackend::GetTickCount()
{
    return static_cast<uint64_t>(m_clock.elapsed());
}

void CQtBackend::WaitForEvents(int timeoutMs)
{
    // This is skipped while a widget's event handler runs (depth above 0), since a retired widget
    // may still be on the call stack.
    if (m_eventDepth == 0)
        DeleteRetiredWidgets();
    // A Wake that came in since the last wait, or a zero timeout, gets one pass over pending
    // events without blocking.
    if (m_wakePending.exchange(false) || timeoutMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // The wait ends with the first event Qt handles: input, a paint, the deadline timer or the
    // dispatcher's wake-up from another thread.
    if (timeoutMs > 0)
        m_deadline->start(timeoutMs);
    // A negative timeout starts no timer, so the wait lasts until some event arrives. With a 50 ms
    // timeout and no input, the deadline timer's event ends it.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_deadline->stop();
    // Any wake during the wait has already ended it, so the flag is cleared.
    m_wakePending.store(false);
}

void CQtBackend::Wake()
{
    // The flag is set before waking, so a Wake that lands before the loop starts waiting still
    // makes the next wait return at once.
    m_wakePending.store(true);
    if (m_dispatcher != nullptr)
        m_dispatcher->wakeUp();
}

std::wstring CQtBackend::GetClipboardText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard == nullptr ? std::wstring() : ToWString(clipboard->text());
}

void CQtBackend::SetClipboardText(const std::wstring& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard != nullptr)
        clipboard->setText(ToQString(text));
}

UIRect CQtBackend::GetScreenWorkArea(UIPoint near)
{
    QScreen* screen = ScreenNear(near);
    return screen == nullptr ? UIRect{} : ToUIRect(screen->availableGeometry());
}

UIRect CQtBackend::GetScreenRect(UIPoint near)
{
    QScreen* screen = ScreenNear(near);
    return screen == nullptr ? UIRect{} : ToUIRect(screen->geometry());
}

UISize CQtBackend::GetScreenSizeMillimetres(UIPoint near)
{
    QScreen* screen = ScreenNear(near);
    if (screen == nullptr)
        return {};
    const QSizeF size = screen->physicalSize();
    return {static_cast<int>(size.width()), static_cast<int>(size.height())};
}

QString CQtBackend::BuildFilterString(const std::vector<FileDialogFilter>& filters)
{
    return CQtFileDialogRunner::BuildFilterString(filters);
}

double CQtBackend::ScaleOf(HWND owner) const
{
    // The owner's paint manager is found by its paint window; a skin at 144 DPI gives 1.5 over the
    // 96 default. A null or unknown owner gets 1.
    for (const CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers())
        if (manager != nullptr && owner != nullptr && manager->GetPaintWindow() == owner)
            return static_cast<double>(manager->GetDPI()) / CPaintManagerUI::kDefaultDPI;
    return 1.0;
}

std::wstring CQtBackend::OpenFileDialog(HWND owner, const std::wstring& title,
                                        const std::vector<FileDialogFilter>& filters,
                                        const std::wstring& startFolder)
{
    // Widget dialogs need a QApplication. Without one the result is empty, as for a cancelled
    // dialog.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    return CQtFileDialogRunner::Run(CQtFileDialogRunner::Mode::Open, DialogParent(*this, owner),
                                    ScaleOf(owner), m_loop, title, filters, startFolder);
}

std::wstring CQtBackend::SaveFileDialog(HWND owner, const std::wstring& title,
                                        const std::vector<FileDialogFilter>& filters,
                                        const std::wstring& startFolder,
                                        const std::wstring& suggestedName)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    std::wstring start = startFolder;
    if (!suggestedName.empty())
        start = start.empty() ? suggestedName : start + L"/" + suggestedName;
    return CQtFileDialogRunner::Run(CQtFileDialogRunner::Mode::Save, DialogParent(*this, owner),
                                    ScaleOf(owner), m_loop, title, filters, start);
}

bool CQtBackend::SetInterfaceLocale(const std::string& locale)
{
    if (m_translator) {
        // The previous translator is removed first, so switching languages never leaves two
        // installed, and a failed load leaves none.
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    // Any locale starting with "en", such as "en_GB", needs no translator.
    if (locale.empty() || locale.rfind("en", 0) == 0)
        return true;  // Qt's own texts are English
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(locale),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

std::unique_ptr<ITrayIcon>
CQtBackend::CreateTrayIcon(std::function<void(TrayEvent, UIPoint screenPos)> onEvent)
{
    // Drawing off-screen there is no desktop, so no tray to appear later either; Qt's tray would
    // only warn about the platform's missing tray signals.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        IsWindowlessPlatform())
        return nullptr;
    return std::make_unique<CQtTrayIcon>(std::move(onEvent));
}

bool CQtBackend::SaveWindowImage(HWND hwnd, const std::string& pngPath)
{
    QWidget* widget = FindWidget(hwnd);
    if (widget == nullptr)
        return false;
    // grab() paints the widget into a pixmap through its own paint event, shown or not.
    const QPixmap picture = widget->grab();
    // Returns false for an unknown handle, an empty grab or a failed write.
    return !picture.isNull() && picture.save(QString::fromStdString(pngPath), "PNG");
}

QWidget* CQtBackend::GetNativeWidget(HWND hwnd) const
{
    return FindWidget(hwnd);
}

CQtHostWidget* CQtBackend::FindWidget(HWND hwnd) const
{
    if (hwnd == nullptr)
        return nullptr;
    auto it = m_hosts.find(hwnd);
    // The widget is reached through the host registered under the handle; null and unregistered
    // handles give null.
    return it == m_hosts.end() ? nullptr : it->second->GetWidget();
}

void CQtBackend::RegisterHost(HWND hwnd, CQtWindowHost* host)
{
    m_hosts[hwnd] = host;
}

void CQtBackend::UnregisterHost(HWND hwnd)
{
    m_hosts.erase(hwnd);
}

void CQtBackend::RetireWidget(CQtHostWidget* widget)
{
    // The widget is queued rather than deleted now; the QPointer turns null if Qt deletes the
    // widget first.
    m_retired.emplace_back(widget);
}

void CQtBackend::DeleteRetiredWidgets()
{
    std::vector<QPointer<CQtHostWidget>> retired;
    // The list is swapped out first, so a deletion that retires further widgets adds them to a
    // fresh list rather than the one being walked.
    retired.swap(m_retired);
    for (auto& widget : retired)
        delete widget.data();
}

}  // namespace dw::ui::qt

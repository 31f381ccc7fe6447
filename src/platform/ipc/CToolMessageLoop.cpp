/*
 * Runs a small Qt event loop for a helper program. The constructor blocks SIGTERM and SIGINT and
 * routes them through a signalfd watched by a QSocketNotifier that quits the loop. It then creates
 * the QCoreApplication and after it the session bus, which needs the application. The destructor
 * tears down timers and bus before the application.
 */
#include "platform/ipc/CToolMessageLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

#include "platform/ipc/CDBusProgramMessageBus.h"

namespace dw::platform {

struct CToolMessageLoop::Impl {
    // argc and argv live in Impl because QCoreApplication keeps references to them for its whole
    // life.
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
    std::unique_ptr<QCoreApplication> application;
    std::unique_ptr<CDBusProgramMessageBus> bus;
    int signalFd = -1;
    std::unique_ptr<QSocketNotifier> signalNotifier;
    std::vector<std::unique_ptr<QTimer>> timers;
};

CToolMessageLoop::CToolMessageLoop(const char* programName)
    : m_impl(std::make_unique<Impl>())
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocking must come first: a blocked signal stays pending and becomes readable from the
    // signalfd instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    m_impl->signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);

    m_impl->argv[0] = const_cast<char*>(programName);
    m_impl->application = std::make_unique<QCoreApplication>(m_impl->argc, m_impl->argv);
    // When signalfd failed no notifier is made, and the blocked signals no longer stop the loop;
    // only Quit() does.
    if (m_impl->signalFd >= 0) {
        m_impl->signalNotifier =
            std::make_unique<QSocketNotifier>(m_impl->signalFd, QSocketNotifier::Read);
        QObject::connect(m_impl->signalNotifier.get(), &QSocketNotifier::activated, [this] {
            signalfd_siginfo info{};
            // The descriptor is non-blocking, so this drains every pending record and stops once
            // read finds no more; otherwise the notifier would fire again.
            while (read(m_impl->signalFd, &info, sizeof info) == sizeof info) {}
            QCoreApplication::quit();
        });
    }
    m_impl->bus = CDBusProgramMessageBus::ConnectToSessionBus();
}

CToolMessageLoop::~CToolMessageLoop()
{
    // Timers and the bus go before the application they depend on, and the notifier before its
    // descriptor is closed.
    m_impl->timers.clear();
    m_impl->bus.reset();
    m_impl->signalNotifier.reset();
    if (m_impl->signalFd >= 0)
        close(m_impl->signalFd);
    m_impl->application.reset();
}

IProgramMessageBus& CToolMessageLoop::Bus()
{
    return *m_impl->bus;
}

int CToolMessageLoop::Run()
{
    QCoreApplication::exec();
    return 0;
}

void CToolMessageLoop::Quit()
{
    // Queued onto the application's thread, so a call from another thread quits from within the
    // loop.
    QMetaObject::invokeMethod(
        m_impl->application.get(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

void CToolMessageLoop::Every(std::chrono::milliseconds period, std::function<void()> task)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(period);
    QObject::connect(timer.get(), &QTimer::timeout, [task = std::move(task)] { task(); });
    timer->start();
    // Timers are kept until the loop object is destroyed, single-shot ones included after they
    // fire.
    m_impl->timers.push_back(std::move(timer));
}

void CToolMessageLoop::After(std::chrono::milliseconds delay, std::function<void()> task)
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setInterval(delay);
    QObject::connect(timer.get(), &QTimer::timeout, [task = std::move(task)] { task(); });
    timer->start();
    m_impl->timers.push_back(std::move(timer));
}

}  // namespace dw::platform

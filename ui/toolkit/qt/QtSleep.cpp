// The backend's part of the one wait: Qt's events are processed while the
// program sleeps, so windows stay live in every wait of the program.
#include <poll.h>

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#include "ui/toolkit/qt/QtBackend.h"

namespace vorlix::toolkit::qt {

void QtBackend::WatchFds(std::span<const pollfd> fds) {
    static constexpr std::pair<short, QSocketNotifier::Type> kKinds[] = {
        {POLLIN, QSocketNotifier::Read}, {POLLOUT, QSocketNotifier::Write}, {POLLPRI, QSocketNotifier::Exception}};
    for (const pollfd& p : fds) {
        if (p.fd < 0) continue;
        for (const auto& [bit, type] : kKinds) {
            if ((p.events & bit) == 0) continue;
            auto& notifier = notifiers_[{p.fd, static_cast<int>(type)}];
            if (!notifier) notifier = std::make_unique<QSocketNotifier>(p.fd, type);
            notifier->setEnabled(true);
        }
    }
}

void QtBackend::UnwatchFds() {
    // A descriptor may be closed before the next wait; a disabled notifier
    // is not polled.
    for (auto& [key, notifier] : notifiers_) notifier->setEnabled(false);
}

void QtBackend::Sleep(std::span<pollfd> fds, int timeoutMs) {
    for (pollfd& p : fds) p.revents = 0;
    WatchFds(fds);
    QDeadlineTimer deadline(QDeadlineTimer::Forever);
    if (timeoutMs >= 0) deadline.setRemainingTime(timeoutMs, Qt::PreciseTimer);
    // Only wakes Qt's event processing; the deadline decides. A timer may
    // fire a little early, so it is armed again for what is left.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // Only events queued from now on end the sleep (see Backend::Sleep).
    const size_t queuedBefore = Windows().EventCount();
    // Whatever Qt has pending is handled on every wait, even when a
    // descriptor is ready at once (a transfer keeps its window painted).
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (;;) {
        if (poll(fds.data(), fds.size(), 0) > 0 || Windows().EventCount() > queuedBefore || deadline.hasExpired()) break;
        if (timeoutMs >= 0 && !wake.isActive()) wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    UnwatchFds();
}

}  // namespace vorlix::toolkit::qt

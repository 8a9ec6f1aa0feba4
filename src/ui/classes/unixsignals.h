#pragma once

#include <QObject>

class QSocketNotifier;

namespace Vq::Kov3::UI {

// Signal handling that is safe on Linux. Fatal signals (SIGSEGV, SIGILL,
// SIGFPE, SIGABRT) write their name and a raw stack trace with async-signal-safe
// calls to standard error and the log file, then take the default action.
// SIGTERM and SIGINT travel through a self-pipe into the GUI thread, where
// terminationRequested() lets the program close in order.
class UnixSignals : public QObject
{
    Q_OBJECT

public:
    explicit UnixSignals(QObject *parent = nullptr);
    ~UnixSignals() override;

    // Installs the handlers for SIGFPE, SIGABRT, SIGSEGV, SIGTERM, SIGINT and SIGILL.
    // logFilePath receives the fatal-signal lines (empty: standard error only).
    void install(const QString &logFilePath);

    static const char *signalName(int signalNumber);

Q_SIGNALS:
    void terminationRequested(const QString &signalName);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace Vq::Kov3::UI

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRecursiveMutex>
#include <QTimer>

#include <atomic>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// A single-shot timer that workers start and stop from their own threads:
// the QTimer stays in the thread the VqTimer lives in, and a call from another
// thread is carried there by a blocking queued call. It also tells how much of
// its duration is left, for the gauges.
//
// The mutex serialises the callers' decisions (start, stop, "is it running,
// then ..."); it is never taken by the calls carried into the timer's thread,
// so a caller may hold it while the timer's thread serves the call.
class VqTimer : public QObject
{
    Q_OBJECT

public:
    explicit VqTimer(QObject *parent = nullptr);
    ~VqTimer() override;

    // hundredths: the duration in hundredths of a second; none restarts with the last one.
    void start(const boost::optional<qint64> &hundredths = boost::none);
    void stop();
    // Hundredths of a second left (0 once the duration is past); with no
    // duration, the milliseconds since the start.
    qint64 remaining() const;
    bool isRunning() const;
    QRecursiveMutex &mutex() { return m_mutex; }

    Q_INVOKABLE void internalStart(qint64 hundredths);
    Q_INVOKABLE void internalStart();
    Q_INVOKABLE void internalStop();

Q_SIGNALS:
    void timeout();

private:
    void startHere(const boost::optional<qint64> &hundredths);
    void stopHere();

    QTimer m_timer;
    QRecursiveMutex m_mutex;
    // Read from any thread without the timer's thread: kept as atomics.
    std::atomic<qint64> m_durationMs {0};
    std::atomic<qint64> m_startedAtMs {0};
    std::atomic<bool> m_active {false};
};

} // namespace Vq::Kov3::UI

#include "vqtimer.h"

#include <QThread>

namespace Vq::Kov3::UI {

namespace {

qint64 vqtNowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}

} // namespace

VqTimer::VqTimer(QObject *parent)
    : QObject(parent)
    , m_timer(this)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this]() {
        m_active = false;
        Q_EMIT timeout();
    });
}

VqTimer::~VqTimer() = default;

void VqTimer::start(const boost::optional<qint64> &hundredths)
{
    QMutexLocker locker(&m_mutex);
    if (QThread::currentThread() == thread()) {
        startHere(hundredths);
    } else if (hundredths) {
        QMetaObject::invokeMethod(this, "internalStart", Qt::BlockingQueuedConnection, Q_ARG(qint64, *hundredths));
    } else {
        QMetaObject::invokeMethod(this, "internalStart", Qt::BlockingQueuedConnection);
    }
}

void VqTimer::stop()
{
    QMutexLocker locker(&m_mutex);
    if (QThread::currentThread() == thread())
        stopHere();
    else
        QMetaObject::invokeMethod(this, "internalStop", Qt::BlockingQueuedConnection);
}

void VqTimer::internalStart(qint64 hundredths)
{
    startHere(hundredths);
}

void VqTimer::internalStart()
{
    startHere(boost::none);
}

void VqTimer::internalStop()
{
    stopHere();
}

void VqTimer::startHere(const boost::optional<qint64> &hundredths)
{
    if (hundredths) {
        m_timer.stop();
        const qint64 ms = qMax<qint64>(0, *hundredths) * 10;
        m_durationMs = ms;
        m_timer.setInterval(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
    }
    m_startedAtMs = vqtNowMs();
    m_active = true;
    m_timer.start();
}

void VqTimer::stopHere()
{
    m_active = false;
    m_timer.stop();
}

qint64 VqTimer::remaining() const
{
    const qint64 elapsed = vqtNowMs() - m_startedAtMs;
    const qint64 duration = m_durationMs;
    if (duration == 0)
        return elapsed;
    return elapsed >= duration ? 0 : (duration - elapsed) / 10;
}

bool VqTimer::isRunning() const
{
    return m_active && remaining() != 0;
}

} // namespace Vq::Kov3::UI

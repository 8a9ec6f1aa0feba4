#include "audiooutput.h"

#include "utils.h"

#include <QThread>

namespace Vq::Kov3::UI {

AudioOutputThread::AudioOutputThread(QMutex *mutex, int frequency, int duration)
    : m_sharedMutex(mutex)
    , m_duration(duration)
    , m_frequency(frequency)
{
}

bool AudioOutputThread::isWaiting()
{
    QMutexLocker locker(&m_mutex);
    return m_waiting;
}

void AudioOutputThread::wake()
{
    QMutexLocker locker(&m_mutex);
    m_condition.wakeAll();
}

void AudioOutputThread::process()
{
    for (;;) {
        QMutexLocker locker(&m_mutex);
        if (m_quitRequested)
            break;
        if (m_armed) {
            m_waiting = true;
            m_condition.wait(&m_mutex);
            m_waiting = false;
            if (!m_quitRequested)
                m_armed = true;
        } else {
            m_armed = true;
        }
    }
    Q_EMIT finished();
}

void AudioOutputThread::quitHandler()
{
    QMutexLocker locker(&m_mutex);
    m_quitRequested = true;
    m_armed = false;
    m_condition.wakeAll();
}

AudioOutput::AudioOutput(QMutex *mutex, int frequency, int duration, QObject *parent)
    : QObject(parent)
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("AudioOutput thread %1 %2").arg(frequency).arg(duration));
    m_worker = new AudioOutputThread(mutex, frequency, duration);
    connect(m_worker, &AudioOutputThread::quit, m_worker, &AudioOutputThread::quitHandler, Qt::DirectConnection);
    m_worker->moveToThread(thread);
    connect(thread, &QThread::started, m_worker, &AudioOutputThread::process);
    connect(m_worker, &AudioOutputThread::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
}

AudioOutput::~AudioOutput()
{
    stopThread();
}

void AudioOutput::stopThread()
{
    Utils::stopThread(&m_worker, true, boost::none, false);
}

} // namespace Vq::Kov3::UI

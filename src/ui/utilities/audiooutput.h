#pragma once

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

namespace Vq::Kov3::UI {

// The worker of a tone object: parked on its own condition until it is told
// to quit.
class AudioOutputThread : public QObject
{
    Q_OBJECT

public:
    AudioOutputThread(QMutex *mutex, int frequency, int duration);

    int frequency() const { return m_frequency; }
    int duration() const { return m_duration; }
    // Whether the worker is parked on its condition right now.
    bool isWaiting();
    // Wakes the worker without a quit request; it parks again.
    void wake();

public Q_SLOTS:
    void process();
    void quitHandler();

Q_SIGNALS:
    void quit();
    void finished();

private:
    QMutex *m_sharedMutex;
    qint32 m_duration;
    qint32 m_frequency;
    QMutex m_mutex;
    QWaitCondition m_condition;
    bool m_armed = true;
    bool m_waiting = false;
    bool m_quitRequested = false;
};

// One tone definition (frequency in Hz, duration in ms) with its parked worker.
// The system hardware object owns twelve of them; the tones that sound go
// through SystemHw::setSound.
class AudioOutput : public QObject
{
    Q_OBJECT

public:
    AudioOutput(QMutex *mutex, int frequency, int duration, QObject *parent = nullptr);
    ~AudioOutput() override;

    AudioOutputThread *worker() const { return m_worker; }
    // Stops the worker and deletes it and its thread.
    void stopThread();

private:
    AudioOutputThread *m_worker = nullptr;
};

} // namespace Vq::Kov3::UI

#pragma once

#include <QMutex>
#include <QObject>
#include <QVector>

namespace Vq::Kov3::UI {

class AudioOutput;

// System settings and status of the device. On the desktop emulator it holds
// the tone objects and plays the tones; its settings, status readings and
// hardware outputs come with the device-settings work and do nothing yet.
class SystemHw : public QObject
{
    Q_OBJECT

public:
    explicit SystemHw(QObject *parent = nullptr);
    ~SystemHw() override;

    // Sounds freqHz for durationMs on a pool thread and returns at once; only
    // the internal sound exists on the desktop.
    void setSound(int freqHz, int durationMs, bool externalSound, bool internalSound);

    // The synchronisation output: no such output on the desktop.
    void setSynchroOutput(qint64 ticks, int first, int second);
    void clearSynchroOutput();
    void setNoiseFilter(bool a, bool b, bool c, bool d);

    void loadSettings();
    void resetToDefault();

    const QVector<AudioOutput *> &audioOutputs() const { return m_audioOutputs; }

Q_SIGNALS:
    // Every tone request, also those that play nothing.
    void soundRequested(int freqHz, int durationMs, bool externalSound, bool internalSound);
    void synchroOutputRequested(qint64 ticks, int first, int second);

private:
    QMutex m_mutex;
    QVector<AudioOutput *> m_audioOutputs;
};

} // namespace Vq::Kov3::UI

#pragma once

#include <QMutex>
#include <QObject>
#include <QVector>

namespace Vq::Kov3::UI {

class AudioOutput;
class ParameterStore;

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
    // The device's own race-level keys, read from / written into the race's
    // parameter source; the device settings come with the device work.
    void loadRaceParameters(ParameterStore &store);
    void saveRaceParameters(ParameterStore &store);

    // Whether a radio pod must be activated; nothing to do on the desktop.
    void checkToActivateOrbelo() {}
    // The line-control locks (all lines; start, lap, stop and aux controls).
    bool allLineStatusLocked() const { return m_allLinesLocked; }
    void setAllLineStatusLocked(bool value) { m_allLinesLocked = value; }
    bool lineStatusStartLocked() const { return m_lineLocked[0]; }
    bool lineStatusLapLocked() const { return m_lineLocked[1]; }
    bool lineStatusStopLocked() const { return m_lineLocked[2]; }
    bool lineStatusAuxLocked() const { return m_lineLocked[3]; }
    void setLineStatusStartLocked(bool value);
    void setLineStatusLapLocked(bool value);
    void setLineStatusStopLocked(bool value);
    void setLineStatusAuxLocked(bool value);

    const QVector<AudioOutput *> &audioOutputs() const { return m_audioOutputs; }

Q_SIGNALS:
    // Every tone request, also those that play nothing.
    void soundRequested(int freqHz, int durationMs, bool externalSound, bool internalSound);
    void synchroOutputRequested(qint64 ticks, int first, int second);
    void lineStatusStartLockedChanged();
    void lineStatusLapLockedChanged();
    void lineStatusStopLockedChanged();
    void lineStatusAuxLockedChanged();

private:
    void setLineLocked(int line, bool value, const char *key);

    QMutex m_mutex;
    QVector<AudioOutput *> m_audioOutputs;
    bool m_allLinesLocked = false;
    bool m_lineLocked[4] = {false, false, false, false};
};

} // namespace Vq::Kov3::UI

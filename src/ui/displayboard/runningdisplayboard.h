#pragma once

#include <QObject>
#include <QVariant>
#include <QRecursiveMutex>

namespace Vq::Kov3::UI {

class RunningRace;

// The displayboard output of the open race. Stands in for the displayboard work: it records the calls the race makes and drives no board yet.
class RunningDisplayboard : public QObject
{
    Q_OBJECT

public:
    explicit RunningDisplayboard(RunningRace *race, QObject *parent = nullptr);
    ~RunningDisplayboard() override;

    RunningRace *race() const { return m_race; }
    void clear(bool setCleared, bool isClearNoName);
    void reenable(bool refresh, bool resendLastCommand);
    void recreateBdispFunctions();
    void checkSelectedDisplayboards(bool isNewRace);
    bool isDisplayboardLocked() const { return m_locked; }
    void unlockDisplayboard(int track);
    // The command queue lock of one track (0 or 1).
    QRecursiveMutex &trackMutex(int track) { return track == 0 ? m_track0 : m_track1; }
    // Once set, no further command is queued.
    void setStopped(bool stopped) { m_stopped = stopped; }
    bool isStopped() const { return m_stopped; }
    int clearCount() const { return m_clearCount; }

private:
    RunningRace *m_race;
    QRecursiveMutex m_track0;
    QRecursiveMutex m_track1;
    bool m_stopped = false;
    bool m_locked = false;
    bool m_cleared = false;
    int m_clearCount = 0;
};

} // namespace Vq::Kov3::UI

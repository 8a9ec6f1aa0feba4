#pragma once

#include "threadworker.h"

#include <QMutex>
#include <QWaitCondition>

#include <atomic>

namespace Vq::Kov3::UI {

class RunningRace;

// The housekeeping loop of the "Service thread": the weather probe, the
// displayboard's locked competitor and scroll, the modem, and the automatic
// starts of the starting list, every 500 ms with a race open (2000 ms
// without one, 50 ms while an automatic start is already due).
class ServiceThread : public ThreadWorker
{
    Q_OBJECT

public:
    explicit ServiceThread(QObject *parent = nullptr);

    // Returns once the loop is parked, so that no automatic start or modem
    // step runs until resume; events go on being processed while it waits.
    void suspend();
    void resume();
    bool isParked() const;

    // The race's close keeps the loop off that race: returns once no cycle
    // works on it; allowRace lets the loop work on the open race again.
    void releaseRace(const RunningRace *race);
    void allowRace();

    // One cycle's work on the open race; the period that follows, in ms.
    static int serviceRace(RunningRace *race);
    // One automatic start when its time has come; the period that follows.
    static int autoStart(RunningRace *race);

public Q_SLOTS:
    void process() override;
    void quitHandler() override;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_condition;
    bool m_suspended = false;
    bool m_parked = false;
    bool m_quit = false;
    const RunningRace *m_barredRace = nullptr;
    bool m_inRace = false;
};

} // namespace Vq::Kov3::UI

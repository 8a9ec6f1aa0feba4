#pragma once

#include "threadworker.h"

#include <QList>
#include <QMutex>
#include <QSharedPointer>
#include <QWaitCondition>

#include <functional>

namespace Vq::Kov3::Entities {
class Ranking;
}

namespace Vq::Kov3::UI {

class RunningRace;

// What the displayboards show as the time to beat of the running competitor.
struct TimeToBeatState
{
    using RankingPtr = QSharedPointer<Entities::Ranking>;
    bool valid = false;
    uint position = 0; // 1-based
    RankingPtr ahead;
    RankingPtr toBeat;
    RankingPtr leader;

    bool operator==(const TimeToBeatState &o) const
    {
        return valid == o.valid && position == o.position && ahead == o.ahead && toBeat == o.toBeat
            && leader == o.leader;
    }
    bool operator!=(const TimeToBeatState &o) const { return !(*this == o); }
};

// The worker of the "Time to beat thread": five times a second it finds the
// ranking position the running competitor would reach at the current running
// time and keeps that state in the open race.
class TimeToBeatThread : public ThreadWorker
{
    Q_OBJECT

public:
    using RankingPtr = TimeToBeatState::RankingPtr;
    // The running competitor of the displayboard's running-time entry.
    struct Running
    {
        qint64 bib = 0;
        qint64 run = 0;
        qint64 time = 0;
    };
    using RunningSource = std::function<bool(Running &)>;

    explicit TimeToBeatThread(RunningRace *race, QObject *parent = nullptr);

    RunningRace *race() const { return m_race; }
    // Where the running competitor comes from; without one nobody runs.
    void setRunningSource(RunningSource source);

    // The state for the ranking rows (in ranking order) at that running time.
    static TimeToBeatState scan(const QList<RankingPtr> &rows, qint64 bib, qint64 runningTime,
                                const std::function<bool(const RankingPtr &)> &inGroup);
    // One cycle: the new state of the race, from the running entry and the real-time ranking.
    void cycle();

public Q_SLOTS:
    void process() override;
    void quitHandler() override;

private:
    RunningRace *m_race;
    RunningSource m_source;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_quit = false;
};

} // namespace Vq::Kov3::UI

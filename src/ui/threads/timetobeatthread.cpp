#include "timetobeatthread.h"

#include "ranking.h"
#include "rankingslistmodelex.h"
#include "runningrace.h"
#include "vqexception.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

namespace Vq::Kov3::UI {

namespace {

constexpr int BeatCycleMs = 200;
constexpr int BeatShowJumpingKind = 4;
constexpr qint64 BeatSecondPhase = 99;

qint64 beatTime(const TimeToBeatState::RankingPtr &row)
{
    return row->getRankingNetTime();
}

} // namespace

TimeToBeatThread::TimeToBeatThread(RunningRace *race, QObject *parent)
    : ThreadWorker(parent)
    , m_race(race)
{
    // The loop does not return to its thread's events: the stop runs in the caller's thread.
    connect(this, &ThreadWorker::quit, this, &TimeToBeatThread::quitHandler, Qt::DirectConnection);
}

void TimeToBeatThread::setRunningSource(RunningSource source)
{
    QMutexLocker locker(&m_mutex);
    m_source = std::move(source);
}

void TimeToBeatThread::quitHandler()
{
    QMutexLocker locker(&m_mutex);
    m_quit = true;
    m_wake.wakeAll();
}

TimeToBeatState TimeToBeatThread::scan(const QList<RankingPtr> &rows, qint64 bib, qint64 runningTime,
                                       const std::function<bool(const RankingPtr &)> &inGroup)
{
    TimeToBeatState state;
    int stop = int(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const RankingPtr &row = rows.at(i);
        if (!row)
            continue;
        if (row->getBibNumber() == bib)
            return {}; // the competitor would only meet his own time
        if (beatTime(row) > runningTime) {
            stop = i;
            break;
        }
        if (inGroup(row)) {
            state.ahead = row;
            if (!state.leader)
                state.leader = row;
        }
    }
    for (int i = stop; i < rows.size(); ++i) {
        const RankingPtr &row = rows.at(i);
        if (row && row->getBibNumber() != bib && inGroup(row)) {
            state.toBeat = row;
            state.position = uint(i + 1);
            break;
        }
    }
    state.valid = bool(state.toBeat);
    if (!state.valid)
        state = {};
    return state;
}

void TimeToBeatThread::cycle()
{
    TimeToBeatState next;
    RankingsListModelEx *model = m_race ? m_race->getRealTimeRankingModel() : nullptr;
    Running running;
    RunningSource source;
    {
        QMutexLocker locker(&m_mutex);
        source = m_source;
    }
    if (model && source && source(running)) {
        const qint64 rankRun = qint64(model->getRankRun());
        const bool followed = running.run == rankRun
            || (m_race->programKindAsInt() == BeatShowJumpingKind && running.run == rankRun + BeatSecondPhase);
        if (followed) {
            QList<RankingPtr> rows;
            const int n = model->rowCount();
            for (int i = 0; i < n; ++i) {
                RankingPtr row;
                if (model->getRankData(i, row))
                    rows << row;
            }
            const boost::optional<int> group = model->rankGroupIndex();
            next = scan(rows, running.bib, running.time, [&group](const RankingPtr &row) {
                return !group || row->getRankingGroup().value_or(-1) == *group;
            });
        }
    }
    m_race->publishTimeToBeat(next);
}

void TimeToBeatThread::process()
{
    qDebug().noquote() << QStringLiteral("Started %1").arg(QThread::currentThread()->objectName());
    for (;;) {
        try {
            cycle();
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
        QMutexLocker locker(&m_mutex);
        if (!m_quit)
            m_wake.wait(&m_mutex, BeatCycleMs);
        if (m_quit)
            break;
    }
    Q_EMIT finished();
}

} // namespace Vq::Kov3::UI

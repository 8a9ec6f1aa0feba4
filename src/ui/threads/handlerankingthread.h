#pragma once

#include "mailbox.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>

#include <atomic>

namespace Vq::Kov3::UI {

class RankingsListModelEx;
class RunningRace;

// One full recompute of a ranking, in a "Ranking thread" of its own. A stop
// request (quit, connected directly) sets the abort flag, which the
// computation checks between events.
class RankingThread : public QObject
{
    Q_OBJECT

public:
    RankingThread(RunningRace *race, RankingsListModelEx *model, bool refreshAthletes, QObject *parent = nullptr);

    bool isAborted() const { return abort.load(); }

public Q_SLOTS:
    void process();
    void quitHandler();

Q_SIGNALS:
    void quit();
    void finished();
    void rankingCreated();

private:
    RunningRace *m_race;
    RankingsListModelEx *m_model;
    bool refreshAthletes;
    std::atomic_bool abort {false};
};

// The recompute requests of one ranking model, served one at a time in the
// "HandleRanking thread": each request aborts the computation still running
// and starts a new one, so a burst of requests ends in one computation for
// the last of them.
class HandleRankingThread : public QObject
{
    Q_OBJECT

public:
    HandleRankingThread(RunningRace *race, RankingsListModelEx *model, QObject *parent = nullptr);
    ~HandleRankingThread() override;

    // Command 1 reloads the athletes before computing, 0 does not.
    void postRefresh(bool refreshAthletes);
    // Computations started so far, and those that ended without being aborted.
    int startedCount() const { return m_started.load(); }
    int createdCount() const { return m_created.load(); }
    // Requests wait, or a computation runs.
    bool isBusy();

public Q_SLOTS:
    void process();
    void quitHandler();
    void onRankingThreadFinished(int generation);
    void onRankingCreated();

Q_SIGNALS:
    void quit();
    void finished();
    void rankingThreadFinished();

private:
    void stopWorker();
    void startWorker(bool refreshAthletes);
    void prepareRealTimeModel();

    std::atomic_bool m_quit {false};
    RunningRace *m_race;
    RankingsListModelEx *m_model;
    RankingThread *m_worker = nullptr;
    QList<QMetaObject::Connection> m_connections;
    Mailbox<MailboxCommand> m_mailbox;
    QMutex m_workerMutex;
    std::atomic<int> m_started {0};
    std::atomic<int> m_created {0};
    std::atomic<int> m_pending {0}; // posted requests not yet started
};

} // namespace Vq::Kov3::UI

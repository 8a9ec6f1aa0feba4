#include "handlerankingthread.h"

#include "basedal_qxorm_orvix.h"
#include "kov3enum.h"
#include "rankingslistmodelex.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

namespace Vq::Kov3::UI {

RankingThread::RankingThread(RunningRace *race, RankingsListModelEx *model, bool refreshAthletes, QObject *parent)
    : QObject(parent)
    , m_race(race)
    , m_model(model)
    , refreshAthletes(refreshAthletes)
{
    // Direct: a stop request must reach a worker that is busy computing.
    connect(this, &RankingThread::quit, this, &RankingThread::quitHandler, Qt::DirectConnection);
}

void RankingThread::process()
{
    try {
        if (m_model) {
            if (refreshAthletes)
                m_model->loadAthletes();
            m_model->calcRanking(false, &abort);
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    if (!abort.load())
        Q_EMIT rankingCreated();
    Q_EMIT finished();
}

void RankingThread::quitHandler()
{
    abort.store(true);
}

HandleRankingThread::HandleRankingThread(RunningRace *race, RankingsListModelEx *model, QObject *parent)
    : QObject(parent)
    , m_race(race)
    , m_model(model)
{
    connect(this, &HandleRankingThread::quit, this, &HandleRankingThread::quitHandler, Qt::DirectConnection);
}

HandleRankingThread::~HandleRankingThread()
{
    QMutexLocker locker(&m_workerMutex);
    stopWorker();
}

void HandleRankingThread::postRefresh(bool refreshAthletes)
{
    MailboxCommand command;
    command.command = refreshAthletes ? 1 : 0;
    ++m_pending;
    m_mailbox.post(command);
}

bool HandleRankingThread::isBusy()
{
    QMutexLocker locker(&m_workerMutex);
    if (m_pending.load() > 0)
        return true;
    return m_worker != nullptr;
}

void HandleRankingThread::process()
{
    Utils::setCurrentThreadName(QStringLiteral("HandleRanking thread"));
    while (!m_quit.load()) {
        const boost::optional<MailboxCommand> command = m_mailbox.takeProcessingEvents(50);
        if (!command || m_quit.load() || command->command < 0)
            continue;
        QMutexLocker locker(&m_workerMutex);
        try {
            stopWorker();
            prepareRealTimeModel();
            startWorker(command->command != 0);
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
        --m_pending;
    }
    Q_EMIT finished();
}

// The real-time ranking follows the race: its run and whether runs or totals count.
void HandleRankingThread::prepareRealTimeModel()
{
    if (!m_model || !m_race || !m_model->realTime())
        return;
    uint run = m_race->currentRun;
    if (QObject *singleStart = m_race->singleStartProgram()) {
        const uint stopToIncreaseRun = singleStart->property("stopToIncreaseRun").toUInt();
        if (stopToIncreaseRun != 0)
            run = stopToIncreaseRun;
    }
    m_model->setRankRun(run);
    int type = m_race->displayMode == Kov3Enum::SHOW_TOTAL ? Kov3Enum::RANK_TOTAL : Kov3Enum::RANK_RUN;
    QObject *twoTrack = m_race->programObject(6) ? m_race->programObject(6) : m_race->programObject(3);
    bool showGap = false;
    if (twoTrack
        && QMetaObject::invokeMethod(twoTrack, "isShowGap", Qt::DirectConnection, Q_RETURN_ARG(bool, showGap),
                                     Q_ARG(uint, m_model->getRankRun()))
        && showGap)
        type += Kov3Enum::RANK_CHALLENGE_RUN;
    m_model->setRankResultType(Kov3Enum::RankDisplayMode(type));
}

void HandleRankingThread::startWorker(bool refreshAthletes)
{
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("Ranking thread"));
    auto *worker = new RankingThread(m_race, m_model, refreshAthletes);
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &RankingThread::process);
    connect(worker, &RankingThread::finished, thread, &QThread::quit, Qt::DirectConnection);
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        disconnect(c);
    m_connections.clear();
    // By number, not address: a later worker may reuse the address of this one.
    const int generation = ++m_started;
    m_connections << connect(
        worker, &RankingThread::finished, this, [this, generation] { onRankingThreadFinished(generation); },
        Qt::QueuedConnection);
    m_connections << connect(worker, &RankingThread::finished, worker, [] { Dal_QxORM::closeThreadConnection(); },
                             Qt::DirectConnection);
    m_connections << connect(worker, &RankingThread::rankingCreated, this, &HandleRankingThread::onRankingCreated,
                             Qt::DirectConnection);
    m_worker = worker;
    thread->start(QThread::InheritPriority);
}

// The handling thread itself stops a worker without serving its own events:
// a queued end of an earlier worker would come back into this object while
// the worker mutex is held. Other threads serve theirs while they wait.
void HandleRankingThread::stopWorker()
{
    if (m_worker)
        Utils::stopThread(&m_worker, true, boost::none, QThread::currentThread() != thread());
}

void HandleRankingThread::onRankingThreadFinished(int generation)
{
    QMutexLocker locker(&m_workerMutex);
    // A worker replaced meanwhile was stopped by its successor's start.
    if (generation != m_started.load() || !m_worker)
        return;
    stopWorker();
    Q_EMIT rankingThreadFinished();
}

void HandleRankingThread::onRankingCreated()
{
    ++m_created;
}

void HandleRankingThread::quitHandler()
{
    {
        QMutexLocker locker(&m_workerMutex);
        stopWorker();
        m_quit.store(true);
    }
    MailboxCommand command;
    command.command = -1;
    m_mailbox.post(command);
}

} // namespace Vq::Kov3::UI

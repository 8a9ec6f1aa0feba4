#include "rankingslistmodelex.h"

#include "athlete.h"
#include "athletesbiz.h"
#include "basedal_qxorm_orvix.h"
#include "eventflags.h"
#include "groupslistmodelex.h"
#include "handlerankingthread.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "startinglistslistmodelex.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QThread>

#include <cfloat>
#include <cmath>

namespace Vq::Kov3::UI {

using Entities::Ranking;
namespace Flags = Dal::EventFlags;

namespace {

constexpr quint64 RankDefaultNandBits = 0x0148A3A9;
constexpr quint64 RankSwimmingNandBits = 0x0348A3A9;
constexpr uint RankAllRuns = 1000;

bool rankSameOptional(const boost::optional<qlonglong> &a, const boost::optional<qlonglong> &b)
{
    return bool(a) == bool(b) && (!a || *a == *b);
}

bool rankSameOptional(const boost::optional<QString> &a, const boost::optional<QString> &b)
{
    return bool(a) == bool(b) && (!a || *a == *b);
}

} // namespace

RankingsListModelEx::RankingsListModelEx(RunningRace *race, const QVariant &rankingSet, bool realTime, bool noThreads,
                                         QObject *parent)
    : RankingsListModel(parent, Loader(), false)
    , m_race(race)
    , isRealTime(realTime)
    , idRankingSet(rankingSet)
{
    m_loader = [this] { return loadRows(); };
    isForerunnerMode = race && race->isForerunnerEnabled;
    isShowJumpingPhases = programKind() == 4 && !isRealTime;
    resetFilter();
    // Rankings are never carried over from an earlier opening of the race.
    try {
        m_biz.clear();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    if (race)
        connect(race, &RunningRace::isForerunnerEnabledChanged, this, &RankingsListModelEx::onForerunnerChanged);
    if (noThreads)
        return;

    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("HandleRanking thread"));
    handleRankingThread = new HandleRankingThread(race, this);
    handleRankingThread->moveToThread(thread);
    connect(thread, &QThread::started, handleRankingThread, &HandleRankingThread::process);
    connect(handleRankingThread, &HandleRankingThread::finished, handleRankingThread,
            [] { Dal_QxORM::closeThreadConnection(); }, Qt::DirectConnection);
    connect(handleRankingThread, &HandleRankingThread::finished, thread, &QThread::quit, Qt::DirectConnection);
    connect(handleRankingThread, &HandleRankingThread::rankingThreadFinished, this,
            &RankingsListModelEx::rankingThreadFinished);
    thread->start(QThread::InheritPriority);

    // A thread of its own rather than one of the global pool: the worker
    // waits for its whole life, and the pool has as few threads as cores.
    m_refreshThread = QThread::create([this] { runRefreshWorker(); });
    m_refreshThread->setObjectName(isRealTime ? QStringLiteral("OnlineRefreshByThread")
                                              : QStringLiteral("RefreshByThread"));
    m_refreshThread->start();
}

RankingsListModelEx::~RankingsListModelEx()
{
    stopRanking();
    stopRankingThreads();
    clearRank();
}

void RankingsListModelEx::stopRankingThreads()
{
    if (handleRankingThread)
        Utils::stopThread(&handleRankingThread, true, boost::none, true);
}

// ---- race values ----

EventsListModelEx *RankingsListModelEx::events() const
{
    return m_race ? m_race->eventsModel : nullptr;
}

GroupsListModelEx *RankingsListModelEx::groups() const
{
    return m_race ? m_race->groupsModel : nullptr;
}

StartingListsListModelEx *RankingsListModelEx::startingLists() const
{
    return m_race ? m_race->startingListModel : nullptr;
}

RunningDisplayboard *RankingsListModelEx::displayboard() const
{
    return m_race ? m_race->displayboard : nullptr;
}

int RankingsListModelEx::programKind() const
{
    return m_race ? int(m_race->programKind) : 255;
}

QObject *RankingsListModelEx::program(int kind) const
{
    return m_race ? m_race->programObject(kind) : nullptr;
}

bool RankingsListModelEx::programFlag(int kind, const char *property) const
{
    QObject *object = program(kind);
    return object && object->property(property).toBool();
}

int RankingsListModelEx::lastLapsMode() const
{
    QObject *singleStart = program(0);
    return singleStart ? singleStart->property("lastLapsMode").toInt() : 0;
}

bool RankingsListModelEx::isMassStart() const
{
    return lastLapsMode() != 0;
}

bool RankingsListModelEx::simpleStopwatchHandlesBibs() const
{
    return programFlag(2, "isHandleBibNumber");
}

int RankingsListModelEx::showJumpingInt(const char *method, uint run, int fallback) const
{
    QObject *showJumping = program(4);
    int value = fallback;
    if (!showJumping
        || !QMetaObject::invokeMethod(showJumping, method, Qt::DirectConnection, Q_RETURN_ARG(int, value),
                                      Q_ARG(uint, run)))
        return fallback;
    return value;
}

bool RankingsListModelEx::showJumpingBool(const char *method, uint run) const
{
    QObject *showJumping = program(4);
    bool value = false;
    if (!showJumping
        || !QMetaObject::invokeMethod(showJumping, method, Qt::DirectConnection, Q_RETURN_ARG(bool, value),
                                      Q_ARG(uint, run)))
        return false;
    return value;
}

bool RankingsListModelEx::isTieFirstHigher() const
{
    return m_race && m_race->tieMode == Kov3Enum::TIE_FIRST_HIGHER;
}

bool RankingsListModelEx::isProgramWithoutRanking() const
{
    const int kind = programKind();
    return kind == 7 || kind == 11;
}

bool RankingsListModelEx::isChallengeEvent(const EventPtr &event) const
{
    const int kind = programKind();
    if (!event || (kind != 3 && kind != 6) || !event->getAux())
        return false;
    QObject *twoTrack = program(kind);
    if (!twoTrack || !twoTrack->property("isRankingByChallenges").toBool())
        return false;
    const uint run = uint(event->getRun());
    int bracket = 0;
    const bool brackets = twoTrack->property("isPhaseBracket").toBool();
    if (brackets)
        QMetaObject::invokeMethod(twoTrack, "getPhaseBracket", Qt::DirectConnection, Q_RETURN_ARG(int, bracket),
                                  Q_ARG(uint, run));
    if (brackets && bracket == 0)
        return false;
    return kind != 3 || twoTrack->property("configuration").toInt() != 5;
}

// ---- recompute and refresh ----

void RankingsListModelEx::redoRanking(bool isRefreshAthletes, bool isResetFilters)
{
    ++m_redoCount;
    isRankingReady = false;
    if (isResetFilters)
        resetFilter();
    if (isProgramWithoutRanking())
        return;
    if (handleRankingThread)
        handleRankingThread->postRefresh(isRefreshAthletes);
}

// Each model has a semaphore of its own: a worker waiting on one shared by
// two models (a page's ranking opened beside the race's) could take the
// other's wake-up and leave its view behind.
Mailbox<SignalToken> *RankingsListModelEx::refreshSemaphore()
{
    return &m_ownSemaphore;
}

void RankingsListModelEx::notifyRankingChanged()
{
    QMutexLocker locker(&notifyMutex);
    Mailbox<SignalToken> *semaphore = refreshSemaphore();
    semaphore->clear();
    semaphore->post(SignalToken());
}

namespace {
constexpr qint64 RealTimeRefreshRestMs = 250;
} // namespace

void RankingsListModelEx::runRefreshWorker()
{
    Utils::setCurrentThreadName(isRealTime ? QStringLiteral("OnlineRefreshByThread")
                                           : QStringLiteral("RefreshByThread"));
    Mailbox<SignalToken> *semaphore = refreshSemaphore();
    while (!isStopRefresh.load()) {
        semaphore->waitSignal(-1);
        if (isStopRefresh.load())
            break;
        QElapsedTimer reload;
        reload.start();
        refresh();
        // A burst of changes (a mass finish) is reloaded a few times a
        // second rather than once per change: a reload holds the ranking
        // lock that the timing workers take for every result they rank, so
        // the rest is at least four times the reload (the lock stays free
        // four fifths of the time however long the ranking grows). Changes
        // meanwhile keep the signal posted for the next reload.
        if (isRealTime) {
            const qint64 restMs = qMax(RealTimeRefreshRestMs, 4 * reload.elapsed());
            QElapsedTimer rest;
            rest.start();
            while (!isStopRefresh.load() && rest.elapsed() < restMs)
                QThread::msleep(10);
        }
    }
    Dal_QxORM::closeThreadConnection();
}

void RankingsListModelEx::stopRanking()
{
    if (!m_refreshThread)
        return;
    {
        QMutexLocker locker(&notifyMutex);
        isStopRefresh = true;
        Mailbox<SignalToken> *semaphore = refreshSemaphore();
        semaphore->clear();
        semaphore->post(SignalToken());
    }
    // The worker may be handing rows to this thread: serve it while waiting.
    while (!m_refreshThread->wait(100))
        QCoreApplication::processEvents();
    delete m_refreshThread;
    m_refreshThread = nullptr;
}

namespace {

// In the model's thread, a refresh worker may be waiting for that thread
// while it holds the lock: serve it between tries.
void rankLockServing(QMutex &mutex, bool inModelThread)
{
    if (!inModelThread) {
        mutex.lock();
        return;
    }
    while (!mutex.tryLock(50))
        QCoreApplication::processEvents();
}

} // namespace

bool RankingsListModelEx::refresh()
{
    try {
        if (isRealTime && program(5))
            return false;
        const bool inModelThread = QThread::currentThread() == thread();
        rankLockServing(refreshMutex, inModelThread);
        const auto unlock = qScopeGuard([this] { refreshMutex.unlock(); });
        // The loader takes the lock only for what it reads and keeps: its
        // queries go through this thread's own connection.
        RankingList list = m_loader();
        if (inModelThread)
            updateList(list);
        else
            QMetaObject::invokeMethod(this, [this, list] { updateList(list); }, Qt::BlockingQueuedConnection);
        if (m_race && idRankingSet == m_race->getIdRace())
            afterRefresh();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// The boards' part of a refresh of the real-time ranking: a changed group
// filter restarts a rotating ranking display at its first position.
void RankingsListModelEx::afterRefresh()
{
    RunningDisplayboard *board = displayboard();
    if (board && board->rotatingPosition.load() != 0 && isGroupFilterChanged.load())
        board->rotatingRestart = true;
    isGroupFilterChanged = false;
    Q_EMIT refreshAfterRank();
}

void RankingsListModelEx::onForerunnerChanged(bool enabled)
{
    if (enabled == isForerunnerMode)
        return;
    isForerunnerMode = enabled;
    refresh();
}

void RankingsListModelEx::clearRank()
{
    try {
        {
            QMutexLocker locker(&m_lock);
            m_biz.clearRankingSet(idRankingSet);
            isRankingReady = false;
        }
        // The rows of a view change only in the model's thread.
        if (QThread::currentThread() == thread())
            removeViewRows();
        else
            QMetaObject::invokeMethod(this, [this] { removeViewRows(); }, Qt::QueuedConnection);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void RankingsListModelEx::removeViewRows()
{
    QMutexLocker locker(&m_lock);
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

void RankingsListModelEx::copyRank(const RankingList &list)
{
    try {
        const bool inModelThread = QThread::currentThread() == thread();
        rankLockServing(refreshMutex, inModelThread);
        const auto unlock = qScopeGuard([this] { refreshMutex.unlock(); });
        if (inModelThread)
            updateList(list);
        else
            QMetaObject::invokeMethod(this, [this, list] { updateList(list); }, Qt::BlockingQueuedConnection);
        isRankingReady = true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void RankingsListModelEx::copySwimmingRank(const RankingList &list, uint channel, uint laneOfFirst)
{
    try {
        const bool inModelThread = QThread::currentThread() == thread();
        rankLockServing(refreshMutex, inModelThread);
        const auto unlock = qScopeGuard([this] { refreshMutex.unlock(); });
        if (inModelThread)
            updateSwimmingList(list, channel, laneOfFirst);
        else
            QMetaObject::invokeMethod(
                this, [this, list, channel, laneOfFirst] { updateSwimmingList(list, channel, laneOfFirst); },
                Qt::BlockingQueuedConnection);
        isRankingReady = true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

int RankingsListModelEx::laneOfFirst() const
{
    QMutexLocker locker(&m_lock);
    return m_laneOfFirst;
}

int RankingsListModelEx::count() const
{
    QMutexLocker locker(&m_lock);
    return isRankingReady.load() ? int(m_rows.size()) : 0;
}

bool RankingsListModelEx::isEmpty() const
{
    QMutexLocker locker(&m_lock);
    return !isRankingReady.load() || m_rows.isEmpty();
}

void RankingsListModelEx::loadAthletes()
{
    if (!m_race)
        return;
    const QList<AthletePtr> athletes = Biz::AthletesBiz().listFilter(m_race->getIdRace());
    QMutexLocker locker(&m_lock);
    athletesByBib.clear();
    for (const AthletePtr &athlete : athletes) {
        if (athlete && athlete->getBibNumber())
            athletesByBib.insert(QString::number(*athlete->getBibNumber()), athlete);
    }
}

bool RankingsListModelEx::isRankingRowChanged(const RankingPtr &a, const RankingPtr &b)
{
    if (!a || !b)
        return a != b;
    return a->getBibNumber() != b->getBibNumber() || a->getRun() != b->getRun()
        || a->getLogicalChannel() != b->getLogicalChannel() || !rankSameOptional(a->getHeat(), b->getHeat())
        || !rankSameOptional(a->getSex(), b->getSex()) || !rankSameOptional(a->getCategory(), b->getCategory())
        || !rankSameOptional(a->getChallenge(), b->getChallenge())
        || !rankSameOptional(a->getRankingGroup(), b->getRankingGroup()) || a->getLap() != b->getLap()
        || a->getNetTime() != b->getNetTime() || a->getEventTime() != b->getEventTime()
        || !rankSameOptional(a->getEventIndex(), b->getEventIndex()) || a->getRankingFlag() != b->getRankingFlag()
        || a->getFlag() != b->getFlag() || a->getRankingNetTime() != b->getRankingNetTime()
        || std::fabs(a->getPenalty() - b->getPenalty()) > DBL_EPSILON
        || std::fabs(a->getRankingPenalty() - b->getRankingPenalty()) > DBL_EPSILON
        // The position is the database's, not the row's: a row that moved is changed.
        || a->property("Rank") != b->property("Rank");
}

// ---- the row loader ----

RankingsListModelEx::RankingList RankingsListModelEx::loadRows()
{
    RankingList rows;
    // The options and the group choice are read and kept under the lock; the
    // queries, the long part of a reload, run without it, so that a timing
    // worker ranking a result meanwhile is not held up by the reload.
    QMutexLocker locker(&m_lock);
    if (isForerunnerMode)
        return rows;
    ReloadOptions options;
    options.rankingSet = idRankingSet;
    options.logicalChannel = m_rankSearch.LogicalChannel;
    options.run = m_rankSearch.Run;
    options.resultType = int(m_rankResultType);
    options.takeOtherRun = isTakeOtherRun;
    GroupsListModelEx *groupsModel = groups();
    const uint rankRun = options.run;
    if (isRealTime && programKind() == 10 && groupsModel) {
        if (groupsModel->exist(rankRun == 0 ? 1u : rankRun))
            m_rankGroup = -1;
        else
            m_rankGroup = boost::none;
    }
    const boost::optional<int> rankGroup = m_rankGroup;
    locker.unlock();
    QList<boost::optional<int>> runs;
    if (rankRun == RankAllRuns) {
        const int last = m_biz.maxRun(options.rankingSet, boost::none);
        for (int r = 1; r <= last; ++r)
            runs << boost::optional<int>(r);
    } else {
        runs << boost::optional<int>();
    }
    for (const boost::optional<int> &run : runs) {
        const boost::optional<int> channelGroup =
            rankGroup && *rankGroup == -1 ? boost::optional<int>() : rankGroup;
        const int maxChannel = m_biz.maxLogicalChannel(options.rankingSet, channelGroup);
        bool changed = false;
        {
            QMutexLocker state(&m_lock);
            changed = maxChannel != maxLogicalChannel;
            maxLogicalChannel = maxChannel;
        }
        if (changed)
            Q_EMIT maxLogicalChannelChanged();
        if (rankGroup && *rankGroup == -1) {
            const uint groupRun = run ? uint(*run) : (rankRun == 0 ? 1u : rankRun);
            const int groupCount = groupsModel ? groupsModel->count(groupRun) : 0;
            for (int g = 0; g < groupCount; ++g)
                rows += queryRows(options, run, g);
        } else {
            rows += queryRows(options, run, rankGroup);
        }
    }
    return rows;
}

RankingsListModelEx::RankingList RankingsListModelEx::queryRows(const ReloadOptions &options,
                                                                const boost::optional<int> &run,
                                                                const boost::optional<int> &group)
{
    QList<int> channels;
    if (options.logicalChannel == uint(Flags::QNO_LOGICAL_CHANNEL))
        channels = m_biz.getLogicalChannelList(options.rankingSet, group);
    else
        channels << int(options.logicalChannel);
    const int tieMode = m_race ? m_race->tieMode : 0;
    const bool challenge =
        options.resultType == Kov3Enum::RANK_CHALLENGE_RUN || options.resultType == Kov3Enum::RANK_CHALLENGE_TOTAL;
    boost::optional<bool> otherRuns;
    if (options.takeOtherRun)
        otherRuns = true;
    else if (options.run == RankAllRuns)
        otherRuns = false;
    QObject *showJumping = program(4);
    RankingList rows;
    for (int channel : qAsConst(channels)) {
        rows += m_biz.listRankAsList(
            m_race ? m_race->rankType : Kov3Enum::COMPETITION, options.rankingSet, channel, group, run,
            !m_race || m_race->penaltyOrder == 0, tieMode == Kov3Enum::TIE_FIRST_HIGHER,
            tieMode == Kov3Enum::TIE_ARRIVAL_ORDER, boost::none, boost::none, otherRuns, programKind() == 4, false,
            challenge, tieMode == Kov3Enum::TIE_HIGHER_PRECISION,
            showJumping && showJumping->property("isEqualPenaltyEqualRank").toBool(),
            showJumping && showJumping->property("isEqualPenaltyEqualRankFirstPhase").toBool());
    }
    return rows;
}

int RankingsListModelEx::rankOfBibInDatabase(int bibNumber, const boost::optional<int> &logicalChannel,
                                             const boost::optional<int> &group, const boost::optional<int> &run)
{
    const int tieMode = m_race ? m_race->tieMode : 0;
    boost::optional<bool> otherRuns;
    if (isTakeOtherRun)
        otherRuns = true;
    else if (m_rankSearch.Run == RankAllRuns)
        otherRuns = false;
    QObject *showJumping = program(4);
    return m_biz.listRankBib(
        m_race ? m_race->rankType : Kov3Enum::COMPETITION, idRankingSet, logicalChannel, group, run,
        !m_race || m_race->penaltyOrder == 0, tieMode == Kov3Enum::TIE_FIRST_HIGHER,
        tieMode == Kov3Enum::TIE_ARRIVAL_ORDER, otherRuns, programKind() == 4, false,
        m_rankResultType == Kov3Enum::RANK_CHALLENGE_RUN || m_rankResultType == Kov3Enum::RANK_CHALLENGE_TOTAL,
        tieMode == Kov3Enum::TIE_HIGHER_PRECISION,
        showJumping && showJumping->property("isEqualPenaltyEqualRank").toBool(),
        showJumping && showJumping->property("isEqualPenaltyEqualRankFirstPhase").toBool(), bibNumber);
}

} // namespace Vq::Kov3::UI

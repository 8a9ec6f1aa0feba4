#pragma once

#include "eventslistmodelex.h"
#include "kov3enum.h"
#include "mailbox.h"
#include "rankingslistmodel.h"
#include "result.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QVariantMap>

#include <boost/optional.hpp>

#include <atomic>
#include <memory>

class QThread;

namespace Vq::Kov3::Entities {
class Athlete;
}

namespace Vq::Kov3::UI {

class GroupsListModelEx;
class HandleRankingThread;
class RunningDisplayboard;
class RunningRace;
class StartingListsListModelEx;

// One ranking of the open race: the rows of a ranking set in the race
// database, ordered and numbered by the database whenever they are read.
// The open race keeps two: the real-time ranking (set id = the race's id),
// corrected athlete by athlete as results come in, and the ranking of the
// result pages (a fresh set id), recomputed on demand.
//
// Threads: full recomputes run on a "Ranking thread" started by the model's
// "HandleRanking thread" (a new request aborts the running one); a refresh
// worker of its own reloads the rows when told and hands them to the model's
// thread, where alone the rows and their signals change.
//
// Locks, always in this order: refreshMutex, then the rows lock of the base
// (which also guards every write of ranking rows). notifyMutex is held alone.
// No holder of the rows lock waits for the model's thread.
class RankingsListModelEx : public Biz::RankingsListModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant idRankingSet MEMBER idRankingSet NOTIFY idRankingSetChanged)
    Q_PROPERTY(uint rankRun READ getRankRun WRITE setRankRun NOTIFY rankRunChanged)
    Q_PROPERTY(uint rankLogicalChannel READ getRankLogicalChannel WRITE setRankLogicalChannel NOTIFY
                   rankLogicalChannelChanged)
    Q_PROPERTY(uint rankNandbit READ getRankNandbit WRITE setRankNandbit NOTIFY rankNandbitChanged)
    Q_PROPERTY(QVariant rankGroup READ getRankGroup WRITE setRankGroup NOTIFY rankGroupChanged)
    Q_PROPERTY(uint rankBibNumber READ getRankBibNumber WRITE setRankBibNumber NOTIFY rankBibNumberChanged)
    Q_PROPERTY(bool isEnabled MEMBER isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(int maxLogicalChannel MEMBER maxLogicalChannel NOTIFY maxLogicalChannelChanged)
    Q_PROPERTY(bool isTakeOtherRun MEMBER isTakeOtherRun NOTIFY isTakeOtherRunChanged)
    Q_PROPERTY(Vq::Kov3::UI::Kov3Enum::RankDisplayMode rankResultType READ getRankResultType WRITE
                   setRankResultType NOTIFY rankResultTypeChanged)

public:
    using RankingPtr = QSharedPointer<Entities::Ranking>;
    using RankingList = QList<RankingPtr>;
    using AthletePtr = QSharedPointer<Entities::Athlete>;
    using EventPtr = QSharedPointer<Entities::Event>;

    enum Role {
        RankingPositionRole = 356,
        SurnameRole,
        NameRole,
        AuxiliaryNameRole,
        NationRole,
        SexRole,
        BirthDateRole,
        CategoryRole,
        AthleteGroupNameRole,
        GroupNameRole,
        GroupRole,
        ClubRole,
        NotesRole,
        TimeGapRole,
        PenaltyGapRole,
        RunAndRankingGroupRole
    };

    // noThreads: neither the ranking threads nor the refresh worker (the
    // model then recomputes only when calcRanking is called).
    RankingsListModelEx(RunningRace *race, const QVariant &idRankingSet, bool isRealTime, bool noThreads,
                        QObject *parent = nullptr);
    ~RankingsListModelEx() override;

    RunningRace *race() const { return m_race; }
    QVariant rankingSet() const { return idRankingSet; }
    bool realTime() const { return isRealTime; }
    bool rankingReady() const { return isRankingReady.load(); }
    // How many recomputes were asked for since construction.
    int redoCount() const { return m_redoCount.load(); }

    // ---- recompute and refresh ----
    Q_INVOKABLE void calcRanking(bool refreshImmediately = false) { calcRanking(refreshImmediately, nullptr); }
    // terminated, when given, ends the computation early once set.
    void calcRanking(bool refreshImmediately, const std::atomic_bool *terminated);
    Q_INVOKABLE void redoRanking(bool isRefreshAthletes = false, bool isResetFilters = false);
    Q_INVOKABLE bool refresh() override;
    Q_INVOKABLE void clearRank();
    HandleRankingThread *rankingWorker() const { return handleRankingThread; }
    void stopRanking();
    // Ends the ranking computations (the handling thread and its worker) while
    // the race they read is still whole; the model computes nothing after it.
    void stopRankingThreads();
    void notifyRankingChanged();
    void copyRank(const RankingList &list);
    void copySwimmingRank(const RankingList &list, uint rankLogicalChannel, uint laneOfFirst);
    int count() const;
    bool isEmpty() const;
    // The lane of the swimmer ranked first, as the swimming ranking was copied in.
    int laneOfFirst() const;
    void loadAthletes();
    static bool isRankingRowChanged(const RankingPtr &before, const RankingPtr &after);
    void storeRanking(uint bib, uint run, uint logicalChannel, int lap, const boost::optional<int> &group, uint heat,
                      const boost::optional<qint64> &challenge, const boost::optional<qint64> &netTime,
                      const boost::optional<qint64> &higherPrecisionNetTime, const boost::optional<double> &penalty,
                      const EventPtr &event, qint64 rankingFlag, bool notify);
    bool isChallengeEvent(const EventPtr &event) const;
    bool isTieFirstHigher() const;
    bool isProgramWithoutRanking() const;

    // ---- incremental ranking and positions ----
    int rankDisplay(const Result &result, int displayMode);
    bool rankPurge(uint bibNumber, uint run, uint logicalChannel, bool notify, bool pauseWhenQueued);
    int rankingPosition(uint bib, uint run, const boost::optional<uint> &logicalChannel,
                        const boost::optional<int> &group, RankingPtr *row, RankingPtr *leader = nullptr,
                        RankingPtr *previous = nullptr, RankingPtr *next = nullptr);
    void getRankTimes(const RankingPtr &row, const RankingPtr &leader, qint64 *netTime, qint64 *penaltyTicks,
                      int *penaltyPrecision, int *lapGap, bool gapToLeader);

    // ---- filters ----
    uint getRankRun() const { return m_rankSearch.Run; }
    void setRankRun(uint value);
    uint getRankLogicalChannel() const { return m_rankSearch.LogicalChannel; }
    void setRankLogicalChannel(uint value);
    uint getRankNandbit() const { return uint(m_rankSearch.nandBits); }
    void setRankNandbit(uint value);
    QVariant getRankGroup() const;
    void setRankGroup(const QVariant &value);
    uint getRankBibNumber() const { return m_rankSearch.BibNumber; }
    void setRankBibNumber(uint value);
    Kov3Enum::RankDisplayMode getRankResultType() const { return m_rankResultType; }
    void setRankResultType(Kov3Enum::RankDisplayMode value);
    Q_INVOKABLE void resetFilter();
    bool setGroupFilter(const boost::optional<int> &group);
    boost::optional<int> rankGroupIndex() const { return m_rankGroup; }
    EventSearch rankSearch() const { return m_rankSearch; }

    // ---- view and queries ----
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE int getRank(uint bibNumber, uint run, uint logicalChannel = 0xFFFF);
    Q_INVOKABLE QString getGap(uint bibNumber, uint run, uint logicalChannel = 0xFFFF);
    Q_INVOKABLE QVariantMap getRankAndGap(uint bibNumber, uint run, uint logicalChannel = 0xFFFF);
    Q_INVOKABLE void updateList(const Vq::Kov3::Entities::EntityList<Vq::Kov3::Entities::Ranking> &list);
    Q_INVOKABLE void updateSwimmingList(const Vq::Kov3::Entities::EntityList<Vq::Kov3::Entities::Ranking> &list,
                                        uint rankLogicalChannel, uint laneOfFirst);
    bool getRankData(int index, RankingPtr &row) const;
    bool getNthRankData(uint n, bool atMaxLogicalChannel, const boost::optional<int> &group, RankingPtr &row,
                        RankingPtr *leader);
    uint countAll();
    RankingPtr findRankingRow(const QVariant &idRankingSet, int bibNumber) const;
    AthletePtr athleteOfRow(const RankingPtr &row) const;
    int rankOfBibInDatabase(int bibNumber, const boost::optional<int> &logicalChannel,
                            const boost::optional<int> &group, const boost::optional<int> &run);
    void showJumpingGetResultForRanking(Result &result, EventPtr event);

    // ---- start lists from the ranking ----
    Q_INVOKABLE bool bibo(int toBeInverted, const QVariant &toBeInserted, int run, bool extract);
    Q_INVOKABLE bool gundersenList(const QVariant &toBeInserted, int run, const QString &startBib = QString(),
                                   const QString &maxTime = QString(), const QString &startTime = QString(),
                                   const QString &startDate = QString());

    // Set while a changed group filter waits for the boards' next ranking refresh.
    std::atomic_bool isGroupFilterChanged {false};
    // A disabled model computes nothing.
    bool isEnabled = true;
    // The logical channel ranked, as the events model reads it (the property's value).
    int rankLogicalChannel = 0xFFFF;
    bool isTakeOtherRun = false;
    int maxLogicalChannel = 0;

Q_SIGNALS:
    void rankingThreadFinished();
    void idRankingSetChanged();
    void rankRunChanged();
    void rankLogicalChannelChanged();
    void rankNandbitChanged();
    void rankGroupChanged();
    void rankBibNumberChanged();
    void rankResultTypeChanged();
    void isEnabledChanged();
    void maxLogicalChannelChanged();
    void isTakeOtherRunChanged();
    void refreshAfterRank();

private:
    // What a reload asks for, read under the lock; its queries run without it.
    struct ReloadOptions
    {
        QVariant rankingSet;
        uint logicalChannel = 0;
        uint run = 0;
        int resultType = 0;
        bool takeOtherRun = false;
    };
    RankingList loadRows();
    RankingList queryRows(const ReloadOptions &options, const boost::optional<int> &run,
                          const boost::optional<int> &group);
    void onForerunnerChanged(bool enabled);
    void runRefreshWorker();
    void afterRefresh();
    void removeViewRows();
    Mailbox<SignalToken> *refreshSemaphore();
    bool getRankAndRow(uint bibNumber, uint run, uint logicalChannel, RankingPtr &row, RankingPtr *leader,
                       int &position, boost::optional<int> &group);
    qint64 rankingNetTimeOf(const boost::optional<qint64> &netTime, const boost::optional<qint64> &higher,
                            uint run) const;
    bool writesRankingPenalty(uint run, uint heat) const;
    bool writesEventTime() const;
    void setRankingChangedMark();
    void updateRows(const RankingList &list, bool swimming);

    // Race values and program options, with safe defaults without them.
    EventsListModelEx *events() const;
    GroupsListModelEx *groups() const;
    StartingListsListModelEx *startingLists() const;
    RunningDisplayboard *displayboard() const;
    int programKind() const;
    QObject *program(int kind) const;
    bool programFlag(int kind, const char *property) const;
    int lastLapsMode() const;
    bool isMassStart() const;
    bool simpleStopwatchHandlesBibs() const;
    int showJumpingInt(const char *method, uint run, int fallback) const;
    bool showJumpingBool(const char *method, uint run) const;

    RunningRace *m_race = nullptr;
    EventSearch m_rankSearch;
    std::atomic_bool isRankingReady {false};
    bool isRealTime = false;
    QVariant idRankingSet;
    boost::optional<int> m_rankGroup;
    boost::optional<int> m_countGroupFilter;
    Kov3Enum::RankDisplayMode m_rankResultType = Kov3Enum::RANK_RUN;
    bool isShowJumpingPhases = false;
    bool isForerunnerMode = false;
    int m_laneOfFirst = 0;
    QMutex refreshMutex;
    std::atomic_bool isStopRefresh {false};
    QMutex notifyMutex;
    QThread *m_refreshThread = nullptr;
    Mailbox<SignalToken> m_ownSemaphore;
    QHash<QString, AthletePtr> athletesByBib;
    HandleRankingThread *handleRankingThread = nullptr;
    std::atomic<int> m_redoCount {0};
};

} // namespace Vq::Kov3::UI

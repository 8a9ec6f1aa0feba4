#pragma once

#include "eventslistmodel.h"
#include "result.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QByteArray>
#include <QPair>
#include <QSharedPointer>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>

#include <boost/optional.hpp>

#include <array>
#include <exception>

namespace protoKov3 {
class EvtRaceEvent;
}

namespace Vq::Kov3::Entities {
class HistoricalEvent;
}

namespace Vq::Kov3::UI {

namespace Exchange {
struct EventRecord;
}

class GroupsListModelEx;
class KeyControl;
class KovNet;
class Printer;
class RankingsListModelEx;
class RunningDisplayboard;
class RunningRace;
class Serial;
class StartingListsListModelEx;

// What a search over the race's events looks for, and where it stands. A plain
// value: each caller keeps its own, positions it with initEventSearch or
// startEventSearch and then sets the criteria it needs.
struct EventSearch
{
    QSharedPointer<Entities::Event> current; // the first event the next walk examines
    QSharedPointer<Entities::Event> stop;    // the last event a walk examines
    QVariant idEvent;                        // valid: identity mode
    uint BibNumber = 0;                      // 0: any
    uint PhysicalChannel = 65535;            // 65535: any
    uint LogicalChannel = 65531;             // QNO_LOGICAL_CHANNEL: any
    uint Run = 0;                            // 0: any
    bool hasAux = false;
    qint64 Aux = 0;
    bool hasAux2 = false;
    qint64 Aux2 = 0;
    bool overrideBibRequired = false;
    bool bibRequired = false;
    quint64 andBits = 0;    // all of these set
    quint64 nandBits = 0;   // none of these set
    quint64 orBits = 0;     // any of these set (0: no test)
    quint64 notAllBits = 0; // not all of these set (0: no test)
    int direction = 0;      // 0 forward, 1 backward
};

// The changes modifyEvent applies to an event; an absent member leaves its
// field as it is.
struct EventModification
{
    boost::optional<qint64> BibNumber;
    boost::optional<qint64> Run;
    boost::optional<qint64> LogicalChannel;
    boost::optional<qint64> Ticks;
    boost::optional<qint64> TicksAux;
    boost::optional<qint64> PhysicalChannel;
    boost::optional<qint64> RadioSpeed;
    boost::optional<double> Penalty;
    boost::optional<qint64> Aux;
    boost::optional<qint64> TimeCorrection;
    quint64 andMask = 0; // 0: no mask
    quint64 orMask = 0;
    boost::optional<qint64> flags; // replaces the starting value of Flag
    boost::optional<QString> Extra;
    boost::optional<qint64> Aux2;
    boost::optional<qint64> DeviceId;
    bool clearAux2 = false; // Aux2 becomes absent
};

// One group's furthest passage of a run, for the rankings: how many legs
// its leading athlete has covered, on which channel, when, from which start.
class LapGroup : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    QSharedPointer<Entities::Event> furthestEvent;
    QSharedPointer<Entities::Event> startEvent;
    boost::optional<qint64> referenceTicks;
    boost::optional<int> startBib;
    uint lapCount = 0;
    uint logicalChannel = 0;
};

// One row of a lap table while it is built.
struct LapTimeEntry
{
    uint lap = 0;
    boost::optional<int> RowIndex;
    boost::optional<qint64> Time;
    boost::optional<qint64> SplitTime;
    boost::optional<qint64> LapTime;
    boost::optional<double> AverageSpeed;
    boost::optional<double> LapAverageSpeed;
    boost::optional<double> RadioSpeed;
    boost::optional<double> EventPenalty;
};

// The timing events of the open race, in memory and in the race database: the
// position of an event in the list is its RowIndex. Every new or changed event
// goes through add or update, which write the database first and then the
// list, in the model's (GUI) thread; a caller from another thread hands the
// event over by a blocking queued call and goes on once it is stored.
//
// Locks, always in this order: the write mutex (add and update only), then
// the rows lock of the list-model base. Searches, the reference cache and every
// read of the rows take the rows lock; nobody holds it across a call that waits
// for the GUI thread.
class EventsListModelEx : public Biz::EventsListModel
{
    Q_OBJECT
    Q_PROPERTY(uint maxLap READ getMaxLap WRITE setMaxLap NOTIFY maxLapChanged)

public:
    using EventPtr = QSharedPointer<Entities::Event>;
    using EventList = QList<EventPtr>;

    enum Role {
        IdEventRole = Qt::UserRole + 1,
        LastModifiedDateRole,
        RowIndexRole,
        BibNumberRole,
        RunRole,
        TicksRole,
        TicksAuxRole,
        PhysicalChannelRole,
        LogicalChannelRole,
        PenaltyRole,
        RadioSpeedRole,
        AuxRole,
        FlagRole,
        TimeCorrectionRole,
        ExtraRole,
        Aux2Role,
        DeviceIdRole,
        IdRaceRole = Qt::UserRole + 26
    };

    static constexpr int RunCount = 1000;
    static constexpr int PageSize = 1000;

    explicit EventsListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~EventsListModelEx() override;

    RunningRace *race() const { return m_race; }

    // --- list model ---
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Q_INVOKABLE QVariantMap getQmlObject(int rowIndex) const;

    // --- writers ---
    Q_INVOKABLE ::Vq::Kov3::Entities::EntityPtr<Entities::Event> add(::Vq::Kov3::Entities::EntityPtr<Entities::Event> entity) override;
    Q_INVOKABLE ::Vq::Kov3::Entities::EntityPtr<Entities::Event> update(::Vq::Kov3::Entities::EntityPtr<Entities::Event> entity) override;

    // --- new events ---
    // The stored event, or null when no race is open or the event could not be stored.
    EventPtr store(const boost::optional<QUuid> &id, int bibNumber, uint run, uint logicalChannel,
                   uint physicalChannel, const boost::optional<qint64> &ticks,
                   const boost::optional<qint64> &ticksAux, const boost::optional<qint64> &aux,
                   const boost::optional<double> &penalty, const boost::optional<qint64> &timeCorrection,
                   const boost::optional<qint64> &radioSpeed, quint64 flags,
                   const boost::optional<QString> &extra = boost::none,
                   const boost::optional<qint64> &aux2 = boost::none,
                   const boost::optional<qint64> &deviceId = boost::none,
                   const boost::optional<qint64> &syncOrigin = boost::none);
    EventPtr storeTime(const boost::optional<QUuid> &id, int bibNumber, uint run, uint logicalChannel,
                       uint physicalChannel, const boost::optional<qint64> &ticks, quint64 flags);
    // Stores an impulse taken from a raw-event list; the impulse is confirmed
    // only once its event is stored.
    // id: the stored event's id (a new one when absent).
    EventPtr storeEvent(int bibNumber, const EventPtr &rawEvent, int run, quint64 extraFlags,
                        const boost::optional<QUuid> &id = boost::none);
    void setConfirmed(const EventPtr &rawEvent);
    // An impulse stored as a skipped event (bib 0, SKIP), output 'S' and printed.
    // The event takes the impulse's id, so that a replay after a crash finds it.
    EventPtr skipRawEvent(const EventPtr &rawEvent, int run, quint64 flags);
    // An impulse stored as a memo event (bib 0, MEMO), output '0' and printed
    // with the memo mark; it takes the impulse's id as skipRawEvent does.
    EventPtr storeMemoEvent(const EventPtr &rawEvent, int run, quint64 flags);
    // The event of the open race with that id, null when there is none.
    EventPtr findById(const QVariant &idEvent) const;

    // --- changes ---
    // False (after reporting it) when the change could not be stored; the
    // event's values in memory are then as they were.
    bool modifyEvent(EventPtr &event, const EventModification &change);
    bool modifyEvent(EventPtr &event, const uint *bibNumber, const uint *run, const uint *logicalChannel,
                     const qint64 *ticks, const qint64 *ticksAux, const uint *physicalChannel,
                     const qint64 *radioSpeed, const double *penalty, const qint64 *aux,
                     const qint64 *timeCorrection, quint64 andMask, quint64 orMask, const qint64 *flags = nullptr,
                     const QString *extra = nullptr, const qint64 *aux2 = nullptr, const qint64 *deviceId = nullptr);
    bool addPenalty(const EventPtr &event, double value);
    static void setKindBits(EventPtr &event);

    // --- searches ---
    void initEventSearch(EventSearch &search, int direction) const;
    void startEventSearch(EventSearch &search, int direction) const;
    EventPtr findEvent(EventSearch &search, bool wrap) const;
    bool findEventForward(const EventSearch &search, const EventPtr &from, const EventPtr &stop,
                          EventPtr &found) const;
    bool findEventBackward(const EventSearch &search, const EventPtr &from, const EventPtr &stop,
                           EventPtr &found) const;
    EventPtr findEventCached(EventSearch &search, const EventPtr &reference);
    // findEvent; a search that names a bib and a run reads only that run's events.
    EventPtr findEventInRun(EventSearch &search, bool wrap) const;
    EventPtr move(const EventPtr &event, int offset) const;
    EventPtr first() const;
    EventPtr last() const;
    EventPtr get(int index) const;
    bool getEventAtIndex(int index, EventPtr &out) const;
    int count(bool excludeFlags, const boost::optional<int> &run) const;
    bool isEmpty() const;

    // --- laps ---
    uint getMaxLap() const { return m_maxLap; }
    void setMaxLap(uint value);
    Q_INVOKABLE uint getMaxLapNumber(uint run = 0);

    // --- small helpers ---
    static QString uuidToString(const QUuid &id);
    static bool isSameRow(const EventPtr &a, const EventPtr &b);
    static QVariant getIdEvent(const EventPtr &event);
    bool forerunnerMode() const { return m_forerunnerMode; }
    int lastManualNumber() const { return m_lastManualNumber; }
    void setLastManualNumber(int value) { m_lastManualNumber = value; }

    // ---- queries ----
    // The start of a run: the athlete's (or, in a group start, its group's).
    EventPtr findStart(const QVariant &idEvent, int bib, int run, const EventPtr &reference, bool allGroups,
                       bool useStartingListReference, boost::optional<int> *group = nullptr,
                       quint64 extraNandBits = 0);
    EventPtr findStartTime(int bib, int run, const EventPtr &reference, boost::optional<qint64> *baseTime,
                           bool allGroups, bool useStartingListReference, boost::optional<int> *group = nullptr,
                           const boost::optional<uint> &bestTimeOfRuns = boost::none);
    EventPtr findStop(const QVariant &idEvent, int bib, int run, const EventPtr &reference,
                      const boost::optional<qint64> &aux = boost::none);
    EventPtr findLastEvent(const QVariant &idEvent, int bib, int run, int logicalChannel, const EventPtr &reference,
                           quint64 andBits, quint64 nandBits);
    EventPtr findLastMatchingEvent(const EventSearch &search) const;
    // lapMask, when given, is indexed by lap channel; a channel whose byte is 0 is not taken.
    EventPtr findMaxLogicCh(const EventSearch &search, const boost::optional<int> &group, const QByteArray *lapMask,
                            uint *lapCount);
    EventPtr searchMaxLap(const QVariant &idEvent, int bib, int run, quint64 andBits, quint64 nandBits,
                          const boost::optional<int> &group = boost::none);
    EventPtr searchMaxLogicCh(const QVariant &idEvent, int bib, int run, quint64 andBits, quint64 nandBits,
                              const boost::optional<int> &group, uint *lapCount);
    EventPtr searchLastPassage(int bib, int run, quint64 andBits, quint64 nandBits);
    EventPtr searchLastLap(int bib, int run, quint64 andBits, quint64 nandBits);
    uint searchLapNumber(uint bib, uint run);
    int searchNextRun(int bib, int defaultRun, const EventPtr &reference, int logicalChannel);
    EventPtr findDnsDnfEvent(int bib, int run, quint64 andBits, quint64 nandBits);
    Q_INVOKABLE QVariant isDisqualified(int bibNumber, int run);
    static bool hasRunPhaseFlag(const EventPtr &event);
    EventPtr findLastOwnerEvent() const;
    EventPtr findFirstStoredEvent(int bib, int run, const boost::optional<int> &logicalChannel,
                                  const EventPtr &reference, const boost::optional<quint64> &andBits = boost::none,
                                  const boost::optional<quint64> &extraNandBits = boost::none);
    // Whether findFirstStoredEvent would find one, without reading it.
    bool existsStoredEvent(int bib, int run, const boost::optional<int> &logicalChannel, const EventPtr &reference,
                           const boost::optional<quint64> &andBits = boost::none,
                           const boost::optional<quint64> &extraNandBits = boost::none);
    EventPtr findStoredEvent(const boost::optional<int> &bib, const boost::optional<int> &run,
                             const boost::optional<int> &logicalChannel, const EventPtr &reference,
                             const boost::optional<quint64> &andBits = boost::none,
                             const boost::optional<quint64> &extraNandBits = boost::none);
    Q_INVOKABLE bool existStart(int bibNumber, int run);
    Q_INVOKABLE bool existStop(int bibNumber, int run);
    Q_INVOKABLE bool existAutoStart(int bibNumber, int run);
    Q_INVOKABLE bool existMissedGate(int bibNumber, int run);
    Q_INVOKABLE bool existEvent(int bibNumber, int run, int logicalChannel);
    Q_INVOKABLE bool existsValidRunData(int run);
    Q_INVOKABLE bool existAvgSpeedBase(int lap);
    Q_INVOKABLE bool existRadioSpeedBase(int lap);
    Q_INVOKABLE bool existAvgSpeedBaseSt(int lap);
    bool isRunning(int bib, int run, const boost::optional<int> &logicalChannel = boost::none,
                   const EventPtr &reference = {});
    EventList listRunningEvents(int mode, const boost::optional<int> &run = boost::none,
                                const boost::optional<int> &logicalChannel = boost::none,
                                const boost::optional<int> &channelStep = boost::none);
    bool isInRunningList(uint bib, uint run);
    boost::optional<int> getMaxLogicalChannel(uint run, int bibNumber, quint64 nandBits, quint64 andBits) const;
    int getChallengeNumber(uint run, quint64 nandBits, quint64 andBits);
    Q_INVOKABLE int getNumberOfPassages(int run = 0, int logicalChannel = 65531);
    boost::optional<double> roundToPointPrecision(const boost::optional<double> &value) const;

    // ---- times ----
    // a minus b in ticks, less the paused time where the program keeps one;
    // fails when either event has no time.
    static qint64 elapsedTime(const EventPtr &a, const EventPtr &b, bool round);
    // The time base of the athlete's earlier runs: 0 failure, 1 success, and
    // for the two-course programs 128, 256, 512 or 8192 when an earlier run
    // carries NP, NA, SQ or EL.
    quint64 calcBaseTime(const QVariant &identity, uint bibNumber, uint run, const EventPtr &event,
                         const boost::optional<uint> &bestOf, boost::optional<qint64> &base, double *penalty = nullptr,
                         int *bestRun = nullptr, bool includeDisqualified = false);

    // ---- laps, speeds and penalties ----
    EventPtr calcLapTime(const QVariant &idEvent, uint bibNumber, uint run, uint logicalChannel, EventPtr event,
                         EventPtr &start, boost::optional<qint64> &lapTime, boost::optional<double> *lapSpeed,
                         bool bestOf);
    void calcEventSpeeds(const EventPtr &event, Result &result, const EventPtr &previous) const;
    uint getAvgSpeedBase(const EventPtr &event, const EventPtr &previous) const;
    void calcSpeed(uint distance, qint64 time, boost::optional<double> &speed) const;
    double calcEventPenalty(const EventPtr &event, const EventPtr &start, bool absolute, bool capped);
    bool calcTotalPenalty(const EventPtr &event, const EventPtr &start, boost::optional<double> *eventPenalty,
                          boost::optional<double> &totalPenalty, boost::optional<double> *averagePenalty);
    bool existsReferenceTime(int lap) const;
    qint64 getReferenceTime(int lap) const;
    // The difference of a time from the lap's reference time in point units,
    // capped (when asked) at the race's maximum, itself given in ticks.
    double calcReferenceDifference(int lap, qint64 time, bool absolute, bool capped) const;
    // The show-jumping result of a run as its readers outside the program
    // ask for it (status HORSE_ARRIVED, not live); T and P absent without a result.
    void showJumpingGetResult(const EventPtr &end, Result &result, bool markOverTime, int addPreviousRuns,
                              int status, boost::optional<qint64> &total, boost::optional<double> &penalty);
    // ==== show-jumping results (eventslistmodelex_showjumping.cpp) ====
    // The result of one phase of a run (faults, time penalty, table C,
    // earlier runs); the result event, null without a finish or a start.
    EventPtr showJumpingGetResult(int bibNumber, int run, int logicalChannel, const EventPtr &event, Result &result,
                                  bool markOverTime, boost::optional<qint64> *totalOut, double *penaltyOut,
                                  int addPreviousRuns, bool withoutStartCorrection, int status, bool liveStatus,
                                  qint64 *timeCorrectionOut, EventPtr *startOut);
    // The first phase of a two-phase run into the Phase1 fields.
    void showJumpingGetRunResult(int bibNumber, int run, Result &result);
    // Whether the run's start carries the over-time-limit mark.
    bool isOverTimeLimit(int bibNumber, int run, const EventPtr &reference, EventPtr *startOut);
    // ==== end of show-jumping results ====

    // ---- results ----
    EventPtr calcRunResult(const QVariant &idEvent, uint bibNumber, uint run, uint logicalChannel, EventPtr event,
                           int rankMode, Result &result, EventPtr *foundEvent, uint bestTimeOfRuns,
                           quint64 excludeFlags = 0, bool useGundersenReference = true, bool reset = true,
                           bool includeDisqualified = false);
    static quint64 toRankingFlag(quint64 flag);

    // ---- change output ----
    // What follows a change of an event made outside the program's own
    // worker: workers told, serial letters, ranking, boards, printouts.
    void handleEvent(const EventPtr &event, bool reOutput, int fromLink, int sendRefresh, bool print);

    // ==== events typed in on the screens (eventslistmodelex_entry.cpp) ====
    // An event from a map of the screens: a new event, a copy with bib 0, or a
    // correction that replaces (annuls) the event named by "idEvent". False
    // when the operator keeps a clashing event (nothing is then changed) or
    // on an error.
    Q_INVOKABLE bool newEvent(const QVariantMap &entityMap, bool sendRefresh = true);
    // The same with "Ticks" as a net time from the run's start (a start at 0
    // is stored first when the run has none).
    Q_INVOKABLE bool newNetTime(const QVariantMap &entityMap, bool sendRefresh = true);
    // ==== end of events typed in on the screens ====

    // ==== start-time edits (eventslistmodelex_starts.cpp) ====
    // Rounds the times of every event to the race precision.
    Q_INVOKABLE void changeAllTimesCronoCut();
    // The swimming program: a lane (1 to 10) for the event of the row, swapped
    // with the event already in it once the operator agrees.
    Q_INVOKABLE bool changeSwimmingLaneFromListView(int row, const QString &laneStr);
    // The starts of the row's heat move to heat run, whose own valid start is
    // annulled first once the operator agrees.
    Q_INVOKABLE bool changeSwimmingStartRunFromListView(int row, int run);
    // A new time for the heat of the row's start; the heat's passages are
    // output again relative to it.
    Q_INVOKABLE bool changeSwimmingStartTicksFromListView(int row, const QString &ticksStr);
    bool changeSwimmingStartTicks(const EventPtr &startEvent, qint64 ticks);
    // The row's event becomes the start of heat run's lanes.
    Q_INVOKABLE bool recoverySwimmingStartTimeFromListView(int row, int run);
    // The simple stopwatch: the operator types a new start time of a bib's
    // run; the run's passages are output again.
    Q_INVOKABLE bool changeSimpleStopwatchStartTicksFromListView(int bibNumber, int run);
    // ==== end of start-time edits ====

    // ==== device links, event exchange and secondary queries ====
    // (eventslistmodelex_links.cpp, _json.cpp, _history.cpp, _laps.cpp)

    // A received event into the list: added, or written in place of the
    // local event with its id; a local event newer than the received one
    // stays. Outputs follow relevant changes only.
    void mergeReceivedEvent(EventPtr received, EventPtr local, int fromLink, int sendRefresh);

    // The event JSON object and the "Events" net-data text of one event or
    // of all (in row order); empty after an error.
    QJsonObject convertEventToJSon(const EventPtr &event) const;
    QString convertToJSonString(const EventPtr &event, bool framed = true) const;
    QString convertToJSonString(bool framed = true, bool ownerOnly = false) const;
    // One received object, or a received "Data" array: checked whole first,
    // then stored in one transaction; false (nothing stored) when any part
    // is refused or fails, so that a link acknowledges only what was stored.
    bool convertJSonStringToEvent(const QJsonObject &object, bool fromLink, bool single);
    bool convertJSonArray(const QJsonArray &array, bool clearFirst, bool fromLink);

    // The app link's event message, both ways.
    bool convertEventToProtobuf(const EventPtr &event, protoKov3::EvtRaceEvent &message);
    bool convertProtobufToEvent(const protoKov3::EvtRaceEvent &message, bool forcedSendAll);

    // The mirroring link: one event (after every stored change of an own
    // event) or all. Messages leave in the order of the changes.
    void sendEvent(const EventPtr &event);
    Q_INVOKABLE void sendNetData();
    // A duplicate of the event under a new id.
    Q_INVOKABLE bool copy(const QString &idEvent);
    // A PC record applied to the events; null when nothing was done. A
    // record naming a row is refused unless the race takes edits from the
    // network.
    EventPtr importEvent(char command, uint bib, uint run, int logicalChannel, qint64 ticks, uint physicalChannel,
                         qint64 flags, bool print, const boost::optional<int> &row = boost::none);

    // The athlete who starts next: from the starting lists, or from the
    // stored starts. startTime (ticks) when the bib comes from a list row.
    int nextStart(bool resetList, const boost::optional<int> &bib, int backward, bool checkStarted,
                  boost::optional<qint64> *startTime = nullptr);

    // Each group's furthest passage of a run, in group order.
    QList<QSharedPointer<LapGroup>> searchMaxLogicChForGroup(int run, quint64 andBits, quint64 nandBits);

    // Lap tables: rows for the start, each lap and the finish.
    Q_INVOKABLE QVariantList getListLapTimes(uint bibNumber, uint run, uint logicCh, bool addStartEvent = false);
    QVariantList getListLapTimes(uint bibNumber, uint run, uint logicCh, bool addStartEvent, const EventPtr &ptrend);
    Q_INVOKABLE QVariantMap getMapLapTimes(uint bibNumber, uint run, uint logicCh);
    // The time that places a time of day typed for the athlete's run: the
    // valid start's, else that of the valid passage whose channel lies nearest
    // logicCh in course order; undefined when the run has none.
    Q_INVOKABLE QVariant getAnchorTicks(uint bibNumber, uint run, uint logicCh);
    QVariantMap getMapLapTimes(uint bibNumber, uint run, uint logicCh, const EventPtr &ptrend);
    QList<QSharedPointer<LapTimeEntry>> collectLapTimes(const EventPtr &end);

    // History and other small queries.
    int getHistoricalEventsCount();
    EventPtr getHistoricalEvent(uint index);
    // Up to count journal rows from index on, as getHistoricalEvent gives each; one query.
    EventList getHistoricalEvents(uint index, int count);
    EventList listStoredEvents(const boost::optional<uint> &run, const boost::optional<uint> &logicalChannel,
                               bool ascending);
    static QString getInfo(const EventPtr &event);
    Q_INVOKABLE int getLastNumberInTubes();
    Q_INVOKABLE int getLastTubeNumber();
    uint getMaxRun(const boost::optional<uint> &bibNumber = boost::none);
    int getMaxAuxValue(uint run, uint bibNumber, quint64 excludedBits, quint64 requiredBits);
    EventPtr getEventByRowIndex(qint64 rowIndex) const;
    // ==== end of device links, event exchange and secondary queries ====

    // ==== Operator actions: annul, skip, DNS/DNF/DSQ, edits, copies ====
    // (eventslistmodelex_annul.cpp, _marks.cpp, _edits.cpp, _copy.cpp)
    // Events are never deleted: what must not count is annulled or skipped.
    // Each operation answers false when a question was refused or a write
    // failed; a null event changes nothing.
    bool annulEvent(const EventPtr &event, bool askGroup, bool print, bool notify);
    bool askAnnulEvent(const EventPtr &event);
    Q_INVOKABLE bool askAnnulEvent(const QString &idEvent);
    Q_INVOKABLE bool askAnnulEvent(int bibNumber, int run, int logicalChannel);
    bool askAnnulPrevious(const EventPtr &event);
    bool askAnnulPreviousLane(const EventPtr &event);
    bool askAnnulAllEvents(uint bibNumber, uint run, const EventPtr &event);
    bool askAnnulAllEventsGundersen(const EventPtr &event);
    Q_INVOKABLE bool annEventFromListView(int row, bool ask);
    // 0 nothing changed, 1 the existing event annulled, 2 the two exchanged.
    // Both follow their events should the change replace them.
    int askAlreadyExists(EventPtr &editedEvent, EventPtr &existingEvent);
    bool skipEvent(const EventPtr &event);
    Q_INVOKABLE bool skipEventFromListView(int row);
    bool skipLap(const EventPtr &event);
    int skipAllRawEvents(int listKind, int run, quint64 flags);
    Q_INVOKABLE bool newSkip(int run, uint logicalChannel);
    bool setBits(EventSearch search, quint64 setMask, quint64 clearMask, const boost::optional<char> &letter);

    Q_INVOKABLE void setDNF(int bibNumber, int run);
    Q_INVOKABLE void resetDNF(int bibNumber, int run);
    Q_INVOKABLE void setDNS(int bibNumber, int run);
    Q_INVOKABLE void resetDNS(int bibNumber, int run, uint logicalChannel);
    Q_INVOKABLE void setQualifiedDisqualified(int bibNumber, int run);

    Q_INVOKABLE bool changeBibNumberFromListView(int row, const QString &bibNumberStr);
    Q_INVOKABLE bool changeRunFromListView(int row, const QString &runStr, const QString &phaseStr);
    Q_INVOKABLE bool changeLogicalChannelFromListView(int row, const QString &logicalChannelStr);
    Q_INVOKABLE bool changeAux2FromListView(int row, const QString &value);
    Q_INVOKABLE bool changeTicksFromListView(int row, const QString &ticksStr, const QString &dateStr);
    Q_INVOKABLE bool changeNetTimeFromListView(int row, const QString &timeStr, const QString &dateStr);
    // event follows the event should the change replace it.
    bool changeEvent(EventPtr &event, uint bibNumber, uint run, uint logicalChannel, bool clearMarks, bool print);
    bool changeTick(EventPtr event, qint64 ticks);
    void checkForerunner(uint bibNumber, uint run, int unused, EventPtr event);

    bool copyEvent(KeyControl *keyControl, QObject *inputItem, EventPtr event, int bibNumber, int run,
                   uint physicalChannel, int logicalChannel, quint64 kindFlags, bool entryOption,
                   bool refreshAfterCopy, bool checkCollision);
    EventPtr transferEvent(const EventPtr &event, int bibNumber, int run, int logicalChannel);
    Q_INVOKABLE bool duplicateEvent(int row);
    bool duplicateEvent(const EventPtr &event);
    Q_INVOKABLE void swapAllEvents(uint bibNumber1, int run1, uint bibNumber2, uint run2);
    // ==== end of operator actions ====

Q_SIGNALS:
    void maxLapChanged();
    void confirmRawEvent(const QVariant &idEvent);
    void netDataReady(const QString &netData);
    void btDataReady();

private:
    EventPtr eventOfHistoricalEvent(const Entities::HistoricalEvent &h) const;
    EventList loadRows();
    void copySiblings();
    void replayRecovery();
    void refreshMaxLap();
    void onForerunnerChanged(bool enabled);
    void raiseMaxLap(const EventPtr &event);
    void afterWrite(const EventPtr &event);
    int rowOf(const EventPtr &event) const;
    EventPtr addInModelThread(const EventPtr &entity);
    EventPtr updateInModelThread(const EventPtr &entity);
    bool bibRequiredByRace() const;
    bool matches(const EventSearch &search, const Entities::Event &event, quint64 andBits, quint64 nandBits,
                 bool bibRequired) const;
    bool walk(const EventSearch &search, const EventPtr &from, const EventPtr &stop, EventPtr &found,
              int step) const;
    EventPtr eventByRowIndex(qint64 rowIndex) const;
    // Race values the computations read; safe defaults without a race.
    int programKind() const;
    QObject *programObject(int kind) const;
    bool isGundersenReferenceCase(int run) const;
    double judgesPoints(qint64 bib, qint64 run, qint64 logicalChannel) const;
    void applyGundersenRounding(boost::optional<qint64> &base, uint run) const;
    int showJumpingConcourseType(qint64 run) const;
    void sendResultToDisplayboards(const Result &result);
    // The events of one athlete's run in list order, from an index that the
    // list's own signals keep current; the searches that name both a bib and
    // a run read only these instead of walking the whole list.
    EventList runEvents(uint bib, uint run) const;
    void onRowsInsertedForIndex(const QModelIndex &parent, int first, int last);
    void invalidateRunIndex();
    void onDataChangedForIndex(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    bool applyChange(EventPtr &event, const EventModification &change, bool &replaced);
    // ---- device links (eventslistmodelex_links.cpp, _json.cpp) ----
    struct MergeStep;
    // The keys and passages a long received list may meet, read once before
    // it is merged; what they cannot hold is not looked up row by row.
    struct StoredKeys;
    MergeStep mergeWrite(const EventPtr &received, const EventPtr &local);
    void mergeOutputs(const MergeStep &step, int fromLink, int sendRefresh);
    // Stores the records in one transaction in the model's thread and then
    // produces their outputs; false, with nothing stored, on any failure.
    bool applyReceived(const QList<Exchange::EventRecord> &records, bool matchWithoutId, int fromLink,
                       int sendRefresh);
    EventPtr eventOfRecord(const Exchange::EventRecord &record) const;
    static Exchange::EventRecord recordOfEvent(const Entities::Event &event);
    QString netDataOf(const QList<Exchange::EventRecord> &records, bool framed) const;
    int tubeQuery(bool tube);
    QVariantMap lapRow(const LapTimeEntry &entry, bool withPosition) const;
    // The start row (when one was asked for and, in the map form, found) and
    // the lap and finish rows of a lap table.
    QVariantList lapTable(uint bibNumber, uint run, uint logicCh, bool addStartEvent, const EventPtr &ptrend,
                          bool mapForm);
    // While set, what add and update would hand the links is kept here
    // instead, and sent only once the transaction that wrote it commits.
    EventList *m_heldLinkOutput = nullptr;
    // While set, the merge of a received list skips the lookups it rules out.
    StoredKeys *m_storedKeys = nullptr;

    // Runs f in the model's thread and hands its result, or its failure, back.
    template<typename F>
    EventPtr inModelThreadWait(F f);

    // ==== operator actions: helpers ====
    void outputEvent(const EventPtr &event, char letter, bool marked = false);
    void printLine(const EventPtr &event, int printMode, uint options = 1);
    void listViewFollowUp(const EventPtr &event);
    void stopRankingRefresh(const EventPtr &event, uint run);
    void displayboardRefresh(const EventPtr &event, bool memoryView);
    void resultRefresh(const EventPtr &event, bool finalRefresh);
    void printAthleteAfterCollision(const EventPtr &other, uint bibNumber);
    bool printAllAtStop() const;
    bool collisionCheckOff() const;
    void applicationHook();
    EventPtr eventOfRow(int row) const;
    // A yes/no question to the operator (no box: no).
    bool askOperator(const QString &title) const;
    // A number typed by the operator within its range; anything else is
    // refused, never read as 0 (which the searches take as "any").
    static bool typedNumber(const QString &text, int minimum, int maximum, int &value);
    // ==== end of operator actions: helpers ====
    // ---- heat starts (eventslistmodelex_starts.cpp) ----
    // The latest start of a heat (any bib) carrying none of excluded.
    EventPtr latestHeatStart(uint heat, quint64 excluded) const;
    // Asks before annulling every valid start of the heat; true when there
    // was none or all are annulled.
    bool annulHeatStarts(uint heat);
    // ---- events typed in (eventslistmodelex_entry.cpp) ----
    bool storeEntered(EventPtr scratch, bool sendRefresh);


    RunningRace *m_race = nullptr;
    KovNet *m_netLink = nullptr;
    GroupsListModelEx *m_groupsModel = nullptr;
    RankingsListModelEx *m_realTimeRankingModel = nullptr;
    RunningDisplayboard *m_displayboard = nullptr;
    StartingListsListModelEx *m_nextStartingListModel = nullptr;
    StartingListsListModelEx *m_startingListModel = nullptr;
    Serial *m_serial = nullptr;
    Printer *m_printer = nullptr;
    uint m_maxLap = 0;
    // Group starts by run and group index; any run number, the second
    // phase of a run (run + 99) included.
    QHash<int, QMap<int, EventPtr>> m_startCache;
    QMap<QPair<qint64, qint64>, qint64> m_referenceSearchCache;
    mutable QHash<quint64, EventList> m_runIndex; // key: bib << 32 | run
    mutable qint64 m_runIndexRows = -1;           // rows the index covers; -1: to be built
    mutable QMutex m_startCacheMutex;
    QMutex m_writeMutex;
    QMutex m_importMutex;
    int m_lastManualNumber = 0;
    bool m_forerunnerMode = false;
    bool m_constructed = false;
};

} // namespace Vq::Kov3::UI

#pragma once

#include "eventslistmodel.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>

#include <boost/optional.hpp>

#include <array>
#include <exception>

namespace Vq::Kov3::UI {

class GroupsListModelEx;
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

// The part of a run's result that callers here read.
struct RunResult
{
    boost::optional<qint64> netTime;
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
};

// One group's two events for the group searches of the results and rankings.
class LapGroup : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    QSharedPointer<Entities::Event> first;
    QSharedPointer<Entities::Event> second;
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

    // Time from the reference event to the event, rounded to the race's
    // precision when asked; 0 when either has no time.
    static qint64 elapsedTime(const EventPtr &event, const EventPtr &reference, bool rounded);

    // Built by the result computation; until then they find nothing.
    boost::optional<qint64> calcBaseTime(const EventPtr &event, const boost::optional<int> &bibNumber,
                                         const boost::optional<int> &run, uint bestOfRuns) const;
    RunResult calcRunResult(const EventPtr &event) const;
    boost::optional<int> getMaxLogicalChannel(uint run, int bibNumber, qulonglong extraExcludedBits,
                                              qulonglong requiredBits) const;
    // The mirroring link's text of one event and of all events; built with
    // the event JSON format, until then empty (and nothing is sent).
    QString convertToJSonString(const EventPtr &event) const;
    QString convertToJSonString() const;
    void sendEvent(const EventPtr &event);
    Q_INVOKABLE void sendNetData();

Q_SIGNALS:
    void maxLapChanged();
    void confirmRawEvent(const QVariant &idEvent);
    void netDataReady(const QString &netData);
    void btDataReady();

private:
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
    bool applyChange(EventPtr &event, const EventModification &change, bool &replaced);
    // Runs f in the model's thread and hands its result, or its failure, back.
    template<typename F>
    EventPtr inModelThreadWait(F f);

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
    std::array<QMap<int, EventPtr>, RunCount> m_startCache;
    QMap<QPair<qint64, qint64>, qint64> m_referenceSearchCache;
    mutable QMutex m_startCacheMutex;
    QMutex m_writeMutex;
    QMutex m_importMutex;
    int m_lastManualNumber = 0;
    bool m_forerunnerMode = false;
    bool m_constructed = false;
};

} // namespace Vq::Kov3::UI

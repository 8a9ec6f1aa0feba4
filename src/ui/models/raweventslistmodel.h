#pragma once

#include "event.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QVariantMap>
#include <QRecursiveMutex>
#include <QSharedPointer>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

using Entities::EntityPtr;
using Entities::Event;

// The queued raw impulses of one line kind (0 start, 1 stop, 2 lap, 3 to 5 the
// same while the line is locked), in arrival order: row 0 is the head of the
// queue. Also a list model that QML shows, and, without a kind, the short-lived
// model of the locked-events dialogs.
//
// The lists belong to the GUI thread: every change made from another thread
// is carried into it by a blocking queued call, so the rows and their
// notifications change only there and the calling worker goes on once the
// change is made. Nobody may hold a list's lock while making such a call.
class RawEventsListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using EventPtr = EntityPtr<Event>;

    enum Roles {
        IndexRole = Qt::UserRole,
        IdEventRole,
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
        IdRaceRole,
        NetTimeRole
    };

    static constexpr int ListCount = 6;

    explicit RawEventsListModel(QObject *parent = nullptr, boost::optional<int> kind = boost::none);
    ~RawEventsListModel() override;

    boost::optional<int> kind() const { return m_kind; }
    int listKind() const { return m_kind.value_or(-1); }
    EventPtr referenceEvent() const { return m_referenceEvent; }
    void setReferenceEvent(const EventPtr &event) { m_referenceEvent = event; }

    // --- list model ---
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Q_INVOKABLE bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool removeRows(int row, int count, const QModelIndex &parent) override;
    Q_INVOKABLE bool removeRows(int row, int count) { return removeRows(row, count, QModelIndex()); }
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // --- the queue of one list ---
    Q_INVOKABLE void add(EntityPtr<Event> entity);
    Q_INVOKABLE void update(EntityPtr<Event> entity);
    Q_INVOKABLE EntityPtr<Event> pop();
    Q_INVOKABLE bool empty() const;
    Q_INVOKABLE void remove(EntityPtr<Event> entity);
    Q_INVOKABLE void remove(const QString &idEvent);
    void remove(int index);
    Q_INVOKABLE bool clear();
    // The events in queue order, for readers that only look.
    QList<EventPtr> events() const;
    void lock() const { m_mutex.lock(); }
    void unlock() const { m_mutex.unlock(); }

public Q_SLOTS:
    EntityPtr<Event> getEvent();
    void putEvent(EntityPtr<Event> event);
    void pushEvent(EntityPtr<Event> event);

public:
    // --- the six application lists ---
    static RawEventsListModel *list(int kind);
    static void putEventToList(int kind, const EventPtr &event);
    static void pushEventToList(int kind, const EventPtr &event);
    static boost::optional<int> getEventFromList(int kind, EventPtr &event);
    static boost::optional<int> getOldestEvent(EventPtr &event);
    static bool hasEvents(int kind);
    static int countEvents(int kind);
    static bool hasLiveEvents();
    static int countLiveEvents();
    static int countLockedEvents();
    static void clearList(int kind);
    Q_INVOKABLE static void clearAllEvents();
    static void resendAllEventsMessages();
    static void removeFromList(int kind, const EventPtr &event);

    // ==== locked and buffered impulses, impulses made on the screens (raweventslistmodel_locked.cpp) ====
    // Whether impulses wait in the start, stop or lap lists; asks the operator
    // whether to delete them when askToDelete.
    Q_INVOKABLE static bool isBufferedEvent(bool resendAllMessage = true, bool askToDelete = true);
    // Queues a manual impulse at the current time at the head of the start
    // list (logical channel 0), the stop list (65535) or the lap list.
    static void generateEvent(uint logicalChannel, uint physicalChannel);
    // Adds to destModel the events of this list that belong to the line.
    void handleLockedEvents(const QMap<int, bool> &lineStatus, RawEventsListModel *destModel);
    // Hands the event at that row (or with that id) over to its live list.
    Q_INVOKABLE void putLockedEvent(int index);
    Q_INVOKABLE void putLockedEventByIdEvent(const QString &idEvent);
    // The dialogs over one line's, or every line's, locked events.
    static void handleLocked(const QString &lineName, const QMap<int, bool> &lineStatus, bool isLocked,
                             const EventPtr &referenceEvent);
    static void handleAllLocked(const EventPtr &referenceEvent);
    // An event typed in on the screens replaces the row with its id (or is appended).
    Q_INVOKABLE bool newEvent(const QVariantMap &entityMap);
    // Appends a copy of the event with that id under a new id.
    Q_INVOKABLE bool copy(const QString &idEvent);
    // The live list of the kind bits (start, stop, lap: tested in that order), none without one.
    static boost::optional<int> liveKindOf(quint64 flag);
    static int countLineEvents(const QMap<int, bool> &lineStatus);
    // A fresh event with the values of a map from the screens; a key missing
    // or undefined leaves the fresh event's value (an optional stays empty).
    static EventPtr eventFromMap(const QVariantMap &entityMap);
    // ==== end of locked and buffered impulses ====

private:
    int indexOf(const EventPtr &entity) const;
    void insertAt(int row, const EventPtr &entity);
    bool inOwnThread() const;
    // Runs f in the list's thread: at once there, by a blocking queued call from elsewhere.
    template<typename F>
    void inListThread(F f);
    // Kinds 1 and 2 go to the start list while the PC-online program keeps one list.
    static int targetKind(int kind);
    static void markQueued(int kind, const EventPtr &event);
    QVariant netTime(const EventPtr &event) const;
    // ---- locked impulses (raweventslistmodel_locked.cpp) ----
    void sortByTicksDescending();
    // Hands an event taken from the locked lists to its live list; false when it has no kind.
    static bool handOver(const EventPtr &event);
    static void runLockedDialog(const QString &propertyName, const QString &lineName, const QString &title,
                                const QList<QMap<int, bool>> &lines, const EventPtr &referenceEvent, bool filtered);

    mutable QRecursiveMutex m_mutex;
    QList<EventPtr> m_list;
    boost::optional<int> m_kind;
    EventPtr m_referenceEvent;
};

} // namespace Vq::Kov3::UI

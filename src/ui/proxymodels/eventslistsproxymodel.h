#pragma once

#include "sortfilterproxymodel.h"

#include <QHash>
#include <QVariant>

#include <QPair>

namespace Vq::Kov3::UI {

class EventsListModelEx;

// The sorted, filtered view of timing events that the event screens declare:
// over the events model of the open race, over a raw-event list (the locked
// memory) or over another events proxy. Every filter reads the source's roles
// by name, so the same filters hold over sources that number their roles
// differently. The edit slots take rows of the events model (an event's
// RowIndex, not a proxy row) and pass them straight on to it.
class EventsListsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant run READ getRun WRITE setRun NOTIFY runChanged)
    Q_PROPERTY(QVariant logicalChannel READ getLogicalChannel WRITE setLogicalChannel NOTIFY logicalChannelChanged)
    Q_PROPERTY(QVariant physicalChannel READ getPhysicalChannel WRITE setPhysicalChannel NOTIFY physicalChannelChanged)
    Q_PROPERTY(QVariant bibNumber READ getBibNumber WRITE setBibNumber NOTIFY bibNumberChanged)
    Q_PROPERTY(LogicalType logicalType READ getLogicalType WRITE setLogicalType NOTIFY logicalTypeChanged)
    Q_PROPERTY(QVariant andFlag READ getAndFlag WRITE setAndFlag NOTIFY andFlagChanged)
    Q_PROPERTY(QVariant nandFlag READ getNandFlag WRITE setNandFlag NOTIFY nandFlagChanged)
    Q_PROPERTY(QVariant orFlag READ getOrFlag WRITE setOrFlag NOTIFY orFlagChanged)
    Q_PROPERTY(QVariant orFlag2 READ getOrFlag2 WRITE setOrFlag2 NOTIFY orFlag2Changed)
    Q_PROPERTY(QVariant norFlag READ getNorFlag WRITE setNorFlag NOTIFY norFlagChanged)
    Q_PROPERTY(QVariant aux READ getAux WRITE setAux NOTIFY auxChanged)
    Q_PROPERTY(QVariant aux2 READ getAux2 WRITE setAux2 NOTIFY aux2Changed)
    Q_PROPERTY(QVariantList discardBibs READ getDiscardBibs WRITE setDiscardBibs NOTIFY discardBibsChanged)
    Q_PROPERTY(QVariant fromTicks READ getFromTicks WRITE setFromTicks NOTIFY fromTicksChanged)
    Q_PROPERTY(QVariant toTicks READ getToTicks WRITE setToTicks NOTIFY toTicksChanged)
    Q_PROPERTY(QVariant lastEvents READ getLastEvents WRITE setLastEvents NOTIFY lastEventsChanged)
    Q_PROPERTY(QVariant unique READ getUnique WRITE setUnique NOTIFY uniqueChanged)
    Q_PROPERTY(QVariant timeUnique READ getTimeUnique WRITE setTimeUnique NOTIFY timeUniqueChanged)
    Q_PROPERTY(QVariant isRunning READ getIsRunning WRITE setIsRunning NOTIFY isRunningChanged)

public:
    enum LogicalType {
        ALL_LOGICAL_TYPE = 0,
        START_LOGICAL_TYPE = 1,
        LAP_LOGICAL_TYPE = 2,
        STOP_LOGICAL_TYPE = 3,
        NOT_START_LOGICAL_TYPE = 4,
        VINTAGE_CAR_TUBE_LOGICAL_TYPE = 5,
        VINTAGE_CAR_MANUAL_LOGICAL_TYPE = 6,
        START_LAP1_LOGICAL_TYPE = 7
    };
    Q_ENUM(LogicalType)

    enum FlagType : quint32 {
        NO_FLAG = 0x0,
        START_BIT_FLAG = 0x1,
        LAP_BIT_FLAG = 0x2,
        STOP_BIT_FLAG = 0x4,
        AUX_BIT_FLAG = 0x8,
        SPEED_BIT_FLAG = 0x10,
        ANN_FLAG = 0x20,
        KEYB_FLAG = 0x40,
        NP_FLAG = 0x80,
        NA_FLAG = 0x100,
        SQ_FLAG = 0x200,
        AUTO_FLAG = 0x800,
        FG_FLAG = 0x1000,
        EL_FLAG = 0x2000,
        SKIP_FLAG = 0x8000,
        SKIP_LAP_FLAG = 0x400000,
        FORERUNNER_FLAG = 0x80000,
        USED_FORERUNNER_FLAG = 0x100000,
        SWIMMING_MANUAL_FLAG = 0x2000000,
        SWIMMING_AUTO_FLAG = 0x4000000,
        SWIMMING_3_MANUAL_FLAG = 0x8000000,
        OWNER_FLAG = 0x20000,
        PC_ONLINE_AUTO_TUBE_FLAG = 0x4000000,
        MEMO_FLAG = 0x1000000
    };
    Q_ENUM(FlagType)

    explicit EventsListsProxyModel(QObject *parent = nullptr);
    ~EventsListsProxyModel() override;

    QVariant getRun() const { return m_run; }
    void setRun(const QVariant &value);
    QVariant getLogicalChannel() const { return m_logicalChannel; }
    void setLogicalChannel(const QVariant &value);
    QVariant getPhysicalChannel() const { return m_physicalChannel; }
    void setPhysicalChannel(const QVariant &value);
    QVariant getBibNumber() const { return m_bibNumber; }
    void setBibNumber(const QVariant &value);
    LogicalType getLogicalType() const { return m_logicalType; }
    void setLogicalType(LogicalType value);
    QVariant getAndFlag() const { return m_andFlag; }
    void setAndFlag(const QVariant &value);
    QVariant getNandFlag() const { return m_nandFlag; }
    void setNandFlag(const QVariant &value);
    QVariant getOrFlag() const { return m_orFlag; }
    void setOrFlag(const QVariant &value);
    QVariant getOrFlag2() const { return m_orFlag2; }
    void setOrFlag2(const QVariant &value);
    QVariant getNorFlag() const { return m_norFlag; }
    void setNorFlag(const QVariant &value);
    QVariant getAux() const { return m_aux; }
    void setAux(const QVariant &value);
    QVariant getAux2() const { return m_aux2; }
    void setAux2(const QVariant &value);
    QVariantList getDiscardBibs() const { return m_discardBibs; }
    void setDiscardBibs(const QVariantList &value);
    QVariant getFromTicks() const { return m_fromTicks; }
    void setFromTicks(const QVariant &value);
    QVariant getToTicks() const { return m_toTicks; }
    void setToTicks(const QVariant &value);
    QVariant getLastEvents() const { return m_lastEvents; }
    void setLastEvents(const QVariant &value);
    QVariant getUnique() const { return m_unique; }
    void setUnique(const QVariant &value);
    QVariant getTimeUnique() const { return m_timeUnique; }
    void setTimeUnique(const QVariant &value);
    QVariant getIsRunning() const { return m_isRunning; }
    void setIsRunning(const QVariant &value);

    // Re-tests every row, the unique filters starting afresh.
    Q_INVOKABLE void refreshFilter();

    // How many records the unique filters hold (for tests and diagnostics).
    int acceptedEventsCount() const { return int(m_acceptedByBib.size() + m_acceptedByTime.size()); }

public Q_SLOTS:
    bool recoverySwimmingStartTimeFromListView(int row, int run);
    bool changeSwimmingStartRunFromListView(int row, int run);
    bool changeSwimmingStartTicksFromListView(int row, const QString &timeStr);
    bool changeSwimmingLaneFromListView(int row, const QString &lane);
    bool changeBibNumberFromListView(int row, const QString &bibNumber);
    bool duplicateEventFromListView(int row);
    bool changeTicksFromListView(int row, const QString &timeStr, const QString &dateStr);
    bool changeNetTimeFromListView(int row, const QString &timeStr, const QString &dateStr);
    bool changeLogicalChannelFromListView(int row, const QString &logicalChannel);
    bool changeRunFromListView(int row, const QString &run, const QString &phase);
    bool deleteFromListView(int row, bool ask);

Q_SIGNALS:
    void runChanged();
    void logicalChannelChanged();
    void physicalChannelChanged();
    void bibNumberChanged();
    void logicalTypeChanged();
    void andFlagChanged();
    void nandFlagChanged();
    void orFlagChanged();
    void orFlag2Changed();
    void norFlagChanged();
    void auxChanged();
    void aux2Changed();
    void discardBibsChanged();
    void fromTicksChanged();
    void toTicksChanged();
    void lastEventsChanged();
    void uniqueChanged();
    void timeUniqueChanged();
    void isRunningChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;
    void sourceRolesChanged() override;

private:
    struct Roles
    {
        int bibNumber = -1;
        int run = -1;
        int rowIndex = -1;
        int ticks = -1;
        int physicalChannel = -1;
        int logicalChannel = -1;
        int flag = -1;
        int aux = -1;
        int aux2 = -1;
    };
    // What makes two events the same for the unique filters.
    using BibKey = QPair<qint64, qint64>; // bib, run
    struct TimeKey
    {
        qint64 ticks;
        qint64 run;
        quint64 marks; // the annulled and skipped bits
        bool operator==(const TimeKey &o) const { return ticks == o.ticks && run == o.run && marks == o.marks; }
        friend size_t qHash(const TimeKey &k, size_t seed = 0) { return qHashMulti(seed, k.ticks, k.run, k.marks); }
    };

    const Roles &roles() const;
    // The window of the last events moves with every row the source gains or
    // loses: the rows are tested again once the proxy has taken the change.
    void followSourceCount();
    void onSourceCountChanged();
    EventsListModelEx *eventsModel() const;
    // Stores a filter value and re-filters; false when it was the same.
    bool store(QVariant &member, const QVariant &value);
    void changed(void (EventsListsProxyModel::*signal)());
    void clearAcceptedEvents();
    bool acceptUnique(int sourceRow, const QModelIndex &sourceParent) const;
    bool acceptTimeUnique(int sourceRow, const QModelIndex &sourceParent) const;
    // Whether the record is a duplicate of one already accepted (records the
    // row when it is not).
    bool isExistEvent(const BibKey &key, qint64 rowIndex) const;
    bool isExistEvent(const TimeKey &key, qint64 rowIndex) const;

    QVariant m_run;
    QVariant m_logicalChannel;
    QVariant m_physicalChannel;
    QVariant m_bibNumber;
    LogicalType m_logicalType = ALL_LOGICAL_TYPE;
    QVariant m_andFlag;
    QVariant m_nandFlag;
    QVariant m_orFlag;
    QVariant m_orFlag2;
    QVariant m_norFlag;
    QVariant m_aux;
    QVariant m_aux2;
    QVariantList m_discardBibs;
    QVariant m_fromTicks;
    QVariant m_toTicks;
    QVariant m_lastEvents;
    QVariant m_unique;
    QVariant m_timeUnique;
    QVariant m_isRunning;

    // The accepted events of the unique filters: the first event of each bib
    // and run (or of each time), keyed for a look-up that does not grow with
    // the list, with the RowIndex that holds the place.
    mutable QHash<BibKey, qint64> m_acceptedByBib;
    mutable QHash<TimeKey, qint64> m_acceptedByTime;

    QMetaObject::Connection m_rowsInserted;
    QMetaObject::Connection m_rowsRemoved;

    mutable Roles m_roles;
    mutable const QAbstractItemModel *m_rolesOf = nullptr;
    mutable bool m_rolesValid = false;
};

} // namespace Vq::Kov3::UI

#include "eventslistsproxymodel.h"

#include "application.h"
#include "eventslistmodelex.h"
#include "runningrace.h"
#include "vqexception.h"

#include <exception>

namespace Vq::Kov3::UI {

namespace {
// The slot of the open race whose holder puts the race in two-phase mode:
// while it is set, run n + 99 is the second phase of run n.
constexpr size_t EventsProxyTwoPhaseSlot = 1;
constexpr qint64 EventsProxyPhaseOffset = 99;
// The bits that tell an annulled or skipped time from a stored one.
constexpr quint64 EventsProxyTimeMarks = 0x8020;

bool eventsProxyIsSet(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// A mask that filters: set and not 0, as an unsigned 32-bit word.
bool eventsProxyMask(const QVariant &value, quint32 &mask)
{
    if (!eventsProxyIsSet(value))
        return false;
    mask = quint32(value.toLongLong());
    return mask != 0;
}

bool eventsProxyTwoPhaseMode()
{
    if (!application)
        return false;
    const QSharedPointer<RunningRace> race = application->runningRace();
    return race && race->otherProgramObjects[EventsProxyTwoPhaseSlot] != nullptr;
}
} // namespace

EventsListsProxyModel::EventsListsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
    connect(this, &QSortFilterProxyModel::sourceModelChanged, this, &EventsListsProxyModel::followSourceCount);
}

void EventsListsProxyModel::followSourceCount()
{
    disconnect(m_rowsInserted);
    disconnect(m_rowsRemoved);
    if (QAbstractItemModel *model = sourceModel()) {
        // Queued: the proxy maps the new rows first, then the window moves.
        m_rowsInserted = connect(model, &QAbstractItemModel::rowsInserted, this,
                                 &EventsListsProxyModel::onSourceCountChanged, Qt::QueuedConnection);
        m_rowsRemoved = connect(model, &QAbstractItemModel::rowsRemoved, this,
                                &EventsListsProxyModel::onSourceCountChanged, Qt::QueuedConnection);
    }
}

void EventsListsProxyModel::onSourceCountChanged()
{
    if (eventsProxyIsSet(m_lastEvents) && isCompleted())
        refreshFilter();
}

EventsListsProxyModel::~EventsListsProxyModel() = default;

void EventsListsProxyModel::sourceRolesChanged()
{
    m_rolesValid = false;
}

const EventsListsProxyModel::Roles &EventsListsProxyModel::roles() const
{
    if (!m_rolesValid || m_rolesOf != sourceModel()) {
        m_roles.bibNumber = roleKey(QByteArrayLiteral("BibNumber"));
        m_roles.run = roleKey(QByteArrayLiteral("Run"));
        m_roles.rowIndex = roleKey(QByteArrayLiteral("RowIndex"));
        m_roles.ticks = roleKey(QByteArrayLiteral("Ticks"));
        m_roles.physicalChannel = roleKey(QByteArrayLiteral("PhysicalChannel"));
        m_roles.logicalChannel = roleKey(QByteArrayLiteral("LogicalChannel"));
        m_roles.flag = roleKey(QByteArrayLiteral("Flag"));
        m_roles.aux = roleKey(QByteArrayLiteral("Aux"));
        m_roles.aux2 = roleKey(QByteArrayLiteral("Aux2"));
        m_rolesOf = sourceModel();
        m_rolesValid = true;
    }
    return m_roles;
}

EventsListModelEx *EventsListsProxyModel::eventsModel() const
{
    return qobject_cast<EventsListModelEx *>(sourceModel());
}

// ---- setters ----

bool EventsListsProxyModel::store(QVariant &member, const QVariant &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

void EventsListsProxyModel::changed(void (EventsListsProxyModel::*signal)())
{
    Q_EMIT(this->*signal)();
    if (isCompleted())
        refreshFilter();
}

#define VQ_EVENTS_PROXY_SETTER(Setter, member, signal) \
    void EventsListsProxyModel::Setter(const QVariant &value) \
    { \
        if (store(member, value)) \
            changed(&EventsListsProxyModel::signal); \
    }

VQ_EVENTS_PROXY_SETTER(setRun, m_run, runChanged)
VQ_EVENTS_PROXY_SETTER(setLogicalChannel, m_logicalChannel, logicalChannelChanged)
VQ_EVENTS_PROXY_SETTER(setPhysicalChannel, m_physicalChannel, physicalChannelChanged)
VQ_EVENTS_PROXY_SETTER(setBibNumber, m_bibNumber, bibNumberChanged)
VQ_EVENTS_PROXY_SETTER(setAndFlag, m_andFlag, andFlagChanged)
VQ_EVENTS_PROXY_SETTER(setNandFlag, m_nandFlag, nandFlagChanged)
VQ_EVENTS_PROXY_SETTER(setOrFlag, m_orFlag, orFlagChanged)
VQ_EVENTS_PROXY_SETTER(setOrFlag2, m_orFlag2, orFlag2Changed)
VQ_EVENTS_PROXY_SETTER(setNorFlag, m_norFlag, norFlagChanged)
VQ_EVENTS_PROXY_SETTER(setAux, m_aux, auxChanged)
VQ_EVENTS_PROXY_SETTER(setAux2, m_aux2, aux2Changed)
VQ_EVENTS_PROXY_SETTER(setFromTicks, m_fromTicks, fromTicksChanged)
VQ_EVENTS_PROXY_SETTER(setToTicks, m_toTicks, toTicksChanged)
VQ_EVENTS_PROXY_SETTER(setLastEvents, m_lastEvents, lastEventsChanged)
VQ_EVENTS_PROXY_SETTER(setIsRunning, m_isRunning, isRunningChanged)

#undef VQ_EVENTS_PROXY_SETTER

void EventsListsProxyModel::setLogicalType(LogicalType value)
{
    if (int(value) == int(m_logicalType))
        return;
    m_logicalType = value;
    changed(&EventsListsProxyModel::logicalTypeChanged);
}

void EventsListsProxyModel::setDiscardBibs(const QVariantList &value)
{
    if (value == m_discardBibs)
        return;
    m_discardBibs = value;
    changed(&EventsListsProxyModel::discardBibsChanged);
}

void EventsListsProxyModel::setUnique(const QVariant &value)
{
    if (!store(m_unique, value))
        return;
    clearAcceptedEvents();
    changed(&EventsListsProxyModel::uniqueChanged);
}

void EventsListsProxyModel::setTimeUnique(const QVariant &value)
{
    if (!store(m_timeUnique, value))
        return;
    clearAcceptedEvents();
    changed(&EventsListsProxyModel::timeUniqueChanged);
}

void EventsListsProxyModel::clearAcceptedEvents()
{
    m_acceptedByBib.clear();
    m_acceptedByTime.clear();
}

void EventsListsProxyModel::refreshFilter()
{
    clearAcceptedEvents();
    // The first event of each bib and run (or time) in source order keeps its
    // place: the proxy re-tests its shown rows before the others, so the
    // places are taken in source order first.
    const QAbstractItemModel *model = sourceModel();
    const bool isUnique = eventsProxyIsSet(m_unique) && m_unique.toBool();
    const bool isTimeUnique = eventsProxyIsSet(m_timeUnique) && m_timeUnique.toBool();
    if (model && (isUnique || isTimeUnique)) {
        const int rows = model->rowCount();
        for (int row = 0; row < rows; ++row)
            filterAcceptsRow(row, QModelIndex());
    }
    invalidateRowsFilter();
}

// ---- filters ----

bool EventsListsProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *model = sourceModel();
    if (!model)
        return false;
    const Roles &r = roles();
    const QModelIndex at = model->index(sourceRow, 0, sourceParent);
    const auto value = [&at](int role) { return role < 0 ? QVariant() : at.data(role); };

    if (eventsProxyIsSet(m_run) && m_run != QVariant(0)) {
        const QVariant run = value(r.run);
        if (run != m_run) {
            if (!eventsProxyTwoPhaseMode())
                return false;
            const qint64 wanted = m_run.toLongLong();
            const qint64 otherPhase = wanted <= EventsProxyPhaseOffset ? wanted + EventsProxyPhaseOffset
                                                                       : wanted - EventsProxyPhaseOffset;
            if (!run.isValid() || run.toLongLong() != otherPhase)
                return false;
        }
    }
    if (eventsProxyIsSet(m_logicalChannel) && value(r.logicalChannel) != m_logicalChannel)
        return false;
    if (eventsProxyIsSet(m_physicalChannel) && value(r.physicalChannel) != m_physicalChannel)
        return false;
    if (eventsProxyIsSet(m_bibNumber) && value(r.bibNumber) != m_bibNumber)
        return false;

    const QVariant flagValue = value(r.flag);
    if (m_logicalType != ALL_LOGICAL_TYPE) {
        const qint64 flag = flagValue.toLongLong();
        const qint64 channel = value(r.logicalChannel).toLongLong();
        switch (m_logicalType) {
        case START_LOGICAL_TYPE:
            if (!(flag & START_BIT_FLAG))
                return false;
            break;
        case LAP_LOGICAL_TYPE:
            if (!(flag & LAP_BIT_FLAG))
                return false;
            break;
        case STOP_LOGICAL_TYPE:
            if (!(flag & STOP_BIT_FLAG))
                return false;
            break;
        case NOT_START_LOGICAL_TYPE:
            if (!(flag & (LAP_BIT_FLAG | STOP_BIT_FLAG)))
                return false;
            break;
        case VINTAGE_CAR_TUBE_LOGICAL_TYPE:
            if (channel % 2 != 0)
                return false;
            break;
        case VINTAGE_CAR_MANUAL_LOGICAL_TYPE:
            if (channel % 2 != 1)
                return false;
            break;
        case START_LAP1_LOGICAL_TYPE:
            if (channel > 1)
                return false;
            break;
        default:
            break;
        }
    }

    const quint32 flag = quint32(flagValue.toLongLong());
    quint32 mask = 0;
    if (eventsProxyMask(m_andFlag, mask) && (flag & mask) != mask)
        return false;
    if (eventsProxyMask(m_nandFlag, mask) && (flag & mask) != 0)
        return false;
    if (eventsProxyMask(m_orFlag, mask) && (flag & mask) == 0)
        return false;
    if (eventsProxyMask(m_orFlag2, mask) && (flag & mask) == 0)
        return false;
    if (eventsProxyMask(m_norFlag, mask) && (flag & mask) != 0)
        return false;

    if (eventsProxyIsSet(m_aux) && value(r.aux).toLongLong() != m_aux.toLongLong())
        return false;
    if (eventsProxyIsSet(m_aux2) && value(r.aux2).toLongLong() != m_aux2.toLongLong())
        return false;
    if (!m_discardBibs.isEmpty() && m_discardBibs.contains(value(r.bibNumber)))
        return false;

    if (eventsProxyIsSet(m_fromTicks) || eventsProxyIsSet(m_toTicks)) {
        const qint64 ticks = value(r.ticks).toLongLong();
        if (eventsProxyIsSet(m_fromTicks) && ticks < m_fromTicks.toLongLong())
            return false;
        if (eventsProxyIsSet(m_toTicks) && ticks > m_toTicks.toLongLong())
            return false;
    }
    if (eventsProxyIsSet(m_lastEvents)) {
        const qint64 rows = model->rowCount();
        const qint64 last = m_lastEvents.toLongLong();
        if (rows > last && value(r.rowIndex).toLongLong() < rows - last)
            return false;
    }
    if (eventsProxyIsSet(m_isRunning)) {
        // The running test needs the events model itself; another source
        // (a raw-event list, another proxy) is not filtered by it.
        if (EventsListModelEx *events = eventsModel()) {
            const bool running = events->isRunning(value(r.bibNumber).toInt(), value(r.run).toInt());
            if (running != m_isRunning.toBool())
                return false;
        }
    }
    return true;
}

bool EventsListsProxyModel::isExistEvent(const BibKey &key, qint64 rowIndex) const
{
    const auto found = m_acceptedByBib.constFind(key);
    if (found != m_acceptedByBib.cend())
        return found.value() != rowIndex;
    m_acceptedByBib.insert(key, rowIndex);
    return false;
}

bool EventsListsProxyModel::isExistEvent(const TimeKey &key, qint64 rowIndex) const
{
    const auto found = m_acceptedByTime.constFind(key);
    if (found != m_acceptedByTime.cend())
        return found.value() != rowIndex;
    m_acceptedByTime.insert(key, rowIndex);
    return false;
}

bool EventsListsProxyModel::acceptUnique(int sourceRow, const QModelIndex &sourceParent) const
{
    const Roles &r = roles();
    const QVariant bib = sourceValue(sourceRow, sourceParent, r.bibNumber);
    const QVariant run = sourceValue(sourceRow, sourceParent, r.run);
    if (!eventsProxyIsSet(bib) || !eventsProxyIsSet(run))
        return false;
    if (!acceptRow(sourceRow, sourceParent) || !textFilterAccepts(sourceRow, sourceParent))
        return false;
    const qint64 rowIndex = sourceValue(sourceRow, sourceParent, r.rowIndex).toLongLong();
    return !isExistEvent(BibKey(bib.toLongLong(), run.toLongLong()), rowIndex);
}

bool EventsListsProxyModel::acceptTimeUnique(int sourceRow, const QModelIndex &sourceParent) const
{
    const Roles &r = roles();
    const QVariant ticks = sourceValue(sourceRow, sourceParent, r.ticks);
    const QVariant flag = sourceValue(sourceRow, sourceParent, r.flag);
    const QVariant run = sourceValue(sourceRow, sourceParent, r.run);
    if (!eventsProxyIsSet(ticks) || !eventsProxyIsSet(flag) || !eventsProxyIsSet(run))
        return false;
    if (!acceptRow(sourceRow, sourceParent) || !textFilterAccepts(sourceRow, sourceParent))
        return false;
    const qint64 rowIndex = sourceValue(sourceRow, sourceParent, r.rowIndex).toLongLong();
    const TimeKey key {ticks.toLongLong(), run.toLongLong(), quint64(flag.toLongLong()) & EventsProxyTimeMarks};
    return !isExistEvent(key, rowIndex);
}

bool EventsListsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const bool isUnique = eventsProxyIsSet(m_unique) && m_unique.toBool();
    const bool isTimeUnique = !isUnique && eventsProxyIsSet(m_timeUnique) && m_timeUnique.toBool();
    if (isUnique || isTimeUnique) {
        try {
            return isUnique ? acceptUnique(sourceRow, sourceParent) : acceptTimeUnique(sourceRow, sourceParent);
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
    }
    return acceptRow(sourceRow, sourceParent) && textFilterAccepts(sourceRow, sourceParent);
}

// ---- edits, passed on to the events model ----

namespace {
// An edit the events model may not offer yet: called by name, false when absent.
template <typename... Args>
bool eventsProxyInvoke(QObject *model, const char *method, Args... args)
{
    bool result = false;
    if (!model)
        return false;
    if (!QMetaObject::invokeMethod(model, method, Qt::DirectConnection, Q_RETURN_ARG(bool, result), args...))
        return false;
    return result;
}
} // namespace

bool EventsListsProxyModel::recoverySwimmingStartTimeFromListView(int row, int run)
{
    clearAcceptedEvents();
    return eventsProxyInvoke(eventsModel(), "recoverySwimmingStartTimeFromListView", Q_ARG(int, row),
                             Q_ARG(int, run));
}

bool EventsListsProxyModel::changeSwimmingStartRunFromListView(int row, int run)
{
    clearAcceptedEvents();
    return eventsProxyInvoke(eventsModel(), "changeSwimmingStartRunFromListView", Q_ARG(int, row), Q_ARG(int, run));
}

bool EventsListsProxyModel::changeSwimmingStartTicksFromListView(int row, const QString &timeStr)
{
    clearAcceptedEvents();
    return eventsProxyInvoke(eventsModel(), "changeSwimmingStartTicksFromListView", Q_ARG(int, row),
                             Q_ARG(QString, timeStr));
}

bool EventsListsProxyModel::changeSwimmingLaneFromListView(int row, const QString &lane)
{
    return eventsProxyInvoke(eventsModel(), "changeSwimmingLaneFromListView", Q_ARG(int, row), Q_ARG(QString, lane));
}

bool EventsListsProxyModel::changeBibNumberFromListView(int row, const QString &bibNumber)
{
    clearAcceptedEvents();
    EventsListModelEx *model = eventsModel();
    return model && model->changeBibNumberFromListView(row, bibNumber);
}

bool EventsListsProxyModel::duplicateEventFromListView(int row)
{
    EventsListModelEx *model = eventsModel();
    return model && model->duplicateEvent(row);
}

bool EventsListsProxyModel::changeTicksFromListView(int row, const QString &timeStr, const QString &dateStr)
{
    EventsListModelEx *model = eventsModel();
    return model && model->changeTicksFromListView(row, timeStr, dateStr);
}

bool EventsListsProxyModel::changeNetTimeFromListView(int row, const QString &timeStr, const QString &dateStr)
{
    EventsListModelEx *model = eventsModel();
    return model && model->changeNetTimeFromListView(row, timeStr, dateStr);
}

bool EventsListsProxyModel::changeLogicalChannelFromListView(int row, const QString &logicalChannel)
{
    clearAcceptedEvents();
    EventsListModelEx *model = eventsModel();
    return model && model->changeLogicalChannelFromListView(row, logicalChannel);
}

bool EventsListsProxyModel::changeRunFromListView(int row, const QString &run, const QString &phase)
{
    EventsListModelEx *model = eventsModel();
    return model && model->changeRunFromListView(row, run, phase);
}

bool EventsListsProxyModel::deleteFromListView(int row, bool ask)
{
    clearAcceptedEvents();
    EventsListModelEx *model = eventsModel();
    return model && model->annEventFromListView(row, ask);
}

} // namespace Vq::Kov3::UI

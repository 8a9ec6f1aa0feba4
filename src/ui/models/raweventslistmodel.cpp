#include "raweventslistmodel.h"

#include "application.h"
#include "datetime.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "race.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr int StartKind = 0;
constexpr int StopKind = 1;
constexpr int LapKind = 2;
// The PC-online program's configuration that keeps one list (AUTOSTORICHE).
constexpr int SingleListConfiguration = 2;
constexpr int RawEventsShowJumpingKind = 4;
constexpr int TwoPhasesConcourse = 1;

bool sameId(const RawEventsListModel::EventPtr &a, const RawEventsListModel::EventPtr &b)
{
    return a && b && a->getIdEvent() == b->getIdEvent();
}

QVariant optionalValue(const boost::optional<qlonglong> &value)
{
    return value ? QVariant(qlonglong(*value)) : QVariant();
}

boost::optional<qlonglong> optionalOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return boost::none;
    return value.toLongLong();
}

} // namespace

template<typename F>
void RawEventsListModel::inListThread(F f)
{
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::move(f), Qt::BlockingQueuedConnection);
}

bool RawEventsListModel::inOwnThread() const
{
    return QThread::currentThread() == thread();
}

RawEventsListModel::RawEventsListModel(QObject *parent, boost::optional<int> kind)
    : QAbstractListModel(parent)
    , m_kind(kind)
{
}

RawEventsListModel::~RawEventsListModel() = default;

// ---- list model ----

int RawEventsListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    QMutexLocker locker(&m_mutex);
    return int(m_list.size());
}

Qt::ItemFlags RawEventsListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractListModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return result;
}

QHash<int, QByteArray> RawEventsListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IndexRole, "Index");
    names.insert(IdEventRole, "idEvent");
    names.insert(RowIndexRole, "RowIndex");
    names.insert(BibNumberRole, "BibNumber");
    names.insert(RunRole, "Run");
    names.insert(TicksRole, "Ticks");
    names.insert(TicksAuxRole, "TicksAux");
    names.insert(PhysicalChannelRole, "PhysicalChannel");
    names.insert(LogicalChannelRole, "LogicalChannel");
    names.insert(PenaltyRole, "Penalty");
    names.insert(RadioSpeedRole, "RadioSpeed");
    names.insert(AuxRole, "Aux");
    names.insert(FlagRole, "Flag");
    names.insert(TimeCorrectionRole, "TimeCorrection");
    names.insert(ExtraRole, "Extra");
    names.insert(Aux2Role, "Aux2");
    names.insert(DeviceIdRole, "DeviceId");
    names.insert(IdRaceRole, "idRace");
    names.insert(NetTimeRole, "NetTime");
    return names;
}

QVariant RawEventsListModel::data(const QModelIndex &index, int role) const
{
    QMutexLocker locker(&m_mutex);
    const int row = index.row();
    if (row < 0 || row >= m_list.size())
        return QVariant();
    const EventPtr &e = m_list.at(row);
    if (!e)
        return QVariant();
    switch (role) {
    case IndexRole:
        return row + 1;
    case IdEventRole:
        return e->getIdEvent();
    case RowIndexRole:
        return qlonglong(e->getRowIndex());
    case BibNumberRole:
        return qlonglong(e->getBibNumber());
    case RunRole:
        return qlonglong(e->getRun());
    case TicksRole:
        return optionalValue(e->getTicks());
    case TicksAuxRole:
        return optionalValue(e->getTicksAux());
    case PhysicalChannelRole:
        return qlonglong(e->getPhysicalChannel());
    case LogicalChannelRole:
        return qlonglong(e->getLogicalChannel());
    case PenaltyRole:
        return e->getPenalty() ? QVariant(*e->getPenalty()) : QVariant();
    case RadioSpeedRole:
        return optionalValue(e->getRadioSpeed());
    case AuxRole:
        return optionalValue(e->getAux());
    case FlagRole:
        return qlonglong(e->getFlag());
    case TimeCorrectionRole:
        return optionalValue(e->getTimeCorrection());
    case ExtraRole:
        return e->getExtra() ? QVariant(*e->getExtra()) : QVariant();
    case Aux2Role:
        return optionalValue(e->getAux2());
    case DeviceIdRole:
        return optionalValue(e->getDeviceId());
    case IdRaceRole:
        return e->getIdRace() ? QVariant(e->getIdRace()->getKey()) : QVariant();
    case NetTimeRole:
        return netTime(e);
    default:
        return QVariant();
    }
}

QVariant RawEventsListModel::netTime(const EventPtr &event) const
{
    if (!m_referenceEvent || !m_referenceEvent->getTicks() || !event || !event->getTicks())
        return QVariant();
    qint64 t = EventsListModelEx::elapsedTime(event, m_referenceEvent, true);
    // The second phase of a two-phase show-jumping round counts from the first.
    const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
    if (race && race->isShowJumping() && m_referenceEvent->getRun() > 99) {
        QObject *showJumping = race->otherProgramObjects[RawEventsShowJumpingKind];
        if (showJumping && showJumping->property("concourseType").toInt() == TwoPhasesConcourse && race->eventsModel) {
            boost::optional<qint64> base;
            if (race->eventsModel->calcBaseTime(QVariant(), 0, 0, m_referenceEvent, race->bestTimeOfRuns, base) != 0
                && base)
                t += *base;
        }
    }
    return DateTime::displayNetTime(t, 0, false);
}

bool RawEventsListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    try {
        QMutexLocker locker(&m_mutex);
        const int row = index.row();
        if (row < 0 || row >= m_list.size() || role == IndexRole)
            return false;
        const EventPtr e = m_list.at(row);
        switch (role) {
        case IdEventRole:
            e->setIdEvent(value.metaType() == QMetaType::fromType<QVariant>() ? value.value<QVariant>() : value);
            break;
        case RowIndexRole:
            e->setRowIndex(value.toLongLong());
            break;
        case BibNumberRole:
            e->setBibNumber(value.toLongLong());
            break;
        case RunRole:
            e->setRun(value.toLongLong());
            break;
        case PhysicalChannelRole:
            e->setPhysicalChannel(value.toLongLong());
            break;
        case LogicalChannelRole:
            e->setLogicalChannel(value.toLongLong());
            break;
        case FlagRole:
            e->setFlag(value.toLongLong());
            break;
        case TicksRole:
            e->setTicks(optionalOf(value));
            break;
        case TicksAuxRole:
            e->setTicksAux(optionalOf(value));
            break;
        case RadioSpeedRole:
            e->setRadioSpeed(optionalOf(value));
            break;
        case AuxRole:
            e->setAux(optionalOf(value));
            break;
        case TimeCorrectionRole:
            e->setTimeCorrection(optionalOf(value));
            break;
        case Aux2Role:
            e->setAux2(optionalOf(value));
            break;
        case DeviceIdRole:
            e->setDeviceId(optionalOf(value));
            break;
        case PenaltyRole:
            e->setPenalty(value.isValid() && !value.isNull() ? boost::optional<double>(value.toDouble())
                                                             : boost::optional<double>());
            break;
        case ExtraRole:
            e->setExtra(value.isValid() && !value.isNull() ? boost::optional<QString>(value.toString())
                                                           : boost::optional<QString>());
            break;
        case IdRaceRole:
            e->setIdRace(QSharedPointer<Entities::Race>::create(value));
            break;
        default:
            return false;
        }
        update(e);
        locker.unlock();
        Q_EMIT dataChanged(index, index);
        return true;
    } catch (const std::exception &ex) {
        VQ_REPORT_EXCEPTION(ex);
        return false;
    }
}

bool RawEventsListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    try {
        QMutexLocker locker(&m_mutex);
        if (row < 0 || count < 1)
            return true;
        const int end = qMin(row + count, int(m_list.size()));
        if (row >= end)
            return true;
        beginRemoveRows(parent, row, end - 1);
        const QList<EventPtr> doomed = m_list.mid(row, end - row);
        // An event taken away here is gone from every queue that holds it.
        for (const EventPtr &event : doomed) {
            for (int k = 0; k < ListCount; ++k) {
                if (list(k) != this)
                    removeFromList(k, event);
            }
        }
        m_list.remove(row, end - row);
        endRemoveRows();
        const int last = int(m_list.size()) - 1;
        locker.unlock();
        if (end >= 1 && row <= last)
            Q_EMIT dataChanged(this->index(row), this->index(last));
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// ---- the queue of one list ----

int RawEventsListModel::indexOf(const EventPtr &entity) const
{
    QMutexLocker locker(&m_mutex);
    for (int i = 0; i < m_list.size(); ++i) {
        if (sameId(m_list.at(i), entity))
            return i;
    }
    return -1;
}

void RawEventsListModel::add(EntityPtr<Event> entity)
{
    if (!inOwnThread())
        return inListThread([this, entity] { add(entity); });
    QMutexLocker locker(&m_mutex);
    const int row = int(m_list.size());
    beginInsertRows(QModelIndex(), row, row);
    m_list.append(entity);
    endInsertRows();
    locker.unlock();
    Q_EMIT dataChanged(index(row), index(row));
}

void RawEventsListModel::insertAt(int row, const EventPtr &entity)
{
    QMutexLocker locker(&m_mutex);
    beginInsertRows(QModelIndex(), row, row);
    m_list.insert(row, entity);
    endInsertRows();
    const int last = int(m_list.size()) - 1;
    locker.unlock();
    Q_EMIT dataChanged(index(row), index(last));
}

void RawEventsListModel::pushEvent(EntityPtr<Event> event)
{
    if (!inOwnThread())
        return inListThread([this, event] { pushEvent(event); });
    try {
        QMutexLocker locker(&m_mutex);
        if (m_list.isEmpty())
            add(event);
        else
            insertAt(0, event);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void RawEventsListModel::putEvent(EntityPtr<Event> event)
{
    if (!inOwnThread())
        return inListThread([this, event] { putEvent(event); });
    QMutexLocker locker(&m_mutex);
    add(event);
}

EntityPtr<Event> RawEventsListModel::pop()
{
    if (!inOwnThread()) {
        EventPtr taken;
        inListThread([this, &taken] { taken = pop(); });
        return taken;
    }
    try {
        QMutexLocker locker(&m_mutex);
        if (m_list.isEmpty())
            return {};
        beginRemoveRows(QModelIndex(), 0, 0);
        const EventPtr head = m_list.takeFirst();
        endRemoveRows();
        const int last = int(m_list.size()) - 1;
        locker.unlock();
        if (last >= 0)
            Q_EMIT dataChanged(index(0), index(last));
        return head;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        throw;
    }
}

EntityPtr<Event> RawEventsListModel::getEvent()
{
    if (!inOwnThread()) {
        EventPtr taken;
        inListThread([this, &taken] { taken = getEvent(); });
        return taken;
    }
    try {
        QMutexLocker locker(&m_mutex);
        if (m_list.isEmpty())
            return {};
        const EventPtr event = pop();
        // An impulse without a time is only of use to the radio test.
        if (!event || event->getTicks() || (application && application->isInTestRadio()))
            return event;
        return {};
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return {};
    }
}

bool RawEventsListModel::empty() const
{
    return rowCount() == 0;
}

void RawEventsListModel::update(EntityPtr<Event> entity)
{
    if (!inOwnThread())
        return inListThread([this, entity] { update(entity); });
    QMutexLocker locker(&m_mutex);
    int row = indexOf(entity);
    if (row < 0) {
        row = int(m_list.size());
        beginInsertRows(QModelIndex(), row, row);
        m_list.append(entity);
        endInsertRows();
    } else {
        m_list[row] = entity;
    }
    locker.unlock();
    Q_EMIT dataChanged(index(row), index(row));
}

void RawEventsListModel::remove(EntityPtr<Event> entity)
{
    if (!inOwnThread())
        return inListThread([this, entity] { remove(entity); });
    try {
        QMutexLocker locker(&m_mutex);
        remove(indexOf(entity));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        throw;
    }
}

void RawEventsListModel::remove(const QString &idEvent)
{
    remove(EventPtr::create(QVariant(idEvent)));
}

void RawEventsListModel::remove(int row)
{
    if (!inOwnThread())
        return inListThread([this, row] { remove(row); });
    try {
        QMutexLocker locker(&m_mutex);
        if (row < 0 || row >= m_list.size())
            return;
        beginRemoveRows(QModelIndex(), row, row);
        m_list.removeAt(row);
        endRemoveRows();
        const int last = int(m_list.size()) - 1;
        locker.unlock();
        if (row <= last)
            Q_EMIT dataChanged(index(row), index(last));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        throw;
    }
}

bool RawEventsListModel::clear()
{
    if (!inOwnThread()) {
        bool done = false;
        inListThread([this, &done] { done = clear(); });
        return done;
    }
    try {
        QMutexLocker locker(&m_mutex);
        if (m_list.isEmpty())
            return true;
        beginRemoveRows(QModelIndex(), 0, int(m_list.size()) - 1);
        m_list.clear();
        endRemoveRows();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

QList<RawEventsListModel::EventPtr> RawEventsListModel::events() const
{
    QMutexLocker locker(&m_mutex);
    return m_list;
}

// ---- the six application lists ----

RawEventsListModel *RawEventsListModel::list(int kind)
{
    if (!application || kind < 0 || kind >= ListCount)
        return nullptr;
    return application->getRawEventsList(kind);
}

int RawEventsListModel::targetKind(int kind)
{
    if ((kind != StopKind && kind != LapKind) || !application)
        return kind;
    const QSharedPointer<RunningRace> race = application->runningRace();
    QObject *pcOnline = race ? race->otherProgramObjects[RunningRace::PcOnlineProgramSlot] : nullptr;
    if (pcOnline && pcOnline->property("configuration").toInt() == SingleListConfiguration)
        return StartKind;
    return kind;
}

void RawEventsListModel::markQueued(int kind, const EventPtr &event)
{
    if (!event)
        return;
    qint64 flag = event->getFlag();
    if (kind >= 3 && kind <= 5)
        flag |= Flags::WAS_LOCKED_FLAG;
    flag &= ~Flags::RAW_EVENT_CONFIRMED_FLAG;
    event->setFlag(flag);
}

void RawEventsListModel::putEventToList(int kind, const EventPtr &event)
{
    try {
        markQueued(kind, event);
        if (RawEventsListModel *target = list(targetKind(kind)))
            target->inListThread([target, event] { target->putEvent(event); });
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    if (application)
        Q_EMIT application->eventReceived();
}

void RawEventsListModel::pushEventToList(int kind, const EventPtr &event)
{
    try {
        markQueued(kind, event);
        if (RawEventsListModel *target = list(targetKind(kind)))
            target->inListThread([target, event] { target->pushEvent(event); });
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    if (application)
        Q_EMIT application->eventReceived();
}

boost::optional<int> RawEventsListModel::getEventFromList(int kind, EventPtr &event)
{
    RawEventsListModel *source = list(kind);
    if (!source)
        return boost::none;
    EventPtr taken;
    source->inListThread([source, &taken] { taken = source->getEvent(); });
    if (!taken)
        return boost::none;
    event = taken;
    return int(taken->getLogicalChannel());
}

boost::optional<int> RawEventsListModel::getOldestEvent(EventPtr &event)
{
    if (!hasLiveEvents())
        return boost::none;
    EventPtr candidate;
    int candidateKind = StartKind;
    for (int kind = StartKind; kind <= LapKind; ++kind) {
        EventPtr next;
        if (!getEventFromList(kind, next))
            continue;
        if (!candidate) {
            candidate = next;
            candidateKind = kind;
            continue;
        }
        // An impulse without a time counts as the earliest; on equal times
        // the later list wins.
        const bool keepCandidate =
            next->getTicks() && (!candidate->getTicks() || *candidate->getTicks() < *next->getTicks());
        if (keepCandidate) {
            pushEventToList(kind, next);
        } else {
            pushEventToList(candidateKind, candidate);
            candidate = next;
            candidateKind = kind;
        }
    }
    if (!candidate)
        return boost::none;
    event = candidate;
    return candidateKind;
}

bool RawEventsListModel::hasEvents(int kind)
{
    RawEventsListModel *l = list(kind);
    return l && !l->empty();
}

int RawEventsListModel::countEvents(int kind)
{
    RawEventsListModel *l = list(kind);
    return l ? l->rowCount() : 0;
}

bool RawEventsListModel::hasLiveEvents()
{
    return hasEvents(StartKind) || hasEvents(StopKind) || hasEvents(LapKind);
}

int RawEventsListModel::countLiveEvents()
{
    return countEvents(0) + countEvents(1) + countEvents(2);
}

int RawEventsListModel::countLockedEvents()
{
    return countEvents(3) + countEvents(4) + countEvents(5);
}

void RawEventsListModel::clearList(int kind)
{
    if (RawEventsListModel *l = list(kind))
        l->inListThread([l] { l->clear(); });
}

void RawEventsListModel::clearAllEvents()
{
    for (int kind = 0; kind < ListCount; ++kind)
        clearList(kind);
    if (application)
        application->clearRawEvents();
}

void RawEventsListModel::resendAllEventsMessages()
{
    RawEventsListModel *lists[] = {list(StartKind), list(StopKind), list(LapKind)};
    for (RawEventsListModel *l : lists) {
        if (!l)
            return;
    }
    for (RawEventsListModel *l : lists)
        l->lock();
    try {
        for (RawEventsListModel *l : lists) {
            const int n = l->rowCount();
            for (int i = 0; i < n; ++i)
                Q_EMIT application->eventReceived();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    for (RawEventsListModel *l : lists)
        l->unlock();
}

void RawEventsListModel::removeFromList(int kind, const EventPtr &event)
{
    try {
        if (RawEventsListModel *l = list(kind))
            l->inListThread([l, event] { l->remove(event); });
    } catch (...) {
    }
}

} // namespace Vq::Kov3::UI

#include "eventslistmodelex.h"

#include "application.h"
#include "clima.h"
#include "datetime.h"
#include "eventflags.h"
#include "gps.h"
#include "kovnet.h"
#include "race.h"
#include "raweventslistmodel.h"
#include "printer.h"
#include "runningrace.h"
#include "serial.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>

#include <cmath>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

// POEnum::Configuration NO_ASSEGNAZIONE_PETTORALI
constexpr int PcOnlineWithoutBibs = 0;
constexpr int PcOnlineSingleList = 2;
constexpr qint64 AutoStartPhysicalChannel = 9;

bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// A position from the GPS: integer degrees times 10^7 to degrees, 6 decimals.
boost::optional<double> degrees(const QVariant &value)
{
    if (!value.isValid())
        return boost::none;
    return std::round(value.toDouble() * 1e-7 * 1e6) / 1e6;
}

} // namespace

EventsListModelEx::EventsListModelEx(RunningRace *race, QObject *parent)
    : Biz::EventsListModel(parent, Loader(), false)
    , m_race(race)
{
    qRegisterMetaType<QVector<Result>>("QVector<Result>");
    m_loader = [this] { return loadRows(); };
    connect(this, &QAbstractItemModel::modelReset, this, &EventsListModelEx::invalidateRunIndex);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &EventsListModelEx::invalidateRunIndex);
    connect(this, &QAbstractItemModel::dataChanged, this, &EventsListModelEx::onDataChangedForIndex);
    connect(this, &QAbstractItemModel::rowsInserted, this, &EventsListModelEx::onRowsInsertedForIndex);
    copySiblings();
    if (application)
        connect(application.data(), &Application::resetModels, this, &EventsListModelEx::copySiblings);
    refresh();
    if (application && application->raceRecovery() && m_race && !m_race->isPcOnline() && !m_race->isOStopwatch()
        && !m_race->isOBackup())
        replayRecovery();
    m_maxLap = m_race ? getMaxLapNumber(m_race->getCurrentRun()) : 0;
    Q_EMIT maxLapChanged();
    if (m_race) {
        connect(m_race, &RunningRace::currentRunChanged, this, &EventsListModelEx::refreshMaxLap);
        connect(m_race, &RunningRace::isForerunnerEnabledChanged, this, &EventsListModelEx::onForerunnerChanged);
    }
    EventSearch search;
    initEventSearch(search, 1);
    search.LogicalChannel = uint(Flags::QMANUAL);
    const EventPtr manual = findEvent(search, false);
    m_lastManualNumber = manual ? int(manual->getBibNumber()) : 0;
    m_constructed = true;
}

EventsListModelEx::~EventsListModelEx() = default;

void EventsListModelEx::copySiblings()
{
    if (!m_race)
        return;
    m_netLink = m_race->net;
    m_groupsModel = m_race->groupsModel;
    m_realTimeRankingModel = m_race->realTimeRankingModel;
    m_displayboard = m_race->displayboard;
    m_nextStartingListModel = m_race->nextStartingListModel;
    m_startingListModel = m_race->startingListModel;
    m_serial = m_race->serial;
    m_printer = m_race->printer;
}

// Pages of rows in RowIndex order until a page comes back short: rows stored
// while the pages are read are read as well, and the loop always ends.
EventsListModelEx::EventList EventsListModelEx::loadRows()
{
    EventList rows;
    if (!m_race)
        return rows;
    const QVariant idRace = m_race->getIdRace();
    rows.reserve(m_biz.count(idRace, false, boost::none));
    for (int offset = 0;; offset += PageSize) {
        const EventList page = m_biz.listFilter(idRace, PageSize, offset);
        rows += page;
        if (page.size() < PageSize)
            break;
        // Events are processed between pages while the race opens; a reload
        // of a published list only pauses, so that no row is added under it.
        if (m_constructed && inModelThread())
            QThread::msleep(10);
        else
            Utils::processEvents(10, 0);
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->getRowIndex() != i) {
            qWarning() << "Events of the race out of order: row" << i << "holds RowIndex" << rows.at(i)->getRowIndex();
            break;
        }
    }
    return rows;
}

void EventsListModelEx::replayRecovery()
{
    const QVariant idRace = m_race->getIdRace();
    for (;;) {
        Biz::EventQuery query;
        query.idRace = idRace;
        query.BibNumber = 0;
        query.nandBits = Flags::NOT_VALID_MASK;
        const EventPtr found = m_biz.findFirstEvent(query, {}, true);
        if (!found)
            break;
        auto copy = EventPtr::create();
        copy->setTicks(found->getTicks());
        copy->setLogicalChannel(found->getLogicalChannel());
        copy->setPhysicalChannel(found->getPhysicalChannel());
        const qint64 flag = found->getFlag();
        if (flag & Flags::START_BIT_FLAG)
            RawEventsListModel::pushEventToList(0, copy);
        else if (flag & Flags::STOP_BIT_FLAG)
            RawEventsListModel::pushEventToList(1, copy);
        else if (flag & Flags::LAP_BIT_FLAG)
            RawEventsListModel::pushEventToList(2, copy);
        found->setFlag(flag | Flags::ANN_FLAG);
        m_biz.update(found);
        {
            QMutexLocker locker(&m_lock);
            const qint64 row = found->getRowIndex();
            if (row >= 0 && row < m_rows.size())
                m_rows[int(row)] = found;
        }
        Utils::processEvents(10, 0);
    }
}

// ---- list model ----

QVariant EventsListModelEx::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.column() != 0)
        return QVariant();
    QMutexLocker locker(&m_lock);
    if (index.row() >= m_rows.size())
        return QVariant();
    const Event &e = *m_rows.at(index.row());
    switch (role) {
    case BibNumberRole:
        return e.getBibNumber() == -1 ? QVariant() : QVariant(qlonglong(e.getBibNumber()));
    case RunRole:
        return e.getRun() == -1 ? QVariant() : QVariant(qlonglong(e.getRun()));
    case PhysicalChannelRole:
        return e.getPhysicalChannel() == -1 ? QVariant() : QVariant(qlonglong(e.getPhysicalChannel()));
    case LogicalChannelRole:
        return e.getLogicalChannel() == -1 ? QVariant() : QVariant(qlonglong(e.getLogicalChannel()));
    case FlagRole:
        // Only the low 32 bits travel through the role.
        return qlonglong(quint32(quint64(e.getFlag())));
    default:
        return Biz::EventsListModel::data(index, role);
    }
}

bool EventsListModelEx::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The list position, the id and the race of an event are not the view's to change.
    if (role == IdEventRole || role == RowIndexRole || role == IdRaceRole)
        return false;
    const bool modifies = role == BibNumberRole || role == RunRole || role == PhysicalChannelRole
        || role == LogicalChannelRole || role == TicksRole || role == TicksAuxRole || role == PenaltyRole
        || role == RadioSpeedRole || role == AuxRole || role == FlagRole || role == TimeCorrectionRole
        || role == ExtraRole || role == Aux2Role || role == DeviceIdRole;
    if (!modifies)
        return Biz::EventsListModel::setData(index, value, role);
    try {
        const EventPtr event = get(index.row());
        if (!event)
            return false;
        // Every change goes through the one writer of changes, so that it is
        // marked as this device's own, kept in the history and sent to the links.
        EventModification change;
        if (role == BibNumberRole || role == RunRole || role == PhysicalChannelRole || role == LogicalChannelRole) {
            const qint64 stored = role == BibNumberRole ? event->getBibNumber()
                : role == RunRole                       ? event->getRun()
                : role == PhysicalChannelRole           ? event->getPhysicalChannel()
                                                        : event->getLogicalChannel();
            if (stored != 0 && !isNullValue(value) && value.toLongLong() == stored)
                return true;
            const qint64 written = isNullValue(value) ? -1 : value.toLongLong();
            if (role == BibNumberRole)
                change.BibNumber = written;
            else if (role == RunRole)
                change.Run = written;
            else if (role == PhysicalChannelRole)
                change.PhysicalChannel = written;
            else
                change.LogicalChannel = written;
        } else if (isNullValue(value) && role == FlagRole) {
            return false;
        } else if (isNullValue(value)) {
            // An optional column emptied: not a change modifyEvent makes.
            return Biz::EventsListModel::setData(index, value, role);
        } else if (role == TicksRole) {
            change.Ticks = value.toLongLong();
        } else if (role == TicksAuxRole) {
            change.TicksAux = value.toLongLong();
        } else if (role == PenaltyRole) {
            change.Penalty = value.toDouble();
        } else if (role == RadioSpeedRole) {
            change.RadioSpeed = value.toLongLong();
        } else if (role == AuxRole) {
            change.Aux = value.toLongLong();
        } else if (role == FlagRole) {
            // The role shows the low 32 bits; the high bits stay as they are.
            const quint64 low = quint64(value.toLongLong()) & 0xffffffffULL;
            change.flags = qint64((quint64(event->getFlag()) & ~0xffffffffULL) | low);
        } else if (role == TimeCorrectionRole) {
            change.TimeCorrection = value.toLongLong();
        } else if (role == ExtraRole) {
            change.Extra = value.toString();
        } else if (role == Aux2Role) {
            change.Aux2 = value.toLongLong();
        } else {
            change.DeviceId = value.toLongLong();
        }
        EventPtr target = event;
        return modifyEvent(target, change);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

QVariantMap EventsListModelEx::getQmlObject(int rowIndex) const
{
    QVariantMap map;
    QMutexLocker locker(&m_lock);
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return map;
    const QHash<int, QByteArray> names = roleNames();
    const QModelIndex at = index(rowIndex, 0);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() < IndexRole)
            continue;
        const QVariant value = data(at, it.key());
        if (value.isValid())
            map.insert(QString::fromUtf8(it.value()), value);
    }
    return map;
}

// ---- writers ----

template<typename F>
EventsListModelEx::EventPtr EventsListModelEx::inModelThreadWait(F f)
{
    if (inModelThread())
        return f();
    EventPtr result;
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        this,
        [&] {
            try {
                result = f();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
    return result;
}

Entities::EntityPtr<Event> EventsListModelEx::add(Entities::EntityPtr<Event> entity)
{
    if (!entity)
        return entity;
    adopt(entity);
    return inModelThreadWait([this, entity] { return addInModelThread(entity); });
}

Entities::EntityPtr<Event> EventsListModelEx::update(Entities::EntityPtr<Event> entity)
{
    if (!entity)
        return entity;
    adopt(entity);
    return inModelThreadWait([this, entity] { return updateInModelThread(entity); });
}

EventsListModelEx::EventPtr EventsListModelEx::addInModelThread(const EventPtr &entity)
{
    QMutexLocker writeLocker(&m_writeMutex);
    QMutexLocker locker(&m_lock);
    const int n = int(m_rows.size());
    entity->setRowIndex(n);
    if (!entity->getIdEvent().isValid() || entity->getIdEvent().isNull())
        entity->setIdEvent(uuidToString(QUuid::createUuid()));
    if (Flags::isOwnEvent(entity->getFlag())) {
        if (application && application->gps()) {
            GPS *gps = application->gps();
            if (const auto x = degrees(gps->locLat()))
                entity->setX(x);
            if (const auto y = degrees(gps->locLon()))
                entity->setY(y);
            const QVariant z = gps->locAlt();
            if (z.isValid())
                entity->setZ(z.toDouble());
        }
        if (application)
            entity->setIdSync(application->getLastSynchronizationId());
        entity->setLastModifiedDate(DateTime::getDateTime());
    }
    try {
        m_biz.add(entity);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        throw;
    }
    beginInsertRows(QModelIndex(), n, n);
    m_rows.append(entity);
    endInsertRows();
    locker.unlock();
    Q_EMIT dataChanged(index(n, 0), index(n, 0), {});
    afterWrite(entity);
    return entity;
}

EventsListModelEx::EventPtr EventsListModelEx::updateInModelThread(const EventPtr &entity)
{
    QMutexLocker writeLocker(&m_writeMutex);
    QMutexLocker locker(&m_lock);
    const int row = rowOf(entity);
    if (row < 0)
        throw Exceptions::VqException(QStringLiteral("the event %1 is not in the list").arg(entity->getKey()));
    const qint64 modified = entity->getLastModifiedDate();
    if (Flags::isOwnEvent(entity->getFlag()))
        entity->setLastModifiedDate(DateTime::getDateTime());
    try {
        m_biz.update(entity);
    } catch (const std::exception &e) {
        entity->setLastModifiedDate(modified);
        VQ_REPORT_EXCEPTION(e);
        throw;
    }
    m_rows[row] = entity;
    locker.unlock();
    Q_EMIT dataChanged(index(row, 0), index(row, 0), {});
    afterWrite(entity);
    return entity;
}

// The row of an event of this list: its RowIndex, or, should the positions
// have gone out of step, the row that holds its id.
int EventsListModelEx::rowOf(const EventPtr &event) const
{
    QMutexLocker locker(&m_lock);
    const qint64 row = event->getRowIndex();
    if (row >= 0 && row < m_rows.size() && m_rows.at(int(row))->getIdEvent() == event->getIdEvent())
        return int(row);
    const int found = indexOfKey(event->getKey());
    if (found >= 0)
        qWarning() << "Event" << event->getKey() << "has RowIndex" << row << "but is at row" << found;
    return found;
}

void EventsListModelEx::afterWrite(const EventPtr &event)
{
    raiseMaxLap(event);
    if (m_heldLinkOutput) {
        m_heldLinkOutput->append(event);
        return;
    }
    const qint64 flag = event->getFlag();
    if (flag & Flags::OWNER_FLAG)
        sendEvent(event);
    if (!(flag & Flags::FROM_APP_LINK_FLAG))
        Q_EMIT btDataReady();
}

void EventsListModelEx::raiseMaxLap(const EventPtr &event)
{
    const qint64 channel = event->getLogicalChannel();
    if (channel < 1 || channel > Flags::QMAX_LAP_NUMBER)
        return;
    const uint currentRun = m_race ? m_race->getCurrentRun() : 0;
    if (currentRun != 0 && qint64(currentRun) != event->getRun())
        return;
    if (event->getFlag() & Flags::ANN_FLAG)
        return;
    if (m_maxLap < channel) {
        m_maxLap = uint(channel);
        Q_EMIT maxLapChanged();
    }
}

// ---- new events ----

EventsListModelEx::EventPtr EventsListModelEx::store(const boost::optional<QUuid> &id, int bibNumber, uint run,
                                                     uint logicalChannel, uint physicalChannel,
                                                     const boost::optional<qint64> &ticks,
                                                     const boost::optional<qint64> &ticksAux,
                                                     const boost::optional<qint64> &aux,
                                                     const boost::optional<double> &penalty,
                                                     const boost::optional<qint64> &timeCorrection,
                                                     const boost::optional<qint64> &radioSpeed, quint64 flags,
                                                     const boost::optional<QString> &extra,
                                                     const boost::optional<qint64> &aux2,
                                                     const boost::optional<qint64> &deviceId,
                                                     const boost::optional<qint64> &syncOrigin)
{
    const QSharedPointer<RunningRace> openRace = application ? application->runningRace() : nullptr;
    if (!openRace)
        return {};
    try {
        auto event = EventPtr::create();
        qint64 flag = qint64(flags);
        if (physicalChannel == AutoStartPhysicalChannel)
            flag |= Flags::AUTO_FLAG;
        if (m_forerunnerMode)
            flag |= Flags::FORERUNNER_FLAG;
        flag |= Flags::OWNER_FLAG;
        event->setIdRace(openRace->getRace());
        event->setIdEvent(id ? uuidToString(*id) : uuidToString(QUuid::createUuid()));
        event->setBibNumber(qint64(quint32(bibNumber)));
        event->setPhysicalChannel(physicalChannel);
        event->setLogicalChannel(logicalChannel);
        event->setRun(run);
        event->setRadioSpeed(radioSpeed);
        event->setFlag(flag);
        event->setExtra(extra);
        if (ticks) {
            qint64 t = *ticks;
            if (openRace->isCronoCut)
                DateTime::roundTimeToRacePrecision(t);
            event->setTicks(t);
        }
        if (aux)
            event->setAux(aux);
        if (aux2)
            event->setAux2(aux2);
        if (ticksAux)
            event->setTicksAux(ticksAux);
        if (penalty)
            event->setPenalty(penalty);
        if (timeCorrection)
            event->setTimeCorrection(timeCorrection);
        if (deviceId)
            event->setDeviceId(deviceId);
        if (syncOrigin)
            event->setSyncOrigin(syncOrigin);
        if (Clima *clima = openRace->clima; clima && clima->isUsingClimaProbe())
            clima->addClimaToEventInfo(event);
        return add(event);
    } catch (const std::exception &e) {
        // Nothing half stored is handed back: the caller sees the failure.
        VQ_REPORT_EXCEPTION(e);
        return {};
    }
}

EventsListModelEx::EventPtr EventsListModelEx::storeTime(const boost::optional<QUuid> &id, int bibNumber, uint run,
                                                         uint logicalChannel, uint physicalChannel,
                                                         const boost::optional<qint64> &ticks, quint64 flags)
{
    return store(id, bibNumber, run, logicalChannel, physicalChannel, ticks, boost::none, boost::none, boost::none,
                 boost::none, boost::none, flags);
}

EventsListModelEx::EventPtr EventsListModelEx::storeEvent(int bibNumber, const EventPtr &rawEvent, int run,
                                                          quint64 extraFlags, const boost::optional<QUuid> &id)
{
    if (!rawEvent)
        return {};
    qint64 flag = rawEvent->getFlag();
    if (rawEvent->getIdEvent().isValid())
        flag &= ~(Flags::START_BIT_FLAG | Flags::LAP_BIT_FLAG);
    flag |= qint64(extraFlags);
    const EventPtr stored =
        store(id, bibNumber, uint(run), uint(rawEvent->getLogicalChannel()),
              uint(rawEvent->getPhysicalChannel()), rawEvent->getTicks(), rawEvent->getTicksAux(), rawEvent->getAux(),
              rawEvent->getPenalty(), rawEvent->getTimeCorrection(), rawEvent->getRadioSpeed(), quint64(flag),
              rawEvent->getExtra(), rawEvent->getAux2(), rawEvent->getDeviceId(), rawEvent->getSyncOrigin());
    // An impulse whose event is not stored stays unconfirmed, so that the
    // journal still holds it for the replay.
    if (stored)
        setConfirmed(rawEvent);
    return stored;
}

namespace {

// The impulse's own id as the id of the event stored from it.
boost::optional<QUuid> impulseId(const EventsListModelEx::EventPtr &rawEvent)
{
    const QUuid id = QUuid::fromString(rawEvent->getIdEvent().toString());
    return id.isNull() ? boost::none : boost::optional<QUuid>(id);
}

// Swimming program configuration CONFIGURAZIONE_CANOTTAGGIO_SENZA_NUMERI.
constexpr int RowingWithoutBibs = 7;
constexpr int SwimmingProgramKind = 5;

} // namespace

EventsListModelEx::EventPtr EventsListModelEx::skipRawEvent(const EventPtr &rawEvent, int run, quint64 flags)
{
    if (!rawEvent)
        return {};
    const EventPtr stored = storeEvent(0, rawEvent, run, flags | quint64(Flags::SKIP_FLAG), impulseId(rawEvent));
    if (!stored)
        return stored;
    // The swimming program prints a lane's results itself.
    if (QObject *swimming = m_race ? m_race->programObject(SwimmingProgramKind) : nullptr) {
        if (swimming->property("configuration").toInt() == RowingWithoutBibs)
            return stored;
        if (swimming->property("hasWorker").toBool() && rawEvent->getLogicalChannel() != Flags::QSTART
            && stored->getAux())
            return stored;
    }
    if (m_serial)
        m_serial->serial_outEvent(true, true, stored, 'S', false);
    if (m_printer)
        m_printer->printEventLine(stored, Printer::EventLineKind(6), 1, false);
    return stored;
}

EventsListModelEx::EventPtr EventsListModelEx::storeMemoEvent(const EventPtr &rawEvent, int run, quint64 flags)
{
    if (!rawEvent)
        return {};
    const EventPtr stored = storeEvent(0, rawEvent, run, flags | quint64(Flags::MEMO_FLAG), impulseId(rawEvent));
    if (!stored)
        return stored;
    if (m_serial)
        m_serial->serial_outEvent(true, true, stored, '0', false);
    if (m_printer)
        m_printer->printEventLine(stored, Printer::EventLineKind(7), 1, false);
    return stored;
}

EventsListModelEx::EventPtr EventsListModelEx::findById(const QVariant &idEvent) const
{
    if (!idEvent.isValid())
        return {};
    // Ids are unique: looked for from the newest, where the events just
    // stored (the ones asked for most) are found at once.
    EventSearch search;
    initEventSearch(search, 1);
    search.idEvent = idEvent;
    return findEvent(search, false);
}

void EventsListModelEx::setConfirmed(const EventPtr &rawEvent)
{
    if (!rawEvent || !rawEvent->getIdEvent().isValid())
        return;
    const qint64 physical = rawEvent->getPhysicalChannel();
    if (physical == 0 || physical == AutoStartPhysicalChannel)
        return;
    if (rawEvent->getFlag() & Flags::RAW_EVENT_CONFIRMED_FLAG)
        return;
    Q_EMIT confirmRawEvent(rawEvent->getIdEvent());
    rawEvent->setFlag(rawEvent->getFlag() | Flags::RAW_EVENT_CONFIRMED_FLAG);
}

// ---- changes ----

bool EventsListModelEx::modifyEvent(EventPtr &event, const uint *bibNumber, const uint *run,
                                    const uint *logicalChannel, const qint64 *ticks, const qint64 *ticksAux,
                                    const uint *physicalChannel, const qint64 *radioSpeed, const double *penalty,
                                    const qint64 *aux, const qint64 *timeCorrection, quint64 andMask, quint64 orMask,
                                    const qint64 *flags, const QString *extra, const qint64 *aux2,
                                    const qint64 *deviceId)
{
    EventModification change;
    const auto take = [](auto *pointer, auto &target) {
        if (pointer)
            target = *pointer;
    };
    take(bibNumber, change.BibNumber);
    take(run, change.Run);
    take(logicalChannel, change.LogicalChannel);
    take(ticks, change.Ticks);
    take(ticksAux, change.TicksAux);
    take(physicalChannel, change.PhysicalChannel);
    take(radioSpeed, change.RadioSpeed);
    take(penalty, change.Penalty);
    take(aux, change.Aux);
    take(timeCorrection, change.TimeCorrection);
    change.andMask = andMask;
    change.orMask = orMask;
    take(flags, change.flags);
    take(extra, change.Extra);
    take(aux2, change.Aux2);
    take(deviceId, change.DeviceId);
    return modifyEvent(event, change);
}

bool EventsListModelEx::modifyEvent(EventPtr &event, const EventModification &change)
{
    if (!event)
        return true;
    // The rows' events are read by the views in the GUI thread: a change from
    // a worker is made there as a whole, and the worker waits for it as it
    // would for the write.
    if (!inModelThread()) {
        bool done = false;
        QMetaObject::invokeMethod(
            this, [this, &event, &change, &done] { done = modifyEvent(event, change); },
            Qt::BlockingQueuedConnection);
        return done;
    }
    const EventPtr original = event;
    // What the event held, to put back when the change cannot be stored.
    QList<QVariant> before;
    for (const auto &c : columns())
        before.append(c.snapshot(*original));
    bool replaced = false;
    try {
        if (!applyChange(event, change, replaced))
            return true;
        if (!replaced) {
            update(event);
            return true;
        }
        // The replacement is stored first; only then does the old event
        // become history, so that a failure never leaves the time annulled
        // without its successor.
        add(event);
        EventPtr old = original;
        EventModification annul;
        annul.orMask = quint64(Flags::ANN_FLAG);
        if (!modifyEvent(old, annul))
            return false;
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        if (replaced) {
            event = original;
        } else {
            int i = 0;
            for (const auto &c : columns())
                c.restore(*original, before.at(i++));
        }
        return false;
    }
}

// Applies the change to the event (or to its replacement, which event then
// points to); false when there is nothing to write.
bool EventsListModelEx::applyChange(EventPtr &event, const EventModification &change, bool &replaced)
{
    const qint64 oldFlag = event->getFlag();
    qint64 newFlags = (change.flags ? *change.flags : oldFlag) | qint64(change.orMask);
    if (change.andMask != 0)
        newFlags &= qint64(change.andMask);

    if (m_race && m_race->isCreateNewEventAfterChanges) {
        const bool substantial = (change.BibNumber && *change.BibNumber != event->getBibNumber()
                                  && event->getBibNumber() != 0)
            || (change.Run && *change.Run != event->getRun())
            || (change.Ticks && (!event->getTicks() || *event->getTicks() != *change.Ticks))
            || (change.LogicalChannel && *change.LogicalChannel != event->getLogicalChannel());
        const bool unskipping = (oldFlag & Flags::SKIP_FLAG) && !(newFlags & Flags::SKIP_FLAG);
        if (substantial && !unskipping) {
            const EventPtr old = event;
            auto copy = EventPtr::create();
            copy->setAux(old->getAux());
            copy->setAux2(old->getAux2());
            copy->setDeviceId(old->getDeviceId());
            copy->setRun(old->getRun());
            copy->setFlag(old->getFlag());
            copy->setExtra(old->getExtra());
            copy->setTicks(old->getTicks());
            copy->setIdRace(old->getIdRace());
            copy->setPenalty(old->getPenalty());
            copy->setIdEvent(uuidToString(QUuid::createUuid()));
            copy->setTicksAux(old->getTicksAux());
            copy->setBibNumber(old->getBibNumber());
            copy->setRadioSpeed(old->getRadioSpeed());
            copy->setLogicalChannel(old->getLogicalChannel());
            copy->setTimeCorrection(old->getTimeCorrection());
            copy->setPhysicalChannel(old->getPhysicalChannel());
            event = copy;
            replaced = true;
        }
    }

    Event &e = *event;
    bool changed = false;
    bool core = false;
    const auto setInt = [&](const boost::optional<qint64> &value, qint64 (Event::*get)() const,
                            void (Event::*set)(const qlonglong &), bool isCore) {
        if (value && *value != (e.*get)()) {
            (e.*set)(*value);
            changed = true;
            core = core || isCore;
        }
    };
    const auto setOptional = [&](const boost::optional<qint64> &value,
                                 boost::optional<qlonglong> (Event::*get)() const,
                                 void (Event::*set)(const boost::optional<qlonglong> &), bool isCore) {
        if (value && (e.*get)() != value) {
            (e.*set)(value);
            changed = true;
            core = core || isCore;
        }
    };
    setInt(change.BibNumber, &Event::getBibNumber, &Event::setBibNumber, true);
    setInt(change.Run, &Event::getRun, &Event::setRun, true);
    setInt(change.LogicalChannel, &Event::getLogicalChannel, &Event::setLogicalChannel, true);
    if (change.Ticks) {
        qint64 t = *change.Ticks;
        if (m_race && m_race->isCronoCut)
            DateTime::roundTimeToRacePrecision(t);
        setOptional(t, &Event::getTicks, &Event::setTicks, true);
    }
    setOptional(change.TicksAux, &Event::getTicksAux, &Event::setTicksAux, false);
    setInt(change.PhysicalChannel, &Event::getPhysicalChannel, &Event::setPhysicalChannel, true);
    setOptional(change.RadioSpeed, &Event::getRadioSpeed, &Event::setRadioSpeed, true);
    if (change.Penalty) {
        const boost::optional<double> current = e.getPenalty();
        if (!current || !Utils::isEqual(*current, *change.Penalty)) {
            e.setPenalty(change.Penalty);
            changed = true;
            core = true;
        }
    }
    setOptional(change.Aux, &Event::getAux, &Event::setAux, false);
    setOptional(change.Aux2, &Event::getAux2, &Event::setAux2, false);
    if (change.clearAux2 && e.getAux2()) {
        e.setAux2(boost::none);
        changed = true;
    }
    setOptional(change.DeviceId, &Event::getDeviceId, &Event::setDeviceId, false);
    setOptional(change.TimeCorrection, &Event::getTimeCorrection, &Event::setTimeCorrection, true);
    if (change.Extra && (!e.getExtra() || *e.getExtra() != *change.Extra)) {
        e.setExtra(change.Extra);
        changed = true;
    }
    if (newFlags != e.getFlag())
        changed = true;
    if (core || ((oldFlag ^ newFlags) & Flags::OUTPUT_STATUS_MASK)) {
        newFlags &= Flags::KEEP_WITHOUT_SCHEDULER_MASK;
        changed = true;
    }
    bool write = changed;
    if (newFlags & Flags::NO_SERIAL_OUTPUT_FLAG) {
        newFlags &= ~Flags::NO_SERIAL_OUTPUT_FLAG;
        write = true;
    }
    if (changed) {
        newFlags |= Flags::OWNER_FLAG;
        newFlags &= ~Flags::FROM_APP_LINK_FLAG;
    }
    e.setFlag(newFlags);
    return write || replaced;
}

bool EventsListModelEx::addPenalty(const EventPtr &event, double value)
{
    if (!event)
        return true;
    EventModification change;
    change.Penalty = event->getPenalty() ? *event->getPenalty() + value : value;
    EventPtr target = event;
    return modifyEvent(target, change);
}

void EventsListModelEx::setKindBits(EventPtr &event)
{
    if (event)
        event->setFlag(Flags::withKindBits(event->getFlag(), event->getLogicalChannel()));
}

// ---- searches ----

void EventsListModelEx::initEventSearch(EventSearch &search, int direction) const
{
    search.LogicalChannel = uint(Flags::QNO_LOGICAL_CHANNEL);
    search.PhysicalChannel = 65535;
    search.current.clear();
    search.stop.clear();
    search.BibNumber = 0;
    search.Run = 0;
    search.hasAux = false;
    search.hasAux2 = false;
    search.andBits = 0;
    search.nandBits = 0;
    search.orBits = 0;
    search.notAllBits = 0;
    search.direction = 0;
    startEventSearch(search, direction);
}

void EventsListModelEx::startEventSearch(EventSearch &search, int direction) const
{
    QMutexLocker locker(&m_lock);
    if (direction == 1) {
        search.direction = 1;
        search.current = last();
        search.stop = first();
    } else {
        search.direction = 0;
        search.current = first();
        search.stop = last();
    }
}

bool EventsListModelEx::bibRequiredByRace() const
{
    QObject *pcOnline = m_race ? m_race->otherProgramObjects[RunningRace::PcOnlineProgramSlot] : nullptr;
    if (!pcOnline)
        return true;
    return !(pcOnline->property("configuration").toInt() == PcOnlineWithoutBibs
             || !pcOnline->property("sendOnlyEventsWithBibNumber").toBool());
}

bool EventsListModelEx::matches(const EventSearch &search, const Event &event, quint64 andBits, quint64 nandBits,
                                bool bibRequired) const
{
    const quint64 flag = quint64(event.getFlag());
    const bool identity = search.idEvent.isValid();
    if (identity) {
        if (event.getIdEvent() != search.idEvent)
            return false;
        // An annulled event is still found by its id.
        nandBits &= ~quint64(Flags::ANN_FLAG);
    } else if (search.BibNumber != 0) {
        if (event.getBibNumber() != qint64(search.BibNumber))
            return false;
    } else if (bibRequired && event.getBibNumber() == 0) {
        return false;
    }
    if (search.LogicalChannel != uint(Flags::QNO_LOGICAL_CHANNEL) && event.getLogicalChannel() != search.LogicalChannel)
        return false;
    if (search.Run != 0 && event.getRun() != qint64(search.Run))
        return false;
    if (flag & nandBits)
        return false;
    if (andBits != 0 && (flag & andBits) != andBits)
        return false;
    if (search.orBits != 0 && (flag & search.orBits) == 0)
        return false;
    if (search.notAllBits != 0 && (flag & search.notAllBits) == search.notAllBits)
        return false;
    if (search.PhysicalChannel != 65535 && event.getPhysicalChannel() != search.PhysicalChannel)
        return false;
    if (search.hasAux && (!event.getAux() || *event.getAux() != search.Aux))
        return false;
    if (search.hasAux2 && (!event.getAux2() || *event.getAux2() != search.Aux2))
        return false;
    return true;
}

bool EventsListModelEx::walk(const EventSearch &search, const EventPtr &from, const EventPtr &stop, EventPtr &found,
                             int step) const
{
    QMutexLocker locker(&m_lock);
    quint64 andBits = search.andBits;
    quint64 nandBits = search.nandBits;
    if (m_forerunnerMode) {
        andBits |= quint64(Flags::FORERUNNER_FLAG);
        nandBits = (nandBits & ~quint64(Flags::FORERUNNER_FLAG)) | quint64(Flags::USED_FORERUNNER_FLAG);
    } else {
        nandBits |= quint64(Flags::FORERUNNER_FLAG | Flags::USED_FORERUNNER_FLAG);
    }
    const bool bibRequired = search.overrideBibRequired ? search.bibRequired : bibRequiredByRace();
    const qint64 size = m_rows.size();
    EventPtr e = from;
    // Every row at most once, even should the positions be out of step.
    for (qint64 guard = 0; e && guard <= size; ++guard) {
        if (matches(search, *e, andBits, nandBits, bibRequired)) {
            found = e;
            return true;
        }
        const qint64 next = e->getRowIndex() + step;
        if (next < 0 || next >= size || e == stop)
            return false;
        e = m_rows.at(int(next));
    }
    return false;
}

bool EventsListModelEx::findEventForward(const EventSearch &search, const EventPtr &from, const EventPtr &stop,
                                         EventPtr &found) const
{
    return walk(search, from, stop, found, +1);
}

bool EventsListModelEx::findEventBackward(const EventSearch &search, const EventPtr &from, const EventPtr &stop,
                                          EventPtr &found) const
{
    return walk(search, from, stop, found, -1);
}

EventsListModelEx::EventPtr EventsListModelEx::findEvent(EventSearch &search, bool wrap) const
{
    QMutexLocker locker(&m_lock);
    if (m_rows.isEmpty())
        return {};
    EventPtr found;
    const bool valid = search.current && search.stop && search.current->getRowIndex() <= m_rows.size();
    if (!valid) {
        if (!wrap)
            return {};
        if (search.direction == 1)
            findEventForward(search, first(), last(), found);
        else
            findEventBackward(search, last(), first(), found);
        return found;
    }
    const bool hit = search.direction == 1 ? findEventBackward(search, search.current, search.stop, found)
                                           : findEventForward(search, search.current, search.stop, found);
    if (hit || !wrap)
        return found;
    if (Utils::isApplicationThread())
        application->eventHook();
    if (search.direction == 1)
        findEventForward(search, search.current, last(), found);
    else
        findEventBackward(search, search.current, first(), found);
    return found;
}

EventsListModelEx::EventPtr EventsListModelEx::eventByRowIndex(qint64 rowIndex) const
{
    QMutexLocker locker(&m_lock);
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return {};
    const EventPtr e = m_rows.at(int(rowIndex));
    return e->getRowIndex() == rowIndex ? e : EventPtr();
}

EventsListModelEx::EventPtr EventsListModelEx::findEventCached(EventSearch &search, const EventPtr &reference)
{
    QMutexLocker locker(&m_lock);
    const bool usable = reference && reference->getRun() == qint64(search.Run);
    const QPair<qint64, qint64> key(usable ? reference->getRowIndex() : 0, search.LogicalChannel);
    boost::optional<qint64> cached;
    if (usable) {
        QMutexLocker cacheLocker(&m_startCacheMutex);
        const auto it = m_referenceSearchCache.constFind(key);
        if (it != m_referenceSearchCache.cend())
            cached = it.value();
    }
    if (cached) {
        const EventPtr e = eventByRowIndex(*cached);
        if (e) {
            const quint64 flag = quint64(e->getFlag());
            const bool pass = (search.BibNumber == 0 || e->getBibNumber() == qint64(search.BibNumber))
                && (search.LogicalChannel == uint(Flags::QNO_LOGICAL_CHANNEL)
                    || e->getLogicalChannel() == qint64(search.LogicalChannel))
                && (search.Run == 0 || e->getRun() == qint64(search.Run)) && (flag & search.nandBits) == 0
                && (search.andBits == 0 || (flag & search.andBits) == search.andBits)
                && (search.orBits == 0 || (flag & search.orBits) != 0)
                && (search.notAllBits == 0 || (flag & search.notAllBits) != search.notAllBits)
                && (search.PhysicalChannel == 65535 || e->getPhysicalChannel() == qint64(search.PhysicalChannel));
            if (pass)
                return e;
        }
    }
    // A start search names its bib and run: only that run's events are looked at.
    const EventPtr result = findEventInRun(search, true);
    if (usable) {
        QMutexLocker cacheLocker(&m_startCacheMutex);
        if (!result) {
            m_referenceSearchCache.remove(key);
        } else {
            m_referenceSearchCache.insert(key, result->getRowIndex());
            for (qint64 c = 0; c < qint64(search.LogicalChannel); ++c) {
                const QPair<qint64, qint64> fromResult(result->getRowIndex(), c);
                const QPair<qint64, qint64> fromReference(reference->getRowIndex(), c);
                const auto source = m_referenceSearchCache.constFind(fromResult);
                if (source != m_referenceSearchCache.cend() && m_referenceSearchCache.contains(fromReference))
                    m_referenceSearchCache.insert(fromReference, source.value());
            }
        }
    }
    return result;
}

EventsListModelEx::EventPtr EventsListModelEx::move(const EventPtr &event, int offset) const
{
    if (!event)
        return {};
    try {
        QMutexLocker locker(&m_lock);
        const qint64 p = qint32(event->getRowIndex() + offset);
        return p >= 0 && p < m_rows.size() ? m_rows.at(int(p)) : EventPtr();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return {};
    }
}

EventsListModelEx::EventPtr EventsListModelEx::first() const
{
    QMutexLocker locker(&m_lock);
    return m_rows.isEmpty() ? EventPtr() : m_rows.first();
}

EventsListModelEx::EventPtr EventsListModelEx::last() const
{
    QMutexLocker locker(&m_lock);
    return m_rows.isEmpty() ? EventPtr() : m_rows.last();
}

EventsListModelEx::EventPtr EventsListModelEx::get(int index) const
{
    QMutexLocker locker(&m_lock);
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : EventPtr();
}

bool EventsListModelEx::getEventAtIndex(int index, EventPtr &out) const
{
    out = get(index);
    return bool(out);
}

int EventsListModelEx::count(bool excludeFlags, const boost::optional<int> &run) const
{
    if (!excludeFlags && !run)
        return rowCount();
    if (!m_race)
        return 0;
    Biz::EventsBiz biz;
    return biz.count(m_race->getIdRace(), excludeFlags, run);
}

bool EventsListModelEx::isEmpty() const
{
    return rowCount() == 0;
}

// ---- laps and forerunner ----

void EventsListModelEx::setMaxLap(uint value)
{
    if (m_maxLap == value)
        return;
    m_maxLap = value;
    Q_EMIT maxLapChanged();
}

uint EventsListModelEx::getMaxLapNumber(uint run)
{
    if (!m_race)
        return 0;
    Biz::EventQuery query;
    query.idRace = m_race->getIdRace();
    if (run != 0)
        query.Run = int(run);
    QObject *pcOnline = m_race->otherProgramObjects[RunningRace::PcOnlineProgramSlot];
    const bool singleList = pcOnline && pcOnline->property("configuration").toInt() == PcOnlineSingleList;
    qint64 andBits = singleList ? 0 : Flags::LAP_BIT_FLAG;
    qint64 nandBits = Flags::ANN_FLAG | Flags::NP_FLAG | Flags::NA_FLAG | Flags::SKIP_FLAG;
    if (singleList)
        query.orBits = Flags::START_BIT_FLAG | Flags::LAP_BIT_FLAG;
    if (m_forerunnerMode) {
        andBits |= Flags::FORERUNNER_FLAG;
        nandBits |= Flags::USED_FORERUNNER_FLAG;
    } else {
        nandBits |= Flags::FORERUNNER_FLAG;
    }
    if (andBits)
        query.andBits = andBits;
    query.nandBits = nandBits;
    const EventList found = m_biz.findEvents(
        query, {QStringLiteral("Events.idRace"), QStringLiteral("Events.LogicalChannel")}, false, 1);
    return found.isEmpty() ? 0 : uint(found.first()->getLogicalChannel());
}

void EventsListModelEx::refreshMaxLap()
{
    if (!m_race || !m_race->isInitialized())
        return;
    try {
        setMaxLap(getMaxLapNumber(m_race->getCurrentRun()));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void EventsListModelEx::onForerunnerChanged(bool enabled)
{
    if (enabled == m_forerunnerMode)
        return;
    if (!enabled) {
        // While the mode is still on, the walk finds exactly the forerunner
        // events of the current series.
        EventSearch search;
        initEventSearch(search, 0);
        for (EventPtr e = findEvent(search, false); e; e = findEvent(search, false)) {
            EventPtr target = e;
            EventModification change;
            change.orMask = quint64(Flags::USED_FORERUNNER_FLAG);
            modifyEvent(target, change);
            if (Utils::isApplicationThread())
                application->eventHook();
            search.current = move(e, 1);
            search.stop = last();
        }
    }
    m_forerunnerMode = enabled;
}

// ---- small helpers ----

QString EventsListModelEx::uuidToString(const QUuid &id)
{
    return id.toString().mid(1, 36);
}

bool EventsListModelEx::isSameRow(const EventPtr &a, const EventPtr &b)
{
    return a && b && a->getRowIndex() == b->getRowIndex();
}

QVariant EventsListModelEx::getIdEvent(const EventPtr &event)
{
    return event ? event->getIdEvent() : QVariant();
}

} // namespace Vq::Kov3::UI

#include "raweventslistmodel.h"

#include "application.h"
#include "datetime.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "msgbox.h"
#include "race.h"
#include "messageresult.h"
#include "raweventsbox.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QQmlContext>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr int LockedStartList = 3;
constexpr int LockedStopList = 4;
constexpr int LockedLapList = 5;
constexpr int LockedF2 = 0x1000031;
constexpr int LockedF3 = 0x1000032;
constexpr int LockedF4 = 0x1000033;
constexpr int LockedF5 = 0x1000034;
constexpr int LockedAskAbove = 50;

bool lockedBelongsToLine(const RawEventsListModel::EventPtr &event, const QMap<int, bool> &lineStatus)
{
    return event && lineStatus.value(int(event->getLogicalChannel()), false);
}

// The kind filter of the all-lines dialog: 0 all kinds, 1 start, 2 lap, 3 stop.
bool lockedPassesFilter(const RawEventsListModel::EventPtr &event, int filter)
{
    const qint64 flag = event->getFlag();
    switch (filter) {
    case 0:
        return true;
    case 1:
        return flag & Flags::START_BIT_FLAG;
    case 2:
        return flag & Flags::LAP_BIT_FLAG;
    case 3:
        return flag & Flags::STOP_BIT_FLAG;
    default:
        return false;
    }
}

void lockedRemoveEverywhere(const RawEventsListModel::EventPtr &event)
{
    for (int kind : {LockedStartList, LockedStopList, LockedLapList})
        RawEventsListModel::removeFromList(kind, event);
}

void lockedHook()
{
    if (application && Utils::isApplicationThread())
        application->eventHook();
}

} // namespace

// ---- kind bits ----

boost::optional<int> RawEventsListModel::liveKindOf(quint64 flag)
{
    if (flag & Flags::START_BIT_FLAG)
        return 0;
    if (flag & Flags::STOP_BIT_FLAG)
        return 1;
    if (flag & Flags::LAP_BIT_FLAG)
        return 2;
    return boost::none;
}

bool RawEventsListModel::handOver(const EventPtr &event)
{
    const boost::optional<int> kind = liveKindOf(quint64(event->getFlag()));
    if (!kind)
        return false;
    event->setFlag(event->getFlag() & ~Flags::KIND_MASK);
    putEventToList(*kind, event);
    return true;
}

// ---- handing one event over ----

void RawEventsListModel::handleLockedEvents(const QMap<int, bool> &lineStatus, RawEventsListModel *destModel)
{
    if (!m_kind || !destModel)
        return;
    try {
        QMutexLocker locker(&m_mutex);
        for (int row = 0; row < m_list.size(); ++row) {
            const EventPtr event = m_list.at(row);
            if (lockedBelongsToLine(event, lineStatus)) {
                destModel->add(event);
                lockedHook();
            }
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void RawEventsListModel::putLockedEvent(int index)
{
    try {
        EventPtr event;
        {
            QMutexLocker locker(&m_mutex);
            if (index < 0 || index >= m_list.size())
                return;
            event = m_list.at(index);
            remove(index);
        }
        // Queued outside this list's lock: the live list may be changed from its own thread.
        handOver(event);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void RawEventsListModel::putLockedEventByIdEvent(const QString &idEvent)
{
    int row = -1;
    {
        QMutexLocker locker(&m_mutex);
        row = indexOf(EventPtr::create(QVariant(idEvent)));
    }
    if (row >= 0)
        putLockedEvent(row);
}

int RawEventsListModel::countLineEvents(const QMap<int, bool> &lineStatus)
{
    int count = 0;
    for (int kind : {LockedStartList, LockedStopList, LockedLapList}) {
        if (RawEventsListModel *l = list(kind)) {
            const QList<EventPtr> events = l->events();
            count += int(std::count_if(events.cbegin(), events.cend(),
                                       [&](const EventPtr &e) { return lockedBelongsToLine(e, lineStatus); }));
        }
    }
    return count;
}

void RawEventsListModel::sortByTicksDescending()
{
    QMutexLocker locker(&m_mutex);
    beginResetModel();
    std::stable_sort(m_list.begin(), m_list.end(), [](const EventPtr &a, const EventPtr &b) {
        if (!a->getTicks() || !b->getTicks())
            return a->getTicks().has_value() && !b->getTicks().has_value();
        return *a->getTicks() > *b->getTicks();
    });
    endResetModel();
}

// ---- the dialogs ----

void RawEventsListModel::handleLocked(const QString &lineName, const QMap<int, bool> &lineStatus, bool isLocked,
                                      const EventPtr &referenceEvent)
{
    if (isLocked)
        return;
    QString shortName = lineName;
    shortName.remove(QStringLiteral(" LCK"));
    runLockedDialog(QStringLiteral("LockedRawEventsModel") + shortName, shortName,
                    QString(), {lineStatus}, referenceEvent, false);
}

void RawEventsListModel::handleAllLocked(const EventPtr &referenceEvent)
{
    const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
    if (!race)
        return;
    const std::shared_ptr<const ChannelMaps> maps = race->channelMaps();
    runLockedDialog(QStringLiteral("LockedRawEventsModelAll"), tr("ALL LINES"), QString(),
                    {maps->lineStatusStart, maps->lineStatusStop, maps->lineStatusLap, maps->lineStatusAux},
                    referenceEvent, true);
}

// One dialog: the one-line form names the line and counts its events in the
// title; the all-lines form lets the operator pick the kinds to act on.
void RawEventsListModel::runLockedDialog(const QString &propertyName, const QString &lineName, const QString &title,
                                         const QList<QMap<int, bool>> &lines, const EventPtr &referenceEvent,
                                         bool filtered)
{
    QQmlContext *context = application ? application->rootContext() : nullptr;
    try {
        // The property doubles as the guard against a second dialog of the same line.
        if (context && context->contextProperty(propertyName).value<QObject *>())
            return;
        int count = 0;
        for (const auto &line : lines)
            count += countLineEvents(line);
        if (count == 0) {
            Utils::showInfoMessage(tr("No locked events"), 3000, QStringLiteral("#d29730"));
            return;
        }
        auto model = std::make_unique<RawEventsListModel>();
        model->setReferenceEvent(referenceEvent);
        if (context)
            context->setContextProperty(propertyName, model.get());
        const auto unpublish = qScopeGuard([&] {
            if (context)
                context->setContextProperty(propertyName, QVariant::fromValue<QObject *>(nullptr));
        });
        RawEventsBox box;
        for (const auto &line : lines) {
            for (int kind : {LockedStartList, LockedStopList, LockedLapList}) {
                if (RawEventsListModel *l = list(kind))
                    l->handleLockedEvents(line, model.get());
            }
        }
        model->sortByTicksDescending();
        const QString boxTitle = filtered ? title : tr("Handle %1 %2 events").arg(count).arg(lineName + QStringLiteral(" LCK"));
        const int key = box.show(lineName, boxTitle, QString(), tr("Handle Selected"), tr("Handle All"),
                                 tr("Delete All"), tr("Quit"), LockedF5);
        const int filter = filtered ? box.result().aux().toInt() : 0;
        if (key == LockedF2) {
            const int row = box.result().index();
            const QList<EventPtr> rows = model->events();
            if (row >= 0 && row < rows.size()) {
                lockedRemoveEverywhere(rows.at(row));
                model->putLockedEvent(row);
            }
        } else if (key == LockedF3 || key == LockedF4) {
            // Only the impulses listed when the operator was asked are acted on.
            const QList<EventPtr> rows = model->events();
            if (key == LockedF3 && rows.size() > LockedAskAbove && application
                && !application->messageBox()->sure(tr("Handle more than %1 events").arg(rows.size())))
                return;
            EventsListModelEx *events = nullptr;
            if (const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr)
                events = race->getEventsModel();
            for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
                const EventPtr &event = *it;
                if (filtered && !lockedPassesFilter(event, filter))
                    continue;
                lockedRemoveEverywhere(event);
                if (key == LockedF3) {
                    handOver(event);
                } else if (events) {
                    events->setConfirmed(event);
                }
                lockedHook();
            }
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- impulses waiting when a program starts ----

bool RawEventsListModel::isBufferedEvent(bool resendAllMessage, bool askToDelete)
{
    if (!hasLiveEvents())
        return false;
    if (askToDelete && application) {
        application->hideWaitPlease();
        const int key = application->messageBox()->show(tr("Some events acquired\nDelete events?"), QString(),
                                                          tr("Delete"), tr("Manage"), QString(), QString(), 0, 0);
        if (key == Qt::Key_F2 && application->messageBox()->sure(QString())) {
            for (int kind = 0; kind < ListCount; ++kind)
                clearList(kind);
            application->clearRawEvents();
            return false;
        }
    }
    if (resendAllMessage)
        resendAllEventsMessages();
    return true;
}

// ---- impulses made on the screens ----

RawEventsListModel::EventPtr RawEventsListModel::eventFromMap(const QVariantMap &map)
{
    auto event = EventPtr::create();
    const auto has = [&map](const char *key) {
        const auto it = map.constFind(QLatin1String(key));
        return it != map.cend() && it->isValid() && !it->isNull();
    };
    const auto value = [&map](const char *key) { return map.value(QLatin1String(key)); };
    const auto integer = [&](const char *key) { return qlonglong(value(key).toLongLong()); };
    if (has("idEvent")) {
        QVariant id = value("idEvent");
        if (id.metaType() == QMetaType::fromType<QVariant>())
            id = id.value<QVariant>();
        event->setIdEvent(id);
    }
    if (has("RowIndex"))
        event->setRowIndex(integer("RowIndex"));
    if (has("BibNumber"))
        event->setBibNumber(integer("BibNumber"));
    if (has("Run"))
        event->setRun(integer("Run"));
    if (has("Ticks"))
        event->setTicks(integer("Ticks"));
    if (has("TicksAux"))
        event->setTicksAux(integer("TicksAux"));
    if (has("PhysicalChannel"))
        event->setPhysicalChannel(integer("PhysicalChannel"));
    if (has("LogicalChannel"))
        event->setLogicalChannel(integer("LogicalChannel"));
    if (has("Penalty"))
        event->setPenalty(value("Penalty").toDouble());
    if (has("RadioSpeed"))
        event->setRadioSpeed(integer("RadioSpeed"));
    if (has("Aux"))
        event->setAux(integer("Aux"));
    if (has("Flag"))
        event->setFlag(integer("Flag"));
    if (has("TimeCorrection"))
        event->setTimeCorrection(integer("TimeCorrection"));
    if (has("Extra"))
        event->setExtra(value("Extra").toString());
    if (has("Aux2"))
        event->setAux2(integer("Aux2"));
    if (has("DeviceId"))
        event->setDeviceId(integer("DeviceId"));
    if (has("idRace"))
        event->setIdRace(QSharedPointer<Entities::Race>::create(value("idRace")));
    return event;
}

bool RawEventsListModel::newEvent(const QVariantMap &entityMap)
{
    try {
        update(eventFromMap(entityMap));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool RawEventsListModel::copy(const QString &idEvent)
{
    try {
        EventPtr source;
        {
            QMutexLocker locker(&m_mutex);
            const int row = indexOf(EventPtr::create(QVariant(idEvent)));
            if (row < 0)
                return false;
            source = m_list.at(row);
        }
        auto copied = EventPtr::create(QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        copied->setBibNumber(source->getBibNumber());
        copied->setRun(source->getRun());
        copied->setTicks(source->getTicks());
        copied->setTicksAux(source->getTicksAux());
        copied->setPhysicalChannel(source->getPhysicalChannel());
        copied->setLogicalChannel(source->getLogicalChannel());
        copied->setPenalty(source->getPenalty());
        copied->setRadioSpeed(source->getRadioSpeed());
        copied->setAux(source->getAux());
        copied->setFlag(source->getFlag());
        copied->setTimeCorrection(source->getTimeCorrection());
        copied->setExtra(source->getExtra());
        copied->setAux2(source->getAux2());
        copied->setDeviceId(source->getDeviceId());
        copied->setNextTos(source->getNextTos());
        copied->setIdRace(source->getIdRace());
        add(copied);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void RawEventsListModel::generateEvent(uint logicalChannel, uint physicalChannel)
{
    auto event = EventPtr::create();
    event->setTicks(qlonglong(DateTime::getDateTime()));
    event->setPhysicalChannel(physicalChannel);
    event->setLogicalChannel(logicalChannel);
    const int kind = logicalChannel == Flags::QSTART ? 0 : logicalChannel == Flags::QSTOP ? 1 : 2;
    pushEventToList(kind, event);
}

} // namespace Vq::Kov3::UI

// Events that come from other devices or go to them: the merge of a received
// event, the mirroring link's sender, the app link's message, copies and the
// PC's records.

#include "eventslistmodelex.h"

#include "application.h"
#include "datetime.h"
#include "dbsession.h"
#include "eventflags.h"
#include "eventrecords.h"
#include "exchangerecords.h"
#include "modelthreadcall.h"
#include "events.pb.h"
#include "kovnet.h"
#include "pendingcalls.h"
#include "printer.h"
#include "runningrace.h"
#include "serial.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>

#include <utility>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int LinksShowJumpingKind = 4;
constexpr int LinksSwimmingKind = 5;
constexpr int LinksDualTimerKind = 6;
constexpr int LinksPcOnlineKind = 7;
constexpr int LinksBackupKind = 11;
constexpr int LinksSimpleStopwatchKind = 2;
constexpr qint64 LinksRelevantFlagMask = 0x140b3a0; // ANN NP NA SQ FG EL SKIP SKIP_LAP MEMO
constexpr qint64 LinksUnchangedIgnoredBits = 0x820840; // KEYB AUTO OWNER WAS_LOCKED
constexpr qint64 LinksJsonMatchMask = 0x1488000;      // FORERUNNER SKIP SKIP_LAP MEMO
// From this many rows, and this many times as many as the list holds, a
// received list reads the stored keys first.
constexpr int StoredKeysMinimum = 32;
constexpr int StoredKeysShare = 8;

template<typename T>
bool linksDiffer(const boost::optional<T> &a, const boost::optional<T> &b)
{
    return bool(a) != bool(b) || (a && *a != *b);
}

// The letter of a received event on the serial link.
char linksLetter(qint64 flag)
{
    if (flag & Flags::ANN_FLAG)
        return 'a';
    if (flag & Flags::SKIP_FLAG)
        return 'S';
    if (flag & Flags::NP_FLAG)
        return 'P';
    if (flag & Flags::NA_FLAG)
        return 'A';
    if (flag & Flags::SQ_FLAG)
        return 'Q';
    if (flag & Flags::KEYB_FLAG)
        return 'K';
    return '0';
}

// The older of two events that stand for the same passage; the same on both
// devices of a pair, so that each keeps the same one.
bool linksIsOlder(const Event &a, const Event &b)
{
    if (a.getLastModifiedDate() != b.getLastModifiedDate())
        return a.getLastModifiedDate() < b.getLastModifiedDate();
    return a.getIdEvent().toString() > b.getIdEvent().toString();
}

} // namespace

struct EventsListModelEx::StoredKeys
{
    QSet<QString> ids;
    QSet<std::pair<qint64, std::pair<qint64, qint64>>> passages;

    void note(const QString &id, qint64 bib, qint64 run, qint64 channel)
    {
        ids.insert(id);
        passages.insert({bib, {run, channel}});
    }
    void note(const Event &e)
    {
        note(e.getIdEvent().toString(), qint64(e.getBibNumber()), qint64(e.getRun()),
             qint64(e.getLogicalChannel()));
    }
    // The lookups compare the values as ints; so does this.
    bool mayHold(int bib, int run, int channel) const
    {
        return passages.contains({qint64(bib), {qint64(run), qint64(channel)}});
    }
};

struct EventsListModelEx::MergeStep
{
    EventPtr received;
    EventPtr local;
    EventPtr annulledDuplicate; // a stored twin annulled in favour of the received event
    bool relevant = false;
    bool withdraw = false;
};

// ---- merge ----

EventsListModelEx::MergeStep EventsListModelEx::mergeWrite(const EventPtr &received, const EventPtr &local)
{
    MergeStep step;
    step.received = received;
    step.local = local;
    if (!local) {
        // Two devices that timed the same passage: the older of the two
        // becomes history, on both devices alike.
        const qint64 kindMask = programKind() == LinksShowJumpingKind ? Flags::NOT_VALID_MASK
            : programKind() == LinksSwimmingKind                        ? Flags::SWIMMING_EXCLUDED_MASK
                                                                        : Flags::DEFAULT_EXCLUDED_MASK;
        EventPtr twin;
        if (received->getBibNumber() != 0 && received->getRun() != 0 && received->getLogicalChannel() != 0
            && !(received->getFlag() & kindMask)
            && received->getLogicalChannel() != Flags::QAUX
            && (!m_storedKeys
                || m_storedKeys->mayHold(int(received->getBibNumber()), int(received->getRun()),
                                         int(received->getLogicalChannel())))) {
            twin = findFirstStoredEvent(int(received->getBibNumber()), int(received->getRun()),
                                        int(received->getLogicalChannel()), {});
        }
        if (twin && linksIsOlder(*received, *twin))
            received->setFlag(received->getFlag() | Flags::ANN_FLAG);
        add(received);
        if (m_storedKeys)
            m_storedKeys->note(*received);
        if (twin && !(received->getFlag() & Flags::ANN_FLAG)) {
            EventPtr listed = get(int(twin->getRowIndex()));
            if (listed && listed->getIdEvent() == twin->getIdEvent()) {
                EventModification annul;
                annul.orMask = quint64(Flags::ANN_FLAG);
                if (!modifyEvent(listed, annul))
                    throw Exceptions::VqException(QStringLiteral("the duplicate event could not be annulled"));
                step.annulledDuplicate = listed;
            }
        }
        step.relevant = true;
        return step;
    }
    // The receiver keeps the newer state of an event: a message that was
    // overtaken on the way changes nothing.
    if (local->getLastModifiedDate() > received->getLastModifiedDate())
        return step;
    received->setRowIndex(local->getRowIndex());
    received->setIdEvent(local->getIdEvent());
    const Event &r = *received;
    const Event &l = *local;
    bool plain = false;
    if (r.getBibNumber() != l.getBibNumber() || r.getLogicalChannel() != l.getLogicalChannel()
        || r.getRun() != l.getRun()) {
        step.relevant = true;
        const qint64 c = l.getLogicalChannel();
        step.withdraw = l.getBibNumber() != 0 && (c == Flags::QSTOP || (c >= 0 && c <= Flags::QMAX_LAP_NUMBER));
    } else {
        step.relevant = linksDiffer(r.getRadioSpeed(), l.getRadioSpeed())
            || r.getPhysicalChannel() != l.getPhysicalChannel() || linksDiffer(r.getTicks(), l.getTicks())
            || linksDiffer(r.getTicksAux(), l.getTicksAux()) || linksDiffer(r.getAux(), l.getAux())
            || linksDiffer(r.getAux2(), l.getAux2()) || linksDiffer(r.getDeviceId(), l.getDeviceId())
            || linksDiffer(r.getExtra(), l.getExtra()) || !Utils::isEqual(r.getPenalty(), l.getPenalty())
            || linksDiffer(r.getTimeCorrection(), l.getTimeCorrection());
    }
    const qint64 flagDifference = r.getFlag() ^ l.getFlag();
    if (flagDifference & LinksRelevantFlagMask)
        step.relevant = true;
    else if (flagDifference)
        plain = true;
    plain = plain || r.getLastModifiedDate() != l.getLastModifiedDate() || linksDiffer(r.getX(), l.getX())
        || linksDiffer(r.getY(), l.getY()) || linksDiffer(r.getZ(), l.getZ())
        || linksDiffer(r.getIdSync(), l.getIdSync()) || linksDiffer(r.getSyncOrigin(), l.getSyncOrigin())
        || linksDiffer(r.getDeviceType(), l.getDeviceType())
        || linksDiffer(r.getDeviceSerialNumber(), l.getDeviceSerialNumber())
        || linksDiffer(r.getDeviceVersionNumber(), l.getDeviceVersionNumber());
    if (step.relevant || plain) {
        update(received);
        if (m_storedKeys)
            m_storedKeys->note(*received);
    }
    return step;
}

void EventsListModelEx::mergeOutputs(const MergeStep &step, int fromLink, int sendRefresh)
{
    if (step.annulledDuplicate) {
        const EventPtr &d = step.annulledDuplicate;
        if (m_serial)
            m_serial->clearDynamicOutput(1, uint(d->getBibNumber()), uint(d->getLogicalChannel()), uint(d->getRun()),
                                         'a', d->getTicks().value());
        handleEvent(d, false, fromLink, sendRefresh, true);
    }
    if (!step.relevant)
        return;
    const int kind = programKind();
    const EventPtr &received = step.received;
    const qint64 flag = received->getFlag();
    if ((flag & Flags::AUX_BIT_FLAG) && kind != LinksDualTimerKind && kind != LinksShowJumpingKind)
        return;
    if (step.withdraw && !(flag & Flags::SWAPPING_FLAG)) {
        // The old athlete's or channel's outputs go; the object is no longer
        // in the list, only its outputs are told.
        const EventPtr &local = step.local;
        local->setFlag(local->getFlag() | Flags::ANN_FLAG);
        if (m_serial)
            m_serial->clearDynamicOutput(1, uint(local->getBibNumber()), uint(local->getLogicalChannel()),
                                         uint(local->getRun()), 'a', local->getTicks().value());
        handleEvent(local, false, fromLink, sendRefresh, true);
        if (received->getBibNumber() == 0) {
            local->setFlag(local->getFlag() & ~Flags::ANN_FLAG);
            handleEvent(local, true, fromLink, sendRefresh, true);
        }
    }
    if (received->getBibNumber() == 0 && kind != LinksPcOnlineKind && kind != LinksBackupKind)
        return;
    if ((flag & Flags::AUX_BIT_FLAG) || ((flag & Flags::ANN_FLAG) && (flag & Flags::SILENT_ANNULLED_MASK)))
        return;
    if (m_serial)
        m_serial->clearDynamicOutput(1, uint(received->getBibNumber()), uint(received->getLogicalChannel()),
                                     uint(received->getRun()), linksLetter(flag), received->getTicks().value());
    handleEvent(received, false, fromLink, sendRefresh, true);
}

void EventsListModelEx::mergeReceivedEvent(EventPtr received, EventPtr local, int fromLink, int sendRefresh)
{
    if (!received)
        return;
    MergeStep step;
    runInOwnerThread(this, [&] {
        step = mergeWrite(received, local);
    });
    mergeOutputs(step, fromLink, sendRefresh);
}

bool EventsListModelEx::applyReceived(const QList<Exchange::EventRecord> &records, bool matchWithoutId,
                                      int fromLink, int sendRefresh)
{
    if (!m_race)
        return false;
    QList<MergeStep> steps;
    EventList held;
    bool stored = false;
    runInOwnerThread(this, [&] {
        QMutexLocker importLocker(&m_importMutex);
        const int rowsBefore = rowCount();
        QList<QPair<int, EventPtr>> replaced; // row, and the event it held before
        m_heldLinkOutput = &held;
        StoredKeys keys;
        try {
            Dal_QxORM::DbSession session;
            // A list long beside what the race holds is looked up in one read
            // of the stored keys instead of two queries per row.
            if (records.size() >= StoredKeysMinimum && records.size() * StoredKeysShare >= rowsBefore) {
                const QList<Dal::EventsDal::EventKey> stored = m_biz.listKeys();
                keys.ids.reserve(stored.size() + records.size());
                keys.passages.reserve(stored.size() + records.size());
                for (const Dal::EventsDal::EventKey &key : stored)
                    keys.note(key.idEvent, key.bibNumber, key.run, key.logicalChannel);
                m_storedKeys = &keys;
            }
            for (const Exchange::EventRecord &record : records) {
                const EventPtr received = eventOfRecord(record);
                EventPtr local;
                if (record.idEvent) {
                    if (!m_storedKeys || m_storedKeys->ids.contains(*record.idEvent))
                        local = m_biz.findEvent(*record.idEvent, false);
                } else if (matchWithoutId && (!m_storedKeys
                                              || m_storedKeys->mayHold(int(record.BibNumber), int(record.Run),
                                                                       int(record.LogicalChannel)))) {
                    const qint64 masked = record.Flag & LinksJsonMatchMask;
                    local = findFirstStoredEvent(int(record.BibNumber), int(record.Run), int(record.LogicalChannel),
                                                 {}, quint64(masked),
                                                 quint64(masked ? Flags::ANN_FLAG : LinksJsonMatchMask
                                                                 | Flags::ANN_FLAG));
                }
                const EventPtr before = local ? get(int(local->getRowIndex())) : EventPtr();
                const MergeStep step = mergeWrite(received, local);
                if (before)
                    replaced.append({int(local->getRowIndex()), before});
                // Changed in place: read back from the database once it rolled back.
                if (step.annulledDuplicate)
                    replaced.append({int(step.annulledDuplicate->getRowIndex()), EventPtr()});
                steps.append(step);
            }
            m_storedKeys = nullptr;
            session.commit();
            stored = true;
        } catch (const std::exception &e) {
            m_storedKeys = nullptr;
            VQ_REPORT_EXCEPTION(e);
            // The database rolled back; the list follows it.
            QMutexLocker locker(&m_lock);
            for (auto it = replaced.crbegin(); it != replaced.crend(); ++it) {
                if (it->first < 0 || it->first >= m_rows.size())
                    continue;
                if (it->second) {
                    m_rows[it->first] = it->second;
                } else {
                    try {
                        if (const EventPtr fresh = m_biz.findEvent(m_rows.at(it->first)->getIdEvent(), false))
                            m_rows[it->first] = fresh;
                    } catch (const std::exception &reread) {
                        VQ_REPORT_EXCEPTION(reread);
                    }
                }
            }
            const int rowsAfter = int(m_rows.size());
            if (rowsAfter > rowsBefore) {
                beginRemoveRows(QModelIndex(), rowsBefore, rowsAfter - 1);
                m_rows.erase(m_rows.begin() + rowsBefore, m_rows.end());
                endRemoveRows();
            }
            locker.unlock();
            if (rowsBefore > 0)
                Q_EMIT dataChanged(index(0, 0), index(rowsBefore - 1, 0), {});
            steps.clear();
            held.clear();
            refreshMaxLap();
        }
        m_heldLinkOutput = nullptr;
    });
    // What the transaction stored now reaches the links.
    for (const EventPtr &event : std::as_const(held))
        afterWrite(event);
    for (const MergeStep &step : std::as_const(steps)) {
        // The events are stored; their outputs do not outlive a closing link
        // (the race is closing under it).
        if (fromLink && m_netLink && m_netLink->isStopping())
            break;
        try {
            mergeOutputs(step, fromLink, sendRefresh);
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
    }
    return stored;
}

// ---- the mirroring link ----

void EventsListModelEx::sendEvent(const EventPtr &event)
{
    if (!m_netLink || !m_netLink->isActive() || !event)
        return;
    if (m_race && m_race->isSingleGroupStart() && event->getBibNumber() == 0
        && !(event->getFlag() & Flags::SWAPPING_FLAG))
        return;
    // The values as this change left them, taken now: the link's one job
    // queue then sends the changes in the order they were made.
    const Exchange::EventRecord record = recordOfEvent(*event);
    const QPointer<EventsListModelEx> self(this);
    m_netLink->runJob([self, record] {
        if (!self)
            return;
        const QString netData = self->netDataOf({record}, true);
        if (!netData.isEmpty())
            Q_EMIT self->netDataReady(netData);
    });
}

void EventsListModelEx::sendNetData()
{
    if (!m_netLink || !m_netLink->isActive())
        return;
    const QPointer<EventsListModelEx> self(this);
    m_netLink->runJob([self] {
        if (!self)
            return;
        const QString netData = self->convertToJSonString(true, false);
        if (!netData.isEmpty())
            Q_EMIT self->netDataReady(netData);
    });
}

// ---- the app link ----

bool EventsListModelEx::convertEventToProtobuf(const EventPtr &event, protoKov3::EvtRaceEvent &message)
{
    try {
        if (!event)
            throw Exceptions::VqException(QStringLiteral("no event to convert"));
        Exchange::writeEventMessage(recordOfEvent(*event), message);
        Result result;
        const quint64 exclude = programObject(LinksSwimmingKind) ? quint64(Flags::SWIMMING_MANUAL_FLAG) : 0;
        calcRunResult(QVariant(), 0, 0, 0, event, 0, result, nullptr, 0, exclude, false, true, false);
        const QString unit = m_race ? m_race->getSpeedString() : QString();
        if (result.RadioSpeed)
            message.mutable_text_radio_speed()->set_value(Exchange::speedText(*result.RadioSpeed, unit).toStdString());
        if (result.AverageSpeedStSp)
            message.mutable_text_avg_speed()->set_value(
                Exchange::speedText(*result.AverageSpeedStSp, unit).toStdString());
        if (result.AverageSpeed)
            message.mutable_text_lap_avg_speed()->set_value(
                Exchange::speedText(*result.AverageSpeed, unit).toStdString());
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::convertProtobufToEvent(const protoKov3::EvtRaceEvent &message, bool forcedSendAll)
{
    // Whether the app asked for every event does not change how one is stored.
    Q_UNUSED(forcedSendAll)
    try {
        const Exchange::EventRecord record = Exchange::readEventMessage(message, 0);
        return applyReceived({record}, false, 1, 1);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// ---- copies ----

bool EventsListModelEx::copy(const QString &idEvent)
{
    try {
        EventPtr source;
        {
            QMutexLocker locker(&m_lock);
            const int row = indexOfKey(idEvent);
            if (row < 0)
                return false;
            source = m_rows.at(row);
        }
        auto e = EventPtr::create();
        e->setIdEvent(uuidToString(QUuid::createUuid()));
        e->setBibNumber(source->getBibNumber());
        e->setRun(source->getRun());
        e->setTicks(source->getTicks());
        e->setTicksAux(source->getTicksAux());
        e->setPhysicalChannel(source->getPhysicalChannel());
        e->setLogicalChannel(source->getLogicalChannel());
        e->setPenalty(source->getPenalty());
        e->setRadioSpeed(source->getRadioSpeed());
        e->setAux(source->getAux());
        e->setFlag(source->getFlag() | Flags::OWNER_FLAG);
        e->setTimeCorrection(source->getTimeCorrection());
        e->setExtra(source->getExtra());
        e->setAux2(source->getAux2());
        e->setDeviceId(source->getDeviceId());
        e->setX(source->getX());
        e->setY(source->getY());
        e->setZ(source->getZ());
        e->setNextTos(source->getNextTos());
        e->setIdRace(source->getIdRace());
        add(e);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// ---- PC records ----

namespace {

// The printer's header line of an athlete and a time line; they come with
// the printouts of these records.
void linksPrintNumber(uint bib, uint run)
{
    PendingCalls::record(QStringLiteral("Printer::printNumber %1 %2").arg(bib).arg(run));
}

void linksPrintTime(qint64 value, char suffix)
{
    PendingCalls::record(QStringLiteral("Printer::printTime %1 %2").arg(value).arg(QLatin1Char(suffix)));
}

} // namespace

EventsListModelEx::EventPtr EventsListModelEx::importEvent(char command, uint bib, uint run, int logicalChannel,
                                                           qint64 ticks, uint physicalChannel, qint64 flags,
                                                           bool print, const boost::optional<int> &row)
{
    try {
        const QSharedPointer<RunningRace> open = application ? application->runningRace() : nullptr;
        const int kind = programKind();
        if (!open || !m_race || bib == 0 || kind == LinksSimpleStopwatchKind)
            return {};
        // What a peer may ask of the events: a bib, a run and a channel that
        // exist, and rows only where the race allows edits from the network.
        if ((qlonglong(bib) > Exchange::MaxBib && qlonglong(bib) != Exchange::TwoCourseBib)
            || qlonglong(run) > Exchange::MaxEventRun || !Exchange::isStoredLogicalChannel(logicalChannel)) {
            qWarning().noquote() << QStringLiteral("PC record refused: bib %1, run %2, channel %3")
                                        .arg(bib)
                                        .arg(run)
                                        .arg(logicalChannel);
            return {};
        }
        if (row && !m_race->isEditFromNetEnabled) {
            qWarning().noquote() << QStringLiteral("PC record for row %1 refused: the race takes no edits from the "
                                                   "network")
                                        .arg(*row);
            return {};
        }
        if (command == 'u' || command == 'p') {
            if (kind != LinksShowJumpingKind || run == 0)
                return {};
            EventPtr start = findStart(QVariant(), int(bib), int(run), {}, false, false);
            if (!start)
                return {};
            EventModification change;
            qint64 printed = 0;
            if (command == 'u') {
                const boost::optional<qint64> old = start->getTimeCorrection();
                if (!old || ticks < *old)
                    return {};
                change.TimeCorrection = start->getTicksAux() ? ticks + *old : ticks;
                printed = *change.TimeCorrection;
            } else {
                const double added = double(ticks) / 50000.0;
                change.Penalty = start->getPenalty() ? *start->getPenalty() + added : added;
                printed = Utils::secondsToTicks(change.Penalty);
            }
            if (!modifyEvent(start, change))
                return {};
            QObject *program = programObject(LinksShowJumpingKind);
            if (!program || program->property("currentBibNumber").toUInt() != uint(start->getBibNumber()))
                linksPrintNumber(uint(start->getBibNumber()), uint(start->getRun()));
            if (m_printer) {
                const QString label = command == 'u' ? tr(" T.Corr.  ")
                    : m_race->penaltyPointVisualizationMode == 1 ? tr(" Points   ")
                                                                 : tr(" Penalty  ");
                m_printer->printText(0, 0, label);
            }
            const bool asTime = command == 'u' || (start->getFlag() & (0x4000000LL | 0x8000000LL));
            linksPrintTime(printed, asTime ? 's' : 'p');
            if (command == 'p' && m_serial)
                m_serial->serial_outEvent(true, false, start, '$', false);
            handleEvent(start, false, 0, 1, print);
            return start;
        }

        qint64 flag = flags
            | (logicalChannel == Flags::QSTART      ? Flags::START_BIT_FLAG
                   : logicalChannel == Flags::QSTOP ? Flags::STOP_BIT_FLAG
                                                    : Flags::LAP_BIT_FLAG);
        switch (command) {
        case 'A': flag |= Flags::NA_FLAG; break;
        case 'P': flag |= Flags::NP_FLAG; break;
        case 'Q': flag |= Flags::SQ_FLAG; break;
        case 'a': flag |= Flags::ANN_FLAG; break;
        default: break;
        }

        EventPtr found;
        if (row) {
            if (run == 0)
                return {};
            found = get(*row - 1);
        } else if (run != 0) {
            EventSearch search;
            initEventSearch(search, 1);
            search.BibNumber = bib;
            search.Run = run;
            search.LogicalChannel = uint(logicalChannel);
            search.nandBits = quint64(Flags::NOT_VALID_MASK);
            found = findEvent(search, true);
        } else {
            const int next = searchNextRun(int(bib), 0, {}, logicalChannel);
            if (next == 0)
                return {};
            run = uint(next);
        }

        EventPtr event;
        if (!found) {
            auto raw = EventPtr::create();
            raw->setTicks(ticks);
            raw->setPhysicalChannel(physicalChannel);
            raw->setLogicalChannel(logicalChannel);
            raw->setFlag(0);
            event = storeEvent(int(bib), raw, int(run), quint64(flag));
            if (!event)
                return {};
        } else {
            qint64 t = ticks;
            if (m_race->isCronoCut)
                DateTime::roundTimeToRacePrecision(t);
            const bool sameFlags = (found->getFlag() & ~LinksUnchangedIgnoredBits) == (flag & ~LinksUnchangedIgnoredBits);
            const bool sameRow = !row
                || (found->getBibNumber() == qint64(bib) && found->getRun() == qint64(run)
                    && found->getLogicalChannel() == qint64(logicalChannel));
            if (found->getTicks() == boost::optional<qlonglong>(t) && sameFlags && sameRow)
                return {};
            EventModification change;
            if (row) {
                change.BibNumber = qint64(bib);
                change.Run = qint64(run);
                change.LogicalChannel = qint64(logicalChannel);
            }
            change.Ticks = ticks;
            change.PhysicalChannel = qint64(physicalChannel);
            change.flags = flag;
            event = found;
            if (!modifyEvent(event, change))
                return {};
        }
        handleEvent(event, false, 0, 1, print);
        return event;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return {};
    }
}

} // namespace Vq::Kov3::UI

// The JSON form of the events: the objects and "Events" messages of the
// mirroring link and of the serial line's JSON frames, both ways.

#include "eventslistmodelex.h"

#include "eventflags.h"
#include "eventrecords.h"
#include "modelthreadcall.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int JsonSingleStartKind = 0;
constexpr int JsonGroupStartKind = 1;
constexpr int JsonProgramMailbox = 3;
constexpr int JsonRefreshCommand = 13;

} // namespace

Exchange::EventRecord EventsListModelEx::recordOfEvent(const Event &e)
{
    Exchange::EventRecord r;
    const QVariant id = e.getIdEvent();
    if (id.isValid() && !id.isNull())
        r.idEvent = id.toString();
    r.RowIndex = e.getRowIndex();
    r.BibNumber = e.getBibNumber();
    r.Run = e.getRun();
    r.PhysicalChannel = e.getPhysicalChannel();
    r.LogicalChannel = e.getLogicalChannel();
    r.Flag = e.getFlag();
    r.LastModifiedDate = e.getLastModifiedDate();
    r.Ticks = e.getTicks();
    r.TicksAux = e.getTicksAux();
    r.Penalty = e.getPenalty();
    r.RadioSpeed = e.getRadioSpeed();
    r.Aux = e.getAux();
    r.TimeCorrection = e.getTimeCorrection();
    r.Extra = e.getExtra();
    r.Aux2 = e.getAux2();
    r.DeviceId = e.getDeviceId();
    r.X = e.getX();
    r.Y = e.getY();
    r.Z = e.getZ();
    r.idSync = e.getIdSync();
    r.SyncOrigin = e.getSyncOrigin();
    r.DeviceType = e.getDeviceType();
    r.DeviceSerialNumber = e.getDeviceSerialNumber();
    r.DeviceVersionNumber = e.getDeviceVersionNumber();
    return r;
}

EventsListModelEx::EventPtr EventsListModelEx::eventOfRecord(const Exchange::EventRecord &r) const
{
    auto e = EventPtr::create();
    if (m_race)
        e->setIdRace(m_race->getRace());
    e->setIdEvent(r.idEvent ? *r.idEvent : uuidToString(QUuid::createUuid()));
    e->setBibNumber(r.BibNumber);
    e->setRun(r.Run);
    e->setPhysicalChannel(r.PhysicalChannel);
    e->setLogicalChannel(r.LogicalChannel);
    e->setFlag(r.Flag);
    e->setLastModifiedDate(r.LastModifiedDate);
    e->setTicks(r.Ticks);
    e->setTicksAux(r.TicksAux);
    e->setPenalty(r.Penalty);
    e->setRadioSpeed(r.RadioSpeed);
    e->setAux(r.Aux);
    e->setTimeCorrection(r.TimeCorrection);
    e->setExtra(r.Extra);
    e->setAux2(r.Aux2);
    e->setDeviceId(r.DeviceId);
    e->setX(r.X);
    e->setY(r.Y);
    e->setZ(r.Z);
    e->setIdSync(r.idSync);
    e->setSyncOrigin(r.SyncOrigin);
    e->setDeviceType(r.DeviceType);
    e->setDeviceSerialNumber(r.DeviceSerialNumber);
    e->setDeviceVersionNumber(r.DeviceVersionNumber);
    return e;
}

QString EventsListModelEx::netDataOf(const QList<Exchange::EventRecord> &records, bool framed) const
{
    QJsonArray data;
    for (const Exchange::EventRecord &record : records) {
        const QJsonObject object = Exchange::eventJson(record);
        if (!object.isEmpty())
            data.append(object);
    }
    return Utils::createJsonData(QStringLiteral("Events"), QStringLiteral(""), QString(), data, framed);
}

QJsonObject EventsListModelEx::convertEventToJSon(const EventPtr &event) const
{
    try {
        if (!event)
            return {};
        return Exchange::eventJson(recordOfEvent(*event));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return {};
    }
}

QString EventsListModelEx::convertToJSonString(const EventPtr &event, bool framed) const
{
    try {
        QList<Exchange::EventRecord> records;
        if (event)
            records.append(recordOfEvent(*event));
        return netDataOf(records, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

QString EventsListModelEx::convertToJSonString(bool framed, bool ownerOnly) const
{
    try {
        const bool singleStart = m_race && m_race->isSingleGroupStart();
        QList<Exchange::EventRecord> records;
        {
            QMutexLocker locker(&m_lock);
            records.reserve(m_rows.size());
            for (const EventPtr &e : std::as_const(m_rows)) {
                if (singleStart && e->getBibNumber() == 0)
                    continue;
                if (ownerOnly && !(e->getFlag() & Flags::OWNER_FLAG))
                    continue;
                records.append(recordOfEvent(*e));
            }
        }
        return netDataOf(records, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

bool EventsListModelEx::convertJSonStringToEvent(const QJsonObject &object, bool fromLink, bool single)
{
    try {
        const Exchange::EventRecord record = Exchange::readEventJson(object, fromLink, 0);
        return applyReceived({record}, true, fromLink ? 1 : 0, single ? 1 : 0);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::convertJSonArray(const QJsonArray &array, bool clearFirst, bool fromLink)
{
    QList<Exchange::EventRecord> records;
    try {
        // Read whole before anything changes: one refused object refuses the list.
        records = Exchange::readEventsJson(array, fromLink);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
    if (clearFirst) {
        bool cleared = false;
        runInOwnerThread(this, [&] {
            cleared = clear();
        });
        if (!cleared)
            return false;
    }
    const bool stored = applyReceived(records, true, fromLink ? 1 : 0, records.size() == 1 ? 1 : 0);
    const int kind = programKind();
    // One event asks for the refresh through its own output; a batch once here.
    if (stored && records.size() != 1 && kind != JsonSingleStartKind && kind != JsonGroupStartKind)
        Utils::postMailbox(JsonProgramMailbox, JsonRefreshCommand, QVariant(), QVariant());
    return stored;
}

} // namespace Vq::Kov3::UI

// Small read-only questions about the race's events: the change history,
// stored-event listings, an event's info text, the PC-online tubes, the
// highest run and Aux, rows by position and the difference from a lap's
// reference time.

#include "eventslistmodelex.h"

#include "eventflags.h"
#include "historicalevent.h"

#include <limits>
#include "historicaleventsbiz.h"
#include "runningrace.h"
#include "vqexception.h"

#include <QJsonDocument>
#include <QMutexLocker>

#include <cmath>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int HistoryShowJumpingKind = 4;
constexpr int HistorySwimmingKind = 5;
constexpr int HistoryPcOnlineTubes = 2; // AUTOSTORICHE

// The forerunner rule of the race database's queries.
void historyForerunnerRule(bool forerunnerMode, qint64 &andBits, qint64 &nandBits)
{
    if (forerunnerMode) {
        andBits |= Flags::FORERUNNER_FLAG;
        nandBits = (nandBits & ~Flags::FORERUNNER_FLAG) | Flags::USED_FORERUNNER_FLAG;
    } else {
        nandBits |= Flags::FORERUNNER_FLAG;
    }
}

// x rounded to the decimals the point precision asks for, halves away from zero.
double historyRoundToPoints(double x, int pointPrecision)
{
    int decimals = -1;
    switch (pointPrecision) {
    case 50000: decimals = 0; break;
    case 5000: decimals = 1; break;
    case 500: decimals = 2; break;
    case 50: decimals = 3; break;
    default: return x;
    }
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

} // namespace

// ---- history ----

int EventsListModelEx::getHistoricalEventsCount()
{
    if (!m_race)
        return 0;
    Biz::HistoricalEventsBiz biz;
    return biz.count(m_race->getIdRace());
}

EventsListModelEx::EventPtr EventsListModelEx::eventOfHistoricalEvent(const Entities::HistoricalEvent &h) const
{
    auto e = EventPtr::create();
    e->setIdEvent(h.getIdEvent());
    e->setIdRace(m_race ? m_race->getRace() : nullptr);
    e->setLastModifiedDate(h.getLastModifiedDate());
    e->setBibNumber(h.getBibNumber());
    e->setRun(h.getRun());
    e->setTicks(h.getTicks());
    e->setTicksAux(h.getTicksAux());
    e->setPhysicalChannel(h.getPhysicalChannel());
    e->setLogicalChannel(h.getLogicalChannel());
    e->setPenalty(h.getPenalty());
    e->setRadioSpeed(h.getRadioSpeed());
    e->setAux(h.getAux());
    e->setFlag(h.getFlag());
    e->setTimeCorrection(h.getTimeCorrection());
    e->setExtra(h.getExtra());
    e->setAux2(h.getAux2());
    e->setDeviceId(h.getDeviceId());
    e->setX(h.getX());
    e->setY(h.getY());
    e->setZ(h.getZ());
    e->setIdSync(h.getIdSync());
    e->setSyncOrigin(h.getSyncOrigin());
    e->setDeviceType(h.getDeviceType());
    e->setDeviceSerialNumber(h.getDeviceSerialNumber());
    e->setDeviceVersionNumber(h.getDeviceVersionNumber());
    return e;
}

EventsListModelEx::EventPtr EventsListModelEx::getHistoricalEvent(uint index)
{
    if (index == 0 || !m_race)
        return {};
    Biz::HistoricalEventsBiz biz;
    const QSharedPointer<Entities::HistoricalEvent> h =
        biz.getSingleByIdRace(m_race->getIdRace().toString(), int(index), false);
    return h ? eventOfHistoricalEvent(*h) : EventPtr();
}

EventsListModelEx::EventList EventsListModelEx::getHistoricalEvents(uint index, int count)
{
    EventList events;
    if (index == 0 || index > uint(std::numeric_limits<int>::max()) || !m_race)
        return events;
    Biz::HistoricalEventsBiz biz;
    for (const auto &h : biz.getRangeByIdRace(m_race->getIdRace().toString(), int(index), count)) {
        if (h)
            events.append(eventOfHistoricalEvent(*h));
    }
    return events;
}

// ---- stored events ----

EventsListModelEx::EventList EventsListModelEx::listStoredEvents(const boost::optional<uint> &run,
                                                                 const boost::optional<uint> &logicalChannel,
                                                                 bool ascending)
{
    if (!m_race)
        return {};
    Biz::EventQuery query;
    query.idRace = m_race->getIdRace();
    if (run)
        query.Run = int(*run);
    if (logicalChannel)
        query.LogicalChannel = int(*logicalChannel);
    qint64 andBits = 0;
    qint64 nandBits = Flags::NOT_VALID_MASK;
    historyForerunnerRule(m_forerunnerMode, andBits, nandBits);
    if (andBits)
        query.andBits = andBits;
    query.nandBits = nandBits;
    return m_biz.findEvents(query, {}, ascending, boost::none);
}

uint EventsListModelEx::getMaxRun(const boost::optional<uint> &bibNumber)
{
    if (!m_race)
        return 0;
    Biz::EventQuery query;
    query.idRace = m_race->getIdRace();
    if (bibNumber)
        query.BibNumber = int(*bibNumber);
    qint64 andBits = 0;
    qint64 nandBits = Flags::NOT_VALID_MASK;
    historyForerunnerRule(m_forerunnerMode, andBits, nandBits);
    if (andBits)
        query.andBits = andBits;
    query.nandBits = nandBits;
    const EventList found = m_biz.findEvents(query, {QStringLiteral("Events.Run")}, false, 1);
    return found.isEmpty() ? 0 : uint(found.first()->getRun());
}

int EventsListModelEx::getMaxAuxValue(uint run, uint bibNumber, quint64 excludedBits, quint64 requiredBits)
{
    try {
        if (!m_race)
            return 1;
        qint64 excluded = 0;
        qint64 required = qint64(requiredBits);
        if (m_forerunnerMode) {
            excluded = (qint64(excludedBits) & ~Flags::FORERUNNER_FLAG) | 0x108020;
            required |= Flags::FORERUNNER_FLAG;
        } else {
            excluded = qint64(excludedBits) | Flags::COUNT_EXCLUDED_MASK;
        }
        return m_biz.getMaxAuxValue(m_race->getIdRace(), int(run), int(bibNumber), excluded, required);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 1;
    }
}

// ---- one event ----

QString EventsListModelEx::getInfo(const EventPtr &event)
{
    if (!event || !event->getExtra() || event->getExtra()->isEmpty())
        return QString();
    const QJsonDocument document = QJsonDocument::fromJson(event->getExtra()->toUtf8());
    const QJsonValue info = document.object().value(QStringLiteral("Info"));
    return info.isString() ? info.toString() : QString();
}

EventsListModelEx::EventPtr EventsListModelEx::getEventByRowIndex(qint64 rowIndex) const
{
    QMutexLocker locker(&m_lock);
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return {};
    const EventPtr at = m_rows.at(int(rowIndex));
    if (at->getRowIndex() == rowIndex)
        return at;
    for (const EventPtr &e : std::as_const(m_rows)) {
        if (e->getRowIndex() == rowIndex)
            return e;
    }
    return {};
}

// ---- PC-online tubes ----

int EventsListModelEx::tubeQuery(bool tube)
{
    QObject *pcOnline = m_race ? m_race->otherProgramObjects[RunningRace::PcOnlineProgramSlot] : nullptr;
    if (!pcOnline || pcOnline->property("configuration").toInt() != HistoryPcOnlineTubes)
        return 0;
    const int tubes = pcOnline->property("tubesCount").toInt();
    if (tubes == 0 || !pcOnline->property("hasWorker").toBool() || pcOnline->property("currentBibNumber").toInt() != 0)
        return 0;
    const int kind = programKind();
    qint64 nandBits = kind == HistoryShowJumpingKind ? Flags::NOT_VALID_MASK
        : kind == HistorySwimmingKind               ? Flags::SWIMMING_EXCLUDED_MASK
                                                    : Flags::DEFAULT_EXCLUDED_MASK;
    qint64 andBits = 0;
    historyForerunnerRule(m_forerunnerMode, andBits, nandBits);
    Biz::EventQuery query;
    query.idRace = m_race->getIdRace();
    query.nandBits = nandBits;
    if (andBits)
        query.andBits = andBits;
    const EventPtr last = m_biz.findFirstEvent(query, {QStringLiteral("Events.RowIndex")}, false);
    if (!last)
        return 0;
    const int number = int(last->getLogicalChannel() / 2 + 1);
    if (number >= tubes)
        return 0;
    return tube ? number : int(last->getBibNumber());
}

int EventsListModelEx::getLastNumberInTubes()
{
    try {
        return tubeQuery(false);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 0;
    }
}

int EventsListModelEx::getLastTubeNumber()
{
    try {
        return tubeQuery(true);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 0;
    }
}

// ---- reference times ----

double EventsListModelEx::calcReferenceDifference(int lap, qint64 time, bool absolute, bool capped) const
{
    if (!m_race)
        return 0.0;
    const int p = m_race->precisionReferenceTime;
    const qint64 unit = (p == 50000 || p == 5000 || p == 500) ? p : 50;
    const qint64 reference = getReferenceTime(lap);
    const int points = m_race->pointPrecision;
    const double a = historyRoundToPoints(double(std::llabs(time - reference)) / double(unit), points);
    const double s = absolute ? a : historyRoundToPoints(double(time - reference) / double(unit), points);
    // The cap is kept in ticks; it caps points only once in the same unit.
    if (capped && m_race->maxReferenceTime != 0) {
        const double cap = historyRoundToPoints(double(m_race->maxReferenceTime) / double(unit), points);
        if (a > cap)
            return (absolute || s >= 0.0) ? cap : -cap;
    }
    return absolute ? a : s;
}

} // namespace Vq::Kov3::UI

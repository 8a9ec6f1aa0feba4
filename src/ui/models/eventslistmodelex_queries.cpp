// The questions the programs, results, printouts and screens ask the events
// model: starts, stops, furthest passages, lap and run numbers, stored events
// and the counts of the race database.

#include "eventslistmodelex.h"

#include "eventflags.h"
#include "prgobackup.h"
#include "prgostopwatch.h"
#include "groupslistmodelex.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistslistmodelex.h"
#include "utils.h"
#include "vqexception.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int ShowJumpingKind = 4;
constexpr int SwimmingKind = 5;
constexpr int GroupStartKind = 1;
constexpr int ParallelSlalomKind = 3;
constexpr int DualTimerKind = 6;
constexpr int PcOnlineKind = 7;
constexpr int StopwatchKind = 10;
constexpr int BackupKind = 11;
constexpr int MissedGateChannel = 65521;
constexpr quint64 HardResultFlags = quint64(Flags::SQ_FLAG | Flags::FG_FLAG | Flags::EL_FLAG); // 0x3200
constexpr quint64 QueryExcludedWithResults = 0x140b220; // ANN, SQ, FG, EL, SKIP, SKIP_LAP, MEMO
constexpr quint64 QueryExcludedNotStarted = 0x14081a0;  // ANN, NP, NA, SKIP, SKIP_LAP, MEMO
constexpr quint64 PassageExcluded = 0x1408230;          // SPEED, ANN, SQ, SKIP, SKIP_LAP, MEMO
constexpr quint64 PassageExcludedShowJumping = 0x1400030;

// The idEvent test of the full scans: an empty id on either side passes.
bool idPasses(const EventSearch &search, const Event &event)
{
    const QVariant &id = search.idEvent;
    if (!id.isValid() || id.isNull())
        return true;
    const QVariant own = event.getIdEvent();
    return !own.isValid() || own.isNull() || own == id;
}

// Outside forerunner mode no walk finds a forerunner event; inside it only
// those of the current series.
void applyForerunnerRule(bool forerunnerMode, quint64 &andBits, quint64 &nandBits)
{
    if (forerunnerMode) {
        andBits |= quint64(Flags::FORERUNNER_FLAG);
        nandBits = (nandBits & ~quint64(Flags::FORERUNNER_FLAG)) | quint64(Flags::USED_FORERUNNER_FLAG);
    } else {
        nandBits |= quint64(Flags::FORERUNNER_FLAG | Flags::USED_FORERUNNER_FLAG);
    }
}

bool flagsPass(quint64 flag, quint64 andBits, quint64 nandBits, const EventSearch &search)
{
    if (flag & nandBits)
        return false;
    if (andBits != 0 && (flag & andBits) != andBits)
        return false;
    if (search.orBits != 0 && (flag & search.orBits) == 0)
        return false;
    if (search.notAllBits != 0 && (flag & search.notAllBits) == search.notAllBits)
        return false;
    return true;
}

} // namespace

// ---- race values ----

int EventsListModelEx::programKind() const
{
    return m_race ? m_race->programKindAsInt() : 255;
}

QObject *EventsListModelEx::programObject(int kind) const
{
    if (!m_race || kind < 0 || kind >= int(m_race->otherProgramObjects.size()))
        return nullptr;
    if (kind == 0)
        return m_race->singleStartProgram();
    if (kind == StopwatchKind)
        return m_race->getPrgOStopwatch();
    if (kind == BackupKind)
        return m_race->getPrgOBackup();
    return m_race->otherProgramObjects[size_t(kind)];
}

bool EventsListModelEx::isGundersenReferenceCase(int run) const
{
    const QObject *single = m_race ? m_race->singleStartProgram() : nullptr;
    return single && single->property("isGundersen").toBool()
        && single->property("isReferenceTimeGundersen").toBool() && run != 1 && m_groupsModel
        && m_groupsModel->exist(uint(run));
}

double EventsListModelEx::judgesPoints(qint64 bib, qint64 run, qint64 logicalChannel) const
{
    // The judges' points model answers 0 for every athlete in this program.
    Q_UNUSED(bib)
    Q_UNUSED(run)
    Q_UNUSED(logicalChannel)
    return 0.0;
}

// ---- starts and stops ----

EventsListModelEx::EventPtr EventsListModelEx::findStart(const QVariant &idEvent, int bib, int run,
                                                         const EventPtr &reference, bool allGroups,
                                                         bool useStartingListReference, boost::optional<int> *group,
                                                         quint64 extraNandBits)
{
    if (group)
        *group = boost::none;
    const int kind = programKind();
    EventSearch search;
    initEventSearch(search, kind == GroupStartKind ? 0 : 1);
    if (reference) {
        search.BibNumber = uint(reference->getBibNumber());
        search.Run = uint(reference->getRun());
        if (kind != GroupStartKind)
            search.current = reference;
    } else {
        search.idEvent = idEvent;
        search.BibNumber = uint(bib);
        search.Run = uint(run);
    }
    if (search.BibNumber == 0 || search.Run == 0)
        return {};
    search.LogicalChannel = uint(Flags::QSTART);
    const bool gundersen = useStartingListReference && isGundersenReferenceCase(int(search.Run));
    const quint64 base =
        (kind == ShowJumpingKind || gundersen) ? quint64(Flags::NOT_VALID_MASK) : QueryExcludedNotStarted;
    search.nandBits = base | extraNandBits;
    if (reference) {
        if (reference->getFlag() & Flags::FORERUNNER_FLAG)
            search.andBits |= quint64(Flags::FORERUNNER_FLAG);
        else
            search.nandBits |= quint64(Flags::FORERUNNER_FLAG);
    }
    if (kind == PcOnlineKind || kind == BackupKind)
        search.idEvent = QVariant();

    if (kind == GroupStartKind) {
        search.idEvent = QVariant();
        const uint athlete = search.BibNumber;
        const uint athleteRun = search.Run;
        if (!m_groupsModel)
            return {};
        if (!allGroups) {
            const boost::optional<int> g = m_groupsModel->getGroup(athlete, athleteRun);
            if (!g)
                return {};
            search.BibNumber = uint(*g + 1);
            if (group)
                *group = g;
            return reference ? findEventCached(search, reference) : findEventInRun(search, true);
        }
        QList<int> groups;
        m_groupsModel->getGroupsOfBib(athlete, athleteRun, groups);
        EventPtr best;
        for (const int g : groups) {
            // The rows lock before the cache's, as everywhere else.
            QMutexLocker rowsLocker(&m_lock);
            QMutexLocker locker(&m_startCacheMutex);
            search.BibNumber = uint(g + 1);
            EventPtr candidate;
            const EventPtr cached = m_startCache.value(int(athleteRun)).value(g);
            if (cached && !(cached->getFlag() & Flags::ANN_FLAG) && cached->getBibNumber() == g + 1
                && cached->getLogicalChannel() == Flags::QSTART
                && (athleteRun == 0 || cached->getRun() == qint64(athleteRun))
                && (quint64(cached->getFlag()) & search.nandBits) == 0) {
                candidate = cached;
            } else {
                candidate = findEventInRun(search, true);
            }
            if (!candidate)
                continue;
            m_startCache[int(athleteRun)][g] = candidate;
            if (!best) {
                best = candidate;
            } else if (best->getTicks() && (!candidate->getTicks() || *candidate->getTicks() < *best->getTicks())) {
                best = candidate;
            }
        }
        if (group && !groups.isEmpty())
            *group = groups.first();
        return best;
    }

    if (gundersen && m_startingListModel) {
        const auto entry = m_startingListModel->getElement(search.BibNumber, run, boost::none);
        if (entry && entry->getReference())
            search.BibNumber = uint(*entry->getReference());
    }
    if (group && m_groupsModel)
        *group = m_groupsModel->getGroup(search.BibNumber, search.Run);
    return reference ? findEventCached(search, reference) : findEventInRun(search, true);
}

EventsListModelEx::EventPtr EventsListModelEx::findStartTime(int bib, int run, const EventPtr &reference,
                                                             boost::optional<qint64> *baseTime, bool allGroups,
                                                             bool useStartingListReference,
                                                             boost::optional<int> *group,
                                                             const boost::optional<uint> &bestTimeOfRuns)
{
    const EventPtr start = findStart(QVariant(), bib, run, reference, allGroups, useStartingListReference, group, 0);
    if (!baseTime)
        return start;
    if (start && (start->getFlag() & Flags::FORERUNNER_FLAG))
        return start;
    const uint bestOf = bestTimeOfRuns ? *bestTimeOfRuns : (m_race ? m_race->bestTimeOfRuns : 0);
    if (bestOf != 0) {
        *baseTime = boost::none;
        return start;
    }
    boost::optional<qint64> base;
    if (calcBaseTime(QVariant(), uint(bib), uint(run), start, bestTimeOfRuns, base) == 0)
        base = boost::none;
    *baseTime = base;
    return start;
}

EventsListModelEx::EventPtr EventsListModelEx::findStop(const QVariant &idEvent, int bib, int run,
                                                        const EventPtr &reference, const boost::optional<qint64> &aux)
{
    EventSearch search;
    if (reference) {
        if (reference->getLogicalChannel() == Flags::QSTART)
            startEventSearch(search, 0);
        else
            initEventSearch(search, 1);
        search.BibNumber = uint(reference->getBibNumber());
        search.Run = uint(reference->getRun());
        search.current = reference;
    } else {
        initEventSearch(search, 1);
        search.idEvent = idEvent;
        search.BibNumber = uint(bib);
        search.Run = uint(run);
    }
    if (search.BibNumber == 0 || search.Run == 0)
        return {};
    search.LogicalChannel = uint(Flags::QSTOP);
    search.nandBits = quint64(Flags::NOT_VALID_MASK);
    search.hasAux = bool(aux);
    search.Aux = aux.value_or(0);
    return findEventInRun(search, true);
}

EventsListModelEx::EventPtr EventsListModelEx::findLastEvent(const QVariant &idEvent, int bib, int run,
                                                             int logicalChannel, const EventPtr &reference,
                                                             quint64 andBits, quint64 nandBits)
{
    EventSearch search;
    startEventSearch(search, 1);
    search.andBits = andBits;
    search.nandBits = nandBits;
    if (!reference) {
        search.idEvent = idEvent;
        search.BibNumber = uint(bib);
        search.Run = uint(run);
        search.LogicalChannel = uint(logicalChannel);
        return findEventInRun(search, false);
    }
    const auto setCriteria = [&] {
        search.BibNumber = uint(reference->getBibNumber());
        search.Run = uint(reference->getRun());
        search.LogicalChannel = uint(reference->getLogicalChannel());
    };
    setCriteria();
    search.current = move(reference, -1);
    if (search.current) {
        if (const EventPtr found = findEventInRun(search, false))
            return found;
    }
    initEventSearch(search, 0);
    search.andBits = andBits;
    search.nandBits = nandBits;
    setCriteria();
    search.current = move(reference, +1);
    if (!search.current)
        return {};
    return findEventInRun(search, false);
}

EventsListModelEx::EventPtr EventsListModelEx::findLastMatchingEvent(const EventSearch &search) const
{
    quint64 andBits = search.andBits;
    quint64 nandBits = search.nandBits;
    applyForerunnerRule(m_forerunnerMode, andBits, nandBits);
    QMutexLocker locker(&m_lock);
    EventPtr found;
    for (const EventPtr &e : m_rows) {
        if (!idPasses(search, *e))
            continue;
        if (search.BibNumber != 0 && e->getBibNumber() != qint64(search.BibNumber))
            continue;
        if (search.LogicalChannel != uint(Flags::QNO_LOGICAL_CHANNEL)
            && e->getLogicalChannel() != qint64(search.LogicalChannel))
            continue;
        if (flagsPass(quint64(e->getFlag()), andBits, nandBits, search))
            found = e;
    }
    return found;
}

// The furthest passage of a search: the highest logical channel (a stop
// above every lap), the earliest one of a channel; lapCount ends as the
// number of legs covered.
EventsListModelEx::EventPtr EventsListModelEx::findMaxLogicCh(const EventSearch &search,
                                                              const boost::optional<int> &group,
                                                              const QByteArray *lapMask, uint *lapCount)
{
    if (lapCount)
        *lapCount = 0;
    quint64 andBits = search.andBits;
    quint64 nandBits = search.nandBits;
    applyForerunnerRule(m_forerunnerMode, andBits, nandBits);
    const auto allowed = [lapMask](qint64 c) {
        if (!lapMask || c > Flags::QMAX_LAP_NUMBER)
            return true;
        return c >= 0 && c < lapMask->size() && lapMask->at(int(c)) != 0;
    };
    const auto inGroup = [this, &group](const Event &e) {
        if (!group)
            return true;
        if (!m_groupsModel)
            return false;
        return m_groupsModel->isOfGroup(uint(e.getBibNumber()), uint(e.getRun()), group) == group;
    };
    EventList rows;
    if (search.BibNumber != 0 && search.Run != 0) {
        rows = runEvents(search.BibNumber, search.Run);
    } else {
        QMutexLocker locker(&m_lock);
        rows = m_rows;
    }
    EventPtr best;
    for (const EventPtr &e : rows) {
        if (!idPasses(search, *e))
            continue;
        if (search.BibNumber != 0 && e->getBibNumber() != qint64(search.BibNumber))
            continue;
        if (search.Run != 0 && e->getRun() != qint64(search.Run))
            continue;
        if (!flagsPass(quint64(e->getFlag()), andBits, nandBits, search))
            continue;
        const qint64 c = e->getLogicalChannel();
        if (!(c <= Flags::QMAX_LAP_NUMBER || c == Flags::QSTOP))
            continue;
        const qint64 d = best ? best->getLogicalChannel() : 0;
        bool take = !best || c > d;
        // Same channel: the earlier passage counts; a passage without a time
        // cannot be compared.
        if (!take && c == d)
            take = e->getTicks().value() < best->getTicks().value();
        if (take && allowed(c)) {
            if (!inGroup(*e))
                continue;
            if (lapCount && !(best && d == Flags::QSTOP && c == Flags::QSTOP)) {
                if (c == Flags::QSTOP)
                    *lapCount += 1;
                else if (c > qint64(*lapCount))
                    *lapCount = uint(c);
            }
            best = e;
        } else if (lapCount && best && d == Flags::QSTOP && c <= Flags::QMAX_LAP_NUMBER && c > qint64(*lapCount)
                   && allowed(c) && inGroup(*e)) {
            *lapCount = uint(c);
        }
    }
    return best;
}

EventsListModelEx::EventPtr EventsListModelEx::searchMaxLap(const QVariant &idEvent, int bib, int run,
                                                            quint64 andBits, quint64 nandBits,
                                                            const boost::optional<int> &group)
{
    if (run == 0)
        return {};
    const int kind = programKind();
    EventSearch search;
    initEventSearch(search, 0);
    search.idEvent = idEvent;
    search.BibNumber = uint(bib);
    search.Run = uint(run);
    search.andBits = andBits | quint64(Flags::LAP_BIT_FLAG);
    quint64 mask = kind == ShowJumpingKind ? quint64(Flags::NOT_VALID_MASK) : QueryExcludedWithResults;
    if (kind == SwimmingKind || kind == StopwatchKind)
        mask &= ~HardResultFlags;
    search.nandBits = nandBits | mask;
    return findMaxLogicCh(search, group, nullptr, nullptr);
}

EventsListModelEx::EventPtr EventsListModelEx::searchMaxLogicCh(const QVariant &idEvent, int bib, int run,
                                                                quint64 andBits, quint64 nandBits,
                                                                const boost::optional<int> &group, uint *lapCount)
{
    if (run == 0)
        return {};
    const int kind = programKind();
    EventSearch search;
    initEventSearch(search, 0);
    search.idEvent = idEvent;
    search.BibNumber = uint(bib);
    search.Run = uint(run);
    search.andBits = andBits;
    quint64 mask = kind == ShowJumpingKind ? quint64(Flags::NOT_VALID_MASK) : QueryExcludedWithResults;
    if (kind == ParallelSlalomKind || kind == SwimmingKind || kind == DualTimerKind || kind == StopwatchKind)
        mask &= ~HardResultFlags;
    search.nandBits = nandBits | mask;
    return findMaxLogicCh(search, group, nullptr, lapCount);
}

namespace {

// The kept passage of a forward walk: the highest channel, generic laps aside.
EventsListModelEx::EventPtr highestPassage(EventsListModelEx &model, EventSearch &search)
{
    EventsListModelEx::EventPtr kept;
    for (EventsListModelEx::EventPtr e = model.findEventInRun(search, false); e; e = model.findEventInRun(search, false)) {
        if (e->getLogicalChannel() != Flags::QLAP_GENERIC
            && (!kept || e->getLogicalChannel() > kept->getLogicalChannel()))
            kept = e;
        search.current = model.move(e, 1);
        if (!search.current)
            break;
    }
    return kept;
}

} // namespace

EventsListModelEx::EventPtr EventsListModelEx::searchLastPassage(int bib, int run, quint64 andBits,
                                                                 quint64 nandBits)
{
    if (run == 0)
        return {};
    const int kind = programKind();
    EventSearch search;
    initEventSearch(search, 0);
    search.BibNumber = uint(bib);
    search.Run = uint(run);
    quint64 mask = kind == ShowJumpingKind ? PassageExcludedShowJumping : PassageExcluded;
    if (kind == SwimmingKind)
        mask &= ~quint64(Flags::SQ_FLAG);
    search.nandBits = nandBits | mask;
    search.andBits = andBits;
    search.orBits = quint64(Flags::LAP_BIT_FLAG | Flags::STOP_BIT_FLAG);
    return highestPassage(*this, search);
}

EventsListModelEx::EventPtr EventsListModelEx::searchLastLap(int bib, int run, quint64 andBits, quint64 nandBits)
{
    if (run == 0)
        return {};
    const int kind = programKind();
    EventSearch search;
    initEventSearch(search, 0);
    search.BibNumber = uint(bib);
    search.Run = uint(run);
    quint64 mask = kind == ShowJumpingKind ? PassageExcludedShowJumping : PassageExcluded;
    if (kind == SwimmingKind)
        mask &= ~quint64(Flags::SQ_FLAG);
    search.nandBits = nandBits | mask;
    search.andBits = andBits | quint64(Flags::LAP_BIT_FLAG);
    return highestPassage(*this, search);
}

uint EventsListModelEx::searchLapNumber(uint bib, uint run)
{
    if (bib == 0 || run == 0)
        return uint(Flags::QMAX_LAP_NUMBER + 3);
    const int kind = programKind();
    if (kind != PcOnlineKind && kind != BackupKind && !isRunning(int(bib), int(run)))
        return uint(Flags::QMAX_LAP_NUMBER + 2);
    const boost::optional<int> m =
        getMaxLogicalChannel(run, int(bib), quint64(Flags::DEFAULT_EXCLUDED_MASK), quint64(Flags::LAP_BIT_FLAG));
    if (!m)
        return 1;
    return *m + 1 > Flags::QMAX_LAP_NUMBER ? uint(Flags::QMAX_LAP_NUMBER + 1) : uint(*m + 1);
}

int EventsListModelEx::searchNextRun(int bib, int defaultRun, const EventPtr &reference, int logicalChannel)
{
    EventSearch search;
    initEventSearch(search, 0);
    if (reference) {
        search.BibNumber = uint(reference->getBibNumber());
    } else if (bib != 0) {
        search.BibNumber = uint(bib);
        search.LogicalChannel = uint(logicalChannel);
    } else {
        return defaultRun == 0 ? 1 : defaultRun;
    }
    search.nandBits = quint64(Flags::DEFAULT_EXCLUDED_MASK);
    int r = 1;
    for (EventPtr e = findEventInRun(search, false); e; e = findEventInRun(search, false)) {
        if (e->getRun() >= r)
            r = int(e->getRun()) + 1;
        if (r > 999)
            return 0;
        search.current = move(e, 1);
        if (!search.current)
            break;
    }
    return r;
}

EventsListModelEx::EventPtr EventsListModelEx::findDnsDnfEvent(int bib, int run, quint64 andBits, quint64 nandBits)
{
    if (run == 0)
        return {};
    const int kind = programKind();
    EventSearch search;
    initEventSearch(search, 0);
    search.BibNumber = uint(bib);
    search.Run = uint(run);
    search.andBits = andBits;
    search.orBits = quint64(Flags::NP_FLAG | Flags::NA_FLAG);
    quint64 mask = kind == ShowJumpingKind ? quint64(Flags::NOT_VALID_MASK) : QueryExcludedWithResults;
    if (kind == SwimmingKind)
        mask &= ~HardResultFlags;
    search.nandBits = nandBits | mask;
    return findEventInRun(search, false);
}

QVariant EventsListModelEx::isDisqualified(int bibNumber, int run)
{
    EventSearch search;
    initEventSearch(search, 0);
    search.BibNumber = uint(bibNumber);
    search.Run = uint(run);
    search.nandBits = quint64(Flags::DEFAULT_EXCLUDED_MASK);
    if (m_race && m_race->isGroupMode)
        search.andBits |= quint64(Flags::START_BIT_FLAG);
    for (const int kind : {DualTimerKind, ParallelSlalomKind}) {
        QObject *dual = programObject(kind);
        if (dual && dual->property("isUsePhaseBracket").toBool()) {
            int baseRun = 0;
            QMetaObject::invokeMethod(dual, "getBaseRun", Qt::DirectConnection, Q_RETURN_ARG(int, baseRun));
            search.Run += uint(baseRun);
            break;
        }
    }
    const EventPtr e = findEventInRun(search, true);
    if (!e)
        return QVariant();
    const qint64 flag = e->getFlag();
    return bool((flag & Flags::SQ_FLAG) || (programKind() == ShowJumpingKind && (flag & Flags::NA_FLAG)));
}

bool EventsListModelEx::hasRunPhaseFlag(const EventPtr &event)
{
    if (!event)
        return false;
    return event->getRun() > 99 ? (event->getFlag() & Flags::SWIMMING_3_MANUAL_FLAG) != 0
                                : (event->getFlag() & Flags::SWIMMING_AUTO_FLAG) != 0;
}

EventsListModelEx::EventPtr EventsListModelEx::findLastOwnerEvent() const
{
    QMutexLocker locker(&m_lock);
    for (auto it = m_rows.crbegin(); it != m_rows.crend(); ++it) {
        if ((*it)->getFlag() & Flags::OWNER_FLAG)
            return *it;
    }
    return {};
}

// ---- stored events ----

namespace {

// The criteria of the stored-event queries: the program's exclusions and the
// forerunner rule of the race database.
Biz::EventQuery storedEventQuery(const QVariant &idRace, int kind, bool forerunnerMode,
                                 const boost::optional<int> &bib, const boost::optional<int> &run,
                                 const boost::optional<int> &logicalChannel,
                                 const boost::optional<quint64> &andBits,
                                 const boost::optional<quint64> &extraNandBits)
{
    Biz::EventQuery query;
    query.idRace = idRace;
    query.BibNumber = bib;
    query.Run = run;
    query.LogicalChannel = logicalChannel;
    qint64 nand = kind == ShowJumpingKind ? Flags::NOT_VALID_MASK
        : kind == SwimmingKind            ? Flags::SWIMMING_EXCLUDED_MASK
                                          : Flags::DEFAULT_EXCLUDED_MASK;
    qint64 andMask = 0;
    if (forerunnerMode) {
        andMask |= Flags::FORERUNNER_FLAG;
        nand = (nand & ~Flags::FORERUNNER_FLAG) | Flags::USED_FORERUNNER_FLAG;
    } else {
        nand |= Flags::FORERUNNER_FLAG;
    }
    if (extraNandBits)
        nand |= qint64(*extraNandBits);
    if (andBits)
        andMask |= qint64(*andBits);
    query.nandBits = nand;
    if (andMask)
        query.andBits = andMask;
    return query;
}

} // namespace

EventsListModelEx::EventPtr EventsListModelEx::findFirstStoredEvent(int bib, int run,
                                                                    const boost::optional<int> &logicalChannel,
                                                                    const EventPtr &reference,
                                                                    const boost::optional<quint64> &andBits,
                                                                    const boost::optional<quint64> &extraNandBits)
{
    const int b = reference ? int(reference->getBibNumber()) : bib;
    const int r = reference ? int(reference->getRun()) : run;
    if (b == 0 || r == 0 || !m_race)
        return {};
    const Biz::EventQuery query = storedEventQuery(m_race->getIdRace(), programKind(), m_forerunnerMode, b, r,
                                                   logicalChannel, andBits, extraNandBits);
    return m_biz.findFirstEvent(query, {QStringLiteral("Events.RowIndex")}, true);
}

bool EventsListModelEx::existsStoredEvent(int bib, int run, const boost::optional<int> &logicalChannel,
                                          const EventPtr &reference, const boost::optional<quint64> &andBits,
                                          const boost::optional<quint64> &extraNandBits)
{
    const int b = reference ? int(reference->getBibNumber()) : bib;
    const int r = reference ? int(reference->getRun()) : run;
    if (b == 0 || r == 0 || !m_race)
        return false;
    return m_biz.existsEvent(storedEventQuery(m_race->getIdRace(), programKind(), m_forerunnerMode, b, r,
                                              logicalChannel, andBits, extraNandBits));
}

EventsListModelEx::EventPtr EventsListModelEx::findStoredEvent(const boost::optional<int> &bib,
                                                               const boost::optional<int> &run,
                                                               const boost::optional<int> &logicalChannel,
                                                               const EventPtr &reference,
                                                               const boost::optional<quint64> &andBits,
                                                               const boost::optional<quint64> &extraNandBits)
{
    if (!m_race)
        return {};
    const boost::optional<int> b = reference ? boost::optional<int>(int(reference->getBibNumber())) : bib;
    const boost::optional<int> r = reference ? boost::optional<int>(int(reference->getRun())) : run;
    const Biz::EventQuery query = storedEventQuery(m_race->getIdRace(), programKind(), m_forerunnerMode, b, r,
                                                   logicalChannel, andBits, extraNandBits);
    return m_biz.findFirstEvent(query, {QStringLiteral("Events.RowIndex")}, false);
}

bool EventsListModelEx::existStart(int bibNumber, int run)
{
    return existsStoredEvent(bibNumber, run, int(Flags::QSTART), {});
}

bool EventsListModelEx::existStop(int bibNumber, int run)
{
    return existsStoredEvent(bibNumber, run, int(Flags::QSTOP), {});
}

bool EventsListModelEx::existAutoStart(int bibNumber, int run)
{
    return existsStoredEvent(bibNumber, run, int(Flags::QSTART), {}, quint64(Flags::AUTO_FLAG));
}

bool EventsListModelEx::existMissedGate(int bibNumber, int run)
{
    return existsStoredEvent(bibNumber, run, MissedGateChannel, {});
}

bool EventsListModelEx::existEvent(int bibNumber, int run, int logicalChannel)
{
    return existsStoredEvent(bibNumber, run, logicalChannel, {});
}

bool EventsListModelEx::existsValidRunData(int run)
{
    if (!m_race)
        return false;
    Biz::EventQuery query;
    query.idRace = m_race->getIdRace();
    query.Run = run;
    if (m_forerunnerMode) {
        query.nandBits = 0x15081b0;
        query.andBits = Flags::FORERUNNER_FLAG;
    } else {
        query.nandBits = 0x14881b0;
    }
    return !m_biz.findEvents(query, {}, true, 1).isEmpty();
}

bool EventsListModelEx::existAvgSpeedBase(int lap)
{
    if (!m_race)
        return false;
    const int key = m_race->isMultibase ? lap : int(Flags::QLAP_GENERIC);
    return m_race->getAverageSpeedLength(key) != 0;
}

bool EventsListModelEx::existRadioSpeedBase(int lap)
{
    return m_race && m_race->getRadioSpeedLength(lap) != 0;
}

bool EventsListModelEx::existAvgSpeedBaseSt(int lap)
{
    if (!m_race)
        return false;
    if (!m_race->isMultibase)
        return existAvgSpeedBase(lap);
    if (lap == Flags::QSTOP)
        return m_race->getAverageSpeedLength(0) != 0;
    for (int k = 1; k <= lap; ++k) {
        if (m_race->getAverageSpeedLength(k) == 0)
            return false;
    }
    return true;
}

// ---- athletes on course and counts ----

bool EventsListModelEx::isRunning(int bib, int run, const boost::optional<int> &logicalChannel,
                                  const EventPtr &reference)
{
    if (!m_race)
        return false;
    int b = bib;
    int r = run;
    boost::optional<int> channel = logicalChannel;
    if (reference) {
        b = int(reference->getBibNumber());
        r = int(reference->getRun());
        channel = int(reference->getLogicalChannel());
    }
    return m_biz.isRunning(m_race->getIdRace(), b, r, channel, m_race->isGroupMode, m_forerunnerMode,
                           m_race->isGroupRunEnabled);
}

EventsListModelEx::EventList EventsListModelEx::listRunningEvents(int mode, const boost::optional<int> &run,
                                                                  const boost::optional<int> &logicalChannel,
                                                                  const boost::optional<int> &channelStep)
{
    if (!m_race)
        return {};
    return m_biz.listRunningEvents(m_race->getIdRace(), m_race->isGroupMode, mode != 0, m_race->isGroupRunEnabled,
                                   m_forerunnerMode, run, logicalChannel, channelStep);
}

bool EventsListModelEx::isInRunningList(uint bib, uint run)
{
    const EventList running = listRunningEvents(0);
    for (const EventPtr &e : running) {
        if (e->getBibNumber() == qint64(bib) && e->getRun() == qint64(run))
            return true;
    }
    return false;
}

namespace {

// The forerunner rule of the counts of the race database.
void countMasks(bool forerunnerMode, quint64 &nandBits, quint64 &andBits)
{
    const quint64 annSkip = quint64(Flags::ANN_FLAG | Flags::SKIP_FLAG);
    if (forerunnerMode) {
        nandBits = (nandBits & ~(quint64(Flags::FORERUNNER_FLAG) | annSkip)) | annSkip;
        andBits |= quint64(Flags::FORERUNNER_FLAG);
    } else {
        nandBits |= quint64(Flags::FORERUNNER_FLAG) | annSkip;
    }
    nandBits |= quint64(Flags::USED_FORERUNNER_FLAG);
}

} // namespace

boost::optional<int> EventsListModelEx::getMaxLogicalChannel(uint run, int bibNumber, quint64 nandBits,
                                                             quint64 andBits) const
{
    if (!m_race)
        return boost::none;
    countMasks(m_forerunnerMode, nandBits, andBits);
    try {
        Biz::EventsBiz biz;
        return biz.getMaxLogicalChannel(m_race->getIdRace(), int(run), bibNumber, qint64(nandBits), qint64(andBits));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return boost::none;
    }
}

int EventsListModelEx::getChallengeNumber(uint run, quint64 nandBits, quint64 andBits)
{
    if (!m_race)
        return 1;
    countMasks(m_forerunnerMode, nandBits, andBits);
    try {
        return m_biz.getChallengeNumber(m_race->getIdRace(), int(run), qint64(nandBits), qint64(andBits));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 1;
    }
}

int EventsListModelEx::getNumberOfPassages(int run, int logicalChannel)
{
    if (!m_race)
        return 0;
    qint64 nand = programKind() == ShowJumpingKind ? Flags::ANN_FLAG : Flags::NOT_VALID_MASK;
    qint64 andMask = 0;
    if (m_forerunnerMode)
        andMask = Flags::FORERUNNER_FLAG;
    else
        nand |= Flags::USED_FORERUNNER_FLAG;
    return m_biz.getNumberOfPassages(m_race->getIdRace(), run, logicalChannel, nand, andMask);
}

boost::optional<double> EventsListModelEx::roundToPointPrecision(const boost::optional<double> &value) const
{
    if (!value || !m_race)
        return value;
    switch (m_race->pointPrecision) {
    case 50000:
        return Utils::round(*value, 0);
    case 5000:
        return Utils::round(*value, 1);
    case 500:
        return Utils::round(*value, 2);
    case 50:
        return Utils::round(*value, 3);
    default:
        return value;
    }
}

} // namespace Vq::Kov3::UI

namespace Vq::Kov3::UI {

namespace {

quint64 runIndexKey(qint64 bib, qint64 run)
{
    return (quint64(quint32(bib)) << 32) | quint64(quint32(run));
}

} // namespace

void EventsListModelEx::invalidateRunIndex()
{
    QMutexLocker locker(&m_lock);
    m_runIndex.clear();
    m_runIndexRows = -1;
}

void EventsListModelEx::onDataChangedForIndex(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    QMutexLocker locker(&m_lock);
    if (m_runIndexRows < 0)
        return;
    // Rows still under the bib and run they are filed by keep the index (a
    // row just appended is announced changed too); a row that moved to
    // another bib or run rebuilds it.
    const int first = qMax(0, topLeft.isValid() ? topLeft.row() : 0);
    const int last = bottomRight.isValid() ? bottomRight.row() : int(m_rows.size()) - 1;
    if (!topLeft.isValid() || !bottomRight.isValid() || last - first > 64) {
        m_runIndex.clear();
        m_runIndexRows = -1;
        return;
    }
    for (int i = first; i <= last && i < m_runIndexRows && i < m_rows.size(); ++i) {
        const EventPtr &e = m_rows.at(i);
        const auto bucket = m_runIndex.constFind(runIndexKey(e->getBibNumber(), e->getRun()));
        if (bucket == m_runIndex.cend() || !bucket->contains(e)) {
            m_runIndex.clear();
            m_runIndexRows = -1;
            return;
        }
    }
}

void EventsListModelEx::onRowsInsertedForIndex(const QModelIndex &parent, int first, int last)
{
    Q_UNUSED(parent)
    QMutexLocker locker(&m_lock);
    // Rows appended to a covered list join their buckets; anything else
    // rebuilds the index when it is next read.
    if (m_runIndexRows != first || last >= m_rows.size()) {
        m_runIndex.clear();
        m_runIndexRows = -1;
        return;
    }
    for (int i = first; i <= last; ++i) {
        const EventPtr &e = m_rows.at(i);
        m_runIndex[runIndexKey(e->getBibNumber(), e->getRun())].append(e);
    }
    m_runIndexRows = last + 1;
}

EventsListModelEx::EventList EventsListModelEx::runEvents(uint bib, uint run) const
{
    QMutexLocker locker(&m_lock);
    if (m_runIndexRows != m_rows.size()) {
        m_runIndex.clear();
        for (const EventPtr &e : std::as_const(m_rows))
            m_runIndex[runIndexKey(e->getBibNumber(), e->getRun())].append(e);
        m_runIndexRows = m_rows.size();
    }
    const EventList bucket = m_runIndex.value(runIndexKey(bib, run));
    // An event changed in place may still sit under its old key: the
    // callers' own tests drop it.
    return bucket;
}

EventsListModelEx::EventPtr EventsListModelEx::findEventInRun(EventSearch &search, bool wrap) const
{
    if (search.BibNumber == 0 || search.Run == 0 || search.idEvent.isValid())
        return findEvent(search, wrap);
    QMutexLocker locker(&m_lock);
    const qint64 size = m_rows.size();
    if (size == 0)
        return {};
    quint64 andBits = search.andBits;
    quint64 nandBits = search.nandBits;
    applyForerunnerRule(m_forerunnerMode, andBits, nandBits);
    const bool bibRequired = search.overrideBibRequired ? search.bibRequired : bibRequiredByRace();
    const EventList bucket = runEvents(search.BibNumber, search.Run);
    const auto pass = [&](const EventPtr &e) { return matches(search, *e, andBits, nandBits, bibRequired); };
    // The first match walking up from `from` to `to` (inclusive), or down.
    const auto up = [&](qint64 from, qint64 to) -> EventPtr {
        for (const EventPtr &e : bucket) {
            const qint64 r = e->getRowIndex();
            if (r >= from && r <= to && pass(e))
                return e;
        }
        return {};
    };
    const auto down = [&](qint64 from, qint64 to) -> EventPtr {
        for (auto it = bucket.crbegin(); it != bucket.crend(); ++it) {
            const qint64 r = (*it)->getRowIndex();
            if (r <= from && r >= to && pass(*it))
                return *it;
        }
        return {};
    };
    const bool valid = search.current && search.stop && search.current->getRowIndex() <= size;
    if (!valid) {
        if (!wrap)
            return {};
        return search.direction == 1 ? up(0, size - 1) : down(size - 1, 0);
    }
    const qint64 current = search.current->getRowIndex();
    const qint64 stop = search.stop->getRowIndex();
    EventPtr found;
    if (search.direction == 1)
        found = down(current, stop <= current ? stop : 0);
    else
        found = up(current, stop >= current ? stop : size - 1);
    if (found || !wrap)
        return found;
    return search.direction == 1 ? up(current, size - 1) : down(current, 0);
}

} // namespace Vq::Kov3::UI

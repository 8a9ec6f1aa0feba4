// The online event output of the serial link: which records a stored or
// changed event produces (its time of day, and the run, total, lap, speed and
// weather records of the result it completes), with which bib, group and run.
#include "serial.h"

#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "clima.h"
#include "datetime.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "modem.h"
#include "prgobackup.h"
#include "result.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QThreadPool>

namespace Vq::Kov3::UI {

namespace {

namespace EvFlags = Dal::EventFlags;

constexpr uint EoStop = 0xFFFF;
constexpr qint64 EoNoOutputFlag = 0x2000000000LL;

bool eoProgramFlag(const RunningRace *race, int kind, const char *property)
{
    QObject *program = race ? race->programObject(kind) : nullptr;
    return program && program->property(property).toBool();
}

// The walk mask of the re-output: events with any of these bits are passed over.
quint64 eoWalkMask(uint programKind)
{
    switch (programKind) {
    case 4:
        return 0x80329;
    case 2:
        return 0x14083B8;
    case 7:
        return 0x54083A1;
    case 5:
        return 0x34883B1;
    default:
        return 0x14083A1;
    }
}

} // namespace

boost::optional<uint> Serial::getGroup(const QSharedPointer<Entities::Event> &event) const
{
    const RunningRace *open = race.load();
    if (!open || !event)
        return 0u;
    const uint kind = open->getProgramKind();
    if (kind == 7 || kind == 11)
        return 0u;
    if (open->isGroupMode && event->getLogicalChannel() == 0)
        return uint(event->getBibNumber());
    if (!open->isGroupMode) {
        // The swimming lanes come with the swimming program, which this build lacks.
        if (kind == 5)
            return 0u;
        if (kind == 2 && eoProgramFlag(open, 2, "isHandleBibNumber"))
            return uint(event->getBibNumber());
        const auto protocol = outputProtocol.load();
        if (protocol != SerialEnum::ZELK_VEDO_PROTOCOL && protocol != SerialEnum::ZELK_TAVEX_PROTOCOL)
            return 0u;
    }
    GroupsListModelEx *groups = groupsModel.data();
    if (!groups)
        return 0u;
    const auto group = groups->getGroup(uint(event->getBibNumber()), uint(event->getRun()));
    return group ? uint(*group + 1) : 0u;
}

void Serial::serial_outLive(const QSharedPointer<Entities::Event> &event, char kind, uint *bibOut,
                            boost::optional<uint> *groupOut)
{
    if (!event)
        return;
    const RunningRace *open = race.load();
    const qint64 kindFlags = kind == 'a' ? EvFlags::ANN_FLAG : 0;
    const uint logicalChannel = uint(event->getLogicalChannel());
    if (!(logicalChannel == EoStop || logicalChannel == 0xFFF1 || logicalChannel <= 0xEFFF))
        return;
    const qint64 flag = event->getFlag();
    const auto ticks = event->getTicks();
    if ((flag & EvFlags::FORERUNNER_FLAG) || (flag & EoNoOutputFlag) || !ticks)
        return;
    const uint bibNumber = uint(event->getBibNumber());
    const uint run = uint(event->getRun());
    clearDynamicOutput(false, bibNumber, logicalChannel, run, kind, ticks);
    if (std::strchr("0ACKPQa", kind) && kind != 0) {
        if (Modem *raceModem = modem.data())
            raceModem->enqueueSms(kind, bibNumber, run, logicalChannel, uint(event->getPhysicalChannel()), *ticks,
                                  flag);
    }

    const uint programKind = open ? open->getProgramKind() : 255;
    const uint bib = recordBibOf(open, *event);
    boost::optional<uint> group;
    if (programKind == 11 || (programKind == 7 && open->programObject(7)))
        recordCounter = uint(event->getRowIndex() + 1);
    else
        group = getGroup(event);

    const auto writeRecord = [&]() {
        serial_outRecord(getOnlineChannels(), *ticks, 0.0, bib, group, run, uint(event->getPhysicalChannel()),
                         logicalChannel, kind, event->getAux(), 0, kindFlags | flag, QString());
    };
    if (kind == 'S') {
        if (isSkippedOnline)
            writeRecord();
    } else if (isTimeOnline) {
        if (open && open->isSendStartGroupForAll && open->isGroupMode && logicalChannel == 0
            && !(flag & (EvFlags::SKIP_FLAG | EvFlags::SQ_FLAG))) {
            const QSharedPointer<Entities::Event> start = event;
            QThreadPool::globalInstance()->start(
                [this, start, kind, group, kindFlags]() { runGroupStartJob(start, kind, group, kindFlags); });
        } else {
            writeRecord();
        }
    }
    // The info records of the training-light program: that program is not part of this build.
    if (bibOut)
        *bibOut = bib;
    if (groupOut)
        *groupOut = group;
}

void Serial::runGroupStartJob(QSharedPointer<Entities::Event> event, char kind, boost::optional<uint> group,
                              qint64 kindFlags)
{
    QMutexLocker locker(&groupStartLock);
    try {
        bool pause = false;
        for (uint port = SerialEnum::SER_PCA; port <= SerialEnum::SER_USB_2; ++port) {
            if (getSerialTickType(port) == SerialEnum::SER_TICK_DISABLED)
                pause = true;
        }
        GroupsListModelEx *groups = groupsModel.data();
        const uint run = uint(event->getRun());
        const uint groupNumber = uint(event->getBibNumber());
        if (groups && groupNumber > 0 && event->getTicks()) {
            for (uint k = 0;; ++k) {
                const uint from = groups->getBibFrom(run, groupNumber - 1, k);
                if (from == 0)
                    break;
                const uint to = groups->getBibTo(run, groupNumber - 1, k);
                for (uint bib = from; bib <= to; ++bib) {
                    serial_outRecord(getOnlineChannels(), *event->getTicks(), 0.0, bib, group, run,
                                     uint(event->getPhysicalChannel()), uint(event->getLogicalChannel()), kind,
                                     event->getAux(), 0, kindFlags | event->getFlag(), QString());
                    if (pause)
                        Utils::processEvents(10, 0);
                }
            }
        }
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::runGroupStartJob", __FILE__, __LINE__);
    }
    try {
        Dal_QxORM::closeThreadConnection();
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::runGroupStartJob", __FILE__, __LINE__);
    }
}

void Serial::serial_outEvent(bool online, bool live, const QSharedPointer<Entities::Event> &event, char kind,
                             bool reoutput)
{
    const qint64 kindFlags = kind == 'Q' ? EvFlags::SQ_FLAG : kind == 'a' ? EvFlags::ANN_FLAG : 0;
    if (!event)
        return;
    const qint64 flag = event->getFlag();
    if (flag & EoNoOutputFlag)
        return;
    const RunningRace *open = race.load();
    const uint programKind = open ? open->getProgramKind() : 255;
    const bool handleBib = programKind == 2 && eoProgramFlag(open, 2, "isHandleBibNumber");
    const uint bib = handleBib ? uint(event->getAux2().value_or(0)) : uint(event->getBibNumber());
    const uint run = uint(event->getRun());
    if ((flag & EvFlags::AUX_BIT_FLAG) || (flag & EvFlags::FORERUNNER_FLAG))
        return;
    if (programKind == 7 && (flag & EvFlags::PC_ONLINE_AUTO_TUBE_FLAG))
        return;
    const uint mask = online ? getOnlineChannels() : getOfflineChannels();
    if (online && kind == 'a' && (flag & (EvFlags::SKIP_FLAG | EvFlags::SKIP_LAP_FLAG | EvFlags::MEMO_FLAG)))
        return;
    EventsListModelEx *events = eventsModel.data();
    const uint logicalChannel = uint(event->getLogicalChannel());

    if (kind == '$') {
        const bool excepted = (flag & (EvFlags::NA_FLAG | EvFlags::SQ_FLAG)) && open
                              && open->penaltyPointVisualizationMode == 0;
        if (!excepted) {
            const auto group = getGroup(event);
            EventsListModelEx::EventPtr start
                = events ? events->findStart(QVariant(), int(bib), int(run), event, false, false) : nullptr;
            const qint64 penaltyTicks = start ? Utils::secondsToTicks(start->getPenalty()) : 0;
            serial_outRecord(mask, penaltyTicks, 0.0, bib, group, run, 0, EoStop,
                             EventsListModelEx::hasRunPhaseFlag(event) ? 'i' : 'I', event->getAux(), 0, kindFlags,
                             QString());
            return;
        }
    }
    if (kind == '@' && programKind == 4 && !(flag & (EvFlags::NA_FLAG | EvFlags::SQ_FLAG))) {
        writeShowJumpingRecords(event, mask, bib, run, getGroup(event), kindFlags);
        return;
    }

    boost::optional<uint> group;
    if (live && kind != '@') {
        serial_outLive(event, kind, nullptr, &group);
        if (kind == '0' && programKind == 4 && logicalChannel != 0 && event->getTicksAux() && events) {
            const auto start = events->findStart(QVariant(), int(bib), int(run), event, false, false);
            if (start) {
                const qint64 ticks = start->getTicksAux() ? *event->getTicksAux() - *start->getTicksAux()
                                                          : *event->getTicksAux();
                serial_outRecord(mask, ticks, 0.0, bib, group, run, uint(event->getPhysicalChannel()),
                                 logicalChannel, 'U', event->getAux(), 0, kindFlags, QString());
            }
        }
    } else {
        group = getGroup(event);
    }

    if (programKind == 7 || programKind == 11) {
        if (isRunTimeOnline && event->getTicks()) {
            qint64 ticks = *event->getTicks();
            DateTime::roundTimeToRacePrecision(ticks);
            // The backup's records all carry the event's row number.
            recordCounter = uint(event->getRowIndex() + 1);
            serial_outRecord(mask, ticks, 0.0, bib, group, run, uint(event->getPhysicalChannel()), logicalChannel,
                             (flag & EvFlags::ANN_FLAG) ? 'a' : '1', event->getAux(), 0, kindFlags, QString());
        }
        return;
    }

    if (!(isRunTimeOnline || isTotalTimeOnline || isLapTimeOnline || isSpeedOnline))
        return;
    const auto protocol = outputProtocol.load();
    const bool firmProtocol = protocol == SerialEnum::ZELK_VEDO_PROTOCOL || protocol == SerialEnum::ZELK_TAVEX_PROTOCOL;
    quint64 exclusion = programKind == 4 ? 0x320 : (programKind == 3 || programKind == 6) ? 0x14081A0 : 0x14083A0;
    if (firmProtocol)
        exclusion &= ~quint64(EvFlags::SQ_FLAG);
    if (quint64(flag) & exclusion)
        return;
    if (logicalChannel == 0xFFF4 || logicalChannel == 0xFFF1)
        return;
    if (kind == 'A' || kind == 'F' || kind == 'P' || kind == 'S')
        return;
    if ((kind == 'Q' || kind == 'a') && !firmProtocol)
        return;
    if (!event->getTicks() || !events)
        return;

    const bool keyboardStart = logicalChannel == 0 && (kind == 'K' || (flag & EvFlags::KEYB_FLAG) || reoutput);
    if (!keyboardStart) {
        writeResultRecords(event, mask, group, kindFlags);
        return;
    }
    // A start entered without bib or run has no results to send again.
    if (event->getBibNumber() == 0 || run == 0)
        return;

    EventSearch search;
    events->initEventSearch(search, 0);
    search.Run = run;
    search.BibNumber = open && open->isGroupMode ? 0 : uint(event->getBibNumber());
    search.nandBits = eoWalkMask(programKind);
    GroupsListModelEx *groups = groupsModel.data();
    while (true) {
        search.stop = events->last();
        const auto found = events->findEvent(search, false);
        if (!found)
            break;
        bool take = true;
        if (open && open->isGroupMode) {
            take = groups
                   && groups->isOfGroup(uint(found->getBibNumber()), uint(found->getRun()),
                                        int(event->getBibNumber()) - 1)
                          .has_value();
        }
        if (take)
            writeResultRecords(found, mask, group, kindFlags);
        const auto next = events->move(found, 1);
        if (!next || (application && application->isClosing()))
            break;
        search.current = next;
    }
}

void Serial::writeResultRecords(const QSharedPointer<Entities::Event> &e, uint mask,
                                const boost::optional<uint> &group, qint64 kindFlags)
{
    EventsListModelEx *events = eventsModel.data();
    const RunningRace *open = race.load();
    if (!events || !open)
        return;
    const uint programKind = open->getProgramKind();
    Result result;
    if (programKind == 4) {
        boost::optional<qint64> total;
        boost::optional<double> penalty;
        events->showJumpingGetResult(e, result, false, 0, 0, total, penalty);
    } else {
        events->calcRunResult(QVariant(), uint(e->getBibNumber()), uint(e->getRun()), uint(e->getLogicalChannel()), e,
                              0, result, nullptr, 0, programKind == 5 ? quint64(EvFlags::SWIMMING_MANUAL_FLAG) : 0);
    }
    if (programKind == 2) {
        result.LogicalChannel = uint(e->getLogicalChannel());
        if (eoProgramFlag(open, 2, "isHandleBibNumber"))
            result.BibNumber = uint(e->getAux2().value_or(0));
    }
    const auto aux = e->getAux();
    const auto write = [&](char kind, qint64 ticks, double measurement, const Result &r) {
        serial_outRecord(mask, ticks, measurement, r.BibNumber, group, r.Run, r.PhysicalChannel, r.LogicalChannel,
                         kind, aux, 0, kindFlags, QString());
    };
    if (isRunTimeOnline && result.RunTime) {
        write('1', *result.RunTime, 0.0, result);
        if (programKind == 0 && open->isGundersen() && eoProgramFlag(open, 0, "isReferenceTimeGundersen")
            && result.Run != 1 && result.BibNumber != 0) {
            Result reference;
            events->calcRunResult(QVariant(), uint(e->getBibNumber()), uint(e->getRun()),
                                  uint(e->getLogicalChannel()), e, 0, reference, nullptr, 0, 0, true);
            if (reference.RunTime)
                write('g', *reference.RunTime, 0.0, reference);
        }
    }
    if (isTotalTimeOnline && result.TotalTime)
        write('2', *result.TotalTime, 0.0, result);
    if (isLapTimeOnline && result.LapTime)
        write('3', *result.LapTime, 0.0, result);
    if (isSpeedOnline && e->getLogicalChannel() != 0) {
        if (result.RadioSpeed)
            write('4', 0, *result.RadioSpeed, result);
        else if (result.RadioSpeedTime)
            write('5', *result.RadioSpeedTime, 0.0, result);
        if (result.AverageSpeed)
            write('9', 0, *result.AverageSpeed, result);
        if (result.AverageSpeedStSp)
            write('T', 0, *result.AverageSpeedStSp, result);
    }
    Clima *probe = clima.data();
    if ((isRunTimeOnline || isTotalTimeOnline || isLapTimeOnline) && probe && probe->isUsingClimaProbe()
        && e->getExtra() && e->getTicks()) {
        const qint64 ticks = *e->getTicks();
        for (const WeatherMeasure &measure : weatherMeasuresOf(e))
            serial_outRecord(mask, ticks, measure.value, uint(e->getBibNumber()), group, uint(e->getRun()),
                             uint(e->getPhysicalChannel()), uint(e->getLogicalChannel()), measure.kind, aux, 0,
                             kindFlags, QString());
    }
    if (Utils::isApplicationThread() && application && !application->isClosing())
        application->eventOutputHook();
}

void Serial::writeShowJumpingRecords(const QSharedPointer<Entities::Event> &event, uint mask, uint bib, uint run,
                                     const boost::optional<uint> &group, qint64 kindFlags)
{
    EventsListModelEx *events = eventsModel.data();
    if (!events)
        return;
    const auto aux = event->getAux();
    for (const ShowJumpingValue &value : showJumpingValuesOf(*events, event))
        serial_outRecord(mask, value.ticks, 0.0, bib, group, run, 0, EoStop, value.kind, aux, 0, kindFlags,
                         QString());
}

QList<Serial::ShowJumpingValue> Serial::showJumpingValuesOf(EventsListModelEx &events,
                                                            const QSharedPointer<Entities::Event> &event)
{
    Result result;
    boost::optional<qint64> total;
    boost::optional<double> penalty;
    events.showJumpingGetResult(event, result, false, 0, 0, total, penalty);
    const bool lower = EventsListModelEx::hasRunPhaseFlag(event);
    QList<ShowJumpingValue> values;
    const auto add = [&values](char kind, qint64 ticks) { values.append(ShowJumpingValue {kind, ticks}); };
    const auto start = events.findStart(QVariant(), int(event->getBibNumber()), int(event->getRun()), event, false,
                                        false);
    if (start && start->getTimeCorrection())
        add('u', *start->getTimeCorrection());
    if (result.RunTime)
        add('G', *result.RunTime);
    const qint64 added = Utils::secondsToTicks(result.TimePenalty);
    if (result.TotalTime)
        add(lower ? 'h' : 'H', lower ? *result.TotalTime - added : *result.TotalTime);
    add(lower ? 'j' : 'J', Utils::secondsToTicks(result.TimePenalty));
    add(lower ? 'i' : 'I', Utils::secondsToTicks(result.FaultPenalty));
    if (lower && result.TotalTime)
        add('k', *result.TotalTime);
    if (!lower)
        add('p', added);
    return values;
}

QList<Serial::WeatherMeasure> Serial::weatherMeasuresOf(const QSharedPointer<Entities::Event> &event)
{
    Clima::Values values;
    if (!Clima::readClimaInfo(event, values))
        return {};
    QList<WeatherMeasure> measures;
    const auto add = [&measures](char kind, const auto &value) {
        if (value)
            measures.append(WeatherMeasure {kind, double(*value)});
    };
    add('6', values.temperature);
    add('7', values.snowTemperature);
    add('8', values.humidity);
    add('W', values.windSpeed);
    add('w', values.windDirection);
    return measures;
}

uint Serial::recordBibOf(const RunningRace *race, const Entities::Event &event)
{
    const uint bib = uint(event.getBibNumber());
    if (!race)
        return bib;
    switch (race->getProgramKind()) {
    case 11: {
        // The backup program sends bibs unless it is set up without them.
        const QObject *backup = static_cast<const QObject *>(race->getPrgOBackup());
        if (!backup)
            return bib;
        const QVariant usingBibs = backup->property("isUsingBibs");
        const bool uses = usingBibs.isValid() ? usingBibs.toBool() : backup->property("bibMode").toInt() == 0;
        return uses ? bib : 0;
    }
    case 7:
        if (const QObject *online = race->programObject(7))
            return online->property("isUsingBibs").toBool() ? bib : 0;
        return bib;
    case 2:
        if (eoProgramFlag(race, 2, "isHandleBibNumber"))
            return uint(event.getAux2().value_or(0));
        return bib;
    default:
        return bib;
    }
}

} // namespace Vq::Kov3::UI

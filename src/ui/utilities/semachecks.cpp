#include "sema.h"

#include "application.h"
#include "datetime.h"
#include "event.h"
#include "eventslistmodelex.h"
#include "pendreldevice.h"
#include "printer.h"
#include "raweventslistmodel.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"
#include "timersoftware.h"
#include "utils.h"

#include <QMutexLocker>
#include <QThread>

namespace Vq::Kov3::UI {

namespace {

using E = SemaEnum;
constexpr quint64 SemaFlagStart = 0x1;
constexpr quint64 SemaFlagAuto = 0x800;
constexpr quint64 SemaSkippedBits = 0x1408000;
constexpr quint64 SemaAutoStartValid = SemaFlagStart | SemaFlagAuto;         // 0x801
constexpr quint64 SemaAutoStartSkipped = SemaSkippedBits | SemaAutoStartValid; // 0x1408801
constexpr uint SemaAutoStartChannel = 9;
constexpr qint64 SemaRedTrack = 65527;
constexpr qint64 SemaBlueTrack = 65528;

qint64 semaTicksOf(const Sema::EventPtr &event)
{
    if (!event || !event->getTicks())
        throw std::runtime_error("start event without a time");
    return *event->getTicks();
}

bool semaFromKey(const Sema::EventPtr &event)
{
    const qint64 channel = event->getPhysicalChannel();
    return channel >= 5 && channel <= 8;
}

} // namespace

bool Sema::isPcSa() const
{
    if (!m_race || m_race->programKindAsInt() != 7)
        return false;
    QObject *program = m_race->programObject(7);
    return program && program->property("configuration").toInt() == 3;
}

bool Sema::isDragster() const
{
    if (!m_race)
        return false;
    const int kind = m_race->programKindAsInt();
    if (kind != 3 && kind != 6)
        return false;
    QObject *program = m_race->programObject(kind);
    return program && program->property("configuration").toInt() == 5;
}

quint64 Sema::forbiddenBits() const
{
    const int kind = m_race ? m_race->programKindAsInt() : 255;
    if (kind == 4)
        return 0x320;
    if (kind == 3 || kind == 6)
        return 0x14081A0;
    return 0x14083A0;
}

// A models reset on the GUI thread replaces the model under the state lock;
// the event thread's checks and the pool's jobs read it under that lock too.
EventsListModelEx *Sema::lockedEventsModel() const
{
    QMutexLocker locker(&stateMutex);
    return eventsModel;
}

Sema::EventPtr Sema::findStartOf(uint bib, uint run, quint64 andBits)
{
    EventsListModelEx *events = lockedEventsModel();
    if (!events)
        return {};
    EventSearch search;
    events->initEventSearch(search, 0);
    search.BibNumber = bib;
    search.Run = run;
    search.LogicalChannel = 0;
    search.andBits = andBits;
    search.nandBits = forbiddenBits();
    return events->findEvent(search, false);
}

bool Sema::refreshNextBib()
{
    const boost::optional<uint> bib = nextExpectedStarter();
    QMutexLocker locker(&stateMutex);
    if (bib != nextBib) {
        nextBib = bib;
        bibText = bib ? QString::number(*bib) : QString();
        if (PendrelDevice *clock = pendrel())
            clock->setBibNumber(bibText);
    }
    return bool(nextBib);
}

void Sema::checkNextBibNumber(int bib)
{
    QMutexLocker locker(&stateMutex);
    if (!currentInterval)
        return;
    const boost::optional<uint> expected = nextExpectedStarter();
    if (expected && int(*expected) == bib)
        bibFrozen = true;
}

bool Sema::checkStartEvent(const EventPtr &impulse)
{
    boost::optional<uint> bib;
    boost::optional<uint> run;
    {
        QMutexLocker locker(&stateMutex);
        if (currentInterval) {
            bibFrozen = true;
            refreshNextBib();
        } else {
            nextBib = nextExpectedStarter();
        }
        bib = nextBib;
        run = nextRun;
    }
    if (!run)
        return false;
    return checkFalseStart(impulse, bib, *run);
}

void Sema::playFalseStartAlarm()
{
    if (application && application->systemHw())
        application->systemHw()->setSound(460, 1000, true, true);
    Q_EMIT soundPlayed(460, 1000);
}

bool Sema::checkFalseStart(const EventPtr &impulse, const boost::optional<uint> &bib, uint run, EventPtr *reference,
                           bool *out1, bool *out2)
{
    if (!impulse)
        return false;
    if (m_race && m_race->isCronoCut && impulse->getTicks()) {
        qint64 ticks = *impulse->getTicks();
        DateTime::roundTimeToRacePrecision(ticks);
        if (ticks != *impulse->getTicks())
            impulse->setTicks(ticks);
    }
    QMutexLocker locker(&stateMutex);
    if (!currentInterval || isDragster())
        return trackCheck(impulse, reference, out1, out2);
    return sequenceCheck(impulse, bib, run);
}

void Sema::programBibAndRun(const boost::optional<uint> &bib, boost::optional<uint> &outBib, uint &outRun)
{
    outBib = bib;
    outRun = m_race ? m_race->getCurrentRun() : 1;
    if (!m_race)
        return;
    const int kind = m_race->programKindAsInt();
    QObject *program = (kind == 3 || kind == 6) ? m_race->programObject(kind) : m_race->singleStartProgram();
    if (!program)
        return;
    const QVariant programBib = program->property("starterBib");
    const QVariant programRun = program->property("starterRun");
    if (programBib.isValid())
        outBib = programBib.toUInt() ? boost::optional<uint>(programBib.toUInt()) : boost::none;
    if (programRun.isValid())
        outRun = programRun.toUInt();
}

bool Sema::sequenceCheck(const EventPtr &impulse, const boost::optional<uint> &bib, uint run)
{
    EventsListModelEx *events = eventsModel;
    const uint currentRun = m_race ? m_race->getCurrentRun() : 1;
    const bool key = semaFromKey(impulse);
    const bool onStart = impulse->getLogicalChannel() == 0;
    if (!key && isSkipOutOfWindow && (isOff || !nextStart) && onStart) {
        if (events)
            events->skipRawEvent(impulse, impulse->getRun() ? int(impulse->getRun()) : int(currentRun), 0);
        return true;
    }
    if (isOff || !onStart || !nextStart)
        return false;

    const qint64 ticks = semaTicksOf(impulse);
    const int type = runningType();
    int k = *currentInterval;
    {
        const qint64 second = ticks - ((ticks % TicksPerSecond + TicksPerSecond) % TicksPerSecond);
        const boost::optional<SemaInterval> atK = intervalAt(k, type);
        if (k > 0 && (!atK || second < *nextStart + atK->time))
            k -= 1;
    }
    const bool pcSa = isPcSa();
    EventPtr automatic;
    qint64 d = 0;
    if (!bib) {
        if (!pcSa)
            return false;
        d = ticks - *nextStart;
        if (impulse->getTicksAux() != nextStart)
            impulse->setTicksAux(*nextStart);
    } else {
        automatic = findStartOf(*bib, run, SemaAutoStartValid);
        d = automatic ? ticks - semaTicksOf(automatic) : ticks - *nextStart;
        if (pcSa) {
            const qint64 aux = automatic ? semaTicksOf(automatic) : *nextStart;
            if (impulse->getTicksAux() != aux)
                impulse->setTicksAux(aux);
        }
    }

    const uint precision = m_race ? m_race->getTimePrecision() : 2;
    RunningDisplayboard *board = displayboard;
    if (key || !isSkipOutOfWindow || (displayColor != 0 && displayColor != E::SEMA_COLOR_OFF)) {
        if (isCheckFalseStart) {
            if (board && semaTabType != 0) {
                if (semaTabType == 3 || semaTabType == 4) {
                    if (!bib)
                        board->drawGraphicTime(boardMode(), 0, 368, 0, int(precision), 1, 0, d, 0, boost::none);
                    else
                        board->drawGraphicTextScaled(boardMode(), 36, 368, 0, 1, 0, precision | 0x8300, 0, d, nullptr,
                                                     0, boost::none);
                } else {
                    board->displayTime(3840, d, boost::none, int(precision), 0, boost::none, 0x8800u, false);
                }
            }
            if (printer) {
                const int kind = m_race ? m_race->programKindAsInt() : 255;
                QObject *program = m_race ? m_race->programObject(3) : nullptr;
                if (d != 0 && kind == 3 && program && program->property("startMode").toInt() == 0) {
                    playFalseStartAlarm();
                    QString track;
                    QMetaObject::invokeMethod(program, "getTrackColorString", Qt::DirectConnection,
                                              Q_RETURN_ARG(QString, track), Q_ARG(int, 0));
                    printer->print(1, 2, "%s\r\n",
                                   tr("N%1 %2 TRACK")
                                       .arg(program->property("starterBib").toUInt(), 5)
                                       .arg(track.left(5), 5)
                                       .toLatin1()
                                       .constData());
                }
                char suffix = 0;
                bool printD = true;
                if (!pcSa) {
                    const boost::optional<SemaInterval> window = intervalAt(k, type);
                    if (window && window->isFalseStartWindow) {
                        printer->printText(0, 0, tr("SCART IN "));
                    } else {
                        printer->printText(0, 0, tr("SCART OUT"));
                        suffix = '+';
                    }
                } else if (d > 0) {
                    printer->printText(0, 0, QStringLiteral("         "));
                    suffix = '+';
                } else if (isGenerateStart) {
                    printer->print(1, 2, "%s", "\r\n======================\r\n");
                    printer->printText(0, 0, tr("ADVANCE  "));
                }
                if (printD)
                    printer->printTime(1, 2, precision | 0x2000, d, 0, suffix, true);
            }
        } else if (board && semaTabType != 0) {
            board->sendText(3840, "%s", " ");
        }
        if (application && application->timer(4))
            application->timer(4)->setCount(500);
        setDisplayText(DateTime::displayTime(d, precision | 0x8020));
    }

    if (!isGenerateStart)
        return false;
    boost::optional<uint> storeBib;
    uint storeRun = currentRun;
    programBibAndRun(bib, storeBib, storeRun);
    if (d >= 1 || !isCheckFalseStart) {
        // After the planned start (or unchecked): the automatic start stays the valid one.
        EventPtr stored;
        if (events && storeBib)
            stored = events->storeEvent(int(*storeBib), impulse, int(storeRun), SemaFlagStart | SemaSkippedBits);
        if (stored) {
            if (serial)
                serial->serial_outEvent(true, false, stored, 'S', false);
            if (printer)
                printer->printEventLine(stored, Printer::SkippedLine, 0, true);
        } else if (events) {
            events->skipRawEvent(impulse, int(currentRun), 0);
        }
        return true;
    }
    if (automatic && events) {
        // The athlete left before the automatic start: the impulse is the start.
        EventModification skip;
        skip.orMask = SemaSkippedBits;
        events->modifyEvent(automatic, skip);
        if (serial)
            serial->serial_outEvent(true, false, automatic, 'S', false);
        if (printer)
            printer->printEventLine(automatic, Printer::SkippedLine, 0, true);
        EventPtr stored;
        if (storeBib)
            stored = events->storeEvent(int(*storeBib), impulse, int(storeRun), SemaFlagStart);
        if (stored) {
            if (serial)
                serial->serial_outEvent(true, false, stored, 'C', false);
            if (printer)
                printer->printEventLine(stored, Printer::SubstituteLine, 0, true);
        }
        return true;
    }
    return false;
}

bool Sema::trackCheck(const EventPtr &impulse, EventPtr *reference, bool *out1, bool *out2)
{
    if (setTimeFalseStart == 0 && legalTimeFalseStart == 0)
        return false;
    const int kind = m_race ? m_race->programKindAsInt() : 255;
    const qint64 channel = impulse->getLogicalChannel();
    if (kind == 5)
        return channel >= SemaRedTrack && channel <= 65530;
    QObject *program = m_race ? m_race->programObject(kind) : nullptr;
    const bool dragster = isDragster();

    boost::optional<qint64> h;
    boost::optional<qint64> dRed, dBlue;
    if (channel == 0) {
        h = semaTicksOf(impulse);
    } else if (channel == SemaRedTrack || channel == SemaBlueTrack) {
        if (reference && *reference && (*reference)->getTicks()) {
            h = *(*reference)->getTicks();
        } else if (program && eventsModel) {
            const int track = channel == SemaRedTrack ? 0 : 1;
            const uint run = program->property(track == 0 ? "starterRun" : "starterRun2").toUInt();
            const uint bib = program->property(track == 0 ? "starterBib" : "starterBib2").toUInt();
            EventsListModelEx *events = eventsModel;
            EventSearch search;
            events->initEventSearch(search, 0);
            search.BibNumber = bib;
            search.Run = run;
            search.LogicalChannel = 0;
            search.andBits = SemaFlagStart;
            search.nandBits = 0x14081A0;
            if (const EventPtr start = events->findEvent(search, false))
                h = start->getTicks();
        }
        if (h)
            (channel == SemaRedTrack ? dRed : dBlue) = semaTicksOf(impulse) - *h;
    } else {
        return false;
    }
    if (h) {
        if (!dRed && redTrackStart)
            dRed = *redTrackStart - *h;
        if (!dBlue && blueTrackStart)
            dBlue = *blueTrackStart - *h;
    }

    const auto trackName = [program](int track) {
        QString name;
        if (program)
            QMetaObject::invokeMethod(program, "getTrackColorString", Qt::DirectConnection,
                                      Q_RETURN_ARG(QString, name), Q_ARG(int, track));
        return name;
    };
    const auto judgedBy = [this](qint64 d) {
        return (setTimeFalseStart != 0 && d < setTimeFalseStart * 50)
            || (legalTimeFalseStart != 0 && 0 < d && d <= legalTimeFalseStart + 100000);
    };
    for (int track = 0; track < 2; ++track) {
        const qint64 trackChannel = track == 0 ? SemaRedTrack : SemaBlueTrack;
        boost::optional<qint64> &stored = track == 0 ? redTrackStart : blueTrackStart;
        const boost::optional<qint64> d = track == 0 ? dRed : dBlue;
        const bool judged = h && d && judgedBy(*d);
        if (dragster) {
            if (judged)
                stored = boost::none;
            else if (channel == trackChannel && !stored)
                stored = semaTicksOf(impulse);
            continue;
        }
        if (!judged) {
            if (channel == trackChannel)
                stored = semaTicksOf(impulse);
            continue;
        }
        const bool falseStart = *d < 0 || (legalTimeFalseStart != 0 && (*d <= legalTimeFalseStart * 50 || *d > 100000));
        if (printer) {
            const QString name = trackName(track);
            if (falseStart) {
                if (kind == 3)
                    printer->print(1, 2, "%s\r\n", tr("FALSE START %1 TRACK").arg(name.left(4), 4).toLatin1().constData());
                else if (kind == 6)
                    printer->print(1, 2, "%s\r\n", tr("!!FALSE START %1!!").arg(name).toLatin1().constData());
                printer->printTime(0, 0, 8192, *d, 0, 0, true);
            } else {
                if (kind == 3 || kind == 6)
                    printer->printText(0, 0, tr("DELAY %1   ").arg(name.left(6), 6));
                printer->printTime(0, 0, track == 0 ? 8192 : 9472, *d, 0, 0, true);
            }
        }
        if (falseStart) {
            if (*d > 0)
                QThread::msleep(300);
            playFalseStartAlarm();
        }
        stored = boost::none;
    }
    const bool onTrack = channel == SemaRedTrack || channel == SemaBlueTrack;
    if (dragster) {
        if (out1)
            *out1 = false;
        if (out2)
            *out2 = false;
    }
    return onTrack;
}

void Sema::startEventJob(bool waiting, const boost::optional<SemaInterval> &fired,
                         const boost::optional<SemaInterval> &previous, const JobSnapshot &snapshot)
{
    try {
        const int kind = m_race ? m_race->programKindAsInt() : 255;
        if (!waiting || !fired || fired->time != 0 || (previous && previous->time == 0) || !isGenerateStart)
            return;
        if (!((snapshot.nextBib && snapshot.nextRun) || (kind != 0 && kind != 1)))
            return;
        if (!snapshot.nextStart)
            return;
        // The outputs, like the model, change with a models reset on the GUI thread.
        EventsListModelEx *events = lockedEventsModel();
        Printer *jobPrinter = nullptr;
        Serial *jobSerial = nullptr;
        {
            QMutexLocker locker(&stateMutex);
            jobPrinter = printer;
            jobSerial = serial;
        }
        // Until the first models reset there is nowhere to store the start.
        if (!events)
            return;
        qDebug().noquote() << "Start light: automatic start at" << *snapshot.nextStart;
        auto event = QSharedPointer<Entities::Event>::create();
        event->setTicks(*snapshot.nextStart);
        event->setPhysicalChannel(SemaAutoStartChannel);
        event->setLogicalChannel(0);

        const uint run = snapshot.nextRun.value_or(m_race ? m_race->getCurrentRun() : 1);
        EventPtr existing;
        bool early = false;
        if (snapshot.nextBib) {
            existing = findStartOf(*snapshot.nextBib, run, SemaFlagStart);
            const bool otherPcOnline = kind == 7 && !isPcSa();
            early = existing && !otherPcOnline && existing->getTicks() && *snapshot.nextStart >= *existing->getTicks();
        }
        const auto skipExisting = [&] {
            if (!existing)
                return;
            EventModification skip;
            skip.orMask = SemaSkippedBits;
            events->modifyEvent(existing, skip);
        };
        if (early) {
            EventPtr stored = events->storeEvent(int(*snapshot.nextBib), event, int(run), SemaAutoStartSkipped);
            if (stored && jobSerial)
                jobSerial->serial_outLive(stored, 'S');
            if (stored && jobPrinter)
                jobPrinter->printEventLine(stored, Printer::SkippedLine, 0, true);
        } else if (isPcSa()) {
            if (jobPrinter)
                jobPrinter->print(1, 2, "%s", "\r\n======================\r\n");
            skipExisting();
            EventPtr stored = events->storeEvent(int(snapshot.nextBib.value_or(0)), event, int(run), SemaAutoStartValid);
            if (stored && jobSerial)
                jobSerial->serial_outLive(stored, '0');
            if (stored && jobPrinter)
                jobPrinter->printEventLine(stored, Printer::AutoStartLine, 0, false);
        } else if (snapshot.nextBib && (kind == 0 || kind == 1)) {
            skipExisting();
            if (QObject *single = m_race->singleStartProgram())
                QMetaObject::invokeMethod(single, "addBibToCategoryGroup", Qt::DirectConnection,
                                          Q_ARG(qlonglong, *snapshot.nextBib), Q_ARG(qlonglong, run));
            EventPtr stored = events->storeEvent(int(*snapshot.nextBib), event, int(run), SemaAutoStartValid);
            if (stored && jobSerial)
                jobSerial->serial_outLive(stored, '0');
            if (stored && jobPrinter)
                jobPrinter->printEventLine(stored, Printer::AutoStartLine, 0, false);
            Utils::postMailbox(2, 5);
        } else {
            // Into the start queue like an impulse: the running program takes it.
            RawEventsListModel::pushEventToList(0, event);
        }
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Sema::startEventJob", __FILE__, __LINE__);
    }
}

} // namespace Vq::Kov3::UI

// Edits from the event lists: the operator selects a row and types a new
// bib, run, channel, time, net time or auxiliary number. Each edit checks the
// text and the events already stored, asks where it would collide with
// another event, changes the event and then refreshes what depends on it:
// serial letters, printer, ranking, displayboard and the program's worker.

#include "eventslistmodelex.h"

#include "application.h"
#include "datetime.h"
#include "eventflags.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "msgbox.h"
#include "printer.h"
#include "rankingslistmodelex.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int EditsSingleStartKind = 0;
constexpr int EditsGroupStartKind = 1;
constexpr int EditsSimpleStopwatchKind = 2;
constexpr int EditsShowJumpingKind = 4;
constexpr int EditsSwimmingKind = 5;
constexpr int EditsPcOnlineKind = 7;
constexpr int EditsStopwatchKind = 10;
constexpr int EditsBackupKind = 11;
constexpr int EditsProgramMailbox = 3;
constexpr int EditsRefreshCommand = 13;
constexpr int EditsPcOnlineVintageCars = 2; // POEnum::Configuration AUTOSTORICHE
constexpr int EditsMaxBib = 59999;
constexpr int EditsMaxRun = 999;
constexpr int EditsPhaseTwoOffset = 99;
constexpr qint64 EditsRevalidated = Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::SKIP_LAP_FLAG | Flags::MEMO_FLAG;
constexpr qint64 EditsNoRecordMarks = Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::MEMO_FLAG; // 0x1008020
constexpr quint64 EditsCollisionExcluded = 0x1488020;
constexpr quint64 EditsRunCollisionExcluded = 0x1488030;
constexpr quint64 EditsStopForResult = 0x14881B0;
constexpr qint64 EditsSwimmingSources = Flags::SWIMMING_MANUAL_FLAG | Flags::SWIMMING_3_MANUAL_FLAG;
constexpr int EditsRunningTimeShown = 512;
constexpr int EditsRunningTimeStop = 513;
constexpr int EditsBoardClear = 64;
constexpr int EditsBoardResult = 128;
constexpr int EditsAnyChannel = 0xFFFB;
constexpr int EditsBoardMode = 8;

bool editsValidChannel(int channel)
{
    return (channel >= 0 && channel <= Flags::QMAX_LAP_NUMBER) || channel == Flags::QAUX || channel == Flags::QSTOP;
}

qint64 editsKindBit(uint channel)
{
    if (channel == Flags::QSTART)
        return Flags::START_BIT_FLAG;
    if (channel == Flags::QSTOP)
        return Flags::STOP_BIT_FLAG;
    return Flags::LAP_BIT_FLAG;
}

} // namespace

// ---- helpers ----

bool EventsListModelEx::printAllAtStop() const
{
    const int kind = programKind();
    const QObject *program = nullptr;
    if (kind == EditsSingleStartKind || kind == EditsGroupStartKind)
        program = programObject(EditsSingleStartKind);
    else if (kind == EditsStopwatchKind)
        program = programObject(EditsStopwatchKind);
    return program && program->property("isPrintAllNetTimesAtStop").toBool();
}

// The PC online and backup programs can be told not to look for collisions.
bool EventsListModelEx::collisionCheckOff() const
{
    for (const int kind : {EditsPcOnlineKind, EditsBackupKind}) {
        if (const QObject *program = programObject(kind); program && !program->property("checkEventExist").toBool())
            return true;
    }
    return false;
}

void EventsListModelEx::displayboardRefresh(const EventPtr &event, bool memoryView)
{
    RunningDisplayboard *board = m_displayboard;
    if (!board || !event || !m_race)
        return;
    const auto bib = std::optional<quint32>(quint32(event->getBibNumber()));
    const int run = int(event->getRun());
    const auto showEvent = [&] {
        board->sendCommand(0, EditsBoardResult, bib, run, int(event->getLogicalChannel()), m_race->displayMode,
                           std::nullopt, std::nullopt);
    };
    const auto clearAndShow = [&] {
        if (TimerSoftware *timer = board->pauseTimer(0))
            timer->stop();
        board->sendCommand(0, EditsBoardClear, std::nullopt, 0, EditsAnyChannel, EditsBoardMode, std::nullopt,
                           std::nullopt);
        showEvent();
    };
    if (memoryView && programKind() == EditsStopwatchKind && m_race->getIsInMemo()) {
        clearAndShow();
        return;
    }
    const DisplayboardCommand shown = board->lastCommand(0);
    if (!shown.bib || *shown.bib != *bib || shown.run != run)
        return;
    if (shown.operation == EditsRunningTimeShown) {
        board->sendCommand(0, EditsRunningTimeStop, shown.bib, shown.run, EditsAnyChannel, EditsBoardMode,
                           std::nullopt, std::nullopt);
        showEvent();
    } else if (shown.operation & 0x20) {
        clearAndShow();
    }
}

void EventsListModelEx::printAthleteAfterCollision(const EventPtr &other, uint bibNumber)
{
    // After an exchange the other event may carry no bib: nobody to print.
    if (!other || !m_printer || !m_race || other->getBibNumber() == 0)
        return;
    const bool totals = m_printer->isTotalPrintingEnabled;
    const int rankMode = totals ? int(Kov3Enum::RANK_TOTAL) : 0;
    const bool printAll = printAllAtStop();
    Result result;
    const qint64 channel = other->getLogicalChannel();
    if (channel == Flags::QSTART) {
        const EventPtr stop = findLastEvent(QVariant(), int(other->getBibNumber()), int(other->getRun()),
                                            int(Flags::QSTOP), {}, 0, EditsStopForResult);
        if (!stop)
            return;
        calcRunResult(QVariant(), 0, 0, 0, stop, rankMode, result, nullptr, m_race->bestTimeOfRuns);
        if (printAll)
            m_printer->printAllLaps(bibNumber, uint(stop->getRun()), true);
        else
            m_printer->printNetTimes(bibNumber, true, result);
        return;
    }
    calcRunResult(QVariant(), 0, 0, 0, other, rankMode, result, nullptr, m_race->bestTimeOfRuns);
    const uint bib = uint(other->getBibNumber());
    if (channel == Flags::QSTOP) {
        if (printAll)
            m_printer->printAllLaps(bib, uint(other->getRun()), true);
        else
            m_printer->printNetTimes(bib, true, result);
    } else {
        m_printer->printNetTimes(bib, false, result);
    }
}

// ---- changing an event ----

bool EventsListModelEx::changeEvent(EventPtr &event, uint bibNumber, uint run, uint logicalChannel, bool clearMarks,
                                    bool print)
{
    if (!event)
        return false;
    const int kind = programKind();
    const qint64 oldFlag = event->getFlag();
    const bool record = !(oldFlag & EditsNoRecordMarks);
    char letter = '0';
    int printMode = Printer::TimeOfDayLine;
    bool withdrawn = false;
    if (record) {
        if (event->getBibNumber() == 0 || (m_race && !m_race->isCreateNewEventAfterChanges)) {
            outputEvent(event, 'a');
            withdrawn = true;
        }
        if (print)
            printLine(event, Printer::AnnulledLine);
        letter = 'C';
        printMode = Printer::SubstituteLine;
    }
    qint64 flag = (oldFlag & ~Flags::KIND_MASK) | editsKindBit(logicalChannel);
    if (clearMarks)
        flag &= ~EditsRevalidated;
    if (!(oldFlag & (Flags::ANN_FLAG | Flags::MEMO_FLAG)))
        flag |= Flags::KEYB_FLAG;
    EventModification change;
    change.BibNumber = bibNumber;
    change.Run = run;
    change.LogicalChannel = logicalChannel;
    change.flags = flag;
    const EventPtr original = event;
    if (!modifyEvent(event, change))
        return false;
    // The history copy took the event's place: the old record is withdrawn
    // here, once, before its successor is announced.
    if (record && !withdrawn && event != original)
        outputEvent(original, 'a');
    const qint64 bib = event->getBibNumber();
    if (event->getFlag() & Flags::SKIP_FLAG) {
        outputEvent(event, 'S');
        if (print)
            printLine(event, Printer::SkippedLine);
    } else if (kind == EditsPcOnlineKind || kind == EditsBackupKind) {
        if (print) {
            printLine(event, bib >= 1 && bib <= EditsMaxBib - 1 ? Printer::WithoutNumberLine : Printer::TimeOfDayLine);
            const QObject *pcOnline = programObject(EditsPcOnlineKind);
            if (m_printer && pcOnline && pcOnline->property("configuration").toInt() == EditsPcOnlineVintageCars) {
                const QString rule = QString(24, QLatin1Char('_')) + QStringLiteral("\r\n");
                if (m_printer->isReducedPrintout)
                    m_printer->printText(1, 2, rule);
                else
                    m_printer->printText(0, 0, rule);
            }
        }
        outputEvent(event, 'K');
    } else {
        outputEvent(event, letter);
        if (print)
            printLine(event, printMode);
    }
    return true;
}

bool EventsListModelEx::changeBibNumberFromListView(int row, const QString &bibNumberStr)
{
    EventPtr event = eventOfRow(row);
    if (!event)
        return false;
    try {
        const int kind = programKind();
        const uint oldRun = uint(event->getRun());
        if (bibNumberStr.trimmed().isEmpty()) {
            if (kind == EditsPcOnlineKind || kind == EditsBackupKind)
                return changeEvent(event, 0, oldRun, uint(event->getLogicalChannel()), true, true);
            return false;
        }
        int n = 0;
        if (!typedNumber(bibNumberStr, 0, EditsMaxBib, n))
            return false;
        if (n == 0)
            return skipEvent(event);
        const bool valid = Flags::isValidTiming(event->getFlag());
        if (n == event->getBibNumber() && valid)
            return false;
        uint run = oldRun;
        if (run == 0) {
            const int next = searchNextRun(n, 0, {}, int(event->getLogicalChannel()));
            if (next <= 0)
                return false;
            run = uint(next);
        }
        uint channel = uint(event->getLogicalChannel());
        if (channel == Flags::QLAP_GENERIC) {
            channel = searchLapNumber(uint(n), run);
            if (channel > Flags::QMAX_LAP_NUMBER)
                return false;
        }
        boost::optional<uint> lapBecameStop;
        if (m_groupsModel && m_race) {
            const uint laps = m_groupsModel->getTotalLaps(uint(n), run, boost::none, m_race->lapToBeStop);
            if (laps != 0 && laps == channel) {
                lapBecameStop = channel;
                channel = uint(Flags::QSTOP);
            }
        }
        EventPtr other;
        if (!collisionCheckOff()) {
            quint64 andBits = 0;
            quint64 nandBits = EditsCollisionExcluded;
            if (kind == EditsSwimmingKind) {
                // Events of the same manual or automatic source collide.
                const qint64 sources = event->getFlag() & EditsSwimmingSources;
                andBits = quint64(sources);
                nandBits |= quint64(EditsSwimmingSources & ~sources);
            }
            other = findLastEvent(QVariant(), n, int(run), int(channel), {}, andBits, nandBits);
        }
        if (!other) {
            if (!changeEvent(event, uint(n), run, channel, true, true))
                return false;
        } else if (!valid || (other->getFlag() & (Flags::NP_FLAG | Flags::NA_FLAG))) {
            if (!askAnnulPrevious(other))
                return false;
            if (!changeEvent(event, uint(n), run, channel, true, true))
                return false;
        } else {
            if (askAlreadyExists(event, other) == 0)
                return false;
            if (kind == EditsSingleStartKind || kind == EditsGroupStartKind || kind == EditsStopwatchKind)
                printAthleteAfterCollision(other, uint(n));
        }
        if (m_realTimeRankingModel)
            m_realTimeRankingModel->redoRanking(false, false);
        if ((kind == EditsSingleStartKind || kind == EditsGroupStartKind || kind == EditsStopwatchKind) && m_race) {
            const int rankMode = m_printer && m_printer->isTotalPrintingEnabled ? int(Kov3Enum::RANK_TOTAL) : 0;
            const bool printAll = printAllAtStop();
            Result result;
            const qint64 now = event->getLogicalChannel();
            if (now == Flags::QSTART) {
                const EventPtr stop =
                    findLastEvent(QVariant(), n, int(run), int(Flags::QSTOP), {}, 0, EditsStopForResult);
                if (stop && m_printer) {
                    calcRunResult(QVariant(), 0, 0, 0, stop, rankMode, result, nullptr, m_race->bestTimeOfRuns);
                    if (printAll)
                        m_printer->printAllLaps(uint(n), uint(stop->getRun()), true);
                    else
                        m_printer->printNetTimes(uint(n), true, result);
                }
            } else {
                calcRunResult(QVariant(), 0, 0, 0, event, rankMode, result, nullptr, m_race->bestTimeOfRuns);
                if (m_printer && now == Flags::QSTOP) {
                    if (lapBecameStop) {
                        const QString line = tr("N %u %s >>> STOP")
                                                 .replace(QLatin1String("%u"), QString::number(n))
                                                 .replace(QLatin1String("%s"),
                                                          Utils::getLogicalChannelString(*lapBecameStop));
                        m_printer->printText(0, 0, line + QStringLiteral("\r\n"));
                    }
                    if (printAll)
                        m_printer->printAllLaps(uint(n), run, true);
                    else
                        m_printer->printNetTimes(uint(n), true, result);
                } else if (m_printer) {
                    m_printer->printNetTimes(uint(n), false, result);
                }
                displayboardRefresh(event, true);
            }
        }
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeRunFromListView(int row, const QString &runStr, const QString &phaseStr)
{
    EventPtr event = eventOfRow(row);
    if (!event)
        return false;
    try {
        int run = 0;
        if (!typedNumber(runStr, 1, EditsMaxRun, run))
            return false;
        if (phaseStr.trimmed() == QLatin1String("2"))
            run += EditsPhaseTwoOffset;
        const int kind = programKind();
        const uint bib = uint(event->getBibNumber());
        const uint channel = uint(event->getLogicalChannel());
        if (event->getFlag() & Flags::SILENT_ANNULLED_MASK) {
            if (!changeEvent(event, bib, uint(run), channel, false, true))
                return false;
        } else {
            if (run == event->getRun())
                return true;
            // Bib 0 would match every athlete's event of that run.
            const EventPtr other = bib == 0 ? EventPtr()
                                            : findLastEvent(QVariant(), int(bib), run, int(channel), {}, 0,
                                                            EditsRunCollisionExcluded);
            if (other && other != event && !askAnnulPrevious(other))
                return false;
            const QObject *pcOnline = programObject(EditsPcOnlineKind);
            if (pcOnline && pcOnline->property("configuration").toInt() == EditsPcOnlineVintageCars
                && event->getAux()) {
                // Every passage of the vintage car's tube moves with it.
                const qint64 tube = *event->getAux();
                const int count = rowCount();
                for (int i = 0; i < count; ++i) {
                    EventPtr t = get(i);
                    if (!t || !t->getAux() || *t->getAux() != tube || (t->getFlag() & Flags::ANN_FLAG))
                        continue;
                    const qint64 before = t->getFlag();
                    const bool marked = before & (Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::MEMO_FLAG);
                    if (!marked && (t->getBibNumber() == 0 || (m_race && !m_race->isCreateNewEventAfterChanges)))
                        outputEvent(t, 'a');
                    qint64 flag = (before & ~Flags::KIND_MASK) | editsKindBit(uint(t->getLogicalChannel()));
                    if (!(before & (Flags::ANN_FLAG | Flags::MEMO_FLAG)))
                        flag |= Flags::KEYB_FLAG;
                    EventModification change;
                    change.Run = run;
                    change.flags = flag;
                    if (!modifyEvent(t, change))
                        return false;
                    if (t->getFlag() & Flags::SKIP_FLAG)
                        outputEvent(t, 'S');
                    else if (marked)
                        outputEvent(t, '0');
                    else
                        outputEvent(t, (kind == EditsPcOnlineKind || kind == EditsBackupKind) ? 'K' : 'C');
                }
                QMetaObject::invokeMethod(const_cast<QObject *>(pcOnline), "onReprintVintageCarPassage",
                                          Qt::DirectConnection, Q_ARG(QVariant, QVariant(event->getRowIndex())));
            } else {
                if (!changeEvent(event, bib, uint(run), channel, false, true))
                    return false;
                if (m_realTimeRankingModel)
                    m_realTimeRankingModel->redoRanking(false, false);
            }
        }
        if (kind == EditsSwimmingKind && event->getAux())
            Utils::postMailbox(EditsProgramMailbox, EditsRefreshCommand, QVariant(qint64(*event->getAux())),
                               QVariant(qint64(event->getRun())));
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeLogicalChannelFromListView(int row, const QString &logicalChannelStr)
{
    EventPtr event = eventOfRow(row);
    if (!event)
        return false;
    try {
        int channel = 0;
        if (!typedNumber(logicalChannelStr, 0, int(Flags::QSTOP), channel) || !editsValidChannel(channel))
            return false;
        const int kind = programKind();
        const uint bib = uint(event->getBibNumber());
        const uint run = uint(event->getRun());
        if (kind == EditsSwimmingKind) {
            if (!event->getAux())
                return false;
            // The lane's athlete comes from the heat the swimming program holds.
            QObject *swimming = programObject(EditsSwimmingKind);
            QVariant laneBib;
            if (!swimming
                || !QMetaObject::invokeMethod(swimming, "getLaneBibNumber", Qt::DirectConnection,
                                              Q_RETURN_ARG(QVariant, laneBib), Q_ARG(QVariant, QVariant(run)),
                                              Q_ARG(QVariant, QVariant(qint64(*event->getAux()))))
                || !laneBib.isValid())
                return false;
            const qint64 sources = event->getFlag() & EditsSwimmingSources;
            const EventPtr other =
                findLastEvent(QVariant(), laneBib.toInt(), int(run), channel, {}, quint64(sources),
                              quint64(Flags::DEFAULT_EXCLUDED_MASK | (EditsSwimmingSources & ~sources)));
            if (other && other != event && !askAnnulPreviousLane(other))
                return false;
            if (!changeEvent(event, laneBib.toUInt(), run, uint(channel), true, true))
                return false;
            Utils::postMailbox(EditsProgramMailbox, EditsRefreshCommand, QVariant(qint64(*event->getAux())),
                               QVariant(qint64(event->getRun())));
            return true;
        }
        if (event->getFlag() & Flags::SILENT_ANNULLED_MASK)
            return changeEvent(event, bib, run, uint(channel), false, true);
        if (channel == event->getLogicalChannel())
            return true;
        if (!collisionCheckOff() && bib != 0) {
            const EventPtr other =
                findLastEvent(QVariant(), int(bib), int(run), channel, {}, 0, quint64(Flags::DEFAULT_EXCLUDED_MASK));
            if (other && other != event && !askAnnulPrevious(other))
                return false;
        }
        if (!changeEvent(event, bib, run, uint(channel), false, true))
            return false;
        if (m_realTimeRankingModel)
            m_realTimeRankingModel->redoRanking(false, false);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeAux2FromListView(int row, const QString &value)
{
    EventPtr event = eventOfRow(row);
    if (!event)
        return false;
    try {
        boost::optional<qint64> v;
        const QString text = value.trimmed();
        if (!text.isEmpty()) {
            bool ok = false;
            const qint64 n = text.toLongLong(&ok);
            if (!ok) {
                qWarning().noquote() << "Refused entry" << value << "- expected a number";
                return false;
            }
            if (n != 0)
                v = n;
        }
        const bool simpleStopwatch = programKind() == EditsSimpleStopwatchKind;
        if (simpleStopwatch && v) {
            // The searches keep to the current forerunner series by themselves.
            EventSearch search;
            initEventSearch(search, 0);
            search.BibNumber = uint(event->getBibNumber());
            search.Run = uint(event->getRun());
            search.LogicalChannel = uint(Flags::QSTOP);
            search.hasAux2 = true;
            search.Aux2 = *v;
            search.nandBits = quint64(Flags::NOT_VALID_MASK);
            if (findEvent(search, false) && !askOperator(tr("Number already exists, continue anyway")))
                return false;
        }
        const bool hadAux2 = bool(event->getAux2());
        EventModification change;
        if (v)
            change.Aux2 = v;
        else
            change.clearAux2 = true;
        if (simpleStopwatch && hadAux2)
            outputEvent(event, 'a');
        if (!modifyEvent(event, change))
            return false;
        if (simpleStopwatch)
            Utils::postMailbox(EditsProgramMailbox, EditsRefreshCommand, QVariant::fromValue(event), true);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeTicksFromListView(int row, const QString &ticksStr, const QString &dateStr)
{
    const EventPtr event = eventOfRow(row);
    if (!event)
        return false;
    try {
        if (!event->getTicks())
            throw Exceptions::VqException(QStringLiteral("the event has no time to change"));
        qint64 ticks = *event->getTicks();
        if (!DateTime::changeTimeAndDate(ticks, ticksStr, dateStr))
            return false;
        if (ticks == *event->getTicks())
            return true;
        return changeTick(event, ticks);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeNetTimeFromListView(int row, const QString &timeStr, const QString &dateStr)
{
    const EventPtr event = eventOfRow(row);
    if (!event)
        return false;
    try {
        if (!event->getTicks())
            throw Exceptions::VqException(QStringLiteral("the event has no time to change"));
        qint64 net = 0;
        if (!DateTime::changeTimeAndDate(net, timeStr, dateStr))
            return false;
        const EventPtr start = findStart(QVariant(), 0, 0, event, false, false);
        if (!start || !start->getTicks())
            return false;
        const qint64 ticks = *start->getTicks() + net;
        if (ticks == *event->getTicks())
            return true;
        return changeTick(event, ticks);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeTick(EventPtr event, qint64 ticks)
{
    if (!event)
        return false;
    try {
        const int kind = programKind();
        EventModification change;
        change.Ticks = ticks;
        change.orMask = quint64(Flags::KEYB_FLAG);
        // A corrected time is a real time, except where show jumping keeps its marks.
        if (kind != EditsShowJumpingKind)
            change.andMask = ~quint64(Flags::NP_FLAG | Flags::NA_FLAG);
        if (!modifyEvent(event, change))
            return false;
        if (event->getFlag() & Flags::SKIP_FLAG) {
            outputEvent(event, 'S');
            printLine(event, Printer::SkippedLine);
            return true;
        }
        outputEvent(event, 'K');
        if (kind != EditsSimpleStopwatchKind)
            printLine(event, Printer::CorrectionLine);
        switch (kind) {
        case EditsSwimmingKind:
            if (QObject *swimming = programObject(EditsSwimmingKind); swimming && swimming->property("hasWorker").toBool()) {
                QMetaObject::invokeMethod(swimming, "calcRanking", Qt::DirectConnection,
                                          Q_ARG(QVariant, QVariant(qint64(event->getRun()))));
                QMetaObject::invokeMethod(swimming, "printResults", Qt::DirectConnection,
                                          Q_ARG(QVariant, QVariant::fromValue(event)));
            }
            return true;
        case EditsSimpleStopwatchKind:
            Utils::postMailbox(EditsProgramMailbox, EditsRefreshCommand, QVariant::fromValue(event), true);
            return true;
        case EditsShowJumpingKind:
        case EditsPcOnlineKind:
        case EditsBackupKind:
            return true;
        default:
            break;
        }
        const qint64 channel = event->getLogicalChannel();
        if (channel == Flags::QSTART && m_race && m_race->isGroupMode)
            return true;
        const int bib = int(event->getBibNumber());
        const int run = int(event->getRun());
        EventPtr target = findLastEvent(QVariant(), bib, run, int(Flags::QSTOP), {}, 0, EditsStopForResult);
        if (!target && channel != Flags::QSTART)
            target = event;
        if (!target || !m_race)
            return true;
        const int rankMode = m_printer && m_printer->isTotalPrintingEnabled ? int(Kov3Enum::RANK_TOTAL) : 0;
        Result result;
        calcRunResult(QVariant(), 0, 0, 0, target, rankMode, result, nullptr, m_race->bestTimeOfRuns);
        if (RankingsListModelEx *ranking = m_realTimeRankingModel) {
            if (!ranking->isEnabled) {
                ranking->redoRanking(false, false);
            } else {
                const uint currentRun = m_race->getCurrentRun();
                if (currentRun == 0 || currentRun == uint(run))
                    ranking->rankPurge(uint(bib), uint(run), uint(channel), true, false);
            }
            ranking->rankDisplay(result, m_race->displayMode);
        }
        displayboardRefresh(target, false);
        if (m_printer) {
            if (target->getLogicalChannel() == Flags::QSTOP)
                m_printer->printNetTimes(uint(target->getBibNumber()), true, result);
            else if (!printAllAtStop())
                m_printer->printNetTimes(uint(target->getBibNumber()), false, result);
        }
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void EventsListModelEx::checkForerunner(uint bibNumber, uint run, int unused, EventPtr event)
{
    Q_UNUSED(unused)
    if (event) {
        bibNumber = uint(event->getBibNumber());
        run = uint(event->getRun());
    }
    if (bibNumber == 0 || run == 0 || (m_race && m_race->isGroupMode))
        return;
    const int kind = programKind();
    EventSearch search;
    initEventSearch(search, 1);
    search.BibNumber = bibNumber;
    search.Run = run;
    search.LogicalChannel = uint(Flags::QSTART);
    search.nandBits = kind == EditsShowJumpingKind ? quint64(Flags::NOT_VALID_MASK) : 0x14080B0;
    const EventPtr start = findEvent(search, true);
    if (!start)
        return;
    const auto align = [this, &start](EventPtr target) {
        const qint64 wanted = start->getFlag() & Flags::FORERUNNER_FLAG;
        if ((target->getFlag() & Flags::FORERUNNER_FLAG) == wanted)
            return;
        EventModification change;
        if (wanted)
            change.orMask = quint64(Flags::FORERUNNER_FLAG);
        else
            change.andMask = ~quint64(Flags::FORERUNNER_FLAG);
        modifyEvent(target, change);
    };
    if (event) {
        align(event);
        return;
    }
    EventSearch again = search;
    again.direction = 0;
    again.current = start;
    again.stop = last();
    again.nandBits = kind == EditsShowJumpingKind ? quint64(Flags::NOT_VALID_MASK)
        : kind == EditsSwimmingKind                ? quint64(Flags::SWIMMING_EXCLUDED_MASK)
                                                   : quint64(Flags::DEFAULT_EXCLUDED_MASK);
    const EventPtr found = findEvent(again, true);
    if (found && found != start)
        align(found);
}

} // namespace Vq::Kov3::UI

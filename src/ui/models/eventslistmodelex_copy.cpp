// Events made from other events: the keypad time entry of the programs (a new
// manual time, or a corrected one, with a new date, run or athlete), the
// transfer of an event to another athlete, the duplicate of an impulse and
// the exchange of two athletes' runs.

#include "eventslistmodelex.h"

#include "application.h"
#include "datetime.h"
#include "eventflags.h"
#include "groupslistmodelex.h"
#include "inputbox.h"
#include "keycontrol.h"
#include "kov3enum.h"
#include "msgbox.h"
#include "printer.h"
#include "rankingslistmodelex.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace Vq::Kov3::UI {

using Entities::Event;
namespace Flags = Dal::EventFlags;

namespace {

constexpr int CopySingleStartKind = 0;
constexpr int CopyGroupStartKind = 1;
constexpr int CopySimpleStopwatchKind = 2;
constexpr int CopyShowJumpingKind = 4;
constexpr int CopySwimmingKind = 5;
constexpr int CopyPcOnlineKind = 7;
constexpr int CopyBackupKind = 11;
constexpr qint64 CopyDay = 4320000000LL;
constexpr int CopyProgramMailbox = 3;
constexpr int CopyRefreshCommand = 13;
constexpr int CopyMaxBib = 59999;
constexpr int CopyMaxRun = 999;
constexpr quint64 CopyCollisionExcluded = 0x1408030;
constexpr quint64 CopyStopForResult = 0x14081B0;
// ANN, AUX_BIT, SKIP, FORERUNNER, SKIP_LAP, MEMO: no output when swapped
constexpr qint64 CopySwapSilent = 0x1488028;
constexpr int CopyPrintWithTime = 1;
constexpr int CopyPrintWithDate = 3;

// A value box with CANCEL and OK: true when the operator confirmed (OK or
// Enter), text then holds what was typed.
bool copyAsk(const QString &title, QString &text, int maxLength)
{
    const int key = InputBox::shared()->show(title, text, EventsListModelEx::tr("CANCEL"), EventsListModelEx::tr("OK"), QString(), QString(),
                                             QString(), Qt::ImhDigitsOnly, maxLength);
    return key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter;
}

qint64 copyKindBit(qint64 channel)
{
    if (channel == Flags::QSTART)
        return Flags::START_BIT_FLAG;
    if (channel == Flags::QSTOP)
        return Flags::STOP_BIT_FLAG;
    return Flags::LAP_BIT_FLAG;
}

} // namespace

// The athlete's result after a copy or a correction: ranked, shown and printed.
void EventsListModelEx::resultRefresh(const EventPtr &event, bool finalRefresh)
{
    if (!event || !m_race)
        return;
    EventPtr target = findLastEvent(QVariant(), int(event->getBibNumber()), int(event->getRun()), int(Flags::QSTOP),
                                    {}, 0, CopyStopForResult);
    if (!target && event->getLogicalChannel() != Flags::QSTART)
        target = event;
    if (!target)
        return;
    const int rankMode = m_printer && m_printer->isTotalPrintingEnabled ? int(Kov3Enum::RANK_TOTAL) : 0;
    Result result;
    calcRunResult(QVariant(), 0, 0, 0, target, rankMode, result, nullptr, m_race->bestTimeOfRuns);
    if (m_realTimeRankingModel)
        m_realTimeRankingModel->rankDisplay(result, m_race->displayMode);
    displayboardRefresh(target, false);
    if (!m_printer)
        return;
    const uint bib = uint(target->getBibNumber());
    const bool printAll = printAllAtStop();
    if (target->getLogicalChannel() != Flags::QSTOP) {
        if (!printAll)
            m_printer->printNetTimes(bib, false, result);
    } else if (finalRefresh && printAll) {
        m_printer->printAllLaps(bib, uint(target->getRun()), true);
    } else {
        m_printer->printNetTimes(bib, true, result);
    }
}

EventsListModelEx::EventPtr EventsListModelEx::transferEvent(const EventPtr &event, int bibNumber, int run,
                                                             int logicalChannel)
{
    if (!event)
        return {};
    // The copy is stored before the source is annulled, so that a failing
    // store never leaves the time annulled without its successor.
    const quint64 flags = quint64((event->getFlag() & ~Flags::ANN_FLAG) | Flags::KEYB_FLAG);
    const EventPtr moved =
        store(boost::none, bibNumber, uint(run), uint(logicalChannel), uint(event->getPhysicalChannel()),
              event->getTicks(), event->getTicksAux(), event->getAux(), event->getPenalty(),
              event->getTimeCorrection(), event->getRadioSpeed(), flags, event->getExtra(), event->getAux2(),
              event->getDeviceId(), event->getSyncOrigin());
    if (!moved)
        return {};
    if (!annulEvent(event, true, true, true))
        qWarning() << "The source of a transferred event could not be annulled:" << event->getIdEvent();
    return moved;
}

bool EventsListModelEx::duplicateEvent(int row)
{
    return duplicateEvent(get(row));
}

bool EventsListModelEx::duplicateEvent(const EventPtr &event)
{
    if (!event)
        return false;
    try {
        const qint64 flag = event->getFlag();
        if (programKind() == CopySimpleStopwatchKind) {
            const EventPtr copy = store(boost::none, int(event->getBibNumber()), uint(event->getRun()),
                                        uint(event->getLogicalChannel()), uint(event->getPhysicalChannel()),
                                        event->getTicks(), event->getTicksAux(), event->getAux(), event->getPenalty(),
                                        event->getTimeCorrection(), event->getRadioSpeed(),
                                        quint64((flag & ~Flags::ANN_FLAG) | Flags::KEYB_FLAG), event->getExtra());
            if (!copy)
                return false;
            Utils::postMailbox(CopyProgramMailbox, CopyRefreshCommand, QVariant::fromValue(copy), true);
            return true;
        }
        int list = -1;
        if (flag & Flags::START_BIT_FLAG)
            list = 0;
        else if (flag & Flags::STOP_BIT_FLAG)
            list = 1;
        else if (flag & Flags::LAP_BIT_FLAG)
            list = 2;
        if (list < 0)
            return false;
        // The running program takes the impulse as a new one.
        auto impulse = EventPtr::create();
        impulse->setTicks(event->getTicks());
        impulse->setLogicalChannel(event->getLogicalChannel());
        impulse->setPhysicalChannel(0);
        RawEventsListModel::pushEventToList(list, impulse);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void EventsListModelEx::swapAllEvents(uint bibNumber1, int run1, uint bibNumber2, uint run2)
{
    EventList snapshot;
    {
        QMutexLocker locker(&m_lock);
        snapshot = m_rows;
    }
    const auto isOf = [](const Event &e, uint bib, qint64 run) {
        return bib != 0 && e.getBibNumber() == qint64(bib) && e.getRun() == run;
    };
    try {
        // The receivers withdraw the old records first.
        for (const EventPtr &e : std::as_const(snapshot)) {
            if (!(e->getFlag() & CopySwapSilent) && (isOf(*e, bibNumber1, run1) || isOf(*e, bibNumber2, run2))) {
                outputEvent(e, 'a');
                printLine(e, Printer::AnnulledLine);
            }
            applicationHook();
        }
        for (const EventPtr &e : std::as_const(snapshot)) {
            if (e->getFlag() & Flags::NOT_VALID_MASK) {
                applicationHook();
                continue;
            }
            boost::optional<QPair<uint, uint>> to;
            if (isOf(*e, bibNumber1, run1))
                to = qMakePair(bibNumber2, run2);
            else if (isOf(*e, bibNumber2, run2))
                to = qMakePair(bibNumber1, uint(run1));
            if (to) {
                EventPtr event = e;
                EventModification change;
                if (to->first != 0) {
                    change.BibNumber = to->first;
                    change.Run = to->second;
                } else {
                    // No second athlete: the run is annulled.
                    change.orMask = quint64(Flags::ANN_FLAG);
                }
                if (!modifyEvent(event, change))
                    throw Exceptions::VqException(QStringLiteral("an event of the exchange could not be stored"));
                if (to->first != 0 && !(event->getFlag() & (Flags::FORERUNNER_FLAG | Flags::AUX_BIT_FLAG))) {
                    outputEvent(event, 'C');
                    printLine(event, Printer::SubstituteLine);
                }
            }
            applicationHook();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

bool EventsListModelEx::copyEvent(KeyControl *keyControl, QObject *inputItem, EventPtr event, int bibNumber, int run,
                                  uint physicalChannel, int logicalChannel, quint64 kindFlags, bool entryOption,
                                  bool refreshAfterCopy, bool checkCollision)
{
    if (!keyControl)
        return false;
    try {
        const int kind = programKind();
        const bool singleStart = kind == CopySingleStartKind || kind == CopyGroupStartKind;
        const bool pcOnlineOrBackup = kind == CopyPcOnlineKind || kind == CopyBackupKind;
        const bool groupMode = m_race && m_race->isGroupMode;
        const bool existing = bool(event);
        qint64 day = 0;
        boost::optional<qint64> oldTime;
        quint64 endKeys = 0;
        if (event) {
            if (!event->getTicks())
                throw Exceptions::VqException(QStringLiteral("the event has no time to correct"));
            day = *event->getTicks() / CopyDay;
            oldTime = DateTime::getTimeOfDay(*event->getTicks());
            endKeys = (kind == CopyShowJumpingKind || kind == CopySwimmingKind) ? 0x200000083ULL
                : singleStart                                                 ? 0x200100387ULL
                                                                              : 0x200000383ULL;
        } else {
            day = DateTime::getDate() / CopyDay;
            endKeys = singleStart ? 0x200100085ULL : 0x200000081ULL;
        }
        int key = 0;
        const qint64 time =
            keyControl->getTime(inputItem, true, false, oldTime, endKeys, boost::none, &key, nullptr, 0, boost::none, 0, nullptr,
                                entryOption);
        if (key == Qt::Key_Escape)
            return false;
        const bool timeChanged = !oldTime || time != *oldTime;
        bool dayChanged = false;
        bool abandoned = false;
        const auto notPcOnlineNorGroupStart = [&](const EventPtr &e) {
            return !pcOnlineOrBackup && !(e->getLogicalChannel() == Flags::QSTART && groupMode);
        };

        if (key == Qt::Key_F1) {
            const QString shown = DateTime::displayDate(day * CopyDay);
            QString text = shown;
            qint64 parsed = 0;
            if (!copyAsk(EventsListModelEx::tr("Enter new date"), text, 10) || text == shown
                || !DateTime::stringToDateWithPoint(text, parsed))
                abandoned = true;
            else if (parsed / CopyDay != day) {
                day = parsed / CopyDay;
                dayChanged = true;
            }
        } else if (key == Qt::Key_F2 && event) {
            const QString shown = QString::number(event->getRun());
            QString text = shown;
            int r = 0;
            if (!copyAsk(EventsListModelEx::tr("Enter new run"), text, 3) || text.trimmed() == shown
                || !typedNumber(text, 1, CopyMaxRun, r)) {
                abandoned = true;
            } else {
                const uint o = uint(event->getRun());
                const int bib = int(event->getBibNumber());
                const int channel = int(event->getLogicalChannel());
                const EventPtr other =
                    bib == 0 ? EventPtr() : findLastEvent(QVariant(), bib, r, channel, {}, 0, CopyCollisionExcluded);
                if (!other || other == event || askAnnulPrevious(other)) {
                    printLine(event, Printer::AnnulledLine);
                    EventModification change;
                    change.Run = r;
                    change.orMask = quint64(Flags::KEYB_FLAG);
                    if (!modifyEvent(event, change))
                        return false;
                    stopRankingRefresh(event, o);
                    outputEvent(event, '0');
                    printLine(event, Printer::TimeOfDayLine);
                    EventSearch search;
                    initEventSearch(search, 0);
                    search.BibNumber = uint(bib);
                    search.Run = o;
                    search.nandBits = quint64(Flags::NOT_VALID_MASK);
                    if (bib != 0 && findEvent(search, false)
                        && askOperator(EventsListModelEx::tr("Other events exist for N.%1. Change run from %2 to %3")
                                        .arg(bib)
                                        .arg(o)
                                        .arg(r))) {
                        // Each one moved leaves the old run; a failure ends the walk.
                        for (int guard = rowCount(); guard > 0; --guard) {
                            EventSearch next = search;
                            initEventSearch(next, 0);
                            next.BibNumber = uint(bib);
                            next.Run = o;
                            next.nandBits = quint64(Flags::NOT_VALID_MASK);
                            const EventPtr t = findEvent(next, false);
                            if (!t)
                                break;
                            const int tChannel = int(t->getLogicalChannel());
                            if (const EventPtr inWay = findLastEvent(QVariant(), int(t->getBibNumber()), r, tChannel,
                                                                     {}, 0, CopyCollisionExcluded))
                                annulEvent(inWay, true, true, true);
                            stopRankingRefresh(event, o);
                            const EventPtr moved = transferEvent(t, int(t->getBibNumber()), r, tChannel);
                            if (!moved)
                                break;
                            outputEvent(moved, '0');
                            printLine(moved, Printer::TimeOfDayLine);
                        }
                    }
                    resultRefresh(event, false);
                }
            }
        } else if (key == Qt::Key_F3 && event) {
            QString text = QString::number(event->getBibNumber());
            int b = 0;
            int r = 1;
            if (!copyAsk(EventsListModelEx::tr("Enter new number"), text, 5) || !typedNumber(text, 1, CopyMaxBib, b)) {
                abandoned = true;
            } else if (!pcOnlineOrBackup) {
                QString runText = QString::number(event->getRun());
                if (!copyAsk(EventsListModelEx::tr("Enter new run"), runText, 3) || !typedNumber(runText, 1, CopyMaxRun, r))
                    abandoned = true;
            }
            if (!abandoned && !(b == event->getBibNumber() && r == event->getRun())) {
                const int channel = int(event->getLogicalChannel());
                const EventPtr other = findLastEvent(QVariant(), b, r, channel, {}, 0, CopyCollisionExcluded);
                if (!other || other == event || askAnnulPrevious(other)) {
                    if (askOperator(EventsListModelEx::tr("Annul source event"))) {
                        stopRankingRefresh(event, uint(event->getRun()));
                        const EventPtr moved = transferEvent(event, b, r, channel);
                        if (!moved)
                            return false;
                        event = moved;
                    } else {
                        auto impulse = EventPtr::create();
                        impulse->setTicks(event->getTicks());
                        impulse->setPhysicalChannel(event->getPhysicalChannel());
                        impulse->setLogicalChannel(event->getLogicalChannel());
                        impulse->setRadioSpeed(event->getRadioSpeed());
                        impulse->setTicksAux(event->getTicksAux());
                        const EventPtr copy = storeEvent(
                            b, impulse, r, quint64((event->getFlag() & ~Flags::ANN_FLAG) | Flags::KEYB_FLAG));
                        if (!copy)
                            return false;
                        if (notPcOnlineNorGroupStart(copy) && refreshAfterCopy)
                            resultRefresh(copy, false);
                        event = copy;
                    }
                    outputEvent(event, '0');
                    printLine(event, Printer::TimeOfDayLine);
                    if (notPcOnlineNorGroupStart(event))
                        resultRefresh(event, false);
                }
            }
        }
        if (abandoned || (!timeChanged && !dayChanged))
            return false;

        char letter = 'K';
        if (!event) {
            uint channel = uint(logicalChannel);
            if (channel >= 1 && channel <= Flags::QMAX_LAP_NUMBER && m_groupsModel && m_race) {
                const uint laps = m_groupsModel->getTotalLaps(uint(bibNumber), uint(run), boost::none,
                                                              m_race->lapToBeStop);
                if (laps == channel
                    && !findLastEvent(QVariant(), bibNumber, run, int(Flags::QSTOP), {}, 0, CopyCollisionExcluded))
                    channel = uint(Flags::QSTOP);
            }
            const quint64 flags =
                quint64((qint64(kindFlags) & ~Flags::KIND_MASK) | copyKindBit(channel) | Flags::KEYB_FLAG);
            // Bib 0 or run 0 would match any athlete: no collision then.
            if (checkCollision && bibNumber != 0 && run != 0) {
                if (const EventPtr other =
                        findLastEvent(QVariant(), bibNumber, run, int(channel), {}, 0, CopyCollisionExcluded);
                    other && !askAnnulPrevious(other))
                    return false;
            }
            auto impulse = EventPtr::create();
            impulse->setTicks(day * CopyDay + time);
            impulse->setPhysicalChannel(physicalChannel);
            impulse->setLogicalChannel(channel);
            event = storeEvent(bibNumber, impulse, run, flags);
            if (!event)
                return false;
            letter = '0';
        }
        EventModification change;
        change.Ticks = day * CopyDay + time;
        change.orMask = quint64(Flags::KEYB_FLAG);
        if (kind != CopyShowJumpingKind)
            change.andMask = ~quint64(Flags::NP_FLAG | Flags::NA_FLAG);
        if (!modifyEvent(event, change))
            return false;
        outputEvent(event, letter);
        printLine(event, existing ? Printer::CorrectionLine : Printer::TimeOfDayLine,
                  dayChanged ? CopyPrintWithDate : CopyPrintWithTime);
        if (kind != CopySwimmingKind && kind != CopyShowJumpingKind && notPcOnlineNorGroupStart(event))
            resultRefresh(event, true);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

} // namespace Vq::Kov3::UI

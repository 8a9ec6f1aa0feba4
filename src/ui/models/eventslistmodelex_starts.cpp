#include "eventslistmodelex.h"

#include "datetime.h"
#include "eventflags.h"
#include "inputbox.h"
#include "printer.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr int StartsSimpleStopwatchKind = 2;
constexpr int StartsSwimmingKind = 5;
constexpr int StartsPcOnlineKind = 7;
constexpr int StartsBackupKind = 11;
constexpr int StartsProgramMailbox = 3;
constexpr int StartsLaneCommand = 13;
constexpr int StartsHeatCommand = 14;
constexpr int StartsAutomobilismo = 5; // the simple stopwatch's car-racing set-up
constexpr int StartsMinLane = 1;
constexpr int StartsMaxLane = 10;
// Annulled, skipped, forerunner, skipped lap, memo: not a valid start or passage.
constexpr quint64 StartsInvalid = 0x1488020;
// The manual timing inputs of the swimming program.
constexpr qint64 StartsSwimmingSources = Flags::SWIMMING_MANUAL_FLAG | Flags::SWIMMING_3_MANUAL_FLAG;
// Annulled, skipped or memo: a start output as a plain record when moved.
constexpr qint64 StartsNoRecordMarks = Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::MEMO_FLAG;
// What a start moved to another heat loses: memo, skipped lap, skipped,
// annulled, and the lap and stop kinds.
constexpr qint64 StartsMovedClears = Flags::NOT_VALID_MASK | Flags::LAP_BIT_FLAG | Flags::STOP_BIT_FLAG;
// A passage of a simple-stopwatch run that is output again after a new start.
constexpr quint64 StartsRunPassageExcluded = quint64(Flags::NOT_VALID_MASK | Flags::START_BIT_FLAG);
constexpr qint64 StartsAnnulledOrSkipped = Flags::ANN_FLAG | Flags::SKIP_FLAG;

// Calls a method of a program object with QVariant arguments; the answer
// when the method gives one.
QVariant startsInvoke(QObject *program, const char *method, const QVariantList &arguments, bool answers = false)
{
    QVariant result;
    if (!program)
        return result;
    QGenericArgument a[3];
    for (int i = 0; i < arguments.size() && i < 3; ++i)
        a[i] = Q_ARG(QVariant, arguments.at(i));
    const bool called = answers
        ? QMetaObject::invokeMethod(program, method, Qt::DirectConnection, Q_RETURN_ARG(QVariant, result), a[0], a[1],
                                    a[2])
        : QMetaObject::invokeMethod(program, method, Qt::DirectConnection, a[0], a[1], a[2]);
    if (!called)
        qWarning() << "The program object has no" << method;
    return result;
}

// Every event the search finds, forward from the first event, in list order;
// collected before any is changed, so that a change cannot be found again.
QList<QSharedPointer<Entities::Event>> startsCollect(const EventsListModelEx &model, EventSearch search)
{
    QList<QSharedPointer<Entities::Event>> found;
    model.startEventSearch(search, 0);
    while (search.current) {
        const QSharedPointer<Entities::Event> event = model.findEvent(search, false);
        if (!event)
            break;
        found << event;
        search.current = model.move(event, +1);
    }
    return found;
}

} // namespace

void EventsListModelEx::changeAllTimesCronoCut()
{
    try {
        QMutexLocker locker(&m_lock);
        for (int row = 0; row < rowCount(); ++row) {
            EventPtr event = get(row);
            if (!event)
                continue;
            DateTime::OptionalTicks ticks = event->getTicks();
            DateTime::OptionalTicks ticksAux = event->getTicksAux();
            DateTime::roundOptionalTimeToRacePrecision(ticks);
            DateTime::roundOptionalTimeToRacePrecision(ticksAux);
            if (!ticks && !ticksAux)
                continue;
            EventModification change;
            change.Ticks = ticks;
            change.TicksAux = ticksAux;
            // modifyEvent writes only what changed.
            modifyEvent(event, change);
            applicationHook();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- swimming heats ----

EventsListModelEx::EventPtr EventsListModelEx::latestHeatStart(uint heat, quint64 excluded) const
{
    EventSearch search;
    startEventSearch(search, 1);
    search.Run = heat;
    search.LogicalChannel = uint(Flags::QSTART);
    search.nandBits = excluded;
    // A heat's start carries no bib of its own.
    search.overrideBibRequired = true;
    search.bibRequired = false;
    return findEvent(search, false);
}

bool EventsListModelEx::annulHeatStarts(uint heat)
{
    EventPtr start = latestHeatStart(heat, StartsInvalid);
    if (!start)
        return true;
    const QString time = DateTime::displayCronoTime(start->getTicks() ? *start->getTicks() : 0).trimmed();
    const QString title = tr("Annul previous %1 (%2)")
                              .arg(Utils::getLogicalChannelString(uint(start->getLogicalChannel())), time);
    if (!askOperator(title))
        return false;
    printLine(start, Printer::SwimmingStartLine, 0);
    for (; start; start = latestHeatStart(heat, StartsInvalid)) {
        outputEvent(start, 'a');
        EventModification annul;
        annul.orMask = quint64(Flags::ANN_FLAG);
        // A start that cannot be annulled would be found again for ever.
        if (!modifyEvent(start, annul))
            return false;
        applicationHook();
    }
    return true;
}

bool EventsListModelEx::changeSwimmingLaneFromListView(int row, const QString &laneStr)
{
    try {
        EventPtr event = eventOfRow(row);
        if (!event)
            return false;
        int lane = 0;
        if (!typedNumber(laneStr, StartsMinLane, StartsMaxLane, lane))
            return false;
        const boost::optional<qint64> oldLane = event->getAux();
        if (oldLane && *oldLane == lane)
            return false;
        const qint64 heat = event->getRun();
        const qint64 newFlags = event->getFlag() & ~StartsAnnulledOrSkipped;
        QObject *swimming = programObject(StartsSwimmingKind);
        const QVariant laneBib = startsInvoke(swimming, "getLaneBibNumber", {QVariant(heat), QVariant(qint64(lane))},
                                              true);
        const qint64 targetBib = laneBib.isValid() ? laneBib.toLongLong() : 0;

        // The event already in that lane, from the same timing source.
        quint64 andBits = 0;
        quint64 nandBits = StartsInvalid;
        if (programKind() == StartsSwimmingKind) {
            const qint64 sources = event->getFlag() & StartsSwimmingSources;
            andBits = quint64(sources);
            nandBits |= quint64(StartsSwimmingSources & ~sources);
        }
        // Without a bib the lane holds nobody to swap with (a bib of 0 would
        // match any event of the heat).
        EventPtr other = targetBib == 0 ? EventPtr()
                                        : findLastEvent(QVariant(), int(targetBib), int(heat),
                                                        int(event->getLogicalChannel()), {}, andBits, nandBits);
        if (other && isSameRow(other, event))
            other.clear();
        if (other) {
            if (!askOperator(tr("Lane %1 exists, substitute").arg(lane)))
                return false;
            EventModification swap;
            swap.BibNumber = event->getBibNumber();
            swap.Aux = oldLane ? *oldLane : 0;
            swap.flags = newFlags;
            if (!modifyEvent(other, swap))
                return false;
            outputEvent(other, 'C');
            applicationHook();
        }
        EventModification move;
        move.BibNumber = targetBib;
        move.Aux = lane;
        move.flags = newFlags;
        if (!modifyEvent(event, move))
            return false;
        outputEvent(event, other ? 'C' : '0');
        applicationHook();

        if (swimming && swimming->property("hasWorker").toBool()) {
            startsInvoke(swimming, "calcRanking", {QVariant(heat)});
            if (other)
                startsInvoke(swimming, "printResults", {QVariant::fromValue(other)});
            startsInvoke(swimming, "printResults", {QVariant::fromValue(event)});
        }
        if (oldLane)
            Utils::postMailbox(StartsProgramMailbox, StartsLaneCommand, QVariant(*oldLane), QVariant(heat));
        Utils::postMailbox(StartsProgramMailbox, StartsLaneCommand, QVariant(qint64(lane)), QVariant(heat));
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeSwimmingStartRunFromListView(int row, int run)
{
    try {
        const EventPtr selected = eventOfRow(row);
        if (!selected)
            return false;
        if (selected->getRun() == run && !(selected->getFlag() & StartsAnnulledOrSkipped))
            return true;
        const uint heat = uint(run);
        const uint oldHeat = uint(selected->getRun());
        if (!annulHeatStarts(heat))
            return false;

        QObject *swimming = programObject(StartsSwimmingKind);
        const bool usesBibs = swimming && swimming->property("isUsingBibNumbers").toBool();
        const int kind = programKind();
        const bool newEventAfterChanges = m_race && m_race->isCreateNewEventAfterChanges;
        for (EventPtr start = latestHeatStart(oldHeat, StartsInvalid); start;
             start = latestHeatStart(oldHeat, StartsInvalid)) {
            qint64 bib = start->getBibNumber();
            if (const boost::optional<qint64> lane = start->getAux(); lane && *lane != 0) {
                if (usesBibs) {
                    bib = startsInvoke(swimming, "getLaneBibNumber", {QVariant(qint64(heat)), QVariant(*lane)}, true)
                              .toLongLong();
                } else {
                    bib = *lane;
                    startsInvoke(swimming, "setLaneBibNumber", {QVariant(qint64(heat)), QVariant(*lane), QVariant(bib)});
                }
            }
            const qint64 flag = start->getFlag();
            char letter = 'C';
            if (flag & StartsNoRecordMarks)
                letter = '0';
            else if (start->getBibNumber() == 0 || !newEventAfterChanges)
                outputEvent(start, 'a');
            qint64 newFlags = (flag & ~StartsMovedClears) | Flags::START_BIT_FLAG;
            if (!(flag & (Flags::MEMO_FLAG | Flags::ANN_FLAG)))
                newFlags |= Flags::KEYB_FLAG;
            EventModification move;
            move.BibNumber = bib;
            move.Run = qint64(heat);
            move.LogicalChannel = Flags::QSTART;
            move.flags = newFlags;
            // A start left in the old heat would be found again for ever.
            if (!modifyEvent(start, move) || start->getRun() == qint64(oldHeat))
                return false;
            if (start->getFlag() & Flags::SKIP_FLAG)
                outputEvent(start, 'S');
            else if (kind == StartsPcOnlineKind || kind == StartsBackupKind)
                outputEvent(start, 'K');
            else
                outputEvent(start, letter);
            applicationHook();
        }
        printLine(selected, Printer::TimeOfDayLine, 1);
        Utils::postMailbox(StartsProgramMailbox, StartsHeatCommand, QVariant(qint64(oldHeat)), QVariant());
        Utils::postMailbox(StartsProgramMailbox, StartsHeatCommand, QVariant(qint64(heat)), QVariant());
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeSwimmingStartTicksFromListView(int row, const QString &ticksStr)
{
    try {
        const EventPtr event = eventOfRow(row);
        if (!event)
            return false;
        if (!event->getTicks())
            throw Exceptions::VqException(QStringLiteral("the heat's start has no time to change"));
        qint64 ticks = *event->getTicks();
        if (!DateTime::changeTimeAndDate(ticks, ticksStr, QString()))
            return false;
        if (ticks == *event->getTicks())
            return true;
        return changeSwimmingStartTicks(event, ticks);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::changeSwimmingStartTicks(const EventPtr &startEvent, qint64 ticks)
{
    if (!startEvent)
        return false;
    try {
        const qint64 heat = startEvent->getRun();
        const qint64 startFlag = startEvent->getFlag();
        const char startLetter = (startFlag & Flags::SKIP_FLAG) ? 'S' : (startFlag & Flags::NP_FLAG) ? 'P' : 'K';

        // Every valid start of the heat takes the new time.
        EventSearch search;
        initEventSearch(search, 0);
        search.Run = uint(heat);
        search.LogicalChannel = uint(Flags::QSTART);
        search.nandBits = quint64(Flags::DEFAULT_EXCLUDED_MASK);
        search.overrideBibRequired = true;
        search.bibRequired = false;
        const QList<EventPtr> starts = startsCollect(*this, search);
        for (EventPtr start : starts) {
            EventModification change;
            change.Ticks = ticks;
            change.orMask = quint64(Flags::KEYB_FLAG);
            if (!modifyEvent(start, change))
                continue;
            outputEvent(start, startLetter);
            applicationHook();
        }

        // The passages of the heat are sent again, relative to the new start,
        // unless the start was taken by hand.
        if (!(startFlag & Flags::SWIMMING_MANUAL_FLAG)) {
            EventSearch passages;
            initEventSearch(passages, 0);
            passages.Run = uint(heat);
            passages.nandBits = quint64(StartsAnnulledOrSkipped | Flags::START_BIT_FLAG);
            passages.overrideBibRequired = true;
            passages.bibRequired = false;
            for (const EventPtr &found : startsCollect(*this, passages)) {
                outputEvent(found, '0');
                applicationHook();
            }
        }
        printLine(startEvent, Printer::TimeOfDayLine, 1);
        Utils::postMailbox(StartsProgramMailbox, StartsHeatCommand, QVariant(heat), QVariant());
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool EventsListModelEx::recoverySwimmingStartTimeFromListView(int row, int run)
{
    try {
        const EventPtr event = eventOfRow(row);
        if (!event)
            return false;
        const uint heat = uint(run);
        if (latestHeatStart(heat, StartsInvalid)) {
            if (!annulHeatStarts(heat))
                return false;
            Utils::postMailbox(StartsProgramMailbox, StartsHeatCommand, QVariant(qint64(heat)), QVariant());
        }
        startsInvoke(programObject(StartsSwimmingKind), "recoverStartTime", {QVariant::fromValue(event)});
        Utils::postMailbox(StartsProgramMailbox, StartsHeatCommand, QVariant(qint64(heat)), QVariant());
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// ---- simple stopwatch ----

bool EventsListModelEx::changeSimpleStopwatchStartTicksFromListView(int bibNumber, int run)
{
    try {
        EventPtr start = findStart(QVariant(), bibNumber, run, {}, false, false);
        if (!start)
            return false;
        InputBox *box = InputBox::shared();
        QString text = DateTime::formatOptionalTime(start->getTicks());
        const int key = box->show(tr("Enter start time"), text, tr("CANCEL"), tr("OK"), QString(), QString(),
                                  QString(), 0, 100, nullptr, QStringLiteral("00:00:00.0000;0"));
        if (key != Qt::Key_F2 && key != Qt::Key_Return && key != Qt::Key_Enter)
            return true;
        qint64 timeOfDay = 0;
        if (!DateTime::stringToTimeWithPoint(text, timeOfDay, false, QLatin1Char(':'), QLatin1Char('.')))
            return false;
        const qint64 oldTicks = start->getTicks() ? *start->getTicks() : 0;
        start->setTicks(DateTime::getDay(oldTicks, true) + timeOfDay);
        start->setFlag(start->getFlag() | Flags::KEYB_FLAG);
        if (const EventPtr written = update(start))
            start = written;
        outputEvent(start, '0');
        QObject *simple = programObject(StartsSimpleStopwatchKind);
        const bool sameLine = simple
            && (simple->property("isHippodromes").toBool()
                || simple->property("configuration").toInt() == StartsAutomobilismo);
        printLine(start, Printer::TimeOfDayLine, sameLine ? 1 : 0);

        // The passages of the run are sent again, relative to the new start.
        EventSearch search;
        initEventSearch(search, 0);
        search.BibNumber = uint(bibNumber);
        search.Run = uint(run);
        search.nandBits = StartsRunPassageExcluded;
        for (const EventPtr &found : startsCollect(*this, search)) {
            outputEvent(found, 'K');
            Utils::postMailbox(StartsProgramMailbox, StartsLaneCommand, QVariant::fromValue(found), QVariant(true));
            applicationHook();
        }
        printLine(start, Printer::TimeOfDayLine, 1);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

} // namespace Vq::Kov3::UI

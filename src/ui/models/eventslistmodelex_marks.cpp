// Did not start, did not finish and disqualification. DNS and DNF are events
// of their own, stored when the operator gives the mark; a disqualification
// marks every valid event of the run.

#include "eventslistmodelex.h"

#include "application.h"
#include "datetime.h"
#include "eventchange.h"
#include "eventflags.h"
#include "msgbox.h"
#include "printer.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr int MarksGroupStartKind = 1;
constexpr int MarksSimpleStopwatchKind = 2;
constexpr int MarksParallelSlalomKind = 3;
constexpr int MarksShowJumpingKind = 4;
constexpr int MarksSwimmingKind = 5;
constexpr int MarksDualTimerKind = 6;
constexpr int MarksPhaseTwoOffset = 99;
constexpr int MarksMaxBib = 59999;
// SPEED_BIT, ANN, SKIP, SKIP_LAP, MEMO
constexpr quint64 MarksExcluded = quint64(Flags::DEFAULT_EXCLUDED_MASK);

// The running program, the boards and the ranking hear of the mark.
void marksNotify(const QSharedPointer<Entities::Event> &event)
{
    if (!event)
        return;
    EventChange change;
    change.bibNumber = quint32(event->getBibNumber());
    change.run = quint32(event->getRun());
    change.logicalChannel = quint32(event->getLogicalChannel());
    if (event->getAux())
        change.aux = int(*event->getAux());
    change.flag = quint32(quint64(event->getFlag()));
    change.event = QVariant::fromValue(event);
    Utils::notifyEventChanged(&change, false, true);
}

// Bib 0 and run 0 would be "any" in the searches: a mark needs an athlete.
bool marksAthleteValid(int bibNumber, int run)
{
    if (bibNumber >= 1 && bibNumber <= MarksMaxBib && run >= 1)
        return true;
    qWarning() << "No athlete for a DNS, DNF or DSQ mark: bib" << bibNumber << "run" << run;
    return false;
}

} // namespace

namespace {

bool marksHandlesBib(QObject *simpleStopwatch)
{
    return simpleStopwatch && simpleStopwatch->property("isHandleBibNumber").toBool();
}

} // namespace

void EventsListModelEx::setDNF(int bibNumber, int run)
{
    if (!marksAthleteValid(bibNumber, run))
        return;
    try {
        const int kind = programKind();
        const bool auxChannel = kind == MarksSimpleStopwatchKind && marksHandlesBib(programObject(kind));
        const uint channel = uint(auxChannel ? Flags::QAUX : Flags::QSTOP);
        if (const EventPtr existing = findLastEvent(QVariant(), bibNumber, run, int(channel), {}, 0, MarksExcluded)) {
            if (!askOperator(tr("ATTENTION: STOP already present in memory. Delete STOP")))
                return;
            if (!annulEvent(existing, false, true, true))
                return;
        }
        const EventPtr mark =
            store(boost::none, bibNumber, uint(run), channel, 0, DateTime::roundTimeLowPrecision(DateTime::getDateTime()),
                  boost::none, boost::none, boost::none, boost::none, boost::none,
                  quint64(Flags::NA_FLAG | Flags::STOP_BIT_FLAG));
        if (!mark)
            return;
        outputEvent(mark, 'A');
        printLine(mark, Printer::NotFinishedLine);
        marksNotify(mark);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void EventsListModelEx::setDNS(int bibNumber, int run)
{
    if (!marksAthleteValid(bibNumber, run))
        return;
    try {
        const int kind = programKind();
        uint channel = uint(Flags::QSTART);
        quint64 flags = quint64(Flags::NP_FLAG | Flags::START_BIT_FLAG);
        if (kind == MarksGroupStartKind) {
            channel = uint(Flags::QSTOP);
            flags = quint64(Flags::NP_FLAG | Flags::STOP_BIT_FLAG);
        } else if (kind == MarksSimpleStopwatchKind && marksHandlesBib(programObject(kind))) {
            channel = uint(Flags::QAUX);
        }
        if (const EventPtr existing = findLastEvent(QVariant(), bibNumber, run, int(channel), {}, 0, MarksExcluded)) {
            const QString name = Utils::getLogicalChannelString(channel);
            if (!askOperator(tr("ATTENTION: %1 already present in memory. Delete %1").arg(name)))
                return;
            if (!annulEvent(existing, false, true, true))
                return;
        }
        const EventPtr mark = storeTime(boost::none, bibNumber, uint(run), channel, 0,
                                        DateTime::roundTimeLowPrecision(DateTime::getDateTime()), flags);
        if (!mark)
            return;
        outputEvent(mark, 'P');
        printLine(mark, Printer::NotStartedLine);
        marksNotify(mark);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void EventsListModelEx::resetDNF(int bibNumber, int run)
{
    if (!marksAthleteValid(bibNumber, run))
        return;
    try {
        const int kind = programKind();
        const bool auxChannel = kind == MarksSimpleStopwatchKind && marksHandlesBib(programObject(kind));
        const int channel = int(auxChannel ? Flags::QAUX : Flags::QSTOP);
        const EventPtr mark =
            findLastEvent(QVariant(), bibNumber, run, channel, {}, quint64(Flags::NA_FLAG), MarksExcluded);
        if (mark && annulEvent(mark, false, true, true))
            marksNotify(mark);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void EventsListModelEx::resetDNS(int bibNumber, int run, uint logicalChannel)
{
    if (!marksAthleteValid(bibNumber, run))
        return;
    try {
        const int kind = programKind();
        if (kind == MarksSimpleStopwatchKind && marksHandlesBib(programObject(kind)))
            logicalChannel = uint(Flags::QAUX);
        const EventPtr mark =
            findLastEvent(QVariant(), bibNumber, run, int(logicalChannel), {}, quint64(Flags::NP_FLAG), MarksExcluded);
        if (mark && annulEvent(mark, false, true, true))
            marksNotify(mark);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void EventsListModelEx::setQualifiedDisqualified(int bibNumber, int run)
{
    if (!marksAthleteValid(bibNumber, run))
        return;
    try {
        const int kind = programKind();
        EventSearch search;
        initEventSearch(search, 0);
        search.PhysicalChannel = 0xFFFF;
        search.LogicalChannel = uint(Flags::QNO_LOGICAL_CHANNEL);
        search.nandBits = MarksExcluded;
        // In group mode the group's starts are not the athlete's.
        if (m_race && m_race->isGroupMode)
            search.nandBits |= quint64(Flags::START_BIT_FLAG);
        if (kind == MarksSimpleStopwatchKind && marksHandlesBib(programObject(kind))) {
            search.hasAux2 = true;
            search.Aux2 = bibNumber;
            search.overrideBibRequired = true;
            search.bibRequired = false;
        } else {
            search.BibNumber = uint(bibNumber);
        }
        search.Run = uint(run);
        QObject *dual = programObject(MarksDualTimerKind);
        if (!dual)
            dual = programObject(MarksParallelSlalomKind);
        if (dual && dual->property("isPhaseBrackets").toBool() && m_race)
            search.Run += m_race->getCurrentRun() / 10 * 10;
        EventSearch probe = search;
        const EventPtr first = findEvent(probe, true);
        if (!first)
            return;
        const qint64 flag = first->getFlag();
        const bool disqualified =
            (flag & Flags::SQ_FLAG) || (kind == MarksShowJumpingKind && (flag & Flags::NA_FLAG));
        const quint64 marks = kind == MarksShowJumpingKind ? quint64(Flags::SQ_FLAG | Flags::NA_FLAG)
                                                           : quint64(Flags::SQ_FLAG);
        const auto apply = [&](const EventSearch &s) {
            if (disqualified)
                setBits(s, 0, marks, '0');
            else
                setBits(s, quint64(Flags::SQ_FLAG), 0, 'Q');
        };
        apply(search);
        if (kind == MarksSwimmingKind) {
            if (QObject *swimming = programObject(MarksSwimmingKind))
                QMetaObject::invokeMethod(swimming, "setLaneDisqualified", Qt::DirectConnection,
                                          Q_ARG(QVariant, QVariant(run)), Q_ARG(QVariant, QVariant(bibNumber)),
                                          Q_ARG(QVariant, QVariant(!disqualified)));
        }
        if (kind == MarksShowJumpingKind) {
            EventSearch phaseTwo = search;
            phaseTwo.Run += MarksPhaseTwoOffset;
            apply(phaseTwo);
        }
        if (m_printer) {
            const QString text = disqualified ? tr("N%1 R%2 is qualified") : tr("N%1 R%2 is disqualified");
            m_printer->printText(0, 0, text.arg(bibNumber).arg(run) + QStringLiteral("\r\n"));
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI

// What follows a change of an event made outside the running program's own
// worker: the program workers, the serial link, the real-time ranking, the
// displayboards and the printer hear of it, in that order.

#include "eventslistmodelex.h"

#include "displayboardcommand.h"
#include "eventchange.h"
#include "eventflags.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "printer.h"
#include "rankingslistmodelex.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "utils.h"
#include "vqexception.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr int OutputSingleStartKind = 0;
constexpr int OutputGroupStartKind = 1;
constexpr int OutputShowJumpingKind = 4;
constexpr int OutputSwimmingKind = 5;
constexpr int OutputPcOnlineKind = 7;
constexpr int OutputStopwatchKind = 10;
constexpr int OutputBackupKind = 11;
constexpr int ResultChangedOperation = 133;
constexpr int BoardRows = 16;
constexpr int BoardSelectsByGroup = 4;
constexpr quint64 ReOutputExcluded = quint64(Flags::SPEED_BIT_FLAG | Flags::ANN_FLAG | Flags::SKIP_FLAG); // 0x8030
constexpr quint64 ResultEventExcluded = 0x81b0; // SPEED, ANN, NP, NA, SKIP

// The status letter of the live output, or 0 for none.
char liveLetter(qint64 flag, bool withLetters)
{
    if (!withLetters)
        return (flag & Flags::ANN_FLAG) ? 'a' : 0;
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

} // namespace

void EventsListModelEx::sendResultToDisplayboards(const Result &result)
{
    RunningDisplayboard *board = m_displayboard;
    if (!board || !m_race)
        return;
    // A board narrowed to one group shows only results of that group.
    if (board->mode != BoardSelectsByGroup && board->selectedValue) {
        const boost::optional<int> asked =
            m_groupsModel ? m_groupsModel->isOfGroup(result.BibNumber, uint(board->run), board->selectedValue)
                          : boost::optional<int>();
        const boost::optional<int> own = result.Group ? boost::optional<int>(*result.Group) : boost::none;
        if (asked != own)
            return;
    } else if (board->mode == BoardSelectsByGroup) {
        const boost::optional<int> own = result.Group ? boost::optional<int>(*result.Group) : boost::none;
        if (own != board->selectedValue)
            return;
    }
    for (int track = 0; track < 2; ++track) {
        QMutexLocker locker(&board->trackMutex(track));
        DisplayboardCommand command;
        command.operation = ResultChangedOperation;
        command.bib = result.BibNumber;
        command.tick = 0u;
        if (result.Group)
            command.group = quint32(*result.Group);
        command.displayMode = m_race->displayMode;
        command.track = track;
        command.run = qint32(result.Run);
        command.logicalChannel = qint32(result.LogicalChannel);
        try {
            for (int row = 0; row < BoardRows; ++row)
                board->callRowFunction(row, command);
        } catch (const std::exception &e) {
            // A failing row ends this queue's rows; the other queue is still served.
            VQ_REPORT_EXCEPTION(e);
        }
    }
}

void EventsListModelEx::handleEvent(const EventPtr &event, bool reOutput, int fromLink, int sendRefresh, bool print)
{
    if (!event || !m_race)
        return;
    const qint64 flag = event->getFlag();
    if ((flag & Flags::AUX_BIT_FLAG) || ((flag & Flags::ANN_FLAG) && (flag & Flags::SILENT_ANNULLED_MASK)))
        return;
    const int kind = programKind();
    const uint bib = uint(event->getBibNumber());
    const uint run = uint(event->getRun());
    const qint64 channel = event->getLogicalChannel();

    // The program workers.
    EventChange change;
    change.bibNumber = bib;
    change.run = run;
    change.logicalChannel = quint32(channel);
    if (event->getAux())
        change.aux = int(*event->getAux());
    change.flag = quint32(quint64(flag));
    change.event = QVariant::fromValue(event);
    Utils::notifyEventChanged(&change, fromLink != 0, sendRefresh != 0);

    // Live output letter.
    const bool withLetters = bib != 0 || kind == OutputPcOnlineKind || kind == OutputBackupKind;
    if (const char letter = liveLetter(flag, withLetters); letter != 0 && m_serial)
        m_serial->serial_outLive(event, letter);

    // The event's record on the serial link.
    const char recordLetter = (flag & Flags::KEYB_FLAG) ? 'K' : '0';
    if (!reOutput) {
        if (!(flag & Flags::PLAIN_OUTPUT_MASK) && m_serial)
            m_serial->serial_outEvent(true, false, event, recordLetter,
                                      recordLetter == '0' && channel == Flags::QSTART);
    } else {
        const EventPtr current =
            findLastEvent(QVariant(), int(bib), int(run), int(channel), {}, 0, ReOutputExcluded);
        if (current && m_serial)
            m_serial->serial_outEvent(true, false, current, recordLetter,
                                      recordLetter == '0' && current->getLogicalChannel() == Flags::QSTART);
    }

    // The athlete's result for the real-time ranking.
    const int rankChannel = channel == Flags::QSTART && m_realTimeRankingModel
        ? m_realTimeRankingModel->rankLogicalChannel
        : int(channel);
    const EventPtr resultEvent = findLastEvent(QVariant(), int(bib), int(run), rankChannel, {}, 0, ResultEventExcluded);
    Result result;
    bool rankingChanged = false;
    if (resultEvent) {
        if (kind != OutputShowJumpingKind && kind != OutputSwimmingKind) {
            const bool totals = m_printer && m_printer->isTotalPrintingEnabled;
            calcRunResult(QVariant(), 0, 0, 0, resultEvent, totals ? int(Kov3Enum::RANK_TOTAL) : 0, result, nullptr,
                          m_race->bestTimeOfRuns, 0, true, true, false);
            if (m_realTimeRankingModel)
                rankingChanged = m_realTimeRankingModel->rankDisplay(result, m_race->displayMode) != 0;
        }
    } else if (channel != Flags::QSTART && kind != OutputSwimmingKind && m_realTimeRankingModel) {
        rankingChanged = m_realTimeRankingModel->rankPurge(bib, run, uint(channel), true, false);
    }
    if (rankingChanged)
        sendResultToDisplayboards(result);

    // Printouts.
    if (kind == OutputSwimmingKind || !print || !m_printer || (fromLink != 0 && !m_race->isPrintDataFromNet))
        return;
    m_printer->printEventLine(event, boost::none, 0, false);
    if (kind == OutputPcOnlineKind || kind == OutputBackupKind)
        return;
    bool printAll = false;
    if (kind == OutputSingleStartKind || kind == OutputGroupStartKind || kind == OutputStopwatchKind) {
        const QObject *program = programObject(kind == OutputStopwatchKind ? kind : OutputSingleStartKind);
        printAll = program && program->property("isPrintAllNetTimesAtStop").toBool();
    }
    if (channel != Flags::QSTOP) {
        if (printAll) {
            if (findFirstStoredEvent(int(bib), int(run), int(Flags::QSTOP), {}))
                m_printer->printAllLaps(bib, run, true);
            return;
        }
        m_printer->printNetTimes(bib, false, result);
        return;
    }
    if (printAll)
        m_printer->printAllLaps(bib, run, true);
    else
        m_printer->printNetTimes(bib, true, result);
}

} // namespace Vq::Kov3::UI

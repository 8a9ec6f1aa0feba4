// The list printouts of the thermal printer: the ranking, the groups, the
// starting list, the race statistics, the automatic start sequences and the
// event lists. Each holds the printer's mutex from its first line to its end
// mark, so that no event line of a timing worker cuts it.

#include "printer.h"

#include "application.h"
#include "athleteslistmodelex.h"
#include "datetime.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "eventslistsproxymodel.h"
#include "group.h"
#include "groupbib.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "race.h"
#include "rankingproxymodel.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "startinglistsproxymodel.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QScopeGuard>
#include <mutex>

namespace Vq::Kov3::UI {

namespace {

namespace ListFlags = Dal::EventFlags;

const QString ListBanner = QStringLiteral("************************\r\n");
const QString ListErrorColour = QStringLiteral("#d12f2f");
constexpr int ListErrorMs = 3000;
constexpr uint ListRunningFormat = 0x2000;
constexpr uint ListGapFormat = 0x8005;
constexpr uint ListStartTimeFormat = 0x2005;
constexpr uint ListCronoFormat = 0x4000;
constexpr qint64 ListTicksPerSecond = 50000;
constexpr int ListParallelSlalomKind = 3;
constexpr int ListShowJumpingKind = 4;
constexpr int ListDualTimerKind = 6;
constexpr int ListVintageCarsKind = 9;
// Ranking row status bits: disqualified, deleted, not arrived, not started.
constexpr quint64 ListStatusRowBits = 0x78;
constexpr quint64 ListTieMark = Kov3Enum::QRANK_JG;
constexpr quint64 ListTrackR = 0x20000000;
constexpr quint64 ListTrackB = 0x40000000;
// What the statistics never count: memo, skipped lap, forerunners, skipped,
// annulled and speed events.
constexpr quint64 ListStatisticsExcluded = 0x1488030 | quint64(ListFlags::USED_FORERUNNER_FLAG);

// A program's answer to one call, or the fallback while no such program runs.
template<typename T, typename A>
T listProgramCall(QObject *program, const char *method, const A &argument, const T &fallback)
{
    T value = fallback;
    if (!program
        || !QMetaObject::invokeMethod(program, method, Qt::DirectConnection, QReturnArgument<T>(QMetaType::fromType<T>().name(), value),
                                      QArgument<A>(QMetaType::fromType<A>().name(), argument)))
        return fallback;
    return value;
}

// "SURNAME Name", the name's first letter in capitals when it is longer than two.
QString listComposedName(const QString &surname, const QString &name)
{
    QString first = name;
    if (first.size() > 2)
        first[0] = first.at(0).toUpper();
    return (surname.toUpper() + QLatin1Char(' ') + first).trimmed();
}

QVector<QVariantMap> listRows(const SortFilterProxyModel &proxy)
{
    QVector<QVariantMap> rows;
    const int count = proxy.rowCount();
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(proxy.getData(i));
    return rows;
}

QString listText(const QVariantMap &row, const char *role)
{
    return row.value(QLatin1String(role)).toString();
}

// Ticks compared as optional values, an empty time below every time.
bool listEarlier(const boost::optional<qint64> &a, const boost::optional<qint64> &b)
{
    if (!a)
        return bool(b);
    return b && *a < *b;
}

} // namespace

// ---------------------------------------------------------------------------
// Shared pieces

void Printer::printListHeader(const QString &title)
{
    printData(16385, 2, title + QStringLiteral("\r\n"));
    const RunningRace *race = m_currentRace.load();
    const QSharedPointer<Entities::Race> entity = race ? race->getRace() : QSharedPointer<Entities::Race>();
    if (!entity)
        return;
    const QString name = entity->getRaceName();
    if (!name.isEmpty())
        printData(16385, 2, tr("Race name") + QStringLiteral(":\r\n") + name + QStringLiteral("\r\n"));
    if (const auto date = entity->getRaceDate()) {
        const QString pattern = application ? application->dateFormatString() : QStringLiteral("dd/MM/yyyy");
        const QString text = date->toString(pattern);
        if (!text.isEmpty())
            printData(16385, 2, tr("Race date") + QStringLiteral(": ") + text + QStringLiteral("\r\n"));
    }
    const auto category = entity->getCategory();
    if (category && !category->isEmpty())
        printData(16385, 2, tr("Category") + QStringLiteral(": ") + *category + QStringLiteral("\r\n"));
    const auto place = entity->getPlace();
    if (place && !place->isEmpty())
        printData(16385, 2, tr("Place") + QStringLiteral(": ") + *place + QStringLiteral("\r\n"));
}

void Printer::printListTotal(int total)
{
    printData(0, 0, tr("Total") + QStringLiteral(": ") + QStringLiteral("%1").arg(total));
}

void Printer::printListFooter(bool lineFeedsAfterBanner)
{
    const qint64 now = DateTime::getDateTime();
    printData(1, 2, tr("Date") + QStringLiteral(": "));
    printData(1, 2, DateTime::displayDate(now));
    printSkipLines(1);
    printData(1, 2, tr("Hour") + QStringLiteral(": "));
    printData(1, 2, DateTime::displayTime(now, 8));
    if (!lineFeedsAfterBanner)
        printLineFeed(1);
    printData(1, 2, ListBanner);
    if (lineFeedsAfterBanner)
        printLineFeed(2);
    printInternal(16385, 16, "%s", "");
    m_lastBibValid = false;
}

void Printer::reportPrintoutError(const QString &message, const std::exception &e, const char *function, int line)
{
    Utils::showInfoMessage(message + QStringLiteral(": ") + QString::fromUtf8(e.what()), ListErrorMs, ListErrorColour);
    Exceptions::inlineExceptionHandler(e.what(), function, "LibPrinter", quint64(line));
}

// ---------------------------------------------------------------------------
// Ranking

void Printer::printRanking(QObject *objRankingProxyModel, const QString &headerMessage, bool printALlLaps)
{
    auto *proxy = qobject_cast<RankingProxyModel *>(objRankingProxyModel);
    if (!proxy) {
        qWarning() << "printRanking: not a ranking proxy:" << objRankingProxyModel;
        return;
    }
    // The ranked passage and mode of the titles; the usual ones over any other rows.
    auto *source = qobject_cast<RankingsListModelEx *>(proxy->sourceModel());
    if (!canPrint())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    try {
        const RunningRace *race = m_currentRace.load();
        const int rankingType = race ? race->rankingType : 0;
        const int subType = race ? race->rankingSubTypeTime : 0;
        const bool arrivalOrList =
            rankingType == Kov3Enum::RANK_TYPE_ARRIVAL_TIME || rankingType == Kov3Enum::RANK_TYPE_TIME_LIST;
        const bool bibListing = arrivalOrList
            && (subType == Kov3Enum::RANK_SUB_TYPE_BIB_NUMBER || subType == Kov3Enum::RANK_SUB_TYPE_ALL_TIMES);
        const bool challenge = rankingType == Kov3Enum::RANK_TYPE_CHALLENGE;
        const bool points = race && race->penaltyPointVisualizationMode == 1;
        const bool names = isNamePrintoutEnabled;
        const bool nations = isNationPrintoutEnabled;
        QObject *dual = programObject(ListParallelSlalomKind);
        if (!dual)
            dual = programObject(ListDualTimerKind);
        const QVector<QVariantMap> rows = listRows(*proxy);

        // A penalty (or points) column before the time.
        bool penaltyColumn = false;
        if (QObject *showJumping = programObject(ListShowJumpingKind); showJumping && !rows.isEmpty()) {
            const uint r = listText(rows.first(), "Run").toUInt();
            const bool tableA1 = listProgramCall<QString>(showJumping, "getTableFISE", r, QString()) == QLatin1String("A");
            const bool tableA2 = listProgramCall<QString>(showJumping, "getTableFISE2", r, QString()) == QLatin1String("A");
            if (listProgramCall<bool>(showJumping, "isTwoPhases", r, false)) {
                switch (listProgramCall<int>(showJumping, "getPhaseRankType", r, -1)) {
                case 0:
                case 3:
                case 4:
                case 5:
                    penaltyColumn = tableA2;
                    break;
                case 2:
                    penaltyColumn = tableA1;
                    break;
                case 1:
                    penaltyColumn = tableA1 || tableA2;
                    break;
                default:
                    break;
                }
            } else {
                penaltyColumn = tableA1;
            }
        } else {
            penaltyColumn = programObject(ListVintageCarsKind) != nullptr;
        }

        printListHeader(tr("RANKING"));
        printSkipLines(1);
        printData(1, 2, headerMessage);
        printSkipLines(1);
        if (race && race->rankingColor != Kov3Enum::RANK_NO_COLOR) {
            const int track = race->rankingColor == Kov3Enum::RANK_TRACK_R ? 0 : 1;
            printData(1, 2, tr("Track") + QStringLiteral(": ")
                                + listProgramCall<QString>(dual, "getTrackColorString", track, QString())
                                + QStringLiteral("\r\n"));
        }

        const uint lap = source ? source->getRankLogicalChannel() : uint(Kov3Enum::QSTOP);
        const int mode = source ? int(source->getRankResultType()) : int(Kov3Enum::RANK_RUN);
        bool speedMode = false;
        const auto columnHeader = [&]() {
            QStringList lines;
            const QString time = tr("              Time ");
            if (arrivalOrList && subType == Kov3Enum::RANK_SUB_TYPE_BIB_NUMBER) {
                if (penaltyColumn)
                    lines << (points ? tr("Rnk  Run    Points") : tr("Rnk  Run    Penalty")) << time;
                else
                    lines << tr("Rnk  Run      Time ");
            } else if (arrivalOrList && subType == Kov3Enum::RANK_SUB_TYPE_ALL_TIMES) {
                lines << tr("Rnk  Num     Run   ");
                if (penaltyColumn)
                    lines << (points ? tr("            Points") : tr("            Penalty"));
                lines << time;
            } else if (rankingType == Kov3Enum::RANK_TYPE_INTERMEDIATE) {
                penaltyColumn = false;
                lines << (lap != 0 ? tr("Lap") + QString::asprintf(" %3.1u", lap) : tr("Lap F"));
                lines << tr("Rnk  Num      Time ");
            } else if (rankingType == Kov3Enum::RANK_TYPE_SPEED) {
                penaltyColumn = false;
                speedMode = true;
                if (mode == Kov3Enum::RANK_RUN || mode == Kov3Enum::RANK_TOTAL)
                    lines << (lap != 0 ? tr("Speed Base") + QString::asprintf("     %u", lap)
                                       : tr("Speed Base:START-STOP"));
                else if (mode == Kov3Enum::RANK_LAP)
                    lines << (lap == 0 ? tr("Speed Base:START")
                                       : lap == Kov3Enum::QSTOP ? tr("Speed Base:STOP")
                                                                : tr("Speed Base") + QString::asprintf("     %u", lap));
                EventsListModelEx *events = m_eventsModel.data();
                const bool speedBase = events
                    && ((mode == Kov3Enum::RANK_AVG_SPEED_ST && events->existAvgSpeedBaseSt(int(lap)))
                        || (mode == Kov3Enum::RANK_AVG_SPEED && events->existAvgSpeedBase(int(lap)))
                        || (mode == Kov3Enum::RANK_RADIO_SPEED && events->existRadioSpeedBase(int(lap))));
                lines << (speedBase ? tr("Rnk  Num   Speed") + QStringLiteral("[%1]").arg(race ? race->getSpeedString() : QString())
                                    : tr("Rnk  Num      Time "));
            } else if (penaltyColumn) {
                lines << (points ? tr("Rnk  Num    Points") : tr("Rnk  Num    Penalty")) << time;
            } else {
                lines << tr("Rnk  Num      Time ");
            }
            // The last title line is followed by an empty one.
            for (int k = 0; k < lines.size(); ++k)
                printData(1, 2, lines.at(k) + (k + 1 == lines.size() ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n")));
        };

        QString lastRun;
        QString lastGroup;
        QString lastChallenge;
        boost::optional<quint64> lastStatus;
        bool headerPending = true;
        const auto statusOf = [](const QVariantMap &row) {
            return row.value(QStringLiteral("RankingFlag")).toULongLong() & ~quint64(ListTieMark);
        };
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantMap &row = rows.at(i);
            const QString rank = listText(row, "RankingPosition");
            const QString run = listText(row, "Run");
            const QString bib = listText(row, "BibNumber");
            const QString nation = listText(row, "Nation");
            const QString netTime = listText(row, "NetTime");
            const QString gap = listText(row, "TimeGap");
            const QString group = listText(row, "RankingGroup");
            const quint64 rankingFlag = row.value(QStringLiteral("RankingFlag")).toULongLong();
            const quint64 status = statusOf(row);
            const QString composed =
                names ? listComposedName(listText(row, "Surname"), listText(row, "Name")) : QString();

            if (!bibListing && run != lastRun && !run.isEmpty()) {
                lastRun = run;
                if (!headerPending)
                    printLineFeed(1);
                const QString phase = listProgramCall<QString>(dual, "getPhaseName", run.toInt(), QString());
                if (phase.isEmpty())
                    printData(1, 2, tr("Run") + QLatin1Char(' ') + run + QStringLiteral("\r\n"));
                else
                    printData(1, 2, tr("Run") + QLatin1Char(' ') + QString::number(run.toInt() % 10)
                                        + QLatin1Char(' ') + phase + QStringLiteral("\r\n"));
                headerPending = true;
                lastGroup.clear();
                lastStatus = boost::none;
            }
            if (group != lastGroup && !group.isEmpty()) {
                if (!headerPending)
                    printLineFeed(1);
                lastGroup = group;
                printData(1, 2, m_groupsModel ? m_groupsModel->getGroupName(run.toUInt(), group.toUInt()) : QString());
                printLineFeed(1);
                headerPending = true;
                lastStatus = boost::none;
            }
            if (!challenge && (!lastStatus || *lastStatus != status)) {
                lastStatus = status;
                if (!headerPending)
                    printLineFeed(1);
                int count = 1;
                for (int j = i + 1; j < rows.size(); ++j) {
                    const QString nextRun = listText(rows.at(j), "Run");
                    const QString nextGroup = listText(rows.at(j), "RankingGroup");
                    if ((!bibListing && nextRun != lastRun && !nextRun.isEmpty())
                        || (nextGroup != lastGroup && !nextGroup.isEmpty()) || statusOf(rows.at(j)) != status)
                        break;
                    ++count;
                }
                const QString counted = QStringLiteral("(%1)").arg(count) + QStringLiteral("\r\n");
                if (status & Kov3Enum::QRANK_OUT_AFTER_PHASE1)
                    printData(1, 2, tr("Elim. after Ph.1") + QStringLiteral("\r\n"));
                if (status & Kov3Enum::QRANK_SQ)
                    printData(1, 2, tr("Disqualified") + counted);
                else if (status & Kov3Enum::QRANK_EL)
                    printData(1, 2, tr("Deleted") + counted);
                else if (status & Kov3Enum::QRANK_NP)
                    printData(1, 2, tr("Not Started") + counted);
                else if (status & Kov3Enum::QRANK_NA)
                    printData(1, 2, tr("Not Finished") + counted);
                else if (!(status & Kov3Enum::QRANK_OUT_AFTER_PHASE1) && !headerPending)
                    printSkipLines(1);
                headerPending = true;
            }
            if (!challenge && (status & ListStatusRowBits)) {
                if (headerPending) {
                    headerPending = false;
                    printSkipLines(1);
                    printData(1, 2, (bibListing ? tr(" Num  Run   ") : tr(" Num ")) + QStringLiteral("\r\n"));
                }
                int width = 17;
                if (bibListing) {
                    printData(1, 2, QString::asprintf("%5.5s %3.3s", bib.toUtf8().constData(), run.toUtf8().constData()));
                    width = 13;
                } else {
                    printData(1, 2, QString::asprintf("%5.5s", bib.toUtf8().constData()));
                }
                if (names && !composed.isEmpty())
                    printData(1, 2, QLatin1Char(' ') + (nations ? nationAndName(nation, composed, width - 4)
                                                                : fitText(composed, width))
                                        + QStringLiteral("\r\n"));
                else
                    printSkipLines(1);
                continue;
            }

            // A ranked row.
            if (headerPending) {
                headerPending = false;
                printSkipLines(1);
                columnHeader();
            }
            const QString challengeText = listText(row, "Challenge");
            if (challenge && challengeText != lastChallenge && !challengeText.isEmpty()) {
                lastChallenge = challengeText;
                printData(1, 2, tr("Challenge") + QStringLiteral(": ") + challengeText + QStringLiteral("\r\n"));
                printSkipLines(1);
            }
            const quint64 flag = row.value(QStringLiteral("Flag")).toULongLong();
            if (bibListing && subType == Kov3Enum::RANK_SUB_TYPE_BIB_NUMBER) {
                printData(0, 0, QString::asprintf("%-4.4s %-5.5s", rank.toUtf8().constData(), run.toUtf8().constData()));
            } else if (bibListing) {
                printData(1, 2, QString::asprintf("%-4.4s %-5.5s    %-3.3s\r\n", rank.toUtf8().constData(),
                                                  bib.toUtf8().constData(), run.toUtf8().constData()));
                printData(0, 0, QString(10, QLatin1Char(' ')));
            } else if (challenge && (flag & (ListTrackR | ListTrackB))) {
                const QString letter =
                    listProgramCall<QString>(dual, "getTrackColorChar", (flag & ListTrackR) ? 0 : 1, QString()).left(1);
                printData(0, 0, QString::asprintf("%-4.4s", rank.toUtf8().constData())
                                    + (letter.isEmpty() ? QStringLiteral(" ") : letter)
                                    + QString::asprintf("%-5.5s", bib.toUtf8().constData()));
            } else {
                printData(0, 0, QString::asprintf("%-4.4s %-5.5s", rank.toUtf8().constData(), bib.toUtf8().constData()));
            }
            bool penaltyOk = false;
            const double penalty = row.value(QStringLiteral("Penalty")).toString().toDouble(&penaltyOk);
            if (speedMode) {
                printData(0, 0, QString(7, QLatin1Char(' ')));
                if (penaltyOk)
                    printData(1, 2, DateTime::displayTime(Utils::secondsToTicks(penalty), 8193, true).trimmed()
                                        + QStringLiteral("\r\n"));
                else
                    printSkipLines(1);
            } else {
                if (penaltyColumn) {
                    printData(0, 0, QString(7, QLatin1Char(' ')));
                    if (penaltyOk)
                        printData(1, 2, DateTime::displayPenalty(penalty, ListRunningFormat) + QStringLiteral("\r\n"));
                    else
                        printSkipLines(1);
                    printData(0, 0, QString(10, QLatin1Char(' ')));
                }
                if (challenge) {
                    if (status & (Kov3Enum::QRANK_SQ | Kov3Enum::QRANK_EL))
                        printData(1, 2, tr("DSQ", "DISQUALIFIED") + QStringLiteral("\r\n"));
                    else if (status & Kov3Enum::QRANK_NP)
                        printData(1, 2, tr("DNS", "DID NOT STARTED") + QStringLiteral("\r\n"));
                    else if (status & Kov3Enum::QRANK_NA)
                        printData(1, 2, tr("DNF", "DID NOT FINISHED") + QStringLiteral("\r\n"));
                    else if (netTime.isEmpty())
                        printSkipLines(1);
                    else
                        printData(1, 2, DateTime::displayNetTime(netTime.toLongLong(), 32, false) + QStringLiteral("\r\n"));
                } else if (netTime.isEmpty()) {
                    printSkipLines(1);
                } else {
                    QString text = DateTime::displayNetTime(netTime.toLongLong(), 32, false);
                    // A tie decided by the judge.
                    if ((rankingFlag & ListTieMark) && !text.isEmpty())
                        text[text.size() - 1] = QLatin1Char('*');
                    printData(1, 2, text + QStringLiteral("\r\n"));
                }
                if (isPrintGap) {
                    const bool leader = rank == QLatin1String("1");
                    if (!leader && !(status & ListStatusRowBits) && !netTime.isEmpty() && !gap.isEmpty()) {
                        printData(1, 2, QString::asprintf(
                                            "%24.24s",
                                            DateTime::displayTimeGap(gap.toLongLong(), 32, false, false).toUtf8().constData()));
                    } else if ((!leader || !challenge) && composed.isEmpty()) {
                        printSkipLines(1);
                    }
                }
            }
            if (printALlLaps)
                printAllLaps(bib.toUInt(), run.toUInt(), false);
            if (!composed.isEmpty())
                printData(1, 2, (nations ? nationAndName(nation, composed, 19) : fitText(composed, 23))
                                    + QStringLiteral("\r\n\r\n"));
        }
    } catch (const std::exception &e) {
        reportPrintoutError(tr("Error printing ranking"), e, "Vq::Kov3::UI::Printer::printRanking", __LINE__);
    }
    printLineFeed(1);
    printListFooter(false);
}

void Printer::requestRankingPrintout()
{
    bool idle = false;
    if (!m_rankingRequestBusy.compare_exchange_strong(idle, true)) {
        qInfo() << "A ranking printout is under way; the request for another is dropped";
        return;
    }
    // The proxy lives and reads the rankings in the printer's thread, never
    // in the thread of the link that asked.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            const auto done = qScopeGuard([this]() { m_rankingRequestBusy = false; });
            RunningRace *race = m_currentRace.load();
            if (!race || !race->realTimeRankingModel) {
                qInfo() << "A ranking printout was asked for without an open race";
                return;
            }
            RankingProxyModel proxy;
            proxy.setRankingSet(race->getIdRace());
            proxy.setLogicalChannel(uint(Kov3Enum::QSTOP));
            proxy.setSortRoleName("RankingPosition");
            proxy.setSortOrder(Qt::AscendingOrder);
            proxy.setSource(race->realTimeRankingModel);
            proxy.componentComplete();
            printRanking(&proxy, tr("Ranking"), false);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
// Groups

void Printer::printGroups()
{
    if (!canPrint())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    bool rangeMet = false;
    if (GroupsListModelEx *groups = m_groupsModel.data()) {
        // Printer first, then the groups: the model holds still meanwhile.
        groups->lock();
        const auto unlock = qScopeGuard([groups]() { groups->unlock(); });
        for (int i = 0; i < groups->rowCount(); ++i) {
            const auto group = groups->getGroupAt(i);
            if (!group)
                continue;
            if (!rangeMet)
                printData(0, 0, tr("Groups Structure") + QStringLiteral("   \r\n"));
            const auto ranges = group->getGroupBibs();
            qint64 bibs = 0;
            for (const auto &range : ranges) {
                // A range without its first bib covers none; one without its last, one.
                if (range->getBibFrom() < 0)
                    continue;
                bibs += range->getBibTo() == -1 ? 1 : qMax<qint64>(0, range->getBibTo() - range->getBibFrom() + 1);
            }
            const auto name = group->getGroupName();
            const QString title = name ? QStringLiteral("#%1 ").arg(i + 1) + *name
                                       : tr("Group") + QStringLiteral("  #%1").arg(i + 1);
            printData(0, 0, title + QStringLiteral(" (") + QString::number(bibs) + QStringLiteral(")\r\n"));
            for (const auto &range : ranges) {
                rangeMet = true;
                const qint64 from = range->getBibFrom();
                const qint64 to = range->getBibTo();
                if (from < 0)
                    continue;
                if (to != from && to != -1)
                    printData(1, 2, QString::asprintf((tr("from %5.1lld to %5.1lld") + QStringLiteral("\r\n")).toUtf8().constData(),
                                                      qlonglong(from), qlonglong(to)));
                else
                    printData(1, 2, QString::asprintf("%5.1lld\r\n", qlonglong(from)));
            }
            printSkipLines(1);
        }
    }
    if (!rangeMet)
        printData(0, 0, tr("Groups not defined") + QStringLiteral("    \r\n"));
    printData(0, 0, QStringLiteral("\r\n\r\n"));
}

// ---------------------------------------------------------------------------
// Starting list

void Printer::printStartingList(QObject *objStartingListProxyModel, bool printGap)
{
    auto *proxy = qobject_cast<StartingListsProxyModel *>(objStartingListProxyModel);
    if (!proxy) {
        qWarning() << "printStartingList: not a starting-list proxy:" << objStartingListProxyModel;
        return;
    }
    if (!canPrint())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    try {
        const bool names = isNamePrintoutEnabled;
        const bool nations = isNationPrintoutEnabled;
        const bool onlySeconds = raceOnlySeconds();
        const int kind = programKind();
        GroupsListModelEx *groups = m_groupsModel.data();
        printListHeader(tr("Starting List"));
        printSkipLines(1);
        const QVector<QVariantMap> rows = listRows(*proxy);
        const auto nameLine = [&](const QVariantMap &row) {
            const QString composed = listComposedName(listText(row, "Surname"), listText(row, "Name"));
            if (nations)
                printData(1, 2, listText(row, "Nation").left(3).rightJustified(3, QLatin1Char(' ')) + QLatin1Char(' ')
                                    + fitText(composed, 9) + QStringLiteral("\r\n"));
            else
                printData(1, 2, fitText(composed, 13) + QStringLiteral("\r\n"));
        };
        QString lastRun;
        int total = 0;
        if (kind == ListParallelSlalomKind || kind == ListDualTimerKind) {
            QObject *slalom = programObject(ListParallelSlalomKind);
            QObject *dualTimer = programObject(ListDualTimerKind);
            QObject *dual = slalom ? slalom : dualTimer;
            const bool brackets = (slalom && slalom->property("isUsePhaseBracket").toBool())
                || (dualTimer && dualTimer->property("isUsePhaseBracket").toBool());
            QString currentChallenge;
            for (int i = 0; i < rows.size(); ++i) {
                const QVariantMap &row = rows.at(i);
                const QString run = listText(row, "Run");
                if (run != lastRun && !run.isEmpty()) {
                    lastRun = run;
                    currentChallenge.clear();
                    printLineFeed(1);
                    if (brackets) {
                        const int r = run.toInt();
                        printData(1, 2, tr("Run") + QLatin1Char(' ') + QString::number(r % 10) + QStringLiteral("\r\n"));
                        switch (r - r % 10) {
                        case 0: printData(1, 2, tr("Qualifications")); break;
                        case 10: printData(1, 2, tr("Finals")); break;
                        case 20: printData(1, 2, tr("Semifinals")); break;
                        case 40: printData(1, 2, tr("Quarters")); break;
                        case 80: printData(1, 2, tr("Eights")); break;
                        case 160: printData(1, 2, tr("Sixteenths")); break;
                        default: break;
                        }
                    } else {
                        printData(1, 2, tr("Run") + QLatin1Char(' ') + run + QStringLiteral("\r\n"));
                    }
                    printSkipLines(1);
                }
                const QString number = QString::number(i / 2 + 1);
                if (currentChallenge != number) {
                    if (!currentChallenge.isEmpty())
                        printSkipLines(1);
                    currentChallenge = number;
                    printData(1, 2, tr("Challenge") + QLatin1Char(' ') + number + QStringLiteral("\r\n"));
                }
                const QString track = listProgramCall<QString>(dual, "getTrackColorString", i % 2, QString());
                printData(0, 0, QString::asprintf("%6.6s: ", track.toUtf8().constData()));
                const QString bib = listText(row, "BibNumber");
                bool ok = false;
                const int value = bib.toInt(&ok);
                if (ok && value != 0 && value != 64999)
                    printData(1, 2, QString::asprintf("%-5s", bib.toUtf8().constData()));
                else
                    printData(1, 2, tr("Not assigned"));
                if (names) {
                    printSkipLines(1);
                    nameLine(row);
                }
                printSkipLines(1);
                ++total;
            }
        } else {
            bool columnHeaderPending = true;
            bool groupHeaderPending = true;
            int position = 1;
            boost::optional<QDate> lastStartDate;
            for (const QVariantMap &row : rows) {
                const QString bib = listText(row, "BibNumber");
                if (bib.isEmpty())
                    continue;
                const QString run = listText(row, "Run");
                if (run != lastRun && !run.isEmpty()) {
                    lastRun = run;
                    if (!columnHeaderPending)
                        printLineFeed(1);
                    printData(1, 2, tr("Run") + QLatin1Char(' ') + run + QStringLiteral("\r\n"));
                    columnHeaderPending = true;
                    groupHeaderPending = true;
                    position = 1;
                }
                boost::optional<qint64> gapTicks;
                if (!row.value(QStringLiteral("Reference")).isNull() && !run.isEmpty()) {
                    QString groupName;
                    if (groups) {
                        if (const auto group = groups->getGroup(bib.toUInt(), run.toUInt()))
                            groupName = groups->getGroupName(run.toUInt(), uint(*group));
                    }
                    const QVariant gap = row.value(QStringLiteral("Gap"));
                    if (!gap.isNull()) {
                        groupHeaderPending = true;
                        gapTicks = DateTime::qDateTimeToTicks(gap.toDateTime());
                    } else if (groupHeaderPending) {
                        groupHeaderPending = false;
                        printLineFeed(1);
                        printData(0, 0, groupName);
                        printLineFeed(1);
                        columnHeaderPending = true;
                    }
                }
                if (columnHeaderPending) {
                    columnHeaderPending = false;
                    printSkipLines(1);
                    printData(0, 0, tr("#Sta Num. "));
                    if (printGap) {
                        printData(0, 0, tr("Gap"));
                        printSkipLines(1);
                    }
                    if (names) {
                        if (nations)
                            printData(0, 0, tr("Nat "));
                        printData(0, 0, tr("Name"));
                    }
                    printSkipLines(1);
                }
                const QVariant start = row.value(QStringLiteral("StartTime"));
                boost::optional<qint64> startTicks;
                if (!start.isNull()) {
                    const QDateTime startTime = start.toDateTime();
                    startTicks = DateTime::qDateTimeToTicks(startTime);
                    if (!lastStartDate || *lastStartDate != startTime.date()) {
                        lastStartDate = startTime.date();
                        printData(1, 2, QStringLiteral("\r\n") + tr("Date: "));
                        printDate(1, 2, *startTicks, true);
                    }
                }
                printData(1, 2, QString::asprintf("%-4d %-5s", position, bib.toUtf8().constData()));
                ++position;
                if (names)
                    nameLine(row);
                const QString indent = QStringLiteral("\r\n") + QString(11, QLatin1Char(' '));
                if (gapTicks) {
                    printData(0, 0, names ? indent : QStringLiteral(" "));
                    printData(1, 2, timeText(gapTicks, ListGapFormat, onlySeconds));
                }
                if (startTicks) {
                    printData(0, 0, !names && !gapTicks ? QStringLiteral(" ") : indent);
                    printData(1, 2, timeText(startTicks, ListStartTimeFormat, onlySeconds));
                }
                printSkipLines(1);
                ++total;
            }
        }
        printSkipLines(1);
        printListTotal(total);
    } catch (const std::exception &e) {
        reportPrintoutError(tr("Error printing stating list"), e, "Vq::Kov3::UI::Printer::printStartingList",
                            __LINE__);
    }
    printLineFeed(1);
    printListFooter(true);
}

// ---------------------------------------------------------------------------
// Race statistics

void Printer::printRaceStatistics(int run, int group, bool full)
{
    if (!canPrint())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    try {
        EventsListModelEx *events = m_eventsModel.data();
        GroupsListModelEx *groups = m_groupsModel.data();
        const uint precision = racePrecision();
        const bool onlySeconds = raceOnlySeconds();
        printListHeader(tr("RACE STATISTICS"));
        printData(1, 2, tr("Run") + QLatin1Char(' ') + (run == 0 ? tr("All") : QString::number(run))
                            + QStringLiteral("\r\n"));
        const auto bibList = [this](const QString &label, const QList<qint64> &bibs) {
            printData(1, 2, label + QString::asprintf(" (%d):\r\n", int(bibs.size())));
            for (int k = 0; k < bibs.size(); ++k) {
                if (k > 0)
                    printData(1, 2, QStringLiteral("-"));
                printData(1, 2, QString::asprintf("%3d", int(bibs.at(k))));
            }
        };
        const auto netTimeLine = [&](qint64 net) {
            printData(0, 0, QString::asprintf((net < 0 ? tr("   %sR-", "R is Run") : tr("   %sR ", "R is Run")).toUtf8().constData(),
                                              tr("STOP ").toUtf8().constData()));
            printTime(1, 2, precision | ListRunningFormat, net, 0, 0, false);
            printDays(net, 2);
        };
        const auto arrivedBlock = [&](const QString &label, const QSharedPointer<Entities::Event> &stop) {
            printLineFeed(1);
            printData(1, 2, label + QStringLiteral(":\r\n"));
            if (!stop || !events)
                return;
            const uint bib = uint(stop->getBibNumber());
            const uint stopRun = uint(stop->getRun());
            const auto start = events->findStart(QVariant(), int(bib), int(stopRun), stop, false, true);
            if (!start) {
                printEventLine(stop, boost::none, PrintEvenWhenOff, true);
                return;
            }
            printNumber(bib, stopRun, false, 0, {}, true);
            printEventLine(start, boost::none, PrintEvenWhenOff, true);
            printEventLine(stop, boost::none, PrintEvenWhenOff, true);
            if (!(start->getFlag() & ListFlags::NP_FLAG))
                netTimeLine(EventsListModelEx::elapsedTime(stop, start, true));
        };

        boost::optional<int> groupIndex;
        if (group == 999)
            groupIndex = 0;
        else if (group != 0)
            groupIndex = group - 1;
        for (;;) {
            if (groupIndex)
                printData(16385, 2, tr("Group") + QStringLiteral(": ")
                                        + (groups ? groups->getGroupName(uint(run), uint(*groupIndex)) : QString())
                                        + QStringLiteral("\r\n"));
            printSkipLines(1);
            int registered = 0;
            int arrived = 0;
            QList<qint64> notStarted;
            QList<qint64> notArrived;
            QList<qint64> disqualified;
            QList<QSharedPointer<Entities::Event>> classified;
            QSharedPointer<Entities::Event> firstArrived;
            QSharedPointer<Entities::Event> lastArrived;
            // Every event of the list in order, whatever mode the events model is in.
            const int count = events ? events->rowCount() : 0;
            for (int k = 0; k < count; ++k) {
                QSharedPointer<Entities::Event> event;
                if (!events->getEventAtIndex(k, event) || !event)
                    continue;
                const qint64 flags = event->getFlag();
                const qint64 channel = event->getLogicalChannel();
                if ((run != 0 && event->getRun() != run) || (quint64(flags) & ListStatisticsExcluded)
                    || (channel != ListFlags::QSTART && channel != ListFlags::QSTOP))
                    continue;
                if (groupIndex) {
                    const auto of = groups ? groups->isOfGroup(uint(event->getBibNumber()), uint(event->getRun()), groupIndex)
                                           : boost::optional<int>();
                    if (!of || *of != *groupIndex)
                        continue;
                }
                if (channel == ListFlags::QSTART) {
                    ++registered;
                    if (flags & ListFlags::NP_FLAG)
                        notStarted << event->getBibNumber();
                    continue;
                }
                if (flags & ListFlags::NA_FLAG) {
                    notArrived << event->getBibNumber();
                    continue;
                }
                ++arrived;
                if (flags & ListFlags::SQ_FLAG)
                    disqualified << event->getBibNumber();
                else if (!(flags & ListFlags::NP_FLAG))
                    classified << event;
                if (!firstArrived) {
                    firstArrived = event;
                    lastArrived = event;
                } else {
                    if (listEarlier(event->getTicks(), firstArrived->getTicks()))
                        firstArrived = event;
                    if (listEarlier(lastArrived->getTicks(), event->getTicks()))
                        lastArrived = event;
                }
            }
            const int counts[] = {registered,
                                  int(notStarted.size()),
                                  registered - int(notStarted.size()),
                                  int(notArrived.size()),
                                  arrived,
                                  int(disqualified.size()),
                                  arrived - int(disqualified.size())};
            const QString labels[] = {tr("Registered"),  tr("Not started"),  tr("Started"),   tr("Not arrived"),
                                      tr("Arrived"),     tr("Disqualified"), tr("Classified")};
            for (int k = 0; k < 7; ++k)
                printData(1, 2, QString::asprintf("%3d ", counts[k]) + labels[k] + QStringLiteral("\r\n"));
            printSkipLines(1);
            bibList(tr("Not started"), notStarted);
            printLineFeed(1);
            bibList(tr("Not arrived"), notArrived);
            printLineFeed(1);
            bibList(tr("Disqualified"), disqualified);
            if (full) {
                arrivedBlock(tr("First arrived"), firstArrived);
                arrivedBlock(tr("Last arrived"), lastArrived);
                // The winner, ranked here on the run times of the classified
                // arrivals: the live ranking and its filters stay as they are.
                Result best;
                bool found = false;
                for (const auto &stop : classified) {
                    if (!events)
                        break;
                    Result result;
                    events->calcRunResult(QVariant(), 0, 0, 0, stop, int(Kov3Enum::RANK_RUN), result, nullptr, 0, 0,
                                          true, true, false);
                    if (!result.RunTime || (result.StartEvent && (result.StartEvent->getFlag() & ListFlags::NP_FLAG)))
                        continue;
                    const qint64 key = result.rankingTime.value_or(*result.RunTime);
                    if (!found || key < best.rankingTime.value_or(*best.RunTime)) {
                        best = result;
                        found = true;
                    }
                }
                if (found) {
                    printLineFeed(1);
                    printData(1, 2, tr("First place") + QStringLiteral(":\r\n"));
                    printNumber(best.BibNumber, best.Run, false, 0, {}, true);
                    printData(0, 0, QString::asprintf(tr("   %sR", "R is Run").toUtf8().constData(),
                                                      tr("STOP ").toUtf8().constData())
                                        + (*best.RunTime < 0 ? QStringLiteral("-") : QStringLiteral(" ")));
                    printData(1, 2, timeText(best.RunTime, precision | ListRunningFormat, onlySeconds));
                    printDays(best.RunTime, 2);
                }
            }
            if (group != 999)
                break;
            *groupIndex += 1;
            if (!groups || !groups->exist(uint(run), uint(*groupIndex)))
                break;
            printSkipLines(1);
            printData(1, 2, QString(24, QLatin1Char('_')) + QStringLiteral("\r\n"));
            printLineFeed(1);
        }
    } catch (const std::exception &e) {
        reportPrintoutError(tr("Error printing statistics"), e, "Vq::Kov3::UI::Printer::printRaceStatistics",
                            __LINE__);
    }
    printData(1, 2, ListBanner);
    m_lastBibValid = false;
}

// ---------------------------------------------------------------------------
// Automatic start sequences

void Printer::printAutostart()
{
    if (!canPrint())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    const RunningRace *race = m_currentRace.load();
    const QList<AutoStartSequence> sequences = race ? race->autoStartSequences : QList<AutoStartSequence>();
    const auto timeAndDate = [this](const boost::optional<qint64> &start) {
        // A sequence without its start time prints the lines without them.
        if (start)
            printData(1, 2, timeText(start, ListCronoFormat, false));
        printData(1, 2, QStringLiteral("\r\n of "));
        if (start)
            printDate(1, 2, *start, false);
    };
    int number = 0;
    bool printed = false;
    for (const AutoStartSequence &sequence : sequences) {
        ++number;
        if (!sequence.fromBib || !sequence.toBib)
            continue;
        if (!sequence.interval && sequence.increment != 0 && !sequence.startTime)
            continue;
        if (!printed) {
            printData(1, 2, tr("AUTOMATIC START LIST") + QStringLiteral("\r\n\r\n"));
            printed = true;
        }
        const QString head = tr("Sequence") + QString::asprintf("%3.1u  ", uint(number)) + tr("Run")
            + QString::asprintf("  %3.1u\r\n", sequence.run) + tr("fr  N.")
            + QString::asprintf(" %-u ", *sequence.fromBib) + tr("toN.") + QString::asprintf("%-u\r\n", *sequence.toBib);
        if (sequence.interval) {
            printData(1, 2, head + tr("increment") + QString::asprintf(" %-d\r\n hh ", sequence.increment));
            timeAndDate(sequence.startTime);
            printData(1, 2, QStringLiteral("\r\n") + tr("Interval")
                                + QString::asprintf("  %5.1lld s\r\n\r\n", qlonglong(*sequence.interval / ListTicksPerSecond)));
        } else if (sequence.increment == 0) {
            printData(1, 2, head + tr("Pursuit (Gundersen)") + QStringLiteral("\r\n") + tr("Manual START"));
        } else {
            printData(1, 2, head + tr("Pursuit (Gundersen)") + QStringLiteral("\r\n hh "));
            timeAndDate(sequence.startTime);
        }
        printLineFeed(1);
    }
    if (!printed)
        printData(0, 0, tr("No sequence defined !!"));
    printLineFeed(2);
}

// ---------------------------------------------------------------------------
// Event lists

void Printer::printEvents(QObject *objEventsProxyModel, const QString &title, bool reducedPrintout, int run)
{
    auto *proxy = qobject_cast<EventsListsProxyModel *>(objEventsProxyModel);
    if (!proxy) {
        qWarning() << "printEvents: not an events proxy:" << objEventsProxyModel;
        return;
    }
    if (isBatteryTooLow())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    // The operator asked for this list: it prints with the printer off, as its lines do.
    ForcedScope forced(*this, true);
    m_lastBibValid = false;
    const bool savedReduced = isReducedPrintout;
    if (reducedPrintout)
        isReducedPrintout = true;
    try {
        printData(0, 0, QStringLiteral("***") + title + QStringLiteral("***"));
        printSkipLines(2);
        if (run != 0)
            printData(1, 2, tr("Run") + QLatin1Char(' ') + QString::number(run) + QStringLiteral("\r\n"));
        printInternal(16385, 2, "%s", "");
        EventsListModelEx *events = m_eventsModel.data();
        const QVector<QVariantMap> rows = listRows(*proxy);
        for (const QVariantMap &row : rows) {
            QSharedPointer<Entities::Event> event;
            if (events && events->getEventAtIndex(row.value(QStringLiteral("RowIndex")).toInt(), event) && event)
                printEventLine(event, boost::none, PrintEvenWhenOff, true);
        }
        printSkipLines(1);
        printListTotal(int(rows.size()));
        printLineFeed(1);
        printListFooter(true);
    } catch (const std::exception &e) {
        reportPrintoutError(tr("Error printing events"), e, "Vq::Kov3::UI::Printer::printEvents", __LINE__);
    }
    isReducedPrintout = savedReduced;
    m_lastBibValid = false;
}

void Printer::printEventsNumbers(QObject *objEventsProxyModel, const QString &title, int run)
{
    auto *proxy = qobject_cast<EventsListsProxyModel *>(objEventsProxyModel);
    if (!proxy) {
        qWarning() << "printEventsNumbers: not an events proxy:" << objEventsProxyModel;
        return;
    }
    if (!canPrint())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    try {
        printData(0, 0, QStringLiteral("***") + title + QStringLiteral("***"));
        printSkipLines(2);
        printData(1, 2, tr("Run") + QLatin1Char(' ') + (run == 0 ? tr("All") : QString::number(run))
                            + QStringLiteral("\r\n"));
        printInternal(16385, 2, "%s", "");
        GroupsListModelEx *groups = m_groupsModel.data();
        const QVector<QVariantMap> rows = listRows(*proxy);
        for (const QVariantMap &row : rows) {
            const int bib = row.value(QStringLiteral("BibNumber")).toInt();
            const uint rowRun = run != 0 ? uint(run) : row.value(QStringLiteral("Run")).toUInt();
            const uint channel = row.value(QStringLiteral("LogicalChannel")).toUInt();
            const qint64 flag = row.value(QStringLiteral("Flag")).toLongLong();
            QString name;
            // In a group start a group's start stands for the group, numbered from 1.
            if (programKind() == 1 && channel == Kov3Enum::QSTART && (flag & ListFlags::NP_FLAG)) {
                if (groups && bib > 0)
                    name = groups->getGroupName(rowRun, uint(bib - 1));
                printData(1, 2, tr("Gr", "Group"));
                printData(1, 2, QString::asprintf("%3d ", bib));
            } else {
                name = athleteName(uint(qMax(bib, 0)), rowRun, nullptr);
                printData(1, 2, QString::asprintf("%5d ", bib));
            }
            printData(1, 2, fitText(name, 17) + QStringLiteral("\r\n"));
        }
        printSkipLines(1);
        printListTotal(int(rows.size()));
        printLineFeed(1);
        printListFooter(true);
    } catch (const std::exception &e) {
        reportPrintoutError(tr("Error printing events"), e, "Vq::Kov3::UI::Printer::printEventsNumbers", __LINE__);
    }
    m_lastBibValid = false;
}

} // namespace Vq::Kov3::UI

#include "pdfprinter.h"

#include "application.h"
#include "configuration.h"
#include "datetime.h"
#include "athleteslistmodelex.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "program.h"
#include "race.h"
#include "runningrace.h"
#include "sortfilterproxymodel.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>

namespace Vq::Kov3::UI {

namespace {

const QColor PdfGrey(139, 138, 138);
const QColor PdfGreen(83, 148, 70);
const QColor PdfRed(194, 38, 34);
const QColor PdfMagenta(QStringLiteral("#e115e5"));
const QString PdfErrorColour = QStringLiteral("#d12f2f");
constexpr int PdfShowJumpingKind = 4;
constexpr int PdfTrainingLightKind = 8;
constexpr int PdfFinishLap = 65535;
constexpr quint64 PdfOutFlags = Kov3Enum::QRANK_SQ | Kov3Enum::QRANK_NA | Kov3Enum::QRANK_NP;

// Thrown where the report cannot go on because what it reads went away (the
// race closed, the ranking page was left) while events were pumped.
struct ReportStopped
{
};

bool s_pdfPrinting = false;

// The open race as the report may still use it.
RunningRace *reportRace()
{
    const QSharedPointer<Application> app = application;
    if (!app || app->isRaceClosing() || !app->runningRace())
        throw ReportStopped {};
    return app->runningRace().data();
}

boost::optional<qint64> pdfTicks(const QVariant &value)
{
    bool ok = false;
    const qint64 ticks = value.toLongLong(&ok);
    if (!value.isValid() || !ok)
        return boost::none;
    return ticks;
}

// Keeps the interface alive. The standings pass does not sleep.
void pdfPumpEvents()
{
    QCoreApplication::processEvents();
}

} // namespace

PDFPrinter::PDFPrinter(QObject *parent)
    : QObject(parent)
{
}

bool PDFPrinter::isPrinting()
{
    return s_pdfPrinting;
}

QString PDFPrinter::statusText(quint64 flags)
{
    if (flags & Kov3Enum::QRANK_SQ)
        return tr("DSQ", "DISQUALIFIED");
    if (flags & Kov3Enum::QRANK_EL)
        return tr("DEL", "DELETED");
    if (flags & Kov3Enum::QRANK_NA)
        return tr("DNF", "DID NOT FINISHED");
    if (flags & Kov3Enum::QRANK_NP)
        return tr("DNS", "DID NOT STARTED");
    return QString();
}

// ---------------------------------------------------------------------------
// Columns

int PDFPrinter::finishGroupColumns(bool isShowPenalty, int lapGroups)
{
    // buildColumns gives the first phase of a show-jumping table with a
    // penalty no gap column: the penalty follows its empty column directly.
    const bool showJumping = application && application->runningRace()
                             && application->runningRace()->programKindAsInt() == PdfShowJumpingKind;
    return showJumping && isShowPenalty && lapGroups == 0 ? 2 : 3;
}

void PDFPrinter::buildColumns(QList<ReportColumn> &columns, bool isShowPenalty, bool isShowName, bool isShowInfo,
                              int lapCount, bool isTotal, bool isShowRun)
{
    struct Group
    {
        int time;
        int gap;
        int plain; // -1: none
    };
    static const QList<QList<Group>> Base {
        {{451, 678, -1}},
        {{451, 578, 610}, {887, 1006, 1035}},
        {{451, 578, 610}, {887, 1006, 1035}, {1320, 1446, 1477}},
        {{397, 524, 586}, {799, 925, 988}, {1198, 1324, 1387}, {1570, 1710, 1760}},
        {{400, 509, 572}, {748, 857, 919}, {1096, 1205, 1267}, {1446, 1555, 1618}, {1766, 1875, 1923}},
    };
    constexpr Qt::Alignment Right = Qt::AlignRight;
    constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignTop;
    const auto time = [&](const QString &title, int x) {
        columns.append(ReportColumn(title, ReportColumnKind::Time, x, boost::none, Right));
    };
    const auto gap = [&](const QString &title, int x) {
        columns.append(ReportColumn(title, ReportColumnKind::Gap, x, boost::none, Right));
    };
    const auto plain = [&](int x) { columns.append(ReportColumn(QString(), ReportColumnKind::Plain, x, boost::none, Left)); };

    columns.clear();
    int visualization = 0;
    int programKind = 255;
    if (const QSharedPointer<Application> app = application; app && app->runningRace()) {
        visualization = app->runningRace()->penaltyPointVisualizationMode;
        programKind = app->runningRace()->programKindAsInt();
    }
    const QString penaltyTitle = visualization == 1 ? tr("POINTS") : tr("PENALTY");
    columns.append(ReportColumn(QStringLiteral("#"), ReportColumnKind::Text, 35, boost::none, Left));
    columns.append(ReportColumn(isShowRun ? tr("Run") : tr("No", "Number"), ReportColumnKind::Plain, 127,
                                boost::none, Left));

    const int extra = isShowPenalty || isTotal ? 1 : 0;
    const int layout = std::min(lapCount + extra, 4);
    int shift = 0;
    if (isShowName || isShowInfo) {
        int width = 0;
        if (isShowName) {
            width = layout <= 2 ? 650 : layout == 3 ? 380 : 203;
            shift = layout <= 2 ? 650 : layout == 3 ? 360 : 203;
        } else {
            width = layout <= 2 ? 350 : layout == 3 ? 200 : 203;
            shift = layout <= 2 ? 300 : layout == 3 ? 200 : 203;
        }
        const QString title = isShowName && isShowInfo ? tr("Name") + QStringLiteral("/") + tr("Info")
                              : isShowName             ? tr("Name")
                                                       : tr("Info");
        columns.append(ReportColumn(title, ReportColumnKind::Text, 239, width, Left));
    }
    const QList<Group> &groups = Base.at(layout);
    const auto at = [&](int group) {
        const Group g = groups.at(group);
        return Group {g.time + shift, g.gap + shift, g.plain < 0 ? -1 : g.plain + shift};
    };

    if (programKind == PdfShowJumpingKind && lapCount == 0 && extra == 1) {
        const Group first = at(0);
        const Group second = at(1);
        time(tr("FIRST PHASE"), first.time);
        if (isShowPenalty) {
            plain(first.plain);
            time(penaltyTitle, second.time);
        } else {
            gap(QString(), first.gap);
            plain(first.plain);
            time(tr("TOTAL"), 650 + shift);
            gap(QString(), second.gap);
        }
        return;
    }

    const int laps = layout == 4 ? std::min(lapCount, 4 - extra) : lapCount;
    for (int i = 0; i < laps; ++i) {
        const Group g = at(i);
        time(tr("LAP%1").arg(i + 1), g.time);
        gap(tr("GAP%1").arg(i + 1), g.gap);
        plain(g.plain);
    }
    const Group finish = at(laps);
    time(tr("FINISH"), finish.time);
    gap(tr("GAP"), finish.gap);
    if (layout != 0)
        plain(finish.plain);
    if (extra == 1) {
        const Group last = at(laps + 1);
        if (isShowPenalty) {
            time(penaltyTitle, last.time);
        } else {
            time(tr("TOTAL"), last.time);
            gap(tr("GAP"), last.gap);
        }
    }
}

// ---------------------------------------------------------------------------
// Row cells

QVariantMap PDFPrinter::getLapTimes(int bibNumber, int run, LapTimesCache &cache)
{
    const QString key = QString::number(bibNumber) + QLatin1Char('_') + QString::number(run);
    const auto found = cache.laps.constFind(key);
    if (found != cache.laps.cend() && !found->isEmpty())
        return *found;
    EventsListModelEx *events = reportRace()->getEventsModel();
    if (!events)
        throw ReportStopped {};
    const QVariantMap map = events->getMapLapTimes(uint(bibNumber), uint(run), PdfFinishLap, {});
    cache.laps.insert(key, map);
    return map;
}

void PDFPrinter::getLapStanding(SortFilterProxyModel *proxy, LapTimesCache &cache, int proxyRow, int lapIndex,
                                const boost::optional<int> &rankingGroup, const boost::optional<qint64> &mySplit,
                                const boost::optional<qint64> &myLap, int &splitPosition, qint64 &splitGap,
                                int &lapPosition, qint64 &lapGap)
{
    Q_UNUSED(proxyRow)
    const QString key = QString::number(lapIndex) + QLatin1Char('/')
                        + (rankingGroup ? QString::number(*rankingGroup) : QStringLiteral("-"));
    auto standing = cache.standings.find(key);
    if (standing == cache.standings.end()) {
        // One pass over the proxy for this lap and group. The row asking is
        // counted too: its own time is never strictly smaller than itself, and
        // when it is not first the best time is another row's.
        const QPointer<SortFilterProxyModel> guard(proxy);
        LapTimesCache::Standing built;
        if (!proxy)
            throw ReportStopped {};
        const int bibRole = proxy->roleKey("BibNumber");
        const int runRole = proxy->roleKey("Run");
        GroupsListModelEx *groups = rankingGroup ? reportRace()->groupsModel : nullptr;
        const QString lapKey = QString::number(lapIndex);
        for (int j = 0; j < proxy->count(); ++j) {
            if (j % 10 == 0) {
                pdfPumpEvents();
                if (!guard)
                    throw ReportStopped {};
            }
            const QModelIndex index = proxy->index(j, 0);
            const int bib = proxy->data(index, bibRole).toInt();
            const int run = proxy->data(index, runRole).toInt();
            const QVariantMap laps = getLapTimes(bib, run, cache);
            if (rankingGroup && (!groups || groups->isOfGroup(uint(bib), uint(run), rankingGroup) != rankingGroup))
                continue;
            // The map is keyed by the lap number, so only one entry can match.
            const auto entry = laps.constFind(lapKey);
            if (entry == laps.cend())
                continue;
            const QVariantMap values = entry->toMap();
            if (values.value(QStringLiteral("LapValue")).toInt() != lapIndex)
                continue;
            if (const auto s = pdfTicks(values.value(QStringLiteral("SplitTimeValue"))))
                built.splits.push_back(*s);
            if (const auto l = pdfTicks(values.value(QStringLiteral("LapTimeValue"))))
                built.laps.push_back(*l);
        }
        std::sort(built.splits.begin(), built.splits.end());
        std::sort(built.laps.begin(), built.laps.end());
        standing = cache.standings.insert(key, std::move(built));
    }
    const auto position = [](const std::vector<qint64> &sorted, const boost::optional<qint64> &mine) {
        if (!mine)
            return 1;
        return 1 + int(std::lower_bound(sorted.begin(), sorted.end(), *mine) - sorted.begin());
    };
    splitPosition = position(standing->splits, mySplit);
    lapPosition = position(standing->laps, myLap);
    splitGap = splitPosition != 1 && mySplit && !standing->splits.empty() ? *mySplit - standing->splits.front() : 0;
    lapGap = lapPosition != 1 && myLap && !standing->laps.empty() ? *myLap - standing->laps.front() : 0;
}

void PDFPrinter::fillLapCells(SortFilterProxyModel *proxy, ReportCellMap &cells, const QVariantMap &entry,
                              int lapGroups, int lapIndex, LapTimesCache &cache, bool isShowPenalty, int &column,
                              int row, int proxyRow, const boost::optional<int> &rankingGroup, bool isJG,
                              const QVariant &referenceTime, int groupColumns)
{
    const int c = column;
    // Cells beyond the group's own columns belong to the next column.
    const auto add = [&](int offset, const QString &text, const QColor &colour = Qt::black) {
        if (offset < groupColumns)
            ReportPrinter::addCell(cells, row, c + offset, text, colour);
    };
    const QVariant splitValue = entry.value(QStringLiteral("SplitTimeValue"));
    const boost::optional<qint64> mySplit = pdfTicks(splitValue);
    const boost::optional<qint64> myLap = pdfTicks(entry.value(QStringLiteral("LapTimeValue")));
    int splitPosition = 1;
    int lapPosition = 1;
    qint64 splitGap = 0;
    qint64 lapGap = 0;
    getLapStanding(proxy, cache, proxyRow, lapIndex, rankingGroup, mySplit, myLap, splitPosition, splitGap,
                   lapPosition, lapGap);
    if (mySplit) {
        RunningRace *race = reportRace();
        const bool showJumping = race->programKindAsInt() == PdfShowJumpingKind;
        const boost::optional<qint64> reference = pdfTicks(referenceTime);
        add(0, (isJG ? QStringLiteral("*") : QString()) + entry.value(QStringLiteral("SplitTime")).toString().trimmed());
        if (showJumping) {
            add(1, QString());
            add(2, QString());
        } else {
            QColor colour = PdfRed;
            if (splitPosition == 1)
                colour = reference && *mySplit == *reference ? PdfMagenta : PdfGreen;
            add(1, DateTime::displayTimeGap(splitGap, 0, QVariant(), true).trimmed(), colour);
            add(2, isShowPenalty ? QString() : QStringLiteral("(%1)").arg(splitPosition));
        }
        const bool averageSpeed = race->isExistAverageSpeedLength();
        if (averageSpeed) {
            add(0, entry.value(QStringLiteral("AverageSpeed")).toString());
            add(1, QString());
            add(2, QString());
        }
        if (lapIndex != 1 && lapGroups != 0 && myLap) {
            add(0, entry.value(QStringLiteral("LapTime")).toString().trimmed(), PdfGrey);
            if (showJumping) {
                add(1, QString());
                add(2, QString());
            } else {
                add(1, DateTime::displayTimeGap(lapGap, 0, QVariant(), true).trimmed(), PdfGrey);
                add(2, QStringLiteral("(%1)").arg(lapPosition), PdfGrey);
            }
            if (averageSpeed) {
                add(0, entry.value(QStringLiteral("LapAverageSpeed")).toString().trimmed(), PdfGrey);
                add(1, QString());
                add(2, QString());
            }
        }
        if (race->isExistRadioSpeedLength())
            add(0, tr("SR", "Radio Speed") + entry.value(QStringLiteral("RadioSpeed")).toString().trimmed(), PdfGrey);
    }
    column += groupColumns;
}

void PDFPrinter::writeRow(SortFilterProxyModel *proxy, ReportCellMap &cells, int row, int &column,
                          LapTimesCache &cache, int proxyRow, bool isShowName, bool isShowInfo, bool isShowRun,
                          bool isShowPenalty, int lapGroups, const QVariant &position, const QVariant &info,
                          const QVariant &surname, const QVariant &name, const QVariant &run,
                          const QVariant &bibNumber, const QVariant &flags, const boost::optional<int> &rankingGroup,
                          bool isRunColumn, const QVariant &referenceTime)
{
    const quint64 flagBits = flags.toULongLong();
    // A row that is out of the race has no rank.
    if (position.isValid() && !(flagBits & PdfOutFlags))
        ReportPrinter::addCell(cells, row, column, position.toString());
    ++column;

    QString number;
    if (isRunColumn)
        number = run.isValid() ? run.toString() : QString();
    else if (isShowRun && run.isValid())
        number = bibNumber.toString() + QStringLiteral("/") + tr("R", "Run") + run.toString();
    else
        number = bibNumber.toString();
    ReportPrinter::addCell(cells, row, column++, number);

    if (isShowName) {
        const QString text = name.isValid() || surname.isValid()
                                 ? (surname.toString() + QLatin1Char(' ') + name.toString()).trimmed()
                                 : QString();
        ReportPrinter::addCell(cells, row, column, text);
    }
    if (isShowInfo)
        ReportPrinter::addCell(cells, row, column, info.toString().trimmed());
    if (isShowName || isShowInfo)
        ++column;

    if (!bibNumber.isValid() || !run.isValid())
        return;
    const QVariantMap lapMap = getLapTimes(bibNumber.toInt(), run.toInt(), cache);
    const bool isJG = flagBits & Kov3Enum::QRANK_JG;
    for (int i = 1; i <= lapGroups; ++i) {
        const auto entry = lapMap.constFind(QString::number(i));
        if (entry == lapMap.cend()) {
            column += 3;
            continue;
        }
        fillLapCells(proxy, cells, entry->toMap(), lapGroups, i, cache, isShowPenalty, column, row, proxyRow,
                     rankingGroup, isJG, QVariant());
    }
    const int finishColumns = finishGroupColumns(isShowPenalty, lapGroups);
    const uint status = uint(flagBits);
    if (status & Kov3Enum::QRANK_SQ) {
        ReportPrinter::addCell(cells, row, column, tr("DSQ", "DISQUALIFIED"));
    } else if (status & Kov3Enum::QRANK_NA) {
        ReportPrinter::addCell(cells, row, column, tr("DNF", "DID NOT FINISHED"));
    } else if (!(status & Kov3Enum::QRANK_NP)) {
        const auto finish = lapMap.constFind(QString::number(PdfFinishLap));
        if (finish != lapMap.cend()) {
            fillLapCells(proxy, cells, finish->toMap(), lapGroups, PdfFinishLap, cache, isShowPenalty, column, row,
                         proxyRow, rankingGroup, isJG, referenceTime, finishColumns);
            return;
        }
    } else {
        ReportPrinter::addCell(cells, row, column, tr("DNS", "DID NOT STARTED"));
    }
    column += finishColumns;
}

// ---------------------------------------------------------------------------
// Rankings report

bool PDFPrinter::printRankings(QObject *proxyModel, int rankResultType, bool runVisible, bool isShowPenalty,
                               int rankGroup, const QString &path)
{
    if (s_pdfPrinting) {
        Utils::showInfoMessage(tr("A PDF report is already being written"), 3000, PdfErrorColour);
        return false;
    }
    const QPointer<SortFilterProxyModel> proxy = qobject_cast<SortFilterProxyModel *>(proxyModel);
    if (!proxy) {
        qWarning() << "printRankings: no ranking proxy";
        return false;
    }
    if (proxy->count() == 0) {
        Utils::showInfoMessage(tr("No data"), 3000, PdfErrorColour);
        return false;
    }
    s_pdfPrinting = true;
    const auto clearFlag = qScopeGuard([] { s_pdfPrinting = false; });
    bool waitShown = false;
    const auto hideWait = [&waitShown] {
        if (waitShown && application)
            application->hideWaitPlease();
        waitShown = false;
    };

    try {
        RunningRace *race = reportRace();
        const QSharedPointer<Entities::Race> entity = race->getRace();
        QString programName;
        QString configurationName;
        QString raceName;
        QString raceDate;
        if (entity) {
            if (const auto configuration = entity->getIdConfiguration()) {
                configurationName = Utils::getConfigurationName(configuration->getKey());
                if (const auto program = configuration->getIdProgram())
                    programName = Utils::getProgramName(program->getKey());
            }
            raceName = entity->getRaceName();
            if (const auto date = entity->getRaceDate())
                raceDate = date->toString(application->dateFormatString());
        }
        ReportPrinter report(path, tr("Ranking"), programName, configurationName, raceName, raceDate,
                             QCoreApplication::applicationName(), QString(), Utils::getVersionNumber());
        if (report.isError)
            return false;
        application->showWaitPlease(false, true);
        waitShown = true;
        // Showing the box pumps events: the race may have closed meanwhile.
        race = reportRace();

        ReportCellMap cells;
        LapTimesCache cache;
        boost::optional<QString> currentKey;
        int n = 0;

        int lapCount = int(race->getEventsModel() ? race->getEventsModel()->getMaxLapNumber(0) : 0);
        const bool hasAthletes = race->athletesModel && race->athletesModel->rowCount() > 0;
        const bool isTotal = rankResultType == Kov3Enum::RANK_TOTAL || rankResultType == Kov3Enum::RANK_CHALLENGE_TOTAL;
        int linesPerRow = 1;
        if (lapCount > 4) {
            lapCount = 4;
            linesPerRow = 2;
        } else if (lapCount >= 1) {
            linesPerRow = 2;
        } else if (race->programKindAsInt() == PdfTrainingLightKind) {
            const QObject *training = race->programObject(PdfTrainingLightKind);
            linesPerRow = training && training->property("isShowInfo").toBool() ? 2 : 1;
        }
        if (race->isExistAverageSpeedLength())
            linesPerRow += lapCount > 0 ? 2 : 1;
        if (race->isExistRadioSpeedLength())
            linesPerRow += 1;

        QList<ReportColumn> columns;
        buildColumns(columns, isShowPenalty, hasAthletes, false, lapCount, isTotal, false);
        const int lapGroups = isShowPenalty || isTotal ? std::min(lapCount, 3) : lapCount;
        const bool isChallenge = rankResultType == Kov3Enum::RANK_CHALLENGE_RUN
                                 || rankResultType == Kov3Enum::RANK_CHALLENGE_TOTAL;

        for (int i = 0; proxy && i < proxy->count(); ++i) {
            const QVariantMap values = proxy->getData(i);
            const QVariant bib = values.value(QStringLiteral("BibNumber"));
            const QVariant run = values.value(QStringLiteral("Run"));
            const quint64 flags = values.value(QStringLiteral("RankingFlag")).toULongLong();
            boost::optional<QString> key;
            if (isChallenge)
                key = tr("Challenge") + QStringLiteral(": ")
                      + QString::number(values.value(QStringLiteral("Challenge")).toInt());
            else if (rankGroup != 0)
                key = values.value(QStringLiteral("GroupName")).toString();
            if (key) {
                if (currentKey && *currentKey != *key) {
                    report.printTable(*currentKey, cells, n, columns, linesPerRow);
                    cells.clear();
                    n = 0;
                }
                currentKey = key;
            }
            boost::optional<int> rankingGroup;
            bool groupOk = false;
            const int group = values.value(QStringLiteral("RankingGroup")).toInt(&groupOk);
            if (groupOk)
                rankingGroup = group;

            int c = 0;
            writeRow(proxy, cells, n, c, cache, i, hasAthletes, false, runVisible, isShowPenalty, lapGroups,
                     values.value(QStringLiteral("RankingPosition")), QString(),
                     values.value(QStringLiteral("Surname")), values.value(QStringLiteral("Name")), run, bib,
                     flags, rankingGroup, false, QVariant());
            if (bib.isValid() && run.isValid()) {
                const QString status = statusText(flags);
                const QString mark = flags & Kov3Enum::QRANK_JG ? QStringLiteral("*") : QString();
                if (isShowPenalty) {
                    const QVariant penalty = values.value(QStringLiteral("Penalty"));
                    if (penalty.isValid())
                        ReportPrinter::addCell(cells, n, c, !status.isEmpty() ? status
                                                         : mark + DateTime::displayPenalty(penalty.toDouble(), 8192).trimmed());
                } else if (isTotal) {
                    const boost::optional<qint64> net = pdfTicks(values.value(QStringLiteral("NetTime")));
                    if (net)
                        ReportPrinter::addCell(cells, n, c, !status.isEmpty() ? status
                                                         : mark + DateTime::displayNetTime(*net, 0, QVariant()).trimmed());
                    const boost::optional<qint64> gap = pdfTicks(values.value(QStringLiteral("TimeGap")));
                    const quint64 hidden = Kov3Enum::QRANK_EL | PdfOutFlags;
                    if (gap && race->programKindAsInt() != PdfShowJumpingKind && !(flags & hidden)) {
                        const bool first = values.value(QStringLiteral("RankingPosition")).toString()
                                           == QStringLiteral("1");
                        ReportPrinter::addCell(cells, n, c + 1, DateTime::displayTimeGap(*gap, 0, QVariant(), true).trimmed(),
                                               first ? PdfGreen : PdfRed);
                    }
                }
            }
            if (i % 10 == 0) {
                Utils::processEvents(1, 0);
                race = reportRace();
            }
            ++n;
        }
        if (!proxy)
            throw ReportStopped {};
        report.printTable(currentKey.value_or(QString()), cells, n, columns, linesPerRow);
        const bool written = report.commit();
        hideWait();
        return written;
    } catch (const ReportStopped &) {
        qWarning() << "printRankings: the ranking or the race went away; the report is dropped";
        hideWait();
        return false;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::PDFPrinter::printRankings", "LibPDFPrinter",
                                           quint64(__LINE__));
        if (application)
            application->hideWaitPlease();
        return false;
    }
}

} // namespace Vq::Kov3::UI

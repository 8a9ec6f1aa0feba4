#pragma once

#include "reportprinter.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include <boost/optional.hpp>

#include <vector>

namespace Vq::Kov3::UI {

class SortFilterProxyModel;

// The lap data of one report call, shared by all its rows and tables.
struct LapTimesCache
{
    // "bib_run" -> the lap map of that athlete and run, as first read.
    QHash<QString, QVariantMap> laps;

    // The split and lap times of every row of the table's proxy at one lap
    // (and ranking group), sorted: a row's position is one more than the
    // number of strictly smaller times, its gap is measured to the first. Read
    // once per report, so the standings do not cost a pass over all rows for
    // every cell.
    struct Standing
    {
        std::vector<qint64> splits;
        std::vector<qint64> laps;
    };
    QHash<QString, Standing> standings;
};

// The PDF reports of the shell's "pdfPrinter": the rankings report of a
// ranking page's proxy. A report runs on the GUI thread and keeps the
// interface alive by pumping events; one report runs at a time.
class PDFPrinter : public QObject
{
    Q_OBJECT

public:
    explicit PDFPrinter(QObject *parent = nullptr);

    // The ranking rows of proxyModel (a SortFilterProxyModel, in its order)
    // as one table, one table per challenge or one per group. False when
    // nothing was written (no rows, file not writable, the race closed, a
    // report already running, a failure); a file already at path is then left
    // as it was.
    Q_INVOKABLE static bool printRankings(QObject *proxyModel, int rankResultType, bool runVisible,
                                          bool isShowPenalty, int rankGroup, const QString &path);
    // True while a report is being written.
    static bool isPrinting();

    static void buildColumns(QList<ReportColumn> &columns, bool isShowPenalty, bool isShowName, bool isShowInfo,
                             int lapCount, bool isTotal, bool isShowRun);

    static void writeRow(SortFilterProxyModel *proxy, ReportCellMap &cells, int row, int &column,
                         LapTimesCache &cache, int proxyRow, bool isShowName, bool isShowInfo, bool isShowRun,
                         bool isShowPenalty, int lapGroups, const QVariant &position, const QVariant &info,
                         const QVariant &surname, const QVariant &name, const QVariant &run,
                         const QVariant &bibNumber, const QVariant &flags, const boost::optional<int> &rankingGroup,
                         bool isRunColumn, const QVariant &referenceTime);
    // groupColumns: how many columns the group has in the table (3, or 2 for
    // the first phase of a show-jumping table with a penalty column).
    static void fillLapCells(SortFilterProxyModel *proxy, ReportCellMap &cells, const QVariantMap &entry,
                             int lapGroups, int lapIndex, LapTimesCache &cache, bool isShowPenalty, int &column,
                             int row, int proxyRow, const boost::optional<int> &rankingGroup, bool isJG,
                             const QVariant &referenceTime, int groupColumns = 3);
    static void getLapStanding(SortFilterProxyModel *proxy, LapTimesCache &cache, int proxyRow, int lapIndex,
                               const boost::optional<int> &rankingGroup, const boost::optional<qint64> &mySplit,
                               const boost::optional<qint64> &myLap, int &splitPosition, qint64 &splitGap,
                               int &lapPosition, qint64 &lapGap);
    static QVariantMap getLapTimes(int bibNumber, int run, LapTimesCache &cache);

    // The columns of the finish group that buildColumns gives that table.
    static int finishGroupColumns(bool isShowPenalty, int lapGroups);
    // The status text of RankFlag bits (DSQ, DEL, DNF, DNS), empty for none.
    static QString statusText(quint64 flags);
};

} // namespace Vq::Kov3::UI

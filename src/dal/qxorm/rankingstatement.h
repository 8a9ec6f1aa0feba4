#pragma once

#include "qxsqlquery.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <boost/optional.hpp>

namespace Vq::Kov3::Dal_QxORM {

// The ranking options of the position queries, gathered in one place so the
// four operations build their statements from the same pieces.
struct RankingOptions
{
    int rankType = 0;
    QVariant idRankingSet;
    boost::optional<int> logicalChannel;
    boost::optional<int> rankingGroup;
    boost::optional<int> run;
    bool penaltyDescending = false;
    bool bibDescending = false;
    bool arrivalOrder = false;
    boost::optional<int> limit;
    boost::optional<int> offset;
    boost::optional<bool> runDescending;
    bool heatDescending = false;
    bool lapOrder = false;
    bool challenge = false;
    bool higherPrecision = false;
    bool withoutNetTime = false;
    bool netTimeAboveHeat99 = false;
};

// Builds the statements that number a filtered ranking set in the database:
// each row's position is 1 plus the rows (or, for dense numbering, the
// distinct results) that rank strictly before it. Both forms give the same
// numbers; the ordered one sorts once per window instead of counting per row.
namespace RankingStatement {

// The no-position bits of a ranking flag word (EL, SQ, NA, NP, FG).
constexpr qint64 s_noPositionBits = 0xF8;

// Empty when the options can be run; otherwise why not.
QString invalidOptions(const RankingOptions &options, bool paged);

// The position statement: "Ranking" (the position) followed by every column
// of the filtered set, as a table "a" that a WHERE, ORDER BY or LIMIT may
// follow. Where the database cannot number the options in one ordered pass,
// "Ranking" is NULL and "RowKey" (the row's address) follows it: the
// positions are then those of countPositions.
QString positions(const RankingOptions &options);
// "RowKey" (the row's address) of one row of a bib (bound as ":bibNumber")
// in the filtered set, or no row.
QString bibRow(const RankingOptions &options);
// "Ranking" of the row of the filtered set whose address is bound as
// ":rowKey": a count of the rows before it, for every option. Where a run is
// chosen or ordered and the rows before come first in the order of run, flag,
// penalty and net time, the count reads only the entries of the ranking order
// index up to the row's own.
QString bibPosition(const RankingOptions &options);
// Whether the database numbers these options in one ordered pass; where it
// does not (the tie-break by bib above heat 99 together with a run or lap
// key, or dense with a heat key: a count over two orders at once), the keys
// are read and countPositions numbers them.
bool orderedFormCovers(const RankingOptions &options);

// The compared values of one row of the filtered set, and its address.
struct RankingKey
{
    qint64 rowKey = 0;
    qint64 run = 0;
    boost::optional<qint64> heat;
    boost::optional<qint64> challenge;
    qint64 flag = 0;
    qint64 lap = 0;
    double penalty = 0;
    qint64 netTime = 0;
    qint64 bib = 0;
};
// The keys of every row of the filtered set ("SELECT" of RowKey, Run, Heat,
// Challenge, RankingFlag, Lap, RankingPenalty, RankingNetTime, BibNumber).
QString keyRows(const RankingOptions &options);
QVector<RankingKey> readKeys(const qx::QxSqlQuery &result);
// The positions of the tie-break by bib above heat 99, by row address: the
// same numbers as the statements, counted in n log n (sorts and a Fenwick
// tree for the rows before in two orders at once). Only for options with
// netTimeAboveHeat99 and a net time.
QHash<qint64, int> countPositions(const RankingOptions &options, const QVector<RankingKey> &rows);
// The positions as window functions over the ordering: n log n.
QString orderedPositions(const RankingOptions &options);
// The positions as a count, for each row, of the rows before it: n squared.
// Never run by the program: the reference the other forms are checked against.
QString correlatedPositions(const RankingOptions &options);
// The ORDER BY (and LIMIT / OFFSET) that lists the rows in ranking order.
QString listingOrder(const RankingOptions &options);

// The binds of the filtered set, and those of the listing.
void bindSet(qx::QxSqlQuery &query, const RankingOptions &options);
void bindListing(qx::QxSqlQuery &query, const RankingOptions &options);

} // namespace RankingStatement
} // namespace Vq::Kov3::Dal_QxORM

#include "rankingstatement.h"

#include "kov3enum.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

namespace Vq::Kov3::Dal_QxORM::RankingStatement {

using UI::Kov3Enum;

namespace {

bool isDense(const RankingOptions &options)
{
    return options.rankType == Kov3Enum::DENSE;
}

// "b ranks before a" as a chain: T1, or (T1 equal and T2), or (T1 and T2
// equal and T3) ... The equality prefix of each term is the earlier terms
// with their comparisons turned into equalities.
class Chain
{
public:
    void add(const QString &term)
    {
        QString equal = term;
        equal.replace(QLatin1Char('<'), QLatin1Char('=')).replace(QLatin1Char('>'), QLatin1Char('='));
        if (m_prefix.isEmpty()) {
            m_text += term;
            m_prefix = equal;
        } else {
            m_text += QStringLiteral(" OR (") + m_prefix + QStringLiteral(" AND ") + term + QLatin1Char(')');
            m_prefix += QStringLiteral(" AND ") + equal;
        }
    }
    void append(const QString &raw) { m_text += raw; }
    const QString &prefix() const { return m_prefix; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    QString m_prefix;
};

QString beforeCondition(const RankingOptions &o)
{
    Chain chain;
    if (!o.challenge && o.runDescending)
        chain.add(*o.runDescending ? QStringLiteral("b.Run > a.Run") : QStringLiteral("b.Run < a.Run"));
    if (!o.challenge && o.heatDescending)
        chain.add(QStringLiteral("b.Heat > a.Heat"));
    chain.add(QStringLiteral("b.RankingFlag < a.RankingFlag"));
    // More laps rank first, as in the listing.
    if (o.lapOrder)
        chain.add(QStringLiteral("b.Lap > a.Lap"));
    chain.add(o.penaltyDescending ? QStringLiteral("b.RankingPenalty > a.RankingPenalty")
                                  : QStringLiteral("b.RankingPenalty < a.RankingPenalty"));
    if (o.withoutNetTime)
        return chain.text();
    if (o.netTimeAboveHeat99) {
        chain.append(QStringLiteral(" OR (") + chain.prefix()
                     + QStringLiteral(" AND (b.Heat > %1 AND A.Heat > %1 AND b.RankingNetTime < a.RankingNetTime))")
                           .arg(99));
        chain.append(QStringLiteral(" OR (b.Heat = a.Heat AND b.RankingFlag = a.RankingFlag AND b.RankingPenalty = "
                                    "a.RankingPenalty AND b.RankingNetTime = a.RankingNetTime AND "));
        chain.append(o.bibDescending ? QStringLiteral(" b.BibNumber > a.BibNumber)")
                                     : QStringLiteral(" b.BibNumber < a.BibNumber)"));
        return chain.text();
    }
    chain.add(QStringLiteral("b.RankingNetTime < a.RankingNetTime"));
    if (o.rankType == Kov3Enum::ORDINAL) {
        if (o.arrivalOrder)
            chain.add(QStringLiteral("b.EventTime < a.EventTime"));
        chain.add(o.bibDescending ? QStringLiteral("b.BibNumber > a.BibNumber")
                                  : QStringLiteral("b.BibNumber < a.BibNumber"));
    }
    return chain.text();
}

// One key of an ordering: a column (or expression) and its direction.
struct Key
{
    QString column;
    bool descending = false;
};
using Keys = QList<Key>;

QString over(const QStringList &partition, const Keys &keys, const QString &frame = QString())
{
    QString sql = QStringLiteral("OVER (");
    if (!partition.isEmpty())
        sql += QStringLiteral("PARTITION BY ") + partition.join(QStringLiteral(", ")) + QLatin1Char(' ');
    if (!keys.isEmpty()) {
        QStringList order;
        for (const Key &k : keys)
            order << k.column + (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        sql += QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", ")) + QLatin1Char(' ');
    }
    return sql + frame + QLatin1Char(')');
}

// 1 plus the rows of the partition that come strictly before in the order.
QString rank(const QStringList &partition, const Keys &keys)
{
    return QStringLiteral("RANK() ") + over(partition, keys);
}

// Marks one row of each distinct result: its earliest in the order.
QString firstOfResult(int n, const QStringList &partition, const Keys &keys)
{
    return QStringLiteral("(ROW_NUMBER() ") + over(partition, keys) + QStringLiteral(" = 1) AS FirstOfResult")
        + QString::number(n);
}

// The distinct results of the rows strictly before in the order: the marked
// rows of the earlier peer groups.
QString distinctBefore(int n, const QStringList &partition, const Keys &keys)
{
    return QStringLiteral("COALESCE(SUM(FirstOfResult") + QString::number(n) + QStringLiteral(") ")
        + over(partition, keys, QStringLiteral("GROUPS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING"))
        + QStringLiteral(", 0)");
}

// The ranking set narrowed by the filters, as the common table expression.
QString filteredSet(const RankingOptions &o, const QString &hint, const QString &columns)
{
    QString sql = QStringLiteral("WITH FilteredRankings AS ") + hint + QLatin1Char('(');
    sql += QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Rankings WHERE idRankingSet = :idRankingSet ");
    if (o.logicalChannel)
        sql += QStringLiteral(" AND LogicalChannel = :logicalChannel");
    if (o.run)
        sql += QStringLiteral(" AND Run = :run");
    sql += o.rankingGroup ? QStringLiteral(" AND RankingGroup = :rankingGroup) ") : QStringLiteral(") ");
    return sql;
}

} // namespace

QString invalidOptions(const RankingOptions &options, bool paged)
{
    if (options.rankType != Kov3Enum::ORDINAL && options.rankType != Kov3Enum::COMPETITION
        && options.rankType != Kov3Enum::DENSE)
        return QStringLiteral("unknown rank type %1").arg(options.rankType);
    if (paged && options.offset && !options.limit)
        return QStringLiteral("a ranking offset needs a limit");
    return QString();
}

namespace {

// "(SELECT COUNT(*)+1 ...) AS Ranking": the position of the row "a" of the
// filtered set, counted over the rows "b" of the set.
QString countBefore(const RankingOptions &o)
{
    QString sql;
    // Dense numbering counts the distinct results before a row as tuples of
    // their values: joined as text, different results could read the same.
    if (isDense(o)) {
        sql += o.withoutNetTime
            ? QStringLiteral("(SELECT COUNT(*)+1 FROM (SELECT DISTINCT b.Run, b.RankingFlag, b.Lap, "
                             "b.RankingPenalty FROM FilteredRankings AS b ")
            : QStringLiteral("(SELECT COUNT(*)+1 FROM (SELECT DISTINCT b.Run, b.RankingFlag, b.Lap, "
                             "b.RankingPenalty, b.RankingNetTime FROM FilteredRankings AS b ");
    } else {
        sql += QStringLiteral("(SELECT COUNT(*)+1 FROM FilteredRankings AS b ");
    }
    sql += QStringLiteral("WHERE ");
    if (o.challenge)
        sql += QStringLiteral("a.Challenge = b.Challenge AND b.Run = a.Run AND ");
    sql += QLatin1Char('(') + beforeCondition(o) + QLatin1Char(')');
    if (isDense(o))
        sql += QLatin1Char(')');
    return sql + QStringLiteral(") AS Ranking");
}

} // namespace

QString correlatedPositions(const RankingOptions &o)
{
    // Materialised once: every position is a count over the filtered set, and
    // an inlined set would go back to the table (through its index) for each row.
    return filteredSet(o, QStringLiteral("MATERIALIZED "), QStringLiteral("*")) + QStringLiteral("SELECT ")
        + countBefore(o) + QStringLiteral(", a.* FROM FilteredRankings AS a");
}

bool orderedFormCovers(const RankingOptions &o)
{
    if (!o.netTimeAboveHeat99 || o.withoutNetTime)
        return true;
    const bool runTerm = !o.challenge && o.runDescending;
    const bool heatTerm = !o.challenge && o.heatDescending;
    // Equal results in one heat are told apart by bib whatever their runs and
    // laps: with a run or lap key that is a count over two orders at once.
    if (runTerm || o.lapOrder)
        return false;
    // Distinct results of other heats could repeat those of the own heat.
    return !(isDense(o) && heatTerm);
}

namespace {

// "WITH ..., Positions AS (RowKey, BibNumber, Ranking) ": the position of
// every row of the filtered set, by the row's address.
QString orderedPositionTable(const RankingOptions &o)
{
    const bool runTerm = !o.challenge && o.runDescending;
    const bool heatTerm = !o.challenge && o.heatDescending;
    const bool heat99 = o.netTimeAboveHeat99 && !o.withoutNetTime;
    const QStringList part = o.challenge ? QStringList{QStringLiteral("Challenge"), QStringLiteral("Run")}
                                         : QStringList();
    const Key penalty{QStringLiteral("RankingPenalty"), o.penaltyDescending};
    const Key bib{QStringLiteral("BibNumber"), o.bibDescending};
    const Key runKey{QStringLiteral("Run"), runTerm && *o.runDescending};
    const Keys heatKeys{{QStringLiteral("Heat IS NULL"), false}, {QStringLiteral("Heat"), true}};

    // A result as dense numbering tells results apart.
    QStringList result{QStringLiteral("Run"), QStringLiteral("RankingFlag"), QStringLiteral("Lap"),
                       QStringLiteral("RankingPenalty")};
    if (!o.withoutNetTime)
        result << QStringLiteral("RankingNetTime");

    QString position;
    QStringList marks; // dense only: one row of each distinct result per counting order
    if (!heat99) {
        Keys keys;
        if (runTerm)
            keys << runKey;
        if (heatTerm)
            keys << heatKeys;
        keys << Key{QStringLiteral("RankingFlag"), false};
        if (o.lapOrder)
            keys << Key{QStringLiteral("Lap"), true};
        keys << penalty;
        if (!o.withoutNetTime) {
            keys << Key{QStringLiteral("RankingNetTime"), false};
            if (o.rankType == Kov3Enum::ORDINAL) {
                if (o.arrivalOrder)
                    keys << Key{QStringLiteral("EventTime"), false};
                keys << bib;
            }
        }
        // A row without heat is compared by its run alone: the heat term and
        // every term after it are unknown for it.
        QString withoutHeat;
        if (isDense(o)) {
            marks << firstOfResult(0, part + result, keys);
            position = QStringLiteral("1 + ") + distinctBefore(0, part, keys);
            withoutHeat = runTerm ? QStringLiteral("1 + ") + distinctBefore(0, part, {runKey}) : QStringLiteral("1");
        } else {
            position = rank(part, keys);
            withoutHeat = runTerm ? rank(part, {runKey}) : QStringLiteral("1");
        }
        if (heatTerm)
            position = QStringLiteral("CASE WHEN a.Heat IS NULL THEN ") + withoutHeat + QStringLiteral(" ELSE ")
                + position + QStringLiteral(" END");
    } else {
        // Before a row: the rows of a worse flag and penalty, those equal in
        // them with a shorter net time when both heats are above 99, and
        // those equal in heat, flag, penalty and net time with a bib before.
        // The three never overlap.
        Keys flagAndPenalty;
        if (heatTerm)
            flagAndPenalty << heatKeys;
        flagAndPenalty << Key{QStringLiteral("RankingFlag"), false} << penalty;
        QStringList samePrefix = part;
        if (heatTerm)
            samePrefix << QStringLiteral("Heat");
        samePrefix << QStringLiteral("RankingFlag") << QStringLiteral("RankingPenalty");
        const QStringList aboveHeat99 = samePrefix + QStringList{QStringLiteral("Heat > 99")};
        const QStringList sameResult = part
            + QStringList{QStringLiteral("Heat"), QStringLiteral("RankingFlag"), QStringLiteral("RankingPenalty"),
                          QStringLiteral("RankingNetTime")};
        const Keys netTime{{QStringLiteral("RankingNetTime"), false}};
        QString before, faster, lowerBib;
        if (isDense(o)) {
            marks << firstOfResult(0, part + result, {})
                  << firstOfResult(1, part + QStringList{QStringLiteral("Heat > 99")} + result, {})
                  << firstOfResult(2, part + QStringList{QStringLiteral("Heat")} + result, {bib});
            before = distinctBefore(0, part, flagAndPenalty);
            faster = distinctBefore(1, aboveHeat99, netTime);
            lowerBib = distinctBefore(2, sameResult, {bib});
        } else {
            before = rank(part, flagAndPenalty) + QStringLiteral(" - 1");
            faster = rank(aboveHeat99, netTime) + QStringLiteral(" - 1");
            lowerBib = rank(sameResult, {bib}) + QStringLiteral(" - 1");
        }
        if (heatTerm)
            before = QStringLiteral("CASE WHEN a.Heat IS NULL THEN 0 ELSE ") + before + QStringLiteral(" END");
        position = QStringLiteral("1 + ") + before + QStringLiteral(" + CASE WHEN a.Heat > 99 THEN ") + faster
            + QStringLiteral(" ELSE 0 END + CASE WHEN a.Heat IS NULL THEN 0 ELSE ") + lowerBib
            + QStringLiteral(" END");
    }
    // Rows are compared only within their challenge and run; a row without
    // challenge is compared with no one.
    if (o.challenge)
        position = QStringLiteral("CASE WHEN a.Challenge IS NULL THEN 1 ELSE ") + position + QStringLiteral(" END");

    // The windows sort only the keys and the row's address; the rows are
    // read back by address, in the order of the positions.
    const QString keys = QStringLiteral("Rankings.rowid AS RowKey, Run, Heat, Challenge, RankingFlag, Lap, "
                                        "RankingPenalty, RankingNetTime, EventTime, BibNumber");
    const QString source = marks.isEmpty()
        ? QStringLiteral("FilteredRankings")
        : QStringLiteral("(SELECT *, ") + marks.join(QStringLiteral(", "))
            + QStringLiteral(" FROM FilteredRankings)");
    return filteredSet(o, QString(), keys) + QStringLiteral(", Positions AS (SELECT a.RowKey, a.BibNumber, ")
        + position + QStringLiteral(" AS Ranking FROM ") + source + QStringLiteral(" AS a) ");
}

} // namespace

QString orderedPositions(const RankingOptions &o)
{
    return orderedPositionTable(o)
        + QStringLiteral("SELECT * FROM (SELECT p.Ranking, r.* FROM Positions AS p "
                         "CROSS JOIN Rankings AS r ON r.rowid = p.RowKey) AS a");
}

QString positions(const RankingOptions &o)
{
    if (orderedFormCovers(o))
        return orderedPositions(o);
    return filteredSet(o, QString(), QStringLiteral("rowid AS RowKey, *"))
        + QStringLiteral("SELECT NULL AS Ranking, a.* FROM FilteredRankings AS a");
}

QString bibRow(const RankingOptions &o)
{
    return filteredSet(o, QString(), QStringLiteral("rowid AS RowKey, BibNumber"))
        + QStringLiteral("SELECT RowKey FROM FilteredRankings WHERE BibNumber = :bibNumber LIMIT 1");
}

QString bibPosition(const RankingOptions &o)
{
    QString count;
    const bool heat99 = o.netTimeAboveHeat99 && !o.withoutNetTime;
    const bool ordinal = o.rankType == Kov3Enum::ORDINAL;
    if ((o.run || o.runDescending) && !o.heatDescending && !o.lapOrder && !o.challenge && !isDense(o) && !heat99
        && !(ordinal && o.arrivalOrder && !o.withoutNetTime)) {
        // The rows before come first in the order of run, flag, penalty, net
        // time (and bib): one count per key of the rows equal in the keys
        // before it and before in it, each a range of the ranking order index.
        Keys keys;
        if (o.runDescending)
            keys << Key{QStringLiteral("Run"), *o.runDescending};
        keys << Key{QStringLiteral("RankingFlag"), false} << Key{QStringLiteral("RankingPenalty"), o.penaltyDescending};
        if (!o.withoutNetTime) {
            keys << Key{QStringLiteral("RankingNetTime"), false};
            if (ordinal)
                keys << Key{QStringLiteral("BibNumber"), o.bibDescending};
        }
        QString equal;
        count = QStringLiteral("1");
        for (const Key &k : keys) {
            count += QStringLiteral(" + (SELECT COUNT(*) FROM FilteredRankings AS b WHERE ") + equal + QStringLiteral("b.")
                + k.column + (k.descending ? QStringLiteral(" > a.") : QStringLiteral(" < a.")) + k.column
                + QLatin1Char(')');
            equal += QStringLiteral("b.") + k.column + QStringLiteral(" = a.") + k.column + QStringLiteral(" AND ");
        }
        count += QStringLiteral(" AS Ranking");
    } else {
        // One count over the set: linear.
        count = countBefore(o);
    }
    return filteredSet(o, QStringLiteral("NOT MATERIALIZED "), QStringLiteral("rowid AS RowKey, *"))
        + QStringLiteral("SELECT ") + count + QStringLiteral(" FROM FilteredRankings AS a WHERE a.RowKey = :rowKey");
}

QString keyRows(const RankingOptions &o)
{
    return filteredSet(o, QString(),
                       QStringLiteral("rowid AS RowKey, Run, Heat, Challenge, RankingFlag, Lap, RankingPenalty, "
                                      "RankingNetTime, BibNumber"))
        + QStringLiteral("SELECT * FROM FilteredRankings");
}

QVector<RankingKey> readKeys(const qx::QxSqlQuery &result)
{
    auto optional = [](const QVariant &v) {
        return v.isNull() ? boost::optional<qint64>() : boost::optional<qint64>(v.toLongLong());
    };
    QVector<RankingKey> keys;
    keys.reserve(result.getSqlResultRowCount());
    for (int row = 0; row < result.getSqlResultRowCount(); ++row) {
        RankingKey k;
        k.rowKey = result.getSqlResultAt(row, 0).toLongLong();
        k.run = result.getSqlResultAt(row, 1).toLongLong();
        k.heat = optional(result.getSqlResultAt(row, 2));
        k.challenge = optional(result.getSqlResultAt(row, 3));
        k.flag = result.getSqlResultAt(row, 4).toLongLong();
        k.lap = result.getSqlResultAt(row, 5).toLongLong();
        k.penalty = result.getSqlResultAt(row, 6).toDouble();
        k.netTime = result.getSqlResultAt(row, 7).toLongLong();
        k.bib = result.getSqlResultAt(row, 8).toLongLong();
        keys.append(k);
    }
    return keys;
}

namespace {

// How many of the values inserted so far lie below a bound: a Fenwick tree
// over the ranks of the values that may be inserted.
class ValuesBelow
{
public:
    explicit ValuesBelow(std::vector<qint64> values)
        : m_values(std::move(values))
    {
        std::sort(m_values.begin(), m_values.end());
        m_values.erase(std::unique(m_values.begin(), m_values.end()), m_values.end());
        m_tree.assign(m_values.size() + 1, 0);
    }
    void insert(qint64 value)
    {
        const auto rank = std::lower_bound(m_values.begin(), m_values.end(), value) - m_values.begin();
        for (auto i = rank + 1; i < qsizetype(m_tree.size()); i += i & -i)
            ++m_tree[i];
    }
    int below(qint64 value) const
    {
        int count = 0;
        for (auto i = std::lower_bound(m_values.begin(), m_values.end(), value) - m_values.begin(); i > 0;
             i -= i & -i)
            count += m_tree[i];
        return count;
    }

private:
    std::vector<qint64> m_values;
    std::vector<int> m_tree;
};

int countBelow(const std::vector<qint64> &sorted, qint64 value)
{
    return int(std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
}

// Numbers the rows of one partition (the whole set, or one challenge and run).
// Before a row a come
//   A: the rows strictly before it in the order of run, heat, flag, lap and
//      penalty (by run alone where a heat is missing under a heat key),
//   B: the rows equal in those with a shorter net time, both heats above 99,
//   C: the rows of a's heat, flag, penalty and net time with a bib before.
// A and B never overlap, nor B and C; the rows of C that are also in A are
// those of an earlier group of the order: a count over the bib order and the
// group order at once. Dense numbering counts results (run, flag, lap,
// penalty, net time) instead of rows: a result is in A from the first group
// that holds one of its rows.
void numberAboveHeat99(const RankingOptions &o, const QVector<RankingKey> &rows, const std::vector<int> &members,
                       bool runTerm, bool heatTerm, QHash<qint64, int> &positions)
{
    const bool dense = isDense(o);
    const int n = int(members.size());
    auto key = [&](int j) -> const RankingKey & { return rows.at(members[j]); };
    auto bibKey = [&](int j) { return o.bibDescending ? -key(j).bib : key(j).bib; };

    using Order = std::tuple<qint64, int, qint64, qint64, qint64, double>;
    std::vector<Order> order(n);
    for (int j = 0; j < n; ++j) {
        const RankingKey &k = key(j);
        const qint64 run = runTerm ? (*o.runDescending ? -k.run : k.run) : 0;
        // Rows without heat are compared by their run alone: one group after
        // the other rows of their run.
        order[j] = heatTerm && !k.heat
            ? Order(run, 1, 0, 0, 0, 0.0)
            : Order(run, 0, heatTerm ? -*k.heat : 0, k.flag, o.lapOrder ? -k.lap : 0,
                    o.penaltyDescending ? -k.penalty : k.penalty);
    }
    std::vector<int> sorted(n);
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(), [&](int l, int r) { return order[l] < order[r]; });
    std::vector<int> group(n);
    std::vector<int> runStart; // by group: the first group of its run
    for (int s = 0; s < n; ++s) {
        const int j = sorted[s];
        if (s == 0 || order[sorted[s - 1]] != order[j]) {
            const bool newRun = s == 0 || std::get<0>(order[sorted[s - 1]]) != std::get<0>(order[j]);
            runStart.push_back(newRun ? int(runStart.size()) : runStart.back());
        }
        group[j] = int(runStart.size()) - 1;
    }
    const int groups = int(runStart.size());
    auto threshold = [&](int j) { return heatTerm && !key(j).heat ? runStart[group[j]] : group[j]; };

    // What is counted: each row, or each result once, from its first group.
    using Result = std::tuple<qint64, qint64, qint64, double, qint64>;
    std::map<Result, int> resultIndex;
    std::vector<int> result(n);
    std::vector<int> firstGroup;
    for (int j = 0; j < n; ++j) {
        const RankingKey &k = key(j);
        const auto found = resultIndex.emplace(Result(k.run, k.flag, k.lap, k.penalty, k.netTime),
                                               int(firstGroup.size()));
        if (found.second)
            firstGroup.push_back(group[j]);
        result[j] = found.first->second;
        firstGroup[result[j]] = std::min(firstGroup[result[j]], group[j]);
    }
    std::vector<int> before(groups + 1, 0); // counted items of the groups before
    if (dense) {
        for (int g : firstGroup)
            ++before[g + 1];
    } else {
        for (int j = 0; j < n; ++j)
            ++before[group[j] + 1];
    }
    std::partial_sum(before.begin(), before.end(), before.begin());

    // B: by group, the net times of its items with a heat above 99 that are
    // not counted before the group.
    std::vector<std::vector<qint64>> faster(groups);
    std::vector<bool> taken(firstGroup.size(), false);
    for (int j = 0; j < n; ++j) {
        if (!key(j).heat || *key(j).heat <= 99)
            continue;
        if (dense) {
            if (firstGroup[result[j]] != group[j] || taken[result[j]])
                continue;
            taken[result[j]] = true;
        }
        faster[group[j]].push_back(key(j).netTime);
    }
    for (auto &nets : faster)
        std::sort(nets.begin(), nets.end());

    // C, less the rows already in A: within each heat, flag, penalty and net
    // time, the items with a bib before and a group not before the row's.
    std::vector<int> lowerBib(n, 0);
    using SameResult = std::tuple<qint64, qint64, double, qint64>;
    std::map<SameResult, std::vector<int>> sameResults;
    for (int j = 0; j < n; ++j) {
        if (key(j).heat)
            sameResults[SameResult(*key(j).heat, key(j).flag, key(j).penalty, key(j).netTime)].push_back(j);
    }
    for (const auto &same : sameResults) {
        const std::vector<int> &rowsOf = same.second;
        // Items as (group from which they count, bib key).
        std::vector<std::pair<int, qint64>> items;
        if (dense) {
            std::map<int, qint64> lowestBib;
            for (int j : rowsOf) {
                const auto found = lowestBib.emplace(result[j], bibKey(j));
                if (!found.second)
                    found.first->second = std::min(found.first->second, bibKey(j));
            }
            for (const auto &r : lowestBib)
                items.emplace_back(firstGroup[r.first], r.second);
        } else {
            for (int j : rowsOf)
                items.emplace_back(group[j], bibKey(j));
        }
        std::sort(items.begin(), items.end());
        std::vector<qint64> bibs;
        for (const auto &item : items)
            bibs.push_back(item.second);
        ValuesBelow earlier(bibs);
        std::sort(bibs.begin(), bibs.end());
        std::vector<int> queries = rowsOf;
        std::sort(queries.begin(), queries.end(), [&](int l, int r) { return group[l] < group[r]; });
        std::size_t next = 0;
        for (int j : queries) {
            while (next < items.size() && items[next].first < group[j])
                earlier.insert(items[next++].second);
            lowerBib[j] = countBelow(bibs, bibKey(j)) - earlier.below(bibKey(j));
        }
    }

    for (int j = 0; j < n; ++j) {
        const RankingKey &k = key(j);
        int position = 1 + before[threshold(j)] + lowerBib[j];
        if (k.heat && *k.heat > 99)
            position += countBelow(faster[group[j]], k.netTime);
        positions.insert(k.rowKey, position);
    }
}

} // namespace

QHash<qint64, int> countPositions(const RankingOptions &o, const QVector<RankingKey> &rows)
{
    QHash<qint64, int> positions;
    positions.reserve(rows.size());
    if (!o.challenge) {
        std::vector<int> all(rows.size());
        std::iota(all.begin(), all.end(), 0);
        numberAboveHeat99(o, rows, all, bool(o.runDescending), o.heatDescending, positions);
        return positions;
    }
    // Rows are compared only within their challenge and run; a row without
    // challenge is compared with no one.
    std::map<std::pair<qint64, qint64>, std::vector<int>> partitions;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).challenge)
            partitions[{*rows.at(i).challenge, rows.at(i).run}].push_back(i);
        else
            positions.insert(rows.at(i).rowKey, 1);
    }
    for (const auto &partition : partitions)
        numberAboveHeat99(o, rows, partition.second, false, false, positions);
    return positions;
}

QString listingOrder(const RankingOptions &o)
{
    QString sql = QStringLiteral(" ORDER BY ");
    if (o.runDescending)
        sql += *o.runDescending ? QStringLiteral("Run DESC, ") : QStringLiteral("Run ASC, ");
    if (o.heatDescending)
        sql += QStringLiteral("Heat DESC, ");
    if (o.challenge)
        sql += QStringLiteral("Challenge, ");
    sql += QStringLiteral("RankingFlag, ");
    if (o.lapOrder)
        sql += QStringLiteral("Lap DESC, ");
    sql += QStringLiteral("RankingPenalty ") + (o.penaltyDescending ? QStringLiteral("DESC, ") : QStringLiteral("ASC, "));
    if (o.withoutNetTime) {
        sql += QStringLiteral("EventTime ASC, ");
    } else {
        sql += QStringLiteral("RankingNetTime ASC, ");
        if (o.arrivalOrder)
            sql += QStringLiteral("EventTime ASC, ");
    }
    sql += o.bibDescending
        ? QStringLiteral("CASE WHEN RankingFlag & :RankingFlag_NP_NA THEN BibNumber ELSE 0 END ASC, BibNumber DESC ")
        : QStringLiteral("BibNumber ASC ");
    if (o.limit)
        sql += QStringLiteral(" LIMIT :limit");
    if (o.offset)
        sql += QStringLiteral(" OFFSET :offset");
    return sql;
}

void bindSet(qx::QxSqlQuery &query, const RankingOptions &o)
{
    query.bind(QStringLiteral(":idRankingSet"), o.idRankingSet);
    if (o.logicalChannel)
        query.bind(QStringLiteral(":logicalChannel"), *o.logicalChannel);
    if (o.rankingGroup)
        query.bind(QStringLiteral(":rankingGroup"), *o.rankingGroup);
    if (o.run)
        query.bind(QStringLiteral(":run"), *o.run);
}

void bindListing(qx::QxSqlQuery &query, const RankingOptions &o)
{
    bindSet(query, o);
    if (o.limit)
        query.bind(QStringLiteral(":limit"), *o.limit);
    if (o.offset)
        query.bind(QStringLiteral(":offset"), *o.offset);
    if (o.bibDescending)
        query.bind(QStringLiteral(":RankingFlag_NP_NA"), qint64(s_noPositionBits));
}

} // namespace Vq::Kov3::Dal_QxORM::RankingStatement

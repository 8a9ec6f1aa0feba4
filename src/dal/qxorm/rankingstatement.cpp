#include "rankingstatement.h"

#include "kov3enum.h"

#include <QStringList>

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

QString positions(const RankingOptions &o)
{
    // Materialised once: every position is a count over the filtered set, and
    // an inlined set would go back to the table (through its index) for each row.
    QString sql = QStringLiteral(
        "WITH FilteredRankings AS MATERIALIZED (SELECT * FROM Rankings WHERE idRankingSet = :idRankingSet ");
    if (o.logicalChannel)
        sql += QStringLiteral(" AND LogicalChannel = :logicalChannel");
    if (o.run)
        sql += QStringLiteral(" AND Run = :run");
    sql += o.rankingGroup ? QStringLiteral(" AND RankingGroup = :rankingGroup) ") : QStringLiteral(") ");

    // Dense numbering counts the distinct results before a row as tuples of
    // their values: joined as text, different results could read the same.
    if (isDense(o)) {
        sql += o.withoutNetTime
            ? QStringLiteral("SELECT (SELECT COUNT(*)+1 FROM (SELECT DISTINCT b.Run, b.RankingFlag, b.Lap, "
                             "b.RankingPenalty FROM FilteredRankings AS b ")
            : QStringLiteral("SELECT (SELECT COUNT(*)+1 FROM (SELECT DISTINCT b.Run, b.RankingFlag, b.Lap, "
                             "b.RankingPenalty, b.RankingNetTime FROM FilteredRankings AS b ");
    } else {
        sql += QStringLiteral("SELECT (SELECT COUNT(*)+1 FROM FilteredRankings AS b ");
    }
    sql += QStringLiteral("WHERE ");
    if (o.challenge)
        sql += QStringLiteral("a.Challenge = b.Challenge AND b.Run = a.Run AND (");
    sql += beforeCondition(o);
    if (o.challenge)
        sql += QLatin1Char(')');
    if (isDense(o))
        sql += QLatin1Char(')');
    sql += QStringLiteral(") AS Ranking, a.* FROM FilteredRankings AS a");
    return sql;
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

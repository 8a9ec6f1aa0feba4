#include "rankingsdal_qxorm.h"


namespace Vq::Kov3::Dal_QxORM {

using Entities::Ranking;

namespace {

qx::QxSqlQuery setQuery(const QVariant &idRankingSet)
{
    qx::QxSqlQuery query;
    query.where(QStringLiteral("Rankings.idRankingSet")).isEqualTo(idRankingSet);
    return query;
}

void andIfSet(qx::QxSqlQuery &query, const QString &column, const boost::optional<int> &value)
{
    if (value)
        query.and_(column).isEqualTo(*value);
}

// Options that the database would reject with an unclear syntax error are
// refused here, as the same exception the statement would have raised.
void check(const RankingOptions &options, bool paged)
{
    const QString why = RankingStatement::invalidOptions(options, paged);
    if (!why.isEmpty())
        throw Exceptions::VqDataException<Ranking>(why, std::exception_ptr(), QSharedPointer<Ranking>());
}

RankingOptions gather(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                      const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                      bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                      boost::optional<bool> runDescending, bool heatDescending, bool lapOrder, bool challenge,
                      bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99)
{
    RankingOptions o;
    o.rankType = rankType;
    o.idRankingSet = idRankingSet;
    o.logicalChannel = logicalChannel;
    o.rankingGroup = rankingGroup;
    o.run = run;
    o.penaltyDescending = penaltyDescending;
    o.bibDescending = bibDescending;
    o.arrivalOrder = arrivalOrder;
    o.runDescending = runDescending;
    o.heatDescending = heatDescending;
    o.lapOrder = lapOrder;
    o.challenge = challenge;
    o.higherPrecision = higherPrecision;
    o.withoutNetTime = withoutNetTime;
    o.netTimeAboveHeat99 = netTimeAboveHeat99;
    return o;
}

} // namespace

std::shared_ptr<Rankings> RankingsDal::toPersistent(RankingPtr entity)
{
    if (!entity)
        return {};
    auto row = std::make_shared<Rankings>(entity->getIdRanking());
    row->setidRankingSet(entity->getIdRankingSet());
    row->setBibNumber(entity->getBibNumber());
    row->setRun(entity->getRun());
    row->setLogicalChannel(entity->getLogicalChannel());
    row->setHeat(entity->getHeat());
    row->setSex(entity->getSex());
    row->setCategory(entity->getCategory());
    row->setChallenge(entity->getChallenge());
    row->setRankingGroup(entity->getRankingGroup());
    row->setLap(entity->getLap());
    row->setPenalty(entity->getPenalty());
    row->setNetTime(entity->getNetTime());
    row->setEventTime(entity->getEventTime());
    row->setEventIndex(entity->getEventIndex());
    row->setRankingFlag(entity->getRankingFlag());
    row->setFlag(entity->getFlag());
    row->setRankingPenalty(entity->getRankingPenalty());
    row->setRankingNetTime(entity->getRankingNetTime());
    return row;
}

RankingsDal::RankingPtr RankingsDal::toEntity(std::shared_ptr<Rankings> row)
{
    if (!row)
        return {};
    auto entity = RankingPtr::create();
    entity->setIdRanking(row->getidRanking());
    entity->setIdRankingSet(row->getidRankingSet());
    entity->setBibNumber(row->getBibNumber());
    entity->setRun(row->getRun());
    entity->setLogicalChannel(row->getLogicalChannel());
    entity->setHeat(row->getHeat_());
    entity->setSex(row->getSex_());
    entity->setCategory(row->getCategory_());
    entity->setChallenge(row->getChallenge_());
    entity->setRankingGroup(row->getRankingGroup_());
    entity->setLap(row->getLap());
    entity->setPenalty(row->getPenalty());
    entity->setNetTime(row->getNetTime());
    entity->setEventTime(row->getEventTime());
    entity->setEventIndex(row->getEventIndex_());
    entity->setRankingFlag(row->getRankingFlag());
    entity->setFlag(row->getFlag());
    entity->setRankingPenalty(row->getRankingPenalty());
    entity->setRankingNetTime(row->getRankingNetTime());
    return entity;
}

void RankingsDal::applyDefaultOrder(qx::QxSqlQuery &query)
{
    query.orderAsc(QStringLiteral("Rankings.idRankingSet"), QStringLiteral("Rankings.LogicalChannel"),
                   QStringLiteral("Rankings.RankingGroup"));
}

RankingsDal::RankingList RankingsDal::listRankingSet(const QVariant &idRankingSet)
{
    qx::QxSqlQuery query = setQuery(idRankingSet);
    applyDefaultOrder(query);
    return fetch(query, true);
}

void RankingsDal::removeRankingSet(const QVariant &idRankingSet)
{
    guarded([&] { qx::dao::throwable::delete_by_query<Rankings>(setQuery(idRankingSet), nullptr, true); });
}

int RankingsDal::count(const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                       const boost::optional<int> &rankingGroup)
{
    return guarded([&] {
        qx::QxSqlQuery query = setQuery(idRankingSet);
        andIfSet(query, QStringLiteral("Rankings.LogicalChannel"), logicalChannel);
        andIfSet(query, QStringLiteral("Rankings.RankingGroup"), rankingGroup);
        long n = 0;
        qx::dao::throwable::count<Rankings>(n, query);
        return int(n);
    });
}

RankingsDal::RankingPtr RankingsDal::getElement(const QVariant &idRankingSet, int bibNumber,
                                                const boost::optional<int> &run,
                                                const boost::optional<int> &logicalChannel,
                                                const boost::optional<int> &rankingGroup)
{
    qx::QxSqlQuery query = setQuery(idRankingSet);
    query.and_(QStringLiteral("Rankings.BibNumber")).isEqualTo(bibNumber);
    andIfSet(query, QStringLiteral("Rankings.Run"), run);
    andIfSet(query, QStringLiteral("Rankings.LogicalChannel"), logicalChannel);
    andIfSet(query, QStringLiteral("Rankings.RankingGroup"), rankingGroup);
    query.limit(1, 0);
    return fetch(query, true).value(0);
}

void RankingsDal::removeElement(const QVariant &idRankingSet, int bibNumber, const boost::optional<int> &run,
                                const boost::optional<int> &logicalChannel)
{
    guarded([&] {
        QString sql = QStringLiteral("DELETE FROM Rankings WHERE idRankingSet = :idRankingSet AND BibNumber = :bibNumber");
        if (run)
            sql += QStringLiteral(" AND Run = :run");
        if (logicalChannel)
            sql += QStringLiteral(" AND LogicalChannel = :logicalChannel");
        qx::QxSqlQuery query(sql);
        query.bind(QStringLiteral(":idRankingSet"), idRankingSet);
        query.bind(QStringLiteral(":bibNumber"), bibNumber);
        if (run)
            query.bind(QStringLiteral(":run"), *run);
        if (logicalChannel)
            query.bind(QStringLiteral(":logicalChannel"), *logicalChannel);
        qx::dao::throwable::call_query(query);
    });
}

QHash<qint64, int> RankingsDal::countedPositions(const RankingOptions &options)
{
    return guarded([&] {
        qx::QxSqlQuery query(RankingStatement::keyRows(options));
        RankingStatement::bindSet(query, options);
        qx::dao::throwable::call_query(query);
        return RankingStatement::countPositions(options, RankingStatement::readKeys(query));
    });
}

qx::QxSqlQuery RankingsDal::runListing(const RankingOptions &options, QVector<int> &ranks)
{
    check(options, true);
    const bool counted = !RankingStatement::orderedFormCovers(options);
    const QHash<qint64, int> positions = counted ? countedPositions(options) : QHash<qint64, int>();
    qx::QxSqlQuery query = guarded([&] {
        qx::QxSqlQuery listing(RankingStatement::positions(options) + RankingStatement::listingOrder(options));
        RankingStatement::bindListing(listing, options);
        qx::dao::throwable::call_query(listing);
        return listing;
    });
    ranks.resize(query.getSqlResultRowCount());
    for (int row = 0; row < ranks.size(); ++row) {
        ranks[row] = counted ? positions.value(query.getSqlResultAt(row, QStringLiteral("RowKey")).toLongLong())
                             : query.getSqlResultAt(row, 0).toInt();
    }
    return query;
}

RankingsDal::RankingPtr RankingsDal::readRow(const qx::QxSqlQuery &result, int row)
{
    auto value = [&](const char *column) { return result.getSqlResultAt(row, QLatin1String(column)); };
    // A NULL column leaves its optional unset, as a fetched row would.
    auto optionalNumber = [&](const char *column) -> boost::optional<qlonglong> {
        const QVariant v = value(column);
        return v.isNull() ? boost::none : boost::optional<qlonglong>(v.toLongLong());
    };
    auto optionalText = [&](const char *column) -> boost::optional<QString> {
        const QVariant v = value(column);
        return v.isNull() ? boost::none : boost::optional<QString>(v.toString());
    };
    auto entity = RankingPtr::create(value("idRanking"));
    entity->setIdRankingSet(value("idRankingSet"));
    entity->setBibNumber(value("BibNumber").toLongLong());
    entity->setRun(value("Run").toLongLong());
    entity->setLogicalChannel(value("LogicalChannel").toLongLong());
    entity->setHeat(optionalNumber("Heat"));
    entity->setSex(optionalText("Sex"));
    entity->setCategory(optionalText("Category"));
    entity->setChallenge(optionalNumber("Challenge"));
    entity->setRankingGroup(optionalNumber("RankingGroup"));
    entity->setLap(value("Lap").toLongLong());
    entity->setPenalty(value("Penalty").toDouble());
    entity->setRankingPenalty(value("RankingPenalty").toDouble());
    entity->setNetTime(value("NetTime").toLongLong());
    entity->setRankingNetTime(value("RankingNetTime").toLongLong());
    entity->setEventTime(value("EventTime").toLongLong());
    entity->setEventIndex(optionalNumber("EventIndex"));
    entity->setRankingFlag(value("RankingFlag").toLongLong());
    entity->setFlag(value("Flag").toLongLong());
    return entity;
}

QMultiMap<int, RankingsDal::RankingPtr> RankingsDal::listRank(const RankingOptions &options)
{
    QVector<int> positions;
    const qx::QxSqlQuery result = runListing(options, positions);
    QMultiMap<int, RankingPtr> ranks;
    // Walking backwards and inserting each row at the front of its position
    // keeps every position's rows in listing order.
    for (int row = result.getSqlResultRowCount() - 1; row >= 0; --row)
        ranks.insert(positions.at(row), readRow(result, row));
    return ranks;
}

RankingsDal::RankingList RankingsDal::listRankAsList(const RankingOptions &options)
{
    QVector<int> positions;
    const qx::QxSqlQuery result = runListing(options, positions);
    RankingList list;
    list.reserve(result.getSqlResultRowCount());
    for (int row = 0; row < result.getSqlResultRowCount(); ++row) {
        RankingPtr entity = readRow(result, row);
        entity->setProperty("Rank", positions.at(row));
        list.append(entity);
    }
    return list;
}

int RankingsDal::listRankBib(const RankingOptions &options, int bibNumber)
{
    check(options, false);
    return guarded([&] {
        // Asked at every finish with the same options: both statements are prepared once.
        qx::QxSqlQuery row(RankingStatement::bibRow(options));
        row.preparedOnce();
        RankingStatement::bindSet(row, options);
        row.bind(QStringLiteral(":bibNumber"), bibNumber);
        qx::dao::throwable::call_query(row);
        if (row.getSqlResultRowCount() == 0)
            return 0;
        qx::QxSqlQuery query(RankingStatement::bibPosition(options));
        query.preparedOnce();
        RankingStatement::bindSet(query, options);
        query.bind(QStringLiteral(":rowKey"), row.getSqlResultAt(0, 0));
        qx::dao::throwable::call_query(query);
        return query.getSqlResultRowCount() == 0 ? 0 : query.getSqlResultAt(0, 0).toInt();
    });
}

RankingsDal::RankingPtr RankingsDal::getElementAt(const RankingOptions &options, int offset)
{
    check(options, false);
    return guarded([&] {
        qx::QxSqlQuery query(RankingStatement::positions(options) + QStringLiteral(" LIMIT 1 OFFSET :offset"));
        RankingStatement::bindSet(query, options);
        query.bind(QStringLiteral(":offset"), offset);
        Buffer rows;
        qx::dao::throwable::fetch_by_query_with_relation(QStringLiteral("*"), query, rows);
        return rows.empty() ? RankingPtr() : toEntity(rows.getByIndex(0));
    });
}

QMultiMap<int, RankingsDal::RankingPtr>
RankingsDal::listRank(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                      const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                      bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                      const boost::optional<int> &limit, const boost::optional<int> &offset,
                      boost::optional<bool> runDescending, bool heatDescending, bool lapOrder, bool challenge,
                      bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99)
{
    RankingOptions o = gather(rankType, idRankingSet, logicalChannel, rankingGroup, run, penaltyDescending,
                              bibDescending, arrivalOrder, runDescending, heatDescending, lapOrder, challenge,
                              higherPrecision, withoutNetTime, netTimeAboveHeat99);
    o.limit = limit;
    o.offset = offset;
    return listRank(o);
}

RankingsDal::RankingList
RankingsDal::listRankAsList(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                            const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                            bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                            const boost::optional<int> &limit, const boost::optional<int> &offset,
                            boost::optional<bool> runDescending, bool heatDescending, bool lapOrder, bool challenge,
                            bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99)
{
    RankingOptions o = gather(rankType, idRankingSet, logicalChannel, rankingGroup, run, penaltyDescending,
                              bibDescending, arrivalOrder, runDescending, heatDescending, lapOrder, challenge,
                              higherPrecision, withoutNetTime, netTimeAboveHeat99);
    o.limit = limit;
    o.offset = offset;
    return listRankAsList(o);
}

int RankingsDal::listRankBib(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                             const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                             bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                             boost::optional<bool> runDescending, bool heatDescending, bool lapOrder, bool challenge,
                             bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99, int bibNumber)
{
    return listRankBib(gather(rankType, idRankingSet, logicalChannel, rankingGroup, run, penaltyDescending,
                              bibDescending, arrivalOrder, runDescending, heatDescending, lapOrder, challenge,
                              higherPrecision, withoutNetTime, netTimeAboveHeat99),
                       bibNumber);
}

RankingsDal::RankingPtr
RankingsDal::getElementAt(int rankType, const QVariant &idRankingSet, const boost::optional<int> &logicalChannel,
                          const boost::optional<int> &rankingGroup, const boost::optional<int> &run,
                          bool penaltyDescending, bool bibDescending, bool arrivalOrder,
                          boost::optional<bool> runDescending, bool heatDescending, bool lapOrder, bool challenge,
                          bool higherPrecision, bool withoutNetTime, bool netTimeAboveHeat99, int offset)
{
    return getElementAt(gather(rankType, idRankingSet, logicalChannel, rankingGroup, run, penaltyDescending,
                               bibDescending, arrivalOrder, runDescending, heatDescending, lapOrder, challenge,
                               higherPrecision, withoutNetTime, netTimeAboveHeat99),
                        offset);
}

void RankingsDal::clearRankingSet(const QVariant &idRankingSet)
{
    guarded([&] {
        qx::QxSqlQuery query(QStringLiteral("DELETE FROM Rankings WHERE idRankingSet = :idRankingSet"));
        query.bind(QStringLiteral(":idRankingSet"), idRankingSet);
        qx::dao::throwable::call_query(query);
    });
}

RankingsDal::RankingPtr RankingsDal::highest(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup,
                                             const QString &column)
{
    qx::QxSqlQuery query = setQuery(idRankingSet);
    andIfSet(query, QStringLiteral("Rankings.RankingGroup"), rankingGroup);
    query.orderDesc(column);
    query.limit(1, 0);
    return fetch(query, false).value(0);
}

int RankingsDal::maxLogicalChannel(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup)
{
    const RankingPtr top = highest(idRankingSet, rankingGroup, QStringLiteral("Rankings.LogicalChannel"));
    return top ? int(top->getLogicalChannel()) : 0;
}

int RankingsDal::maxRun(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup)
{
    const RankingPtr top = highest(idRankingSet, rankingGroup, QStringLiteral("Rankings.Run"));
    return top ? int(top->getRun()) : 0;
}

QList<int> RankingsDal::getLogicalChannelList(const QVariant &idRankingSet, const boost::optional<int> &rankingGroup)
{
    return guarded([&] {
        QString sql = QStringLiteral("SELECT DISTINCT LogicalChannel FROM Rankings WHERE idRankingSet = :idRankingSet ");
        if (rankingGroup)
            sql += QStringLiteral(" AND RankingGroup = :RankingGroup");
        sql += QStringLiteral(" ORDER BY LogicalChannel");
        qx::QxSqlQuery query(sql);
        query.bind(QStringLiteral(":idRankingSet"), idRankingSet);
        if (rankingGroup)
            query.bind(QStringLiteral(":RankingGroup"), *rankingGroup);
        qx::dao::throwable::call_query(query);
        QList<int> channels;
        channels.reserve(query.getSqlResultRowCount());
        for (int row = 0; row < query.getSqlResultRowCount(); ++row)
            channels.append(query.getSqlResultAt(row, 0).toInt());
        return channels;
    });
}

} // namespace Vq::Kov3::Dal_QxORM

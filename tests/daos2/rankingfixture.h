#pragma once

// Ranking rows described compactly and stored through the rankings DAO.

#include "dbsession.h"
#include "ranking.h"
#include "rankings.h"
#include "rankingsdal_qxorm.h"

#include <QUuid>
#include <QVector>

namespace rankingfixture {

using Vq::Kov3::Entities::Ranking;

struct Row
{
    qint64 bib;
    qint64 run = 1;
    qint64 flag = 0;
    qint64 net = 0;
    double penalty = 0;
    qint64 lap = 0;
    qint64 eventTime = 0;
    boost::optional<qint64> heat;
    boost::optional<qint64> challenge;
    boost::optional<qint64> group;
    qint64 channel = 65535;
    // The value as timed, when it differs from the one the ranking uses.
    boost::optional<qint64> shownNet;
};

using Rows = QVector<Row>;

inline QSharedPointer<Ranking> makeRanking(const QVariant &set, const Row &r)
{
    auto ranking = QSharedPointer<Ranking>::create(QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    ranking->setIdRankingSet(set);
    ranking->setBibNumber(r.bib);
    ranking->setRun(r.run);
    ranking->setLogicalChannel(r.channel);
    ranking->setHeat(r.heat);
    ranking->setChallenge(r.challenge);
    ranking->setRankingGroup(r.group);
    ranking->setLap(r.lap);
    ranking->setPenalty(r.penalty);
    ranking->setRankingPenalty(r.penalty);
    ranking->setNetTime(r.shownNet.value_or(r.net));
    ranking->setRankingNetTime(r.net);
    ranking->setEventTime(r.eventTime);
    ranking->setRankingFlag(r.flag);
    ranking->setFlag(r.flag);
    return ranking;
}

// Stores the rows in one transaction.
inline void store(const QVariant &set, const Rows &rows)
{
    Vq::Kov3::Dal_QxORM::RankingsDal dao;
    Vq::Kov3::Dal_QxORM::DbSession session;
    for (const Row &r : rows) {
        auto row = dao.toPersistent(makeRanking(set, r));
        session.insert(row);
    }
    session.commit();
}

} // namespace rankingfixture

Q_DECLARE_METATYPE(rankingfixture::Rows)

// Positions of 10,000 athletes over 2 runs, numbered by the database: one
// listing per run and the total over both runs, each printed beside a bare
// ORDER BY of the same rows, and the position of a single bib beside the
// listing, for one run and for both. Built, never run by ctest. With
// ORVIX_BENCH_ROW_COUNT=1 the per-row count is timed too (minutes at this
// size: run it with QTEST_FUNCTION_TIMEOUT=900000).

#include "basedal_qxorm_orvix.h"
#include "kov3enum.h"
#include "qxorm.h"
#include "racefixture.h"
#include "rankingfixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <functional>

using namespace Vq::Kov3;
using Dal_QxORM::RankingOptions;
using UI::Kov3Enum;
namespace RankingStatement = Dal_QxORM::RankingStatement;

namespace {

// The best of a few runs, in milliseconds.
double bestOf(int runs, const std::function<void()> &work)
{
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = i == 0 ? ms : std::min(best, ms);
    }
    return best;
}

// Runs a statement of the set and holds its rows in memory, as the listing does.
int runStatement(const QString &sql, const RankingOptions &o)
{
    qx::QxSqlQuery query(sql);
    RankingStatement::bindListing(query, o);
    qx::dao::throwable::call_query(query);
    return query.getSqlResultRowCount();
}

} // namespace

class BenchRankings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_file.reset(); }
    void listing_data();
    void listing();
    void singleBib_data();
    void singleBib();

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_set;
};

void BenchRankings::initTestCase()
{
    m_file.reset(new racefixture::RaceFile);
    m_file->open();
    m_set = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Times at 1/100 s, so many results tie; a few athletes did not finish.
    QRandomGenerator random(11);
    rankingfixture::Rows rows;
    rows.reserve(20000);
    for (int run = 1; run <= 2; ++run) {
        for (int bib = 1; bib <= 10000; ++bib) {
            rankingfixture::Row row{bib, run};
            row.net = qint64(random.bounded(60000, 120000)) * 500;
            row.eventTime = row.net + bib;
            if (random.bounded(100) == 0)
                row.flag = Kov3Enum::QRANK_NA;
            rows.append(row);
        }
    }
    rankingfixture::store(m_set, rows);
}

void BenchRankings::listing_data()
{
    QTest::addColumn<int>("rankType");
    QTest::addColumn<int>("run");
    QTest::newRow("competition, run 1") << int(Kov3Enum::COMPETITION) << 1;
    QTest::newRow("ordinal, run 2") << int(Kov3Enum::ORDINAL) << 2;
    QTest::newRow("dense, run 1") << int(Kov3Enum::DENSE) << 1;
    QTest::newRow("competition, both runs, later run first") << int(Kov3Enum::COMPETITION) << 0;
    QTest::newRow("ordinal, both runs, later run first") << int(Kov3Enum::ORDINAL) << 0;
    QTest::newRow("dense, both runs, later run first") << int(Kov3Enum::DENSE) << 0;
}

void BenchRankings::listing()
{
    QFETCH(int, rankType);
    QFETCH(int, run);
    RankingOptions o;
    o.rankType = rankType;
    o.idRankingSet = m_set;
    if (run)
        o.run = run;
    else
        o.runDescending = true;
    const int expected = run ? 10000 : 20000;
    Dal_QxORM::RankingsDal dao;

    // The same rows in the same order, without positions.
    QString bare = QStringLiteral("SELECT * FROM Rankings WHERE idRankingSet = :idRankingSet");
    if (o.run)
        bare += QStringLiteral(" AND Run = :run");
    bare += RankingStatement::listingOrder(o);
    const QString positioned = RankingStatement::positions(o) + RankingStatement::listingOrder(o);
    QCOMPARE(runStatement(bare, o), expected);
    QCOMPARE(runStatement(positioned, o), expected);

    const double bareMs = bestOf(5, [&] { runStatement(bare, o); });
    const double positionedMs = bestOf(5, [&] { runStatement(positioned, o); });
    const double listingMs = bestOf(5, [&] { dao.listRankAsList(o); });
    qInfo("%-42s bare ORDER BY %8.1f ms | positions %8.1f ms = %5.2f x bare | listRankAsList %8.1f ms = %5.2f x bare",
          QTest::currentDataTag(), bareMs, positionedMs, positionedMs / bareMs, listingMs, listingMs / bareMs);
    if (qEnvironmentVariableIntValue("ORVIX_BENCH_ROW_COUNT")) {
        const QString counted = RankingStatement::correlatedPositions(o) + RankingStatement::listingOrder(o);
        const double countedMs = bestOf(1, [&] { runStatement(counted, o); });
        qInfo("%-42s per-row count %8.1f ms = %7.1f x bare, %7.1f x positions", QTest::currentDataTag(), countedMs,
              countedMs / bareMs, countedMs / positionedMs);
    }
    QCOMPARE(int(dao.listRankAsList(o).size()), expected);
}

void BenchRankings::singleBib_data()
{
    QTest::addColumn<int>("run");
    QTest::newRow("competition, run 1") << 1;
    QTest::newRow("competition, both runs, later run first") << 0;
}

void BenchRankings::singleBib()
{
    QFETCH(int, run);
    RankingOptions o;
    o.rankType = Kov3Enum::COMPETITION;
    o.idRankingSet = m_set;
    if (run)
        o.run = run;
    else
        o.runDescending = true;
    Dal_QxORM::RankingsDal dao;
    QVERIFY(dao.listRankBib(o, 5000) > 0);
    const double bibMs = bestOf(10, [&] { dao.listRankBib(o, 5000); });
    const double listingMs = bestOf(5, [&] { dao.listRankAsList(o); });
    // Reading one ranking key of every row of the set: what a count that no
    // index narrows would cost at least.
    QString scan = QStringLiteral("SELECT SUM(RankingNetTime) FROM Rankings WHERE idRankingSet = :idRankingSet");
    if (o.run)
        scan += QStringLiteral(" AND Run = :run");
    const double scanMs = bestOf(10, [&] { runStatement(scan, o); });
    qInfo("single bib (%s): listRankBib %.2f ms | listRankAsList %.1f ms | 1/%.0f of the listing | "
          "reading one key of the set %.2f ms",
          QTest::currentDataTag(), bibMs, listingMs, listingMs / bibMs, scanMs);
    if (qEnvironmentVariableIntValue("ORVIX_BENCH_ROW_COUNT")) {
        // The per-row count needs only the one row's count: linear, no sort.
        const QString counted = RankingStatement::correlatedPositions(o) + QStringLiteral(" WHERE a.BibNumber = 5000");
        const double countedMs = bestOf(10, [&] { runStatement(counted, o); });
        qInfo("single bib by per-row count: %.2f ms | 1/%.0f of the listing", countedMs, listingMs / countedMs);
    }
}

QTEST_GUILESS_MAIN(BenchRankings)
#include "bench_rankings.moc"

// Positions of 10,000 athletes over 2 runs, numbered by the database: one
// listing per run and the total over both runs. Built, never run by ctest;
// a listing takes longer than Qt Test's default watchdog, so run it with
// QTEST_FUNCTION_TIMEOUT=900000.

#include "basedal_qxorm_orvix.h"
#include "kov3enum.h"
#include "racefixture.h"
#include "rankingfixture.h"

#include <QRandomGenerator>
#include <QTest>
#include <QUuid>

using namespace Vq::Kov3;
using Dal_QxORM::RankingOptions;
using UI::Kov3Enum;

class BenchRankings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_file.reset(); }
    void listing_data();
    void listing();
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
    Dal_QxORM::RankingsDal dao;
    int rows = 0;
    QBENCHMARK_ONCE {
        rows = dao.listRankAsList(o).size();
    }
    QCOMPARE(rows, run ? 10000 : 20000);
}

void BenchRankings::singleBib()
{
    RankingOptions o;
    o.rankType = Kov3Enum::COMPETITION;
    o.idRankingSet = m_set;
    o.run = 1;
    Dal_QxORM::RankingsDal dao;
    QBENCHMARK {
        dao.listRankBib(o, 5000);
    }
}

QTEST_GUILESS_MAIN(BenchRankings)
#include "bench_rankings.moc"

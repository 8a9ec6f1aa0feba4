#include "daofixture.h"
#include "kov3enum.h"
#include "qxorm.h"
#include "racefixture.h"
#include "rankingfixture.h"
#include "vqdataexception.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace Vq::Kov3;
using Dal_QxORM::RankingOptions;
using Dal_QxORM::RankingsDal;
using Entities::Ranking;
using Exceptions::VqDataException;
using UI::Kov3Enum;
using daofixture::newId;
using racefixture::RaceFile;
using rankingfixture::Row;
using rankingfixture::Rows;

Q_DECLARE_METATYPE(Vq::Kov3::Dal_QxORM::RankingOptions)
Q_DECLARE_METATYPE(boost::optional<int>)

namespace {

constexpr qint64 DSQ = Kov3Enum::QRANK_SQ;
constexpr qint64 DNF = Kov3Enum::QRANK_NA;
constexpr qint64 DNS = Kov3Enum::QRANK_NP;

RankingOptions options(int rankType)
{
    RankingOptions o;
    o.rankType = rankType;
    return o;
}

// "bib=position", or "bib/run=position" for runs other than 1.
QString label(const QSharedPointer<Ranking> &r, int position)
{
    const QString bib = r->getRun() == 1 ? QString::number(r->getBibNumber())
                                         : QStringLiteral("%1/%2").arg(r->getBibNumber()).arg(r->getRun());
    return bib + QLatin1Char('=') + QString::number(position);
}

int positionOf(const QString &label)
{
    return label.section(QLatin1Char('='), 1).toInt();
}

// The race of the five rows: bib 2 fastest, bibs 1, 3 and 7 tied, bib 5
// fastest but with a penalty.
Rows fiveRows(const QVector<qint64> &eventTimes = {0, 0, 0, 0, 0})
{
    return {{2, 1, 0, 40 * 50000, 0, 0, eventTimes[0]},
            {1, 1, 0, 50 * 50000, 0, 0, eventTimes[1]},
            {3, 1, 0, 50 * 50000, 0, 0, eventTimes[2]},
            {7, 1, 0, 50 * 50000, 0, 0, eventTimes[3]},
            {5, 1, 0, 30 * 50000, 1.0, 0, eventTimes[4]}};
}

Rows twoRuns()
{
    return {{1, 2, 0, 100}, {2, 2, 0, 90}, {3, 2, 0, 100}, {4, 1, 0, 40}, {1, 1, 0, 50}, {2, 1, 0, 45}, {3, 1, 0, 50}};
}

// The positions of the filtered set by idRanking, from the given statement.
QHash<QString, int> positionsById(const QString &statement, const RankingOptions &o)
{
    qx::QxSqlQuery query(statement);
    Dal_QxORM::RankingStatement::bindSet(query, o);
    qx::dao::throwable::call_query(query);
    QHash<QString, int> byId;
    for (int row = 0; row < query.getSqlResultRowCount(); ++row)
        byId.insert(query.getSqlResultAt(row, QStringLiteral("idRanking")).toString(),
                    query.getSqlResultAt(row, 0).toInt());
    return byId;
}

// The values the listing sorts on: rows equal in them may come in either order.
QString listingKey(const QSharedPointer<Ranking> &r, const RankingOptions &o)
{
    QStringList key;
    if (o.runDescending)
        key << QString::number(r->getRun());
    if (o.heatDescending)
        key << (r->getHeat() ? QString::number(*r->getHeat()) : QStringLiteral("-"));
    if (o.challenge)
        key << (r->getChallenge() ? QString::number(*r->getChallenge()) : QStringLiteral("-"));
    key << QString::number(r->getRankingFlag());
    if (o.lapOrder)
        key << QString::number(r->getLap());
    key << QString::number(r->getRankingPenalty());
    if (o.withoutNetTime || o.arrivalOrder)
        key << QString::number(r->getEventTime());
    if (!o.withoutNetTime)
        key << QString::number(r->getRankingNetTime());
    key << QString::number(r->getBibNumber());
    return key.join(QLatin1Char('/'));
}

// A small race with many ties: few bibs over up to three runs, coarse times
// that tie at the precision, flags, penalties, laps, heats on both sides of
// 99, challenges, groups and two channels, with NULLs where the table has them.
Rows randomRace(QRandomGenerator &random)
{
    auto pick = [&](std::initializer_list<qint64> values) {
        return *(values.begin() + random.bounded(int(values.size())));
    };
    auto maybe = [&](std::initializer_list<qint64> values) {
        return random.bounded(4) == 0 ? boost::optional<qint64>() : boost::optional<qint64>(pick(values));
    };
    // Half the races draw from fewer values, so that equal results meet in
    // other heats, runs and laps too.
    const bool tight = random.bounded(2) == 1;
    Rows rows;
    const int count = random.bounded(15);
    for (int i = 0; i < count; ++i) {
        Row r{random.bounded(1, 9), tight ? random.bounded(1, 3) : random.bounded(1, 4)};
        r.flag = tight ? pick({0, 0, DNF}) : pick({0, 0, 0, 0, DNF, DNS, DSQ, DNF | DSQ});
        r.net = tight ? pick({100, 200}) : pick({100, 200, 200, 300, 0});
        if (random.bounded(3) == 0)
            r.shownNet = r.net + random.bounded(10);
        r.penalty = tight ? 0.0 : double(pick({0, 0, 4, 10})) / 4;
        r.lap = random.bounded(tight ? 2 : 3);
        r.eventTime = random.bounded(4);
        r.heat = tight ? maybe({5, 100}) : maybe({5, 7, 100, 101});
        r.challenge = maybe({1, 2});
        r.group = maybe({1, 2});
        r.channel = pick({1, 65535});
        rows.append(r);
    }
    return rows;
}

RankingOptions randomOptions(QRandomGenerator &random)
{
    auto flip = [&] { return random.bounded(2) == 1; };
    auto rare = [&] { return random.bounded(4) == 0; };
    RankingOptions o;
    o.rankType = random.bounded(3);
    if (rare())
        o.logicalChannel = 65535;
    if (rare())
        o.rankingGroup = random.bounded(1, 3);
    if (rare())
        o.run = random.bounded(1, 4);
    o.penaltyDescending = rare();
    o.bibDescending = flip();
    o.arrivalOrder = flip();
    if (flip())
        o.runDescending = flip();
    o.heatDescending = rare();
    o.lapOrder = rare();
    o.challenge = rare();
    o.higherPrecision = flip();
    o.withoutNetTime = rare();
    o.netTimeAboveHeat99 = random.bounded(3) == 0;
    return o;
}

} // namespace

class TestRankings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_file.reset(new RaceFile);
        m_file->open();
    }
    void cleanup() { m_file.reset(); }

    void positions_data();
    void positions();
    void paging_data();
    void paging();
    void invalidOptionsAreRefused();
    void emptySet();
    void elementAtOffset();
    void orderedFormMatchesRowCount();
    void singleBibReadsTheIndexes();

    void setQueries();
    void removals();
    void maxima();
    void nullColumnsRoundTrip();
    void databaseErrors();

private:
    std::unique_ptr<RaceFile> m_file;
};

void TestRankings::positions_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<RankingOptions>("opts");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("ordinal") << fiveRows() << options(Kov3Enum::ORDINAL)
                             << QStringList{"2=1", "1=2", "3=3", "7=4", "5=5"};
    QTest::newRow("competition") << fiveRows() << options(Kov3Enum::COMPETITION)
                                 << QStringList{"2=1", "1=2", "3=2", "7=2", "5=5"};
    QTest::newRow("dense") << fiveRows() << options(Kov3Enum::DENSE) << QStringList{"2=1", "1=2", "3=2", "7=2", "5=3"};
    {
        RankingOptions o = options(Kov3Enum::ORDINAL);
        o.bibDescending = true;
        QTest::newRow("ordinal, higher bib first") << fiveRows() << o << QStringList{"2=1", "7=2", "3=3", "1=4", "5=5"};
    }
    {
        RankingOptions o = options(Kov3Enum::ORDINAL);
        o.arrivalOrder = true;
        QTest::newRow("ordinal, arrival order") << fiveRows({0, 10, 5, 2, 0}) << o
                                                << QStringList{"2=1", "7=2", "3=3", "1=4", "5=5"};
        o.rankType = Kov3Enum::COMPETITION;
        QTest::newRow("competition, arrival order lists only") << fiveRows({0, 10, 5, 2, 0}) << o
                                                               << QStringList{"2=1", "7=2", "3=2", "1=2", "5=5"};
    }
    {
        RankingOptions o = options(Kov3Enum::COMPETITION);
        o.penaltyDescending = true;
        QTest::newRow("competition, higher penalty first") << fiveRows() << o
                                                           << QStringList{"5=1", "2=2", "1=3", "3=3", "7=3"};
    }

    // Disqualified, did not finish and did not start come after every
    // classified athlete, in the order of their flag words.
    const Rows flagged{{1, 1, 0, 50}, {2, 1, 0, 45}, {3, 1, DNF, 0}, {4, 1, DNS, 0}, {5, 1, DSQ, 0}, {6, 1, DNF, 0}};
    QTest::newRow("DSQ, DNF, DNS competition") << flagged << options(Kov3Enum::COMPETITION)
                                               << QStringList{"2=1", "1=2", "5=3", "3=4", "6=4", "4=6"};
    QTest::newRow("DSQ, DNF, DNS ordinal") << flagged << options(Kov3Enum::ORDINAL)
                                           << QStringList{"2=1", "1=2", "5=3", "3=4", "6=5", "4=6"};
    QTest::newRow("DSQ, DNF, DNS dense") << flagged << options(Kov3Enum::DENSE)
                                         << QStringList{"2=1", "1=2", "5=3", "3=4", "6=4", "4=5"};

    // Times that differ only below the race's precision rank as equal: the
    // ranking uses the rounded time, not the time as timed.
    Rows precision{{4, 1, 0, 100000}, {9, 1, 0, 100000}, {1, 1, 0, 100500}};
    precision[0].shownNet = 100040;
    precision[1].shownNet = 100010;
    QTest::newRow("equal at precision, competition") << precision << options(Kov3Enum::COMPETITION)
                                                     << QStringList{"4=1", "9=1", "1=3"};
    QTest::newRow("equal at precision, ordinal") << precision << options(Kov3Enum::ORDINAL)
                                                 << QStringList{"4=1", "9=2", "1=3"};

    {
        RankingOptions o = options(Kov3Enum::COMPETITION);
        o.runDescending = true;
        QTest::newRow("total, later run first") << twoRuns() << o
                                                << QStringList{"2/2=1", "1/2=2", "3/2=2", "4=4", "2=5", "1=6", "3=6"};
        o.runDescending = false;
        o.rankType = Kov3Enum::DENSE;
        QTest::newRow("total, earlier run first, dense")
            << twoRuns() << o << QStringList{"4=1", "2=2", "1=3", "3=3", "2/2=4", "1/2=5", "3/2=5"};
        o = options(Kov3Enum::COMPETITION);
        o.run = 1;
        QTest::newRow("run 1") << twoRuns() << o << QStringList{"4=1", "2=2", "1=3", "3=3"};
        o.run = 2;
        QTest::newRow("run 2") << twoRuns() << o << QStringList{"2/2=1", "1/2=2", "3/2=2"};
    }
    {
        Rows grouped{{1, 1, 0, 50}, {2, 1, 0, 40}, {3, 1, 0, 60}, {4, 1, 0, 30}};
        grouped[0].group = 1;
        grouped[1].group = 2;
        grouped[2].group = 2;
        grouped[3].group = 1;
        grouped[2].channel = 1;
        RankingOptions o = options(Kov3Enum::COMPETITION);
        QTest::newRow("all groups") << grouped << o << QStringList{"4=1", "2=2", "1=3", "3=4"};
        o.rankingGroup = 2;
        QTest::newRow("group 2") << grouped << o << QStringList{"2=1", "3=2"};
        o.logicalChannel = 65535;
        QTest::newRow("group 2 at the finish") << grouped << o << QStringList{"2=1"};
    }
    {
        Rows laps{{1, 1, 0, 100}, {2, 1, 0, 50}, {3, 1, 0, 90}, {4, 1, 0, 90}};
        laps[0].lap = 3;
        laps[1].lap = 2;
        laps[2].lap = 3;
        laps[3].lap = 3;
        RankingOptions o = options(Kov3Enum::COMPETITION);
        o.lapOrder = true;
        QTest::newRow("more laps first") << laps << o << QStringList{"3=1", "4=1", "1=3", "2=4"};
        o.lapOrder = false;
        QTest::newRow("laps not compared") << laps << o << QStringList{"2=1", "3=2", "4=2", "1=4"};
    }
    {
        Rows challenges{{1, 1, 0, 50}, {2, 1, 0, 40}, {3, 1, 0, 30}, {4, 1, 0, 60}, {5, 1, 0, 10}};
        challenges[0].challenge = 1;
        challenges[1].challenge = 1;
        challenges[2].challenge = 2;
        challenges[3].challenge = 2;
        RankingOptions o = options(Kov3Enum::COMPETITION);
        o.challenge = true;
        // A row without challenge is compared with no one.
        QTest::newRow("challenge") << challenges << o << QStringList{"5=1", "2=1", "1=2", "3=1", "4=2"};
    }
    {
        const Rows rows{{1, 1, 0, 50, 0, 0, 20}, {2, 1, 0, 40, 0, 0, 30}, {3, 1, 0, 10, 1.0, 0, 5}};
        RankingOptions o = options(Kov3Enum::ORDINAL);
        o.withoutNetTime = true;
        QTest::newRow("without net time") << rows << o << QStringList{"1=1", "2=1", "3=3"};
        o.rankType = Kov3Enum::DENSE;
        QTest::newRow("without net time, dense") << rows << o << QStringList{"1=1", "2=1", "3=2"};
    }
    {
        Rows heats{{1, 1, 0, 50}, {2, 1, 0, 40}, {3, 1, 0, 70}, {4, 1, 0, 60}, {5, 1, 0, 60}};
        heats[0].heat = 5;
        heats[1].heat = 5;
        heats[2].heat = 100;
        heats[3].heat = 101;
        heats[4].heat = 101;
        RankingOptions o = options(Kov3Enum::COMPETITION);
        o.netTimeAboveHeat99 = true;
        QTest::newRow("net time above heat 99") << heats << o << QStringList{"2=1", "1=1", "4=1", "5=2", "3=3"};
        o.rankType = Kov3Enum::DENSE;
        QTest::newRow("net time above heat 99, dense")
            << heats << o << QStringList{"2=1", "1=1", "4=1", "5=2", "3=2"};
        // Equal results of another heat do not count against a row; its own
        // heat's do, told apart by bib.
        Rows sameResult{{1, 1, 0, 100}, {2, 1, 0, 100}, {3, 1, 0, 100}};
        sameResult[0].heat = 5;
        sameResult[1].heat = 7;
        sameResult[2].heat = 7;
        QTest::newRow("net time above heat 99, dense, equal in two heats") << sameResult << o
                                                                            << QStringList{"1=1", "2=1", "3=2"};
        o.rankType = Kov3Enum::COMPETITION;
        o.netTimeAboveHeat99 = false;
        o.heatDescending = true;
        QTest::newRow("higher heat first") << heats << o << QStringList{"4=1", "5=1", "3=3", "2=4", "1=5"};
    }
    {
        Rows lapsAndPenalty{{1, 1, 0, 500, 10.0}, {2, 1, 0, 500, 0.0}, {3, 1, 0, 100, 20.0}};
        lapsAndPenalty[0].lap = 1;
        lapsAndPenalty[1].lap = 11;
        QTest::newRow("dense, results that read alike") << lapsAndPenalty << options(Kov3Enum::DENSE)
                                                         << QStringList{"2=1", "1=2", "3=3"};
        const Rows penaltyAndTime{{1, 1, 0, 512, 0.0}, {2, 1, 0, 12, 0.05}, {3, 1, 0, 0, 1.0}};
        QTest::newRow("dense, penalty and time that read alike") << penaltyAndTime << options(Kov3Enum::DENSE)
                                                                  << QStringList{"1=1", "2=2", "3=3"};
    }
    {
        const Rows rows{{1, 1, 0, 50}, {3, 1, 0, 50}, {4, 1, DNS, 0}, {8, 1, DNS, 0}, {6, 1, 0, 40}};
        RankingOptions o = options(Kov3Enum::COMPETITION);
        o.bibDescending = true;
        QTest::newRow("higher bib first, unplaced by bib") << rows << o << QStringList{"6=1", "3=2", "1=2", "4=4", "8=4"};
    }
}

void TestRankings::positions()
{
    QFETCH(Rows, rows);
    QFETCH(RankingOptions, opts);
    QFETCH(QStringList, expected);

    const QVariant set = newId();
    rankingfixture::store(set, rows);
    // Another set with the same results must never count.
    rankingfixture::store(newId(), rows);
    opts.idRankingSet = set;

    RankingsDal dao;
    Dal::RankingsDal &dal = dao;
    const auto list = dal.listRankAsList(opts.rankType, opts.idRankingSet, opts.logicalChannel, opts.rankingGroup,
                                         opts.run, opts.penaltyDescending, opts.bibDescending, opts.arrivalOrder,
                                         opts.limit, opts.offset, opts.runDescending, opts.heatDescending,
                                         opts.lapOrder, opts.challenge, opts.higherPrecision, opts.withoutNetTime,
                                         opts.netTimeAboveHeat99);
    QStringList listed;
    for (const auto &r : list)
        listed << label(r, r->property("Rank").toInt());
    QCOMPARE(listed, expected);

    // By position, each position's rows in listing order.
    QStringList byPosition = expected;
    std::stable_sort(byPosition.begin(), byPosition.end(),
                     [](const QString &a, const QString &b) { return positionOf(a) < positionOf(b); });
    const auto map = dao.listRank(opts);
    QStringList mapped;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        mapped << label(it.value(), it.key());
    QCOMPARE(mapped, byPosition);

    // The position of a single bib, where the bib has one row in the set.
    for (const auto &r : list) {
        const auto sameBib = std::count_if(list.cbegin(), list.cend(), [&](const QSharedPointer<Ranking> &o) {
            return o->getBibNumber() == r->getBibNumber();
        });
        if (sameBib == 1)
            QCOMPARE(dao.listRankBib(opts, int(r->getBibNumber())), r->property("Rank").toInt());
    }
}

void TestRankings::paging_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("limit");
    QTest::addColumn<boost::optional<int>>("offset");
    QTest::addColumn<QList<qint64>>("bibs");

    QTest::newRow("first page") << 25 << 10 << boost::optional<int>() << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("from row 21") << 25 << 10 << boost::optional<int>(20) << QList<qint64>{21, 22, 23, 24, 25};
    QTest::newRow("past the end") << 25 << 10 << boost::optional<int>(30) << QList<qint64>{};
    QTest::newRow("middle") << 25 << 2 << boost::optional<int>(1) << QList<qint64>{2, 3};
}

void TestRankings::paging()
{
    QFETCH(int, total);
    QFETCH(int, limit);
    QFETCH(boost::optional<int>, offset);
    QFETCH(QList<qint64>, bibs);

    const QVariant set = newId();
    Rows rows;
    for (int bib = total; bib >= 1; --bib)
        rows.append(Row{bib, 1, 0, 1000 + bib});
    rankingfixture::store(set, rows);

    RankingOptions o = options(Kov3Enum::COMPETITION);
    o.idRankingSet = set;
    o.limit = limit;
    o.offset = offset;
    QList<qint64> listed;
    for (const auto &r : RankingsDal().listRankAsList(o)) {
        listed << r->getBibNumber();
        // Positions count the whole set, not the page.
        QCOMPARE(r->property("Rank").toInt(), int(r->getBibNumber()));
    }
    QCOMPARE(listed, bibs);
    QCOMPARE(RankingsDal().listRank(o).size(), bibs.size());
}

void TestRankings::invalidOptionsAreRefused()
{
    const QVariant set = newId();
    rankingfixture::store(set, fiveRows());
    RankingsDal dao;
    RankingOptions o = options(Kov3Enum::COMPETITION);
    o.idRankingSet = set;
    o.offset = 2;
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.listRankAsList(o));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.listRank(o));
    // Only the listings page: the others ignore the listing's offset.
    QCOMPARE(dao.listRankBib(o, 2), 1);

    o = options(7);
    o.idRankingSet = set;
    try {
        dao.listRankAsList(o);
        QFAIL("an unknown rank type ran");
    } catch (const VqDataException<Ranking> &e) {
        QVERIFY(QString::fromLocal8Bit(e.what()).contains(QStringLiteral("rank type")));
    }
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.listRankBib(o, 2));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.getElementAt(o, 0));
}

void TestRankings::emptySet()
{
    rankingfixture::store(newId(), fiveRows());
    RankingsDal dao;
    for (int type : {Kov3Enum::ORDINAL, Kov3Enum::COMPETITION, Kov3Enum::DENSE}) {
        RankingOptions o = options(type);
        o.idRankingSet = newId();
        QVERIFY(dao.listRank(o).isEmpty());
        QVERIFY(dao.listRankAsList(o).isEmpty());
        QCOMPARE(dao.listRankBib(o, 2), 0);
        QVERIFY(!dao.getElementAt(o, 0));
    }
    RankingOptions o = options(Kov3Enum::COMPETITION);
    o.idRankingSet = newId();
    rankingfixture::store(o.idRankingSet, fiveRows());
    QCOMPARE(dao.listRankBib(o, 99), 0);
}

void TestRankings::elementAtOffset()
{
    const QVariant set = newId();
    Rows rows = twoRuns();
    rows[0].heat = 3;
    rankingfixture::store(set, rows);
    RankingsDal dao;
    RankingOptions o = options(Kov3Enum::DENSE);
    o.idRankingSet = set;
    QSet<QString> seen;
    for (int offset = 0; offset < rows.size(); ++offset) {
        const auto r = dao.getElementAt(o, offset);
        QVERIFY(r);
        QCOMPARE(r->getIdRankingSet().toString(), set.toString());
        seen.insert(r->getIdRanking().toString());
    }
    QCOMPARE(seen.size(), rows.size());
    QVERIFY(!dao.getElementAt(o, rows.size()));
    o.run = 2;
    QVERIFY(dao.getElementAt(o, 2));
    QVERIFY(!dao.getElementAt(o, 3));
}

// Random small races under random options: the positions of the ordered form
// equal those of the per-row count, row for row, in whole listings, pages,
// single bibs and the map by position.
void TestRankings::orderedFormMatchesRowCount()
{
    using namespace Dal_QxORM::RankingStatement;
    QRandomGenerator random(20);
    RankingsDal dao;
    int ordered = 0;
    int counted = 0;
    int denseWithHeat = 0;
    auto isDense = [](const RankingOptions &o) { return o.rankType == Kov3Enum::DENSE; };
    QVariant set;
    for (int trial = 0; trial < 600; ++trial) {
        // Three option sets for each race.
        const int race = trial / 3;
        if (trial % 3 == 0) {
            set = newId();
            rankingfixture::store(set, randomRace(random));
        }
        RankingOptions o = randomOptions(random);
        o.idRankingSet = set;
        if (trial % 3 == 2) {
            // Every third option set is one that the statements leave to memory.
            o.netTimeAboveHeat99 = true;
            o.withoutNetTime = false;
            switch (random.bounded(3)) {
            case 0:
                o.runDescending = random.bounded(2) == 1;
                o.challenge = false;
                break;
            case 1:
                o.lapOrder = true;
                break;
            default:
                o.rankType = Kov3Enum::DENSE;
                o.heatDescending = true;
                o.challenge = false;
                break;
            }
        }
        const QString what = QStringLiteral("race %1: rank type %2, channel %3, group %4, run %5, penalty desc %6, "
                                            "bib desc %7, arrival %8, run order %9, heat desc %10, laps %11, "
                                            "challenge %12, without net %13, above heat 99 %14")
                                 .arg(race)
                                 .arg(o.rankType)
                                 .arg(o.logicalChannel ? *o.logicalChannel : -1)
                                 .arg(o.rankingGroup ? *o.rankingGroup : -1)
                                 .arg(o.run ? *o.run : -1)
                                 .arg(o.penaltyDescending)
                                 .arg(o.bibDescending)
                                 .arg(o.arrivalOrder)
                                 .arg(o.runDescending ? int(*o.runDescending) : -1)
                                 .arg(o.heatDescending)
                                 .arg(o.lapOrder)
                                 .arg(o.challenge)
                                 .arg(o.withoutNetTime)
                                 .arg(o.netTimeAboveHeat99);
        const QByteArray message = what.toUtf8();

        const QHash<QString, int> oracle = positionsById(correlatedPositions(o), o);
        if (orderedFormCovers(o)) {
            ++ordered;
            QVERIFY2(positionsById(orderedPositions(o), o) == oracle, message.constData());
        } else {
            ++counted;
            if (isDense(o) && o.heatDescending)
                ++denseWithHeat;
        }
        if (o.netTimeAboveHeat99 && !o.withoutNetTime) {
            // Counted in memory whether or not the database could number them.
            qx::QxSqlQuery keys(keyRows(o));
            bindSet(keys, o);
            qx::dao::throwable::call_query(keys);
            const QHash<qint64, int> byRow = countPositions(o, readKeys(keys));
            QSqlQuery ids(qx::QxSqlDatabase::getDatabase());
            ids.prepare(QStringLiteral("SELECT rowid, idRanking FROM Rankings WHERE idRankingSet = ?"));
            ids.addBindValue(set);
            QVERIFY(ids.exec());
            QHash<QString, int> byId;
            while (ids.next()) {
                if (byRow.contains(ids.value(0).toLongLong()))
                    byId.insert(ids.value(1).toString(), byRow.value(ids.value(0).toLongLong()));
            }
            QVERIFY2(byId == oracle, message.constData());
        }

        // The whole listing, in the oracle's listing order; rows equal in
        // every listing key may come in either order.
        qx::QxSqlQuery listing(correlatedPositions(o) + listingOrder(o));
        bindListing(listing, o);
        qx::dao::throwable::call_query(listing);
        QStringList expected;
        const RankingsDal::RankingList list = dao.listRankAsList(o);
        QCOMPARE(int(list.size()), listing.getSqlResultRowCount());
        QStringList listed;
        QHash<qint64, QSet<int>> positionsOfBib;
        for (int row = 0; row < list.size(); ++row) {
            const QSharedPointer<Ranking> &r = list.at(row);
            const QString id = r->getIdRanking().toString();
            QVERIFY2(r->property("Rank").toInt() == oracle.value(id), message.constData());
            listed << listingKey(r, o);
            expected << listingKey(dao.getSingle(listing.getSqlResultAt(row, QStringLiteral("idRanking")), false), o);
            positionsOfBib[r->getBibNumber()].insert(oracle.value(id));
        }
        QVERIFY2(listed == expected, message.constData());

        // The element at an offset is a row of the set, whichever form numbers it.
        const RankingsDal::RankingPtr first = dao.getElementAt(o, 0);
        QVERIFY2(first ? oracle.contains(first->getIdRanking().toString()) : list.isEmpty(), message.constData());

        const auto map = dao.listRank(o);
        QCOMPARE(map.size(), list.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            QVERIFY2(it.key() == oracle.value(it.value()->getIdRanking().toString()), message.constData());

        // A page: the same rows as the oracle's page, by their listing keys.
        RankingOptions paged = o;
        paged.limit = random.bounded(1, 6);
        if (random.bounded(2))
            paged.offset = random.bounded(8);
        const RankingsDal::RankingList page = dao.listRankAsList(paged);
        const int from = paged.offset.value_or(0);
        QCOMPARE(page.size(), qBound(0, int(list.size()) - from, *paged.limit));
        for (int row = 0; row < page.size(); ++row) {
            QVERIFY2(listingKey(page.at(row), o) == expected.at(from + row), message.constData());
            QVERIFY2(page.at(row)->property("Rank").toInt()
                         == oracle.value(page.at(row)->getIdRanking().toString()),
                     message.constData());
        }

        // A single bib: the position of one of its rows, 0 without one.
        for (qint64 bib = 1; bib <= 9; ++bib) {
            const int position = dao.listRankBib(o, int(bib));
            if (positionsOfBib.contains(bib))
                QVERIFY2(positionsOfBib.value(bib).contains(position), message.constData());
            else
                QVERIFY2(position == 0, message.constData());
        }
    }
    // Both ways of numbering are met often, dense with a heat key too.
    const QByteArray counts = QByteArray::number(ordered) + " ordered, " + QByteArray::number(counted)
        + " counted, " + QByteArray::number(denseWithHeat) + " dense with heat key";
    qInfo("%s", counts.constData());
    QVERIFY2(ordered > 300 && counted > 150 && denseWithHeat > 40, counts.constData());
}

// A single bib's row is found by its bib, and the rows before it are counted
// as ranges of the ranking order index: no statement reads the whole set.
void TestRankings::singleBibReadsTheIndexes()
{
    using namespace Dal_QxORM::RankingStatement;
    RankingOptions o = options(Kov3Enum::COMPETITION);
    o.idRankingSet = newId();
    o.run = 1;
    auto plan = [&](const QString &statement) {
        qx::QxSqlQuery query(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
        bindSet(query, o);
        if (statement.contains(QLatin1String(":bibNumber")))
            query.bind(QStringLiteral(":bibNumber"), 5);
        else
            query.bind(QStringLiteral(":rowKey"), 1);
        qx::dao::throwable::call_query(query);
        QStringList steps;
        for (int row = 0; row < query.getSqlResultRowCount(); ++row)
            steps << query.getSqlResultAt(row, 3).toString();
        return steps;
    };
    const QStringList row = plan(bibRow(o));
    QVERIFY2(row.filter(QStringLiteral("Rankings_idxBibRun")).size() == 1, qPrintable(row.join(" | ")));
    const QStringList position = plan(bibPosition(o));
    QVERIFY2(position.filter(QStringLiteral("Rankings_idxRankingOrder")).size() == 3,
             qPrintable(position.join(" | ")));
    QVERIFY2(position.filter(QStringLiteral("SCAN")).isEmpty(), qPrintable(position.join(" | ")));
}

void TestRankings::setQueries()
{
    const QVariant set = newId();
    const QVariant other = newId();
    Rows rows{{1, 1, 0, 50}, {1, 2, 0, 60}, {2, 1, 0, 40}, {3, 1, 0, 30}, {3, 2, 0, 35}};
    rows[2].channel = 2;
    rows[3].channel = 2;
    rows[3].group = 4;
    rows[4].group = 4;
    rankingfixture::store(set, rows);
    rankingfixture::store(other, {{1, 1, 0, 50}});

    RankingsDal dao;
    QCOMPARE(dao.count(set, {}, {}), 5);
    QCOMPARE(dao.count(set, 2, {}), 2);
    QCOMPARE(dao.count(set, {}, 4), 2);
    QCOMPARE(dao.count(set, 2, 4), 1);
    QCOMPARE(dao.count(newId(), {}, {}), 0);

    QVERIFY(dao.getElement(set, 1, {}, {}, {}));
    QCOMPARE(dao.getElement(set, 1, 2, {}, {})->getRankingNetTime(), 60);
    QCOMPARE(dao.getElement(set, 3, {}, {}, 4)->getRankingGroup(), boost::optional<qlonglong>(4));
    QCOMPARE(dao.getElement(set, 2, 1, 2, {})->getLogicalChannel(), 2);
    QVERIFY(!dao.getElement(set, 2, 2, {}, {}));
    QVERIFY(!dao.getElement(set, 9, {}, {}, {}));

    const auto all = dao.listRankingSet(set);
    QCOMPARE(all.size(), 5);
    // In the default order: set, channel, group.
    QCOMPARE(all.first()->getLogicalChannel(), 2);
    QVERIFY(dao.listRankingSet(newId()).isEmpty());

    QCOMPARE(dao.getLogicalChannelList(set, {}), (QList<int>{2, 65535}));
    QCOMPARE(dao.getLogicalChannelList(set, 4), (QList<int>{2, 65535}));
    QCOMPARE(dao.getLogicalChannelList(other, {}), (QList<int>{65535}));
    QVERIFY(dao.getLogicalChannelList(newId(), {}).isEmpty());
}

void TestRankings::removals()
{
    const QVariant set = newId();
    const QVariant other = newId();
    Rows rows{{1, 1, 0, 50}, {1, 2, 0, 60}, {1, 1, 0, 55}, {1, 2, 0, 65}, {2, 1, 0, 40}};
    rows[2].channel = 1;
    rows[3].channel = 1;
    rankingfixture::store(set, rows);
    rankingfixture::store(other, rows);

    RankingsDal dao;
    dao.removeElement(set, 1, 2, {});
    QCOMPARE(dao.count(set, {}, {}), 3);
    dao.removeElement(set, 1, {}, 1);
    QCOMPARE(dao.count(set, {}, {}), 2);
    dao.removeElement(set, 1, {}, {});
    QCOMPARE(dao.count(set, {}, {}), 1);
    dao.removeElement(set, 7, {}, {});
    QCOMPARE(dao.count(set, {}, {}), 1);
    QCOMPARE(dao.count(other, {}, {}), 5);

    dao.clearRankingSet(set);
    QCOMPARE(dao.count(set, {}, {}), 0);
    QCOMPARE(dao.count(other, {}, {}), 5);
    rankingfixture::store(set, rows);
    dao.removeRankingSet(other);
    QCOMPARE(dao.count(other, {}, {}), 0);
    QCOMPARE(dao.count(set, {}, {}), 5);
}

void TestRankings::maxima()
{
    const QVariant set = newId();
    RankingsDal dao;
    QCOMPARE(dao.maxRun(set, {}), 0);
    QCOMPARE(dao.maxLogicalChannel(set, {}), 0);
    Rows rows{{1, 3, 0, 50}, {2, 1, 0, 60}, {3, 2, 0, 70}};
    rows[0].channel = 2;
    rows[1].channel = 7;
    rows[2].channel = 4;
    rows[1].group = 1;
    rows[2].group = 1;
    rankingfixture::store(set, rows);
    QCOMPARE(dao.maxRun(set, {}), 3);
    QCOMPARE(dao.maxLogicalChannel(set, {}), 7);
    QCOMPARE(dao.maxRun(set, 1), 2);
    QCOMPARE(dao.maxLogicalChannel(set, 1), 7);
    QCOMPARE(dao.maxRun(set, 9), 0);
}

void TestRankings::nullColumnsRoundTrip()
{
    RankingsDal dao;
    auto ranking = rankingfixture::makeRanking(newId(), Row{5, 1, 0, 123});
    ranking->setSex(QStringLiteral("F"));
    ranking->setEventIndex(qlonglong(4));
    dao.add(ranking);
    const auto read = dao.getSingle(ranking->getIdRanking(), false);
    QVERIFY(read);
    QVERIFY(!read->getHeat() && !read->getCategory() && !read->getChallenge() && !read->getRankingGroup());
    QCOMPARE(read->getSex(), boost::optional<QString>(QStringLiteral("F")));
    QCOMPARE(read->getEventIndex(), boost::optional<qlonglong>(4));
    QCOMPARE(read->getRankingNetTime(), 123);
    read->setSex(boost::none);
    dao.update(read);
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    QVERIFY(q.exec(QStringLiteral("SELECT Sex IS NULL AND Heat IS NULL AND Challenge IS NULL FROM Rankings")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);

    // The listing reads the same NULLs as unset.
    RankingOptions o = options(Kov3Enum::COMPETITION);
    o.idRankingSet = ranking->getIdRankingSet();
    const auto listed = dao.listRankAsList(o);
    QCOMPARE(listed.size(), 1);
    QVERIFY(!listed.first()->getHeat() && !listed.first()->getChallenge() && !listed.first()->getSex());
    QCOMPARE(listed.first()->getEventIndex(), boost::optional<qlonglong>(4));
    QCOMPARE(listed.first()->getIdRanking(), ranking->getIdRanking());

    QVERIFY(!dao.toPersistent({}));
    QVERIFY(!dao.toEntity({}));
}

void TestRankings::databaseErrors()
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    QVERIFY(q.exec(QStringLiteral("DROP TABLE Rankings")));
    RankingsDal dao;
    const QVariant set = newId();
    RankingOptions o = options(Kov3Enum::DENSE);
    o.idRankingSet = set;
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.listRankingSet(set));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.removeRankingSet(set));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.count(set, {}, {}));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.getElement(set, 1, {}, {}, {}));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.removeElement(set, 1, {}, {}));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.listRank(o));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.listRankAsList(o));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.listRankBib(o, 1));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.getElementAt(o, 0));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.clearRankingSet(set));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.maxLogicalChannel(set, {}));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Ranking>, dao.maxRun(set, {}));
    try {
        dao.getLogicalChannelList(set, {});
        QFAIL("no error");
    } catch (const VqDataException<Ranking> &e) {
        QVERIFY(QString::fromLocal8Bit(e.what()).contains(QStringLiteral("Rankings")));
    }
}

QTEST_GUILESS_MAIN(TestRankings)
#include "tst_rankings.moc"

#include "eventfixture.h"
#include "kov3enum.h"
#include "nextto.h"
#include "racefixture.h"
#include "vqdataexception.h"

#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace Vq::Kov3;
using namespace eventfixture;
using Dal::EventCriteria;
using Exceptions::VqDataException;

Q_DECLARE_METATYPE(EventCriteria)
Q_DECLARE_METATYPE(boost::optional<int>)

namespace {

constexpr qint64 ANN = Flags::ANN_FLAG;
// The exclusion of the callers outside forerunner mode.
constexpr qint64 EXCLUDED = Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::USED_FORERUNNER_FLAG | Flags::FORERUNNER_FLAG;
constexpr qint64 EXCLUDED_FORERUNNER_MODE = Flags::ANN_FLAG | Flags::SKIP_FLAG | Flags::USED_FORERUNNER_FLAG;

QStringList allInRange()
{
    return {"s5", "s6", "s7", "s12", "l5", "l6", "e5", "e6", "e12", "x8", "s5b", "f9", "ff9", "fr11", "d6", "hi"};
}

QStringList without(QStringList list, const QStringList &removed)
{
    for (const QString &r : removed)
        list.removeAll(r);
    return list;
}

// "bib/run" of each row, sorted: rows with equal ticks come in any order.
QStringList bibRuns(const QList<QSharedPointer<Entities::Event>> &events)
{
    QStringList out;
    for (const auto &e : events)
        out << QStringLiteral("%1/%2").arg(e->getBibNumber()).arg(e->getRun());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class TestEventQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_file.reset(); }

    void findEvents_data();
    void findEvents();
    void findFirstEvent_data();
    void findFirstEvent();
    void unknownOrderColumnIsRefused();
    void count_data();
    void count();
    void listFilter_data();
    void listFilter();
    void listFilterWithoutStartRow();
    void findEvent();
    void getSingleByRowIndex();
    void aggregates_data();
    void aggregates();
    void maxLogicalChannel_data();
    void maxLogicalChannel();
    void listRunningEvents_data();
    void listRunningEvents();
    void runningStartWithoutTicks();
    void isRunning_data();
    void isRunning();
    void groupRunning_data();
    void groupRunning();
    void groupListing_data();
    void groupListing();
    void copyFromRace();
    void copyIntoMissingRaceRollsBack();
    void deleteByRace();
    void bibLookupsUseTheIndex();

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_race, m_other, m_empty, m_groups;
    Dal_QxORM::EventsDal m_dao;
};

void TestEventQueries::initTestCase()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_race = daofixture::addRace(QStringLiteral("Main"));
    m_other = daofixture::addRace(QStringLiteral("Other"));
    m_empty = daofixture::addRace(QStringLiteral("Empty"));
    m_groups = daofixture::addRace(QStringLiteral("Groups"));
    addEvents(m_race, mainRace());
    addEvents(m_other, {{"o5", 5, 1, 0, 0, 100, -1}});

    // Group number 3 (GroupIndex 2) in run 1 covers bibs 10 to 12.
    const QString group = daofixture::newId();
    QVERIFY(racefixture::execute(QStringLiteral("INSERT INTO Groups (idGroup, idRace, Run, GroupIndex) VALUES "
                                                "('%1', '%2', 1, 2)").arg(group, m_groups.toString())));
    QVERIFY(racefixture::execute(QStringLiteral("INSERT INTO GroupBibs (idGroupBib, idGroup, BibFrom, BibTo) "
                                                "VALUES ('%1', '%2', 10, 12)").arg(daofixture::newId(), group)));
    addEvents(m_groups, {{"g3", 3, 1, 0, 0, 100, {}}, {"e10", 10, 1, STOP, 0, 500, {}}, {"g3r2", 3, 2, 0, 0, 200, {}}});
}

void TestEventQueries::findEvents_data()
{
    QTest::addColumn<EventCriteria>("criteria");
    QTest::addColumn<QStringList>("orderBy");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<boost::optional<int>>("limit");
    QTest::addColumn<QStringList>("expected");

    auto c = [this](auto fill) {
        EventCriteria criteria;
        criteria.idRace = m_race;
        fill(criteria);
        return criteria;
    };
    const boost::optional<int> none;
    QTest::newRow("race: bib set, start/lap/stop only") << c([](auto &) {}) << QStringList() << true << none
                                                          << allInRange();
    QTest::newRow("bib 0") << c([](auto &q) { q.BibNumber = 0; }) << QStringList() << true << none
                           << QStringList{"z0"};
    QTest::newRow("bib 5") << c([](auto &q) { q.BibNumber = 5; }) << QStringList() << true << none
                           << QStringList{"s5", "l5", "e5", "s5b"};
    QTest::newRow("bib 5 run 2") << c([](auto &q) { q.BibNumber = 5; q.Run = 2; }) << QStringList() << true << none
                                 << QStringList{"s5b"};
    QTest::newRow("run 0 is a value") << c([](auto &q) { q.Run = 0; }) << QStringList() << true << none
                                      << QStringList();
    QTest::newRow("stop channel") << c([](auto &q) { q.LogicalChannel = int(STOP); }) << QStringList() << true
                                  << none << QStringList{"e5", "e6", "e12", "ff9"};
    QTest::newRow("aux channel never") << c([](auto &q) { q.BibNumber = 0; q.LogicalChannel = int(AUX_CHANNEL); })
                                       << QStringList() << true << none << QStringList();
    QTest::newRow("physical 2") << c([](auto &q) { q.PhysicalChannel = 2; }) << QStringList() << true << none
                                << QStringList{"e5", "e6", "e12", "ff9"};
    QTest::newRow("run 1 nand ANN") << c([](auto &q) { q.Run = 1; q.nandBits = ANN; }) << QStringList() << true
                                    << none << QStringList{"s5", "s6", "s12", "l5", "l6", "e5", "e6", "e12", "x8"};
    QTest::newRow("and ANN") << c([](auto &q) { q.andBits = ANN; }) << QStringList() << true << none
                             << QStringList{"s7", "d6"};
    QTest::newRow("or 0x21") << c([](auto &q) { q.orBits = 0x21; }) << QStringList() << true << none
                             << QStringList{"s7", "d6"};
    QTest::newRow("notAll 0x21") << c([](auto &q) { q.notAllBits = 0x21; }) << QStringList() << true << none
                                 << without(allInRange(), {"d6"});
    QTest::newRow("notAll 0x23") << c([](auto &q) { q.notAllBits = 0x23; }) << QStringList() << true << none
                                 << allInRange();
    QTest::newRow("and bit 32") << c([](auto &q) { q.andBits = BIT32; }) << QStringList() << true << none
                                << QStringList{"hi"};
    QTest::newRow("nand bit 32") << c([](auto &q) { q.nandBits = BIT32; }) << QStringList() << true << none
                                 << without(allInRange(), {"hi"});
    QTest::newRow("usual exclusion")
        << c([](auto &q) { q.nandBits = 0x1408020 | Flags::FORERUNNER_FLAG; }) << QStringList() << true << none
        << QStringList{"s5", "s6", "s12", "l5", "l6", "e5", "e12", "x8", "s5b", "hi"};
    QTest::newRow("forerunner mode")
        << c([](auto &q) { q.nandBits = 0x1408020 | Flags::USED_FORERUNNER_FLAG; q.andBits = Flags::FORERUNNER_FLAG; })
        << QStringList() << true << none << QStringList{"f9", "ff9", "fr11"};
    QTest::newRow("highest run") << c([](auto &) {}) << QStringList{"Events.Run", "Events.RowIndex"} << false
                                 << boost::optional<int>(1) << QStringList{"hi"};
    QTest::newRow("empty order descending") << c([](auto &) {}) << QStringList() << false << boost::optional<int>(2)
                                            << QStringList{"hi", "d6"};
    QTest::newRow("bib 6 by ticks") << c([](auto &q) { q.BibNumber = 6; }) << QStringList{"Events.Ticks"} << true
                                    << none << QStringList{"s6", "l6", "e6", "d6"};
    QTest::newRow("Aux ignored") << c([](auto &q) { q.BibNumber = 5; q.Aux = 7; q.Aux2 = 1; }) << QStringList()
                                 << true << none << QStringList{"s5", "l5", "e5", "s5b"};
    EventCriteria empty;
    empty.idRace = m_empty;
    QTest::newRow("empty race") << empty << QStringList() << true << none << QStringList();
    EventCriteria other;
    other.idRace = m_other;
    QTest::newRow("other race") << other << QStringList() << true << none << QStringList{"o5"};
}

void TestEventQueries::findEvents()
{
    QFETCH(EventCriteria, criteria);
    QFETCH(QStringList, orderBy);
    QFETCH(bool, ascending);
    QFETCH(boost::optional<int>, limit);
    QFETCH(QStringList, expected);
    QCOMPARE(tags(m_dao.findEvents(criteria, orderBy, ascending, limit)), expected);
}

void TestEventQueries::findFirstEvent_data()
{
    QTest::addColumn<EventCriteria>("criteria");
    QTest::addColumn<QStringList>("orderBy");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("expected");
    auto c = [this](auto fill) {
        EventCriteria criteria;
        criteria.idRace = m_race;
        fill(criteria);
        return criteria;
    };
    QTest::newRow("bib run channel") << c([](auto &q) { q.BibNumber = 5; q.Run = 1; q.LogicalChannel = 0; })
                                     << QStringList() << true << "s5";
    QTest::newRow("aux") << c([](auto &q) { q.Aux = 7; }) << QStringList() << true << "s5b";
    QTest::newRow("aux2 absent everywhere") << c([](auto &q) { q.Aux2 = 3; }) << QStringList() << true << "null";
    QTest::newRow("aux channel") << c([](auto &q) { q.BibNumber = 0; q.LogicalChannel = int(AUX_CHANNEL); })
                                 << QStringList() << true << "a0";
    QTest::newRow("manual channel") << c([](auto &q) { q.LogicalChannel = int(MANUAL); }) << QStringList() << true
                                    << "m9";
    QTest::newRow("no match") << c([](auto &q) { q.BibNumber = 99; }) << QStringList() << true << "null";
    QTest::newRow("latest of bib 5") << c([](auto &q) { q.BibNumber = 5; }) << QStringList{"Events.Ticks"} << false
                                     << "s5b";
    QTest::newRow("last row index") << c([](auto &) {}) << QStringList() << false << "hi";
    EventCriteria empty;
    empty.idRace = m_empty;
    QTest::newRow("empty race") << empty << QStringList() << true << "null";
}

void TestEventQueries::findFirstEvent()
{
    QFETCH(EventCriteria, criteria);
    QFETCH(QStringList, orderBy);
    QFETCH(bool, ascending);
    QFETCH(QString, expected);
    QCOMPARE(tags({m_dao.findFirstEvent(criteria, orderBy, ascending)}), QStringList{expected});
    // The existence check counts what the look-up would read.
    QCOMPARE(m_dao.existsEvent(criteria), expected != QLatin1String("null"));
}

void TestEventQueries::unknownOrderColumnIsRefused()
{
    EventCriteria criteria;
    criteria.idRace = m_race;
    QVERIFY_THROWS_EXCEPTION(VqDataException<Entities::Event>,
                             m_dao.findEvents(criteria, {QStringLiteral("1; DROP TABLE Events")}, true, 1));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Entities::Event>,
                             m_dao.findFirstEvent(criteria, {QStringLiteral("Events.Nothing")}, true));
    QCOMPARE(m_dao.count(m_race, false, boost::none), int(mainRace().size()));
}

void TestEventQueries::count_data()
{
    QTest::addColumn<QVariant>("race");
    QTest::addColumn<bool>("onlyValid");
    QTest::addColumn<boost::optional<int>>("run");
    QTest::addColumn<int>("expected");
    QTest::newRow("all") << m_race << false << boost::optional<int>() << 19;
    QTest::newRow("valid") << m_race << true << boost::optional<int>() << 13;
    QTest::newRow("run 2") << m_race << false << boost::optional<int>(2) << 6;
    QTest::newRow("valid run 2") << m_race << true << boost::optional<int>(2) << 2;
    QTest::newRow("run 3") << m_race << false << boost::optional<int>(3) << 0;
    QTest::newRow("empty race") << m_empty << false << boost::optional<int>() << 0;
}

void TestEventQueries::count()
{
    QFETCH(QVariant, race);
    QFETCH(bool, onlyValid);
    QFETCH(boost::optional<int>, run);
    QFETCH(int, expected);
    QCOMPARE(m_dao.count(race, onlyValid, run), expected);
}

void TestEventQueries::listFilter_data()
{
    QTest::addColumn<QVariant>("race");
    QTest::addColumn<boost::optional<int>>("rows");
    QTest::addColumn<boost::optional<int>>("start");
    QTest::addColumn<QStringList>("expected");
    QStringList all;
    for (const EventShape &s : mainRace())
        all << QString::fromLatin1(s.tag);
    QTest::newRow("all") << m_race << boost::optional<int>() << boost::optional<int>() << all;
    QTest::newRow("first page") << m_race << boost::optional<int>(3) << boost::optional<int>(0) << all.mid(0, 3);
    QTest::newRow("last page") << m_race << boost::optional<int>(5) << boost::optional<int>(15) << all.mid(15);
    QTest::newRow("past the end") << m_race << boost::optional<int>(5) << boost::optional<int>(40) << QStringList();
    QTest::newRow("empty race") << m_empty << boost::optional<int>() << boost::optional<int>() << QStringList();
}

void TestEventQueries::listFilter()
{
    QFETCH(QVariant, race);
    QFETCH(boost::optional<int>, rows);
    QFETCH(boost::optional<int>, start);
    QFETCH(QStringList, expected);
    QCOMPARE(tags(m_dao.listFilter(race, rows, start)), expected);
}

void TestEventQueries::listFilterWithoutStartRow()
{
    QVERIFY_THROWS_EXCEPTION(boost::bad_optional_access, m_dao.listFilter(m_race, 10, boost::none));
}

void TestEventQueries::findEvent()
{
    const auto s5 = m_dao.findFirstEvent({m_race, 5, 0, {}, 1}, {}, true);
    QVERIFY(s5);
    const auto plain = m_dao.findEvent(s5->getIdEvent(), false);
    QCOMPARE(plain->getExtra(), boost::optional<QString>(QStringLiteral("s5")));
    QVERIFY(plain->getIdRace()->getRaceName().isEmpty());
    QVERIFY(!m_dao.findEvent(daofixture::newId(), false));
    QVERIFY(!m_dao.findEvent(daofixture::newId(), true));

    // With relations: the race's own columns and the event's next-to-start rows.
    QVERIFY(racefixture::execute(QStringLiteral("INSERT INTO NextTos (idNextTo, idRace, RowIndex, BibNumber, Run, "
                                                "LogicalChannel, idEvent, Flag) VALUES ('%1', '%2', 0, 5, 1, 0, "
                                                "'%3', 0)")
                                     .arg(daofixture::newId(), m_race.toString(), s5->getIdEvent().toString())));
    const auto full = m_dao.findEvent(s5->getIdEvent(), true);
    QCOMPARE(full->getIdRace()->getRaceName(), QStringLiteral("Main"));
    QCOMPARE(full->getNextTos().size(), 1);
    QCOMPARE(full->getNextTos().at(0)->getBibNumber(), 5);
    QVERIFY(racefixture::execute(QStringLiteral("DELETE FROM NextTos")));
}

void TestEventQueries::getSingleByRowIndex()
{
    QCOMPARE(m_dao.getSingleByRowIndex(10, false)->getExtra(), boost::optional<QString>(QStringLiteral("x8")));
    QCOMPARE(m_dao.getSingleByRowIndex(10, true)->getIdRace()->getRaceName(), QStringLiteral("Main"));
    for (int rowIndex : {999, 1}) { // none; one in each of several races
        try {
            m_dao.getSingleByRowIndex(rowIndex, false);
            QFAIL("no single event expected");
        } catch (const VqDataException<Entities::Event> &e) {
            QCOMPARE(e.message(), QStringLiteral("Entity not found"));
        }
    }
}

void TestEventQueries::aggregates_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariant>("race");
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("bibOrChannel");
    QTest::addColumn<qint64>("nand");
    QTest::addColumn<qint64>("andBits");
    QTest::addColumn<int>("expected");
    const QVariant r = m_race;
    QTest::newRow("challenge run 1") << "challenge" << r << 1 << 0 << EXCLUDED << qint64(0) << 3;
    QTest::newRow("challenge all runs") << "challenge" << r << 0 << 0 << EXCLUDED << qint64(0) << 8;
    QTest::newRow("challenge forerunners") << "challenge" << r << 2 << 0 << EXCLUDED_FORERUNNER_MODE
                                           << Flags::FORERUNNER_FLAG << 1;
    QTest::newRow("challenge empty race") << "challenge" << m_empty << 0 << 0 << qint64(0) << qint64(0) << 1;
    QTest::newRow("challenge max aux -1") << "challenge" << m_other << 0 << 0 << qint64(0) << qint64(0) << 1;
    QTest::newRow("aux bib 6 run 1") << "aux" << r << 1 << 6 << EXCLUDED << qint64(0) << 3;
    QTest::newRow("aux bib 5 all runs") << "aux" << r << 0 << 5 << EXCLUDED << qint64(0) << 8;
    QTest::newRow("aux bib 5 run 1") << "aux" << r << 1 << 5 << EXCLUDED << qint64(0) << 2;
    QTest::newRow("aux bib without aux") << "aux" << r << 1 << 7 << qint64(0) << qint64(0) << 1;
    QTest::newRow("aux empty race") << "aux" << m_empty << 0 << 0 << qint64(0) << qint64(0) << 1;
    QTest::newRow("next bib run 1") << "bib" << r << 1 << 0 << EXCLUDED << qint64(0) << 13;
    QTest::newRow("next bib run 2") << "bib" << r << 2 << 0 << EXCLUDED << qint64(0) << 6;
    QTest::newRow("next bib forerunners") << "bib" << r << 2 << 0 << EXCLUDED_FORERUNNER_MODE
                                          << Flags::FORERUNNER_FLAG << 12;
    QTest::newRow("next bib empty race") << "bib" << m_empty << 0 << 0 << qint64(0) << qint64(0) << 1;
    QTest::newRow("passages any") << "passages" << r << 0 << 65531 << EXCLUDED << qint64(0) << 7;
    QTest::newRow("passages start") << "passages" << r << 0 << 0 << EXCLUDED << qint64(0) << 5;
    QTest::newRow("passages stop run 1") << "passages" << r << 1 << int(STOP) << EXCLUDED << qint64(0) << 2;
    QTest::newRow("passages lap 1 run 1") << "passages" << r << 1 << 1 << EXCLUDED << qint64(0) << 2;
    QTest::newRow("passages forerunners") << "passages" << r << 2 << 65531 << EXCLUDED_FORERUNNER_MODE
                                          << Flags::FORERUNNER_FLAG << 2;
    QTest::newRow("passages empty race") << "passages" << m_empty << 0 << 65531 << qint64(0) << qint64(0) << 0;
}

void TestEventQueries::aggregates()
{
    QFETCH(QString, operation);
    QFETCH(QVariant, race);
    QFETCH(int, run);
    QFETCH(int, bibOrChannel);
    QFETCH(qint64, nand);
    QFETCH(qint64, andBits);
    QFETCH(int, expected);
    int got = -1;
    if (operation == QLatin1String("challenge"))
        got = m_dao.getChallengeNumber(race, run, nand, andBits);
    else if (operation == QLatin1String("aux"))
        got = m_dao.getMaxAuxValue(race, run, bibOrChannel, nand, andBits);
    else if (operation == QLatin1String("bib"))
        got = m_dao.getMaxBibNumberStarted(race, run, nand, andBits);
    else
        got = m_dao.getNumberOfPassages(race, run, bibOrChannel, nand, andBits);
    QCOMPARE(got, expected);
}

void TestEventQueries::maxLogicalChannel_data()
{
    QTest::addColumn<QVariant>("race");
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("bib");
    QTest::addColumn<int>("expected");
    QTest::newRow("bib 5 run 1, stop ignored") << m_race << 1 << 5 << 1;
    QTest::newRow("bib 10 run 2") << m_race << 2 << 10 << 3;
    QTest::newRow("bib 6 all runs") << m_race << 0 << 6 << 1;
    QTest::newRow("bib without events") << m_race << 1 << 99 << 0;
    QTest::newRow("empty race") << m_empty << 0 << 0 << 0;
}

void TestEventQueries::maxLogicalChannel()
{
    QFETCH(QVariant, race);
    QFETCH(int, run);
    QFETCH(int, bib);
    QFETCH(int, expected);
    const boost::optional<int> got = m_dao.getMaxLogicalChannel(race, run, bib, EXCLUDED, 0);
    QVERIFY(got);
    QCOMPARE(*got, expected);
}

void TestEventQueries::listRunningEvents_data()
{
    QTest::addColumn<QVariant>("race");
    QTest::addColumn<bool>("forerunner");
    QTest::addColumn<boost::optional<int>>("run");
    QTest::addColumn<boost::optional<int>>("channel");
    QTest::addColumn<boost::optional<int>>("step");
    QTest::addColumn<QStringList>("expected");
    const boost::optional<int> none;
    using O = boost::optional<int>;
    QTest::newRow("run 1") << m_race << false << O(1) << none << none << QStringList{"z0", "s6"};
    QTest::newRow("run 2") << m_race << false << O(2) << none << none << QStringList{"s5b"};
    QTest::newRow("all runs") << m_race << false << none << none << none << QStringList{"z0", "s6", "s5b"};
    QTest::newRow("run 0 is all runs") << m_race << false << O(0) << none << none << QStringList{"z0", "s6", "s5b"};
    QTest::newRow("forerunners run 2") << m_race << true << O(2) << none << none << QStringList{"fr11"};
    QTest::newRow("forerunners run 1") << m_race << true << O(1) << none << none << QStringList();
    // Bib 0's auxiliary event counts as a later passage for z0.
    QTest::newRow("waiting for channel 1") << m_race << false << O(1) << O(1) << none << QStringList();
    QTest::newRow("waiting for channel 2") << m_race << false << O(1) << O(2) << none << QStringList{"l6"};
    QTest::newRow("channel 3 step 2") << m_race << false << O(1) << O(3) << O(2) << QStringList{"l6"};
    QTest::newRow("channel 3 step 2 run 2") << m_race << false << O(2) << O(3) << O(2) << QStringList();
    QTest::newRow("channel 4 step 1 run 2") << m_race << false << O(2) << O(4) << O(1) << QStringList{"hi"};
    QTest::newRow("empty race") << m_empty << false << none << none << none << QStringList();
}

void TestEventQueries::listRunningEvents()
{
    QFETCH(QVariant, race);
    QFETCH(bool, forerunner);
    QFETCH(boost::optional<int>, run);
    QFETCH(boost::optional<int>, channel);
    QFETCH(boost::optional<int>, step);
    QFETCH(QStringList, expected);
    const auto events = m_dao.listRunningEvents(race, false, false, false, forerunner, run, channel, step);
    // Only the listed columns are read back: the tag is found by key.
    QStringList got;
    for (const auto &e : events) {
        QVERIFY(e->getTicks());
        QVERIFY(!e->getIdRace());
        got << tags({m_dao.findEvent(e->getIdEvent(), false)});
    }
    QCOMPARE(got, expected);
}

void TestEventQueries::runningStartWithoutTicks()
{
    const QVariant race = daofixture::addRace();
    addEvents(race, {{"late", 2, 1, 0, 0, 50, {}}, {"noTicks", 1, 1, 0, 0, {}, {}}});
    const auto events = m_dao.listRunningEvents(race, false, false, false, false, 1, {}, {});
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0)->getBibNumber(), 1);
    QCOMPARE(events.at(0)->getTicks(), boost::optional<qlonglong>(0));
    QCOMPARE(events.at(0)->getRowIndex(), 2);
    QCOMPARE(events.at(1)->getTicks(), boost::optional<qlonglong>(50));
}

void TestEventQueries::isRunning_data()
{
    QTest::addColumn<QVariant>("race");
    QTest::addColumn<int>("bib");
    QTest::addColumn<int>("run");
    QTest::addColumn<bool>("forerunner");
    QTest::addColumn<bool>("expected");
    QTest::newRow("stop skipped") << m_race << 6 << 1 << false << true;
    QTest::newRow("finished") << m_race << 5 << 1 << false << false;
    QTest::newRow("annulled start") << m_race << 7 << 1 << false << false;
    QTest::newRow("NP start") << m_race << 8 << 1 << false << false;
    QTest::newRow("NP stop ends the run") << m_race << 12 << 1 << false << false;
    QTest::newRow("second run") << m_race << 5 << 2 << false << true;
    QTest::newRow("forerunner, mode off") << m_race << 11 << 2 << false << false;
    QTest::newRow("forerunner, mode on") << m_race << 11 << 2 << true << true;
    QTest::newRow("forerunner finished") << m_race << 9 << 2 << true << false;
    QTest::newRow("normal bib, mode on") << m_race << 5 << 2 << true << false;
    QTest::newRow("unknown bib") << m_race << 99 << 1 << false << false;
    QTest::newRow("empty race") << m_empty << 5 << 1 << false << false;
}

void TestEventQueries::isRunning()
{
    QFETCH(QVariant, race);
    QFETCH(int, bib);
    QFETCH(int, run);
    QFETCH(bool, forerunner);
    QFETCH(bool, expected);
    QCOMPARE(m_dao.isRunning(race, bib, run, boost::none, false, forerunner, false), expected);
}

void TestEventQueries::groupRunning_data()
{
    QTest::addColumn<int>("bib");
    QTest::addColumn<int>("run");
    QTest::addColumn<boost::optional<int>>("channel");
    QTest::addColumn<bool>("perRun");
    QTest::addColumn<bool>("expected");
    using O = boost::optional<int>;
    QTest::newRow("member without stop") << 11 << 1 << O() << false << true;
    QTest::newRow("member with stop") << 10 << 1 << O() << false << false;
    QTest::newRow("member, asked from a lap") << 11 << 1 << O(1) << false << true;
    QTest::newRow("group number from the start") << 3 << 1 << O(0) << false << true;
    QTest::newRow("group number as member bib") << 3 << 1 << O() << false << false;
    QTest::newRow("run 2, groups for all runs") << 10 << 2 << O() << false << true;
    QTest::newRow("run 2, groups per run") << 10 << 2 << O() << true << false;
    QTest::newRow("outside the group") << 13 << 1 << O() << false << false;
}

void TestEventQueries::groupRunning()
{
    QFETCH(int, bib);
    QFETCH(int, run);
    QFETCH(boost::optional<int>, channel);
    QFETCH(bool, perRun);
    QFETCH(bool, expected);
    QCOMPARE(m_dao.isRunning(m_groups, bib, run, channel, true, false, perRun), expected);
}

void TestEventQueries::groupListing_data()
{
    QTest::addColumn<bool>("members");
    QTest::addColumn<bool>("perRun");
    QTest::addColumn<boost::optional<int>>("run");
    QTest::addColumn<boost::optional<int>>("channel");
    QTest::addColumn<QStringList>("expected");
    using O = boost::optional<int>;
    QTest::newRow("members") << true << false << O() << O() << QStringList{"10/2", "11/1", "11/2", "12/1", "12/2"};
    QTest::newRow("members run 0") << true << false << O(0) << O() << QStringList{"10/2", "11/1", "11/2", "12/1", "12/2"};
    QTest::newRow("members per run") << true << true << O() << O() << QStringList{"11/1", "12/1"};
    QTest::newRow("members run 1") << true << false << O(1) << O() << QStringList{"11/1", "12/1"};
    QTest::newRow("groups") << false << false << O() << O() << QStringList{"3/1", "3/2"};
    QTest::newRow("groups per run") << false << true << O() << O() << QStringList{"3/1"};
    QTest::newRow("channel 2 lists individuals") << true << false << O() << O(2) << QStringList();
    QTest::newRow("channel 1 waits from the start") << true << false << O(1) << O(1) << QStringList{"11/1", "12/1"};
}

void TestEventQueries::groupListing()
{
    QFETCH(bool, members);
    QFETCH(bool, perRun);
    QFETCH(boost::optional<int>, run);
    QFETCH(boost::optional<int>, channel);
    QFETCH(QStringList, expected);
    QCOMPARE(bibRuns(m_dao.listRunningEvents(m_groups, true, members, perRun, false, run, channel, {})), expected);
}

void TestEventQueries::copyFromRace()
{
    const QVariant target = daofixture::addRace();
    m_dao.copyFromRace(m_race, target);
    const auto source = m_dao.listFilter(m_race, {}, {});
    const auto copies = m_dao.listFilter(target, {}, {});
    QCOMPARE(tags(copies), tags(source));
    for (int i = 0; i < copies.size(); ++i) {
        QVERIFY(copies.at(i)->getIdEvent() != source.at(i)->getIdEvent());
        QCOMPARE(copies.at(i)->getIdEvent().toString().size(), 36);
        QCOMPARE(copies.at(i)->getIdRace()->getIdRace(), target);
        QCOMPARE(copies.at(i)->getFlag(), source.at(i)->getFlag());
        QCOMPARE(copies.at(i)->getTicks(), source.at(i)->getTicks());
    }
    m_dao.copyFromRace(m_empty, target); // nothing to copy, nothing reported
    QCOMPARE(m_dao.count(target, false, {}), int(source.size()));
    m_dao.deleteByRace(target);
}

void TestEventQueries::copyIntoMissingRaceRollsBack()
{
    const QString missing = daofixture::newId();
    try {
        m_dao.copyFromRace(m_race, missing);
        QFAIL("copy into a race that does not exist");
    } catch (const VqDataException<Entities::Event> &e) {
        QVERIFY2(e.message().contains(QLatin1String("FK_Events_0_0")), qPrintable(e.message()));
    }
    QCOMPARE(m_dao.count(missing, false, {}), 0);
    QCOMPARE(m_dao.count(m_race, false, {}), int(mainRace().size()));
}

void TestEventQueries::deleteByRace()
{
    const QVariant race = daofixture::addRace();
    addEvents(race, {{"d1", 1, 1, 0, 0, 1, {}}, {"d2", 2, 1, 0, 0, 2, {}}});
    const auto first = m_dao.listFilter(race, {}, {}).at(0);
    QVERIFY(racefixture::execute(QStringLiteral("INSERT INTO NextTos (idNextTo, idRace, RowIndex, BibNumber, Run, "
                                                "LogicalChannel, idEvent, Flag) VALUES ('%1', '%2', 0, 1, 1, 0, "
                                                "'%3', 0)")
                                     .arg(daofixture::newId(), race.toString(), first->getIdEvent().toString())));
    m_dao.deleteByRace(race);
    QCOMPARE(m_dao.count(race, false, {}), 0);
    // The cascade takes the next-to-start rows of the deleted events along.
    QCOMPARE(racefixture::scalar(QStringLiteral("SELECT COUNT(*) FROM NextTos")).toInt(), 0);
    QCOMPARE(m_dao.count(m_race, false, {}), int(mainRace().size()));
    m_dao.deleteByRace(daofixture::newId()); // nothing matches: no error
}

void TestEventQueries::bibLookupsUseTheIndex()
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT 1 FROM Events ev LEFT OUTER JOIN Events ev2 ON "
                                  "ev.BibNumber = ev2.BibNumber AND ev.idRace = ev2.idRace AND ev.Run = ev2.Run AND "
                                  "ev2.LogicalChannel = 65535 WHERE ev.idRace = 'r' AND ev.Run = 1 AND "
                                  "ev.BibNumber = 5 AND ev.LogicalChannel = 0 AND ev2.BibNumber IS NULL")));
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    QCOMPARE(plan.filter(QStringLiteral("Events_idxBibRun")).size(), 2);
}

QTEST_GUILESS_MAIN(TestEventQueries)
#include "tst_eventqueries.moc"

#include "athlete.h"
#include "athletesdal_qxorm.h"
#include "configuration.h"
#include "daofixture.h"
#include "displayboard.h"
#include "displayboardsdal_qxorm.h"
#include "dualtimeritem.h"
#include "dualtimeritemsdal_qxorm.h"
#include "eventfixture.h"
#include "historicalevent.h"
#include "historicaleventsdal_qxorm.h"
#include "historicalpoint.h"
#include "historicalpointsdal_qxorm.h"
#include "point.h"
#include "pointsdal_qxorm.h"
#include "qxorm.h"
#include "racefixture.h"
#include "races.h"
#include "rundefinition.h"
#include "rundefinitionsdal_qxorm.h"
#include "software.h"
#include "softwaresdal_qxorm.h"
#include "startinglist.h"
#include "startinglistrelay.h"
#include "startinglistrelays.h"
#include "startinglistrelaysdal_qxorm.h"
#include "startinglistsdal_qxorm.h"
#include "synchronizatione.h"
#include "synchronizationesdal_qxorm.h"
#include "vqdataexception.h"

#include <QSqlQuery>
#include <QTest>

using namespace Vq::Kov3;
using namespace Vq::Kov3::Entities;
using Exceptions::VqDataException;
using daofixture::addRace;
using daofixture::newId;
using daofixture::raceRef;
using eventfixture::EventShape;
using racefixture::RaceFile;
namespace Flags = Vq::Kov3::Dal::EventFlags;

namespace {

using Opt = boost::optional<qlonglong>;

QVariant scalar(const QString &sql)
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

void exec(const QString &sql)
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
}

QSharedPointer<Athlete> addAthlete(const QVariant &race, Opt bib, const QString &surname = QString(),
                                   const QString &name = QString())
{
    auto athlete = QSharedPointer<Athlete>::create(QVariant(newId()));
    athlete->setIdRace(raceRef(race));
    athlete->setBibNumber(bib);
    if (!surname.isNull())
        athlete->setSurname(surname);
    if (!name.isNull())
        athlete->setName(name);
    Dal_QxORM::AthletesDal().add(athlete);
    return athlete;
}

struct Entry
{
    Opt bib;
    Opt run = 1;
    Opt heat;
    Opt lane;
    Opt rowIndex;
    boost::optional<QDateTime> startTime;
    boost::optional<QDateTime> gap;
    Opt reference;
};

QSharedPointer<StartingList> addEntry(const QVariant &race, const Entry &e,
                                      const QSharedPointer<Athlete> &athlete = {})
{
    auto entry = QSharedPointer<StartingList>::create(QVariant(newId()));
    entry->setIdRace(raceRef(race));
    entry->setBibNumber(e.bib);
    entry->setRun(e.run);
    entry->setHeat(e.heat);
    entry->setLane(e.lane);
    entry->setRowIndex(e.rowIndex);
    entry->setStartTime(e.startTime);
    entry->setGap(e.gap);
    entry->setReference(e.reference);
    if (athlete)
        entry->setIdAthlete(QSharedPointer<Athlete>::create(athlete->getIdAthlete()));
    Dal_QxORM::StartingListsDal().add(entry);
    return entry;
}

QStringList bibsOf(const QList<QSharedPointer<StartingList>> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << QStringLiteral("%1/%2").arg(e->getBibNumber_()).arg(e->getRun_());
    return out;
}

QDateTime at(int h, int m, int s = 0)
{
    return QDateTime(QDate(2024, 5, 1), QTime(h, m, s));
}

// A gap as the date-time that lies that long after 1970-01-01 00:00:00.
QDateTime gapOf(int seconds)
{
    return QDateTime(QDate(1970, 1, 1), QTime(0, 0).addSecs(seconds));
}

QSharedPointer<RunDefinition> addRunDefinition(const QVariant &race, qint64 run, Opt heat,
                                               const boost::optional<QString> &extra = {})
{
    auto def = QSharedPointer<RunDefinition>::create(QVariant(newId()));
    def->setIdRace(raceRef(race));
    def->setRun(run);
    def->setHeat(heat);
    def->setExtra(extra);
    Dal_QxORM::RunDefinitionsDal().add(def);
    return def;
}

QSharedPointer<Displayboard> addBoard(const QVariant &race, qint64 rowIndex, qint64 function)
{
    auto board = QSharedPointer<Displayboard>::create(QVariant(newId()));
    board->setIdRace(raceRef(race));
    board->setRowIndex(rowIndex);
    board->setDisplayboardIndex(function);
    Dal_QxORM::DisplayboardsDal().add(board);
    return board;
}

QSharedPointer<DualTimerItem> addItem(const QVariant &race, qint64 queue, qint64 rowIndex, qint64 itemIndex)
{
    auto item = QSharedPointer<DualTimerItem>::create(QVariant(newId()));
    item->setIdRace(raceRef(race));
    item->setQueueIndex(queue);
    item->setRowIndex(rowIndex);
    item->setItemIndex(itemIndex);
    item->setTimerValue(itemIndex * 100);
    item->setIsArrived(itemIndex % 2 == 0);
    Dal_QxORM::DualTimerItemsDal().add(item);
    return item;
}

bool isNewKey(const QVariant &key, const QSet<QString> &old)
{
    const QString text = key.toString();
    return text.size() == 36 && !text.startsWith(QLatin1Char('{')) && !old.contains(text);
}

} // namespace

class TestTableDaos : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_file.reset(new RaceFile);
        m_file->open();
        m_race = addRace(QStringLiteral("A"));
        m_other = addRace(QStringLiteral("B"));
    }
    void cleanup() { m_file.reset(); }

    void raceConversions();
    void raceWithRelations();
    void racesByDate();

    void startingListFilter_data();
    void startingListFilter();
    void startingListRelations();
    void nextAutoStartByTime();
    void nextAutoStartByGap();
    void startingListCountsAndElements();
    void startingListDeletions();
    void gundersen();

    void athleteBySingleBib();
    void athletesListed();
    void athletesWithoutBibRemoved();
    void athleteNullColumns();

    void copiesToAnotherRace();
    void failingCopyLeavesNothing();

    void runDefinitions();
    void displayboards();
    void dualTimerItems();

    void eventHistory();
    void historyPositionsSkipOtherRaces();
    void pointHistory();
    void softwaresAndSynchronisations();

    void databaseErrors();

private:
    std::unique_ptr<RaceFile> m_file;
    QVariant m_race;
    QVariant m_other;
};

void TestTableDaos::raceConversions()
{
    Dal_QxORM::RacesDal dao;
    QVERIFY(!dao.toPersistent({}));
    QVERIFY(!dao.toEntity({}));

    auto race = QSharedPointer<Race>::create(QVariant(newId()));
    race->setRaceName(QStringLiteral("R"));
    for (int bib = 1; bib <= 3; ++bib) {
        auto athlete = QSharedPointer<Athlete>::create(QVariant(newId()));
        athlete->setBibNumber(qlonglong(bib));
        athlete->setIdRace(race);
        race->getAthletesRef().append(athlete);
    }
    const auto row = dao.toPersistent(race);
    QVERIFY(!row->getidConfiguration());
    QCOMPARE(row->list_of_Athletes().count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(row->list_of_Athletes().getKeyByIndex(i), race->getAthletes().at(i)->getIdAthlete());
    QVERIFY(row->list_of_Events().empty());
    // The athletes' way back to the race ends at its key.
    QCOMPARE(row->list_of_Athletes().getByIndex(0)->getidRace()->getidRace(), race->getIdRace());

    const auto back = dao.toEntity(row);
    QCOMPARE(back->getAthletes().size(), 3);
    QCOMPARE(back->getAthletes().at(2)->getBibNumber(), Opt(3));
    QVERIFY(back->getEvents().isEmpty() && back->getStartingLists().isEmpty());
    QVERIFY(!back->getIdConfiguration());
}

void TestTableDaos::raceWithRelations()
{
    addAthlete(m_race, 4);
    addAthlete(m_race, 2);
    addAthlete(m_other, 9);
    addRunDefinition(m_race, 1, {});
    addBoard(m_race, 0, 12);
    addItem(m_race, 0, 1, 1);
    addEntry(m_race, {5});
    eventfixture::addEvents(m_race, {{"s5", 5, 1, 0, 0, 1000, {}}});

    const auto race = Dal_QxORM::RacesDal().getSingle(m_race, true);
    QVERIFY(race);
    QCOMPARE(race->getAthletes().size(), 2);
    QCOMPARE(race->getRunDefinitions().size(), 1);
    QCOMPARE(race->getDisplayboards().size(), 1);
    QCOMPARE(race->getDualTimerItems().size(), 1);
    QCOMPARE(race->getStartingLists().size(), 1);
    QCOMPARE(race->getEvents().size(), 1);
    QVERIFY(race->getPoints().isEmpty() && race->getGroups().isEmpty() && race->getNextTos().isEmpty());
    QCOMPARE(race->getIdConfiguration()->getIdConfiguration(), QStringLiteral("ST_ST"));
    QCOMPARE(race->getAthletes().first()->getIdRace()->getIdRace(), m_race);

    const auto plain = Dal_QxORM::RacesDal().getSingle(m_race, false);
    QVERIFY(plain->getAthletes().isEmpty());
}

void TestTableDaos::racesByDate()
{
    auto dated = [](const QString &name, const boost::optional<QDateTime> &date) {
        auto race = raceRef(newId());
        race->setRaceName(name);
        race->setRaceDate(date);
        race->setIdConfiguration(QSharedPointer<Configuration>::create(QStringLiteral("ST_ST")));
        Dal_QxORM::RacesDal().add(race);
    };
    exec(QStringLiteral("DELETE FROM Races"));
    dated(QStringLiteral("late"), at(12, 0));
    dated(QStringLiteral("undated"), {});
    dated(QStringLiteral("early"), at(9, 0));
    QStringList names;
    for (const auto &race : Dal_QxORM::RacesDal().list(false))
        names << race->getRaceName();
    QCOMPARE(names, (QStringList{"undated", "early", "late"}));
}

void TestTableDaos::startingListFilter_data()
{
    QTest::addColumn<boost::optional<int>>("run");
    QTest::addColumn<boost::optional<int>>("heat");
    QTest::addColumn<bool>("notStartedOnly");
    QTest::addColumn<QStringList>("expected");

    using OI = boost::optional<int>;
    QTest::newRow("all") << OI() << OI() << false << QStringList{"3/1", "1/1", "2/1", "4/1", "5/1", "6/1", "1/2", "3/2"};
    QTest::newRow("run 2") << OI(2) << OI() << false << QStringList{"1/2", "3/2"};
    QTest::newRow("heat 2") << OI() << OI(2) << false << QStringList{"5/1", "6/1"};
    QTest::newRow("not started") << OI() << OI() << true << QStringList{"3/1", "2/1", "4/1", "5/1", "6/1", "3/2"};
    QTest::newRow("run 1 heat 1 not started") << OI(1) << OI(1) << true << QStringList{"2/1", "4/1"};
}

void TestTableDaos::startingListFilter()
{
    QFETCH(boost::optional<int>, run);
    QFETCH(boost::optional<int>, heat);
    QFETCH(bool, notStartedOnly);
    QFETCH(QStringList, expected);

    // Run 1 heat 1 by lane, one row without heat (first), heat 2, then run 2.
    addEntry(m_race, {2, 1, 1, 2, 1});
    addEntry(m_race, {1, 1, 1, 1, 2});
    addEntry(m_race, {3, 1, {}, 5, 9});
    addEntry(m_race, {4, 1, 1, 3, 3});
    addEntry(m_race, {6, 1, 2, 1, 2});
    addEntry(m_race, {5, 1, 2, 1, 1});
    addEntry(m_race, {3, 2, 1, 1, 1});
    addEntry(m_race, {1, 2, 1, 0, 1});
    addEntry(m_other, {7, 1, 1, 1, 1});
    eventfixture::addEvents(m_race, {
                                        {"s1", 1, 1, 0, 0, 1000, {}},         // started in both runs
                                        {"s1b", 1, 2, 0, 0, 5000, {}},
                                        {"s2", 2, 1, 0, Flags::ANN_FLAG, 1100, {}},       // annulled
                                        {"s4", 4, 1, 0, Flags::FORERUNNER_FLAG, 1200, {}}, // forerunner
                                        {"s5", 5, 1, 0, Flags::SKIP_FLAG, 1300, {}},       // skipped
                                        {"l6", 6, 1, 1, 0, 1400, {}},                      // not a start
                                        {"s3", 3, 3, 0, 0, 1500, {}},                      // another run
                                    });
    QCOMPARE(bibsOf(Dal_QxORM::StartingListsDal().listFilter(m_race, run, heat, notStartedOnly)), expected);
}

void TestTableDaos::startingListRelations()
{
    auto athlete = addAthlete(m_race, 8, QStringLiteral("Rossi"));
    auto member = addAthlete(m_race, 81, QStringLiteral("Bianchi"));
    auto entry = addEntry(m_race, {8, 1, 1, 1, 1}, athlete);
    auto relay = QSharedPointer<StartingListRelay>::create();
    relay->setIdStartingListRelay(newId());
    relay->setIdStartingList(entry);
    relay->setIdAthlete(member);
    Dal_QxORM::StartingListRelaysDal().add(relay);

    const auto listed = Dal_QxORM::StartingListsDal().listFilter(m_race, {}, {}, false);
    QCOMPARE(listed.size(), 1);
    const auto &read = listed.first();
    QCOMPARE(read->getIdAthlete()->getSurname(), boost::optional<QString>(QStringLiteral("Rossi")));
    QCOMPARE(read->getIdRace()->getRaceName(), QStringLiteral("A"));
    QCOMPARE(read->getStartingListRelays().size(), 1);
    QCOMPARE(read->getStartingListRelays().first()->getIdAthlete()->getIdAthlete(), member->getIdAthlete());

    // Entity to row and back keeps the relay, and the relay's way back ends.
    relay->setIdStartingList(entry);
    entry->getStartingListRelaysRef().append(relay);
    const auto row = Dal_QxORM::StartingListsDal().toPersistent(entry);
    QCOMPARE(row->list_of_StartingListRelays().count(), 1);
    QCOMPARE(row->list_of_StartingListRelays().getByIndex(0)->getidStartingList()->getidStartingList(),
             entry->getIdStartingList());
    QVERIFY(!Dal_QxORM::StartingListRelaysDal().toEntity({}));

    // Deleting the entry takes its relay rows along.
    Dal_QxORM::StartingListsDal().deleteByRace(m_race);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM StartingListRelays")).toInt(), 0);
}

void TestTableDaos::nextAutoStartByTime()
{
    Dal_QxORM::StartingListsDal dao;
    QVERIFY(!dao.getNextAutoStart(m_race));
    addEntry(m_race, {11, 1, {}, {}, 2, at(10, 1)});
    addEntry(m_race, {10, 1, {}, {}, 1, at(10, 0)});
    addEntry(m_race, {12, 1, {}, {}, 3});
    addEntry(m_other, {1, 1, {}, {}, 1, at(9, 0)});
    auto next = dao.getNextAutoStart(m_race);
    QVERIFY(next);
    QCOMPARE(next->getBibNumber(), Opt(10));
    QCOMPARE(next->getRun(), Opt(1));
    QCOMPARE(next->getStartTime(), boost::optional<QDateTime>(at(10, 0)));
    QVERIFY(!next->getIdStartingList().isValid() && !next->getAux() && !next->getRowIndex() && !next->getIdRace());

    // An annulled start leaves the athlete due; a valid one moves to the next.
    eventfixture::addEvents(m_race, {{"a10", 10, 1, 0, Flags::ANN_FLAG, 500, {}}});
    QCOMPARE(dao.getNextAutoStart(m_race)->getBibNumber(), Opt(10));
    eventfixture::addEvents(m_race, {{"s10", 10, 1, 0, 0, 600, {}}});
    QCOMPARE(dao.getNextAutoStart(m_race)->getBibNumber(), Opt(11));
    eventfixture::addEvents(m_race, {{"s11", 11, 1, 0, 0, 700, {}}});
    QVERIFY(!dao.getNextAutoStart(m_race));
}

void TestTableDaos::nextAutoStartByGap()
{
    Dal_QxORM::StartingListsDal dao;
    addEntry(m_race, {7, 1, {}, {}, 1, at(10, 0)});
    addEntry(m_race, {8, 1, {}, {}, 2, {}, gapOf(30), 7});
    addEntry(m_race, {9, 1, {}, {}, 3, {}, gapOf(30)}); // no reference: never due
    QCOMPARE(dao.getNextAutoStart(m_race)->getBibNumber(), Opt(7));

    // The reference started in another run only: the gap is not due.
    eventfixture::addEvents(m_race, {{"s7r2", 7, 2, 0, 0, 1000, {}}});
    QCOMPARE(dao.getNextAutoStart(m_race)->getBibNumber(), Opt(7));

    const qint64 start = 3600LL * 50000;
    eventfixture::addEvents(m_race, {{"s7", 7, 1, 0, 0, start, {}}});
    auto next = dao.getNextAutoStart(m_race);
    QCOMPARE(next->getBibNumber(), Opt(8));
    QCOMPARE(next->getAux(), Opt(start + 30 * 50000));
    QVERIFY(!next->getStartTime());

    eventfixture::addEvents(m_race, {{"s8", 8, 1, 0, 0, start + 30 * 50000, {}}});
    QVERIFY(!dao.getNextAutoStart(m_race));
}

void TestTableDaos::startingListCountsAndElements()
{
    Dal_QxORM::StartingListsDal dao;
    QCOMPARE(dao.getMaxRowIndexByRun(m_race, 1), 0);
    QCOMPARE(dao.count(m_race, 1), 0);
    auto athlete = addAthlete(m_race, 4);
    addEntry(m_race, {4, 1, 1, 1, 7}, athlete);
    addEntry(m_race, {5, 1, 2, 1, 3});
    addEntry(m_race, {6, 1, 2, 1, {}});
    addEntry(m_race, {4, 2, 2, 1, 1}, athlete);
    addEntry(m_other, {4, 1, 1, 1, 40});
    QCOMPARE(dao.getMaxRowIndexByRun(m_race, 1), 7);
    QCOMPARE(dao.count(m_race, 1), 2);
    QCOMPARE(dao.count(m_race, 2), 1);
    QCOMPARE(dao.count(m_race, 3), 0);

    QCOMPARE(dao.getElement(m_race, 4, 1, {})->getRowIndex(), Opt(7));
    QCOMPARE(dao.getElement(m_race, 4, 2, {})->getRowIndex(), Opt(1));
    QVERIFY(!dao.getElement(m_race, 4, 1, 2));
    QCOMPARE(dao.getElement(m_race, 5, 1, 2)->getHeat(), Opt(2));
    QVERIFY(!dao.getElement(m_race, 99, 1, {}));
    const auto byAthlete = dao.getElementByAthlete(m_race, athlete->getIdAthlete(), 2, {});
    QCOMPARE(byAthlete->getRun(), Opt(2));
    QCOMPARE(byAthlete->getIdAthlete()->getBibNumber(), Opt(4));
    QVERIFY(!dao.getElementByAthlete(m_race, athlete->getIdAthlete(), 3, {}));
    QVERIFY(!dao.getElementByAthlete(m_other, athlete->getIdAthlete(), 1, {}));
}

void TestTableDaos::startingListDeletions()
{
    Dal_QxORM::StartingListsDal dao;
    addEntry(m_race, {1, 1});
    addEntry(m_race, {2, 1});
    addEntry(m_race, {1, 2});
    addEntry(m_race, {{}, 2});
    addEntry(m_other, {{}, 1});
    addEntry(m_other, {3, 1});
    dao.removeEmptyValues();
    QCOMPARE(bibsOf(dao.listFilter(m_race, {}, {}, false)), (QStringList{"1/1", "2/1", "1/2"}));
    QCOMPARE(bibsOf(dao.listFilter(m_other, {}, {}, false)), QStringList{"3/1"});
    dao.deleteByRun(m_race, 1);
    QCOMPARE(bibsOf(dao.listFilter(m_race, {}, {}, false)), QStringList{"1/2"});
    dao.deleteByRace(m_race);
    QVERIFY(dao.listFilter(m_race, {}, {}, false).isEmpty());
    QCOMPARE(dao.listFilter(m_other, {}, {}, false).size(), 1);
}

void TestTableDaos::gundersen()
{
    addEntry(m_race, {21, 1, {}, {}, 2, {}, gapOf(10), 7});
    addEntry(m_race, {20, 1, {}, {}, 1, {}, gapOf(5), 7});
    addEntry(m_race, {22, 1, {}, {}, 3, {}, gapOf(5), 8});
    addEntry(m_race, {23, 2, {}, {}, 1, {}, gapOf(5), 7});
    addEntry(m_other, {24, 1, {}, {}, 1, {}, gapOf(5), 7});
    const auto after7 = Dal_QxORM::StartingListsDal().getAllBibNumberFromReferenceGundersen(m_race, 7, 1);
    QCOMPARE(bibsOf(after7), (QStringList{"20/1", "21/1"}));
    QCOMPARE(after7.first()->getGap(), boost::optional<QDateTime>(gapOf(5)));
    QVERIFY(Dal_QxORM::StartingListsDal().getAllBibNumberFromReferenceGundersen(m_race, 9, 1).isEmpty());
}

void TestTableDaos::athleteBySingleBib()
{
    Dal_QxORM::AthletesDal dao;
    addAthlete(m_race, 5, QStringLiteral("Five"));
    addAthlete(m_other, 5, QStringLiteral("Other five"));
    addAthlete(m_race, 6);
    addAthlete(m_race, 6);
    QCOMPARE(dao.getSingleByBib(m_race, 5, false)->getSurname(), boost::optional<QString>(QStringLiteral("Five")));
    QVERIFY(!dao.getSingleByBib(m_race, 6, false));
    QVERIFY(!dao.getSingleByBib(m_race, 7, false));
    QVERIFY(dao.getSingleByBib(m_race, 5, true)->getIdRace());
}

void TestTableDaos::athletesListed()
{
    Dal_QxORM::AthletesDal dao;
    QVERIFY(dao.listFilter(m_race).isEmpty());
    QVERIFY(dao.isEmpty(m_race));
    addAthlete(m_other, 1, QStringLiteral("X"));
    QVERIFY(dao.isEmpty(m_race));
    auto b = addAthlete(m_race, 3, QStringLiteral("Verdi"), QStringLiteral("Anna"));
    addAthlete(m_race, 3, QStringLiteral("Verdi"), QStringLiteral("Aldo"));
    addAthlete(m_race, 2, QStringLiteral("Zeta"));
    addAthlete(m_race, {}, QStringLiteral("Nobib"));
    QVERIFY(!dao.isEmpty(m_race));
    addEntry(m_race, {3, 1}, b);
    addEntry(m_race, {3, 2}, b);

    const auto athletes = dao.listFilter(m_race);
    QStringList names;
    for (const auto &a : athletes)
        names << a->getSurname_() + QLatin1Char(' ') + a->getName_();
    QCOMPARE(names, (QStringList{"Nobib ", "Zeta ", "Verdi Aldo", "Verdi Anna"}));
    QCOMPARE(athletes.last()->getStartingLists().size(), 2);
    QVERIFY(athletes.first()->getStartingLists().isEmpty());
    QCOMPARE(athletes.last()->getIdRace()->getRaceName(), QStringLiteral("A"));
}

void TestTableDaos::athletesWithoutBibRemoved()
{
    auto zero = addAthlete(m_race, 0);
    addAthlete(m_race, {});
    addAthlete(m_other, {});
    addAthlete(m_race, 1);
    addAthlete(m_other, 2);
    addEntry(m_race, {0, 1}, zero);
    Dal_QxORM::AthletesDal().removeEmptyValues();
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(BibNumber) FROM (SELECT BibNumber FROM Athletes ORDER BY 1)"))
                 .toString(),
             QStringLiteral("1,2"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM StartingLists")).toInt(), 0);
}

void TestTableDaos::athleteNullColumns()
{
    Dal_QxORM::AthletesDal dao;
    QVERIFY(!dao.toPersistent({}));
    QVERIFY(!dao.toEntity({}));
    auto athlete = addAthlete(m_race, {}, QStringLiteral("Only"));
    const auto row = dao.toPersistent(athlete);
    QVERIFY(!row->getName_() && !row->getNation_() && !row->getBibNumber_() && !row->getNotes_());
    QCOMPARE(scalar(QStringLiteral("SELECT Name IS NULL AND Club IS NULL AND BirthDate IS NULL FROM Athletes")).toInt(), 1);
    const auto read = dao.getSingle(athlete->getIdAthlete(), false);
    QCOMPARE(read->getSurname(), boost::optional<QString>(QStringLiteral("Only")));
    QVERIFY(!read->getName() && !read->getClub() && !read->getBirthDate() && !read->getBibNumber());
}

void TestTableDaos::copiesToAnotherRace()
{
    const QVariant target = addRace(QStringLiteral("C"));
    const QVariant empty = addRace(QStringLiteral("D"));
    auto athlete = addAthlete(m_race, 3, QStringLiteral("Copy"));
    addEntry(m_race, {3, 1, 1, 2, 1, at(10, 0)}, athlete);
    addEntry(m_race, {4, 1, 1, 3, 2});
    addRunDefinition(m_race, 1, 2, QStringLiteral("{\"a\":1}"));
    addBoard(m_race, 0, 17);
    addBoard(m_race, 1, 18);
    QSet<QString> oldKeys;
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    q.exec(QStringLiteral("SELECT idAthlete FROM Athletes UNION SELECT idStartingList FROM StartingLists UNION "
                          "SELECT idRunDefinition FROM RunDefinitions UNION SELECT idDisplayboard FROM Displayboards"));
    while (q.next())
        oldKeys.insert(q.value(0).toString());

    Dal_QxORM::AthletesDal().copyFromRace(m_race, target);
    Dal_QxORM::StartingListsDal().copyFromRace(m_race, target);
    Dal_QxORM::RunDefinitionsDal().copyFromRace(m_race, target);
    Dal_QxORM::DisplayboardsDal().copyFromRace(m_race, target);
    Dal_QxORM::AthletesDal().copyFromRace(empty, target);

    const auto athletes = Dal_QxORM::AthletesDal().listFilter(target);
    QCOMPARE(athletes.size(), 1);
    QVERIFY(isNewKey(athletes.first()->getIdAthlete(), oldKeys));
    QCOMPARE(athletes.first()->getSurname(), boost::optional<QString>(QStringLiteral("Copy")));
    QCOMPARE(athletes.first()->getIdRace()->getIdRace(), target);

    const auto entries = Dal_QxORM::StartingListsDal().listFilter(target, {}, {}, false);
    QCOMPARE(bibsOf(entries), (QStringList{"3/1", "4/1"}));
    QVERIFY(isNewKey(entries.first()->getIdStartingList(), oldKeys));
    QCOMPARE(entries.first()->getStartTime(), boost::optional<QDateTime>(at(10, 0)));

    const auto defs = Dal_QxORM::RunDefinitionsDal().listFilter(target);
    QCOMPARE(defs.size(), 1);
    QVERIFY(isNewKey(defs.first()->getIdRunDefinition(), oldKeys));
    QCOMPARE(defs.first()->getHeat(), Opt(2));
    QCOMPARE(defs.first()->getExtra(), boost::optional<QString>(QStringLiteral("{\"a\":1}")));

    const auto boards = Dal_QxORM::DisplayboardsDal().listFilter(target);
    QCOMPARE(boards.size(), 2);
    QCOMPARE(boards.at(1)->getDisplayboardIndex(), 18);
    QVERIFY(isNewKey(boards.at(0)->getIdDisplayboard(), oldKeys));
    // The source keeps its rows.
    QCOMPARE(Dal_QxORM::DisplayboardsDal().listFilter(m_race).size(), 2);
    QVERIFY(Dal_QxORM::AthletesDal().listFilter(empty).isEmpty());
}

void TestTableDaos::failingCopyLeavesNothing()
{
    // The unique index on race, run and bib lets the first copy in and stops
    // the second: nothing of the second copy stays.
    const QVariant target = addRace(QStringLiteral("C"));
    addEntry(m_race, {1, 1});
    addEntry(m_race, {2, 1});
    addEntry(m_race, {3, 1});
    addEntry(target, {3, 1});
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>,
                             Dal_QxORM::StartingListsDal().copyFromRace(m_race, target));
    QCOMPARE(bibsOf(Dal_QxORM::StartingListsDal().listFilter(target, {}, {}, false)), QStringList{"3/1"});
}

void TestTableDaos::runDefinitions()
{
    Dal_QxORM::RunDefinitionsDal dao;
    QVERIFY(!dao.getSingleByRun(m_race, 1, false));
    const QString json = QStringLiteral("{ \"Laps\": 3,\n\"Name\": \"Ré\" }");
    addRunDefinition(m_race, 2, 2, json);
    auto first = addRunDefinition(m_race, 2, 1);
    addRunDefinition(m_race, 1, {});
    addRunDefinition(m_race, 3, 5);
    addRunDefinition(m_race, 3, {});
    auto foreign = addRunDefinition(m_other, 1, 1);

    QCOMPARE(dao.getSingleByRun(m_race, 2, false)->getIdRunDefinition(), first->getIdRunDefinition());
    QVERIFY(!dao.getSingleByRun(m_race, 3, false)->getHeat());
    QVERIFY(!dao.getSingleByRun(m_race, 4, false));
    QVERIFY(dao.getSingleByRun(m_race, 2, true)->getIdRace());

    QCOMPARE(dao.findRunDefinition(foreign->getIdRunDefinition(), false)->getRun(), 1);
    QVERIFY(!dao.findRunDefinition(newId(), false));

    QStringList order;
    for (const auto &def : dao.listFilter(m_race))
        order << QStringLiteral("%1.%2").arg(def->getRun()).arg(def->getHeat() ? QString::number(*def->getHeat()) : "-");
    QCOMPARE(order, (QStringList{"1.-", "2.1", "2.2", "3.-", "3.5"}));
    const auto withJson = dao.listFilter(m_race).at(2);
    QCOMPARE(withJson->getExtra(), boost::optional<QString>(json));
    QVERIFY(!dao.listFilter(m_race).at(1)->getExtra());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM RunDefinitions WHERE Extra IS NULL")).toInt(), 5);
    QCOMPARE(dao.listFilter(m_race).first()->getIdRace()->getRaceName(), QStringLiteral("A"));
}

void TestTableDaos::displayboards()
{
    Dal_QxORM::DisplayboardsDal dao;
    QVERIFY(dao.listFilter(m_race).isEmpty());
    auto board = addBoard(m_race, 2, 30);
    addBoard(m_race, 0, 10);
    addBoard(m_race, 1, 20);
    addBoard(m_other, 0, 99);
    board->setIPAddress(QStringLiteral("10.0.0.2"));
    board->setData(qlonglong(7));
    dao.update(board);
    QList<qint64> functions;
    const auto boards = dao.listFilter(m_race);
    for (const auto &b : boards)
        functions << b->getDisplayboardIndex();
    QCOMPARE(functions, (QList<qint64>{10, 20, 30}));
    QVERIFY(!boards.first()->getIPAddress() && !boards.first()->getData());
    QCOMPARE(boards.last()->getIPAddress(), boost::optional<QString>(QStringLiteral("10.0.0.2")));
    QCOMPARE(boards.last()->getData(), Opt(7));
    QCOMPARE(boards.last()->getIdRace()->getIdRace(), m_race);
}

void TestTableDaos::dualTimerItems()
{
    Dal_QxORM::DualTimerItemsDal dao;
    QCOMPARE(dao.getMaxRowIndex(m_race), 0);
    addItem(m_race, 1, 0, 1);
    QCOMPARE(dao.getMaxRowIndex(m_race), 0);
    addItem(m_race, 2, 4, 2);
    addItem(m_race, 2, 2, 3);
    addItem(m_race, 3, 6, 4);
    addItem(m_other, 2, 9, 5);
    QCOMPARE(dao.getMaxRowIndex(m_race), 6);
    QCOMPARE(dao.getMaxRowIndex(m_other), 9);

    const auto queue2 = dao.listFilter(m_race, 2);
    QCOMPARE(queue2.size(), 2);
    for (const auto &item : queue2) {
        QCOMPARE(item->getQueueIndex(), 2);
        QCOMPARE(item->getIdRace()->getIdRace(), m_race);
        QCOMPARE(item->getTimerValue(), item->getItemIndex() * 100);
        QCOMPARE(item->getIsArrived(), item->getItemIndex() % 2 == 0);
    }
    QVERIFY(dao.listFilter(m_race, 0).isEmpty());
}

void TestTableDaos::eventHistory()
{
    Dal_QxORM::HistoricalEventsDal dao;
    QCOMPARE(dao.count(m_race), 0);
    QVERIFY(!dao.getSingleByIdRace(m_race.toString(), 1, false));
    eventfixture::addEvents(m_race, {{"s1", 1, 1, 0, 0, 1000, {}}, {"s2", 2, 1, 0, 0, 2000, {}}});
    QCOMPARE(dao.count(m_race), 2);
    auto event = Dal_QxORM::EventsDal().listFilter(m_race, {}, {}).first();
    event->setTicks(qlonglong(1500));
    Dal_QxORM::EventsDal().update(event);
    QCOMPARE(dao.count(m_race), 3);
    QCOMPARE(dao.count(m_other), 0);

    const auto first = dao.getSingleByIdRace(m_race.toString(), 1, false);
    QVERIFY(first);
    QCOMPARE(first->getIdEvent(), event->getIdEvent());
    QCOMPARE(first->getTicks(), Opt(1000));
    QVERIFY(first->getTimestamp().isValid());
    QVERIFY(!first->getAux() && !first->getX() && !first->getDeviceType());
    QCOMPARE(dao.getSingleByIdRace(m_race.toString(), 3, false)->getTicks(), Opt(1500));
    QVERIFY(!dao.getSingleByIdRace(m_race.toString(), 4, false));
    QVERIFY(!dao.getSingleByIdRace(m_race.toString(), 0, false));

    const int firstId = int(first->getId());
    QVERIFY(dao.existsHistoricalEvent(m_race, firstId));
    QVERIFY(!dao.existsHistoricalEvent(m_other, firstId));
    QVERIFY(dao.existsHistoricalEvent(QVariant(), firstId));
    QVERIFY(!dao.existsHistoricalEvent(QVariant(), firstId + 100));

    // After the table is emptied the keys go on growing; positions restart.
    dao.clear();
    QCOMPARE(dao.count(m_race), 0);
    eventfixture::addEvents(m_race, {{"s9", 9, 1, 0, 0, 9000, {}}});
    const auto again = dao.getSingleByIdRace(m_race.toString(), 1, false);
    QVERIFY(again);
    QVERIFY(again->getId() > firstId + 2);
    QCOMPARE(again->getBibNumber(), 9);

    // Round trip of a history row's columns, key and time stamp included.
    const auto row = dao.toPersistent(again);
    QCOMPARE(row->getid(), again->getId());
    QCOMPARE(row->getTimestamp(), again->getTimestamp());
    QVERIFY(!row->getAux_());
    QVERIFY(!dao.toEntity({}) && !dao.toPersistent({}));
}

void TestTableDaos::historyPositionsSkipOtherRaces()
{
    Dal_QxORM::HistoricalEventsDal dao;
    eventfixture::addEvents(m_race, {{"s1", 1, 1, 0, 0, 1000, {}}});
    eventfixture::addEvents(m_other, {{"o1", 1, 1, 0, 0, 1000, {}}});
    eventfixture::addEvents(m_race, {{"s2", 2, 1, 0, 0, 2000, {}}});
    QCOMPARE(dao.count(m_race), 2);
    QCOMPARE(dao.getSingleByIdRace(m_race.toString(), 1, false)->getBibNumber(), 1);
    // Position 2 falls on the other race's key.
    QVERIFY(!dao.getSingleByIdRace(m_race.toString(), 2, false));
    QCOMPARE(dao.getSingleByIdRace(m_race.toString(), 3, false)->getBibNumber(), 2);
}

void TestTableDaos::pointHistory()
{
    auto point = QSharedPointer<Point>::create(QVariant(newId()));
    point->setIdRace(raceRef(m_race));
    point->setRowIndex(1);
    point->setBibNumber(qlonglong(4));
    point->setValue(8.5);
    Dal_QxORM::PointsDal().add(point);
    point->setValue(9.0);
    Dal_QxORM::PointsDal().update(point);

    Dal_QxORM::HistoricalPointsDal dao;
    const auto rows = dao.list(false);
    QCOMPARE(rows.size(), 2);
    // The update keeps the old values.
    QCOMPARE(rows.at(0)->getValue(), boost::optional<double>(8.5));
    QCOMPARE(rows.at(1)->getValue(), boost::optional<double>(8.5));
    QCOMPARE(rows.at(0)->getIdPoint(), point->getIdPoint());
    QVERIFY(!rows.at(0)->getJudge() && !rows.at(0)->getExtra());
    QVERIFY(rows.at(0)->getId() < rows.at(1)->getId());
    dao.clear();
    QVERIFY(dao.list(false).isEmpty());
}

void TestTableDaos::softwaresAndSynchronisations()
{
    Dal_QxORM::SoftwaresDal softwares;
    auto add = [&](const QString &name, qint64 major, qint64 minor) {
        auto s = QSharedPointer<Software>::create();
        s->setIdSoftware(newId());
        s->setSoftwareName(name);
        s->setMajorVersion(major);
        s->setMinorVersion(minor);
        s->setBuildVersion(7);
        softwares.add(s);
    };
    add(QStringLiteral("Firmware"), 2, 1);
    add(QStringLiteral("Firmware"), 1, 9);
    add(QStringLiteral("Firmware"), 2, 0);
    QStringList listed;
    for (const auto &s : softwares.list(false))
        listed << QStringLiteral("%1 %2.%3").arg(s->getSoftwareName()).arg(s->getMajorVersion()).arg(s->getMinorVersion());
    QCOMPARE(listed, (QStringList{"Firmware 1.9", "Firmware 2.0", "Firmware 2.1", "OrvixDB 1.1"}));

    Dal_QxORM::SynchronizationesDal syncs;
    auto sync = QSharedPointer<Synchronizatione>::create();
    sync->setOrigin(3);
    sync->setTimestamp(123456);
    const auto stored = syncs.add(sync);
    QVERIFY(stored->getIdSynchronization() > 0);
    auto second = QSharedPointer<Synchronizatione>::create();
    second->setOrigin(4);
    second->setOffset(qlonglong(-20));
    syncs.add(second);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Synchronizationes WHERE Offset IS NULL AND SourceOrigin IS "
                                   "NULL AND Timeshift IS NULL")).toInt(), 1);
    const auto all = syncs.list(false);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.first()->getIdSynchronization(), stored->getIdSynchronization());
    QVERIFY(!all.first()->getOffset() && !all.first()->getSourceOrigin() && !all.first()->getTimeshift());
    QCOMPARE(all.last()->getOffset(), Opt(-20));
    QCOMPARE(all.first()->getTimestamp(), 123456);
}

void TestTableDaos::databaseErrors()
{
    for (const char *table : {"StartingListRelays", "StartingLists", "Athletes", "RunDefinitions", "Displayboards",
                              "DualTimerItems", "HistoricalEvents"})
        exec(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    Dal_QxORM::StartingListsDal lists;
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.listFilter(m_race, {}, {}, true));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.getNextAutoStart(m_race));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.getMaxRowIndexByRun(m_race, 1));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.count(m_race, 1));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.getElement(m_race, 1, 1, {}));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.getElementByAthlete(m_race, newId(), 1, {}));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.deleteByRun(m_race, 1));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.deleteByRace(m_race));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.removeEmptyValues());
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.getAllBibNumberFromReferenceGundersen(m_race, 1, 1));
    QVERIFY_THROWS_EXCEPTION(VqDataException<StartingList>, lists.copyFromRace(m_race, m_other));

    Dal_QxORM::AthletesDal athletes;
    QVERIFY_THROWS_EXCEPTION(VqDataException<Athlete>, athletes.getSingleByBib(m_race, 1, false));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Athlete>, athletes.listFilter(m_race));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Athlete>, athletes.copyFromRace(m_race, m_other));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Athlete>, athletes.removeEmptyValues());
    QVERIFY_THROWS_EXCEPTION(VqDataException<Athlete>, athletes.isEmpty(m_race));

    Dal_QxORM::RunDefinitionsDal defs;
    QVERIFY_THROWS_EXCEPTION(VqDataException<RunDefinition>, defs.getSingleByRun(m_race, 1, false));
    QVERIFY_THROWS_EXCEPTION(VqDataException<RunDefinition>, defs.findRunDefinition(newId(), false));
    QVERIFY_THROWS_EXCEPTION(VqDataException<RunDefinition>, defs.listFilter(m_race));
    QVERIFY_THROWS_EXCEPTION(VqDataException<RunDefinition>, defs.copyFromRace(m_race, m_other));

    QVERIFY_THROWS_EXCEPTION(VqDataException<Displayboard>, Dal_QxORM::DisplayboardsDal().listFilter(m_race));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Displayboard>, Dal_QxORM::DisplayboardsDal().copyFromRace(m_race, m_other));
    QVERIFY_THROWS_EXCEPTION(VqDataException<DualTimerItem>, Dal_QxORM::DualTimerItemsDal().listFilter(m_race, 0));
    QVERIFY_THROWS_EXCEPTION(VqDataException<DualTimerItem>, Dal_QxORM::DualTimerItemsDal().getMaxRowIndex(m_race));

    Dal_QxORM::HistoricalEventsDal history;
    QVERIFY_THROWS_EXCEPTION(VqDataException<HistoricalEvent>, history.count(m_race));
    QVERIFY_THROWS_EXCEPTION(VqDataException<HistoricalEvent>, history.existsHistoricalEvent(m_race, 1));
    try {
        history.getSingleByIdRace(m_race.toString(), 1, false);
        QFAIL("no error");
    } catch (const VqDataException<HistoricalEvent> &e) {
        QVERIFY(QString::fromLocal8Bit(e.what()).contains(QStringLiteral("HistoricalEvents")));
    }
}

QTEST_GUILESS_MAIN(TestTableDaos)
#include "tst_tabledaos.moc"

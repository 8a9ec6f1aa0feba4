#include "athletes.h"
#include "changelogs.h"
#include "configurations.h"
#include "displayboards.h"
#include "dualtimeritems.h"
#include "events.h"
#include "groupbibs.h"
#include "groups.h"
#include "historicalevents.h"
#include "historicalpoints.h"
#include "logs.h"
#include "nexttos.h"
#include "points.h"
#include "programs.h"
#include "races.h"
#include "racefixture.h"
#include "rankings.h"
#include "rundefinitions.h"
#include "settings.h"
#include "softwares.h"
#include "startinglistrelays.h"
#include "startinglists.h"
#include "synchronizationes.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>

using namespace racefixture;
using namespace Vq::Kov3::Dal_QxORM;

namespace {

// Keys of the parent rows every test row can refer to.
const QHash<QString, QVariant> &parentKeys()
{
    static const QHash<QString, QVariant> keys{
        {QStringLiteral("Programs"), QStringLiteral("ST")},
        {QStringLiteral("Configurations"), QStringLiteral("ST_ST")},
        {QStringLiteral("Races"), QStringLiteral("race-1")},
        {QStringLiteral("Athletes"), QStringLiteral("athlete-1")},
        {QStringLiteral("StartingLists"), QStringLiteral("list-1")},
        {QStringLiteral("Groups"), QStringLiteral("group-1")},
        {QStringLiteral("Events"), QStringLiteral("event-1")},
    };
    return keys;
}

void insertParents()
{
    const char *const rows[] = {
        "INSERT INTO Races (idRace, idConfiguration, RaceName) VALUES ('race-1', 'ST_ST', 'Race one')",
        "INSERT INTO Athletes (idAthlete, idRace, Surname) VALUES ('athlete-1', 'race-1', 'Rossi')",
        "INSERT INTO StartingLists (idStartingList, idRace, idAthlete, BibNumber, Run) "
        "VALUES ('list-1', 'race-1', 'athlete-1', 1, 1)",
        "INSERT INTO StartingListRelays VALUES ('relay-1', 'list-1', 'athlete-1')",
        "INSERT INTO Groups (idGroup, idRace, Run, GroupIndex) VALUES ('group-1', 'race-1', 1, 1)",
        "INSERT INTO GroupBibs VALUES ('bibs-1', 'group-1', 1, 9)",
        "INSERT INTO Events (idEvent, idRace, RowIndex, BibNumber, Run, PhysicalChannel, LogicalChannel, Flag) "
        "VALUES ('event-1', 'race-1', 1, 1, 1, 0, 0, 0)",
        "INSERT INTO NextTos (idNextTo, idRace, RowIndex, BibNumber, Run, LogicalChannel, idEvent) "
        "VALUES ('next-1', 'race-1', 1, 1, 1, 0, 'event-1')",
        "INSERT INTO Points (idPoint, idRace, RowIndex) VALUES ('point-1', 'race-1', 1)",
        "INSERT INTO Settings VALUES ('setting-1', 'race-1', 'Name', 'Value')",
        "INSERT INTO RunDefinitions (idRunDefinition, idRace, Run) VALUES ('run-1', 'race-1', 1)",
        "INSERT INTO Displayboards (idDisplayboard, idRace, RowIndex, DisplayboardIndex) "
        "VALUES ('board-1', 'race-1', 1, 1)",
        "INSERT INTO DualTimerItems VALUES ('dual-1', 'race-1', 1, 1, 1, 0, 0, 0)",
    };
    for (const char *sql : rows)
        QVERIFY2(execute(QString::fromLatin1(sql)), sql);
}

struct ColumnInfo
{
    QString type;
    bool nullable = false;
};

QHash<QString, ColumnInfo> columnInfo(const QString &table)
{
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name, lower(type), \"notnull\" FROM pragma_table_info('%1')").arg(table));
    QHash<QString, ColumnInfo> info;
    while (q.next())
        info.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toInt() == 0});
    return info;
}

// A value of the column's declared type; generation 1 and 2 differ everywhere.
QVariant sampleValue(const ColumnInfo &column, int index, int generation)
{
    const QString &t = column.type;
    if (t == QLatin1String("bigint") || t == QLatin1String("int") || t == QLatin1String("integer"))
        return qlonglong(1000 * generation + index);
    if (t == QLatin1String("double"))
        return 0.25 + 10 * generation + index;
    if (t == QLatin1String("datetime") || t == QLatin1String("timestamp"))
        return QDateTime(QDate(2026, generation, 10 + index % 15), QTime(8, index % 60, 30, 125 * generation));
    if (t == QLatin1String("bit") || t == QLatin1String("bool"))
        return generation == 1;
    if (t == QLatin1String("uniqueidentifier"))
        return QStringLiteral("%1-uuid-%2").arg(generation).arg(index);
    return QStringLiteral("v%1 'c%2'; -- text").arg(generation).arg(index);
}

void fill(const qx::IxClass &c, void *object, const QHash<QString, ColumnInfo> &info, int generation)
{
    for (int i = 0; i < c.data.size(); ++i)
        c.data.at(i).set(object, sampleValue(info.value(c.data.at(i).name), i, generation));
    for (const qx::IxRelation &r : c.relations) {
        if (r.kind != qx::IxRelation::ManyToOne)
            continue;
        std::shared_ptr<void> parent = r.target().create();
        r.target().key.set(parent.get(), parentKeys().value(r.target().name));
        r.setObject(object, parent);
    }
}

// Every registered column value of an object, foreign keys by their key.
QVariantList values(const qx::IxClass &c, const void *object)
{
    QVariantList v{c.key.get(object)};
    for (const qx::IxDataMember &m : c.data)
        v << m.get(object);
    for (const qx::IxRelation &r : c.relations) {
        if (r.kind == qx::IxRelation::ManyToOne) {
            const auto related = r.getObject(object);
            v << (related ? r.target().key.get(related.get()) : QVariant());
        }
    }
    return v;
}

template <typename T>
typename T::key_type newKey()
{
    using K = typename T::key_type;
    if constexpr (std::is_same_v<K, qint64>)
        return 0;
    else if constexpr (std::is_same_v<K, QString>)
        return QStringLiteral("TEST");
    else
        return QVariant(QStringLiteral("row-under-test"));
}

template <typename T>
std::shared_ptr<T> fetched(const typename T::key_type &key, bool withRelations)
{
    auto row = std::make_shared<T>(key);
    if (withRelations)
        qx::dao::throwable::fetch_by_id_with_relation(QStringLiteral("*"), row);
    else
        qx::dao::throwable::fetch_by_id(row);
    return row;
}

template <typename T>
void roundTrip()
{
    const qx::IxClass &c = qx::QxClass<T>::get();
    const auto info = columnInfo(c.name);
    using Key = typename T::key_type;

    // Insert a fully filled object and read it back equal.
    auto row = std::make_shared<T>(newKey<T>());
    fill(c, row.get(), info, 1);
    qx::dao::throwable::insert(row);
    const Key key = c.key.get(row.get()).template value<Key>();
    QVERIFY(qx::dao::detail::isValidKey(c.key.get(row.get())));
    QCOMPARE(values(c, fetched<T>(key, false).get()), values(c, row.get()));

    // Every NULL-able column set to empty reads back NULL, in the file too.
    QStringList nullable;
    for (const qx::IxDataMember &m : c.data) {
        if (info.value(m.name).nullable) {
            m.set(row.get(), QVariant());
            nullable << m.name;
        }
    }
    qx::dao::throwable::update(row);
    const auto nulls = fetched<T>(key, false);
    for (const qx::IxDataMember &m : c.data) {
        if (!nullable.contains(m.name))
            continue;
        QVERIFY2(m.get(nulls.get()).isNull(), qPrintable(m.name));
        QCOMPARE(scalar(QStringLiteral("SELECT %1 IS NULL FROM %2 WHERE %3 = '%4'")
                            .arg(m.name, c.name, c.key.name, c.key.get(row.get()).toString())).toInt(), 1);
    }

    // Update every column and read it back.
    fill(c, row.get(), info, 2);
    qx::dao::throwable::update(row);
    QCOMPARE(values(c, fetched<T>(key, false).get()), values(c, row.get()));

    // With relations, each many-to-one target is the whole parent row.
    const auto related = fetched<T>(key, true);
    for (const qx::IxRelation &r : c.relations) {
        if (r.kind != qx::IxRelation::ManyToOne)
            continue;
        const auto target = r.getObject(related.get());
        QVERIFY2(target, qPrintable(r.name));
        const qx::IxClass &t = r.target();
        const std::shared_ptr<void> parent = t.create();
        t.key.set(parent.get(), parentKeys().value(t.name));
        QVERIFY(!qx::dao::detail::fetchById(t, parent.get(), nullptr, QString()).isValid());
        QCOMPARE(values(t, target.get()), values(t, parent.get()));
    }

    qx::dao::throwable::delete_by_id(row);
    QVERIFY_THROWS_EXCEPTION(qx::dao::sql_error, fetched<T>(key, false));
}

const QHash<QString, std::function<void()>> &roundTrips()
{
    static const QHash<QString, std::function<void()>> tests{
        {QStringLiteral("Athletes"), &roundTrip<Athletes>},
        {QStringLiteral("ChangeLogs"), &roundTrip<ChangeLogs>},
        {QStringLiteral("Configurations"), &roundTrip<Configurations>},
        {QStringLiteral("Displayboards"), &roundTrip<Displayboards>},
        {QStringLiteral("DualTimerItems"), &roundTrip<DualTimerItems>},
        {QStringLiteral("Events"), &roundTrip<Events>},
        {QStringLiteral("GroupBibs"), &roundTrip<GroupBibs>},
        {QStringLiteral("Groups"), &roundTrip<Groups>},
        {QStringLiteral("HistoricalEvents"), &roundTrip<HistoricalEvents>},
        {QStringLiteral("HistoricalPoints"), &roundTrip<HistoricalPoints>},
        {QStringLiteral("Logs"), &roundTrip<Logs>},
        {QStringLiteral("NextTos"), &roundTrip<NextTos>},
        {QStringLiteral("Points"), &roundTrip<Points>},
        {QStringLiteral("Programs"), &roundTrip<Programs>},
        {QStringLiteral("Races"), &roundTrip<Races>},
        {QStringLiteral("Rankings"), &roundTrip<Rankings>},
        {QStringLiteral("RunDefinitions"), &roundTrip<RunDefinitions>},
        {QStringLiteral("Settings"), &roundTrip<Settings>},
        {QStringLiteral("Softwares"), &roundTrip<Softwares>},
        {QStringLiteral("StartingListRelays"), &roundTrip<StartingListRelays>},
        {QStringLiteral("StartingLists"), &roundTrip<StartingLists>},
        {QStringLiteral("Synchronizationes"), &roundTrip<Synchronizationes>},
    };
    return tests;
}

} // namespace

class TestPersistent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void everyClassIsRegistered();
    void registeredColumnsMatchTables_data();
    void registeredColumnsMatchTables();
    void roundTrip_data();
    void roundTrip();
    void raceGraphLoadsRelations();
    void emptyStateAndAccessors();

private:
    std::unique_ptr<RaceFile> m_file;
};

void TestPersistent::initTestCase()
{
    persistentClassCount();
    qx::QxClassX::registerAllClasses(true, true);
}

void TestPersistent::cleanupTestCase()
{
}

void TestPersistent::init()
{
    m_file = std::make_unique<RaceFile>();
    m_file->open();
    insertParents();
}

void TestPersistent::cleanup()
{
    m_file.reset();
}

void TestPersistent::everyClassIsRegistered()
{
    QStringList keys = qx::factoryKeys();
    keys.sort();
    QStringList expected;
    for (const auto &t : expectedTables())
        expected << QStringLiteral("Vq::Kov3::Dal_QxORM::") + t.first;
    expected.sort();
    QCOMPARE(keys, expected);
    const auto made = std::static_pointer_cast<Races>(qx::create(QStringLiteral("Vq::Kov3::Dal_QxORM::Races")));
    QVERIFY(made);
    QVERIFY(made->getidRace().isNull());
}

void TestPersistent::registeredColumnsMatchTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    for (const auto &t : expectedTables())
        QTest::newRow(qPrintable(t.first)) << t.first << t.second;
}

// The classes list the foreign keys they map as relations after their data
// columns, where the tables have them right after the key; the sets agree and
// the data columns keep the table's order.
void TestPersistent::registeredColumnsMatchTables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    const qx::IxClass *c = qx::QxClassX::getClass(table);
    QVERIFY(c);
    QCOMPARE(c->name, table);
    QStringList registered = c->columnNames();
    QStringList inFile = tableColumns(table);
    QCOMPARE(inFile, columns);
    QStringList relationKeys;
    for (const qx::IxRelation &r : c->relations) {
        if (r.kind == qx::IxRelation::ManyToOne)
            relationKeys << r.foreignKey;
    }
    QStringList plain = inFile;
    for (const QString &fk : relationKeys)
        plain.removeAll(fk);
    QCOMPARE(registered, plain + relationKeys);
    registered.sort();
    inFile.sort();
    QCOMPARE(registered, inFile);
}

void TestPersistent::roundTrip_data()
{
    QTest::addColumn<QString>("table");
    for (const auto &t : expectedTables())
        QTest::newRow(qPrintable(t.first)) << t.first;
}

void TestPersistent::roundTrip()
{
    QFETCH(QString, table);
    QVERIFY(roundTrips().contains(table));
    roundTrips().value(table)();
}

void TestPersistent::raceGraphLoadsRelations()
{
    const auto race = fetched<Races>(QStringLiteral("race-1"), true);
    QCOMPARE(race->getidConfiguration()->getConfigurationName(), QStringLiteral("Standard"));
    QCOMPARE(race->list_of_Athletes().count(), 1);
    QCOMPARE(race->list_of_Points().count(), 1);
    QCOMPARE(race->list_of_Groups().count(), 1);
    QCOMPARE(race->list_of_Settings().count(), 1);
    QCOMPARE(race->list_of_NextTos().count(), 1);
    QCOMPARE(race->list_of_RunDefinitions().count(), 1);
    QCOMPARE(race->list_of_Displayboards().count(), 1);
    QCOMPARE(race->list_of_DualTimerItems().count(), 1);
    QCOMPARE(race->list_of_StartingLists().count(), 1);
    QCOMPARE(race->list_of_Events().getByIndex(0)->getidRace()->getidRace(), QVariant(QStringLiteral("race-1")));

    const auto program = fetched<Programs>(QStringLiteral("ST"), true);
    QCOMPARE(program->list_of_Configurations().count(), 3);
    QVERIFY(program->list_of_Configurations().exist(QStringLiteral("ST_AS")));
    const auto configuration = fetched<Configurations>(QStringLiteral("ST_ST"), true);
    QCOMPARE(configuration->getidProgram()->getProgramName(), QStringLiteral("Stopwatch"));
    QCOMPARE(configuration->list_of_Races().count(), 1);

    const auto athlete = fetched<Athletes>(QStringLiteral("athlete-1"), true);
    QCOMPARE(athlete->list_of_StartingLists().count(), 1);
    QCOMPARE(athlete->list_of_StartingListRelays().count(), 1);
    QCOMPARE(athlete->getidRace()->getRaceName(), QStringLiteral("Race one"));
    const auto entry = fetched<StartingLists>(QStringLiteral("list-1"), true);
    QCOMPARE(entry->list_of_StartingListRelays().count(), 1);
    QCOMPARE(entry->getidAthlete()->getSurname(), QStringLiteral("Rossi"));
    QCOMPARE(fetched<Groups>(QStringLiteral("group-1"), true)->list_of_GroupBibs().count(), 1);
    const auto event = fetched<Events>(QStringLiteral("event-1"), true);
    QCOMPARE(event->list_of_NextTos().getByIndex(0)->getidEvent()->getidEvent(), event->getidEvent());
    const auto next = fetched<NextTos>(QStringLiteral("next-1"), true);
    QCOMPARE(next->getidEvent()->getPhysicalChannel(), qint64(0));

    // Without relations a many-to-one holds the key only and the lists stay empty.
    const auto lazy = fetched<Athletes>(QStringLiteral("athlete-1"), false);
    QCOMPARE(lazy->getidRace()->getidRace(), QVariant(QStringLiteral("race-1")));
    QVERIFY(lazy->getidRace()->getRaceName().isEmpty());
    QCOMPARE(lazy->list_of_StartingLists().count(), 0);
}

void TestPersistent::emptyStateAndAccessors()
{
    const Athletes athlete(QVariant(QStringLiteral("a")));
    QVERIFY(!athlete.getBibNumber_());
    QCOMPARE(athlete.getBibNumber(), qint64(0));
    QVERIFY(athlete.getSurname().isEmpty());
    QVERIFY(!athlete.getidRace());
    QCOMPARE(athlete.list_of_StartingLists().count(), 0);
    const StartingLists entry;
    QVERIFY(!entry.getGap().isValid());
    QVERIFY(!entry.getRun_());
    const Rankings ranking;
    QCOMPARE(ranking.getPenalty(), 0.0);
    QCOMPARE(ranking.getLap(), qint64(0));
    QVERIFY(!ranking.getRankingGroup_());
    const Synchronizationes sync;
    QCOMPARE(sync.getidSynchronization(), qint64(0));
    const Logs log;
    QVERIFY(!log.getLogDate().isValid());
    QVERIFY(log.getidLog().isNull());
    QCOMPARE(Points::table_name(), QStringLiteral("Points"));
    QCOMPARE(Points::column_LogicCh(), QStringLiteral("LogicCh"));
    QCOMPARE(Races::relation_list_of_Events(), QStringLiteral("list_of_Events"));
    QCOMPARE(NextTos::relation_idEvent(), QStringLiteral("idEvent"));

    // Copies share related objects and children.
    Groups group(QVariant(QStringLiteral("g")));
    auto bibs = std::make_shared<GroupBibs>(QVariant(QStringLiteral("b")));
    group.list_of_GroupBibs().insert(bibs->getidGroupBib(), bibs);
    Groups copy(group);
    copy.list_of_GroupBibs().getByIndex(0)->setBibTo(42);
    QCOMPARE(bibs->getBibTo(), qint64(42));
    group.setlist_of_GroupBibs(group.list_of_GroupBibs());
    QCOMPARE(group.list_of_GroupBibs().count(), 1);
}

QTEST_GUILESS_MAIN(TestPersistent)
#include "tst_persistent.moc"

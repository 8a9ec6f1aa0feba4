#include "athlete.h"
#include "athletesbiz.h"
#include "athleteslistmodelex.h"
#include "bizfixture.h"
#include "dbsession.h"
#include "entitymetatypes.h"
#include "group.h"
#include "groupbib.h"
#include "groupbibsbiz.h"
#include "groupbibslistmodelex.h"
#include "groupsbiz.h"
#include "groupslistmodelex.h"
#include "point.h"
#include "pointsbiz.h"
#include "pointslistmodelex.h"
#include "printer.h"
#include "qxsqldatabase.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using bizfixture::CriticalLog;
using daofixture::newId;
using daofixture::raceRef;

namespace {

using Range = QPair<qlonglong, qlonglong>;

QVariant addAthlete(const QVariant &race, qlonglong bib, const QString &surname = QString(),
                    const QString &name = QString())
{
    auto athlete = QSharedPointer<Entities::Athlete>::create(QVariant(newId()));
    athlete->setIdRace(raceRef(race));
    athlete->setBibNumber(bib);
    if (!surname.isNull())
        athlete->setSurname(surname);
    if (!name.isNull())
        athlete->setName(name);
    return Biz::AthletesBiz().add(athlete)->getIdAthlete();
}

QVariant addEntry(const QVariant &race, qlonglong run, qlonglong bib, boost::optional<qlonglong> rowIndex,
                  const QVariant &athlete = QVariant(), boost::optional<qlonglong> aux = boost::none)
{
    auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(newId()));
    entry->setIdRace(raceRef(race));
    entry->setRun(run);
    entry->setBibNumber(bib);
    entry->setRowIndex(rowIndex);
    entry->setAux(aux);
    if (athlete.isValid())
        entry->setIdAthlete(QSharedPointer<Entities::Athlete>::create(athlete));
    return Biz::StartingListsBiz().add(entry)->getIdStartingList();
}

QVariant addGroup(const QVariant &race, qlonglong run, qlonglong index, const QString &name,
                  const QList<Range> &ranges = {}, boost::optional<qlonglong> totalLaps = boost::none)
{
    auto group = QSharedPointer<Entities::Group>::create(QVariant(newId()));
    group->setIdRace(raceRef(race));
    group->setRun(run);
    group->setGroupIndex(index);
    if (!name.isEmpty())
        group->setGroupName(name);
    group->setTotalLaps(totalLaps);
    const QVariant id = Biz::GroupsBiz().add(group)->getIdGroup();
    for (const Range &range : ranges) {
        auto bib = QSharedPointer<Entities::GroupBib>::create(QVariant(newId()));
        bib->setIdGroup(QSharedPointer<Entities::Group>::create(id));
        bib->setBibFrom(range.first);
        bib->setBibTo(range.second);
        Biz::GroupBibsBiz().add(bib);
    }
    return id;
}

QList<QVariantList> rows(const QString &sql, const QVariantMap &binds = {})
{
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    query.prepare(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QList<QVariantList> result;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        result.append(row);
    }
    return result;
}

// "from-to" of every stored range of a group, by BibFrom.
QString storedRanges(const QVariant &group)
{
    QStringList parts;
    for (const QVariantList &row : rows(QStringLiteral("SELECT BibFrom, BibTo FROM GroupBibs WHERE idGroup = :g "
                                                       "ORDER BY BibFrom"),
                                        {{QStringLiteral(":g"), group}}))
        parts << QStringLiteral("%1-%2").arg(row.at(0).toLongLong()).arg(row.at(1).toLongLong());
    return parts.join(QLatin1Char(','));
}

// The rows as "a:b c:d", a NULL as "null".
QString table(const QString &sql)
{
    QStringList lines;
    for (const QVariantList &row : rows(sql)) {
        QStringList values;
        for (const QVariant &value : row)
            values << (value.isNull() ? QStringLiteral("null") : value.toString());
        lines << values.join(QLatin1Char(':'));
    }
    return lines.join(QLatin1Char(' '));
}

QString text(const boost::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("none");
}

int roleOf(const QAbstractItemModel &model, const QByteArray &name)
{
    return model.roleNames().key(name, -1);
}

// A single-start program object as the open race holds it.
class SingleStartProgram : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isGundersen MEMBER isGundersen)

public:
    bool isGundersen = true;
};

} // namespace

class TestRaceModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // athletes
    void athleteNames_data();
    void athleteNames();
    void athleteBibMinusOneIsNoBib();
    void athleteNameThroughGundersenRenumbering();
    void athleteAddedFromWorker();
    void athletesSavedTwiceKeepStartingList();
    void athleteListAppliedOverLinkedStartingList();

    // starting lists
    void insertRenumbersTheRun();
    void insertWithFailingStoreMovesNothing();
    void addElementNumbersAfterTheRunOrPrintsTheFailure();
    void startingListShowsAthletesAndGroups();
    void bibNumberChallenge_data();
    void bibNumberChallenge();

    // groups
    void groupCases_data();
    void groupCases();
    void groupOfRenumberedBib();
    void groupRangeEdits_data();
    void groupRangeEdits();
    void automaticGroupsFollowTheHighestIndex();
    void groupEditingFromWorkerThread();
    void groupBibBoundsMinusOne();
    void groupsImportedFromAnotherRace();

    // points
    void pointsOfTheRaceOnly();

private:
    GroupsListModelEx *openGroups();

    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_race;
    std::unique_ptr<RunningRace> m_open;
    std::unique_ptr<GroupBibsListModelEx> m_groupBibs;
    std::unique_ptr<GroupsListModelEx> m_groups;
    std::unique_ptr<StartingListsListModelEx> m_startingList;
    std::unique_ptr<StartingListsListModelEx> m_nextStartingList;
};

void TestRaceModels::initTestCase()
{
    Entities::registerMetaTypes();
}

void TestRaceModels::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_race = daofixture::addRace(QStringLiteral("Main"));
    m_open = std::make_unique<RunningRace>(nullptr, raceRef(m_race), false);
}

void TestRaceModels::cleanup()
{
    if (m_open) {
        m_open->groupsModel = nullptr;
        m_open->groupBibsModel = nullptr;
        m_open->startingListModel = nullptr;
        m_open->nextStartingListModel = nullptr;
        m_open->otherProgramObjects[8] = nullptr;
        delete m_open->displayboard;
        m_open->displayboard = nullptr;
    }
    m_groups.reset();
    m_groupBibs.reset();
    m_startingList.reset();
    m_nextStartingList.reset();
    m_open.reset();
    m_file.reset();
}

GroupsListModelEx *TestRaceModels::openGroups()
{
    m_groupBibs = std::make_unique<GroupBibsListModelEx>(m_open.get());
    m_open->groupBibsModel = m_groupBibs.get();
    m_groups = std::make_unique<GroupsListModelEx>(m_open.get());
    m_open->groupsModel = m_groups.get();
    return m_groups.get();
}

// ---- athletes ----

void TestRaceModels::athleteNames_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("textForm");
    QTest::addColumn<QString>("nameNationForm");

    QTest::newRow("both") << "rossi" << "mario" << "ROSSI mario" << "ROSSI Mario";
    QTest::newRow("empty surname") << "" << "anna" << "anna" << "Anna";
    QTest::newRow("surname only") << "verdi" << QString() << "VERDI" << "VERDI";
    QTest::newRow("name only") << QString() << "luca" << "luca" << "Luca";
}

void TestRaceModels::athleteNames()
{
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QString, textForm);
    QFETCH(QString, nameNationForm);

    addAthlete(m_race, 7, surname, name);
    addAthlete(m_race, 9, QStringLiteral("A"));
    addAthlete(m_race, 9, QStringLiteral("B"));
    AthletesListModelEx model(m_open.get());

    QCOMPARE(model.getNameByBibNumber(7u, boost::none), textForm);
    QCOMPARE(model.getName(7), textForm);
    QString outName = QStringLiteral("x");
    QString nation = QStringLiteral("x");
    QVERIFY(model.getNameByBibNumber(7u, 1u, outName, nation));
    QCOMPARE(outName, nameNationForm);
    QCOMPARE(nation, QString());

    // A bib nobody has, or two athletes share, names no one.
    for (uint bib : {8u, 9u}) {
        QCOMPARE(model.getName(bib), QString());
        outName = nation = QStringLiteral("x");
        QVERIFY(!model.getNameByBibNumber(bib, boost::none, outName, nation));
        QVERIFY(outName.isEmpty() && nation.isEmpty());
    }
    QCOMPARE(model.getName(QVariant()), QString());
}

void TestRaceModels::athleteBibMinusOneIsNoBib()
{
    const QVariant id = addAthlete(m_race, 7, QStringLiteral("Rossi"));
    AthletesListModelEx model(m_open.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int bibRole = roleOf(model, "BibNumber");
    QCOMPARE(bibRole, Qt::UserRole + 2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The bib it already has: true, nothing stored, nothing signalled.
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("7"), bibRole));
    QCOMPARE(changed.size(), 0);

    QVERIFY(model.setData(model.index(0, 0), QVariant(), bibRole));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!model.data(model.index(0, 0), bibRole).isValid());
    QCOMPARE(rows(QStringLiteral("SELECT BibNumber FROM Athletes WHERE idAthlete = :id"),
                  {{QStringLiteral(":id"), id}})
                 .at(0)
                 .at(0)
                 .toLongLong(),
             qlonglong(-1));

    QVERIFY(!model.setData(model.index(1, 0), 3, bibRole));
    QVERIFY(!model.data(model.index(-1, 0), bibRole).isValid());
}

void TestRaceModels::athleteNameThroughGundersenRenumbering()
{
    addAthlete(m_race, 7, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    addEntry(m_race, 2, 101, 1, QVariant(), 7);
    m_startingList = std::make_unique<StartingListsListModelEx>(m_open.get(), false);
    m_open->startingListModel = m_startingList.get();
    SingleStartProgram program;
    m_open->otherProgramObjects[8] = &program;
    m_open->setProgramKind(0);
    AthletesListModelEx model(m_open.get());

    QCOMPARE(model.getNameByBibNumber(101u, 2u), QStringLiteral("ROSSI Mario"));
    QCOMPARE(m_startingList->getOldBibNumberGundersen(101, 2), 7u);
    QVERIFY(m_startingList->isGundersenRun(2));
    QCOMPARE(m_startingList->data(m_startingList->index(0, 0), 356).toString(), QStringLiteral("Rossi"));
    // Without a run, or without Gundersen mode, the bib is the athlete's.
    QCOMPARE(model.getNameByBibNumber(101u, boost::none), QString());
    program.isGundersen = false;
    QCOMPARE(model.getNameByBibNumber(101u, 2u), QString());
    QCOMPARE(m_startingList->getOldBibNumberGundersen(101, 2), 101u);
}

void TestRaceModels::athleteAddedFromWorker()
{
    AthletesListModelEx model(m_open.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSharedPointer<Entities::Athlete> stored;
    QSharedPointer<Entities::Athlete> refused;
    QThread *worker = QThread::create([&] {
        auto athlete = QSharedPointer<Entities::Athlete>::create(QVariant(newId()));
        athlete->setIdRace(raceRef(m_race));
        athlete->setBibNumber(5);
        stored = model.addEntity(athlete);
        // Its id again: the store refuses it and the caller gets nothing.
        refused = model.addEntity(athlete);
        Dal_QxORM::closeThreadConnection();
    });
    QPointer<QThread> running(worker);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    CriticalLog log;
    worker->start();
    QTRY_VERIFY(!running);
    QVERIFY(stored);
    QVERIFY(!refused);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.getName(5), QString());
    QCOMPARE(model.getAthleteByBibNumber(5)->getKey(), stored->getKey());
}

// Two saves with changes: the athletes are updated where they are, the
// entries that link them keep their links.
void TestRaceModels::athletesSavedTwiceKeepStartingList()
{
    QVariantList athletes;
    for (int bib = 1; bib <= 3; ++bib) {
        athletes << addAthlete(m_race, bib, QStringLiteral("S%1").arg(bib));
        addEntry(m_race, 1, bib, bib, athletes.last());
        addEntry(m_race, 2, bib, bib, athletes.last());
    }
    m_startingList = std::make_unique<StartingListsListModelEx>(m_open.get(), false);
    m_open->startingListModel = m_startingList.get();
    AthletesListModelEx model(m_open.get());
    const auto links = [] {
        return rows(QStringLiteral("SELECT idStartingList, idAthlete FROM StartingLists ORDER BY idStartingList"));
    };
    const auto before = links();
    QCOMPARE(before.size(), 6);

    for (const QString &surname : {QStringLiteral("First"), QStringLiteral("Second")}) {
        model.at(1)->setSurname(surname);
        QVERIFY(model.setData(model.index(2, 0), 30, roleOf(model, "BibNumber")));
        model.saveListToDatabase();
        QCOMPARE(links(), before);
        QCOMPARE(rows(QStringLiteral("SELECT Surname FROM Athletes WHERE idAthlete = :id"),
                      {{QStringLiteral(":id"), athletes.at(1)}})
                     .at(0)
                     .at(0)
                     .toString(),
                 surname);
    }
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(m_startingList->rowCount(), 6);
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM Athletes")).at(0).at(0).toInt(), 3);
}

// The athletes of another race replace this race's: every entry stays, the
// entries of athletes that left lose their link, the newcomers belong here.
void TestRaceModels::athleteListAppliedOverLinkedStartingList()
{
    QVariantList athletes;
    for (int bib = 1; bib <= 3; ++bib) {
        athletes << addAthlete(m_race, bib);
        addEntry(m_race, 1, bib, bib, athletes.last());
    }
    const QVariant other = daofixture::addRace(QStringLiteral("Other"));
    const QVariant newcomer = addAthlete(other, 40, QStringLiteral("New"));
    m_startingList = std::make_unique<StartingListsListModelEx>(m_open.get(), false);
    m_open->startingListModel = m_startingList.get();
    AthletesListModelEx model(m_open.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QVERIFY(!model.isEmpty(other));
    QVERIFY(model.loadFromIdRace(other));
    QCOMPARE(model.rowCount(), 1);
    model.saveListToDatabase();

    const auto entries = rows(QStringLiteral("SELECT BibNumber, idAthlete FROM StartingLists ORDER BY BibNumber"));
    QCOMPARE(entries.size(), 3);
    for (const QVariantList &entry : entries)
        QVERIFY(entry.at(1).isNull());
    QCOMPARE(table(QStringLiteral("SELECT idAthlete, idRace FROM Athletes")),
             newcomer.toString() + QLatin1Char(':') + m_race.toString());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(m_startingList->rowCount(), 3);
    QCOMPARE(m_startingList->data(m_startingList->index(0, 0), roleOf(*m_startingList, "idAthlete")), QVariant());
}

// ---- starting lists ----

void TestRaceModels::insertRenumbersTheRun()
{
    for (int i = 1; i <= 4; ++i)
        addEntry(m_race, 1, 10 + i, i);
    addEntry(m_race, 1, 20, boost::none);
    addEntry(m_race, 2, 30, 3);
    StartingListsListModelEx model(m_open.get(), false);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Run 1 without position first, then 1..4, then run 2.
    const int bibRole = roleOf(model, "BibNumber");
    QCOMPARE(model.data(model.index(3, 0), bibRole).toInt(), 13);

    QVERIFY(model.insert(3, {{QStringLiteral("idRace"), m_race}, {QStringLiteral("idStartingList"), newId()},
                             {QStringLiteral("Run"), 1}, {QStringLiteral("RowIndex"), 3},
                             {QStringLiteral("BibNumber"), 99}}));
    QCOMPARE(model.rowCount(), 7);
    QCOMPARE(model.data(model.index(3, 0), bibRole).toInt(), 99);
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, RowIndex FROM StartingLists ORDER BY Run, BibNumber")),
             QStringLiteral("11:1 12:2 13:4 14:5 20:null 99:3 30:3"));
    // An entry without position moves every positioned one of its run.
    QVERIFY(model.insert(0, {{QStringLiteral("idRace"), m_race}, {QStringLiteral("idStartingList"), newId()},
                             {QStringLiteral("Run"), 1}, {QStringLiteral("BibNumber"), 98}}));
    QCOMPARE(table(QStringLiteral("SELECT RowIndex FROM StartingLists WHERE Run = 1 AND RowIndex IS NOT NULL "
                                  "ORDER BY RowIndex")),
             QStringLiteral("2 3 4 5 6"));
}

// A store that fails after the renumbering: the transaction takes the
// renumbering back with it, in the file and in the rows.
void TestRaceModels::insertWithFailingStoreMovesNothing()
{
    for (int i = 1; i <= 4; ++i)
        addEntry(m_race, 1, 10 + i, i);
    QSqlQuery trigger(qx::QxSqlDatabase::getDatabase());
    QVERIFY(trigger.exec(QStringLiteral("CREATE TRIGGER failInsert BEFORE INSERT ON StartingLists "
                                        "WHEN NEW.Notes = 'fail' BEGIN SELECT RAISE(ABORT, 'injected'); END")));
    StartingListsListModelEx model(m_open.get(), false);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const int rowIndexRole = roleOf(model, "RowIndex");

    CriticalLog log;
    QVERIFY(!model.insert(1, {{QStringLiteral("idRace"), m_race}, {QStringLiteral("idStartingList"), newId()},
                              {QStringLiteral("Run"), 1}, {QStringLiteral("RowIndex"), 2},
                              {QStringLiteral("BibNumber"), 99}, {QStringLiteral("Notes"), QStringLiteral("fail")}}));
    QVERIFY(log.take().join(QLatin1Char('\n')).contains(QLatin1String("injected")));
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, RowIndex FROM StartingLists ORDER BY RowIndex")),
             QStringLiteral("11:1 12:2 13:3 14:4"));
    QCOMPARE(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        QCOMPARE(model.data(model.index(row, 0), rowIndexRole).toInt(), row + 1);
}

void TestRaceModels::addElementNumbersAfterTheRunOrPrintsTheFailure()
{
    Printer printer;
    QSignalSpy printed(&printer, &Printer::newText);
    m_open->printer = &printer;
    addEntry(m_race, 1, 11, 4);
    StartingListsListModelEx model(m_open.get(), false);
    QCOMPARE(model.maxStartListIndex(2), 0);

    auto entry = QSharedPointer<Entities::StartingList>::create();
    entry->setRun(1);
    entry->setBibNumber(12);
    QVERIFY(model.addElement(entry));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(*model.at(1)->getRowIndex(), qlonglong(5));
    QCOMPARE(model.at(1)->getKey().size(), 36);
    QVERIFY(model.exist(12, 1));
    QVERIFY(!model.exist(12, 1, 2));

    // From a worker: the row is added in the model's thread, the caller waits.
    bool added = false;
    QThread *worker = QThread::create([&] {
        auto next = QSharedPointer<Entities::StartingList>::create();
        next->setRun(1);
        next->setBibNumber(13);
        added = model.addElement(next);
        Dal_QxORM::closeThreadConnection();
    });
    QPointer<QThread> running(worker);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    QTRY_VERIFY(!running);
    QVERIFY(added);
    QCOMPARE(model.rowCount(), 3);

    auto noRun = QSharedPointer<Entities::StartingList>::create();
    noRun->setBibNumber(14);
    CriticalLog log;
    QVERIFY(!model.addElement(noRun));
    QVERIFY(!printed.isEmpty());
    QCOMPARE(printed.last().at(0).toString(), QStringLiteral("Failed to add N.14\r\n"));
    m_open->printer = nullptr;
}

void TestRaceModels::startingListShowsAthletesAndGroups()
{
    const QVariant athlete = addAthlete(m_race, 2, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    addEntry(m_race, 1, 2, 1);
    addGroup(m_race, 1, 0, QStringLiteral("Juniors"), {{1, 5}});
    addGroup(m_race, 1, 1, QStringLiteral("Seniors"), {{6, 9}});
    m_startingList = std::make_unique<StartingListsListModelEx>(m_open.get(), false);
    m_open->startingListModel = m_startingList.get();
    openGroups();
    StartingListsListModelEx &model = *m_startingList;
    QCOMPARE(model.roleNames().value(356), QByteArray("Surname"));
    QCOMPARE(model.roleNames().value(365), QByteArray("Notes"));
    QCOMPARE(model.data(model.index(0, 0), 356).toString(), QStringLiteral("Rossi"));
    QCOMPARE(model.data(model.index(0, 0), 357).toString(), QStringLiteral("Mario"));
    QCOMPARE(model.data(model.index(0, 0), 359), QVariant());
    QCOMPARE(model.data(model.index(0, 0), roleOf(model, "idAthlete")), athlete);
    QCOMPARE(model.getStartListString(), QStringLiteral("2"));

    // In group mode the bib is the group's number.
    m_open->isGroupMode = true;
    QCOMPARE(model.data(model.index(0, 0), 357).toString(), QStringLiteral("Seniors"));
    QCOMPARE(model.data(model.index(0, 0), 356), QVariant());

    // Forerunners: no entries while they run.
    m_open->setIsForerunnerEnabled(true);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.getStartListString(), QString());
    m_open->setIsForerunnerEnabled(false);
    QCOMPARE(model.rowCount(), 1);
}

void TestRaceModels::bibNumberChallenge_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<uint>("challenge");
    QTest::addColumn<uint>("position");
    QTest::addColumn<QString>("bib");

    QTest::newRow("first of first") << 4 << 1u << 1u << "101";
    QTest::newRow("second of first") << 4 << 1u << 2u << "102";
    QTest::newRow("second of second") << 4 << 2u << 2u << "104";
    QTest::newRow("past the end") << 3 << 2u << 2u << "0";
    QTest::newRow("no entries") << 0 << 1u << 1u << "none";
    QTest::newRow("before the start") << 4 << 0u << 1u << "none";
}

void TestRaceModels::bibNumberChallenge()
{
    QFETCH(int, entries);
    QFETCH(uint, challenge);
    QFETCH(uint, position);
    QFETCH(QString, bib);
    for (int i = 1; i <= entries; ++i)
        addEntry(m_race, 1, 100 + i, i);
    StartingListsListModelEx model(m_open.get(), false);
    QCOMPARE(text(model.getBibNumberChallenge(1, challenge, position)), bib);
}

// ---- groups ----

// Run 1: "A" index 0 with 1-10 and 20 (upper bound not entered), "B"
// index 2 with 5-15 (overlapping A), 30 (lower bound not entered) and an
// inverted 9-4, an unnamed group index 5 with 3 laps and no range. Run 2:
// "R2" with 100-110. Run 4: a group without ranges.
void TestRaceModels::groupCases_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<bool>("perRun");
    QTest::addColumn<QString>("answer");

    const auto row = [](const char *name, const char *call, QVariantList args, bool perRun, const char *answer) {
        QTest::newRow(name) << QString::fromLatin1(call) << args << perRun << QString::fromLatin1(answer);
    };
    row("overlap: lowest position", "getGroup", {5, 1}, false, "0");
    row("second group", "getGroup", {12, 1}, false, "1");
    row("bound -1 above", "getGroup", {20, 1}, false, "0");
    row("bound -1 above holds one bib", "getGroup", {21, 1}, false, "none");
    row("bound -1 below", "getGroup", {30, 1}, false, "1");
    row("inverted range holds nothing", "getGroup", {16, 1}, false, "none");
    row("shared groups: run 3 is run 1", "getGroup", {12, 3}, false, "1");
    row("shared groups: run 2 is run 1", "getGroup", {100, 2}, false, "none");
    row("per run: run 2", "getGroup", {100, 2}, true, "0");
    row("per run: run 3 has none", "getGroup", {12, 3}, true, "none");
    row("per run: ranges-less run", "getGroup", {1, 4}, true, "none");
    row("both groups of a bib", "getGroupsOfBib", {5, 1}, false, "0,1");
    row("one group of a bib", "getGroupsOfBib", {30, 1}, false, "1");
    row("in that group", "isOfGroup", {5, 1, 1}, false, "1");
    row("not in that group", "isOfGroup", {12, 1, 0}, false, "none");
    row("position past the groups", "isOfGroup", {5, 1, 7}, false, "none");
    row("count with gaps in the indexes", "count", {1}, false, "3");
    row("count shared", "count", {2}, false, "3");
    row("count per run", "count", {2}, true, "1");
    row("count of a run without groups", "count", {3}, true, "0");
    row("count of ranges-less groups", "count", {4}, true, "1");
    row("exist", "exist", {1}, false, "true");
    row("exist: no groups", "exist", {3}, true, "false");
    row("exist: groups without ranges", "exist", {4}, true, "false");
    row("exist: last position", "exist", {1, 2}, false, "true");
    row("exist: past the groups", "exist", {1, 3}, false, "false");
    row("exist: last range", "exist", {1, 1, 2}, false, "true");
    row("exist: past the ranges", "exist", {1, 1, 3}, false, "false");
    row("name", "getGroupName", {1, 1}, false, "B");
    row("unnamed", "getGroupName", {1, 2}, false, "");
    row("name past the groups", "getGroupName", {1, 7}, false, "");
    row("name by bib", "getGroupNameByBibNumber", {12, 1}, false, "B");
    row("name of a bib without group", "getGroupNameByBibNumber", {99, 1}, false, "");
    row("bound -1 read unsigned", "getBibTo", {1, 0, 1}, false, "4294967295");
    row("range past the end", "getBibFrom", {1, 0, 2}, false, "0");
    row("next from none", "nextGroupIndex", {0, 1}, false, "1");
    row("next", "nextGroupIndex", {2, 1}, false, "3");
    row("next at the end", "nextGroupIndex", {3, 1}, false, "3");
    row("next in a run without groups", "nextGroupIndex", {0, 3}, true, "0");
    row("previous from none", "previousGroupIndex", {0, 1}, false, "3");
    row("previous at the start", "previousGroupIndex", {1, 1}, false, "1");
    row("previous", "previousGroupIndex", {3, 1}, false, "2");
    // getTotalLaps: lapToBeStop, bib (0: none), run, group number (0: none), default (-1: none)
    row("laps of the group", "getTotalLaps", {1, 0, 1, 3, -1}, false, "3");
    row("laps unset: default", "getTotalLaps", {1, 0, 1, 1, 7}, false, "7");
    row("laps of a bib's group", "getTotalLaps", {1, 12, 1, 0, 7}, false, "7");
    row("bib without group: default", "getTotalLaps", {1, 99, 1, 0, 7}, false, "7");
    row("group past the end: 0", "getTotalLaps", {1, 0, 1, 5, 7}, false, "0");
    row("laps off", "getTotalLaps", {0, 0, 1, 3, 7}, false, "0");
    row("forerunners: no group", "forerunner getGroup", {5, 1}, false, "none");
    row("forerunners: not of the group", "forerunner isOfGroup", {5, 1, 0}, false, "none");
}

void TestRaceModels::groupCases()
{
    QFETCH(QString, call);
    QFETCH(QVariantList, args);
    QFETCH(bool, perRun);
    QFETCH(QString, answer);

    addGroup(m_race, 1, 0, QStringLiteral("A"), {{1, 10}, {20, -1}});
    addGroup(m_race, 1, 2, QStringLiteral("B"), {{5, 15}, {-1, 30}, {9, 4}});
    addGroup(m_race, 1, 5, QString(), {}, 3);
    addGroup(m_race, 2, 0, QStringLiteral("R2"), {{100, 110}}, 0);
    addGroup(m_race, 4, 0, QStringLiteral("Empty"));
    m_open->isGroupRunEnabled = perRun;
    if (call.startsWith(QLatin1String("forerunner "))) {
        m_open->setIsForerunnerEnabled(true);
        call = call.mid(11);
    }
    GroupsListModelEx &groups = *openGroups();
    const auto u = [&args](int i) { return args.at(i).toUInt(); };
    QString result;
    if (call == QLatin1String("getGroup")) {
        result = text(groups.getGroup(u(0), u(1)));
    } else if (call == QLatin1String("getGroupsOfBib")) {
        QList<int> positions;
        groups.getGroupsOfBib(u(0), u(1), positions);
        QStringList parts;
        for (int p : positions)
            parts << QString::number(p);
        result = parts.join(QLatin1Char(','));
    } else if (call == QLatin1String("isOfGroup")) {
        result = text(groups.isOfGroup(u(0), u(1), args.at(2).toInt()));
    } else if (call == QLatin1String("count")) {
        result = QString::number(groups.count(u(0)));
    } else if (call == QLatin1String("exist")) {
        bool found = false;
        if (args.size() == 1)
            found = groups.exist(u(0));
        else if (args.size() == 2)
            found = groups.exist(u(0), u(1));
        else
            found = groups.exist(u(0), u(1), u(2));
        result = found ? QStringLiteral("true") : QStringLiteral("false");
    } else if (call == QLatin1String("getGroupName")) {
        result = groups.getGroupName(u(0), u(1));
    } else if (call == QLatin1String("getGroupNameByBibNumber")) {
        result = groups.getGroupNameByBibNumber(u(0), u(1));
    } else if (call == QLatin1String("getBibFrom")) {
        result = QString::number(groups.getBibFrom(u(0), u(1), u(2)));
    } else if (call == QLatin1String("getBibTo")) {
        result = QString::number(groups.getBibTo(u(0), u(1), u(2)));
    } else if (call == QLatin1String("nextGroupIndex")) {
        result = QString::number(groups.nextGroupIndex(u(0), u(1)));
    } else if (call == QLatin1String("previousGroupIndex")) {
        result = QString::number(groups.previousGroupIndex(u(0), u(1)));
    } else if (call == QLatin1String("getTotalLaps")) {
        m_open->lapToBeStop = u(0);
        const boost::optional<uint> bib = u(1) ? boost::optional<uint>(u(1)) : boost::none;
        const boost::optional<uint> group = u(3) ? boost::optional<uint>(u(3)) : boost::none;
        const boost::optional<uint> fallback = args.at(4).toInt() >= 0 ? boost::optional<uint>(u(4)) : boost::none;
        result = QString::number(groups.getTotalLaps(bib, u(2), group, fallback));
    } else {
        QFAIL(qPrintable(call));
    }
    QCOMPARE(result, answer);
}

// A Gundersen start number of run 2 is looked up as the athlete's own bib.
void TestRaceModels::groupOfRenumberedBib()
{
    addGroup(m_race, 1, 0, QStringLiteral("A"), {{1, 10}});
    addEntry(m_race, 2, 101, 1, QVariant(), 5);
    m_startingList = std::make_unique<StartingListsListModelEx>(m_open.get(), false);
    m_open->startingListModel = m_startingList.get();
    SingleStartProgram program;
    m_open->otherProgramObjects[8] = &program;
    m_open->setProgramKind(0);
    GroupsListModelEx &groups = *openGroups();
    QCOMPARE(text(groups.getGroup(101, 2)), QStringLiteral("0"));
    QCOMPARE(text(groups.isOfGroup(101, 2, 0)), QStringLiteral("0"));
    QList<int> positions;
    groups.getGroupsOfBib(101, 2, positions);
    QCOMPARE(positions, QList<int>{0});
    QCOMPARE(text(groups.getGroup(101, 1)), QStringLiteral("none"));
    m_open->lapToBeStop = 1;
    QCOMPARE(groups.getTotalLaps(101u, 2, boost::none, 4u), 4u);
    QCOMPARE(groups.getTotalLaps(102u, 2, boost::none, 4u), 4u);
    program.isGundersen = false;
    QCOMPARE(text(groups.getGroup(101, 2)), QStringLiteral("none"));
}

void TestRaceModels::groupRangeEdits_data()
{
    QTest::addColumn<QList<Range>>("ranges");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<uint>("bib");
    QTest::addColumn<QString>("stored");

    const QList<Range> one{{5, 10}};
    QTest::newRow("grow at the top") << one << "add" << 11u << "5-11";
    QTest::newRow("grow at the bottom") << one << "add" << 4u << "4-10";
    QTest::newRow("inside") << one << "add" << 7u << "5-10";
    QTest::newRow("apart") << one << "add" << 13u << "5-10,13-13";
    QTest::newRow("gap filled, no merge") << QList<Range>{{1, 4}, {6, 9}} << "add" << 5u << "1-5,6-9";
    QTest::newRow("out of the middle") << one << "out" << 7u << "5-6,8-10";
    QTest::newRow("out at the bottom") << one << "out" << 5u << "6-10";
    QTest::newRow("out at the top") << one << "out" << 10u << "5-9";
    QTest::newRow("out of a one-bib range") << QList<Range>{{7, 7}} << "out" << 7u << "";
    QTest::newRow("moved to the second group") << one << "move" << 7u << "5-6,8-10";
}

void TestRaceModels::groupRangeEdits()
{
    QFETCH(QList<Range>, ranges);
    QFETCH(QString, edit);
    QFETCH(uint, bib);
    QFETCH(QString, stored);

    const QVariant first = addGroup(m_race, 1, 0, QStringLiteral("A"), ranges);
    const QVariant second = addGroup(m_race, 1, 1, QStringLiteral("B"));
    GroupsListModelEx &groups = *openGroups();
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    if (edit == QLatin1String("add"))
        groups.addToGroup(1, 0, bib);
    else
        groups.setBibGroup(1, edit == QLatin1String("move") ? boost::optional<uint>(1) : boost::none, bib);
    QCOMPARE(storedRanges(first), stored);
    const bool moved = edit == QLatin1String("move");
    QCOMPARE(storedRanges(second), moved ? QStringLiteral("%1-%1").arg(bib) : QString());
    // The look-ups agree with the file.
    QTRY_COMPARE(groups.rowCount(), 2);
    const boost::optional<int> expected = edit == QLatin1String("add") ? boost::optional<int>(0)
                                          : moved                    ? boost::optional<int>(1)
                                                                     : boost::none;
    QCOMPARE(text(groups.getGroup(bib, 1)), text(expected));
    QCOMPARE(m_groupBibs->rowCount(), int(rows(QStringLiteral("SELECT COUNT(*) FROM GroupBibs")).at(0).at(0).toInt()));
}

// Indexes 0 and 2: the category group for the third position takes 3, not
// the 2 that is taken; a run without groups gets 0, 1 and 2.
void TestRaceModels::automaticGroupsFollowTheHighestIndex()
{
    addGroup(m_race, 1, 0, QStringLiteral("A"), {{1, 4}});
    addGroup(m_race, 1, 2, QStringLiteral("B"), {{5, 9}});
    m_open->isGroupRunEnabled = true;
    GroupsListModelEx &groups = *openGroups();
    CriticalLog log;
    groups.addToGroup(1, 2, 17);
    QCOMPARE(log.take(), QStringList());
    QCOMPARE(table(QStringLiteral("SELECT GroupIndex, GroupName, IsStartGroup FROM Groups WHERE Run = 1 "
                                  "ORDER BY GroupIndex")),
             QStringLiteral("0:A:null 2:B:null 3:Group 3:1"));
    QCOMPARE(text(groups.getGroup(17, 1)), QStringLiteral("2"));

    groups.addToGroup(2, 2, 17);
    const auto created = rows(QStringLiteral("SELECT GroupIndex, GroupName, idGroup FROM Groups WHERE Run = 2 "
                                             "ORDER BY GroupIndex"));
    QCOMPARE(created.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(created.at(i).at(0).toInt(), i);
        QCOMPARE(created.at(i).at(1).toString(), QStringLiteral("Group %1").arg(i + 1));
    }
    QCOMPARE(storedRanges(created.at(2).at(2)), QStringLiteral("17-17"));
    QTRY_COMPARE(groups.rowCount(), 6);
}

// A worker edits the groups while the GUI thread's tester watches both
// models: every row signal arrives in the GUI thread and the rows end equal
// to the file.
void TestRaceModels::groupEditingFromWorkerThread()
{
    addGroup(m_race, 1, 0, QStringLiteral("A"), {{1, 4}});
    m_open->displayboard = new RunningDisplayboard(m_open.get());
    GroupsListModelEx &groups = *openGroups();
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester rangesTester(m_groupBibs.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAtomicInt offThread = 0;
    const auto watch = [&offThread, this] {
        if (QThread::currentThread() != thread())
            offThread.fetchAndAddOrdered(1);
    };
    for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(&groups),
                                      static_cast<QAbstractItemModel *>(m_groupBibs.get())}) {
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, watch, Qt::DirectConnection);
        connect(model, &QAbstractItemModel::rowsInserted, this, watch, Qt::DirectConnection);
        connect(model, &QAbstractItemModel::rowsRemoved, this, watch, Qt::DirectConnection);
        connect(model, &QAbstractItemModel::dataChanged, this, watch, Qt::DirectConnection);
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, watch, Qt::DirectConnection);
    }

    CriticalLog log;
    QThread *worker = QThread::create([&groups] {
        for (uint bib = 5; bib <= 12; ++bib)
            groups.addToGroup(1, bib % 3, bib);
        groups.addGroup(1, 7, 0, QStringLiteral("Late"), 40, 45);
        groups.setBibGroup(1, 2, 5);
        groups.addToGroup(1, 0, 30);
        groups.clearGroup(1, 1);
        groups.addGroup(1, 0, QStringLiteral("Renamed"));
        groups.refresh();
        Dal_QxORM::closeThreadConnection();
    });
    QPointer<QThread> running(worker);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    while (running && !running->isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int row = 0; row < groups.rowCount(); ++row)
            groups.data(groups.index(row, 0), Qt::UserRole + 4);
    }
    QTRY_VERIFY(!running);
    QCoreApplication::processEvents();
    QCOMPARE(offThread.loadRelaxed(), 0);
    QCOMPARE(log.take(), QStringList());
    QVERIFY(m_open->displayboard->runningGroupRefreshes() > 0);

    const auto storedGroups = Biz::GroupsBiz().listFilter(m_race, boost::none);
    QTRY_COMPARE(groups.rowCount(), storedGroups.size());
    for (int row = 0; row < storedGroups.size(); ++row)
        QCOMPARE(groups.at(row)->getKey(), storedGroups.at(row)->getKey());
    QCOMPARE(groups.at(0)->getGroupName_(), QStringLiteral("Renamed"));
    const auto storedRangesList = Biz::GroupBibsBiz().listFilter(m_race);
    QTRY_COMPARE(m_groupBibs->rowCount(), storedRangesList.size());
    QSet<QString> shown;
    for (int row = 0; row < m_groupBibs->rowCount(); ++row)
        shown.insert(m_groupBibs->at(row)->getKey());
    for (const auto &range : storedRangesList)
        QVERIFY(shown.contains(range->getKey()));
    // The look-ups answer from what is stored.
    QCOMPARE(text(groups.getGroup(5, 1)), text(groups.isOfGroup(5, 1, 1)));
    QCOMPARE(text(groups.getGroup(42, 1)), QString::number(groups.count(1) - 1));
}

void TestRaceModels::groupBibBoundsMinusOne()
{
    const QVariant group = addGroup(m_race, 1, 0, QStringLiteral("A"), {{5, 10}, {0, 3}});
    GroupBibsListModelEx model(m_open.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int fromRole = roleOf(model, "BibFrom");
    const int toRole = roleOf(model, "BibTo");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const int five = model.data(model.index(0, 0), fromRole).toInt() == 5 ? 0 : 1;

    QVERIFY(model.setData(model.index(five, 0), 5, fromRole));
    QCOMPARE(changed.size(), 0);
    // A bound of 0 is written again all the same.
    QVERIFY(model.setData(model.index(1 - five, 0), 0, fromRole));
    QCOMPARE(changed.size(), 1);
    QVERIFY(model.setData(model.index(five, 0), QVariant(), toRole));
    QVERIFY(!model.data(model.index(five, 0), toRole).isValid());
    QCOMPARE(storedRanges(group), QStringLiteral("0-3,5--1"));
    model.removeEmptyValues();
    QCOMPARE(storedRanges(group), QStringLiteral("0-3,5-5"));
    QVERIFY(!model.setData(model.index(2, 0), 1, fromRole));

    // add hands back the range read again, with its group.
    auto range = QSharedPointer<Entities::GroupBib>::create(QVariant(newId()));
    range->setIdGroup(QSharedPointer<Entities::Group>::create(group));
    range->setBibFrom(20);
    range->setBibTo(22);
    const auto stored = model.add(range);
    QVERIFY(stored && stored != range);
    QCOMPARE(stored->getIdGroup()->getGroupName_(), QStringLiteral("A"));
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.refresh());
    model.saveListToDatabase();
    QCOMPARE(storedRanges(group), QStringLiteral("0-3,5-5,20-22"));
}

// The import of race parameters: load the other race's groups and ranges,
// then write them as this race's, groups first.
void TestRaceModels::groupsImportedFromAnotherRace()
{
    addGroup(m_race, 1, 0, QStringLiteral("Old"), {{1, 9}});
    const QVariant other = daofixture::addRace(QStringLiteral("Other"));
    addGroup(other, 1, 0, QStringLiteral("U16"), {{10, 19}});
    addGroup(other, 1, 1, QStringLiteral("U18"), {{20, 29}, {40, 40}});
    GroupsListModelEx &groups = *openGroups();
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(!groups.isEmpty(other));
    QVERIFY(groups.loadFromIdRace(other));
    QVERIFY(m_groupBibs->loadFromIdRace(other));
    QCOMPARE(groups.rowCount(), 2);
    QCOMPARE(m_groupBibs->rowCount(), 3);

    groups.saveListToDatabase();
    m_groupBibs->saveListToDatabase();
    QCOMPARE(table(QStringLiteral("SELECT GroupName, idRace FROM Groups ORDER BY GroupIndex")),
             QStringLiteral("U16:%1 U18:%1").arg(m_race.toString()));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM GroupBibs")).at(0).at(0).toInt(), 3);
    QCOMPARE(groups.getGroupNameByBibNumber(40, 1), QStringLiteral("U18"));
    QCOMPARE(groups.getGroupNameByBibNumber(5, 1), QString());
    QTRY_COMPARE(m_groupBibs->rowCount(), 3);
}

// ---- points ----

void TestRaceModels::pointsOfTheRaceOnly()
{
    PointsListModelEx empty(m_open.get());
    QCOMPARE(empty.rowCount(), 0);
    const QVariant other = daofixture::addRace(QStringLiteral("Other"));
    for (const QVariant &race : {m_race, other}) {
        auto point = QSharedPointer<Entities::Point>::create(QVariant(newId()));
        point->setIdRace(raceRef(race));
        point->setRowIndex(1);
        point->setValue(8.5);
        Biz::PointsBiz().add(point);
    }
    PointsListModelEx model(m_open.get());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.at(0)->getIdRace()->getIdRace(), m_race);
}

QTEST_MAIN(TestRaceModels)
#include "tst_racemodels.moc"

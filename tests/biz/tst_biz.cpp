#include "bizfixture.h"
#include "configurationslistmodel.h"
#include "entitymetatypes.h"
#include "eventsbiz.h"
#include "eventslistmodel.h"
#include "groupsbiz.h"
#include "historicaleventsbiz.h"
#include "athletesbiz.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "point.h"
#include "pointsbiz.h"
#include "program.h"
#include "racesbiz.h"
#include "racesfilesystembiz.h"
#include "racesfilesystemlistmodel.h"
#include "raceslistmodel.h"
#include "settingsbiz.h"
#include "vqdataexception.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJSEngine>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <stdexcept>

using namespace Vq::Kov3;
using Biz::ConfigurationsListModel;
using Biz::EventsListModel;
using Biz::RacesFileSystemListModel;
using Biz::RacesListModel;
using Entities::Configuration;
using Entities::Event;
using Entities::Point;
using Entities::Program;
using Entities::Race;
using Exceptions::VqDataException;
using Exceptions::VqException;
using bizfixture::CriticalLog;
using bizfixture::makeEvent;
using daofixture::addRace;
using daofixture::newId;
using daofixture::raceRef;

namespace {

using PointList = QList<QSharedPointer<Point>>;

// A points store that records what the service asks of it.
class RecordingPointsDal : public Dal::PointsDal
{
public:
    QStringList calls;
    bool throwForeign = false;

    QSharedPointer<Point> getSingle(const QVariant &, bool) override { return {}; }
    PointList list(int, int, bool) override { return {}; }
    PointList list(bool) override { return {}; }
    QSharedPointer<Point> add(QSharedPointer<Point> entity) override
    {
        calls << QStringLiteral("dal add");
        return entity;
    }
    void update(const PointList &entities) override { calls << QStringLiteral("dal update %1").arg(entities.size()); }
    QSharedPointer<Point> update(const QSharedPointer<Point> entity) override { return entity; }
    QSharedPointer<Point> remove(QSharedPointer<Point> entity) override { return entity; }
    void clear() override
    {
        calls << QStringLiteral("dal clear");
        if (throwForeign)
            throw 42;
    }
    PointList listFilter(const QVariant &) override { return {}; }
    void copyFromRace(const QVariant &, const QVariant &) override {}
};

// A service whose hook refuses bib 13.
class CheckingPointsBiz : public Biz::BaseBiz<Point, PointList, QVariant, Dal::PointsDal>
{
public:
    explicit CheckingPointsBiz(QSharedPointer<RecordingPointsDal> dal)
        : BaseBiz(dal)
        , m_dal(dal)
    {
    }
    void validate(QSharedPointer<Point> entity) override
    {
        m_dal->calls << (entity ? QStringLiteral("validate %1").arg(entity->getBibNumber_()) : QStringLiteral("validate null"));
        if (entity && entity->getBibNumber_() == 13)
            throw std::runtime_error("bib 13 refused");
    }

private:
    QSharedPointer<RecordingPointsDal> m_dal;
};

QSharedPointer<Point> makePoint(qint64 bib)
{
    auto point = QSharedPointer<Point>::create(QVariant(newId()));
    point->setBibNumber(bib);
    return point;
}

int scalarCount(const QString &sql)
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

void exec(const QString &sql)
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + QLatin1Char(' ') + sql));
}

QSharedPointer<Race> fileRace(const QString &name, const QString &idProgram)
{
    auto race = QSharedPointer<Race>::create(QVariant(newId()));
    race->setRaceName(name);
    auto configuration = QSharedPointer<Configuration>::create(idProgram + QStringLiteral("_ST"));
    configuration->setIdProgram(QSharedPointer<Program>::create(idProgram));
    race->setIdConfiguration(configuration);
    return race;
}

} // namespace

class TestBiz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // services
    void sqlErrorIsReportedOnceAndPassedOn();
    void ownOperationReportsUnderItsOwnName();
    void hookRunsBeforeEveryStore();
    void settingsStoreExchange();
    void tableServicesForward();

    // list models
    void roleNames_data();
    void roleNames();
    void raceRowsReadAndWrite();
    void failedStoreRestoresTheValue();
    void removeRowsRange_data();
    void removeRowsRange();
    void multiRowRemovalIsAllOrNone();
    void addQmlObjectLeavesNullsUnset();
    void addQmlObjectFailureAddsNoRow();
    void updateOfAnEntityNoRowHolds();
    void updateListTakesFreshValues();
    void emptyModelClearAndUnknownKey();
    void updateQmlObjectChangesStoredRow();

    // race files
    void newRaceName_data();
    void newRaceName();
    void raceFileRemoveDeletesOnlyTheRowsFile();
    void raceFileClearSparesTheOpenRace();
    void raceFileEditsAreWrittenToTheFile();
    void raceFileAddFromFileAndGet();
    void raceFileTwoFilesOfOneRace();
    void failedUpdateShowsWhatIsStored();

private:
    // A race file in the race folder holding one race; returns its path.
    QString makeRaceFile(const QString &fileName, const QString &raceName, const QString &configuration,
                         QVariant *idRace = nullptr);
    void useRaceFolder();

    std::unique_ptr<racefixture::RaceFile> m_file;
    std::unique_ptr<QTemporaryDir> m_folder;
    QVariant m_race;
};

void TestBiz::initTestCase()
{
    Entities::registerMetaTypes();
}

void TestBiz::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_race = addRace(QStringLiteral("Main"));
}

void TestBiz::cleanup()
{
    m_file.reset();
    m_folder.reset();
    qApp->setProperty("DATABASE_DIRECTORY", QVariant());
    qApp->setProperty("DATABASE_NAME", QVariant());
}

void TestBiz::sqlErrorIsReportedOnceAndPassedOn()
{
    auto point = makePoint(7);
    point->setIdRace(raceRef(QStringLiteral("no such race")));
    const QString key = point->getKey();
    CriticalLog log;
    Biz::PointsBiz biz;
    try {
        biz.add(point);
        QFAIL("the store must fail");
    } catch (const VqDataException<Point> &e) {
        QCOMPARE(e.entity(), point);
        QVERIFY(QString::fromLocal8Bit(e.what()).contains(QStringLiteral("violates foreign key")));
    }
    const QStringList lines = log.take();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("****Exception**** ")), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QStringLiteral("BaseBiz<Vq::Kov3::Entities::Point")), qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QStringLiteral(">::add :")));
    QVERIFY(lines.first().contains(QStringLiteral("violates foreign key")));
    QVERIFY(lines.first().contains(QStringLiteral("basebiz.h")));
    // The caller's point is as it was and nothing was stored.
    QCOMPARE(point->getKey(), key);
    QCOMPARE(point->getBibNumber_(), 7);
    QCOMPARE(scalarCount(QStringLiteral("SELECT COUNT(*) FROM Points")), 0);
}

void TestBiz::ownOperationReportsUnderItsOwnName()
{
    Biz::EventsBiz().add(makeEvent(m_race, 1));
    Biz::EventQuery query;
    query.idRace = m_race;
    CriticalLog log;
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             Biz::EventsBiz().findEvents(query, {QStringLiteral("Events.NoSuchColumn")}, true, 5));
    const QStringList lines = log.take();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QStringLiteral("Vq::Kov3::Biz::EventsBiz::findEvents :")), qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QStringLiteral("eventsbiz.cpp")));
}

void TestBiz::hookRunsBeforeEveryStore()
{
    auto dal = QSharedPointer<RecordingPointsDal>::create();
    CheckingPointsBiz biz(dal);
    CriticalLog log;

    biz.add(makePoint(1));
    QCOMPARE(dal->calls, (QStringList{"validate 1", "dal add"}));

    dal->calls.clear();
    biz.add(nullptr);
    QCOMPARE(dal->calls, (QStringList{"validate null", "dal add"}));

    dal->calls.clear();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, biz.add(makePoint(13)));
    QCOMPARE(dal->calls, (QStringList{"validate 13"}));
    QStringList lines = log.take();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains(QStringLiteral(">::add ")));
    QVERIFY(lines.first().contains(QStringLiteral("bib 13 refused")));

    dal->calls.clear();
    biz.update(PointList());
    QCOMPARE(dal->calls, (QStringList{"dal update 0"}));

    dal->calls.clear();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, biz.update(PointList{makePoint(1), makePoint(13), makePoint(2)}));
    QCOMPARE(dal->calls, (QStringList{"validate 1", "validate 13"}));
    QCOMPARE(log.take().size(), 1);

    // Only std::exception is reported.
    dal->calls.clear();
    dal->throwForeign = true;
    bool caught = false;
    try {
        biz.clear();
    } catch (int) {
        caught = true;
    }
    QVERIFY(caught);
    QVERIFY(log.take().isEmpty());
}

void TestBiz::settingsStoreExchange()
{
    const auto setting = [this](const QString &name, const QString &value) {
        auto s = QSharedPointer<Entities::Setting>::create(QVariant(newId()));
        s->setIdRace(raceRef(m_race));
        s->setParameterName(name);
        s->setDataValue(value);
        return s;
    };
    Biz::SettingsBiz biz;
    biz.add(setting(QStringLiteral("A"), QStringLiteral("1")));
    biz.add(setting(QStringLiteral("A"), QStringLiteral("2")));
    QCOMPARE(biz.get(m_race, QStringLiteral("A")).toString(), QStringLiteral("2"));
    QVERIFY(!biz.get(m_race, QStringLiteral("missing")).isValid());

    QJsonObject json;
    biz.useJsonDal(&json);
    biz.add(setting(QStringLiteral("B"), QStringLiteral("x")));
    QCOMPARE(json.value(QStringLiteral("B")).toString(), QStringLiteral("x"));
    QCOMPARE(biz.get(QVariant(), QStringLiteral("B")).toString(), QStringLiteral("x"));
    QVERIFY(!biz.get(m_race, QStringLiteral("A")).isValid());

    biz.useDatabaseDal();
    QCOMPARE(biz.get(m_race, QStringLiteral("A")).toString(), QStringLiteral("2"));
    biz.add(setting(QStringLiteral("C"), QStringLiteral("y")));
    QVERIFY(!json.contains(QStringLiteral("C")));

    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("preset.qvi"));
    {
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<SettingsMap><unclosed>");
    }
    QVERIFY_THROWS_EXCEPTION(VqException, biz.useXmlDal(garbage));
    QCOMPARE(biz.get(m_race, QStringLiteral("C")).toString(), QStringLiteral("y"));
}

void TestBiz::tableServicesForward()
{
    // The starting-list service takes the run before the reference.
    const auto row = [this](qint64 bib, qint64 run, qint64 reference) {
        auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(newId()));
        entry->setIdRace(raceRef(m_race));
        entry->setBibNumber(bib);
        entry->setRun(run);
        entry->setReference(reference);
        entry->setRowIndex(bib);
        return entry;
    };
    Biz::StartingListsBiz startingLists;
    startingLists.add(row(5, 2, 17));
    startingLists.add(row(6, 17, 2));
    const auto gundersen = startingLists.getAllBibNumberFromReferenceGundersen(m_race, 2, 17);
    QCOMPARE(gundersen.size(), 1);
    QCOMPARE(gundersen.first()->getBibNumber_(), 5);

    QVERIFY(Biz::AthletesBiz().isEmpty(m_race));
    QVERIFY(Biz::GroupsBiz().isEmpty(m_race));

    Biz::EventsBiz().add(makeEvent(m_race, 42));
    Biz::HistoricalEventsBiz history;
    QCOMPARE(history.count(m_race), 1);
    const auto first = history.getSingleByIdRace(m_race.toString(), 1, false);
    QVERIFY(first);
    QCOMPARE(first->getBibNumber(), 42);
}

void TestBiz::roleNames_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("configurations Index") << "configurations" << 256 << QByteArray("Index");
    QTest::newRow("configurations id") << "configurations" << 257 << QByteArray("idConfiguration");
    QTest::newRow("configurations program") << "configurations" << 261 << QByteArray("idProgram");
    QTest::newRow("configurations end") << "configurations" << 262 << QByteArray();
    QTest::newRow("races id") << "races" << 257 << QByteArray("idRace");
    QTest::newRow("races Category") << "races" << 258 << QByteArray("Category");
    QTest::newRow("races RaceDate") << "races" << 261 << QByteArray("RaceDate");
    QTest::newRow("races configuration") << "races" << 265 << QByteArray("idConfiguration");
    QTest::newRow("races end") << "races" << 266 << QByteArray();
    QTest::newRow("events id") << "events" << 257 << QByteArray("idEvent");
    QTest::newRow("events Ticks") << "events" << 262 << QByteArray("Ticks");
    QTest::newRow("events Flag") << "events" << 269 << QByteArray("Flag");
    QTest::newRow("events race") << "events" << 282 << QByteArray("idRace");
    QTest::newRow("events end") << "events" << 283 << QByteArray();
    QTest::newRow("race files configuration") << "files" << 263 << QByteArray("idConfiguration");
    QTest::newRow("race files program") << "files" << 264 << QByteArray("idProgram");
    QTest::newRow("race files Path") << "files" << 265 << QByteArray("Path");
    QTest::newRow("race files configuration name") << "files" << 266 << QByteArray("ConfigurationName");
    QTest::newRow("race files program name") << "files" << 267 << QByteArray("ProgramName");
    QTest::newRow("race files end") << "files" << 268 << QByteArray();
}

void TestBiz::roleNames()
{
    QFETCH(QString, model);
    QFETCH(int, role);
    QFETCH(QByteArray, name);
    std::unique_ptr<QAbstractItemModel> m;
    if (model == QLatin1String("configurations"))
        m = std::make_unique<ConfigurationsListModel>(nullptr, ConfigurationsListModel::Loader(), false);
    else if (model == QLatin1String("races"))
        m = std::make_unique<RacesListModel>(nullptr, RacesListModel::Loader(), false);
    else if (model == QLatin1String("events"))
        m = std::make_unique<EventsListModel>(nullptr, EventsListModel::Loader(), false);
    else
        m = std::make_unique<RacesFileSystemListModel>(nullptr, RacesFileSystemListModel::Loader(), false);
    const QHash<int, QByteArray> names = m->roleNames();
    QCOMPARE(names.value(role), name);
    QCOMPARE(names.value(Qt::DisplayRole), QByteArray("display"));
    QVERIFY(!names.values().contains("Key"));
}

void TestBiz::raceRowsReadAndWrite()
{
    RacesListModel model;
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0, 0);
    QCOMPARE(model.data(row, 256), QVariant(1));
    QCOMPARE(model.data(row, 257), m_race);
    QVERIFY(!model.data(row, 258).isValid()); // no category
    QCOMPARE(model.data(row, 259).toString(), QStringLiteral("Main"));
    QCOMPARE(model.data(row, 265).toString(), QStringLiteral("ST_ST"));
    QVERIFY(!model.data(model.index(1, 0), 256).isValid());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(row, QStringLiteral("U16"), 258));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(Biz::RacesBiz().getSingle(m_race, false)->getCategory(), boost::optional<QString>(QStringLiteral("U16")));
    QVERIFY(model.setData(row, QVariant::fromValue(nullptr), 258));
    QVERIFY(!model.data(row, 258).isValid());
    QCOMPARE(Biz::RacesBiz().getSingle(m_race, false)->getCategory(), boost::optional<QString>());
    QVERIFY(!model.setData(row, 5, 256));
    QVERIFY(!model.setData(model.index(3, 0), QStringLiteral("x"), 259));
}

void TestBiz::failedStoreRestoresTheValue()
{
    RacesListModel model;
    const QModelIndex row = model.index(0, 0);
    const auto race = model.at(0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.setData(row, QStringLiteral("NO_SUCH_CONFIGURATION"), 265));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(race->getIdConfiguration()->getIdConfiguration(), QStringLiteral("ST_ST"));
    QCOMPARE(model.data(row, 265).toString(), QStringLiteral("ST_ST"));
    QCOMPARE(Biz::RacesBiz().getSingle(m_race, false)->getIdConfiguration()->getIdConfiguration(),
             QStringLiteral("ST_ST"));
}

void TestBiz::removeRowsRange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<qint64>>("left");
    QTest::newRow("first row at the end") << 3 << 1 << false << QList<qint64>{1, 2, 3};
    QTest::newRow("first row past the end") << 7 << 2 << false << QList<qint64>{1, 2, 3};
    QTest::newRow("negative row") << -1 << 1 << true << QList<qint64>{1, 2, 3};
    QTest::newRow("count zero") << 0 << 0 << true << QList<qint64>{1, 2, 3};
    QTest::newRow("count past the end") << 1 << 10 << true << QList<qint64>{1};
    QTest::newRow("middle row") << 1 << 1 << true << QList<qint64>{1, 3};
}

void TestBiz::removeRowsRange()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, result);
    QFETCH(QList<qint64>, left);
    for (qint64 bib : {1, 2, 3})
        Biz::EventsBiz().add(makeEvent(m_race, bib, bib));
    EventsListModel model;
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.removeRows(row, count), result);
    QList<qint64> bibs;
    for (int i = 0; i < model.rowCount(); ++i)
        bibs << model.data(model.index(i, 0), 260).toLongLong();
    QCOMPARE(bibs, left);
    QCOMPARE(Biz::EventsBiz().count(m_race, false, boost::none), int(left.size()));
}

void TestBiz::multiRowRemovalIsAllOrNone()
{
    for (qint64 bib : {1, 2, 3})
        Biz::EventsBiz().add(makeEvent(m_race, bib, bib));
    exec(QStringLiteral("CREATE TRIGGER keepBib2 BEFORE DELETE ON Events WHEN OLD.BibNumber = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'bib 2 is kept'); END"));
    EventsListModel model;
    QAbstractItemModelTester tester(&model);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    CriticalLog log;
    QVERIFY(!model.removeRows(0, 3));
    QCOMPARE(removed.size(), 0);
    QCOMPARE(model.rowCount(), 3);
    // The first event's deletion was undone with the failing one.
    QCOMPARE(Biz::EventsBiz().count(m_race, false, boost::none), 3);
    QVERIFY(!log.take().isEmpty());
}

void TestBiz::addQmlObjectLeavesNullsUnset()
{
    EventsListModel model;
    QAbstractItemModelTester tester(&model);
    const QString id = newId();
    const QVariantMap map{{"idEvent", id},
                          {"BibNumber", QStringLiteral("12")},
                          {"bibnumber", 5},
                          {"Run", 2.0},
                          {"Ticks", QVariant::fromValue(nullptr)},
                          {"Extra", QVariant()},
                          {"Penalty", 1.5},
                          {"NextTos", QVariantList{1, 2}},
                          {"idRace", m_race}};
    QVERIFY(model.addQmlObject(map));
    QCOMPARE(model.rowCount(), 1);
    const auto stored = Biz::EventsBiz().findEvent(id, false);
    QVERIFY(stored);
    QCOMPARE(stored->getBibNumber(), 12);
    QCOMPARE(stored->getRun(), 2);
    QCOMPARE(stored->getTicks(), boost::optional<qlonglong>());
    QCOMPARE(stored->getExtra(), boost::optional<QString>());
    QCOMPARE(stored->getPenalty(), boost::optional<double>(1.5));
    QVERIFY(!model.data(model.index(0, 0), 262).isValid());
    QCOMPARE(model.data(model.index(0, 0), 282), m_race);
}

void TestBiz::addQmlObjectFailureAddsNoRow()
{
    EventsListModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    CriticalLog log;
    QVERIFY(!model.addQmlObject({{"idEvent", newId()}, {"idRace", QStringLiteral("no such race")}}));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(log.take().size(), 1);
}

void TestBiz::updateOfAnEntityNoRowHolds()
{
    Biz::EventsBiz().add(makeEvent(m_race, 1));
    EventsListModel model;
    auto outside = Biz::EventsBiz().add(makeEvent(m_race, 2));
    QAbstractItemModelTester tester(&model);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    outside->setBibNumber(20);
    const auto stored = model.update(outside);
    QVERIFY(stored);
    QCOMPARE(stored->getBibNumber(), 20);
    QCOMPARE(Biz::EventsBiz().findEvent(outside->getIdEvent(), false)->getBibNumber(), 20);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(inserted.size(), 0);
}

void TestBiz::updateListTakesFreshValues()
{
    RacesListModel model;
    QAbstractItemModelTester tester(&model);
    const auto race = model.at(0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy nameChanged(race.data(), &Race::RaceNameChanged);

    model.updateList();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.at(0), race);

    exec(QStringLiteral("UPDATE Races SET RaceName = 'Renamed elsewhere'"));
    model.updateList();
    QCOMPARE(model.at(0), race);
    QCOMPARE(race->getRaceName(), QStringLiteral("Renamed elsewhere"));
    QCOMPARE(nameChanged.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);

    changed.clear();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    addRace(QStringLiteral("Second"));
    model.updateList();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(inserted.size(), 1);
}

void TestBiz::emptyModelClearAndUnknownKey()
{
    RacesListModel empty(nullptr, [] { return QList<QSharedPointer<Race>>(); }, true);
    QVERIFY(empty.empty());
    QVERIFY(empty.clear());
    QVERIFY(Biz::RacesBiz().getSingle(m_race, false));

    RacesListModel model;
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QVERIFY(model.remove(QVariant(QStringLiteral("no such key"))));
    QVERIFY(!model.remove(QSharedPointer<Race>::create(QVariant(QStringLiteral("no such key")))));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(removed.size(), 0);
}

void TestBiz::updateQmlObjectChangesStoredRow()
{
    ConfigurationsListModel model;
    QAbstractItemModelTester tester(&model);
    QVERIFY(model.rowCount() >= 4);
    QVERIFY(model.updateQmlObject({{"idConfiguration", "ST_AS"}, {"ConfigurationName", "Giant slalom"}}));
    QCOMPARE(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_AS"), false)->getConfigurationName(),
             QStringLiteral("Giant slalom"));
    bool shown = false;
    for (int i = 0; i < model.rowCount(); ++i)
        shown |= model.data(model.index(i, 0), 259).toString() == QLatin1String("Giant slalom");
    QVERIFY(shown);
}

void TestBiz::newRaceName_data()
{
    QTest::addColumn<QStringList>("rows"); // "program:name"
    QTest::addColumn<QString>("expected");
    QTest::newRow("no rows") << QStringList{} << "N #1";
    QTest::newRow("two of the program") << QStringList{"ST:N #1", "ST:N #2"} << "N #3";
    QTest::newRow("start above the count") << QStringList{"ST:N #3", "ST:Final"} << "N #4";
    QTest::newRow("other program blocks its name") << QStringList{"BK:N #1"} << "N #2";
}

void TestBiz::newRaceName()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, expected);
    QList<QSharedPointer<Race>> races;
    for (const QString &row : rows)
        races << fileRace(row.section(QLatin1Char(':'), 1), row.section(QLatin1Char(':'), 0, 0));
    RacesFileSystemListModel model(nullptr, [races] { return races; }, true);
    QCOMPARE(model.getNewRaceName(QStringLiteral("N"), QStringLiteral("ST")), expected);
}

QString TestBiz::makeRaceFile(const QString &fileName, const QString &raceName, const QString &configuration,
                              QVariant *idRace)
{
    const QString path = m_folder->filePath(fileName);
    Dal_QxORM::closePool();
    racefixture::setDatabaseName(path);
    Dal_QxORM::openPool();
    auto race = raceRef(newId());
    race->setRaceName(raceName);
    race->setIdConfiguration(QSharedPointer<Configuration>::create(configuration));
    Biz::RacesBiz().add(race);
    Dal_QxORM::closePool();
    Dal_QxORM::closeThreadConnection();
    racefixture::setDatabaseName(QString());
    if (idRace)
        *idRace = race->getIdRace();
    return path;
}

void TestBiz::useRaceFolder()
{
    m_file.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    qApp->setProperty("DATABASE_DIRECTORY", m_folder->path());
}

void TestBiz::raceFileRemoveDeletesOnlyTheRowsFile()
{
    useRaceFolder();
    QVariant a;
    const QString pathA = makeRaceFile("OrvixDB_2024-01-01_10.00.00.000.qvb", "A", "ST_ST", &a);
    const QString pathB = makeRaceFile("OrvixDB_2024-01-02_10.00.00.000.qvb", "B", "ST_ST");
    RacesFileSystemListModel model;
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.rowCount(), 2);

    QVERIFY(model.remove(QVariant(QStringLiteral("no such race")), pathB));
    QVERIFY(QFile::exists(pathB));
    QCOMPARE(model.rowCount(), 2);

    QVERIFY(model.remove(a, pathB));
    QVERIFY(!QFile::exists(pathA));
    QVERIFY(QFile::exists(pathB));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.dataAt(0, 265).toString(), pathB);
}

void TestBiz::raceFileClearSparesTheOpenRace()
{
    useRaceFolder();
    const QString pathA = makeRaceFile("OrvixDB_a.qvb", "A", "ST_ST");
    const QString pathB = makeRaceFile("OrvixDB_b.qvb", "B", "BK_ST");
    const QString pathC = makeRaceFile("OrvixDB_c.qvb", "C", "ST_ST");
    RacesFileSystemListModel model;
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.rowCount(), 3);
    racefixture::setDatabaseName(pathB);
    QVERIFY(model.clear());
    QVERIFY(!QFile::exists(pathA));
    QVERIFY(QFile::exists(pathB));
    QVERIFY(!QFile::exists(pathC));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.dataAt(0, 259).toString(), QStringLiteral("B"));
    QCOMPARE(model.dataAt(0, 267).toString(), QStringLiteral("Backup"));
}

void TestBiz::raceFileEditsAreWrittenToTheFile()
{
    useRaceFolder();
    QVariant id;
    const QString path = makeRaceFile("OrvixDB_edit.qvb", "Before", "ST_ST", &id);
    RacesFileSystemListModel model;
    QAbstractItemModelTester tester(&model);
    const QModelIndex row = model.index(0, 0);
    // Read through a connection of the test's own: the model's race-file
    // connection is the only one of its name.
    const auto reread = [&path] {
        const QString name = QStringLiteral("reread");
        const auto drop = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
        auto race = QSharedPointer<Race>::create();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT RaceName, Category, Place, idConfiguration FROM Races")) && q.next()) {
                race->setRaceName(q.value(0).toString());
                if (!q.isNull(1))
                    race->setCategory(q.value(1).toString());
                if (!q.isNull(2))
                    race->setPlace(q.value(2).toString());
                race->setIdConfiguration(QSharedPointer<Configuration>::create(q.value(3).toString()));
            }
        }
        return race;
    };

    QVERIFY(model.setData(row, QStringLiteral("U18"), 258));
    QCOMPARE(reread()->getCategory(), boost::optional<QString>(QStringLiteral("U18")));
    QVERIFY(!model.setData(row, QStringLiteral("Before"), 259)); // no change
    QVERIFY(!model.setData(row, QStringLiteral("other id"), 257));
    QVERIFY(!model.setData(row, QStringLiteral("/tmp/x"), 265));

    CriticalLog log;
    QVERIFY(!model.setData(row, QStringLiteral("NO_SUCH_CONFIGURATION"), 263));
    QCOMPARE(model.data(row, 263).toString(), QStringLiteral("ST_ST"));
    QCOMPARE(reread()->getIdConfiguration()->getIdConfiguration(), QStringLiteral("ST_ST"));

    model.updateRaceName(id, QStringLiteral("Renamed"));
    QCOMPARE(reread()->getRaceName(), QStringLiteral("Renamed"));
    QCOMPARE(model.data(row, 259).toString(), QStringLiteral("Renamed"));

    QVERIFY(model.updateQmlObject({{"idRace", id}, {"Place", "Bormio"}, {"Path", "/elsewhere.qvb"}}));
    QCOMPARE(reread()->getPlace(), boost::optional<QString>(QStringLiteral("Bormio")));
    QCOMPARE(model.data(row, 262).toString(), QStringLiteral("Bormio"));
    QCOMPARE(model.data(row, 265).toString(), path);
}

void TestBiz::raceFileAddFromFileAndGet()
{
    useRaceFolder();
    RacesFileSystemListModel model;
    QAbstractItemModelTester tester(&model);
    QVERIFY(model.empty());
    const QString junk = m_folder->filePath(QStringLiteral("notes.txt"));
    {
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    CriticalLog log;
    QVERIFY(!model.addFromFile(junk));
    QCOMPARE(model.rowCount(), 0);

    const QString path = makeRaceFile("OrvixDB_import.qvb", "Imported", "ST_AS");
    const auto race = model.addFromFile(path);
    QVERIFY(race);
    QCOMPARE(race->property("Path").toString(), path);
    QCOMPARE(model.rowCount(), 1);

    QJSEngine engine;
    const QJSValue object = model.get(0, engine.newObject());
    QCOMPARE(object.property(QStringLiteral("Index")).toString(), QStringLiteral("1"));
    QCOMPARE(object.property(QStringLiteral("RaceName")).toString(), QStringLiteral("Imported"));
    QCOMPARE(object.property(QStringLiteral("ConfigurationName")).toString(), QStringLiteral("Alpine Ski"));
    QCOMPARE(object.property(QStringLiteral("Path")).toString(), path);
    QCOMPARE(object.property(QStringLiteral("Category")).toString(), QString());
    const QJSValue untouched = model.get(5, engine.newObject());
    QVERIFY(untouched.property(QStringLiteral("Index")).isUndefined());
}

// An exported race imported back keeps its id: two files, two rows, and each
// deletion takes exactly the file picked.
void TestBiz::raceFileTwoFilesOfOneRace()
{
    useRaceFolder();
    QVariant id;
    const QString original = makeRaceFile("OrvixDB_original.qvb", "Twice", "ST_ST", &id);
    RacesFileSystemListModel model;
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.rowCount(), 1);
    const auto copyOf = [&](const char *name) {
        const QString path = m_folder->filePath(QString::fromLatin1(name));
        QFile::copy(original, path);
        return path;
    };

    const QString copy = copyOf("OrvixDB_copy.qvb");
    QVERIFY(model.addFromFile(copy));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.dataAt(0, 265).toString(), original);
    QCOMPARE(model.dataAt(1, 265).toString(), copy);

    // The copy goes, the original stays listed.
    QVERIFY(model.remove(id, copy));
    QVERIFY(!QFile::exists(copy));
    QVERIFY(QFile::exists(original));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.dataAt(0, 265).toString(), original);

    // The other way round.
    const QString second = copyOf("OrvixDB_second.qvb");
    QVERIFY(model.addFromFile(second));
    QVERIFY(model.remove(id, original));
    QVERIFY(!QFile::exists(original));
    QVERIFY(QFile::exists(second));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.dataAt(0, 265).toString(), second);

    // Without a path naming one of them nothing tells the files apart.
    const QString third = m_folder->filePath(QStringLiteral("OrvixDB_third.qvb"));
    QVERIFY(QFile::copy(second, third));
    QVERIFY(model.refresh());
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(!model.remove(id, QVariant()));
    QVERIFY(!model.remove(id, m_folder->filePath(QStringLiteral("OrvixDB_none.qvb"))));
    QVERIFY(QFile::exists(second));
    QVERIFY(QFile::exists(third));
    QCOMPARE(model.rowCount(), 2);

    // A rename reaches the file picked and only that one.
    model.updateRaceName(id, QStringLiteral("Third"), third);
    QCOMPARE(model.dataAt(0, 259).toString(), QStringLiteral("Twice"));
    QCOMPARE(model.dataAt(1, 259).toString(), QStringLiteral("Third"));
    QVERIFY(model.refresh());
    QCOMPARE(model.dataAt(0, 259).toString(), QStringLiteral("Twice"));
    QCOMPARE(model.dataAt(1, 259).toString(), QStringLiteral("Third"));
}

// The caller edited the row's own object and the store refused it: the row
// shows the stored values again and the failure reaches the caller.
void TestBiz::failedUpdateShowsWhatIsStored()
{
    {
        RacesListModel model;
        QAbstractItemModelTester tester(&model);
        const auto race = model.at(0);
        const QModelIndex row = model.index(0, 0);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        race->setRaceName(QStringLiteral("Unsaved"));
        race->setIdConfiguration(QSharedPointer<Configuration>::create(QStringLiteral("NO_SUCH_CONFIGURATION")));
        CriticalLog log;
        QVERIFY_THROWS_EXCEPTION(std::exception, model.update(race));
        QCOMPARE(model.at(0), race);
        QCOMPARE(race->getRaceName(), QStringLiteral("Main"));
        QCOMPARE(model.data(row, 259).toString(), QStringLiteral("Main"));
        QCOMPARE(model.data(row, 265).toString(), QStringLiteral("ST_ST"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(Biz::RacesBiz().getSingle(m_race, false)->getRaceName(), QStringLiteral("Main"));
    }

    useRaceFolder();
    makeRaceFile("OrvixDB_update.qvb", "Stored", "ST_ST");
    RacesFileSystemListModel files;
    QAbstractItemModelTester tester(&files);
    const auto race = files.at(0);
    race->setRaceName(QStringLiteral("Unsaved"));
    race->setIdConfiguration(QSharedPointer<Configuration>::create(QStringLiteral("NO_SUCH_CONFIGURATION")));
    CriticalLog log;
    QVERIFY_THROWS_EXCEPTION(std::exception, files.update(race));
    QCOMPARE(files.dataAt(0, 259).toString(), QStringLiteral("Stored"));
    QCOMPARE(files.dataAt(0, 263).toString(), QStringLiteral("ST_ST"));
}

QTEST_GUILESS_MAIN(TestBiz)

#include "tst_biz.moc"

#include "athlete.h"
#include "athletesdal_qxorm.h"
#include "configurationsdal_qxorm.h"
#include "daofixture.h"
#include "displayboard.h"
#include "displayboardsdal_qxorm.h"
#include "dualtimeritem.h"
#include "dualtimeritemsdal_qxorm.h"
#include "eventfixture.h"
#include "group.h"
#include "groupsdal_qxorm.h"
#include "nextto.h"
#include "nexttosdal_qxorm.h"
#include "point.h"
#include "pointsdal_qxorm.h"
#include "program.h"
#include "programsdal_qxorm.h"
#include "racefixture.h"
#include "races.h"
#include "rundefinition.h"
#include "rundefinitionsdal_qxorm.h"
#include "setting.h"
#include "settingsdal_qxorm.h"
#include "startinglist.h"
#include "startinglistsdal_qxorm.h"
#include "vqdataexception.h"

#include <QHash>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Vq::Kov3;
namespace Flags = Vq::Kov3::Dal::EventFlags;
using Entities::Athlete;
using Entities::Configuration;
using Entities::Event;
using Entities::NextTo;
using Entities::Program;
using Entities::Race;
using Entities::Setting;
using Exceptions::VqDataException;
using daofixture::addRace;

Q_DECLARE_METATYPE(boost::optional<int>)
using daofixture::newId;
using daofixture::raceRef;
using racefixture::RaceFile;
using racefixture::scalar;

namespace {

QSharedPointer<Setting> makeSetting(const QVariant &race, const QString &name, const QString &value,
                                    const QString &id = newId())
{
    auto setting = QSharedPointer<Setting>::create(QVariant(id));
    setting->setIdRace(raceRef(race));
    setting->setParameterName(name);
    setting->setDataValue(value);
    return setting;
}

QStringList settingRows(const QVariant &race)
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    q.prepare(QStringLiteral("SELECT idSetting || '=' || ParameterName || '=' || DataValue FROM Settings WHERE "
                             "idRace = :r ORDER BY ParameterName"));
    q.bindValue(QStringLiteral(":r"), race);
    QStringList rows;
    if (q.exec()) {
        while (q.next())
            rows << q.value(0).toString();
    }
    return rows;
}

using RaceRowOf = std::shared_ptr<Dal_QxORM::Races> (*)(const QSharedPointer<Race> &);

// The race row that converting one child of the race gives.
template <typename Dao, typename E>
std::shared_ptr<Dal_QxORM::Races> raceRowOfChild(const QSharedPointer<Race> &race)
{
    auto child = QSharedPointer<E>::create(QVariant(newId()));
    child->setIdRace(race);
    return Dao().toPersistent(child)->getidRace();
}

} // namespace

class TestDaos : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_file.reset(new RaceFile); m_file->open(); }
    void cleanup() { m_file.reset(); }

    void listByProgram_data();
    void listByProgram();
    void programConversions();
    void conversionOfCyclicGraphEnds();
    void raceIsWrittenByItsKeyOnly_data();
    void raceIsWrittenByItsKeyOnly();
    void configurationWithoutProgram();

    void settingUpsertKeepsOneRowPerName();
    void settingUpsertWithStoredIdReplacesRows();
    void settingGet();
    void settingUpdate();
    void settingListFilterSortedByName();
    void settingCopyFromRace();
    void settingCopyIntoRaceWithSameNamesRollsBack();
    void settingWithoutRaceOrValueFails();

    void nextToNeighbours_data();
    void nextToNeighbours();
    void nextToSetAsideAndNullFlag();
    void nextToRowIndex();
    void nextToConversions();

    void eventRoundTripKeepsEveryColumn_data();
    void eventRoundTripKeepsEveryColumn();
    void eventConversions();
    void eventDefaultOrder();

private:
    std::unique_ptr<RaceFile> m_file;
};

void TestDaos::listByProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("versionType");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ST standard") << "ST" << 0 << QStringList{"ST_ST=Standard", "ST_AS=Alpine Ski", "ST_NS=Nordic Ski"};
    QTest::newRow("BK") << "BK" << 0 << QStringList{"BK_ST=Standard"};
    QTest::newRow("other version") << "ST" << 1 << QStringList();
    QTest::newRow("unknown program") << "XX" << 0 << QStringList();
    QTest::newRow("quote in id") << "ST' OR 1=1 --" << 0 << QStringList();
}

void TestDaos::listByProgram()
{
    QFETCH(QString, program);
    QFETCH(int, versionType);
    QFETCH(QStringList, expected);
    const auto configurations = Dal_QxORM::ConfigurationsDal().listByProgram(program, versionType);
    QStringList got;
    for (const auto &c : configurations) {
        got << c->getIdConfiguration() + QLatin1Char('=') + c->getConfigurationName();
        // Fetched without relations: the program carries only its id.
        QVERIFY(c->getIdProgram());
        QCOMPARE(c->getIdProgram()->getIdProgram(), program);
        QVERIFY(c->getIdProgram()->getProgramName().isEmpty());
        QVERIFY(c->getRaces().isEmpty());
    }
    QCOMPARE(got, expected);
}

void TestDaos::programConversions()
{
    Dal_QxORM::ProgramsDal dao;
    QVERIFY(!dao.toPersistent({}));
    QVERIFY(!dao.toEntity({}));

    auto program = QSharedPointer<Program>::create(QStringLiteral("ST"));
    program->setProgramName(QStringLiteral("Stopwatch"));
    QCOMPARE(dao.toPersistent(program)->list_of_Configurations().count(), 0);

    program->getConfigurationsRef() << QSharedPointer<Configuration>::create(QStringLiteral("ST_ST"))
                                    << QSharedPointer<Configuration>::create(QStringLiteral("ST_AS"));
    const auto row = dao.toPersistent(program);
    QCOMPARE(row->getidProgram(), QStringLiteral("ST"));
    QVERIFY(!row->getRowIndex_());
    QCOMPARE(row->list_of_Configurations().count(), 2);
    QCOMPARE(row->list_of_Configurations().getKeyByIndex(0), QStringLiteral("ST_ST"));
    QCOMPARE(row->list_of_Configurations().getKeyByIndex(1), QStringLiteral("ST_AS"));

    // A NULL RowIndex stays absent, not 0.
    const auto back = dao.toEntity(row);
    QVERIFY(!back->getRowIndex());
    QCOMPARE(back->getConfigurations().size(), 2);
    QCOMPARE(back->getConfigurations().at(1)->getIdConfiguration(), QStringLiteral("ST_AS"));

    // Read from the seed rows.
    const auto stored = dao.getSingle(QStringLiteral("ST"), false);
    QVERIFY(stored->getRowIndex());
}

void TestDaos::conversionOfCyclicGraphEnds()
{
    // A program whose configuration points back at it.
    auto program = QSharedPointer<Program>::create(QStringLiteral("ST"));
    auto configuration = QSharedPointer<Configuration>::create(QStringLiteral("ST_ST"));
    configuration->setIdProgram(program);
    program->getConfigurationsRef() << configuration;
    const auto row = Dal_QxORM::ProgramsDal().toPersistent(program);
    const auto inner = row->list_of_Configurations().getByIndex(0)->getidProgram();
    QVERIFY(inner);
    QCOMPARE(inner->getidProgram(), QStringLiteral("ST"));
    QCOMPARE(inner->list_of_Configurations().count(), 0);
    program->getConfigurationsRef().clear(); // break the cycle for the shared pointers
}

void TestDaos::raceIsWrittenByItsKeyOnly_data()
{
    QTest::addColumn<QString>("child");
    for (const char *child : {"event", "setting", "next-to", "athlete", "starting list", "group", "point",
                              "run definition", "displayboard", "dual timer item"})
        QTest::newRow(child) << QString::fromLatin1(child);
}

void TestDaos::raceIsWrittenByItsKeyOnly()
{
    QFETCH(QString, child);
    static const QHash<QString, RaceRowOf> convert{
        {"event", &raceRowOfChild<Dal_QxORM::EventsDal, Event>},
        {"setting", &raceRowOfChild<Dal_QxORM::SettingsDal, Setting>},
        {"next-to", &raceRowOfChild<Dal_QxORM::NextTosDal, NextTo>},
        {"athlete", &raceRowOfChild<Dal_QxORM::AthletesDal, Athlete>},
        {"starting list", &raceRowOfChild<Dal_QxORM::StartingListsDal, Entities::StartingList>},
        {"group", &raceRowOfChild<Dal_QxORM::GroupsDal, Entities::Group>},
        {"point", &raceRowOfChild<Dal_QxORM::PointsDal, Entities::Point>},
        {"run definition", &raceRowOfChild<Dal_QxORM::RunDefinitionsDal, Entities::RunDefinition>},
        {"displayboard", &raceRowOfChild<Dal_QxORM::DisplayboardsDal, Entities::Displayboard>},
        {"dual timer item", &raceRowOfChild<Dal_QxORM::DualTimerItemsDal, Entities::DualTimerItem>}};
    QVERIFY(convert.contains(child));

    // A race as loaded with its relations, then renamed in memory.
    const QVariant id = addRace(QStringLiteral("Stored"));
    auto race = raceRef(id);
    race->setRaceName(QStringLiteral("Renamed"));
    auto event = QSharedPointer<Event>::create(QVariant(newId()));
    event->setIdRace(race);
    race->getEventsRef() << event;
    race->getSettingsRef() << makeSetting(id, QStringLiteral("P"), QStringLiteral("1"));
    race->getAthletesRef() << QSharedPointer<Athlete>::create(QVariant(newId()));
    const auto breakCycle = qScopeGuard([&race] { race->getEventsRef().clear(); });

    const auto row = convert.value(child)(race);
    QVERIFY(row);
    QCOMPARE(row->getidRace(), id);
    QVERIFY(row->getRaceName().isEmpty());
    QCOMPARE(row->list_of_Events().count(), 0);
    QCOMPARE(row->list_of_Settings().count(), 0);
    QCOMPARE(row->list_of_Athletes().count(), 0);
}

void TestDaos::configurationWithoutProgram()
{
    auto row = std::make_shared<Dal_QxORM::Configurations>(QStringLiteral("X"));
    auto entity = Dal_QxORM::ConfigurationsDal().toEntity(row);
    QVERIFY(!entity->getIdProgram());
    QCOMPARE(entity->getIdConfiguration(), QStringLiteral("X"));
}

void TestDaos::settingUpsertKeepsOneRowPerName()
{
    const QVariant race = addRace();
    Dal_QxORM::SettingsDal dao;
    const QString first = newId(), second = newId();
    dao.add(makeSetting(race, QStringLiteral("P"), QStringLiteral("1"), first));
    auto written = makeSetting(race, QStringLiteral("P"), QStringLiteral("2"), second);
    QCOMPARE(dao.add(written), written);
    QCOMPARE(settingRows(race), QStringList{second + QStringLiteral("=P=2")});
}

void TestDaos::settingUpsertWithStoredIdReplacesRows()
{
    const QVariant race = addRace();
    Dal_QxORM::SettingsDal dao;
    const QString a = newId(), b = newId();
    dao.add(makeSetting(race, QStringLiteral("A"), QStringLiteral("1"), a));
    dao.add(makeSetting(race, QStringLiteral("B"), QStringLiteral("2"), b));
    // The id of A with the name B meets both rows: one row remains.
    dao.add(makeSetting(race, QStringLiteral("B"), QStringLiteral("3"), a));
    QCOMPARE(settingRows(race), QStringList{a + QStringLiteral("=B=3")});
}

void TestDaos::settingGet()
{
    const QVariant race = addRace();
    Dal_QxORM::SettingsDal dao;
    dao.add(makeSetting(race, QStringLiteral("Empty"), QString(QLatin1String(""))));
    dao.add(makeSetting(race, QStringLiteral("Name"), QStringLiteral("Value")));
    QVERIFY(!dao.get(race, QStringLiteral("Missing")).isValid());
    QCOMPARE(dao.get(race, QStringLiteral("Name")), QVariant(QStringLiteral("Value")));
    const QVariant empty = dao.get(race, QStringLiteral("Empty"));
    QVERIFY(empty.isValid());
    QCOMPARE(empty.toString(), QString());
    QVERIFY(!dao.get(addRace(), QStringLiteral("Name")).isValid());
}

void TestDaos::settingUpdate()
{
    const QVariant race = addRace();
    Dal_QxORM::SettingsDal dao;
    const QString id = newId();
    dao.update(makeSetting(race, QStringLiteral("New"), QStringLiteral("x"), id));
    QCOMPARE(settingRows(race), QStringList{id + QStringLiteral("=New=x")});
    // The list update is the generic one: a row that does not exist stays absent.
    const QString other = newId();
    dao.update(QList<QSharedPointer<Setting>>{makeSetting(race, QStringLiteral("Other"), QStringLiteral("y"), other),
                                              makeSetting(race, QStringLiteral("New"), QStringLiteral("z"), id)});
    QCOMPARE(settingRows(race), QStringList{id + QStringLiteral("=New=z")});
}

void TestDaos::settingListFilterSortedByName()
{
    const QVariant race = addRace(QStringLiteral("Sorted"));
    const QVariant otherRace = addRace();
    Dal_QxORM::SettingsDal dao;
    for (const char *name : {"c", "a", "b"})
        dao.add(makeSetting(race, QString::fromLatin1(name), QStringLiteral("v")));
    dao.add(makeSetting(otherRace, QStringLiteral("0"), QStringLiteral("v")));
    const auto settings = dao.listFilter(race);
    QStringList names;
    for (const auto &s : settings) {
        names << s->getParameterName();
        // Loaded with its relation: the race carries its columns.
        QCOMPARE(s->getIdRace()->getRaceName(), QStringLiteral("Sorted"));
    }
    QCOMPARE(names, (QStringList{"a", "b", "c"}));
    QVERIFY(dao.listFilter(newId()).isEmpty());
}

void TestDaos::settingCopyFromRace()
{
    const QVariant source = addRace();
    const QVariant target = addRace();
    Dal_QxORM::SettingsDal dao;
    dao.add(makeSetting(source, QStringLiteral("A"), QStringLiteral("1")));
    dao.add(makeSetting(source, QStringLiteral("B"), QStringLiteral("2")));
    dao.copyFromRace(source, target);
    QCOMPARE(dao.get(target, QStringLiteral("A")).toString(), QStringLiteral("1"));
    QCOMPARE(dao.get(target, QStringLiteral("B")).toString(), QStringLiteral("2"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT idSetting) FROM Settings")).toInt(), 4);
    // A race without settings copies nothing and reports nothing.
    const QVariant empty = addRace();
    dao.copyFromRace(empty, target);
    QCOMPARE(dao.listFilter(target).size(), 2);
}

void TestDaos::settingCopyIntoRaceWithSameNamesRollsBack()
{
    const QVariant source = addRace();
    const QVariant target = addRace();
    Dal_QxORM::SettingsDal dao;
    dao.add(makeSetting(source, QStringLiteral("A"), QStringLiteral("1")));
    dao.add(makeSetting(source, QStringLiteral("B"), QStringLiteral("2")));
    dao.add(makeSetting(target, QStringLiteral("B"), QStringLiteral("old")));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Setting>, dao.copyFromRace(source, target));
    QCOMPARE(dao.listFilter(target).size(), 1);
    QCOMPARE(dao.get(target, QStringLiteral("B")).toString(), QStringLiteral("old"));
}

void TestDaos::settingWithoutRaceOrValueFails()
{
    Dal_QxORM::SettingsDal dao;
    auto noRace = QSharedPointer<Setting>::create(QVariant(newId()));
    noRace->setParameterName(QStringLiteral("P"));
    noRace->setDataValue(QStringLiteral("v"));
    try {
        dao.add(noRace);
        QFAIL("a setting without race was stored");
    } catch (const VqDataException<Setting> &e) {
        QCOMPARE(e.entity(), noRace);
    }
    // A value never assigned is NULL, which the column refuses.
    auto noValue = makeSetting(addRace(), QStringLiteral("P"), QString());
    QVERIFY_THROWS_EXCEPTION(VqDataException<Setting>, dao.add(noValue));
}

namespace {

QSharedPointer<NextTo> makeNextTo(const QVariant &race, qint64 position, qint64 bib, qint64 channel,
                                  boost::optional<qint64> flag = qint64(0), boost::optional<qint64> ticks = {})
{
    auto entry = QSharedPointer<NextTo>::create(QVariant(newId()));
    entry->setIdRace(raceRef(race));
    entry->setRowIndex(position);
    entry->setBibNumber(bib);
    entry->setRun(1);
    entry->setLogicalChannel(channel);
    entry->setFlag(flag);
    entry->setTicks(ticks);
    return entry;
}

QString describe(const QSharedPointer<NextTo> &entry)
{
    return entry ? QStringLiteral("%1@%2:%3").arg(entry->getBibNumber()).arg(entry->getLogicalChannel())
                       .arg(entry->getRowIndex())
                 : QStringLiteral("null");
}

} // namespace

void TestDaos::nextToNeighbours_data()
{
    QTest::addColumn<boost::optional<int>>("channel");
    QTest::addColumn<bool>("onlyLaps");
    QTest::addColumn<boost::optional<int>>("bib");
    QTest::addColumn<boost::optional<bool>>("forward");
    QTest::addColumn<QString>("expected");
    using I = boost::optional<int>;
    using B = boost::optional<bool>;
    QTest::newRow("after 7") << I(1) << false << I(7) << B(true) << "9@1:2";
    QTest::newRow("before 7") << I(1) << false << I(7) << B(false) << "5@1:0";
    QTest::newRow("after the last") << I(1) << false << I(9) << B(true) << "null";
    QTest::newRow("before the first") << I(1) << false << I(5) << B(false) << "null";
    QTest::newRow("bib without entry") << I(1) << false << I(4) << B(true) << "null";
    QTest::newRow("bib without direction") << I() << false << I(7) << B() << "7@1:1";
    QTest::newRow("bib without channel") << I() << false << I(9) << B(true) << "9@1:2";
    QTest::newRow("first") << I() << false << I() << B() << "2@0:0";
    QTest::newRow("first, forward") << I() << false << I() << B(true) << "2@0:0";
    QTest::newRow("bib 0 is no bib") << I() << false << I(0) << B(true) << "2@0:0";
    QTest::newRow("last") << I() << false << I() << B(false) << "3@65535:0";
    QTest::newRow("last, laps only") << I() << true << I() << B(false) << "9@1:2";
    QTest::newRow("first of channel 1") << I(1) << false << I() << B() << "5@1:0";
    QTest::newRow("stop bib, laps only") << I() << true << I(3) << B() << "null";
}

void TestDaos::nextToNeighbours()
{
    QFETCH(boost::optional<int>, channel);
    QFETCH(bool, onlyLaps);
    QFETCH(boost::optional<int>, bib);
    QFETCH(boost::optional<bool>, forward);
    QFETCH(QString, expected);
    const QVariant race = addRace();
    Dal_QxORM::NextTosDal dao;
    dao.add(makeNextTo(race, 0, 5, 1));
    dao.add(makeNextTo(race, 1, 7, 1));
    dao.add(makeNextTo(race, 2, 9, 1));
    dao.add(makeNextTo(race, 0, 2, 0));
    dao.add(makeNextTo(race, 0, 3, 65535));
    dao.add(makeNextTo(addRace(), 3, 8, 1)); // another race's queue
    QCOMPARE(describe(dao.getNextTo(race, channel, onlyLaps, bib, forward)), expected);
}

void TestDaos::nextToSetAsideAndNullFlag()
{
    const QVariant race = addRace();
    Dal_QxORM::NextTosDal dao;
    dao.add(makeNextTo(race, 0, 5, 1));
    dao.add(makeNextTo(race, 1, 7, 1));
    dao.add(makeNextTo(race, 2, 9, 1, Flags::NEXTTO_SET_ASIDE_FLAG));
    dao.add(makeNextTo(race, 3, 11, 1, boost::none));
    QCOMPARE(describe(dao.getNextTo(race, 1, false, 7, true)), QStringLiteral("null"));
    QCOMPARE(describe(dao.getNextTo(race, 1, false, 9, false)), QStringLiteral("7@1:1"));
    QCOMPARE(describe(dao.existsNextTo(race, 7, 1, 1)), QStringLiteral("7@1:1"));
    QCOMPARE(describe(dao.existsNextTo(race, 9, 1, 1)), QStringLiteral("null"));
    QCOMPARE(describe(dao.existsNextTo(race, 11, 1, 1)), QStringLiteral("null"));
    QCOMPARE(describe(dao.existsNextTo(race, 7, 2, 1)), QStringLiteral("null"));
}

void TestDaos::nextToRowIndex()
{
    const QVariant race = addRace();
    Dal_QxORM::NextTosDal dao;
    auto first = makeNextTo(race, -1, 3, 1, 0, 100);
    QCOMPARE(dao.setRowIndex(race, first), 0);
    QCOMPARE(first->getRowIndex(), 0);
    dao.add(first);
    dao.add(makeNextTo(race, 1, 4, 1, 0, 300));

    auto between = makeNextTo(race, -1, 6, 1, 0, 200);
    QSignalSpy moved(between.data(), &NextTo::RowIndexChanged);
    QCOMPARE(dao.setRowIndex(race, between), 1);
    QCOMPARE(moved.count(), 1);
    dao.add(between);
    // Equal ticks: the lower bib comes first.
    auto tie = makeNextTo(race, -1, 2, 1, 0, 300);
    QCOMPARE(dao.setRowIndex(race, tie), 2);
    dao.add(tie);
    auto untimed = makeNextTo(race, -1, 1, 1);
    QCOMPARE(dao.setRowIndex(race, untimed), 4);
    dao.add(untimed);
    QCOMPARE(dao.setRowIndex(race, makeNextTo(race, -1, 1, 2)), 0); // another channel's queue is empty

    QStringList queue;
    for (const auto &entry : dao.list(false))
        queue << describe(entry);
    QCOMPARE(queue, (QStringList{"3@1:0", "6@1:1", "2@1:2", "4@1:3", "1@1:4"}));
}

void TestDaos::nextToConversions()
{
    Dal_QxORM::NextTosDal dao;
    QVERIFY(!dao.toPersistent({}));
    QVERIFY(!dao.toEntity({}));
    auto entry = makeNextTo(newId(), 4, 12, 1, boost::none, 77);
    auto event = QSharedPointer<Event>::create(QVariant(newId()));
    entry->setIdEvent(event);
    const auto row = dao.toPersistent(entry);
    QVERIFY(!row->getFlag_());
    QCOMPARE(row->getTicks_(), boost::optional<qint64>(77));
    QCOMPARE(row->getidEvent()->getidEvent(), event->getIdEvent());
    const auto back = dao.toEntity(row);
    QVERIFY(!back->getFlag());
    QCOMPARE(back->getIdEvent()->getIdEvent(), event->getIdEvent());
    QCOMPARE(back->getIdRace()->getIdRace(), entry->getIdRace()->getIdRace());
}

void TestDaos::eventRoundTripKeepsEveryColumn_data()
{
    QTest::addColumn<bool>("allSet");
    QTest::newRow("every optional set") << true;
    QTest::newRow("every optional absent") << false;
}

void TestDaos::eventRoundTripKeepsEveryColumn()
{
    QFETCH(bool, allSet);
    const QVariant race = addRace(QStringLiteral("Round trip"));
    auto event = QSharedPointer<Event>::create(QVariant(newId()));
    event->setIdRace(raceRef(race));
    event->setLastModifiedDate(Q_INT64_C(1234567890123));
    event->setRowIndex(17);
    event->setBibNumber(42);
    event->setRun(2);
    event->setPhysicalChannel(3);
    event->setLogicalChannel(65535);
    event->setFlag(allSet ? std::numeric_limits<qint64>::min() | Q_INT64_C(0x40000000) : Q_INT64_C(0x1000000));
    if (allSet) {
        event->setTicks(Q_INT64_C(0x7fffffffffffffff));
        event->setTicksAux(-5);
        event->setPenalty(0.1);
        event->setRadioSpeed(7);
        event->setAux(-1);
        event->setTimeCorrection(-50000);
        event->setExtra(QStringLiteral("{not json'\"; DROP TABLE Events; --"));
        event->setAux2(9);
        event->setDeviceId(123456789);
        event->setX(1.25);
        event->setY(-2.5);
        event->setZ(1e-300);
        event->setIdSync(11);
        event->setSyncOrigin(12);
        event->setDeviceType(QStringLiteral("KV3"));
        event->setDeviceSerialNumber(QString(QLatin1String("")));
        event->setDeviceVersionNumber(QStringLiteral("1.2.3"));
    }
    Dal_QxORM::EventsDal dao;
    dao.add(event);
    const auto read = dao.getSingle(event->getIdEvent(), false);
    for (int i = 0; i < Event::staticMetaObject.propertyCount(); ++i) {
        const QMetaProperty p = Event::staticMetaObject.property(i);
        if (qstrcmp(p.name(), "idRace") == 0 || qstrcmp(p.name(), "NextTos") == 0)
            continue;
        QCOMPARE(p.read(read.data()), p.read(event.data()));
    }
    QCOMPARE(read->getIdRace()->getIdRace(), race);
    if (!allSet) {
        QVERIFY(!read->getTicks());
        QVERIFY(!read->getPenalty());
        QVERIFY(!read->getExtra());
    }
}

void TestDaos::eventConversions()
{
    Dal_QxORM::EventsDal dao;
    QVERIFY(!dao.toPersistent({}));
    QVERIFY(!dao.toEntity({}));

    auto event = QSharedPointer<Event>::create(QVariant(newId()));
    QCOMPARE(dao.toPersistent(event)->list_of_NextTos().count(), 0);
    QVERIFY(!dao.toPersistent(event)->getidRace());
    auto a = QSharedPointer<NextTo>::create(QVariant(newId()));
    auto b = QSharedPointer<NextTo>::create(QVariant(newId()));
    a->setIdEvent(event); // points back at the event being converted
    event->getNextTosRef() << a << b;
    const auto row = dao.toPersistent(event);
    QCOMPARE(row->list_of_NextTos().count(), 2);
    QCOMPARE(row->list_of_NextTos().getKeyByIndex(0), a->getIdNextTo());
    QCOMPARE(row->list_of_NextTos().getKeyByIndex(1), b->getIdNextTo());
    QCOMPARE(row->list_of_NextTos().getByIndex(0)->getidEvent()->getidEvent(), event->getIdEvent());
    event->getNextTosRef().clear();

    // Back to an entity: the list is filled without a signal, no race gives no race signal.
    row->setidRace(nullptr);
    const auto entity = dao.toEntity(row);
    QCOMPARE(entity->getNextTos().size(), 2);
    QCOMPARE(entity->getNextTos().at(1)->getIdNextTo(), b->getIdNextTo());
    QVERIFY(!entity->getIdRace());
}

void TestDaos::eventDefaultOrder()
{
    const QVariant race = addRace();
    eventfixture::addEvents(race, {{"first", 1, 1, 0, 0, 10, {}}, {"second", 2, 1, 0, 0, 5, {}}});
    Dal_QxORM::EventsDal dao;
    QCOMPARE(eventfixture::tags(dao.list(false)), (QStringList{"first", "second"}));
    QCOMPARE(eventfixture::tags(dao.list(2, 1, false)), QStringList{"second"});
}

QTEST_GUILESS_MAIN(TestDaos)
#include "tst_daos.moc"

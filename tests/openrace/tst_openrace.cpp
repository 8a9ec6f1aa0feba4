#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventsbiz.h"
#include "race.h"
#include "racefixture.h"
#include "raceparameters.h"
#include "racesbiz.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"
#include "qxsqldatabase.h"
#include "timecontext.h"

#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using daofixture::newId;
using daofixture::raceRef;

namespace {

// A race of the file as the application hands it to the open race: with its
// configuration and that configuration's program.
QSharedPointer<Entities::Race> loadRace(const QVariant &id, const QString &configuration = QStringLiteral("ST_ST"))
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(configuration, true));
    return race;
}

QVariant addRace(const QString &name, const QString &configuration = QStringLiteral("ST_ST"))
{
    auto race = raceRef(newId());
    race->setRaceName(name);
    race->setRaceDate(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    race->setSessionId(QStringLiteral("session-7"));
    race->setOperator(QStringLiteral("Anna"));
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>::create(configuration));
    Biz::RacesBiz().add(race);
    return race->getIdRace();
}

QString text(const RunningRace &race, const QString &key)
{
    const RaceParameter *p = RaceParameters::find(key);
    return RaceParameters::format(*p, p->read(race));
}

bool setText(RunningRace &race, const QString &key, const QString &value)
{
    const RaceParameter *p = RaceParameters::find(key);
    QVariant parsed;
    return RaceParameters::parse(*p, value, parsed) && p->write(race, parsed);
}

QStringList allTexts(const RunningRace &race)
{
    QStringList texts;
    for (const RaceParameter &p : RaceParameters::table())
        texts << p.key + QLatin1Char('=') + RaceParameters::format(p, p.read(race));
    return texts;
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

class TestOpenRace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void defaultsOnNewRace();
    void valueSurvivesReopening_data();
    void valueSurvivesReopening();
    void reopeningKeepsRaceRow();
    void jsonOutAndIn();
    void jsonMessageChangesOnlyValidMembers_data();
    void jsonMessageChangesOnlyValidMembers();
    void jsonMessageRefusedWhenReceivingIsOff();
    void precision_data();
    void precision();
    void currentRunSignalsAndSaves();
    void channelMaps_data();
    void channelMaps();
    void holdoffs();
    void channelReadsFromAnotherThread();
    void storedMapLaidOverDefault();
    void referenceWindow_data();
    void referenceWindow();
    void speedLengthsAndRuns();
    void xmlExportAndImport();
    void clearRaceEventsKeepsOthers();
    void importFromOtherRaceFile_data();
    void importFromOtherRaceFile();
    void initFailureUndoes();
    void openAndClose100Times();

private:
    QSharedPointer<RunningRace> open(const QVariant &id, bool isNew, const QString &configuration = QStringLiteral("ST_ST"));
    void close(QSharedPointer<RunningRace> &race);

    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_race;
};

void TestOpenRace::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixOpenRace"));
    Entities::registerMetaTypes();
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void TestOpenRace::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestOpenRace::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_race = addRace(QStringLiteral("Main"));
}

void TestOpenRace::cleanup()
{
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

QSharedPointer<RunningRace> TestOpenRace::open(const QVariant &id, bool isNew, const QString &configuration)
{
    auto race = QSharedPointer<RunningRace>::create(nullptr, loadRace(id, configuration), isNew);
    race->init(QString(), false, false);
    return race;
}

void TestOpenRace::close(QSharedPointer<RunningRace> &race)
{
    application->setIsRaceClosing(true);
    race->closeThreads();
    race->closeRace();
    QVERIFY(!application->isRaceClosing());
    race.reset();
}

void TestOpenRace::defaultsOnNewRace()
{
    // Nothing stored for this race: every parameter reads its default.
    RunningRace race(nullptr, loadRace(m_race), true);
    QVERIFY(race.loadRaceParameters());
    for (const RaceParameter &p : RaceParameters::table()) {
        // Maps keep what they hold when nothing is stored; the configuration is the race's own.
        if (p.type == ParameterType::Json || p.key == QLatin1String("IdConfiguration"))
            continue;
        QCOMPARE(p.key + QLatin1Char('=') + text(race, p.key), p.key + QLatin1Char('=') + RaceParameters::format(p, p.defaultValue));
    }
    QCOMPARE(race.getPhysic2Logic(1), 0u);
    QCOMPARE(race.getPhysic2Logic(9), RunningRace::NotAssigned);
}

void TestOpenRace::valueSurvivesReopening_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("precision") << "TimePrecision" << "3";
    QTest::newRow("rounding") << "TimeRounding2" << "2500";
    QTest::newRow("flag") << "IsCronoCut" << "1";
    QTest::newRow("enum") << "SpeedUnit" << "2";
    QTest::newRow("run") << "CurrentRun" << "4";
    QTest::newRow("zoom") << "EmulatorDisplayboardZoom" << "1.5";
    QTest::newRow("64-bit hold-off") << "HoldoffTimes" << R"({"1":3000000,"2":50})";
    QTest::newRow("64-bit reference") << "ReferenceTimes" << R"({"1":3000000000,"2":7})";
    QTest::newRow("reference data") << "ReferenceData" << R"([{"key":[1],"lowerGap":2,"time":3000000000,"upperGap":0}])";
    QTest::newRow("optional set") << "ReferenceBibNumber" << "12";
    QTest::newRow("optional flag unset") << "ReferenceIsForerunner" << "";
    QTest::newRow("trigger") << "TriggerDirection" << R"({"2":1,"3":2})";
    QTest::newRow("noise filter") << "IsNoiseFilterLapOn" << "0";
}

void TestOpenRace::valueSurvivesReopening()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    auto race = open(m_race, true);
    QVERIFY(setText(*race, key, value));
    close(race);
    race = open(m_race, false);
    QCOMPARE(text(*race, key), value);
    close(race);
}

void TestOpenRace::reopeningKeepsRaceRow()
{
    auto race = open(m_race, false);
    close(race);
    const auto stored = Biz::RacesBiz().getSingle(m_race, false);
    QCOMPARE(stored->getRaceDate(), boost::optional<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(10, 0))));
    QCOMPARE(stored->getSessionId(), boost::optional<QString>(QStringLiteral("session-7")));
    QCOMPARE(stored->getOperator(), boost::optional<QString>(QStringLiteral("Anna")));
}

void TestOpenRace::jsonOutAndIn()
{
    auto first = open(m_race, true);
    QVERIFY(setText(*first, QStringLiteral("TimePrecision"), QStringLiteral("1")));
    QVERIFY(setText(*first, QStringLiteral("TimeRounding2"), QStringLiteral("25")));
    QVERIFY(setText(*first, QStringLiteral("Physic2Logic"), QStringLiteral(R"({"1":5})")));
    QVERIFY(setText(*first, QStringLiteral("ReferenceTimes"), QStringLiteral(R"({"1":4000000000})")));
    QVERIFY(setText(*first, QStringLiteral("IsMultibase"), QStringLiteral("0")));
    const QString message = first->getJsonRaceParameters(true, true);
    QVERIFY(message.startsWith(QLatin1Char('\t')) && message.endsWith(QChar(2)));
    const QString other = first->getJsonRaceParameters(true, false);
    const QJsonObject envelope = QJsonDocument::fromJson(other.toUtf8()).object();
    QCOMPARE(envelope.value(QStringLiteral("Header")).toObject().value(QStringLiteral("Type")).toString(), QStringLiteral("Commands"));
    QCOMPARE(envelope.value(QStringLiteral("Header")).toObject().value(QStringLiteral("Section")).toString(), QStringLiteral("Settings"));
    QVERIFY(QJsonDocument::fromJson(message.mid(1, message.size() - 2).toUtf8()).object().value(QStringLiteral("Header")).toObject().value(QStringLiteral("ID"))
            != envelope.value(QStringLiteral("Header")).toObject().value(QStringLiteral("ID")));
    const QStringList sent = allTexts(*first);
    close(first);

    const QVariant otherRace = addRace(QStringLiteral("Mirror"));
    auto second = open(otherRace, true);
    QVERIFY(allTexts(*second) != sent);
    second->convertJSonArray(QStringLiteral("Settings"), envelope.value(QStringLiteral("Data")).toArray());
    QCOMPARE(allTexts(*second), sent);
    close(second);
}

void TestOpenRace::jsonMessageChangesOnlyValidMembers_data()
{
    QTest::addColumn<QString>("members");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("unknown key") << R"({"NoSuchKey":"1","SpeedUnit":"3"})" << QStringList {"SpeedUnit=3"};
    QTest::newRow("wrong type") << R"({"TimePrecision":"abc","IsCronoCut":true})" << QStringList {"IsCronoCut=1"};
    QTest::newRow("out of range") << R"({"SpeedUnit":"9","MaxRuns":"3"})" << QStringList {"MaxRuns=3"};
    QTest::newRow("unknown precision") << R"({"TimePrecision":4})" << QStringList {};
    QTest::newRow("zero unit") << R"({"TimeRounding1":"0"})" << QStringList {};
    QTest::newRow("bad map") << R"({"Physic2Logic":"[1,2]","HoldoffTimes":"{\"1\":\"x\"}"})" << QStringList {};
    QTest::newRow("one member") << R"({"IsGapEnabled":0})" << QStringList {"IsGapEnabled=0"};
    QTest::newRow("empty") << R"({})" << QStringList {};
}

void TestOpenRace::jsonMessageChangesOnlyValidMembers()
{
    QFETCH(QString, members);
    QFETCH(QStringList, changed);
    auto race = open(m_race, true);
    const QStringList before = allTexts(*race);
    const qint64 unit = race->getPrecisionUnit();
    const QJsonObject object = QJsonDocument::fromJson(members.toUtf8()).object();
    race->convertJSonArray(QStringLiteral("Settings"), QJsonArray {object, QStringLiteral("not an object")});
    QStringList differences;
    const QStringList after = allTexts(*race);
    for (int i = 0; i < after.size(); ++i) {
        if (after.at(i) != before.at(i))
            differences << after.at(i);
    }
    QCOMPARE(differences, changed);
    QCOMPARE(race->getPrecisionUnit(), unit);
    QVERIFY(race->getTimeRounding() >= 0);
    close(race);
}

void TestOpenRace::jsonMessageRefusedWhenReceivingIsOff()
{
    auto race = open(m_race, true);
    race->isSendConfigurationFromNet = false;
    const QJsonObject object {{QStringLiteral("SpeedUnit"), QStringLiteral("3")}};
    race->convertJSonArray(QStringLiteral("Settings"), QJsonArray {object});
    QCOMPARE(race->speedUnit, 1);
    race->isSendConfigurationFromNet = true;
    race->convertJSonArray(QStringLiteral("Events"), QJsonArray {object});
    QCOMPARE(race->speedUnit, 1);
    race->convertJSonArray(QStringLiteral("RaceSettings"), QJsonArray {object});
    QCOMPARE(race->speedUnit, 1);
    race->convertJSonArray(QStringLiteral("Settings"), QJsonArray {object});
    QCOMPARE(race->speedUnit, 3);
    close(race);
}

void TestOpenRace::precision_data()
{
    QTest::addColumn<uint>("precision");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("unit");
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<qint64>("rounding");
    // Starting from precision 2 (unit 500) and a rounding of 5 tenths; the
    // tenths of a 5-tick digit truncate.
    QTest::newRow("dmil") << 0u << true << qint64(5) << qint64(2) << qint64(4);
    QTest::newRow("mil") << 1u << true << qint64(50) << qint64(25) << qint64(5);
    QTest::newRow("cen") << 2u << true << qint64(500) << qint64(250) << qint64(5);
    QTest::newRow("dec") << 3u << true << qint64(5000) << qint64(2500) << qint64(5);
    QTest::newRow("four refused") << 4u << false << qint64(500) << qint64(250) << qint64(5);
    QTest::newRow("sec") << 5u << true << qint64(50000) << qint64(25000) << qint64(5);
    QTest::newRow("six refused") << 6u << false << qint64(500) << qint64(250) << qint64(5);
}

void TestOpenRace::precision()
{
    QFETCH(uint, precision);
    QFETCH(bool, accepted);
    QFETCH(qint64, unit);
    QFETCH(qint64, threshold);
    QFETCH(qint64, rounding);
    RunningRace race;
    race.setTimeRounding(5);
    QCOMPARE(race.getRoundingThreshold(), qint64(250));
    QCOMPARE(race.setTimePrecision(precision), accepted);
    QCOMPARE(race.getPrecisionUnit(), unit);
    QCOMPARE(race.getRoundingThreshold(), threshold);
    QCOMPARE(race.getTimeRounding(), rounding);
}

void TestOpenRace::currentRunSignalsAndSaves()
{
    auto race = open(m_race, true);
    QStringList order;
    connect(race.data(), &RunningRace::maxRunsChanged, this, [&order]() { order << "max"; });
    connect(race.data(), &RunningRace::currentRunChanged, this, [&order]() { order << "current"; });
    race->setCurrentRun(1);
    QVERIFY(order.isEmpty());
    race->setCurrentRun(5);
    QCOMPARE(order, (QStringList {"max", "current"}));
    QCOMPARE(race->loadValue<uint>(m_race, QStringLiteral("MaxRuns"), 0u), 5u);
    QCOMPARE(race->loadValue<uint>(m_race, QStringLiteral("CurrentRun"), 0u), 5u);
    race->setCurrentRun(1000);
    QCOMPARE(race->getMaxRuns(), 5u);
    QCOMPARE(race->getCurrentRun(), 1000u);
    race->setMaxRuns(1000);
    QCOMPARE(race->getMaxRuns(), 5u);
    // The time code sees the open race's precision.
    QVERIFY(TimeContext::runningRace());
    QCOMPARE(TimeContext::runningRace()->roundingUnit, race->getPrecisionUnit());
    close(race);
    QVERIFY(!TimeContext::runningRace());
}

void TestOpenRace::channelMaps_data()
{
    QTest::addColumn<int>("physical");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("logical"); // -1: refused
    QTest::newRow("start line falling") << 1 << 0 << 0;
    QTest::newRow("start line rising refused") << 1 << 1 << -1;
    QTest::newRow("start line undefined edge") << 1 << 2 << 0;
    QTest::newRow("lap line rising (up)") << 2 << 1 << 1;
    QTest::newRow("lap line falling refused (up)") << 2 << 0 << -1;
    QTest::newRow("stop line both") << 3 << 1 << 65535;
    QTest::newRow("stop key") << 7 << 0 << 65535;
    QTest::newRow("channel 9 not assigned") << 9 << 0 << -1;
    QTest::newRow("radio start") << 176 << 0 << 0;
    QTest::newRow("radio generic lap") << 190 << 0 << 65526;
    QTest::newRow("multiport C2") << 562 << 0 << 3;
    QTest::newRow("beyond the maps") << 700 << 0 << -1;
    QTest::newRow("negative") << -3 << 0 << -1;
}

void TestOpenRace::channelMaps()
{
    QFETCH(int, physical);
    QFETCH(int, edge);
    QFETCH(int, logical);
    auto race = open(m_race, true);
    race->setTriggerDirection(2, 1);
    race->setTriggerDirection(3, 2);
    const uint mapped = race->getPhysic2Logic(physical);
    const int result = mapped == RunningRace::NotAssigned || !race->acceptsEdge(physical, edge) ? -1 : int(mapped);
    QCOMPARE(result, logical);
    // Reading never adds an entry.
    QVERIFY(!race->channelMaps()->physic2Logic.contains(700));
    QVERIFY(!race->channelMaps()->triggerDirection.contains(physical) || physical == 2 || physical == 3);
    close(race);
}

void TestOpenRace::holdoffs()
{
    auto race = open(m_race, true);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(1), 500);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(560), 500);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(6), 50);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(0), 200);
    QCOMPARE(race->getHoldoffTimes(0), 500);
    QCOMPARE(race->getHoldoffTimes(12345), 0);
    race->setHoldoffTimes(65531, 0);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(176), 1);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(2), 0);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(5), 50);
    QCOMPARE(race->getListPhysic2Logic().mid(0, 3), (QVariantList {0u, 65535u, 1u}));
    QVERIFY(!race->getListPhysic2Logic().contains(65533u));
    close(race);
}

void TestOpenRace::channelReadsFromAnotherThread()
{
    // The intake reads while the settings page edits: every read sees either
    // the old or the new assignment, never a half-made map.
    RunningRace race;
    std::atomic<bool> stop {false};
    std::atomic<int> wrong {0};
    QThread *reader = QThread::create([&]() {
        while (!stop.load()) {
            const uint v = race.getPhysic2Logic(1);
            if (v != 0u && v != 3u)
                ++wrong;
            if (race.getPhysic2Logic(2) != 1u)
                ++wrong;
        }
    });
    reader->start();
    for (int i = 0; i < 2000; ++i)
        race.setPhysic2Logic(1, i % 2 ? 3u : 0u);
    stop = true;
    reader->wait();
    delete reader;
    QCOMPARE(wrong.load(), 0);
}

void TestOpenRace::storedMapLaidOverDefault()
{
    auto race = open(m_race, true);
    QVERIFY(race->saveValue(QStringLiteral("Physic2Logic"), QStringLiteral(R"({"1":3})")));
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(race->getPhysic2Logic(1), 3u);
    QCOMPARE(race->getPhysic2Logic(2), 1u);
    QCOMPARE(race->getPhysic2Logic(50), RunningRace::NotAssigned);
    // A stored text that is no map is not taken.
    QVERIFY(race->saveValue(QStringLiteral("Physic2Logic"), QStringLiteral("{}x")));
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(race->getPhysic2Logic(1), 3u);
    close(race);
}

void TestOpenRace::referenceWindow_data()
{
    QTest::addColumn<qlonglong>("time");
    QTest::addColumn<bool>("inside");
    QTest::newRow("before") << qlonglong(399999) << false;
    QTest::newRow("lower bound") << qlonglong(400000) << true;
    QTest::newRow("far later") << qlonglong(90000000) << true;
}

void TestOpenRace::referenceWindow()
{
    QFETCH(qlonglong, time);
    QFETCH(bool, inside);
    RunningRace race;
    race.isReferenceTimeEnabled = true;
    race.setListReferenceData({QVariantList {1, 500000, 2, 0}, QVariantList {2}});
    QCOMPARE(race.checkInReference(1, time), inside);
    QVERIFY(!race.getReferenceMaxTime(1).isValid());
    QCOMPARE(race.getReferenceMinTime(1).toLongLong(), 400000);
    QVERIFY(!race.existsReference(2));
    race.isReferenceTimeEnabledForFinish = false;
    QVERIFY(race.checkInReference(65535, 0));
}

void TestOpenRace::speedLengthsAndRuns()
{
    RunningRace race;
    race.setAverageSpeedLength(0, 150000);
    race.setAverageSpeedLength(2, 65526);
    race.setAverageSpeedLength(3, 0);
    QCOMPARE(race.getAverageSpeedLength(3), 0u);
    QCOMPARE(race.getListAverageSpeedLength(), (QVariantList {150000u, 65526u}));
    QCOMPARE(race.getListAverageSpeedLogicalChannel(), (QVariantList {0, 2}));
    race.resetRunForTotal(2);
    QCOMPARE(race.getListRunsForTotal(), (QVariantList {2}));
    QVERIFY(!race.getRunsForTotal(1));
    race.setListReferenceTimes({qlonglong(5), qlonglong(6)});
    QCOMPARE(race.getReferenceTimes(2), 6);
    QCOMPARE(race.getReferenceTimes(0), 0);
    QCOMPARE(race.getListReferenceTimes().size(), 2);
}

void TestOpenRace::xmlExportAndImport()
{
    QTemporaryDir dir;
    const QString preset = dir.filePath(QStringLiteral("mine.qvi"));
    auto race = open(m_race, true);
    QVERIFY(setText(*race, QStringLiteral("SpeedUnit"), QStringLiteral("3")));
    QVERIFY(race->exportConfiguration(preset));
    QVERIFY(race->checkToImportConfiguration(preset));
    QVERIFY(!race->checkToImportConfiguration(dir.filePath(QStringLiteral("missing.qvi"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing.qvi"))));
    // Saving over an existing file replaces it.
    QVERIFY(setText(*race, QStringLiteral("SpeedUnit"), QStringLiteral("2")));
    QVERIFY(race->saveRaceParameters(preset));
    QVERIFY(setText(*race, QStringLiteral("SpeedUnit"), QStringLiteral("0")));
    QVERIFY(race->importConfiguration(preset));
    QCOMPARE(race->speedUnit, 2);
    // A key missing from the file gives its default.
    QFile file(preset);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\"?>\n<SettingsMap>\n    <IdConfiguration>BK_ST</IdConfiguration>\n</SettingsMap>\n");
    file.close();
    QVERIFY(race->loadRaceParameters(preset));
    QCOMPARE(race->speedUnit, 1);
    QVERIFY(!race->checkToImportConfiguration(preset));
    QVERIFY(!race->loadRaceParameters(dir.filePath(QStringLiteral("nothing.xml"))));
    close(race);
}

void TestOpenRace::clearRaceEventsKeepsOthers()
{
    const QVariant other = addRace(QStringLiteral("Other"));
    for (const QVariant &id : {m_race, other}) {
        auto event = QSharedPointer<Entities::Event>::create(QVariant(newId()));
        event->setIdRace(raceRef(id));
        event->setBibNumber(7);
        Biz::EventsBiz().add(event);
    }
    auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(newId()));
    entry->setIdRace(raceRef(m_race));
    entry->setBibNumber(qint64(7));
    Biz::StartingListsBiz().add(entry);
    auto race = open(m_race, true);
    QVERIFY(race->saveValue(QStringLiteral("BibNumberRun1"), QStringLiteral("12")));
    QVERIFY(race->saveValue(QStringLiteral("bibNumberRun1"), QStringLiteral("12")));
    QVERIFY(race->clearRaceEvents());
    const auto count = [](const QString &sql, const QVariant &id) {
        QSqlQuery query(qx::QxSqlDatabase::getDatabase());
        query.prepare(sql);
        query.bindValue(QStringLiteral(":id"), id);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    };
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Events WHERE idRace = :id"), m_race), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Events WHERE idRace = :id"), other), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM StartingLists WHERE idRace = :id"), m_race), 1);
    QCOMPARE(race->loadValue(m_race, QStringLiteral("BibNumberRun1"), QStringLiteral("x")), QString());
    QCOMPARE(race->loadValue(m_race, QStringLiteral("bibNumberRun1"), QStringLiteral("x")), QStringLiteral("12"));
    QVERIFY(race->getNextStartingListModel()->refreshCount() > 0);
    close(race);
}

void TestOpenRace::importFromOtherRaceFile_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestOpenRace::importFromOtherRaceFile()
{
    QFETCH(bool, answer);
    // The other file: a race with parameters and one athlete.
    QTemporaryDir dir;
    const QString otherPath = dir.filePath(QStringLiteral("other.qvb"));
    const QString ownPath = m_file->path();
    Dal_QxORM::closePool();
    racefixture::setDatabaseName(otherPath);
    Dal_QxORM::openPool();
    const QVariant otherRace = addRace(QStringLiteral("Source"));
    {
        auto source = open(otherRace, true);
        QVERIFY(setText(*source, QStringLiteral("SpeedUnit"), QStringLiteral("3")));
        QVERIFY(source->saveRaceParameters());
        close(source);
        QSqlQuery query(qx::QxSqlDatabase::getDatabase());
        query.prepare(QStringLiteral("INSERT INTO Athletes (idAthlete, idRace, Surname) VALUES (:a, :r, 'Rossi')"));
        query.bindValue(QStringLiteral(":a"), newId());
        query.bindValue(QStringLiteral(":r"), otherRace);
        QVERIFY(query.exec());
    }
    Dal_QxORM::closePool();
    Dal_QxORM::closeThreadConnection();
    racefixture::setDatabaseName(ownPath);
    Dal_QxORM::openPool();

    // Our race has an athlete with a starting-list entry that must survive.
    const QString ownAthlete = newId();
    {
        QSqlQuery query(qx::QxSqlDatabase::getDatabase());
        query.prepare(QStringLiteral("INSERT INTO Athletes (idAthlete, idRace, Surname) VALUES (:a, :r, 'Own')"));
        query.bindValue(QStringLiteral(":a"), ownAthlete);
        query.bindValue(QStringLiteral(":r"), m_race);
        QVERIFY(query.exec());
        query.prepare(QStringLiteral("INSERT INTO StartingLists (idStartingList, idRace, idAthlete, BibNumber) VALUES (:s, :r, :a, 3)"));
        query.bindValue(QStringLiteral(":s"), newId());
        query.bindValue(QStringLiteral(":r"), m_race);
        query.bindValue(QStringLiteral(":a"), ownAthlete);
        QVERIFY(query.exec());
    }
    auto race = open(m_race, true);
    QStringList asked;
    race->setConfirmHandler([&asked, answer](const QString &title) {
        asked << title;
        return answer;
    });
    const QStringList connections = QSqlDatabase::connectionNames();
    QVERIFY(race->importConfiguration(otherPath));
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
    QCOMPARE(race->speedUnit, 3);
    QCOMPARE(asked, QStringList {"Import athletes"});
    QCOMPARE(race->loadValue<int>(m_race, QStringLiteral("SpeedUnit"), 0), 3);
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Athletes WHERE idRace = :r"));
    query.bindValue(QStringLiteral(":r"), m_race);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toInt(), answer ? 2 : 1);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM StartingLists WHERE idRace = :r"));
    query.bindValue(QStringLiteral(":r"), m_race);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    close(race);
}

void TestOpenRace::initFailureUndoes()
{
    QTemporaryDir dir;
    auto race = QSharedPointer<RunningRace>::create(nullptr, loadRace(m_race), true);
    QVERIFY_THROWS_EXCEPTION(std::exception, race->init(dir.filePath(QStringLiteral("missing.qvi")), false, false));
    QVERIFY(race->ownedObjects().isEmpty());
    QVERIFY(!race->isOStopwatch());
    QVERIFY(!TimeContext::runningRace());
}

void TestOpenRace::openAndClose100Times()
{
    // A first round settles what the first opening creates once per process.
    auto race = open(m_race, false, QStringLiteral("BK_ST"));
    close(race);
    const int connections = QSqlDatabase::connectionNames().size();
    const int threads = threadCount();
    int alive = 0;
    for (int i = 0; i < 100; ++i) {
        race = open(m_race, i % 2 == 0, i % 3 == 0 ? QStringLiteral("BK_ST") : QStringLiteral("ST_ST"));
        QVERIFY(race->isOStopwatch() || race->isOBackup());
        const QList<QObject *> objects = race->ownedObjects();
        QCOMPARE(objects.size(), 20);
        alive += int(objects.size());
        for (QObject *object : objects)
            connect(object, &QObject::destroyed, this, [&alive]() { --alive; });
        close(race);
        QCOMPARE(alive, 0);
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
    QCOMPARE(threadCount(), threads);
}

QTEST_GUILESS_MAIN(TestOpenRace)
#include "tst_openrace.moc"

// The serial input's work on a fixture race: settings records applied
// through the race's setters and read back by status codes, output
// commands that arm and stop the running-time tracks and set the tick
// output, and the scheduler's memory answers (codes, marks, collection
// bits, groups) and group table.
#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "datetime.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "exchangerecords.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "runningdisplayboard.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"
#include "serialpathfinder.h"
#include "serialscheduler.h"

#include <QQmlEngine>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;

namespace {

constexpr qint64 ReqSecond = 50000;
constexpr qint64 ReqBit58 = qint64(1) << 58;
constexpr qint64 ReqBit61 = qint64(1) << 61;

QSharedPointer<Entities::Race> requestsFixtureRace(const QVariant &id)
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return race;
}

SerialSettingsCommand settingsCommand(const char *command, const char *value)
{
    SerialSettingsCommand c;
    c.id = '1';
    c.command = QByteArray(command);
    c.value = QByteArray(value).leftJustified(10, ' ');
    return c;
}

// One memory record of the extended protocol: its mark, id and kind.
struct MemoryRecord
{
    char mark = 0;
    char id = 0;
    char kind = 0;
    uint bib = 0;
    QByteArray line;
};

// A show-jumping program as the scheduler reaches it: by the names of its
// invokable interface, one value per run.
class ShowJumpingStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool phase MEMBER phase)
    Q_PROPERTY(int state MEMBER state)
    Q_PROPERTY(uint nextBib MEMBER nextBib)
public:
    int concourse = 2;
    bool twoPhases = true;
    bool phase = false;
    int state = 0;
    uint nextBib = 0;
    QList<int> runsAsked;

    Q_INVOKABLE int getConcourseType(int run)
    {
        runsAsked.append(run);
        return concourse;
    }
    Q_INVOKABLE bool isTwoPhases(int) const { return twoPhases; }
    Q_INVOKABLE QString getTableFISE(int) const { return QStringLiteral("A2"); }
    Q_INVOKABLE QString getTableFISE2(int) const { return QStringLiteral("C"); }
    Q_INVOKABLE int getMaxTime(int) const { return 120; }
    Q_INVOKABLE int getTimeLimit(int) const { return 80; }
    Q_INVOKABLE int getMaxTime2(int) const { return 90; }
    Q_INVOKABLE int getTimeLimit2(int) const { return 1234567; }
    Q_INVOKABLE bool isSubtractPenaltyIfMaxTime(int) const { return true; }
    Q_INVOKABLE bool isEqualPenaltyEqualRank(int) const { return false; }
};

// The single-start program's competitor records, by property name.
class SingleStartStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint nextBib MEMBER nextBib)
    Q_PROPERTY(uint currentBib MEMBER currentBib)
    Q_PROPERTY(int currentRun MEMBER currentRun)
public:
    uint nextBib = 0;
    uint currentBib = 0;
    int currentRun = 0;
};

} // namespace

class TestSerialRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void settingsReadBack_data();
    void settingsReadBack();
    void outputCommands();
    void tickVariants_data();
    void tickVariants();
    void memoryAnswers_data();
    void memoryAnswers();
    void memoryRecordBibs_data();
    void memoryRecordBibs();
    void weatherAnswers_data();
    void weatherAnswers();
    void gundersenAnswer();
    void groupStartBibs();
    void showJumpingAnswers_data();
    void showJumpingAnswers();
    void collection();
    void groupTableWithoutGroups();
    void forerunnerModeAnswersNothing();
    void showJumpingParameters_data();
    void showJumpingParameters();
    void handheldCompetitor_data();
    void handheldCompetitor();

private:
    EventPtr store(int bib, uint logical, qint64 ticks, qint64 flags = 0);
    QList<MemoryRecord> ask(char id, uint number, uint bib, char code, uint logical = 0xFFFB,
                            const boost::optional<uint> &index = boost::none);
    QByteArray takeBytes();

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_model = nullptr;
    Serial *m_serial = nullptr;
    std::unique_ptr<SerialPathFinder> m_finder;
    SerialScheduler m_scheduler;
    QByteArray m_bytes;
};

void TestSerialRequests::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixSerialRequests"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_serial = new Serial(this);
    m_serial->loadGlobalSettings();
    m_serial->close();
    connect(m_serial, &Serial::sendSocketData, this, [this](const QByteArray &bytes, quint32) { m_bytes += bytes; },
            Qt::DirectConnection);
    m_finder = std::make_unique<SerialPathFinder>(m_serial);
}

void TestSerialRequests::cleanupTestCase()
{
    m_finder.reset();
    application->deleteVars();
    application.reset();
}

void TestSerialRequests::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    const QVariant id = daofixture::addRace(QStringLiteral("Requests"));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), requestsFixtureRace(id), true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_model = m_race->getEventsModel();
    QVERIFY(m_model);
    m_race->serial = m_serial;
    m_serial->setCurrentRace(m_race.data());
    Q_EMIT application->resetModels();
    m_race->setProgramKind(10);
    m_serial->setOutputProtocol(SerialEnum::VELTRANO_KOV2_PROTOCOL);
    takeBytes();
}

void TestSerialRequests::cleanup()
{
    QThreadPool::globalInstance()->waitForDone(20000);
    m_serial->setCurrentRace(nullptr);
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_race.reset();
    m_model = nullptr;
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        application->getRawEventsList(k)->clear();
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

EventPtr TestSerialRequests::store(int bib, uint logical, qint64 ticks, qint64 flags)
{
    const EventPtr e = m_model->store(boost::none, bib, 1, logical, 3, ticks, boost::none, boost::none, boost::none,
                                      boost::none, boost::none, quint64(Flags::withKindBits(flags, logical)));
    if (!e)
        qFatal("fixture event not stored");
    return e;
}

QByteArray TestSerialRequests::takeBytes()
{
    QCoreApplication::processEvents();
    return std::exchange(m_bytes, {});
}

QList<MemoryRecord> TestSerialRequests::ask(char id, uint number, uint bib, char code, uint logical,
                                            const boost::optional<uint> &index)
{
    takeBytes();
    auto request = QSharedPointer<SerialRequest>::create();
    request->dc1.pending = true;
    request->dc1.id = id;
    request->dc1.number = number;
    request->dc1.bib = bib;
    request->dc1.code = code;
    request->dc1.logicalChannel = logical;
    request->dc1.index = index;
    request->dc1.replyPort = {0, SerialEnum::SER_PCA};
    m_scheduler.serve(request, m_race.data(), *m_finder, *m_serial);
    QList<MemoryRecord> records;
    for (const QByteArray &line : takeBytes().split('\n')) {
        if (line.size() < 30 || line.at(0) != '\x12')
            continue;
        MemoryRecord r;
        r.mark = line.at(5);
        r.id = line.at(6);
        r.bib = line.mid(12, 5).toUInt();
        r.kind = line.at(29);
        r.line = line;
        records.append(r);
    }
    return records;
}

void TestSerialRequests::settingsReadBack_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("display by lap") << QByteArray("0000") << QByteArray("2") << QByteArray("0000")
                                    << QByteArray("2000000000");
    QTest::newRow("display total") << QByteArray("0000") << QByteArray("0") << QByteArray("0000")
                                   << QByteArray("0000000000");
    QTest::newRow("precision, rounding, cut, IAAF") << QByteArray("1000") << QByteArray("2512") << QByteArray("1000")
                                                    << QByteArray("2511000000");
    QTest::newRow("rounding only") << QByteArray("1000") << QByteArray("X9") << QByteArray("1000")
                                   << QByteArray("2900000000");
    QTest::newRow("thousandths") << QByteArray("1000") << QByteArray("3000") << QByteArray("1000")
                                 << QByteArray("3000000000");
    QTest::newRow("trigger directions") << QByteArray("6000") << QByteArray("1201") << QByteArray("6000")
                                        << QByteArray("1201000000");
    QTest::newRow("run 3 not in the total") << QByteArray("4000") << QByteArray("0030") << QByteArray("4000")
                                            << QByteArray("0030000000");
}

void TestSerialRequests::settingsReadBack()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, payload);
    SerialPathFinder::applySettingsToRace(*m_race, m_serial, settingsCommand(command.constData(), value.constData()));
    SerialRequest::Status slot;
    slot.id = 's';
    slot.number = 1;
    std::memcpy(slot.code, code.constData(), 4);
    const QByteArray reply = SerialScheduler::statusReply(slot, m_race.data(), *m_serial);
    // The last record of the reply holds the value.
    const QByteArray last = reply.mid(reply.lastIndexOf('\x18'));
    QCOMPARE(last, QByteArray("\x18R sE001") + code + payload + "\r\n");
    if (command == "1000" && value == "2512") {
        QCOMPARE(m_race->getPrecisionUnit(), qint64(500));
        QCOMPARE(m_race->getRoundingThreshold(), qint64(250));
        QVERIFY(m_race->isCronoCut);
        QVERIFY(m_race->getIsIaafRule());
    }
}

void TestSerialRequests::outputCommands()
{
    SerialOutputCommand c;
    c.id = 'k';
    c.mode = 'A';
    c.firstNumber = 42;
    c.firstChannel = 0;
    c.firstRun = 0;
    c.secondNumber = 42;
    c.secondChannel = 0xFFFF;
    c.secondRun = 1;
    c.offset = 5 * ReqSecond;
    c.interval = 1000;
    c.outputPort = {0, SerialEnum::SER_PCA};
    QList<char> tags;
    const auto reply = [&tags](char tag) { tags.append(tag); };
    QVERIFY(!SerialPathFinder::applyOutputCommand(*m_race, *m_serial, c, reply));
    SerialRunning track = m_serial->dynamicOutput(1);
    QCOMPARE(track.kind.value_or(0), 'k');
    QCOMPARE(track.bib.value_or(0), 42u);
    QCOMPARE(track.run.value_or(0), m_race->getCurrentRun());
    QCOMPARE(track.stopLogicalChannel.value_or(0), 0xFFFFu);
    QCOMPARE(track.period.value_or(0), qint64(1000));
    QCOMPARE(track.offset.value_or(0), 5 * ReqSecond);
    QCOMPARE(track.port.value_or(0), 1u);
    QCOMPARE(int(track.portInfo.type), int(SerialEnum::SER_PCA));
    // Started or refused with the track's tag, never silently.
    QVERIFY(tags.isEmpty() || tags == QList<char>{'H'});

    c.mode = 'a';
    QVERIFY(!SerialPathFinder::applyOutputCommand(*m_race, *m_serial, c, reply));
    track = m_serial->dynamicOutput(1);
    QCOMPARE(track.state, uint(SerialRunning::Off));
    QVERIFY(!track.active);
}

void TestSerialRequests::tickVariants_data()
{
    QTest::addColumn<char>("mode");
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<int>("portType");
    QTest::addColumn<int>("tick1");
    QTest::addColumn<int>("tick2");
    QTest::addColumn<QByteArray>("tags");
    QTest::newRow("seconds on A") << 'A' << qint64(1000) << int(SerialEnum::SER_PCA) << 1 << 0 << QByteArray();
    QTest::newRow("tenths on all") << 'A' << qint64(500) << int(SerialEnum::SER_ALL) << 2 << 2 << QByteArray();
    QTest::newRow("too fast") << 'B' << qint64(50) << int(SerialEnum::SER_PCB) << 0 << 0 << QByteArray("I");
}

void TestSerialRequests::tickVariants()
{
    QFETCH(char, mode);
    QFETCH(qint64, interval);
    QFETCH(int, portType);
    m_serial->setSerialTickType(1, 0);
    m_serial->setSerialTickType(2, 0);
    SerialOutputCommand c;
    c.id = 'k';
    c.mode = mode;
    c.firstNumber = 60000;
    c.interval = interval;
    c.outputPort = {0, SerialEnum::SerialType(portType)};
    QByteArray tags;
    // The tick variant ends the interpreter's pass.
    QVERIFY(SerialPathFinder::applyOutputCommand(*m_race, *m_serial, c, [&tags](char tag) { tags += tag; }));
    QTEST(m_serial->getSerialTickType(1), "tick1");
    QTEST(m_serial->getSerialTickType(2), "tick2");
    QTEST(tags, "tags");
    // 'a' with 60000 switches the first port's ticks off again.
    c.mode = 'a';
    SerialPathFinder::applyOutputCommand(*m_race, *m_serial, c, [](char) {});
    QCOMPARE(m_serial->getSerialTickType(1), 0);
}

void TestSerialRequests::memoryAnswers_data()
{
    QTest::addColumn<char>("code");
    QTest::addColumn<uint>("bib");
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<QByteArray>("kinds");

    QTest::newRow("all times") << '0' << 0u << QByteArray("RRE") << QByteArray("000");
    QTest::newRow("one bib") << '0' << 2u << QByteArray("E") << QByteArray("0");
    QTest::newRow("nothing found") << '0' << 9u << QByteArray("Z") << QByteArray("0");
    QTest::newRow("annulled only") << 'a' << 0u << QByteArray("E") << QByteArray("a");
    QTest::newRow("annulled in all") << '*' << 0u << QByteArray("RRRE") << QByteArray("000a");
    QTest::newRow("code without records") << 'x' << 0u << QByteArray() << QByteArray();
    QTest::newRow("code without records, nothing found") << 'x' << 9u << QByteArray("Z") << QByteArray("x");
}

void TestSerialRequests::memoryAnswers()
{
    QFETCH(char, code);
    QFETCH(uint, bib);
    QFETCH(QByteArray, marks);
    QFETCH(QByteArray, kinds);
    store(1, 0, 10 * ReqSecond);
    store(2, 0, 11 * ReqSecond);
    store(3, 0, 12 * ReqSecond);
    store(4, 0, 13 * ReqSecond, Flags::ANN_FLAG);
    // A forerunner's event is never sent.
    store(5, 0, 14 * ReqSecond, Flags::FORERUNNER_FLAG);
    const QList<MemoryRecord> records = ask('q', 3, bib, code);
    QByteArray gotMarks;
    QByteArray gotKinds;
    for (const MemoryRecord &r : records) {
        QCOMPARE(r.id, 'q');
        gotMarks += r.mark;
        gotKinds += r.kind;
    }
    QCOMPARE(gotMarks, marks);
    QCOMPARE(gotKinds, kinds);
}

// The bib of a memory record follows the program, as in the online output:
// the PC-online program without bibs sends 0, the simple stopwatch that
// handles bibs itself sends the event's Aux2 (none here: 0).
void TestSerialRequests::memoryRecordBibs_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<bool>("value");
    QTest::addColumn<uint>("bib");

    QTest::newRow("stopwatch") << 10u << QByteArray() << false << 2u;
    QTest::newRow("PC online without bibs") << 7u << QByteArray("isUsingBibs") << false << 0u;
    QTest::newRow("PC online with bibs") << 7u << QByteArray("isUsingBibs") << true << 2u;
    QTest::newRow("simple stopwatch handling bibs") << 2u << QByteArray("isHandleBibNumber") << true << 0u;
    QTest::newRow("simple stopwatch") << 2u << QByteArray("isHandleBibNumber") << false << 2u;
}

void TestSerialRequests::memoryRecordBibs()
{
    QFETCH(uint, kind);
    QFETCH(QByteArray, property);
    QFETCH(bool, value);
    QFETCH(uint, bib);
    QObject program;
    if (!property.isEmpty()) {
        program.setProperty(property.constData(), value);
        m_race->otherProgramObjects[kind] = &program;
    }
    const auto restore = qScopeGuard([this, kind]() { m_race->otherProgramObjects[kind] = nullptr; });
    m_race->setProgramKind(kind);
    store(2, 0, 10 * ReqSecond);
    const QList<MemoryRecord> records = ask('q', 3, 0, '0');
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).bib, bib);
}

// The weather stored with stop events, one value per code; a wind direction
// goes only with its speed.
void TestSerialRequests::weatherAnswers_data()
{
    QTest::addColumn<char>("code");
    QTest::addColumn<QByteArray>("bibs");
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("air temperature") << '6' << QByteArray("12") << QByteArray("RE") << QByteArray("-04.300Deg");
    QTest::newRow("snow temperature") << '7' << QByteArray("1") << QByteArray("R") << QByteArray("-08.100Deg");
    QTest::newRow("humidity") << '8' << QByteArray("1") << QByteArray("R") << QByteArray("085.000%RU");
    QTest::newRow("wind speed") << 'W' << QByteArray("1") << QByteArray("R") << QByteArray("003.200m/s");
    QTest::newRow("wind direction with its speed") << 'w' << QByteArray("1") << QByteArray("R")
                                                   << QByteArray("270.000Deg");
}

void TestSerialRequests::weatherAnswers()
{
    QFETCH(char, code);
    QFETCH(QByteArray, bibs);
    QFETCH(QByteArray, marks);
    QFETCH(QByteArray, value);
    store(3, 0xFFFF, 10 * ReqSecond);
    store(1, 0xFFFF, 11 * ReqSecond)
        ->setExtra(QStringLiteral("{\"Temperature\":-4.3,\"SnowTemperature\":-8.1,\"Humidity\":85,"
                                  "\"WindSpeed\":3.2,\"WindDirection\":270,\"Pressure\":1013}"));
    store(2, 0xFFFF, 12 * ReqSecond)->setExtra(QStringLiteral("{\"Temperature\":1.5,\"WindDirection\":90}"));
    const QList<MemoryRecord> records = ask('m', 4, 0, code);
    QByteArray gotBibs;
    QByteArray gotMarks;
    for (const MemoryRecord &r : records) {
        QCOMPARE(r.kind, code);
        gotBibs += QByteArray::number(r.bib);
        gotMarks += r.mark;
    }
    QCOMPARE(gotBibs, bibs);
    QCOMPARE(gotMarks, marks);
    QVERIFY2(records.first().line.contains(value), records.first().line.constData());
}

// The Gundersen variant of the run result goes out as 'g', as the online output sends it.
void TestSerialRequests::gundersenAnswer()
{
    store(1, 0, 10 * ReqSecond);
    store(1, 0xFFFF, 25 * ReqSecond);
    const QList<MemoryRecord> records = ask('g', 5, 1, 'g', 0xFFFF);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).kind, 'g');
    QCOMPARE(records.at(0).mark, 'E');
    QVERIFY2(records.at(0).line.contains("0000150000"), records.at(0).line.constData());
}

// A group's start answers one record per bib of the group's ranges; only the
// very last record of the answer ends it. Other races drop the request.
void TestSerialRequests::groupStartBibs()
{
    QVERIFY(m_race->groupsModel);
    QList<Exchange::GroupRecord> groups;
    for (const auto &ranges : {QList<QPair<uint, uint>> {{10, 12}, {20, 21}}, QList<QPair<uint, uint>> {{30, 30}}}) {
        Exchange::GroupRecord group;
        group.run = 1;
        group.groupIndex = groups.size();
        group.groupName = QStringLiteral("G%1").arg(groups.size() + 1);
        for (const auto &range : ranges) {
            Exchange::GroupBibRecord bibs;
            bibs.bibFrom = range.first;
            bibs.bibTo = range.second;
            group.bibs.append(bibs);
        }
        groups.append(group);
    }
    QVERIFY(m_race->groupsModel->replaceUploaded(groups));
    store(1, 0, 10 * ReqSecond);
    store(10, 0xFFFF, 20 * ReqSecond);
    store(2, 0, 30 * ReqSecond);
    QVERIFY(ask('e', 6, 0, 'e').isEmpty());
    m_race->setProgramKind(1);
    const QList<MemoryRecord> records = ask('e', 6, 0, 'e');
    QByteArray bibs;
    QByteArray marks;
    for (const MemoryRecord &r : records) {
        QCOMPARE(r.kind, '0');
        bibs += QByteArray::number(r.bib) + ' ';
        marks += r.mark;
    }
    QCOMPARE(bibs, QByteArray("10 11 12 20 21 30 "));
    QCOMPARE(marks, QByteArray("RRRRRE"));
}

// The show-jumping values of a finish in the run's first phase: net and total
// time, penalties and the added time; the second phase's letters have none,
// and other races answer no show-jumping record.
void TestSerialRequests::showJumpingAnswers_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<char>("code");
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("net time") << 4u << 'G' << QByteArray("E") << QByteArray("0000150000");
    QTest::newRow("total") << 4u << 'H' << QByteArray("E") << QByteArray("0000150000");
    QTest::newRow("fault penalty") << 4u << 'I' << QByteArray("E") << QByteArray();
    QTest::newRow("added time") << 4u << 'p' << QByteArray("E") << QByteArray();
    QTest::newRow("second phase total") << 4u << 'h' << QByteArray() << QByteArray();
    QTest::newRow("second phase penalty") << 4u << 'j' << QByteArray() << QByteArray();
    QTest::newRow("not a show-jumping race") << 10u << 'G' << QByteArray() << QByteArray();
}

void TestSerialRequests::showJumpingAnswers()
{
    QFETCH(uint, kind);
    QFETCH(char, code);
    QFETCH(QByteArray, marks);
    QFETCH(QByteArray, value);
    m_race->setProgramKind(kind);
    store(1, 0, 10 * ReqSecond);
    store(1, 0xFFFF, 25 * ReqSecond);
    const QList<MemoryRecord> records = ask('j', 7, 1, code);
    QByteArray gotMarks;
    for (const MemoryRecord &r : records) {
        QCOMPARE(r.kind, code);
        gotMarks += r.mark;
    }
    QCOMPARE(gotMarks, marks);
    if (!value.isEmpty())
        QVERIFY2(records.first().line.contains(value), records.first().line.constData());
}

void TestSerialRequests::collection()
{
    for (int bib = 1; bib <= 5; ++bib)
        store(bib, 0, (10 + bib) * ReqSecond);
    // b with a count of 2 sends two and marks them sent.
    QList<MemoryRecord> records = ask('b', 1, 2, 'b');
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).mark, 'R');
    QCOMPARE(records.at(1).mark, 'E');
    QCOMPARE(records.at(1).bib, 2u);
    QVERIFY(m_model->get(0)->getFlag() & ReqBit61);
    QVERIFY(!(m_model->get(2)->getFlag() & ReqBit61));
    // q turns the sent marks into collected ones; the next b sends the next two.
    QVERIFY(ask('q', 2, 0, 'q').isEmpty());
    QVERIFY(m_model->get(1)->getFlag() & ReqBit58);
    records = ask('b', 3, 2, 'b');
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).bib, 3u);
    // l sends each uncollected event once: a second l finds nothing.
    records = ask('l', 4, 0, 'l');
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.last().mark, 'E');
    records = ask('l', 5, 0, 'l');
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).mark, 'Z');
    // A group asked for in a run without groups finds nothing.
    records = ask('g', 6, 0, '0', 0xFFFB, 0u);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).mark, 'Z');
}

void TestSerialRequests::groupTableWithoutGroups()
{
    auto request = QSharedPointer<SerialRequest>::create();
    request->sub.pending = true;
    request->sub.id = 'g';
    request->sub.number = 4;
    request->sub.replyPort = {0, SerialEnum::SER_PCA};
    takeBytes();
    m_scheduler.serve(request, m_race.data(), *m_finder, *m_serial);
    QCOMPARE(takeBytes(), QByteArray("\x1bR g00400000\r\n"));
}

void TestSerialRequests::forerunnerModeAnswersNothing()
{
    store(1, 0, 10 * ReqSecond);
    m_race->setIsForerunnerEnabled(true);
    QVERIFY(ask('f', 1, 0, '0').isEmpty());
    m_race->setIsForerunnerEnabled(false);
    QCOMPARE(ask('f', 1, 0, '0').size(), 1);
}

// SYN 8xxx: the show-jumping program's parameters of the current run, eleven
// records; without a program that answers them the peer hears "not
// available" (tag 0), and other races get no answer.
void TestSerialRequests::showJumpingParameters_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("program"); // 0 none, 1 the stand-in, 2 an object without the interface
    QTest::addColumn<bool>("twoPhases");
    QTest::addColumn<int>("visualization");
    QTest::addColumn<uint>("run");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("phase");

    const QByteArray head("\x18R p00058000");
    const auto records = [&head](char type, const QByteArray &runPayload) {
        return head + "0        " + type + "\r\n" + head + "1        A2\r\n" + head + "2        C\r\n" + head
            + "3000120000\r\n" + head + "4000080000\r\n" + head + "5000090000\r\n" + head + "6999999000\r\n"
            + head + "7        1\r\n" + head + "8        0\r\n" + head + "9        1\r\n"
            + QByteArray("\x18R pE0058000A") + runPayload + "\r\n";
    };
    QTest::newRow("two phases, run 1") << 4u << 1 << true << 1 << 1u << records('2', "000001000") << false;
    QTest::newRow("second phase run") << 4u << 1 << true << 0 << 102u << records('2', "000003000") << false;
    QTest::newRow("points race shown as penalty points")
        << 4u << 1 << false << 1 << 1u << records('4', "000001000") << false;
    QTest::newRow("points race, type as set") << 4u << 1 << false << 0 << 1u << records('2', "000001000") << false;
    QTest::newRow("no program object") << 4u << 0 << true << 0 << 1u << QByteArray("\x17R p0050\r\n") << false;
    QTest::newRow("program without the interface")
        << 4u << 2 << true << 0 << 1u << QByteArray("\x17R p0050\r\n") << false;
    QTest::newRow("not a show-jumping race") << 10u << 1 << true << 0 << 1u << QByteArray() << false;
    QTest::newRow("points race in its second phase")
        << 4u << 1 << false << 1 << 1u << records('5', "000001000") << true;
}

void TestSerialRequests::showJumpingParameters()
{
    QFETCH(uint, kind);
    QFETCH(int, program);
    QFETCH(bool, twoPhases);
    QFETCH(int, visualization);
    QFETCH(uint, run);
    QFETCH(bool, phase);
    ShowJumpingStandIn showJumping;
    showJumping.twoPhases = twoPhases;
    showJumping.phase = phase;
    QObject bare;
    m_race->setProgramKind(kind);
    m_race->otherProgramObjects[4] = program == 1 ? static_cast<QObject *>(&showJumping)
        : program == 2                            ? &bare
                                                  : nullptr;
    const auto reset = qScopeGuard([this] { m_race->otherProgramObjects[4] = nullptr; });
    m_race->penaltyPointVisualizationMode = visualization;
    m_race->setPointPrecision(500);
    m_race->setCurrentRun(run);
    SerialRequest::Status slot;
    slot.id = 'p';
    slot.number = 5;
    std::memcpy(slot.code, "8000", 5);
    QTEST(SerialScheduler::statusReply(slot, m_race.data(), *m_serial), "reply");
    if (program == 1 && kind == 4)
        QCOMPARE(showJumping.runsAsked, QList<int>{int(run)});
}

// DC3 'T' in the HERMIL version: a competitor sent again after his stop runs
// again (his run annulled); the program takes the bib as its next competitor.
void TestSerialRequests::handheldCompetitor_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<uint>("bib");
    QTest::addColumn<uint>("run");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("annulled");
    QTest::addColumn<uint>("nextBib");
    QTest::addColumn<uint>("currentBib");
    QTest::addColumn<bool>("bare"); // a program object without the competitor records

    QTest::newRow("stopped competitor restarts") << 10u << 7u << 1u << true << 0 << true << 0u << 0u << false;
    QTest::newRow("run 0 means the current run") << 10u << 7u << 0u << true << 0 << true << 0u << 0u << false;
    QTest::newRow("not stopped yet") << 10u << 7u << 1u << false << 0 << false << 0u << 0u << false;
    QTest::newRow("bib 0 names nobody") << 10u << 0u << 1u << true << 0 << false << 0u << 0u << false;
    QTest::newRow("show jumping waiting") << 4u << 7u << 1u << false << 0 << false << 7u << 0u << false;
    QTest::newRow("show jumping on course") << 4u << 7u << 1u << false << 1 << false << 0u << 0u << false;
    QTest::newRow("single start without current") << 0u << 7u << 1u << false << 0 << false << 7u << 7u << false;
    QTest::newRow("show jumping without its records") << 4u << 7u << 1u << false << 0 << false << 0u << 0u << true;
    QTest::newRow("single start without its records") << 0u << 7u << 1u << false << 0 << false << 0u << 0u << true;
}

void TestSerialRequests::handheldCompetitor()
{
    QFETCH(uint, kind);
    QFETCH(uint, bib);
    QFETCH(uint, run);
    QFETCH(bool, stopped);
    QFETCH(int, state);
    QFETCH(bool, annulled);
    QFETCH(bool, bare);
    m_race->setCurrentRun(1);
    const EventPtr start = store(7, 0, 10 * ReqSecond);
    const EventPtr other = store(8, 0xFFFF, 20 * ReqSecond);
    EventPtr stop;
    if (stopped)
        stop = store(7, 0xFFFF, 30 * ReqSecond);
    ShowJumpingStandIn showJumping;
    showJumping.state = state;
    SingleStartStandIn singleStart;
    m_race->setProgramKind(kind);
    QObject bareProgram;
    m_race->otherProgramObjects[4] = bare ? &bareProgram : static_cast<QObject *>(&showJumping);
    m_race->otherProgramObjects[RunningRace::SingleStartProgramSlot] =
        bare ? &bareProgram : static_cast<QObject *>(&singleStart);
    const int version = application->versionType();
    application->setVersionType(Kov3Enum::HERMIL_VERSION);
    const auto reset = qScopeGuard([this, version] {
        m_race->otherProgramObjects[4] = nullptr;
        m_race->otherProgramObjects[RunningRace::SingleStartProgramSlot] = nullptr;
        application->setVersionType(version);
    });
    SerialOutputCommand c;
    c.id = 'h';
    c.mode = 'T';
    c.firstNumber = bib;
    c.firstRun = run;
    QList<char> tags;
    QVERIFY(!SerialPathFinder::applyOutputCommand(*m_race, *m_serial, c, [&tags](char tag) { tags.append(tag); }));
    QVERIFY(tags.isEmpty());
    const auto isAnnulled = [this](const EventPtr &e) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const EventPtr stored = m_model->get(row);
            if (stored && stored->getIdEvent() == e->getIdEvent())
                return (stored->getFlag() & Flags::ANN_FLAG) != 0;
        }
        return false;
    };
    QCOMPARE(isAnnulled(start), annulled);
    if (stop)
        QCOMPARE(isAnnulled(stop), annulled);
    QVERIFY(!isAnnulled(other));
    QTEST(kind == 4 ? showJumping.nextBib : singleStart.nextBib, "nextBib");
    QTEST(singleStart.currentBib, "currentBib");
    // Nothing is made up on a program that does not hold the records.
    QVERIFY(bareProgram.dynamicPropertyNames().isEmpty());
    // Not the board-lock path.
    QVERIFY(!m_race->getDisplayboard() || !m_race->getDisplayboard()->isDisplayboardLocked());
}

QTEST_MAIN(TestSerialRequests)
#include "tst_serialrequests.moc"

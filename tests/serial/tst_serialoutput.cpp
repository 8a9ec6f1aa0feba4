// The serial link's output records on a fixture race: the record formats of
// every protocol family (also under a decimal-comma locale), the memory
// records, the radio-modem frame, the event output with its result records,
// the running-time tracks on the cyclic handler with a test clock, and the
// replays and downloads.
#include "application.h"
#include "configurationsbiz.h"
#include "cyclichandlerex.h"
#include "daofixture.h"
#include "datetime.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "modem.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "rankingslistmodelex.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"
#include "tickclock.h"
#include "utils.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <clocale>
#include <set>
#include <thread>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;

namespace {

constexpr qint64 S = 50000;
constexpr qint64 H = 3600 * S;

// 15 March 2026, 10:20:30.1234
qint64 marchTime()
{
    return DateTime::fromDateParts({15, 3, 2026}) + 10 * H + 20 * 60 * S + 30 * S + 1234 * 5;
}

QSharedPointer<Entities::Race> loadFixtureRace(const QVariant &id)
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return race;
}

// A wall clock fixed at a known instant that runs on with the real monotonic clock.
class TestClock : public TickClock::Source
{
public:
    QDateTime wall;
    QElapsedTimer elapsed;
    QDateTime wallClock() const override { return wall; }
    qint64 monotonicNanoseconds() const override { return elapsed.nsecsElapsed(); }
};

struct Call
{
    uint mask = 1;
    qint64 ticks = 0;
    double measurement = 0;
    uint bib = 0;
    int group = -1; // -1: none
    uint run = 1;
    uint physical = 1;
    uint logical = 0;
    char kind = '0';
    uint rank = 0;
    qint64 flags = 0;
    QString text;
};

} // namespace

Q_DECLARE_METATYPE(Call)

class TestSerialOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void formatter_data();
    void formatter();
    void formatterDecimalComma_data() { formatter_data(); }
    void formatterDecimalComma();
    void counterWrapsAndNeverRepeats();
    void radioModemRecords();
    void radioModemFrame();
    void memoryRecord_data();
    void memoryRecord();

    void eventOutput_data();
    void eventOutput();
    void keyboardStartOutput();
    void backupCounterIsRowIndex();

    void runningTrack();
    void runningTrackPeriods_data();
    void runningTrackPeriods();
    void runningTrackOnCyclicHandler();
    void timeOutput();

    void sendLastEvents();
    void sendLastEventsWithTimeLimits_data();
    void sendLastEventsWithTimeLimits();
    void rankingOutput();
    void offlineDownload();
    void offlineDownloadCancelled();

private:
    void runFormatter();
    EventPtr store(int bib, uint run, uint logical, qint64 ticks, qint64 flags = 0, uint physical = 3);
    QList<QByteArray> take();
    void waitJobs();

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_model = nullptr;
    Serial *m_serial = nullptr;
    QList<QByteArray> m_records;
    QMutex m_recordsLock;
};

void TestSerialOutput::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixSerialOutput"));
    Entities::registerMetaTypes();
    qRegisterMetaType<Call>();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_serial = new Serial(this);
    m_serial->loadGlobalSettings();
    m_serial->close(); // the records are read where they leave, no client needed
    connect(
        m_serial, &Serial::sendSocketData, this,
        [this](const QByteArray &bytes, quint32) {
            QMutexLocker locker(&m_recordsLock);
            m_records.append(bytes);
        },
        Qt::DirectConnection);
}

void TestSerialOutput::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestSerialOutput::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    const QVariant id = daofixture::addRace(QStringLiteral("Serial"));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), loadFixtureRace(id), true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_model = m_race->getEventsModel();
    QVERIFY(m_model);
    m_race->serial = m_serial;
    m_serial->setCurrentRace(m_race.data());
    Q_EMIT application->resetModels();
    m_race->setProgramKind(10);
    QVERIFY(m_race->setTimePrecision(2));
    m_race->publishTimeParametersFor();
    m_serial->setOutputProtocol(SerialEnum::VELTRANO_KOV2_PROTOCOL);
    take();
}

void TestSerialOutput::cleanup()
{
    waitJobs();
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
    TickClock::setSource(nullptr);
}

EventPtr TestSerialOutput::store(int bib, uint run, uint logical, qint64 ticks, qint64 flags, uint physical)
{
    const EventPtr e = m_model->store(boost::none, bib, run, logical, physical, ticks, boost::none, boost::none,
                                      boost::none, boost::none, boost::none,
                                      quint64(Flags::withKindBits(flags, logical)));
    if (!e)
        qFatal("fixture event not stored");
    return e;
}

QList<QByteArray> TestSerialOutput::take()
{
    QCoreApplication::processEvents();
    QMutexLocker locker(&m_recordsLock);
    return std::exchange(m_records, {});
}

void TestSerialOutput::waitJobs()
{
    QThreadPool::globalInstance()->waitForDone(20000);
    QCoreApplication::processEvents();
}

// ---- record formats ----

void TestSerialOutput::formatter_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<uint>("programKind");
    QTest::addColumn<bool>("onlySeconds");
    QTest::addColumn<Call>("call");
    QTest::addColumn<uint>("counter");
    QTest::addColumn<QByteArray>("expected"); // empty: no record

    const qint64 t = marchTime();
    const QByteArray dateTime = "102030123415032026";
    Call c;
    c.ticks = t;
    c.bib = 7;
    c.group = 2;
    c.run = 1;
    c.physical = 1;
    c.logical = 0;
    c.kind = '0';
    QTest::newRow("p1 time of day") << 1 << 10u << false << c << 41u
                                    << QByteArray("\x10R  TO00004100007002001000000" "0" + dateTime + "  \r\n");
    QTest::newRow("p0 five-digit channel") << 0 << 10u << false << c << 41u
                                           << QByteArray("\x10R  TO0000410000700200100000000" "0" + dateTime
                                                         + "  \r\n");
    QTest::newRow("p4 as p1, program letter S") << 4 << 0u << false << c << 0u
                                                << QByteArray("\x10R  SO00000000007002001000000" "0" + dateTime
                                                              + "  \r\n");
    Call stop = c;
    stop.logical = 0xFFFF;
    QTest::newRow("p1 stop prints 255") << 1 << 10u << false << stop << 0u
                                        << QByteArray("\x10R  TO00000000007002001000255" "0" + dateTime + "  \r\n");
    QTest::newRow("p0 stop prints 65535") << 0 << 10u << false << stop << 0u
                                          << QByteArray("\x10R  TO0000000000700200100065535" "0" + dateTime
                                                        + "  \r\n");
    Call fff5 = c;
    fff5.logical = 0xFFF5;
    QTest::newRow("p1 channel above 240: none") << 1 << 10u << false << fff5 << 0u << QByteArray();
    QTest::newRow("p0 channel above 240 printed") << 0 << 10u << false << fff5 << 0u
                                                  << QByteArray("\x10R  TO0000000000700200100065525" "0" + dateTime
                                                                + "  \r\n");
    Call noCode = c;
    noCode.physical = 560;
    QTest::newRow("channel without code: three blanks") << 1 << 10u << false << noCode << 0u
                                                        << QByteArray("\x10R  TO00000000007002001   000" "0"
                                                                      + dateTime + "  \r\n");
    Call wide = c;
    wide.bib = 123456;
    wide.group = -1;
    QTest::newRow("bib wider than its field") << 1 << 10u << false << wide << 0u
                                              << QByteArray("\x10R  TO000000123456000001000000" "0" + dateTime
                                                            + "  \r\n");
    Call negative = c;
    negative.kind = '1';
    negative.logical = 0xFFFF;
    negative.ticks = -75000; // -1.5 s
    QTest::newRow("negative duration, seconds form") << 1 << 10u << true << negative << 0u
                                                     << QByteArray("\x10R  TO00000000007002001000255" "1"
                                                                   "0000015000-0000001  \r\n");
    QTest::newRow("negative duration, clock form") << 1 << 10u << false << negative << 0u
                                                   << QByteArray("\x10R  TO00000000007002001000255" "1"
                                                                 "0000015000-0000001  \r\n");
    Call day25 = negative;
    day25.ticks = 25 * H;
    QTest::newRow("25 hours, clock form") << 1 << 10u << false << day25 << 0u
                                          << QByteArray("\x10R  TO00000000007002001000255" "1"
                                                        "0100000000+0000000  \r\n");
    QTest::newRow("25 hours, seconds form") << 1 << 10u << true << day25 << 0u
                                            << QByteArray("\x10R  TO00000000007002001000255" "1"
                                                          "0036000000+0000000  \r\n");
    Call truncated = day25;
    truncated.ticks = 61 * S + 49999; // 61.99998 s: never rounded up
    QTest::newRow("fraction truncated") << 1 << 10u << false << truncated << 0u
                                        << QByteArray("\x10R  TO00000000007002001000255" "1"
                                                      "0001019999+0000000  \r\n");
    Call penalty = day25;
    penalty.kind = 'I';
    penalty.ticks = 4 * S;
    QTest::newRow("penalty kind always in seconds") << 1 << 10u << false << penalty << 0u
                                                    << QByteArray("\x10R  TO00000000007002001000255" "I"
                                                                  "0000040000+0000000  \r\n");
    Call speed = day25;
    speed.kind = '4';
    speed.measurement = 1234.5;
    QTest::newRow("speed capped at 999") << 1 << 10u << false << speed << 0u
                                         << QByteArray("\x10R  TO00000000007002001000255" "4" "999.000%SPEED%"
                                                       "+0000000  \r\n");
    speed.measurement = 87.6543;
    QTest::newRow("speed three decimals") << 1 << 10u << false << speed << 0u
                                          << QByteArray("\x10R  TO00000000007002001000255" "4" "087.654%SPEED%"
                                                        "+0000000  \r\n");
    Call weather = day25;
    weather.kind = '6';
    weather.measurement = -5.0;
    QTest::newRow("temperature below zero") << 1 << 10u << false << weather << 0u
                                            << QByteArray("\x10R  TO00000000007002001000255" "6"
                                                          "005.000Deg-0000001  \r\n");
    weather.kind = '8';
    weather.measurement = 45.4;
    QTest::newRow("humidity") << 1 << 10u << false << weather << 0u
                              << QByteArray("\x10R  TO00000000007002001000255" "8" "045.000%RU+0000000  \r\n");
    weather.kind = 'W';
    weather.measurement = 3.3;
    QTest::newRow("wind speed") << 1 << 10u << false << weather << 0u
                                << QByteArray("\x10R  TO00000000007002001000255" "W" "003.300m/s+0000000  \r\n");
    Call info = c;
    info.kind = 'O';
    info.text = QStringLiteral("Zürich");
    QTest::newRow("info text in Latin-1") << 1 << 10u << false << info << 0u
                                          << QByteArray("\x10R  TO00000000007002001000000" "O" "            Z\xFCrich"
                                                        "  \r\n");

    // Protocol 2: the time line.
    Call line = c;
    line.kind = '1';
    line.logical = 0xFFFF;
    line.bib = 12;
    line.rank = 3;
    line.ticks = H + 2 * 60 * S + 3 * S + 4567 * 5;
    QTest::newRow("p2 run time at the finish") << 2 << 10u << false << line << 0u
                                               << QByteArray("012C     1:02:03.45 03\r");
    Call lineA = line;
    lineA.logical = 1;
    QTest::newRow("p2 lap 1") << 2 << 10u << false << lineA << 0u << QByteArray("012A     1:02:03.45 03\r");
    Call lineTotal = line;
    lineTotal.kind = '2';
    QTest::newRow("p2 total") << 2 << 10u << false << lineTotal << 0u << QByteArray("012D     1:02:03.45 03\r");
    Call lineImpulse = line;
    lineImpulse.kind = '0';
    QTest::newRow("p2 time of day: none") << 2 << 10u << false << lineImpulse << 0u << QByteArray();

    // Protocols 5 and 6: the fixed-width line.
    Call zelk = c;
    zelk.bib = 12;
    zelk.group = 1;
    zelk.physical = 5;
    QTest::newRow("p5 start key") << 5 << 10u << false << zelk << 0u
                                  << QByteArray(" 0012 C0M 10:20:30.1234 01    \r");
    zelk.physical = 560;
    QTest::newRow("p5 emulator channel") << 5 << 10u << false << zelk << 0u
                                         << QByteArray(" 0012 C0  10:20:30.1234 01    \r");
    Call zelkWide = zelk;
    zelkWide.bib = 12345;
    QTest::newRow("p5 bib above 9999: none") << 5 << 10u << false << zelkWide << 0u << QByteArray();
    Call zelkQ = zelk;
    zelkQ.kind = 'Q';
    zelkQ.logical = 0xFFFF;
    QTest::newRow("p6 disqualified letter d") << 6 << 10u << false << zelkQ << 0u
                                              << QByteArray("d0012 C1  10:20:30.1234 01    \r");
    Call zelkAnn = zelkQ;
    zelkAnn.kind = 'a';
    zelkAnn.flags = 0x20;
    QTest::newRow("p5 annulled letter c") << 5 << 10u << false << zelkAnn << 0u
                                          << QByteArray("c0012 C1  10:20:30.1234 01    \r");
    Call zelkTotal = zelk;
    zelkTotal.kind = '2';
    zelkTotal.logical = 0xFFFF;
    zelkTotal.run = 1;
    zelkTotal.ticks = 62 * S + 3456 * 5;
    QTest::newRow("p5 total of run 1: none") << 5 << 10u << false << zelkTotal << 0u << QByteArray();
    zelkTotal.run = 2;
    zelkTotal.rank = 4;
    QTest::newRow("p5 total of run 2, hundredths") << 5 << 10u << false << zelkTotal << 0u
                                                   << QByteArray(" 0012 TT  00:01:02.34   010004\r");
    Call zelkRun = zelkTotal;
    zelkRun.kind = '1';
    zelkRun.group = 123;
    QTest::newRow("p5 run time, wide group cut") << 5 << 10u << false << zelkRun << 0u
                                                 << QByteArray(" 0012 RT  00:01:02.34   120004\r");
    Call zelkLap = zelkRun;
    zelkLap.kind = '3';
    QTest::newRow("p5 lap time: none") << 5 << 10u << false << zelkLap << 0u << QByteArray();
    Call zelkSpeed = zelkRun;
    zelkSpeed.kind = '4';
    zelkSpeed.measurement = 87.654;
    QTest::newRow("p5 speed") << 5 << 10u << false << zelkSpeed << 0u
                              << QByteArray(" 0012 kmh        87.65  12    \r");
}

void TestSerialOutput::runFormatter()
{
    QFETCH(int, protocol);
    QFETCH(uint, programKind);
    QFETCH(bool, onlySeconds);
    QFETCH(Call, call);
    QFETCH(uint, counter);
    QFETCH(QByteArray, expected);
    m_serial->setOutputProtocol(SerialEnum::ProtocolType(protocol));
    m_race->setProgramKind(programKind);
    m_race->isOnlySeconds = onlySeconds;
    m_serial->recordCounter = counter;
    expected.replace("%SPEED%", m_race->getSpeedString().left(3).rightJustified(3).toLatin1());
    m_serial->serial_outRecord(call.mask, call.ticks, call.measurement, call.bib,
                               call.group < 0 ? boost::none : boost::optional<uint>(uint(call.group)), call.run,
                               call.physical, call.logical, call.kind, boost::none, call.rank, call.flags, call.text);
    const QList<QByteArray> records = take();
    if (expected.isEmpty()) {
        QCOMPARE(records, QList<QByteArray>());
        return;
    }
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0), expected);
    if (protocol == 0 || protocol == 1 || protocol == 3 || protocol == 4)
        QCOMPARE(m_serial->recordCounter.load(), counter + 1);
}

void TestSerialOutput::formatter()
{
    runFormatter();
}

void TestSerialOutput::formatterDecimalComma()
{
    // A system whose numbers use a decimal comma must not change a record.
    const QLocale before;
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool hasGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE");
    Q_UNUSED(hasGerman)
    runFormatter();
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);
}

void TestSerialOutput::counterWrapsAndNeverRepeats()
{
    const qint64 t = marchTime();
    m_serial->recordCounter = 999999;
    m_serial->serial_outRecord(1, t, 0, 1, boost::none, 1, 1, 0, '0', boost::none, 0, 0, QString());
    m_serial->serial_outRecord(1, t, 0, 1, boost::none, 1, 1, 0, '0', boost::none, 0, 0, QString());
    const auto records = take();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).mid(6, 6), QByteArray("999999"));
    QCOMPARE(records.at(1).mid(6, 6), QByteArray("000000"));

    // Four threads at once: no two records carry the same number.
    m_serial->recordCounter = 999000;
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back([this, t]() {
            for (int i = 0; i < 500; ++i)
                m_serial->serial_outRecord(1, t, 0, 1, boost::none, 1, 1, 0, '0', boost::none, 0, 0, QString());
        });
    }
    for (auto &thread : threads)
        thread.join();
    std::set<QByteArray> counters;
    const auto many = take();
    QCOMPARE(many.size(), 2000);
    for (const QByteArray &record : many)
        counters.insert(record.mid(6, 6));
    QCOMPARE(int(counters.size()), 2000);
}

void TestSerialOutput::radioModemRecords()
{
    Modem *modem = m_race->getModem();
    QVERIFY(modem);
    const qint64 t = marchTime();
    m_serial->setOutputProtocol(SerialEnum::RADIO_MODEM_PROTOCOL);
    // The modem on the first port: its 36-byte record, and nothing more for the modem's own mask.
    modem->modemSerialType = 1;
    m_serial->serial_outRecord(1, t, 0, 7, boost::none, 1, 1, 0xFFFF, 'C', boost::none, 0, 0, QString());
    auto records = take();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0), QByteArray("\x17R 000007255000001102030123415032026"));
    QCOMPARE(records.at(0).size(), 36);
    // The modem on the second port: the extended record follows with the modem's letter and channel.
    modem->modemSerialType = 2;
    m_serial->recordCounter = 0;
    m_serial->serial_outRecord(1 | 2, t, 0, 7, boost::none, 1, 1, 0xFFFF, 'C', boost::none, 0, 0, QString());
    records = take();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0), QByteArray("\x10R  TO0000000000700000100000255" "0102030123415032026  \r\n"));
    // A channel without a code has no modem copy.
    m_serial->serial_outRecord(1 | 2, t, 0, 7, boost::none, 1, 560, 0xFFFF, 'C', boost::none, 0, 0, QString());
    records = take();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).at(31), 'C');
    modem->modemSerialType = 0;
}

void TestSerialOutput::radioModemFrame()
{
    m_serial->sendSetBibNumber(300);
    QCOMPARE(take(), QList<QByteArray>()); // no port carries the modem frames
    m_serial->setSerialDataType(SerialEnum::SER_PCA, SerialEnum::MODEM_OUT);
    m_serial->sendSetBibNumber(300);
    m_serial->sendSetBibNumber(0);
    m_serial->sendRadioModemFrame('A', true, 0xFFFF, 70000, quint16(0x1234));
    m_serial->setSerialDataType(SerialEnum::SER_PCA, SerialEnum::STANDARD_DATA_TYPE);
    const auto records = take();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0), QByteArray("\x19" "020000012C0000AF" "\x03"));
    // 0x1F header, 'A', channel 15, bib 70000 mod 65536 = 0x1170, value 0x1234.
    QCOMPARE(records.at(1), QByteArray("\x19" "1F410F1170123420" "\x03").left(15) + records.at(1).mid(15));
    QCOMPARE(records.at(1).size(), 18);
    const QByteArray hex = records.at(1).mid(1, 16);
    uint sum = 0;
    for (int i = 0; i < 14; i += 2)
        sum += hex.mid(i, 2).toUInt(nullptr, 16);
    QCOMPARE(hex.mid(14, 2).toUInt(nullptr, 16), (sum % 256) | 0x80);
}

void TestSerialOutput::memoryRecord_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("expected");
    const qint64 t = marchTime();
    Call c;
    c.ticks = t;
    c.bib = 7;
    c.group = 1;
    c.physical = 1;
    c.kind = '0';
    QTest::newRow("p1 memory record") << 1 << c << QByteArray("\x12R SFRA0001200007002001000000" "0"
                                                              "102030123415032026  \r\n");
    Call zero = c;
    zero.ticks = 0;
    QTest::newRow("no time: zeros") << 1 << zero << QByteArray("\x12R SFRA0001200007002001000000" "0"
                                                               "000000000000000000  \r\n");
    Call noGroup = c;
    noGroup.group = -1;
    QTest::newRow("group absent") << 1 << noGroup << QByteArray("\x12R SFRA0001200007000001000000" "0"
                                                                "102030123415032026  \r\n");
    Call groupZero = c;
    groupZero.group = 0;
    QTest::newRow("group 0 present") << 0 << groupZero << QByteArray("\x12R SFRA000120000700100100000000" "0"
                                                                     "102030123415032026  \r\n");
    Call rank = c;
    rank.kind = 'R';
    rank.rank = 42;
    QTest::newRow("rank record") << 1 << rank << QByteArray("\x12R SFRA0001200007002001000000" "R" "00042"
                                                            "               \r\n");
    Call cold = c;
    cold.kind = '6';
    cold.measurement = -5.0;
    QTest::newRow("signed temperature") << 1 << cold << QByteArray("\x12R SFRA0001200007002001000000" "6"
                                                                   "-05.000Deg-0000001  \r\n");
    Call duration = c;
    duration.kind = 'C';
    duration.ticks = 62 * S;
    QTest::newRow("kind C is a duration") << 1 << duration << QByteArray("\x12R SFRA0001200007002001000000" "C"
                                                                         "0001020000+0000000  \r\n");
    Call speed = c;
    speed.kind = '4';
    speed.measurement = 12.5;
    speed.rank = 3;
    speed.physical = 5;
    QTest::newRow("p5 speed shows the value") << 5 << speed << QByteArray(" 0007 kmh        12.50  020003\r");
    Call runTime = speed;
    runTime.kind = '1';
    runTime.logical = 0xFFFF;
    runTime.ticks = 62 * S;
    QTest::newRow("p5 run time has no rank") << 5 << runTime << QByteArray(" 0007 RT  00:01:02.00   02    \r");
    Call lap = runTime;
    lap.kind = '3';
    QTest::newRow("p2 lap: none") << 2 << lap << QByteArray();
}

void TestSerialOutput::memoryRecord()
{
    QFETCH(int, protocol);
    QFETCH(Call, call);
    QFETCH(QByteArray, expected);
    m_serial->setOutputProtocol(SerialEnum::ProtocolType(protocol));
    m_race->setProgramKind(0);
    m_serial->recordCounter = 5;
    SerialPortInfo port;
    port.index = SerialEnum::SER_PCA;
    port.type = SerialEnum::SER_PCA;
    m_serial->serial_outScheduled('A', 12, port, call.ticks, call.measurement, call.bib,
                                  call.group < 0 ? boost::none : boost::optional<uint>(uint(call.group)), call.run,
                                  call.physical, call.logical, call.kind, 'R', call.rank, boost::none, call.flags,
                                  call.text);
    const auto records = take();
    QCOMPARE(records, expected.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{expected});
    // Memory output leaves the numbering of the online records alone.
    QCOMPARE(m_serial->recordCounter.load(), 5u);
}

// ---- event output ----

void TestSerialOutput::eventOutput_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<char>("kind");
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QByteArray>("kinds"); // the kind letters of the records, in order

    QTest::newRow("finish: time of day, run time, total") << 1 << '0' << qint64(0) << true << QByteArray("012");
    QTest::newRow("finish without live: results only") << 1 << '0' << qint64(0) << false << QByteArray("12");
    QTest::newRow("did not arrive: time of day only") << 1 << 'A' << qint64(Flags::NA_FLAG) << true
                                                      << QByteArray("A");
    QTest::newRow("disqualified, protocol 1: no results") << 1 << 'Q' << qint64(Flags::SQ_FLAG) << true
                                                          << QByteArray("Q");
    QTest::newRow("annulled and skipped: nothing") << 1 << 'a' << qint64(Flags::ANN_FLAG | Flags::SKIP_FLAG)
                                                   << true << QByteArray();
    QTest::newRow("aux event: nothing") << 1 << '0' << qint64(Flags::AUX_BIT_FLAG) << true << QByteArray();
    QTest::newRow("no serial output flag: nothing") << 1 << '0' << Flags::NO_SERIAL_OUTPUT_FLAG << true
                                                    << QByteArray();
}

void TestSerialOutput::eventOutput()
{
    QFETCH(int, protocol);
    QFETCH(char, kind);
    QFETCH(qint64, flags);
    QFETCH(bool, live);
    QFETCH(QByteArray, kinds);
    m_serial->setOutputProtocol(SerialEnum::ProtocolType(protocol));
    const qint64 t0 = 10 * H;
    store(5, 1, 0, t0);
    const EventPtr stop = store(5, 1, 0xFFFF, t0 + 30 * S + 1234 * 5, flags);
    take();
    m_serial->serial_outEvent(true, live, stop, kind, false);
    const auto records = take();
    QByteArray got;
    for (const QByteArray &record : records) {
        QCOMPARE(record.size(), 52);
        QCOMPARE(record.mid(12, 5), QByteArray("00005"));
        QCOMPARE(record.mid(26, 3), QByteArray("255"));
        got += record.at(29);
        if (record.at(29) == '1')
            QCOMPARE(record.mid(30, 18), QByteArray("0000301200+0000000")); // hundredths
        if (record.at(29) == '0')
            QCOMPARE(record.mid(30, 6), QByteArray("100030"));
    }
    QCOMPARE(got, kinds);
}

void TestSerialOutput::keyboardStartOutput()
{
    const qint64 t0 = 10 * H;
    const EventPtr start = store(12, 1, 0, t0, Flags::KEYB_FLAG);
    store(12, 1, 0xFFFF, t0 + 20 * S);
    store(13, 1, 0xFFFF, t0 + 25 * S);
    const EventPtr orphan = store(0, 1, 0, t0, Flags::KEYB_FLAG);
    take();
    // The keyboard start sends again the run time of its finish, and only of its own bib.
    m_serial->serial_outEvent(true, false, start, 'K', false);
    auto records = take();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).mid(12, 5), QByteArray("00012"));
    QCOMPARE(records.at(0).mid(29, 7), QByteArray("1000020"));
    QCOMPARE(records.at(1).at(29), '2');
    // A keyboard start without bib sends no results at all.
    m_serial->serial_outEvent(true, false, orphan, 'K', false);
    QCOMPARE(take(), QList<QByteArray>());
}

void TestSerialOutput::backupCounterIsRowIndex()
{
    m_race->setProgramKind(11);
    const qint64 t0 = 10 * H;
    store(3, 1, 0xFFFF, t0);
    const EventPtr second = store(4, 1, 0xFFFF, t0 + 1234 * 5);
    take();
    m_serial->serial_outEvent(true, true, second, '0', false);
    const auto records = take();
    QCOMPARE(records.size(), 2);
    const QByteArray counter = QByteArray::number(second->getRowIndex() + 1).rightJustified(6, '0');
    for (const QByteArray &record : records) {
        QCOMPARE(record.mid(4, 1), QByteArray("B"));
        QCOMPARE(record.mid(6, 6), counter);
        QCOMPARE(record.mid(17, 3), QByteArray("000"));
    }
    // The run-time record carries the event's own time, rounded to hundredths.
    QCOMPARE(records.at(1).mid(29, 11), QByteArray("11000001200"));
}

// ---- running-time tracks ----

namespace {
void armTrack(Serial *serial, int track, uint bib, qint64 period)
{
    serial->withDynamicOutput(track, [=](SerialRunning &r) {
        r = SerialRunning();
        r.kind = 'A';
        r.bib = bib;
        r.logicalChannel = 0;
        r.run = 1;
        r.stopBib = bib;
        r.stopLogicalChannel = 0xFFFF;
        r.stopRun = 1;
        r.secondNumber = 0;
        r.rank = 0;
        r.period = period;
        r.port = uint(track);
        r.portInfo.index = SerialEnum::SER_PCA;
        r.portInfo.type = SerialEnum::SER_PCA;
    });
}
} // namespace

void TestSerialOutput::runningTrack()
{
    auto clock = std::make_shared<TestClock>();
    clock->wall = QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0), Qt::OffsetFromUTC, 0);
    clock->elapsed.start();
    TickClock::setSource(clock);
    const qint64 start = DateTime::getDateTime() - 12 * S;

    armTrack(m_serial, 1, 12, 100);
    QVERIFY(m_serial->startTrackOutput(1));
    // Before the start: one record of zero time, then nothing while waiting.
    QTRY_COMPARE(m_records.size(), 1);
    auto records = take();
    QCOMPARE(records.at(0), QByteArray("\x14 A00012d00000000000001000---  \r\n"));
    QCOMPARE(records.at(0).size(), 33);
    m_serial->sendTick(1);
    QCOMPARE(take(), QList<QByteArray>());

    // The start arrives: the running time counts from it.
    m_serial->clearDynamicOutput(false, 12, 0, 1, '0', start);
    take();
    m_serial->sendTick(1);
    records = take();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).size(), 33);
    QCOMPARE(records.at(0).mid(2, 7), QByteArray("A00012D"));
    QCOMPARE(records.at(0).mid(9, 6), QByteArray("000012")); // 12 s and a few ms
    QCOMPARE(records.at(0).mid(19, 10), QByteArray("0001000---"));

    // The stop: one final time, then the track rests.
    m_serial->clearDynamicOutput(false, 12, 0xFFFF, 1, '0', start + 30 * S + 1234 * 5);
    records = take();
    QCOMPARE(records, QList<QByteArray>{QByteArray("\x14 A00012d00003012000001000---  \r\n")});
    m_serial->sendTick(1);
    QCOMPARE(take(), QList<QByteArray>());

    // Annulling the stop goes back to running; annulling the start to zero.
    m_serial->clearDynamicOutput(false, 12, 0xFFFF, 1, 'a', start + 30 * S);
    records = take();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).at(8), 'D');
    m_serial->clearDynamicOutput(false, 12, 0, 1, 'a', start);
    records = take();
    QCOMPARE(records, QList<QByteArray>{QByteArray("\x14 A00012d00000000000001000---  \r\n")});

    // A start in the future prints a negative time; ten days or more print '+'.
    m_serial->clearDynamicOutput(false, 12, 0, 1, '0', start + 20 * S);
    take();
    m_serial->sendTick(1);
    records = take();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).at(19), '-');
    m_serial->clearDynamicOutput(false, 12, 0, 1, '0', start - 11 * DateTime::Day);
    take();
    m_serial->sendTick(1);
    records = take();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).at(19), '+');

    // Did not start: the track is off.
    m_serial->clearDynamicOutput(false, 12, 0, 1, 'P', start);
    QCOMPARE(m_serial->dynamicOutput(1).state, uint(SerialRunning::Off));
    m_serial->sendTick(1);
    QCOMPARE(take(), QList<QByteArray>());
}

void TestSerialOutput::runningTrackPeriods_data()
{
    QTest::addColumn<qint64>("period");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("used");
    QTest::newRow("50 refused") << qint64(50) << false << qint64(50);
    QTest::newRow("100 tenths") << qint64(100) << true << qint64(100);
    QTest::newRow("250 as tenths") << qint64(250) << true << qint64(100);
    QTest::newRow("5000 as seconds") << qint64(5000) << true << qint64(1000);
}

void TestSerialOutput::runningTrackPeriods()
{
    QFETCH(qint64, period);
    QFETCH(bool, accepted);
    QFETCH(qint64, used);
    armTrack(m_serial, 2, 12, period);
    QCOMPARE(m_serial->startTrackOutput(2), accepted);
    QCOMPARE(m_serial->dynamicOutput(2).period.value_or(-1), used);
    // Bib 60000 and a missing port are refused whatever the period.
    armTrack(m_serial, 2, 60000, 100);
    QVERIFY(!m_serial->startTrackOutput(2));
    armTrack(m_serial, 2, 12, 100);
    m_serial->withDynamicOutput(2, [](SerialRunning &r) { r.port = boost::none; });
    QVERIFY(!m_serial->startTrackOutput(2));
    QTRY_VERIFY(take().size() <= 1);
}

void TestSerialOutput::runningTrackOnCyclicHandler()
{
    auto clock = std::make_shared<TestClock>();
    clock->wall = QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0), Qt::OffsetFromUTC, 0);
    clock->elapsed.start();
    TickClock::setSource(clock);

    auto *thread = new QThread;
    auto *handler = new CyclicHandlerEx;
    handler->moveToThread(thread);
    connect(thread, &QThread::started, handler, &CyclicHandler::process);
    connect(handler, &CyclicHandler::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start();
    QTRY_VERIFY(handler->slotState(15) == 3);
    // The slot threads take a moment to start: a slot is free once one can be had.
    QTRY_VERIFY([handler]() {
        const auto probe = handler->allocCyclicEvent(0, 0, 1000, 0, [](unsigned) {}, 5000);
        handler->setCyclicEvent(15, probe);
        handler->stopCyclicEvent(15);
        return probe.has_value();
    }());
    m_serial->cyclicHandler = handler;

    // Armed with the start already stored: the running time is sent every tenth.
    const qint64 start = DateTime::getDateTime() - 3 * S;
    store(12, 1, 0, start);
    take();
    armTrack(m_serial, 1, 12, 100);
    QVERIFY(m_serial->startTrackOutput(1));
    QVERIFY(handler->cyclicEvent(1).has_value());
    QTRY_VERIFY_WITH_TIMEOUT(m_records.size() >= 5, 5000);
    auto records = take();
    QByteArray previous;
    for (const QByteArray &record : records) {
        QCOMPARE(record.size(), 33);
        QCOMPARE(record.mid(2, 7), QByteArray("A00012D"));
        QVERIFY(record.mid(9, 10) >= previous);
        previous = record.mid(9, 10);
    }
    QVERIFY(previous >= QByteArray("0000030000"));

    // The stop ends the output with the final time.
    m_serial->clearDynamicOutput(false, 12, 0xFFFF, 1, '0', start + 4 * S);
    QTest::qWait(300);
    records = take();
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last(), QByteArray("\x14 A00012d00000400000001000---  \r\n"));
    QTest::qWait(300);
    QCOMPARE(take(), QList<QByteArray>());

    // Opening another race switches both tracks off.
    m_serial->setCurrentRace(m_race.data());
    QCOMPARE(m_serial->dynamicOutput(1).state, uint(SerialRunning::Off));
    QVERIFY(!handler->cyclicEvent(1).has_value());

    m_serial->cyclicHandler = nullptr;
    QPointer<QThread> guard(thread);
    Utils::stopThread(&handler, true, boost::none, true);
    QTRY_VERIFY(guard.isNull() || guard->isFinished());
}

void TestSerialOutput::timeOutput()
{
    m_serial->setSerialTickType(SerialEnum::SER_PCA, SerialEnum::SER_TICK_SEC);
    m_serial->withDynamicOutput(0, [](SerialRunning &r) {
        r = SerialRunning();
        r.time() = 61 * S + 5000; // 1:01.1
        r.bib = 7;
        r.run = 2;
        r.logicalChannel = 0xFFFF;
    });
    // A seconds port takes a time with tenths only when forced.
    m_serial->serial_outTime(0, QStringLiteral("a"), QStringLiteral("0"), 0, false, false);
    QCOMPARE(take(), QList<QByteArray>());
    m_serial->serial_outTime(0, QStringLiteral("a"), QStringLiteral("0"), 0, true, false);
    QCOMPARE(take(), QList<QByteArray>{QByteArray("\x14  00007a00010110000002000---  \r\n")});
    m_serial->serial_outTime(0, QStringLiteral("a"), QStringLiteral("0"), 0, true, true);
    QCOMPARE(take(), QList<QByteArray>{QByteArray("\x14    007a00010110000002000---  \r\n")});
    // Protocol 5: a time line without hours to every port.
    m_serial->setOutputProtocol(SerialEnum::ZELK_VEDO_PROTOCOL);
    m_serial->serial_outTime(0, QStringLiteral("a"), QStringLiteral("0"), 0, true, false);
    QCOMPARE(take(), QList<QByteArray>{QByteArray("007C        1:01.10 00\r")});
    m_serial->serial_outTime(0, QStringLiteral("A"), QStringLiteral("0"), 0, true, false);
    QCOMPARE(take(), QList<QByteArray>{QByteArray("007.        1:01      \r")});
    m_serial->setSerialTickType(SerialEnum::SER_PCA, SerialEnum::SER_TICK_DISABLED);
    m_serial->serial_outTime(0, QStringLiteral("A"), QStringLiteral("0"), 0, true, false);
    QCOMPARE(take(), QList<QByteArray>());
}

// ---- replays, ranking output and the download ----

void TestSerialOutput::sendLastEvents()
{
    m_serial->sendLastEvents(); // empty race: no job
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    const qint64 t0 = 10 * H;
    for (int i = 0; i < 10; ++i)
        store(i + 1, 1, 0xFFFF, t0 + i * S);
    store(20, 1, 0xFFFE, t0, Flags::AUX_BIT_FLAG);
    store(21, 1, 0xFFFF, t0, Flags::ANN_FLAG | Flags::SKIP_FLAG);
    store(22, 1, 0xFFFF, t0, Flags::ANN_FLAG | Flags::KEYB_FLAG);
    m_serial->setIsTotalTimeOnline(false);
    m_serial->setIsRunTimeOnline(false);
    take();
    m_serial->sendLastEvents(5);
    waitJobs();
    QByteArray seen;
    for (const QByteArray &record : take())
        seen += record.mid(15, 2) + record.at(29) + ' ';
    // The last five: 9 and 10, then the aux and the annulled skip are not replayed, the annulled keyboard one is 'a'.
    QCOMPARE(seen, QByteArray("090 100 22a "));
}

void TestSerialOutput::sendLastEventsWithTimeLimits_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("bibs");
    QTest::newRow("window, both ends included") << QStringLiteral("10:00:02.00") << QStringLiteral("10:00:04.00")
                                                << QByteArray("03 04 05 ");
    QTest::newRow("empty from: open") << QString() << QStringLiteral("10:00:01.00") << QByteArray("01 02 ");
    QTest::newRow("empty to: open") << QStringLiteral("10:00:08.00") << QString() << QByteArray("09 10 ");
    QTest::newRow("unreadable limit: nothing") << QStringLiteral("10:xx") << QString() << QByteArray();
}

void TestSerialOutput::sendLastEventsWithTimeLimits()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, bibs);
    const qint64 day = DateTime::fromDateParts({15, 3, 2026});
    for (int i = 0; i < 10; ++i)
        store(i + 1, 1, 0xFFFF, day + 10 * H + i * S);
    m_serial->setIsTotalTimeOnline(false);
    m_serial->setIsRunTimeOnline(false);
    take();
    const QString date = DateTime::formatDate(day);
    m_serial->sendLastEventsWithTimeLimits(0, from, date, to, date);
    waitJobs();
    QByteArray seen;
    for (const QByteArray &record : take())
        seen += record.mid(15, 2) + ' ';
    QCOMPARE(seen, bibs);
}

void TestSerialOutput::rankingOutput()
{
    QStandardItemModel model;
    enum { Position = Qt::UserRole + 1, Bib, Run, NetTime, Group, Flag };
    model.setItemRoleNames({{Position, "RankingPosition"}, {Bib, "BibNumber"}, {Run, "Run"},
                            {NetTime, "NetTime"}, {Group, "Group"}, {Flag, "Flag"}});
    const auto row = [&model](uint position, uint bib, uint run, qint64 time, int group) {
        auto *item = new QStandardItem;
        item->setData(position, Position);
        item->setData(bib, Bib);
        item->setData(run, Run);
        item->setData(time, NetTime);
        item->setData(group, Group);
        item->setData(qint64(0), Flag);
        model.appendRow(item);
    };
    row(1, 5, 1, 62 * S, 0);
    row(0, 0, 1, 63 * S, -1); // no bib: passed over, still counted
    row(2, 6, 2, 64 * S, -1);
    QSignalSpy subtitles(m_serial, &Serial::showSubTitleFormMessage);
    QVERIFY(m_serial->serialOutRanking(&model, 0));
    const auto records = take();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).mid(12, 17), QByteArray("00005001001   255"));
    QCOMPARE(records.at(0).mid(29, 11), QByteArray("10001020000"));
    QCOMPARE(records.at(1).mid(12, 18), QByteArray("00006000002   2552"));
    QCOMPARE(subtitles.size(), 3);
    QCOMPARE(subtitles.last().at(0).toString(), QStringLiteral("# RECORDS:    3"));
    QVERIFY(m_serial->serialOutRanking(&model, 1));
    QCOMPARE(take().at(1).at(29), '1');
}

void TestSerialOutput::offlineDownload()
{
    const qint64 t0 = 10 * H;
    store(1, 1, 0, t0);
    store(1, 1, 0xFFFF, t0 + 10 * S);
    store(2, 1, 0, t0);
    store(2, 1, 0xFFFF, t0 + 12 * S, Flags::NA_FLAG);
    store(3, 2, 0, t0);
    store(3, 2, 0xFFFF, t0 + 14 * S);
    store(4, 1, 0xFFFF, t0 + 15 * S, Flags::SKIP_FLAG);
    take();
    m_serial->setIsTotalTimeOffline(false);
    m_serial->setIsNpNaSqOffline(true);
    m_serial->setIsSkippedOffline(true);
    QSignalSpy changes(m_serial, &Serial::downloadInProgressChanged);
    QSignalSpy closes(m_serial, &Serial::closeWaitPlease);
    m_serial->sendOfflineData();
    waitJobs();
    QTRY_COMPARE(closes.size(), 1);
    QTRY_COMPARE(changes.size(), 2);
    QVERIFY(!m_serial->getDownloadInProgress());
    QByteArray seen;
    for (const QByteArray &record : take())
        seen += record.mid(16, 1) + record.mid(22, 1) + record.at(29) + ' ';
    // Times of day (no NA, no skipped), the skipped ones, the NA ones, then run times.
    QCOMPARE(seen, QByteArray("110 110 210 320 320 41S 21A 111 321 "));

    // Run filter 2.
    m_serial->setRunOffline(2);
    m_serial->setIsSkippedOffline(false);
    m_serial->sendOfflineData();
    waitJobs();
    seen.clear();
    for (const QByteArray &record : take())
        seen += record.mid(16, 1) + record.mid(22, 1) + record.at(29) + ' ';
    QCOMPARE(seen, QByteArray("320 320 321 "));
}

void TestSerialOutput::offlineDownloadCancelled()
{
    const qint64 t0 = 10 * H;
    for (int i = 0; i < 20; ++i)
        store(i + 1, 1, 0xFFFF, t0 + i * S);
    take();
    QSignalSpy closes(m_serial, &Serial::closeWaitPlease);
    QSignalSpy changes(m_serial, &Serial::downloadInProgressChanged);
    // At the second record the operator cancels, and asks for a second download meanwhile.
    QMetaObject::Connection cancel = connect(
        m_serial, &Serial::showSubTitleFormMessage, m_serial,
        [this](const QString &text) {
            if (text == QLatin1String("# RECORDS:    1"))
                m_serial->sendOfflineData(); // refused: one is running
            if (text == QLatin1String("# RECORDS:    2"))
                m_serial->setDownloadInProgress(false);
        },
        Qt::DirectConnection);
    m_serial->sendOfflineData();
    waitJobs();
    disconnect(cancel);
    QTRY_COMPARE(closes.size(), 1);
    QCOMPARE(take().size(), 2);
    QVERIFY(!m_serial->getDownloadInProgress());
    QTRY_COMPARE(changes.size(), 2);
}

QTEST_MAIN(TestSerialOutput)
#include "tst_serialoutput.moc"

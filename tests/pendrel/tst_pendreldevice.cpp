// The display clock link: the frame of every command and its route, the one
// command in flight with its acknowledgement, error report and time-out, the
// decoding of the clock's messages (and the refusal of malformed ones), the
// sequence and starting-list files, and the serial input's hand-over with
// its "ACK".
#include "clockcommands.h"
#include "pendreldevice.h"
#include "serial.h"
#include "serialinterpreter.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

using namespace Vq::Kov3::UI;
using clocktest::ClockInput;
using clocktest::clockFrame;

namespace {


// Everything that left on either path.
struct ClockWire
{
    QList<QPair<QByteArray, QString>> device; // path 1: bytes and address
    QList<QByteArray> boards;                 // path 2
    bool link = false;
    bool gate = true;

    void attach(PendrelDevice &clock)
    {
        PendrelDevice::Routes routes;
        routes.gateOpen = [this]() { return gate; };
        routes.deviceLink = [this]() { return link; };
        routes.sendToDevice = [this](const QByteArray &bytes, const QString &address) {
            device.append({bytes, address});
        };
        routes.sendToBoards = [this](const QByteArray &bytes) {
            boards.append(bytes);
            return true;
        };
        clock.setRoutes(routes);
    }
};

struct Frame
{
    QString section, type, id;
    QJsonObject data;
    int dataCount = 0;
    QByteArray body;
};

Frame readFrame(const QByteArray &bytes)
{
    Frame frame;
    if (bytes.size() < 2 || bytes.front() != '\t' || bytes.back() != '\x02')
        return frame;
    frame.body = bytes.mid(1, bytes.size() - 2);
    const QJsonObject root = QJsonDocument::fromJson(frame.body).object();
    const QJsonObject header = root.value(QStringLiteral("Header")).toObject();
    frame.section = header.value(QStringLiteral("Section")).toString();
    frame.type = header.value(QStringLiteral("Type")).toString();
    frame.id = header.value(QStringLiteral("ID")).toString();
    frame.dataCount = int(root.value(QStringLiteral("Data")).toArray().size());
    frame.data = root.value(QStringLiteral("Data")).toArray().first().toObject();
    return frame;
}

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonArray array(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}


} // namespace

class TestPendrelDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandFrames_data();
    void commandFrames();
    void queueAndAcknowledgement();
    void errorReportKeepsTheHead();
    void timeoutEmptiesTheQueue();
    void gateClosedDropsEverything();
    void networkPassPhraseNeedsADevice();
    void sendTextAndSequenceTimes();
    void decoder_data();
    void decoder();
    void statusCacheKeepsMissingKeys();
    void settingsMergeElements();
    void malformedMessagesChangeNothing_data();
    void malformedMessagesChangeNothing();
    void files_data();
    void files();
    void unwritableFolder();
    void serialInputHandsOverAndAcknowledges();
};

void TestPendrelDevice::commandFrames_data()
{
    clocktest::addClockCommandRows();
}

void TestPendrelDevice::commandFrames()
{
    QFETCH(ClockCall, call);
    QFETCH(QString, section);
    QFETCH(QString, data);
    QFETCH(QString, address);

    PendrelDevice clock;
    ClockWire wire;
    wire.link = true;
    wire.attach(clock);
    clock.setSelectedDeviceAddress(QStringLiteral("dev"));
    call(clock);

    QCOMPARE(wire.device.size(), 1);
    QCOMPARE(wire.device.first().second, address);
    // Without an address the frame also goes on the board channel; with one, never.
    QCOMPARE(wire.boards.size(), address.isEmpty() ? 1 : 0);
    const QByteArray bytes = wire.device.first().first;
    const Frame frame = readFrame(bytes);
    QCOMPARE(frame.section, section);
    QCOMPARE(frame.type, QStringLiteral("Sema"));
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                 .match(frame.id)
                 .hasMatch(),
             qPrintable(frame.id));
    QCOMPARE(frame.dataCount, 1);
    const QByteArray expected = "{\"Data\":[" + data.toUtf8() + "],\"Header\":{\"ID\":\"" + frame.id.toUtf8()
        + "\",\"Section\":\"" + section.toUtf8() + "\",\"Type\":\"Sema\"}}";
    QCOMPARE(frame.body, expected);
}

void TestPendrelDevice::queueAndAcknowledgement()
{
    PendrelDevice clock;
    ClockWire wire;
    wire.link = true;
    wire.attach(clock);
    clock.setSelectedDeviceAddress(QStringLiteral("one"));
    clock.getSettings();
    clock.setSelectedDeviceAddress(QStringLiteral("two"));
    clock.getSerialNumber();
    clock.stopSequence();
    QCOMPARE(wire.device.size(), 1);
    QCOMPARE(clock.queuedCommands(), 3);

    // Another ID moves nothing.
    clock.acknowledgeCommand(QStringLiteral("00000000-0000-0000-0000-000000000000"), {}, {});
    QCOMPARE(wire.device.size(), 1);

    clock.acknowledgeCommand(readFrame(wire.device.at(0).first).id, {}, {});
    QCOMPARE(wire.device.size(), 2);
    QCOMPARE(readFrame(wire.device.at(1).first).section, QStringLiteral("GetSerialNumber"));
    QCOMPARE(wire.device.at(1).second, QStringLiteral("two")); // the address it was built with

    clock.acknowledgeCommand(readFrame(wire.device.at(1).first).id, {}, {});
    QCOMPARE(readFrame(wire.device.at(2).first).section, QStringLiteral("SetStopSequence"));
    QCOMPARE(wire.device.at(2).second, QString());
    clock.acknowledgeCommand(readFrame(wire.device.at(2).first).id, {}, {});
    QCOMPARE(clock.queuedCommands(), 0);
    QCOMPARE(wire.device.size(), 3);
}

void TestPendrelDevice::errorReportKeepsTheHead()
{
    PendrelDevice clock;
    ClockWire wire;
    wire.attach(clock);
    QSignalSpy errors(&clock, &PendrelDevice::someError);
    clock.clearOldStatus();
    clock.checkError({}, array("[]"));
    clock.checkError({}, array("[{}]"));
    clock.checkError({}, array("[{\"Error\":null}]"));
    QCOMPARE(errors.size(), 0);
    clock.checkError({}, array("[{\"Error\":\"Busy\"}]"));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Busy"));
    QCOMPARE(clock.queuedCommands(), 1);
    clock.acknowledgeCommand(readFrame(wire.boards.first()).id, {}, {});
    QCOMPARE(clock.queuedCommands(), 0);
}

void TestPendrelDevice::timeoutEmptiesTheQueue()
{
    PendrelDevice clock;
    ClockWire wire;
    wire.attach(clock);
    clock.setReplyTimeoutMs(150);
    QSignalSpy errors(&clock, &PendrelDevice::someError);
    clock.clearOldStatus();
    clock.stopSequence();
    clock.pauseSequence();
    QCOMPARE(wire.boards.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 3000);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Error sending data to Pendrel"));
    QCOMPARE(clock.queuedCommands(), 0);
    // A late acknowledgement changes nothing; the next command leaves at once.
    clock.acknowledgeCommand(readFrame(wire.boards.first()).id, {}, {});
    clock.restartSequence();
    QCOMPARE(wire.boards.size(), 2);
    QCOMPARE(readFrame(wire.boards.last()).section, QStringLiteral("SetRestartSequence"));
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 2, 3000); // the restart was not acknowledged either
}

void TestPendrelDevice::gateClosedDropsEverything()
{
    PendrelDevice clock;
    ClockWire wire;
    wire.gate = false;
    wire.attach(clock);
    clock.setReplyTimeoutMs(50);
    QSignalSpy errors(&clock, &PendrelDevice::someError);
    clock.clearOldStatus();
    clock.sendText(QStringLiteral("x"));
    QCOMPARE(clock.queuedCommands(), 0);
    QTest::qWait(200);
    QVERIFY(wire.boards.isEmpty());
    QVERIFY(wire.device.isEmpty());
    QCOMPARE(errors.size(), 0);
}

void TestPendrelDevice::networkPassPhraseNeedsADevice()
{
    PendrelDevice clock;
    ClockWire wire;
    wire.link = true;
    wire.attach(clock);
    QSignalSpy errors(&clock, &PendrelDevice::someError);
    clock.setNetwork(QStringLiteral("net"), QStringLiteral("secret"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(wire.boards.isEmpty());
    QVERIFY(wire.device.isEmpty());
    QCOMPARE(clock.queuedCommands(), 0);
}

void TestPendrelDevice::sendTextAndSequenceTimes()
{
    PendrelDevice clock;
    ClockWire wire;
    wire.link = true;
    wire.attach(clock);
    clock.sendText(QStringLiteral("\t\x1b" "12:00\x02"));
    QCOMPARE(wire.boards, QList<QByteArray>{QByteArray("\t\x1b" "12:00\x02")});
    QCOMPARE(wire.device.size(), 1);
    QCOMPARE(wire.device.first().second, QString());
    QCOMPARE(clock.queuedCommands(), 0);

    const QJsonArray times = PendrelDevice::sequenceToJsonArray(
        {SemaInterval{3 * 50000 - 1, 0, 0, false}, SemaInterval{-50000 + 1, 0, 0, false}, SemaInterval{-50001, 0, 0, false}});
    QCOMPARE(times.at(0).toObject().value(QStringLiteral("Time")).toInteger(), 2);
    QCOMPARE(times.at(1).toObject().value(QStringLiteral("Time")).toInteger(), 0);
    QCOMPARE(times.at(2).toObject().value(QStringLiteral("Time")).toInteger(), -1);
}

void TestPendrelDevice::decoder_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");

    const auto row = [](const char *name, const char *section, const char *data, const QByteArray &signal,
                        const QVariantList &arguments) {
        QTest::newRow(name) << QString::fromLatin1(section) << QString::fromLatin1(data) << signal << arguments;
    };
    row("sequence name", "GetCurrentSequenceName", "[{\"SequenceName\":\"Up\"}]",
        SIGNAL(currentSequenceName(QString)), {QStringLiteral("Up")});
    row("sequence id", "GetCurrentSequenceId", "[{\"SequenceId\":\"3\"}]", SIGNAL(currentSequenceId(QString)),
        {QStringLiteral("3")});
    row("wifi enabled", "GetWifiEnabled", "[{\"IsEnabled\":true}]", SIGNAL(wifiEnabled(bool)), {true});
    row("wifi enabled null", "GetWifiEnabled", "[{\"IsEnabled\":null}]", SIGNAL(someError(QString)),
        {QStringLiteral("Failed to get wifi enabled")});
    row("version", "GetVersionNumber", "[{\"VersionNumber\":\"2.1\"}]", SIGNAL(versionNumber(QString)),
        {QStringLiteral("2.1")});
    row("version missing", "GetVersionNumber", "[{}]", SIGNAL(someError(QString)),
        {QStringLiteral("Failed to get Version number")});
    row("serial", "GetSerialNumber", "[{\"SerialNumber\":\"S1\"}]", SIGNAL(serialNumber(QString)),
        {QStringLiteral("S1")});
    row("serial missing", "GetSerialNumber", "[{}]", SIGNAL(someError(QString)),
        {QStringLiteral("Failed to get Serial number")});
    row("gps enabled", "GetGPSEnabled", "[{\"IsEnabled\":false}]", SIGNAL(gpsIsEnabled(bool)), {false});
    row("gps enabled missing", "GetGPSEnabled", "[{}]", SIGNAL(someError(QString)),
        {QStringLiteral("Failed to get GPS IsEnabled")});
    row("sync mode", "GetGPSSyncMode", "[{\"GPSSyncMode\":2}]", SIGNAL(gpsSyncMode(int)), {2});
    row("sync mode missing", "GetGPSSyncMode", "[{}]", SIGNAL(someError(QString)),
        {QStringLiteral("Failed to get GPS Synch Mode")});
    row("zone", "GetGPSTimeZoneShift", "[{\"GPSTimeZoneShift\":345}]", SIGNAL(gpsTimeZoneShift(int)), {345});
    row("zone missing", "GetGPSTimeZoneShift", "[{}]", SIGNAL(someError(QString)),
        {QStringLiteral("Failed to get GPS Time Zone Shift")});
    row("event", "Event", "[{\"PhysicalChannel\":3,\"Time\":\"10:00\",\"Date\":\"d\",\"IsAuto\":true,\"BibNumber\":12}]",
        SIGNAL(eventReceived(QString, QString, QString, bool, int)),
        {QStringLiteral("3"), QStringLiteral("10:00"), QStringLiteral("d"), true, 12});
    row("event empty", "Event", "[{}]", SIGNAL(eventReceived(QString, QString, QString, bool, int)),
        {QStringLiteral("0"), QString(), QString(), false, 0});
    row("calibration", "Calibration", "[{\"Message\":\"m\",\"Duration\":40,\"Remaining\":15}]",
        SIGNAL(calibrationReceived(QString, QString, QString)),
        {QStringLiteral("m"), QStringLiteral("40"), QStringLiteral("15")});
    row("calibration no remaining", "Calibration", "[{\"Message\":\"m\",\"Duration\":40}]",
        SIGNAL(calibrationReceived(QString, QString, QString)), {QStringLiteral("m"), QStringLiteral("40"), QString()});
    row("repetition", "GetRepetitionTimes", "[{\"RepetitionTime1\":\"a\",\"RepetitionTime3\":\"c\",\"RepetitionTimeIndex\":1}]",
        SIGNAL(repetitionTimesReceived(QString, QString, QString, QString)),
        {QStringLiteral("a"), QString(), QStringLiteral("c"), QStringLiteral("1")});
    row("ethernet", "GetEthernetSettings", "[{\"Address\":\"a\",\"NetMask\":\"m\"}]",
        SIGNAL(ethernetSettings(QString, QString, QString)), {QStringLiteral("a"), QStringLiteral("m"), QString()});
    row("wifi settings", "GetWifiSettings", "[{\"Address\":\"a\",\"NetMask\":\"m\",\"Mode\":\"DHCP\"}]",
        SIGNAL(wifiSettings(QString, QString, QString)),
        {QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("DHCP")});
    row("network list", "GetNetworkList",
        "[{\"NetworkList\":[{\"SSID\":\"n\",\"SignalLevel\":-40,\"Selected\":true}]}]",
        SIGNAL(wifiScanResultsDone(QVariantList)),
        {QVariant(QVariantList{QVariantMap{{QStringLiteral("SSID"), QStringLiteral("n")},
                                  {QStringLiteral("BSSID"), QString()},
                                  {QStringLiteral("SignalLevel"), -40},
                                  {QStringLiteral("Quality"), QString()},
                                  {QStringLiteral("Selected"), true},
                                  {QStringLiteral("Password"), QString()}}})});
    row("sequences", "GetAllSequences", "[{\"Sequences\":[\"{\\\"SequenceName\\\":\\\"A\\\",\\\"SequenceId\\\":\\\"1\\\"}\"]}]",
        SIGNAL(sequencesResultsDone(QVariantList)),
        {QVariant(QVariantList{QVariantMap{{QStringLiteral("SequenceName"), QStringLiteral("A")},
                                           {QStringLiteral("SequenceId"), QStringLiteral("1")}}})});
    row("sequences missing", "GetAllSequences", "[{}]", SIGNAL(sequencesResultsDone(QVariantList)),
        {QVariant(QVariantList{})});
    row("status", "Status",
        "[{\"IsRunning\":true,\"GPSSynchedStatus\":3,\"DisplayboardMode\":2,\"IsGPSValid\":false,\"BatteryPerc\":80}]",
        SIGNAL(semaStatus1(QString, QString, QString, QString, QString, QString, QString, QString)),
        {QString(), QString(), QStringLiteral("Running"), QString(), QString(), QString(), QStringLiteral("Countdown"),
         QString()});
}

void TestPendrelDevice::decoder()
{
    QFETCH(QString, section);
    QFETCH(QString, data);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);

    PendrelDevice clock;
    QSignalSpy spy(&clock, signal.constData());
    QSignalSpy errors(&clock, &PendrelDevice::someError);
    clock.convertJSonArray(section, QJsonDocument::fromJson(data.toUtf8()).array(), QStringLiteral("addr"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first(), arguments);
    if (!signal.contains("someError"))
        QCOMPARE(errors.size(), 0);

    // The same message under another case of the Section, or with no element, raises nothing.
    QSignalSpy other(&clock, signal.constData());
    clock.convertJSonArray(section.toLower(), QJsonDocument::fromJson(data.toUtf8()).array(), {});
    clock.convertJSonArray(section, QJsonArray(), {});
    QCOMPARE(other.size(), 0);
}

void TestPendrelDevice::statusCacheKeepsMissingKeys()
{
    PendrelDevice clock;
    QSignalSpy two(&clock, &PendrelDevice::semaStatus2);
    QSignalSpy three(&clock, &PendrelDevice::semaStatus3);
    clock.convertJSonArray(QStringLiteral("Status"),
                           array("[{\"BatteryPerc\":55,\"IsGPSValid\":false,\"GPSSynchedStatus\":2,"
                                 "\"IsWifiEnabled\":true,\"IsLowBattery\":false}]"),
                           QStringLiteral("A1"));
    clock.convertJSonArray(QStringLiteral("Status"), array("[{\"GPSSynchedStatus\":7}]"), QStringLiteral("A2"));
    QCOMPARE(three.size(), 2);
    QCOMPARE(three.at(1), (QVariantList{QStringLiteral("A2"), true, QString(), QStringLiteral("55"), QString(),
                                        QStringLiteral("No")}));
    QCOMPARE(two.at(0).at(2).toString(), QStringLiteral("Not valid"));
    QCOMPARE(two.at(0).at(3).toString(), QStringLiteral("Synchronized"));
    QCOMPARE(two.at(1).at(3).toString(), QString());
}

void TestPendrelDevice::settingsMergeElements()
{
    PendrelDevice clock;
    QSignalSpy one(&clock, &PendrelDevice::settings1Received);
    QSignalSpy three(&clock, &PendrelDevice::settings3Received);
    clock.convertJSonArray(QStringLiteral("Settings"),
                           array("[{\"Brightness\":3,\"Language\":2},{\"Brightness\":5,\"IsHighContrast\":true}]"), {});
    QCOMPARE(three.size(), 2);
    QCOMPARE(three.at(0).at(4).toInt(), 5);
    QCOMPARE(three.at(1).at(4).toInt(), 5);
    QVERIFY(!three.at(0).at(0).isValid());
    QCOMPARE(one.at(0).at(0).toInt(), 2);
    QCOMPARE(one.at(0).at(4).toBool(), true);
}

void TestPendrelDevice::malformedMessagesChangeNothing_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("data");
    QTest::newRow("status wrong type") << "Status" << "[{\"BatteryPerc\":\"80\"}]";
    QTest::newRow("status out of range") << "Status" << "[{\"BatteryPerc\":4294967296}]";
    QTest::newRow("status fraction") << "Status" << "[{\"GPSNumSatellites\":1.5}]";
    QTest::newRow("status second element bad") << "Status" << "[{\"BatteryPerc\":80},{\"IsActive\":1}]";
    QTest::newRow("element not an object") << "Status" << "[{\"BatteryPerc\":80},7]";
    QTest::newRow("version number") << "GetVersionNumber" << "[{\"VersionNumber\":2}]";
    QTest::newRow("settings") << "GetSettings" << "[{\"Brightness\":true}]";
    QTest::newRow("event") << "Event" << "[{\"BibNumber\":\"12\"}]";
    QTest::newRow("network list entry") << "GetNetworkList" << "[{\"NetworkList\":[{\"SSID\":5}]}]";
    QTest::newRow("network list not array") << "GetNetworkList" << "[{\"NetworkList\":{}}]";
    QTest::newRow("sequence not text") << "GetAllSequences" << "[{\"Sequences\":[{}]}]";
    QTest::newRow("sequence not object") << "GetAllSequences" << "[{\"Sequences\":[\"[1]\"]}]";
}

void TestPendrelDevice::malformedMessagesChangeNothing()
{
    QFETCH(QString, section);
    QFETCH(QString, data);
    PendrelDevice clock;
    clock.convertJSonArray(QStringLiteral("Status"), array("[{\"BatteryPerc\":10}]"), {});
    QSignalSpy anything3(&clock, &PendrelDevice::semaStatus3);
    QSignalSpy errors(&clock, &PendrelDevice::someError);
    QSignalSpy settings(&clock, &PendrelDevice::settings1Received);
    QSignalSpy version(&clock, &PendrelDevice::versionNumber);
    QSignalSpy events(&clock, &PendrelDevice::eventReceived);
    QSignalSpy networks(&clock, &PendrelDevice::wifiScanResultsDone);
    QSignalSpy sequences(&clock, &PendrelDevice::sequencesResultsDone);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
    clock.convertJSonArray(section, QJsonDocument::fromJson(data.toUtf8()).array(), {});
    QCOMPARE(anything3.size() + errors.size() + settings.size() + version.size() + events.size() + networks.size()
                 + sequences.size(),
             0);
    // Nothing of the refused message reached the cache.
    clock.convertJSonArray(QStringLiteral("Status"), array("[{}]"), {});
    QCOMPARE(anything3.last().at(3).toString(), QStringLiteral("10"));
}

void TestPendrelDevice::files_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("plain path") << false;
    QTest::newRow("file url") << true;
}

void TestPendrelDevice::files()
{
    QFETCH(bool, asUrl);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sequencePath = dir.filePath(QStringLiteral("seq one.json"));
    const QString listPath = dir.filePath(QStringLiteral("list.json"));
    const auto name = [&](const QString &path) { return asUrl ? QUrl::fromLocalFile(path).toString() : path; };
    PendrelDevice clock;
    QVERIFY(clock.saveSequence(QStringLiteral("7"), QStringLiteral("S"),
                               {QVariantMap{{QStringLiteral("time"), -10}, {QStringLiteral("color"), 2}}},
                               name(sequencePath)));
    clock.saveStartingList(QStringLiteral("L"), QStringLiteral("N"),
                           {QVariantMap{{QStringLiteral("bibNumber"), 3}, {QStringLiteral("time"), QStringLiteral("t")}}},
                           name(listPath));
    QFile sequence(sequencePath);
    QVERIFY(sequence.open(QIODevice::ReadOnly));
    QCOMPARE(sequence.readAll(), QByteArray("{\n"
                                            "    \"Sequence\": [\n"
                                            "        {\n"
                                            "            \"Color\": 2,\n"
                                            "            \"IsFalseStartWindow\": false,\n"
                                            "            \"Sound\": 0,\n"
                                            "            \"Time\": -10\n"
                                            "        }\n"
                                            "    ],\n"
                                            "    \"SequenceId\": \"7\",\n"
                                            "    \"SequenceName\": \"S\"\n"
                                            "}\n"));
    QFile list(listPath);
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(list.readAll()).object(),
             object("{\"StartingList\":[{\"BibNumber\":3,\"Time\":\"t\"}],\"StartingListId\":\"L\","
                    "\"StartingListName\":\"N\"}"));
}

void TestPendrelDevice::unwritableFolder()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/seq.json"));
    PendrelDevice clock;
    QVERIFY(!clock.saveSequence(QStringLiteral("7"), QStringLiteral("S"), {}, missing));
    QVERIFY(!QFile::exists(missing));

    // A folder that is a file fails for every user.
    QFile blocker(dir.filePath(QStringLiteral("plain")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!clock.saveSequence(QStringLiteral("7"), QStringLiteral("S"), {}, blocker.fileName() + QStringLiteral("/seq.json")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain")});

    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    const QString readOnly = dir.filePath(QStringLiteral("ro"));
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(readOnly).isWritable())
        QSKIP("running with rights that ignore the folder's permissions");
    QVERIFY(!clock.saveSequence(QStringLiteral("7"), QStringLiteral("S"), {}, readOnly + QStringLiteral("/seq.json")));
    clock.saveStartingList(QStringLiteral("L"), QStringLiteral("N"), {}, readOnly + QStringLiteral("/list.json"));
    QVERIFY(QDir(readOnly).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestPendrelDevice::serialInputHandsOverAndAcknowledges()
{
    Serial serial;
    PendrelDevice clock;
    ClockWire wire;
    wire.attach(clock);
    ClockInput input(clock);
    SerialInterpreter interpreter(serial, input);
    const SerialPortInfo port {SerialEnum::SER_PCA, SerialEnum::SER_PCA};
    QByteArray replies;
    QObject::connect(&serial, &Serial::sendSocketData, [&](const QByteArray &bytes, quint32) { replies += bytes; });
    const auto serve = [&](const QByteArray &bytes) {
        serial.putReceivedData(port.index, bytes.constData(), bytes.size());
        interpreter.servePort(port);
    };

    QSignalSpy versions(&clock, &PendrelDevice::versionNumber);
    QSignalSpy status(&clock, &PendrelDevice::semaStatus1);
    QSignalSpy errors(&clock, &PendrelDevice::someError);
    const QString id = QStringLiteral("0f0e0d0c-0b0a-0908-0706-050403020100");
    // Noise before the TAB is dropped; the data message is decoded and acknowledged.
    serve("xx" + clockFrame(QStringLiteral("Sema"), QStringLiteral("GetVersionNumber"), id, "[{\"VersionNumber\":\"4\"}]"));
    QCOMPARE(versions.size(), 1);
    QCOMPARE(replies, ("\t{\"Data\":[],\"Header\":{\"ID\":\"" + id + "\",\"Section\":\"\",\"Type\":\"ACK\"}}\x02").toUtf8());

    // Status is never acknowledged, nor are the clock's own acknowledgements and errors.
    replies.clear();
    serve(clockFrame(QStringLiteral("Sema"), QStringLiteral("Status"), id, "[{\"IsRunning\":false}]"));
    QCOMPARE(status.size(), 1);
    clock.clearOldStatus();
    const QString sent = readFrame(wire.boards.last()).id;
    serve(clockFrame(QStringLiteral("SemaError"), QStringLiteral("ClearOldStatus"), sent, "[{\"Error\":\"No\"}]"));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(clock.queuedCommands(), 1);
    serve(clockFrame(QStringLiteral("SemaACK"), QStringLiteral("ClearOldStatus"), sent, "[]"));
    QCOMPARE(clock.queuedCommands(), 0);
    QVERIFY(replies.isEmpty());

    // A frame that stops before its STX, and one that is no envelope, reach nothing.
    serve("\t{\"Data\":[{\"VersionNumber\":\"5\"}]");
    serve("\tnot json\x02");
    QCOMPARE(versions.size(), 1);
    QVERIFY(replies.isEmpty());
}

QTEST_GUILESS_MAIN(TestPendrelDevice)
#include "tst_pendreldevice.moc"

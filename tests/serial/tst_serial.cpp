#include "qmltypes.h"
#include "serial.h"
#include "serialstress.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using namespace Vq::Kov3::UI;

namespace {

// The server's entry point for a new connection, reachable from the test.
class TestSerial : public Serial
{
public:
    using Serial::incomingConnection;
};

// A peer of the link: a plain socket that keeps what it receives.
struct Client
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;
    qint64 receivedCount = 0;
    bool keep = true;

    explicit Client(bool reads = true)
    {
        // A peer that does not read must not read for us either: its socket
        // then leaves the bytes in the kernel's buffers.
        if (!reads)
            socket->setReadBufferSize(1);
        if (reads) {
            QObject::connect(socket.get(), &QTcpSocket::readyRead, socket.get(), [this]() {
                const QByteArray bytes = socket->readAll();
                receivedCount += bytes.size();
                if (keep)
                    received += bytes;
            });
        }
    }
    bool connectTo()
    {
        socket->connectToHost(QStringLiteral("127.0.0.1"), Serial::Port);
        return socket->waitForConnected(5000);
    }
    bool isConnected() const { return socket->state() == QAbstractSocket::ConnectedState; }
};

QByteArray drain(Serial &serial, quint32 port)
{
    QByteArray bytes;
    char c;
    while (serial.getChar(port, c))
        bytes += c;
    return bytes;
}

} // namespace

class TestSerial_ : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void enumerations();
    void serialEnumInQml();
    void channelMaskOfPort_data();
    void channelMaskOfPort();
    void channelMasks_data();
    void channelMasks();
    void protocolNames_data();
    void protocolNames();
    void protocolDefaultsAndSetters();
    void readTimers_data();
    void readTimers();
    void checkSerialSpeed_data();
    void checkSerialSpeed();
    void globalPresets();
    void setCurrentRaceResets_data();
    void setCurrentRaceResets();
    void offlineFilters_data();
    void offlineFilters();
    void recordCounterWraps();

    void queueOperations_data();
    void queueOperations();
    void readTextFile_data();
    void readTextFile();
    void lockedDeque();

    void twoClients();
    void recordsOnlyOnTheFirstPort();
    void appModeBelongsToOneConnection();
    void inputOfAClosedConnection();
    void descriptorNotAdopted();
    void inputFloodDisconnects();
    void unreadOutputDisconnects();

    void stress();

private:
    std::unique_ptr<TestSerial> serial;
    // Two connected clients, with their input indexes.
    bool connectTwo(Client &a, Client &b);
};

void TestSerial_::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixSerialTest"));
}

void TestSerial_::init()
{
    serial.reset();
    QSettings().clear();
    serial = std::make_unique<TestSerial>();
}

void TestSerial_::enumerations()
{
    QCOMPARE(int(SerialEnum::SERIAL_CHANNEL_USB_1), int(SerialEnum::SERIAL_CHANNEL_KOV2NET));
    QCOMPARE(int(SerialEnum::SERIAL_CHANNEL_USB_2), int(SerialEnum::SERIAL_CHANNEL_TAB));
    QCOMPARE(SerialEnum::SERIAL_CHANNEL_ALL & SerialEnum::SERIAL_CHANNEL_MODEM, 0);
    const QMetaObject &meta = SerialEnum::staticMetaObject;
    QCOMPARE(meta.enumeratorCount(), 8);
    const QMetaEnum types = meta.enumerator(meta.indexOfEnumerator("SerialType"));
    QCOMPARE(types.keyCount(), 12);
    QCOMPARE(types.keyToValue("SER_VIRTUAL"), 9);
    QCOMPARE(types.keyToValue("SER_NONE"), 12);
}

// The settings pages write SerialEnum.SER_PCA and compare channel bits.
void TestSerial_::serialEnumInQml()
{
    registerQmlTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport veltrano.Kov3 1.0\nQtObject {\n"
                      "property int pca: SerialEnum.SER_PCA\n"
                      "property bool same: SerialEnum.SERIAL_CHANNEL_USB_1 === SerialEnum.SERIAL_CHANNEL_KOV2NET\n"
                      "property bool tab: SerialEnum.SERIAL_CHANNEL_USB_2 === SerialEnum.SERIAL_CHANNEL_TAB\n"
                      "property int zelk: SerialEnum.ZELK_VEDO_PROTOCOL\n"
                      "property int speed: SerialEnum.SER_SPEED_115200\n}\n",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("pca").toInt(), 1);
    QCOMPARE(object->property("same").toBool(), true);
    QCOMPARE(object->property("tab").toBool(), true);
    QCOMPARE(object->property("zelk").toInt(), 5);
    QCOMPARE(object->property("speed").toInt(), 115200);
}

void TestSerial_::channelMaskOfPort_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<uint>("mask");
    const QList<QPair<uint, uint>> rows = {{1, 1},  {2, 2}, {3, 4},    {4, 8},  {5, 16}, {6, 1},  {7, 1},
                                           {8, 1},  {9, 0}, {10, 128}, {11, 127}, {12, 0}, {0, 1}, {13, 1},
                                           {1000, 1}};
    for (const auto &row : rows)
        QTest::addRow("type %u", row.first) << row.first << row.second;
}

void TestSerial_::channelMaskOfPort()
{
    QFETCH(uint, type);
    QFETCH(uint, mask);
    QCOMPARE(Serial::channelMaskOfPort(type), mask);
}

void TestSerial_::channelMasks_data()
{
    QTest::addColumn<QList<uint>>("online");
    QTest::addColumn<QList<uint>>("offline");
    QTest::addColumn<uint>("onlineMask");
    QTest::addColumn<uint>("offlineMask");
    QTest::newRow("none") << QList<uint>() << QList<uint>() << 0u << 0u;
    QTest::newRow("first ports") << QList<uint> {1} << QList<uint> {2} << 1u << 2u;
    QTest::newRow("ports 1-5") << QList<uint> {1, 2, 3, 4, 5} << QList<uint> {3, 4, 5} << 31u << 28u;
    // Ports past the fifth have no channel bit of their own.
    QTest::newRow("ports 6-12") << QList<uint> {6, 7, 8, 9, 10, 11, 12} << QList<uint> {9, 10} << 0u << 0u;
}

void TestSerial_::channelMasks()
{
    QFETCH(QList<uint>, online);
    QFETCH(QList<uint>, offline);
    QFETCH(uint, onlineMask);
    QFETCH(uint, offlineMask);
    for (uint port : online)
        serial->setPcOnlineOn(port, true);
    for (uint port : offline)
        serial->setPcOfflineOn(port, true);
    QCOMPARE(serial->getOnlineChannels(), onlineMask);
    QCOMPARE(serial->getOfflineChannels(), offlineMask);
    const uint online1 = serial->getOnlinePCA() | serial->getOnlinePCB() | serial->getOnlineUSB()
        | serial->getOnlineServerTcp() | serial->getOnlineBluetooth();
    const uint offline1 = serial->getOfflinePCA() | serial->getOfflinePCB() | serial->getOfflineUSB()
        | serial->getOfflineServerTcp() | serial->getOfflineBluetooth();
    QCOMPARE(online1, onlineMask);
    QCOMPARE(offline1, offlineMask);
}

void TestSerial_::protocolNames_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "VELTRANO EXTENDED PROTOCOL";
    QTest::newRow("1") << 1 << "VELTRANO STANDARD PROTOCOL";
    QTest::newRow("2") << 2 << "ZELK";
    QTest::newRow("3") << 3 << "RADIO MODEM";
    QTest::newRow("4") << 4 << "FINISH LYNX";
    QTest::newRow("5") << 5 << "ZELK VEDO";
    QTest::newRow("6") << 6 << "ZELK TAVEX";
    QTest::newRow("count") << 7 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestSerial_::protocolNames()
{
    QFETCH(int, protocol);
    QFETCH(QString, name);
    serial->setOutputProtocol(SerialEnum::ProtocolType(protocol));
    QCOMPARE(serial->getOutputProtocolName(), name);
}

void TestSerial_::protocolDefaultsAndSetters()
{
    // A fresh installation speaks protocol 5.
    QCOMPARE(serial->getOutputProtocol(), SerialEnum::ZELK_VEDO_PROTOCOL);
    serial->loadGlobalSettings();
    QCOMPARE(serial->getOutputProtocol(), SerialEnum::ZELK_VEDO_PROTOCOL);

    QSignalSpy protocolSpy(serial.get(), &Serial::outputProtocolChanged);
    QSignalSpy usbSpy(serial.get(), &Serial::usbDataTransferModeChanged);
    serial->setOutputProtocol(SerialEnum::ZELK_PROTOCOL);
    serial->setOutputProtocol(SerialEnum::ZELK_PROTOCOL);
    QCOMPARE(protocolSpy.count(), 1);
    QCOMPARE(QSettings().value(QStringLiteral("SerialOutputProtocol")).toString(), QStringLiteral("2"));
    serial->setUsbDataTransferMode(SerialEnum::USB_DATA_TRANFER_LOW_SPEED);
    QCOMPARE(usbSpy.count(), 1);
    QCOMPARE(QSettings().value(QStringLiteral("USBDataTransferMode")).toString(), QStringLiteral("1"));

    // The reset gives the standard protocol, not the one of a fresh installation.
    serial->resetToDefault();
    QCOMPARE(serial->getOutputProtocol(), SerialEnum::VELTRANO_KOV2_PROTOCOL);
    QCOMPARE(serial->getOutputProtocolName(), QStringLiteral("VELTRANO STANDARD PROTOCOL"));
    QCOMPARE(serial->getUsbDataTransferMode(), SerialEnum::USB_DATA_TRANFER_NORMAL);

    // What is stored is what the next start speaks; loading emits nothing.
    serial.reset();
    QSettings().setValue(QStringLiteral("SerialOutputProtocol"), QStringLiteral("0"));
    serial = std::make_unique<TestSerial>();
    QSignalSpy loadSpy(serial.get(), &Serial::outputProtocolChanged);
    serial->loadGlobalSettings();
    QCOMPARE(serial->getOutputProtocol(), SerialEnum::VELTRANO_PROTOCOL);
    QCOMPARE(loadSpy.count(), 0);
    // A spoilt store gives the defaults, and says so.
    serial.reset();
    QSettings().setValue(QStringLiteral("SerialOutputProtocol"), QStringLiteral("9"));
    QSettings().setValue(QStringLiteral("USBDataTransferMode"), QStringLiteral("fast"));
    serial = std::make_unique<TestSerial>();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("SerialOutputProtocol holds 9")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("USBDataTransferMode holds fast")));
    serial->loadGlobalSettings();
    QCOMPARE(serial->getOutputProtocol(), SerialEnum::ZELK_VEDO_PROTOCOL);
    QCOMPARE(serial->getUsbDataTransferMode(), SerialEnum::USB_DATA_TRANFER_NORMAL);
    QSettings().setValue(QStringLiteral("SerialOutputProtocol"), QStringLiteral("0"));
    serial.reset();
    serial = std::make_unique<TestSerial>();
    serial->loadGlobalSettings();
    // The property reaches QML as the enumeration.
    QCOMPARE(serial->property("outputProtocol").toInt(), 0);
}

void TestSerial_::readTimers_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("timer");
    const QList<QPair<uint, int>> rows = {{1, 20}, {2, 21}, {3, 22}, {4, 23}, {5, 24}, {6, 25}, {7, 26},
                                          {10, 27}, {9, -1}, {8, 20}, {12, 20}, {1000, 20}};
    for (const auto &row : rows)
        QTest::addRow("type %u", row.first) << row.first << row.second;
}

// One software timer of the application per port type; text-file input has none.
void TestSerial_::readTimers()
{
    QFETCH(uint, type);
    QFETCH(int, timer);
    QCOMPARE(Serial::readTimerIndex(type), timer);
    QVERIFY(timer < 35);
}

void TestSerial_::checkSerialSpeed_data()
{
    QTest::addColumn<uint>("port");
    QTest::addColumn<int>("tick");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("result");
    QTest::newRow("no tenths") << 1u << int(SerialEnum::SER_TICK_SEC) << 9600 << true;
    QTest::newRow("port 1 tenths at 9600") << 1u << int(SerialEnum::SER_TICK_DEC) << 9600 << false;
    QTest::newRow("port 1 tenths at 19200") << 1u << int(SerialEnum::SER_TICK_DEC) << 19200 << true;
    QTest::newRow("port 2 tenths at 4800") << 2u << int(SerialEnum::SER_TICK_DEC) << 4800 << false;
    QTest::newRow("port 7 tenths at 9600") << 7u << int(SerialEnum::SER_TICK_DEC) << 9600 << false;
    // Only the ports 1, 2, 6 and 7 are looked at.
    QTest::newRow("port 3 tenths at 9600") << 3u << int(SerialEnum::SER_TICK_DEC) << 9600 << true;
}

void TestSerial_::checkSerialSpeed()
{
    QFETCH(uint, port);
    QFETCH(int, tick);
    QFETCH(int, speed);
    QFETCH(bool, result);
    serial->loadGlobalSettings();
    QVERIFY(serial->checkSerialSpeedMoreThan9600());
    serial->setSerialTickType(port, tick);
    serial->setSerialSpeed(port, speed);
    QCOMPARE(serial->checkSerialSpeedMoreThan9600(), result);
}

void TestSerial_::globalPresets()
{
    // Every port reads as off before the settings are loaded, and reading adds nothing.
    QCOMPARE(serial->getPcOnlineOn(1), false);
    QCOMPARE(serial->getSerialSpeed(99), 0);
    QCOMPARE(serial->portSettings(Serial::Speed).keys(), (QList<uint> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    serial->loadGlobalSettings();
    for (uint port = 1; port <= 5; ++port) {
        QVERIFY(serial->getPcOnlineOn(port));
        QVERIFY(serial->getPcOfflineOn(port));
        QCOMPARE(serial->getSerialDataType(port), int(SerialEnum::STANDARD_DATA_TYPE));
        QCOMPARE(serial->getSerialTickType(port), int(SerialEnum::SER_TICK_DISABLED));
    }
    for (uint port : {1u, 2u, 3u, 6u, 7u})
        QCOMPARE(serial->getSerialSpeed(port), 9600);
    QCOMPARE(serial->getSerialSpeed(SerialEnum::SERVER_TCP), 0);
    QCOMPARE(serial->getSerialSpeed(SerialEnum::BLUETOOTH), 0);
    QCOMPARE(serial->getPcOnlineOn(6), false);
    QCOMPARE(serial->portSettings(Serial::Speed).size(), 12);
    QVERIFY(serial->isListening());
    QCOMPARE(serial->serverAddress(), QHostAddress(QHostAddress::LocalHost));
}

void TestSerial_::setCurrentRaceResets_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");
    for (const char *name : {"isTimeOnline", "isTotalTimeOnline", "isRunTimeOnline", "isTimeOffline",
                             "isTotalTimeOffline", "isRunTimeOffline", "isNpNaSqOffline"})
        QTest::newRow(name) << QByteArray(name) << QVariant(false) << QVariant(true);
    for (const char *name : {"isLapTimeOnline", "isSkippedOnline", "isSpeedOnline", "isLapTimeOffline",
                             "isSkippedOffline", "isSpeedOffline"})
        QTest::newRow(name) << QByteArray(name) << QVariant(true) << QVariant(false);
    QTest::newRow("runOffline") << QByteArray("runOffline") << QVariant(3) << QVariant();
    QTest::newRow("groupOffline") << QByteArray("groupOffline") << QVariant(2) << QVariant();
}

void TestSerial_::setCurrentRaceResets()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    serial->loadGlobalSettings();
    QVERIFY(serial->setProperty(property.constData(), before));
    serial->recordCounter = 42;
    serial->setSerialSpeed(1, 19200);

    QSignalSpy runSpy(serial.get(), &Serial::runOfflineChanged);
    QSignalSpy groupSpy(serial.get(), &Serial::groupOfflineChanged);
    serial->setCurrentRace(nullptr);
    const QVariant value = serial->property(property.constData());
    QCOMPARE(value.isValid(), after.isValid());
    if (after.isValid())
        QCOMPARE(value.toBool(), after.toBool());
    QCOMPARE(serial->recordCounter.load(), 0u);
    // Quietly: nothing tells QML.
    QCOMPARE(runSpy.count() + groupSpy.count(), 0);
    // The per-port settings belong to the device, not to the race.
    QCOMPARE(serial->getSerialSpeed(1), 19200);
}

void TestSerial_::offlineFilters_data()
{
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("number") << QVariant(3) << QVariant(3u);
    QTest::newRow("text") << QVariant(QStringLiteral("7")) << QVariant(7u);
    QTest::newRow("empty text") << QVariant(QString()) << QVariant();
    QTest::newRow("null") << QVariant() << QVariant();
}

void TestSerial_::offlineFilters()
{
    QFETCH(QVariant, written);
    QFETCH(QVariant, read);
    serial->setRunOffline(5);
    serial->setGroupOffline(5);
    QSignalSpy runSpy(serial.get(), &Serial::runOfflineChanged);
    QSignalSpy groupSpy(serial.get(), &Serial::groupOfflineChanged);
    QVERIFY(serial->setProperty("runOffline", written));
    QVERIFY(serial->setProperty("groupOffline", written));
    QCOMPARE(serial->getRunOffline(), read);
    QCOMPARE(serial->getGroupOffline(), read);
    // Every write says so, changed or not.
    QVERIFY(serial->setProperty("runOffline", written));
    QCOMPARE(runSpy.count(), 2);
    QCOMPARE(groupSpy.count(), 1);
}

void TestSerial_::recordCounterWraps()
{
    serial->recordCounter = 999998;
    QCOMPARE(serial->takeRecordCounter(), 999998u);
    QCOMPARE(serial->takeRecordCounter(), 999999u);
    QCOMPARE(serial->takeRecordCounter(), 0u);
    QCOMPARE(serial->takeRecordCounter(), 1u);
}

// Operations on the queue of port 1, one per step:
//   r<text>  bytes from a client      p<text>  a block put in front
//   u<c>     one byte given back      b<n>     the last n bytes of "xyz" given back
//   g<n>     n bytes taken            c<port>  the queue(s) cleared
void TestSerial_::queueOperations_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("taken");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<int>("posted");
    QTest::newRow("two blocks in arrival order") << QStringList {"rAB", "rCD"} << QByteArray() << QByteArray("ABCD") << 2;
    QTest::newRow("block put in front") << QStringList {"rXY", "pAB"} << QByteArray() << QByteArray("ABXY") << 1;
    QTest::newRow("byte given back") << QStringList {"rXY", "g1", "uX"} << QByteArray("X") << QByteArray("XY") << 1;
    QTest::newRow("bytes given back") << QStringList {"rQ", "b2"} << QByteArray() << QByteArray("yzQ") << 1;
    QTest::newRow("more bytes than the source holds") << QStringList {"rQ", "b4"} << QByteArray() << QByteArray("Q") << 1;
    QTest::newRow("none given back") << QStringList {"rQ", "b0"} << QByteArray() << QByteArray("Q") << 1;
    QTest::newRow("taken past the end") << QStringList {"rAB", "g3"} << QByteArray("AB") << QByteArray() << 1;
    QTest::newRow("cleared") << QStringList {"rAB", "c1", "rC"} << QByteArray() << QByteArray("C") << 2;
    QTest::newRow("all cleared") << QStringList {"rAB", "c0"} << QByteArray() << QByteArray() << 1;
    QTest::newRow("other port cleared") << QStringList {"rAB", "c9"} << QByteArray() << QByteArray("AB") << 1;
}

void TestSerial_::queueOperations()
{
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, taken);
    QFETCH(QByteArray, left);
    QFETCH(int, posted);
    constexpr quint32 Port = SerialEnum::SER_PCA;
    LockedDeque<char> source;
    for (char c : QByteArray("xyz"))
        source.push(c);
    QByteArray got;
    for (const QString &step : std::as_const(steps)) {
        const QByteArray arg = step.mid(1).toLatin1();
        switch (step.at(0).toLatin1()) {
        case 'r':
            serial->receiveSocketData(arg);
            break;
        case 'p':
            serial->putReceivedData(Port, arg.constData(), arg.size());
            break;
        case 'u':
            serial->ungetChar(Port, arg.at(0));
            break;
        case 'b':
            serial->ungetBytes(Port, source, arg.toInt());
            break;
        case 'g':
            for (int i = 0; i < arg.toInt(); ++i) {
                char c;
                if (serial->getChar(Port, c))
                    got += c;
            }
            break;
        case 'c':
            serial->clearInput(arg.toUInt());
            break;
        }
    }
    QCOMPARE(got, taken);
    QCOMPARE(drain(*serial, Port), left);
    QCOMPARE(serial->inputMailbox().count(), posted);
    const auto item = serial->inputMailbox().take(0);
    QVERIFY(item && *item);
    QCOMPARE((*item)->index, Port);
    QCOMPARE((*item)->type, SerialEnum::SER_PCA);
    // The source of given-back bytes is left as it was.
    QCOMPARE(source.size(), std::size_t(3));
}

void TestSerial_::readTextFile_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("queued");
    QTest::addColumn<int>("posted");
    QTest::newRow("missing") << QByteArray() << false << QByteArray() << 0;
    QTest::newRow("empty") << QByteArray("") << true << QByteArray() << 1;
    QTest::newRow("records") << QByteArray("\x10R 1\r\n\x11R 2\r\n") << true << QByteArray("\x10R 1\r\n\x11R 2\r\n") << 1;
    QTest::newRow("above the cap") << QByteArray(1025, 'x') << false << QByteArray() << 0;
}

void TestSerial_::readTextFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QByteArray, queued);
    QFETCH(int, posted);
    serial->setBufferCap(1024);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.txt"));
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    if (!result)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Serial link: .*input.txt")));
    QCOMPARE(serial->readTextFile(path), result);
    QCOMPARE(drain(*serial, SerialEnum::SER_VIRTUAL), queued);
    QCOMPARE(serial->inputMailbox().count(), posted);
    if (posted) {
        const auto item = serial->inputMailbox().take(0);
        QCOMPARE((*item)->index, quint32(SerialEnum::SER_VIRTUAL));
        QCOMPARE((*item)->type, SerialEnum::SER_VIRTUAL);
    }
    // A reply to input from a file goes nowhere.
    QSignalSpy sent(serial.get(), &Serial::sendSocketData);
    serial->serial_out(SerialPortInfo {SerialEnum::SER_VIRTUAL, SerialEnum::SER_VIRTUAL}, "%s", "R 0\r\n");
    QCOMPARE(sent.count(), 0);
}

void TestSerial_::lockedDeque()
{
    // A port that never received anything: nothing to take, and nothing made.
    char c = 0;
    QVERIFY(!serial->getChar(42, c));
    QVERIFY(!serial->hasInputQueue(42));
    QVERIFY(serial->isInputEmpty(42));
    serial->ungetChar(42, 'k');
    QVERIFY(serial->hasInputQueue(42));
    QCOMPARE(serial->inputSize(42), 1);
    // Clearing every port empties the queues and keeps them.
    serial->clearInput(0);
    QVERIFY(serial->hasInputQueue(42));
    QVERIFY(serial->isInputEmpty(42));

    LockedDeque<int> deque;
    QVERIFY(!deque.snapshot());
    deque.insert(2, 5); // on an empty queue: pushed
    deque.push(4);
    deque.insert(3, 1);
    deque.insert(1, 0);
    const std::unique_ptr<int[]> copy = deque.snapshot();
    QVERIFY(copy);
    QCOMPARE(QList<int>({copy[0], copy[1], copy[2], copy[3], copy[4]}), QList<int>({1, 2, 3, 4, 0}));
    QCOMPARE(deque.size(), std::size_t(4));
    deque.clear();
    QVERIFY(deque.isEmpty());
}

bool TestSerial_::connectTwo(Client &a, Client &b)
{
    serial->loadGlobalSettings();
    if (!serial->isListening() || !a.connectTo())
        return false;
    if (!QTest::qWaitFor([&]() { return serial->clientCount() == 1; }, 5000) || !b.connectTo())
        return false;
    return QTest::qWaitFor([&]() { return serial->clientCount() == 2; }, 5000);
}

void TestSerial_::twoClients()
{
    Client a;
    Client b;
    QSignalSpy connectedSpy(serial.get(), &Serial::btAppConnectedChanged);
    QVERIFY(connectTwo(a, b));
    QCOMPARE(connectedSpy.count(), 2);
    QVERIFY(serial->isAppConnected());
    const quint32 indexA = Serial::FirstClientIndex;
    const quint32 indexB = Serial::FirstClientIndex + 1;

    // Records written from a worker reach both, whole and in order, as UTF-8.
    QByteArray expected;
    for (int i = 0; i < 50; ++i)
        expected += QStringLiteral("R%1 Zürich\r\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
    std::unique_ptr<QThread> worker(QThread::create([this]() {
        for (int i = 0; i < 50; ++i)
            serial->serial_out(SerialEnum::SERIAL_CHANNEL_PCA, 1, "R%03d %s\r\n", i, "Zürich");
    }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QTRY_COMPARE(a.received, expected);
    QTRY_COMPARE(b.received, expected);

    // What each client sends waits in its own queue, one notice per block.
    a.socket->write("\x11" "from A\r\n");
    QVERIFY(a.socket->waitForBytesWritten(1000));
    QTRY_COMPARE(serial->inputSize(indexA), 9);
    b.socket->write("\x11" "from B\r\n");
    QTRY_COMPARE(serial->inputSize(indexB), 9);
    QCOMPARE(drain(*serial, indexA), QByteArray("\x11" "from A\r\n"));
    QCOMPARE(drain(*serial, indexB), QByteArray("\x11" "from B\r\n"));
    QCOMPARE(serial->inputMailbox().count(), 2);
    QCOMPARE((*serial->inputMailbox().take(0))->index, indexA);
    QCOMPARE((*serial->inputMailbox().take(0))->type, SerialEnum::SER_PCA);

    // One closing leaves the other served, and the app link is not told the app left.
    a.socket->disconnectFromHost();
    QTRY_COMPARE(serial->clientCount(), 1);
    QCOMPARE(connectedSpy.count(), 2);
    QVERIFY(serial->isAppConnected());
    b.received.clear();
    serial->serialOutText(SerialEnum::SERIAL_CHANNEL_ALL, 1, QStringLiteral("after\r\n"));
    QTRY_COMPARE(b.received, QByteArray("after\r\n"));
    // A reply to one client goes to every client.
    serial->serial_out(SerialPortInfo {indexB, SerialEnum::SER_PCA}, "%s", "reply\r\n");
    QTRY_COMPARE(b.received, QByteArray("after\r\nreply\r\n"));

    // The last one leaving is the app leaving.
    b.socket->disconnectFromHost();
    QTRY_COMPARE(serial->clientCount(), 0);
    QCOMPARE(connectedSpy.count(), 3);
    QCOMPARE(connectedSpy.last().at(0).toBool(), false);
    QVERIFY(!serial->isAppConnected());
}

void TestSerial_::recordsOnlyOnTheFirstPort()
{
    Client a;
    Client b;
    QVERIFY(connectTwo(a, b));
    // Channel bits without a carrier here, and replies to ports without one.
    serial->serialOutText(SerialEnum::SERIAL_CHANNEL_PCB | SerialEnum::SERIAL_CHANNEL_USB
                              | SerialEnum::SERIAL_CHANNEL_MODEM,
                          1, QStringLiteral("nowhere\r\n"));
    serial->serial_out(SerialPortInfo {SerialEnum::SER_NONE, SerialEnum::SER_NONE}, "%s", "nowhere\r\n");
    serial->serial_out(SerialPortInfo {SerialEnum::SER_PCB, SerialEnum::SER_PCB}, "%s", "nowhere\r\n");
    serial->serial_out(SerialPortInfo {SerialEnum::SER_USB_1, SerialEnum::SER_USB_1}, "%s", "first\r\n");
    QTRY_COMPARE(a.received, QByteArray("first\r\n"));
    QTRY_COMPARE(b.received, QByteArray("first\r\n"));
    // Without an app connection app frames go nowhere.
    serial->writeSocketData("frame");
    serial->serialOutText(1, 1, QStringLiteral("last\r\n"));
    QTRY_COMPARE(a.received, QByteArray("first\r\nlast\r\n"));
    QCOMPARE(b.received, QByteArray("first\r\nlast\r\n"));
}

void TestSerial_::appModeBelongsToOneConnection()
{
    Client app;
    Client other;
    QVERIFY(connectTwo(app, other));
    const quint32 appIndex = Serial::FirstClientIndex;
    QSignalSpy appData(serial.get(), &Serial::receiveBTProtobufData);
    QSignalSpy connectedSpy(serial.get(), &Serial::btAppConnectedChanged);

    // Bytes that came before the app request no longer reach the interpreter.
    app.socket->write("\x10\x11");
    QTRY_COMPARE(serial->inputSize(appIndex), 2);
    QCOMPARE(appData.count(), 1);
    QCOMPARE(appData.first().at(1).toUInt(), appIndex);
    serial->setAppMode(appIndex);
    QVERIFY(serial->isAppMode());
    QCOMPARE(serial->inputSize(appIndex), 0);

    serial->writeSocketData("FRAME");
    serial->serialOutText(1, 1, QStringLiteral("record\r\n"));
    QTRY_COMPARE(other.received, QByteArray("record\r\n"));
    QTRY_COMPARE(app.received, QByteArray("FRAME"));

    // The app's bytes go to the app link only; the other's still to the interpreter.
    serial->inputMailbox().clear();
    app.socket->write("\x00" "0000", 5);
    other.socket->write("\x16" "9999\r\n");
    QTRY_COMPARE(appData.count(), 3);
    QTRY_COMPARE(serial->inputSize(appIndex + 1), 7);
    QCOMPARE(serial->inputSize(appIndex), 0);
    QCOMPARE(serial->inputMailbox().count(), 1);

    // Another client leaving is not the app leaving.
    Client third;
    QVERIFY(third.connectTo());
    QTRY_COMPARE(serial->clientCount(), 3);
    third.socket->disconnectFromHost();
    QTRY_COMPARE(serial->clientCount(), 2);
    QCOMPARE(connectedSpy.count(), 1); // only the third's arrival
    QVERIFY(serial->isAppMode());

    // The app's connection closing ends app mode: records reach every client again.
    app.socket->disconnectFromHost();
    QTRY_COMPARE(serial->clientCount(), 1);
    QCOMPARE(connectedSpy.count(), 2);
    QCOMPARE(connectedSpy.last().at(0).toBool(), false);
    QVERIFY(!serial->isAppMode());
    serial->writeSocketData("LOST");
    serial->serialOutText(1, 1, QStringLiteral("again\r\n"));
    QTRY_COMPARE(other.received, QByteArray("record\r\nagain\r\n"));
    // A connection that is gone cannot take the link over.
    serial->setAppMode(appIndex);
    QVERIFY(!serial->isAppMode());
}

// A peer that sends its record and closes at once: the record still reaches
// the interpreter, and the queue goes once it has been read.
void TestSerial_::inputOfAClosedConnection()
{
    serial->loadGlobalSettings();
    QSignalSpy connectedSpy(serial.get(), &Serial::btAppConnectedChanged);
    Client peer;
    QVERIFY(peer.connectTo());
    peer.socket->write("\x11" "R 12\r\n");
    peer.socket->disconnectFromHost();
    // Arrived and gone.
    QTRY_COMPARE(connectedSpy.count(), 2);
    QCOMPARE(serial->clientCount(), 0);
    const quint32 index = Serial::FirstClientIndex;
    QCOMPARE(serial->inputSize(index), 7);
    char c;
    QVERIFY(serial->getChar(index, c));
    QCOMPARE(c, '\x11');
    QVERIFY(serial->hasInputQueue(index));
    QCOMPARE(drain(*serial, index), QByteArray("R 12\r\n"));
    QVERIFY(!serial->hasInputQueue(index));
    // The next client is told apart from it.
    Client next;
    QVERIFY(next.connectTo());
    next.socket->write("N");
    QTRY_COMPARE(serial->inputSize(index + 1), 1);
    QVERIFY(!serial->hasInputQueue(index));
}

void TestSerial_::descriptorNotAdopted()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    QSignalSpy connectedSpy(serial.get(), &Serial::btAppConnectedChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be adopted")));
    serial->incomingConnection(fds[0]);
    QCOMPARE(serial->clientCount(), 0);
    QCOMPARE(connectedSpy.count(), 0);
    QVERIFY(!serial->isAppConnected());
    // The descriptor was closed, not left open.
    QCOMPARE(::fcntl(fds[0], F_GETFD), -1);
    ::close(fds[1]);
}

void TestSerial_::inputFloodDisconnects()
{
    serial->setBufferCap(64 * 1024);
    Client flood;
    Client other;
    QVERIFY(connectTwo(flood, other));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped: more than 65536 bytes of input unread")));
    const QByteArray block(16 * 1024, 'F');
    for (int i = 0; i < 16 && flood.isConnected(); ++i) {
        flood.socket->write(block);
        QTest::qWait(5);
    }
    QTRY_COMPARE(serial->clientCount(), 1);
    QTRY_VERIFY(!flood.isConnected());
    // What was queued before the cap stays for the interpreter; the others go on.
    QVERIFY(serial->inputSize(Serial::FirstClientIndex) <= 64 * 1024);
    other.socket->write("\x11" "ok\r\n");
    QTRY_COMPARE(serial->inputSize(Serial::FirstClientIndex + 1), 5);
    serial->serialOutText(1, 1, QStringLiteral("served\r\n"));
    QTRY_COMPARE(other.received, QByteArray("served\r\n"));
}

void TestSerial_::unreadOutputDisconnects()
{
    serial->setBufferCap(256 * 1024);
    Client sleeper(false);
    Client reader;
    reader.keep = false;
    QVERIFY(connectTwo(sleeper, reader));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped: more than 262144 bytes of output unsent")));
    const QString chunk(32 * 1024, QLatin1Char('o'));
    qint64 sent = 0;
    // The kernel's buffers take some megabytes before the wrapper's own grows.
    for (int i = 0; i < 4096 && serial->clientCount() == 2; ++i) {
        serial->serialOutText(1, 1, chunk);
        sent += chunk.size();
        QTest::qWait(1);
    }
    QTRY_COMPARE(serial->clientCount(), 1);
    QTRY_COMPARE(reader.receivedCount, sent);
    QVERIFY(reader.isConnected());
}

void TestSerial_::stress()
{
    serial->loadGlobalSettings();
    const QString failure = serialstress::run(*serial);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TestSerial_)
#include "tst_serial.moc"

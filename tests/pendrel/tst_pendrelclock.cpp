// A scripted fake display clock on the real ports: it reads the commands on
// the displayboard channel (TCP 21967) as the boards' clients get them, checks
// each frame's ETX and checksum, and answers on the serial link (TCP 21968),
// where the serial input hands its frames to the clock object and writes the
// "ACK" back.
#include "clockcommands.h"
#include "devicedisplayboard.h"
#include "serial.h"
#include "serialinterpreter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Vq::Kov3::UI;

namespace {

// The fake clock's two connections and what it has read on them.
struct FakeClock
{
    QTcpSocket boards;
    QTcpSocket serial;
    QByteArray boardBytes;
    QByteArray serialBytes;

    bool connect()
    {
        boards.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
        serial.connectToHost(QHostAddress::LocalHost, Serial::Port);
        QObject::connect(&boards, &QTcpSocket::readyRead, [this]() { boardBytes += boards.readAll(); });
        QObject::connect(&serial, &QTcpSocket::readyRead, [this]() { serialBytes += serial.readAll(); });
        return boards.waitForConnected(3000) && serial.waitForConnected(3000);
    }
    // The next board frame: TAB ... STX, ETX, checksum; empty when none came.
    QByteArray takeBoardFrame(int ms = 3000)
    {
        if (!QTest::qWaitFor([this]() { return boardBytes.indexOf('\x03') >= 0 && boardBytes.size() > boardBytes.indexOf('\x03') + 1; }, ms))
            return {};
        const qsizetype etx = boardBytes.indexOf('\x03');
        const QByteArray frame = boardBytes.left(etx + 2);
        boardBytes.remove(0, etx + 2);
        return frame;
    }
    void answer(const QByteArray &frame)
    {
        serial.write(frame);
        serial.flush();
    }
};

int boardChecksumOf(const QByteArray &bytes)
{
    int sum = 0;
    for (const char c : bytes)
        sum += uchar(c);
    return sum % 128;
}

} // namespace

class TestPendrelClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void commands_data();
    void commands();
    void errorKeepsTheHeadAndSilenceTimesOut();
    void dataMessagesAreAcknowledged();
    void cleanupTestCase();

private:
    void serveSerialInput();

    std::unique_ptr<Serial> m_serial;
    std::unique_ptr<DeviceDisplayboard> m_boards;
    std::unique_ptr<PendrelDevice> m_clock;
    std::unique_ptr<clocktest::ClockInput> m_input;
    std::unique_ptr<SerialInterpreter> m_interpreter;
    std::unique_ptr<FakeClock> m_fake;
    QTimer m_inputTimer;
};

void TestPendrelClock::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_serial = std::make_unique<Serial>();
    m_serial->loadGlobalSettings();
    QVERIFY(m_serial->isListening());
    m_boards = std::make_unique<DeviceDisplayboard>(nullptr, nullptr, true);
    QVERIFY(m_boards->isListening());
    m_clock = std::make_unique<PendrelDevice>();
    PendrelDevice::Routes routes;
    routes.gateOpen = []() { return true; };
    routes.deviceLink = []() { return false; };
    routes.sendToBoards = [this](const QByteArray &bytes) {
        m_boards->sendFrame(bytes, 0, nullptr, true);
        return true;
    };
    m_clock->setRoutes(routes);
    m_input = std::make_unique<clocktest::ClockInput>(*m_clock);
    m_interpreter = std::make_unique<SerialInterpreter>(*m_serial, *m_input);
    m_fake = std::make_unique<FakeClock>();
    QVERIFY(m_fake->connect());
    QTRY_COMPARE(m_serial->clientCount(), 1);
    QTRY_COMPARE(m_boards->clientCount(), 1);
    // The serial input's pass, run here as its worker would.
    connect(&m_inputTimer, &QTimer::timeout, this, &TestPendrelClock::serveSerialInput);
    m_inputTimer.start(10);
}

void TestPendrelClock::serveSerialInput()
{
    const SerialPortInfo port {Serial::FirstClientIndex, SerialEnum::SER_PCA};
    if (!m_serial->isInputEmpty(port.index))
        m_interpreter->servePort(port);
}

void TestPendrelClock::commands_data()
{
    clocktest::addClockCommandRows();
}

void TestPendrelClock::commands()
{
    QFETCH(ClockCall, call);
    QFETCH(QString, section);
    QFETCH(QString, data);
    QFETCH(QString, address);
    if (address != QLatin1String("dev") && !address.isEmpty())
        QSKIP("a given device address never uses the board channel");

    QSignalSpy errors(m_clock.get(), &PendrelDevice::someError);
    call(*m_clock);
    if (section == QLatin1String("SetNetwork")) {
        // Without a selected clock the pass phrase is refused, not broadcast.
        QCOMPARE(errors.size(), 1);
        QVERIFY(m_fake->takeBoardFrame(300).isEmpty());
        return;
    }
    const QByteArray frame = m_fake->takeBoardFrame();
    QVERIFY2(frame.size() > 4, "no frame on the board channel");
    QCOMPARE(frame.front(), '\t');
    QCOMPARE(frame.at(frame.size() - 3), '\x02');
    QCOMPARE(frame.at(frame.size() - 2), '\x03');
    QCOMPARE(int(uchar(frame.back())), boardChecksumOf(frame.chopped(1)));
    const QByteArray body = frame.mid(1, frame.size() - 4);
    const QString id = QJsonDocument::fromJson(body)
                           .object()
                           .value(QStringLiteral("Header"))
                           .toObject()
                           .value(QStringLiteral("ID"))
                           .toString();
    QCOMPARE(id.size(), 36);
    QCOMPARE(id, id.toLower());
    QCOMPARE(body, "{\"Data\":[" + data.toUtf8() + "],\"Header\":{\"ID\":\"" + id.toUtf8() + "\",\"Section\":\""
                 + section.toUtf8() + "\",\"Type\":\"Sema\"}}");

    // The fake's acknowledgement moves the queue on (and is not acknowledged itself).
    m_fake->serialBytes.clear();
    m_fake->answer(clocktest::clockFrame(QStringLiteral("SemaACK"), section, id, "[]"));
    QTRY_COMPARE(m_clock->queuedCommands(), 0);
    QCOMPARE(errors.size(), 0);
    QCOMPARE(m_fake->serialBytes, QByteArray());
}

void TestPendrelClock::errorKeepsTheHeadAndSilenceTimesOut()
{
    QSignalSpy errors(m_clock.get(), &PendrelDevice::someError);
    m_clock->setReplyTimeoutMs(600);
    m_clock->clearOldStatus();
    m_clock->stopSequence();
    const QByteArray first = m_fake->takeBoardFrame();
    const QString id = QJsonDocument::fromJson(first.mid(1, first.size() - 4))
                           .object()
                           .value(QStringLiteral("Header"))
                           .toObject()
                           .value(QStringLiteral("ID"))
                           .toString();
    m_fake->answer(clocktest::clockFrame(QStringLiteral("SemaError"), QStringLiteral("ClearOldStatus"), id,
                                         "[{\"Error\":\"Sequence running\"}]"));
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("Sequence running"));
    QCOMPARE(m_clock->queuedCommands(), 2);
    QVERIFY(m_fake->takeBoardFrame(200).isEmpty()); // the second still waits

    // Silence: one time-out message, the queue emptied, nothing more sent.
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 2, 3000);
    QCOMPARE(errors.last().first().toString(), QStringLiteral("Error sending data to Pendrel"));
    QCOMPARE(m_clock->queuedCommands(), 0);
    QVERIFY(m_fake->takeBoardFrame(300).isEmpty());
    m_clock->setReplyTimeoutMs(PendrelDevice::DefaultReplyTimeoutMs);
}

void TestPendrelClock::dataMessagesAreAcknowledged()
{
    QSignalSpy versions(m_clock.get(), &PendrelDevice::versionNumber);
    m_fake->serialBytes.clear();
    const QString id = QStringLiteral("a1b2c3d4-0000-4000-8000-000000000001");
    m_fake->answer(clocktest::clockFrame(QStringLiteral("Sema"), QStringLiteral("GetVersionNumber"), id,
                                         "[{\"VersionNumber\":\"3.2\"}]"));
    QTRY_COMPARE(versions.size(), 1);
    QCOMPARE(versions.first().first().toString(), QStringLiteral("3.2"));
    const QByteArray ack = "\t{\"Data\":[],\"Header\":{\"ID\":\"" + id.toUtf8() + "\",\"Section\":\"\",\"Type\":\"ACK\"}}\x02";
    QTRY_COMPARE(m_fake->serialBytes, ack);
}

void TestPendrelClock::cleanupTestCase()
{
    m_inputTimer.stop();
    m_fake.reset();
    m_interpreter.reset();
    m_input.reset();
    m_clock.reset();
    m_boards.reset();
    m_serial.reset();
}

QTEST_MAIN(TestPendrelClock)
#include "tst_pendrelclock.moc"

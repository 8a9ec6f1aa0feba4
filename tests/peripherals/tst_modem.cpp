// The GSM modem: its AT initialisation, the reply rules and their recovery,
// the polls, the result records (queue, record, scrambling) and their
// sending and receiving dialogue, and the phone numbers it accepts.
#include "modem.h"
#include "modemfakes.h"
#include "serial.h"
#include "timersoftware.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Vq::Kov3::UI;
using S = ModemEnum;

namespace {

// A modem on port A with its commands caught.
struct ModemRig
{
    Serial serial;
    Modem modem {nullptr};
    QList<QByteArray> sent;
    ScriptedReplies replies;

    explicit ModemRig(int type = S::MODEM_TYPE_SMS, int port = S::SER_PCA)
    {
        // The channel codes come with the link's settings.
        serial.loadGlobalSettings();
        modem.setSerial(&serial);
        modem.setOutput([this](const QByteArray &bytes) { sent << bytes; });
        modem.modemType = type;
        modem.modemSerialType = port;
    }
    // One reply line, as the serial input hands it over.
    void reply(const QByteArray &line) { modem.handleReply(line, replies); }
    QByteArray last() const { return sent.isEmpty() ? QByteArray() : sent.last(); }
    // Lets the reply timer run out.
    void expireReplyTimer()
    {
        while (modem.replyTimer()->count() != 0 && modem.replyTimer()->count() != TimerSoftware::Stopped)
            modem.replyTimer()->tick();
    }
    void expirePollTimer()
    {
        while (modem.pollTimer()->count() != 0 && modem.pollTimer()->count() != TimerSoftware::Stopped)
            modem.pollTimer()->tick();
    }
    // Runs the initialisation with plain answers up to READY.
    void initialise()
    {
        for (int i = 0; i < 12 && modem.getModemStatus() != S::MODEM_STATUS_READY; ++i) {
            modem.serviceStep();
            const QByteArray command = last();
            if (command == "AT+CNUM\r")
                reply("+CNUM: \"\",\"+393330000001\",145");
            else if (command == "AT+CSMS=1\r")
                reply("+CSMS: 1,1,1");
            else if (command == "AT+COPS?\r")
                reply("+COPS: 0,0,\"Orvix Mobile\"");
            else if (command == "AT+CSQ\r")
                reply("+CSQ: 17,0");
            else
                reply("OK");
        }
    }
};

qint64 modemTicks(int year, int month, int day, int h, int m, int s, int tenThousandths)
{
    const QDateTime local(QDate(year, month, day), QTime(h, m, s), Qt::UTC);
    return (local.toMSecsSinceEpoch() / 1000) * 50000 + tenThousandths * 5;
}

} // namespace

class TestModem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initSequence_data();
    void initSequence();
    void initErrors_data();
    void initErrors();
    void bareOkMovesOn_data();
    void bareOkMovesOn();
    void silentModemRecovers();
    void signalReadings();
    void pollsRotate();
    void nothingWithoutPort();
    void phoneNumbers();
    void queueFilter_data();
    void queueFilter();
    void recordFields();
    void recordRoundTrip();
    void eventThatDoesNotFit();
    void sendDialogue();
    void sendRetriesThenRecovers();
    void receiveRecords_data();
    void receiveRecords();
    void deletesListedMessages();
    void enqueueFromFourThreads();
    void calls();
};

void TestModem::initSequence_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("USB") << int(S::MODEM_USB)
                         << QStringList {"AT", "AT^CURC=0", "ATE0", "AT+CREG=1", "AT+CMGF=1", "AT+CSMS=1", "AT+COPS?",
                                         "AT+CSQ"};
    QTest::newRow("port A") << int(S::SER_PCA)
                            << QStringList {"AT", "AT&F", "ATE0", "AT+CREG=1", "AT+CNUM", "AT+CMGF=1", "AT+CSMS=1",
                                            "AT+COPS?", "AT+CSQ"};
}

void TestModem::initSequence()
{
    QFETCH(int, port);
    QFETCH(QStringList, commands);
    ModemRig rig(S::MODEM_TYPE_SMS, port);
    QSignalSpy sim(&rig.modem, &Modem::simNumberChanged);
    rig.initialise();
    QStringList seen;
    for (const QByteArray &c : std::as_const(rig.sent))
        seen << QString::fromLatin1(c).chopped(1);
    QCOMPARE(seen, commands);
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_READY));
    QCOMPARE(rig.modem.getNetworkOperator(), QStringLiteral("Orvix Mobile"));
    QCOMPARE(rig.modem.getNetworkSignal(), 17);
    QCOMPARE(rig.modem.getSimNumber(), port == S::SER_PCA ? QStringLiteral("+393330000001") : QString());
    // The poll timer runs once the signal is known.
    QCOMPARE(rig.modem.pollTimer()->count(), 1000u);
}

void TestModem::initErrors_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("AT") << QByteArray("AT\r") << true;
    QTest::newRow("AT&F") << QByteArray("AT&F\r") << true;
    QTest::newRow("ATE0") << QByteArray("ATE0\r") << true;
    QTest::newRow("CREG") << QByteArray("AT+CREG=1\r") << true;
    QTest::newRow("CNUM") << QByteArray("AT+CNUM\r") << false;
    QTest::newRow("CMGF") << QByteArray("AT+CMGF=1\r") << true;
    QTest::newRow("CSMS") << QByteArray("AT+CSMS=1\r") << false;
    QTest::newRow("COPS") << QByteArray("AT+COPS?\r") << false;
    QTest::newRow("CSQ") << QByteArray("AT+CSQ\r") << true;
}

void TestModem::initErrors()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, restarts);
    ModemRig rig;
    for (int i = 0; i < 12; ++i) {
        rig.modem.serviceStep();
        if (rig.last() == command)
            break;
        rig.reply(rig.last() == "AT+CSMS=1\r" ? "+CSMS: 1" : rig.last() == "AT+COPS?\r" ? "+COPS: 0" : "OK");
    }
    QCOMPARE(rig.last(), command);
    rig.reply("ERROR");
    QCOMPARE(rig.modem.getModemStatus() == S::MODEM_STATUS_RESET, restarts);
    QCOMPARE(rig.modem.replyTimer()->count(), TimerSoftware::Stopped);
    rig.sent.clear();
    rig.modem.serviceStep();
    QCOMPARE(rig.last() == "AT\r", restarts);
}

void TestModem::bareOkMovesOn_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("next");
    QTest::newRow("CSMS") << QByteArray("AT+CSMS=1\r") << int(S::MODEM_STATUS_SENT_ATCSMS);
    QTest::newRow("COPS") << QByteArray("AT+COPS?\r") << int(S::MODEM_STATUS_SENT_ATCOPS);
    QTest::newRow("CSQ") << QByteArray("AT+CSQ\r") << int(S::MODEM_STATUS_READY);
}

void TestModem::bareOkMovesOn()
{
    QFETCH(QByteArray, command);
    QFETCH(int, next);
    ModemRig rig;
    for (int i = 0; i < 12 && rig.last() != command; ++i) {
        rig.modem.serviceStep();
        if (rig.last() != command)
            rig.reply("OK");
    }
    rig.reply("OK");
    QCOMPARE(rig.modem.getModemStatus(), next);
    // Nothing waits without its timer: the sequence goes on at the next step.
    rig.modem.serviceStep();
    if (next != S::MODEM_STATUS_READY)
        QVERIFY(rig.last() != command);
}

void TestModem::silentModemRecovers()
{
    ModemRig rig;
    rig.initialise();
    QSignalSpy signal(&rig.modem, &Modem::networkSignalChanged);
    rig.expirePollTimer();
    rig.modem.serviceStep();
    QCOMPARE(rig.last(), QByteArray("AT+CMGL=\"ALL\"\r"));
    // No answer within 10 s: back to the start, the operator and the signal forgotten.
    rig.expireReplyTimer();
    rig.sent.clear();
    rig.modem.serviceStep();
    QCOMPARE(rig.modem.getNetworkSignal(), 99);
    QVERIFY(rig.modem.getNetworkOperator().isEmpty());
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_RESET));
    rig.modem.serviceStep();
    QCOMPARE(rig.last(), QByteArray("AT\r"));
    rig.initialise();
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_READY));
}

void TestModem::signalReadings()
{
    ModemRig rig;
    rig.modem.setModemStatus(S::MODEM_STATUS_SENDING_ATCSQ);
    rig.reply("+CSQ: 7,0");
    QCOMPARE(rig.modem.getNetworkSignal(), 7);
    rig.reply("+CSQ: 23,0");
    QCOMPARE(rig.modem.getNetworkSignal(), 23);
    for (int i = 0; i < 3; ++i) {
        rig.reply("+CSQ: 99,99");
        QCOMPARE(rig.modem.getNetworkSignal(), 23);
    }
    rig.reply("+CSQ: 99,99");
    QCOMPARE(rig.modem.getNetworkSignal(), 99);
    rig.reply("+CSQ: garbage");
    QCOMPARE(rig.modem.getNetworkSignal(), 99);
}

void TestModem::pollsRotate()
{
    ModemRig rig;
    rig.initialise();
    rig.modem.setNetworkSignal(99); // nothing to send meanwhile
    QList<QByteArray> polls;
    for (int i = 0; i < 4; ++i) {
        rig.expirePollTimer();
        rig.modem.serviceStep();
        polls << rig.last();
        rig.reply(rig.last() == "AT+CSQ\r" ? "+CSQ: 99,0" : "OK");
    }
    QCOMPARE(polls, (QList<QByteArray> {"AT+CMGL=\"ALL\"\r", "AT+CSQ\r", "AT+CMGL=\"REC UNREAD\"\r", "AT+CSQ\r"}));
    // A poll that falls due while the modem is busy waits for READY.
    rig.modem.setModemStatus(S::MODEM_STATUS_SENDING_CMGD);
    rig.expirePollTimer();
    const int before = int(rig.sent.size());
    rig.modem.serviceStep();
    QCOMPARE(int(rig.sent.size()), before);
}

void TestModem::nothingWithoutPort()
{
    ModemRig rig(S::MODEM_TYPE_SMS, S::SER_NONE);
    for (int i = 0; i < 5; ++i)
        rig.modem.serviceStep();
    rig.modem.setPhoneNumber(0, QStringLiteral("+391"));
    rig.modem.sendCallingModem();
    QVERIFY(rig.sent.isEmpty());
}

void TestModem::phoneNumbers()
{
    ModemRig rig;
    rig.modem.setPhoneNumber(0, QStringLiteral("+393331112222"));
    rig.modem.setPhoneNumber(5, QStringLiteral("0039333"));
    // Nothing that could change an AT command is stored.
    for (const QString &bad : {QStringLiteral("+39\"\r\nATD112"), QStringLiteral("123456789012345678901"),
                               QStringLiteral("++39"), QStringLiteral("39 333"), QStringLiteral("+")})
        rig.modem.setPhoneNumber(9, bad);
    QCOMPARE(rig.modem.phoneNumbers(), (QStringList {"+393331112222", "0039333"}));
    QCOMPARE(rig.modem.getPhoneNumber(2), QString());
    QCOMPARE(rig.modem.getPhoneNumber(-1), QString());
    rig.modem.setPhoneNumbersText(QStringLiteral("+391,,+392,AT\r,12345678901234567890"));
    QCOMPARE(rig.modem.phoneNumbers(), (QStringList {"+391", "+392", "12345678901234567890"}));
    QCOMPARE(rig.modem.phoneNumbersText(), QStringLiteral("+391,+392,12345678901234567890"));
    rig.modem.resetListPhoneNumber();
    QVERIFY(rig.modem.getListPhoneNumber().isEmpty());
}

void TestModem::queueFilter_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("bib");
    QTest::addColumn<uint>("logical");
    QTest::addColumn<uint>("physical");
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<int>("queued");
    QTest::newRow("stop") << int(S::MODEM_TYPE_SMS) << 7u << 0xFFFFu << 1u << qint64(0) << 2;
    QTest::newRow("start") << int(S::MODEM_TYPE_SMS) << 7u << 0u << 1u << qint64(0) << 2;
    QTest::newRow("lap 240") << int(S::MODEM_TYPE_SMS) << 7u << 240u << 1u << qint64(0) << 2;
    QTest::newRow("channel 241") << int(S::MODEM_TYPE_SMS) << 7u << 241u << 1u << qint64(0) << 0;
    QTest::newRow("aux") << int(S::MODEM_TYPE_SMS) << 7u << 0xFFFBu << 1u << qint64(0) << 0;
    QTest::newRow("bib 0") << int(S::MODEM_TYPE_SMS) << 0u << 0xFFFFu << 1u << qint64(0) << 0;
    QTest::newRow("by SMS") << int(S::MODEM_TYPE_SMS) << 7u << 0xFFFFu << 218u << qint64(0) << 0;
    QTest::newRow("by radio") << int(S::MODEM_TYPE_SMS) << 7u << 0xFFFFu << 216u << qint64(0) << 0;
    QTest::newRow("by SMS, keyboard") << int(S::MODEM_TYPE_SMS) << 7u << 0xFFFFu << 218u << qint64(64) << 2;
    QTest::newRow("calling mode") << int(S::MODEM_TYPE_CALLING) << 7u << 0xFFFFu << 1u << qint64(0) << 0;
}

void TestModem::queueFilter()
{
    QFETCH(int, type);
    QFETCH(uint, bib);
    QFETCH(uint, logical);
    QFETCH(uint, physical);
    QFETCH(qint64, flags);
    QFETCH(int, queued);
    ModemRig rig(type);
    rig.modem.setPhoneNumbersText(QStringLiteral("+391,+392"));
    rig.modem.setPhoneNumber(5, QString()); // an empty entry sends nothing
    rig.modem.enqueueSms('0', bib, 1, logical, physical, 0, flags);
    QCOMPARE(rig.modem.smsCount(), queued);
    SmsResult first;
    if (queued) {
        QVERIFY(rig.modem.takeNextSms(first));
        QCOMPARE(first.phoneNumber, QStringLiteral("+391"));
    }
}

void TestModem::recordFields()
{
    ModemRig rig;
    SmsResult sms;
    sms.bib = 7;
    sms.run = 1;
    sms.logicalChannel = 0xFFFF;
    sms.physicalChannel = 1;
    sms.kind = '0';
    sms.ticks = modemTicks(2026, 2, 3, 9, 5, 3, 1234);
    const QByteArray record = rig.modem.buildSmsRecord(sms);
    QCOMPARE(record.size(), 36);
    QCOMPARE(record, QByteArray("R 000007255000001090503123403022026") + '1');
    sms.logicalChannel = 0;
    QCOMPARE(rig.modem.buildSmsRecord(sms).mid(8, 3), QByteArray("000"));
}

void TestModem::recordRoundTrip()
{
    const QByteArray record = QByteArray("R 000007255000001090503123403022026") + '1';
    QByteArray body;
    Modem::encodeSmsRecord(record, body);
    QCOMPARE(body.size(), 72);
    QVERIFY(body == body.toUpper());
    // The key stands unscrambled as the 33rd byte.
    QCOMPARE(body.mid(64, 2), QByteArray("31"));
    const QByteArray decoded = Modem::decodeSmsRecord(body);
    QCOMPARE(decoded.left(35), record.left(35));
    QCOMPARE(decoded.at(35), '\0');
    QVERIFY(Modem::decodeSmsRecord(body.left(70)).isEmpty());
    QVERIFY(Modem::decodeSmsRecord(QByteArray(72, 'G')).isEmpty());
}

void TestModem::eventThatDoesNotFit()
{
    ModemRig rig;
    rig.modem.setPhoneNumbersText(QStringLiteral("+391"));
    rig.modem.enqueueSms('0', 100000, 1, 0xFFFF, 1, 0, 0);
    rig.modem.enqueueSms('0', 7, 1000, 0xFFFF, 1, 0, 0);
    QCOMPARE(rig.modem.smsCount(), 0);
    SmsResult sms;
    sms.bib = 7;
    sms.run = 1;
    sms.logicalChannel = 0xFFFF;
    sms.physicalChannel = 560; // no code: three blanks, the record keeps its length
    QCOMPARE(rig.modem.buildSmsRecord(sms).mid(11, 3), QByteArray("   "));
    QCOMPARE(rig.modem.buildSmsRecord(sms).size(), 36);
    // A queued message that no longer fits is dropped, not sent half formed.
    rig.initialise();
    sms.bib = 123456;
    QVERIFY(rig.modem.buildSmsRecord(sms).isEmpty());
}

void TestModem::sendDialogue()
{
    ModemRig rig;
    rig.modem.setPhoneNumbersText(QStringLiteral("+391,+392"));
    rig.initialise();
    rig.modem.enqueueSms('0', 7, 1, 0xFFFF, 1, modemTicks(2026, 2, 3, 9, 5, 3, 1234), 0);
    rig.sent.clear();
    rig.modem.serviceStep();
    QCOMPARE(rig.last(), QByteArray("AT+CMGS=\"+391\"\r"));
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_SENDING_HEADER_MSG));
    rig.reply("> ");
    const QByteArray body = rig.last();
    QCOMPARE(body.size(), 73);
    QCOMPARE(body.at(72), '\x1A');
    QCOMPARE(Modem::decodeSmsRecord(body).left(35), QByteArray("R 000007255000001090503123403022026"));
    QCOMPARE(rig.modem.replyTimer()->count(), 2000u);
    rig.reply("+CMGS: 12");
    rig.reply("OK");
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_WAIT_AFTER_MESSAGE));
    QVERIFY(rig.modem.pendingBody().isEmpty());
    // Quiet for 10 s, then the second number.
    rig.modem.serviceStep();
    QCOMPARE(rig.last(), body);
    rig.expireReplyTimer();
    rig.modem.serviceStep();
    QCOMPARE(rig.last(), QByteArray("AT+CMGS=\"+392\"\r"));
}

void TestModem::sendRetriesThenRecovers()
{
    ModemRig rig;
    rig.modem.setPhoneNumbersText(QStringLiteral("+391"));
    rig.initialise();
    rig.modem.enqueueSms('0', 7, 1, 0xFFFF, 1, modemTicks(2026, 2, 3, 9, 5, 3, 1234), 0);
    rig.modem.serviceStep();
    QByteArray body;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rig.last(), QByteArray("AT+CMGS=\"+391\"\r"));
        rig.reply(">");
        body = rig.last();
        rig.reply("ERROR");
    }
    QCOMPARE(rig.last(), QByteArray("AT+CMGS=\"+391\"\r"));
    rig.reply(">");
    rig.reply("ERROR");
    // The fifth ends the attempt; the message waits for the next initialisation.
    QCOMPARE(rig.last(), QByteArray("\x1A"));
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_RESET));
    QCOMPARE(rig.modem.pendingBody(), body);
    rig.initialise();
    rig.sent.clear();
    rig.modem.serviceStep();
    QCOMPARE(rig.last(), QByteArray("AT+CMGS=\"+391\"\r"));
    rig.reply(">");
    QCOMPARE(rig.last(), body);
    QCOMPARE(rig.modem.smsCount(), 0);
}

void TestModem::receiveRecords_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("imported");
    QByteArray body;
    Modem::encodeSmsRecord(QByteArray("R 000007255000001090503123403022026") + '1', body);
    QTest::newRow("stored number") << QByteArray("+CMGL: 1,\"REC UNREAD\",\"+391\",,\"26/02/03,09:05:04+04\"")
                                   << body << true;
    QTest::newRow("unknown number") << QByteArray("+CMGL: 1,\"REC UNREAD\",\"+399\",,\"26/02/03,09:05:04+04\"")
                                    << body << false;
    QTest::newRow("no number") << QByteArray("+CMGL: 1,\"REC UNREAD\",\"\",,\"26/02/03\"") << body << false;
    QTest::newRow("already read") << QByteArray("+CMGL: 1,\"REC READ\",\"+391\",,\"26/02/03,09:05:04+04\"")
                                  << body << false;
    QTest::newRow("plain text") << QByteArray("+CMGL: 1,\"REC UNREAD\",\"+391\"") << QByteArray("hello") << false;
    QTest::newRow("hex, no record") << QByteArray("+CMGL: 1,\"REC UNREAD\",\"+391\"") << QByteArray(72, 'A')
                                    << false;
    QTest::newRow("empty text") << QByteArray("+CMGL: 1,\"REC UNREAD\",\"+391\"") << QByteArray() << false;
}

void TestModem::receiveRecords()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, text);
    QFETCH(bool, imported);
    ModemRig rig;
    rig.modem.setPhoneNumbersText(QStringLiteral("+391"));
    rig.initialise();
    rig.expirePollTimer();
    rig.modem.serviceStep();
    QCOMPARE(rig.last(), QByteArray("AT+CMGL=\"ALL\"\r"));
    rig.replies.lines << text;
    rig.reply(header);
    QCOMPARE(rig.replies.imported.size(), imported ? 1 : 0);
    if (imported)
        QCOMPARE(rig.replies.imported.first(), QByteArray("R 000007255000001090503123403022026"));
}

void TestModem::deletesListedMessages()
{
    ModemRig rig;
    rig.modem.setPhoneNumbersText(QStringLiteral("+391"));
    rig.initialise();
    rig.expirePollTimer();
    rig.modem.serviceStep();
    rig.replies.lines << "one";
    rig.reply("+CMGL: 1,\"REC READ\",\"+391\"");
    rig.replies.lines << "three";
    rig.reply("+CMGL: 3,\"REC READ\",\"+391\"");
    rig.sent.clear();
    for (int i = 0; i < 4; ++i)
        rig.reply("OK");
    QCOMPARE(rig.sent, (QList<QByteArray> {"AT+CMGD=1\r", "AT+CMGD=2\r", "AT+CMGD=3\r"}));
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_READY));
}

void TestModem::enqueueFromFourThreads()
{
    ModemRig rig;
    rig.modem.setPhoneNumbersText(QStringLiteral("+391"));
    constexpr int PerThread = 500;
    std::atomic<bool> done {false};
    QList<int> taken;
    std::thread sender([&] {
        SmsResult sms;
        while (!done.load() || rig.modem.smsCount() > 0) {
            if (rig.modem.takeNextSms(sms))
                taken << sms.bib;
        }
    });
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&rig, t] {
            for (int i = 1; i <= PerThread; ++i)
                rig.modem.enqueueSms('0', uint(t * PerThread + i), 1, 0xFFFF, 1, 0, 0);
        });
    }
    for (auto &p : producers)
        p.join();
    done = true;
    sender.join();
    std::sort(taken.begin(), taken.end());
    QCOMPARE(int(taken.size()), 4 * PerThread);
    for (int i = 0; i < taken.size(); ++i)
        QCOMPARE(taken.at(i), i + 1);
    QCOMPARE(rig.modem.smsCount(), 0);
}

void TestModem::calls()
{
    ModemRig rig(S::MODEM_TYPE_CALLING);
    rig.modem.setPhoneNumbersText(QStringLiteral("+391"));
    rig.initialise();
    rig.modem.sendCallingModem();
    QCOMPARE(rig.last(), QByteArray("ATD +391\r\n"));
    QVERIFY(rig.modem.modemInCalling());
    rig.reply("CONNECT 9600");
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_CONNECTED_CALL));
    // The carrier drops: the first number is dialled again.
    rig.reply("NO CARRIER");
    QCOMPARE(rig.last(), QByteArray("ATD +391\r\n"));
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_IN_CALLING));
    rig.modem.disconnectingModem();
    QCOMPARE(rig.last(), QByteArray("ATH\r\n"));
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_READY));
    // An incoming call is answered at once outside the settings.
    rig.reply("RING");
    QCOMPARE(rig.last(), QByteArray("ATA\r"));
    rig.reply("CONNECT");
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_CONNECTED_ANSWER));
    rig.reply("NO CARRIER");
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_READY));
    // A call not answered within 60 s is hung up.
    rig.modem.sendCallingModem();
    rig.expireReplyTimer();
    rig.modem.serviceStep();
    QCOMPARE(rig.sent.at(rig.sent.size() - 1 - (rig.last() == "AT\r" ? 1 : 0)), QByteArray("ATH\r\n"));
    QVERIFY(!rig.modem.modemInCalling());
    // In SMS mode the call words are no replies.
    ModemRig sms;
    sms.initialise();
    sms.sent.clear();
    sms.reply("RING");
    QVERIFY(sms.sent.isEmpty());
}

QTEST_GUILESS_MAIN(TestModem)
#include "tst_modem.moc"

// The modem's replies on the serial input: reply keywords recognised byte by
// byte on the modem's port beside the port's own records, the modem's status
// machine driven by them, received messages stored as events, and the timed
// reads of the modem's lines.
#include "modem.h"
#include "serial.h"
#include "serialinterpreter.h"

#include <QTest>

using namespace Vq::Kov3::UI;
using S = ModemEnum;

namespace {

// The interpreter's outside with a real modem on port A; waits are immediate.
class ModemTarget : public SerialInputTarget
{
public:
    Modem *modem = nullptr;
    int modemType = S::MODEM_TYPE_SMS;
    QList<SerialImportedEvent> events;
    QList<SerialSettingsCommand> settings;
    QList<QByteArray> replies;

    bool stopping = false;
    bool stopRequested() override { return stopping; }
    bool hasRace() override { return true; }
    void importEvent(const SerialImportedEvent &event) override { events.append(event); }
    void applySettings(const SerialSettingsCommand &command) override { settings.append(command); }
    bool outputCommand(const SerialOutputCommand &, const SerialPortInfo &, const std::function<void(char)> &) override
    {
        return false;
    }
    void queueRequest(const QSharedPointer<SerialRequest> &) override {}
    int modemTypeOn(const SerialPortInfo &port) override
    {
        return port.type == SerialEnum::SER_PCA ? modemType : int(S::MODEM_TYPE_DISABLED);
    }
    void modemReply(const QByteArray &line, ModemReplySource &source) override
    {
        replies.append(line);
        modem->handleReply(line, source);
    }
    bool waitForInput(const SerialPortInfo &, int) override { return false; }
    void pause(int) override {}
};

struct ModemInputRig
{
    Serial serial;
    Modem modem {nullptr};
    ModemTarget target;
    SerialInterpreter interpreter {serial, target};
    QList<QByteArray> sent;
    SerialPortInfo port {SerialEnum::SER_PCA, SerialEnum::SER_PCA};

    explicit ModemInputRig(int type = S::MODEM_TYPE_SMS)
    {
        serial.loadGlobalSettings();
        modem.setSerial(&serial);
        modem.setOutput([this](const QByteArray &bytes) { sent << bytes; });
        modem.modemType = type;
        modem.modemSerialType = S::SER_PCA;
        target.modem = &modem;
        target.modemType = type;
    }
    void serve(const QByteArray &bytes, const SerialPortInfo &on)
    {
        serial.clearInput(on.index);
        serial.putReceivedData(on.index, bytes.constData(), bytes.size());
        interpreter.servePort(on);
    }
    void serve(const QByteArray &bytes) { serve(bytes, port); }
};

const QByteArray ModemDle("\x10");

} // namespace

class TestSerialModem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leadBytes_data();
    void leadBytes();
    void replies_data();
    void replies();
    void signalReadings();
    void recordsBesideReplies();
    void receivedMessageAndDeletes();
    void timedReads_data();
    void timedReads();
    void longLineEnds();
};

void TestSerialModem::leadBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("portType");
    QTest::addColumn<QByteArray>("leads");
    QTest::addColumn<QByteArray>("others");

    QTest::newRow("SMS modem") << int(S::MODEM_TYPE_SMS) << int(SerialEnum::SER_PCA) << QByteArray("+EO>")
                               << QByteArray("CNR");
    QTest::newRow("calling modem") << int(S::MODEM_TYPE_CALLING) << int(SerialEnum::SER_PCA)
                                   << QByteArray("+EOCNR") << QByteArray(">");
    QTest::newRow("no modem") << int(S::MODEM_TYPE_DISABLED) << int(SerialEnum::SER_PCA) << QByteArray()
                              << QByteArray("+EOCNR>");
    QTest::newRow("another port") << int(S::MODEM_TYPE_CALLING) << int(SerialEnum::SER_PCB) << QByteArray()
                                  << QByteArray("+EOCNR>");
}

void TestSerialModem::leadBytes()
{
    QFETCH(int, type);
    QFETCH(int, portType);
    QFETCH(QByteArray, leads);
    QFETCH(QByteArray, others);
    ModemInputRig rig(type);
    const SerialPortInfo port {uint(portType), SerialEnum::SerialType(portType)};
    for (const char c : leads)
        QVERIFY2(rig.interpreter.isLeadByte(c, port), QByteArray(1, c).constData());
    for (const char c : others)
        QVERIFY2(!rig.interpreter.isLeadByte(c, port), QByteArray(1, c).constData());
}

void TestSerialModem::replies_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("inMenu");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("simNumber");
    QTest::addColumn<QString>("networkOperator");

    const int sms = S::MODEM_TYPE_SMS;
    const int calling = S::MODEM_TYPE_CALLING;
    QTest::newRow("OK to AT") << sms << int(S::MODEM_STATUS_SENDING_AT) << false << QByteArray("\r\nOK\r\n")
                              << int(S::MODEM_STATUS_SENT_AT) << QString() << QString();
    QTest::newRow("garbage before OK") << sms << int(S::MODEM_STATUS_SENDING_ATF) << false
                                       << QByteArray("xyz 12\r\nOK\r\n") << int(S::MODEM_STATUS_SENT_ATF) << QString()
                                       << QString();
    QTest::newRow("O then another letter") << sms << int(S::MODEM_STATUS_SENDING_AT) << false
                                           << QByteArray("OX\r\n") << int(S::MODEM_STATUS_SENDING_AT) << QString()
                                           << QString();
    QTest::newRow("OK to message notices") << sms << int(S::MODEM_STATUS_SENDING_ATCNMI) << false
                                           << QByteArray("OK\r\n") << int(S::MODEM_STATUS_SENT_ATCNMI) << QString()
                                           << QString();
    QTest::newRow("ERROR to message notices") << sms << int(S::MODEM_STATUS_SENDING_ATCNMI) << false
                                              << QByteArray("ERROR\r\n") << int(S::MODEM_STATUS_SENT_ATCNMI)
                                              << QString() << QString();
    QTest::newRow("ERROR inside a CMS error") << sms << int(S::MODEM_STATUS_SENDING_ATCSMS) << false
                                              << QByteArray("+CMS ERROR: 500\r\n") << int(S::MODEM_STATUS_SENT_ATCSMS)
                                              << QString() << QString();
    QTest::newRow("subscriber number") << sms << int(S::MODEM_STATUS_SENDING_ATCNUM) << false
                                       << QByteArray("+CNUM: \"\",\"+393330000001\",145\r\n\r\nOK\r\n")
                                       << int(S::MODEM_STATUS_SENT_ATCNUM) << QStringLiteral("+393330000001")
                                       << QString();
    QTest::newRow("operator") << sms << int(S::MODEM_STATUS_SENDING_ATCOPS) << false
                              << QByteArray("+COPS: 0,0,\"Orvix Mobile\"\r\n\r\nOK\r\n")
                              << int(S::MODEM_STATUS_SENT_ATCOPS) << QString() << QStringLiteral("Orvix Mobile");
    QTest::newRow("operator refused") << sms << int(S::MODEM_STATUS_SENDING_ATCOPS) << false
                                      << QByteArray("ERROR\r\n") << int(S::MODEM_STATUS_SENT_ATCOPS) << QString()
                                      << QString();
    QTest::newRow("RING on an SMS modem is no reply") << sms << int(S::MODEM_STATUS_READY) << false
                                                      << QByteArray("RING\r\n") << int(S::MODEM_STATUS_READY)
                                                      << QString() << QString();
    QTest::newRow("RING in the modem menu") << calling << int(S::MODEM_STATUS_READY) << true << QByteArray("RING\r\n")
                                            << int(S::MODEM_STATUS_INCOMING_CALL) << QString() << QString();
    QTest::newRow("CONNECT of a call") << calling << int(S::MODEM_STATUS_IN_CALLING) << false
                                       << QByteArray("CONNECT 9600\r\n") << int(S::MODEM_STATUS_CONNECTED_CALL)
                                       << QString() << QString();
    QTest::newRow("CONNECT of an answer") << calling << int(S::MODEM_STATUS_WAITING_ANSWER_INCOMING_CALL) << false
                                          << QByteArray("CONNECT\r\n") << int(S::MODEM_STATUS_CONNECTED_ANSWER)
                                          << QString() << QString();
    QTest::newRow("NO CARRIER without a number") << calling << int(S::MODEM_STATUS_CONNECTED_CALL) << false
                                                 << QByteArray("\r\nNO CARRIER\r\n") << int(S::MODEM_STATUS_READY)
                                                 << QString() << QString();
}

void TestSerialModem::replies()
{
    QFETCH(int, type);
    QFETCH(int, before);
    QFETCH(bool, inMenu);
    QFETCH(QByteArray, input);
    QFETCH(int, after);
    QFETCH(QString, simNumber);
    QFETCH(QString, networkOperator);
    ModemInputRig rig(type);
    rig.modem.setInMenuSetting(inMenu);
    rig.modem.setModemStatus(before);
    rig.serve(input);
    QCOMPARE(rig.modem.getModemStatus(), after);
    QCOMPARE(rig.modem.getSimNumber(), simNumber);
    QCOMPARE(rig.modem.getNetworkOperator(), networkOperator);
    QVERIFY(rig.serial.isInputEmpty(rig.port.index));
}

void TestSerialModem::signalReadings()
{
    ModemInputRig rig;
    rig.modem.setModemStatus(S::MODEM_STATUS_SENDING_ATCSQ);
    rig.serve("+CSQ: 17,99\r\n\r\nOK\r\n");
    QCOMPARE(rig.modem.getNetworkSignal(), 17);
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_READY));
    QCOMPARE(rig.target.replies, (QList<QByteArray> {"+CSQ: 17,99"}));
    // Unusable readings keep the last signal three times; the fourth sets "none".
    for (int i = 0; i < 3; ++i) {
        rig.serve("+CSQ: 99,99\r\n\r\nOK\r\n");
        QCOMPARE(rig.modem.getNetworkSignal(), 17);
    }
    rig.serve("+CSQ: 99,99\r\n\r\nOK\r\n");
    QCOMPARE(rig.modem.getNetworkSignal(), 99);
}

void TestSerialModem::recordsBesideReplies()
{
    ModemInputRig rig;
    rig.modem.setModemStatus(S::MODEM_STATUS_SENDING_AT);
    const QByteArray settings = ModemDle + "R 7" + "012" + "1000" + "2512      ";
    // A PC's record and the modem's replies on one port; a record that starts
    // inside a would-be reply is read from its first byte.
    rig.serve("OK\r\n" + settings + "\r\nO" + settings + "\r\nERROR\r\n");
    QCOMPARE(rig.target.settings.size(), 2);
    QCOMPARE(rig.target.settings.at(0).command, QByteArray("1000"));
    QCOMPARE(rig.target.replies, (QList<QByteArray> {"OK", "ERROR"}));
    // The same record's letters are no modem reply off the modem's port.
    rig.target.replies.clear();
    const SerialPortInfo other {SerialEnum::SER_PCB, SerialEnum::SER_PCB};
    rig.serve("OK\r\n" + settings, other);
    QVERIFY(rig.target.replies.isEmpty());
    QCOMPARE(rig.target.settings.size(), 3);
}

void TestSerialModem::receivedMessageAndDeletes()
{
    ModemInputRig rig;
    rig.modem.setPhoneNumbersText(QStringLiteral("+391"));
    rig.modem.setModemStatus(S::MODEM_STATUS_SENDING_ATCMGL);
    QByteArray body;
    Modem::encodeSmsRecord(QByteArray("R 000007255000001090503123403022026") + '1', body);
    rig.serve("+CMGL: 1,\"REC UNREAD\",\"+391\",,\"26/02/03,09:05:04+04\"\r\n" + body
              + "\r\n+CMGL: 2,\"REC READ\",\"+391\",,\"26/02/03,09:06:04+04\"\r\nseen\r\n\r\nOK\r\n");
    QCOMPARE(rig.target.events.size(), 1);
    const SerialImportedEvent event = rig.target.events.first();
    QCOMPARE(event.bib, 7u);
    QCOMPARE(event.physicalChannel, uint(Modem::SmsCode));
    // One deletion per OK, then the modem is ready again.
    QCOMPARE(rig.sent, (QList<QByteArray> {"AT+CMGD=1\r"}));
    rig.serve("OK\r\n");
    rig.serve("OK\r\n");
    QCOMPARE(rig.sent, (QList<QByteArray> {"AT+CMGD=1\r", "AT+CMGD=2\r"}));
    QCOMPARE(rig.modem.getModemStatus(), int(S::MODEM_STATUS_READY));
}

void TestSerialModem::timedReads_data()
{
    QTest::addColumn<int>("portType");
    QTest::addColumn<QByteArray>("queued");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<bool>("stop");

    const int a = SerialEnum::SER_PCA;
    const int file = SerialEnum::SER_VIRTUAL;
    QTest::newRow("all there") << a << QByteArray("abcd") << 3 << 0 << 0 << QByteArray("abc") << false;
    QTest::newRow("one missing") << a << QByteArray("ab") << 3 << 0 << int(SerialInterpreter::TimedOut)
                                 << QByteArray("ab") << false;
    QTest::newRow("text file: a missing byte never comes")
        << file << QByteArray("ab") << 3 << 0 << int(SerialInterpreter::TimedOut) << QByteArray("ab") << false;
    QTest::newRow("first empty poll") << a << QByteArray("ab") << 3 << int(SerialInterpreter::TimedFirstEmpty) << -1
                                      << QByteArray("ab") << false;
    QTest::newRow("nothing asked") << a << QByteArray() << 0 << 0 << 0 << QByteArray() << false;
    QTest::newRow("told to stop") << a << QByteArray("ab") << 2 << 0 << -1 << QByteArray() << true;
}

void TestSerialModem::timedReads()
{
    QFETCH(int, portType);
    QFETCH(QByteArray, queued);
    QFETCH(int, count);
    QFETCH(int, mode);
    QFETCH(int, result);
    QFETCH(QByteArray, read);
    ModemInputRig rig;
    const SerialPortInfo port {uint(portType), SerialEnum::SerialType(portType)};
    rig.serial.clearInput(port.index);
    rig.serial.putReceivedData(port.index, queued.constData(), queued.size());
    QFETCH(bool, stop);
    // A reader told to stop takes nothing more, even what is queued.
    rig.target.stopping = stop;
    char buffer[8] = {};
    QCOMPARE(rig.interpreter.readTimed(port, buffer, count, 100, mode), result);
    QCOMPARE(QByteArray(buffer), read);
}

void TestSerialModem::longLineEnds()
{
    ModemInputRig rig;
    rig.modem.setModemStatus(S::MODEM_STATUS_SENDING_ATCOPS);
    const QByteArray name(400, 'x');
    rig.serve("+COPS: 0,0,\"" + name + "\"\r\n");
    QCOMPARE(rig.target.replies.size(), 1);
    // The keyword and the longest line the modem's reader keeps.
    QCOMPARE(rig.target.replies.first().size(), 7 + SerialInterpreter::ModemMaxLine);
    QCOMPARE(rig.modem.getNetworkOperator(), QString());
}

QTEST_GUILESS_MAIN(TestSerialModem)
#include "tst_serialmodem.moc"

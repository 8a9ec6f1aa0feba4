// The serial input interpreter over a test port: lead bytes, restart bytes,
// record headers and fields with their error replies, the event, settings,
// output-command and request records, and the scheduler's status codes,
// group-free answers and cancellations.
#include "datetime.h"
#include "serial.h"
#include "serialinterpreter.h"
#include "serialpathfinder.h"
#include "serialscheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <thread>

using namespace Vq::Kov3::UI;

namespace {

// The interpreter's outside: it records what reaches it; waits are immediate
// unless a test asks for real ones.
class InputProbe : public SerialInputTarget
{
public:
    bool race = true;
    bool probe = false;
    bool realWaits = false;
    bool endPass = false;
    char commandReply = 0;
    QList<SerialImportedEvent> events;
    QList<SerialSettingsCommand> settings;
    QList<SerialOutputCommand> commands;
    QList<QSharedPointer<SerialRequest>> requests;

    bool stopRequested() override { return false; }
    bool hasRace() override { return race; }
    bool weatherProbeInUse() override { return probe; }
    void importEvent(const SerialImportedEvent &event) override { events.append(event); }
    void applySettings(const SerialSettingsCommand &command) override { settings.append(command); }
    bool outputCommand(const SerialOutputCommand &command, const SerialPortInfo &,
                       const std::function<void(char)> &reply) override
    {
        commands.append(command);
        if (commandReply)
            reply(commandReply);
        return endPass;
    }
    void queueRequest(const QSharedPointer<SerialRequest> &request) override { requests.append(request); }
    bool waitForInput(const SerialPortInfo &port, int ms) override
    {
        return realWaits && SerialInputTarget::waitForInput(port, ms);
    }
    void pause(int) override {}
};

// A port of its own and everything the link sends back.
struct InputRig
{
    Serial serial;
    InputProbe probe;
    SerialInterpreter interpreter {serial, probe};
    QByteArray replies;
    SerialPortInfo port {SerialEnum::SER_PCA, SerialEnum::SER_PCA};

    InputRig()
    {
        QObject::connect(&serial, &Serial::sendSocketData,
                         [this](const QByteArray &bytes, quint32) { replies += bytes; });
    }
    void feed(const QByteArray &bytes) { serial.putReceivedData(port.index, bytes.constData(), bytes.size()); }
    void serve(const QByteArray &bytes)
    {
        serial.clearInput(port.index);
        feed(bytes);
        interpreter.servePort(port);
    }
};

QByteArray reply(char id, const char *number, char tag)
{
    return QByteArray("\x17R ") + id + number + tag + "\r\n";
}

const QByteArray Dle("\x10");
const QByteArray Dc1("\x11");
const QByteArray Dc3("\x13");
const QByteArray Nak("\x15");
const QByteArray Syn("\x16");
const QByteArray Etb("\x17");
const QByteArray Esc("\x1b");
const QByteArray Sub("\x1a");

} // namespace

class TestSerialInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void leadBytes_data();
    void leadBytes();
    void restartBytes();
    void headers_data();
    void headers();
    void eventRecords_data();
    void eventRecords();
    void eventFieldErrors_data();
    void eventFieldErrors();
    void zelkLine();
    void settings_data();
    void settings();
    void outputCommands_data();
    void outputCommands();
    void requests_data();
    void requests();
    void cutOffField();
    void statusCodes_data();
    void statusCodes();
    void cancellation();
};

void TestSerialInput::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixSerialInputTest"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.8.0"));
}

void TestSerialInput::leadBytes_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("portType");
    QTest::addColumn<bool>("probe");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<char>("lead");

    const int vedo = SerialEnum::ZELK_VEDO_PROTOCOL;
    QTest::newRow("printable bytes dropped") << vedo << int(SerialEnum::SER_PCA) << false << QByteArray("abc\x10") << '\x10';
    QTest::newRow("DC1") << vedo << int(SerialEnum::SER_PCA) << false << QByteArray("x\x11") << '\x11';
    QTest::newRow("dollar") << vedo << int(SerialEnum::SER_PCA) << false << QByteArray("$") << '$';
    QTest::newRow("tab") << vedo << int(SerialEnum::SER_PCA) << false << QByteArray("\t") << '\t';
    QTest::newRow("nothing but noise") << vedo << int(SerialEnum::SER_PCA) << false << QByteArray("hello") << '\0';
    QTest::newRow("S not under protocol 5") << vedo << int(SerialEnum::SER_PCA) << false << QByteArray("S") << '\0';
    QTest::newRow("S under protocol 6") << int(SerialEnum::ZELK_TAVEX_PROTOCOL) << int(SerialEnum::SER_PCA) << false
                                        << QByteArray("xS") << 'S';
    QTest::newRow("modem letters without a modem") << vedo << int(SerialEnum::SER_PCA) << false << QByteArray("+EOCNR>") << '\0';
    QTest::newRow("probe keeps STX") << vedo << int(SerialEnum::SER_PCA) << true << QByteArray("\x02") << '\x02';
    QTest::newRow("probe drops DLE") << vedo << int(SerialEnum::SER_PCA) << true << QByteArray("\x10") << '\0';
    QTest::newRow("probe only on the serial ports") << vedo << int(SerialEnum::SERVER_TCP) << true
                                                    << QByteArray("\x10") << '\x10';
}

void TestSerialInput::leadBytes()
{
    QFETCH(int, protocol);
    QFETCH(int, portType);
    QFETCH(bool, probe);
    QFETCH(QByteArray, input);
    QFETCH(char, lead);
    InputRig rig;
    rig.serial.setOutputProtocol(SerialEnum::ProtocolType(protocol));
    rig.probe.probe = probe;
    rig.port = {uint(portType), SerialEnum::SerialType(portType)};
    rig.feed(input);
    QCOMPARE(rig.interpreter.readLeadByte(rig.port), lead);
}

void TestSerialInput::restartBytes()
{
    // A DC1 inside a DLE field ends the DLE record silently; the DC1 record is read from it.
    InputRig rig;
    rig.serve(Dle + "R 7" + "00" + Dc1 + "R a" + "001" + "00042" + "0" + "255" + "001" + "000" + "S");
    QVERIFY(rig.replies.isEmpty());
    QVERIFY(rig.probe.settings.isEmpty());
    QCOMPARE(rig.probe.requests.size(), 1);
    QCOMPARE(rig.probe.requests.at(0)->dc1.bib, 42u);
    QCOMPARE(rig.probe.requests.at(0)->dc1.logicalChannel, 0xFFFFu);
}

void TestSerialInput::headers_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("missing R") << QByteArray(Dle + "Q") << reply(' ', "000", 'E');
    QTest::newRow("missing blank") << QByteArray(Dle + "Rx") << reply(' ', "000", 'G');
    QTest::newRow("stops after R") << QByteArray(Dle + "R") << reply(' ', "000", 'G');
    QTest::newRow("id not alphanumeric") << QByteArray(Dle + "R #") << reply(' ', "000", 'D');
    QTest::newRow("restart byte in header") << QByteArray(Dle + "R" + Dle + "Q") << reply(' ', "000", 'E');
    QTest::newRow("garbage before a good record") << QByteArray("xyz" + Dle + "R 1" + "001" + "0000" + "1000000000")
                                                  << QByteArray();
}

void TestSerialInput::headers()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    InputRig rig;
    rig.serve(input);
    QCOMPARE(rig.replies, expected);
}

void TestSerialInput::eventRecords_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<char>("selector");
    QTest::addColumn<uint>("bib");
    QTest::addColumn<int>("logical");
    QTest::addColumn<uint>("physical");
    QTest::addColumn<uint>("run");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<int>("row");

    qint64 date = 0;
    QVERIFY(DateTime::compactStringToDate(QStringLiteral("15062024"), date));
    const qint64 time = ((12 * 3600 + 34 * 60 + 56) * 10000LL + 7890) * 5;
    const int vedo = SerialEnum::ZELK_VEDO_PROTOCOL;
    const QByteArray body = "00042255000001" "1234567890" "15062024";
    QTest::newRow("ETB time") << QByteArray(Etb + "R A" + body) << vedo << true << 'A' << 42u << 0xFFFF << 217u
                              << 1u << date + time << -1;
    QTest::newRow("ETB radio modem protocol") << QByteArray(Etb + "R A" + body)
                                              << int(SerialEnum::RADIO_MODEM_PROTOCOL) << true << 'A' << 42u
                                              << 0xFFFF << 0u << 1u << date + time << -1;
    QTest::newRow("sign form") << QByteArray(Etb + "R u00042255000001" "1234567890" "-0000001") << vedo << true << 'u'
                               << 42u << 0xFFFF << 217u << 1u << -time << -1;
    QTest::newRow("ESC row") << QByteArray(Esc + "R 0000017" + body) << vedo << true << '0' << 42u << 0xFFFF << 217u
                             << 1u << date + time << 17;
    QTest::newRow("ESC row dropped for p") << QByteArray(Esc + "R p000017" "00042255000001" "1234567890" "00000001")
                                           << vedo << true << 'p' << 42u << 0xFFFF << 217u << 1u << time << -1;
    QTest::newRow("run 999") << QByteArray(Etb + "R A00042255000999" "1234567890" "15062024") << vedo << false << 'A'
                             << 0u << 0 << 0u << 0u << qint64(0) << -1;
    QTest::newRow("bad date") << QByteArray(Etb + "R A00042255000001" "1234567890" "32132024") << vedo << false
                              << 'A' << 0u << 0 << 0u << 0u << qint64(0) << -1;
}

void TestSerialInput::eventRecords()
{
    QFETCH(QByteArray, input);
    QFETCH(int, protocol);
    QFETCH(bool, imported);
    InputRig rig;
    rig.serial.setOutputProtocol(SerialEnum::ProtocolType(protocol));
    rig.serve(input);
    QVERIFY(rig.replies.isEmpty());
    QCOMPARE(rig.probe.events.size(), imported ? 1 : 0);
    if (!imported)
        return;
    const SerialImportedEvent &e = rig.probe.events.at(0);
    QTEST(e.selector, "selector");
    QTEST(e.bib, "bib");
    QTEST(e.logicalChannel, "logical");
    QTEST(e.physicalChannel, "physical");
    QTEST(e.run, "run");
    QTEST(e.ticks, "ticks");
    QTEST(e.row ? *e.row : -1, "row");
}

void TestSerialInput::eventFieldErrors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("letter in the bib") << QByteArray(Etb + "R A000x2") << reply('\0', "000", '2');
    QTest::newRow("letter in the run") << QByteArray(Etb + "R A00042255000x") << reply('\0', "000", '4');
    QTest::newRow("letter in the time") << QByteArray(Etb + "R A00042255000001" "12:") << reply('\0', "000", '6');
    QTest::newRow("minus outside the sign") << QByteArray(Etb + "R A00042255000001" "1234567890" "-")
                                            << reply('\0', "000", '7');
    QTest::newRow("cut off in a field") << QByteArray(Etb + "R A0004") << reply('\0', "000", '2');
}

void TestSerialInput::eventFieldErrors()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    InputRig rig;
    rig.serve(input);
    QCOMPARE(rig.replies, expected);
    QVERIFY(rig.probe.events.isEmpty());
}

void TestSerialInput::zelkLine()
{
    InputRig rig;
    rig.serial.setOutputProtocol(SerialEnum::ZELK_TAVEX_PROTOCOL);
    rig.serve("SST 0123" "  C1 " "12:00:00.0000" " 00");
    QCOMPARE(rig.probe.events.size(), 1);
    const SerialImportedEvent e = rig.probe.events.at(0);
    QCOMPARE(e.bib, 123u);
    QCOMPARE(e.logicalChannel, 0xFFFF);
    QVERIFY(e.useCurrentRun);
    QCOMPARE(e.ticks, DateTime::getDate() + 12 * 3600 * 50000LL);
    rig.probe.events.clear();
    rig.serve("SST 0123" "  xx " "12:00:00.0000" " 00");
    QVERIFY(rig.probe.events.isEmpty());
}

void TestSerialInput::settings_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("applied");
    QTest::newRow("precision") << QByteArray(Dle + "R 7" + "012" + "1000" + "2512      ") << QByteArray() << true;
    QTest::newRow("value not alphanumeric") << QByteArray(Dle + "R 7" + "012" + "1000" + "*512      ")
                                            << reply('7', "012", 'A') << false;
    QTest::newRow("letter in the command") << QByteArray(Dle + "R 7" + "012" + "1x") << reply('7', "012", 'C')
                                           << false;
    QTest::newRow("forbidden letter in the value") << QByteArray(Dle + "R 7" + "012" + "1000" + "Z")
                                                   << reply('7', "012", 'A') << false;
    QTest::newRow("clock kept, good value") << QByteArray(Dle + "R 7" + "003" + "3000" + "1200000102")
                                            << QByteArray() << false;
    QTest::newRow("clock bad value") << QByteArray(Dle + "R 7" + "003" + "3000" + "9900000102")
                                     << reply('7', "003", 'C') << false;
    QTest::newRow("without a race") << QByteArray(Dle + "R 7" + "012" + "1000" + "2512      ") << QByteArray()
                                    << false;
}

void TestSerialInput::settings()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(bool, applied);
    InputRig rig;
    rig.probe.race = QByteArray(QTest::currentDataTag()) != "without a race";
    rig.serve(input);
    QCOMPARE(rig.replies, expected);
    QCOMPARE(rig.probe.settings.size(), applied ? 1 : 0);
    if (applied) {
        QCOMPARE(rig.probe.settings.at(0).number, 12u);
        QCOMPARE(rig.probe.settings.at(0).command, QByteArray("1000"));
        QCOMPARE(rig.probe.settings.at(0).value, QByteArray("2512      "));
    }
}

void TestSerialInput::outputCommands_data()
{
    QTest::addColumn<int>("portType");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<char>("mode");
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<int>("outputType");

    const int pca = SerialEnum::SER_PCA;
    const QByteArray tail = "00001" "255" "001" "0" "0000000000" "0" "00050" "T";
    QTest::newRow("track A armed") << pca << QByteArray(Dc3 + "R 1A00042000001" + tail) << QByteArray() << 'A'
                                   << qint64(500) << int(SerialEnum::SER_ALL);
    QTest::newRow("S on the first port") << pca << QByteArray(Dc3 + "R 1S00042000001" + tail) << QByteArray() << 'A'
                                         << qint64(500) << int(SerialEnum::SER_ALL);
    QTest::newRow("S on a USB port") << int(SerialEnum::SER_USB_1) << QByteArray(Dc3 + "R 1S00042000001" + tail)
                                     << QByteArray() << '\0' << qint64(0) << 0;
    QTest::newRow("mode C refused") << pca << QByteArray(Dc3 + "R 1C00042000001" + tail) << reply('1', "000", '0')
                                    << '\0' << qint64(0) << 0;
    QTest::newRow("mode D refused") << pca << QByteArray(Dc3 + "R 1D") << reply('1', "000", '0') << '\0'
                                    << qint64(0) << 0;
    QTest::newRow("bad sign") << pca << QByteArray(Dc3 + "R 1A00042000001" "00001" "255" "001" "2")
                              << reply('1', "000", 'F') << '\0' << qint64(0) << 0;
    QTest::newRow("bad port letter") << pca
                                     << QByteArray(Dc3 + "R 1A00042000001" "00001" "255" "001" "0" "0000000000" "0"
                                                         "00050" "X")
                                     << reply('1', "000", '9') << '\0' << qint64(0) << 0;
    QTest::newRow("run 999 dropped") << pca << QByteArray(Dc3 + "R 1A00042000999" + tail) << QByteArray() << '\0'
                                     << qint64(0) << 0;
    QTest::newRow("stop track b") << pca << QByteArray(Dc3 + "R 1b00042000001" + tail) << QByteArray() << 'b'
                                  << qint64(500) << int(SerialEnum::SER_ALL);
}

void TestSerialInput::outputCommands()
{
    QFETCH(int, portType);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(char, mode);
    InputRig rig;
    rig.port = {uint(portType), SerialEnum::SerialType(portType)};
    rig.serve(input);
    QCOMPARE(rig.replies, expected);
    QCOMPARE(rig.probe.commands.size(), mode ? 1 : 0);
    if (!mode)
        return;
    const SerialOutputCommand c = rig.probe.commands.at(0);
    QCOMPARE(c.mode, mode);
    QCOMPARE(c.firstNumber, 42u);
    QCOMPARE(c.firstChannel, 0u);
    QCOMPARE(c.secondChannel, 0xFFFFu);
    QTEST(c.interval, "interval");
    QTEST(int(c.outputPort.type), "outputType");
}

void TestSerialInput::requests_data()
{
    QTest::addColumn<int>("portType");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("queued");

    const int pca = SerialEnum::SER_PCA;
    QTest::newRow("DC1 without index") << pca << QByteArray(Dc1 + "R a" "007" "00000" "0" "255" "001" "000" "T")
                                       << QByteArray() << 1;
    QTest::newRow("DC1 index 5") << pca << QByteArray(Dc1 + "R a" "007" "00000" "0" "255" "001" "005" "A")
                                 << QByteArray() << 1;
    QTest::newRow("DC1 run 999") << pca << QByteArray(Dc1 + "R a" "007" "00000" "0" "255" "999")
                                 << reply('a', "007", '4') << 0;
    QTest::newRow("DC1 bad port") << pca << QByteArray(Dc1 + "R a" "007" "00000" "0" "255" "001" "000" "X")
                                  << reply('a', "007", '9') << 0;
    QTest::newRow("DC1 S on the TCP port") << int(SerialEnum::SERVER_TCP)
                                           << QByteArray(Dc1 + "R a" "007" "00000" "0" "255" "001" "000" "S")
                                           << QByteArray() << 1;
    QTest::newRow("SYN status") << pca << QByteArray(Syn + "R s" "003" "8000" "T") << QByteArray() << 1;
    QTest::newRow("SYN letter in code") << pca << QByteArray(Syn + "R s" "003" "8A") << reply('s', "003", 'C') << 0;
    QTest::newRow("SYN from the text file") << int(SerialEnum::SER_VIRTUAL) << QByteArray(Syn + "R s" "003" "8000" "T")
                                            << QByteArray() << 0;
    QTest::newRow("SUB") << pca << QByteArray(Sub + "R g" "004" "A") << QByteArray() << 1;
    QTest::newRow("NAK") << pca << QByteArray(Nak + "R n" "C" "0000000007") << QByteArray() << 1;
    QTest::newRow("NAK without C") << pca << QByteArray(Nak + "R n" "X") << reply('n', "000", '0') << 0;
    QTest::newRow("NAK then a restart byte") << pca << QByteArray(Nak + "R n" + Syn + "R s003" "9001" "T")
                                             << QByteArray() << 1;
}

void TestSerialInput::requests()
{
    QFETCH(int, portType);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(int, queued);
    InputRig rig;
    rig.port = {uint(portType), SerialEnum::SerialType(portType)};
    rig.serve(input);
    QCOMPARE(rig.replies, expected);
    QCOMPARE(rig.probe.requests.size(), queued);
    if (!queued)
        return;
    const SerialRequest &r = *rig.probe.requests.at(0);
    const QByteArray tag = QTest::currentDataTag();
    if (tag == "DC1 without index") {
        QVERIFY(r.dc1.pending);
        QCOMPARE(r.dc1.number, 7u);
        QCOMPARE(r.dc1.code, '0');
        QVERIFY(!r.dc1.index);
        QCOMPARE(int(r.dc1.replyPort.type), int(SerialEnum::SER_ALL));
    } else if (tag == "DC1 index 5") {
        QCOMPARE(r.dc1.index.value_or(99), 4u);
        QCOMPARE(int(r.dc1.replyPort.type), int(SerialEnum::SER_PCA));
    } else if (tag == "DC1 S on the TCP port") {
        QVERIFY(r.dc1.replyPort == rig.port);
    } else if (tag == "SYN status") {
        QVERIFY(r.syn.pending && !r.dc1.pending);
        QCOMPARE(QByteArray(r.syn.code), QByteArray("8000"));
    } else if (tag == "NAK") {
        QVERIFY(r.nak.pending);
        QCOMPARE(r.nak.number, 7u);
    } else if (tag == "NAK then a restart byte") {
        QCOMPARE(QByteArray(r.syn.code), QByteArray("9001"));
    }
}

void TestSerialInput::cutOffField()
{
    // A record that stops in a field ends with that field's reply after a
    // second; the next record is served in the same pass.
    InputRig rig;
    rig.probe.realWaits = true;
    rig.feed(Dle + "R 7" + "01");
    std::thread later([&rig] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const QByteArray next = Syn + "R s" "003" "9001" "T";
        rig.feed(next);
    });
    QElapsedTimer timer;
    timer.start();
    rig.interpreter.servePort(rig.port);
    QVERIFY(timer.elapsed() >= 900);
    QCOMPARE(rig.replies, reply('7', "000", '0'));
    later.join();
    rig.interpreter.servePort(rig.port);
    QCOMPARE(rig.probe.requests.size(), 1);
}

void TestSerialInput::statusCodes_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("version") << QByteArray("9001") << QByteArray("\x18R xE0129001" "0000080000" "\r\n");
    QTest::newRow("no analogue values") << QByteArray("2100") << reply('x', "012", '0');
    QTest::newRow("no bit values") << QByteArray("2200") << reply('x', "012", '9');
    QTest::newRow("program without a race") << QByteArray("9999") << QByteArray("\x18R xE0129999" "A 9000000" "0\r\n");
    QTest::newRow("needs a race") << QByteArray("0000") << QByteArray();
    QTest::newRow("unknown code") << QByteArray("  12") << QByteArray();
}

void TestSerialInput::statusCodes()
{
    QFETCH(QByteArray, code);
    Serial serial;
    SerialRequest::Status slot;
    slot.id = 'x';
    slot.number = 12;
    std::memcpy(slot.code, code.constData(), 4);
    QTEST(SerialScheduler::statusReply(slot, nullptr, serial), "expected");
}

void TestSerialInput::cancellation()
{
    Serial serial;
    SerialPathFinder finder(&serial);
    const auto make = [](uint number, bool nak) {
        auto r = QSharedPointer<SerialRequest>::create();
        if (nak) {
            r->nak.pending = true;
            r->nak.number = number;
        } else {
            r->dc1.pending = true;
            r->dc1.number = number;
        }
        return r;
    };
    // A NAK queued behind a request with its number cancels it.
    const auto dc1 = make(5, false);
    const auto nak = make(5, true);
    finder.requestQueue().push(nak);
    QVERIFY(!SerialScheduler::checkForBreak(0x11, dc1, finder));
    QVERIFY(dc1->dc1.handled);
    QVERIFY(nak->nak.handled);
    // A NAK that names another number lets it go on.
    const auto other = make(6, false);
    QVERIFY(SerialScheduler::checkForBreak(0x11, other, finder));
    // A NAK served first marks the queued request; a NAK naming nothing is dropped.
    QSharedPointer<SerialRequest> drop;
    finder.requestQueue().popFront(drop);
    const auto queued = make(8, false);
    finder.requestQueue().push(queued);
    QVERIFY(!SerialScheduler::checkForBreak(0x15, make(8, true), finder));
    QVERIFY(queued->dc1.handled);
    QVERIFY(SerialScheduler::checkForBreak(0x15, make(99, true), finder));
}

QTEST_MAIN(TestSerialInput)
#include "tst_serialinput.moc"

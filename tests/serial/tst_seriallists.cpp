// List uploads over the serial input ('$' keywords), lines to print, swimming
// heat lines and JSON list frames, read by the interpreter from a test port:
// what reaches the race, and what goes back to the peer.
#include "serial.h"
#include "serialinterpreter.h"
#include "utils.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Vq::Kov3::UI;

namespace {

// The race side: records every list it is handed; waits are immediate.
class ListProbe : public SerialInputTarget
{
public:
    bool race = true;
    int kind = 0;
    bool accept = true;
    QList<QList<SerialUploadedAthlete>> athleteLists;
    QList<QList<SerialUploadedRange>> groupLists;
    QList<SerialStartListUpload> startLists;
    QList<uint> cleared;
    QList<SerialSwimmingHeat> heats;
    QList<QByteArray> printed;
    QStringList forms;
    QStringList infos;
    QStringList jsonTypes;

    bool stopRequested() override { return false; }
    bool hasRace() override { return race; }
    void importEvent(const SerialImportedEvent &) override {}
    void applySettings(const SerialSettingsCommand &) override {}
    bool outputCommand(const SerialOutputCommand &, const SerialPortInfo &, const std::function<void(char)> &) override
    {
        return false;
    }
    void queueRequest(const QSharedPointer<SerialRequest> &) override {}
    // Bytes that arrive while the reader waits for the next one (once), and the waits asked for.
    Serial *serial = nullptr;
    QByteArray late;
    QList<int> waits;
    bool waitForInput(const SerialPortInfo &on, int ms) override
    {
        waits.append(ms);
        if (late.isEmpty() || !serial)
            return false;
        serial->putReceivedData(on.index, late.constData(), late.size());
        late.clear();
        return true;
    }
    void pause(int) override {}
    int programKind() override { return kind; }
    bool applyAthleteList(const QList<SerialUploadedAthlete> &list) override
    {
        athleteLists.append(list);
        return accept;
    }
    bool applyGroupList(const QList<SerialUploadedRange> &list) override
    {
        groupLists.append(list);
        return accept;
    }
    bool applyStartList(const SerialStartListUpload &upload) override
    {
        startLists.append(upload);
        return accept;
    }
    void clearStartLists(uint run) override { cleared.append(run); }
    bool applySwimmingHeat(const SerialSwimmingHeat &heat) override
    {
        heats.append(heat);
        return accept;
    }
    void printLine(const QByteArray &line) override { printed.append(line); }
    QList<QByteArray> radioFrames;
    bool btDeviceFrame(const QByteArray &frame, const QString &) override
    {
        radioFrames.append(frame);
        return true;
    }
    void formMessage(const QString &text) override { forms.append(text); }
    void infoMessage(const QString &text, int, const QString &) override { infos.append(text); }
    bool jsonFrame(const QString &type, const QString &, const QString &, const QJsonArray &,
                   const SerialPortInfo &) override
    {
        jsonTypes.append(type);
        return accept;
    }
};

struct ListRig
{
    Serial serial;
    ListProbe probe;
    SerialInterpreter interpreter {serial, probe};
    QByteArray replies;
    SerialPortInfo port {SerialEnum::SER_PCA, SerialEnum::SER_PCA};

    explicit ListRig(SerialEnum::SerialType type = SerialEnum::SER_PCA)
    {
        port = SerialPortInfo {quint32(type), type};
        probe.serial = &serial;
        QObject::connect(&serial, &Serial::sendSocketData,
                         [this](const QByteArray &bytes, quint32) { replies += bytes; });
    }
    void serve(const QByteArray &bytes)
    {
        serial.putReceivedData(port.index, bytes.constData(), bytes.size());
        interpreter.servePort(port);
    }
};

const QByteArray NegativeReply("\x17R  000M\r\n");

QByteArray jsonFrame(const QString &type, const QString &id, const QJsonArray &data = {})
{
    const QJsonObject header {{"Type", type}, {"Section", ""}, {"ID", id}};
    const QJsonObject envelope {{"Header", header}, {"Data", data}};
    return "\t" + QJsonDocument(envelope).toJson(QJsonDocument::Compact) + "\x02";
}

} // namespace

class TestSerialLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void competitors_data();
    void competitors();
    void competitorUploadCut();
    void competitorHeaderTooLong();
    void groups_data();
    void groups();
    void startLists_data();
    void startLists();
    void autostartTime();
    void startListThroughFile();
    void clearForms_data();
    void clearForms();
    void printLines_data();
    void printLines();
    void heatLines_data();
    void heatLines();
    void jsonFrames_data();
    void jsonFrames();
    void overlongJsonFrame();
    void readersAtTimeOut_data();
    void readersAtTimeOut();
};

void TestSerialLists::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixSerialListsTest"));
}

// Each athlete as "bib|nation|surname|name", surname "-" when unset.
void TestSerialLists::competitors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("athletes");
    QTest::addColumn<QString>("count");

    QTest::newRow("first name token") << QByteArray("$STARTL\r\n12\r\nITA\r\nROSSI\r\nMario_Luigi\r\n$STOPL\r\n")
                                      << QStringList {"12|ITA|ROSSI|Mario Luigi"} << "1 ATHLETES RECEIVED";
    QTest::newRow("surname token with a blank before the end")
        << QByteArray("$STARTL\r\n7\r\nFRA\r\nDUPONT Jean\r\n$STOPL\r\n") << QStringList {"7|FRA|DUPONT|Jean"}
        << "1 ATHLETES RECEIVED";
    QTest::newRow("underscores without blank before the next bib")
        << QByteArray("$STARTL\r\n7\r\nFRA\r\nDE_LA_CRUZ\r\n8\r\nGER\r\nMULLER\r\nHans\r\n$STOPL\r\n")
        << QStringList {"7|FRA|-|DE LA CRUZ", "8|GER|MULLER|Hans"} << "2 ATHLETES RECEIVED";
    QTest::newRow("bib 0 with first name dropped, counted")
        << QByteArray("$STARTL\r\n0\r\nITA\r\nA\r\nB\r\n5\r\nITA\r\nC\r\nD\r\n$STOPL\r\n")
        << QStringList {"5|ITA|C|D"} << "2 ATHLETES RECEIVED";
    QTest::newRow("bib 0 without first name kept")
        << QByteArray("$STARTL\r\n0\r\nITA\r\nSOLO\r\n$STOPL\r\n") << QStringList {"0|ITA|-|SOLO"}
        << "1 ATHLETES RECEIVED";
    QTest::newRow("nation and bib widths")
        << QByteArray("$STARTL\r\n1234567\r\nITALY\r\nX\r\nY\r\n$STOPL\r\n") << QStringList {"12345|ITA|X|Y"}
        << "1 ATHLETES RECEIVED";
    QTest::newRow("empty nations") << QByteArray("$STARTL\r\n1\r\nXXX\r\nA\r\nB\r\n2\r\nxxx\r\nC\r\nD\r\n$STOPL\r\n")
                                   << QStringList {"1||A|B", "2||C|D"} << "2 ATHLETES RECEIVED";
    QTest::newRow("empty list") << QByteArray("$STARTL\r\n$STOPL\r\n") << QStringList {} << "0 ATHLETES RECEIVED";
}

void TestSerialLists::competitors()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, athletes);
    QFETCH(QString, count);

    ListRig rig;
    rig.serve(input);
    QCOMPARE(rig.probe.athleteLists.size(), 1);
    QStringList got;
    for (const SerialUploadedAthlete &a : rig.probe.athleteLists.first())
        got << QStringLiteral("%1|%2|%3|%4").arg(a.bib).arg(a.nation, a.surname.value_or(QStringLiteral("-")), a.name);
    QCOMPARE(got, athletes);
    QVERIFY(rig.probe.infos.contains(count));
    QVERIFY(rig.replies.isEmpty());
}

void TestSerialLists::competitorUploadCut()
{
    // The peer stops before the end marker: nothing is handed over, the negative reply goes out.
    ListRig rig;
    rig.serve("$STARTL\r\n12\r\nITA\r\nROSSI\r\nMario\r\n13\r\n");
    QVERIFY(rig.probe.athleteLists.isEmpty());
    QCOMPARE(rig.replies, NegativeReply);
    QVERIFY(rig.probe.forms.contains(QStringLiteral("Serial communication Time Out")));
    QVERIFY(rig.probe.infos.contains(QStringLiteral("UPLOAD COMPETITOR LIST ERROR")));

    // A list the race refuses is a failure too.
    ListRig refused;
    refused.probe.accept = false;
    refused.serve("$STARTL\r\n12\r\nITA\r\nROSSI\r\nMario\r\n$STOPL\r\n");
    QCOMPARE(refused.replies, NegativeReply);

    // "$STOPL" followed by a blank in its token is no end marker.
    ListRig blank;
    blank.serve("$STARTL\r\n12\r\nITA\r\nROSSI\r\nMario\r\n$STOPL x\r\n");
    QVERIFY(blank.probe.athleteLists.isEmpty());
    QCOMPARE(blank.replies, NegativeReply);
}

void TestSerialLists::competitorHeaderTooLong()
{
    ListRig rig;
    rig.serve("$STARTL1\r\n12\r\nITA\r\nROSSI\r\nMario\r\n$STOPL\r\n");
    QVERIFY(rig.probe.athleteLists.isEmpty());
    QCOMPARE(rig.replies, NegativeReply);
}

// Each range as "index.sub name from-to".
void TestSerialLists::groups_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("handed");
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<bool>("negative");

    QTest::newRow("two ranges") << QByteArray("$STARTG\r\nG\r\n012\r\n1\r\n50\r\n51\r\n99\r\nG\r\n2\r\n100\r\n120\r\n$STOPG\r\n")
                                << true << QStringList {"11.0 Group 12 1-50", "11.1 Group 12 51-99", "1.0 Group 2 100-120"}
                                << false;
    QTest::newRow("ranges before any G") << QByteArray("$STARTG\r\n1\r\n50\r\n$STOPG\r\n") << false << QStringList {}
                                         << true;
    QTest::newRow("group 0 keeps what was read")
        << QByteArray("$STARTG\r\nG\r\n1\r\n1\r\n9\r\nG\r\n0\r\n") << true << QStringList {"0.0 Group 1 1-9"} << false;
    QTest::newRow("range start 0 keeps what was read")
        << QByteArray("$STARTG\r\nG\r\n1\r\n1\r\n9\r\n0\r\n") << true << QStringList {"0.0 Group 1 1-9"} << false;
    QTest::newRow("range end 0 fails") << QByteArray("$STARTG\r\nG\r\n1\r\n1\r\n0\r\n$STOPG\r\n") << false
                                       << QStringList {} << true;
    QTest::newRow("cut off") << QByteArray("$STARTG\r\nG\r\n1\r\n1\r\n9\r\n") << false << QStringList {} << true;
}

void TestSerialLists::groups()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, handed);
    QFETCH(QStringList, ranges);
    QFETCH(bool, negative);

    ListRig rig;
    rig.serve(input);
    QCOMPARE(rig.probe.groupLists.size(), handed ? 1 : 0);
    if (handed) {
        QStringList got;
        for (const SerialUploadedRange &r : rig.probe.groupLists.first())
            got << QStringLiteral("%1.%2 %3 %4-%5").arg(r.groupIndex).arg(r.subGroupIndex).arg(r.name).arg(r.from).arg(r.to);
        QCOMPARE(got, ranges);
    }
    QCOMPARE(rig.replies.contains(NegativeReply), negative);
}

// Each entry as "run:bib".
void TestSerialLists::startLists_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("form");

    QTest::newRow("plain, two runs") << QByteArray("$STARTP\r\nMS\r\n3\r\n12\r\n7\r\nMG\r\n4\r\n1\r\n$STOPP\r\n")
                                     << QStringList {"3:12", "3:7", "4:1"} << "Start = 1 Number =     1";
    QTest::newRow("plain ignores dates") << QByteArray("$STARTP\r\nMS\r\n3\r\nDATE\r\n12\r\n$STOPP\r\n")
                                         << QStringList {"3:12"} << "Start = 1 Number =    12";
    QTest::newRow("bib before a run header") << QByteArray("$STARTP\r\n12\r\n$STOPP\r\n") << QStringList()
                                             << "Run number not valid!";
    QTest::newRow("run 0") << QByteArray("$STARTP\r\nMS\r\n0\r\n12\r\n$STOPP\r\n") << QStringList() << "Run    N.=   0";
    QTest::newRow("run 1000") << QByteArray("$STARTP\r\nMS\r\n1000\r\n12\r\n$STOPP\r\n") << QStringList()
                              << "Run    N.= 1000";
    QTest::newRow("M and a digit") << QByteArray("$STARTP\r\nM1\r\n3\r\n12\r\n$STOPP\r\n") << QStringList()
                                   << "Run number not valid!";
    QTest::newRow("bib 0") << QByteArray("$STARTP\r\nMS\r\n3\r\n0\r\n$STOPP\r\n") << QStringList()
                           << "BibNumber not valid";
    // The keyword and its end byte go back to the upload: one byte more leaves its '$' out.
    QTest::newRow("header too long") << QByteArray("$STARTP1\r\nMS\r\n3\r\n12\r\n$STOPP\r\n") << QStringList()
                                     << "Protocol error";
    QTest::newRow("autostart") << QByteArray("$STARTA\r\nMS\r\n2\r\nDATE\r\n2\r\n3\r\n2026\r\n15\r\n10\r\n30\r\n5\r\n2500\r\n$STOPA\r\n")
                               << QStringList {"2:15"} << "Start = 1  Number =    15";
    QTest::newRow("autostart without date")
        << QByteArray("$STARTA\r\nMS\r\n2\r\n15\r\n10\r\n30\r\n5\r\n2500\r\n$STOPA\r\n") << QStringList()
        << "1/10000 not valid !      ";
    QTest::newRow("29 February 2024") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n29\r\n2\r\n2024\r\n1\r\n0\r\n0\r\n0\r\n0\r\n$STOPA\r\n")
                                      << QStringList {"1:1"} << "Start = 1  Number =     1";
    QTest::newRow("29 February 2100") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n29\r\n2\r\n2100\r\n1\r\n0\r\n0\r\n0\r\n0\r\n$STOPA\r\n")
                                      << QStringList {"1:1"} << "Start = 1  Number =     1";
    QTest::newRow("29 February 2026") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n29\r\n2\r\n2026\r\n") << QStringList()
                                      << " Day not valid !";
    QTest::newRow("30 February 2024") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n30\r\n2\r\n2024\r\n") << QStringList()
                                      << " Day not valid !";
    QTest::newRow("31 April") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n31\r\n4\r\n2024\r\n") << QStringList()
                              << " Day not valid !";
    QTest::newRow("day 0") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n0\r\n4\r\n2024\r\n") << QStringList()
                           << " Day not valid !";
    QTest::newRow("month 0") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n1\r\n0\r\n2024\r\n") << QStringList()
                             << " Month not valid !";
    QTest::newRow("day 32") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n32\r\n") << QStringList()
                            << " Day number noy valid !";
    QTest::newRow("month 13") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n1\r\n13\r\n") << QStringList()
                              << " Month not valid !";
    QTest::newRow("year 1998") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n1\r\n1\r\n1998\r\n") << QStringList()
                               << " Year not valid !";
    QTest::newRow("D token other than DATE") << QByteArray("$STARTA\r\nMS\r\n1\r\nDAY\r\n") << QStringList()
                                             << " Day number noy valid !";
    QTest::newRow("hour 24") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n1\r\n1\r\n2024\r\n5\r\n24\r\n") << QStringList()
                             << "Hour not valid !";
    QTest::newRow("minutes 60") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n1\r\n1\r\n2024\r\n5\r\n1\r\n60\r\n")
                                << QStringList() << "Minutes not valid !";
    QTest::newRow("seconds 60") << QByteArray("$STARTA\r\nMS\r\n1\r\nDATE\r\n1\r\n1\r\n2024\r\n5\r\n1\r\n1\r\n60\r\n")
                                << QStringList() << "Seconds not valid  !";
}

void TestSerialLists::startLists()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, entries);
    QFETCH(QString, form);

    ListRig rig;
    rig.serve(input);
    QVERIFY2(rig.probe.forms.contains(form), qPrintable(rig.probe.forms.join(QLatin1Char('|'))));
    if (entries.isEmpty()) {
        QVERIFY(rig.probe.startLists.isEmpty());
        QCOMPARE(rig.replies, NegativeReply);
        return;
    }
    QCOMPARE(rig.probe.startLists.size(), 1);
    QStringList got;
    for (const SerialUploadedStart &s : rig.probe.startLists.first().entries)
        got << QStringLiteral("%1:%2").arg(s.run).arg(s.bib);
    QCOMPARE(got, entries);
    QVERIFY(rig.probe.startLists.first().replacedRuns.isEmpty());
    QVERIFY(rig.replies.isEmpty());
}

void TestSerialLists::autostartTime()
{
    ListRig rig;
    rig.serve("$STARTA\r\nMS\r\n2\r\nDATE\r\n2\r\n3\r\n2026\r\n15\r\n10\r\n30\r\n5\r\n2500\r\n16\r\n10\r\n31\r\n0\r\n0\r\n$STOPA\r\n");
    QCOMPARE(rig.probe.startLists.size(), 1);
    const auto &entries = rig.probe.startLists.first().entries;
    QCOMPARE(entries.size(), 2);
    QVERIFY(rig.probe.startLists.first().autostart);
    QCOMPARE(*entries.at(0).startTime, QDateTime(QDate(2026, 3, 2), QTime(10, 30, 5, 250), Qt::LocalTime));
    QCOMPARE(*entries.at(1).startTime, QDateTime(QDate(2026, 3, 2), QTime(10, 31, 0), Qt::LocalTime));
}

void TestSerialLists::startListThroughFile()
{
    // The text-file import replaces the runs it names; nothing waits for missing bytes.
    ListRig rig(SerialEnum::SER_VIRTUAL);
    rig.serve("$STARTP\r\nMS\r\n3\r\n12\r\n7\r\n$STOPP\r\n");
    QCOMPARE(rig.probe.startLists.size(), 1);
    QCOMPARE(rig.probe.startLists.first().replacedRuns, QList<uint> {3});
    QCOMPARE(rig.probe.startLists.first().entries.size(), 2);
    QVERIFY(!rig.probe.infos.contains(QStringLiteral("END START LIST UPLOAD")));

    ListRig cut(SerialEnum::SER_VIRTUAL);
    cut.serve("$STARTP\r\nMS\r\n3\r\n12\r\n");
    QVERIFY(cut.probe.startLists.isEmpty());
}

void TestSerialLists::clearForms_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cleared"); // -1: nothing
    QTest::addColumn<bool>("negative");

    QTest::newRow("run 3") << QByteArray("$CLEARM3\r\n") << 0 << 3 << false;
    QTest::newRow("all runs") << QByteArray("$CLEARM\r\n") << 0 << 0 << false;
    QTest::newRow("run 255") << QByteArray("$CLEARM255\r\n") << 0 << -1 << true;
    QTest::newRow("no M") << QByteArray("$CLEARX\r\n") << 0 << -1 << true;
    QTest::newRow("swimming race") << QByteArray("$CLEARM3\r\n") << 5 << -1 << true;
    QTest::newRow("inside a start list upload")
        << QByteArray("$STARTP\r\n") << 0 << -1 << true; // header only: cut off, nothing cleared
}

void TestSerialLists::clearForms()
{
    QFETCH(QByteArray, input);
    QFETCH(int, kind);
    QFETCH(int, cleared);
    QFETCH(bool, negative);

    ListRig rig;
    rig.probe.kind = kind;
    rig.serve(input);
    QCOMPARE(rig.probe.cleared, cleared < 0 ? QList<uint>() : QList<uint> {uint(cleared)});
    QCOMPARE(rig.replies == NegativeReply, negative);
}

void TestSerialLists::printLines_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("printed");

    QTest::newRow("CR LF") << QByteArray("\x19Hello world\r\n") << QByteArray("Hello world\r\n");
    QTest::newRow("lone CR") << QByteArray("\x19Hello\r") << QByteArray();
    QTest::newRow("control byte ends it") << QByteArray("\x19Hel\x01lo\r\n") << QByteArray();
    QTest::newRow("no race needed") << QByteArray("\x19" "A\r\n") << QByteArray("A\r\n");
}

void TestSerialLists::printLines()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, printed);

    ListRig rig;
    rig.probe.race = false;
    rig.serve(input);
    QCOMPARE(rig.probe.printed, printed.isEmpty() ? QList<QByteArray>() : QList<QByteArray> {printed});
}

void TestSerialLists::heatLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("run"); // 0: refused
    QTest::addColumn<QString>("fields");

    QTest::newRow("final, men, freestyle") << QByteArray("12,3,8,F,M,L,101,102,0,0,0,0,0,0,0,0") << 12
                                           << "3 8 F M L 101 102";
    QTest::newRow("bib 30000") << QByteArray("12,3,8,F,M,L,30000,102,0,0,0,0,0,0,0,0") << 0 << "";
    QTest::newRow("fewer than 16 fields") << QByteArray("12,3,8,F,M,L,101,102") << 0 << "";
    QTest::newRow("run 1000") << QByteArray("1000,3,8,F,M,L,101,0,0,0,0,0,0,0,0,0") << 0 << "";
    QTest::newRow("heat 200") << QByteArray("1,200,8,F,M,L,101,0,0,0,0,0,0,0,0,0") << 0 << "";
    QTest::newRow("laps 61441") << QByteArray("1,2,61441,F,M,L,101,0,0,0,0,0,0,0,0,0") << 0 << "";
    QTest::newRow("no bib") << QByteArray("1,2,8,F,M,L,0,0,0,0,0,0,0,0,0,0") << 0 << "";
    QTest::newRow("field that does not convert") << QByteArray("5,x,8,Q,X,E,0,7,0,0,0,0,0,0,0,0") << 5
                                                  << "0 8 Q X E 0 7";
}

void TestSerialLists::heatLines()
{
    QFETCH(QByteArray, line);
    QFETCH(int, run);
    QFETCH(QString, fields);

    ListRig rig;
    rig.probe.kind = 5;
    rig.serve("\x18" + line + "\r");
    if (run == 0) {
        QVERIFY(rig.probe.heats.isEmpty());
        QVERIFY(rig.probe.infos.contains(QStringLiteral("UPLOAD START LIST ERROR")));
        return;
    }
    QCOMPARE(rig.probe.heats.size(), 1);
    const SerialSwimmingHeat &h = rig.probe.heats.first();
    QCOMPARE(int(h.run), run);
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(h.heat)
                 .arg(h.totalLaps)
                 .arg(QLatin1Char(h.event))
                 .arg(QLatin1Char(h.sex))
                 .arg(QLatin1Char(h.style))
                 .arg(h.laneBibs[0])
                 .arg(h.laneBibs[1]),
             fields);
    QVERIFY(rig.probe.infos.contains(QStringLiteral("UPLOAD RACE Nr.%1").arg(run)));

    // Cut before its CR: the reply tag '1'.
    ListRig cut;
    cut.probe.kind = 5;
    cut.serve("\x18" + line);
    QCOMPARE(cut.replies, QByteArray("\x17R  0001\r\n"));
}

void TestSerialLists::jsonFrames_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("race");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("portType");
    QTest::addColumn<bool>("acknowledged");

    const int pca = SerialEnum::SER_PCA;
    for (const char *type : {"Athletes", "Groups", "StartingLists", "Events", "Commands", "Unknown"})
        QTest::newRow(type) << QString::fromLatin1(type) << true << true << pca << true;
    QTest::newRow("no race open") << "Athletes" << false << true << pca << false;
    QTest::newRow("receiver fails") << "Groups" << true << false << pca << false;
    QTest::newRow("bluetooth port") << "Groups" << true << true << int(SerialEnum::BLUETOOTH) << false;
    QTest::newRow("ACK itself") << "ACK" << true << true << pca << false;
}

void TestSerialLists::jsonFrames()
{
    QFETCH(QString, type);
    QFETCH(bool, race);
    QFETCH(bool, accept);
    QFETCH(int, portType);
    QFETCH(bool, acknowledged);

    ListRig rig {SerialEnum::SerialType(portType)};
    rig.probe.race = race;
    rig.probe.accept = accept;
    rig.serve(jsonFrame(type, QStringLiteral("1")));
    const QByteArray ack = Utils::createJsonData(QStringLiteral("ACK"), QString(), QStringLiteral("1"), {}, true).toUtf8();
    QCOMPARE(rig.replies == ack, acknowledged);
    if (!acknowledged)
        QVERIFY(rig.replies.isEmpty());
    QCOMPARE(rig.probe.jsonTypes.contains(type), race && type != QLatin1String("ACK"));
}

void TestSerialLists::overlongJsonFrame()
{
    ListRig rig;
    rig.interpreter.setMaximumJsonFrame(64);
    QJsonArray big;
    for (int i = 0; i < 20; ++i)
        big.append(QStringLiteral("0123456789"));
    QTest::ignoreMessage(QtWarningMsg, "Serial input: JSON frame longer than 64 bytes dropped");
    // The long frame is dropped up to the next TAB; the frame behind it is read.
    QByteArray input = jsonFrame(QStringLiteral("Athletes"), QStringLiteral("1"), big);
    input.chop(1);
    input += jsonFrame(QStringLiteral("Groups"), QStringLiteral("2"));
    rig.serve(input);
    QCOMPARE(rig.probe.jsonTypes, QStringList {QStringLiteral("Groups")});
    QCOMPARE(rig.replies, Utils::createJsonData(QStringLiteral("ACK"), QString(), QStringLiteral("2"), {}, true).toUtf8());
}

// The JSON, radio-frame, print-line and list readers wait for each next byte
// through one timed read: a byte that comes within the reader's wait
// completes the record, one that does not ends it as the reader's own rule
// says (frame dropped, line not printed, upload refused).
void TestSerialLists::readersAtTimeOut_data()
{
    QTest::addColumn<int>("portType");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("late");
    QTest::addColumn<int>("firstWaitMs");
    QTest::addColumn<int>("taken"); // JSON frames, radio frames and lists handed on
    QTest::addColumn<QByteArray>("printed");
    QTest::addColumn<QByteArray>("reply");

    const int a = SerialEnum::SER_PCA;
    const int bt = SerialEnum::BLUETOOTH;
    const QByteArray json = jsonFrame(QStringLiteral("Athletes"), QStringLiteral("1")).chopped(1);
    const QByteArray ack = Utils::createJsonData(QStringLiteral("ACK"), QString(), QStringLiteral("1"), {}, true)
                               .toUtf8();
    const QByteArray list("$STARTL\r\n12\r\nITA\r\nROSSI\r\nMario\r\n");
    QTest::newRow("JSON frame ends late") << a << json << QByteArray("\x02") << 100 << 1 << QByteArray() << ack;
    QTest::newRow("JSON frame cut off") << a << json << QByteArray() << 100 << 0 << QByteArray() << QByteArray();
    QTest::newRow("JSON frame on Bluetooth ends late")
        << bt << json << QByteArray("\x02") << 300 << 1 << QByteArray() << QByteArray();
    QTest::newRow("radio frame ends late") << bt << QByteArray("!MTU") << QByteArray("\r") << 300 << 1 << QByteArray()
                                           << QByteArray();
    QTest::newRow("radio frame cut off") << bt << QByteArray("!MTU") << QByteArray() << 300 << 0 << QByteArray()
                                         << QByteArray();
    QTest::newRow("print line ends late") << a << QByteArray("\x19" "abc\r") << QByteArray("\n") << 300 << 0
                                          << QByteArray("abc\r\n") << QByteArray();
    QTest::newRow("print line cut off") << a << QByteArray("\x19" "abc\r") << QByteArray() << 300 << 0 << QByteArray()
                                        << QByteArray();
    QTest::newRow("list ends late") << a << list << QByteArray("$STOPL\r\n") << 200 << 1 << QByteArray()
                                    << QByteArray();
    QTest::newRow("list cut off") << a << list << QByteArray() << 200 << 0 << QByteArray() << NegativeReply;
}

void TestSerialLists::readersAtTimeOut()
{
    QFETCH(int, portType);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, late);
    QFETCH(int, taken);
    ListRig rig {SerialEnum::SerialType(portType)};
    rig.probe.late = late;
    rig.serve(head);
    QVERIFY(!rig.probe.waits.isEmpty());
    QTEST(rig.probe.waits.first(), "firstWaitMs");
    QCOMPARE(int(rig.probe.jsonTypes.size() + rig.probe.radioFrames.size() + rig.probe.athleteLists.size()), taken);
    QTEST(rig.probe.printed.join(), "printed");
    QTEST(rig.replies, "reply");
}

QTEST_MAIN(TestSerialLists)
#include "tst_seriallists.moc"

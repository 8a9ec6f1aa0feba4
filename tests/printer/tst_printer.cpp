// The thermal printer: its switches and settings, the line output, the event
// lines in both layouts, the synchronisation printouts, printouts of several
// threads at once, the reprint of the last events and the printer port.

#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "datetime.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "infobarmessage.h"
#include "printer.h"
#include "printerport.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningrace.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QSettings>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>
#include "../processhome.h"
#include "../testpaths.h"

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;
using OptTicks = boost::optional<qint64>;

namespace {

constexpr qint64 S = 50000; // ticks per second

// 14 March 2026, 10:15:30.1234 of the time base.
qint64 fixtureDay()
{
    return DateTime::qDateTimeToTicks(QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
}
const qint64 T = fixtureDay() + (10 * 3600 + 15 * 60 + 30) * S + 6170;

// One call of the event line.
struct LineCall
{
    qint64 bib = 0;
    uint logical = 0;
    uint physical = 1;
    qint64 flags = 0;
    OptTicks ticks = T;
    int kind = -1; // derived from the flags
    uint options = 0;
    bool force = false;
    qint64 rowIndex = 0;
    qint64 run = 1;
};

EventPtr makeEvent(const LineCall &call)
{
    auto event = EventPtr::create();
    event->setBibNumber(call.bib);
    event->setLogicalChannel(call.logical);
    event->setPhysicalChannel(call.physical);
    event->setFlag(call.flags);
    event->setTicks(call.ticks);
    event->setRowIndex(call.rowIndex);
    event->setRun(call.run);
    return event;
}

// The fragments a printer emits, a large line feed marked by a leading "^".
class Fragments : public QObject
{
public:
    explicit Fragments(Printer &printer)
    {
        connect(&printer, &Printer::newText, this, [this](const QString &text, bool largeLF) {
            std::lock_guard<std::mutex> locker(m_mutex);
            m_texts.append((largeLF ? QStringLiteral("^") : QString()) + text);
        }, Qt::DirectConnection);
    }
    QStringList take()
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        QStringList texts;
        texts.swap(m_texts);
        return texts;
    }

private:
    // A standard lock, so that the thread checker sees it.
    std::mutex m_mutex;
    QStringList m_texts;
};

} // namespace

Q_DECLARE_METATYPE(LineCall)
Q_DECLARE_METATYPE(QVector<LineCall>)

class TestPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void eventKind_data();
    void eventKind();
    void abbreviations();
    void channelAbbreviation_data();
    void channelAbbreviation();
    void channelName_data();
    void channelName();

    void eventLine_data();
    void eventLine();
    void mainLinesShowTheBibAgain();

    void lineOutput();
    void days_data();
    void days();
    void unicodeRaster();

    void sync_data();
    void sync();
    void syncWhenOffForgetsTheBib();

    void switchesAndSettings();
    void statusSetters();
    void openingARaceResetsTheSwitches();
    void paperBackAfterTheLastLine();

    void threadsNeverInterleave();
    void reprintOfTheLastEvents_data();
    void reprintOfTheLastEvents();

    void portBytes_data();
    void portBytes();
    void portClients();
    void endToEnd();
    void releaseVersionAtStartUp_data();
    void releaseVersionAtStartUp();

private:
    void useRace(int programKind, bool groupMode = false);

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<Printer> m_printer;
    QSharedPointer<RunningRace> m_race;
};

void TestPrinter::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixPrinter"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    // The channel labels.
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void TestPrinter::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestPrinter::init()
{
    QSettings().clear();
    m_printer = std::make_unique<Printer>();
}

void TestPrinter::cleanup()
{
    m_printer.reset();
    m_race.reset();
}

// A race without a file: only the values the lines read.
void TestPrinter::useRace(int programKind, bool groupMode)
{
    m_race = QSharedPointer<RunningRace>::create(nullptr, QSharedPointer<Entities::Race>(), true);
    m_race->setProgramKind(uint(programKind));
    m_race->isGroupMode = groupMode;
    m_race->timePrecision = 2;
    m_race->isOnlySeconds = false;
    m_printer->setCurrentRace(m_race.data());
}

// ---------------------------------------------------------------------------
// Kinds and abbreviations

void TestPrinter::eventKind_data()
{
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<uint>("logical");
    QTest::addColumn<qint64>("bib");
    QTest::addColumn<int>("programKind");
    QTest::addColumn<bool>("groupMode");
    QTest::addColumn<int>("kind");

    const qint64 ann = Flags::ANN_FLAG;
    QTest::newRow("annulled skipped memo is 16") << (ann | Flags::SKIP_FLAG | Flags::MEMO_FLAG) << 1u << 5LL << 10
                                                 << false << 16;
    QTest::newRow("annulled skip lap is 16") << (ann | Flags::SKIP_LAP_FLAG) << 1u << 5LL << 10 << false << 16;
    QTest::newRow("annulled memo is 17") << (ann | Flags::MEMO_FLAG) << 1u << 5LL << 10 << false << 17;
    QTest::newRow("annulled is 1") << ann << 1u << 5LL << 10 << false << 1;
    QTest::newRow("skip is 6") << qint64(Flags::SKIP_FLAG | Flags::MEMO_FLAG) << 1u << 5LL << 10 << false << 6;
    QTest::newRow("memo is 7") << qint64(Flags::MEMO_FLAG | Flags::SQ_FLAG) << 1u << 5LL << 10 << false << 7;
    QTest::newRow("automatic tube is 18") << qint64(0x4000000 | Flags::SQ_FLAG) << 1u << 5LL << 7 << false << 18;
    QTest::newRow("disqualified before not started") << qint64(Flags::SQ_FLAG | Flags::NP_FLAG) << 1u << 5LL << 10
                                                     << false << 9;
    QTest::newRow("not started is 2") << qint64(Flags::NP_FLAG | Flags::NA_FLAG) << 65535u << 5LL << 10 << false << 2;
    QTest::newRow("not finished is 3") << qint64(Flags::NA_FLAG) << 65535u << 5LL << 10 << false << 3;
    QTest::newRow("missed gate with bib 0 is 15") << 0LL << 65521u << 0LL << 10 << false << 15;
    QTest::newRow("bib 0 is 10") << qint64(Flags::KEYB_FLAG) << 1u << 0LL << 10 << false << 10;
    QTest::newRow("forerunner is 13") << qint64(Flags::FORERUNNER_FLAG | Flags::KEYB_FLAG) << 0u << 5LL << 10
                                      << false << 13;
    QTest::newRow("keyboard start in group mode is 5") << qint64(Flags::KEYB_FLAG) << 0u << 5LL << 1 << true << 5;
    QTest::newRow("automatic start is 11") << qint64(Flags::AUTO_FLAG) << 0u << 5LL << 10 << false << 11;
    QTest::newRow("lap is 0") << 0LL << 1u << 5LL << 5 << true << 0;
    QTest::newRow("start in group mode is 12") << 0LL << 0u << 5LL << 1 << true << 12;
    QTest::newRow("start in swimming is 14") << 0LL << 0u << 5LL << 5 << false << 14;
    QTest::newRow("start is 0") << 0LL << 0u << 5LL << 10 << false << 0;
}

void TestPrinter::eventKind()
{
    QFETCH(qint64, flags);
    QFETCH(uint, logical);
    QFETCH(qint64, bib);
    QFETCH(int, programKind);
    QFETCH(bool, groupMode);
    QFETCH(int, kind);
    useRace(programKind, groupMode);
    LineCall call;
    call.flags = flags;
    call.logical = logical;
    call.bib = bib;
    QCOMPARE(int(m_printer->getEventLineKind(*makeEvent(call))), kind);
}

void TestPrinter::abbreviations()
{
    const QStringList full {"TD", "AN", "NS", "NF", "SU", "CC", "? ", "ME", "ML", "DQ",
                            "CN", "AS", "TG", "FO", "St", "MG", "A?", "MA", ""};
    const QStringList reduced {"C", "A", "P", "F", "O", "I", "?", "c", "M", "Q", "N", "U", "G", "F", "S", "M", "A", "A", ""};
    for (uint kind = 0; kind < 19; ++kind) {
        m_printer->setIsReducedPrintout(false);
        QCOMPARE(m_printer->getEventAbbreviation(kind), full.at(int(kind)));
        m_printer->setIsReducedPrintout(true);
        QCOMPARE(m_printer->getEventAbbreviation(kind), reduced.at(int(kind)));
    }
    QCOMPARE(m_printer->getEventAbbreviation(19), QString());
    QCOMPARE(m_printer->getEventAbbreviation(1000), QString());
}

void TestPrinter::channelAbbreviation_data()
{
    QTest::addColumn<uint>("logical");
    QTest::addColumn<uint>("physical");
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<int>("programKind");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("reduced");

    QTest::newRow("start") << 0u << 1u << 0LL << 10 << "C0/START" << "ST ";
    QTest::newRow("start key is manual") << 0u << 5u << 0LL << 10 << "C0/START" << "STM";
    QTest::newRow("start in backup") << 0u << 1u << 0LL << 11 << "C0/START" << "C0 ";
    QTest::newRow("stop key") << 65535u << 7u << 0LL << 10 << " C1/STOP" << "FTM";
    QTest::newRow("stop in backup") << 65535u << 3u << 0LL << 11 << " C1/STOP" << "C1 ";
    QTest::newRow("lap 1") << 1u << 2u << 0LL << 10 << "C3/L1" << "C3 ";
    QTest::newRow("lap 2") << 2u << 2u << 0LL << 10 << "C4/L2" << "C4 ";
    QTest::newRow("lap 3 is input C2") << 3u << 2u << 0LL << 10 << "C2/L3" << "C2 ";
    QTest::newRow("lap 4 is input C5") << 4u << 2u << 0LL << 10 << "C5/L4" << "C5 ";
    QTest::newRow("lap 8") << 8u << 2u << 0LL << 10 << "C9/L8" << "C9 ";
    QTest::newRow("lap 9 has no input") << 9u << 2u << 0LL << 10 << "C10/L9" << "   ";
    QTest::newRow("DNF") << 65535u << 3u << qint64(Flags::NA_FLAG) << 10 << "DNF     " << "DNF";
    QTest::newRow("DNF in show jumping is the channel") << 65535u << 3u << qint64(Flags::NA_FLAG) << 4
                                                       << " C1/STOP" << "FT ";
    QTest::newRow("DNS") << 0u << 1u << qint64(Flags::NP_FLAG) << 10 << "DNS     " << "DNS";
    QTest::newRow("missed gate") << 65521u << 5u << 0LL << 10 << "        " << "MGM";
    QTest::newRow("manual") << 65525u << 5u << 0LL << 10 << "        " << "MAN";
    QTest::newRow("generic lap") << 65526u << 2u << 0LL << 10 << "        " << "LG ";
    QTest::newRow("not assigned") << 65533u << 2u << 0LL << 10 << "        " << "   ";
    QTest::newRow("other high channel") << 65534u << 5u << 0LL << 10 << "        " << "   ";
}

void TestPrinter::channelAbbreviation()
{
    QFETCH(uint, logical);
    QFETCH(uint, physical);
    QFETCH(qint64, flags);
    QFETCH(int, programKind);
    QFETCH(QString, full);
    QFETCH(QString, reduced);
    useRace(programKind);
    m_printer->setIsReducedPrintout(false);
    QCOMPARE(m_printer->getChannelAbbreviation(logical, physical, flags), full);
    m_printer->setIsReducedPrintout(true);
    QCOMPARE(m_printer->getChannelAbbreviation(logical, physical, flags), reduced);
}

void TestPrinter::channelName_data()
{
    QTest::addColumn<uint>("logical");
    QTest::addColumn<int>("programKind");
    QTest::addColumn<QString>("name");

    QTest::newRow("start") << 0u << 10 << "C0/START";
    QTest::newRow("lap 1") << 1u << 10 << "C3/LAP  1";
    QTest::newRow("lap 3 is input C2") << 3u << 10 << "C2/LAP  3";
    QTest::newRow("lap 7") << 7u << 10 << "C8/LAP  7";
    QTest::newRow("lap 8 without input") << 8u << 10 << "LAP  8";
    QTest::newRow("lap 120") << 120u << 10 << "LAP120";
    QTest::newRow("trial") << 3u << 9 << "TR  3";
    QTest::newRow("stop") << 65535u << 10 << "C1/STOP";
    QTest::newRow("aux") << 65534u << 10 << "AUX";
    QTest::newRow("split 1") << 61441u << 10 << "SPLIT  1";
    QTest::newRow("split at the end") << 65280u << 10 << "SPLIT3840";
    QTest::newRow("countdown") << 65524u << 10 << "COUNTD";
    QTest::newRow("swimming lap added") << 65519u << 5 << "+";
    QTest::newRow("not assigned") << 65533u << 10 << "";
    QTest::newRow("unlisted high channel") << 65300u << 10 << "";
}

void TestPrinter::channelName()
{
    QFETCH(uint, logical);
    QFETCH(int, programKind);
    QFETCH(QString, name);
    useRace(programKind);
    QCOMPARE(m_printer->getChannelName(logical), name);
    m_printer->setIsReducedPrintout(false);
    QCOMPARE(m_printer->getChannelName(logical), name);
}

// ---------------------------------------------------------------------------
// Event lines

void TestPrinter::eventLine_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<int>("programKind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("printCrono");
    QTest::addColumn<QVector<LineCall>>("calls");
    QTest::addColumn<QStringList>("fragments");

    const QString time = QStringLiteral("10:15:30.1234\r\n");
    const auto call = [](qint64 bib, uint logical, uint physical = 1, qint64 flags = 0) {
        LineCall c;
        c.bib = bib;
        c.logical = logical;
        c.physical = physical;
        c.flags = flags;
        return c;
    };
    const auto with = [](LineCall c, const std::function<void(LineCall &)> &change) {
        change(c);
        return c;
    };

    // Reduced layout.
    QTest::newRow("reduced: a repeated bib is blank until the annulment")
        << true << 10 << true << true
        << QVector<LineCall> {call(12, 0), call(12, 1, 2), call(12, 0, 1, Flags::ANN_FLAG)}
        << QStringList {" 0012 ST  ", time, "      C3  ", time, "c0012 ST  ", time};
    QTest::newRow("reduced: five digits leave no blank")
        << true << 10 << true << true << QVector<LineCall> {call(12345, 65535, 3)}
        << QStringList {" 12345FT  ", time};
    QTest::newRow("reduced: a skipped event keeps the remembered bib")
        << true << 10 << true << true
        << QVector<LineCall> {call(7, 0), with(call(9, 1, 2), [](LineCall &c) { c.kind = 6; c.options = 1; }),
                              call(7, 1, 2)}
        << QStringList {" 0007 ST  ", time, "?0009 C3  ", time, "      C3  ", time};
    QTest::newRow("reduced: bib 0 is blank, keys are manual")
        << true << 10 << true << true << QVector<LineCall> {call(0, 65535, 7)}
        << QStringList {"      FTM ", time};
    QTest::newRow("reduced: backup names the inputs")
        << true << 11 << true << true << QVector<LineCall> {call(3, 0), call(4, 65535, 3)}
        << QStringList {" 0003 C0  ", time, " 0004 C1  ", time};
    QTest::newRow("reduced: status marks")
        << true << 10 << true << true
        << QVector<LineCall> {call(1, 0, 1, Flags::SQ_FLAG), call(2, 0, 10, Flags::KEYB_FLAG),
                              call(3, 0, 1, Flags::FORERUNNER_FLAG), call(4, 0, 1, Flags::MEMO_FLAG),
                              call(5, 0, 1, Flags::ANN_FLAG | Flags::MEMO_FLAG), call(6, 65535, 3, Flags::NA_FLAG)}
        << QStringList {"d0001 ST  ", time, "i0002 ST  ", time, "f0003 ST  ", time,
                        "m0004 ST  ", time, "C0005 ST  ", time, " 0006 DNF ", time};
    QTest::newRow("reduced: laps 3, 4 and 9")
        << true << 10 << true << true << QVector<LineCall> {call(8, 3, 2), call(9, 4, 2), call(10, 9, 2)}
        << QStringList {" 0008 C2  ", time, " 0009 C5  ", time, " 0010     ", time};
    QTest::newRow("reduced: without a time the line still ends")
        << true << 10 << true << true
        << QVector<LineCall> {with(call(12, 0), [](LineCall &c) { c.ticks = boost::none; }), call(13, 0)}
        << QStringList {" 0012 ST  ", "\r\n", " 0013 ST  ", time};
    QTest::newRow("reduced: event printing off, unless asked")
        << true << 10 << true << false
        << QVector<LineCall> {call(12, 0), with(call(13, 0), [](LineCall &c) { c.options = 1; })}
        << QStringList {" 0013 ST  ", time};
    QTest::newRow("reduced: printer off, unless forced, then the whole line")
        << true << 10 << false << true
        << QVector<LineCall> {call(12, 0), with(call(13, 0), [](LineCall &c) { c.force = true; })}
        << QStringList {" 0013 ST  ", time};

    // Full layout: row and run, channel and input; kind, bib and time.
    const QString fullTime = QStringLiteral("10:15:30.12_34");
    QTest::newRow("full: lap 1")
        << false << 10 << true << true
        << QVector<LineCall> {with(call(12, 1, 2), [](LineCall &c) { c.rowIndex = 4; })}
        << QStringList {"#5    R1    C3/L1 Line  ", "TD 12    ", fullTime, "^\r", "^\n"};
    QTest::newRow("full: lap 3 is C2, the bib is not remembered")
        << false << 10 << true << true << QVector<LineCall> {call(12, 3, 2), call(12, 3, 2)}
        << QStringList {"#1    R1    C2/L3 Line  ", "TD 12    ", fullTime, "^\r", "^\n",
                        "#1    R1    C2/L3 Line  ", "TD 12    ", fullTime, "^\r", "^\n"};
    QTest::newRow("full: bib 0 prints nothing in the stopwatch")
        << false << 10 << true << true << QVector<LineCall> {call(0, 65535, 3)} << QStringList {};
    QTest::newRow("full: bib 0 prints in the backup")
        << false << 11 << true << true << QVector<LineCall> {call(0, 65535, 3)}
        << QStringList {"#1    R1  C1/STOP Line  ", "CN       ", fullTime, "^\r", "^\n"};
    QTest::newRow("full: keyboard input with its manual mark")
        << false << 10 << true << true << QVector<LineCall> {call(12, 0, 10, Flags::KEYB_FLAG)}
        << QStringList {"#1    R1 C0/START Key *M", "CC 12    ", fullTime, "^\r", "^\n"};
    QTest::newRow("full: skipped bib 7")
        << false << 10 << true << true << QVector<LineCall> {call(7, 1, 2, Flags::SKIP_FLAG)}
        << QStringList {"#1    R1    C3/L1 Line  ", "? ?7     ", fullTime, "^\r", "^\n"};
    QTest::newRow("full: manual channel")
        << false << 10 << true << true << QVector<LineCall> {call(3, 65525, 10)}
        << QStringList {"TD 3     Keyb. Start\r\n", "          ", fullTime + "\r\n", "^\r", "^\n"};
    QTest::newRow("full: with the date")
        << false << 10 << true << true
        << QVector<LineCall> {with(call(12, 65535, 3), [](LineCall &c) { c.options = 2; })}
        << QStringList {"#1    R1  C1/STOP Line  ", "TD 12    ", fullTime, "^          ", "^14/03/2026", "^\r", "^\n"};
    QTest::newRow("full: without a time the line still ends")
        << false << 10 << true << true
        << QVector<LineCall> {with(call(12, 65535, 3), [](LineCall &c) { c.options = 2; c.ticks = boost::none; })}
        << QStringList {"#1    R1  C1/STOP Line  ", "TD 12    ", "^\r", "^\n"};
    QTest::newRow("full: printer off, forced")
        << false << 10 << false << true
        << QVector<LineCall> {call(12, 1, 2), with(call(13, 1, 2), [](LineCall &c) { c.force = true; })}
        << QStringList {"#1    R1    C3/L1 Line  ", "TD 13    ", fullTime, "^\r", "^\n"};
}

void TestPrinter::eventLine()
{
    QFETCH(bool, reduced);
    QFETCH(int, programKind);
    QFETCH(bool, enabled);
    QFETCH(bool, printCrono);
    QFETCH(QVector<LineCall>, calls);
    QFETCH(QStringList, fragments);
    useRace(programKind);
    m_printer->setIsReducedPrintout(reduced);
    m_printer->setIsEnabled(enabled);
    m_printer->setIsPrintCrono(printCrono);
    Fragments printed(*m_printer);
    for (const LineCall &c : calls) {
        const boost::optional<Printer::EventLineKind> kind =
            c.kind < 0 ? boost::none : boost::optional<Printer::EventLineKind>(Printer::EventLineKind(c.kind));
        m_printer->printEventLine(makeEvent(c), kind, c.options, c.force);
    }
    QCOMPARE(printed.take(), fragments);
    // Nothing of a null event.
    m_printer->printEventLine(EventPtr(), boost::none, 1, true);
    QCOMPARE(printed.take(), QStringList());
}

void TestPrinter::mainLinesShowTheBibAgain()
{
    useRace(10);
    Fragments printed(*m_printer);
    LineCall c;
    c.bib = 12;
    m_printer->printEventLine(makeEvent(c));
    m_printer->setIsEnabled(false);
    // Forgotten even when nothing prints.
    m_printer->printMainLines();
    m_printer->setIsEnabled(true);
    m_printer->printEventLine(makeEvent(c));
    m_printer->printEventLine(makeEvent(c));
    m_printer->printReferenceTimes();
    m_printer->printEventLine(makeEvent(c));
    QCOMPARE(printed.take(), (QStringList {" 0012 ST  ", "10:15:30.1234\r\n", " 0012 ST  ", "10:15:30.1234\r\n",
                                           "      ST  ", "10:15:30.1234\r\n", " 0012 ST  ", "10:15:30.1234\r\n"}));
}

// ---------------------------------------------------------------------------
// Line output

void TestPrinter::lineOutput()
{
    useRace(10);
    Fragments printed(*m_printer);
    m_printer->printLineFeed(0);
    m_printer->printLineFeed(2);
    m_printer->printMainLines();
    m_printer->printSkipLines(2);
    m_printer->print(1, 2, "%s %d|", "abc", 42);
    m_printer->printTime(1, 2, 0x2002, qint64(65 * S + 25000), '+', 's', true, false);
    m_printer->printTime(1, 2, 0x2002, boost::none, 0, 0, true);
    m_printer->printDate(1, 2, T, true);
    m_printer->printText(0, 0, QStringLiteral("x"));
    QCOMPARE(printed.take(), (QStringList {"^\n", "^\r", "^\r", "^\n", "^\r", "^\r", "^\n", "\r\n", "\r\n", "abc 42|",
                                           "   +1:05.50s\r\n", "\r\n", "14/03/2026\r\n", "^x"}));

    // Month first in that date format.
    application->setDateFormat(1);
    m_printer->printDate(0, 0, T, false);
    application->setDateFormat(0);
    QCOMPARE(printed.take(), QStringList {"^03/14/2026"});

    // Off: only a forced text.
    m_printer->setIsEnabled(false);
    m_printer->print(1, 2, "%s", "no");
    m_printer->printInternal(1, 2, "%s", "no");
    m_printer->printData(1, 2, QStringLiteral("no"));
    m_printer->printText(1, 2, QStringLiteral("no"));
    m_printer->printLineFeed(1);
    m_printer->printSkipLines(1);
    m_printer->printTime(1, 2, 0x2002, T, 0, 0, true);
    m_printer->printDate(1, 2, T, true);
    m_printer->printDays(T + 2 * DateTime::Day, 1);
    m_printer->printText(1, 2, QStringLiteral("forced\r\n"), false, true);
    QCOMPARE(printed.take(), QStringList {"forced\r\n"});
}

void TestPrinter::days_data()
{
    QTest::addColumn<OptTicks>("time");
    QTest::addColumn<uint>("lineEnd");
    QTest::addColumn<QStringList>("fragments");

    QTest::newRow("day 0: only the line end") << OptTicks(qint64(3600 * S)) << 1u << QStringList {"^\r", "^\n"};
    QTest::newRow("unset: only the line end") << OptTicks() << 2u << QStringList {"\r\n"};
    QTest::newRow("two days") << OptTicks(2 * DateTime::Day + 5 * S) << 1u
                              << QStringList {"               +2 dd", "^\r", "^\n"};
    QTest::newRow("no line end") << OptTicks(DateTime::Day) << 0u << QStringList {"               +1 dd"};
}

void TestPrinter::days()
{
    QFETCH(OptTicks, time);
    QFETCH(uint, lineEnd);
    QFETCH(QStringList, fragments);
    Fragments printed(*m_printer);
    m_printer->printDays(time, lineEnd);
    QCOMPARE(printed.take(), fragments);
}

void TestPrinter::unicodeRaster()
{
    QCOMPARE(m_printer->printUnicodeString(QStringLiteral("A\nB\n")).size(), 2976);
    // A part longer than the paper is cut after 24 characters.
    QCOMPARE(m_printer->printUnicodeString(QString(30, QLatin1Char('x'))).size(), 2 * 1488);
    QCOMPARE(m_printer->printUnicodeString(QString()).size(), 1488);
    const QByteArray raster = m_printer->printUnicodeString(QStringLiteral("WWWW"));
    QVERIFY(raster.count('\0') < raster.size());
}

// ---------------------------------------------------------------------------
// Synchronisation

void TestPrinter::sync_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QStringList>("fragments");

    const qint64 minute = fixtureDay() + (10 * 3600 + 15 * 60) * S;
    const QStringList head {"\r\n", "  SYNCHRONIZATION TEST", "\r\n", "Line", ": ", "Line  Start", "\r\n",
                            "Date", ": ", "14/03/2026\r\n", "Hour", ": "};
    const auto test = [&head](const QString &hour, const QString &deviation) {
        return head + QStringList {"^" + hour + "\r\n", "Diff. full minute:\r\n", "^" + deviation + "\r\n", "^\r", "^\n"};
    };
    QTest::newRow("test: 0.2 s late") << "test" << minute + 10000
                                      << test("10:15:00.2000 ", "      +0.2000");
    QTest::newRow("test: 0.2 s early") << "test" << minute - 10000 << test("10:14:59.8000 ", "      -0.2000");
    QTest::newRow("test: half a minute counts as late") << "test" << minute + 30 * S
                                                        << test("10:15:30.0000 ", "     +30.0000");
    QTest::newRow("test: just over half a minute is early") << "test" << minute + 30 * S + 50
                                                            << test("10:15:30.0010 ", "     -29.9990");
    const QStringList banner {"\r\n", "    SYNCHRONIZED         ", "\r\n", "Line", ": ", "Line  Start"};
    QTest::newRow("ticks with text")
        << "ticks text" << minute
        << banner + QStringList {" GPS", "\r\n", "Date", ": ", "14/03/2026\r\n", "Hour", ": ", "^10:15:00.0000 \r\n"};
    QTest::newRow("ticks without text: the label ends the line")
        << "ticks" << minute
        << banner + QStringList {"\r\n", "Date", ": ", "14/03/2026\r\n", "Hour", ": ", "^10:15:00.0000 \r\n"};
    QTest::newRow("text: printed as given")
        << "text" << 0LL
        << banner + QStringList {"\r\n", "Date", ": ", "99/99/99x", "\r\n", "Hour", ": ", "25:61", "^\r", "^\n"};
}

void TestPrinter::sync()
{
    QFETCH(QString, form);
    QFETCH(qint64, time);
    QFETCH(QStringList, fragments);
    Fragments printed(*m_printer);
    if (form == QLatin1String("test"))
        m_printer->printTestSync(1, time);
    else if (form == QLatin1String("ticks text"))
        m_printer->printSync(1, time, QStringLiteral(" GPS"));
    else if (form == QLatin1String("ticks"))
        m_printer->printSync(1, time);
    else
        m_printer->printSync(1, QStringLiteral("25:61"), QStringLiteral("99/99/99x"));
    QCOMPARE(printed.take(), fragments);
}

void TestPrinter::syncWhenOffForgetsTheBib()
{
    useRace(10);
    Fragments printed(*m_printer);
    LineCall c;
    c.bib = 12;
    m_printer->printEventLine(makeEvent(c));
    m_printer->setIsEnabled(false);
    m_printer->printTestSync(1, T);
    m_printer->printSync(1, T);
    m_printer->setIsEnabled(true);
    m_printer->printEventLine(makeEvent(c));
    QCOMPARE(printed.take(), (QStringList {" 0012 ST  ", "10:15:30.1234\r\n", " 0012 ST  ", "10:15:30.1234\r\n"}));
}

// ---------------------------------------------------------------------------
// Switches, settings and status

void TestPrinter::switchesAndSettings()
{
    QSettings settings;
    // A first start keeps the defaults and writes nothing.
    m_printer->loadGlobalSettings();
    QVERIFY(m_printer->isEnabled());
    QVERIFY(m_printer->isPrintConfiguration());
    QVERIFY(m_printer->isPrintLogo());
    QVERIFY(settings.allKeys().isEmpty());

    // The same value again: no signal, no setting.
    QSignalSpy enabled(m_printer.get(), &Printer::isEnabledChanged);
    m_printer->setIsEnabled(true);
    QCOMPARE(enabled.count(), 0);
    QVERIFY(!settings.contains(QStringLiteral("IsPrinterEnabled")));
    m_printer->setIsEnabled(false);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(settings.value(QStringLiteral("IsPrinterEnabled")).toBool(), false);
    m_printer->setIsPrintLogo(false);
    QCOMPARE(settings.value(QStringLiteral("IsPrintLogo")).toBool(), false);
    m_printer->setIsPrintConfiguration(false);
    QCOMPARE(settings.value(QStringLiteral("IsPrintConfiguration")).toBool(), false);

    // The next start takes them back, with the change signals.
    Printer next;
    QSignalSpy logo(&next, &Printer::isPrintLogoChanged);
    next.loadGlobalSettings();
    QVERIFY(!next.isEnabled());
    QVERIFY(!next.isPrintLogo());
    QVERIFY(!next.isPrintConfiguration());
    QCOMPARE(logo.count(), 1);

    next.resetToDefault();
    QVERIFY(next.isEnabled() && next.isPrintLogo() && next.isPrintConfiguration());
    QCOMPARE(settings.value(QStringLiteral("IsPrinterEnabled")).toBool(), true);

    // QML writes of the switches signal.
    QSignalSpy gap(m_printer.get(), &Printer::isPrintGapChanged);
    QVERIFY(m_printer->setProperty("isPrintGap", false));
    QCOMPARE(gap.count(), 1);
    QVERIFY(!m_printer->isPrintGap);
}

void TestPrinter::statusSetters()
{
    QSignalSpy bar(application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    QSignalSpy temp(m_printer.get(), &Printer::isTempErrorChanged);
    QSignalSpy head(m_printer.get(), &Printer::isHeadUpChanged);
    m_printer->setIsTempError(false);
    QCOMPARE(temp.count(), 0);
    m_printer->setIsTempError(true);
    m_printer->setIsTempError(true);
    QCOMPARE(temp.count(), 1);
    m_printer->setIsHeadUp(true);
    m_printer->setIsHeadUp(false);
    QCOMPARE(head.count(), 2);
    m_printer->setIsHwError(true);
    QCOMPARE(bar.count(), 3);
    QCOMPARE(bar.at(0), (QVariantList {QStringLiteral("Printer temperature error"), 1500, QStringLiteral("#d12f2f")}));
    QCOMPARE(bar.at(1).at(0).toString(), QStringLiteral("Printer has head up"));
    QCOMPARE(bar.at(2).at(0).toString(), QStringLiteral("Printer hardware error"));
}

void TestPrinter::openingARaceResetsTheSwitches()
{
    m_printer->setIsPrintGap(true);
    m_printer->setIsReducedPrintout(false);
    m_printer->setIsNamePrintoutEnabled(true);
    m_printer->setSendPrintoutToSerial(3);
    QSignalSpy gap(m_printer.get(), &Printer::isPrintGapChanged);
    QSignalSpy reduced(m_printer.get(), &Printer::isReducedPrintoutChanged);
    QSignalSpy total(m_printer.get(), &Printer::isTotalPrintingEnabledChanged);
    useRace(10);
    QVERIFY(!m_printer->isPrintGap);
    QVERIFY(m_printer->isReducedPrintout);
    QVERIFY(!m_printer->isNamePrintoutEnabled);
    QCOMPARE(m_printer->sendPrintoutToSerial, 0);
    // The pages showing them follow.
    QCOMPARE(gap.count(), 1);
    QCOMPARE(reduced.count(), 1);
    QCOMPARE(total.count(), 0);
    QCOMPARE(m_printer->currentRace(), m_race.data());
    m_printer->setCurrentRace(nullptr);
    QVERIFY(!m_printer->currentRace());
}

// Lines printed by a worker restart the paper-back timer in the printer's
// own thread; it runs out 1200 ms after the last of them.
void TestPrinter::paperBackAfterTheLastLine()
{
    m_printer->loadGlobalSettings();
    QCOMPARE(m_printer->paperBackRemainingMs(), -1);
    std::thread worker([this]() {
        for (int i = 0; i < 10; ++i)
            m_printer->printText(1, 2, QStringLiteral("line\r\n"));
    });
    worker.join();
    QCOMPARE(m_printer->paperBackRemainingMs(), -1);
    QCoreApplication::processEvents();
    QVERIFY(m_printer->paperBackRemainingMs() > 1000);
    QTest::qWait(600);
    m_printer->printLineFeed(1);
    QCoreApplication::processEvents();
    QVERIFY(m_printer->paperBackRemainingMs() > 1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_printer->paperBackRemainingMs(), -1, 3000);
}

// ---------------------------------------------------------------------------
// Threads

// Four workers print event lines while the GUI thread prints synchronisation
// printouts: the fragments of one line or printout stay together.
void TestPrinter::threadsNeverInterleave()
{
    useRace(10);
    Fragments printed(*m_printer);
    constexpr int Workers = 4;
    constexpr int Lines = 300;
    std::atomic<bool> go {false};
    std::vector<std::thread> workers;
    for (int w = 0; w < Workers; ++w) {
        workers.emplace_back([this, w, &go]() {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < Lines; ++i) {
                LineCall c;
                c.bib = 1000 * (w + 1) + i;
                c.logical = uint(i % 3);
                m_printer->printEventLine(makeEvent(c), boost::none, 0, false);
            }
        });
    }
    go = true;
    int printouts = 0;
    for (; printouts < 50; ++printouts)
        m_printer->printTestSync(1, T);
    for (std::thread &worker : workers)
        worker.join();

    const QStringList texts = printed.take();
    QCOMPARE(texts.size(), Workers * Lines * 2 + printouts * 17);
    int lines = 0;
    for (int i = 0; i < texts.size();) {
        const QString &text = texts.at(i);
        if (text == QLatin1String("\r\n") && i + 1 < texts.size() && texts.at(i + 1) == QLatin1String("  SYNCHRONIZATION TEST")) {
            // The printout's seventeen fragments, none of a worker among them.
            QCOMPARE(texts.at(i + 16), QStringLiteral("^\n"));
            for (int k = 1; k < 17; ++k)
                QVERIFY2(!texts.at(i + k).startsWith(QLatin1Char(' ')) || texts.at(i + k) == QLatin1String("  SYNCHRONIZATION TEST"),
                         qPrintable(texts.at(i + k)));
            i += 17;
            continue;
        }
        // A worker's line: its channel part, then its time.
        QVERIFY2(text.size() == 10 && text.startsWith(QLatin1Char(' ')), qPrintable(text));
        QCOMPARE(texts.at(i + 1), QStringLiteral("10:15:30.1234\r\n"));
        ++lines;
        i += 2;
    }
    QCOMPARE(lines, Workers * Lines);
}

// The reprint runs on a pool thread of the race with its own connection.
void TestPrinter::reprintOfTheLastEvents_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<int>>("bibs");

    QTest::newRow("the last three, the newest included") << 3 << "10:00:00.00" << "11:00:00" << QList<int> {8, 9, 10};
    QTest::newRow("all within the limits") << 0 << "10:00:03.00" << "10:00:05" << QList<int> {4, 5, 6};
    QTest::newRow("more than there are") << 50 << "10:00:00" << "10:00:01" << QList<int> {1, 2};
    QTest::newRow("no lower limit: nothing") << 0 << "" << "11:00:00" << QList<int> {};
    QTest::newRow("a limit that is no time: nothing") << 0 << "10:xx" << "11:00:00" << QList<int> {};
}

void TestPrinter::reprintOfTheLastEvents()
{
    QFETCH(int, count);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<int>, bibs);

    racefixture::RaceFile file;
    file.open();
    const QVariant id = daofixture::addRace(QStringLiteral("Reprint"));
    auto entity = Biz::RacesBiz().getSingle(id, false);
    entity->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    auto race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), entity, true);
    race->printer = m_printer.get();
    race->init(QString(), false, false);
    application->setRunningRace(race);
    EventsListModelEx *model = race->getEventsModel();
    QVERIFY(model);
    QCOMPARE(m_printer->eventsListModel(), model);
    for (int bib = 1; bib <= 10; ++bib) {
        const qint64 ticks = fixtureDay() + (10 * 3600 + bib - 1) * S;
        QVERIFY(model->store(boost::none, bib, 1, 65535, 3, ticks, boost::none, boost::none, boost::none, boost::none,
                             boost::none, 0));
    }
    // Reprinted although the printer is off.
    m_printer->setIsEnabled(false);
    Fragments printed(*m_printer);
    m_printer->printLastEventsWithTimeLimits(count, from, QStringLiteral("14/03/2026"), to,
                                             QStringLiteral("14/03/2026"));
    QStringList expected;
    for (int bib : bibs) {
        expected << QString::asprintf(" %04d FT  ", bib)
                 << QString::asprintf("10:00:%02d.0000\r\n", bib - 1);
    }
    QStringList got;
    const auto collect = [&got, &printed]() {
        got += printed.take();
        return got.size();
    };
    QTRY_VERIFY(collect() >= expected.size());
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    race->closeThreads();
    // Closing waits for the reprint under way.
    race->closeRace();
    application->setIsRaceClosing(false);
    collect();
    QCOMPARE(got, expected);
    QVERIFY(!m_printer->currentRace());
    QVERIFY(!m_printer->eventsListModel());
}

// ---------------------------------------------------------------------------
// Printer port

void TestPrinter::portBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("largeLF");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("line") << "abc\r\n" << false << QByteArray("abc\r\n");
    QTest::newRow("large line feed doubles each CR") << "\r" << true << QByteArray("\r\r");
    QTest::newRow("large text line") << "x\r\ny\r" << true << QByteArray("x\r\r\ny\r\r");
    QTest::newRow("LF alone") << "\n" << true << QByteArray("\n");
    QTest::newRow("Latin-1 kept, others unknown") << QString::fromUtf8("M\xC3\xBCller \xE2\x82\xAC") << false
                                                  << QByteArray("M\xFCller ?");
}

void TestPrinter::portBytes()
{
    QFETCH(QString, text);
    QFETCH(bool, largeLF);
    QFETCH(QByteArray, bytes);
    QCOMPARE(PrinterPort::toPrinterBytes(text, largeLF), bytes);
}

// Two clients receive the same bytes; one that leaves changes nothing for the
// other, one that connects later gets what follows.
void TestPrinter::portClients()
{
    QVERIFY(m_printer->openPort(0));
    const quint16 port = m_printer->port()->serverPort();
    QTcpSocket first;
    QTcpSocket leaving;
    first.connectToHost(QHostAddress::LocalHost, port);
    leaving.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(first.waitForConnected(3000));
    QVERIFY(leaving.waitForConnected(3000));
    QTRY_COMPARE(m_printer->port()->clientCount(), 2);
    // What a client says is dropped.
    first.write("garbage\r\n");
    m_printer->printText(1, 2, QStringLiteral("one\r\n"));
    m_printer->printLineFeed(1);
    QTRY_COMPARE(leaving.bytesAvailable(), qint64(8));
    leaving.disconnectFromHost();
    QTRY_COMPARE(m_printer->port()->clientCount(), 1);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(late.waitForConnected(3000));
    QTRY_COMPARE(m_printer->port()->clientCount(), 2);
    m_printer->printText(0, 0, QStringLiteral("two\r\n"));
    QByteArray received;
    QTRY_VERIFY((received += first.readAll()).size() >= 14);
    QCOMPARE(received, QByteArray("one\r\n\r\r\ntwo\r\r\n"));
    QByteArray lateReceived;
    QTRY_VERIFY((lateReceived += late.readAll()).size() >= 6);
    QCOMPARE(lateReceived, QByteArray("two\r\r\n"));
}

// The real program: a race stored with events prints their lines, and the
// printer port carries them byte for byte to every client.
void TestPrinter::endToEnd()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(name), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
    env.insert(QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("printEvents"));
    env.insert(QStringLiteral("ORVIX_TEST_PEERS"), QStringLiteral("3"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
    QVERIFY(program.waitForStarted(10000));
    auto stopProgram = qScopeGuard([&program]() {
        program.terminate();
        if (!program.waitForFinished(20000))
            program.kill();
    });

    const auto connectClient = [](QTcpSocket &socket) {
        for (int attempt = 0; attempt < 300; ++attempt) {
            socket.connectToHost(QHostAddress::LocalHost, Printer::DefaultPort);
            if (socket.waitForConnected(200))
                return true;
            socket.abort();
            QTest::qWait(100);
        }
        return false;
    };
    QTcpSocket first;
    QTcpSocket second;
    QTcpSocket leaving;
    QVERIFY(connectClient(first));
    QVERIFY(connectClient(second));
    QVERIFY(connectClient(leaving));

    // The stored events of the action, with the printer's default reduced
    // layout: bib suppression, the stopwatch's time kinds and a memo line.
    QByteArray expected;
    const QStringList lines {" 0001 ST  ", " 0002 ST  ", "      FT  ", " 0001 FT  ", "c0002 FT  ", " 0003 C3  ",
                             "m     ST  ", " 0004 DNF "};
    for (int k = 0; k < lines.size(); ++k)
        expected += lines.at(k).toLatin1() + QString::asprintf("10:00:%02d.0000\r\n", k).toLatin1();
    // Then the reprint of the last three, through the pool.
    for (int k = 5; k < lines.size(); ++k) {
        const QString line = k == 5 ? QStringLiteral(" 0003 C3  ") : lines.at(k);
        expected += line.toLatin1() + QString::asprintf("10:00:%02d.0000\r\n", k).toLatin1();
    }

    // The third leaves after the first event line (the start page's release
    // printout may reach it before the events do).
    QByteArray leavingReceived;
    QTRY_VERIFY_WITH_TIMEOUT((leavingReceived += leaving.readAll()).contains(expected.left(12)), 60000);
    leaving.abort();
    // The race's header may come before the events when a client was quick.
    const auto events = [&expected](const QByteArray &received) {
        const int from = received.indexOf(expected.left(12));
        return from < 0 ? QByteArray() : received.mid(from);
    };
    QByteArray a;
    QByteArray b;
    QTRY_VERIFY_WITH_TIMEOUT((events(a += first.readAll()).size() >= expected.size())
                                 && (events(b += second.readAll()).size() >= expected.size()),
                             60000);
    QCOMPARE(events(a), expected);
    QCOMPARE(events(b), expected);
}

// The real program prints its release version when it shows the start page;
// with the printer switched off it prints the notice of that and nothing else.
void TestPrinter::releaseVersionAtStartUp_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("printer on") << true;
    QTest::newRow("printer off") << false;
}

void TestPrinter::releaseVersionAtStartUp()
{
    QFETCH(bool, enabled);
    testsupport::ProcessHome home;
    {
        QSettings settings(home.settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("IsPrinterEnabled"), enabled);
        settings.setValue(QStringLiteral("RadioChannel"), 5);
    }
    const auto program = home.start({});
    QVERIFY(program->waitForStarted(10000));
    auto stopProgram = qScopeGuard([&program]() {
        program->terminate();
        if (!program->waitForFinished(20000))
            program->kill();
    });
    QTcpSocket client;
    bool connected = false;
    for (int attempt = 0; attempt < 300 && !connected; ++attempt) {
        client.connectToHost(QHostAddress::LocalHost, Printer::DefaultPort);
        connected = client.waitForConnected(200);
        if (!connected) {
            client.abort();
            QTest::qWait(50);
        }
    }
    QVERIFY(connected);
    QByteArray received;
    const QByteArray last = enabled ? QByteArrayLiteral("(1010000)") : QByteArrayLiteral("PRINTER OFF");
    QTRY_VERIFY_WITH_TIMEOUT((received += client.readAll()).contains(last), 60000);
    QTest::qWait(500);
    received += client.readAll();
    if (enabled) {
        QVERIFY2(received.contains("Version "), received.constData());
        QVERIFY2(received.contains("Stavik Ch./Group Id:\r\n5 (1010000)"), received.constData());
        QVERIFY(!received.contains("PRINTER OFF"));
    } else {
        QCOMPARE(received, QByteArrayLiteral("PRINTER OFF\r\n\r\n"));
    }
}

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"

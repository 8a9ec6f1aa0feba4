// The printer's result blocks and list printouts: the number and name lines,
// the net times in both layouts, the ranking, the groups, the starting list,
// the race statistics, the automatic start sequences and the event lists,
// each as the exact fragments it emits over a small race; failures; and the
// way every printout reaches the printout window and the printer port.

#include "application.h"
#include "athlete.h"
#include "athletesbiz.h"
#include "athleteslistmodelex.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "datetime.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "eventslistsproxymodel.h"
#include "group.h"
#include "groupbib.h"
#include "groupbibsbiz.h"
#include "groupsbiz.h"
#include "groupslistmodelex.h"
#include "infobarmessage.h"
#include "printer.h"
#include "printerport.h"
#include "proxyfixture.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "rankingproxymodel.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "startinglistsproxymodel.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>

#include <mutex>
#include <thread>
#include <stdexcept>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using proxyfixture::NamedRowsModel;
using OptTicks = boost::optional<qint64>;

namespace {

constexpr qint64 S = 50000; // ticks per second

qint64 listsDay()
{
    return DateTime::qDateTimeToTicks(QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
}

// The fragments a printer emits, a large line feed marked by a leading "^".
class Printed : public QObject
{
public:
    explicit Printed(Printer &printer)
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
    // All fragments joined, the date and hour of the footer made constant.
    QString joined()
    {
        QString text = take().join(QLatin1Char('|'));
        text.replace(QRegularExpression(QStringLiteral("\\|\\d\\d/\\d\\d/\\d\\d\\d\\d\\|")), QStringLiteral("|DATE|"));
        text.replace(QRegularExpression(QStringLiteral("\\|\\s?\\d?\\d:\\d\\d\\s*\\|")), QStringLiteral("|HOUR|"));
        if (qEnvironmentVariableIsSet("DUMP"))
            qDebug().noquote() << "DUMP" << QString(text).replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n"));
        return text;
    }

private:
    std::mutex m_mutex;
    QStringList m_texts;
};

// A ranking proxy whose rows fail to read: a failure inside the printout.
class FailingRankingProxy : public RankingProxyModel
{
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (roleNames().value(role) == "NetTime")
            throw std::runtime_error("row unreadable");
        return RankingProxyModel::data(index, role);
    }
};

class FailingStartingProxy : public StartingListsProxyModel
{
public:
    QVariant data(const QModelIndex &, int) const override { throw std::runtime_error("row unreadable"); }
};

class FailingEventsProxy : public EventsListsProxyModel
{
public:
    QVariant data(const QModelIndex &, int) const override { throw std::runtime_error("row unreadable"); }
};

const QList<QByteArray> RankingRoles {"RankingPosition", "Run", "BibNumber", "Surname", "Name", "Nation",
                                      "NetTime", "Penalty", "TimeGap", "RankingGroup", "Challenge",
                                      "RankingFlag", "Flag"};
const QList<QByteArray> StartingRoles {"Run", "BibNumber", "Surname", "Name", "Nation", "StartTime", "Gap",
                                       "Reference"};

QVariantMap rankingRow(const QString &rank, int bib, qint64 net, qint64 gap, quint64 rankingFlag = 0,
                       const QString &surname = QString(), const QString &name = QString(),
                       const QString &nation = QString())
{
    QVariantMap row {{"RankingPosition", rank}, {"Run", 1}, {"BibNumber", bib}, {"RankingFlag", rankingFlag},
                     {"Flag", 0}, {"Surname", surname}, {"Name", name}, {"Nation", nation}};
    if (net >= 0)
        row.insert("NetTime", net);
    if (gap >= 0)
        row.insert("TimeGap", gap);
    return row;
}

template<typename Proxy>
void completeOver(Proxy &proxy, QAbstractItemModel *source)
{
    proxy.classBegin();
    proxy.setSource(source);
    proxy.componentComplete();
}

} // namespace

class TestPrinterLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void netTimes_data();
    void netTimes();
    void numberAndNameLines();

    void ranking_data();
    void ranking();
    void rankingFailureStillEndsWithTheFooter();
    void rankingWithAllLaps();
    void startingListGapsAndGroups();
    void rankingRequestsPrintOneAtATime();

    void groups();
    void startingList_data();
    void startingList();
    void statisticsLeaveTheLiveRankingAlone();
    void statisticsEdges();
    void autostart();
    void eventLists();
    void wrongObjectsPrintNothing();
    void disabledPrinterPrintsNothing();
    void printoutReachesThePort();

private:
    void openRace();

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<Printer> m_printer;
    QSharedPointer<RunningRace> m_race;
    std::unique_ptr<racefixture::RaceFile> m_file;
};

void TestPrinterLists::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixPrinterLists"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void TestPrinterLists::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestPrinterLists::init()
{
    QSettings().clear();
    m_printer = std::make_unique<Printer>();
}

void TestPrinterLists::cleanup()
{
    if (m_race && m_file) {
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        application->setIsRaceClosing(false);
    }
    m_race.reset();
    m_file.reset();
    m_printer.reset();
}

// A stored race: athletes with names and nations, two groups, and the events
// of run 1 (starts, laps, stops, not started, not arrived, disqualified).
void TestPrinterLists::openRace()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    const QVariant id = daofixture::addRace(QStringLiteral("Coppa Valle"));
    const auto raceRef = daofixture::raceRef(id);
    const auto athlete = [&](qlonglong bib, const QString &surname, const QString &name, const QString &nation) {
        auto a = QSharedPointer<Entities::Athlete>::create(QVariant(daofixture::newId()));
        a->setIdRace(raceRef);
        a->setBibNumber(bib);
        a->setSurname(surname);
        a->setName(name);
        a->setNation(nation);
        Biz::AthletesBiz().add(a);
    };
    athlete(1, QStringLiteral("Rossi"), QStringLiteral("mario"), QStringLiteral("ITA"));
    athlete(2, QStringLiteral("Bianchi-Montecatini"), QStringLiteral("alessandro"), QStringLiteral("SUI"));
    athlete(3, QStringLiteral("Verdi"), QStringLiteral("Lu"), QStringLiteral("AUT"));
    athlete(4, QStringLiteral("Neri"), QStringLiteral("%1 x"), QStringLiteral("%1"));
    const auto group = [&](qlonglong index, const QString &name, const QList<QPair<qlonglong, qlonglong>> &ranges) {
        auto g = QSharedPointer<Entities::Group>::create(QVariant(daofixture::newId()));
        g->setIdRace(raceRef);
        g->setRun(1);
        g->setGroupIndex(index);
        if (!name.isEmpty())
            g->setGroupName(name);
        const QVariant groupId = Biz::GroupsBiz().add(g)->getIdGroup();
        for (const auto &range : ranges) {
            auto b = QSharedPointer<Entities::GroupBib>::create(QVariant(daofixture::newId()));
            b->setIdGroup(QSharedPointer<Entities::Group>::create(groupId));
            b->setBibFrom(range.first);
            b->setBibTo(range.second);
            Biz::GroupBibsBiz().add(b);
        }
    };
    group(0, QStringLiteral("Juniors"), {{1, 2}, {7, -1}, {-1, 9}});
    group(1, QString(), {{3, 4}});

    auto entity = Biz::RacesBiz().getSingle(id, false);
    entity->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), entity, true);
    m_race->printer = m_printer.get();
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_race->timePrecision = 2;
    m_race->isOnlySeconds = false;
    m_race->getRace()->setCategory(QStringLiteral("Giovani"));
    m_race->getRace()->setPlace(QString());

    EventsListModelEx *events = m_race->getEventsModel();
    const qint64 t0 = listsDay() + 10 * 3600 * S;
    const auto store = [&](int bib, uint channel, qint64 ticks, quint64 flags) {
        const quint64 kind = channel == 0 ? Flags::START_BIT_FLAG : Flags::STOP_BIT_FLAG;
        QVERIFY(events->store(boost::none, bib, 1, channel, channel == 0 ? 1 : 3, ticks, boost::none, boost::none,
                              boost::none, boost::none, boost::none, flags | kind));
    };
    // Rows 0 to 4: the starts; 5 to 8: the stops.
    store(1, 0, t0, 0);
    store(2, 0, t0 + 10 * S, 0);
    store(3, 0, t0 + 20 * S, Flags::NP_FLAG);
    store(4, 0, t0 + 30 * S, 0);
    store(5, 0, t0 + 40 * S, 0);
    store(1, 65535, t0 + 65 * S + 16000, 0);
    store(2, 65535, t0 + 70 * S, 0);
    store(4, 65535, t0 + 100 * S, Flags::NA_FLAG);
    store(5, 65535, t0 + 80 * S, Flags::SQ_FLAG);
}

// ---------------------------------------------------------------------------
// Result block

void TestPrinterLists::netTimes_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<bool>("isStop");
    QTest::addColumn<uint>("channel");
    QTest::addColumn<uint>("run");
    QTest::addColumn<OptTicks>("runTime");
    QTest::addColumn<OptTicks>("totalTime");
    QTest::addColumn<OptTicks>("lapTime");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("expected");

    const OptTicks none;
    QTest::newRow("full stop, run 1: total only") << false << true << 65535u << 1u << OptTicks(65 * S) << OptTicks(65 * S)
                                                   << none << true
                                                   << "^N 5     | Run   N.1  \r\n||^C1/STOP T |    1:05.00|\r\n||^\r|^\n";
    QTest::newRow("full stop, run 2: run only") << false << true << 65535u << 2u << OptTicks(65 * S) << OptTicks(130 * S)
                                                 << none << true
                                                 << "^N 5     | Run   N.2  \r\n||^C1/STOP R |    1:05.00|\r\n||^\r|^\n";
    QTest::newRow("full first lap: lap line") << false << false << 1u << 1u << OptTicks(20 * S) << OptTicks(20 * S)
                                               << OptTicks(20 * S) << true
                                               << "^N 5     | Run   N.1  \r\n||^C3/LAP  1 |      20.00|\r\n||^\r|^\n";
    QTest::newRow("full negative run time") << false << true << 65535u << 2u << OptTicks(-3 * S) << none << none << true
                                             << "^N 5     | Run   N.2  \r\n||^C1/STOP R-|      -3.00|\r\n||^\r|^\n";
    QTest::newRow("nothing to print") << false << true << 65535u << 1u << none << none << none << false << "";
    QTest::newRow("reduced stop") << true << true << 65535u << 2u << OptTicks(65 * S) << OptTicks(130 * S) << none << true
                                  << "^ 0005 RT  |    1:05.00\r\n";
    QTest::newRow("reduced split on lap 3: c2") << true << false << 3u << 1u << none << OptTicks(40 * S) << none << true
                                                 << "^ 0005 c2  |      40.00\r\n";
    QTest::newRow("reduced split on lap 9: nothing") << true << false << 9u << 1u << none << OptTicks(40 * S) << none
                                                      << false << "";
}

void TestPrinterLists::netTimes()
{
    QFETCH(bool, reduced);
    QFETCH(bool, isStop);
    QFETCH(uint, channel);
    QFETCH(uint, run);
    QFETCH(OptTicks, runTime);
    QFETCH(OptTicks, totalTime);
    QFETCH(OptTicks, lapTime);
    QFETCH(bool, printed);
    QFETCH(QString, expected);

    m_race = QSharedPointer<RunningRace>::create(nullptr, QSharedPointer<Entities::Race>(), true);
    m_race->setProgramKind(10);
    m_race->timePrecision = 2;
    m_printer->setCurrentRace(m_race.data());
    m_printer->setIsReducedPrintout(reduced);
    Printed out(*m_printer);
    Result result;
    result.BibNumber = 5;
    result.Run = run;
    result.LogicalChannel = channel;
    result.RunTime = runTime;
    result.TotalTime = totalTime;
    result.LapTime = lapTime;
    QCOMPARE(m_printer->printNetTimes(5, isStop, result), printed);
    QCOMPARE(out.take().join(QLatin1Char('|')), expected);
    if (reduced && printed) {
        // The same bib again: blanks in place of the bib.
        m_printer->printNetTimes(5, isStop, result);
        QVERIFY(out.take().first().startsWith(QStringLiteral("^      ")));
    }
    m_printer->setCurrentRace(nullptr);
}

void TestPrinterLists::numberAndNameLines()
{
    openRace();
    Printed out(*m_printer);
    m_printer->setIsNamePrintoutEnabled(true);
    QVERIFY(m_printer->printNumber(9, 1, true, 2, {}, true));
    QCOMPARE(out.take(), (QStringList {"^F 9     ", "Forerunner", "\r\n", " Run   N.1  \r\n", "\r\n"}));
    // A name with a "%1" prints as written, the nation right-aligned.
    m_printer->setIsNationPrintoutEnabled(true);
    QVERIFY(m_printer->printNumber(4, 0, false, 0, {}, true));
    QCOMPARE(out.take(), (QStringList {"^N 4     ", " %1 NERI %1 x  ", "\r\n"}));
    // Nation and name fill the 24 columns: the line has wrapped, no line end follows.
    QVERIFY(m_printer->printName(2, 1, 2));
    QCOMPARE(out.take(), (QStringList {"SUI BIANCHI-MONTECATINI "}));
    // A second phase of show jumping is stored as run + 99.
    m_printer->setIsNamePrintoutEnabled(false);
    m_race->setProgramKind(4);
    QVERIFY(m_printer->printNumber(12, 101, false, 1, {}, true));
    QCOMPARE(out.take(), (QStringList {"^N 12    ", " Run   N.2  \r\n", "^\r", "^\n"}));
    m_race->setProgramKind(10);
    m_printer->setIsNamePrintoutEnabled(true);
    QVERIFY(!m_printer->printNumber(0, 1, false, 0, {}, true));
    QVERIFY(!m_printer->printName(0, 1, 1));
    QVERIFY(out.take().isEmpty());

    // The whole block of a bib in the reduced layout, closed by an empty line.
    m_printer->setIsNamePrintoutEnabled(false);
    m_printer->printAllLaps(1, 1, true);
    QCOMPARE(out.take(), (QStringList {"^ 0001 RT  ", "    1:05.32\r\n", "\r\n"}));
    // The event lines of start and stop; the bib is the one just printed.
    m_printer->printAllEvents(1, 1, 5);
    QCOMPARE(out.take(), (QStringList {"      ST  ", "10:00:00.0000\r\n", "      FT  ", "10:01:05.3200\r\n"}));
}

// ---------------------------------------------------------------------------
// Ranking

void TestPrinterLists::ranking_data()
{
    QTest::addColumn<QList<QVariantMap>>("rows");
    QTest::addColumn<bool>("names");
    QTest::addColumn<bool>("gap");
    QTest::addColumn<QString>("expected");

    const QString head = "RANKING\r\n|Race name:\r\nCoppa Valle\r\n|Category: Giovani\r\n|\r\n|Arrival|\r\n|";
    const QString foot = "^\r|^\n|Date: |DATE|\r\n|Hour: |HOUR|^\r|^\n|************************\r\n|";
    QTest::newRow("empty") << QList<QVariantMap> {} << false << false << head + foot;
    QTest::newRow("leader, gap, tie mark, names with nation")
        << QList<QVariantMap> {rankingRow("1", 1, 65 * S, 0, 0, "Rossi", "mario", "ITA"),
                               rankingRow("2", 2, 70 * S, 5 * S, 0x400, "Bianchi-Montecatini", "alessandro", "SUI")}
        << true << true
        << head + "Run 1\r\n|\r\n|Rnk  Num      Time \r\n\r\n|^1    1    |    1:05.00   \r\n|ITA ROSSI Mario        \r\n\r\n"
                  "|^2    2    |    1:10.00  *\r\n|                +5.00   |SUI BIANCHI-MONTECATINI\r\n\r\n|"
               + foot;
    QTest::newRow("three disqualified, then a ranked row")
        << QList<QVariantMap> {rankingRow("", 7, -1, -1, 0x10), rankingRow("", 8, -1, -1, 0x10),
                               rankingRow("", 9, -1, -1, 0x10), rankingRow("1", 1, 65 * S, -1)}
        << false << false
        << head + "Run 1\r\n|Disqualified(3)\r\n|\r\n| Num \r\n|    7|\r\n|    8|\r\n|    9|\r\n|^\r|^\n|\r\n|\r\n"
                  "|Rnk  Num      Time \r\n\r\n|^1    1    |    1:05.00   \r\n|"
               + foot;
}

void TestPrinterLists::ranking()
{
    QFETCH(QList<QVariantMap>, rows);
    QFETCH(bool, names);
    QFETCH(bool, gap);
    QFETCH(QString, expected);

    openRace();
    NamedRowsModel source(RankingRoles, Qt::UserRole);
    source.setRows(rows);
    RankingProxyModel proxy;
    completeOver(proxy, &source);
    m_printer->setIsNamePrintoutEnabled(names);
    m_printer->setIsNationPrintoutEnabled(names);
    m_printer->setIsPrintGap(gap);
    Printed out(*m_printer);
    m_printer->printRanking(&proxy, QStringLiteral("Arrival"), false);
    QCOMPARE(out.joined(), expected);
}

void TestPrinterLists::rankingFailureStillEndsWithTheFooter()
{
    openRace();
    NamedRowsModel source(RankingRoles, Qt::UserRole);
    source.setRows({rankingRow("1", 1, 65 * S, 0)});
    FailingRankingProxy proxy;
    completeOver(proxy, &source);
    Printed out(*m_printer);
    QSignalSpy shown(application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    m_printer->printRanking(&proxy, QStringLiteral("Arrival"), false);
    const QString text = out.joined();
    QVERIFY2(text.endsWith(QStringLiteral("************************\r\n|")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Rnk")));
    QVERIFY(!shown.isEmpty());
}

// Every ranked row followed by its result block, without its number line.
void TestPrinterLists::rankingWithAllLaps()
{
    openRace();
    NamedRowsModel source(RankingRoles, Qt::UserRole);
    source.setRows({rankingRow("1", 1, 65 * S + 16000, -1)});
    RankingProxyModel proxy;
    completeOver(proxy, &source);
    Printed out(*m_printer);
    m_printer->printRanking(&proxy, QStringLiteral("Arrival"), true);
    const QString text = out.joined();
    QVERIFY2(text.contains(QStringLiteral("|^1    1    |    1:05.32   \r\n|^ 0001 RT  |    1:05.32\r\n|\r\n|^\r|^\n|Date")),
             qPrintable(text));
}

// Rows of a pursuit: a gap keeps the group header for later; the first row
// without gap prints its group's name and the column titles again.
void TestPrinterLists::startingListGapsAndGroups()
{
    openRace();
    NamedRowsModel source(StartingRoles, Qt::UserRole);
    const QDateTime gap(QDate(2026, 3, 14), QTime(0, 0, 30));
    source.setRows({{{"Run", 1}, {"BibNumber", 1}, {"Reference", 1}, {"Gap", gap}},
                    {{"Run", 1}, {"BibNumber", 3}, {"Reference", 1}}});
    StartingListsProxyModel proxy;
    completeOver(proxy, &source);
    Printed out(*m_printer);
    m_printer->printStartingList(&proxy, true);
    const QString text = out.joined();
    QVERIFY2(text.contains(QStringLiteral("|Run 1\r\n|\r\n|^#Sta Num. |^Gap|\r\n|\r\n|1    1    |^ |     +30|\r\n|"
                                          "^\r|^\n|^|^\r|^\n|\r\n|^#Sta Num. |^Gap|\r\n|\r\n|2    3    |\r\n|")),
             qPrintable(text));
}

// A burst of requests from another thread: one printout, printed in the
// printer's thread, the others dropped.
void TestPrinterLists::rankingRequestsPrintOneAtATime()
{
    openRace();
    Printed out(*m_printer);
    QThread *printingThread = nullptr;
    connect(m_printer.get(), &Printer::newText, this, [&printingThread]() { printingThread = QThread::currentThread(); },
            Qt::DirectConnection);
    std::thread peer([this]() {
        for (int k = 0; k < 10; ++k)
            m_printer->requestRankingPrintout();
    });
    peer.join();
    QString printed;
    QTRY_VERIFY((printed += out.joined()).contains(QStringLiteral("************************\r\n")));
    QTest::qWait(200);
    printed += out.joined();
    QCOMPARE(printed.count(QStringLiteral("RANKING\r\n")), 1);
    QVERIFY(printed.contains(QStringLiteral("|Ranking|")));
    QCOMPARE(printingThread, QThread::currentThread());
    // Done: the next request prints again.
    m_printer->requestRankingPrintout();
    QString again;
    QTRY_VERIFY((again += out.joined()).contains(QStringLiteral("RANKING\r\n")));
}

// ---------------------------------------------------------------------------
// Groups, starting list, statistics, automatic starts, event lists

void TestPrinterLists::groups()
{
    openRace();
    Printed out(*m_printer);
    m_printer->printGroups();
    QCOMPARE(out.take(), (QStringList {"^Groups Structure   \r\n", "^#1 Juniors (3)\r\n", "from     1 to     2\r\n",
                                       "    7\r\n", "\r\n", "^Group  #2 (2)\r\n", "from     3 to     4\r\n", "\r\n",
                                       "^\r\n\r\n"}));
}

void TestPrinterLists::startingList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QVariantMap>>("rows");
    QTest::addColumn<QString>("expected");

    const QString head = "Starting List\r\n|Race name:\r\nCoppa Valle\r\n|Category: Giovani\r\n|\r\n|";
    const QString foot = "^\r|^\n|Date: |DATE|\r\n|Hour: |HOUR|************************\r\n|^\r|^\r|^\n|";
    QTest::newRow("empty") << 10 << QList<QVariantMap> {} << head + "\r\n|^Total: 0|" + foot;
    const QDateTime start(QDate(2026, 3, 14), QTime(10, 0));
    QTest::newRow("start order: a row without bib is skipped")
        << 10
        << QList<QVariantMap> {{{"Run", 1}, {"BibNumber", 1}, {"Surname", "Rossi"}, {"Name", "mario"}, {"StartTime", start}},
                               {{"Run", 1}, {"BibNumber", ""}},
                               {{"Run", 2}, {"BibNumber", 2}, {"Surname", "Bianchi-Montecatini"}, {"Name", "al"}}}
        << head + "Run 1\r\n|\r\n|^#Sta Num. |^Name|\r\n|\r\nDate: |14/03/2026\r\n|1    1    |ROSSI Mario  \r\n|^\r\n           |10:00:00|\r\n"
                  "|^\r|^\n|Run 2\r\n|\r\n|^#Sta Num. |^Name|\r\n|1    2    |BIANCHI-MONT.\r\n|\r\n|\r\n|^Total: 2|"
               + foot;
    QTest::newRow("challenges: two tracks, a bib not assigned")
        << 3
        << QList<QVariantMap> {{{"Run", 1}, {"BibNumber", 1}}, {{"Run", 1}, {"BibNumber", 0}},
                               {{"Run", 1}, {"BibNumber", 3}}}
        << head + "^\r|^\n|Run 1\r\n|\r\n|Challenge 1\r\n|^      : |1    |\r\n|^      : |Not assigned|\r\n|\r\n"
                  "|Challenge 2\r\n|^      : |3    |\r\n|\r\n|^Total: 3|"
               + foot;
}

void TestPrinterLists::startingList()
{
    QFETCH(int, kind);
    QFETCH(QList<QVariantMap>, rows);
    QFETCH(QString, expected);

    openRace();
    m_race->setProgramKind(uint(kind));
    NamedRowsModel source(StartingRoles, Qt::UserRole);
    source.setRows(rows);
    StartingListsProxyModel proxy;
    completeOver(proxy, &source);
    m_printer->setIsNamePrintoutEnabled(kind == 10);
    Printed out(*m_printer);
    m_printer->printStartingList(&proxy, false);
    QCOMPARE(out.joined(), expected);

    // A failure: no total, but the footer.
    FailingStartingProxy failing;
    completeOver(failing, &source);
    m_printer->printStartingList(&failing, false);
    const QString text = out.joined();
    QVERIFY(!text.contains(QStringLiteral("Total")) || rows.isEmpty());
    QVERIFY2(text.endsWith(QStringLiteral("************************\r\n|^\r|^\r|^\n|")), qPrintable(text));
}

void TestPrinterLists::statisticsLeaveTheLiveRankingAlone()
{
    openRace();
    m_race->isForerunnerEnabled = false;
    RankingsListModelEx *live = m_race->rankingModel;
    QVERIFY(live);
    // The ranking shown: the stops of run 1 and the 2 of its group, ranked.
    live->setRankRun(1);
    live->setRankLogicalChannel(65535);
    live->setRankGroup(1);
    live->calcRanking(true);
    live->refresh();
    const int rowsBefore = live->rowCount();
    QVERIFY(rowsBefore > 0);
    QSignalSpy forerunner(m_race.data(), &RunningRace::isForerunnerEnabledChanged);
    QSignalSpy run(live, &RankingsListModelEx::rankRunChanged);
    QSignalSpy channel(live, &RankingsListModelEx::rankLogicalChannelChanged);
    QSignalSpy group(live, &RankingsListModelEx::rankGroupChanged);
    QSignalSpy nand(live, &RankingsListModelEx::rankNandbitChanged);
    QSignalSpy mode(live, &RankingsListModelEx::rankResultTypeChanged);
    QSignalSpy reset(live, &QAbstractItemModel::modelReset);
    QSignalSpy removed(live, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(live, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(live, &QAbstractItemModel::dataChanged);
    Printed out(*m_printer);
    m_printer->printRaceStatistics(1, 0, true);
    const QString text = out.joined();
    for (const char *line : {"  5 Registered\r\n", "  1 Not started\r\n", "  4 Started\r\n", "  1 Not arrived\r\n",
                             "  3 Arrived\r\n", "  1 Disqualified\r\n", "  2 Classified\r\n",
                             "Not started (1):\r\n|  3|", "Not arrived (1):\r\n|  4|", "Disqualified (1):\r\n|  5|",
                             "First arrived:\r\n|^N 1     ", "Last arrived:\r\n|^N 5     ", "First place:\r\n|^N 2     "})
        QVERIFY2(text.contains(QLatin1String(line)), qPrintable(QStringLiteral("%1 in %2").arg(line, text)));
    QVERIFY(text.endsWith(QStringLiteral("************************\r\n")));
    QTest::qWait(50);
    for (QSignalSpy *spy : {&forerunner, &run, &channel, &group, &nand, &mode, &reset, &removed, &inserted, &changed})
        QCOMPARE(spy->size(), 0);
    QCOMPARE(live->getRankRun(), 1u);
    QCOMPARE(live->getRankLogicalChannel(), 65535u);
    QCOMPARE(live->getRankGroup(), QVariant(1));
    QCOMPARE(live->rowCount(), rowsBefore);
    QVERIFY(!m_race->isForerunnerEnabled);

    // Group by group: one pass per group, separated.
    m_printer->printRaceStatistics(1, 999, false);
    const QString byGroup = out.joined();
    QCOMPARE(byGroup.count(QStringLiteral("________________________")), 1);
    QVERIFY(byGroup.contains(QStringLiteral("Group: Juniors\r\n")));
    QVERIFY(byGroup.contains(QStringLiteral("  2 Registered\r\n")));
}

// Run 2: two stops at the same time, one without a time, the race dated.
void TestPrinterLists::statisticsEdges()
{
    openRace();
    m_race->getRace()->setRaceDate(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
    EventsListModelEx *events = m_race->getEventsModel();
    const qint64 t0 = listsDay() + 11 * 3600 * S;
    const auto store = [&](int bib, uint channel, const OptTicks &ticks) {
        QVERIFY(events->store(boost::none, bib, 2, channel, 1, ticks, boost::none, boost::none, boost::none,
                              boost::none, boost::none,
                              channel == 0 ? Flags::START_BIT_FLAG : Flags::STOP_BIT_FLAG));
    };
    store(1, 0, t0);
    store(2, 0, t0);
    store(1, 65535, t0 + 50 * S);
    store(2, 65535, t0 + 50 * S);
    Printed out(*m_printer);
    m_printer->printRaceStatistics(2, 0, true);
    QString text = out.joined();
    QVERIFY2(text.contains(QStringLiteral("Race date: 14/03/2026\r\n|Category: Giovani\r\n|Run 2\r\n")), qPrintable(text));
    // The first found of equal times stays first and last arrived.
    QVERIFY2(text.contains(QStringLiteral("First arrived:\r\n|^N 1     ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Last arrived:\r\n|^N 1     ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("|^   STOP R |      50.00|\r\n|")), qPrintable(text));

    // A stop without its time comes first and its net time cannot be told:
    // the error is shown and the printout still ends with its banner.
    store(3, 0, t0);
    store(3, 65535, boost::none);
    QSignalSpy shown(application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    m_printer->printRaceStatistics(2, 0, true);
    text = out.joined();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().first().toString().startsWith(QStringLiteral("Error printing statistics: ")));
    QVERIFY2(text.endsWith(QStringLiteral("|************************\r\n")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("First place")));

    // All runs.
    m_printer->printRaceStatistics(0);
    text = out.joined();
    QVERIFY2(text.contains(QStringLiteral("|Run All\r\n|")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("  8 Registered\r\n")));
}

void TestPrinterLists::autostart()
{
    openRace();
    Printed out(*m_printer);
    m_printer->printAutostart();
    QCOMPARE(out.take(), (QStringList {"^No sequence defined !!", "^\r", "^\r", "^\n"}));

    const qint64 start = listsDay() + 9 * 3600 * S;
    AutoStartSequence incomplete;
    incomplete.fromBib = 1u;
    AutoStartSequence timed;
    timed.fromBib = 1u;
    timed.toBib = 20u;
    timed.increment = 1;
    timed.startTime = start;
    timed.interval = 30 * S + S / 2;
    timed.run = 1;
    AutoStartSequence manual;
    manual.fromBib = 21u;
    manual.toBib = 30u;
    manual.run = 2;
    m_race->autoStartSequences = {incomplete, timed, manual};
    m_printer->printAutostart();
    QCOMPARE(out.take(),
             (QStringList {"AUTOMATIC START LIST\r\n\r\n",
                           "Sequence  2  Run    1\r\nfr  N. 1 toN.20\r\nincrement 1\r\n hh ", "09:00:00.0000 ",
                           "\r\n of ", "14/03/2026", "\r\nInterval     30 s\r\n\r\n", "^\r", "^\n",
                           "Sequence  3  Run    2\r\nfr  N. 21 toN.30\r\nPursuit (Gundersen)\r\nManual START", "^\r",
                           "^\n", "^\r", "^\r", "^\n"}));
}

void TestPrinterLists::eventLists()
{
    openRace();
    NamedRowsModel source(proxyfixture::eventsModelRoles(), Qt::UserRole);
    // Stop of bib 1, a row not in the race, and the not-arrived stop of bib 4.
    source.setRows({{{"RowIndex", 5}, {"BibNumber", 1}, {"Run", 1}, {"LogicalChannel", 65535}, {"Flag", 4}},
                    {{"RowIndex", 99}, {"BibNumber", 2}, {"Run", 1}, {"LogicalChannel", 65535}, {"Flag", 4}},
                    {{"RowIndex", 7}, {"BibNumber", 4}, {"Run", 1}, {"LogicalChannel", 65535},
                     {"Flag", qlonglong(Flags::NA_FLAG | 4)}}});
    EventsListsProxyModel proxy;
    completeOver(proxy, &source);
    const QString foot = "^\r|^\n|Date: |DATE|\r\n|Hour: |HOUR|************************\r\n|^\r|^\r|^\n|";
    m_printer->setIsReducedPrintout(false);
    Printed out(*m_printer);
    m_printer->printEvents(&proxy, QStringLiteral("Times of Day"), true, 1);
    QCOMPARE(out.joined(), "^***Times of Day***|\r\n|\r\n|Run 1\r\n|| 0001 FT  |10:01:05.3200\r\n| 0004 DNF |10:01:40.0000\r\n"
                           "|\r\n|^Total: 3|"
                               + foot);
    QVERIFY(!m_printer->isReducedPrintout);

    m_printer->printEventsNumbers(&proxy, QStringLiteral("Not Arrived"), 0);
    QCOMPARE(out.joined(), "^***Not Arrived***|\r\n|\r\n|Run All\r\n||    1 |ROSSI Mario      \r\n|    2 |BIANCHI-MONTECAT.\r\n"
                           "|    4 |NERI %1 x        \r\n|\r\n|^Total: 3|"
                               + foot);

    // A failure ends the list without total or footer; the layout switch is back.
    FailingEventsProxy failing;
    completeOver(failing, &source);
    m_printer->printEvents(&failing, QStringLiteral("Times of Day"), true, 1);
    const QString text = out.joined();
    QVERIFY(!text.contains(QStringLiteral("Total")));
    QVERIFY(!text.contains(QStringLiteral("****\r\n")));
    QVERIFY(!m_printer->isReducedPrintout);
    m_printer->printEventsNumbers(&failing, QStringLiteral("Not Arrived"), 0);
    QVERIFY(!out.joined().contains(QStringLiteral("Total")));

    // In a group start, a group's not-started start stands for the group.
    m_race->setProgramKind(1);
    NamedRowsModel groupStart(proxyfixture::eventsModelRoles(), Qt::UserRole);
    groupStart.setRows({{{"RowIndex", 0}, {"BibNumber", 1}, {"Run", 1}, {"LogicalChannel", 0},
                         {"Flag", qlonglong(Flags::NP_FLAG | 1)}}});
    EventsListsProxyModel groupProxy;
    completeOver(groupProxy, &groupStart);
    m_printer->printEventsNumbers(&groupProxy, QStringLiteral("Not Started"), 1);
    QVERIFY2(out.joined().contains(QStringLiteral("|Run 1\r\n||Gr|  1 |Juniors          \r\n|")), "group line");
}

// Null and wrong objects are refused with a log line and print nothing.
void TestPrinterLists::wrongObjectsPrintNothing()
{
    openRace();
    Printed out(*m_printer);
    NamedRowsModel wrong(RankingRoles, Qt::UserRole);
    EventsListsProxyModel events;
    for (QObject *object : {static_cast<QObject *>(nullptr), static_cast<QObject *>(&wrong)}) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^printRanking: ")));
        m_printer->printRanking(object, QStringLiteral("x"), false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^printStartingList: ")));
        m_printer->printStartingList(object, false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^printEvents: ")));
        m_printer->printEvents(object, QStringLiteral("x"), false, 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^printEventsNumbers: ")));
        m_printer->printEventsNumbers(object, QStringLiteral("x"), 0);
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^printRanking: ")));
    m_printer->printRanking(&events, QStringLiteral("x"), false);
    QVERIFY(out.take().isEmpty());
}

void TestPrinterLists::disabledPrinterPrintsNothing()
{
    openRace();
    m_printer->setIsEnabled(false);
    Printed out(*m_printer);
    RankingProxyModel ranking;
    StartingListsProxyModel starting;
    m_printer->printRanking(&ranking, QStringLiteral("x"), false);
    m_printer->printStartingList(&starting, false);
    m_printer->printGroups();
    m_printer->printRaceStatistics(1, 0, true);
    m_printer->printAutostart();
    m_printer->printEventsNumbers(new EventsListsProxyModel(this), QStringLiteral("x"), 0);
    QVERIFY(out.take().isEmpty());
}

// The printouts leave through the one emission point: the printout window's
// signal and, byte for byte, the printer port.
void TestPrinterLists::printoutReachesThePort()
{
    openRace();
    QVERIFY(m_printer->openPort(0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, m_printer->port()->serverPort());
    QVERIFY(client.waitForConnected(3000));
    QTRY_COMPARE(m_printer->port()->clientCount(), 1);
    Printed out(*m_printer);
    m_printer->printGroups();
    QByteArray expected;
    for (const QString &text : out.take()) {
        const bool large = text.startsWith(QLatin1Char('^'));
        expected += PrinterPort::toPrinterBytes(large ? text.mid(1) : text, large);
    }
    QVERIFY(expected.contains("#1 Juniors (3)"));
    QByteArray received;
    QTRY_VERIFY((received += client.readAll()).size() >= expected.size());
    QCOMPARE(received, expected);
}

QTEST_MAIN(TestPrinterLists)
#include "tst_printerlists.moc"

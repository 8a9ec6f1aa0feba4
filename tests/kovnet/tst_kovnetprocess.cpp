// Two real programs on one machine keep one race through the mirroring link:
// a master (link on, master role) times a stopwatch race through its event
// generator while a slave (link on) connected to it on loopback times a
// competitor of its own. Afterwards both race files hold the same events,
// every change crossed the link once (the "queued" lines of one side against
// the "applied" lines of the other), and a slave killed in the middle of the
// master's push and started again ends with everything once. The race's other
// lists and its parameters, made on the master as its pages make them, reach
// a slave that is connected and one that connects afterwards.

#include "processhome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <csignal>

namespace {

// Bibs from 1 up at the start, the finish expecting the first on course,
// stops stored at once, no confirm windows.
const QString kpSettings = QStringLiteral(
    "prg:startAutoSearch=1,prg:stopAutoSearch=1,prg:isStopAutoStore=true,prg:confirmTimeStart=0,"
    "prg:confirmTimeLap=0,prg:confirmTimeStop=0,prg:isSkipIsOutAcceptanceWindow=false");

void kpWriteLinkSettings(const testsupport::ProcessHome &home, bool master)
{
    QSettings settings(home.settingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MirroringLinkActive"), true);
    settings.setValue(QStringLiteral("MirroringLinkMaster"), master);
    settings.sync();
}

// The stored events as "id bib channel flags ticks", sorted; the owner bit
// (this device made the event) differs between the two sides by design.
QStringList kpEvents(const QString &file)
{
    if (file.isEmpty())
        return {};
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3,sys\n"
                                 "db=sqlite3.connect('file:%s?mode=ro'%sys.argv[1],uri=True)\n"
                                 "for r in db.execute('SELECT idEvent,BibNumber,LogicalChannel,Flag,Ticks FROM Events'):\n"
                                 "  print('%s %d %d %x %d'%(r[0],r[1],r[2],r[3]&~0x220000,r[4] or 0))\n"),
                  file});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {QStringLiteral("unreadable: ") + QString::fromUtf8(python.readAllStandardError())};
    QStringList rows = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    rows.sort();
    return rows;
}

// How many messages of this kind the log shows as queued or applied.
int kpCount(const QString &log, const QString &what, const QString &type)
{
    // An empty list (the push of an empty race) is acknowledged and changes nothing.
    const QRegularExpression line(
        QStringLiteral("Mirroring link: message \\S+ \\(%1, [1-9]\\d* rows\\) %2").arg(type, what));
    int count = 0;
    for (auto it = line.globalMatch(log); it.hasNext(); it.next())
        ++count;
    return count;
}

void kpStop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Waits until the file holds at least this many events, at most timeoutMs; the count.
int kpWaitEvents(const testsupport::ProcessHome &home, int atLeast, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    while ((count = int(kpEvents(home.raceFile()).size())) < atLeast && !timer.hasExpired(timeoutMs))
        QTest::qSleep(500);
    return count;
}

// Waits until both files hold the same events (the link settles), at most timeoutMs.
bool kpSettle(const testsupport::ProcessHome &a, const testsupport::ProcessHome &b, int expected, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!timer.hasExpired(timeoutMs)) {
        const QStringList left = kpEvents(a.raceFile());
        if (left.size() >= expected && left == kpEvents(b.raceFile()))
            return true;
        QTest::qSleep(500);
    }
    return false;
}

// One query on a race file: the rows' columns joined by "|", the rows by ";".
QString kpQuery(const QString &file, const QString &sql)
{
    if (file.isEmpty())
        return QStringLiteral("no race file");
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3,sys\n"
                                 "sys.stdout.reconfigure(encoding='utf-8')\n"
                                 "db=sqlite3.connect('file:%s?mode=ro'%sys.argv[1],uri=True)\n"
                                 "print(';'.join('|'.join(str(c) for c in r) for r in db.execute(sys.argv[2])))\n"),
                  file, sql});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("unreadable: ") + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Polls the query until it gives the expected text, at most timeoutMs; what it gave last.
QString kpWaitQuery(const testsupport::ProcessHome &home, const QString &sql, const QString &expected, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QString result;
    while ((result = kpQuery(home.raceFile(), sql)) != expected && !timer.hasExpired(timeoutMs))
        QTest::qSleep(500);
    return result;
}

// What an operator makes on the master's pages, each followed by what the page
// then does (hands the list to the link), and what the slave's race must then
// hold. The starting list links an athlete of the row before; the group bibs'
// row adds a range to the group of the row before and sends only the ranges;
// a later row changes what an earlier one made (same query, new result). A new
// race has one board row of its own (address 0); the master adds another.
struct KpKind
{
    const char *name;
    const char *type;
    const char *script;
    const char *query;
    const char *expected;
    // What the slave's pages then show.
    const char *shown;
    const char *shownExpected;
};

const KpKind kpKinds[] = {
    {"athletes", "Athletes",
     "AthletesModel.addQmlObject({idAthlete: '{0b7e5c1a-7a4e-4c57-9d51-2f6a0c3e7b01}', idRace: currentRace.idRace,"
     " BibNumber: 7, Surname: 'ROSSI', Name: 'Anna', Nation: 'ITA'}) && AthletesModel.addQmlObject({idAthlete:"
     " '{0b7e5c1a-7a4e-4c57-9d51-2f6a0c3e7b02}', idRace: currentRace.idRace, BibNumber: 8, Surname: 'MÜLLER',"
     " Name: 'Jörg'}), AthletesModel.sendNetData(), AthletesModel.rowCount()",
     "SELECT BibNumber, Surname, Name FROM Athletes WHERE idRace = (SELECT idRace FROM Races) ORDER BY BibNumber",
     "7|ROSSI|Anna;8|MÜLLER|Jörg", "AthletesModel.getName(8)", "MÜLLER Jörg"},
    {"startingLists", "StartingLists",
     "StartingListModel.insertAutoStart(1, 4, 1, 1), StartingListModel.insert(StartingListModel.rowCount(),"
     " {idStartingList: application.generateGUID(), BibNumber: 7, Run: 1, RowIndex: 5, idRace: currentRace.idRace,"
     " idAthlete: '{0b7e5c1a-7a4e-4c57-9d51-2f6a0c3e7b01}'}), StartingListModel.sendNetData(),"
     " StartingListModel.count(1)",
     "SELECT group_concat(Entry) FROM (SELECT s.BibNumber || ifnull(':' || a.Name, '') AS Entry FROM StartingLists s"
     " LEFT JOIN Athletes a ON a.idAthlete = s.idAthlete WHERE s.Run = 1 AND s.idRace = (SELECT idRace FROM Races)"
     " ORDER BY s.BibNumber)",
     "1,2,3,4,7:Anna", "StartingListModel.count(1)", "5"},
    {"groups", "Groups",
     "GroupsModel.addGroup(1, 0, 'Elite'), GroupsModel.addGroup(1, 1, 'Masters'), GroupsModel.sendNetData(),"
     " GroupsModel.count(1)",
     "SELECT GroupIndex, GroupName FROM Groups WHERE Run = 1 AND idRace = (SELECT idRace FROM Races)"
     " ORDER BY GroupIndex",
     "0|Elite;1|Masters", "GroupsModel.getGroupName(1, 1)", "Masters"},
    {"groupBibs", "GroupBibs",
     "GroupsModel.addGroup(1, 1, 0, 'Masters', 20, 29), GroupBibsModel.sendNetData(), GroupBibsModel.rowCount()",
     "SELECT g.GroupName, b.BibFrom, b.BibTo FROM GroupBibs b JOIN Groups g ON g.idGroup = b.idGroup"
     " WHERE g.idRace = (SELECT idRace FROM Races)",
     "Masters|20|29", "GroupsModel.getGroupNameByBibNumber(25, 1)", "Masters"},
    {"parameters", "Commands",
     "currentRace.tieMode = 0, currentRace.speedUnit = 3, currentRace.saveRaceParameters(),"
     " currentRace.sendNetData(true, true), currentRace.tieMode",
     "SELECT ParameterName, DataValue FROM Settings WHERE ParameterName IN ('TieMode', 'SpeedUnit')"
     " AND idRace = (SELECT idRace FROM Races) ORDER BY ParameterName",
     "SpeedUnit|3;TieMode|0", "currentRace.tieMode + '/' + currentRace.speedUnit", "0/3"},
    {"raceSettings", "Commands",
     "prgOStopwatch.startAutoSearch = 2, currentRace.saveRaceParameters(), currentRace.isSettingChanged = true,"
     " currentRace.sendNetData(), prgOStopwatch.startAutoSearch",
     "SELECT DataValue FROM Settings WHERE ParameterName = 'StartAutoSearch' AND idRace = (SELECT idRace FROM Races)",
     "2", "prgOStopwatch.startAutoSearch", "2"},
    {"displayboards", "Displayboards",
     "DisplayboardModel.set(null, 2), DisplayboardModel.sendNetData(), DisplayboardModel.rowCount()",
     "SELECT RowIndex, DisplayboardIndex FROM Displayboards WHERE idRace = (SELECT idRace FROM Races)"
     " ORDER BY RowIndex",
     "0|83;1|2", "DisplayboardModel.rowCount()", "2"},
    {"athleteChanged", "Athletes",
     "AthletesModel.updateQmlObject({idAthlete: '{0b7e5c1a-7a4e-4c57-9d51-2f6a0c3e7b01}', Surname: 'BIANCHI'}),"
     " AthletesModel.remove('{0b7e5c1a-7a4e-4c57-9d51-2f6a0c3e7b02}'), AthletesModel.sendNetData(),"
     " AthletesModel.rowCount()",
     "SELECT BibNumber, Surname, Name FROM Athletes WHERE idRace = (SELECT idRace FROM Races) ORDER BY BibNumber",
     "7|BIANCHI|Anna", "AthletesModel.getName(7) + '/' + AthletesModel.getName(8)", "BIANCHI Anna/"},
};

// Runs a script where the program's pages see its objects; what it gave (the log line's end).
QString kpRunScript(const testsupport::ProcessHome &home, const QString &page, const QString &name,
                    const QString &script)
{
    // Written beside the folder and moved in whole: the program never reads half a script.
    const QString file = name + QStringLiteral(".js");
    QFile out(page + QStringLiteral("/../") + file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("not written");
    out.write(script.toUtf8());
    out.close();
    if (!QFile::rename(out.fileName(), page + QLatin1Char('/') + file))
        return QStringLiteral("not moved");
    const QString mark = QStringLiteral("page script %1 gave ").arg(file);
    if (!home.waitFor(mark, 30000))
        return QStringLiteral("not run");
    const QString log = home.log();
    const int at = int(log.indexOf(mark)) + int(mark.size());
    return log.mid(at, log.indexOf(QLatin1Char('\n'), at) - at);
}

// Runs the script on the slave until it shows the expected text (the lists
// reach its pages after they are stored), at most ten times; what it gave last.
QString kpWaitShown(const testsupport::ProcessHome &home, const QString &page, const QString &name,
                    const QString &script, const QString &expected)
{
    QString gave;
    for (int attempt = 0; attempt < 10; ++attempt) {
        gave = kpRunScript(home, page, name + QStringLiteral("-shown-") + QString::number(attempt), script);
        if (gave == expected)
            break;
        QTest::qSleep(500);
    }
    return gave;
}

} // namespace

class TestKovNetProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timedRaceMirrored();
    void slaveKilledDuringThePush();
    void listReachesAConnectedSlave_data();
    void listReachesAConnectedSlave();
    void listsPushedToASlaveThatConnects();
    void cleanupTestCase();

private:
    // A master and a slave, connected, kept for every row of the table.
    struct Pair
    {
        testsupport::ProcessHome master;
        testsupport::ProcessHome slave;
        QString page;
        QString slavePage;
        std::unique_ptr<QProcess> masterProcess;
        std::unique_ptr<QProcess> slaveProcess;
    };
    // A new race with the link on in that role; the folder of its page scripts in page.
    static std::unique_ptr<QProcess> startLinked(testsupport::ProcessHome &home, bool master, QString &page);
    std::unique_ptr<Pair> m_pair;
};

void TestKovNetProcess::timedRaceMirrored()
{
    testsupport::ProcessHome master;
    testsupport::ProcessHome slave;
    kpWriteLinkSettings(master, true);
    kpWriteLinkSettings(slave, false);

    // The master lets about nine seconds pass (releases make nothing) while its
    // slave connects, then times six: starts, then the finishes.
    QString masterSteps = QStringLiteral("every=300,") + kpSettings + QStringLiteral(",prg:init");
    for (int i = 0; i < 30; ++i)
        masterSteps += QStringLiteral(",561R");
    masterSteps += QStringLiteral(",560F,560F,560F,560F,560F,560F,561F,561F,561F,561F,561F,561F");
    auto masterProcess = master.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                                       {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                                       {QStringLiteral("ORVIX_TEST_IMPULSES"), masterSteps}});
    QVERIFY(masterProcess->waitForStarted());
    QVERIFY2(master.waitFor(QStringLiteral("Test action newRace done")), qPrintable(master.log().right(3000)));

    // The slave times one competitor of its own: a start and a finish.
    auto slaveProcess = slave.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                                     {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                                     {QStringLiteral("ORVIX_TEST_IMPULSES"),
                                      QStringLiteral("every=400,") + kpSettings
                                          + QStringLiteral(",prg:init,560F,561R,561R,561F")}});
    QVERIFY(slaveProcess->waitForStarted());
    QVERIFY2(master.waitFor(QStringLiteral("Mirroring link: slave connected")), qPrintable(master.log().right(3000)));
    QVERIFY2(slave.waitFor(QStringLiteral("Test impulses done 4")), qPrintable(slave.log().right(3000)));
    QVERIFY2(master.waitFor(QStringLiteral("Test impulses done 42"), 120000), qPrintable(master.log().right(3000)));

    // Two of the slave, twelve of the master.
    QVERIFY2(kpSettle(master, slave, 14, 60000),
             qPrintable(kpEvents(master.raceFile()).join(QLatin1Char('\n')) + QStringLiteral("\n--\n")
                        + kpEvents(slave.raceFile()).join(QLatin1Char('\n'))));

    // Each side applied what the other queued (the last acknowledgements may
    // still be on their way), and nothing came back: an event applied from the
    // link is not sent again.
    const auto crossed = [](const testsupport::ProcessHome &from, const testsupport::ProcessHome &to) {
        QElapsedTimer timer;
        timer.start();
        int queued = 0;
        int applied = 0;
        do {
            queued = kpCount(from.log(), QStringLiteral("queued"), QStringLiteral("Events"));
            applied = kpCount(to.log(), QStringLiteral("applied"), QStringLiteral("Events"));
            if (queued == applied)
                break;
            QTest::qSleep(500);
        } while (!timer.hasExpired(30000));
        return qMakePair(queued, applied);
    };
    const auto masterToSlave = crossed(master, slave);
    QVERIFY(masterToSlave.first > 0);
    QCOMPARE(masterToSlave.second, masterToSlave.first);
    const auto slaveToMaster = crossed(slave, master);
    QCOMPARE(slaveToMaster.second, slaveToMaster.first);
    const QString slaveLog = slave.log();
    // The slave queued only its own changes: its two events (each stored, then confirmed or
    // ranked) and its pushes on connecting — never one per master event.
    QVERIFY2(kpCount(slaveLog, QStringLiteral("queued"), QStringLiteral("Events")) < 12,
             qPrintable(QString::number(kpCount(slaveLog, QStringLiteral("queued"), QStringLiteral("Events")))));

    kpStop(*slaveProcess);
    kpStop(*masterProcess);
}

void TestKovNetProcess::slaveKilledDuringThePush()
{
    testsupport::ProcessHome master;
    testsupport::ProcessHome slave;
    kpWriteLinkSettings(master, true);
    kpWriteLinkSettings(slave, false);

    // A master with a race of 150 timed athletes, no slave yet.
    QString presses;
    for (int i = 0; i < 150; ++i)
        presses += QStringLiteral(",560F");
    for (int i = 0; i < 150; ++i)
        presses += QStringLiteral(",561F");
    auto masterProcess = master.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                                       {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                                       {QStringLiteral("ORVIX_TEST_IMPULSES"),
                                        kpSettings + QStringLiteral(",prg:init") + presses}});
    QVERIFY(masterProcess->waitForStarted());
    QVERIFY2(master.waitFor(QStringLiteral("Test impulses done 300"), 300000), qPrintable(master.log().right(3000)));
    const int stored = kpWaitEvents(master, 300, 120000);
    QVERIFY2(stored >= 300, qPrintable(QString::number(stored)));

    // The slave connects and dies while the master's changes still stream in
    // (the master kept every change made while no slave was there, and sends
    // them one at a time behind its push).
    auto slaveProcess = slave.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")}});
    QVERIFY(slaveProcess->waitForStarted());
    QVERIFY2(slave.waitFor(QStringLiteral("Test action newRace done")), qPrintable(slave.log().right(3000)));
    QVERIFY2(slave.waitFor(QStringLiteral("rows) applied")), qPrintable(slave.log().right(3000)));
    slaveProcess->kill();
    slaveProcess->waitForFinished(5000);
    const int before = int(kpEvents(slave.raceFile()).size());
    QVERIFY2(before > 0 && before < stored, qPrintable(QString::number(before)));

    // Started again, it brings back the race it was killed in, and gets everything once.
    slaveProcess = slave.start({});
    QVERIFY(slaveProcess->waitForStarted());
    const bool settled = kpSettle(master, slave, stored, 120000);
    QVERIFY2(settled,
             qPrintable(QStringLiteral("master %1 slave %2")
                            .arg(kpEvents(master.raceFile()).size())
                            .arg(kpEvents(slave.raceFile()).size())));
    // Once: no event twice under another id, and the master holds no echo.
    QStringList instants;
    for (const QString &row : kpEvents(slave.raceFile()))
        instants << row.section(QLatin1Char(' '), 1);
    instants.removeDuplicates();
    QCOMPARE(instants.size(), kpEvents(slave.raceFile()).size());
    QCOMPARE(kpEvents(master.raceFile()).size(), stored);

    kpStop(*slaveProcess);
    kpStop(*masterProcess);
}

std::unique_ptr<QProcess> TestKovNetProcess::startLinked(testsupport::ProcessHome &home, bool master, QString &page)
{
    kpWriteLinkSettings(home, master);
    page = home.dataFolder() + QStringLiteral("/../page");
    QDir().mkpath(page);
    return home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                       {QStringLiteral("ORVIX_TEST_BOARD_PAGE"), page}});
}

void TestKovNetProcess::listReachesAConnectedSlave_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownExpected");
    for (const KpKind &kind : kpKinds)
        QTest::newRow(kind.name) << QString::fromUtf8(kind.type) << QString::fromUtf8(kind.script)
                                 << QString::fromUtf8(kind.query) << QString::fromUtf8(kind.expected)
                                 << QString::fromUtf8(kind.shown) << QString::fromUtf8(kind.shownExpected);
}

void TestKovNetProcess::listReachesAConnectedSlave()
{
    QFETCH(QString, type);
    QFETCH(QString, script);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QFETCH(QString, shown);
    QFETCH(QString, shownExpected);

    if (!m_pair) {
        auto pair = std::make_unique<Pair>();
        pair->masterProcess = startLinked(pair->master, true, pair->page);
        QVERIFY(pair->masterProcess->waitForStarted());
        QVERIFY2(pair->master.waitFor(QStringLiteral("Test action newRace done")),
                 qPrintable(pair->master.log().right(3000)));
        pair->slaveProcess = startLinked(pair->slave, false, pair->slavePage);
        QVERIFY(pair->slaveProcess->waitForStarted());
        QVERIFY2(pair->master.waitFor(QStringLiteral("Mirroring link: slave connected")),
                 qPrintable(pair->master.log().right(3000)));
        QVERIFY2(pair->slave.waitFor(QStringLiteral("Test action newRace done")),
                 qPrintable(pair->slave.log().right(3000)));
        m_pair = std::move(pair);
    }
    // Nothing of it on the slave before the master makes it.
    QVERIFY(kpQuery(m_pair->slave.raceFile(), query) != expected);
    const QString gave = kpRunScript(m_pair->master, m_pair->page, QString::fromUtf8(QTest::currentDataTag()), script);
    QVERIFY2(!gave.startsWith(QLatin1String("not ")) && !gave.contains(QLatin1String("error")), qPrintable(gave));
    // The master holds it, then the slave.
    QCOMPARE(kpQuery(m_pair->master.raceFile(), query), expected);
    const QString held = kpWaitQuery(m_pair->slave, query, expected, 30000);
    QVERIFY2(held == expected, qPrintable(held + QStringLiteral("\n") + m_pair->slave.log().right(3000)));
    // And its pages show it.
    QCOMPARE(kpWaitShown(m_pair->slave, m_pair->slavePage, QString::fromUtf8(QTest::currentDataTag()), shown,
                         shownExpected),
             shownExpected);
    // What the slave applied is not sent back: the master applies none of this kind.
    QVERIFY(kpCount(m_pair->slave.log(), QStringLiteral("applied"), type) > 0);
    QCOMPARE(kpCount(m_pair->slave.log(), QStringLiteral("queued"), type), 0);
    QCOMPARE(kpCount(m_pair->master.log(), QStringLiteral("applied"), type), 0);
}

void TestKovNetProcess::listsPushedToASlaveThatConnects()
{
    // The pair of the table holds the link's port.
    cleanupTestCase();
    // The master makes everything while no slave is there.
    testsupport::ProcessHome master;
    testsupport::ProcessHome slave;
    QString page;
    QString slavePage;
    auto masterProcess = startLinked(master, true, page);
    QVERIFY(masterProcess->waitForStarted());
    QVERIFY2(master.waitFor(QStringLiteral("Test action newRace done")), qPrintable(master.log().right(3000)));
    for (const KpKind &kind : kpKinds) {
        const QString gave = kpRunScript(master, page, QString::fromUtf8(kind.name), QString::fromUtf8(kind.script));
        QVERIFY2(!gave.startsWith(QLatin1String("not ")) && !gave.contains(QLatin1String("error")),
                 qPrintable(QString::fromUtf8(kind.name) + QStringLiteral(": ") + gave));
    }

    // A slave that connects afterwards gets all of it from the master's push,
    // as the last row of each query left it.
    auto slaveProcess = startLinked(slave, false, slavePage);
    QVERIFY(slaveProcess->waitForStarted());
    QVERIFY2(master.waitFor(QStringLiteral("Mirroring link: slave connected")), qPrintable(master.log().right(3000)));
    QSet<QString> checked;
    for (auto it = std::rbegin(kpKinds); it != std::rend(kpKinds); ++it) {
        const KpKind &kind = *it;
        if (checked.contains(QString::fromUtf8(kind.query)))
            continue;
        checked.insert(QString::fromUtf8(kind.query));
        const QString held = kpWaitQuery(slave, QString::fromUtf8(kind.query), QString::fromUtf8(kind.expected), 30000);
        QVERIFY2(held == QString::fromUtf8(kind.expected),
                 qPrintable(QString::fromUtf8(kind.name) + QStringLiteral(": ") + held + QStringLiteral("\n")
                            + slave.log().right(3000)));
        const QString shown = kpWaitShown(slave, slavePage, QString::fromUtf8(kind.name), QString::fromUtf8(kind.shown),
                                          QString::fromUtf8(kind.shownExpected));
        QVERIFY2(shown == QString::fromUtf8(kind.shownExpected),
                 qPrintable(QString::fromUtf8(kind.name) + QStringLiteral(" shows ") + shown));
    }

    kpStop(*slaveProcess);
    kpStop(*masterProcess);
}

void TestKovNetProcess::cleanupTestCase()
{
    if (!m_pair)
        return;
    kpStop(*m_pair->slaveProcess);
    kpStop(*m_pair->masterProcess);
    m_pair.reset();
}

QTEST_GUILESS_MAIN(TestKovNetProcess)
#include "tst_kovnetprocess.moc"

// The real program: impulses made by its event generator, as the tool bar
// makes them, become rows of the raw-events journal and of the race's Events;
// and a program killed while a thousand impulses arrive loses none of those
// that reached the journal and stores none twice once it is started again.
// The impulses and the race settings are asked for through ORVIX_TEST_ACTION,
// ORVIX_TEST_RACE and ORVIX_TEST_IMPULSES.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <memory>
#include "../testpaths.h"

namespace {

constexpr qint64 Confirmed = 0x200000;
constexpr qint64 Owner = 0x20000;
constexpr qint64 Memo = 0x1000000;
constexpr qint64 Skip = 0x8000;

struct Row
{
    QString id;
    qint64 physical = 0;
    qint64 logical = 0;
    qint64 ticks = 0;
    qint64 flag = 0;
    qint64 bib = 0;
    qint64 run = 0;
};

QList<Row> rows(const QString &path, const QString &statement)
{
    const QString name = QUuid::createUuid().toString();
    QList<Row> result;
    // A program killed early may not have made the file yet: nothing was stored.
    if (path.isEmpty() || !QFile::exists(path))
        return result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery query(db);
        // The same when it was killed before the file got its tables.
        if (!query.exec(statement) && !query.lastError().text().contains(QLatin1String("no such table")))
            qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
        while (query.next()) {
            Row row;
            row.id = query.value(0).toString();
            row.physical = query.value(1).toLongLong();
            row.logical = query.value(2).toLongLong();
            row.ticks = query.value(3).toLongLong();
            row.flag = query.value(4).toLongLong();
            row.bib = query.value(5).toLongLong();
            row.run = query.value(6).toLongLong();
            result << row;
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

class Home
{
public:
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/ZELK/Orvix")); }
    QString log() const
    {
        QFile file(dataFolder() + QStringLiteral("/Orvix.log"));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString raceFile() const
    {
        const QStringList files = QDir(dataFolder()).entryList({QStringLiteral("OrvixDB*.qvb")}, QDir::Files);
        return files.size() == 1 ? QDir(dataFolder()).filePath(files.first()) : QString();
    }
    QString journalFile() const { return dataFolder() + QStringLiteral("/RawEventsDB.db"); }
    QList<Row> journal() const
    {
        return rows(journalFile(), QStringLiteral("SELECT idRawEvent, PhysicalChannel, LogicalChannel, Ticks, Flag, "
                                                  "BibNumber, 0 FROM RawEvents ORDER BY Ticks"));
    }
    QList<Row> events() const
    {
        return rows(raceFile(), QStringLiteral("SELECT idEvent, PhysicalChannel, LogicalChannel, Ticks, Flag, "
                                               "BibNumber, Run FROM Events ORDER BY Ticks"));
    }

    // Starts the program with these variables; the caller waits and ends it.
    std::unique_ptr<QProcess> start(const QMap<QString, QString> &variables)
    {
        QFile::remove(dataFolder() + QStringLiteral("/Orvix.log"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
        for (const QString &name : {QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("ORVIX_TEST_RACE"),
                                    QStringLiteral("ORVIX_TEST_IMPULSES")})
            env.remove(name);
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            env.insert(it.key(), it.value());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(testsupport::testPath("ORVIX_EXECUTABLE"), {});
        return process;
    }

    bool waitFor(const QString &text, int timeoutMs = 60000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!log().contains(text)) {
            if (timer.hasExpired(timeoutMs))
                return false;
            QTest::qSleep(20);
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
};

bool stop(QProcess &process, int signalNumber)
{
    ::kill(pid_t(process.processId()), signalNumber);
    return process.waitForFinished(30000);
}

} // namespace

class TestIntakeProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void impulsesBecomeRows();
    void killWhileImpulsesArrive();
};

// One stopwatch race; each line of the table is one press (F) or release (R)
// of an input, or a race setting between them.
void TestIntakeProcess::impulsesBecomeRows()
{
    Home home;
    const QString impulses = QStringLiteral(
        "560F,560R,561F,563F,"
        "set:isInMemo=true,set:memoFilterSource=65531,560F,561F,563F,"
        "set:isInMemo=false,set:isTovantiFilterEnabled=true,191F,177F,176F,564F");
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"), QStringLiteral("holdoff=0")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), impulses}});
    QVERIFY(process->waitForStarted());
    QVERIFY2(home.waitFor(QStringLiteral("Test impulses done 11")), qPrintable(home.log().right(3000)));
    // Killed, so that the journal keeps its handled rows as well.
    QVERIFY(stop(*process, SIGKILL));

    struct Expected
    {
        qint64 physical;
        qint64 logical;
        qint64 journalFlag;
        qint64 eventFlag; // 0: no event
    };
    // In time order; the release of 560 makes nothing (the inputs trigger on
    // the falling edge), the laps are queued for the stopwatch in memo mode
    // too, the smart filter stores radio impulses without bib as skipped.
    const QList<Expected> table {
        {560, 0, 1, 0},
        {561, 65535, 1, 0},
        {563, 1, 1, 0},
        {560, 0, Confirmed, Confirmed | Owner | Memo | 0x1},
        {561, 65535, Confirmed, Confirmed | Owner | Memo | 0x4},
        {563, 1, 1, 0},
        {191, 65535, Confirmed, Confirmed | Owner | Skip | 0x4},
        {177, 1, Confirmed, Confirmed | Owner | Skip | 0x2},
        {176, 0, Confirmed, Confirmed | Owner | Skip | 0x1},
        {564, 2, 1, 0},
    };
    const QList<Row> journal = home.journal();
    const QList<Row> events = home.events();
    QCOMPARE(journal.size(), table.size());
    int stored = 0;
    for (int i = 0; i < table.size(); ++i) {
        const Expected &e = table.at(i);
        const Row &raw = journal.at(i);
        QCOMPARE(raw.physical, e.physical);
        QCOMPARE(raw.logical, e.logical);
        QCOMPARE(raw.flag, e.journalFlag);
        if (!e.eventFlag)
            continue;
        QVERIFY(stored < events.size());
        const Row &event = events.at(stored++);
        QCOMPARE(event.id, raw.id);
        QCOMPARE(event.physical, e.physical);
        QCOMPARE(event.logical, e.logical);
        QCOMPARE(event.flag, e.eventFlag);
        QCOMPARE(event.bib, qint64(0));
        QCOMPARE(event.run, qint64(1));
        QCOMPARE(event.ticks, raw.ticks);
        QCOMPARE(event.ticks % 5, qint64(0));
    }
    QCOMPARE(events.size(), stored);
}

// Killed at a random moment while a thousand impulses arrive in memo mode,
// then started again: the program reopens the race by itself and takes up
// the journal. Every impulse of the journal ends as exactly one event.
// ORVIX_KILL_RUNS sets the number of rounds (3 by default).
void TestIntakeProcess::killWhileImpulsesArrive()
{
    const int rounds = qEnvironmentVariableIsSet("ORVIX_KILL_RUNS") ? qEnvironmentVariableIntValue("ORVIX_KILL_RUNS")
                                                                    : 3;
    QStringList tokens {QStringLiteral("every=2")};
    for (int i = 0; i < 1000; ++i)
        tokens << (i % 2 ? QStringLiteral("561F") : QStringLiteral("560F"));
    const QString settings = QStringLiteral("holdoff=0,set:isInMemo=true,set:memoFilterSource=65531");
    for (int round = 0; round < rounds; ++round) {
        Home home;
        const int killAfterMs = int(QRandomGenerator::global()->bounded(2600));
        auto first = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                                 {QStringLiteral("ORVIX_TEST_RACE"), settings},
                                 {QStringLiteral("ORVIX_TEST_IMPULSES"), tokens.join(QLatin1Char(','))}});
        QVERIFY(first->waitForStarted());
        QVERIFY2(home.waitFor(QStringLiteral("Test impulses started")), qPrintable(home.log().right(3000)));
        QTest::qSleep(killAfterMs);
        QVERIFY(stop(*first, SIGKILL));
        const QList<Row> before = home.journal();
        const QList<Row> storedBefore = home.events();
        int unconfirmed = 0;
        for (const Row &raw : before)
            unconfirmed += (raw.flag & Confirmed) ? 0 : 1;

        auto second = home.start({{QStringLiteral("ORVIX_TEST_RACE"), settings}});
        QVERIFY(second->waitForStarted());
        QVERIFY2(home.waitFor(QStringLiteral("Raw events replayed")), qPrintable(home.log().right(3000)));
        QVERIFY(stop(*second, SIGTERM));

        QSet<QString> journalIds;
        for (const Row &raw : before)
            journalIds.insert(raw.id);
        QCOMPARE(journalIds.size(), before.size());
        const QList<Row> after = home.events();
        QSet<QString> eventIds;
        for (const Row &event : after) {
            QVERIFY2(!eventIds.contains(event.id), "stored twice");
            eventIds.insert(event.id);
        }
        QCOMPARE(eventIds, journalIds);
        // Handled now, so the clean close dropped them.
        QCOMPARE(home.journal().size(), 0);
        qInfo("round %d: killed after %d ms, %lld impulses journaled, %lld stored before the kill, %d unconfirmed, "
              "%lld events after the restart",
              round + 1, killAfterMs, qint64(before.size()), qint64(storedBefore.size()), unconfirmed,
              qint64(after.size()));
    }
}

QTEST_GUILESS_MAIN(TestIntakeProcess)
#include "tst_intakeprocess.moc"

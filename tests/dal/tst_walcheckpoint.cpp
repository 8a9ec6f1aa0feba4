// The race file's write-ahead log with the automatic checkpoint off: copied
// aside as writers commit, bounded under many writes, emptied when the pool
// closes; a busy database is no error.

#include "racefixture.h"
#include "walcheckpoint.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <memory>

using namespace racefixture;
namespace Pool = Vq::Kov3::Dal_QxORM;
namespace Checkpoint = Vq::Kov3::Dal_QxORM::RaceFileCheckpoint;
using Pool::WalCheckpointMode;

namespace {

constexpr int FillerBytes = 600;

bool fill(int row)
{
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Filler (id, payload) VALUES (:id, :payload)"));
    q.bindValue(QStringLiteral(":id"), row);
    q.bindValue(QStringLiteral(":payload"), QString(FillerBytes, QLatin1Char('a' + row % 26)));
    return q.exec();
}

// Frames of the log file: a 32-byte header, then a 24-byte header per page.
qint64 walFrames(const QString &path, qint64 pageSize)
{
    const qint64 size = QFileInfo(path + QStringLiteral("-wal")).size();
    return size <= 32 ? 0 : (size - 32) / (pageSize + 24);
}

} // namespace

class TestWalCheckpoint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Pool::closePool(); }
    void logStaysBounded_data();
    void logStaysBounded();
    void quietLogIsCopiedOnTimer();
    void closedRaceIsOneFile_data();
    void closedRaceIsOneFile();
    void busyDatabaseIsNoError();
};

void TestWalCheckpoint::logStaysBounded_data()
{
    QTest::addColumn<int>("commits");
    QTest::addColumn<int>("burst");     // commits between two pauses; 0: none
    QTest::addColumn<int>("maxFrames"); // the log's longest
    // The writer's pauses let the copies aside catch up: the log starts over
    // long before its writer would copy it.
    QTest::newRow("bursts with pauses") << 3000 << 50 << Checkpoint::WriterPages / 2;
    // A writer that never pauses copies the log itself once it is long.
    QTest::newRow("writer without pause") << 6000 << 0 << Checkpoint::WriterPages + 50;
}

void TestWalCheckpoint::logStaysBounded()
{
    QFETCH(int, commits);
    QFETCH(int, burst);
    QFETCH(int, maxFrames);
    RaceFile file;
    file.open();
    QCOMPARE(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt(), 0);
    QVERIFY(execute(QStringLiteral("CREATE TABLE Filler (id INTEGER PRIMARY KEY, payload TEXT)")));
    const qint64 pageSize = scalar(QStringLiteral("PRAGMA page_size")).toLongLong();

    qint64 longest = 0;
    for (int i = 0; i < commits; ++i) {
        QVERIFY(fill(i));
        longest = qMax(longest, walFrames(file.path(), pageSize));
        if (burst > 0 && i % burst == burst - 1)
            QThread::msleep(10);
    }
    qInfo("longest log: %lld frames", longest);
    // Every commit wrote at least one page: unchecked, the log would hold
    // them all.
    QVERIFY2(longest <= maxFrames, qPrintable(QStringLiteral("%1 frames").arg(longest)));
    QVERIFY(Checkpoint::completedCount() > 0);

    // Once the last copy is done the log is copied whole: the next commit
    // writes it from its beginning.
    Checkpoint::waitForIdle();
    QVERIFY(Pool::checkpointWal(file.path(), WalCheckpointMode::Passive, "Test"));
    QVERIFY(fill(commits));
    QVERIFY(walFrames(file.path(), pageSize) >= 1);
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery frames(db);
    QVERIFY(frames.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) && frames.next());
    QVERIFY2(frames.value(1).toInt() <= 4, qPrintable(frames.value(1).toString()));
    frames.finish();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Filler")).toInt(), commits + 1);
}

void TestWalCheckpoint::quietLogIsCopiedOnTimer()
{
    // Fewer commits than a batch, then nothing: the timer copies them.
    RaceFile file;
    file.open();
    QVERIFY(execute(QStringLiteral("CREATE TABLE Filler (id INTEGER PRIMARY KEY, payload TEXT)")));
    Checkpoint::waitForIdle();
    const int before = Checkpoint::completedCount();
    for (int i = 0; i < 5; ++i)
        QVERIFY(fill(i));
    QTRY_VERIFY_WITH_TIMEOUT(Checkpoint::completedCount() > before, 5 * Checkpoint::IntervalMs);
}

void TestWalCheckpoint::closedRaceIsOneFile_data()
{
    QTest::addColumn<bool>("otherThreadConnected");
    QTest::newRow("only this thread's connection") << false;
    // A worker's connection is dropped on its next access only.
    QTest::newRow("a worker's connection still open") << true;
}

void TestWalCheckpoint::closedRaceIsOneFile()
{
    QFETCH(bool, otherThreadConnected);
    constexpr int rows = 300;
    RaceFile file;
    file.open();
    QVERIFY(execute(QStringLiteral("CREATE TABLE Filler (id INTEGER PRIMARY KEY, payload TEXT)")));
    QSemaphore written;
    QSemaphore release;
    std::unique_ptr<QThread> worker;
    const auto letGo = qScopeGuard([&]() {
        if (worker) {
            release.release();
            worker->wait(30000);
        }
    });
    if (otherThreadConnected) {
        worker.reset(QThread::create([&]() {
            fill(rows);
            written.release();
            release.acquire();
        }));
        worker->start();
        QVERIFY(written.tryAcquire(1, 30000));
    }
    for (int i = 0; i < rows; ++i)
        QVERIFY(fill(i));
    QVERIFY(QFileInfo(file.path() + QStringLiteral("-wal")).size() > 0);

    Pool::closePool();
    const QFileInfo wal(file.path() + QStringLiteral("-wal"));
    QVERIFY2(!wal.exists() || wal.size() == 0, qPrintable(QString::number(wal.size())));

    // Everything is in the file itself.
    const QString name = QStringLiteral("closedRace");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file.path());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Filler")) && q.next());
        QCOMPARE(q.value(0).toInt(), otherThreadConnected ? rows + 1 : rows);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void TestWalCheckpoint::busyDatabaseIsNoError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.db"));
    const QString name = QStringLiteral("holder");
    {
        // A connection in exclusive locking mode keeps every other out.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (x)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
        q.finish();

        QTest::failOnWarning(QRegularExpression(QStringLiteral("checkpoint")));
        QVERIFY(!Pool::checkpointWal(path, WalCheckpointMode::Passive, "Test"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QVERIFY(Pool::checkpointWal(path, WalCheckpointMode::Passive, "Test"));
}

QTEST_GUILESS_MAIN(TestWalCheckpoint)
#include "tst_walcheckpoint.moc"

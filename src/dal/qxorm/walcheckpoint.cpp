#include "walcheckpoint.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Vq::Kov3::Dal_QxORM {

namespace {

// Another checkpoint holds the log, or a reader a page the copy needs.
bool isBusy(int code)
{
    code &= 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

} // namespace

// On SQLite's own connection rather than a registered Qt one: nothing of it
// shows among the program's connections, and a missing file is never created.
bool checkpointWal(const QString &path, WalCheckpointMode mode, const char *purpose, int passes)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        qWarning("%s checkpoint: %s", purpose, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    // A passive pass never waits for the writer; what is locked now is left to
    // the next. Truncating waits for readers to finish, as long as the pool's
    // connections would.
    sqlite3_busy_timeout(db, mode == WalCheckpointMode::Passive ? 100 : 5000);
    // A connection that has read nothing yet has not opened the log: its
    // checkpoint would copy nothing. The header read opens it.
    rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (isBusy(rc))
            qDebug("%s checkpoint: busy, left to the next one", purpose);
        else
            qWarning("%s checkpoint: %s", purpose, sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    const int sqliteMode = mode == WalCheckpointMode::Passive ? SQLITE_CHECKPOINT_PASSIVE : SQLITE_CHECKPOINT_TRUNCATE;
    // A pass copies the log as long as it was when the pass began; a writer
    // that commits meanwhile leaves more. Another pass follows until one finds
    // nothing new: only a log copied whole starts over from its beginning at
    // the next commit.
    bool complete = false;
    int lastLength = -1;
    for (int pass = 0; pass < passes && !complete; ++pass) {
        if (pass > 0)
            QThread::msleep(1);
        int length = 0;
        int copied = 0;
        rc = sqlite3_wal_checkpoint_v2(db, nullptr, sqliteMode, &length, &copied);
        if (rc == SQLITE_OK) {
            complete = length == copied && (passes == 1 || length == lastLength);
            lastLength = length;
        } else if (isBusy(rc)) {
            qDebug("%s checkpoint: busy, left to the next one", purpose);
        } else {
            qWarning("%s checkpoint: %s", purpose, sqlite3_errmsg(db));
            break;
        }
    }
    sqlite3_close(db);
    return complete;
}

namespace RaceFileCheckpoint {

namespace {

constexpr int AsidePasses = 10;

struct State
{
    std::mutex checkpointing; // held by whoever copies the race file's log
    QMutex fileLock;          // guards path and timer
    QString path;             // empty while no pool is open
    QPointer<QTimer> timer;
    std::atomic<bool> active{false};
    std::atomic<int> commits{0};   // since the last checkpoint was asked for
    std::atomic<int> pagesMark{0}; // the log's length when it was asked for
    std::atomic<int> completed{0};
    std::mutex idleLock;
    std::condition_variable idle;
    bool queued = false; // under idleLock
};

// Never destroyed: a pool thread may still finish a checkpoint while the
// program's statics go.
State &state()
{
    static State *const s = new State;
    return *s;
}

void runAside()
{
    State &s = state();
    {
        const std::lock_guard<std::mutex> copying(s.checkpointing);
        QString path;
        {
            const QMutexLocker locker(&s.fileLock);
            path = s.path;
        }
        // A closed pool's file may be deleted or reopened by now: opening a
        // missing one would create it.
        if (!path.isEmpty() && QFileInfo::exists(path)
            && checkpointWal(path, WalCheckpointMode::Passive, "Race file", AsidePasses))
            ++s.completed;
    }
    {
        const std::lock_guard<std::mutex> locker(s.idleLock);
        s.queued = false;
    }
    s.idle.notify_all();
}

// Asks for one checkpoint aside; false when one is already queued or running.
bool scheduleAside()
{
    State &s = state();
    {
        const std::lock_guard<std::mutex> locker(s.idleLock);
        if (s.queued || !s.active)
            return false;
        s.queued = true;
    }
    s.commits = 0;
    QThreadPool::globalInstance()->start(&runAside);
    return true;
}

// Called by SQLite after every commit of a pool connection, in the writing
// thread, once the write lock is released; pages is the log's length.
int onWalCommit(void *, sqlite3 *db, const char *databaseName, int pages)
{
    State &s = state();
    if (!s.active)
        return SQLITE_OK;
    const int commits = ++s.commits;
    if (pages >= WriterPages) {
        // Waits for a copy aside that is running: this writer holds no lock
        // of the file here, and it writes nothing more until the log is
        // copied.
        const std::lock_guard<std::mutex> copying(s.checkpointing);
        int logged = 0;
        int copied = 0;
        if (sqlite3_wal_checkpoint_v2(db, databaseName, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK
            && logged == copied)
            ++s.completed;
        s.commits = 0;
        s.pagesMark = 0;
        return SQLITE_OK;
    }
    int mark = s.pagesMark;
    if (pages < mark) { // the log started over from its beginning
        mark = 0;
        s.pagesMark = 0;
    }
    if ((commits >= CommitBatch || pages - mark >= PageBatch) && scheduleAside())
        s.pagesMark = pages;
    return SQLITE_OK;
}

} // namespace

bool attach(QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return false;
    // The hook replaces SQLite's own, which is the automatic checkpoint.
    sqlite3_wal_autocheckpoint(connection, 0);
    sqlite3_wal_hook(connection, &onWalCommit, nullptr);
    return true;
}

void start(const QString &path)
{
    State &s = state();
    QTimer *timer = nullptr;
    {
        const QMutexLocker locker(&s.fileLock);
        s.path = path;
        s.commits = 0;
        s.pagesMark = 0;
        s.completed = 0;
        if (!s.timer && QAbstractEventDispatcher::instance(QThread::currentThread())) {
            timer = new QTimer;
            s.timer = timer;
        }
    }
    s.active = true;
    if (timer) {
        QObject::connect(timer, &QTimer::timeout, timer, []() {
            if (state().commits > 0)
                scheduleAside();
        });
        timer->start(IntervalMs);
    }
}

void stop(bool emptyLog)
{
    State &s = state();
    s.active = false;
    QString path;
    QPointer<QTimer> timer;
    {
        const QMutexLocker locker(&s.fileLock);
        path = s.path;
        s.path.clear();
        timer = s.timer;
        s.timer = nullptr;
    }
    if (timer) {
        // A timer is stopped in its own thread only.
        if (timer->thread() == QThread::currentThread())
            delete timer.data();
        else
            timer->deleteLater();
    }
    waitForIdle();
    if (!emptyLog || path.isEmpty() || !QFileInfo::exists(path))
        return;
    const std::lock_guard<std::mutex> copying(s.checkpointing);
    checkpointWal(path, WalCheckpointMode::Truncate, "Race file");
}

void waitForIdle()
{
    State &s = state();
    std::unique_lock<std::mutex> locker(s.idleLock);
    s.idle.wait(locker, [&s]() { return !s.queued; });
}

int completedCount()
{
    return state().completed;
}

} // namespace RaceFileCheckpoint

} // namespace Vq::Kov3::Dal_QxORM
